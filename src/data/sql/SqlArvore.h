/*
 * Declares the node types that hold a parsed statement, together with the value kinds used when
 * deciding how to rewrite operands and literals. Each node derives from TNo, which carries a
 * TTipoNo tag chosen by the subclass constructor and an inclusive range of token indices. Children
 * are held through unique_ptr, so each node owns its whole subtree and the tree can only be moved,
 * not copied. TTipoSql describes a type as written and maps it to a TTipoValor, handling text and
 * date names itself and leaving every other name to the schema dictionary's declared-type mapping.
 */
#pragma once

#include "data/sql/DicionarioEsquema.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

// The syntax tree the parser builds from the client's T-SQL and the generator writes back for
// the engine. Every node knows the range of significant tokens it was read from, so that the
// generator can copy whatever it does not rewrite.
namespace DialetoInterno {

// ---------------------------------------------------------------------------------------------
// Value kinds, as far as rewriting needs them

enum class TTipoValor { Desconhecido, Nulo, Parametro, Texto, Inteiro, Decimal, Data, Binario, Logico };

// Logico counts as numeric together with Inteiro and Decimal. Desconhecido, Nulo, Parametro,
// Texto, Data and Binario do not.
inline bool Numerico(TTipoValor tipo)
{
    return tipo == TTipoValor::Inteiro || tipo == TTipoValor::Decimal || tipo == TTipoValor::Logico;
}

// DataHora maps to Data. Desconhecido, and any value the switch does not return for, gives
// Desconhecido.
inline TTipoValor TipoValorDeColuna(TTipoColuna tipo)
{
    switch (tipo) {
    case TTipoColuna::Texto:
        return TTipoValor::Texto;
    case TTipoColuna::Inteiro:
        return TTipoValor::Inteiro;
    case TTipoColuna::Decimal:
        return TTipoValor::Decimal;
    case TTipoColuna::DataHora:
        return TTipoValor::Data;
    case TTipoColuna::Binario:
        return TTipoValor::Binario;
    case TTipoColuna::Desconhecido:
        break;
    }
    return TTipoValor::Desconhecido;
}

/// A T-SQL type as written in CAST, CONVERT or CREATE TABLE.
struct TTipoSql
{
    QString Nome; ///< upper case, two words joined by a blank ("DOUBLE PRECISION")
    int Tamanho = -1; ///< VARCHAR(Tamanho), NUMERIC(Tamanho, Escala); -1 when not written
    int Escala = -1;
    bool Max = false; ///< VARCHAR(MAX)

