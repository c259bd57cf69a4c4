#pragma once

#include "data/sql/SqlArvore.h"
#include "data/sql/SqlDialeto.h"
#include "data/sql/SqlTokensSignificativos.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace DialetoInterno {

// ---------------------------------------------------------------------------------------------
// Scopes for name resolution

struct TColunaVisivel
{
    QString Nome;
    TTipoValor Tipo = TTipoValor::Desconhecido;
};

struct TFonteVisivel
{
    QString Alias; ///< as written; the table's name when there is no alias
    bool TemAlias = false;
    QString Emissao; ///< how a qualifier naming this source is written
    bool Conhecida = false; ///< its columns are known
    QList<TColunaVisivel> Colunas;
};

struct TEscopo
{
    const TEscopo* Pai = nullptr;
    std::vector<TFonteVisivel> Fontes;
    QList<TColunaVisivel> Aliases; ///< select-list aliases (ORDER BY may name them)
};

// ---------------------------------------------------------------------------------------------
// Writer

/// Writes the syntax trees back as the engine's SQL: names resolved against the schema and the
/// sources in scope, every construct the engine lacks rewritten, everything else copied from
/// the original tokens.
class Gerador
{
public:
    /// `parametros` receives the parameter names; the text marks each parameter as "$k",
    /// k being its index there (see SubstituirMarcadores).
    Gerador(TMotor motor, const DicionarioEsquema& dicionario, QHash<QString, TTabelaTemporaria>& temporarias,
        const QString& sql, const std::vector<TTokenSignificativo>& tokens, QStringList& parametros)
        : m_motor(motor), m_dicionario(dicionario), m_temporarias(temporarias), m_sql(sql), m_tokens(tokens),
          m_parametros(parametros)
    {
    }

    /// The engine text of one statement; empty when the statement needs nothing here.
    QString Instrucao(const TNo* no);

private:
    /// An expression's engine text and the kind of value it gives.
    struct TResultado
    {
        QString Sql;
        TTipoValor Tipo = TTipoValor::Desconhecido;
    };
    /// Text that takes the place of the tokens Inicio..Fim.
    struct TPedaco
    {
        int Inicio;
        int Fim;
        QString Texto;
    };
    struct TColunaResolvida
    {
        QString Nome;
        TTipoValor Tipo = TTipoValor::Desconhecido;
        bool Achada = false;
    };

    TMotor m_motor;
    const DicionarioEsquema& m_dicionario;
    QHash<QString, TTabelaTemporaria>& m_temporarias; ///< lower-case name -> table
    const QString& m_sql;
    const std::vector<TTokenSignificativo>& m_tokens;
    QStringList& m_parametros;

    bool Postgres() const { return m_motor == TMotor::PostgreSQL; }
    [[noreturn]] void Falhar(const QString& oque) const { NaoSuportado(oque, m_sql); }

    // -- text assembly (SqlGerador.cpp)

    const QString& Espaco(int indice) const { return m_tokens[indice].Espaco; }
    QString TextoToken(int indice) const;
    static QString Literal(QString valor);
    /// The tokens inicio..fim as written, with the pieces given put in place of their ranges.
    QString Copiar(int inicio, int fim, std::vector<TPedaco> pedacos) const;
    /// A node's text without the blanks in front of it.
    QString SemEspaco(const QString& texto, const TNo* no) const;
    QString EntreAspas(const QString& nome) const;
    /// A name of the schema (table, view, column, function, alias of the select list).
    QString Identificador(const QString& nome) const;
    /// A table alias: left as written (unquoted, so both engines fold or ignore case alike),
    /// unless PostgreSQL reserves the word.
    QString AliasTabela(const QString& alias) const;
    /// The value of a string literal, without its quotes.
    QString LiteralTexto(const TNo* literal) const;

    // -- names (SqlGerador.cpp)

    const TFonteVisivel* FontePorQualificador(const QString& qualificador, const TEscopo* escopo) const;
    TColunaResolvida ColunaEm(const TFonteVisivel& fonte, const QString& nome) const;
    TColunaResolvida ResolverColuna(const TNome* no, const TEscopo* escopo, QString* qualificador) const;
    QString NomeColunaResolvido(const TNome* no, const TEscopo* escopo) const;

