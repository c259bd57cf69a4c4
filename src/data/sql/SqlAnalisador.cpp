/*
 * A recursive-descent parser that walks the token array m_tokens with the cursor m_posicao and
 * builds a tree of nodes. Instrucoes splits the batch into statements, and Instrucao picks a
 * reader from the leading keyword. Queries go through Consulta, Nucleo, Item, Fonte, FonteTabela,
 * Alias and PartesDoNome. The lookahead helpers Palavra, Simbolo, Tipo and NomeLivre test the
 * token at the cursor plus an offset without moving it; the Aceitar helpers advance only on a
 * match, and the Esperar helpers call ErroSintaxe otherwise. Each node is started with Novo at its
 * first token and closed with Fechar once its tokens are consumed. Several nodes also keep token
 * indexes for the TOP clause, aliases, names and table hints.
 */
#include "data/sql/SqlAnalisador.h"

// Reading tokens, statements and queries; expressions are in SqlAnalisadorExpressoes.cpp.

namespace DialetoInterno {

// Stray semicolons between statements are skipped, so ";;SELECT 1;" yields one node. Every other
// pass of the loop goes through Instrucao, which consumes at least one token or reports an error.
std::vector<PNo> Analisador::Instrucoes()
{
    std::vector<PNo> lista;
    while (m_posicao < Total()) {
        if (Simbolo(";")) {
            ++m_posicao;
            continue;
        }
        lista.push_back(Instrucao());
    }
    return lista;
}

// ---------------------------------------------------------------------------------------------
// Reading tokens

bool Analisador::Palavra(const char* palavra, int adiante) const
{
    // An index past the last token yields false instead of reading out of range. Keywords are
    // matched on Chave, and symbols on Texto.
    const int indice = m_posicao + adiante;
    return indice < Total() && m_tokens[indice].Tipo == TTipoToken::Identificador
        && m_tokens[indice].Chave == QLatin1String(palavra);
}

bool Analisador::Simbolo(const char* simbolo, int adiante) const
{
    const int indice = m_posicao + adiante;
    return indice < Total() && m_tokens[indice].Tipo == TTipoToken::Simbolo
        && m_tokens[indice].Texto == QLatin1String(simbolo);
}

bool Analisador::Tipo(TTipoToken tipo, int adiante) const
{
    const int indice = m_posicao + adiante;
    return indice < Total() && m_tokens[indice].Tipo == tipo;
}

// A bracketed name always qualifies as a free name. A bare identifier qualifies only if it is not
// reserved and does not start with '#'. This is what stops a following keyword such as WHERE from
// being read as an alias.
bool Analisador::NomeLivre(int adiante) const
{
    const int indice = m_posicao + adiante;
    if (indice >= Total())
        return false;
    const TTokenSignificativo& token = m_tokens[indice];
    if (token.Tipo == TTipoToken::IdentificadorDelimitado)
        return true;
    return token.Tipo == TTipoToken::Identificador && !Reservadas().contains(token.Chave)
        && !token.Texto.startsWith(QLatin1Char('#'));
}

// Valor strips the delimiters and undoubles the escapes: "[a]]b]" gives "a]b", and N'it''s' gives
// "it's". The quote character is taken from the literal itself, so only doubled copies of that
// same quote collapse.
QString Analisador::Valor(int indice) const
{
    const TTokenSignificativo& token = m_tokens[indice];
    if (token.Tipo == TTipoToken::IdentificadorDelimitado) {
        QString nome = token.Texto.mid(1, token.Texto.size() - 2);
        return nome.replace(QStringLiteral("]]"), QStringLiteral("]"));
    }
    if (token.Tipo == TTipoToken::Texto) {
        QString texto = token.Texto;
        if (texto.startsWith(QLatin1Char('N')) || texto.startsWith(QLatin1Char('n')))
            texto = texto.mid(1);
        const QChar aspa = texto.front();
        texto = texto.mid(1, texto.size() - 2);
        return texto.replace(QString(2, aspa), QString(aspa));
    }
    return token.Texto;
}

void Analisador::ErroSintaxe() const
{
    // At the end of input there is no token to quote, so the message names "fim do texto" instead.
    const QString perto = m_posicao < Total() ? Atual().Texto : QStringLiteral("fim do texto");
    NaoSuportado(QStringLiteral("sintaxe inválida perto de '%1'").arg(perto), m_sql);
}

void Analisador::EsperarPalavra(const char* palavra)
{
    if (!Palavra(palavra))
        ErroSintaxe();
    ++m_posicao;
}

void Analisador::EsperarSimbolo(const char* simbolo)
{
    if (!Simbolo(simbolo))
        ErroSintaxe();
    ++m_posicao;
}

bool Analisador::AceitarPalavra(const char* palavra)
{
    if (!Palavra(palavra))
        return false;
    ++m_posicao;
    return true;
}

bool Analisador::AceitarSimbolo(const char* simbolo)
{
    if (!Simbolo(simbolo))
        return false;
    ++m_posicao;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Statements

PNo Analisador::Instrucao()
{
    // A "(" directly followed by SELECT counts as a query start. Consulta itself then reports a
    // parenthesised query as unsupported.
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
    // An unknown leading word is reported as an unsupported statement; anything else, such as a
    // stray symbol, is a syntax error.
    if (m_posicao < Total() && Atual().Tipo == TTipoToken::Identificador)
        NaoSuportado(QStringLiteral("instrução %1").arg(Atual().Chave), m_sql);
    ErroSintaxe();
}

PNo Analisador::Set()
{
    auto no = Novo<TSet>(m_posicao);
    ++m_posicao;
    if (!Tipo(TTipoToken::Identificador))
        ErroSintaxe();
    const QString opcao = Atual().Chave;
    ++m_posicao;
    if (!(Tipo(TTipoToken::Identificador) || Tipo(TTipoToken::Texto) || Tipo(TTipoToken::Numero)))
        ErroSintaxe();
    // The value is upper-cased after Valor strips its quotes, so off, OFF and 'off' all compare
    // equal to "OFF".
    const QString valor = Valor(m_posicao).toUpper();
    ++m_posicao;
    // The settings batch fixes what the engines here always do; any other value would
    // change how the statements read, so it is refused.
    bool aceito = false;
    if (opcao == QLatin1String("QUOTED_IDENTIFIER"))
        aceito = valor == QLatin1String("OFF");
    else if (opcao == QLatin1String("DATEFORMAT"))
        aceito = valor == QLatin1String("DMY");
    else if (opcao == QLatin1String("CONCAT_NULL_YIELDS_NULL") || opcao == QLatin1String("ANSI_NULLS")
        || opcao == QLatin1String("ANSI_WARNINGS") || opcao == QLatin1String("ANSI_PADDING"))
        aceito = valor == QLatin1String("ON");
    else if (opcao == QLatin1String("LANGUAGE") || opcao == QLatin1String("NOCOUNT")
        || opcao == QLatin1String("ARITHABORT") || opcao == QLatin1String("XACT_ABORT"))
        aceito = true;
    if (!aceito)
        NaoSuportado(QStringLiteral("SET %1 %2").arg(opcao, valor), m_sql);
    Fechar(no.get());
    return no;
}

PNo Analisador::Insert()
{
    auto no = Novo<TInsert>(m_posicao);
    ++m_posicao;
    no->TemInto = AceitarPalavra("INTO");
    no->Alvo = FonteTabela(false);
    // A "(" followed by SELECT is the source query, not a column list, as in INSERT t (SELECT
    // ...).
    if (Simbolo("(") && !Palavra("SELECT", 1)) {
        ++m_posicao;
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
        no->Consulta = Consulta();
    } else if (Palavra("DEFAULT") && Palavra("VALUES", 1)) {
        // DEFAULT VALUES consumes both words and leaves both Linhas and Consulta empty.
        m_posicao += 2;
    } else if (Palavra("EXEC") || Palavra("EXECUTE")) {
        NaoSuportado(QStringLiteral("INSERT ... EXEC"), m_sql);
    } else {
        ErroSintaxe();
    }
    Fechar(no.get());
    return no;
}

PNo Analisador::Update()
{
    auto no = Novo<TUpdate>(m_posicao);
    ++m_posicao;
    no->Alvo = FonteTabela(false);
    EsperarPalavra("SET");
    do {
        auto coluna = NomeSimples();
        // A dotted target such as SET t.a = 1 yields two parts and is refused.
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

PNo Analisador::Delete()
{
    auto no = Novo<TDelete>(m_posicao);
    ++m_posicao;
    // TemFrom records whether FROM was written, so both DELETE t and DELETE FROM t parse.
    no->TemFrom = AceitarPalavra("FROM");
    no->Alvo = FonteTabela(false);
    // A second FROM after the target would introduce a joined source, which this reader refuses.
    if (Palavra("FROM"))
        NaoSuportado(QStringLiteral("DELETE ... FROM com junção"), m_sql);
    if (AceitarPalavra("WHERE"))
        no->Where = Expressao();
    Fechar(no.get());
    return no;
}

PNo Analisador::Create()
{
    auto no = Novo<TCreate>(m_posicao);
    ++m_posicao;
    if (!AceitarPalavra("TABLE"))
        NaoSuportado(QStringLiteral("CREATE %1").arg(m_posicao < Total() ? Atual().Chave : QString()), m_sql);
    if (!Tipo(TTipoToken::Identificador))
        ErroSintaxe();
    // Nome keeps the raw text of a bare identifier. A bracketed table name fails the Tipo check
    // above and gives a syntax error.
    no->Nome = Atual().Texto;
    ++m_posicao;
    EsperarSimbolo("(");
    do {
        // Each entry must begin with a column name. A reserved word in that place is a syntax
        // error, and any other token is reported as an unsupported constraint.
        if (!(Tipo(TTipoToken::Identificador) || Tipo(TTipoToken::IdentificadorDelimitado)))
            NaoSuportado(QStringLiteral("restrição em CREATE TABLE"), m_sql);
        if (Tipo(TTipoToken::Identificador) && Reservadas().contains(Atual().Chave))
            ErroSintaxe();
        TDefinicaoColuna coluna;
        coluna.Nome = Valor(m_posicao);
        ++m_posicao;
        coluna.Tipo = TipoSql();
        // NOT NULL sets NaoNulo, and a plain NULL is accepted and dropped. Anything else after the
        // type, such as DEFAULT, fails the check that follows.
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

PNo Analisador::Drop()
{
    auto no = Novo<TDrop>(m_posicao);
    ++m_posicao;
    if (!AceitarPalavra("TABLE"))
        NaoSuportado(QStringLiteral("DROP %1").arg(m_posicao < Total() ? Atual().Chave : QString()), m_sql);
    // With IF EXISTS both words are consumed and SeExiste is set, so DROP TABLE IF EXISTS t stores
    // Nome "t".
    if (Palavra("IF") && Palavra("EXISTS", 1)) {
        m_posicao += 2;
        no->SeExiste = true;
    }
    if (!Tipo(TTipoToken::Identificador))
        ErroSintaxe();
    no->Nome = Atual().Texto;
    ++m_posicao;
    Fechar(no.get());
    return no;
}

PNo Analisador::If()
{
    auto no = Novo<TIf>(m_posicao);
    ++m_posicao;
    // Exactly one statement follows the condition; BEGIN blocks and ELSE are refused.
    no->Condicao = Expressao();
    if (AceitarPalavra("BEGIN"))
        NaoSuportado(QStringLiteral("IF ... BEGIN ... END"), m_sql);
    no->Entao = Instrucao();
    if (Palavra("ELSE"))
        NaoSuportado(QStringLiteral("IF ... ELSE"), m_sql);
    Fechar(no.get());
    return no;
}

// ---------------------------------------------------------------------------------------------
// Queries

std::unique_ptr<TConsulta> Analisador::Consulta()
{
    auto no = Novo<TConsulta>(m_posicao);
    if (Simbolo("("))
        NaoSuportado(QStringLiteral("consulta entre parênteses"), m_sql);
    no->Nucleos.push_back(Nucleo());
    // Every branch joined by UNION, EXCEPT or INTERSECT becomes another entry in Nucleos. Neither
    // the operator nor an ALL is stored in the node.
    while (Palavra("UNION") || Palavra("EXCEPT") || Palavra("INTERSECT")) {
        ++m_posicao;
        AceitarPalavra("ALL");
        no->Nucleos.push_back(Nucleo());
    }
    if (AceitarPalavra("ORDER")) {
        EsperarPalavra("BY");
        do {
            no->Ordem.push_back(Expressao());
            // The sort direction is consumed but not stored in Ordem.
            if (!AceitarPalavra("ASC"))
                AceitarPalavra("DESC");
        } while (AceitarSimbolo(","));
    }
    Fechar(no.get());
    return no;
}

std::unique_ptr<TNucleo> Analisador::Nucleo()
{
    auto no = Novo<TNucleo>(m_posicao);
    EsperarPalavra("SELECT");
    if (!AceitarPalavra("DISTINCT"))
        AceitarPalavra("ALL");
    if (Palavra("TOP")) {
        // The TOP span is kept as token indexes. For "TOP (10)" starting at token 5, TokTopInicio
        // is 5, TokTopFim is 8 and Limite is "10".
        no->TokTopInicio = m_posicao;
        ++m_posicao;
        const bool parenteses = AceitarSimbolo("(");
        if (!Tipo(TTipoToken::Numero))
            NaoSuportado(QStringLiteral("TOP com expressão"), m_sql);
        no->Limite = Atual().Texto;
        ++m_posicao;
        if (parenteses)
            EsperarSimbolo(")");
        // PERCENT and WITH TIES are refused; Atual().Chave names the word found.
        if (Palavra("PERCENT") || (Palavra("WITH") && Palavra("TIES", 1)))
            NaoSuportado(QStringLiteral("TOP %1").arg(Atual().Chave), m_sql);
        no->TokTopFim = m_posicao - 1;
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
                // The start of a possible join is saved so that, when no JOIN follows, the cursor
                // is rewound and the words read are given back.
                const int inicioJuncao = m_posicao;
                if (Palavra("INNER") || Palavra("CROSS"))
                    ++m_posicao;
                else if (Palavra("LEFT") || Palavra("RIGHT") || Palavra("FULL")) {
                    ++m_posicao;
                    AceitarPalavra("OUTER");
                }
                if (!Palavra("JOIN")) {
                    m_posicao = inicioJuncao;
                    break;
                }
                // The offset inicioJuncao - m_posicao is negative, so this looks back at the
                // join's first word. A CROSS JOIN takes no ON clause.
                const bool cruzada = Palavra("CROSS", inicioJuncao - m_posicao);
                ++m_posicao;
                no->Fontes.push_back(Fonte());
                if (!cruzada) {
                    EsperarPalavra("ON");
                    // The ON condition is attached to the right-hand source that was just pushed.
                    // A comma starts a new chain of sources.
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

std::unique_ptr<TItem> Analisador::Item()
{
    auto no = Novo<TItem>(m_posicao);
    // The "alias = expression" form is recognised by a name or string followed by "=". So "x = a"
    // in a select list is read as alias x for the expression a.
    if ((NomeLivre() || Tipo(TTipoToken::Texto)) && Simbolo("=", 1)) {
        no->Forma = TItem::TForma::Igual;
        no->Alias = Valor(m_posicao);
        no->TokAlias = m_posicao;
        m_posicao += 2;
        no->Expressao = Expressao();
    } else if (Tipo(TTipoToken::Variavel) && Simbolo("=", 1)) {
        NaoSuportado(QStringLiteral("atribuição a variável"), m_sql);
    } else {
        no->Expressao = Expressao();
        if (AceitarPalavra("AS")) {
            if (!(NomeLivre() || Tipo(TTipoToken::Texto)))
                ErroSintaxe();
            no->Forma = TItem::TForma::As;
            no->Alias = Valor(m_posicao);
            // The alias token's index is recorded before the cursor steps past it.
            no->TokAlias = m_posicao++;
        } else if (NomeLivre() || Tipo(TTipoToken::Texto)) {
            no->Forma = TItem::TForma::Implicito;
            no->Alias = Valor(m_posicao);
            no->TokAlias = m_posicao++;
        }
    }
    Fechar(no.get());
    return no;
}

std::unique_ptr<TFonte> Analisador::Fonte()
{
    if (Simbolo("(")) {
        auto no = Novo<TFonte>(m_posicao);
        if (!Palavra("SELECT", 1))
            NaoSuportado(QStringLiteral("junção entre parênteses"), m_sql);
        no->Tipo = TFonte::TTipoFonte::Derivada;
        no->Subconsulta = Subconsulta();
        // A derived table must have an alias, hence obrigatorio is true.
        Alias(no.get(), true);
        Fechar(no.get());
        return no;
    }
    return FonteTabela(true);
}

// daConsulta is true only in FROM, where a function-call source and an alias are allowed. The
// targets of INSERT, UPDATE and DELETE take neither.
std::unique_ptr<TFonte> Analisador::FonteTabela(bool daConsulta)
{
    auto no = Novo<TFonte>(m_posicao);
    no->TokNomeInicio = m_posicao;
    no->Nome = PartesDoNome();
    no->TokNomeFim = m_posicao - 1;
    if (daConsulta && Simbolo("(")) {
        ++m_posicao;
        no->Tipo = TFonte::TTipoFonte::Funcao;
        if (!Simbolo(")")) {
            do {
                no->Argumentos.push_back(Expressao());
            } while (AceitarSimbolo(","));
        }
        EsperarSimbolo(")");
        // For a call, the name span is widened to include the closing parenthesis.
        no->TokNomeFim = m_posicao - 1;
    }
    if (daConsulta)
        Alias(no.get(), false);
    // A table hint WITH (...) is skipped token by token up to the first ")". Only its span is
    // recorded.
    if (Palavra("WITH") && Simbolo("(", 1)) {
        no->TokDicaInicio = m_posicao;
        m_posicao += 2;
        while (m_posicao < Total() && !Simbolo(")"))
            ++m_posicao;
        EsperarSimbolo(")");
        no->TokDicaFim = m_posicao - 1;
    }
    Fechar(no.get());
    return no;
}

void Analisador::Alias(TFonte* no, bool obrigatorio)
{
    // AS followed by no usable name is a syntax error. With no AS, the alias is optional unless
    // obrigatorio is set.
    const bool comAs = AceitarPalavra("AS");
    if (NomeLivre()) {
        no->Alias = Valor(m_posicao);
        no->TokAlias = m_posicao++;
    } else if (comAs || obrigatorio) {
        ErroSintaxe();
    }
}

// Dotted names are split into parts, so a.[b c].d gives ["a", "b c", "d"]. A "." that is not
// followed by a name ends the loop and is left unread, so in "t.*" the ".*" stays for the caller.
QStringList Analisador::PartesDoNome()
{
    QStringList partes;
    while (true) {
        if (!(Tipo(TTipoToken::Identificador) || Tipo(TTipoToken::IdentificadorDelimitado)))
            ErroSintaxe();
        if (Tipo(TTipoToken::Identificador) && Reservadas().contains(Atual().Chave))
            ErroSintaxe();
        partes.append(Valor(m_posicao));
        ++m_posicao;
        if (!(Simbolo(".")
                && (Tipo(TTipoToken::Identificador, 1) || Tipo(TTipoToken::IdentificadorDelimitado, 1))))
            break;
        ++m_posicao;
    }
    return partes;
}

std::unique_ptr<TNome> Analisador::NomeSimples()
{
    auto no = Novo<TNome>(m_posicao);
    no->Partes = PartesDoNome();
    Fechar(no.get());
    return no;
}

std::unique_ptr<TSubconsulta> Analisador::Subconsulta()
{
    auto no = Novo<TSubconsulta>(m_posicao);
    EsperarSimbolo("(");
    no->Consulta = Consulta();
    EsperarSimbolo(")");
    Fechar(no.get());
    return no;
}

TTipoSql Analisador::TipoSql()
{
    TTipoSql tipo;
    if (!Tipo(TTipoToken::Identificador))
        ErroSintaxe();
    tipo.Nome = Atual().Chave;
    ++m_posicao;
    // Two-word types are joined with a space, giving "DOUBLE PRECISION" or "CHAR VARYING".
    if ((tipo.Nome == QLatin1String("DOUBLE") && Palavra("PRECISION"))
        || ((tipo.Nome == QLatin1String("CHARACTER") || tipo.Nome == QLatin1String("CHAR"))
            && Palavra("VARYING"))) {
        tipo.Nome += QLatin1Char(' ') + Atual().Chave;
        ++m_posicao;
    }
    // (MAX) sets Max; (10,2) gives Tamanho 10 and Escala 2; with no parentheses, both keep their
    // defaults.
    if (AceitarSimbolo("(")) {
        if (AceitarPalavra("MAX")) {
            tipo.Max = true;
        } else {
            if (!Tipo(TTipoToken::Numero))
                ErroSintaxe();
            tipo.Tamanho = m_tokens[m_posicao++].Texto.toInt();
            if (AceitarSimbolo(",")) {
                if (!Tipo(TTipoToken::Numero))
                    ErroSintaxe();
                tipo.Escala = m_tokens[m_posicao++].Texto.toInt();
            }
        }
        EsperarSimbolo(")");
    }
    return tipo;
}

} // namespace DialetoInterno
