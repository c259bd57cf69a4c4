/*
 * Checks, once on SQLite and once on PostgreSQL, that the schema updater builds a database the
 * client can work with. It covers the expected objects and columns, the seed rows, the constraint
 * names, the values the views compute, and the refusal of databases it must not touch. Each test
 * gets a fresh BancoTeste from the fixture and calls Criar to run AtualizadorEsquema::Atualizar.
 * It then writes rows with Executar or Tentar and reads them back through Linhas, Linha, Valor,
 * Coluna or ColunasDe. Every statement first passes through Sql, so one backtick-quoted text
 * serves both engines. Failed SQL becomes a non-fatal gtest failure rather than an exception,
 * except through Tentar, where a test expects the failure.
 */
#include "data/VerificacaoBanco.h"
#include "server/EsquemaBanco.h"
#include "support/BancoTeste.h"
#include "util/Excecoes.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One object the client reads (table, view or function result) with the exact spelling of the
// columns it needs; extra columns in the database are allowed and not checked.
struct ObjetoEsperado
{
    QString Nome;
    QStringList Colunas;
};

// Every table and view the client names, with the columns the client reads or writes.
const QList<ObjetoEsperado>& ObjetosEsperados()
{
    // A function-local static built on the first call, so every test shares one list. The prefixes
    // Tb, Vw, vw and fn are kept exactly as the client writes them, because the check below
    // compares names case-sensitively.
    static const QList<ObjetoEsperado> objetos = {
        { "TbBackupAgendamento",
            { "IdBackupAgendamento", "Hora", "Tipo", "StDiaSEG", "StDiaTER", "StDiaQUA", "StDiaQUI",
                "StDiaSEX", "StDiaSAB", "StDiaDOM" } },
        { "TbCache", { "CampoVarchar50", "CampoBit" } },
        { "TbCaixa", { "IdCaixa", "IdCantina", "NomeCaixa", "StAtivo" } },
        { "TbCaixaAbertura",
            { "IdCaixaAbertura", "IdCaixa", "DataHoraAbertura", "IdUsuarioAbertura", "DataHoraFechamento" } },
        { "TbCaixaLancamento",
            { "IdCaixaLancamento", "IdCaixaMovimentacao", "CdCaixaTipoLancamento", "CdTipoRecebimento",
                "Valor", "CHQ_CodigoBanco", "CHQ_NumeroCheque", "CHQ_SerieCheque", "CHQ_DataParaDeposito",
                "CHQ_NomeTitular", "CHQ_TelefoneTitular", "CHQ_CPFCNPJTitular" } },
        { "TbCaixaMovimentacao",
            { "IdCaixaMovimentacao", "IdCaixaAbertura", "DataHoraMovimentacao", "Observacao" } },
        { "TbCaixaTipoRecebimento", { "CdTipoRecebimento", "NomeTipoRecebimento", "StAtivo" } },
        { "TbCaixaUsuario", { "IdCaixa", "IdUsuario" } },
        { "TbCantina", { "IdCantina", "NomeCantina", "StAtivo" } },
        { "TbCartaoRotativo", { "NumeroCartaoRotativo", "IdClienteVinculado" } },
        { "TbCliente",
            { "IdCliente", "CampoAgrupamento1", "CampoAgrupamento2", "CampoAgrupamento3", "CampoAgrupamento4",
                "CampoAgrupamento5" } },
        { "TbClienteNaoIntegrado", { "ChaveCliente", "Foto" } },
        { "TbClienteTipo",
            { "IdClienteTipo", "NomeClienteTipo", "StPermiteSaldoNegativo", "ValorMaximoConsumoDiario" } },
        { "TbConta", { "IdConta", "IdCliente", "NumeroCartaoRotativo", "SaldoAtual" } },
        { "TbControleVersao2",
            { "NumeroVersao", "DataLiberacao", "Modulo", "StVisivelApenasSuporte", "ListaUnidadeVisivel",
                "ListaUnidadeNaoVisivel", "Descricao" } },
        { "TbFornecedor",
            { "IdFornecedor", "NomeFornecedor", "Logradouro", "Numero", "Complemento", "Bairro", "Cidade",
                "Estado", "CEP", "Telefone", "Fax" } },
        { "TbFuncionalidadeGrupo", { "IdFuncionalidade", "IdGrupo", "TipoAcesso" } },
        { "TbGrupo", { "IdGrupo", "NomeGrupo" } },
        { "TbLancamentoConsumo",
            { "IdLancamentoConsumo", "IdConta", "DataHoraConsumo", "IdCantina", "NumeroCartaoUtilizado",
                "IdUsuarioAtendente", "IdCaixaMovimentacao", "ValorDesconto" } },
        { "TbLancamentoConsumoItem",
            { "IdLancamentoConsumoItem", "IdLancamentoConsumo", "IdProduto", "Quantidade",
                "PrecoUnitario" } },
        { "TbLancamentoCredito",
            { "IdLancamentoCredito", "IdConta", "IdCaixaMovimentacao", "IdLancamentoConsumo",
                "IdProdutoMovimentacao", "Valor" } },
        { "TbLog", { "IdUsuario", "Tabela", "TextoLog", "StExcluido" } },
        { "TbParametroGlobal",
            { "AtualizadorVersaoBD", "AtualizadorArquivoRemotoVersao", "AtualizadorArquivoRemotoURL",
                "AtualizadorProxyServidor", "AtualizadorProxyPorta", "AtualizadorProxyUsername",
                "AtualizadorProxySenha", "NomeViewIntegracao", "TituloCampoClienteAgrupamento1",
                "TituloCampoClienteAgrupamento2", "TituloCampoClienteAgrupamento3",
                "TituloCampoClienteAgrupamento4", "TituloCampoClienteAgrupamento5",
                "KelvoBackup_ArquivoRemotoVersao", "KelvoBackup_ArquivoRemotoURL",
                "KelvoBackup_PastaDestinoBackup", "CabecalhoPersonalizado", "LogotipoEsquerda",
                "LogotipoDireita", "StImprimirComprovantePosEntregaProduto" } },
        { "TbProduto",
            { "IdProduto", "CodigoProduto", "NomeProduto", "TipoProduto", "ValorPrecoVenda",
                "DescricaoUnidade", "DescricaoPreparoReceita", "StAtivo", "StProdutoRefeicao",
                "IdProdutoGrupo" } },
        { "TbProdutoEstoque", { "IdProduto", "IdCantina", "QtdeEstoqueMinimo", "QtdeEstoque" } },
        { "TbProdutoGrupo", { "IdProdutoGrupo", "NomeProdutoGrupo" } },
        { "TbProdutoMovimentacao",
            { "IdProdutoMovimentacao", "IdCantina", "Datahora", "IdUsuario", "Comentario",
                "StMovimentacaoConcluida", "TipoMovimentacao", "Entrada_IdFornecedor",
                "Transf_IdCantinaDestino", "IdCaixaMovimentacao" } },
        { "TbProdutoMovimentacaoItem",
            { "IdProdutoMovimentacaoItem", "IdProdutoMovimentacao", "IdProduto", "Quantidade",
                "Entrada_Devolucao_ValorUnitario", "Ajuste_IdTipoAjusteEstoque" } },
        { "TbProdutoReceita", { "IdProdutoPreparado", "IdProduto", "QtdeUtilizada", "Comentario" } },
        { "TbRelatorio",
            { "IdRelatorio", "CdRelatorio", "NomeRelatorio", "Formato", "Conteudo", "StModelo", "Modulo",
                "Versao", "ListaUnidadeVisivel", "ListaUnidadeNaoVisivel", "ListaCategoria",
                "DataRelatorio" } },
        { "TbRelatorioFuncionalidade", { "IdRelatorio", "IdFuncionalidade" } },
        { "TbTipoAjusteEstoque", { "IdTipoAjusteEstoque", "Descricao" } },
        { "TbUsuario", { "IdUsuario", "Login", "Senha", "NomeUsuario", "TempoProtecaoTela", "StAtivo" } },
        { "TbUsuarioCantina", { "IdUsuario", "IdCantina" } },
        { "TbUsuarioGrupo", { "IdUsuario", "IdGrupo" } },
        { "TbVersaoEsquema", { "Passo", "Descricao", "DataHora" } },
        { "VwAuditoria",
            { "Tabela", "IdUsuario", "Operacao", "DataHora", "ValorChave1", "ValorChave2", "ValorChave3",
                "ValorChave4", "ValorChave5", "DescricaoOperacao" } },
        { "VwAuditoriaDescricao",
            { "Tabela", "IdUsuario", "Operacao", "DataHora", "ValorChave1", "ValorChave2", "ValorChave3",
                "ValorChave4", "ValorChave5", "DescricaoOperacao", "Login", "NomeUsuario",
                "ChaveDescricao" } },
        { "vwCaixa",
            { "IdCaixa", "IdCantina", "NomeCaixa", "StAtivo", "IdCaixaAbertura", "DataHoraAbertura",
                "DataHoraFechamento", "IdUsuarioAbertura", "NomeUsuario", "StCaixaAberto" } },
        { "vwCaixaMovimentacao",
            { "IdCaixaMovimentacao", "IdCaixaAbertura", "DataHoraMovimentacao",
                "IdCaixaMovimentacaoEstornada", "IdUsuarioAutorizacaoEstorno", "SitEstorno", "Observacao" } },
        { "vwCaixaSaldo",
            { "IdCaixaAbertura", "CdTipoRecebimento", "NomeTipoRecebimento", "SaldoInicial",
                "TotalMovimentado", "SaldoAtual" } },
        { "vwCartaoRotativo",
            { "NumeroCartaoRotativo", "IdClienteVinculado", "NomeCliente", "SaldoAtual", "StClienteVinculado",
                "StClienteNaoVinculado", "StClienteVisitante", "NomeCartaoRotativoAmigavel" } },
        { "vwCliente",
            { "IdCliente", "ChaveCliente", "IdClienteTipo", "NomeCliente", "Login", "Senha", "Sexo",
                "DataNascimento", "RG", "Email", "Fone", "Celular", "Logradouro", "Complemento", "Bairro",
                "Cidade", "UF", "Cep", "ValorMaximoConsumoDiario", "NumeroCartaoPermanente",
                "PercentualDescontoAutomatico", "Observacoes", "CampoAgrupamento1", "CampoAgrupamento2",
                "CampoAgrupamento3", "CampoAgrupamento4", "CampoAgrupamento5", "NomeClienteTipo",
                "ClienteTipo_StPermiteSaldoNegativo", "ClienteTipo_ValorMaximoConsumoDiario", "Foto" } },
        { "vwConta",
            { "IdConta", "IdCliente", "NumeroCartaoRotativo", "SaldoAtual", "NumeroCartao",
                "ContaDescricao" } },
        { "VwFuncionalidadeGrupo", { "IdFuncionalidade", "IdGrupo", "NomeFuncionalidade", "TipoAcesso" } },
        { "vwLancamentoConsumo",
            { "IdLancamentoConsumo", "IdConta", "DataHoraConsumo", "IdCantina", "NumeroCartaoUtilizado",
                "IdUsuarioAtendente", "ContaDescricao", "NomeCantina", "NomeUsuario", "IdCaixaMovimentacao",
                "ValorTotal", "QtdeItens", "ValorDesconto" } },
        { "VwProdutoMovimentacao",
            { "IdProdutoMovimentacao", "IdCantina", "Datahora", "IdUsuario", "Comentario",
                "StMovimentacaoConcluida", "TipoMovimentacao", "Entrada_IdFornecedor",
                "Transf_IdCantinaDestino", "NomeCantina", "NomeUsuario", "Login", "Entrada_NomeFornecedor",
                "Transf_NomeCantinaDestino", "IdCaixaMovimentacao", "QtdeItens", "ValorTotal" } },
        { "fnRelatorioCategorizado",
            { "IdRelatorio", "CdRelatorio", "NomeRelatorio", "Formato", "StModelo", "Modulo",
                "ModuloDescricao", "Tamanho", "Versao", "ListaUnidadeVisivel", "ListaUnidadeNaoVisivel",
                "ListaCategoria", "DataRelatorio", "Categoria" } },
    };
    return objetos;
}

