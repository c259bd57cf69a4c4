/*
 * Binds the shared logo module to the left-hand column LogotipoEsquerda and gives it its object
 * name.
 */
#include "settings/TDmParametroGlobalLogotipoEsquerda.h"

TDmParametroGlobalLogotipoEsquerda::TDmParametroGlobalLogotipoEsquerda(
    QObject* parent, T_DmModeloConexao* conexao)
    : TDmParametroGlobalLogotipo(QStringLiteral("LogotipoEsquerda"), parent, conexao)
{
    setObjectName(QStringLiteral("DmParametroGlobalLogotipoEsquerda"));
}
