/*
 * Asks how to leave the system: the combo offers logoff at index 0 or closing at index 1, and a
 * help box describes the current choice. OK, or Enter in the combo, ends the dialog with
 * m_resultado set to 1 or 2, while Cancelar leaves it at 0. Each time the dialog shows, it resets
 * the result to 0, preselects closing, refills the help text and focuses the combo, so the same
 * object can be shown again.
 */
#include "app/TFrmLogOut.h"

#include "app/TFrmSplash.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmLogOut::TFrmLogOut(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmLogOut"));
    setWindowTitle(QStringLiteral("Encerrar o sistema"));
    setModal(true);
    // The object name confines the background colour to this dialog and not to its child widgets.
    setStyleSheet(
        QStringLiteral("QDialog#FrmLogOut { background: #dddeff; }"
                       "QGroupBox { font-weight: bold; border: 1px solid #a9b3d6; border-radius: 6px;"
                       " margin-top: 10px; padding: 12px 10px 8px 10px; background: #eef0ff; }"
                       "QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; }"
                       "QPlainTextEdit { background: transparent; border: none; color: #3b4770; }"));

    auto* raiz = new QHBoxLayout(this);
    raiz->setContentsMargins(20, 16, 20, 16);
    raiz->setSpacing(18);
    ImageLogotipo = new QLabel(this);
    ImageLogotipo->setObjectName(QStringLiteral("ImageLogotipo"));
    ImageLogotipo->setPixmap(LogotipoKelvora(80));
    ImageLogotipo->setAlignment(Qt::AlignTop);
    raiz->addWidget(ImageLogotipo);

    auto* coluna = new QVBoxLayout;
    coluna->addWidget(new QLabel(QStringLiteral("O que você deseja fazer?"), this));
    ComboBox = new QComboBox(this);
    ComboBox->setObjectName(QStringLiteral("ComboBox"));
    ComboBox->addItems({ QStringLiteral("Efetuar logoff"), QStringLiteral("Fechar o sistema") });
    coluna->addWidget(ComboBox);

    auto* grupo = new QGroupBox(QStringLiteral("  O que deseja fazer com o sistema?  "), this);
    auto* layoutGrupo = new QVBoxLayout(grupo);
    MemoAjuda = new QPlainTextEdit(grupo);
    MemoAjuda->setObjectName(QStringLiteral("MemoAjuda"));
    MemoAjuda->setReadOnly(true);
    MemoAjuda->setFocusPolicy(Qt::NoFocus);
    // Three text lines high plus 8 pixels of frame, which is room for the two-line help texts.
    MemoAjuda->setFixedHeight(MemoAjuda->fontMetrics().lineSpacing() * 3 + 8);
    // Sized from the longer help line so that line does not wrap; the 24 pixels leave room for the
    // margins.
    MemoAjuda->setMinimumWidth(MemoAjuda->fontMetrics().horizontalAdvance(
                                   QStringLiteral("Finaliza a sessão e encerra o sistema, permitindo"))
        + 24);
    layoutGrupo->addWidget(MemoAjuda);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    btnOk = new QPushButton(QStringLiteral("OK"), grupo);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    BitSair = new QPushButton(QStringLiteral("Cancelar"), grupo);
    BitSair->setObjectName(QStringLiteral("BitSair"));
    for (QPushButton* b : { btnOk, BitSair })
        b->setMinimumWidth(90);
    botoes->addWidget(btnOk);
    botoes->addWidget(BitSair);
    layoutGrupo->addLayout(botoes);
    coluna->addWidget(grupo);
    raiz->addLayout(coluna, 1);

    // Keeps the help text following the choice, whether it is changed by mouse or by keyboard.
    connect(ComboBox, &QComboBox::currentIndexChanged, this, [this] { MostrarAjuda(); });
    connect(btnOk, &QPushButton::clicked, this, [this] { Confirmar(); });
    connect(BitSair, &QPushButton::clicked, this, [this] {
        // Set before reject so that a cancel always reads as 0, whatever was chosen before.
        m_resultado = 0;
        reject();
    });
    ComboBox->installEventFilter(this);
}

void TFrmLogOut::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    m_resultado = 0;
    // Closing the system is preselected each time the dialog shows.
    ComboBox->setCurrentIndex(1);
    MostrarAjuda();
    ComboBox->setFocus();
}

bool TFrmLogOut::eventFilter(QObject* objeto, QEvent* evento)
{
    // Enter in the list presses OK.
    if (objeto == ComboBox && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            Confirmar();
            // Returning true consumes the key, so the combo does not handle it as well.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFrmLogOut::MostrarAjuda()
{
    // Index 0 is logoff; any other index gets the closing text.
    if (ComboBox->currentIndex() == 0)
        MemoAjuda->setPlainText(
            QStringLiteral("Finaliza a sessão, aguardando que outro usuário se\nidentifique."));
    else
        MemoAjuda->setPlainText(QStringLiteral("Finaliza a sessão e encerra o sistema, permitindo\n"
                                               "que você desligue o computador com segurança."));
}

void TFrmLogOut::Confirmar()
{
    // Maps the combo to the result: index 0 gives 1 (logoff) and index 1 gives 2 (close).
    m_resultado = ComboBox->currentIndex() == 0 ? 1 : 2;
    accept();
}
