#pragma once

#include "ui/T_FrmModelo.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

/// Shown at start-up when the updater program is not where the client looks for it: where to
/// download it, and ("Saiba mais...") what it is for.
class TFrmMensagemAtualizador : public T_FrmModelo
{
    Q_OBJECT

public:
    explicit TFrmMensagemAtualizador(QWidget* parent = nullptr);

    /// Where the supplier publishes the updater.
    static constexpr const char* EnderecoAtualizador = "https://www.kelvora.com.br/atualizador";
    /// The window's height once the explanation shows.
    static constexpr int AlturaComExplicacao = 297;

    QLabel* LabelEndereco;
    QPushButton* BotaoOK;
    QPushButton* BotaoSaibaMais;
    QPlainTextEdit* MemoExplicacao;

    void SaibaMais();
    /// Opens the address in the desktop's web browser.
    void AbrirEndereco();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
};
