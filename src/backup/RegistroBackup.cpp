/*
 * Registers the backup window under "actUtilitariosBackup" with a factory that builds it each time
 * it is opened.
 */
#include "backup/RegistroBackup.h"

#include "backup/TFrmBackup.h"
#include "ui/RegistroJanelas.h"

void RegistrarBackup(std::function<TEntradaConexao()> entradaAtual)
{
    RegistroJanelas::Registrar(QStringLiteral("actUtilitariosBackup"), TFrmBackup::staticMetaObject,
        [entradaAtual](QWidget* pai) -> QWidget* {
            // The entry is read at each opening; without a function an empty entry is used, and
            // the window gets no explicit connection.
            return new TFrmBackup(pai, nullptr, entradaAtual ? entradaAtual() : TEntradaConexao {});
        });
}
