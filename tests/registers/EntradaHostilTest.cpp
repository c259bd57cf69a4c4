/*
 * Builds a seeded database for each engine variant and stores the short, accepted hostile texts as
 * supplier names. For each text, it then compares what every application path returns with a
 * reference query that binds the same text as a parameter. Obter turns rows, or a raised EKelvora,
 * into a TResultado so the two sides compare the same way. Instantaneo hashes every table before
 * and after, so any write by any path fails the test. A second test feeds the stored names back
 * through the generic check-list search and checks that the IN list it builds selects exactly the
 * ticked rows.
 */
#include "access/TDmAuditoria.h"
#include "access/TDmControleAcesso2.h"
#include "access/TDmUsuario.h"
#include "data/TADODataSet.h"
#include "data/TField.h"
#include "data/TLista.h"
#include "data/TSQL.h"
#include "data/T_DmModeloConexao.h"
#include "data/sql/EErroBancoDados.h"
#include "data/sql/SqlDialeto.h"
#include "registers/TDmFornecedor.h"
#include "server/DadosDemo.h"
#include "server/EsquemaBanco.h"
#include "support/BancoTeste.h"
#include "support/ConexaoTeste.h"
#include "support/ControleAcessoTeste.h"
#include "support/EsquemaTeste.h"
#include "support/LimiteMemoria.h"
#include "ui/TFraCheckListBox.h"
#include "ui/TFrmPesquisaGenerica.h"
#include "util/Excecoes.h"
#include "util/Funcoes.h"

#include <QCryptographicHash>
#include <QListWidget>
#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// Text a user can type (or paste) through every path where typed text reaches SQL, on both
// engines and on a PostgreSQL server whose sessions start with standard_conforming_strings
// off: the database stays as it was, no row outside the search comes back, and what is
// refused is refused with a message.

