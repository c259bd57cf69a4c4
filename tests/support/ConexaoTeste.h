#pragma once

#include "data/T_DmModeloConexao.h"
#include "support/BancoTeste.h"

#include <QSqlQuery>

/// Opens the client's connection on a test database (the same file, or the same PostgreSQL
/// database and schema) and re-reads its schema. Header-only: the support library does not
/// link the client's layers.
inline void ConectarNoBancoTeste(T_DmModeloConexao& conexao, const BancoTeste& banco)
{
    if (banco.motor() == Motor::SQLite) {
        conexao.Conectar(QStringLiteral("(local)"), QString(), QString(), banco.Arquivo(),
                         QStringLiteral("Testes"));
        return;
    }
    conexao.Conectar(qEnvironmentVariable("KELVORA_TEST_PGHOST") + QLatin1Char(',')
                         + qEnvironmentVariable("KELVORA_TEST_PGPORT"),
                     qEnvironmentVariable("KELVORA_TEST_PGUSER"),
                     qEnvironmentVariable("KELVORA_TEST_PGPASSWORD"),
                     qEnvironmentVariable("KELVORA_TEST_PGDATABASE"), QStringLiteral("Testes"));
    QSqlQuery q(conexao.Database());
    q.exec(QStringLiteral("SET search_path TO ") + banco.Schema());
    conexao.RecarregarEsquema();
}
