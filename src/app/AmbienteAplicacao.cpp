#include "app/AmbienteAplicacao.h"

#include "app/TFrmSplash.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

/// Loads one of Qt's catalogues for pt_BR once; false when it is not installed.
bool CarregarTraducaoQt(const QString& catalogo)
{
    auto* tradutor = new QTranslator(qApp);
    if (!tradutor->load(QLocale(QLocale::Portuguese, QLocale::Brazil), catalogo, QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete tradutor;
        return false;
    }
    QCoreApplication::installTranslator(tradutor);
    return true;
}

} // namespace

void PrepararAplicacao()
{
    static bool preparada = false;
    if (preparada || !qApp)
        return;
    preparada = true;

    // The program speaks Brazilian Portuguese on any machine: month names, number formats
    // and Qt's own texts (file chooser, context menus, calendar).
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    CarregarTraducaoQt(QStringLiteral("qtbase"));

    QIcon icone;
    for (int tamanho : { 16, 24, 32, 48, 64, 128, 256 })
        icone.addPixmap(LogotipoKelvora(tamanho));
    QApplication::setWindowIcon(icone);
    // Ties the windows to the installed desktop entry (task bar, launcher).
    QGuiApplication::setDesktopFileName(QStringLiteral("kelvora"));
}
