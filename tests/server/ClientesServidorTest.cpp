/*
 * Tests the server-side client register on SQLite and PostgreSQL. It covers FnExtrairNumero,
 * accent- and case-insensitive LIKE, the procedures that save, delete and link rotating cards to
 * clients, their rollback when a write fails midway, a race between two connections, and the
 * integration view that merges an outside system's clients into vwCliente. SetUp connects with the
 * real schema and seeds a user, two client types, a canteen and cards 0 to 4. Procedures run
 * through TADOStoredProc, as the data modules run them. FalharEm plants triggers that abort chosen
 * writes, and Mensagem turns an EKelvora into text so refusals can be compared exactly.
 */
#include "data/TADOStoredProc.h"
#include "data/T_DmModeloConexao.h"
#include "data/sql/EErroBancoDados.h"
#include "server/EsquemaBanco.h"
#include "server/VisaoCliente.h"
#include "support/BancoTeste.h"
#include "support/EsquemaTeste.h"
#include "util/Excecoes.h"
#include "util/Money.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

namespace {

// A null value that still carries the string type. Tests pass it where a procedure parameter or
// bound value must be SQL NULL, and use it as the expected result when a function must return
// NULL.
QVariant Nulo()
{
    return QVariant(QMetaType::fromType<QString>());
}

class ClientesServidorTest : public ::testing::TestWithParam<Motor>
{
protected:
    void SetUp() override
    {
        m_banco = std::make_unique<BancoTeste>(GetParam());
        // Client type 1 caps daily consumption at 30 and forbids a negative balance. Type 2 allows
        // a negative balance with a cap of 0. Salvar uses type 1 by default.
        KELVORA_EXIGIR_BANCO(*m_banco);
        ConectarComEsquemaReal(conexao, *m_banco);
        conexao.ExecutarSQL("INSERT INTO TbUsuario (IdUsuario, Login, Senha, NomeUsuario) "
                            "VALUES (5, 'ana', 'x', 'Ana Souza')");
        conexao.ExecutarSQL(
            "INSERT INTO TbClienteTipo (IdClienteTipo, NomeClienteTipo, StPermiteSaldoNegativo, "
            "ValorMaximoConsumoDiario) VALUES (1, 'Aluno', 0, 30)");
        conexao.ExecutarSQL(
            "INSERT INTO TbClienteTipo (IdClienteTipo, NomeClienteTipo, StPermiteSaldoNegativo, "
            "ValorMaximoConsumoDiario) VALUES (2, 'Funcionário', 1, 0)");
        conexao.ExecutarSQL(
            "INSERT INTO TbCantina (IdCantina, NomeCantina, StAtivo) VALUES (1, 'Central', 1)");
        // Card 0 is among the seeded cards, and the procedure refuses it as the direct-sale card.
        for (int numero = 0; numero <= 4; ++numero)
            conexao.ExecutarSQL(
                QStringLiteral("INSERT INTO TbCartaoRotativo (NumeroCartaoRotativo) VALUES (%1)")
                    .arg(numero));
    }

    bool EhPostgres() const { return GetParam() == Motor::PostgreSQL; }

    void Logar(int idUsuario)
    {
        conexao.ExecutarSQL(
            QStringLiteral("DELETE #TempTable\r\nINSERT INTO #TempTable ( IdUsuario ) VALUES ( %1 )")
                .arg(idUsuario));
    }

    QVariant Valor(const QString& sql) { return conexao.ObterValor(sql); }
    int Contar(const QString& sql) { return conexao.ObterValor(sql).toInt(); }

    /// Runs a procedure through the component the data modules use; returns @IdCliente when
    /// the procedure has it.
    QVariant Executar(const QString& nome, const QVariantMap& valores)
    {
        // Refresh loads the procedure's parameter list, which ParamByName needs, so the map keys
        // must be the parameter names with their @ prefix. After ExecProc, @IdCliente holds the
        // client's id, including the new id when the caller passed NULL.
        TADOStoredProc sp(nullptr, &conexao);
        sp.SetProcedureName(nome);
        sp.Refresh();
        for (auto it = valores.cbegin(); it != valores.cend(); ++it)
            sp.Parameters().ParamByName(it.key())->SetValue(it.value());
        sp.ExecProc();
        const TParameter* id = sp.Parameters().FindParam(QStringLiteral("@IdCliente"));
        // FindParam yields null for procedures without @IdCliente, such as the card link, and
        // those calls return an invalid QVariant.
        return id ? id->Value() : QVariant();
    }

