/*
 * Builds the common login dialog: a frameless, modal, style-sheeted window with a logo column on
 * the left and the identification group with the Entrar and Sair buttons on the right. The widgets
 * are public members so that descendants fill in the version labels and handle the login, and
 * extra rows go through LayoutIdentificacao into the same form layout. showEvent sizes the dialog
 * to its content, centres it on its screen and puts the focus on the login field. Sair rejects the
 * dialog; Entrar is given no connection here.
 */
#include "app/T_FrmModeloLogin.h"

#include "app/TFrmSplash.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// Frameless, so there is no title bar; the visible border comes from the style sheet.
T_FrmModeloLogin::T_FrmModeloLogin(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmModeloLogin"));
    setModal(true);
    // The classic light blue (colour value 16768477).
    setStyleSheet(QStringLiteral(
        "T_FrmModeloLogin, QDialog#FrmLogin { background: #dddeff; border: 1px solid #8f9bc4; }"
        "QGroupBox { font-weight: bold; border: 1px solid #a9b3d6; border-radius: 6px; margin-top: 10px;"
        " padding: 12px 10px 8px 10px; background: #eef0ff; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; }"
        "QPlainTextEdit { background: transparent; border: none; color: #3b4770; }"
        // The password shows "*" for each character, as on every workstation of the school.
        "QLineEdit { lineedit-password-character: 42; }"));

    auto* raiz = new QHBoxLayout(this);
    raiz->setContentsMargins(24, 20, 24, 20);
    raiz->setSpacing(24);

    auto* esquerda = new QVBoxLayout;
    esquerda->setSpacing(4);
    ImageLogotipo = new QLabel(this);
    ImageLogotipo->setObjectName(QStringLiteral("ImageLogotipo"));
    // The logo pixmap is requested at 112 pixels.
    ImageLogotipo->setPixmap(LogotipoKelvora(112));
    ImageLogotipo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    esquerda->addWidget(ImageLogotipo);
    // The application's title, which the database name may switch at start-up.
    auto* titulo = new QLabel(QCoreApplication::applicationName(), this);
    titulo->setObjectName(QStringLiteral("LabelTitulo"));
    QFont fonteTitulo = titulo->font();
    // Example: a 9-point default font becomes 13.5 points.
    fonteTitulo.setPointSizeF(fonteTitulo.pointSizeF() * 1.5);
    fonteTitulo.setBold(true);
    titulo->setFont(fonteTitulo);
    titulo->setAlignment(Qt::AlignHCenter);
    titulo->setStyleSheet(QStringLiteral("color: #12457a;"));
    esquerda->addWidget(titulo);
    // The server and number labels start empty; only the completion label gets text here.
    LabelVersaoServidor = new QLabel(this);
    LabelVersaoServidor->setObjectName(QStringLiteral("LabelVersaoServidor"));
    LabelVersaoNumero = new QLabel(this);
    LabelVersaoNumero->setObjectName(QStringLiteral("LabelVersaoNumero"));
    LabelVersaoData = new QLabel(QStringLiteral("Concluída em 09/09/2009"), this);
    LabelVersaoData->setObjectName(QStringLiteral("LabelVersaoData"));
    esquerda->addSpacing(10);
    for (QLabel* rotulo : { LabelVersaoServidor, LabelVersaoNumero, LabelVersaoData }) {
        rotulo->setStyleSheet(QStringLiteral("color: #3b4770;"));
        // A fixed vertical policy keeps the three labels at their text height instead of sharing
        // spare space.
        rotulo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        esquerda->addWidget(rotulo);
    }
    esquerda->addSpacing(10);
    // Read-only and unfocusable, so Tab skips the contact text.
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFocusPolicy(Qt::NoFocus);
    Memo1->setPlainText(QStringLiteral("Kelvora Consultoria\nsuporte@kelvora.com.br\n"
                                       "Telefone: (11) 4000-0000"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Room for exactly three lines without scroll bars: with a line spacing of 16 pixels the
    // height is 16 * 3 + 12 = 60.
    Memo1->setFixedHeight(Memo1->fontMetrics().lineSpacing() * 3 + 12);
    esquerda->addWidget(Memo1);
    esquerda->addStretch();
    raiz->addLayout(esquerda);

    auto* direita = new QVBoxLayout;
    GrupoIdentificacao = new QGroupBox(QStringLiteral("  Identifique-se  "), this);
    GrupoIdentificacao->setObjectName(QStringLiteral("GroupBox1"));
    // Kept in m_formulario so that descendants add their rows below login and password.
    m_formulario = new QFormLayout(GrupoIdentificacao);
    m_formulario->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_formulario->setVerticalSpacing(10);
    MaskEditUser = new QLineEdit(GrupoIdentificacao);
    MaskEditUser->setObjectName(QStringLiteral("MaskEditUser"));
    // The login accepts at most 15 characters and the password at most 10.
    MaskEditUser->setMaxLength(15);
    MaskEditPassWord = new QLineEdit(GrupoIdentificacao);
    MaskEditPassWord->setObjectName(QStringLiteral("MaskEditPassWord"));
    MaskEditPassWord->setMaxLength(10);
    MaskEditPassWord->setEchoMode(QLineEdit::Password);
    for (QLineEdit* caixa : { MaskEditUser, MaskEditPassWord })
        caixa->setMinimumWidth(220);
    m_formulario->addRow(QStringLiteral("Usuário (login)"), MaskEditUser);
    m_formulario->addRow(QStringLiteral("Senha"), MaskEditPassWord);
    direita->addWidget(GrupoIdentificacao);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    BitLogin = new QPushButton(QStringLiteral("Entrar"), this);
    BitLogin->setObjectName(QStringLiteral("BitLogin"));
    // Default and auto-default make Enter in either edit press Entrar.
    BitLogin->setDefault(true);
    BitLogin->setAutoDefault(true);
    BitSair = new QPushButton(QStringLiteral("Sair"), this);
    BitSair->setObjectName(QStringLiteral("BitSair"));
    // Without auto-default, Sair does not become the default button when it takes the focus.
    BitSair->setAutoDefault(false);
    for (QPushButton* b : { BitLogin, BitSair })
        b->setMinimumWidth(96);
    botoes->addWidget(BitLogin);
    botoes->addWidget(BitSair);
    direita->addLayout(botoes);
    direita->addStretch();
    raiz->addLayout(direita, 1);

    // Esc is the cancel button: reject() gives the result Cancel.
    connect(BitSair, &QPushButton::clicked, this, &QDialog::reject);
    // Tab goes from the login straight to the password.
    setTabOrder(MaskEditUser, MaskEditPassWord);
}

void T_FrmModeloLogin::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Sized before centring, so rect() already has the final size when the centre is computed.
    adjustSize();
    // Falls back on the primary screen while the dialog has none; with neither, the position is
    // left as it is.
    if (const QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
    // Set after the base showEvent so the login field gets the focus each time the dialog appears.
    MaskEditUser->setFocus();
}
