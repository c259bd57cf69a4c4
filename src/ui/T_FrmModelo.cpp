#include "ui/T_FrmModelo.h"

#include "ui/TratamentoErros.h"
#include "util/TaluIni.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>

#include <utility>

namespace {

const QString SecaoPosicao = QStringLiteral("Formulario_Persistencia");

// The window whose preview a key belongs to: the nearest base window around the control,
// not crossing into another top-level window (a message box owned by a form, a popup).
T_FrmModelo* JanelaDoControle(QWidget* controle)
{
    for (QWidget* w = controle; w; w = w->parentWidget()) {
        if (auto* janela = qobject_cast<T_FrmModelo*>(w))
            return janela;
        if (w->isWindow())
            return nullptr;
    }
    return nullptr;
}

// One coordinate of the saved value: accepted when, without its blanks, it is a whole number.
bool LerCoordenada(QString texto, qint64& valor)
{
    texto.remove(QLatin1Char(' '));
    bool ok = false;
    valor = texto.toLongLong(&ok);
    return ok;
}

} // namespace

T_FrmModelo::T_FrmModelo(QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
{
    qApp->installEventFilter(this);
    ConectarMoldura();
}

T_FrmModelo::~T_FrmModelo() = default;

bool T_FrmModelo::EhJanelaFilha() const
{
    return qobject_cast<QMdiSubWindow*>(parentWidget()) != nullptr;
}

QMdiSubWindow* T_FrmModelo::AbrirComoJanelaFilha(QMdiArea* Area)
{
    QMdiSubWindow* moldura = Area->addSubWindow(this);
    moldura->setAttribute(Qt::WA_DeleteOnClose);
    moldura->show();
    return moldura;
}

void T_FrmModelo::Fechar()
{
    close();
}

QString T_FrmModelo::ChavePosicao() const
{
    return objectName() + QStringLiteral("_Posicao");
}

QSize T_FrmModelo::TamanhoTela() const
{
    QScreen* tela = window()->screen();
    if (!tela)
        tela = QGuiApplication::primaryScreen();
    return tela ? tela->availableGeometry().size() : QSize(1024, 768);
}

void T_FrmModelo::AoAtivar()
{
}

void T_FrmModelo::AoPrimeiraAtivacao()
{
}

void T_FrmModelo::Ativar()
{
    // Taken before anything runs: an error box shown from here activates the window again
    // when it closes, and that activation must not start the opening work over.
    const bool primeira = std::exchange(m_primeiraAtivacaoPendente, false);
    ExecutarProtegido(this, [this] { AoAtivar(); });
    if (primeira)
        ExecutarProtegido(this, [this] { AoPrimeiraAtivacao(); });
}

bool T_FrmModelo::TeclaPressionada(QKeyEvent* Evento)
{
    if (Evento->key() == Qt::Key_Escape) {
        Fechar();
        return true;
    }
    return false;
}

QWidget* T_FrmModelo::JanelaPosicionada() const
{
    return EhJanelaFilha() ? parentWidget() : const_cast<T_FrmModelo*>(this);
}

void T_FrmModelo::RestaurarPosicao()
{
    if (objectName().isEmpty())
        return;
    const QString valor = LerTextoIni(SecaoPosicao, ChavePosicao(), QString());
    const qsizetype virgula = valor.indexOf(QLatin1Char(','));
    if (valor.isEmpty() || virgula < 0)
        return;
    qint64 esquerda = 0;
    qint64 topo = 0;
    if (!LerCoordenada(valor.left(virgula), esquerda) || !LerCoordenada(valor.mid(virgula + 1, 99), topo))
        return;

    QWidget* janela = JanelaPosicionada();
    const QSize tela = TamanhoTela();
    const QSize tamanho = janela->frameGeometry().size();
    // At least 15 pixels free to the right and 160 below, never a negative coordinate.
    esquerda = qMax<qint64>(qMin<qint64>(esquerda, tela.width() - tamanho.width() - 15), 0);
    topo = qMax<qint64>(qMin<qint64>(topo, tela.height() - tamanho.height() - 160), 0);
    janela->move(int(esquerda), int(topo));
}

void T_FrmModelo::GravarPosicao()
{
    if (objectName().isEmpty())
        return;
    const QPoint posicao = JanelaPosicionada()->pos();
    GravarTextoIni(SecaoPosicao, ChavePosicao(),
        QString::number(posicao.x()) + QLatin1Char(',') + QString::number(posicao.y()));
}

void T_FrmModelo::DefinirCentralizarAoExibir(bool Centralizar)
{
    m_centralizarAoExibir = Centralizar;
}

void T_FrmModelo::ConectarMoldura()
{
    disconnect(m_conexaoMoldura);
    auto* moldura = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!moldura)
        return;
    m_conexaoMoldura = connect(moldura, &QMdiSubWindow::windowStateChanged, this,
        [this](Qt::WindowStates antes, Qt::WindowStates agora) {
            if (!(antes & Qt::WindowActive) && (agora & Qt::WindowActive))
                Ativar();
        });
}

