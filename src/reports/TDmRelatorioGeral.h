#pragma once

#include "data/InterfacesPesquisa.h"
#include "data/T_DmModeloDatasetPesquisa.h"
#include "reports/IGerenciadorRelatorio.h"
#include "reports/TRelatorioGeral.h"

#include <QDateTime>
#include <memory>

/// The report catalogue (TbRelatorio): reads templates by code, runs them through the
/// manager of their format with a local cache of templates, and keeps a development backup
/// of every template it overwrites or deletes.
class TDmRelatorioGeral : public T_DmModeloDatasetPesquisa, public IPesquisaRapida
{
    Q_OBJECT

public:
    explicit TDmRelatorioGeral(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    TADODataSet* dtsPesquisaCategorizado;
    TADODataSet* dtsCategoria;

    const QString& PastaCache() const { return m_pastaCache; }
    const QString& PastaBackup() const { return m_pastaBackup; }
    /// The cache file of a report code.
    QString ArquivoCache(const QString& CdRelatorio) const;

    void FiltrarNenhum();
    void FiltrarPorCodigo(const QString& CdRelatorio);
    void PesquisarPorCodigo(const QString& CdRelatorio);
    void PesquisarPorId(int IdRelatorio);
    void PesquisarPorFuncionalidade(int IdFuncionalidade);
    void PesquisarTodos();
    /// Titles holding the typed words in the order typed.
    void PesquisarCategorizado(const QString& Texto);

    /// Raises ERegistroNaoEncontrado when no report has the code.
    std::unique_ptr<TRelatorioGeral> ObterDescritor(const QString& CdRelatorio, bool ComConteudo);
    /// The manager of a format; nullptr for a format this program cannot run.
    std::unique_ptr<IGerenciadorRelatorio> ObterGerenciador(const QString& Formato);
    void Executar(const QString& CdRelatorio, const TLista* Parametros = nullptr);
    void Executar(const QString& CdRelatorio, const TLista& Parametros)
    {
        Executar(CdRelatorio, &Parametros);
    }

    /// The report administrator: the only user who designs reports and changes the catalogue
    /// (login "ZELADOR", any letter case).
    static bool UsuarioAdministrador();
    /// Opens the designer on a new report of the format; its first save asks for the
    /// report's data and stores a new row.
    void NovoRelatorio(const QString& Formato);
    /// Opens the designer on a stored report; every save updates its row (after a backup).
    void EditarRelatorio(const QString& CdRelatorio, bool PerguntarDados);
    /// Names (one per line) of the reports of the categorised list, as filtered now, whose
    /// script holds the text, ignoring case.
    QString BuscarTextoNoCodigo(const QString& Texto);

    /// Saves the designer's work: a new row, or the row of the descriptor's code.
    void GravarRelatorio(TRelatorioGeral& Descritor, bool Novo);
    void AlterarDados(const QString& CdRelatorio, const TRelatorioGeral& Descritor);
    void ExcluirRelatorio(const QString& CdRelatorio);
    void ImportarArquivo(const QString& CdRelatorio, const QString& NomeArquivo);
    void ExportarArquivo(const QString& CdRelatorio, const QString& NomeArquivo);
    QString ObterCdRelatorio(int IdRelatorio);

    /// Writes the template's bytes into the backup folder, named after the report and now.
    /// Raises EKelvora when it cannot; returns the file written.
    QString GravarCopiaDesenvolvimento(const QByteArray& Conteudo, const QString& NomeRelatorio,
        const QString& Formato, const QString& CdRelatorio);
    static QString ExtensaoFormato(const QString& Formato);

    void ConfigurarPesquisaRapida() override;
    void FiltrarPesquisa(const QString& Texto) override;

private:
    std::unique_ptr<IGerenciadorRelatorio> GerenciadorObrigatorio(const TRelatorioGeral& Descritor);
    void VerificarDesigner() const;
    void VerificarModelo(const QString& Mensagem);
    /// Moves the edit dataset to the row of the code; raises with Mensagem when there is none.
    void LocalizarParaEdicao(const QString& CdRelatorio, const QString& Mensagem);
    void CopiarDados(const TRelatorioGeral& Descritor);
    void GravarCopiaLinhaAtual();

    QString m_pastaCache;
    QString m_pastaBackup;
};
