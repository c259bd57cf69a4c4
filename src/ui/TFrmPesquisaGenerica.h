#pragma once

#include <QDialog>
#include <QList>
#include <QVariant>

class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class TADODataSet;
class T_DmModeloConexao;

/// One line of the check list: the row's key and text.
struct TTipo
{
    QVariant Chave;
    QString Texto;
};

/// A check-list picker over a statement whose first column is a key and second a text. The
/// caller sets InstrucaoSQL and SelecaoAnterior, calls Executar and, on OK, reads
/// TextoSelecionado: "( 3, 7, 9 ) ### Manhã, Tarde e Noite".
class TFrmPesquisaGenerica : public QDialog
{
    Q_OBJECT

public:
    /// Conexao nullptr: the process's connection.
    explicit TFrmPesquisaGenerica(QWidget* parent = nullptr, T_DmModeloConexao* Conexao = nullptr);
    ~TFrmPesquisaGenerica() override;

    QString InstrucaoSQL;
    QString SelecaoAnterior;
    QString TextoSelecionado;

    /// Runs the statement and fills the list (an invalid statement raises "Erro na instrução
    /// SQL: ..." before anything is shown), then shows the window modally; the modal result.
    int Executar();
    /// Runs the statement and fills and pre-marks the list; what Executar does before showing.
    void Carregar();

    /// The answer for the marked lines; empty when none is marked.
    QString MontarResposta() const;
    const QList<TTipo>& Entradas() const { return m_entradas; }

    QTabWidget* PageControl;
    QWidget* TabSheetPesquisar;
    QListWidget* CheckListBox;
    QPushButton* SpeedButton2;
    QPushButton* SpeedButton1;
    QPushButton* btnSelecionar;
    QPushButton* BitBtn1;
    TADODataSet* dtsExecutar;

protected:
    void keyPressEvent(QKeyEvent* Evento) override;

private:
    void MarcarTodos(bool Marcar);
    void PreMarcar();
    void Selecionar();

    QList<TTipo> m_entradas;
};
