#pragma once

#include "data/InterfacesPesquisa.h"
#include "data/T_DmModeloDatasetPesquisa.h"

/// The release notes kept in the database (TbControleVersao2): the notes of one version (dts),
/// the list of versions (dtsPesquisa) and the next version a user has not seen
/// (dtsVersaoUsuario). What a user has seen is kept in TbLog.
class TDmControleVersao : public T_DmModeloDatasetPesquisa,
                          public IPesquisaRapida,
                          public IPesquisaParaCadastro
{
    Q_OBJECT

public:
    explicit TDmControleVersao(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    TADODataSet* dtsVersaoUsuario;

    /// Closes dts and sets the version whose notes it reads.
    void DefinirVersao(int NumeroVersao);
    /// The notes of a version as the logged-in user may read them: grouped under module
    /// headings; notes for the support login only, the schools a note is meant for and
    /// remarks in braces are shown to the support login alone.
    QString TextoVersao(int NumeroVersao);
    /// The oldest version newer than every one the user has read; 0 when there is none.
    int ProximaVersaoAExibir(int IdUsuario);
    /// Records that the user has read the notes up to this version.
    void RegistrarVersaoConsultada(int IdUsuario, int NumeroVersao);

    /// A module's heading: its name in capitals between two lines of dashes; empty for a code
    /// without a name.
    static QString CabecalhoModulo(const QString& Modulo);

    void ConfigurarPesquisaRapida() override;
    /// Versions are chosen from the list; typing a text finds nothing and says nothing.
    void FiltrarPesquisa(const QString& Texto) override;
    /// dts reads the notes of the version current in dtsPesquisa.
    void CarregarRegistroPesquisado() override;
};
