#pragma once

#include <QFrame>
#include <QTimer>

class QLabel;

/// A hint window in the system's tooltip colours that hides itself: Mostrar places it with
/// the text wrapped at a maximum width and restarts its timer, whose first tick hides it.
class TEspecialHint : public QFrame
{
    Q_OBJECT

public:
    /// Intervalo: how long, in milliseconds, the hint stays up after each Mostrar.
    TEspecialHint(QWidget* owner, int Intervalo);

    /// Shows Texto wrapped at LarguraMaxima pixels with its top-left corner at (Esquerda,
    /// Topo) in screen coordinates, then restarts the timer.
    void Mostrar(const QString& Texto, int Topo, int Esquerda, int LarguraMaxima);
    /// Hides the hint at once.
    void Esconder();

    QString Texto() const;
    const QTimer& Temporizador() const { return m_timer; }

private:
    QLabel* m_label = nullptr;
    QTimer m_timer;
};
