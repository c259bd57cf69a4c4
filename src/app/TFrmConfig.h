#pragma once

#include "ui/T_FrmModelo.h"

#include <QString>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;
class QToolBar;
class QToolButton;
class DatasetModel;
class TDataSource;
class TDmConfig;

/// The connection dialog: the workstation's list of database connections, where the
/// user adds, edits, deletes, searches, tests, imports, exports and selects entries, and
/// records a server's network address as an alias of its name.
class TFrmConfig : public T_FrmModelo
{
    Q_OBJECT

public:
    /// Works on dmConfig, or on the global DmConfig when none is given.
    explicit TFrmConfig(QWidget* parent = nullptr, TDmConfig* dmConfig = nullptr);
    ~TFrmConfig() override;

    /// Runs the configuration: with "CONFIG", or while the list is not ready, first offers
    /// to import an exchange file (1 on success, 2 with the error shown on failure);
    /// otherwise shows the dialog modally. 1 only when an entry was selected (F9).
    int ExecutarConfiguracao(const QString& Parametro);

    /// The last text searched with F10.
    QString TextoProcurado;

    // Actions of the toolbar; the function key comes from the caption.
    QAction* actSelecionar;
    QAction* actProcurar;
    QAction* actInserir;
    QAction* actApagar;
    QAction* actAlterar;
    QAction* actGravar;
    QAction* actCancelar;
    QAction* actImportar;
    QAction* actExportar;

    QToolBar* tlbBotoes;
    QTableView* grdServidores;
    QRadioButton* rbBancoLocal;
    QRadioButton* rbServidor;
    QLineEdit* edtNomeServidor;
    QLineEdit* edtEndereco;
    QSpinBox* edtPorta;
    QLineEdit* edtBancoDados;
    QToolButton* btnArquivoBanco;
    QLineEdit* edtUsuario;
    QLineEdit* edtSenha;
    QComboBox* cbxLocal;
    QPushButton* btnTestar;

    // The actions (each also runs from its toolbar button and key).
    /// Saves a pending edit, makes the current entry the active one and closes with 1.
    void Selecionar();
    /// Focuses the server name, appends an entry and clears the address and the port.
    void Inserir();
    void Apagar();
    void Alterar();
    void Cancelar();

    /// Reloads the address and port boxes from the alias of the current server name.
    void CarregarEnderecoServidor();
    /// Saves the current entry after checking the address and writing the server alias.
    void Gravar();
    /// Asks for an exchange file and imports it ("Operação cancelada." when none is chosen).
    void ImportarConfiguracao();
    /// Asks for a file name and exports the current entry to it.
    void ExportarConfiguracao();
    /// Asks for a text and finds the next entry holding it.
    void Procurar();
    /// Tests the current entry and reports success.
    void Testar();

public slots:
    /// Closing without selecting drops an unsaved edit.
    void done(int r) override;

private:
    class TLigacaoFormulario;
    class TLigacaoTexto;
    class TLigacaoLocal;

    void CriarAcoes();
    void CriarLeiaute();
    void AtualizarAcoes();
    void AtualizarTipoBanco();
    void EscolherTipoBanco(bool local);
    void EscolherArquivoBanco();
    void EnderecoEditado();

    TDmConfig* m_dm;
    TDataSource* Datasource;
    DatasetModel* m_modelo;
    std::unique_ptr<TLigacaoFormulario> m_ligacao;
    std::unique_ptr<TLigacaoTexto> m_ligNomeServidor;
    std::unique_ptr<TLigacaoTexto> m_ligBancoDados;
    std::unique_ptr<TLigacaoTexto> m_ligUsuario;
    std::unique_ptr<TLigacaoTexto> m_ligSenha;
    std::unique_ptr<TLigacaoLocal> m_ligLocal;
    bool m_carregandoEndereco = false;
};