// Test statements quote identifiers with backticks; both engines get double quotes.
QString Sql(QString texto)
{
    // Replaces every backtick, also any inside string literals, so test SQL must not contain a
    // literal backtick. For example, SELECT `X` FROM `T` becomes SELECT "X" FROM "T".
    return texto.replace(QLatin1Char('`'), QLatin1Char('"'));
}

// Returns the text of an EKelvora thrown by the action, so a test can compare the whole message.
// Other exception types pass on to gtest. A normal return gives "(nenhum erro)", so an expected
// refusal that did not happen fails with a readable difference.
std::string MensagemDe(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const EKelvora& e) {
        return e.Mensagem().toStdString();
    }
    return "(nenhum erro)";
}

// Parametrised by Motor, so each TEST_P runs once per engine listed in INSTANTIATE_TEST_SUITE_P at
// the end of the file.
class EsquemaTest : public ::testing::TestWithParam<Motor>
{
protected:
    void SetUp() override
    {
        // A new BancoTeste per test gives every case its own database; nothing written by one test
        // is seen by another.
        m_banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*m_banco);
        m_db = m_banco->db();
        if (GetParam() == Motor::SQLite)
            m_banco->Executar(QStringLiteral("PRAGMA foreign_keys=ON"));
    }

    // Converts the test's Motor into the TMotor the updater takes; any value other than SQLite is
    // mapped to PostgreSQL.
    TMotor MotorEsquema() const { return GetParam() == Motor::SQLite ? TMotor::SQLite : TMotor::PostgreSQL; }
    bool EhPostgres() const { return GetParam() == Motor::PostgreSQL; }

    // Runs the full update on the fixture's connection; tests call it on an empty database, a
    // second time to check it changes nothing, or to observe a refusal.
    void Criar() { AtualizadorEsquema::Atualizar(m_db, MotorEsquema()); }

    // Adds a non-fatal failure with the statement and the driver error when execution fails, so
    // the test continues; use Tentar when failure is the expected result.
    void Executar(const QString& sql, const QVariantList& valores = {})
    {
        QString erro;
        EXPECT_TRUE(Tentar(sql, valores, &erro)) << sql.toStdString() << "\n" << erro.toStdString();
    }

    // Returns whether the statement succeeded. When erro is given, it receives the driver's last
    // error text whatever the outcome, so callers check the return value before reading it.
    bool Tentar(const QString& sql, const QVariantList& valores = {}, QString* erro = nullptr)
    {
        QSqlQuery q(m_db);
        bool ok;
        // Without values the text runs directly. With values it is prepared and each value is
        // bound positionally, in list order, to the ? placeholders.
        if (valores.isEmpty()) {
            ok = q.exec(Sql(sql)); // not prepared: PostgreSQL prepares no DDL
        } else {
            q.prepare(Sql(sql));
            for (const QVariant& v : valores)
                q.addBindValue(v);
            ok = q.exec();
        }
        if (erro)
            *erro = q.lastError().text();
        return ok;
    }

    // Collects every row as a list of column values in select order. On failure it records the
    // error and returns an empty list, so callers that ASSERT on the size stop there instead of
    // indexing.
    QList<QVariantList> Linhas(const QString& sql)
    {
        QList<QVariantList> linhas;
        QSqlQuery q(m_db);
        if (!q.exec(Sql(sql))) {
            ADD_FAILURE() << sql.toStdString() << "\n" << q.lastError().text().toStdString();
            return linhas;
        }
        while (q.next()) {
            QVariantList linha;
            // The record's field count sets the width, so each row list has exactly as many
            // entries as the select has columns.
            for (int i = 0; i < q.record().count(); ++i)
                linha << q.value(i);
            linhas << linha;
        }
        return linhas;
    }

    // Expects exactly one row. With none it returns an empty list, whose value(i) gives an invalid
    // QVariant; with several it flags the count and returns the first.
    QVariantList Linha(const QString& sql)
    {
        const QList<QVariantList> l = Linhas(sql);
        EXPECT_EQ(l.size(), 1) << sql.toStdString();
        return l.isEmpty() ? QVariantList() : l.first();
    }

    // First column of the single row. When the row is missing, the invalid QVariant converts to 0
    // or an empty string, so the comparison that follows also fails.
    QVariant Valor(const QString& sql) { return Linha(sql).value(0); }

    // First column of every row as text, in the order the query returns; for example, the seeded
    // payment codes ordered by 1 read {"CHP","CHQ","DIN"}.
    QStringList Coluna(const QString& sql)
    {
        QStringList l;
        for (const QVariantList& linha : Linhas(sql))
            l << linha.value(0).toString();
        return l;
    }

    // WHERE 1=0 returns no rows but still describes the result, so this lists the exact column
    // names of any table, view or function result.
    QStringList ColunasDe(const QString& objeto)
    {
        QSqlQuery q(m_db);
        QStringList nomes;
        if (!q.exec(Sql(QStringLiteral("SELECT * FROM `%1` WHERE 1=0").arg(objeto)))) {
            ADD_FAILURE() << objeto.toStdString() << ": " << q.lastError().text().toStdString();
            return nomes;
        }
        for (int i = 0; i < q.record().count(); ++i)
            nomes << q.record().fieldName(i);
        return nomes;
    }

    // Owns the test database for the whole test; m_db below is the connection every helper
    // queries.
    std::unique_ptr<BancoTeste> m_banco;
    QSqlDatabase m_db;
};