    // Nome is compared exactly against upper-case spellings, so a lower-case name is not
    // recognised as text.
    bool EhTexto() const
    {
        static const QSet<QString> nomes = { QStringLiteral("VARCHAR"), QStringLiteral("NVARCHAR"),
            QStringLiteral("CHAR"), QStringLiteral("NCHAR"), QStringLiteral("TEXT"), QStringLiteral("NTEXT"),
            QStringLiteral("SYSNAME") };
        return nomes.contains(Nome);
    }
    bool EhData() const
    {
        static const QSet<QString> nomes = { QStringLiteral("DATETIME"), QStringLiteral("SMALLDATETIME"),
            QStringLiteral("DATETIME2"), QStringLiteral("DATE") };
        return nomes.contains(Nome);
    }
    // TIME counts as a date kind even though EhData leaves it out. Every other name gets whatever
    // value kind the schema dictionary's declared type maps to.
    TTipoValor Tipo() const
    {
        if (EhTexto())
            return TTipoValor::Texto;
        if (EhData() || Nome == QLatin1String("TIME"))
            return TTipoValor::Data;
        return TipoValorDeColuna(DicionarioEsquema::TipoDeclarado(Nome));
    }
};

// ---------------------------------------------------------------------------------------------
// Syntax tree

// clang-format off
enum class TTipoNo {
    // expressions
    Literal, Parametro, Nome, Estrela, Funcao, Cast, Convert, Case, Parenteses, Subconsulta, Exists,
    Binario, Unario, Between, In, Like, IsNull,
    // queries
    Consulta, Nucleo, Item, Fonte,
    // statements
    Insert, Update, Delete, Create, Drop, If, Set
};
// clang-format on

struct TNo
{
    // Each subclass fixes TipoNo in its constructor, so checking the tag tells which concrete type
    // a TNo* points to.
    explicit TNo(TTipoNo tipo) : TipoNo(tipo) { }
    virtual ~TNo() = default;
    TTipoNo TipoNo;
    int Inicio = 0; ///< first and last token (indices of the significant tokens)
    // Fim starts at -1, before Inicio, until Fechar or Binario sets it to the last consumed token.
    int Fim = -1;
};
using PNo = std::unique_ptr<TNo>;

struct TLiteral : TNo
{
    TLiteral() : TNo(TTipoNo::Literal) { }
};
struct TParametro : TNo
{
    TParametro() : TNo(TTipoNo::Parametro) { }
    QString Nome;
};
struct TNome : TNo
{
    TNome() : TNo(TTipoNo::Nome) { }
    QStringList Partes;
};
struct TEstrela : TNo
{
    TEstrela() : TNo(TTipoNo::Estrela) { }
    QStringList Qualificador; ///< empty for a bare "*"
};
// Nome holds the dotted parts as written. TokAbre is -1 when no parenthesis was read, as for
// CURRENT_TIMESTAMP.
struct TFuncao : TNo
{
    TFuncao() : TNo(TTipoNo::Funcao) { }
    QStringList Nome;
    std::vector<PNo> Argumentos;
    bool Estrela = false; ///< COUNT(*)
    bool Distinct = false; ///< COUNT(DISTINCT x)
    int TokAbre = -1; ///< its "("
    QString ParteData; ///< DATEADD(day, ...): "day"
};
struct TCast : TNo
{
    TCast() : TNo(TTipoNo::Cast) { }
    PNo Expressao;
    TTipoSql Tipo;
};
struct TConvert : TNo
{
    TConvert() : TNo(TTipoNo::Convert) { }
    TTipoSql Tipo;
    PNo Expressao;
    PNo Estilo;
};
// Operando is null for a searched CASE. Each entry of Quando pairs a WHEN condition with its THEN
// value, and Senao is null when there is no ELSE.
struct TCase : TNo
{
    TCase() : TNo(TTipoNo::Case) { }
    PNo Operando;
    std::vector<std::pair<PNo, PNo>> Quando;
    PNo Senao;
};
struct TParenteses : TNo
{
    TParenteses() : TNo(TTipoNo::Parenteses) { }
    PNo Expressao;
};
struct TConsulta;
// The query is held through a pointer because TConsulta is only declared, not defined, at this
// point.
struct TSubconsulta : TNo
{
    TSubconsulta() : TNo(TTipoNo::Subconsulta) { }
    std::unique_ptr<TConsulta> Consulta;
};
struct TExists : TNo
{
    TExists() : TNo(TTipoNo::Exists) { }
    std::unique_ptr<TSubconsulta> Subconsulta;
};
struct TBinario : TNo
{
    TBinario() : TNo(TTipoNo::Binario) { }
    QString Operador;
    int TokOperador = -1;
    PNo Esquerda, Direita;
};
struct TUnario : TNo
{
    TUnario() : TNo(TTipoNo::Unario) { }
    QString Operador;
    PNo Operando;
};
struct TBetween : TNo
{
    TBetween() : TNo(TTipoNo::Between) { }
    PNo Valor, Minimo, Maximo;
};
// The parser fills either Lista or Subconsulta, depending on whether SELECT follows the
// parenthesis.
struct TIn : TNo
{
    TIn() : TNo(TTipoNo::In) { }
    PNo Valor;
    std::vector<PNo> Lista;
    std::unique_ptr<TSubconsulta> Subconsulta;
};
// Escape stays null when no ESCAPE clause follows the pattern.
struct TLike : TNo
{
    TLike() : TNo(TTipoNo::Like) { }
    PNo Valor, Padrao, Escape;
    int TokLike = -1;
};
struct TIsNull : TNo
{
    TIsNull() : TNo(TTipoNo::IsNull) { }
    PNo Valor;
};

struct TItem : TNo
{
    TItem() : TNo(TTipoNo::Item) { }
    enum class TForma { Simples, Igual, As, Implicito } Forma = TForma::Simples;
    PNo Expressao;
    QString Alias;
    int TokAlias = -1;
};
struct TFonte : TNo
{
    TFonte() : TNo(TTipoNo::Fonte) { }
    enum class TTipoFonte { Tabela, Derivada, Funcao } Tipo = TTipoFonte::Tabela;
    QStringList Nome;
    int TokNomeInicio = -1;
    int TokNomeFim = -1; ///< for a function, its closing parenthesis
    std::unique_ptr<TSubconsulta> Subconsulta;
    std::vector<PNo> Argumentos;
    QString Alias;
    int TokAlias = -1;
    int TokDicaInicio = -1; ///< WITH ( NOLOCK ): dropped
    int TokDicaFim = -1;
    PNo On;
};
struct TNucleo : TNo
{
    TNucleo() : TNo(TTipoNo::Nucleo) { }
    int TokTopInicio = -1;
    int TokTopFim = -1;
    QString Limite;
    std::vector<std::unique_ptr<TItem>> Itens;
    std::vector<std::unique_ptr<TFonte>> Fontes;
    PNo Where;
    std::vector<PNo> Grupo;
    PNo Having;
};
struct TConsulta : TNo
{
    TConsulta() : TNo(TTipoNo::Consulta) { }
    std::vector<std::unique_ptr<TNucleo>> Nucleos;
    std::vector<PNo> Ordem;
};
struct TInsert : TNo
{
    TInsert() : TNo(TTipoNo::Insert) { }
    bool TemInto = false;
    std::unique_ptr<TFonte> Alvo;
    std::vector<std::unique_ptr<TNome>> Colunas;
    std::vector<std::vector<PNo>> Linhas;
    std::unique_ptr<TConsulta> Consulta;
};
struct TUpdate : TNo
{
    TUpdate() : TNo(TTipoNo::Update) { }
    std::unique_ptr<TFonte> Alvo;
    std::vector<std::pair<std::unique_ptr<TNome>, PNo>> Sets;
    PNo Where;
};
struct TDelete : TNo
{
    TDelete() : TNo(TTipoNo::Delete) { }
    bool TemFrom = false;
    std::unique_ptr<TFonte> Alvo;
    PNo Where;
};
struct TDefinicaoColuna
{
    QString Nome;
    TTipoSql Tipo;
    bool NaoNulo = false;
};
struct TCreate : TNo
{
    TCreate() : TNo(TTipoNo::Create) { }
    QString Nome; ///< as written, "#" included
    std::vector<TDefinicaoColuna> Colunas;
    bool SeNaoExiste = false;
};
struct TDrop : TNo
{
    TDrop() : TNo(TTipoNo::Drop) { }
    QString Nome;
    bool SeExiste = false;
};
struct TIf : TNo
{
    TIf() : TNo(TTipoNo::If) { }
    PNo Condicao;
    PNo Entao;
};
struct TSet : TNo
{
    TSet() : TNo(TTipoNo::Set) { }
};

} // namespace DialetoInterno
