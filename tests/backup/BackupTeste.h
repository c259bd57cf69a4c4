#pragma once

#include "data/T_DmModeloConexao.h"
#include "server/passos/Passo12.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

/// The number of backup files to keep is a later schema step: added here when the schema
/// the test created does not have it yet.
inline void GarantirColunaRetencao(T_DmModeloConexao& conexao)
{
    QSqlQuery q(conexao.Database());
    const bool postgres = conexao.Motor() == TMotor::PostgreSQL;
    if (q.exec(postgres
                ? QStringLiteral("SELECT \"KelvoBackup_QtdeArquivosMantidos\" FROM \"TbParametroGlobal\"")
                : QStringLiteral("SELECT KelvoBackup_QtdeArquivosMantidos FROM TbParametroGlobal")))
        return;
    for (const QString& instrucao : EsquemaInterno::InstrucoesPasso12(conexao.Motor()))
        ASSERT_TRUE(q.exec(instrucao)) << q.lastError().text().toStdString();
    conexao.RecarregarEsquema();
}
