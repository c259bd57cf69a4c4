#pragma once

#include "data/T_DmModeloConexao.h"

#include <QFile>
#include <QSqlQuery>
#include <QString>

/// Opens a benchmark's database: a new SQLite file, or a fresh schema of its own on the
/// PostgreSQL of the KELVORA_TEST_PG* variables. Header-only: each benchmark is one program.
inline void ConectarBench(
    T_DmModeloConexao& conexao, bool postgres, const QString& arquivo, const QString& schema)
{
    conexao.SetVerificarBanco(false);
    if (!postgres) {
        QFile(arquivo).open(QIODevice::WriteOnly);
        conexao.Conectar(QStringLiteral("(local)"), QString(), QString(), arquivo, QStringLiteral("Bench"));
        return;
    }
    conexao.Conectar(qEnvironmentVariable("KELVORA_TEST_PGHOST") + QLatin1Char(',')
            + qEnvironmentVariable("KELVORA_TEST_PGPORT"),
        qEnvironmentVariable("KELVORA_TEST_PGUSER"), qEnvironmentVariable("KELVORA_TEST_PGPASSWORD"),
        qEnvironmentVariable("KELVORA_TEST_PGDATABASE"), QStringLiteral("Bench"));
    QSqlQuery q(conexao.Database());
    q.exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema));
    q.exec(QStringLiteral("CREATE SCHEMA %1").arg(schema));
    q.exec(QStringLiteral("SET search_path TO %1").arg(schema));
}
