#pragma once

#include "ui/T_FrmModeloAssistente.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QToolButton;
class TDataSource;
class TDmCliente;
class TDmClienteTipo;
class TDmImportacaoAcademica;
class TImportacaoAcademica;
class TKelvoDbGrid;
class T_DmModeloConexao;
class T_FrmModeloProgressBar;

/// Brings the pupils of the academic system's file into the client register: the file is
/// read and checked, its clients shown as already registered or new (by login) for the
/// operator to choose, and the chosen ones written in one transaction.
class TFrmAssistenteImportacaoAcademica : public T_FrmModeloAssistente
{
    Q_OBJECT

public:
    explicit TFrmAssistenteImportacaoAcademica(
        QWidget* parent = nullptr, T_DmModeloConexao* conexao = nullptr);
    ~TFrmAssistenteImportacaoAcademica() override;

    TDmCliente* DmCliente;
    TDmImportacaoAcademica* DmImportacaoAcademica;
    TDmClienteTipo* DmClienteTipo;

    // Page 1.
    QLineEdit* EdtArquivo;
    QToolButton* BtnSelecionarArquivo;
    QPushButton* BtnInformacoes;
    QPushButton* BtnProximoEtapa1;
    QGroupBox* PanelInformacoes;
    QTableView* GridCamposImportados;
    T_FrmModeloProgressBar* ProgressBarAnalise;
    // Page 2.
    QLabel* LbContagemExistentes;
    QLabel* LbContagemInexistentes;
    QLabel* LbMarcarExistentes;
    QLabel* LbDesmarcarExistentes;
    QLabel* LbMarcarInexistentes;
    QLabel* LbDesmarcarInexistentes;
    QTableView* GridExistentes;
    QTableView* GridInexistentes;
    TKelvoDbGrid* KelvoGridExistentes;
    TKelvoDbGrid* KelvoGridInexistentes;
    // Page 3.
    QComboBox* CbTipoCliente;
    QRadioButton* RbNaoApagar;
    QRadioButton* RbApagar;
    // Page 4.
    QPlainTextEdit* MemoLog;
    T_FrmModeloProgressBar* ProgressBarImportacao;
    QPushButton* BtnConcluir;
    /// Given to the progress frames: cancels the running analysis or import.
    QAction* actCancelarProcessamento;

    void SelecionarArquivo();
    /// "&Próximo" of page 1: reads, checks and sorts the file.
    void Analisar();
    /// "&Próximo" of page 3.
    void Importar();
    bool Ocupado() const { return m_ocupado; }

protected:
    void closeEvent(QCloseEvent* evento) override;
    bool TeclaPressionada(QKeyEvent* Evento) override;

private:
    QWidget* CriarPagina1(QWidget* pagina);
    QWidget* CriarPagina2(QWidget* pagina);
    QWidget* CriarPagina3(QWidget* pagina);
    QWidget* CriarPagina4(QWidget* pagina);
    QPushButton* BotaoCancelar(QWidget* pagina, int etapa);
    QPushButton* BotaoAnterior(QWidget* pagina, int etapa);
    QTableView* GradeMarcacao(TDataSource* fonte, QWidget* pai, TKelvoDbGrid*& kelvo);
    QLabel* Link(const QString& texto, QWidget* pai);
    /// No close box, Esc or "&Cancelar" closing the wizard while a pass runs.
    void DefinirOcupado(bool Ocupado);
    void PreencherTiposCliente();

    TImportacaoAcademica* m_importacao;
    TDataSource* m_fonteCampos;
    TDataSource* m_fonteExistentes;
    TDataSource* m_fonteInexistentes;
    QObject* m_acoesProcessamento;
    bool m_ocupado = false;
};
