#pragma once

#include "data/Funcionalidades.h"
#include "ui/T_FrmModeloCadastro.h"

#include <array>
#include <memory>

class QComboBox;
class QGroupBox;
class QIODevice;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTextEdit;
class TConfiguracaoComprovante;
class TDBComboBox;
class TDBEdit;
class TDmParametroGlobal;
class TDmParametroGlobalLogotipoDireita;
class TDmParametroGlobalLogotipoEsquerda;
class TFraDBImage;
class T_DmModeloConexao;
class T_FrmModeloCadastroToolbar;

/// "Parâmetros globais": the installation's settings of the one row of TbParametroGlobal
/// (report header and logos, the update check's proxy, the client grouping titles, the
/// receipt after a product delivery) and the receipt printer of this workstation (TALU.INI).
/// A save takes effect at once: the session's parameters are read again.
class TFrmParametroGlobal : public T_FrmModeloCadastro
{
    Q_OBJECT

public:
    explicit TFrmParametroGlobal(QWidget* parent = nullptr, T_DmModeloConexao* conexao = nullptr);
    ~TFrmParametroGlobal() override;

    static constexpr int IdFuncionalidadeParametroGlobal = Funcionalidade::ParametrosGlobais;
    /// The title of the header's editor.
    static inline const QString TituloCabecalho = QStringLiteral("Cabeçalho dos relatórios");

    TDmParametroGlobal* DmParametroGlobal;
    TDmParametroGlobalLogotipoEsquerda* DmLogotipoEsquerda;
    TDmParametroGlobalLogotipoDireita* DmLogotipoDireita;

    QWidget* TabSheetParametroGlobal;
    T_FrmModeloCadastroToolbar* ToolbarParametroGlobal;
    QTabWidget* PageControlParametroGlobal;
    QWidget* TabSheetCabecalho;
    QWidget* TabSheetAtualizador;
    QWidget* TabSheetAgrupamento;
    QWidget* TabSheetComprovante;
    QWidget* TabSheetEntregaProduto;

    TFraDBImage* FraLogotipoEsquerda;
    TFraDBImage* FraLogotipoDireita;
    QTextEdit* RichEditCabecalho = nullptr;
    TDBEdit* EditProxyServidor;
    TDBEdit* EditProxyPorta;
    TDBEdit* EditProxyUsername;
    TDBEdit* EditProxySenha;
    std::array<TDBEdit*, 5> EditsAgrupamento {};
    QComboBox* ComboBoxTipoImpressao;
    QComboBox* ComboBoxEnviarPara;
    QSpinBox* SpinEditMargemEsquerda;
    QSpinBox* SpinEditColunas;
    QSpinBox* SpinEditPularLinhas;
    QPushButton* ButtonTestar;
    QPushButton* ButtonValoresPadrao;
    TDBComboBox* ComboBoxImprimirComprovante;

    /// The double-click on the header: opens the text editor unless the row is being edited.
    void EditarCabecalho();
    /// The editor's save handler: rights, the size question, then the header is stored.
    void SalvarCabecalho(QIODevice& Texto);
    /// "Testar": writes the receipt settings and prints the printer's test page.
    void ButtonTestarClick();
    /// "Aplicar valores padrão".
    void ButtonValoresPadraoClick();

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    QWidget* CriarCabecalho();
    QWidget* CriarAtualizador();
    QWidget* CriarAgrupamento();
    QWidget* CriarComprovante();
    QWidget* CriarEntregaProduto();
    void MostrarCabecalho();
    void MostrarComprovante();
    /// The receipt controls changed: their values are kept and the row is put into editing,
    /// so that "F5-Gravar" stores them.
    void ComprovanteAlterado();
    void LerControlesComprovante();
    void AtualizarHabilitacaoComprovante();
    void Gravar();
    void Cancelar();

    std::unique_ptr<TConfiguracaoComprovante> m_comprovante;
    bool m_mostrandoComprovante = false;
};
