#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

/// Icon of a message dialog: 0 warning, 1 error, 2 information, 3 confirmation, 4 none.
enum class TTipoMensagem { Aviso = 0, Erro = 1, Informacao = 2, Confirmacao = 3, Personalizado = 4 };

/// Every prompt, message box and file dialog of the program goes through this service, so
/// that tests can install a scripted implementation and no test ever blocks on a modal window.
class IDialogos
{
public:
    virtual ~IDialogos() = default;

    /// A message with buttons captioned exactly as given; the zero-based index of the button
    /// pressed, or -1 when the dialog was closed without a button.
    virtual int MensagemBotoes(const QString& Titulo, const QString& Mensagem, TTipoMensagem Tipo,
        const QStringList& Botoes, int IndiceCancelar, int IndicePadrao, bool SemFoco)
        = 0;
    /// A plain message box with an OK button (the classic ShowMessage); Titulo empty: the
    /// application title.
    virtual void Mensagem(const QString& Texto, const QString& Titulo = QString()) = 0;
    /// A Yes/No question; true for Yes. The first button has the focus unless PadraoNao.
    virtual bool PerguntaSimNao(const QString& Titulo, const QString& Texto,
        TTipoMensagem Tipo = TTipoMensagem::Confirmacao, bool PadraoNao = false)
        = 0;
    /// A Yes/No/Cancel question: 0 Yes, 1 No, 2 Cancel (also Esc and the close box).
    virtual int PerguntaSimNaoCancelar(
        const QString& Titulo, const QString& Texto, TTipoMensagem Tipo = TTipoMensagem::Confirmacao)
        = 0;
    /// An input box; nullopt when cancelled.
    virtual std::optional<QString> Entrada(
        const QString& Titulo, const QString& Prompt, const QString& Padrao)
        = 0;
    /// Open/save file dialogs with a classic filter ("Descrição|*.ext|..."); empty when cancelled.
    virtual QString AbrirArquivo(
        const QString& Titulo, const QString& Filtro, const QString& Pasta = QString())
        = 0;
    virtual QString SalvarArquivo(const QString& Titulo, const QString& Filtro, const QString& NomeSugerido,
        const QString& ExtensaoPadrao)
        = 0;
    /// A folder chooser showing Prompt; empty when cancelled.
    virtual QString SelecionarPasta(const QString& Prompt, const QString& Pasta = QString()) = 0;
};

/// The service in use (the Qt dialogs unless a test installed another one).
IDialogos& Dialogos();
/// Installs an implementation (nullptr: back to the Qt dialogs). The caller keeps ownership.
void DefinirDialogos(IDialogos* dialogos);

/// Turns a classic filter ("Texto|*.txt;*.log|Todos|*.*") into Qt's name filters
/// ("Texto (*.txt *.TXT *.log *.LOG);;Todos (*.*)"). Each pattern is offered in both letter
/// cases, since Windows file names match without case. A description that already ends with
/// its patterns in parentheses is not given them twice.
QString ConverterFiltroArquivos(const QString& Filtro);
