/*
 * Checks that a report model survives writing to XML and reading back unchanged, and that bad
 * models fail with messages naming the report, band and object. ModeloCompleto fills every field
 * with a non-default value, and also feeds the error tests: each corrupts its XML with one textual
 * replacement. Mensagem runs an action and returns the ERelatorio text it throws, so each case
 * just checks for expected fragments. The last test prepares small models whose expressions or
 * scripts are wrong, so those errors surface at run time rather than while reading.
 */
#include "RelatorioTeste.h"
#include "reports/engine/ErroRelatorio.h"
#include "reports/engine/TEscritorModelo.h"
#include "reports/engine/TLeitorModelo.h"
#include "reports/engine/TPreparador.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace RelatorioTeste;

namespace {

/// Every field of the format set to something other than its default.
TModeloRelatorio ModeloCompleto()
{
    TModeloRelatorio m = Modelo(QStringLiteral("Completo"));
    // XML special characters in the title check that the writer escapes them and the reader
    // restores them.
    m.Titulo = QStringLiteral("Relação <de> \"clientes\" & saldos");
    m.MargemEsquerda = 12.5;
    m.ConjuntosDados = { { QStringLiteral("Clientes"),
        QStringLiteral("SELECT Nome FROM TbCliente WHERE Saldo < :Minimo AND Nome <> ']]>'") } };
    m.Variaveis = { { QStringLiteral("Limite"), QStringLiteral("10 * 2") } };
    m.Script = QStringLiteral("function Dobro(x) { return x * 2; } // <script> & ]]>");
    TBandaModelo titulo = Banda(TTipoBanda::Titulo, QStringLiteral("Tit"), 15);
    titulo.BandaFilha = QStringLiteral("Filha");
    titulo.NovaPagina = true;
    TObjetoModelo texto
        = Texto(QStringLiteral("T"), 1.25, 2, 50, 6, QStringLiteral("Saldo: [Clientes.\"Saldo\"]"), true);
    texto.Formato = QStringLiteral(",0.00");
    // Two alignment flags are combined, so the round trip must keep a flag set, not a single
    // value.
    texto.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    texto.Cor = QColor(QStringLiteral("#aa0011"));
    texto.Borda = true;
    texto.Fonte.Negrito = texto.Fonte.Italico = texto.Fonte.Sublinhado = true;
    texto.AntesImprimir = QStringLiteral("Objeto.Visivel = true;");
    texto.AoImprimir = QStringLiteral("if (Objeto.Valor < 0) Objeto.Cor = 'red';");
    TObjetoModelo imagem;
    imagem.Tipo = TTipoObjeto::Imagem;
    imagem.Nome = QStringLiteral("Logo");
    imagem.OrigemImagem = TOrigemImagem::Logo;
    imagem.Origem = QStringLiteral("escola");
    // A line thickness on an image is still a field, so it must survive the round trip.
    imagem.EspessuraLinha = 0.5;
    TObjetoModelo barras;
    barras.Tipo = TTipoObjeto::CodigoBarras;
    barras.Nome = QStringLiteral("EAN");
    barras.TipoCodigo = TTipoCodigoBarras::Ean13;
    barras.Texto = QStringLiteral("[Clientes.\"Codigo\"]");
    TObjetoModelo rico = Texto(QStringLiteral("Rico"), 0, 8, 80, 10,
        QStringLiteral(
            "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 {\\b Caf\\'e9} [Clientes.\"Nome\"]\\par\n}"),
        true);
    rico.Tipo = TTipoObjeto::TextoRico;
    titulo.Objetos = { texto, imagem, barras, rico };
    TBandaModelo dados = Dados(QStringLiteral("D"), QStringLiteral("Clientes"), 5, {});
    dados.ManterJunto = true;
    dados.AntesImprimir = QStringLiteral("Banda.Altura = 6;");
    dados.AoImprimir = QStringLiteral("Banda.Visivel = true;");
    TBandaModelo cabecalho = Banda(TTipoBanda::CabecalhoGrupo, QStringLiteral("CG"), 5);
    cabecalho.Condicao = QStringLiteral("[Clientes.\"Tipo\"]");
    cabecalho.BandaDados = QStringLiteral("D");
    cabecalho.ManterComDados = true;
    TBandaModelo rodape = Banda(TTipoBanda::RodapeGrupo, QStringLiteral("RG"), 5);
    rodape.BandaCabecalho = QStringLiteral("CG");
    // Band order is part of the model and is compared by the equality check.
    m.Bandas = { titulo, Banda(TTipoBanda::Filha, QStringLiteral("Filha"), 3), cabecalho, dados, rodape };
    return m;
}

// Returns "(nenhum erro)" when nothing is thrown, so a case that should fail misses its fragments.
// Exceptions other than ERelatorio are not caught and fail the test.
QString Mensagem(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const ERelatorio& e) {
        return e.Mensagem();
    }
    return QStringLiteral("(nenhum erro)");
}

} // namespace

