#pragma once

#include "data/T_DmModeloDataset.h"

/// The one row of TbParametroGlobal, with the constant key Id = 1. The row is delivered
/// with the database and never inserted or deleted; a save writes every column but the
/// logos (TDmParametroGlobalLogotipoEsquerda / Direita keep those).
class TDmParametroGlobal : public T_DmModeloDataset
{
    Q_OBJECT

public:
    explicit TDmParametroGlobal(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    /// Above this size (bytes of RTF) the user is asked before the header is stored: the
    /// header is read at every login and laid out on every report page that shows it.
    static constexpr qsizetype TamanhoAvisoCabecalho = 64 * 1024;
    /// The largest header stored.
    static constexpr qsizetype TamanhoMaximoCabecalho = 1024 * 1024;
    /// "Textos personalizados com tamanho superior a ... podem implicar em lentidão ...".
    static QString PerguntaTamanhoCabecalho();

    /// Stores the report header (RTF) in the row: edit, set, save. A header larger than
    /// TamanhoMaximoCabecalho is refused; a failed save leaves the row as it was.
    void GravarCabecalho(const QByteArray& Rtf);
    /// The stored header as the RTF bytes it was written from.
    QByteArray Cabecalho() const;

protected:
    /// The proxy settings the update check skips are sent as null: empty texts and port 0.
    void AntesDeGravar(TDataSet& DataSet) override;
};
