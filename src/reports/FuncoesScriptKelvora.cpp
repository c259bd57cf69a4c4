/*
 * Implements the helper functions report scripts can call (arithmetic, text, run parameters,
 * receipts and searches) and registers each with RegistroScript under Categoria, together with the
 * script classes. Search windows go through a replaceable TJanelas set by DefinirJanelas; when an
 * entry is empty, the real window or module search is used instead. Run parameters come from the
 * current script context when one exists. ResolverExpressoes replaces bracketed expressions in RTF
 * text, either through the running context or, outside a run, through an engine built on first
 * need.
 */
#include "reports/FuncoesScriptKelvora.h"

#include "access/TDmControleAcesso2.h"
#include "access/TDmControleVersao.h"
#include "cash/TCaixaImpressaoMatricial.h"
#include "counter/TDmConta.h"
#include "data/TADODataSet.h"
#include "data/TField.h"
#include "data/TLista.h"
#include "data/TParameter.h"
#include "registers/TDmCliente.h"
#include "reports/ClassesScript.h"
#include "reports/engine/ErroRelatorio.h"
#include "reports/engine/RegistroScript.h"
#include "reports/engine/TExpressaoTexto.h"
#include "reports/engine/TMotorScript.h"
#include "ui/TFrmPesquisaGenerica.h"
#include "ui/T_FrmModeloPesquisaMultipla.h"
#include "util/Excecoes.h"
#include "util/Funcoes.h"
#include "util/Money.h"

#include <QDialog>
#include <QJSEngine>
#include <cmath>
#include <memory>

