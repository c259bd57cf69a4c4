/*
 * Puts an offscreen platform and a runtime folder into the environment, then builds the
 * QApplication and runs every registered Google Test. The platform variable must be set before
 * QApplication is constructed, because that is when Qt reads it.
 */
#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    // No test ever needs a display; windows are created offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // When no runtime folder is set, a per-user folder with owner-only permissions is made and
    // exported, and getuid keeps different users apart.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString pasta
            = QDir::tempPath() + QStringLiteral("/kelvora-runtime-") + QString::number(getuid());
        QDir().mkpath(pasta);
        QFile::setPermissions(
            pasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", pasta.toLocal8Bit());
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
