/*
 * Builds the login dialog on the base login form: it adds a canteen combo filled from the active
 * canteens, pre-fills login and password from the command-line parameters, restores the last
 * canteen chosen on this workstation, and shows the client and database versions. The login button
 * runs Entrar through Protegido. Entrar stores the chosen canteen, refuses an empty choice and
 * passes login, password and canteen to DmControleAcesso2. If that raises, accept() is skipped and
 * the dialog stays open. The three-parameter support pre-fill happens at construction; the
 * two-parameter pre-fill waits for the first window activation.
 */
#include "app/TFrmLogin.h"

#include "access/ConfiguracaoAcesso.h"
#include "access/TDmControleAcesso2.h"
#include "data/TDmConexao.h"
#include "registers/TDmCantina.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"
#include "util/Funcoes.h"
#include "util/TaluIni.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Empty by default; an unset function skips the red flag of step 5, so the boxes keep their normal
// colour.
std::function<bool()> TFrmLogin::ConexaoLocal;

TFrmLogin::TFrmLogin(const QStringList& parametros, QWidget* parent)
    : T_FrmModeloLogin(parent), m_parametros(parametros)
{
    setObjectName(QStringLiteral("FrmLogin"));
    setWindowTitle(QCoreApplication::applicationName());
    RxDBLookupComboCantina = new QComboBox(GrupoIdentificacao);
    RxDBLookupComboCantina->setObjectName(QStringLiteral("RxDBLookupComboCantina"));
    RxDBLookupComboCantina->setMaxVisibleItems(8);
    LayoutIdentificacao()->addRow(QStringLiteral("Cantina"), RxDBLookupComboCantina);
    // Puts the canteen combo right after the password box in the tab chain.
    setTabOrder(MaskEditPassWord, RxDBLookupComboCantina);

    // 1. The active canteens.
    m_cantinas = new TDmCantina(this);
    m_cantinas->FiltrarAtivas();
    m_cantinas->dts->Open();
    // Each row adds the canteen name as the item text and its id as the item data;
    // IdCantinaSelecionada reads that id back.
    for (m_cantinas->dts->First(); !m_cantinas->dts->Eof(); m_cantinas->dts->Next())
        RxDBLookupComboCantina->addItem(
            m_cantinas->dts->FieldByName(QStringLiteral("NomeCantina"))->AsString(),
            m_cantinas->dts->FieldByName(QStringLiteral("IdCantina"))->AsInteger());

    // 2. Support pre-fill: "<anything> zelador <support password>".
    if (m_parametros.size() == 3 && m_parametros.at(1) == QLatin1String("zelador")
        && m_parametros.at(2) == ConfiguracaoAcesso::SenhaSuporte()) {
        MaskEditUser->setText(m_parametros.at(1));
        MaskEditPassWord->setText(m_parametros.at(2));
    }

    // 3. The canteen of the last attempt on this workstation, else the first one. A remembered
    // canteen that is no longer listed selects none: the user must choose, not be put
    // silently into another canteen.
    const int lembrada = LerInteiroIni(QStringLiteral("Login"), QStringLiteral("Cantina"), 0);
    // findData gives -1 for an id that is no longer listed, and index -1 clears the selection.
    // With nothing remembered (0) and an empty list, -1 is chosen too.
    if (lembrada > 0)
        RxDBLookupComboCantina->setCurrentIndex(RxDBLookupComboCantina->findData(lembrada));
    else
        RxDBLookupComboCantina->setCurrentIndex(RxDBLookupComboCantina->count() > 0 ? 0 : -1);

    // 4. Versions.
    const qint64 versaoBanco = DmControleAcesso2 ? DmControleAcesso2->ParametroGlobal.AtualizadorVersaoBD : 0;
    LabelVersaoServidor->setText(QStringLiteral("Versão do banco de dados: ") + FormatarVersao(versaoBanco));
    LabelVersaoNumero->setText(
        QStringLiteral("Versão do aplicativo cliente: ") + FormatarVersao(VersaoCliente));

    // 5. A remote database is flagged in red.
    if (ConexaoLocal && !ConexaoLocal()) {
        for (QLineEdit* caixa : { MaskEditUser, MaskEditPassWord })
            caixa->setStyleSheet(QStringLiteral("background: #e53935; color: white;"));
    }

    connect(BitLogin, &QPushButton::clicked, this, Protegido(this, [this] { Entrar(); }));
}

TFrmLogin::~TFrmLogin() = default;

int TFrmLogin::IdCantinaSelecionada() const
{
    // No selection yields 0, which Entrar treats as no canteen chosen.
    return RxDBLookupComboCantina->currentIndex() < 0 ? 0 : RxDBLookupComboCantina->currentData().toInt();
}

void TFrmLogin::Entrar()
{
    // Remembered even when the login then fails.
    GravarInteiroIni(QStringLiteral("Login"), QStringLiteral("Cantina"), IdCantinaSelecionada());
    // The throw skips accept(), so the dialog stays up with the focus on the combo.
    if (IdCantinaSelecionada() <= 0) {
        RxDBLookupComboCantina->setFocus();
        throw EErroLogin(QStringLiteral("Escolha a cantina."));
    }
    DmControleAcesso2->EfetuarLogin(MaskEditUser->text(), MaskEditPassWord->text(), IdCantinaSelecionada());
    accept();
}

bool TFrmLogin::event(QEvent* evento)
{
    // Only the first activation fills the boxes, so activating the window again does not overwrite
    // what the user typed.
    if (evento->type() == QEvent::WindowActivate && !m_ativadoUmaVez) {
        m_ativadoUmaVez = true;
        // 6. Two parameters: login and password.
        if (m_parametros.size() == 2) {
            MaskEditUser->setText(m_parametros.at(0));
            MaskEditPassWord->setText(m_parametros.at(1));
        }
    }
    return T_FrmModeloLogin::event(evento);
}
