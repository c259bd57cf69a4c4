#pragma once

#include "ui/Dialogos.h"

#include <QDialog>
#include <QList>
#include <QSize>
#include <memory>

class QPushButton;

/// The message dialog whose buttons carry whatever captions the caller chooses. The layout
/// follows the classic message dialog: sizes come from the average character of the dialog's
/// font, the message wraps at half the screen width and the buttons stand centred in one row.
/// Controls: the panel "Panel1" filling the window, the icon "Image" (not for the custom
/// type), the label "Message" and the buttons "Botao_0", "Botao_1", ...
class TFrmMensagemBotoes : public QDialog
{
    Q_OBJECT

public:
    /// Lays the dialog out, unshown. TamanhoTela: the screen size to lay out and centre for
    /// (empty: the available area of the screen the dialog appears on).
    TFrmMensagemBotoes(const QString& Titulo, const QString& Mensagem, TTipoMensagem Tipo,
        const QStringList& Botoes, int IndiceCancelar, int IndicePadrao, bool SemFoco,
        QWidget* parent = nullptr, QSize TamanhoTela = QSize());

    /// Index of the button pressed; -1 while none was or when the dialog was closed otherwise.
    int Resposta() const;
    /// The button of that index, nullptr outside the list.
    QPushButton* Botao(int Indice) const;

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    QWidget* m_painel = nullptr;
    QList<QPushButton*> m_botoes;
    int m_indiceCancelar;
    int m_indicePadrao;
    bool m_semFoco;
};

/// The dialog of MostrarMensagemBotoes, built and laid out but not shown.
std::unique_ptr<TFrmMensagemBotoes> CriarMensagemBotoes(const QString& Titulo, const QString& Mensagem,
    TTipoMensagem Tipo, const QStringList& Botoes, int IndiceCancelar, int IndicePadrao, bool SemFoco,
    QSize TamanhoTela = QSize());

/// Shows the message modally with one button per entry of Botoes, captioned exactly as given.
/// Esc presses the button IndiceCancelar; IndicePadrao has the focus at opening unless SemFoco.
/// Returns the zero-based index of the button pressed, or -1 when the dialog was closed
/// without a button. Programs ask through Dialogos().MensagemBotoes, which ends here.
int MostrarMensagemBotoes(const QString& Titulo, const QString& Mensagem, TTipoMensagem Tipo,
    const QStringList& Botoes, int IndiceCancelar, int IndicePadrao, bool SemFoco);
