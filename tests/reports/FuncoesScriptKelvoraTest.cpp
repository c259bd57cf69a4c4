/*
 * Checks the script functions that report templates can call. Each check builds a template whose
 * title band holds one text object per bracketed expression, runs it through the report engine,
 * and compares what each object printed. The fixture connects to a test database for each engine
 * and points the global connection and operator at its own objects. It creates the demo school,
 * registers the functions and seeds two run parameters. The search windows the functions open are
 * either lambdas installed with DefinirJanelas or the real dialogs driven by a modal executor.
 */
#include "reports/FuncoesScriptKelvora.h"
#include "access/TDmControleAcesso2.h"
#include "cash/TCaixaImpressaoMatricial.h"
#include "cash/TDmCaixaAbertura.h"
#include "cash/TDmCaixaLancamento.h"
#include "cash/TDmCaixaMovimentacao.h"
#include "counter/TDmConta.h"
#include "counter/TDmLancamentoConsumo.h"
#include "counter/TDmLancamentoConsumoItem.h"
#include "data/TDmConexao.h"
#include "data/TField.h"
#include "data/TSQL.h"
#include "registers/TDmCliente.h"
#include "reports/TGerenciadorRelatorio.h"
#include "reports/TRelatorioGeral.h"
#include "reports/engine/ErroRelatorio.h"
#include "reports/engine/RegistroScript.h"
#include "reports/engine/TRelatorio.h"
#include "support/BancoTeste.h"
#include "support/EscolaTeste.h"
#include "support/EsquemaTeste.h"
#include "support/JanelasRoteiro.h"
#include "ui/TFrmPesquisaGenerica.h"
#include "ui/T_FrmModeloPesquisa.h"
#include "util/Excecoes.h"

