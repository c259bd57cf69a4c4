/*
 * Binds the shared logo module to the right-hand column LogotipoDireita and gives it its object
 * name.
 */
#include "settings/TDmParametroGlobalLogotipoDireita.h"

TDmParametroGlobalLogotipoDireita::TDmParametroGlobalLogotipoDireita(
    QObject* parent, T_DmModeloConexao* conexao)
    : TDmParametroGlobalLogotipo(QStringLiteral("LogotipoDireita"), parent, conexao)
{
    setObjectName(QStringLiteral("DmParametroGlobalLogotipoDireita"));
}