    QVariant Salvar(const QVariant& idCliente, const QString& nome, const QVariantMap& outros = {})
    {
        // A NULL id creates a client and an existing id updates it. The type defaults to 1 only
        // when the caller has not set @IdClienteTipo, so a caller can still pass an explicit NULL
        // type to test the refusal.
        QVariantMap v = outros;
        v.insert(QStringLiteral("@IdCliente"), idCliente);
        v.insert(QStringLiteral("@NomeCliente"), nome);
        if (!v.contains(QStringLiteral("@IdClienteTipo")))
            v.insert(QStringLiteral("@IdClienteTipo"), 1);
        return Executar(QStringLiteral("spClienteNaoIntegradoAtualizar"), v);
    }

    void Associar(const QVariant& idCliente, int cartao)
    {
        Executar(QStringLiteral("SpClienteAssociarCartaoRotativo"),
            { { QStringLiteral("@IdCliente"), idCliente },
                { QStringLiteral("@NumeroCartaoRotativo"), cartao } });
    }

    void Apagar(const QVariant& idCliente)
    {
        Executar(QStringLiteral("spClienteApagar"), { { QStringLiteral("@IdCliente"), idCliente } });
    }

    /// Makes the engine refuse writes to a table that match `condicao` (on NEW or OLD), as a
    /// failure in the middle of a procedure.
    void FalharEm(const QString& tabela, const QString& evento, const QString& condicao)
    {
        // One trigger per table, named after it. Nothing drops it, so it keeps refusing matching
        // writes for the rest of the test.
        const QString nome = QStringLiteral("TR_Falha_") + tabela;
        if (!EhPostgres()) {
            m_banco->Executar(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4 "
                                             "BEGIN SELECT RAISE(ABORT, 'falha provocada'); END")
                                  .arg(nome, evento, tabela, condicao));
            return;
        }
        // PostgreSQL needs a trigger function plus a row trigger. The condition is rewritten to
        // quote column names, so "NEW.Login = 'falha'" becomes NEW."Login" = 'falha' and matches
        // the mixed-case quoted column.
        m_banco->Executar(QStringLiteral("CREATE FUNCTION \"%1\"() RETURNS trigger LANGUAGE plpgsql AS $$ "
                                         "BEGIN RAISE EXCEPTION 'falha provocada'; END $$")
                              .arg(nome));
        m_banco->Executar(QStringLiteral("CREATE TRIGGER \"%1\" BEFORE %2 ON \"%3\" FOR EACH ROW WHEN (%4) "
                                         "EXECUTE FUNCTION \"%1\"()")
                              .arg(nome, evento, tabela,
                                  QString(condicao).replace(QRegularExpression(QStringLiteral("\\.(\\w+)")),
                                      QStringLiteral(".\"\\1\""))));
    }

    // Only EKelvora is caught; any other exception propagates and fails the test. When no
    // exception is thrown, the fixed text "(nenhum erro)" makes the comparison with the expected
    // refusal fail visibly.
    std::string Mensagem(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const EKelvora& e) {
            return e.Mensagem().toStdString();
        }
        return "(nenhum erro)";
    }

    std::unique_ptr<BancoTeste> m_banco;
    T_DmModeloConexao conexao;
};