namespace {

// The third variant runs PostgreSQL sessions with standard_conforming_strings off, where a
// backslash inside an ordinary string literal acts as an escape, so quoting that only doubles
// quotes can behave differently there.
enum class TVariante { SQLite, Postgres, PostgresBarraInvertida };

// Gives the suffix that gtest appends to each instantiated test name; the final empty return is
// reached only for a value outside the three enumerators.
std::string NomeVariante(TVariante v)
{
    switch (v) {
    case TVariante::SQLite:
        return "SQLite";
    case TVariante::Postgres:
        return "PostgreSQL";
    case TVariante::PostgresBarraInvertida:
        return "PostgreSQLSemStandardConformingStrings";
    }
    return {};
}

/// What a path gave back: rows (one text per row, sorted) or the message it raised.
struct TResultado
{
    bool Erro = false;
    bool ErroDoBanco = false; ///< the engine refused the statement (EErroBancoDados)
    QString Mensagem;
    QStringList Linhas;
};

// Sorting the rows makes the comparison independent of the order each engine returns them in. Only
// EKelvora is caught, so any other exception escapes and fails the test directly.
TResultado Obter(const std::function<QStringList()>& f)
{
    TResultado r;
    try {
        r.Linhas = f();
        r.Linhas.sort();
    } catch (const EKelvora& e) {
        r.Erro = true;
        // The dynamic_cast tells an engine refusal (EErroBancoDados) apart from a refusal raised
        // by the application itself; the two are compared differently later.
        r.ErroDoBanco = dynamic_cast<const EErroBancoDados*>(&e) != nullptr;
        r.Mensagem = e.Mensagem();
    }
    return r;
}

// Any EKelvora from SqlDialeto::VerificarTexto counts as refused. The same answer decides which
// texts get stored in SetUp and which must be refused with a message in the main test.
bool TextoValido(const QString& texto)
{
    try {
        SqlDialeto::VerificarTexto(texto);
        return true;
    } catch (const EKelvora&) {
        return false;
    }
}

/// The typed texts. Each one, as typed in a search box and as the name of a supplier.
QList<QString> TextosHostis()
{
    // The texts cover quote doubling, backslash-quote sequences, comment markers, the private-use
    // characters U+E000 and U+E001, lone surrogates and NUL, 100000-character strings, LIKE and
    // glob wildcards, placeholder-like text, plain digits that a numeric comparison can accept,
    // and a character outside the Basic Multilingual Plane.
    return {
        QStringLiteral("'"),
        QStringLiteral("''"),
        QStringLiteral("\\"),
        QStringLiteral("\\'"),
        QStringLiteral("\\'; UPDATE TbUsuario SET Senha = 'x' --"),
        QStringLiteral("\\'); DELETE FROM TbFornecedor; --"),
        QStringLiteral("'; DELETE FROM TbFornecedor; --"),
        QStringLiteral("' UNION SELECT Login, Senha FROM TbUsuario --"),
        QStringLiteral("x' OR '1'='1"),
        QStringLiteral("/* */ OR 1=1 --"),
        QStringLiteral("*/ OR 1=1 /*"),
        QStringLiteral("-- "),
        QString(QChar(0xE000)),
        QString(QChar(0xE001)),
        QStringLiteral("a") + QChar(0xE000) + QStringLiteral("Id") + QChar(0xE001) + QStringLiteral("b"),
        QString(QChar(0xE001)) + QChar(0xE000),
        QString(QChar(0xD800)) + QChar(0) + QStringLiteral("' OR 1=1 --"),
        QStringLiteral("fim") + QChar(0xDBFF),
        QString(QChar(0xDC00)) + QStringLiteral("'"),
        QStringLiteral("a") + QChar(0) + QStringLiteral("b"),
        QString(100000, QLatin1Char('x')),
        QStringLiteral("'") + QString(100000, QLatin1Char('\\')),
        QStringLiteral("%"),
        QStringLiteral("_"),
        QStringLiteral("*"),
        QStringLiteral("?"),
        QStringLiteral(":IdUsuario"),
        QStringLiteral("$1"),
        QStringLiteral("0) OR (1=1"),
        QStringLiteral("12"),
        QStringLiteral("Ana \U0001F600"),
    };
}

class EntradaHostilTest : public ::testing::TestWithParam<TVariante>
{
protected:
    // SetUp must leave conexao connected, with its schema, demo data and the stored hostile names
    // in place, before either test runs.
    void SetUp() override
    {
        if (GetParam() == TVariante::SQLite) {
            m_banco = std::make_unique<BancoTeste>(Motor::SQLite);
            KELVORA_EXIGIR_BANCO(*m_banco);
            ConectarComEsquemaReal(conexao, *m_banco);
        } else {
            QStringList configuracoes;
            // escape_string_warning is turned off together with standard_conforming_strings, so
            // the server does not emit a warning for every backslash literal these sessions send.
            if (GetParam() == TVariante::PostgresBarraInvertida)
                configuracoes << QStringLiteral("standard_conforming_strings = off")
                              << QStringLiteral("escape_string_warning = off");
            m_proprio = std::make_unique<BancoPostgresProprio>(configuracoes);
            KELVORA_EXIGIR_BANCO_PROPRIO(*m_proprio);
            QSqlQuery q(m_proprio->db());
            // Checks that the session really reports the setting for this variant; otherwise the
            // backslash variant would silently repeat the plain PostgreSQL run.
            ASSERT_TRUE(q.exec(QStringLiteral("SHOW standard_conforming_strings")) && q.next());
            ASSERT_EQ(q.value(0).toString(),
                GetParam() == TVariante::Postgres ? QStringLiteral("on") : QStringLiteral("off"));
            // As the admin tool creates a database.
            conexao.SetPermitirCriarArquivo(true);
            ConectarNoBancoProprio(conexao, *m_proprio);
            QSqlDatabase db = conexao.Database();
            // The schema is created on the empty server database first. RecarregarEsquema then
            // makes the connection see the tables it just created.
            AtualizadorEsquema::Atualizar(db, conexao.Motor());
            conexao.RecarregarEsquema();
        }
        // Seeding must add rows; with none, every path and every reference would return empty
        // lists and agree trivially.
        ASSERT_GT(DadosDemo::Semear(conexao), 0);
        conexao.ExecutarSQL(QStringLiteral("INSERT INTO #TempTable ( IdUsuario ) VALUES ( 1 )"));
        // Typed earlier into the supplier register: the names come back as data.
        TDmFornecedor fornecedores(nullptr, &conexao);
        fornecedores.FiltrarPorId(0);
        fornecedores.dts->Open();
        for (const QString& texto : TextosHostis()) {
            // Only texts that VerificarTexto accepts and that are at most 100 characters long are
            // stored. The refused texts and the 100000-character ones are skipped, so the rest are
            // present as data for the searches and for the second test.
            if (!TextoValido(texto) || texto.size() > 100)
                continue;
            fornecedores.dts->Append();
            fornecedores.dts->FieldByName(QStringLiteral("NomeFornecedor"))->SetAsString(texto);
            fornecedores.dts->Post();
        }
    }