TEST_P(EsquemaTest, BancoNovoRecebeTodosOsObjetosComAsColunasQueOClienteUsa)
{
    // Before the first update a new database reports installed version 0.
    EXPECT_EQ(AtualizadorEsquema::VersaoInstalada(m_db, MotorEsquema()), 0);
    Criar();

    for (const ObjetoEsperado& o : ObjetosEsperados()) {
        const QStringList existentes = ColunasDe(o.Nome);
        // QStringList::contains is case-sensitive by default, so "Datahora" does not satisfy
        // "DataHora"; hence the "(grafia exata)" note in the failure text.
        for (const QString& c : o.Colunas)
            EXPECT_TRUE(existentes.contains(c)) << (o.Nome + '.' + c).toStdString() << " (grafia exata)";
    }
    EXPECT_EQ(AtualizadorEsquema::VersaoInstalada(m_db, MotorEsquema()), AtualizadorEsquema::UltimoPasso());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM `TbParametroGlobal`").toInt(), 1);
    // The seeded generation value 1001070 lies inside the range 1001000 to 1001999 that
    // VerificarGeracao accepts in the generation test below.
    EXPECT_EQ(Valor("SELECT `AtualizadorVersaoBD` FROM `TbParametroGlobal`").toLongLong(), 1001070);
    // The client joins TbCache "ON 1=1" and relies on the cash payment types.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM `TbCache`").toInt(), 1);
    EXPECT_EQ(Coluna("SELECT `CdTipoRecebimento` FROM `TbCaixaTipoRecebimento` ORDER BY 1"),
        (QStringList { "CHP", "CHQ", "DIN" }));
}

TEST_P(EsquemaTest, AtualizarDuasVezesNaoAlteraNada)
{
    // The first update builds the schema; the canteen row then checks that the second update keeps
    // data it did not create.
    Criar();
    Executar("INSERT INTO `TbCantina` (`IdCantina`, `NomeCantina`, `StAtivo`) VALUES (1, 'Central', 1)");
    Criar();

    EXPECT_EQ(AtualizadorEsquema::VersaoInstalada(m_db, MotorEsquema()), AtualizadorEsquema::UltimoPasso());
    // TbVersaoEsquema still has UltimoPasso rows after two runs, so the second update added no
    // step rows.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM `TbVersaoEsquema`").toInt(), AtualizadorEsquema::UltimoPasso());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM `TbParametroGlobal`").toInt(), 1);
    EXPECT_EQ(Valor("SELECT `NomeCantina` FROM `TbCantina`").toString(), "Central");
}

TEST_P(EsquemaTest, BancoDeOutraGeracaoERecusadoSemAlteracao)
{
    Criar();
    struct Caso
    {
        qint64 Versao;
        const char* Mensagem;
    };
    // One value just below and one just above the accepted range. The message prints the version
    // with a dot every three digits, for example 1002000 as 1.002.000.
    const Caso casos[] = {
        { 1000999,
            "O banco de dados pertence a outra geração do sistema (versão 1.000.999); nada "
            "foi alterado." },
        { 1002000,
            "O banco de dados pertence a outra geração do sistema (versão 1.002.000); nada "
            "foi alterado." },
    };
    const QString versao = QStringLiteral("SELECT `AtualizadorVersaoBD` FROM `TbParametroGlobal`");
    for (const Caso& c : casos) {
        // Each case overwrites the seeded generation value in place before trying the update
        // again.
        Executar(QStringLiteral("UPDATE `TbParametroGlobal` SET `AtualizadorVersaoBD` = %1").arg(c.Versao));
        // Compares the whole message, not a fragment, so any change to the wording must be made
        // here too.
        EXPECT_EQ(MensagemDe([&] { Criar(); }), c.Mensagem);
        // Atualizar would otherwise have raised an older version of this generation.
        EXPECT_EQ(Valor(versao).toLongLong(), c.Versao);
    }
    // Both ends of the range pass the generation check on its own, without running the update, so
    // the accepted range is inclusive at 1001000 and 1001999.
    for (qint64 v : { 1001000, 1001999 }) {
        Executar(QStringLiteral("UPDATE `TbParametroGlobal` SET `AtualizadorVersaoBD` = %1").arg(v));
        EXPECT_NO_THROW(AtualizadorEsquema::VerificarGeracao(m_db, MotorEsquema())) << v;
    }
}

