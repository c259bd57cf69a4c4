#include "data/sql/SqlDialeto.h"

#include "data/sql/DicionarioEsquema.h"
#include "data/sql/SqlTokenizador.h"
#include "util/Excecoes.h"
#include "util/Money.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <optional>
#include <sqlite3.h>
#include <utility>
#include <vector>

// The T-SQL the client sends is parsed into a small syntax tree (statements, queries, sources,
// expressions), the names are resolved against the schema dictionary and the FROM clauses in
// scope, and the tree is written back for the engine. Whatever the rewriter does not change is
// copied from the original text, blanks included; comments are left out. Parameters are marked
// in the generated text by their position ("$k") and turned into the engine's placeholders by
// reading that text the way the engine does, so that nothing a user typed into a literal can
// ever pass for one.
//
// Constructs rewritten, both engines unless noted:
// - "alias = expr" select items -> "expr AS alias"; aliases keep their spelling (quoted on
//   PostgreSQL, so result columns are named exactly as written);
// - schema names (tables, views, columns, functions) -> the schema's spelling, quoted on
//   PostgreSQL; "dbo." dropped; table aliases and keywords untouched;
// - ISNULL -> COALESCE; CAST/CONVERT with the target types and date styles used; VARCHAR
//   without length is VARCHAR(30), as on the server;
// - string "+" -> "||", decided from the operand types (schema columns through the aliases
//   in scope, literals, casts); an undecidable "+" is refused;
// - #Temp tables (CREATE/DROP/INSERT/DELETE/SELECT), OBJECT_ID('tempdb..#X') and the
//   "IF OBJECT_ID(...) ... DROP/CREATE TABLE" forms;
// - INSERT without INTO, DELETE without FROM; TOP n -> LIMIT n;
// - dd/mm/yyyy (and ISO) date literals compared with or stored into dates -> ISO text;
// - DATALENGTH, LEN, LEFT/RIGHT, SUBSTRING, REPLICATE, SPACE, CHARINDEX, GETDATE,
//   YEAR/MONTH/DAY, DATEPART, DATEADD, DATEDIFF, table functions written as views;
// - LIKE -> ILIKE on PostgreSQL (the server compares without letter case), with no escape
//   character, as on the server;
// - the settings batch's SET statements -> nothing.
// Anything else (an unknown function or statement, a variable, an undecidable "+") raises
// "Construção SQL não suportada (<what>): <statement>".

namespace {

// ---------------------------------------------------------------------------------------------
// Errors

[[noreturn]] void NaoSuportado(const QString& oque, const QString& sql)
{
    throw EDatabaseError(QStringLiteral("Construção SQL não suportada (%1): %2").arg(oque, sql));
}

// ---------------------------------------------------------------------------------------------
// Tokens with the blanks and comments in front of them

struct TTok
{
    TTipoToken Tipo = TTipoToken::Simbolo;
    QString Texto;  ///< exactly as written
    QString Chave;  ///< upper case (identifiers), for keyword tests
    QString Espaco; ///< blanks and comments before the token
};

/// Words that end an expression or a name (T-SQL reserved words the statements use).
const QSet<QString>& Reservadas()
{
    static const QSet<QString> palavras = [] {
        const QStringList lista =
            QString::fromLatin1(
                "SELECT FROM WHERE GROUP ORDER BY HAVING UNION ALL EXCEPT INTERSECT INNER LEFT RIGHT FULL "
                "OUTER CROSS JOIN ON AND OR NOT IN IS NULL LIKE BETWEEN EXISTS CASE WHEN THEN ELSE END AS "
                "INSERT INTO UPDATE DELETE SET VALUES CREATE DROP TABLE IF EXEC EXECUTE DISTINCT TOP ASC "
                "DESC WITH DECLARE BEGIN COMMIT ROLLBACK TRUNCATE OPTION FOR PRINT RETURN GO ESCAPE "
                "COLLATE WHILE USE ALTER GRANT REVOKE DEFAULT PERCENT")
                .split(QLatin1Char(' '));
        return QSet<QString>(lista.begin(), lista.end());
    }();
    return palavras;
}

/// PostgreSQL reserved words that T-SQL accepts as table aliases.
bool ReservadaPostgres(const QString& nome)
{
    static const QSet<QString> palavras = [] {
        const QStringList lista =
            QString::fromLatin1(
                "all analyse analyze and any array as asc asymmetric both case cast check collate column "
                "constraint create current_catalog current_date current_role current_time "
                "current_timestamp current_user default deferrable desc distinct do else end except false "
                "fetch for foreign from grant group having in initially intersect into lateral leading "
                "limit localtime localtimestamp not null offset on only or order placing primary "
                "references returning select session_user some symmetric table then to trailing true "
                "union unique user using variadic when where window with authorization binary collation "
                "concurrently cross current_schema freeze full ilike inner is isnull join left like "
                "natural notnull outer overlaps right similar tablesample verbose")
                .split(QLatin1Char(' '));
        return QSet<QString>(lista.begin(), lista.end());
    }();
    return palavras.contains(nome.toLower());
}

// ---------------------------------------------------------------------------------------------
// Value kinds, as far as rewriting needs them

enum class TTipo { Desconhecido, Nulo, Parametro, Texto, Inteiro, Decimal, Data, Binario, Logico };

bool Numerico(TTipo t)
{
    return t == TTipo::Inteiro || t == TTipo::Decimal || t == TTipo::Logico;
}

TTipo DeColuna(TTipoColuna t)
{
    switch (t) {
    case TTipoColuna::Texto: return TTipo::Texto;
    case TTipoColuna::Inteiro: return TTipo::Inteiro;
    case TTipoColuna::Decimal: return TTipo::Decimal;
    case TTipoColuna::DataHora: return TTipo::Data;
    case TTipoColuna::Binario: return TTipo::Binario;
    case TTipoColuna::Desconhecido: break;
    }
    return TTipo::Desconhecido;
}

/// A T-SQL type as written in CAST, CONVERT or CREATE TABLE.
struct TTipoSql
{
    QString Nome; ///< upper case, two words joined by a blank ("DOUBLE PRECISION")
    int A = -1;
    int B = -1;
    bool Max = false;

    bool EhTexto() const
    {
        static const QSet<QString> nomes = {QStringLiteral("VARCHAR"), QStringLiteral("NVARCHAR"),
                                            QStringLiteral("CHAR"),    QStringLiteral("NCHAR"),
                                            QStringLiteral("TEXT"),    QStringLiteral("NTEXT"),
                                            QStringLiteral("SYSNAME")};
        return nomes.contains(Nome);
    }
    bool EhData() const
    {
        static const QSet<QString> nomes = {QStringLiteral("DATETIME"), QStringLiteral("SMALLDATETIME"),
                                            QStringLiteral("DATETIME2"), QStringLiteral("DATE")};
        return nomes.contains(Nome);
    }
    TTipo Tipo() const
    {
        if (EhTexto())
            return TTipo::Texto;
        if (EhData() || Nome == QLatin1String("TIME"))
            return TTipo::Data;
        return DeColuna(DicionarioEsquema::TipoDeclarado(Nome));
    }
};

// ---------------------------------------------------------------------------------------------
// Syntax tree

// clang-format off
enum class TK {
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
    explicit TNo(TK k) : K(k) {}
    virtual ~TNo() = default;
    TK K;
    int Ini = 0; ///< first and last token (indices of the significant tokens)
    int Fim = -1;
};
using PNo = std::unique_ptr<TNo>;

struct TLiteral : TNo
{
    TLiteral() : TNo(TK::Literal) {}
};
struct TParametro : TNo
{
    TParametro() : TNo(TK::Parametro) {}
    QString Nome;
};
struct TNome : TNo
{
    TNome() : TNo(TK::Nome) {}
    QStringList Partes;
};
struct TEstrela : TNo
{
    TEstrela() : TNo(TK::Estrela) {}
    QStringList Qualificador; ///< empty for a bare "*"
};
struct TFuncao : TNo
{
    TFuncao() : TNo(TK::Funcao) {}
    QStringList Nome;
    std::vector<PNo> Args;
    bool Estrela = false;  ///< COUNT(*)
    bool Distinct = false; ///< COUNT(DISTINCT x)
    int TokAbre = -1;      ///< its "("
    QString ParteData;     ///< DATEADD(day, ...): "day"
};
struct TCast : TNo
{
    TCast() : TNo(TK::Cast) {}
    PNo Expr;
    TTipoSql Tipo;
};
struct TConvert : TNo
{
    TConvert() : TNo(TK::Convert) {}
    TTipoSql Tipo;
    PNo Expr;
    PNo Estilo;
};
struct TCase : TNo
{
    TCase() : TNo(TK::Case) {}
    PNo Operando;
    std::vector<std::pair<PNo, PNo>> Quando;
    PNo Senao;
};
struct TParenteses : TNo
{
    TParenteses() : TNo(TK::Parenteses) {}
    PNo Expr;
};
struct TConsulta;
struct TSubconsulta : TNo
{
    TSubconsulta() : TNo(TK::Subconsulta) {}
    std::unique_ptr<TConsulta> Q;
};
struct TExists : TNo
{
    TExists() : TNo(TK::Exists) {}
    std::unique_ptr<TSubconsulta> Sub;
};
struct TBinario : TNo
{
    TBinario() : TNo(TK::Binario) {}
    QString Op;
    int TokOp = -1;
    PNo A, B;
};
struct TUnario : TNo
{
    TUnario() : TNo(TK::Unario) {}
    QString Op;
    PNo A;
};
struct TBetween : TNo
{
    TBetween() : TNo(TK::Between) {}
    PNo A, B, C;
};
struct TIn : TNo
{
    TIn() : TNo(TK::In) {}
    PNo A;
    std::vector<PNo> Lista;
    std::unique_ptr<TSubconsulta> Sub;
};
struct TLike : TNo
{
    TLike() : TNo(TK::Like) {}
    PNo A, B, Escape;
    int TokLike = -1;
};
struct TIsNull : TNo
{
    TIsNull() : TNo(TK::IsNull) {}
    PNo A;
};

struct TItem : TNo
{
    TItem() : TNo(TK::Item) {}
    enum class TForma { Simples, Igual, As, Implicito } Forma = TForma::Simples;
    PNo Expr;
    QString Alias;
    int TokAlias = -1;
};
struct TFonte : TNo
{
    TFonte() : TNo(TK::Fonte) {}
    enum class TTipoFonte { Tabela, Derivada, Funcao } Tipo = TTipoFonte::Tabela;
    QStringList Nome;
    int TokNomeIni = -1;
    int TokNomeFim = -1; ///< for a function, its closing parenthesis
    std::unique_ptr<TSubconsulta> Sub;
    std::vector<PNo> Args;
    QString Alias;
    int TokAlias = -1;
    int TokDicaIni = -1; ///< WITH ( NOLOCK ): dropped
    int TokDicaFim = -1;
    PNo On;
};
struct TNucleo : TNo
{
    TNucleo() : TNo(TK::Nucleo) {}
    int TokTopIni = -1;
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
    TConsulta() : TNo(TK::Consulta) {}
    std::vector<std::unique_ptr<TNucleo>> Nucleos;
    std::vector<PNo> Ordem;
};
struct TInsert : TNo
{
    TInsert() : TNo(TK::Insert) {}
    bool TemInto = false;
    std::unique_ptr<TFonte> Alvo;
    std::vector<std::unique_ptr<TNome>> Colunas;
    std::vector<std::vector<PNo>> Linhas;
    std::unique_ptr<TConsulta> Q;
};
struct TUpdate : TNo
{
    TUpdate() : TNo(TK::Update) {}
    std::unique_ptr<TFonte> Alvo;
    std::vector<std::pair<std::unique_ptr<TNome>, PNo>> Sets;
    PNo Where;
};
struct TDelete : TNo
{
    TDelete() : TNo(TK::Delete) {}
    bool TemFrom = false;
    std::unique_ptr<TFonte> Alvo;
    PNo Where;
};
struct TColunaDef
{
    QString Nome;
    TTipoSql Tipo;
    bool NaoNulo = false;
};
struct TCreate : TNo
{
    TCreate() : TNo(TK::Create) {}
    QString Nome; ///< as written, "#" included
    std::vector<TColunaDef> Colunas;
    bool SeNaoExiste = false;
};
struct TDrop : TNo
{
    TDrop() : TNo(TK::Drop) {}
    QString Nome;
    bool SeExiste = false;
};
struct TIf : TNo
{
    TIf() : TNo(TK::If) {}
    PNo Cond;
    PNo Entao;
};
struct TSet : TNo
{
    TSet() : TNo(TK::Set) {}
};

// ---------------------------------------------------------------------------------------------
// Parser

class Analisador
{
public:
    Analisador(const QString& sql, const std::vector<TTok>& tokens) : m_sql(sql), t(tokens) {}

    std::vector<PNo> Instrucoes()
    {
        std::vector<PNo> lista;
        while (p < Total()) {
            if (Simbolo(";")) {
                ++p;
                continue;
            }
            lista.push_back(Instrucao());
        }
        return lista;
    }

private:
    const QString& m_sql;
    const std::vector<TTok>& t;
    int p = 0;

    int Total() const { return int(t.size()); }
    bool Palavra(const char* kw, int d = 0) const
    {
        const int i = p + d;
        return i < Total() && t[i].Tipo == TTipoToken::Identificador && t[i].Chave == QLatin1String(kw);
    }
    bool Simbolo(const char* s, int d = 0) const
    {
        const int i = p + d;
        return i < Total() && t[i].Tipo == TTipoToken::Simbolo && t[i].Texto == QLatin1String(s);
    }
    bool Tipo(TTipoToken tipo, int d = 0) const
    {
        const int i = p + d;
        return i < Total() && t[i].Tipo == tipo;
    }
    /// A name that may be an alias: a plain non-reserved identifier or a [bracketed] one.
    bool NomeLivre(int d = 0) const
    {
        const int i = p + d;
        if (i >= Total())
            return false;
        if (t[i].Tipo == TTipoToken::IdentificadorDelimitado)
            return true;
        return t[i].Tipo == TTipoToken::Identificador && !Reservadas().contains(t[i].Chave) &&
               !t[i].Texto.startsWith(QLatin1Char('#'));
    }
    QString Valor(int i) const
    {
        if (t[i].Tipo == TTipoToken::IdentificadorDelimitado) {
            QString v = t[i].Texto.mid(1, t[i].Texto.size() - 2);
            return v.replace(QStringLiteral("]]"), QStringLiteral("]"));
        }
        if (t[i].Tipo == TTipoToken::Texto) {
            QString v = t[i].Texto;
            if (v.startsWith(QLatin1Char('N')) || v.startsWith(QLatin1Char('n')))
                v = v.mid(1);
            const QChar aspa = v.front();
            v = v.mid(1, v.size() - 2);
            return v.replace(QString(2, aspa), QString(aspa));
        }
        return t[i].Texto;
    }