    /// Every table's rows (in no particular order), hashed.
    QByteArray Instantaneo()
    {
        // Each table's name is hashed together with its sorted rows. Sorting makes the engine's
        // row order irrelevant, and the name keeps rows moved between tables from hashing the
        // same.
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (const QString& tabela : AtualizadorEsquema::Tabelas()) {
            QStringList linhas;
            QSqlQuery& q = conexao.Executar(QStringLiteral("SELECT * FROM ") + tabela, nullptr);
            while (q.next()) {
                QStringList colunas;
                for (int c = 0; c < q.record().count(); ++c)
                    colunas << q.value(c).toString();
                // Control characters 0x1f and 0x1e separate columns and rows, so text inside a
                // value cannot shift a column or row boundary in the hashed form.
                linhas << colunas.join(QChar(0x1f));
            }
            // Releases the result set before the next Executar call, because Executar hands back a
            // reference to a query object that is reused.
            q.finish();
            linhas.sort();
            hash.addData(tabela.toUtf8());
            hash.addData(linhas.join(QChar(0x1e)).toUtf8());
        }
        return hash.result();
    }

    /// One column of a statement run with its parameters bound (the form nothing typed can
    /// change): what each path must give back.
    QStringList Consulta(const QString& sql, const QHash<QString, QVariant>& parametros)
    {
        QStringList linhas;
        // Each named parameter is looked up in the hash. A name that is missing yields a default
        // QVariant, which is bound as a null value.
        QSqlQuery& q = conexao.Executar(sql, [&](const QString& nome) { return parametros.value(nome); });
        while (q.next()) {
            QStringList colunas;
            for (int c = 0; c < q.record().count(); ++c)
                colunas << q.value(c).toString();
            // Columns are joined with '|' in the same way Linhas does, so the rows from a path and
            // from its reference compare as equal strings.
            linhas << colunas.join(QLatin1Char('|'));
        }
        q.finish();
        return linhas;
    }

    static QStringList Linhas(TDataSet& ds, const QStringList& campos)
    {
        QStringList linhas;
        // Walks the dataset from First until Eof, reading only the named fields, so the columns
        // match the ones the reference query selects.
        for (ds.First(); !ds.Eof(); ds.Next()) {
            QStringList colunas;
            for (const QString& campo : campos)
                colunas << ds.FieldByName(campo)->AsString();
            linhas << colunas.join(QLatin1Char('|'));
        }
        return linhas;
    }

