#pragma once

#include "data/T_DmModeloConexao.h"
#include "support/BancoTeste.h"

#include <QSqlQuery>

/// Opens the client's connection on a test database (the same file, or the same PostgreSQL
/// database and schema), without the checks of a database the client opens, and re-reads
/// its schema. Header-only: the support library does not
/// link the client's layers.
inline void ConectarNoBancoTeste(T_DmModeloConexao& conexao, const BancoTeste& banco)
{
    // The test databases are built by hand (or start empty): not what a client may open.
    conexao.SetVerificarBanco(false);
    if (banco.motor() == Motor::SQLite) {
        conexao.Conectar(
            QStringLiteral("(local)"), QString(), QString(), banco.Arquivo(), QStringLiteral("Testes"));
        return;
    }
    conexao.Conectar(qEnvironmentVariable("KELVORA_TEST_PGHOST") + QLatin1Char(',')
            + qEnvironmentVariable("KELVORA_TEST_PGPORT"),
        qEnvironmentVariable("KELVORA_TEST_PGUSER"), qEnvironmentVariable("KELVORA_TEST_PGPASSWORD"),
        qEnvironmentVariable("KELVORA_TEST_PGDATABASE"), QStringLiteral("Testes"));
    QSqlQuery q(conexao.Database());
    q.exec(QStringLiteral("SET search_path TO ") + banco.Schema());
    conexao.RecarregarEsquema();
}

/// Opens the client's connection, as the client would, on a dedicated PostgreSQL database.
inline void ConectarNoBancoProprio(T_DmModeloConexao& conexao, const BancoPostgresProprio& banco)
{
    conexao.Conectar(qEnvironmentVariable("KELVORA_TEST_PGHOST") + QLatin1Char(',')
            + qEnvironmentVariable("KELVORA_TEST_PGPORT"),
        qEnvironmentVariable("KELVORA_TEST_PGUSER"), qEnvironmentVariable("KELVORA_TEST_PGPASSWORD"),
        banco.Nome(), QStringLiteral("Testes"));
}

/// Two related tables as the schema would create them (quoted names on PostgreSQL):
/// TbCliente (1 'Ana', 2 NULL) and TbConta (10 of client 1, balance 5.50), linked by
/// FK_TbConta_TbCliente.
inline void CriarClientesEContas(BancoTeste& banco)
{
    const auto q = [&banco](const char* nome) {
        return banco.Nome(nome);
    };
    banco.Executar(QStringLiteral("CREATE TABLE %1 (%2 INTEGER NOT NULL, %3 VARCHAR(60), "
                                  "CONSTRAINT %4 PRIMARY KEY (%2))")
                       .arg(q("TbCliente"), q("IdCliente"), q("NomeCliente"), q("PK_TbCliente")));
    banco.Executar(QStringLiteral("CREATE TABLE %1 (%2 INTEGER NOT NULL, %3 INTEGER NOT NULL, "
                                  "%4 NUMERIC(12,2), CONSTRAINT %5 PRIMARY KEY (%2), "
                                  "CONSTRAINT %6 FOREIGN KEY (%3) REFERENCES %7 (%3))")
                       .arg(q("TbConta"), q("IdConta"), q("IdCliente"), q("Saldo"), q("PK_TbConta"),
                           q("FK_TbConta_TbCliente"), q("TbCliente")));
    banco.Executar(QStringLiteral("INSERT INTO %1 VALUES (1, 'Ana'), (2, NULL)").arg(q("TbCliente")));
    banco.Executar(QStringLiteral("INSERT INTO %1 VALUES (10, 1, 5.50)").arg(q("TbConta")));
}
