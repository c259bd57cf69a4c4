/*
 * Shows the progress of a long task with its percentage, elapsed time and estimated remaining
 * time. The caller runs Iniciar, then AtualizarPosicao for each step (DefinirMaximo sets the
 * total), then Finalizar; Iniciar can hide the actions next to a cancel action, leaving only that
 * one, and Finalizar restores them. Each update pumps the event queue so the cancel action can
 * fire, and once it has, the next update throws EProcessamentoCancelado, which unwinds the
 * caller's loop.
 */
#include "ui/T_FrmModeloProgressBar.h"

#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

T_FrmModeloProgressBar::T_FrmModeloProgressBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmModeloProgressBar"));
    resize(510, 53);
    setMinimumHeight(53);

    Panel = new QFrame(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setFrameShape(QFrame::StyledPanel);
    auto* fora = new QVBoxLayout(this);
    fora->setContentsMargins(0, 0, 0, 0);
    fora->addWidget(Panel);

    LabelPercentual = new QLabel(QStringLiteral("Indicador de processamento"), Panel);
    LabelPercentual->setObjectName(QStringLiteral("LabelPercentual"));
    LabelPercentual->setAlignment(Qt::AlignCenter);
    LabelTempoDecorrido = new QLabel(QStringLiteral("Decorrido: 00:00:00"), Panel);
    LabelTempoDecorrido->setObjectName(QStringLiteral("LabelTempoDecorrido"));
    LabelTempoDecorrido->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LabelTempoDecorrido->hide();
    LabelTempoRemanescente = new QLabel(QStringLiteral("Tempo restante"), Panel);
    LabelTempoRemanescente->setObjectName(QStringLiteral("LabelTempoRemanescente"));
    LabelTempoRemanescente->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabelTempoRemanescente->hide();
    ProgressBar = new QProgressBar(Panel);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setTextVisible(false);
    ProgressBar->setRange(0, m_maximo);
    ProgressBar->setValue(0);

    auto* grade = new QGridLayout(Panel);
    grade->setContentsMargins(4, 2, 4, 4);
    grade->setVerticalSpacing(2);
    grade->addWidget(LabelTempoDecorrido, 0, 0);
    grade->addWidget(LabelPercentual, 0, 1);
    grade->addWidget(LabelTempoRemanescente, 0, 2);
    grade->addWidget(ProgressBar, 1, 0, 1, 3);
    grade->setColumnStretch(0, 1);
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(2, 1);
}

qint64 T_FrmModeloProgressBar::AgoraMs() const
{
    // One clock shared by every instance, started on first use; only differences from m_inicioMs
    // are shown.
    static QElapsedTimer relogio;
    if (!relogio.isValid())
        relogio.start();
    return relogio.elapsed();
}

QString T_FrmModeloProgressBar::FormatarDuracao(qint64 Milissegundos)
{
    const qint64 segundos = qMax<qint64>(Milissegundos, 0) / 1000;
    const auto doisDigitos = [](qint64 n) {
        return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    };
    // E.g. 3725000 ms is 3725 s, which gives "01:02:05"; hours are not wrapped, so 100 hours print
    // as "100:00:00".
    return doisDigitos(segundos / 3600) + QLatin1Char(':') + doisDigitos(segundos / 60 % 60)
        + QLatin1Char(':') + doisDigitos(segundos % 60);
}