TEST_P(EsquemaTest, BancoNaoCriadoPorEsteSistemaERecusadoSemAlteracao)
{
    // The same refusal text is expected in both cases below.
    const std::string mensagem = "O banco de dados não foi criado por este sistema; nada foi alterado.";
    // Any table the updater did not create makes the database foreign, so the update refuses
    // before creating anything.
    Executar("CREATE TABLE `Estranha` (`x` INTEGER)");
    EXPECT_EQ(MensagemDe([&] { Criar(); }), mensagem);
    // The installed version stays 0 and TbParametroGlobal is still absent, so the refusal altered
    // nothing.
    EXPECT_EQ(AtualizadorEsquema::VersaoInstalada(m_db, MotorEsquema()), 0);
    EXPECT_FALSE(Tentar("SELECT * FROM `TbParametroGlobal`"));

    // Global parameters of this generation, but not made by the versioned steps.
    Executar("CREATE TABLE `TbParametroGlobal` (`AtualizadorVersaoBD` INTEGER)");
    Executar("INSERT INTO `TbParametroGlobal` VALUES (1001070)");
    // A hand-made TbParametroGlobal holding an accepted generation value is still refused with the
    // same message, and TbCliente is still not created.
    EXPECT_EQ(MensagemDe([&] { Criar(); }), mensagem);
    EXPECT_FALSE(Tentar("SELECT * FROM `TbCliente`"));
}

TEST_P(EsquemaTest, BancoDeEsquemaMaisNovoERecusadoSemAlteracao)
{
    // The connection refuses such a database with the same knowledge of the steps.
    EXPECT_EQ(AtualizadorEsquema::UltimoPasso(), PassoEsquemaCliente);
    Criar();
    // proximo = UltimoPasso() + 1. After the insert, TbVersaoEsquema holds the UltimoPasso step
    // rows plus this one, so its count equals proximo.
    const int proximo = AtualizadorEsquema::UltimoPasso() + 1;
    Executar(QStringLiteral("INSERT INTO `TbVersaoEsquema` (`Passo`, `Descricao`, `DataHora`) "
                            "VALUES (%1, 'De uma versão mais nova', '2030-01-01 00:00:00')")
                 .arg(proximo));
    // An accepted generation value, so the refusal comes from the step number and not from the
    // generation check.
    Executar("UPDATE `TbParametroGlobal` SET `AtualizadorVersaoBD` = 1001999");
    const std::string mensagem = MensagemDe([&] { Criar(); });
    // Only fragments are matched here, because the rest of the message is not fixed by this test.
    EXPECT_NE(mensagem.find("foi atualizado por uma versão mais nova do sistema"), std::string::npos)
        << mensagem;
    EXPECT_NE(mensagem.find("Nada foi alterado. Atualize o programa"), std::string::npos) << mensagem;
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM `TbVersaoEsquema`").toInt(), proximo);
    EXPECT_EQ(Valor("SELECT `AtualizadorVersaoBD` FROM `TbParametroGlobal`").toLongLong(), 1001999);
}

// The client takes the dependent table from a constraint name: FK_<Dependent>_<Referenced>,
// with "_<Column>" appended for a second reference to the same table.
TEST_P(EsquemaTest, ChavesEstrangeirasSeguemARegraDeNomes)
{
    Criar();
    struct Fk
    {
        QString Nome, Tabela, Referida, Coluna;
    };
    QList<Fk> fks;
    // PostgreSQL keeps constraint names in its catalog. Each foreign key of the current schema is
    // read with its first local column (conkey[1]), the column compared with the name's suffix.
    if (EhPostgres()) {
        const auto linhas
            = Linhas("SELECT c.conname, t.relname, r.relname, a.attname FROM pg_constraint c "
                     "JOIN pg_class t ON t.oid = c.conrelid JOIN pg_class r ON r.oid = c.confrelid "
                     "JOIN pg_namespace n ON n.oid = t.relnamespace "
                     "JOIN pg_attribute a ON a.attrelid = c.conrelid AND a.attnum = c.conkey[1] "
                     "WHERE c.contype = 'f' AND n.nspname = current_schema()");
        for (const QVariantList& l : linhas)
            fks.append({ l[0].toString(), l[1].toString(), l[2].toString(), l[3].toString() });
    } else {
        // SQLite exposes no constraint names in its catalog, so they are parsed from each table's
        // CREATE text. The pattern matches only a named CONSTRAINT with a single-column FOREIGN
        // KEY.
        const QRegularExpression re(
            QStringLiteral(R"(CONSTRAINT\s+(\w+)\s+FOREIGN\s+KEY\s*\((\w+)\)\s*REFERENCES\s+(\w+))"));
        for (const QVariantList& t : Linhas("SELECT name, sql FROM sqlite_master WHERE type = 'table'")) {
            const QString tabela = t[0].toString();
            int declaradas = 0;
            // declaradas is incremented by the loop header, so after the loop it equals the number
            // of named foreign keys found in that table's text.
            for (auto it = re.globalMatch(t[1].toString()); it.hasNext(); ++declaradas) {
                const auto m = it.next();
                fks.append({ m.captured(1), tabela, m.captured(3), m.captured(2) });
            }
            // Every foreign key SQLite enforces is one of the named ones.
            EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM pragma_foreign_key_list('%1')").arg(tabela))
                          .toInt(),
                declaradas)
                << tabela.toStdString();
        }
    }
    // More than 40 keys guards against an empty or failed catalog query leaving the loop below
    // with nothing to check.
    ASSERT_GT(fks.size(), 40);
    QSet<QString> curtos;
    for (const Fk& fk : fks) {
        // The short form, for example TbConta referring to TbCliente gives FK_TbConta_TbCliente.
        const QString curto = QStringLiteral("FK_%1_%2").arg(fk.Tabela, fk.Referida);
        // A short name may appear once. Any other name must be the short form plus "_" and the
        // column, FK_<Tabela>_<Referida>_<Coluna>, so a second reference to the same table gets a
        // distinct name.
        if (fk.Nome == curto) {
            EXPECT_FALSE(curtos.contains(curto)) << "repetida: " << curto.toStdString();
            curtos.insert(curto);
        } else {
            EXPECT_EQ(fk.Nome, curto + QLatin1Char('_') + fk.Coluna);
        }
        // What the error handler takes: after "FK_" and two more characters, up to the next "_".
        const qsizetype inicio = fk.Nome.indexOf(QStringLiteral("FK_")) + 5;
        EXPECT_EQ(fk.Nome.mid(inicio, fk.Nome.indexOf(QLatin1Char('_'), inicio) - inicio), fk.Tabela.mid(2));
    }
    // At least this short name must exist, which ties the rule to the constraint checked in the
    // deletion test.
    EXPECT_TRUE(curtos.contains(QStringLiteral("FK_TbConta_TbCliente")));
}