TEST_P(ClientesServidorTest, ExtrairNumeroSegueAMesmaRegraNosDoisMotores)
{
    // Only digits are kept, and leading zeros are dropped. For example, "012/345" keeps 012345 and
    // becomes 12345, while "000" becomes "0". Text with no digits, an empty string and NULL all
    // give NULL.
    const struct
    {
        QVariant Texto;
        QVariant Esperado;
    } casos[] = {
        { QStringLiteral("R12/345"), QStringLiteral("12345") },
        { QStringLiteral("12345"), QStringLiteral("12345") },
        { QStringLiteral("012/345"), QStringLiteral("12345") },
        { QStringLiteral("000"), QStringLiteral("0") },
        { QStringLiteral("2024/0007-b"), QStringLiteral("20240007") },
        { QStringLiteral("matrícula"), Nulo() },
        { QStringLiteral(""), Nulo() },
        { Nulo(), Nulo() },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Texto.toString().toStdString());
        // The binder returns the case's value for every placeholder, here the single :Texto.
        QSqlQuery& q = conexao.Executar(
            QStringLiteral("SELECT dbo.FnExtrairNumero(:Texto)"), [&c](const QString&) { return c.Texto; });
        ASSERT_TRUE(q.next());
        const QVariant obtido = q.value(0);
        q.finish();
        // Null state and text are compared separately, because a NULL and an empty string give the
        // same toString().
        EXPECT_EQ(obtido.isNull(), c.Esperado.isNull());
        EXPECT_EQ(obtido.toString(), c.Esperado.toString());
    }

    // The photo file 12345.jpg finds the client whose login is 12/345, through vwCliente.
    Salvar(Nulo(), QStringLiteral("Bruno Lima"), { { QStringLiteral("@Login"), QStringLiteral("12/345") } });
    // The login 1234 extracts to 1234, not 12345, so only the client whose login is 12/345 must
    // match, and a second next() must fail.
    Salvar(Nulo(), QStringLiteral("Carla Dias"), { { QStringLiteral("@Login"), QStringLiteral("1234") } });
    QSqlQuery& q
        = conexao.Executar(QStringLiteral("SELECT vc.NomeCliente FROM vwCliente vc "
                                          "WHERE dbo.FnExtrairNumero(Login) = dbo.FnExtrairNumero(:Login)"),
            [](const QString&) { return QStringLiteral("12345"); });
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "Bruno Lima");
    EXPECT_FALSE(q.next());
    q.finish();
}

TEST_P(ClientesServidorTest, LikeIgnoraMaiusculasEAcentos)
{
    // Every client gets the login "L/1", which none of the patterns match, so each hit below comes
    // from NomeCliente.
    for (const char* nome :
        { "José Antônio Conceição", "Ana Maria da Silva", "ÂNGELA MÜLLER", "Joana D'Ávila" })
        Salvar(Nulo(), QString::fromUtf8(nome), { { QStringLiteral("@Login"), QStringLiteral("L/1") } });
    const struct
    {
        const char* Padrao;
        // Nomes is a ", "-separated list of the expected matches, empty when nothing should match.
        const char* Nomes;
    } casos[] = {
        { "%jose%", "José Antônio Conceição" },
        { "%ANA%", "Ana Maria da Silva, Joana D'Ávila" },
        { "%ana%silva%", "Ana Maria da Silva" },
        { "%angela muller%", "ÂNGELA MÜLLER" },
        { "%ÂNGELA%", "ÂNGELA MÜLLER" },
        { "%conceicao", "José Antônio Conceição" },
        { "%CONCEIÇÃO%", "José Antônio Conceição" },
        { "%d''avila%", "Joana D'Ávila" },
        { "j_s_%", "José Antônio Conceição" },
        { "%silvã%", "Ana Maria da Silva" },
        { "%xavier%", "" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Padrao);
        QStringList nomes;
        QSqlQuery& q = conexao.Executar(QStringLiteral("SELECT NomeCliente FROM vwCliente WHERE "
                                                       "( NomeCliente LIKE '%1' ) OR ( Login LIKE '%1' ) "
                                                       "ORDER BY NomeCliente")
                                            .arg(QString::fromUtf8(c.Padrao)),
            nullptr);
        while (q.next())
            nomes << q.value(0).toString();
        q.finish();
        // SkipEmptyParts turns the empty expectation into an empty list, and sorting both sides
        // makes the check independent of each engine's collation order.
        QStringList esperados = QString::fromUtf8(c.Nomes).split(QStringLiteral(", "), Qt::SkipEmptyParts);
        esperados.sort();
        nomes.sort();
        EXPECT_EQ(nomes.join(QStringLiteral(", ")).toStdString(),
            esperados.join(QStringLiteral(", ")).toStdString());
    }
    // A bound pattern folds the same way.
    QSqlQuery& q
        = conexao.Executar(QStringLiteral("SELECT COUNT(*) FROM vwCliente WHERE NomeCliente LIKE :P"),
            [](const QString&) { return QStringLiteral("%JOSE ANTONIO%"); });
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    q.finish();
}