    // -- statements, queries and temporary tables (SqlGeradorInstrucoes.cpp)

    QString Consulta(const TConsulta* consulta, const TEscopo* pai, QList<TColunaVisivel>* saida);
    QString Nucleo(const TNucleo* nucleo, const TEscopo* pai, TEscopo& escopo, QList<TColunaVisivel>& saida);
    QString Item(const TItem* item, const TEscopo& escopo, QList<TColunaVisivel>& saida);
    /// A FROM source (or the target of INSERT, UPDATE, DELETE): its text and what it shows.
    QString Fonte(const TFonte* fonte, const TEscopo* pai, TFonteVisivel& visivel);
    QString NomeObjetoSemEsquema(const QStringList& partes) const;
    QString Insert(const TInsert* insert);
    QString Update(const TUpdate* update);
    QString Delete(const TDelete* del);
    /// A column of INSERT's list or UPDATE's SET, in the target's spelling.
    QString ColunaDoAlvo(const TNome* coluna, const TFonteVisivel& alvo, TTipoValor* tipo) const;
    static QString NomeTemporaria(const QString& nome);
    QString Create(const TCreate* create);
    QString Drop(const TDrop* drop) const;
    /// The only IF forms the client sends: guarding the creation or removal of a #temp table.
    QString If(const TIf* se);
    /// OBJECT_ID('tempdb..#X'): X; otherwise empty.
    QString TemporariaDeObjectId(const TNo* no) const;
    /// A subquery that gives a row when the connection's temporary table exists (OBJECT_ID's
    /// non-null), none otherwise.
    QString ExisteTemporaria(const QString& nome) const;
    QString TemporariaCanonica(const QString& nome) const;

    // -- expressions (SqlGeradorExpressoes.cpp)

    QString Condicao(const TNo* no, const TEscopo* escopo) { return Expressao(no, escopo).Sql; }
    TResultado Expressao(const TNo* no, const TEscopo* escopo);
    /// A date literal compared with a date, or stored into one, as the engine's date text.
    QString ConverterLiteralData(const TNo* no, const QString& texto) const;
    TResultado Binario(const TBinario* binario, const TEscopo* escopo);
    /// A text added to a number is converted, as the server does (and fails there when it
    /// is not a number).
    QString NumeroDeTexto(const TNo* no, const TResultado& resultado) const;
    /// On PostgreSQL a parameter concatenated to text is typed as text, which it cannot infer.
    QString TextoParametro(const TNo* no, const TResultado& resultado) const;
    TResultado Like(const TLike* like, const TEscopo* escopo);
    TResultado Case(const TCase* caso, const TEscopo* escopo);

    // -- types, CAST and CONVERT (SqlGeradorFuncoes.cpp)

    /// The engine's text type for a T-SQL text type (the server's VARCHAR without length is 30).
    int TamanhoTexto(const TTipoSql& tipo) const;
    QString TipoCast(const TTipoSql& tipo) const;
    /// The engine's column type for a T-SQL type of CREATE TABLE.
    QString TipoCreate(const TTipoSql& tipo) const;
    /// The date formats of CONVERT's styles, for strftime (SQLite) and to_char (PostgreSQL).
    static std::optional<std::pair<QString, QString>> FormatoEstilo(int estilo);
    TResultado Conversao(const TNo* no, const TTipoSql& tipo, const TNo* expressao, const TNo* estiloNo,
        const TEscopo* escopo);
    QString FnDateTruncSqlite(const QString& data) const
    {
        return QStringLiteral("FnDateTrunc(%1)").arg(data);
    }

    // -- functions (SqlGeradorFuncoes.cpp)

    /// The argument of a date function: PostgreSQL cannot type a parameter or a text there.
    QString ArgumentoData(const TNo* no, const TResultado& resultado) const;
    static QString ParteNormalizada(const QString& parte);
    void Aridade(const TFuncao* funcao, int minimo, int maximo) const;
    TResultado Funcao(const TFuncao* funcao, const TEscopo* escopo);
};

} // namespace DialetoInterno