TEST_P(EsquemaTest, ExcluirClienteComContaFalhaNomeandoAChave)
{
    Criar();
    // Minimal rows: the type satisfies the client's reference, and the account refers to client 1.
    Executar("INSERT INTO `TbClienteTipo` (`IdClienteTipo`, `NomeClienteTipo`) VALUES (1, 'Aluno')");
    Executar("INSERT INTO `TbCliente` (`IdCliente`, `ChaveCliente`, `IdClienteTipo`) VALUES (1, 'R1', 1)");
    Executar("INSERT INTO `TbConta` (`IdConta`, `IdCliente`) VALUES (1, 1)");

    QString erro;
    EXPECT_FALSE(Tentar("DELETE FROM `TbCliente` WHERE `IdCliente` = 1", {}, &erro));
    // Only PostgreSQL's error text is checked for the constraint name; on SQLite the test asserts
    // just the refusal and that the client row remains.
    if (EhPostgres()) {
        EXPECT_TRUE(erro.contains(QStringLiteral("FK_TbConta_TbCliente"))) << erro.toStdString();
    }
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM `TbCliente`").toInt(), 1);
}

TEST_P(EsquemaTest, ChavesUnicasRecusamDuplicatas)
{
    Criar();
    Executar("DELETE FROM `TbRelatorioFuncionalidade`"); // the delivered model reports and their links
    Executar("DELETE FROM `TbRelatorio`");
    Executar("INSERT INTO `TbClienteTipo` (`IdClienteTipo`, `NomeClienteTipo`) VALUES (1, 'Aluno')");
    Executar("INSERT INTO `TbCliente` (`IdCliente`, `ChaveCliente`, `IdClienteTipo`, "
             "`NumeroCartaoPermanente`) VALUES (1, 'R1', 1, 100)");
    Executar("INSERT INTO `TbCartaoRotativo` (`NumeroCartaoRotativo`, `IdClienteVinculado`) VALUES (7, 1)");
    Executar("INSERT INTO `TbConta` (`IdConta`, `IdCliente`) VALUES (1, 1)");
    Executar("INSERT INTO `TbUsuario` (`IdUsuario`, `Login`, `NomeUsuario`) VALUES (1, 'ana', 'Ana')");
    // Conteudo is bound as a byte array. The CdRelatorio case below copies it with INSERT ...
    // SELECT, so that statement needs no bound value.
    Executar("INSERT INTO `TbRelatorio` (`IdRelatorio`, `CdRelatorio`, `NomeRelatorio`, `Formato`, "
             "`Conteudo`) VALUES (1, 'Recibo', 'Recibo', 'FR3', ?)",
        { QByteArray("x") });

    struct Caso
    {
        const char* Restricao;
        const char* Sql;
    };
    // Each case breaks exactly one unique or primary key against the rows above. For example, card
    // 8 linked to client 1 collides with card 7's link, and a second account for client 1 collides
    // with account 1.
    const Caso casos[] = {
        { "UK_TbCliente_NumeroCartaoPermanente",
            "INSERT INTO `TbCliente` (`IdCliente`, `ChaveCliente`, `IdClienteTipo`, "
            "`NumeroCartaoPermanente`) "
            "VALUES (2, 'R2', 1, 100)" },
        { "UK_TbCliente_ChaveCliente",
            "INSERT INTO `TbCliente` (`IdCliente`, `ChaveCliente`, `IdClienteTipo`) VALUES (2, 'R1', 1)" },
        { "UK_TbCartaoRotativo_IdClienteVinculado",
            "INSERT INTO `TbCartaoRotativo` (`NumeroCartaoRotativo`, `IdClienteVinculado`) VALUES (8, 1)" },
        { "PK_TbCartaoRotativo", "INSERT INTO `TbCartaoRotativo` (`NumeroCartaoRotativo`) VALUES (7)" },
        { "UK_TbConta_IdCliente", "INSERT INTO `TbConta` (`IdConta`, `IdCliente`) VALUES (2, 1)" },
        { "UK_TbUsuario_Login",
            "INSERT INTO `TbUsuario` (`IdUsuario`, `Login`, `NomeUsuario`) VALUES (2, 'ana', 'Outra Ana')" },
        { "UK_TbRelatorio_CdRelatorio",
            "INSERT INTO `TbRelatorio` (`IdRelatorio`, `CdRelatorio`, `NomeRelatorio`, `Formato`, "
            "`Conteudo`) "
            "SELECT 2, 'Recibo', 'Outro', 'FR3', `Conteudo` FROM `TbRelatorio`" },
    };
    for (const Caso& c : casos) {
        QString erro;
        EXPECT_FALSE(Tentar(c.Sql, {}, &erro)) << c.Restricao;
        // Only PostgreSQL is checked for the constraint name in the error; on SQLite the failure
        // alone must happen.
        if (EhPostgres()) {
            EXPECT_TRUE(erro.contains(QLatin1String(c.Restricao))) << erro.toStdString();
        }
    }
}