    [[noreturn]] void ErroSintaxe() const
    {
        const QString perto = p < Total() ? t[p].Texto : QStringLiteral("fim do texto");
        NaoSuportado(QStringLiteral("sintaxe inválida perto de '%1'").arg(perto), m_sql);
    }
    void EsperarPalavra(const char* kw)
    {
        if (!Palavra(kw))
            ErroSintaxe();
        ++p;
    }
    void EsperarSimbolo(const char* s)
    {
        if (!Simbolo(s))
            ErroSintaxe();
        ++p;
    }
    bool AceitarPalavra(const char* kw)
    {
        if (!Palavra(kw))
            return false;
        ++p;
        return true;
    }
    bool AceitarSimbolo(const char* s)
    {
        if (!Simbolo(s))
            return false;
        ++p;
        return true;
    }

    template <class T>
    std::unique_ptr<T> Novo(int ini)
    {
        auto no = std::make_unique<T>();
        no->Ini = ini;
        return no;
    }
    template <class T>
    T* Fechar(T* no)
    {
        no->Fim = p - 1;
        return no;
    }

    // -- statements

    PNo Instrucao()
    {
        if (Palavra("SELECT") || (Simbolo("(") && Palavra("SELECT", 1)))
            return Consulta();
        if (Palavra("INSERT"))
            return Insert();
        if (Palavra("UPDATE"))
            return Update();
        if (Palavra("DELETE"))
            return Delete();
        if (Palavra("CREATE"))
            return Create();
        if (Palavra("DROP"))
            return Drop();
        if (Palavra("IF"))
            return If();
        if (Palavra("SET"))
            return Set();
        if (p < Total() && t[p].Tipo == TTipoToken::Identificador)
            NaoSuportado(QStringLiteral("instrução %1").arg(t[p].Chave), m_sql);
        ErroSintaxe();
    }

    PNo Set()
    {
        auto no = Novo<TSet>(p);
        ++p;
        if (!Tipo(TTipoToken::Identificador))
            ErroSintaxe();
        const QString opcao = t[p].Chave;
        ++p;
        if (!(Tipo(TTipoToken::Identificador) || Tipo(TTipoToken::Texto) || Tipo(TTipoToken::Numero)))
            ErroSintaxe();
        const QString valor = Valor(p).toUpper();
        ++p;
        // The settings batch fixes what the engines here always do; any other value would
        // change how the statements read, so it is refused.
        bool aceito = false;
        if (opcao == QLatin1String("QUOTED_IDENTIFIER"))
            aceito = valor == QLatin1String("OFF");
        else if (opcao == QLatin1String("DATEFORMAT"))
            aceito = valor == QLatin1String("DMY");
        else if (opcao == QLatin1String("CONCAT_NULL_YIELDS_NULL") || opcao == QLatin1String("ANSI_NULLS") ||
                 opcao == QLatin1String("ANSI_WARNINGS") || opcao == QLatin1String("ANSI_PADDING"))
            aceito = valor == QLatin1String("ON");
        else if (opcao == QLatin1String("LANGUAGE") || opcao == QLatin1String("NOCOUNT") ||
                 opcao == QLatin1String("ARITHABORT") || opcao == QLatin1String("XACT_ABORT"))
            aceito = true;
        if (!aceito)
            NaoSuportado(QStringLiteral("SET %1 %2").arg(opcao, valor), m_sql);
        Fechar(no.get());
        return no;
    }

    PNo Insert()
    {
        auto no = Novo<TInsert>(p);
        ++p;
        no->TemInto = AceitarPalavra("INTO");
        no->Alvo = FonteTabela(false);
        if (Simbolo("(") && !Palavra("SELECT", 1)) {
            ++p;
            do {
                no->Colunas.push_back(NomeSimples());
            } while (AceitarSimbolo(","));
            EsperarSimbolo(")");
        }
        if (AceitarPalavra("VALUES")) {
            do {
                EsperarSimbolo("(");
                std::vector<PNo> linha;
                do {
                    linha.push_back(Expressao());
                } while (AceitarSimbolo(","));
                EsperarSimbolo(")");
                no->Linhas.push_back(std::move(linha));
            } while (AceitarSimbolo(","));
        } else if (Palavra("SELECT") || (Simbolo("(") && Palavra("SELECT", 1))) {
            no->Q = Consulta();
        } else if (Palavra("DEFAULT") && Palavra("VALUES", 1)) {
            p += 2;
        } else if (Palavra("EXEC") || Palavra("EXECUTE")) {
            NaoSuportado(QStringLiteral("INSERT ... EXEC"), m_sql);
        } else {
            ErroSintaxe();
        }
        Fechar(no.get());
        return no;
    }

    PNo Update()
    {
        auto no = Novo<TUpdate>(p);
        ++p;
        no->Alvo = FonteTabela(false);
        EsperarPalavra("SET");
        do {
            auto coluna = NomeSimples();
            if (coluna->Partes.size() > 1)
                NaoSuportado(QStringLiteral("UPDATE com coluna qualificada"), m_sql);
            EsperarSimbolo("=");
            no->Sets.emplace_back(std::move(coluna), Expressao());
        } while (AceitarSimbolo(","));
        if (Palavra("FROM"))
            NaoSuportado(QStringLiteral("UPDATE ... FROM"), m_sql);
        if (AceitarPalavra("WHERE"))
            no->Where = Expressao();
        Fechar(no.get());
        return no;
    }

    PNo Delete()
    {
        auto no = Novo<TDelete>(p);
        ++p;
        no->TemFrom = AceitarPalavra("FROM");
        no->Alvo = FonteTabela(false);
        if (Palavra("FROM"))
            NaoSuportado(QStringLiteral("DELETE ... FROM com junção"), m_sql);
        if (AceitarPalavra("WHERE"))
            no->Where = Expressao();
        Fechar(no.get());
        return no;
    }

    PNo Create()
    {
        auto no = Novo<TCreate>(p);
        ++p;
        if (!AceitarPalavra("TABLE"))
            NaoSuportado(QStringLiteral("CREATE %1").arg(p < Total() ? t[p].Chave : QString()), m_sql);
        if (!Tipo(TTipoToken::Identificador))
            ErroSintaxe();
        no->Nome = t[p].Texto;
        ++p;
        EsperarSimbolo("(");
        do {
            if (!(Tipo(TTipoToken::Identificador) || Tipo(TTipoToken::IdentificadorDelimitado)))
                NaoSuportado(QStringLiteral("restrição em CREATE TABLE"), m_sql);
            if (Tipo(TTipoToken::Identificador) && Reservadas().contains(t[p].Chave))
                ErroSintaxe();
            TColunaDef coluna;
            coluna.Nome = Valor(p);
            ++p;
            coluna.Tipo = TipoSql();
            if (AceitarPalavra("NOT")) {
                EsperarPalavra("NULL");
                coluna.NaoNulo = true;
            } else {
                AceitarPalavra("NULL");
            }
            if (!Simbolo(",") && !Simbolo(")"))
                NaoSuportado(QStringLiteral("definição de coluna em CREATE TABLE"), m_sql);
            no->Colunas.push_back(coluna);
        } while (AceitarSimbolo(","));
        EsperarSimbolo(")");
        Fechar(no.get());
        return no;
    }

    PNo Drop()
    {
        auto no = Novo<TDrop>(p);
        ++p;
        if (!AceitarPalavra("TABLE"))
            NaoSuportado(QStringLiteral("DROP %1").arg(p < Total() ? t[p].Chave : QString()), m_sql);
        if (Palavra("IF") && Palavra("EXISTS", 1)) {
            p += 2;
            no->SeExiste = true;
        }
        if (!Tipo(TTipoToken::Identificador))
            ErroSintaxe();
        no->Nome = t[p].Texto;
        ++p;
        Fechar(no.get());
        return no;
    }

    PNo If()
    {
        auto no = Novo<TIf>(p);
        ++p;
        no->Cond = Expressao();
        if (AceitarPalavra("BEGIN"))
            NaoSuportado(QStringLiteral("IF ... BEGIN ... END"), m_sql);
        no->Entao = Instrucao();
        if (Palavra("ELSE"))
            NaoSuportado(QStringLiteral("IF ... ELSE"), m_sql);
        Fechar(no.get());
        return no;
    }

    // -- queries

    std::unique_ptr<TConsulta> Consulta()
    {
        auto no = Novo<TConsulta>(p);
        if (Simbolo("("))
            NaoSuportado(QStringLiteral("consulta entre parênteses"), m_sql);
        no->Nucleos.push_back(Nucleo());
        while (Palavra("UNION") || Palavra("EXCEPT") || Palavra("INTERSECT")) {
            ++p;
            AceitarPalavra("ALL");
            no->Nucleos.push_back(Nucleo());
        }
        if (AceitarPalavra("ORDER")) {
            EsperarPalavra("BY");
            do {
                no->Ordem.push_back(Expressao());
                if (!AceitarPalavra("ASC"))
                    AceitarPalavra("DESC");
            } while (AceitarSimbolo(","));
        }
        Fechar(no.get());
        return no;
    }

    std::unique_ptr<TNucleo> Nucleo()
    {
        auto no = Novo<TNucleo>(p);
        EsperarPalavra("SELECT");
        if (!AceitarPalavra("DISTINCT"))
            AceitarPalavra("ALL");
        if (Palavra("TOP")) {
            no->TokTopIni = p;
            ++p;
            const bool parenteses = AceitarSimbolo("(");
            if (!Tipo(TTipoToken::Numero))
                NaoSuportado(QStringLiteral("TOP com expressão"), m_sql);
            no->Limite = t[p].Texto;
            ++p;
            if (parenteses)
                EsperarSimbolo(")");
            if (Palavra("PERCENT") || (Palavra("WITH") && Palavra("TIES", 1)))
                NaoSuportado(QStringLiteral("TOP %1").arg(t[p].Chave), m_sql);
            no->TokTopFim = p - 1;
        }
        do {
            no->Itens.push_back(Item());
        } while (AceitarSimbolo(","));
        if (Palavra("INTO"))
            NaoSuportado(QStringLiteral("SELECT ... INTO"), m_sql);
        if (AceitarPalavra("FROM")) {
            do {
                no->Fontes.push_back(Fonte());
                while (true) {
                    const int ini = p;
                    if (Palavra("INNER") || Palavra("CROSS"))
                        ++p;
                    else if (Palavra("LEFT") || Palavra("RIGHT") || Palavra("FULL")) {
                        ++p;
                        AceitarPalavra("OUTER");
                    }
                    if (!Palavra("JOIN")) {
                        p = ini;
                        break;
                    }
                    const bool cruzada = Palavra("CROSS", ini - p);
                    ++p;
                    no->Fontes.push_back(Fonte());
                    if (!cruzada) {
                        EsperarPalavra("ON");
                        no->Fontes.back()->On = Expressao();
                    }
                }
            } while (AceitarSimbolo(","));
        }
        if (AceitarPalavra("WHERE"))
            no->Where = Expressao();
        if (AceitarPalavra("GROUP")) {
            EsperarPalavra("BY");
            do {
                no->Grupo.push_back(Expressao());
            } while (AceitarSimbolo(","));
        }
        if (AceitarPalavra("HAVING"))
            no->Having = Expressao();
        Fechar(no.get());
        return no;
    }

    std::unique_ptr<TItem> Item()
    {
        auto no = Novo<TItem>(p);
        if ((NomeLivre() || Tipo(TTipoToken::Texto)) && Simbolo("=", 1)) {
            no->Forma = TItem::TForma::Igual;
            no->Alias = Valor(p);
            no->TokAlias = p;
            p += 2;
            no->Expr = Expressao();
        } else if (Tipo(TTipoToken::Variavel) && Simbolo("=", 1)) {
            NaoSuportado(QStringLiteral("atribuição a variável"), m_sql);
        } else {
            no->Expr = Expressao();
            if (AceitarPalavra("AS")) {
                if (!(NomeLivre() || Tipo(TTipoToken::Texto)))
                    ErroSintaxe();
                no->Forma = TItem::TForma::As;
                no->Alias = Valor(p);
                no->TokAlias = p++;
            } else if (NomeLivre() || Tipo(TTipoToken::Texto)) {
                no->Forma = TItem::TForma::Implicito;
                no->Alias = Valor(p);
                no->TokAlias = p++;
            }
        }
        Fechar(no.get());
        return no;
    }

    std::unique_ptr<TFonte> Fonte()
    {
        if (Simbolo("(")) {
            auto no = Novo<TFonte>(p);
            if (!Palavra("SELECT", 1))
                NaoSuportado(QStringLiteral("junção entre parênteses"), m_sql);
            no->Tipo = TFonte::TTipoFonte::Derivada;
            no->Sub = Subconsulta();
            Alias(no.get(), true);
            Fechar(no.get());
            return no;
        }
        return FonteTabela(true);
    }

    /// A table, view, #temp table or (in FROM) table function, with its alias and hints.
    std::unique_ptr<TFonte> FonteTabela(bool daConsulta)
    {
        auto no = Novo<TFonte>(p);
        no->TokNomeIni = p;
        no->Nome = Cadeia();
        no->TokNomeFim = p - 1;
        if (daConsulta && Simbolo("(")) {
            ++p;
            no->Tipo = TFonte::TTipoFonte::Funcao;
            if (!Simbolo(")")) {
                do {
                    no->Args.push_back(Expressao());
                } while (AceitarSimbolo(","));
            }
            EsperarSimbolo(")");
            no->TokNomeFim = p - 1;
        }
        if (daConsulta)
            Alias(no.get(), false);
        if (Palavra("WITH") && Simbolo("(", 1)) {
            no->TokDicaIni = p;
            p += 2;
            while (p < Total() && !Simbolo(")"))
                ++p;
            EsperarSimbolo(")");
            no->TokDicaFim = p - 1;
        }
        Fechar(no.get());
        return no;
    }

    void Alias(TFonte* no, bool obrigatorio)
    {
        const bool comAs = AceitarPalavra("AS");
        if (NomeLivre()) {
            no->Alias = Valor(p);
            no->TokAlias = p++;
        } else if (comAs || obrigatorio) {
            ErroSintaxe();
        }
    }

    /// a, a.b, a.b.c (the names of a table or column).
    QStringList Cadeia()
    {
        QStringList partes;
        while (true) {
            if (!(Tipo(TTipoToken::Identificador) || Tipo(TTipoToken::IdentificadorDelimitado)))
                ErroSintaxe();
            if (Tipo(TTipoToken::Identificador) && Reservadas().contains(t[p].Chave))
                ErroSintaxe();
            partes.append(Valor(p));
            ++p;
            if (!(Simbolo(".") &&
                  (Tipo(TTipoToken::Identificador, 1) || Tipo(TTipoToken::IdentificadorDelimitado, 1))))
                break;
            ++p;
        }
        return partes;
    }

    std::unique_ptr<TNome> NomeSimples()
    {
        auto no = Novo<TNome>(p);
        no->Partes = Cadeia();
        Fechar(no.get());
        return no;
    }

    std::unique_ptr<TSubconsulta> Subconsulta()
    {
        auto no = Novo<TSubconsulta>(p);
        EsperarSimbolo("(");
        no->Q = Consulta();
        EsperarSimbolo(")");
        Fechar(no.get());
        return no;
    }

