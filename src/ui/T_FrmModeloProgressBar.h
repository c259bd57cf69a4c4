#pragma once

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

class QAction;
class QFrame;
class QLabel;
class QProgressBar;
class QToolBar;

/// Shows the progress, elapsed and remaining time of a long process that runs on the
/// user-interface thread, and lets the user cancel it:
///
///     ProgressBar->Iniciar(actCancelarProcesso);
///     ProgressBar->DefinirMaximo(linhas.size());
///     for (int i = 0; i < linhas.size(); ++i) {
///         ...
///         ProgressBar->AtualizarPosicao(i); // raises EProcessamentoCancelado once cancelled
///     }
///     ProgressBar->Finalizar();
///
/// AtualizarPosicao processes the pending events, so the window repaints and a click on the
/// cancel action is handled while the process runs.
class T_FrmModeloProgressBar : public QWidget
{
    Q_OBJECT

public:
    explicit T_FrmModeloProgressBar(QWidget* parent = nullptr);

    /// Starts a process. With AcaoCancelar: every action of its list (the actions that share
    /// its parent) is hidden, its visibility recorded, and AcaoCancelar is shown and cancels
    /// the process (it should have no other handler). The tool bar, when given, is laid out
    /// again.
    void Iniciar(QAction* AcaoCancelar = nullptr, QToolBar* Barra = nullptr);
    /// The bar's maximum; the position is shown again against it.
    void DefinirMaximo(int Valor);
    /// Shows the position, the percentage, the elapsed and the remaining time and processes
    /// the pending events. Raises EProcessamentoCancelado "Processamento cancelado pelo
    /// usuário." when the process is not running (cancelled).
    void AtualizarPosicao(int Valor);
    /// Stops the process; the next AtualizarPosicao raises.
    void Cancelar();
    /// Ends the process: the actions take their recorded visibility back; "100%" and a full
    /// bar when it ran to the end, "Processamento cancelado" when it was cancelled.
    void Finalizar();

    bool Executando() const { return m_executando; }
    int Maximo() const { return m_maximo; }
    int Posicao() const { return m_posicao; }

    QFrame* Panel = nullptr;
    QLabel* LabelPercentual = nullptr;
    QLabel* LabelTempoDecorrido = nullptr;
    QLabel* LabelTempoRemanescente = nullptr;
    QProgressBar* ProgressBar = nullptr;

    /// "hh:nn:ss" of a duration (whole seconds; hours do not wrap at 24).
    static QString FormatarDuracao(qint64 Milissegundos);

protected:
    /// A monotonic clock in milliseconds; tests replace it.
    virtual qint64 AgoraMs() const;

private:
    void RelayoutBarra();

    bool m_executando = false;
    qint64 m_inicioMs = 0;
    int m_maximo = 100;
    int m_posicao = 0;
    QPointer<QAction> m_acaoCancelar;
    QPointer<QToolBar> m_barra;
    struct TVisibilidade
    {
        QPointer<QAction> Acao;
        bool Visivel;
    };
    QList<TVisibilidade> m_visibilidades;
    QMetaObject::Connection m_conexaoCancelar;
};
