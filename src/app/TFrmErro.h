#pragma once

#include "ui/T_FrmModelo.h"

#include <QString>
#include <memory>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QShowEvent;

/// The system's error window: the message, an error picture, "Continuar" and, when there are
/// technical details, "Exibir detalhes", which grows the window to reveal them.
class TFrmMensagemErro : public T_FrmModelo
{
    Q_OBJECT

public:
    /// Height with the details shown and with them hidden below the edge.
    static constexpr int AlturaComDetalhes = 307;
    static constexpr int AlturaSemDetalhes = 188;

    explicit TFrmMensagemErro(QWidget* parent = nullptr);

    /// Clears both memos and fills them: Mensagem (line breaks become lines) and Detalhe;
    /// "Exibir detalhes" is offered only when Detalhe is not empty, and starts not ticked.
    void DefinirMensagem(const QString& Mensagem, const QString& Detalhe);

    QPlainTextEdit* MemoErro = nullptr;
    QLabel* imgErro = nullptr;
    QPushButton* btnFecharJanela = nullptr;
    QCheckBox* chkExibirDetalhe = nullptr;
    QPlainTextEdit* MemoDetalhe = nullptr;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void AplicarExibirDetalhe();
    void Continuar();
};

/// The name the window's files go by.
using TFrmErro = TFrmMensagemErro;

/// Builds the error window for the message and details, not shown yet.
std::unique_ptr<TFrmMensagemErro> CriarFrmMensagemErro(const QString& Mensagem, const QString& Detalhe);

/// Shows the error window modally (through ExecutarModal, so tests can answer it) and
/// destroys it when it closes.
void MostrarMensagemErro(const QString& Mensagem, const QString& Detalhe = QString());