    TTipoSql TipoSql()
    {
        TTipoSql tipo;
        if (!Tipo(TTipoToken::Identificador))
            ErroSintaxe();
        tipo.Nome = t[p].Chave;
        ++p;
        if ((tipo.Nome == QLatin1String("DOUBLE") && Palavra("PRECISION")) ||
            ((tipo.Nome == QLatin1String("CHARACTER") || tipo.Nome == QLatin1String("CHAR")) &&
             Palavra("VARYING"))) {
            tipo.Nome += QLatin1Char(' ') + t[p].Chave;
            ++p;
        }
        if (AceitarSimbolo("(")) {
            if (AceitarPalavra("MAX")) {
                tipo.Max = true;
            } else {
                if (!Tipo(TTipoToken::Numero))
                    ErroSintaxe();
                tipo.A = t[p++].Texto.toInt();
                if (AceitarSimbolo(",")) {
                    if (!Tipo(TTipoToken::Numero))
                        ErroSintaxe();
                    tipo.B = t[p++].Texto.toInt();
                }
            }
            EsperarSimbolo(")");
        }
        return tipo;
    }

    // -- expressions

    PNo Expressao() { return Ou(); }

    PNo Binario(PNo a, int tokOp, QString op, PNo b)
    {
        auto no = Novo<TBinario>(a->Ini);
        no->Op = std::move(op);
        no->TokOp = tokOp;
        no->A = std::move(a);
        no->B = std::move(b);
        no->Fim = no->B->Fim;
        return no;
    }

    PNo Ou()
    {
        PNo a = E();
        while (Palavra("OR")) {
            const int op = p++;
            a = Binario(std::move(a), op, QStringLiteral("OR"), E());
        }
        return a;
    }

    PNo E()
    {
        PNo a = Nao();
        while (Palavra("AND")) {
            const int op = p++;
            a = Binario(std::move(a), op, QStringLiteral("AND"), Nao());
        }
        return a;
    }

    PNo Nao()
    {
        if (Palavra("NOT")) {
            auto no = Novo<TUnario>(p);
            no->Op = QStringLiteral("NOT");
            ++p;
            no->A = Nao();
            Fechar(no.get());
            return no;
        }
        return Predicado();
    }

    PNo Predicado()
    {
        PNo a = Aditivo();
        static const char* const comparacoes[] = {"=", "<>", "!=", "<", ">", "<=", ">=", "!<", "!>"};
        for (const char* c : comparacoes) {
            if (Simbolo(c)) {
                const int op = p++;
                if (Palavra("ALL") || Palavra("ANY") || Palavra("SOME"))
                    NaoSuportado(QStringLiteral("comparação com %1").arg(t[p].Chave), m_sql);
                return Binario(std::move(a), op, QString::fromLatin1(c), Aditivo());
            }
        }
        const int ini = a->Ini;
        const bool nao = Palavra("NOT") && (Palavra("BETWEEN", 1) || Palavra("IN", 1) || Palavra("LIKE", 1));
        if (nao)
            ++p;
        if (AceitarPalavra("BETWEEN")) {
            auto no = Novo<TBetween>(ini);
            no->A = std::move(a);
            no->B = Aditivo();
            EsperarPalavra("AND");
            no->C = Aditivo();
            Fechar(no.get());
            return no;
        }
        if (AceitarPalavra("IN")) {
            auto no = Novo<TIn>(ini);
            no->A = std::move(a);
            if (Simbolo("(") && Palavra("SELECT", 1)) {
                no->Sub = Subconsulta();
            } else {
                EsperarSimbolo("(");
                do {
                    no->Lista.push_back(Expressao());
                } while (AceitarSimbolo(","));
                EsperarSimbolo(")");
            }
            Fechar(no.get());
            return no;
        }
        if (Palavra("LIKE")) {
            auto no = Novo<TLike>(ini);
            no->TokLike = p++;
            no->A = std::move(a);
            no->B = Aditivo();
            if (AceitarPalavra("ESCAPE"))
                no->Escape = Aditivo();
            Fechar(no.get());
            return no;
        }
        if (nao)
            ErroSintaxe();
        if (Palavra("IS")) {
            auto no = Novo<TIsNull>(ini);
            ++p;
            AceitarPalavra("NOT");
            EsperarPalavra("NULL");
            no->A = std::move(a);
            Fechar(no.get());
            return no;
        }
        return a;
    }

    PNo Aditivo()
    {
        PNo a = Multiplicativo();
        while (Simbolo("+") || Simbolo("-") || Simbolo("&") || Simbolo("|") || Simbolo("^") ||
               Simbolo("||")) {
            const int op = p++;
            a = Binario(std::move(a), op, t[op].Texto, Multiplicativo());
        }
        return a;
    }

    PNo Multiplicativo()
    {
        PNo a = Unario();
        while (Simbolo("*") || Simbolo("/") || Simbolo("%")) {
            const int op = p++;
            a = Binario(std::move(a), op, t[op].Texto, Unario());
        }
        return a;
    }

    PNo Unario()
    {
        if (Simbolo("-") || Simbolo("+") || Simbolo("~")) {
            auto no = Novo<TUnario>(p);
            no->Op = t[p].Texto;
            ++p;
            no->A = Unario();
            Fechar(no.get());
            return no;
        }
        return Primario();
    }

    PNo Primario()
    {
        if (p >= Total())
            ErroSintaxe();
        const TTok& k = t[p];
        if (k.Tipo == TTipoToken::Numero || k.Tipo == TTipoToken::Texto || Palavra("NULL")) {
            auto no = Novo<TLiteral>(p);
            ++p;
            Fechar(no.get());
            return no;
        }
        if (k.Tipo == TTipoToken::Parametro) {
            auto no = Novo<TParametro>(p);
            no->Nome = k.Texto.mid(1);
            ++p;
            Fechar(no.get());
            return no;
        }
        if (k.Tipo == TTipoToken::Variavel)
            NaoSuportado(QStringLiteral("variável %1").arg(k.Texto), m_sql);
        if (Simbolo("(")) {
            if (Palavra("SELECT", 1))
                return Subconsulta();
            auto no = Novo<TParenteses>(p);
            ++p;
            no->Expr = Expressao();
            EsperarSimbolo(")");
            Fechar(no.get());
            return no;
        }
        if (Simbolo("*")) {
            auto no = Novo<TEstrela>(p);
            ++p;
            Fechar(no.get());
            return no;
        }
        if (Palavra("CASE"))
            return Case();
        if (Palavra("CAST") && Simbolo("(", 1)) {
            auto no = Novo<TCast>(p);
            p += 2;
            no->Expr = Expressao();
            EsperarPalavra("AS");
            no->Tipo = TipoSql();
            EsperarSimbolo(")");
            Fechar(no.get());
            return no;
        }
        if (Palavra("CONVERT") && Simbolo("(", 1)) {
            auto no = Novo<TConvert>(p);
            p += 2;
            no->Tipo = TipoSql();
            EsperarSimbolo(",");
            no->Expr = Expressao();
            if (AceitarSimbolo(","))
                no->Estilo = Expressao();
            EsperarSimbolo(")");
            Fechar(no.get());
            return no;
        }
        if (Palavra("EXISTS")) {
            auto no = Novo<TExists>(p);
            ++p;
            no->Sub = Subconsulta();
            Fechar(no.get());
            return no;
        }
        if (Palavra("CURRENT_TIMESTAMP")) {
            auto no = Novo<TFuncao>(p);
            no->Nome = QStringList{QStringLiteral("GETDATE")};
            ++p;
            Fechar(no.get());
            return no;
        }
        // LEFT( and RIGHT( are functions even though LEFT and RIGHT are join keywords.
        if ((Palavra("LEFT") || Palavra("RIGHT")) && Simbolo("(", 1)) {
            auto no = Novo<TFuncao>(p);
            no->Nome = QStringList{k.Texto};
            ++p;
            ArgumentosFuncao(no.get());
            Fechar(no.get());
            return no;
        }
        if (k.Tipo != TTipoToken::Identificador && k.Tipo != TTipoToken::IdentificadorDelimitado)
            ErroSintaxe();
        if (k.Tipo == TTipoToken::Identificador && Reservadas().contains(k.Chave))
            ErroSintaxe();
        const int ini = p;
        QStringList partes;
        while (true) {
            if (!(Tipo(TTipoToken::Identificador) || Tipo(TTipoToken::IdentificadorDelimitado)))
                ErroSintaxe();
            partes.append(Valor(p));
            ++p;
            if (Simbolo(".") && Simbolo("*", 1)) {
                auto no = Novo<TEstrela>(ini);
                no->Qualificador = partes;
                p += 2;
                Fechar(no.get());
                return no;
            }
            if (!Simbolo("."))
                break;
            ++p;
        }
        if (Simbolo("(")) {
            auto no = Novo<TFuncao>(ini);
            no->Nome = partes;
            ArgumentosFuncao(no.get());
            Fechar(no.get());
            return no;
        }
        auto no = Novo<TNome>(ini);
        no->Partes = partes;
        Fechar(no.get());
        return no;
    }

    void ArgumentosFuncao(TFuncao* no)
    {
        no->TokAbre = p;
        EsperarSimbolo("(");
        const QString nome = no->Nome.back().toUpper();
        if (nome == QLatin1String("DATEADD") || nome == QLatin1String("DATEDIFF") ||
            nome == QLatin1String("DATEPART") || nome == QLatin1String("DATENAME")) {
            if (!Tipo(TTipoToken::Identificador))
                ErroSintaxe();
            no->ParteData = t[p].Texto.toLower();
            ++p;
            if (!Simbolo(")"))
                EsperarSimbolo(",");
        }
        if (AceitarSimbolo(")"))
            return;
        if (Simbolo("*") && Simbolo(")", 1)) {
            no->Estrela = true;
            p += 2;
            return;
        }
        if (AceitarPalavra("DISTINCT"))
            no->Distinct = true;
        do {
            no->Args.push_back(Expressao());
        } while (AceitarSimbolo(","));
        EsperarSimbolo(")");
    }

    PNo Case()
    {
        auto no = Novo<TCase>(p);
        ++p;
        if (!Palavra("WHEN"))
            no->Operando = Expressao();
        while (AceitarPalavra("WHEN")) {
            PNo quando = Expressao();
            EsperarPalavra("THEN");
            no->Quando.emplace_back(std::move(quando), Expressao());
        }
        if (no->Quando.empty())
            ErroSintaxe();
        if (AceitarPalavra("ELSE"))
            no->Senao = Expressao();
        EsperarPalavra("END");
        Fechar(no.get());
        return no;
    }
};

// ---------------------------------------------------------------------------------------------
// Dates written as text

/// A date literal the server would read as a date: dd/mm/yyyy (the connection's DATEFORMAT
/// dmy), yyyy-mm-dd, yyyymmdd, each with an optional time. Gives "yyyy-MM-dd HH:mm:ss".
std::optional<QString> DataDeTexto(const QString& texto)
{
    static const QRegularExpression dmy(
        QStringLiteral("^\\s*(\\d{1,2})[/.-](\\d{1,2})[/"
                       ".-](\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.\\d{1,3})?)?)?\\s*$"));
    static const QRegularExpression ymd(
        QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ "
                       "T](\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.\\d{1,3})?)?)?\\s*$"));
    static const QRegularExpression compacta(QStringLiteral(
        "^\\s*(\\d{4})(\\d{2})(\\d{2})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.\\d{1,3})?)?)?\\s*$"));
    int dia = 0;
    int mes = 0;
    int ano = 0;
    QRegularExpressionMatch m = dmy.match(texto);
    if (m.hasMatch()) {
        dia = m.captured(1).toInt();
        mes = m.captured(2).toInt();
        ano = m.captured(3).toInt();
    } else {
        m = ymd.match(texto);
        if (!m.hasMatch())
            m = compacta.match(texto);
        if (!m.hasMatch())
            return std::nullopt;
        ano = m.captured(1).toInt();
        mes = m.captured(2).toInt();
        dia = m.captured(3).toInt();
    }
    const QDate data(ano, mes, dia);
    const QTime hora(m.captured(4).isEmpty() ? 0 : m.captured(4).toInt(),
                     m.captured(5).isEmpty() ? 0 : m.captured(5).toInt(),
                     m.captured(6).isEmpty() ? 0 : m.captured(6).toInt());
    if (!data.isValid() || !hora.isValid())
        return std::nullopt;
    return data.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
           hora.toString(QStringLiteral("HH:mm:ss"));
}

// ---------------------------------------------------------------------------------------------
// Scopes for name resolution

struct TColunaVisivel
{
    QString Nome;
    TTipo Tipo = TTipo::Desconhecido;
};

struct TFonteVisivel
{
    QString Alias; ///< as written; the table's name when there is no alias
    bool TemAlias = false;
    QString Emissao;        ///< how a qualifier naming this source is written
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

class Gerador
{
public:
    /// `parametros` receives the parameter names; the text marks each parameter as "$k",
    /// k being its index there (see Finalizar).
    Gerador(TMotor motor, const DicionarioEsquema& dicionario,
            QHash<QString, TTabelaTemporaria>& temporarias, const QString& sql,
            const std::vector<TTok>& tokens, QStringList& parametros)
        : m_motor(motor), m_dic(dicionario), m_temps(temporarias), m_sql(sql), t(tokens),
          m_parametros(parametros)
    {
    }

    /// The engine text of one statement; empty when the statement needs nothing here.
    QString Instrucao(const TNo* no)
    {
        switch (no->K) {
        case TK::Consulta: return Consulta(static_cast<const TConsulta*>(no), nullptr, nullptr);
        case TK::Insert: return Insert(static_cast<const TInsert*>(no));
        case TK::Update: return Update(static_cast<const TUpdate*>(no));
        case TK::Delete: return Delete(static_cast<const TDelete*>(no));
        case TK::Create: return Create(static_cast<const TCreate*>(no));
        case TK::Drop: return Drop(static_cast<const TDrop*>(no));
        case TK::If: return If(static_cast<const TIf*>(no));
        case TK::Set: return QString();
        default: break;
        }
        NaoSuportado(QStringLiteral("instrução"), m_sql);
    }

private:
    struct TRes
    {
        QString Sql;
        TTipo Tipo = TTipo::Desconhecido;
    };
    struct TPedaco
    {
        int Ini;
        int Fim;
        QString Texto;
    };

    TMotor m_motor;
    const DicionarioEsquema& m_dic;
    QHash<QString, TTabelaTemporaria>& m_temps;
    const QString& m_sql;
    const std::vector<TTok>& t;
    QStringList& m_parametros;

    bool Pg() const { return m_motor == TMotor::PostgreSQL; }

    // -- text assembly

    const QString& Espaco(int i) const { return t[i].Espaco; }

