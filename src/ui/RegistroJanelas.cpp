/*
 * Keeps one process-wide table that maps each menu action name to the window or command serving
 * it.
 */
#include "ui/RegistroJanelas.h"

#include <QHash>

namespace RegistroJanelas {

namespace {
QHash<QString, TJanelaRegistrada>& Tabela()
{
    // A function-local static is built on first use, so registrations made during other files'
    // static initialisation find it ready.
    static QHash<QString, TJanelaRegistrada> tabela;
    return tabela;
}
} // namespace

void Registrar(const QString& acao, const QMetaObject& classe, TFabricaJanela fabrica)
{
    // Registering an action again replaces its earlier entry, whether that was a window or a
    // command.
    Tabela().insert(acao, TJanelaRegistrada { &classe, std::move(fabrica), {} });
}

void RegistrarComando(const QString& acao, TComandoJanela comando)
{
    Tabela().insert(acao, TJanelaRegistrada { nullptr, {}, std::move(comando) });
}

TJanelaRegistrada Janela(const QString& acao)
{
    // An unknown action yields a default entry, which converts to false.
    return Tabela().value(acao);
}

void Limpar()
{
    Tabela().clear();
}

} // namespace RegistroJanelas
