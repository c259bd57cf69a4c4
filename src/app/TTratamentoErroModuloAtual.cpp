/*
 * Turns an exception that escaped an event handler into a message in the error window. Instalar
 * registers TratarExcecao as the global handler and records the instance in g_instalado, which
 * TratarExcecaoNaoCapturada reads; the destructor undoes both, but only for the installed
 * instance. TratarExcecao ignores aborts, rolls back the open transaction, rewrites known server
 * messages by substring and leaves any other message to TratarMensagemModulo, which this program's
 * subclass leaves unchanged.
 */
#include "app/TTratamentoErroModuloAtual.h"

#include "app/TFrmErro.h"
#include "data/TDmConexao.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {

// Set by Instalar and cleared by the installed instance's destructor; null means no handler is
// installed.
TTratamentoErro* g_instalado = nullptr;

// Tells an EAbort apart by rethrowing it and catching by type; both callers test for an empty
// pointer first, since rethrowing an empty exception_ptr is undefined.
bool EhAbortar(const std::exception_ptr& erro)
{
    try {
        std::rethrow_exception(erro);
    } catch (const EAbort&) {
        return true;
    } catch (...) {
        return false;
    }
}

// True when any of the texts occurs in the message, compared case-sensitively; an empty list gives
// false.
bool ContemAlgum(const QString& mensagem, std::initializer_list<const char*> textos)
{
    for (const char* texto : textos) {
        if (mensagem.contains(QLatin1String(texto), Qt::CaseSensitive))
            return true;
    }
    return false;
}

/// The dependent table of a reference conflict, from the constraint name
/// FK_Tb<dependent>_Tb<referenced>: from five characters after the "F" up to the next "_".
/// Without "FK_" the piece starts at the message's fifth character.
QString TabelaDependente(const QString& mensagem)
{
    // Example: for a message naming "FK_TbVenda_TbAluno", inicio lands on "Venda" and fim on the
    // "_" after it, giving "Venda"; with no further "_" the rest of the message is taken.
    const qsizetype inicio = mensagem.indexOf(QLatin1String("FK_")) + 5;
    // A start at or past the end, such as "FK_" among the last few characters, yields an empty
    // name.
    if (inicio >= mensagem.size())
        return QString();
    const qsizetype fim = mensagem.indexOf(QLatin1Char('_'), inicio);
    return fim < 0 ? mensagem.mid(inicio) : mensagem.mid(inicio, fim - inicio);
}

void DesfazerTransacaoAberta()
{
    // Without a connection module there is no transaction to undo.
    if (DmConexao == nullptr)
        return;
    try {
        DmConexao->DesfazerTransacao();
    } catch (...) {
        // The error being reported matters more than a failed rollback.
    }
}

} // namespace

// SolicitarEncerramento can be replaced or cleared; TratarExcecao checks it before calling.
TTratamentoErro::TTratamentoErro(QObject* parent)
    : QObject(parent), SolicitarEncerramento([] {
          QMetaObject::invokeMethod(
              QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
      })
{
}

TTratamentoErro::~TTratamentoErro()
{
    // Only the installed instance unregisters, so destroying another handler leaves the global one
    // in place.
    if (g_instalado == this) {
        g_instalado = nullptr;
        DefinirTratadorErros(nullptr);
    }
}

void TTratamentoErro::TratarExcecao(QObject* Sender, std::exception_ptr Erro)
{
    Q_UNUSED(Sender);
    // Nothing is shown for an empty pointer or an abort.
    if (!Erro || EhAbortar(Erro))
        return;

    // The rollback runs before any message is shown, and its own failures are swallowed inside
    // DesfazerTransacaoAberta.
    DesfazerTransacaoAberta();

    QString mensagem = MensagemDoErro(Erro);
    // Only the first U+00C0 character is replaced with an apostrophe; any later ones stay.
    const qsizetype crase = mensagem.indexOf(QChar(0x00C0));
    if (crase >= 0)
        mensagem[crase] = QLatin1Char('\'');

    // Branches are tested in order and only the first match applies: a message with both a
    // unique-key and a primary-key text gets the unique-key sentence.
    if (mensagem.contains(QLatin1String("General network error."))) {
        MostrarMensagemErro(QStringLiteral("A conexão com o banco de dados foi perdida. "
                                           "Por favor reinicie o sistema."),
            QString());
        if (SolicitarEncerramento)
            SolicitarEncerramento();
    } else if (mensagem.contains(QLatin1String("Timeout expired"))) {
        mensagem
            = QStringLiteral("A consulta ao banco de dados demorou mais que o permitido (timeout expired).");
    } else if (ContemAlgum(mensagem,
                   { "DELETE statement conflicted with COLUMN REFERENCE constraint",
                       "DELETE statement conflicted with the REFERENCE constraint",
                       "DELETE statement conflicted with TABLE REFERENCE constraint" })) {
        mensagem = QStringLiteral("Não foi possível excluir o registro por existir informação "
                                  "dependente na tabela \"%1\".")
                       .arg(TabelaDependente(mensagem));
    } else if (ContemAlgum(mensagem, { "Violation of UNIQUE KEY constraint", "with unique index" })) {
        mensagem = QStringLiteral("Não foi possível efetuar a operação por existir uma ou mais "
                                  "informações duplicadas (chave única duplicada).");
    } else if (mensagem.contains(QLatin1String("Violation of PRIMARY KEY constraint"))) {
        mensagem = QStringLiteral("Não foi possível efetuar a operação por existir uma ou mais "
                                  "informações duplicadas (chave primária duplicada).");
    } else {
        // Unrecognised messages lose this server prefix, with its line break, wherever it occurs,
        // and then go to the module's hook.
        mensagem.remove(QStringLiteral("General SQL error.\r\n"));
        TratarMensagemModulo(mensagem);
    }

    MostrarMensagemErro(mensagem, QString());
}

void TTratamentoErro::Instalar()
{
    DefinirTratadorErros(
        [this](QObject* origem, std::exception_ptr erro) { TratarExcecao(origem, std::move(erro)); });
    g_instalado = this;
}

TTratamentoErro* TTratamentoErro::Instalado()
{
    return g_instalado;
}

void TTratamentoErroModuloAtual::TratarMensagemModulo(QString& Mensagem)
{
    // Leaves the message as it is.
    Q_UNUSED(Mensagem);
}

bool TratarExcecaoNaoCapturada(QObject* Sender, std::exception_ptr Erro)
{
    // An empty or abort exception counts as handled, with nothing shown.
    if (!Erro || EhAbortar(Erro))
        return true;
    TTratamentoErro* tratador = TTratamentoErro::Instalado();
    if (tratador == nullptr)
        return false;
    try {
        tratador->TratarExcecao(Sender, std::move(Erro));
        return true;
    } catch (...) {
        return false;
    }
}