TEST_P(EsquemaTest, ContasECartoesMostramSaldoELimiteDoDia)
{
    Criar();
    // Dates are computed at run time as yyyy-MM-dd, so today's consumption always falls on the
    // current day the view compares with.
    const QString hoje = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString ontem = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
    Executar("INSERT INTO `TbClienteTipo` (`IdClienteTipo`, `NomeClienteTipo`, `StPermiteSaldoNegativo`, "
             "`ValorMaximoConsumoDiario`) VALUES (1, 'Aluno', 1, 15)");
    Executar("INSERT INTO `TbCliente` (`IdCliente`, `ChaveCliente`, `IdClienteTipo`, "
             "`NumeroCartaoPermanente`, `ValorMaximoConsumoDiario`) VALUES (1, 'R1', 1, 100, 10)");
    // The non-integrated client supplies the name "Ana Silva" and the login '12/345' that the
    // views show.
    Executar("INSERT INTO `TbClienteNaoIntegrado` (`ChaveCliente`, `IdCliente`, `NomeCliente`, `Login`) "
             "VALUES (1, 1, 'Ana Silva', '12/345')");
    // Card 0, card 7 linked to client 1, and cards 8 and 9 unlinked; only card 9 will get an
    // account of its own.
    Executar("INSERT INTO `TbCartaoRotativo` (`NumeroCartaoRotativo`, `IdClienteVinculado`) "
             "VALUES (0, NULL), (7, 1), (8, NULL), (9, NULL)");
    // Account 1 belongs to client 1 and consumed 4 today. Account 2 has no client and uses card 9.
    // Account 3 uses card 0.
    Executar(QStringLiteral("INSERT INTO `TbConta` (`IdConta`, `IdCliente`, `NumeroCartaoRotativo`, "
                            "`SaldoAtual`, `DataConsumoDiario`, `ValorConsumoDiario`) VALUES "
                            "(1, 1, NULL, 25.5, '%1', 4), (2, NULL, 9, 3, NULL, 0), (3, NULL, 0, 0, "
                            "NULL, 0)")
                 .arg(hoje));

    const QString conta
        = QStringLiteral("SELECT `NumeroCartao`, `NumeroCartaoRotativo`, `ContaDescricao`, `SaldoAtual`, "
                         "`ValorLimiteConsumoDiarioRestante` FROM `vwConta` WHERE `IdConta` = %1");
    QVariantList l = Linha(conta.arg(1));
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(l[0].toInt(), 100);
    EXPECT_EQ(l[1].toInt(), 7);
    EXPECT_EQ(l[2].toString(), "Ana Silva");
    EXPECT_DOUBLE_EQ(l[3].toDouble(), 25.5);
    // Remaining limit 6.0 = the client's own limit 10 minus today's consumption 4; the type's 15
    // is not used while the client has a limit.
    EXPECT_DOUBLE_EQ(l[4].toDouble(), 6.0);

    // Account 3 on card 0 shows card number 0 and the description "Venda direta".
    l = Linha(conta.arg(3));
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(l[0].toInt(), 0);
    EXPECT_EQ(l[1].toInt(), 0);
    EXPECT_EQ(l[2].toString(), "Venda direta");

    // Yesterday's consumption does not count today; without an own limit the type's applies.
    Executar(
        QStringLiteral("UPDATE `TbConta` SET `DataConsumoDiario` = '%1' WHERE `IdConta` = 1").arg(ontem));
    // With the consumption dated yesterday nothing counts, so 10 - 0 = 10.0 remains.
    EXPECT_DOUBLE_EQ(Linha(conta.arg(1)).value(4).toDouble(), 10.0);
    Executar("UPDATE `TbCliente` SET `ValorMaximoConsumoDiario` = NULL");
    // With the client's limit NULL, the type's 15 gives 15.0.
    EXPECT_DOUBLE_EQ(Linha(conta.arg(1)).value(4).toDouble(), 15.0);

    // The lookup by login '12/345' through vwCliente reaches account 1 and its balance 25.5.
    EXPECT_DOUBLE_EQ(Valor("SELECT c.`SaldoAtual` FROM `vwCliente` vc "
                           "LEFT JOIN `TbConta` c ON c.`IdCliente` = vc.`IdCliente` WHERE "
                           "vc.`Login` = '12/345'")
                         .toDouble(),
        25.5);

    struct Cartao
    {
        int Numero, Vinculado, NaoVinculado, Visitante;
        double Saldo;
        const char* Nome;
    };
    // One row per card in number order. Card 7 shows the client's name and account 1's balance.
    // Card 9 has an account but no client and counts as visitor with balance 3. Cards 0 and 8
    // count as not linked, and card 0 is named as direct sale.
    const Cartao esperados[] = {
        { 0, 0, 1, 0, 0.0, "Venda direta" },
        { 7, 1, 0, 0, 25.5, "Ana Silva" },
        { 8, 0, 1, 0, 0.0, "(Cartão não vinculado)" },
        { 9, 0, 0, 1, 3.0, "Visitante" },
    };
    const QList<QVariantList> cartoes
        = Linhas("SELECT `NumeroCartaoRotativo`, `StClienteVinculado`, `StClienteNaoVinculado`, "
                 "`StClienteVisitante`, "
                 "`SaldoAtual`, `NomeCartaoRotativoAmigavel` FROM `vwCartaoRotativo` ORDER BY 1");
    // Exactly the four inserted cards; the view must not repeat a card or drop one without an
    // account.
    ASSERT_EQ(cartoes.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const Cartao& e = esperados[i];
        const QVariantList& c = cartoes[i];
        EXPECT_EQ(c[0].toInt(), e.Numero);
        EXPECT_EQ(c[1].toInt(), e.Vinculado) << e.Numero;
        EXPECT_EQ(c[2].toInt(), e.NaoVinculado) << e.Numero;
        EXPECT_EQ(c[3].toInt(), e.Visitante) << e.Numero;
        EXPECT_DOUBLE_EQ(c[4].toDouble(), e.Saldo) << e.Numero;
        EXPECT_EQ(c[5].toString().toStdString(), e.Nome);
    }
}

TEST_P(EsquemaTest, CaixaMostraUltimaAberturaSaldosEEstornos)
{
    Criar();
    Executar("INSERT INTO `TbCantina` (`IdCantina`, `NomeCantina`) VALUES (1, 'Central')");
    Executar("INSERT INTO `TbUsuario` (`IdUsuario`, `Login`, `NomeUsuario`) VALUES (1, 'ana', 'Ana')");
    Executar("INSERT INTO `TbCaixa` (`IdCaixa`, `IdCantina`, `NomeCaixa`) VALUES (1, 1, 'Caixa 1'), "
             "(2, 1, 'Caixa 2')");
    // Box 1 has a closed opening and a later one still open; box 2 has no opening.
    Executar("INSERT INTO `TbCaixaAbertura` (`IdCaixaAbertura`, `IdCaixa`, `DataHoraAbertura`, "
             "`IdUsuarioAbertura`, "
             "`DataHoraFechamento`) VALUES (1, 1, '2024-01-01 08:00:00', 1, '2024-01-01 18:00:00'), "
             "(2, 1, '2024-01-02 08:00:00', 1, NULL)");
    // Opening 2 starts with 50 in cash and has 12.5 moved.
    Executar("INSERT INTO `TbCaixaAberturaSaldo` (`IdCaixaAbertura`, `CdTipoRecebimento`, `SaldoInicial`, "
             "`TotalMovimentado`) VALUES (2, 'DIN', 50, 12.5)");
    Executar("INSERT INTO `TbCaixaMovimentacao` (`IdCaixaMovimentacao`, `IdCaixaAbertura`, `Observacao`, "
             "`IdCaixaMovimentacaoEstornada`) VALUES (1, 2, 'Venda', NULL), (2, 2, 'Estorno', 1), "
             "(3, 2, 'Outra', NULL)");

    // Per box, vwCaixa shows only the latest opening. Box 1 reports opening 2, open (no closing
    // time) and the opener's name. Box 2 has a NULL opening and StCaixaAberto 0.
    const QList<QVariantList> caixas = Linhas(
        "SELECT `IdCaixaAbertura`, `StCaixaAberto`, `NomeUsuario` FROM `vwCaixa` ORDER BY `IdCaixa`");
    ASSERT_EQ(caixas.size(), 2);
    EXPECT_EQ(caixas[0][0].toInt(), 2);
    EXPECT_EQ(caixas[0][1].toInt(), 1);
    EXPECT_EQ(caixas[0][2].toString(), "Ana");
    EXPECT_TRUE(caixas[1][0].isNull());
    EXPECT_EQ(caixas[1][1].toInt(), 0);

    const QVariantList saldo = Linha("SELECT `NomeTipoRecebimento`, `SaldoAtual` FROM `vwCaixaSaldo` "
                                     "WHERE `IdCaixaAbertura` = 2 AND `CdTipoRecebimento` = 'DIN'");
    ASSERT_EQ(saldo.size(), 2);
    EXPECT_EQ(saldo[0].toString(), "Dinheiro");
    // 62.5 = SaldoInicial 50 + TotalMovimentado 12.5; the name comes from the seeded DIN payment
    // type.
    EXPECT_DOUBLE_EQ(saldo[1].toDouble(), 62.5);

    // Movement 2 reverses movement 1: the reversed row shows 1, the reversing row 2, and movement
    // 3, untouched, shows 0.
    EXPECT_EQ(Coluna("SELECT `SitEstorno` FROM `vwCaixaMovimentacao` ORDER BY `IdCaixaMovimentacao`"),
        (QStringList { "1", "2", "0" }));
}

