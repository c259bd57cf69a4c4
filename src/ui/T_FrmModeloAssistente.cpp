/*
 * Builds a wizard window. On the left, a fixed-width scroll column holds one read-only box per
 * step. On the right, a tab widget holds one page per step and shows only the current step's tab,
 * whose box is set in bold. AdicionarEtapa adds a page together with its box, and IrParaEtapa
 * switches steps, counted from 1. The four buttons made here stay hidden as models, and
 * CopiarBotao puts copies on the pages; a copy of the cancel button goes through ActCancelar,
 * which asks before closing.
 */
#include "ui/T_FrmModeloAssistente.h"

#include "ui/Dialogos.h"
#include "ui/TratamentoErros.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

T_FrmModeloAssistente::T_FrmModeloAssistente(QWidget* parent) : T_FrmModelo(parent)
{
    setWindowTitle(QStringLiteral("Assistente"));

    ScrollBoxEtapas = new QScrollArea(this);
    ScrollBoxEtapas->setObjectName(QStringLiteral("ScrollBoxEtapas"));
    ScrollBoxEtapas->setFixedWidth(LarguraColunaEtapas);
    ScrollBoxEtapas->setFrameShape(QFrame::StyledPanel);
    ScrollBoxEtapas->setFrameShadow(QFrame::Sunken);
    ScrollBoxEtapas->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBoxEtapas->setBackgroundRole(QPalette::Base);
    // The boxes are placed by absolute geometry, not by a layout, so AdicionarEtapa sets this
    // content's height by hand.
    m_conteudoEtapas = new QWidget;
    m_conteudoEtapas->setBackgroundRole(QPalette::Base);
    m_conteudoEtapas->setAutoFillBackground(true);
    ScrollBoxEtapas->setWidget(m_conteudoEtapas);
    m_conteudoEtapas->resize(LarguraColunaEtapas - 4, 16);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));

    const auto botao = [this](const char* nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        b->hide(); // models only: descendants copy them onto their pages
        return b;
    };
    BitBtn_Cancelar = botao("BitBtn_Cancelar", QStringLiteral("&Cancelar"));
    BitBtn_Anterior = botao("BitBtn_Anterior", QStringLiteral("&Anterior"));
    BitBtn_Proximo = botao("BitBtn_Proximo", QStringLiteral("&Próximo"));
    // The default flag travels with the copies that CopiarBotao makes.
    BitBtn_Proximo->setDefault(true);
    BitBtn_Concluir = botao("BitBtn_Concluir", QStringLiteral("Concluir"));
    BitBtn_Concluir->setDefault(true);

    ActCancelar = new QAction(QStringLiteral("&Cancelar"), this);
    ActCancelar->setObjectName(QStringLiteral("ActCancelar"));
    addAction(ActCancelar);
    connect(ActCancelar, &QAction::triggered, this, Protegido(this, [this] { Cancelar(); }));
    connect(BitBtn_Cancelar, &QPushButton::clicked, ActCancelar, &QAction::trigger);

    auto* principal = new QHBoxLayout(this);
    principal->setContentsMargins(0, 0, 8, 8);
    principal->addWidget(ScrollBoxEtapas);
    principal->addWidget(PageControl, 1);

    // There are no tabs yet, so this returns at once.
    IrParaEtapa(1);
}

QWidget* T_FrmModeloAssistente::AdicionarEtapa(const QString& Nome)
{
    auto* pagina = new QWidget;
    // indice counts from 0, so the third step's box goes at y = 16 + 2 × AlturaMemoEtapa, and the
    // content grows to 16 + 3 × AlturaMemoEtapa.
    const int indice = PageControl->addTab(pagina, Nome);

    auto* memo = new QPlainTextEdit(Nome, m_conteudoEtapas);
    // Box names count from 1: the first step's box is MemoEtapa1.
    memo->setObjectName(QStringLiteral("MemoEtapa%1").arg(indice + 1));
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setBackgroundRole(QPalette::Base);
    // The list only informs: it never keeps the focus, which passes on to the next control.
    memo->setFocusPolicy(Qt::NoFocus);
    memo->setTextInteractionFlags(Qt::NoTextInteraction);
    memo->setGeometry(8, 16 + indice * AlturaMemoEtapa, LarguraColunaEtapas - 28, AlturaMemoEtapa);
    memo->show();
    MemosEtapas.append(memo);
    m_conteudoEtapas->resize(LarguraColunaEtapas - 4, 16 + (indice + 1) * AlturaMemoEtapa);

    // The first page becomes current. Later pages are hidden by applying the current step again.
    if (PageControl->count() == 1)
        IrParaEtapa(1);
    else
        IrParaEtapa(EtapaAtual()); // the new tab stays hidden behind the current one
    return pagina;
}

void T_FrmModeloAssistente::IrParaEtapa(int Etapa)
{
    // Steps out of range, 0 included, are ignored, so a wizard with no steps does nothing.
    if (Etapa < 1 || Etapa > PageControl->count())
        return;
    const int indice = Etapa - 1;
    // The new tab first: a tab widget moves away from a current tab that becomes hidden.
    PageControl->setTabVisible(indice, true);
    PageControl->setCurrentIndex(indice);
    for (int i = 0; i < PageControl->count(); ++i) {
        if (i != indice)
            PageControl->setTabVisible(i, false);
        // A tab added straight to PageControl has no box, so the font is set only where one
        // exists.
        if (i < MemosEtapas.size()) {
            QFont fonte = MemosEtapas[i]->font();
            fonte.setBold(i == indice);
            MemosEtapas[i]->setFont(fonte);
        }
    }
}

int T_FrmModeloAssistente::EtapaAtual() const
{
    // Gives 0 while there are no steps; otherwise the step counts from 1.
    return PageControl->count() > 0 ? PageControl->currentIndex() + 1 : 0;
}

QPushButton* T_FrmModeloAssistente::CopiarBotao(QPushButton* Modelo, QWidget* Pagina)
{
    auto* copia = new QPushButton(Modelo->text(), Pagina);
    copia->setIcon(Modelo->icon());
    copia->setDefault(Modelo->isDefault());
    copia->setAutoDefault(Modelo->autoDefault());
    // Only a copy of the cancel button gets a connection; copies of the other buttons are left
    // unconnected.
    if (Modelo == BitBtn_Cancelar)
        connect(copia, &QPushButton::clicked, ActCancelar, &QAction::trigger);
    return copia;
}

void T_FrmModeloAssistente::Cancelar()
{
    // The window closes only on a yes answer; otherwise it stays open on the same step.
    if (Dialogos().PerguntaSimNao(QStringLiteral("Assistente"),
            QStringLiteral("Confirma cancelamento do assistente?"), TTipoMensagem::Confirmacao))
        Fechar();
}