TEST_P(ClientesServidorTest, SalvarCriaEAlteraOClienteComAuditoria)
{
    // Logging in first is what lets every trail row below carry user 5.
    Logar(5);
    const QVariantMap dados = {
        { QStringLiteral("@Login"), QStringLiteral("24/0101") },
        { QStringLiteral("@Sexo"), QStringLiteral("F") },
        { QStringLiteral("@DataNascimento"), QDateTime(QDate(2012, 3, 14), QTime(0, 0)) },
        { QStringLiteral("@UF"), QStringLiteral("SP") },
        { QStringLiteral("@ValorMaximoConsumoDiario"), Money::DeInteiro(15).ParaVariant() },
        { QStringLiteral("@NumeroCartaoPermanente"), 1001 },
        { QStringLiteral("@CampoAgrupamento1"), QStringLiteral("Ensino Médio") },
        { QStringLiteral("@ChaveCliente"), QStringLiteral("X999") },
    };
    const QVariant id = Salvar(Nulo(), QStringLiteral("Beatriz Nascimento"), dados);
    ASSERT_FALSE(id.isNull());
    const QVariant segundo = Salvar(Nulo(), QStringLiteral("Caio Prado"));
    EXPECT_NE(segundo.toInt(), id.toInt());

    const QString chave
        = Valor(QStringLiteral("SELECT ChaveCliente FROM vwCliente WHERE IdCliente = %1").arg(id.toInt()))
              .toString();
    // vwCliente shows the stored key of a client kept by this program with an "R" in front.
    EXPECT_EQ(chave,
        QStringLiteral("R")
            + Valor(QStringLiteral("SELECT ChaveCliente FROM TbClienteNaoIntegrado WHERE IdCliente = %1")
                        .arg(id.toInt()))
                  .toString());
    EXPECT_EQ(Contar(QStringLiteral(
                  "SELECT COUNT(*) FROM vwCliente WHERE IdCliente = %1 AND Login = '24/0101' "
                  "AND Sexo = 'F' AND NumeroCartaoPermanente = 1001 AND NomeClienteTipo = 'Aluno' "
                  "AND CampoAgrupamento1 = 'Ensino Médio' AND PercentualDescontoAutomatico = 0")
                         .arg(id.toInt())),
        1);
    // The account is not the register's business.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM TbConta")), 0);

    // Update: both tables; the photo written by the photo module stays.
    conexao.ExecutarSQL(
        QStringLiteral("UPDATE TbClienteNaoIntegrado SET Foto = NULL WHERE IdCliente = %1").arg(id.toInt()));
    QSqlQuery foto(conexao.Database());
    foto.prepare(EhPostgres()
            ? QStringLiteral("UPDATE \"TbClienteNaoIntegrado\" SET \"Foto\" = ? WHERE \"IdCliente\" = ?")
            : QStringLiteral("UPDATE TbClienteNaoIntegrado SET Foto = ? WHERE IdCliente = ?"));
    foto.addBindValue(QByteArray("\xFF\xD8\xFF", 3));
    foto.addBindValue(id);
    ASSERT_TRUE(foto.exec()) << foto.lastError().text().toStdString();
    QVariantMap alterados = dados;
    alterados.insert(QStringLiteral("@IdClienteTipo"), 2);
    alterados.insert(QStringLiteral("@Cidade"), QStringLiteral("Campinas"));
    // Saving with the id returns that same id and updates both tables. ChaveCliente must keep the
    // value read before the update.
    EXPECT_EQ(Salvar(id, QStringLiteral("Beatriz Nascimento Silva"), alterados).toInt(), id.toInt());
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM vwCliente WHERE IdCliente = %1 AND Cidade = 'Campinas' "
                              "AND NomeCliente = 'Beatriz Nascimento Silva' AND IdClienteTipo = 2 "
                              "AND ChaveCliente = '%2' AND Foto IS NOT NULL")
                   .arg(id.toInt())
                   .arg(chave)),
        1);

    // Every change is in the trail, under the acting user.
    for (const char* tabela : { "TbCliente", "TbClienteNaoIntegrado" }) {
        SCOPED_TRACE(tabela);
        // Two clients were created, so each table has exactly two inserts. The update must leave
        // at least one 'U' row that records its key.
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM TbLog WHERE Tabela = '%1' AND Operacao = 'I' "
                                        "AND IdUsuario = 5")
                             .arg(QString::fromLatin1(tabela))),
            2);
        EXPECT_GE(Contar(QStringLiteral("SELECT COUNT(*) FROM TbLog WHERE Tabela = '%1' AND Operacao = 'U' "
                                        "AND IdUsuario = 5 AND ValorChave1 IS NOT NULL")
                             .arg(QString::fromLatin1(tabela))),
            1);
    }

    // Unknown client, missing type or name: refused, nothing written.
    EXPECT_EQ(
        Mensagem([&] { Salvar(999, QStringLiteral("Ninguém")); }), "O cliente 999 não está cadastrado.");
    EXPECT_EQ(Mensagem([&] {
        Salvar(Nulo(), QStringLiteral("Sem tipo"), { { QStringLiteral("@IdClienteTipo"), Nulo() } });
    }),
        "O tipo de cliente não foi informado.");
    EXPECT_EQ(
        Mensagem([&] { Salvar(Nulo(), QStringLiteral("  ")); }), "O nome do cliente não foi informado.");
    // None of the three refusals added a client, so the count stays at the two created earlier.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM TbCliente")), 2);
}