TEST_P(EsquemaTest, ConsumosEMovimentacoesTrazemTotais)
{
    Criar();
    Executar("INSERT INTO `TbCantina` (`IdCantina`, `NomeCantina`) VALUES (1, 'Central')");
    Executar("INSERT INTO `TbUsuario` (`IdUsuario`, `Login`, `NomeUsuario`) VALUES (1, 'ana', 'Ana')");
    Executar("INSERT INTO `TbProduto` (`IdProduto`, `NomeProduto`, `TipoProduto`) "
             "VALUES (1, 'Pão', 'FIN'), (2, 'Suco', 'FIN')");
    Executar("INSERT INTO `TbCartaoRotativo` (`NumeroCartaoRotativo`) VALUES (0)");
    Executar("INSERT INTO `TbConta` (`IdConta`, `NumeroCartaoRotativo`) VALUES (1, 0)");
    // Consumption 1 has a discount of 1 and gets two items below; consumption 2 gets no items.
    Executar("INSERT INTO `TbLancamentoConsumo` (`IdLancamentoConsumo`, `IdConta`, `IdCantina`, "
             "`NumeroCartaoUtilizado`, `IdUsuarioAtendente`, `ValorDesconto`) VALUES (1, 1, 1, 0, 1, 1), "
             "(2, 1, 1, 0, 1, 0)");
    Executar("INSERT INTO `TbLancamentoConsumoItem` (`IdLancamentoConsumo`, `IdProduto`, `Quantidade`, "
             "`PrecoUnitario`) VALUES (1, 1, 2, 2.5), (1, 2, 1.5, 4)");
    Executar("INSERT INTO `TbProdutoMovimentacao` (`IdProdutoMovimentacao`, `IdCantina`, `IdUsuario`, "
             "`TipoMovimentacao`) VALUES (1, 1, 1, 'ENT')");
    Executar("INSERT INTO `TbProdutoMovimentacaoItem` (`IdProdutoMovimentacaoItem`, "
             "`IdProdutoMovimentacao`, "
             "`IdProduto`, `Quantidade`, `Entrada_Devolucao_ValorUnitario`) VALUES (1, 1, 1, 3, 2), "
             "(2, 1, 2, 1, 5)");

    const QList<QVariantList> consumos
        = Linhas("SELECT `ValorTotal`, `QtdeItens`, `ContaDescricao`, `NomeCantina`, `NomeUsuario` "
                 "FROM `vwLancamentoConsumo` ORDER BY `IdLancamentoConsumo`");
    ASSERT_EQ(consumos.size(), 2);
    // 11.0 = 2 × 2.5 + 1.5 × 4 = 5 + 6, so the discount of 1 is not subtracted. QtdeItens 2 counts
    // item rows, not the summed quantity 3.5.
    EXPECT_DOUBLE_EQ(consumos[0][0].toDouble(), 11.0);
    EXPECT_EQ(consumos[0][1].toInt(), 2);
    // Account 1 is on card 0, so the description is "Venda direta".
    EXPECT_EQ(consumos[0][2].toString(), "Venda direta");
    EXPECT_EQ(consumos[0][3].toString(), "Central");
    EXPECT_EQ(consumos[0][4].toString(), "Ana");
    // A consumption without items gives 0 for both total and count, not NULL.
    EXPECT_DOUBLE_EQ(consumos[1][0].toDouble(), 0.0);
    EXPECT_EQ(consumos[1][1].toInt(), 0);

    const QVariantList l = Linha("SELECT `ValorTotal`, `QtdeItens`, `Login`, `StMovimentacaoConcluida`, "
                                 "`Datahora` FROM `VwProdutoMovimentacao`");
    ASSERT_EQ(l.size(), 5);
    // 11.0 = 3 × 2 + 1 × 5 over two item rows. The login shows as stored, and a movement not
    // marked concluded gives 0. Datahora holds a value although the insert gave none.
    EXPECT_DOUBLE_EQ(l[0].toDouble(), 11.0);
    EXPECT_EQ(l[1].toInt(), 2);
    EXPECT_EQ(l[2].toString(), "ana");
    EXPECT_EQ(l[3].toInt(), 0);
    EXPECT_FALSE(l[4].isNull());
}

TEST_P(EsquemaTest, RelatoriosPorCategoriaEComCodigoDoServidor)
{
    Criar();
    Executar("DELETE FROM `TbRelatorioFuncionalidade`"); // the delivered model reports and their links
    Executar("DELETE FROM `TbRelatorio`");
    const QString inserir = QStringLiteral(
        "INSERT INTO `TbRelatorio` (`IdRelatorio`, `CdRelatorio`, `NomeRelatorio`, `Formato`, `Conteudo`, "
        "`StModelo`, `ListaCategoria`) VALUES (?, ?, ?, 'FR3', ?, ?, ?)");
    // ListaCategoria wraps each category in '#' marks, so this value yields two categories,
    // "Vendas" and "Contratos, Recibos e Declarações".
    Executar(inserir,
        { 1, "Consumo", "Consumo por cliente", QByteArray("abc"), 0,
            "#Vendas##Contratos, Recibos e Declarações#" });
    // Report 2 is a model (StModelo 1) with an empty code and no categories.
    Executar(inserir, { 2, "", "Recibo", QByteArray("abcdef"), 1, QVariant() });

    EXPECT_EQ(Coluna("SELECT `Categoria` FROM `fnRelatorioCategorizado` WHERE `IdRelatorio` = 1 ORDER BY 1"),
        (QStringList { "Contratos, Recibos e Declarações", "Relatórios personalizados", "Todos", "Vendas" }));
    EXPECT_EQ(Coluna("SELECT `Categoria` FROM `fnRelatorioCategorizado` WHERE `IdRelatorio` = 2"),
        (QStringList { "Todos" }));
    const QVariantList l = Linha("SELECT `NomeRelatorio`, `ModuloDescricao`, `Tamanho` "
                                 "FROM `fnRelatorioCategorizado` WHERE `IdRelatorio` = 1 AND "
                                 "`Categoria` = 'Todos'");
    ASSERT_EQ(l.size(), 3);
    // The non-model name gets " (Personalizado)" appended. The Modulo left unset shows as
    // "Cantina", and Tamanho is the content's byte length, 3 for "abc".
    EXPECT_EQ(l[0].toString(), "Consumo por cliente (Personalizado)");
    EXPECT_EQ(l[1].toString(), "Cantina");
    EXPECT_EQ(l[2].toInt(), 3);

    // A report saved without a code gets one, also when a later save empties it.
    const QString codigo = QStringLiteral("SELECT `CdRelatorio` FROM `TbRelatorio` WHERE `IdRelatorio` = 2");
    // The generated code is "Relatorio" followed by the report's id, 2.
    EXPECT_EQ(Valor(codigo).toString(), "Relatorio2");
    Executar("UPDATE `TbRelatorio` SET `CdRelatorio` = '' WHERE `IdRelatorio` = 2");
    EXPECT_EQ(Valor(codigo).toString(), "Relatorio2");
}

