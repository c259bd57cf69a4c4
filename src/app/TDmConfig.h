#pragma once

#include "data/TDmConexao.h"

#include <QObject>
#include <QString>

class TDataSet;
class TField;

/// One connection entry as read from an exchange file (".dat"), already validated.
struct TArquivoConfiguracao
{
    qint64 Numero = 0;
    QString Servidor;
    QString Endereco; ///< empty when absent
    int Porta = 0; ///< 0 when absent
    QString BancoDados;
    QString Usuario;
    QString Senha; ///< scrambled with the key of Numero
};

/// The workstation's list of database connections, kept in Conexao.xml in the program's
/// folder. One entry is the active one; start-up connects to the current entry.
/// The database password of each entry is stored scrambled with the entry's key, because
/// the exchange files between workstations carry it in that form; the list file is
/// readable by its owner only.
///
/// The list is the dataset `dts`, ordered by BancoDados without regard to letter case.
/// The file is written whenever `dts` closes and read whenever it opens; every save or
/// delete closes and reopens it, so the file always holds what the window shows.
class TDmConfig : public QObject, public IFonteConexao
{
    Q_OBJECT

public:
    /// Loads the list; on the very first run creates it, bringing over the connection of
    /// the legacy settings file (TALU.INI) when there is one. Also installs the
    /// workstation's server aliases as the connection's resolver.
    explicit TDmConfig(QObject* parent = nullptr);
    ~TDmConfig() override;

    TDataSet* dts;

    /// PastaAplicacao() + "Conexao.xml".
    static QString CaminhoArquivoConexao();
    /// True when the list file exists and, if ExigirRegistro, it holds an entry.
    bool ConfiguracaoPronta(bool ExigirRegistro = true) const;
    /// The plain database password of the current entry: as typed while it differs from
    /// the stored (scrambled) value, otherwise the stored value unscrambled and trimmed.
    QString ObterSenhaBD() const;
    /// Makes the entry with that number the only active one (it stays current).
    void AtivarConexao(qint64 IdConexao);
    /// Appends an entry whose password arrives scrambled with the key of Numero, saves
    /// it (scrambled again with the new entry's own key) and makes it active.
    void AdicionarConexao(const QString& Servidor, const QString& BancoDados, const QString& Usuario,
        const QString& Numero, const QString& SenhaCifrada);

    /// Finds the next entry whose NomeServidor or BancoDados contains Texto (letter case
    /// ignored), starting after the current entry and wrapping around once. Returns false
    /// when none does; the cursor is then past the last entry and the next search starts
    /// at the first one.
    bool ProcurarConexao(const QString& Texto);

    /// Opens a separate connection with the current entry (saved or not) and closes it
    /// again; raises "Conexão falhou." with the engine's message when it cannot connect.
    /// With an address and a port, the server alias is written first.
    void TestarConexao(const QString& Endereco, int Porta);

    /// Reads and validates an exchange file; raises "Arquivo inválido." when it is not
    /// one this program can use.
    static TArquivoConfiguracao LerArquivoConfiguracao(const QString& Caminho);
    /// Imports an exchange file: validates it, writes the server alias when the file
    /// carries an address, adds and activates the entry, then tests the connection. The
    /// entry stays in the list even when the test fails.
    void ImportarConfiguracao(const QString& Caminho);
    /// Writes the current entry (a pending edit is saved first by the caller) to an
    /// exchange file with the given address and port. Nothing happens on an empty list.
    void ExportarConfiguracao(const QString& Caminho, const QString& Endereco, int Porta);

    /// The current entry, as stored (IFonteConexao).
    TEntradaConexao EntradaAtual() const override;

    int ProximoIdConexao() const { return m_proximoIdConexao; }
    const QString& SenhaArmazenada() const { return m_senhaArmazenada; }

    TField* IdConexao() const;
    TField* NomeServidor() const;
    TField* BancoDados() const;
    TField* UsuarioBD() const;
    TField* SenhaBD() const;
    TField* StBDLocal() const;
    TField* StConexaoAtiva() const;

protected:
    void dtsBeforeInsert(TDataSet& DataSet);
    void dtsNewRecord(TDataSet& DataSet);
    void dtsBeforePost(TDataSet& DataSet);
    void dtsAfterPost(TDataSet& DataSet);
    void dtsBeforeDelete(TDataSet& DataSet);
    void dtsAfterDelete(TDataSet& DataSet);
    void dtsAfterScroll(TDataSet& DataSet);
    void dtsAfterOpen(TDataSet& DataSet);
    void dtsBeforeClose(TDataSet& DataSet);

private:
    void CriarCampos();
    void MigrarConfiguracaoAntiga();
    /// Closes the list (writing the file), opens it again and returns to the entry.
    void RecarregarLista(const QVariant& IdConexao);
    void LerArquivoConexao();
    void GravarArquivoConexao() const;

    int m_proximoIdConexao = 0;
    QString m_senhaArmazenada;
    bool m_carregando = false; // rows are being filled from the file: no entry logic
    bool m_listaLida = false; // the file was read: closing may write it
};

/// The connection list of the process (created at start-up).
extern TDmConfig* DmConfig;
