#pragma once

#include <QWidget>

class QLabel;

/// The ruler of the text editor: the tab-stop marks with a line under them, and three
/// markers the user drags: FirstInd (first-line indent, top), LeftInd (left indent, under it)
/// and RightInd (right indent). The ruler only moves the markers; the editor turns their
/// places into indents when a marker is released (MarcadorSolto) and places them again
/// from the paragraph.
class TReguaTexto : public QWidget
{
    Q_OBJECT

public:
    explicit TReguaTexto(QWidget* parent = nullptr);

    /// Left offset of the line under the marks; the line spans width − 2 × this.
    static constexpr int DeslocamentoLinha = 6;

    QLabel* FirstInd;
    QLabel* LeftInd;
    QLabel* RightInd;

    /// Half the width of the marker being dragged (truncated), as recorded at the press.
    int DeslocamentoArraste() const { return m_deslocamento; }
    bool Arrastando() const { return m_arrastando; }

    /// What the mouse does on a marker, at x in ruler coordinates.
    void PressionarMarcador(QLabel* Marcador, int X);
    void MoverMarcador(int X);
    void SoltarMarcador();

signals:
    /// A marker was released after a drag; its left edge is where the user left it.
    void MarcadorSolto(QLabel* Marcador);

protected:
    void paintEvent(QPaintEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QLabel* CriarMarcador(const QString& Nome, const QString& Seta, int Topo);

    QLabel* m_marcador = nullptr;
    int m_deslocamento = 0;
    bool m_arrastando = false;
};