TEST_P(EsquemaTest, AuditoriaIgnoraRegistrosDeVersoesLidas)
{
    Criar();
    Executar("INSERT INTO `TbUsuario` (`IdUsuario`, `Login`, `NomeUsuario`) VALUES (1, 'ana', 'Ana')");
    // The trail recorded that insert too; keep only the rows this test writes by hand.
    Executar("DELETE FROM `TbLog`");
    // Three hand-written rows: an update by user 1, an insert with no user, and a deletion by user
    // 9, who is absent from TbUsuario.
    Executar("INSERT INTO `TbLog` (`Tabela`, `IdUsuario`, `Operacao`, `ValorChave1`, `TextoLog`, "
             "`StExcluido`) "
             "VALUES ('TbUsuario', 1, 'U', '1', 'Nome alterado', 0), ('TbCantina', NULL, 'I', '5', "
             "'Nova', 0), ('TbUsuario', 9, 'D', '9', 'Excluído', 0)");
    // What the version history writes, exactly as the client sends it.
    Executar("INSERT INTO `TbLog` (`IdUsuario`, `Tabela`, `TextoLog`, `StExcluido`) "
             "VALUES ('1', 'ControleVersao2', '1001070', 1)");

    // The three rows count and the version-history row is left out; every row shown has a DataHora
    // although none was given.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM `VwAuditoria`").toInt(), 3);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM `VwAuditoria` WHERE `DataHora` IS NULL").toInt(), 0);
    const QVariantList l
        = Linha("SELECT `Login`, `NomeUsuario`, `ChaveDescricao`, `DescricaoOperacao` FROM "
                "`VwAuditoriaDescricao` WHERE `Tabela` = 'TbUsuario' AND `ValorChave1` = '1'");
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[0].toString(), "ana");
    EXPECT_EQ(l[1].toString(), "Ana");
    // ChaveDescricao is the table name, ": " and the first key value, "TbUsuario: 1".
    EXPECT_EQ(l[2].toString(), "TbUsuario: 1");
    EXPECT_EQ(l[3].toString(), "Nome alterado");
    // The trail outlives the user it names.
    EXPECT_TRUE(Valor("SELECT `Login` FROM `VwAuditoriaDescricao` WHERE `IdUsuario` = 9").isNull());
}

TEST_P(EsquemaTest, ChavesGeradasContinuamDepoisDeCargaComChavesExplicitas)
{
    Criar();
    Executar("INSERT INTO `TbCantina` (`IdCantina`, `NomeCantina`) VALUES (1, 'Central')");
    Executar("INSERT INTO `TbUsuario` (`IdUsuario`, `Login`, `NomeUsuario`) VALUES (1, 'ana', 'Ana')");
    Executar("INSERT INTO `TbCaixa` (`IdCaixa`, `IdCantina`, `NomeCaixa`) VALUES (1, 1, 'Caixa 1')");
    // Key 5 is written explicitly, bypassing key generation; SincronizarSequencias is then called
    // before any generated insert.
    Executar("INSERT INTO `TbCaixaAbertura` (`IdCaixaAbertura`, `IdCaixa`, `IdUsuarioAbertura`) "
             "VALUES (5, 1, 1)");
    AtualizadorEsquema::SincronizarSequencias(m_db, MotorEsquema());

    Executar("INSERT INTO `TbCaixaAbertura` (`IdCaixa`, `IdUsuarioAbertura`) VALUES (1, 1)");
    // The next generated key is 6 = highest existing key 5 + 1, and DataHoraAbertura is filled
    // though the insert omitted it.
    EXPECT_EQ(Valor("SELECT MAX(`IdCaixaAbertura`) FROM `TbCaixaAbertura`").toInt(), 6);
    EXPECT_FALSE(Valor("SELECT `DataHoraAbertura` FROM `TbCaixaAbertura` WHERE `IdCaixaAbertura` = "
                       "6")
                     .isNull());
}

// The dialect layer spells identifiers by a case-insensitive dictionary of the schema; a new
// name that differs from an existing one only by letter case would make it ambiguous.
TEST_P(EsquemaTest, NomesDeColunasNaoDivergemSoNaCaixa)
{
    Criar();
    // Both spellings are the client's own: the stock movement's "Datahora" beside the audit's
    // "DataHora", the supplier's "CEP" beside the client's "Cep".
    const QSet<QString> conhecidos = { QStringLiteral("datahora"), QStringLiteral("cep") };
    // Maps each lower-cased name to every spelling seen, so "DataHora" and "Datahora" both land
    // under "datahora".
    QHash<QString, QSet<QString>> grafias;
    // Object names and column names share one dictionary, so a column spelled like an object with
    // different case is also caught.
    for (const QString& objeto : AtualizadorEsquema::Tabelas() + AtualizadorEsquema::Visoes()) {
        grafias[objeto.toLower()].insert(objeto);
        for (const QString& c : ColunasDe(objeto))
            grafias[c.toLower()].insert(c);
    }
    for (auto it = grafias.cbegin(); it != grafias.cend(); ++it) {
        if (!conhecidos.contains(it.key())) {
            EXPECT_EQ(it.value().size(), 1) << it.key().toStdString();
        }
    }
}

TEST_P(EsquemaTest, FuncoesDoServidorNoPostgres)
{
    // On SQLite the test is skipped; on PostgreSQL the update itself must create these functions.
    if (!EhPostgres())
        GTEST_SKIP() << "no SQLite as funções são registradas pela conexão";
    Criar();
    // FnDateTrunc cuts to midnight of the same day, 14:05:09 becoming 00:00:00. FnExtrairNumero
    // keeps only the digits, '12/345-a' giving '12345', and returns NULL for NULL.
    EXPECT_EQ(Valor("SELECT CAST(`FnDateTrunc`('2024-03-01 14:05:09') AS VARCHAR)").toString(),
        "2024-03-01 00:00:00");
    EXPECT_EQ(Valor("SELECT `FnExtrairNumero`('12/345-a')").toString(), "12345");
    EXPECT_TRUE(Valor("SELECT `FnExtrairNumero`(NULL)").isNull());
}

// Runs every test for both engines, each named by NomeMotor, so a failure shows which engine it
// came from.
INSTANTIATE_TEST_SUITE_P(Esquema, EsquemaTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const ::testing::TestParamInfo<Motor>& info) { return NomeMotor(info.param); });

} // namespace