TEST_P(ClientesServidorTest, FalhaNoMeioDeUmProcedimentoNaoDeixaNada)
{
    // The client created here and linked to card 1 is the baseline that each failed step below
    // must leave intact.
    const QVariant id = Salvar(Nulo(), QStringLiteral("Davi Souza"));
    Associar(id, 1);

    // Creating: the second insert fails, the first is undone.
    FalharEm(QStringLiteral("TbClienteNaoIntegrado"), QStringLiteral("INSERT"),
        QStringLiteral("NEW.Login = 'falha'"));
    EXPECT_THROW(
        Salvar(Nulo(), QStringLiteral("Eva Reis"), { { QStringLiteral("@Login"), QStringLiteral("falha") } }),
        EKelvora);
    // No transaction is left open after the failed procedure, and the insert into TbCliente was
    // undone with it.
    EXPECT_FALSE(conexao.EmTransacao());
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM TbCliente")), 1);

    // Linking: the earlier card was released before the link failed; the release is undone.
    FalharEm(QStringLiteral("TbCartaoRotativo"), QStringLiteral("UPDATE"),
        QStringLiteral("NEW.IdClienteVinculado IS NOT NULL"));
    EXPECT_THROW(Associar(id, 2), EKelvora);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM TbCartaoRotativo WHERE NumeroCartaoRotativo = 1 "
                                    "AND IdClienteVinculado = %1")
                         .arg(id.toInt())),
        1);

    // Deleting: the last delete fails; account, card and personal data stay.
    conexao.ExecutarSQL(
        QStringLiteral("INSERT INTO TbConta (IdCliente, SaldoAtual) VALUES (%1, 0)").arg(id.toInt()));
    // Every client id is positive, so any delete from TbCliente fails. The earlier deletes of the
    // account, the personal data and the card link must all be undone.
    FalharEm(QStringLiteral("TbCliente"), QStringLiteral("DELETE"), QStringLiteral("OLD.IdCliente > 0"));
    EXPECT_THROW(Apagar(id), EKelvora);
    for (const char* sql : { "SELECT COUNT(*) FROM TbConta", "SELECT COUNT(*) FROM TbClienteNaoIntegrado",
             "SELECT COUNT(*) FROM TbCartaoRotativo WHERE IdClienteVinculado IS NOT NULL" }) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(Contar(QString::fromLatin1(sql)), 1);
    }
}