#include <QDialog>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Lets GoogleTest show a QString as quoted UTF-8 text in failure messages, instead of its raw
// bytes.
inline void PrintTo(const QString& texto, std::ostream* saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

namespace {

namespace F = FuncoesScriptKelvora;
using EscolaTeste::R;

// One object to print: the expression typed as the object's text and the exact text it must print.
struct TCaso
{
    QString Expressao;
    // When this holds a line break, Verificar compares it with the object's value, because the
    // printed lines depend on wrapping.
    QString Esperado;
};

/// A statement held in memory, the target of a builder in C++ beside the script's.
class TTextoSQLTeste : public ISQLDataSet
{
public:
    // Starts from a template statement; the builder later overwrites it through DefinirSQLText.
    explicit TTextoSQLTeste(QString texto) : m_texto(std::move(texto)) { }
    QString SQLText() const override { return m_texto; }
    // Keeps whatever the builder wrote, so SQLText afterwards returns the rebuilt statement that
    // the checks compare with the script's.
    void DefinirSQLText(const QString& sql) override { m_texto = sql; }
    // Nothing is opened in memory, so there is nothing to close.
    void FecharSQL() override { }

private:
    QString m_texto;
};

/// The demo school; every report here is a title band whose text objects call the functions.
class FuncoesScriptKelvoraTest : public ::testing::TestWithParam<Motor>
{
protected:
    // The database object comes first because both the guard and the connection take it. The
    // globals are set before the school is created and the functions registered, and TearDown sets
    // them back to null.
    void SetUp() override
    {
        banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*banco);
        ConectarComEsquemaReal(conexao, *banco);
        DmConexao = &conexao;
        DmControleAcesso2 = &acesso;
        // Ana with login "ana" is the ordinary operator; TextoDaVersao switches the login to see
        // notes meant only for support.
        acesso.Operador.IdUsuario = EscolaTeste::Ana;
        acesso.Operador.Login = QStringLiteral("ana");
        EscolaTeste::Criar(conexao);
        F::Registrar();
        // Two parameters here; ParametrosDaExecucao adds a third, which is why that list counts 3
        // and NOME sits at index 1.
        parametros.Add(QStringLiteral("IdCliente"), 100);
        parametros.Add(QStringLiteral("NOME"), QStringLiteral("Bruna"));
    }

    void TearDown() override
    {
        // Clears the installed windows so that lambdas capturing a finished check's locals are
        // never called again.
        F::DefinirJanelas({});
        DmControleAcesso2 = nullptr;
        DmConexao = nullptr;
    }

    // Builds a template with a single title band and one text object per string, named O0, O1 and
    // so on, so Executar can find each result by name.
    static TModeloRelatorio Modelo(const QStringList& textos, const QString& script = {})
    {
        TModeloRelatorio m;
        m.Nome = QStringLiteral("Funcoes");
        // Objects are 1900 wide on a 2000 page, so a one-line value prints as one primitive.
        m.LarguraPagina = 2000; // no text wraps
        m.AlturaPagina = 400;
        m.Script = script;
        TBandaModelo titulo;
        titulo.Tipo = TTipoBanda::Titulo;
        titulo.Nome = QStringLiteral("Titulo");
        titulo.Altura = 5;
        for (qsizetype i = 0; i < textos.size(); ++i) {
            TObjetoModelo o;
            o.Nome = QStringLiteral("O%1").arg(i);
            o.Largura = 1900;
            o.Altura = 5;
            o.Texto = textos[i];
            titulo.Objetos.append(o);
        }
        m.Bandas = { titulo };
        return m;
    }

    /// The printed objects of a run, in the order given.
    QList<TPrimitiva> Executar(const QStringList& textos, const QString& script = {})
    {
        // Runs with the fixture's connection and parameters; only the first page is read, and
        // value(0) yields an empty page rather than failing when nothing printed.
        const TRelatorioPreparado r = TRelatorio(Modelo(textos, script)).Executar(&conexao, parametros);
        QList<TPrimitiva> objetos;
        // The outer loop runs over the indexes, so results come back in the order of textos
        // whatever order the page holds them in; an object that prints several primitives adds
        // each one.
        for (qsizetype i = 0; i < textos.size(); ++i) {
            for (const TPrimitiva& p : r.Paginas.value(0).Primitivas) {
                if (p.Objeto == QStringLiteral("O%1").arg(i))
                    objetos.append(p);
            }
        }
        return objetos;
    }

    /// Runs one object per case and compares what it printed.
    void Verificar(const QList<TCaso>& casos, const QString& script = {})
    {
        QStringList textos;
        for (const TCaso& c : casos)
            textos << c.Expressao;
        const QList<TPrimitiva> impressos = Executar(textos, script);
        // Stops before indexing when some object printed nothing or printed more than once.
        ASSERT_EQ(impressos.size(), casos.size());
        for (qsizetype i = 0; i < casos.size(); ++i) {
            // Text of several lines: the value itself, the printed lines depend on the layout.
            const QString impresso = casos[i].Esperado.contains(QLatin1Char('\n'))
                ? impressos[i].Valor.toString()
                : impressos[i].Texto();
            EXPECT_EQ(impresso.toStdString(), casos[i].Esperado.toStdString())
                << casos[i].Expressao.toStdString();
        }
    }

    /// The message a run of one object fails with.
    QString Falha(const QString& texto, const QString& script = {})
    {
        // Returns the message of a report error, or an empty string when the run succeeded; any
        // other exception, such as EAbort, reaches the caller.
        try {
            Executar({ texto }, script);
        } catch (const ERelatorio& e) {
            return e.Mensagem();
        }
        return {};
    }

    // Members are destroyed in reverse order, so acesso goes before the conexao it points to and
    // the folder goes last.
    TPastaKelvoraTemporaria pasta;
    std::unique_ptr<BancoTeste> banco;
    TDmConexao conexao;
    // Built with a pointer to conexao, so it must be declared after it.
    TDmControleAcesso2 acesso { nullptr, &conexao };
    TLista parametros;
};

// Expressions print in the decimal-comma form: Maior(3, 7.5) shows "7,5".
TEST_P(FuncoesScriptKelvoraTest, FuncoesDeCalculoETexto)
{
    // Grants permission 24 with value 1, so PermissaoAcesso(24) prints 1 and unknown id 99 prints
    // 0. The negative ids give 2 and 0 without any grant.
    acesso.Operador.Permissoes = { { 24, 1 } };
    // Arredondar05 rounds up to the next half away from zero: 1.2 gives 1.5, 0.01 gives 0.5, -1.2
    // gives -1.5, while 1.5 and 2 stay. StringReplace ignores case: 'ana' turns "Banana BANANA"
    // into "Bxna BxNA". SubstringCount tells case and counts without overlap, so 'aa' is found in
    // 'aaaa' twice. The Retornar_ functions split on " ### ": the ids before it, the text after,
    // and the count of ids. Without the separator, the text part is a message.
    Verificar({
        { "[Maior(3, 7.5)]", "7,5" },
        { "[Maior(-2, -3)]", "-2" },
        { "[Menor(3, 7.5)]", "3" },
        { "[Arredondar05(1.2)]", "1,5" },
        { "[Arredondar05(1.8)]", "2" },
        { "[Arredondar05(1.5)]", "1,5" },
        { "[Arredondar05(2)]", "2" },
        { "[Arredondar05(0.01)]", "0,5" },
        { "[Arredondar05(-1.2)]", "-1,5" },
        { "[Extenso(1.01)]", "um real e um centavo" },
        { "[PermissaoAcesso(-1)]", "2" },
        { "[PermissaoAcesso(-2)]", "0" },
        { "[PermissaoAcesso(24)]", "1" },
        { "[PermissaoAcesso(99)]", "0" },
        { "[QuotedStr(\"O'Hara\")]", "'O''Hara'" },
        { "[QuotedStr('')]", "''" },
        { "[StringReplace('Banana BANANA', 'ana', 'x')]", "Bxna BxNA" },
        { "[StringReplace('abc', '', 'x')]", "abc" },
        { "[SubstringCount('aa', 'aaaa')]", "2" },
        { "[SubstringCount('ab', 'aabb')]", "2" },
        { "[SubstringCount('', 'abc')]", "0" },
        { "[SubstringCount('x', 'abc')]", "0" },
        { "[SubstringCount('A', 'aaa')]", "0" },
        { "[Retornar_Id('( 3, 5 ) ### A e B')]", "( 3, 5 )" },
        { "[Retornar_Texto('( 3, 5 ) ### A e B')]", "A e B" },
        { "[Retornar_Quantidade('( 3, 5 ) ### A e B')]", "2" },
        { "[Retornar_Quantidade('( 7 ) ### A')]", "1" },
        { "[Retornar_Quantidade('')]", "0" },
        { "[Retornar_Id('( 3 )')]", "( 3 )" },
        { "[Retornar_Texto('( 3 )')]", "Argumento 2 não encontrado." },
        { "<[MensagemProblemaEmprestimoAmigavel('x')]>", "<>" },
        { "<[PesquisaMultipla('ALUNO')]>", "<>" },
    });
}

TEST_P(FuncoesScriptKelvoraTest, ParametrosDaExecucao)
{
    // Total is a decimal 12.5, so doubling it prints 25. Value(2) is the third parameter added,
    // and 12.5 + 12.5 also prints 25.
    parametros.Add(QStringLiteral("Total"), QVariant::fromValue(R("12.5")));
    // Parameter names match ignoring case. GetListaParametroTela keeps the order of insertion,
    // with IdCliente at 0. The script stores the list in lista before any object is evaluated.
    Verificar(
        {
            { "[ExisteVariavel('idcliente')]", "Sim" },
            { "[ExisteVariavel('IDCLIENTE')]", "Sim" },
            { "[ExisteVariavel('IdConta')]", "Não" },
            { "[ValorVariavel('idcliente') + 1]", "101" },
            { "[ExisteParametroTela('nome')]", "Sim" },
            { "[ExisteParametroTela('Outro')]", "Não" },
            { "[ValorParametroTela('Nome')]", "Bruna" },
            { "[GetListaParametroTela().Count()]", "3" },
            { "[GetListaParametroTela().ValueOf('TOTAL') * 2]", "25" },
            { "[GetListaParametroTela().Value(2) + ValorVariavel('total')]", "25" },
            { "[GetListaParametroTela().ValueOf('NOME')]", "Bruna" },
            { "[GetListaParametroTela().getNome(0)]", "IdCliente" },
            { "[lista.IndexOf('NOME')]", "1" },
        },
        QStringLiteral("var lista = GetListaParametroTela();"));
}

TEST_P(FuncoesScriptKelvoraTest, ResolveRTFTrocaAsExpressoesDoTexto)
{
    // The inputs live in the script: brackets in an object's text are its own expressions.
    const QString script
        = QStringLiteral("var simples = '{\\\\rtf1 Cliente [ValorVariavel(\"NOME\")] tem [2 * 3] itens}';\n"
                         "var aninhada = 'a [ x [1] ] b';\n"
                         "var apostrofo = \"a [ 'texto ] b\";\n"
                         "var escapado = \"caf\\\\'e9 [ 'x' ] e [ 'y\\\\'e9' ]\";\n"
                         "var repetida = '[Maior(1, 2)] e [MAIOR(1, 2)] e [Maior(1,2)]';\n"
                         "var linhas = \"[ 'um' + String.fromCharCode(13) + 'dois' ]\";\n"
                         "var aberta = 'sem fim [ 1 + 1';\n"
                         "var eco = '<[eco]>';\n");
    // Each bracket is replaced by its value. A bracket opened inside another one, or an apostrophe
    // left open, returns the marker constant instead of text. An apostrophe after a backslash, as
    // in the RTF escape \'e9, opens no string. A CR in a value becomes "\line ", and a bracket
    // never closed stays as typed.
    Verificar(
        {
            { "[ResolveRTF(simples)]", "{\\rtf1 Cliente Bruna tem 6 itens}" },
            { "[ResolveRTF(aninhada)]", F::MarcadorExpressaoAninhada },
            { "[ResolveRTF(apostrofo)]", F::MarcadorApostrofo },
            { "[ResolveRTF(escapado)]", "caf\\'e9 x e y\\'e9" },
            // Every copy of an expression takes the first one's value, compared ignoring case
            // (MAIOR alone would not even run: scripts tell case).
            { "[ResolveRTF(repetida)]", "2 e 2 e 2" },
            { "[ResolveRTF(linhas)]", "um\\line dois" },
            { "[ResolveRTF(aberta)]", "sem fim [ 1 + 1" },
            // A value holding its own expression is not resolved again (it would never end).
            { "[ResolveRTF(eco)]", "<<[eco]>>" },
        },
        script);
}

TEST_P(FuncoesScriptKelvoraTest, ResolverExpressoesForaDeUmaExecucao)
{
    // Resolves expressions without a report run; each call overwrites the output argument.
    TGerenciadorRelatorio gerenciador(&conexao);
    QString resultado;
    gerenciador.ResolverExpressoes(QStringLiteral("Total: [Maior(2, 5) * 2] ([QuotedStr('a')])"), resultado);
    EXPECT_EQ(resultado, "Total: 10 ('a')");
    // A nested bracket gives the same marker here as in a report.
    gerenciador.ResolverExpressoes(QStringLiteral("[ [1] ]"), resultado);
    EXPECT_EQ(resultado, F::MarcadorExpressaoAninhada);

    TLista lista;
    lista.Add(QStringLiteral("ESCOLA"), QStringLiteral("Azul"));
    // With a list, a bare name in brackets is looked up in it, so [ESCOLA] becomes "Azul".
    EXPECT_EQ(F::ResolverExpressoes(QStringLiteral("Escola [ESCOLA]"), lista), "Escola Azul");
}

TEST_P(FuncoesScriptKelvoraTest, ClassesUsadasPeloScript)
{
    // The script builds the same list, WHERE, ORDER BY and statement builder as the C++ code
    // below, so its printed values are compared with what the C++ classes produce rather than with
    // typed strings.
    const QString script = QStringLiteral(
        "var l = new TLista();\n"
        "l.Add('a', 1); l.Add('b', 'x'); l.Add('a', 2); l.AddValue(3);\n"
        "var c = new TLista(); c.CaseSensitive = false; c.Add('Um', 1);\n"
        "var w = new TSQL_Where();\n"
        "w.Add('Escola', 'IdEscola = 1', OL_AND); w.Add('Tipo', 'Tipo = 2', OL_OR);\n"
        "w.Add('Ativo', 'StAtivo = 1', TEnumOperadorLogico.OL_AND); w.Remove('ativo');\n"
        "var s = new TSQL_OrderBy(); s.AddStr('Nome'); s.Text = s.Text + ', Id';\n"
        "var q = new TSQL('L', 'SELECT Id FROM TbLinha /*SQL_WHERE*/ /*SQL_ORDERBY*/');\n"
        "q.Where.Add('Id', 'Id > 2', OL_AND); q.OrderBy = s; q.SetStringToReplace('TbLinha', 'TbOutra');\n"
        "q.MontarSQLDataSet();\n");
    // Mirrors the script's WHERE after its third condition is removed, leaving an AND and an OR
    // condition.
    TSQL_Where where;
    where.Add(QStringLiteral("Escola"), QStringLiteral("IdEscola = 1"), TEnumOperadorLogico::OL_AND);
    where.Add(QStringLiteral("Tipo"), QStringLiteral("Tipo = 2"), TEnumOperadorLogico::OL_OR);
    TTextoSQLTeste alvo(QStringLiteral("SELECT Id FROM TbLinha /*SQL_WHERE*/ /*SQL_ORDERBY*/"));
    TSQL sql(&alvo);
    // The script passes OL_AND here; this call leaves the operator to its default.
    sql.Where().Add(QStringLiteral("Id"), QStringLiteral("Id > 2"));
    // Matches the script's AddStr('Nome') followed by appending ", Id" to the text.
    sql.OrderBy().SetText(QStringLiteral("Nome, Id"));
    sql.SetStringToReplace(QStringLiteral("TbLinha"), QStringLiteral("TbOutra"));
    sql.MontarSQLDataSet();
    // Makes sure the OR really reached the C++ text, so the comparisons below cover both
    // operators.
    ASSERT_TRUE(where.GetSQLText().contains(QStringLiteral("OR")));

    // Four adds give a count of 3: the second 'a' replaces the first value in place, so 'b' stays
    // at index 1 and ValueOf('a') is 2. getCSV quotes only the string. With CaseSensitive off,
    // 'UM' finds 'Um'. The lookup of 'tblinha' finds the text to replace ignoring case.
    Verificar(
        {
            { "[l.Count()]", "3" },
            { "[l.ValueOf('a')]", "2" },
            { "[l.IndexOf('b')]", "1" },
            { "[l.Value(2)]", "3" },
            { "[l.getCSV()]", "2,'x',3" },
            { "[l.PermitirRepeticao]", "Sim" },
            { "[c.ValueOf('UM')]", "1" },
            { "[w.GetSQLText()]", where.GetSQLText() },
            { "[w.GetSQLText(false)]", where.GetSQLText(false) },
            { "[w.Text]", where.Text() },
            { "[s.GetSQLText()]", sql.OrderBy().GetSQLText() },
            { "[q.SQL]", sql.SQLAtual() },
            { "[q.GetNewStringFromStringToReplace('tblinha')]", "TbOutra" },
            { "[OL_OR]", "1" },
        },
        script);
    // An index past the end fails the run with a report error.
    EXPECT_FALSE(Falha(QStringLiteral("[l.Value(7)]"), script).isEmpty());
    EXPECT_TRUE(Falha(QStringLiteral("[new TLista().getNomeValorConcatenado()]"))
                    .contains(QStringLiteral("Lista vazia.")));
}

TEST_P(FuncoesScriptKelvoraTest, TSQLReescreveOConjuntoDeDadosDoRelatorio)
{
    // The report's script filters and orders its own dataset before the data band reads it;
    // the builder starts from the template's statement on both passes (page N of M).
    TModeloRelatorio m = Modelo({});
    // A tall page keeps both data rows on the first page, which is the only one read.
    m.AlturaPagina = 2000;
    m.ConjuntosDados = { { QStringLiteral("Cli"),
        QStringLiteral(
            "SELECT IdCliente FROM TbCliente WHERE 1 = 1 /*SQL_WHERE*/ ORDER BY /*SQL_ORDERBY*/") } };
    m.Script = QStringLiteral("var q = new TSQL('Cli');\n"
                              "q.Where.Add('Faixa', 'IdCliente >= 200', OL_AND);\n"
                              "q.OrderBy.AddStr('IdCliente DESC');\n"
                              "q.MontarSQLDataSet();\n");
    TBandaModelo dados;
    dados.Tipo = TTipoBanda::DadosMestre;
    dados.Nome = QStringLiteral("Linhas");
    dados.ConjuntoDados = QStringLiteral("Cli");
    dados.Altura = 5;
    TObjetoModelo o;
    o.Nome = QStringLiteral("Id");
    o.Largura = 100;
    o.Altura = 5;
    // TotalPages makes the engine run twice, so this also checks that the filter applies on both
    // runs.
    o.Texto = QStringLiteral("[Cli.\"IdCliente\"] de [TotalPages]");
    dados.Objetos = { o };
    m.Bandas.append(dados);

    const TRelatorioPreparado r = TRelatorio(m).Executar(&conexao, parametros);
    QStringList ids;
    for (const TPrimitiva& p : r.Paginas.value(0).Primitivas) {
        if (p.Objeto == QStringLiteral("Id"))
            ids << p.Texto();
    }
    // Client 100 is filtered out by IdCliente >= 200 and the rest come in descending order; "de 1"
    // shows everything fit on one page.
    EXPECT_EQ(ids, QStringList({ "300 de 1", "200 de 1" }));
}

TEST_P(FuncoesScriptKelvoraTest, PesquisasRespondidasPeloTeste)
{
    QStringList modulos;
    F::TJanelas janelas;
    // The search windows pick the row of the name they are asked for, as a user would.
    janelas.Pesquisa = [&modulos](T_DmModeloDatasetPesquisa& modulo) {
        // Records which data module each call opened, in order, for the check below.
        modulos << QString::fromLatin1(modulo.metaObject()->className());
        // The client module is filtered for Carlos and every other module for Bruna; the window
        // returns 1 when a row matches and 0 when none does.
        const bool cliente = dynamic_cast<TDmCliente*>(&modulo) != nullptr;
        dynamic_cast<IPesquisaRapida&>(modulo).FiltrarPesquisa(
            cliente ? QStringLiteral("Carlos") : QStringLiteral("Bruna"));
        // Opening the dataset leaves its cursor on the matching row, whose id PesquisaGenerica
        // prints: 200 for the client, 100 for the account.
        modulo.dtsPesquisa->Open();
        return modulo.dtsPesquisa->IsEmpty() ? 0 : 1;
    };
    // The multiple search receives a factory; the module is owned by the local dono, so it is
    // deleted when the lambda returns.
    janelas.PesquisaMultipla = [](const F::TCriarModulo& criar) {
        QObject dono;
        T_DmModeloDatasetPesquisa* modulo = criar(&dono);
        EXPECT_NE(dynamic_cast<TDmCliente*>(modulo), nullptr);
        // The pattern "*l*s" matches two clients, whose ids are sorted and joined into "100,200".
        dynamic_cast<IPesquisaRapida&>(*modulo).FiltrarPesquisa(QStringLiteral("*l*s"));
        modulo->dtsPesquisa->Open();
        QStringList ids;
        for (modulo->dtsPesquisa->First(); !modulo->dtsPesquisa->Eof(); modulo->dtsPesquisa->Next())
            ids << modulo->CampoID()->AsString();
        ids.sort();
        return ids.join(u',');
    };
    QStringList anteriores;
    // Keeps what was marked before and marks Diana too.
    janelas.PesquisaPadrao = [&anteriores](TFrmPesquisaGenerica& janela) {
        // The previous selection is the script's second argument to Pesquisa_Padrao, "( 100 )".
        anteriores << janela.SelecaoAnterior;
        janela.Carregar();
        for (int i = 0; i < janela.Entradas().size(); ++i) {
            if (janela.Entradas()[i].Texto == u"Diana Reis")
                janela.CheckListBox->item(i)->setCheckState(Qt::Checked);
        }
        // The answer takes the form "( ids ) ### names joined by e", which is what the Retornar_
        // functions take apart.
        janela.TextoSelecionado = janela.MontarResposta();
        return int(QDialog::Accepted);
    };
    // Installed before the run, because the script and objects open the windows while it executes.
    F::DefinirJanelas(janelas);
    const QString script = QStringLiteral(
        "var escolha = Pesquisa_Padrao('SELECT IdCliente, NomeCliente FROM TbClienteNaoIntegrado "
        "ORDER BY IdCliente', '( 100 )');\n");
    Verificar(
        {
            { "[PesquisaGenerica('Cliente')]", "200" },
            { "[PesquisaGenerica('Conta')]", "100" },
            { "[PesquisaMultipla('CLIENTE')]", "100,200" },
            { "[escolha]", "( 100, 300 ) ### Bruna Alves e Diana Reis" },
            { "[Retornar_Id(escolha)]", "( 100, 300 )" },
            { "[Retornar_Texto(escolha)]", "Bruna Alves e Diana Reis" },
            { "[Retornar_Quantidade(escolha)]", "2" },
        },
        script);
    // One data module per PesquisaGenerica call, in object order.
    EXPECT_EQ(modulos, QStringList({ "TDmCliente", "TDmConta" }));
    EXPECT_EQ(anteriores, QStringList({ "( 100 )" }));

    // A window that returns 0 makes the function print 0.
    janelas.Pesquisa = [](T_DmModeloDatasetPesquisa&) {
        return 0;
    };
    F::DefinirJanelas(janelas);
    Verificar({ { "[PesquisaGenerica('Cliente')]", "0" } });
}

TEST_P(FuncoesScriptKelvoraTest, PesquisasAbremAsJanelasReais)
{
    // Makes the functions open the real search forms; each modal form is then handed to
    // executor.Roteiro instead of waiting for a user.
    T_FrmModeloPesquisa::RegistrarComoPadrao();
    TExecutorModalRoteiro executor;
    executor.Roteiro = [](QDialog& janela) {
        // The list form of Pesquisa_Padrao: checking row 1 (Carlos, rows ordered by id) and
        // clicking select gives "( 200 ) ### Carlos Dias".
        if (auto* lista = qobject_cast<TFrmPesquisaGenerica*>(&janela)) {
            lista->CheckListBox->item(1)->setCheckState(Qt::Checked);
            lista->btnSelecionar->click();
            return;
        }
        // The client search: typing "Diana" in the NomeCliente column and picking Diana Reis must
        // return 1, and the function prints 300.
        EXPECT_EQ(EscolherNaPesquisa(janela, QStringLiteral("NomeCliente"), QStringLiteral("Diana Reis"),
                      QStringLiteral("Diana")),
            1);
    };
    Verificar({
        { "[PesquisaGenerica('Cliente')]", "300" },
        { "[Pesquisa_Padrao('SELECT IdCliente, NomeCliente FROM TbClienteNaoIntegrado ORDER BY IdCliente', "
          "'')]",
            "( 200 ) ### Carlos Dias" },
    });
    // One modal run per search function.
    EXPECT_EQ(executor.Execucoes, 2);
}

TEST_P(FuncoesScriptKelvoraTest, PesquisaGenericaDeOutraTabelaFalha)
{
    int aberturas = 0;
    F::TJanelas janelas;
    // Counts the windows opened; any opening would make the final count nonzero.
    janelas.Pesquisa = [&aberturas](T_DmModeloDatasetPesquisa&) {
        return ++aberturas;
    };
    F::DefinirJanelas(janelas);
    // "cliente" is refused like "Produto": the table name is matched with its case, unlike
    // parameter names.
    for (const char* tabela : { "Produto", "cliente" }) {
        const QString esperado
            = QStringLiteral("PesquisaGenerica: Parâmetro \"%1\" não reconhecido. Entre em "
                             "contato com o administrador do sistema.")
                  .arg(QString::fromLatin1(tabela));
        EXPECT_TRUE(Falha(QStringLiteral("[PesquisaGenerica('%1')]").arg(QString::fromLatin1(tabela)))
                        .contains(esperado))
            << tabela;
    }
    // The unknown name is rejected before any search window opens.
    EXPECT_EQ(aberturas, 0);
}

TEST_P(FuncoesScriptKelvoraTest, PesquisaPadraoSemEscolhaAbortaORelatorio)
{
    F::TJanelas janelas;
    janelas.PesquisaPadrao = [](TFrmPesquisaGenerica& janela) {
        janela.Carregar();
        return int(QDialog::Rejected);
    };
    F::DefinirJanelas(janelas);
    // Calls the registered function directly, outside any report.
    const TFuncaoScript* funcao = RegistroScript::Funcao(QStringLiteral("Pesquisa_Padrao"));
    ASSERT_NE(funcao, nullptr);
    const QVariantList args
        = { QStringLiteral("SELECT IdCliente, NomeCliente FROM TbClienteNaoIntegrado"), QString() };
    // A rejected dialog throws EAbort from the function itself.
    EXPECT_THROW(funcao->Executar(args), EAbort);
    // Closing the search without a choice ends the run quietly, not with a report error.
    EXPECT_THROW(Executar({ QStringLiteral("[Pesquisa_Padrao('SELECT IdCliente, NomeCliente FROM "
                                           "TbClienteNaoIntegrado', '')]") }),
        EAbort);
}

TEST_P(FuncoesScriptKelvoraTest, ComprovantesEmTexto)
{
    // Opens cash register 1 and takes the newest opening id.
    TDmCaixaAbertura aberturas(nullptr, &conexao);
    aberturas.AbrirCaixa(1, 0);
    const int abertura
        = conexao.ObterValor(QStringLiteral("SELECT MAX(IdCaixaAbertura) FROM TbCaixaAbertura")).toInt();
    TDmCaixaMovimentacao movimentacao(nullptr, &conexao);
    TDmLancamentoConsumo consumo(nullptr, &conexao);
    TDmLancamentoConsumoItem itens(nullptr, &conexao);
    TDmCaixaLancamento lancamento(nullptr, &conexao);
    // Movement, consumption, item and receipt are written in one transaction, so the receipts read
    // complete data.
    conexao.IniciarTransacao();
    const int idMovimentacao = movimentacao.GravarMovimentacao(abertura);
    const int idConsumo = consumo.InserirLancamentoConsumo(
        1, EscolaTeste::Ana, EscolaTeste::ContaVendaDireta, 0, idMovimentacao, R("0"));
    // Two units at 4.5 make 9, the amount received in cash below.
    itens.InserirItem(idConsumo, 1, R("2"), R("4.5"));
    lancamento.GravarTipoRecebimento(idMovimentacao, QStringLiteral("DIN"), QStringLiteral("REC"), R("9"));
    conexao.ConfirmarTransacao();

    const QList<TPrimitiva> impressos = Executar({
        QStringLiteral("[TextoComprovanteCaixaMovimentacao(%1, 40)]").arg(idMovimentacao),
        QStringLiteral("[TextoComprovanteCaixaMovimentacao(%1)]").arg(idMovimentacao),
        QStringLiteral("[TextoComprovanteLancamentoConsumo(%1, 60)]").arg(idConsumo),
    });
    ASSERT_EQ(impressos.size(), 3);
    // Recomputes the expected cash receipt with a fresh data module each time, for the given
    // number of columns.
    const auto caixa = [&](int colunas) {
        TDmCaixaLancamento lancamentos(nullptr, &conexao);
        lancamentos.FiltrarCaixaMovimentacao(idMovimentacao, false);
        lancamentos.dts->Open();
        return TCaixaImpressaoMatricial(true, colunas, &conexao)
            .ImprimirComprovanteCaixa(idMovimentacao, *lancamentos.dts);
    };
    const QString consumoTexto
        = TCaixaImpressaoMatricial(true, 60, &conexao)
              .ImprimirComprovanteConsumo(idConsumo, QStringLiteral("Comprovante de consumo"));
    EXPECT_EQ(impressos[0].Valor.toString(), caixa(40));
    // Leaving out the column argument prints the same as 0 columns.
    EXPECT_EQ(impressos[1].Valor.toString(), caixa(0));
    // The two widths must differ, or the first two checks would not tell the argument apart.
    EXPECT_NE(caixa(40), caixa(0));
    EXPECT_EQ(impressos[2].Valor.toString(), consumoTexto);
    EXPECT_TRUE(consumoTexto.contains(QStringLiteral("Comprovante de consumo")));
}

TEST_P(FuncoesScriptKelvoraTest, TextoDaVersao)
{
    const auto nota
        = [&](int versao, const char* modulo, bool suporte, const char* visivel, const char* texto) {
              // Inserts one version note with its module, support-only flag, school list and text.
              conexao.ExecutarSQL(
                  QStringLiteral("INSERT INTO TbControleVersao2 (NumeroVersao, DataLiberacao, Modulo, "
                                 "StVisivelApenasSuporte, ListaUnidadeVisivel, Descricao) VALUES "
                                 "(%1, '2026-01-02', '%2', %3, '%4', '%5')")
                      .arg(versao)
                      .arg(QString::fromLatin1(modulo))
                      .arg(suporte ? 1 : 0)
                      .arg(QString::fromUtf8(visivel), QString::fromUtf8(texto)));
          };
    // Two notes share this version and module; the second one is for support only.
    nota(1001070, "CANTINA", false, "", "Nova venda{ ver chamado 12}.");
    nota(1001070, "CANTINA", true, "", "Ajuste interno.");
    // A note of another module, limited to two schools listed with "#".
    nota(1001070, "XYZ", false, "Azul#Verde", "Relatório novo.");
    // An older version, which never appears in the output for 1001070.
    nota(1001069, "CANTINA", false, "", "Antiga.");
    const QString linha(76, QLatin1Char('-'));
    // Header: 76 dashes, the module line, 76 dashes, joined by CRLF.
    const QString cabecalho = linha + "\r\nKELVORA CANTINA\r\n" + linha;
    const QString objeto = QStringLiteral("[PrepararTextoVersao(1001070)]");

    // The ordinary operator sees no support note and no older version, the text in braces is
    // removed, and the school-limited note shows without its label.
    EXPECT_EQ(Executar({ objeto }).value(0).Valor.toString(),
        cabecalho + "\r\nNova venda.\r\n\r\n\r\n\r\nRelatório novo.\r\n");
    // The support login sees the hidden note under its heading, the braces kept, and the school
    // list with "#" turned into ", ".
    acesso.Operador.Login = TDmControleAcesso2::LoginSuporte;
    EXPECT_EQ(Executar({ objeto }).value(0).Valor.toString(),
        cabecalho
            + "\r\n** Visível apenas para o suporte técnico:\r\nAjuste interno.\r\nNova venda{ ver chamado "
              "12}.\r\n\r\n\r\n\r\n** Visível apenas para a(s) escola(s): Azul, Verde\r\nRelatório "
              "novo.\r\n");
}

TEST_P(FuncoesScriptKelvoraTest, GerenciadorExportaEObtemOScript)
{
    // A template with a two-line script, stored as XML in the descriptor.
    TModeloRelatorio modelo = Modelo({ QStringLiteral("[1]") }, QStringLiteral("var x = 1;\nvar y = 2;"));
    TRelatorioGeral descritor;
    descritor.NomeRelatorio = QStringLiteral("Teste");
    descritor.Conteudo = TRelatorio(modelo).ParaXml();
    TGerenciadorRelatorio gerenciador(&conexao);

    // Starts with another value to show that ObterScript overwrites it.
    QString script = QStringLiteral("antes");
    gerenciador.ObterScript(descritor, false, script);
    EXPECT_EQ(script, modelo.Script);
    // With true, the script comes back empty.
    gerenciador.ObterScript(descritor, true, script);
    EXPECT_TRUE(script.isEmpty());

    QTemporaryDir pastaArquivo;
    const QString arquivo = pastaArquivo.filePath(QStringLiteral("teste.fr3"));
    // The file receives the descriptor's bytes unchanged.
    gerenciador.ExportarParaArquivo(descritor, arquivo);
    QFile gravado(arquivo);
    ASSERT_TRUE(gravado.open(QIODevice::ReadOnly));
    EXPECT_EQ(gravado.readAll(), descritor.Conteudo);

    // A folder that does not exist makes the export fail with EKelvora.
    EXPECT_THROW(
        gerenciador.ExportarParaArquivo(descritor, pastaArquivo.filePath(QStringLiteral("nada/x.fr3"))),
        EKelvora);
    // Content that is not a template makes ObterScript fail with a report error.
    descritor.Conteudo = "não é um modelo";
    EXPECT_THROW(gerenciador.ObterScript(descritor, false, script), ERelatorio);
}

TEST(FuncoesScriptKelvora, FuncoesDeclaradasNaCategoria)
{
    // No database is needed here: only the registry is read, and Registrar is called directly.
    F::Registrar();
    const QStringList nomes = { "Maior", "Menor", "Arredondar05", "Extenso", "PermissaoAcesso",
        "ExisteVariavel", "ValorVariavel", "ExisteParametroTela", "ValorParametroTela", "QuotedStr",
        "StringReplace", "ResolveRTF", "PesquisaMultipla", "MensagemProblemaEmprestimoAmigavel",
        "SubstringCount", "PrepararTextoVersao", "GetListaParametroTela", "TextoComprovanteCaixaMovimentacao",
        "TextoComprovanteLancamentoConsumo", "PesquisaGenerica", "Pesquisa_Padrao", "Retornar_Texto",
        "Retornar_Id", "Retornar_Quantidade" };
    for (const QString& nome : nomes) {
        const TFuncaoScript* f = RegistroScript::Funcao(nome);
        ASSERT_NE(f, nullptr) << nome.toStdString();
        EXPECT_EQ(f->Categoria, F::Categoria);
        // The declaration names the function as scripts call it.
        EXPECT_TRUE(f->Declaracao.startsWith(QStringLiteral("function ") + nome)) << nome.toStdString();
        EXPECT_FALSE(f->Descricao.isEmpty()) << nome.toStdString();
    }
}

// Runs every check of the fixture once on SQLite and once on PostgreSQL, naming each instance
// after its engine.
INSTANTIATE_TEST_SUITE_P(Motores, FuncoesScriptKelvoraTest,
    ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const auto& info) { return NomeMotor(info.param); });

} // namespace