namespace FuncoesScriptKelvora {

namespace {

TJanelas& Janelas()
{
    // Shared by every search and starts default-constructed, so the real windows are used until
    // DefinirJanelas installs replacements.
    static TJanelas janelas;
    return janelas;
}

int AbrirPesquisa(T_DmModeloDatasetPesquisa& modulo)
{
    if (Janelas().Pesquisa)
        return Janelas().Pesquisa(modulo);
    // Without a replacement the module runs its own search with an empty text. PesquisaGenerica
    // treats only the result 1 as a choice.
    return modulo.Pesquisar(QString());
}

QString AbrirPesquisaMultipla(const TCriarModulo& criar)
{
    if (Janelas().PesquisaMultipla)
        return Janelas().PesquisaMultipla(criar);
    T_FrmModeloPesquisaMultipla janela;
    // The window builds its modules through criar and is destroyed on return, after its Resultado
    // has been read.
    janela.Executar(criar);
    return janela.Resultado();
}

int AbrirPesquisaPadrao(TFrmPesquisaGenerica& janela)
{
    if (Janelas().PesquisaPadrao)
        return Janelas().PesquisaPadrao(janela);
    return janela.Executar();
}

// --- the run's parameters ---

const TLista* ParametrosExecucao()
{
    IContextoExecucaoScript* contexto = RegistroScript::ContextoAtual();
    // Null outside a script run; the helpers below then behave as if no parameter had been passed.
    return contexto ? &contexto->Parametros() : nullptr;
}

/// Position of a parameter of the run. The catalogue hands names in upper case, but a run
/// started elsewhere keeps the caller's spelling, so letter case is ignored.
int IndiceParametro(const QString& nome)
{
    const TLista* parametros = ParametrosExecucao();
    return parametros ? parametros->IndexOf(nome, Qt::CaseInsensitive) : -1;
}

QVariant ValorParametro(const QString& nome)
{
    const int i = IndiceParametro(nome);
    // The index check guards the second ParametrosExecucao call, which cannot be null once i is 0
    // or more.
    return i < 0 ? QVariant() : ParametrosExecucao()->Value(i);
}

// --- receipts ---

QString TextoComprovanteCaixa(int IdCaixaMovimentacao, int Colunas)
{
    // A new printer object is made for each receipt; Colunas is passed on as given, including 0
    // when the script omitted it.
    return TCaixaImpressaoMatricial(true, Colunas).ImprimirComprovanteCaixa(IdCaixaMovimentacao);
}

QString TextoComprovanteConsumo(int IdLancamentoConsumo, int Colunas)
{
    return TCaixaImpressaoMatricial(true, Colunas)
        .ImprimirComprovanteConsumo(IdLancamentoConsumo, QStringLiteral("Comprovante de consumo"));
}

// --- searches ---

int PesquisaGenerica(const QString& NomeTabela)
{
    std::unique_ptr<T_DmModeloDatasetPesquisa> modulo;
    // Only "Cliente" and "Conta" are known, compared with case. Any other name raises with that
    // name in the message.
    if (NomeTabela == u"Cliente")
        modulo = std::make_unique<TDmCliente>();
    else if (NomeTabela == u"Conta")
        modulo = std::make_unique<TDmConta>();
    else
        throw EKelvora(
            QStringLiteral("PesquisaGenerica: Parâmetro \"%1\" não reconhecido. Entre em contato com "
                           "o administrador do sistema.")
                .arg(NomeTabela));
    // The identifier is read from the module's ID field after the search. Any result other than 1
    // gives 0.
    if (AbrirPesquisa(*modulo) != 1)
        return 0;
    return modulo->CampoID()->AsInteger();
}

QString PesquisarVarios(const QString& TipoPesquisa)
{
    // Only the exact upper-case "CLIENTE" opens a search; any other type returns an empty string
    // without showing a window.
    if (TipoPesquisa != u"CLIENTE")
        return {};
    return AbrirPesquisaMultipla([](QObject* dono) { return new TDmCliente(dono); });
}

QString PesquisaPadrao(const QString& Texto, const QString& ArrayIdSelecionados)
{
    TFrmPesquisaGenerica janela;
    janela.InstrucaoSQL = Texto;
    janela.SelecaoAnterior = ArrayIdSelecionados;
    // A cancelled window and an accepted one with nothing selected both abort the report through
    // Abortar.
    if (AbrirPesquisaPadrao(janela) != QDialog::Accepted || janela.TextoSelecionado.isEmpty())
        Abortar(); // the report is not wanted without a choice
    return janela.TextoSelecionado;
}

// --- registration ---

QString Texto(const QVariantList& args, int i)
{
    // QVariantList::value returns an invalid QVariant past the end, so a missing argument becomes
    // an empty string, 0.0 or 0 rather than an error. The optional TotalColunas relies on this.
    return args.value(i).toString();
}

double Real(const QVariantList& args, int i)
{
    const QVariant v = args.value(i);
    return v.metaType() == QMetaType::fromType<Money>() ? v.value<Money>().ParaDouble() : v.toDouble();
}

int Inteiro(const QVariantList& args, int i)
{
    return args.value(i).toInt();
}

void Funcao(const char* nome, const char* declaracao, const char* descricao,
    std::function<QVariant(const QVariantList&)> executar)
{
    RegistroScript::RegistrarFuncao({ QString::fromLatin1(nome), Categoria, QString::fromUtf8(declaracao),
        QString::fromUtf8(descricao), std::move(executar) });
}

void RegistrarFuncoes()
{
    Funcao("Maior", "function Maior( x, y: Extended ): Extended", "Retorna o maior valor entre x e y",
        [](const QVariantList& a) { return QVariant(std::max(Real(a, 0), Real(a, 1))); });
    Funcao("Menor", "function Menor( x, y: Extended ): Extended", "Retorna o menor valor entre x e y",
        [](const QVariantList& a) { return QVariant(std::min(Real(a, 0), Real(a, 1))); });
    Funcao("Arredondar05", "function Arredondar05( x: Extended ): Extended",
        "Arredonda x para o meio-inteiro acima mais próximo (exemplo: 1,2->1,5 / 1,5->1,5 / 1,8->2,0)",
        [](const QVariantList& a) { return QVariant(Arredondar05(Real(a, 0))); });
    Funcao("Extenso", "function Extenso( Valor: Extended ): String", "Retorna o valor por extenso.",
        [](const QVariantList& a) { return QVariant(NumeroParaExtenso(Real(a, 0))); });
    Funcao("PermissaoAcesso", "function PermissaoAcesso( IdFuncionalidade: Integer ): Integer",
        "Retorna o nível de permissão da funcionalidade passada como parâmetro.", [](const QVariantList& a) {
            // With no access module loaded, the permission level is 0.
            return QVariant(DmControleAcesso2 ? DmControleAcesso2->ObterTipoAcesso(Inteiro(a, 0)) : 0);
        });
    // Both name pairs share these two lambdas, so ExisteVariavel and ExisteParametroTela give the
    // same answers, as do the two value functions.
    const auto existe = [](const QVariantList& a) {
        return QVariant(IndiceParametro(Texto(a, 0)) >= 0);
    };
    const auto valor = [](const QVariantList& a) {
        return ValorParametro(Texto(a, 0));
    };
    Funcao("ExisteVariavel", "function ExisteVariavel( NomeVariavel: String ): Boolean",
        "Retorna True se a variável foi repassada pelo programa.", existe);
    Funcao("ValorVariavel", "function ValorVariavel( NomeVariavel: String ): Variant",
        "Retorna o valor se a variável foi repassada pelo programa.", valor);
    Funcao("ExisteParametroTela", "function ExisteParametroTela(NomeParametro: String): Boolean",
        "Retorna True se a variável foi repassada pelo programa.", existe);
    Funcao("ValorParametroTela", "function ValorParametroTela(NomeParametro: String): Variant",
        "Retorna o valor se a variável foi repassada pelo programa.", valor);
    Funcao("QuotedStr", "function QuotedStr( Texto: String ): String", "Adiciona aspas simples ao texto.",
        [](const QVariantList& a) { return QVariant(QuotedStr(Texto(a, 0))); });
    Funcao("StringReplace", "function StringReplace( S, OldPattern, NewPattern: String ): String",
        "Implementa a função StringReplace do Delphi com os flags [rfReplaceAll, rfIgnoreCase].",
        [](const QVariantList& a) {
            return QVariant(SubstituirTudo(Texto(a, 0), Texto(a, 1), Texto(a, 2)));
        });
    Funcao("ResolveRTF", "function ResolveRTF( Texto: String ): String",
        "Resolve uma expressão no texto RTF.", [](const QVariantList& a) {
            const TLista* parametros = ParametrosExecucao();
            // Outside a run an empty list is used, so expressions are then evaluated with no
            // parameter variables.
            return QVariant(ResolverExpressoes(Texto(a, 0), parametros ? *parametros : TLista()));
        });
    Funcao("PesquisaMultipla", "function PesquisaMultipla( TipoPesquisa: String ): String",
        "Pesquisa genérica múltipla para o tipo de pesquisa indicado. Retorna os valores selecionados pelo "
        "usuário separados por vírgulas.",
        [](const QVariantList& a) { return QVariant(PesquisarVarios(Texto(a, 0))); });
    Funcao("MensagemProblemaEmprestimoAmigavel",
        "function MensagemProblemaEmprestimoAmigavel( MensagemIgnorar: String ): String",
        "Traduz a mensagem contendo os problemas ignorados na efetuação de um empréstimo.",
        [](const QVariantList&) { return QVariant(); });
    Funcao("SubstringCount", "function SubstringCount( Sub, S: String ): Integer",
        "Retorna quantas vezes a substring Sub existe na string S.",
        [](const QVariantList& a) { return QVariant(ContarSubstring(Texto(a, 0), Texto(a, 1))); });
    Funcao("PrepararTextoVersao", "function PrepararTextoVersao( NumeroVersao: Integer ): String",
        "Retorna as alterações realizadas na versão NumeroVersao.",
        [](const QVariantList& a) { return QVariant(TDmControleVersao().TextoVersao(Inteiro(a, 0))); });
    Funcao("GetListaParametroTela", "function GetListaParametroTela: TLista",
        "Retorna uma lista de parâmetros provenientes de telas do TALU.", [](const QVariantList&) {
            const TLista* parametros = ParametrosExecucao();
            // A copy is handed over, so changes made by the script never reach the run's
            // parameters.
            TLista copia = parametros ? *parametros : TLista();
            // Names match in any letter case, as ExisteVariavel compares them.
            copia.CaseSensitive = false;
            auto* lista = new TListaScript(std::move(copia));
            // The list has no parent, so JavaScript ownership lets the script engine delete it
            // once no script still refers to it.
            QJSEngine::setObjectOwnership(lista, QJSEngine::JavaScriptOwnership);
            return QVariant::fromValue<QObject*>(lista);
        });
    Funcao("TextoComprovanteCaixaMovimentacao",
        "function TextoComprovanteCaixaMovimentacao( IdCaixaMovimentacao: Integer; TotalColunas: Integer=0 "
        "): "
        "String",
        "Retorna o comprovante de uma movimentação do caixa em formato texto. Podendo ser definido um "
        "tamanho "
        "total de colunas.",
        [](const QVariantList& a) { return QVariant(TextoComprovanteCaixa(Inteiro(a, 0), Inteiro(a, 1))); });
    Funcao("TextoComprovanteLancamentoConsumo",
        "function TextoComprovanteLancamentoConsumo( IdCaixaMovimentacao: Integer; TotalColunas: Integer=0 "
        "): "
        "String",
        "Retorna o comprovante de um consumo em formato texto, podendo ser definido a quantidade de colunas.",
        [](const QVariantList& a) {
            return QVariant(TextoComprovanteConsumo(Inteiro(a, 0), Inteiro(a, 1)));
        });
    Funcao("PesquisaGenerica", "function PesquisaGenerica( NomeTabela: String ): Integer",
        "Pesquisa genérica da tabela indicada, retorna o identificador.",
        [](const QVariantList& a) { return QVariant(PesquisaGenerica(Texto(a, 0))); });
    Funcao("Pesquisa_Padrao", "function Pesquisa_Padrao( Texto, ArrayIdSelecionados: String )",
        "Pesquisa padrão usando checklist com base numa instrução SQL. Exemplo: \"SELECT Id, Nome FROM "
        "Tabela\".",
        [](const QVariantList& a) { return QVariant(PesquisaPadrao(Texto(a, 0), Texto(a, 1))); });
    Funcao("Retornar_Texto", "function Retornar_Texto( Resultado: String ): String",
        "Retorna o texto do resultado da pesquisa padrão.",
        [](const QVariantList& a) { return QVariant(RetornarTexto(Texto(a, 0))); });
    Funcao("Retornar_Id", "function Retornar_Id( Resultado: String ): String",
        "Retorna o ID do resultado da pesquisa padrão.",
        [](const QVariantList& a) { return QVariant(RetornarId(Texto(a, 0))); });
    Funcao("Retornar_Quantidade", "function Retornar_Quantidade( Texto: String ): Integer",
        "Retorna a quantidade itens selecionado na pesquisa padrão.",
        [](const QVariantList& a) { return QVariant(RetornarQuantidade(Texto(a, 0))); });
}

} // namespace

void Registrar()
{
    // Plain functions and the script classes are registered together; scripts see neither until
    // this runs.
    RegistrarFuncoes();
    ClassesScript::Registrar();
}

void DefinirJanelas(TJanelas NovasJanelas)
{
    Janelas() = std::move(NovasJanelas);
}

double Arredondar05(double x)
{
    // Negative values are mirrored, so rounding goes away from zero: -1.2 becomes -1.5.
    if (x < 0)
        return -Arredondar05(-x);
    const double inteiro = std::trunc(x);
    const double fracao = x - inteiro;
    if (fracao == 0 || fracao == 0.5)
        return x;
    // Traced: 1.2 gives inteiro 1 and fracao 0.2, which returns 1.5; 1.8 returns 2.0; 2.0 and 2.5
    // are returned unchanged by the check above.
    return fracao < 0.5 ? inteiro + 0.5 : inteiro + 1;
}

int ContarSubstring(const QString& Sub, const QString& S)
{
    if (Sub.isEmpty())
        return 0;
    QString resto = S;
    int total = 0;
    // Each match is cut out before the next search, which restarts from the front, so a cut can
    // join a new match. For example, Sub "ab" in "aabb" counts 2 ("aabb" → "ab" → "").
    for (qsizetype pos = resto.indexOf(Sub); pos >= 0; pos = resto.indexOf(Sub)) {
        resto.remove(pos, Sub.size());
        ++total;
    }
    return total;
}

QString SubstituirTudo(const QString& S, const QString& Antigo, const QString& Novo)
{
    // An empty pattern leaves S as it is. Otherwise every match is replaced in any letter case:
    // ("AbcABC", "abc", "x") gives "xx".
    if (Antigo.isEmpty())
        return S;
    return QString(S).replace(Antigo, Novo, Qt::CaseInsensitive);
}

QString RetornarId(const QString& Resultado)
{
    return ParteArgumento(Resultado, 1);
}

QString RetornarTexto(const QString& Resultado)
{
    return ParteArgumento(Resultado, 2);
}

int RetornarQuantidade(const QString& Resultado)
{
    const QString id = RetornarId(Resultado);
    // Counts the commas of the ID part: "3,7,9" gives 3 and an empty ID gives 0.
    return id.isEmpty() ? 0 : int(id.count(QLatin1Char(','))) + 1;
}

QString ResolverExpressoes(const QString& Texto, const std::function<QVariant(const QString&)>& Avaliar)
{
    // Stands for RTF's escaped apostrophe (\'e9 is "é") while apostrophes are counted.
    static const QString apostrofoRtf = QStringLiteral("\\'");
    // A private-use character serves as the placeholder for the RTF escape and is swapped back
    // after evaluation.
    static const QString substituto = QString(QChar(0xE000));
    QString resultado = Texto;
    // What a value brings in is not resolved again: a value holding its own expression
    // would never end.
    qsizetype inicio = 0;
    for (;;) {
        // The search restarts after the last inserted value, so brackets inside a value stay as
        // text.
        const qsizetype abre = resultado.indexOf(QLatin1Char('['), inicio);
        if (abre < 0)
            break;
        const qsizetype fecha = resultado.indexOf(QLatin1Char(']'), abre);
        if (fecha < 0)
            break; // an unclosed bracket is text
        const QString trecho = resultado.mid(abre, fecha - abre + 1);
        // A second '[' before the closing ']' means nested brackets, and the whole result becomes
        // the marker instead of partly resolved text.
        if (trecho.indexOf(QLatin1Char('['), 1) >= 0)
            return MarcadorExpressaoAninhada;
        QString expressao = trecho;
        expressao.replace(apostrofoRtf, substituto);
        // Once RTF escapes are hidden, an odd count of apostrophes means an unclosed string
        // literal, and the whole result becomes the marker.
        if (expressao.count(QLatin1Char('\'')) % 2 != 0)
            return MarcadorApostrofo;
        // The brackets are stripped before evaluation: "[Total]" evaluates "Total". Carriage
        // returns in the value become RTF line breaks.
        QString valor = TLista::ValorParaTexto(Avaliar(expressao.mid(1, expressao.size() - 2)));
        valor.replace(substituto, apostrofoRtf);
        valor.replace(QLatin1Char('\r'), QStringLiteral("\\line "));
        // Every copy of the same bracketed text from abre onward is replaced in any letter case,
        // so repeats take the first value without being evaluated again. Text before abre is
        // untouched.
        resultado = resultado.left(abre) + resultado.mid(abre).replace(trecho, valor, Qt::CaseInsensitive);
        inicio = abre + valor.size();
    }
    return resultado;
}

QString ResolverExpressoes(const QString& Texto, const TLista& Parametros)
{
    // During a run, expressions are evaluated by the run's own context, and Parametros is not
    // used.
    if (IContextoExecucaoScript* contexto = RegistroScript::ContextoAtual())
        return ResolverExpressoes(
            Texto, [contexto](const QString& expressao) { return contexto->AvaliarExpressao(expressao); });
    // Outside a run: an engine of its own, made only when the text holds an expression.
    std::unique_ptr<TMotorScript> motor;
    TTradutorExpressao tradutor;
    const QString onde = QStringLiteral("texto com expressões");
    return ResolverExpressoes(Texto, [&](const QString& expressao) {
        // The engine and its parameter variables are set up only at the first expression, so text
        // without brackets never creates one, and later expressions reuse it.
        if (!motor) {
            motor = std::make_unique<TMotorScript>(onde);
            for (int i = 0; i < Parametros.Count(); ++i)
                motor->DefinirVariavel(Parametros.getNome(i), Parametros.Value(i));
        }
        QString js;
        try {
            js = tradutor.Traduzir(expressao);
        } catch (const ESintaxeExpressao& e) {
            // Only syntax errors are rewrapped as ERelatorio naming the expression; errors from
            // compiling or evaluating propagate as raised.
            throw ERelatorio(QStringLiteral("Erro de sintaxe em \"%1\": %2.").arg(expressao, e.Motivo));
        }
        return motor->Avaliar(motor->CompilarExpressao(js, expressao, onde));
    });
}

} // namespace FuncoesScriptKelvora