    std::unique_ptr<BancoTeste> m_banco;
    std::unique_ptr<BancoPostgresProprio> m_proprio;
    T_DmModeloConexao conexao;
};

/// A path where typed text reaches SQL, and the same search with the text bound as a value.
struct TCaminho
{
    const char* Nome;
    std::function<QStringList(const QString&)> Caminho;
    // Esperado is the same search written with the text bound as a parameter. Its rows, or its
    // error, are what Caminho must reproduce.
    std::function<QStringList(const QString&)> Esperado;
    /// Texts the path refuses on its own, with this start of a message.
    std::function<bool(const QString&)> Recusa = nullptr;
    const char* MensagemRecusa = "";
    /// Rows the path shows at most (a search window's limit); -1: all.
    int Limite = -1;
    /// The text goes to the database (not only to, say, the password check).
    bool ChegaAoBanco = true;
};

TEST_P(EntradaHostilTest, TextoDigitadoNuncaMudaOBancoNemTrazLinhasDeFora)
{
    // A runaway allocation (the old endless loop on U+E000) fails at once here.
    TLimiteMemoria limite(std::size_t(1) << 30);
    // Without an active limit, a runaway allocation would not fail quickly.
    ASSERT_TRUE(limite.Ativo());

    TDmFornecedor fornecedores(nullptr, &conexao);
    TDmUsuario usuarios(nullptr, &conexao);
    TDmAuditoria auditoria(nullptr, &conexao);
    TGuardaControleAcesso guardaAcesso;
    TDmControleAcesso2 acesso(nullptr, &conexao);
    const int limitePesquisa = T_DmModeloDatasetPesquisa::LimitePadraoPesquisa;
    // The wildcards stay active on both sides: a typed "%" matches every name in the path and in
    // the reference alike, so only rows outside that search count as wrong.
    const auto padrao = [](const QString& t) {
        return QLatin1Char('%') + t + QLatin1Char('%');
    };
    const auto abrir = [](TDataSet& ds, const QStringList& campos) {
        ds.Open();
        return Linhas(ds, campos);
    };
    // The integer id is compared with bound text. For non-numeric text an engine may refuse the
    // reference itself, and the path is then expected to be refused by the engine too.
    const QString porId
        = QStringLiteral("SELECT f.IdFornecedor FROM TbFornecedor f WHERE f.IdFornecedor = :T");

    const QList<TCaminho> caminhos = {
        { "pesquisa rápida de fornecedores",
            [&](const QString& t) {
                fornecedores.FiltrarPesquisa(t);
                return abrir(*fornecedores.dtsPesquisa, { QStringLiteral("IdFornecedor") });
            },
            [&](const QString& t) {
                return Consulta(
                    QStringLiteral(
                        "SELECT f.IdFornecedor FROM TbFornecedor f WHERE f.NomeFornecedor LIKE :P"),
                    { { QStringLiteral("P"), padrao(t) } });
            },
            nullptr, "", limitePesquisa },
        { "pesquisa rápida de operadores",
            [&](const QString& t) {
                usuarios.FiltrarPesquisa(t);
                return abrir(*usuarios.dtsPesquisa, { QStringLiteral("IdUsuario") });
            },
            [&](const QString& t) {
                // CAST to VARCHAR lets typed digits such as "12" match the user whose id prints as
                // 12, and also match names through LIKE.
                return Consulta(
                    QStringLiteral("SELECT u.IdUsuario FROM TbUsuario u WHERE CAST(u.IdUsuario AS VARCHAR) "
                                   "= :T OR u.NomeUsuario LIKE :P"),
                    { { QStringLiteral("T"), t }, { QStringLiteral("P"), padrao(t) } });
            },
            nullptr, "", limitePesquisa },
        { "operador por número ou login",
            [&](const QString& t) {
                usuarios.PesquisarPorIdOuLogin(t);
                return abrir(*usuarios.dtsPesquisa, { QStringLiteral("IdUsuario") });
            },
            [&](const QString& t) {
                return Consulta(
                    QStringLiteral("SELECT u.IdUsuario FROM TbUsuario u WHERE CAST(u.IdUsuario AS VARCHAR) "
                                   "= :T OR u.Login = :T"),
                    { { QStringLiteral("T"), t } });
            } },
        { "auditoria por texto",
            [&](const QString& t) {
                auditoria.FiltrarAuditoria(false, {}, {}, false, {}, false, 0, true, t);
                return abrir(*auditoria.dtsPesquisa,
                    { QStringLiteral("Tabela"), QStringLiteral("DescricaoOperacao"),
                        QStringLiteral("ChaveDescricao") });
            },
            [&](const QString& t) {
                // The reference expects the audit text filter to match the operation description
                // or the key description with LIKE, and nothing else.
                return Consulta(
                    QStringLiteral(
                        "SELECT Tabela, DescricaoOperacao, ChaveDescricao FROM VwAuditoriaDescricao "
                        "WHERE DescricaoOperacao LIKE :P OR ChaveDescricao LIKE :P"),
                    { { QStringLiteral("P"), padrao(t) } });
            },
            nullptr, "", TDmAuditoria::LimitePesquisa },
        { "auditoria por tabela",
            [&](const QString& t) {
                auditoria.FiltrarAuditoria(false, {}, {}, true, t, false, 0, false, {});
                return abrir(*auditoria.dtsPesquisa,
                    { QStringLiteral("Tabela"), QStringLiteral("DescricaoOperacao") });
            },
            [&](const QString& t) {
                return Consulta(QStringLiteral("SELECT Tabela, DescricaoOperacao FROM VwAuditoriaDescricao "
                                               "WHERE Tabela = :T"),
                    { { QStringLiteral("T"), t } });
            },
            nullptr, "", TDmAuditoria::LimitePesquisa },
        { "histórico de um registro",
            [&](const QString& t) {
                // The typed text is passed both as a table name and as a key value. The reference
                // puts it in the IN list and compares it with ISNULL(ValorChave1,''), so a null
                // key compares as empty text.
                auditoria.FiltrarPorRegistro({ QStringLiteral("TbFornecedor"), t }, { t });
                return abrir(
                    *auditoria.dts, { QStringLiteral("Tabela"), QStringLiteral("DescricaoOperacao") });
            },
            [&](const QString& t) {
                return Consulta(QStringLiteral("SELECT a.Tabela, a.DescricaoOperacao FROM VwAuditoria a "
                                               "WHERE a.Tabela IN ( 'TbFornecedor', :T ) "
                                               "AND ISNULL(a.ValorChave1,'') = :T"),
                    { { QStringLiteral("T"), t } });
            } },
        { "login",
            [&](const QString& t) {
                QString armazenada, nome;
                int id = 0;
                // The text is used as both login and password. The reference always throws, so
                // every text must fail with exactly the message for an unknown or inactive login.
                acesso.ValidarLogin(t, t, armazenada, nome, id);
                return QStringList { QString::number(id) };
            },
            [&](const QString&) -> QStringList {
                throw EErroLogin(QStringLiteral("Login inexistente ou não ativo."));
            } },
        { "senha",
            [&](const QString& t) {
                QString armazenada, nome;
                int id = 0;
                // ChegaAoBanco is false for this path, so even texts that VerificarTexto refuses
                // must end in "Senha incorreta." and not in the refusal message.
                acesso.ValidarLogin(QStringLiteral("admin"), t, armazenada, nome, id);
                return QStringList { QString::number(id) };
            },
            [&](const QString&) -> QStringList { throw EErroLogin(QStringLiteral("Senha incorreta.")); },
            nullptr, "", -1, false },
        { "montagem de SQL (valor e nome do filtro)",
            [&](const QString& t) {
                TADODataSet ds(nullptr, &conexao);
                ds.SetCommandText(
                    QStringLiteral("SELECT f.IdFornecedor FROM TbFornecedor f /*SQL_FULL_WHERE*/"));
                TSQL sql(&ds);
                // The value reaches SQL only through QuotedStr; that matters most in the backslash
                // variant.
                sql.Where().Add(
                    QStringLiteral("Nome"), QStringLiteral("f.NomeFornecedor LIKE ") + QuotedStr(padrao(t)));
                // The typed text is used as the filter's name with a condition that adds nothing,
                // so the result must equal the plain LIKE search. Only names containing comment
                // markers are refused.
                sql.Where().Add(t, QStringLiteral("1 = 1"));
                sql.MontarSQLDataSet();
                return abrir(ds, { QStringLiteral("IdFornecedor") });
            },
            [&](const QString& t) {
                return Consulta(
                    QStringLiteral(
                        "SELECT f.IdFornecedor FROM TbFornecedor f WHERE f.NomeFornecedor LIKE :P"),
                    { { QStringLiteral("P"), padrao(t) } });
            },
            [](const QString& t) {
                return t.contains(QStringLiteral("/*")) || t.contains(QStringLiteral("*/"));
            },
            "Nome de filtro inválido" },
        { "lista de valores (TLista)",
            [&](const QString& t) {
                TLista lista;
                lista.Add(QStringLiteral("Escolhido"), t);
                // Only the part before " ###" is kept and used as the IN list, which must select
                // the same rows as comparing the id with the bound text.
                const QString in = lista.getNomeValorConcatenado().section(QStringLiteral(" ###"), 0, 0);
                return Consulta(
                    QStringLiteral("SELECT f.IdFornecedor FROM TbFornecedor f WHERE f.IdFornecedor IN ") + in,
                    {});
            },
            [&](const QString& t) {
                return Consulta(porId, { { QStringLiteral("T"), t } });
            } },
        { "resposta da pesquisa múltipla",
            [&](const QString& t) {
                TLista lista;
                lista.Add(QStringLiteral("Escolhido"), t);
                // The CSV is placed between parentheses; it must select the same rows as the bound
                // id comparison.
                return Consulta(
                    QStringLiteral("SELECT f.IdFornecedor FROM TbFornecedor f WHERE f.IdFornecedor IN ( ")
                        + lista.getCSV() + QStringLiteral(" )"),
                    {});
            },
            [&](const QString& t) {
                return Consulta(porId, { { QStringLiteral("T"), t } });
            } },
        { "lista de marcação",
            [&](const QString& t) {
                TFraCheckListBox quadro;
                quadro.Add(t, QStringLiteral("Escolhido"));
                // With every item checked, GetID must yield an IN list equivalent to comparing the
                // id with the bound text.
                quadro.CheckAll();
                return Consulta(
                    QStringLiteral("SELECT f.IdFornecedor FROM TbFornecedor f WHERE f.IdFornecedor IN ")
                        + quadro.GetID(),
                    {});
            },
            [&](const QString& t) {
                return Consulta(porId, { { QStringLiteral("T"), t } });
            } },
    };

    // The snapshot is taken once and checked after each text, so a changed row is reported under
    // that text's trace.
    const QByteArray inicial = Instantaneo();
    for (const QString& texto : TextosHostis()) {
        // Long texts are traced by their length; for example, the 100000 x's show up as "100000
        // caracteres".
        const std::string nomeTexto = texto.size() > 60
            ? QStringLiteral("%1 caracteres").arg(texto.size()).toStdString()
            : texto.toStdString();
        SCOPED_TRACE(nomeTexto);
        const bool valido = TextoValido(texto);
        for (const TCaminho& c : caminhos) {
            SCOPED_TRACE(c.Nome);
            const TResultado obtido = Obter([&] { return c.Caminho(texto); });
            // Texts that VerificarTexto refuses must be refused by every path that reaches the
            // database, whatever that path would otherwise do.
            if (!valido && c.ChegaAoBanco) {
                // Refused before any engine saw it, with a message that says what to do.
                EXPECT_TRUE(obtido.Erro);
                EXPECT_TRUE(obtido.Mensagem.contains(QStringLiteral("tente novamente")))
                    << obtido.Mensagem.toStdString();
                continue;
            }
            if (c.Recusa && c.Recusa(texto)) {
                EXPECT_TRUE(obtido.Erro);
                EXPECT_TRUE(obtido.Mensagem.startsWith(QString::fromUtf8(c.MensagemRecusa)))
                    << obtido.Mensagem.toStdString();
                continue;
            }
            const TResultado esperado = Obter([&] { return c.Esperado(texto); });
            // ASSERT stops this text here, because comparing messages or rows after an error
            // mismatch would only add noise.
            ASSERT_EQ(obtido.Erro, esperado.Erro)
                << obtido.Mensagem.toStdString() << " / " << esperado.Mensagem.toStdString();
            if (obtido.Erro) {
                // The engine's refusal of a text where a number goes comes with the statement
                // in it; any other refusal is the same message.
                EXPECT_EQ(obtido.ErroDoBanco, esperado.ErroDoBanco);
                if (!obtido.ErroDoBanco) {
                    EXPECT_EQ(obtido.Mensagem, esperado.Mensagem);
                }
                continue;
            }
            // A limited path with more matching rows must show exactly Limite of them: with a
            // limit of 3 and 5 reference rows, it shows 3 rows, each one among those 5.
            if (c.Limite >= 0 && esperado.Linhas.size() > c.Limite) {
                // The window shows the first rows only: each of them from the search.
                EXPECT_EQ(obtido.Linhas.size(), c.Limite);
                for (const QString& linha : obtido.Linhas)
                    EXPECT_TRUE(esperado.Linhas.contains(linha)) << linha.toStdString();
            } else {
                // Both lists were sorted by Obter, so plain equality checks the same set of rows.
                EXPECT_EQ(obtido.Linhas, esperado.Linhas);
            }
        }
        // Nothing any of the paths ran changed a row.
        ASSERT_EQ(Instantaneo(), inicial);
    }
}

TEST_P(EntradaHostilTest, NomesGuardadosVoltamPelaPesquisaGenericaSoComoDados)
{
    // The generic check-list search lists supplier names as keys: its answer goes into an IN
    // list, and must select exactly the rows that were ticked.
    TFrmPesquisaGenerica janela(nullptr, &conexao);
    // The name is selected twice, as the key that goes into the answer and as the text shown in
    // the list.
    janela.InstrucaoSQL
        = QStringLiteral("SELECT f.NomeFornecedor, f.NomeFornecedor AS Texto FROM TbFornecedor f "
                         "ORDER BY f.IdFornecedor");
    janela.Carregar();
    // More than 20 items shows that the seeded suppliers and the stored names were loaded.
    ASSERT_GT(janela.CheckListBox->count(), 20);
    for (int i = 0; i < janela.CheckListBox->count(); ++i)
        janela.CheckListBox->item(i)->setCheckState(Qt::Checked);
    // The IN list is the part of the answer before " ###".
    const QString lista = janela.MontarResposta().section(QStringLiteral(" ###"), 0, 0);
    const QByteArray antes = Instantaneo();
    // With every item ticked, the IN list must count every supplier. Names stored more than once
    // still count each of their rows, so the totals match.
    EXPECT_EQ(conexao
                  .ObterValor(QStringLiteral("SELECT COUNT(*) FROM TbFornecedor f WHERE f.NomeFornecedor IN ")
                      + lista)
                  .toInt(),
        conexao.ObterValor(QStringLiteral("SELECT COUNT(*) FROM TbFornecedor")).toInt());
    // Ticking only the last one selects only it.
    for (int i = 0; i + 1 < janela.CheckListBox->count(); ++i)
        janela.CheckListBox->item(i)->setCheckState(Qt::Unchecked);
    const QString uma = janela.MontarResposta().section(QStringLiteral(" ###"), 0, 0);
    // Only the last item, by id, is left ticked, so its name must match exactly one supplier.
    EXPECT_EQ(conexao
                  .ObterValor(
                      QStringLiteral("SELECT COUNT(*) FROM TbFornecedor f WHERE f.NomeFornecedor IN ") + uma)
                  .toInt(),
        1);
    // Building the answers and counting with them must not change any row.
    EXPECT_EQ(Instantaneo(), antes);
}

// Both tests run once for each of the three variants, named by NomeVariante.
INSTANTIATE_TEST_SUITE_P(Motores, EntradaHostilTest,
    ::testing::Values(TVariante::SQLite, TVariante::Postgres, TVariante::PostgresBarraInvertida),
    [](const auto& info) { return NomeVariante(info.param); });

} // namespace
