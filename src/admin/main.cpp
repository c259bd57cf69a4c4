#include "admin/AdminBanco.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    // The database drivers are plugins: they need the application object.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kelvora-admin"));
    QTextStream saida(stdout);
    QTextStream erros(stderr);
    return AdminBanco::Executar(QCoreApplication::arguments(), saida, erros);
}
