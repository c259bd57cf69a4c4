/*
 * Keeps one process-wide error handler, runs actions inside a catch-all that hands failures to it,
 * and turns any exception into the text the user sees. ExecutarProtegido catches the error and
 * Encaminhar sends it to the installed handler or to the default dialog. MensagemDoErro serves
 * both that default and the warning logged when the handler itself fails.
 */
#include "ui/TratamentoErros.h"

#include "ui/Dialogos.h"
#include "util/Excecoes.h"

#include <QtGlobal>

namespace {

TTratadorErro& TratadorInstalado()
{
    // A function-local static, so the slot is built on first use whatever the
    // static-initialisation order; an empty function means the default handler applies.
    static TTratadorErro tratador;
    return tratador;
}

void TratadorPadrao(QObject*, std::exception_ptr erro)
{
    Dialogos().Mensagem(MensagemDoErro(erro));
}

// The handler runs inside event handlers: whatever it raises itself must stop here.
void Encaminhar(QObject* origem, std::exception_ptr erro)
{
    try {
        const TTratadorErro& tratador = TratadorInstalado();
        if (tratador)
            tratador(origem, erro);
        else
            TratadorPadrao(origem, erro);
    } catch (const EAbort&) {
    } catch (...) {
        // Logs both the original error and the one the handler raised; nothing is rethrown to the
        // event loop.
        qWarning("Erro no tratamento de erro: %s / %s", qUtf8Printable(MensagemDoErro(erro)),
            qUtf8Printable(MensagemDoErro(std::current_exception())));
    }
}

} // namespace

void DefinirTratadorErros(TTratadorErro tratador)
{
    TratadorInstalado() = std::move(tratador);
}

bool ExecutarProtegido(QObject* origem, const std::function<void()>& acao)
{
    try {
        acao();
        return true;
    } catch (const EAbort&) {
        return false;
    } catch (...) {
        Encaminhar(origem, std::current_exception());
        return false;
    }
}

QString MensagemDoErro(std::exception_ptr erro)
{
    if (!erro)
        return QString();
    try {
        std::rethrow_exception(erro);
    } catch (const EKelvora& e) {
        return e.Mensagem();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Erro desconhecido.");
    }
}
