#include "app/TInicializacao.h"
#include "app/TTratamentoErroModuloAtual.h"

#include <QApplication>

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
    TAplicacao aplicacao(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvora Cantina"));
    QApplication::setOrganizationName(QStringLiteral("Kelvora"));
    QStringList parametros = QApplication::arguments();
    parametros.removeFirst();
    TInicializacao inicializacao(parametros);
    return inicializacao.Executar();
}