TEST_P(ClientesServidorTest, ApagarRecusaContaComHistoricoDeDinheiro)
{
    Logar(5);
    // A client whose account has zero balance and no entries, and who holds card 3, can be
    // deleted. The delete removes the account and the personal data, releases the card, and writes
    // three 'D' trail rows under user 5.
    const QVariant livre = Salvar(Nulo(), QStringLiteral("Fábio Melo"));
    conexao.ExecutarSQL(
        QStringLiteral("INSERT INTO TbConta (IdCliente, SaldoAtual) VALUES (%1, 0)").arg(livre.toInt()));
    Associar(livre, 3);
    Apagar(livre);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM TbCliente")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM TbClienteNaoIntegrado")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM TbConta")), 0);
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM TbCartaoRotativo WHERE IdClienteVinculado IS NOT NULL")),
        0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM TbLog WHERE Operacao = 'D' AND IdUsuario = 5 "
                                    "AND Tabela IN ('TbCliente', 'TbClienteNaoIntegrado', 'TbConta')")),
        3);

    struct TCaso
    {
        const char* Historico;
        const char* Restricao;
    };
    // Entries in the consumption or credit tables block the delete through foreign keys. A
    // non-zero balance with no entries is refused by the procedure's own message, which formats
    // 7.5 as "R$ 7,50".
    const TCaso casos[] = {
        { "INSERT INTO TbLancamentoConsumo (IdConta, IdCantina) VALUES (%1, 1)",
            "FK_TbLancamentoConsumo_TbConta" },
        { "INSERT INTO TbLancamentoCredito (IdConta, Valor) VALUES (%1, 10)",
            "FK_TbLancamentoCredito_TbConta" },
        { "UPDATE TbConta SET SaldoAtual = 7.5 WHERE IdConta = %1", nullptr },
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Historico);
        const QVariant id = Salvar(Nulo(), QStringLiteral("Gil Torres"));
        Associar(id, 4);
        conexao.ExecutarSQL(
            QStringLiteral("INSERT INTO TbConta (IdCliente, SaldoAtual) VALUES (%1, 0)").arg(id.toInt()));
        const int conta
            = Contar(QStringLiteral("SELECT IdConta FROM TbConta WHERE IdCliente = %1").arg(id.toInt()));
        conexao.ExecutarSQL(QString::fromLatin1(c.Historico).arg(conta));
        const std::string mensagem = Mensagem([&] { Apagar(id); });
        if (c.Restricao) {
            // rfind with position 0 checks that the message starts with this text; the constraint
            // name must appear quoted somewhere in it.
            EXPECT_EQ(
                mensagem.rfind("The DELETE statement conflicted with the REFERENCE constraint \"", 0), 0u)
                << mensagem;
            EXPECT_NE(mensagem.find(std::string("\"") + c.Restricao + "\""), std::string::npos) << mensagem;
        } else {
            EXPECT_EQ(mensagem, "O cliente não pode ser excluído porque sua conta tem saldo de R$ 7,50.");
        }
        // Nothing deleted, nothing released.
        EXPECT_EQ(
            Contar(QStringLiteral("SELECT COUNT(*) FROM vwCliente WHERE IdCliente = %1").arg(id.toInt())), 1);
        EXPECT_EQ(
            Contar(QStringLiteral("SELECT COUNT(*) FROM TbConta WHERE IdCliente = %1").arg(id.toInt())), 1);
        EXPECT_EQ(
            Contar(QStringLiteral("SELECT COUNT(*) FROM TbCartaoRotativo WHERE NumeroCartaoRotativo = 4 "
                                  "AND IdClienteVinculado = %1")
                       .arg(id.toInt())),
            1);
        // Releasing every card lets the next case link card 4 again. Clients from earlier cases
        // stay, each with its blocked account.
        conexao.ExecutarSQL(QStringLiteral("UPDATE TbCartaoRotativo SET IdClienteVinculado = NULL"));
    }
    EXPECT_EQ(Mensagem([&] { Apagar(4242); }), "O cliente 4242 não está cadastrado.");
}

TEST_P(ClientesServidorTest, AssociarCartaoRotativoSegueAsRegras)
{
    Logar(5);
    const QVariant ana = Salvar(Nulo(), QStringLiteral("Ana Lima"));
    const QVariant beto = Salvar(Nulo(), QStringLiteral("Beto Reis"));
    // Reads who holds a card; the result is NULL while the card is free.
    const auto dono = [this](int cartao) {
        return Valor(
            QStringLiteral("SELECT IdClienteVinculado FROM TbCartaoRotativo WHERE NumeroCartaoRotativo = %1")
                .arg(cartao));
    };

    Associar(ana, 1);
    EXPECT_EQ(dono(1).toInt(), ana.toInt());
    // A new card releases the earlier one; linking the same card again changes nothing.
    Associar(ana, 2);
    EXPECT_TRUE(dono(1).isNull());
    EXPECT_EQ(dono(2).toInt(), ana.toInt());
    Associar(ana, 2);
    EXPECT_EQ(dono(2).toInt(), ana.toInt());
    // At least three trail rows: the first link, the release of card 1 together with the link of
    // card 2, and possibly a row for the repeated link.
    EXPECT_GE(Contar(QStringLiteral(
                  "SELECT COUNT(*) FROM TbLog WHERE Tabela = 'TbCartaoRotativo' AND IdUsuario = 5")),
        3);

    // A visitor's card: free, but its own account holds money.
    conexao.ExecutarSQL("INSERT INTO TbConta (NumeroCartaoRotativo, SaldoAtual) VALUES (3, 12.5)");
    // Card 1 was freed earlier, so it goes to the second client. The refusals below check that
    // this link survives.
    Associar(beto, 1);
    const struct
    {
        int Cartao;
        QVariant Cliente;
        const char* Mensagem;
    } recusas[] = {
        { 2, beto, "O cartão rotativo 2 já está associado ao cliente Ana Lima." },
        { 3, beto,
            "O cartão rotativo 3 está com um visitante e tem saldo de R$ 12,50; ele só pode ser associado a "
            "um "
            "cliente depois de acertado o saldo." },
        { 77, beto, "O cartão rotativo 77 não está cadastrado." },
        { 0, beto, "O cartão rotativo 0 é o da venda direta e não pode ser associado a um cliente." },
        { 4, 999, "O cliente 999 não está cadastrado." },
    };
    // After each refusal, no transaction is left open and the owners of cards 1, 2 and 3 are
    // exactly as before.
    for (const auto& r : recusas) {
        SCOPED_TRACE(r.Cartao);
        EXPECT_EQ(Mensagem([&] { Associar(r.Cliente, r.Cartao); }), r.Mensagem);
        EXPECT_FALSE(conexao.EmTransacao());
        // Beto keeps his card, Ana hers.
        EXPECT_EQ(dono(1).toInt(), beto.toInt());
        EXPECT_EQ(dono(2).toInt(), ana.toInt());
        EXPECT_TRUE(dono(3).isNull());
    }
}

