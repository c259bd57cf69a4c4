#include "app/TInicializacao.h"
#include "app/TTratamentoErroModuloAtual.h"

#include <QApplication>
#include <clocale>

namespace {
/// The last safety net: an exception that escaped an event handler is shown, not fatal.
class TAplicacao : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject* receptor, QEvent* evento) override
    {
        try {
            return QApplication::notify(receptor, evento);
        } catch (...) {
            TratarExcecaoNaoCapturada(receptor, std::current_exception());
            return false;
        }
    }
};
} // namespace

int main(int argc, char** argv)
{
    // The machine's own locale must not make Qt's dialogs (file chooser dates and types)
    // speak another language: the program is Brazilian whatever the workstation says.
    qputenv("LC_ALL", "pt_BR.UTF-8");
    qputenv("LANGUAGE", "pt_BR:pt");
    TAplicacao aplicacao(argc, argv);
    // Numbers read and written by C libraries keep the dot, whatever locale was installed.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Kelvora Cantina"));
    QApplication::setOrganizationName(QStringLiteral("Kelvora"));
    QStringList parametros = QApplication::arguments();
    parametros.removeFirst();
    TInicializacao inicializacao(parametros);
    return inicializacao.Executar();
}