    QString TextoToken(int i) const
    {
        const TTok& k = t[i];
        if (k.Tipo != TTipoToken::Texto)
            return k.Texto;
        QString v = k.Texto;
        if (v.startsWith(QLatin1Char('N')) || v.startsWith(QLatin1Char('n')))
            v = v.mid(1);
        if (v.startsWith(QLatin1Char('\'')))
            return v;
        // "text" under QUOTED_IDENTIFIER OFF is a string.
        v = v.mid(1, v.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        return Literal(v);
    }

    static QString Literal(QString valor)
    {
        return QLatin1Char('\'') + valor.replace(QLatin1Char('\''), QStringLiteral("''")) +
               QLatin1Char('\'');
    }

    /// The tokens ini..fim as written, with the pieces given put in place of their ranges.
    QString Copiar(int ini, int fim, std::vector<TPedaco> pedacos) const
    {
        std::sort(pedacos.begin(), pedacos.end(),
                  [](const TPedaco& a, const TPedaco& b) { return a.Ini < b.Ini; });
        QString r;
        size_t k = 0;
        int i = ini;
        while (i <= fim) {
            while (k < pedacos.size() && pedacos[k].Ini < i)
                ++k;
            if (k < pedacos.size() && pedacos[k].Ini == i) {
                r += pedacos[k].Texto;
                i = pedacos[k].Fim + 1;
                ++k;
                continue;
            }
            r += Espaco(i);
            r += TextoToken(i);
            ++i;
        }
        return r;
    }

    /// A node's text without the blanks in front of it.
    QString SemEspaco(const QString& texto, const TNo* no) const
    {
        return texto.mid(Espaco(no->Ini).size());
    }

    QString Quote(const QString& nome) const
    {
        return QLatin1Char('"') + QString(nome).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
               QLatin1Char('"');
    }

    /// A name of the schema (table, view, column, function, alias of the select list).
    QString Ident(const QString& nome) const
    {
        if (Pg())
            return Quote(nome);
        static const QRegularExpression simples(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        const QByteArray utf8 = nome.toUtf8();
        if (simples.match(nome).hasMatch() && !sqlite3_keyword_check(utf8.constData(), int(utf8.size())))
            return nome;
        return Quote(nome);
    }

    /// A table alias: left as written (unquoted, so both engines fold or ignore case alike),
    /// unless PostgreSQL reserves the word.
    QString AliasTabela(const QString& alias) const
    {
        if (Pg() && ReservadaPostgres(alias))
            return Quote(alias.toLower());
        static const QRegularExpression simples(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        if (!simples.match(alias).hasMatch())
            return Quote(Pg() ? alias.toLower() : alias);
        return alias;
    }

    [[noreturn]] void Falhar(const QString& oque) const { NaoSuportado(oque, m_sql); }

    // -- statements

    QString Consulta(const TConsulta* q, const TEscopo* pai, QList<TColunaVisivel>* saida)
    {
        std::vector<TPedaco> pedacos;
        TEscopo primeiro;
        QString limite;
        for (size_t i = 0; i < q->Nucleos.size(); ++i) {
            const TNucleo* n = q->Nucleos[i].get();
            TEscopo escopo;
            QList<TColunaVisivel> colunas;
            QString texto = Nucleo(n, pai, escopo, colunas);
            if (!n->Limite.isEmpty()) {
                if (q->Nucleos.size() > 1)
                    Falhar(QStringLiteral("TOP em UNION"));
                limite = n->Limite;
            }
            pedacos.push_back({n->Ini, n->Fim, texto});
            if (i == 0) {
                primeiro = std::move(escopo);
                if (saida)
                    *saida = colunas;
            }
        }
        for (const PNo& o : q->Ordem)
            pedacos.push_back({o->Ini, o->Fim, Expr(o.get(), &primeiro).Sql});
        QString texto = Copiar(q->Ini, q->Fim, pedacos);
        if (!limite.isEmpty())
            texto += QStringLiteral(" LIMIT ") + limite;
        return texto;
    }

    QString Nucleo(const TNucleo* n, const TEscopo* pai, TEscopo& escopo, QList<TColunaVisivel>& saida)
    {
        escopo.Pai = pai;
        std::vector<TPedaco> pedacos;
        for (const auto& f : n->Fontes) {
            TFonteVisivel visivel;
            pedacos.push_back({f->Ini, f->Fim, Fonte(f.get(), pai, visivel)});
            escopo.Fontes.push_back(visivel);
        }
        for (const auto& f : n->Fontes)
            if (f->On)
                pedacos.push_back({f->On->Ini, f->On->Fim, Condicao(f->On.get(), &escopo)});
        if (n->TokTopIni >= 0)
            pedacos.push_back({n->TokTopIni, n->TokTopFim, QString()});
        for (const auto& item : n->Itens)
            pedacos.push_back({item->Ini, item->Fim, Item(item.get(), escopo, saida)});
        for (const TColunaVisivel& c : saida)
            escopo.Aliases.append(c);
        if (n->Where)
            pedacos.push_back({n->Where->Ini, n->Where->Fim, Condicao(n->Where.get(), &escopo)});
        for (const PNo& g : n->Grupo)
            pedacos.push_back({g->Ini, g->Fim, Expr(g.get(), &escopo).Sql});
        if (n->Having)
            pedacos.push_back({n->Having->Ini, n->Having->Fim, Condicao(n->Having.get(), &escopo)});
        return Copiar(n->Ini, n->Fim, pedacos);
    }

    QString Item(const TItem* item, const TEscopo& escopo, QList<TColunaVisivel>& saida)
    {
        const TNo* e = item->Expr.get();
        if (e->K == TK::Estrela) {
            const auto* estrela = static_cast<const TEstrela*>(e);
            if (estrela->Qualificador.isEmpty()) {
                for (const TFonteVisivel& f : escopo.Fontes)
                    saida.append(f.Colunas);
                return Copiar(e->Ini, e->Fim, {});
            }
            const TFonteVisivel* f = FontePorQualificador(estrela->Qualificador.back(), &escopo);
            if (f)
                saida.append(f->Colunas);
            return Espaco(e->Ini) + (f ? f->Emissao : AliasTabela(estrela->Qualificador.back())) +
                   QStringLiteral(".*");
        }
        const TRes r = Expr(e, &escopo);
        switch (item->Forma) {
        case TItem::TForma::Simples: {
            QString nome;
            if (e->K == TK::Nome)
                nome = NomeColunaResolvido(static_cast<const TNome*>(e), &escopo);
            saida.append({nome, r.Tipo});
            return r.Sql;
        }
        case TItem::TForma::Igual:
            saida.append({item->Alias, r.Tipo});
            return Espaco(item->Ini) + SemEspaco(r.Sql, e) + QStringLiteral(" AS ") + Ident(item->Alias);
        case TItem::TForma::As:
            saida.append({item->Alias, r.Tipo});
            return Copiar(item->Ini, item->Fim,
                          {{e->Ini, e->Fim, r.Sql},
                           {item->TokAlias, item->TokAlias, Espaco(item->TokAlias) + Ident(item->Alias)}});
        case TItem::TForma::Implicito:
            saida.append({item->Alias, r.Tipo});
            return r.Sql + Espaco(item->TokAlias) + QStringLiteral("AS ") + Ident(item->Alias);
        }
        return r.Sql;
    }

    /// A FROM source (or the target of INSERT, UPDATE, DELETE): its text and what it shows.
    QString Fonte(const TFonte* f, const TEscopo* pai, TFonteVisivel& visivel)
    {
        std::vector<TPedaco> pedacos;
        QString nomeTabela;
        switch (f->Tipo) {
        case TFonte::TTipoFonte::Derivada: {
            QList<TColunaVisivel> colunas;
            // A derived table sees only the outer query's scope, not its sibling sources.
            const QString texto = Consulta(f->Sub->Q.get(), pai, &colunas);
            pedacos.push_back({f->Sub->Ini, f->Sub->Fim,
                               Copiar(f->Sub->Ini, f->Sub->Fim, {{f->Sub->Q->Ini, f->Sub->Q->Fim, texto}})});
            visivel.Conhecida = true;
            visivel.Colunas = colunas;
            break;
        }
        case TFonte::TTipoFonte::Tabela:
        case TFonte::TTipoFonte::Funcao: {
            const QString nome = NomeObjetoSemEsquema(f->Nome);
            if (f->Tipo == TFonte::TTipoFonte::Funcao && !f->Args.empty())
                Falhar(QStringLiteral("função de tabela com argumentos %1").arg(nome));
            QString emissao;
            if (nome.startsWith(QLatin1Char('#'))) {
                const QString semCerquilha = nome.mid(1).remove(QLatin1Char('#'));
                const auto it = m_temps.constFind(semCerquilha.toLower());
                nomeTabela = it != m_temps.constEnd() ? it->Nome : semCerquilha;
                emissao = Ident(nomeTabela);
                if (it != m_temps.constEnd()) {
                    visivel.Conhecida = true;
                    for (qsizetype i = 0; i < it->Colunas.size(); ++i) {
                        TTipoSql tipo;
                        tipo.Nome = it->TiposColunas.value(i);
                        visivel.Colunas.append({it->Colunas[i], tipo.Tipo()});
                    }
                }
            } else {
                const TObjetoEsquema* objeto = m_dic.Objeto(nome);
                if (f->Tipo == TFonte::TTipoFonte::Funcao &&
                    (!objeto || objeto->Tipo == TObjetoEsquema::TTipo::Funcao))
                    Falhar(QStringLiteral("função de tabela %1").arg(nome));
                nomeTabela = objeto ? objeto->Nome : nome;
                emissao = Ident(nomeTabela);
                if (objeto && objeto->Tipo != TObjetoEsquema::TTipo::Funcao) {
                    visivel.Conhecida = true;
                    for (const TColunaEsquema& c : objeto->Colunas)
                        visivel.Colunas.append({c.Nome, DeColuna(c.Tipo)});
                }
            }
            pedacos.push_back({f->TokNomeIni, f->TokNomeFim, Espaco(f->TokNomeIni) + emissao});
            break;
        }
        }
        if (f->TokAlias >= 0) {
            visivel.Alias = f->Alias;
            visivel.TemAlias = true;
            visivel.Emissao = AliasTabela(f->Alias);
            pedacos.push_back({f->TokAlias, f->TokAlias, Espaco(f->TokAlias) + visivel.Emissao});
        } else {
            visivel.Alias = nomeTabela;
            visivel.Emissao = Ident(nomeTabela);
        }
        if (f->TokDicaIni >= 0)
            pedacos.push_back({f->TokDicaIni, f->TokDicaFim, QString()});
        // The ON condition (outside the source's range) is written by the query, which knows
        // every source in scope.
        return Copiar(f->Ini, f->Fim, pedacos);
    }

    QString NomeObjetoSemEsquema(const QStringList& partes) const
    {
        if (partes.size() == 1)
            return partes[0];
        if (partes.size() == 2 && partes[0].compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0)
            return partes[1];
        if (partes.size() == 3 && partes[0].compare(QLatin1String("tempdb"), Qt::CaseInsensitive) == 0 &&
            partes[2].startsWith(QLatin1Char('#')))
            return partes[2];
        Falhar(QStringLiteral("nome qualificado %1").arg(partes.join(QLatin1Char('.'))));
    }

    QString Insert(const TInsert* ins)
    {
        std::vector<TPedaco> pedacos;
        if (!ins->TemInto)
            pedacos.push_back(
                {ins->Ini, ins->Ini, Espaco(ins->Ini) + t[ins->Ini].Texto + QStringLiteral(" INTO")});
        TFonteVisivel alvo;
        pedacos.push_back({ins->Alvo->Ini, ins->Alvo->Fim, Fonte(ins->Alvo.get(), nullptr, alvo)});
        TEscopo escopoAlvo;
        escopoAlvo.Fontes.push_back(alvo);
        QList<TTipo> tiposColunas;
        for (const auto& c : ins->Colunas) {
            TTipo tipo = TTipo::Desconhecido;
            pedacos.push_back({c->Ini, c->Fim, ColunaDoAlvo(c.get(), alvo, &tipo)});
            tiposColunas.append(tipo);
        }
        if (ins->Colunas.empty())
            for (const TColunaVisivel& c : alvo.Colunas)
                tiposColunas.append(c.Tipo);
        const TEscopo vazio;
        for (const auto& linha : ins->Linhas) {
            for (size_t i = 0; i < linha.size(); ++i) {
                const TNo* e = linha[i].get();
                QString texto = Expr(e, &vazio).Sql;
                if (tiposColunas.value(qsizetype(i)) == TTipo::Data)
                    texto = ConverterLiteralData(e, texto);
                pedacos.push_back({e->Ini, e->Fim, texto});
            }
        }
        if (ins->Q)
            pedacos.push_back({ins->Q->Ini, ins->Q->Fim, Consulta(ins->Q.get(), nullptr, nullptr)});
        return Copiar(ins->Ini, ins->Fim, pedacos);
    }

    QString Update(const TUpdate* up)
    {
        std::vector<TPedaco> pedacos;
        TFonteVisivel alvo;
        pedacos.push_back({up->Alvo->Ini, up->Alvo->Fim, Fonte(up->Alvo.get(), nullptr, alvo)});
        TEscopo escopo;
        escopo.Fontes.push_back(alvo);
        for (const auto& [coluna, valor] : up->Sets) {
            TTipo tipo = TTipo::Desconhecido;
            pedacos.push_back({coluna->Ini, coluna->Fim, ColunaDoAlvo(coluna.get(), alvo, &tipo)});
            QString texto = Expr(valor.get(), &escopo).Sql;
            if (tipo == TTipo::Data)
                texto = ConverterLiteralData(valor.get(), texto);
            pedacos.push_back({valor->Ini, valor->Fim, texto});
        }
        if (up->Where)
            pedacos.push_back({up->Where->Ini, up->Where->Fim, Condicao(up->Where.get(), &escopo)});
        return Copiar(up->Ini, up->Fim, pedacos);
    }

    QString Delete(const TDelete* del)
    {
        std::vector<TPedaco> pedacos;
        if (!del->TemFrom)
            pedacos.push_back(
                {del->Ini, del->Ini, Espaco(del->Ini) + t[del->Ini].Texto + QStringLiteral(" FROM")});
        TFonteVisivel alvo;
        pedacos.push_back({del->Alvo->Ini, del->Alvo->Fim, Fonte(del->Alvo.get(), nullptr, alvo)});
        TEscopo escopo;
        escopo.Fontes.push_back(alvo);
        if (del->Where)
            pedacos.push_back({del->Where->Ini, del->Where->Fim, Condicao(del->Where.get(), &escopo)});
        return Copiar(del->Ini, del->Fim, pedacos);
    }

    /// A column of INSERT's list or UPDATE's SET, in the target's spelling.
    QString ColunaDoAlvo(const TNome* coluna, const TFonteVisivel& alvo, TTipo* tipo) const
    {
        const QString& nome = coluna->Partes.back();
        for (const TColunaVisivel& c : alvo.Colunas) {
            if (c.Nome.compare(nome, Qt::CaseInsensitive) == 0) {
                *tipo = c.Tipo;
                return Espaco(coluna->Ini) + Ident(c.Nome);
            }
        }
        return Espaco(coluna->Ini) + Ident(nome);
    }

    static QString NomeTemporaria(const QString& nome)
    {
        QString semCerquilha = nome;
        return semCerquilha.remove(QLatin1Char('#'));
    }

    QString TipoCreate(const TTipoSql& tipo) const
    {
        const QString n = tipo.Nome;
        auto tamanho = [&tipo]() {
            if (tipo.Max || tipo.A < 0)
                return QString();
            return tipo.B >= 0 ? QStringLiteral("(%1,%2)").arg(tipo.A).arg(tipo.B)
                               : QStringLiteral("(%1)").arg(tipo.A);
        };
        if (tipo.EhTexto()) {
            if (tipo.Max || n.endsWith(QLatin1String("TEXT")))
                return QStringLiteral("TEXT");
            const bool fixo = n == QLatin1String("CHAR") || n == QLatin1String("NCHAR");
            return (fixo ? QStringLiteral("CHAR") : QStringLiteral("VARCHAR")) + tamanho();
        }
        if (n == QLatin1String("INT") || n == QLatin1String("INTEGER"))
            return QStringLiteral("INTEGER");
        if (n == QLatin1String("SMALLINT") || n == QLatin1String("TINYINT") || n == QLatin1String("BIT"))
            return Pg() ? QStringLiteral("SMALLINT") : QStringLiteral("INTEGER");
        if (n == QLatin1String("BIGINT"))
            return Pg() ? QStringLiteral("BIGINT") : QStringLiteral("INTEGER");
        if (n == QLatin1String("NUMERIC") || n == QLatin1String("DECIMAL"))
            return QStringLiteral("NUMERIC") + tamanho();
        if (n == QLatin1String("MONEY") || n == QLatin1String("SMALLMONEY"))
            return QStringLiteral("NUMERIC(19,4)");
        if (n == QLatin1String("FLOAT") || n == QLatin1String("DOUBLE PRECISION"))
            return Pg() ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL");
        if (n == QLatin1String("REAL"))
            return QStringLiteral("REAL");
        if (tipo.EhData())
            return Pg() ? (n == QLatin1String("DATE") ? QStringLiteral("DATE") : QStringLiteral("TIMESTAMP"))
                        : QStringLiteral("DATETIME");
        if (n == QLatin1String("VARBINARY") || n == QLatin1String("BINARY") || n == QLatin1String("IMAGE"))
            return Pg() ? QStringLiteral("BYTEA") : QStringLiteral("BLOB");
        Falhar(QStringLiteral("tipo %1").arg(n));
    }

    QString Create(const TCreate* c)
    {
        if (!c->Nome.startsWith(QLatin1Char('#')))
            Falhar(QStringLiteral("CREATE TABLE de tabela permanente"));
        TTabelaTemporaria tabela;
        tabela.Nome = NomeTemporaria(c->Nome);
        QStringList colunas;
        for (const TColunaDef& d : c->Colunas) {
            colunas.append(Ident(d.Nome) + QLatin1Char(' ') + TipoCreate(d.Tipo) +
                           (d.NaoNulo ? QStringLiteral(" NOT NULL") : QString()));
            tabela.Colunas.append(d.Nome);
            tabela.TiposColunas.append(d.Tipo.Nome);
        }
        m_temps.insert(tabela.Nome.toLower(), tabela);
        return (Pg() ? QStringLiteral("CREATE TEMPORARY TABLE ") : QStringLiteral("CREATE TEMP TABLE ")) +
               (c->SeNaoExiste ? QStringLiteral("IF NOT EXISTS ") : QString()) + Ident(tabela.Nome) +
               QStringLiteral(" ( ") + colunas.join(QStringLiteral(", ")) + QStringLiteral(" )");
    }

    QString Drop(const TDrop* d) const
    {
        if (!d->Nome.startsWith(QLatin1Char('#')))
            Falhar(QStringLiteral("DROP TABLE de tabela permanente"));
        const QString nome = NomeTemporaria(d->Nome);
        // Only the connection's own temporary table, never a permanent one of the same name.
        const QString esquema = Pg() ? QStringLiteral("pg_temp.") : QStringLiteral("temp.");
        return QStringLiteral("DROP TABLE ") + (d->SeExiste ? QStringLiteral("IF EXISTS ") : QString()) +
               esquema + Ident(nome);
    }

    /// The only IF forms the client sends: guarding the creation or removal of a #temp table.
    QString If(const TIf* se)
    {
        const TNo* cond = se->Cond.get();
        if (cond->K == TK::IsNull) {
            const auto* teste = static_cast<const TIsNull*>(cond);
            const bool naoNulo = t[teste->Fim - 1].Chave == QLatin1String("NOT");
            const QString temp = TemporariaDeObjectId(teste->A.get());
            if (!temp.isEmpty()) {
                if (naoNulo && se->Entao->K == TK::Drop) {
                    auto* drop = static_cast<TDrop*>(se->Entao.get());
                    if (NomeTemporaria(drop->Nome).compare(temp, Qt::CaseInsensitive) == 0) {
                        drop->SeExiste = true;
                        return Drop(drop);
                    }
                }
                if (!naoNulo && se->Entao->K == TK::Create) {
                    auto* create = static_cast<TCreate*>(se->Entao.get());
                    if (NomeTemporaria(create->Nome).compare(temp, Qt::CaseInsensitive) == 0) {
                        create->SeNaoExiste = true;
                        return Create(create);
                    }
                }
            }
        }
        Falhar(QStringLiteral("IF"));
    }

    /// OBJECT_ID('tempdb..#X'): X; otherwise empty.
    QString TemporariaDeObjectId(const TNo* no) const
    {
        if (no->K != TK::Funcao)
            return QString();
        const auto* f = static_cast<const TFuncao*>(no);
        if (f->Nome.size() != 1 || f->Nome[0].toUpper() != QLatin1String("OBJECT_ID") ||
            f->Args.size() != 1 || f->Args[0]->K != TK::Literal ||
            t[f->Args[0]->Ini].Tipo != TTipoToken::Texto)
            return QString();
        const QString nome = LiteralTexto(f->Args[0].get());
        if (!nome.startsWith(QLatin1String("tempdb.."), Qt::CaseInsensitive))
            return QString();
        return NomeTemporaria(nome.mid(8));
    }

    QString LiteralTexto(const TNo* literal) const
    {
        QString v = t[literal->Ini].Texto;
        if (v.startsWith(QLatin1Char('N')) || v.startsWith(QLatin1Char('n')))
            v = v.mid(1);
        const QChar aspa = v.front();
        v = v.mid(1, v.size() - 2);
        return v.replace(QString(2, aspa), QString(aspa));
    }

    // -- names

    const TFonteVisivel* FontePorQualificador(const QString& q, const TEscopo* escopo) const
    {
        for (const TEscopo* e = escopo; e; e = e->Pai)
            for (const TFonteVisivel& f : e->Fontes)
                if (f.Alias.compare(q, Qt::CaseInsensitive) == 0)
                    return &f;
        return nullptr;
    }

    struct TColunaResolvida
    {
        QString Nome;
        TTipo Tipo = TTipo::Desconhecido;
        bool Achada = false;
    };

    TColunaResolvida ColunaEm(const TFonteVisivel& f, const QString& nome) const
    {
        for (const TColunaVisivel& c : f.Colunas)
            if (c.Nome.compare(nome, Qt::CaseInsensitive) == 0)
                return {c.Nome, c.Tipo, true};
        return {};
    }

    TColunaResolvida ResolverColuna(const TNome* no, const TEscopo* escopo, QString* qualificador) const
    {
        const QStringList& p = no->Partes;
        const QString coluna = p.back();
        if (p.size() >= 2) {
            QStringList prefixo = p.mid(0, p.size() - 1);
            if (prefixo.size() == 2 && prefixo[0].compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0)
                prefixo.removeFirst();
            if (prefixo.size() != 1)
                Falhar(QStringLiteral("nome qualificado %1").arg(p.join(QLatin1Char('.'))));
            const TFonteVisivel* f = FontePorQualificador(prefixo[0], escopo);
            if (qualificador)
                *qualificador = f ? f->Emissao : AliasTabela(prefixo[0]);
            if (f) {
                TColunaResolvida r = ColunaEm(*f, coluna);
                if (r.Achada || f->Conhecida)
                    return r.Achada ? r : TColunaResolvida{coluna, TTipo::Desconhecido, false};
            }
        } else {
            for (const TEscopo* e = escopo; e; e = e->Pai) {
                for (const TFonteVisivel& f : e->Fontes) {
                    TColunaResolvida r = ColunaEm(f, coluna);
                    if (r.Achada)
                        return r;
                }
            }
            if (escopo) {
                for (const TColunaVisivel& a : escopo->Aliases)
                    if (a.Nome.compare(coluna, Qt::CaseInsensitive) == 0)
                        return {a.Nome, a.Tipo, true};
            }
        }
        if (const std::optional<TColunaEsquema> global = m_dic.ColunaGlobal(coluna))
            return {global->Nome, DeColuna(global->Tipo), true};
        return {coluna, TTipo::Desconhecido, false};
    }

    QString NomeColunaResolvido(const TNome* no, const TEscopo* escopo) const
    {
        return ResolverColuna(no, escopo, nullptr).Nome;
    }

    // -- expressions

    QString Condicao(const TNo* no, const TEscopo* escopo) { return Expr(no, escopo).Sql; }

    TRes Expr(const TNo* no, const TEscopo* escopo)
    {
        switch (no->K) {
        case TK::Literal: {
            const TTok& k = t[no->Ini];
            TTipo tipo = TTipo::Nulo;
            if (k.Tipo == TTipoToken::Numero &&
                k.Texto.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
                const QString hexa = k.Texto.mid(2);
                return {Espaco(no->Ini) + (Pg() ? QStringLiteral("CAST('\\x%1' AS BYTEA)").arg(hexa)
                                                : QStringLiteral("X'%1'").arg(hexa)),
                        TTipo::Binario};
            }
            if (k.Tipo == TTipoToken::Texto)
                tipo = TTipo::Texto;
            else if (k.Tipo == TTipoToken::Numero)
                tipo = k.Texto.contains(QLatin1Char('.')) ||
                               k.Texto.contains(QLatin1Char('e'), Qt::CaseInsensitive)
                           ? TTipo::Decimal
                           : TTipo::Inteiro;
            return {Espaco(no->Ini) + TextoToken(no->Ini), tipo};
        }
        case TK::Parametro: {
            m_parametros.append(static_cast<const TParametro*>(no)->Nome);
            QString espaco = Espaco(no->Ini);
            // "LIKE:p" must not become one name "LIKE$0" for the engine.
            if (espaco.isEmpty() && no->Ini > 0 && !t[no->Ini - 1].Texto.isEmpty()) {
                const QChar antes = t[no->Ini - 1].Texto.back();
                if (antes.isLetterOrNumber() || antes == QLatin1Char('_') || antes == QLatin1Char('$') ||
                    antes.unicode() >= 0x80)
                    espaco = QStringLiteral(" ");
            }
            return {espaco + QLatin1Char('$') + QString::number(m_parametros.size() - 1), TTipo::Parametro};
        }
        case TK::Nome: {
            const auto* nome = static_cast<const TNome*>(no);
            QString qualificador;
            const TColunaResolvida r = ResolverColuna(nome, escopo, &qualificador);
            QString texto = Espaco(no->Ini);
            if (!qualificador.isEmpty())
                texto += qualificador + QLatin1Char('.');
            texto += Ident(r.Nome);
            return {texto, r.Tipo};
        }
        case TK::Estrela: {
            const auto* e = static_cast<const TEstrela*>(no);
            if (e->Qualificador.isEmpty())
                return {Copiar(no->Ini, no->Fim, {}), TTipo::Desconhecido};
            const TFonteVisivel* f = FontePorQualificador(e->Qualificador.back(), escopo);
            return {Espaco(no->Ini) + (f ? f->Emissao : AliasTabela(e->Qualificador.back())) +
                        QStringLiteral(".*"),
                    TTipo::Desconhecido};
        }
        case TK::Funcao: return Funcao(static_cast<const TFuncao*>(no), escopo);
        case TK::Cast: {
            const auto* c = static_cast<const TCast*>(no);
            return Conversao(no, c->Tipo, c->Expr.get(), nullptr, escopo);
        }
        case TK::Convert: {
            const auto* c = static_cast<const TConvert*>(no);
            return Conversao(no, c->Tipo, c->Expr.get(), c->Estilo.get(), escopo);
        }
        case TK::Case: return Case(static_cast<const TCase*>(no), escopo);
        case TK::Parenteses: {
            const auto* par = static_cast<const TParenteses*>(no);
            const TRes r = Expr(par->Expr.get(), escopo);
            return {Copiar(no->Ini, no->Fim, {{par->Expr->Ini, par->Expr->Fim, r.Sql}}), r.Tipo};
        }
        case TK::Subconsulta: {
            const auto* s = static_cast<const TSubconsulta*>(no);
            QList<TColunaVisivel> colunas;
            const QString texto = Consulta(s->Q.get(), escopo, &colunas);
            return {Copiar(no->Ini, no->Fim, {{s->Q->Ini, s->Q->Fim, texto}}),
                    colunas.isEmpty() ? TTipo::Desconhecido : colunas.front().Tipo};
        }
        case TK::Exists: {
            const auto* e = static_cast<const TExists*>(no);
            return {Copiar(no->Ini, no->Fim, {{e->Sub->Ini, e->Sub->Fim, Expr(e->Sub.get(), escopo).Sql}}),
                    TTipo::Logico};
        }
        case TK::Binario: return Binario(static_cast<const TBinario*>(no), escopo);
        case TK::Unario: {
            const auto* u = static_cast<const TUnario*>(no);
            const TRes r = Expr(u->A.get(), escopo);
            return {Copiar(no->Ini, no->Fim, {{u->A->Ini, u->A->Fim, r.Sql}}),
                    u->Op == QLatin1String("NOT") ? TTipo::Logico : r.Tipo};
        }
        case TK::Between: {
            const auto* b = static_cast<const TBetween*>(no);
            const TRes a = Expr(b->A.get(), escopo);
            TRes de = Expr(b->B.get(), escopo);
            TRes ate = Expr(b->C.get(), escopo);
            if (a.Tipo == TTipo::Data) {
                de.Sql = ConverterLiteralData(b->B.get(), de.Sql);
                ate.Sql = ConverterLiteralData(b->C.get(), ate.Sql);
            }
            return {Copiar(no->Ini, no->Fim,
                           {{b->A->Ini, b->A->Fim, a.Sql},
                            {b->B->Ini, b->B->Fim, de.Sql},
                            {b->C->Ini, b->C->Fim, ate.Sql}}),
                    TTipo::Logico};
        }
        case TK::In: {
            const auto* in = static_cast<const TIn*>(no);
            const TRes a = Expr(in->A.get(), escopo);
            std::vector<TPedaco> pedacos{{in->A->Ini, in->A->Fim, a.Sql}};
            for (const PNo& item : in->Lista) {
                QString texto = Expr(item.get(), escopo).Sql;
                if (a.Tipo == TTipo::Data)
                    texto = ConverterLiteralData(item.get(), texto);
                pedacos.push_back({item->Ini, item->Fim, texto});
            }
            if (in->Sub)
                pedacos.push_back({in->Sub->Ini, in->Sub->Fim, Expr(in->Sub.get(), escopo).Sql});
            return {Copiar(no->Ini, no->Fim, pedacos), TTipo::Logico};
        }
        case TK::Like: return Like(static_cast<const TLike*>(no), escopo);
        case TK::IsNull: {
            const auto* i = static_cast<const TIsNull*>(no);
            TRes a = Expr(i->A.get(), escopo);
            if (const QString temp = TemporariaDeObjectId(i->A.get()); !temp.isEmpty())
                a.Sql = Espaco(i->A->Ini) + ExisteTemporaria(temp);
            else if (Pg() && a.Tipo == TTipo::Parametro)
                a.Sql = Espaco(i->A->Ini) + QStringLiteral("CAST(") + SemEspaco(a.Sql, i->A.get()) +
                        QStringLiteral(" AS TEXT)");
            return {Copiar(no->Ini, no->Fim, {{i->A->Ini, i->A->Fim, a.Sql}}), TTipo::Logico};
        }
        default: break;
        }
        Falhar(QStringLiteral("expressão"));
    }

    /// A subquery that gives a row when the connection's temporary table exists (OBJECT_ID's
    /// non-null), none otherwise.
    QString ExisteTemporaria(const QString& nome) const
    {
        if (Pg())
            return QStringLiteral("(SELECT 1 FROM pg_catalog.pg_class WHERE relname = %1 "
                                  "AND relnamespace = pg_catalog.pg_my_temp_schema())")
                .arg(Literal(TemporariaCanonica(nome)));
        return QStringLiteral(
                   "(SELECT 1 FROM sqlite_temp_master WHERE type = 'table' AND name = %1 COLLATE NOCASE)")
            .arg(Literal(nome));
    }

    QString TemporariaCanonica(const QString& nome) const
    {
        const auto it = m_temps.constFind(nome.toLower());
        return it != m_temps.constEnd() ? it->Nome : nome;
    }

    /// A date literal compared with a date, or stored into one, as the engine's date text.
    QString ConverterLiteralData(const TNo* no, const QString& texto) const
    {
        if (no->K != TK::Literal || t[no->Ini].Tipo != TTipoToken::Texto)
            return texto;
        const QString valor = LiteralTexto(no);
        const std::optional<QString> iso = DataDeTexto(valor);
        if (!iso) {
            if (valor.trimmed().isEmpty())
                return texto;
            throw EDatabaseError(
                QStringLiteral("The conversion of a varchar data type to a datetime data type "
                               "resulted in an out-of-range value: %1")
                    .arg(valor));
        }
        return Espaco(no->Ini) + Literal(*iso);
    }

    TRes Binario(const TBinario* b, const TEscopo* escopo)
    {
        TRes a = Expr(b->A.get(), escopo);
        TRes c = Expr(b->B.get(), escopo);
        const QString& op = b->Op;
        QString opTexto = Espaco(b->TokOp) + t[b->TokOp].Texto;
        TTipo tipo = TTipo::Logico;
        if (op == QLatin1String("AND") || op == QLatin1String("OR")) {
            tipo = TTipo::Logico;
        } else if (op == QLatin1String("+")) {
            // The server's type precedence: a number makes "+" an addition (a text operand
            // is converted); two texts (a parameter or NULL beside a text) are concatenated.
            auto textual = [](TTipo x) {
                return x == TTipo::Texto || x == TTipo::Parametro || x == TTipo::Nulo;
            };
            if (a.Tipo == TTipo::Data || c.Tipo == TTipo::Data || a.Tipo == TTipo::Binario ||
                c.Tipo == TTipo::Binario) {
                Falhar(QStringLiteral("operador + com data ou binário"));
            } else if (Numerico(a.Tipo) || Numerico(c.Tipo)) {
                tipo =
                    a.Tipo == TTipo::Decimal || c.Tipo == TTipo::Decimal ? TTipo::Decimal : TTipo::Inteiro;
                a.Sql = NumeroDeTexto(b->A.get(), a);
                c.Sql = NumeroDeTexto(b->B.get(), c);
            } else if ((a.Tipo == TTipo::Texto || c.Tipo == TTipo::Texto) && textual(a.Tipo) &&
                       textual(c.Tipo)) {
                tipo = TTipo::Texto;
                opTexto = Espaco(b->TokOp) + QStringLiteral("||");
                if (Pg()) {
                    a.Sql = TextoParametro(b->A.get(), a);
                    c.Sql = TextoParametro(b->B.get(), c);
                }
            } else {
                Falhar(QStringLiteral("operador + entre tipos indeterminados"));
            }
        } else if (op == QLatin1String("-") || op == QLatin1String("*") || op == QLatin1String("/") ||
                   op == QLatin1String("%")) {
            if (a.Tipo == TTipo::Data || c.Tipo == TTipo::Data || a.Tipo == TTipo::Texto ||
                c.Tipo == TTipo::Texto)
                Falhar(QStringLiteral("operador %1 com data ou texto").arg(op));
            const bool inteiros = (a.Tipo == TTipo::Inteiro || a.Tipo == TTipo::Logico) &&
                                  (c.Tipo == TTipo::Inteiro || c.Tipo == TTipo::Logico);
            tipo = inteiros ? TTipo::Inteiro : TTipo::Decimal;
        } else if (op == QLatin1String("&") || op == QLatin1String("|")) {
            tipo = TTipo::Inteiro;
        } else if (op == QLatin1String("^") || op == QLatin1String("||")) {
            Falhar(QStringLiteral("operador %1").arg(op));
        } else {
            // Comparisons.
            if (op == QLatin1String("!<"))
                opTexto = Espaco(b->TokOp) + QStringLiteral(">=");
            else if (op == QLatin1String("!>"))
                opTexto = Espaco(b->TokOp) + QStringLiteral("<=");
            else if (op == QLatin1String("!="))
                opTexto = Espaco(b->TokOp) + QStringLiteral("<>");
            if (a.Tipo == TTipo::Data)
                c.Sql = ConverterLiteralData(b->B.get(), c.Sql);
            if (c.Tipo == TTipo::Data)
                a.Sql = ConverterLiteralData(b->A.get(), a.Sql);
            tipo = TTipo::Logico;
        }
        return {Copiar(b->Ini, b->Fim,
                       {{b->A->Ini, b->A->Fim, a.Sql},
                        {b->TokOp, b->TokOp, opTexto},
                        {b->B->Ini, b->B->Fim, c.Sql}}),
                tipo};
    }

    /// A text added to a number is converted, as the server does (and fails there when it
    /// is not a number).
    QString NumeroDeTexto(const TNo* no, const TRes& r) const
    {
        if (r.Tipo != TTipo::Texto)
            return r.Sql;
        return Espaco(no->Ini) + QStringLiteral("CAST(") + SemEspaco(r.Sql, no) +
               QStringLiteral(" AS NUMERIC)");
    }

    /// On PostgreSQL a parameter concatenated to text is typed as text, which it cannot infer.
    QString TextoParametro(const TNo* no, const TRes& r) const
    {
        if (r.Tipo != TTipo::Parametro)
            return r.Sql;
        return Espaco(no->Ini) + QStringLiteral("CAST(") + SemEspaco(r.Sql, no) +
               QStringLiteral(" AS TEXT)");
    }

    TRes Like(const TLike* l, const TEscopo* escopo)
    {
        TRes a = Expr(l->A.get(), escopo);
        const TRes b = Expr(l->B.get(), escopo);
        std::vector<TPedaco> pedacos{{l->A->Ini, l->A->Fim, a.Sql}, {l->B->Ini, l->B->Fim, b.Sql}};
        if (Pg()) {
            if (a.Tipo != TTipo::Texto)
                a.Sql = Espaco(l->A->Ini) + QStringLiteral("CAST(") + SemEspaco(a.Sql, l->A.get()) +
                        QStringLiteral(" AS TEXT)");
            pedacos[0].Texto = a.Sql;
            pedacos.push_back({l->TokLike, l->TokLike, Espaco(l->TokLike) + QStringLiteral("ILIKE")});
        }
        if (l->Escape) {
            pedacos.push_back({l->Escape->Ini, l->Escape->Fim, Expr(l->Escape.get(), escopo).Sql});
            return {Copiar(l->Ini, l->Fim, pedacos), TTipo::Logico};
        }
        QString texto = Copiar(l->Ini, l->Fim, pedacos);
        // PostgreSQL's LIKE escapes with "\" unless told otherwise; the server has no escape.
        if (Pg())
            texto += QStringLiteral(" ESCAPE ''");
        return {texto, TTipo::Logico};
    }

    TRes Case(const TCase* c, const TEscopo* escopo)
    {
        std::vector<TPedaco> pedacos;
        TTipo tipo = TTipo::Desconhecido;
        auto resultado = [&](const TNo* no) {
            const TRes r = Expr(no, escopo);
            if (tipo == TTipo::Desconhecido || tipo == TTipo::Nulo || tipo == TTipo::Parametro)
                tipo = r.Tipo;
            pedacos.push_back({no->Ini, no->Fim, r.Sql});
        };
        TTipo tipoOperando = TTipo::Desconhecido;
        if (c->Operando) {
            const TRes r = Expr(c->Operando.get(), escopo);
            tipoOperando = r.Tipo;
            pedacos.push_back({c->Operando->Ini, c->Operando->Fim, r.Sql});
        }
        for (const auto& [quando, entao] : c->Quando) {
            QString texto = Expr(quando.get(), escopo).Sql;
            if (tipoOperando == TTipo::Data)
                texto = ConverterLiteralData(quando.get(), texto);
            pedacos.push_back({quando->Ini, quando->Fim, texto});
            resultado(entao.get());
        }
        if (c->Senao)
            resultado(c->Senao.get());
        return {Copiar(c->Ini, c->Fim, pedacos), tipo};
    }

    // -- CAST and CONVERT

    /// The engine's text type for a T-SQL text type (the server's VARCHAR without length is 30).
    int TamanhoTexto(const TTipoSql& tipo) const
    {
        if (tipo.Max || tipo.Nome.endsWith(QLatin1String("TEXT")))
            return -1;
        return tipo.A >= 0 ? tipo.A : 30;
    }

    QString TipoCast(const TTipoSql& tipo) const
    {
        if (tipo.EhTexto()) {
            const int n = TamanhoTexto(tipo);
            if (!Pg())
                return QStringLiteral("TEXT");
            return n < 0 ? QStringLiteral("TEXT") : QStringLiteral("VARCHAR(%1)").arg(n);
        }
        if (tipo.Nome == QLatin1String("INT") || tipo.Nome == QLatin1String("INTEGER"))
            return QStringLiteral("INTEGER");
        return TipoCreate(tipo);
    }

    /// The date formats of CONVERT's styles, for strftime (SQLite) and to_char (PostgreSQL).
    static std::optional<std::pair<QString, QString>> FormatoEstilo(int estilo)
    {
        switch (estilo) {
        case 103: return std::make_pair(QStringLiteral("%d/%m/%Y"), QStringLiteral("DD/MM/YYYY"));
        case 3: return std::make_pair(QStringLiteral("%d/%m/%Y"), QStringLiteral("DD/MM/YY"));
        case 104: return std::make_pair(QStringLiteral("%d.%m.%Y"), QStringLiteral("DD.MM.YYYY"));
        case 105: return std::make_pair(QStringLiteral("%d-%m-%Y"), QStringLiteral("DD-MM-YYYY"));
        case 101: return std::make_pair(QStringLiteral("%m/%d/%Y"), QStringLiteral("MM/DD/YYYY"));
        case 102: return std::make_pair(QStringLiteral("%Y.%m.%d"), QStringLiteral("YYYY.MM.DD"));
        case 111: return std::make_pair(QStringLiteral("%Y/%m/%d"), QStringLiteral("YYYY/MM/DD"));
        case 112: return std::make_pair(QStringLiteral("%Y%m%d"), QStringLiteral("YYYYMMDD"));
        case 108: return std::make_pair(QStringLiteral("%H:%M:%S"), QStringLiteral("HH24:MI:SS"));
        case 120:
            return std::make_pair(QStringLiteral("%Y-%m-%d %H:%M:%S"),
                                  QStringLiteral("YYYY-MM-DD HH24:MI:SS"));
        case 121:
        case 126:
            return std::make_pair(QStringLiteral("%Y-%m-%d %H:%M:%f"),
                                  QStringLiteral("YYYY-MM-DD HH24:MI:SS.MS"));
        default: return std::nullopt;
        }
    }

    TRes Conversao(const TNo* no, const TTipoSql& tipo, const TNo* expr, const TNo* estiloNo,
                   const TEscopo* escopo)
    {
        const TRes r = Expr(expr, escopo);
        const QString x = SemEspaco(r.Sql, expr);
        const QString espaco = Espaco(no->Ini);
        int estilo = -1;
        if (estiloNo) {
            if (estiloNo->K != TK::Literal || t[estiloNo->Ini].Tipo != TTipoToken::Numero)
                Falhar(QStringLiteral("CONVERT com estilo calculado"));
            estilo = t[estiloNo->Ini].Texto.toInt();
        }
        if (tipo.EhTexto()) {
            const int n = TamanhoTexto(tipo);
            QString texto;
            if (r.Tipo == TTipo::Data) {
                const auto formato = FormatoEstilo(estilo);
                if (!formato)
                    Falhar(QStringLiteral("CONVERT de data para texto com estilo %1").arg(estilo));
                texto = Pg() ? QStringLiteral("to_char(%1, '%2')").arg(x, formato->second)
                             : QStringLiteral("strftime('%1', %2)").arg(formato->first, x);
                if (!Pg() && (estilo == 121 || estilo == 126))
                    texto = QStringLiteral("substr(%1, 1, 23)").arg(texto);
                if (n >= 0)
                    texto = Pg() ? QStringLiteral("CAST(%1 AS VARCHAR(%2))").arg(texto, QString::number(n))
                                 : QStringLiteral("substr(%1, 1, %2)").arg(texto, QString::number(n));
            } else {
                if (estilo >= 0)
                    Falhar(QStringLiteral("CONVERT para texto com estilo %1").arg(estilo));
                // The server's VARCHAR(n) cuts the text at n characters.
                if (Pg())
                    texto = n < 0 ? QStringLiteral("CAST(%1 AS TEXT)").arg(x)
                                  : QStringLiteral("CAST(%1 AS VARCHAR(%2))").arg(x, QString::number(n));
                else
                    texto =
                        n < 0 ? QStringLiteral("CAST(%1 AS TEXT)").arg(x)
                              : QStringLiteral("substr(CAST(%1 AS TEXT), 1, %2)").arg(x, QString::number(n));
            }
            return {espaco + texto, TTipo::Texto};
        }
        if (tipo.EhData()) {
            const bool soData = tipo.Nome == QLatin1String("DATE");
            QString texto;
            if (expr->K == TK::Literal && t[expr->Ini].Tipo == TTipoToken::Texto) {
                texto = SemEspaco(ConverterLiteralData(expr, r.Sql), expr);
                if (Pg())
                    texto = QStringLiteral("CAST(%1 AS TIMESTAMP)").arg(texto);
            } else if (r.Tipo == TTipo::Nulo) {
                texto = Pg() ? QStringLiteral("CAST(NULL AS TIMESTAMP)") : QStringLiteral("NULL");
            } else if (r.Tipo == TTipo::Data || (Pg() && r.Tipo == TTipo::Parametro)) {
                // A parameter holds a date (the data modules bind dates as dates).
                texto = Pg() ? QStringLiteral("CAST(%1 AS TIMESTAMP)").arg(x) : x;
            } else if (r.Tipo == TTipo::Texto || r.Tipo == TTipo::Parametro) {
                if (Pg()) {
                    const auto formato = FormatoEstilo(estilo < 0 ? 103 : estilo);
                    if (!formato || estilo == 108)
                        Falhar(QStringLiteral("CONVERT de texto para data com estilo %1").arg(estilo));
                    // Without a style the server reads dd/mm/yyyy (DATEFORMAT dmy).
                    texto =
                        QStringLiteral("CAST(to_timestamp(CAST(%1 AS TEXT), '%2') AS TIMESTAMP)")
                            .arg(x, estilo < 0 ? QStringLiteral("DD/MM/YYYY HH24:MI:SS") : formato->second);
                } else {
                    texto = estilo < 0
                                ? QStringLiteral("kv_datahora(%1)").arg(x)
                                : QStringLiteral("kv_datahora(%1, %2)").arg(x, QString::number(estilo));
                }
            } else {
                Falhar(QStringLiteral("conversão para data"));
            }
            if (soData)
                texto = Pg() ? QStringLiteral("CAST(%1 AS DATE)").arg(texto) : FnDateTruncSqlite(texto);
            return {espaco + texto, TTipo::Data};
        }
        if (estilo >= 0)
            Falhar(QStringLiteral("CONVERT com estilo %1").arg(estilo));
        if (r.Tipo == TTipo::Data)
            Falhar(QStringLiteral("conversão de data para %1").arg(tipo.Nome));
        return {espaco + QStringLiteral("CAST(%1 AS %2)").arg(x, TipoCast(tipo)), tipo.Tipo()};
    }

    QString FnDateTruncSqlite(const QString& x) const { return QStringLiteral("FnDateTrunc(%1)").arg(x); }

    // -- functions

    /// The argument of a date function: PostgreSQL cannot type a parameter or a text there.
    QString ArgData(const TNo* no, const TRes& r) const
    {
        QString x = SemEspaco(r.Sql, no);
        if (no->K == TK::Literal && t[no->Ini].Tipo == TTipoToken::Texto)
            x = SemEspaco(ConverterLiteralData(no, r.Sql), no);
        if (Pg() && r.Tipo != TTipo::Data)
            return QStringLiteral("CAST(%1 AS TIMESTAMP)").arg(x);
        return x;
    }

    static QString ParteNormalizada(const QString& parte)
    {
        static const QHash<QString, QString> partes = {
            {QStringLiteral("year"), QStringLiteral("year")},
            {QStringLiteral("yy"), QStringLiteral("year")},
            {QStringLiteral("yyyy"), QStringLiteral("year")},
            {QStringLiteral("quarter"), QStringLiteral("quarter")},
            {QStringLiteral("qq"), QStringLiteral("quarter")},
            {QStringLiteral("q"), QStringLiteral("quarter")},
            {QStringLiteral("month"), QStringLiteral("month")},
            {QStringLiteral("mm"), QStringLiteral("month")},
            {QStringLiteral("m"), QStringLiteral("month")},
            {QStringLiteral("dayofyear"), QStringLiteral("dayofyear")},
            {QStringLiteral("dy"), QStringLiteral("dayofyear")},
            {QStringLiteral("y"), QStringLiteral("dayofyear")},
            {QStringLiteral("day"), QStringLiteral("day")},
            {QStringLiteral("dd"), QStringLiteral("day")},
            {QStringLiteral("d"), QStringLiteral("day")},
            {QStringLiteral("week"), QStringLiteral("week")},
            {QStringLiteral("wk"), QStringLiteral("week")},
            {QStringLiteral("ww"), QStringLiteral("week")},
            {QStringLiteral("weekday"), QStringLiteral("weekday")},
            {QStringLiteral("dw"), QStringLiteral("weekday")},
            {QStringLiteral("w"), QStringLiteral("weekday")},
            {QStringLiteral("hour"), QStringLiteral("hour")},
            {QStringLiteral("hh"), QStringLiteral("hour")},
            {QStringLiteral("minute"), QStringLiteral("minute")},
            {QStringLiteral("mi"), QStringLiteral("minute")},
            {QStringLiteral("n"), QStringLiteral("minute")},
            {QStringLiteral("second"), QStringLiteral("second")},
            {QStringLiteral("ss"), QStringLiteral("second")},
            {QStringLiteral("s"), QStringLiteral("second")},
        };
        return partes.value(parte.toLower());
    }

    void Aridade(const TFuncao* f, int minimo, int maximo) const
    {
        const int n = int(f->Args.size());
        if (n < minimo || n > maximo || f->Estrela || f->Distinct)
            Falhar(QStringLiteral("função %1 com %2 argumentos")
                       .arg(f->Nome.back().toUpper(), QString::number(n)));
    }

    TRes Funcao(const TFuncao* f, const TEscopo* escopo)
    {
        const QString espaco = Espaco(f->Ini);
        std::vector<TRes> args;
        QStringList x;
        for (const PNo& a : f->Args) {
            args.push_back(Expr(a.get(), escopo));
            x.append(SemEspaco(args.back().Sql, a.get()));
        }
        // A call under another name: the arguments (x, possibly rewritten) stay where they were.
        auto chamada = [&](const QString& funcao) {
            std::vector<TPedaco> pedacos{{f->Ini, f->TokAbre - 1, espaco + funcao}};
            for (size_t i = 0; i < f->Args.size(); ++i)
                pedacos.push_back(
                    {f->Args[i]->Ini, f->Args[i]->Fim, Espaco(f->Args[i]->Ini) + x[qsizetype(i)]});
            return Copiar(f->Ini, f->Fim, pedacos);
        };
        // Schema functions are always written with their schema (dbo.FnDateTrunc).
        if (f->Nome.size() > 1) {
            const QString nome = NomeObjetoSemEsquema(f->Nome);
            const TObjetoEsquema* objeto = m_dic.Objeto(nome);
            if (!objeto || objeto->Tipo != TObjetoEsquema::TTipo::Funcao)
                Falhar(QStringLiteral("função %1").arg(f->Nome.join(QLatin1Char('.'))));
            TTipo tipo = TTipo::Desconhecido;
            if (objeto->Nome.compare(QLatin1String("FnDateTrunc"), Qt::CaseInsensitive) == 0) {
                tipo = TTipo::Data;
                if (f->Args.size() == 1)
                    x[0] = ArgData(f->Args[0].get(), args[0]);
            } else if (objeto->Nome.compare(QLatin1String("FnExtrairNumero"), Qt::CaseInsensitive) == 0) {
                tipo = TTipo::Texto;
                if (Pg() && f->Args.size() == 1 && args[0].Tipo == TTipo::Parametro)
                    x[0] = QStringLiteral("CAST(%1 AS TEXT)").arg(x[0]);
            }
            return {chamada(Ident(objeto->Nome)), tipo};
        }
        const QString nome = f->Nome.back().toUpper();
        auto tipoArg = [&](size_t i) { return i < args.size() ? args[i].Tipo : TTipo::Desconhecido; };

        if (nome == QLatin1String("ISNULL")) {
            Aridade(f, 2, 2);
            return {chamada(QStringLiteral("COALESCE")),
                    tipoArg(0) == TTipo::Parametro ? tipoArg(1) : tipoArg(0)};
        }
        if (nome == QLatin1String("COALESCE") || nome == QLatin1String("NULLIF")) {
            Aridade(f, 2, 100);
            TTipo tipo = TTipo::Desconhecido;
            for (const TRes& r : args)
                if (tipo == TTipo::Desconhecido || tipo == TTipo::Nulo || tipo == TTipo::Parametro)
                    tipo = r.Tipo;
            return {chamada(t[f->Ini].Texto), tipo};
        }
        if (nome == QLatin1String("MAX") || nome == QLatin1String("MIN") || nome == QLatin1String("SUM") ||
            nome == QLatin1String("AVG") || nome == QLatin1String("COUNT")) {
            if (nome == QLatin1String("COUNT") && f->Estrela)
                return {Copiar(f->Ini, f->Fim, {}), TTipo::Inteiro};
            if (f->Args.size() != 1 || f->Estrela)
                Falhar(QStringLiteral("função %1").arg(nome));
            const TTipo tipo = nome == QLatin1String("COUNT") ? TTipo::Inteiro
                               : nome == QLatin1String("AVG") ? TTipo::Decimal
                                                              : tipoArg(0);
            return {chamada(t[f->Ini].Texto), tipo};
        }
        if (nome == QLatin1String("UPPER") || nome == QLatin1String("LOWER") ||
            nome == QLatin1String("LTRIM") || nome == QLatin1String("RTRIM")) {
            Aridade(f, 1, 1);
            return {chamada(t[f->Ini].Texto), TTipo::Texto};
        }
        if (nome == QLatin1String("REPLACE")) {
            Aridade(f, 3, 3);
            return {chamada(t[f->Ini].Texto), TTipo::Texto};
        }
        if (nome == QLatin1String("LEN")) {
            Aridade(f, 1, 1);
            // LEN ignores trailing blanks.
            return {espaco + (Pg() ? QStringLiteral("length(rtrim(CAST(%1 AS TEXT)))")
                                   : QStringLiteral("length(rtrim(%1))"))
                                 .arg(x[0]),
                    TTipo::Inteiro};
        }
        if (nome == QLatin1String("DATALENGTH")) {
            Aridade(f, 1, 1);
            return {espaco + (Pg() ? QStringLiteral("octet_length(%1)")
                                   : QStringLiteral("length(CAST(%1 AS BLOB))"))
                                 .arg(x[0]),
                    TTipo::Inteiro};
        }
        if (nome == QLatin1String("SUBSTRING")) {
            Aridade(f, 3, 3);
            return {chamada(QStringLiteral("substr")), TTipo::Texto};
        }
        if (nome == QLatin1String("LEFT")) {
            Aridade(f, 2, 2);
            return {espaco + (Pg() ? QStringLiteral("left(CAST(%1 AS TEXT), %2)")
                                   : QStringLiteral("substr(%1, 1, %2)"))
                                 .arg(x[0], x[1]),
                    TTipo::Texto};
        }
        if (nome == QLatin1String("RIGHT")) {
            Aridade(f, 2, 2);
            return {espaco + (Pg() ? QStringLiteral("right(CAST(%1 AS TEXT), %2)")
                                   : QStringLiteral("kv_right(%1, %2)"))
                                 .arg(x[0], x[1]),
                    TTipo::Texto};
        }
        if (nome == QLatin1String("REPLICATE")) {
            Aridade(f, 2, 2);
            return {chamada(Pg() ? QStringLiteral("repeat") : QStringLiteral("kv_replicate")), TTipo::Texto};
        }
        if (nome == QLatin1String("SPACE")) {
            Aridade(f, 1, 1);
            return {espaco +
                        (Pg() ? QStringLiteral("repeat(' ', %1)") : QStringLiteral("kv_replicate(' ', %1)"))
                            .arg(x[0]),
                    TTipo::Texto};
        }
        if (nome == QLatin1String("CHARINDEX")) {
            Aridade(f, 2, 3);
            if (Pg()) {
                if (x.size() == 3)
                    Falhar(QStringLiteral("CHARINDEX com posição inicial"));
                // The server compares without letter case.
                return {espaco + QStringLiteral("strpos(lower(%1), lower(%2))").arg(x[1], x[0]),
                        TTipo::Inteiro};
            }
            return {chamada(QStringLiteral("kv_charindex")), TTipo::Inteiro};
        }
        if (nome == QLatin1String("ABS")) {
            Aridade(f, 1, 1);
            return {chamada(QStringLiteral("abs")), tipoArg(0)};
        }
        if (nome == QLatin1String("ROUND")) {
            Aridade(f, 2, 2);
            if (Pg())
                return {espaco + QStringLiteral("round(CAST(%1 AS NUMERIC), %2)").arg(x[0], x[1]),
                        TTipo::Decimal};
            return {chamada(QStringLiteral("round")), TTipo::Decimal};
        }
        if (nome == QLatin1String("CHAR")) {
            Aridade(f, 1, 1);
            return {chamada(Pg() ? QStringLiteral("chr") : QStringLiteral("char")), TTipo::Texto};
        }
        if (nome == QLatin1String("GETDATE")) {
            if (!f->Args.empty())
                Falhar(QStringLiteral("função GETDATE com argumentos"));
            return {espaco + (Pg() ? QStringLiteral("LOCALTIMESTAMP")
                                   : QStringLiteral("datetime('now', 'localtime')")),
                    TTipo::Data};
        }
        if (nome == QLatin1String("YEAR") || nome == QLatin1String("MONTH") ||
            nome == QLatin1String("DAY")) {
            Aridade(f, 1, 1);
            const QString a = ArgData(f->Args[0].get(), args[0]);
            if (Pg())
                return {espaco + QStringLiteral("CAST(EXTRACT(%1 FROM %2) AS INTEGER)").arg(nome, a),
                        TTipo::Inteiro};
            const QString formato = nome == QLatin1String("YEAR")    ? QStringLiteral("%Y")
                                    : nome == QLatin1String("MONTH") ? QStringLiteral("%m")
                                                                     : QStringLiteral("%d");
            return {espaco + QStringLiteral("CAST(strftime('%1', %2) AS INTEGER)").arg(formato, a),
                    TTipo::Inteiro};
        }
        if (nome == QLatin1String("DATEPART")) {
            Aridade(f, 1, 1);
            const QString parte = ParteNormalizada(f->ParteData);
            if (parte.isEmpty())
                Falhar(QStringLiteral("DATEPART(%1)").arg(f->ParteData));
            const QString a = ArgData(f->Args[0].get(), args[0]);
            if (!Pg())
                return {espaco + QStringLiteral("kv_datepart('%1', %2)").arg(parte, a), TTipo::Inteiro};
            static const QHash<QString, QString> campos = {
                {QStringLiteral("year"), QStringLiteral("YEAR")},
                {QStringLiteral("quarter"), QStringLiteral("QUARTER")},
                {QStringLiteral("month"), QStringLiteral("MONTH")},
                {QStringLiteral("dayofyear"), QStringLiteral("DOY")},
                {QStringLiteral("day"), QStringLiteral("DAY")},
                {QStringLiteral("hour"), QStringLiteral("HOUR")},
                {QStringLiteral("minute"), QStringLiteral("MINUTE")},
                {QStringLiteral("second"), QStringLiteral("SECOND")},
            };
            if (parte == QLatin1String("weekday"))
                return {espaco + QStringLiteral("CAST(EXTRACT(DOW FROM %1) AS INTEGER) + 1").arg(a),
                        TTipo::Inteiro};
            if (!campos.contains(parte))
                Falhar(QStringLiteral("DATEPART(%1)").arg(f->ParteData));
            return {espaco + QStringLiteral("CAST(FLOOR(EXTRACT(%1 FROM %2)) AS INTEGER)")
                                 .arg(campos.value(parte), a),
                    TTipo::Inteiro};
        }
        if (nome == QLatin1String("DATEADD")) {
            Aridade(f, 2, 2);
            const QString parte = ParteNormalizada(f->ParteData);
            if (parte.isEmpty())
                Falhar(QStringLiteral("DATEADD(%1)").arg(f->ParteData));
            const QString a = ArgData(f->Args[1].get(), args[1]);
            if (!Pg())
                return {espaco + QStringLiteral("kv_dateadd('%1', %2, %3)").arg(parte, x[0], a),
                        TTipo::Data};
            static const QHash<QString, QString> intervalos = {
                {QStringLiteral("year"), QStringLiteral("1 year")},
                {QStringLiteral("quarter"), QStringLiteral("3 months")},
                {QStringLiteral("month"), QStringLiteral("1 month")},
                {QStringLiteral("dayofyear"), QStringLiteral("1 day")},
                {QStringLiteral("day"), QStringLiteral("1 day")},
                {QStringLiteral("weekday"), QStringLiteral("1 day")},
                {QStringLiteral("week"), QStringLiteral("7 days")},
                {QStringLiteral("hour"), QStringLiteral("1 hour")},
                {QStringLiteral("minute"), QStringLiteral("1 minute")},
                {QStringLiteral("second"), QStringLiteral("1 second")},
            };
            return {espaco + QStringLiteral("(%1 + CAST(%2 AS INTEGER) * INTERVAL '%3')")
                                 .arg(a, x[0], intervalos.value(parte)),
                    TTipo::Data};
        }
        if (nome == QLatin1String("DATEDIFF")) {
            Aridade(f, 2, 2);
            const QString parte = ParteNormalizada(f->ParteData);
            if (parte.isEmpty())
                Falhar(QStringLiteral("DATEDIFF(%1)").arg(f->ParteData));
            const QString de = ArgData(f->Args[0].get(), args[0]);
            const QString ate = ArgData(f->Args[1].get(), args[1]);
            if (!Pg())
                return {espaco + QStringLiteral("kv_datediff('%1', %2, %3)").arg(parte, de, ate),
                        TTipo::Inteiro};
            // The number of boundaries of the unit crossed, as on the server.
            QString texto;
            if (parte == QLatin1String("year"))
                texto = QStringLiteral(
                    "(CAST(EXTRACT(YEAR FROM %2) AS INTEGER) - CAST(EXTRACT(YEAR FROM %1) AS INTEGER))");
            else if (parte == QLatin1String("month"))
                texto = QStringLiteral(
                    "((CAST(EXTRACT(YEAR FROM %2) AS INTEGER) - CAST(EXTRACT(YEAR FROM %1) AS INTEGER)) * "
                    "12 "
                    "+ CAST(EXTRACT(MONTH FROM %2) AS INTEGER) - CAST(EXTRACT(MONTH FROM %1) AS INTEGER))");
            else if (parte == QLatin1String("day") || parte == QLatin1String("dayofyear"))
                texto = QStringLiteral("(CAST(%2 AS DATE) - CAST(%1 AS DATE))");
            else if (parte == QLatin1String("hour") || parte == QLatin1String("minute") ||
                     parte == QLatin1String("second"))
                return {espaco +
                            QStringLiteral(
                                "CAST((EXTRACT(EPOCH FROM date_trunc('%3', %2)) - EXTRACT(EPOCH FROM "
                                "date_trunc('%3', %1))) / EXTRACT(EPOCH FROM INTERVAL '1 %3') AS INTEGER)")
                                .arg(de, ate, parte),
                        TTipo::Inteiro};
            else
                Falhar(QStringLiteral("DATEDIFF(%1)").arg(f->ParteData));
            return {espaco + texto.arg(de, ate), TTipo::Inteiro};
        }
        if (nome == QLatin1String("OBJECT_ID")) {
            const QString temp = TemporariaDeObjectId(f);
            if (temp.isEmpty())
                Falhar(QStringLiteral("OBJECT_ID de objeto permanente"));
            return {espaco + ExisteTemporaria(temp), TTipo::Inteiro};
        }
        if (nome == QLatin1String("IIF")) {
            Aridade(f, 3, 3);
            return {espaco + QStringLiteral("CASE WHEN %1 THEN %2 ELSE %3 END").arg(x[0], x[1], x[2]),
                    tipoArg(1) == TTipo::Nulo ? tipoArg(2) : tipoArg(1)};
        }
        Falhar(QStringLiteral("função %1").arg(f->Nome.join(QLatin1Char('.'))));
    }
};

/// Splits the text into significant tokens, each carrying the blanks before it. A comment
/// becomes a blank: the server nests block comments and SQLite does not, so a comment that
/// reached an engine could end somewhere else than where the translation saw it end.
std::vector<TTok> Tokens(const QString& sql)
{
    std::vector<TTok> tokens;
    QString espaco;
    for (const TToken& k : SqlTokenizador::Tokenizar(sql)) {
        const QString texto = SqlTokenizador::Texto(sql, k).toString();
        if (k.Tipo == TTipoToken::Comentario) {
            espaco += QLatin1Char(' ');
            continue;
        }
        if (k.Tipo == TTipoToken::Espaco) {
            espaco += texto;
            continue;
        }
        // Placeholders of the engines, never of the client's SQL (which writes ":Name").
        if (k.Tipo == TTipoToken::Simbolo && (texto == QLatin1String("?") || texto == QLatin1String("$")))
            NaoSuportado(QStringLiteral("símbolo %1").arg(texto), sql);
        TTok tok;
        tok.Tipo = k.Tipo;
        tok.Texto = texto;
        if (k.Tipo == TTipoToken::Identificador)
            tok.Chave = texto.toUpper();
        tok.Espaco = espaco;
        espaco.clear();
        tokens.push_back(tok);
    }
    return tokens;
}

bool ParteNomeMotor(QChar c)
{
    // Both engines take every non-ASCII character as part of a name.
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c.unicode() >= 0x80;
}

bool DigitoAscii(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

/// Turns a generated statement into the engine's: every "$k" mark becomes "?" and the name of
/// parameter k joins the list. The text is read the way the engine will read it (strings,
/// quoted names, comments), so nothing inside a literal is ever taken for a mark, and a text
/// the engine would read as more than one statement is refused.
TInstrucaoTraduzida Finalizar(const QString& texto, const QStringList& nomes, TMotor motor,
                              const QString& original)
{
    const bool pg = motor == TMotor::PostgreSQL;
    TInstrucaoTraduzida instrucao;
    QString& sql = instrucao.Sql;
    sql.reserve(texto.size());
    const qsizetype n = texto.size();
    qsizetype i = 0;
    bool escapes = false; // PostgreSQL: the string about to start was written E'...'
    const auto copiarAte = [&](qsizetype j) {
        sql += QStringView(texto).mid(i, j - i);
        i = j;
    };
    while (i < n) {
        const QChar c = texto[i];
        const QChar prox = i + 1 < n ? texto[i + 1] : QChar();
        const bool escapesAqui = std::exchange(escapes, false);
        if (c == QLatin1Char('\'')) {
            qsizetype j = i + 1;
            while (j < n) {
                if (escapesAqui && texto[j] == QLatin1Char('\\')) {
                    j += 2;
                } else if (texto[j] == QLatin1Char('\'')) {
                    if (j + 1 < n && texto[j + 1] == QLatin1Char('\'')) {
                        j += 2;
                        continue;
                    }
                    break;
                } else {
                    ++j;
                }
            }
            if (j >= n)
                NaoSuportado(QStringLiteral("texto não terminado"), original);
            copiarAte(j + 1);
        } else if (c == QLatin1Char('"') || (!pg && (c == QLatin1Char('[') || c == QLatin1Char('`')))) {
            const QChar fecha = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            qsizetype j = i + 1;
            while (j < n) {
                if (texto[j] == fecha) {
                    if (fecha != QLatin1Char(']') && j + 1 < n && texto[j + 1] == fecha) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            if (j >= n)
                NaoSuportado(QStringLiteral("nome entre aspas não terminado"), original);
            copiarAte(j + 1);
        } else if (c == QLatin1Char('-') && prox == QLatin1Char('-')) {
            qsizetype j = i + 2;
            while (j < n && texto[j] != QLatin1Char('\n') && (!pg || texto[j] != QLatin1Char('\r')))
                ++j;
            copiarAte(j);
        } else if (c == QLatin1Char('/') && prox == QLatin1Char('*')) {
            // PostgreSQL nests block comments, SQLite does not.
            int nivel = 1;
            qsizetype j = i + 2;
            while (j < n && nivel > 0) {
                if (pg && texto[j] == QLatin1Char('/') && j + 1 < n && texto[j + 1] == QLatin1Char('*')) {
                    ++nivel;
                    j += 2;
                } else if (texto[j] == QLatin1Char('*') && j + 1 < n && texto[j + 1] == QLatin1Char('/')) {
                    --nivel;
                    j += 2;
                } else {
                    ++j;
                }
            }
            copiarAte(j);
        } else if (c == QLatin1Char('$') && DigitoAscii(prox)) {
            qsizetype j = i + 1;
            while (j < n && DigitoAscii(texto[j]))
                ++j;
            bool ok = false;
            const qsizetype k = QStringView(texto).mid(i + 1, j - i - 1).toLongLong(&ok);
            if (!ok || k >= nomes.size())
                NaoSuportado(QStringLiteral("parâmetro"), original);
            sql += QLatin1Char('?');
            instrucao.Parametros.append(nomes[k]);
            i = j;
        } else if (c == QLatin1Char('$') || c == QLatin1Char('?')) {
            NaoSuportado(QStringLiteral("símbolo %1").arg(c), original);
        } else if (c == QLatin1Char(';')) {
            NaoSuportado(QStringLiteral("mais de uma instrução num só comando"), original);
        } else if (c == QLatin1Char(':') && prox == QLatin1Char(':')) {
            copiarAte(i + 2);
        } else if (c == QLatin1Char(':') && ParteNomeMotor(prox)) {
            // The database layer would take ":x" for a placeholder of its own.
            NaoSuportado(QStringLiteral("símbolo :"), original);
        } else if (ParteNomeMotor(c)) {
            qsizetype j = i + 1;
            const bool nome = !DigitoAscii(c);
            while (j < n && (ParteNomeMotor(texto[j]) || (nome && texto[j] == QLatin1Char('$'))))
                ++j;
            escapes = pg && j - i == 1 && (c == QLatin1Char('E') || c == QLatin1Char('e')) && j < n &&
                      texto[j] == QLatin1Char('\'');
            copiarAte(j);
        } else {
            copiarAte(i + 1);
        }
    }
    sql = sql.trimmed();
    return instrucao;
}

} // namespace

SqlDialeto::SqlDialeto(TMotor motor, std::shared_ptr<const DicionarioEsquema> dicionario)
    : m_motor(motor), m_dicionario(std::move(dicionario))
{
    if (!m_dicionario)
        m_dicionario = std::make_shared<DicionarioEsquema>();
    // Every connection has the table the settings batch creates (the acting user for the audit).
    m_temporarias.insert(QStringLiteral("temptable"), TTabelaTemporaria{QStringLiteral("TempTable"),
                                                                        {QStringLiteral("IdUsuario")},
                                                                        {QStringLiteral("INT")}});
}

SqlDialeto::~SqlDialeto() = default;

QList<TInstrucaoTraduzida> SqlDialeto::Traduzir(const QString& tsql) const
{
    if (const QList<TInstrucaoTraduzida>* traduzida = m_cache.Buscar(tsql))
        return *traduzida;
    VerificarTexto(tsql);
    const std::vector<TTok> tokens = Tokens(tsql);
    Analisador analisador(tsql, tokens);
    const std::vector<PNo> instrucoes = analisador.Instrucoes();
    // Temporary tables declared by this text are only kept when the whole text translates.
    QHash<QString, TTabelaTemporaria> temporarias = m_temporarias;
    QStringList parametros;
    Gerador gerador(m_motor, *m_dicionario, temporarias, tsql, tokens, parametros);
    QList<TInstrucaoTraduzida> resultado;
    qsizetype peso = tsql.size();
    for (const PNo& instrucao : instrucoes) {
        const QString texto = gerador.Instrucao(instrucao.get());
        if (texto.trimmed().isEmpty())
            continue;
        resultado.append(Finalizar(texto, parametros, m_motor, tsql));
        peso += resultado.last().Sql.size();
    }
    m_temporarias = temporarias;
    m_cache.Inserir(tsql, resultado, peso);
    return resultado;
}

void SqlDialeto::VerificarTexto(const QString& texto)
{
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto[i];
        if (c.isHighSurrogate() && i + 1 < n && texto[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.unicode() == 0)
            throw EDatabaseError(QStringLiteral(
                "O texto contém um caractere nulo, que o banco de dados não aceita. "
                "Apague esse caractere e tente novamente."));
        if (c.isSurrogate())
            throw EDatabaseError(
                QStringLiteral("O texto contém um caractere inválido (código %1), que o banco de dados não "
                               "aceita. Apague esse caractere (ou cole o texto de novo a partir do "
                               "original) e tente novamente.")
                    .arg(QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper()));
    }
}

SqlDialeto::TUsoCache SqlDialeto::UsoCache() const
{
    return {m_cache.Quantidade(), m_cache.Peso()};
}

QVariant SqlDialeto::ValorParametro(TMotor motor, const QVariant& valor)
{
    const int tipo = valor.metaType().id();
    if (tipo == qMetaTypeId<Money>()) {
        if (valor.isNull())
            return QVariant(QMetaType::fromType<QString>());
        return valor.value<Money>().ParaTextoSql();
    }
    if (tipo == QMetaType::Bool)
        return valor.isNull() ? QVariant(QMetaType::fromType<int>()) : QVariant(valor.toBool() ? 1 : 0);
    if (motor == TMotor::PostgreSQL) {
        // The driver would send a date-time as UTC with an offset, which a TIMESTAMP column
        // turns into the server's wall-clock time; the client means its own.
        if (tipo == QMetaType::QDateTime) {
            if (valor.isNull() || !valor.toDateTime().isValid())
                return QVariant(QMetaType::fromType<QString>());
            return valor.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        }
        return valor;
    }
    switch (tipo) {
    case QMetaType::QDate:
        if (valor.isNull() || !valor.toDate().isValid())
            return QVariant(QMetaType::fromType<QString>());
        return valor.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    case QMetaType::QDateTime:
        if (valor.isNull() || !valor.toDateTime().isValid())
            return QVariant(QMetaType::fromType<QString>());
        return valor.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QTime:
        if (valor.isNull() || !valor.toTime().isValid())
            return QVariant(QMetaType::fromType<QString>());
        return valor.toTime().toString(QStringLiteral("HH:mm:ss"));
    default: return valor;
    }
}