TEST_P(ClientesServidorTest, DuasEstacoesDisputandoUmCartaoSoUmaVence)
{
    if (!EhPostgres())
        GTEST_SKIP() << "no SQLite um escritor por vez (BEGIN IMMEDIATE) já serializa as transações";
    const QVariant ana = Salvar(Nulo(), QStringLiteral("Ana Lima"));
    const QVariant beto = Salvar(Nulo(), QStringLiteral("Beto Reis"));
    Associar(beto, 1);

    // The outer transaction keeps the link of card 2 to the first client uncommitted, holding the
    // card's row.
    conexao.IniciarTransacao();
    Associar(ana, 2);
    std::string mensagemOutra;
    std::thread outra([&] {
        // The second connection is created, used and disconnected entirely inside the thread.
        T_DmModeloConexao segunda;
        ConectarNoBancoTeste(segunda, *m_banco);
        try {
            TADOStoredProc sp(nullptr, &segunda);
            sp.SetProcedureName(QStringLiteral("SpClienteAssociarCartaoRotativo"));
            sp.Refresh();
            sp.Parameters().ParamByName(QStringLiteral("@IdCliente"))->SetValue(beto);
            sp.Parameters().ParamByName(QStringLiteral("@NumeroCartaoRotativo"))->SetValue(2);
            sp.ExecProc();
            mensagemOutra = "(venceu)";
        } catch (const EKelvora& e) {
            mensagemOutra = e.Mensagem().toStdString();
        }
        segunda.Desconectar();
    });
    // The other workstation is now waiting for the card's row.
    QThread::msleep(500);
    conexao.ConfirmarTransacao();
    outra.join();

    EXPECT_EQ(mensagemOutra, "O cartão rotativo 2 já está associado ao cliente Ana Lima.");
    EXPECT_EQ(Contar("SELECT IdClienteVinculado FROM TbCartaoRotativo WHERE NumeroCartaoRotativo = 2"),
        ana.toInt());
    // The loser's earlier card was not released.
    EXPECT_EQ(Contar("SELECT IdClienteVinculado FROM TbCartaoRotativo WHERE NumeroCartaoRotativo = 1"),
        beto.toInt());
}

