#pragma once

#include <QPixmap>
#include <QWidget>

class QLabel;

/// The program's logo (splash, login, logout, main window).
QPixmap LogotipoKelvora(int tamanho = 96);

/// The borderless start-up window: the application title, "Kelvora Consultoria" and a
/// status line with the progress texts.
class TFrmSplash : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmSplash(QWidget* parent = nullptr);

    /// Puts the text in the status line and repaints at once, so it is visible while the
    /// next step blocks.
    void MostrarProgresso(const QString& texto);
    QString TextoProgresso() const;

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;

private:
    QLabel* m_status;
};