bool T_FrmModelo::event(QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::ParentChange:
        ConectarMoldura();
        break;
    case QEvent::WindowActivate:
        if (isWindow())
            Ativar();
        break;
    default:
        break;
    }
    return QDialog::event(evento);
}

bool T_FrmModelo::ProcessarTecla(QKeyEvent* evento)
{
    bool consumida = true; // a key whose handling failed is not handed on
    ExecutarProtegido(this, [&] { consumida = TeclaPressionada(evento); });
    if (consumida)
        evento->accept();
    return consumida;
}

bool T_FrmModelo::eventFilter(QObject* objeto, QEvent* evento)
{
    const QEvent::Type tipo = evento->type();
    if ((tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease) || !objeto->isWidgetType())
        return false;
    auto* controle = static_cast<QWidget*>(objeto);
    if (JanelaDoControle(controle) != this)
        return false;
    if (tipo == QEvent::KeyRelease) {
        m_teclaPrevista = nullptr;
        return false;
    }
    // The event passes here once for every widget it propagates through; the preview runs
    // when it reaches its first receiver, the focused control (or the window itself).
    QWidget* foco = focusWidget();
    if (!foco || (foco != this && !isAncestorOf(foco)))
        foco = this;
    if (controle != foco)
        return false;
    m_teclaPrevista = evento;
    return ProcessarTecla(static_cast<QKeyEvent*>(evento));
}

void T_FrmModelo::keyPressEvent(QKeyEvent* evento)
{
    const bool previsto = evento == m_teclaPrevista;
    m_teclaPrevista = nullptr;
    if (!previsto && ProcessarTecla(evento))
        return;
    if (evento->key() == Qt::Key_Escape) {
        // The preview let Esc through on purpose; the dialog must not close on its own.
        evento->ignore();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void T_FrmModelo::showEvent(QShowEvent* evento)
{
    if (EhJanelaFilha())
        QWidget::showEvent(evento); // a dialog would centre itself inside its frame
    else
        QDialog::showEvent(evento);
    // Only a show that opens the window places it: a child window's contents are also shown
    // again when its frame comes back from being minimised.
    if (evento->spontaneous() || !m_posicionarAoExibir)
        return;
    m_posicionarAoExibir = false;
    m_fechamentoTratado = false;
    m_primeiraAtivacaoPendente = true;
    // A child window whose frame became active before this show sees no activation change:
    // its opening work runs once the show is over.
    if (auto* moldura = qobject_cast<QMdiSubWindow*>(parentWidget());
        moldura && moldura->mdiArea() && moldura->mdiArea()->activeSubWindow() == moldura)
        QTimer::singleShot(0, this, [this] {
            if (m_primeiraAtivacaoPendente)
                Ativar();
        });
    if (m_centralizarAoExibir) {
        QWidget* janela = JanelaPosicionada();
        const QSize tela = TamanhoTela();
        QPoint origem;
        if (!EhJanelaFilha() && janela->screen())
            origem = janela->screen()->availableGeometry().topLeft();
        const QSize tamanho = janela->frameGeometry().size();
        janela->move(
            origem + QPoint((tela.width() - tamanho.width()) / 2, (tela.height() - tamanho.height()) / 2));
    }
    if (PersistirPosicao)
        ExecutarProtegido(this, [this] { RestaurarPosicao(); });
}

void T_FrmModelo::AoFechar()
{
    if (m_fechamentoTratado)
        return;
    m_fechamentoTratado = true;
    m_posicionarAoExibir = true;
    if (PersistirPosicao)
        ExecutarProtegido(this, [this] { GravarPosicao(); });
}

void T_FrmModelo::closeEvent(QCloseEvent* evento)
{
    AoFechar();
    if (!EhJanelaFilha()) {
        QDialog::closeEvent(evento);
        return;
    }
    QWidget* moldura = parentWidget();
    moldura->setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_DeleteOnClose);
    evento->accept();
    // Closing only the contents would leave an empty frame behind; when the frame started
    // the close, this returns at once.
    moldura->close();
}

void T_FrmModelo::done(int r)
{
    if (EhJanelaFilha()) {
        setResult(r);
        close();
        return;
    }
    AoFechar();
    QDialog::done(r);
}