TEST_P(ClientesServidorTest, VisaoDeIntegracaoUneOsClientesDoSistemaAcademico)
{
    const QVariant proprio = Salvar(Nulo(), QStringLiteral("Paula Prado"));
    // The academic system's view, with its own spelling and types (names fold to lower case
    // on PostgreSQL when unquoted; a date instead of a date-time; no photo, no password).
    m_banco->Executar(QStringLiteral("CREATE TABLE Academico (Matricula INTEGER, Nome VARCHAR(80), "
                                     "Nascimento DATE)"));
    m_banco->Executar(QStringLiteral("INSERT INTO Academico VALUES (7001, 'Renato Gaúcho', '2010-05-02'), "
                                     "(7002, 'Sem Cadastro', NULL)"));
    m_banco->Executar(QStringLiteral("CREATE VIEW VwAlunoAcademico AS SELECT Matricula AS ChaveCliente, "
                                     "Nome AS NomeCliente, CAST(Matricula AS VARCHAR(15)) AS Login, "
                                     "Nascimento AS DataNascimento FROM Academico"));
    // TbCliente row 500 joins the view's row 7001 by ChaveCliente and supplies the type and
    // grouping that the view lacks.
    conexao.ExecutarSQL("INSERT INTO TbCliente (IdCliente, ChaveCliente, IdClienteTipo, CampoAgrupamento1) "
                        "VALUES (500, '7001', 2, 'Ensino Médio')");

    DefinirVisaoIntegracao(conexao, QStringLiteral(" vwalunoacademico "));
    const QString nomeGuardado
        = Valor(QStringLiteral("SELECT NomeViewIntegracao FROM TbParametroGlobal")).toString();
    // The name is stored without the surrounding spaces; it is compared in lower case because
    // PostgreSQL folds unquoted names.
    EXPECT_EQ(nomeGuardado.toLower(), "vwalunoacademico");
    // Two clients: the one saved through the procedure and integrated client 500. Row 7002 has no
    // TbCliente row and does not appear.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM vwCliente")), 2);
    QSqlQuery& q
        = conexao.Executar(QStringLiteral("SELECT NomeCliente, Login, NomeClienteTipo, CampoAgrupamento1, "
                                          "ChaveCliente, DataNascimento, Foto, Senha "
                                          "FROM vwCliente WHERE IdCliente = 500"),
            nullptr);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "Renato Gaúcho");
    EXPECT_EQ(q.value(1).toString(), "7001");
    EXPECT_EQ(q.value(2).toString(), "Funcionário");
    EXPECT_EQ(q.value(3).toString(), "Ensino Médio");
    EXPECT_EQ(q.value(4).toString(), "7001");
    EXPECT_TRUE(q.value(5).toString().startsWith("2010-05-02")) << q.value(5).toString().toStdString();
    EXPECT_TRUE(q.value(6).isNull());
    EXPECT_TRUE(q.value(7).isNull());
    q.finish();
    // Search and procedures work on integrated clients; their personal data stay the view's.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM vwCliente WHERE NomeCliente LIKE '%gaucho%'")), 1);
    // Saving an integrated client changes its type in TbCliente, but its name still comes from the
    // view.
    Salvar(500, QStringLiteral("Outro Nome"), { { QStringLiteral("@IdClienteTipo"), 1 } });
    EXPECT_EQ(Valor(QStringLiteral("SELECT NomeCliente FROM vwCliente WHERE IdCliente = 500")).toString(),
        "Renato Gaúcho");
    EXPECT_EQ(Contar(QStringLiteral("SELECT IdClienteTipo FROM vwCliente WHERE IdCliente = 500")), 1);
    Associar(500, 1);

    // Outside input that is not a usable view is refused, and nothing changes.
    m_banco->Executar(
        QStringLiteral("CREATE VIEW VwSemNome AS SELECT Matricula AS ChaveCliente FROM Academico"));
    const struct
    {
        const char* Nome;
        const char* Mensagem;
    } recusas[] = {
        { "VwInexistente", "A visão de integração \"VwInexistente\" não existe no banco de dados." },
        { "Academico\"; DROP TABLE TbCliente; --",
            "A visão de integração \"Academico\"; DROP TABLE TbCliente; --\" não existe no banco de dados." },
        { "VwSemNome", "A visão de integração \"VwSemNome\" não tem as colunas obrigatórias: NomeCliente." },
        { "vwcliente", "A visão de integração não pode ser a própria vwCliente." },
    };
    for (const auto& r : recusas) {
        SCOPED_TRACE(r.Nome);
        std::string mensagem = Mensagem([&] { DefinirVisaoIntegracao(conexao, QString::fromUtf8(r.Nome)); });
        // PostgreSQL keeps the unquoted name in lower case.
        EXPECT_EQ(QString::fromStdString(mensagem).toLower().toStdString(),
            QString::fromUtf8(r.Mensagem).toLower().toStdString());
        // Each refused name leaves the stored view name and vwCliente's two rows unchanged.
        EXPECT_EQ(Valor(QStringLiteral("SELECT NomeViewIntegracao FROM TbParametroGlobal")).toString(),
            nomeGuardado);
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM vwCliente")), 2);
    }

    // Off again: only the program's own clients.
    DefinirVisaoIntegracao(conexao, QString());
    EXPECT_TRUE(Valor(QStringLiteral("SELECT NomeViewIntegracao FROM TbParametroGlobal")).isNull());
    EXPECT_EQ(Valor(QStringLiteral("SELECT IdCliente FROM vwCliente")).toInt(), proprio.toInt());
}

// Each test runs once per engine, named by NomeMotor.
INSTANTIATE_TEST_SUITE_P(Motores, ClientesServidorTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const ::testing::TestParamInfo<Motor>& info) { return NomeMotor(info.param); });

} // namespace