void T_FrmModeloProgressBar::Iniciar(QAction* AcaoCancelar, QToolBar* Barra)
{
    m_visibilidades.clear();
    // Drops the link from an earlier run, so a second Iniciar does not make one trigger call
    // Cancelar twice.
    disconnect(m_conexaoCancelar);
    m_acaoCancelar = AcaoCancelar;
    m_barra = Barra;
    if (AcaoCancelar) {
        QList<QAction*> lista;
        if (QObject* dono = AcaoCancelar->parent())
            lista = dono->findChildren<QAction*>(Qt::FindDirectChildrenOnly);
        if (!lista.contains(AcaoCancelar))
            lista << AcaoCancelar;
        for (QAction* acao : std::as_const(lista)) {
            m_visibilidades.append({ acao, acao->isVisible() });
            acao->setVisible(false);
        }
        m_conexaoCancelar
            = connect(AcaoCancelar, &QAction::triggered, this, Protegido(this, [this] { Cancelar(); }));
        AcaoCancelar->setVisible(true);
    }
    RelayoutBarra();
    LabelTempoDecorrido->show();
    LabelPercentual->show();
    m_executando = true;
    // Start time is taken before the first update, so the elapsed label starts at "00:00:00".
    m_inicioMs = AgoraMs();
    AtualizarPosicao(0);
}

void T_FrmModeloProgressBar::DefinirMaximo(int Valor)
{
    m_maximo = Valor;
    // A range of 0..0 would turn the bar into a busy indicator.
    ProgressBar->setRange(0, qMax(Valor, 1));
    AtualizarPosicao(m_posicao);
}

void T_FrmModeloProgressBar::AtualizarPosicao(int Valor)
{
    // After Cancelar this is how the cancellation reaches the running task: its next progress
    // report throws.
    if (!m_executando)
        throw EProcessamentoCancelado(QStringLiteral("Processamento cancelado pelo usuário."));

    m_posicao = Valor;
    // The value is clamped to the bar's range, while the percentage below uses the raw value, so
    // it can pass 100%.
    ProgressBar->setValue(qBound(ProgressBar->minimum(), Valor, ProgressBar->maximum()));
    const qint64 decorrido = AgoraMs() - m_inicioMs;
    // With a maximum of 0 the fraction stays 0, so the label reads "0%" and no remaining time is
    // shown.
    const double fracao = m_maximo == 0 ? 0.0 : double(Valor) / double(m_maximo);

    LabelTempoDecorrido->setText(QStringLiteral("Decorrido: ") + FormatarDuracao(decorrido));
    LabelPercentual->setText(QString::number(std::llround(fracao * 100.0)) + QLatin1Char('%'));

    // The estimate waits for 7% done and 6 s elapsed; e.g. 10000 ms at 0.25 gives 10000 × (4 − 1)
    // = 30000 ms, shown as "00:00:30".
    if (fracao < 0.07 || decorrido < 6000) {
        LabelTempoRemanescente->hide();
    } else {
        const qint64 restante = std::llround(double(decorrido) * (1.0 / fracao - 1.0));
        LabelTempoRemanescente->setText(QStringLiteral("Tempo restante: ") + FormatarDuracao(restante));
        LabelTempoRemanescente->show();
    }

    // Lets the interface repaint and the cancel action fire while the caller's loop keeps running.
    QCoreApplication::processEvents();
}

void T_FrmModeloProgressBar::Cancelar()
{
    m_executando = false;
    Finalizar();
}

void T_FrmModeloProgressBar::Finalizar()
{
    for (const TVisibilidade& v : std::as_const(m_visibilidades))
        if (v.Acao)
            v.Acao->setVisible(v.Visivel);
    m_visibilidades.clear();
    disconnect(m_conexaoCancelar);
    RelayoutBarra();
    LabelTempoRemanescente->hide();
    // m_executando tells a normal end (bar filled, "100%") from a cancel, which left it false.
    if (m_executando) {
        LabelPercentual->setText(QStringLiteral("100%"));
        ProgressBar->setValue(ProgressBar->maximum());
    } else {
        LabelPercentual->setText(QStringLiteral("Processamento cancelado"));
    }
}

void T_FrmModeloProgressBar::RelayoutBarra()
{
    if (!m_barra)
        return;
    // The toolbar's actions were hidden or shown again, so its size and layout are recomputed.
    m_barra->updateGeometry();
    m_barra->adjustSize();
    m_barra->update();
}
