#pragma once

#include "reports/TRelatorioGeral.h"
#include "ui/T_FrmModeloCadastro.h"

class QLineEdit;
class QTimer;
class TDmRelatorioGeral;
class TFraKelvoTreeView2;
class T_DmModeloConexao;
class T_FrmModeloCadastroToolbar;

/// The report browser: every report of the catalogue in a tree by module and category, to
/// find and print. The report administrator also designs, imports, exports and deletes
/// reports here, edits their data, links them to windows and searches their scripts.
class TFrmRelatorioGeral : public T_FrmModeloCadastro
{
    Q_OBJECT

public:
    explicit TFrmRelatorioGeral(QWidget* parent = nullptr, T_DmModeloConexao* conexao = nullptr);
    ~TFrmRelatorioGeral() override;

    static inline const QString FiltroFR3 = QStringLiteral("Relatório do TALU (*.fr3)|*.fr3|");
    static inline const QString FiltroFR2 = QStringLiteral("Relatório do TALU (*.frf)|*.frf|");

    QWidget* TabSheetRelatorios;
    T_FrmModeloCadastroToolbar* ToolBarRelatorio;
    QLineEdit* EdtBuscaRelatorio;
    TFraKelvoTreeView2* FraKelvoTreeViewRelatorio;
    QLineEdit* EdtDadosRelatorioSelecionado;
    QTimer* TimerBuscaRelatorio;
    TDmRelatorioGeral* DmRelatorioGeral;

    /// The selected report, without content; empty while no leaf is selected.
    const TRelatorioGeral& RelatorioSelecionado() const { return m_relatorio; }

    /// Applies the search text to the tree (expanded when the text is not blank).
    void BuscarRelatorios();
    /// Reloads the tree with the current search, keeping the selection.
    void AtualizarArvore();
    void FraKelvoTreeViewRelatorioChange();

    void actImprimirExecute();
    void actInserirExecute();
    void actAlterarExecute();
    void actAlterarDadosExecute();
    void actApagarExecute();
    void actImportarExecute();
    void actExportarExecute();
    void actGuiasExecute();
    void actBuscarTextoCodigoExecute();

protected:
    /// The first search and the focus, once per opening.
    void AoPrimeiraAtivacao() override;

private:
    bool Selecionado() const { return !m_relatorio.CdRelatorio.isEmpty(); }
    /// The file dialogs' filter of the selected report's format (empty for an unknown one).
    QString FiltroFormato() const;
    void Buscar(const QString& Texto);

    T_DmModeloConexao* m_conexao;
    TRelatorioGeral m_relatorio;
    bool m_administrador = false;
    bool m_tabelaFuncionalidadePronta = false;
};