TEST(ModeloXmlTest, EscreverELerDevolveOMesmoModelo)
{
    const TModeloRelatorio original = ModeloCompleto();
    const QByteArray xml = TEscritorModelo::Escrever(original);
    EXPECT_TRUE(xml.contains("formatVersion=\"1\""));
    const TModeloRelatorio lido = TLeitorModelo::Ler(xml);
    // The XML is printed on failure to show which field was lost.
    EXPECT_TRUE(lido == original) << xml.toStdString();
    // Writing the read model again must give the very same bytes, so the writer's output depends
    // only on the model.
    EXPECT_EQ(TEscritorModelo::Escrever(lido), xml);

    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("m.xml"));
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(xml);
    arquivo.close();
    // Reading from a file must give the same model as reading from bytes.
    EXPECT_TRUE(TLeitorModelo::LerArquivo(caminho) == original);
}

TEST(ModeloXmlTest, ModeloRuimDaMensagemClaraComORelatorioEOObjeto)
{
    // Every case below changes one attribute of this valid XML, so its message can be pinned to
    // that one fault.
    const QByteArray bom = TEscritorModelo::Escrever(ModeloCompleto());
    struct TCaso
    {
        const char* Nome;
        QByteArray Xml;
        QStringList Trechos;
    };
    QByteArray desconhecido = bom;
    desconhecido.replace("tipo=\"codigoBarras\"", "tipo=\"grafico\"");
    QByteArray semConjunto = bom;
    semConjunto.replace("conjuntoDados=\"Clientes\"", "conjuntoDados=\"Nada\"");
    QByteArray bandaDesconhecida = bom;
    bandaDesconhecida.replace("tipo=\"filha\"", "tipo=\"lateral\"");
    QByteArray medida = bom;
    medida.replace("x=\"1.25\"", "x=\"um\"");
    QByteArray novo = bom;
    novo.replace("formatVersion=\"1\"", "formatVersion=\"7\"");
    QByteArray semRodape = bom;
    semRodape.replace("bandaCabecalho=\"CG\"", "bandaCabecalho=\"XX\"");
    const QList<TCaso> casos = {
        { "cortado", bom.left(bom.size() / 2),
            { "Não foi possível ler o modelo do relatório \"Vendas\"", "linha" } },
        { "vazio", QByteArray(), { "relatório \"Vendas\"" } },
        { "outro xml", "<html/>", { "relatório \"Vendas\"", "não é um modelo de relatório" } },
        { "objeto desconhecido", desconhecido,
            { "relatório \"Vendas\"", "objeto \"EAN\" da banda \"Tit\"",
                "tipo de objeto desconhecido \"grafico\"" } },
        { "banda desconhecida", bandaDesconhecida,
            { "banda \"Filha\"", "tipo de banda desconhecido \"lateral\"" } },
        { "conjunto inexistente", semConjunto,
            { "relatório \"Vendas\"", "banda \"D\"", "o conjunto de dados \"Nada\" não existe" } },
        { "medida", medida, { "objeto \"T\" da banda \"Tit\"", "\"um\"" } },
        { "formato novo", novo, { "relatório \"Vendas\"", "formato 7" } },
        { "rodapé sem cabeçalho", semRodape, { "banda \"RG\"", "\"XX\"" } },
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        // The expected fragments say "Vendas", the name passed here, not the model's own
        // "Completo".
        const QString mensagem = Mensagem([&] { TLeitorModelo::Ler(caso.Xml, QStringLiteral("Vendas")); });
        for (const QString& trecho : caso.Trechos)
            EXPECT_TRUE(mensagem.contains(trecho))
                << mensagem.toStdString() << "\n  falta: " << trecho.toStdString();
    }
}

TEST(ModeloXmlTest, ErroNaExpressaoOuNoScriptApareceAoExecutarComOObjeto)
{
    struct TCaso
    {
        const char* Nome;
        QString Texto;
        QString Script;
        QStringList Trechos;
    };
    const QList<TCaso> casos = {
        { "operador solto", QStringLiteral("[1 +* 2]"), {},
            { "relatório \"Vendas\"", "erro de sintaxe", "\"1 +* 2\"", "objeto \"T\" da banda \"Tit\"" } },
        { "colchete aberto", QStringLiteral("Total [SUM(1)"), {},
            { "erro de sintaxe", "objeto \"T\" da banda \"Tit\"", "\"[\" sem \"]\"" } },
        { "agregado sem argumento", QStringLiteral("[SUM()]"), {}, { "argumentos inválidos em SUM" } },
        { "script", QStringLiteral("x"), QStringLiteral("function ( {"),
            { "erro de sintaxe", "script do relatório" } },
        { "variável inexistente", QStringLiteral("[NaoExiste + 1]"), {},
            { "falhou ao calcular \"NaoExiste + 1\"", "objeto \"T\" da banda \"Tit\"", "NaoExiste" } },
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        // The model is named "Vendas", so every runtime message must carry that name.
        TModeloRelatorio m = Modelo(QStringLiteral("Vendas"));
        m.Script = caso.Script;
        m.Bandas = { Banda(TTipoBanda::Titulo, QStringLiteral("Tit"), 10,
            { Texto(QStringLiteral("T"), 0, 0, 50, 5, caso.Texto) }) };
        TLista parametros;
        // No datasets are declared, so no connection is passed. The error must come from
        // evaluating the title text or the script.
        const QString mensagem = Mensagem([&] { TPreparador(m, nullptr, parametros).Preparar(); });
        for (const QString& trecho : caso.Trechos)
            EXPECT_TRUE(mensagem.contains(trecho))
                << mensagem.toStdString() << "\n  falta: " << trecho.toStdString();
    }
}
