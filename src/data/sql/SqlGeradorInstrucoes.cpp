/*
 * Rewrites parsed T-SQL statements into the target engine's SQL by rebuilding each node's token
 * range from replacement pieces. Consulta splits a query into cores, and Nucleo builds a scope
 * from each core's sources and resolves the ON, select, WHERE, GROUP BY and HAVING parts against
 * it. Fonte resolves each table, temporary table or derived query and reports its visible columns,
 * which INSERT, UPDATE and DELETE also use for their target; INSERT and UPDATE convert values
 * bound for date columns. Create records each temporary table in m_temporarias, and Fonte, If and
 * the existence check read it, so a temporary table's columns and spelling are known only after
 * its CREATE has been generated.
 */
#include "data/sql/SqlGerador.h"

// Statements, queries and their sources, and the connection's temporary tables.

namespace DialetoInterno {

// ---------------------------------------------------------------------------------------------
// Queries

QString Gerador::Consulta(const TConsulta* consulta, const TEscopo* pai, QList<TColunaVisivel>* saida)
{
    // Each piece pairs a token range of the statement with the text that replaces it, and Copiar
    // rebuilds the whole range from them.
    std::vector<TPedaco> pedacos;
    // Scope of the first core only, kept because ORDER BY resolves its names against the first
    // branch of a UNION.
    TEscopo primeiro;
    // Body of a TOP, re-emitted as a trailing LIMIT; a TOP in a query with more than one core is
    // refused, so at most one core sets it.
    QString limite;
    for (size_t i = 0; i < consulta->Nucleos.size(); ++i) {
        const TNucleo* nucleo = consulta->Nucleos[i].get();
        TEscopo escopo;
        QList<TColunaVisivel> colunas;
        QString texto = Nucleo(nucleo, pai, escopo, colunas);
        if (!nucleo->Limite.isEmpty()) {
            if (consulta->Nucleos.size() > 1)
                Falhar(QStringLiteral("TOP em UNION"));
            limite = nucleo->Limite;
        }
        pedacos.push_back({ nucleo->Inicio, nucleo->Fim, texto });
        // Only the first core's columns reach the caller, so a UNION takes its column names and
        // types from its first branch.
        if (i == 0) {
            primeiro = std::move(escopo);
            if (saida)
                *saida = colunas;
        }
    }
    for (const PNo& ordem : consulta->Ordem)
        pedacos.push_back({ ordem->Inicio, ordem->Fim, Expressao(ordem.get(), &primeiro).Sql });
    QString texto = Copiar(consulta->Inicio, consulta->Fim, pedacos);
    // Example: SELECT TOP 5 a FROM t ORDER BY a loses its TOP tokens in Nucleo and ends as SELECT
    // a FROM t ORDER BY a LIMIT 5, the limit placed after ORDER BY.
    if (!limite.isEmpty())
        texto += QStringLiteral(" LIMIT ") + limite;
    return texto;
}

QString Gerador::Nucleo(
    const TNucleo* nucleo, const TEscopo* pai, TEscopo& escopo, QList<TColunaVisivel>& saida)
{
    // Chains this core's scope to the enclosing query's scope, which is null for a top-level
    // statement.
    escopo.Pai = pai;
    std::vector<TPedaco> pedacos;
    for (const auto& fonte : nucleo->Fontes) {
        TFonteVisivel visivel;
        pedacos.push_back({ fonte->Inicio, fonte->Fim, Fonte(fonte.get(), pai, visivel) });
        escopo.Fontes.push_back(visivel);
    }
    // ON conditions are resolved only after every source is in the scope, so an ON clause may name
    // any source of the core, even one joined after it.
    for (const auto& fonte : nucleo->Fontes)
        if (fonte->On)
            pedacos.push_back({ fonte->On->Inicio, fonte->On->Fim, Condicao(fonte->On.get(), &escopo) });
    // The empty replacement drops the TOP tokens; Consulta adds the limit back as LIMIT.
    if (nucleo->TokTopInicio >= 0)
        pedacos.push_back({ nucleo->TokTopInicio, nucleo->TokTopFim, QString() });
    for (const auto& item : nucleo->Itens)
        pedacos.push_back({ item->Inicio, item->Fim, Item(item.get(), escopo, saida) });
    // Select-list names become aliases only after all items are built, so WHERE, GROUP BY and
    // HAVING can use them but one item cannot refer to another item's alias.
    for (const TColunaVisivel& coluna : saida)
        escopo.Aliases.append(coluna);
    if (nucleo->Where)
        pedacos.push_back(
            { nucleo->Where->Inicio, nucleo->Where->Fim, Condicao(nucleo->Where.get(), &escopo) });
    for (const PNo& grupo : nucleo->Grupo)
        pedacos.push_back({ grupo->Inicio, grupo->Fim, Expressao(grupo.get(), &escopo).Sql });
    if (nucleo->Having)
        pedacos.push_back(
            { nucleo->Having->Inicio, nucleo->Having->Fim, Condicao(nucleo->Having.get(), &escopo) });
    return Copiar(nucleo->Inicio, nucleo->Fim, pedacos);
}

QString Gerador::Item(const TItem* item, const TEscopo& escopo, QList<TColunaVisivel>& saida)
{
    const TNo* expressao = item->Expressao.get();
    // A bare * is copied unchanged and reports the columns of every source in order; t.* looks t
    // up by the last part of its qualifier.
    if (expressao->TipoNo == TTipoNo::Estrela) {
        const auto* estrela = static_cast<const TEstrela*>(expressao);
        if (estrela->Qualificador.isEmpty()) {
            for (const TFonteVisivel& fonte : escopo.Fontes)
                saida.append(fonte.Colunas);
            return Copiar(expressao->Inicio, expressao->Fim, {});
        }
        // When t matches no source, no columns are reported and the qualifier is still emitted
        // through AliasTabela.
        const TFonteVisivel* fonte = FontePorQualificador(estrela->Qualificador.back(), &escopo);
        if (fonte)
            saida.append(fonte->Colunas);
        return Espaco(expressao->Inicio)
            + (fonte ? fonte->Emissao : AliasTabela(estrela->Qualificador.back())) + QStringLiteral(".*");
    }
    const TResultado resultado = Expressao(expressao, &escopo);
    switch (item->Forma) {
    // A plain expression gets a column name only when it is a bare column reference, e.g. t.Preco
    // gives the resolved name; any other expression reports an empty name.
    case TItem::TForma::Simples: {
        QString nome;
        if (expressao->TipoNo == TTipoNo::Nome)
            nome = NomeColunaResolvido(static_cast<const TNome*>(expressao), &escopo);
        saida.append({ nome, resultado.Tipo });
        return resultado.Sql;
    }
    // The T-SQL form alias = expr is reordered as expr AS alias, keeping the item's leading
    // spacing in front.
    case TItem::TForma::Igual:
        saida.append({ item->Alias, resultado.Tipo });
        return Espaco(item->Inicio) + SemEspaco(resultado.Sql, expressao) + QStringLiteral(" AS ")
            + Identificador(item->Alias);
    // Only the expression and the single alias token are replaced, so the AS keyword and the
    // spacing stay as written.
    case TItem::TForma::As:
        saida.append({ item->Alias, resultado.Tipo });
        return Copiar(item->Inicio, item->Fim,
            { { expressao->Inicio, expressao->Fim, resultado.Sql },
                { item->TokAlias, item->TokAlias, Espaco(item->TokAlias) + Identificador(item->Alias) } });
    // expr alias with no AS: AS is inserted before the alias, after the space that preceded it.
    case TItem::TForma::Implicito:
        saida.append({ item->Alias, resultado.Tipo });
        return resultado.Sql + Espaco(item->TokAlias) + QStringLiteral("AS ") + Identificador(item->Alias);
    }
    // Reached only for a form outside the four cases.
    return resultado.Sql;
}

QString Gerador::Fonte(const TFonte* fonte, const TEscopo* pai, TFonteVisivel& visivel)
{
    std::vector<TPedaco> pedacos;
    QString nomeTabela;
    switch (fonte->Tipo) {
    case TFonte::TTipoFonte::Derivada: {
        QList<TColunaVisivel> colunas;
        const TSubconsulta* subconsulta = fonte->Subconsulta.get();
        // A derived table sees only the outer query's scope, not its sibling sources.
        const QString texto = Consulta(subconsulta->Consulta.get(), pai, &colunas);
        pedacos.push_back({ subconsulta->Inicio, subconsulta->Fim,
            Copiar(subconsulta->Inicio, subconsulta->Fim,
                { { subconsulta->Consulta->Inicio, subconsulta->Consulta->Fim, texto } }) });
        // A derived table's columns are always known, taken from the first core of its query.
        visivel.Conhecida = true;
        visivel.Colunas = colunas;
        break;
    }
    case TFonte::TTipoFonte::Tabela:
    case TFonte::TTipoFonte::Funcao: {
        // Schema prefixes are stripped first, so dbo.T and T resolve alike.
        const QString nome = NomeObjetoSemEsquema(fonte->Nome);
        // A function-shaped source passes only without arguments and only when its name resolves
        // to an object that is not a function.
        if (fonte->Tipo == TFonte::TTipoFonte::Funcao && !fonte->Argumentos.empty())
            Falhar(QStringLiteral("função de tabela com argumentos %1").arg(nome));
        QString emissao;
        // Temporary names lose every #, so #Lista gives Lista and ##Global gives Global; the
        // lowercased lookup makes the spelling recorded by Create win, e.g. #LISTA after CREATE
        // TABLE #Lista emits Lista.
        if (nome.startsWith(QLatin1Char('#'))) {
            const QString semCerquilha = nome.mid(1).remove(QLatin1Char('#'));
            const auto temporaria = m_temporarias.constFind(semCerquilha.toLower());
            nomeTabela = temporaria != m_temporarias.constEnd() ? temporaria->Nome : semCerquilha;
            emissao = Identificador(nomeTabela);
            // A temporary table that was never created here is emitted by name, with Conhecida
            // unset and no columns.
            if (temporaria != m_temporarias.constEnd()) {
                visivel.Conhecida = true;
                for (qsizetype i = 0; i < temporaria->Colunas.size(); ++i) {
                    // Column types are rebuilt from the type names recorded by Create; value()
                    // yields an empty name when there are fewer types than columns.
                    TTipoSql tipo;
                    tipo.Nome = temporaria->TiposColunas.value(i);
                    visivel.Colunas.append({ temporaria->Colunas[i], tipo.Tipo() });
                }
            }
        } else {
            // Permanent objects come from m_dicionario, whose stored spelling replaces the
            // client's; a function object exposes no columns.
            const TObjetoEsquema* objeto = m_dicionario.Objeto(nome);
            if (fonte->Tipo == TFonte::TTipoFonte::Funcao
                && (!objeto || objeto->Tipo == TObjetoEsquema::TTipo::Funcao))
                Falhar(QStringLiteral("função de tabela %1").arg(nome));
            nomeTabela = objeto ? objeto->Nome : nome;
            emissao = Identificador(nomeTabela);
            if (objeto && objeto->Tipo != TObjetoEsquema::TTipo::Funcao) {
                visivel.Conhecida = true;
                for (const TColunaEsquema& coluna : objeto->Colunas)
                    visivel.Colunas.append({ coluna.Nome, TipoValorDeColuna(coluna.Tipo) });
            }
        }
        // Only the name tokens are replaced, so the rest of the source's range passes through
        // Copiar as written.
        pedacos.push_back(
            { fonte->TokNomeInicio, fonte->TokNomeFim, Espaco(fonte->TokNomeInicio) + emissao });
        break;
    }
    }
    // With an alias, outer references use the alias and only the alias token is rewritten; without
    // one, the table's own name serves as both alias and qualifier.
    if (fonte->TokAlias >= 0) {
        visivel.Alias = fonte->Alias;
        visivel.TemAlias = true;
        visivel.Emissao = AliasTabela(fonte->Alias);
        pedacos.push_back({ fonte->TokAlias, fonte->TokAlias, Espaco(fonte->TokAlias) + visivel.Emissao });
    } else {
        visivel.Alias = nomeTabela;
        visivel.Emissao = Identificador(nomeTabela);
    }
    // Table hints are dropped by an empty replacement.
    if (fonte->TokDicaInicio >= 0)
        pedacos.push_back({ fonte->TokDicaInicio, fonte->TokDicaFim, QString() });
    // The ON condition (outside the source's range) is written by the query, which knows
    // every source in scope.
    return Copiar(fonte->Inicio, fonte->Fim, pedacos);
}

QString Gerador::NomeObjetoSemEsquema(const QStringList& partes) const
{
    // Accepts only T, dbo.T and tempdb.<any>.#T, matching dbo and tempdb case-insensitively;
    // sales.T or db.dbo.T, for example, is refused.
    if (partes.size() == 1)
        return partes[0];
    if (partes.size() == 2 && partes[0].compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0)
        return partes[1];
    if (partes.size() == 3 && partes[0].compare(QLatin1String("tempdb"), Qt::CaseInsensitive) == 0
        && partes[2].startsWith(QLatin1Char('#')))
        return partes[2];
    Falhar(QStringLiteral("nome qualificado %1").arg(partes.join(QLatin1Char('.'))));
}

// ---------------------------------------------------------------------------------------------
// INSERT, UPDATE, DELETE

QString Gerador::Insert(const TInsert* insert)
{
    std::vector<TPedaco> pedacos;
    // INSERT without INTO: the INSERT token is rewritten as itself plus INTO, so INSERT t (a)
    // becomes INSERT INTO t (a).
    if (!insert->TemInto)
        pedacos.push_back({ insert->Inicio, insert->Inicio,
            Espaco(insert->Inicio) + m_tokens[insert->Inicio].Texto + QStringLiteral(" INTO") });
    TFonteVisivel alvo;
    // The target is resolved with no parent scope; its columns supply the types that decide date
    // conversion.
    pedacos.push_back({ insert->Alvo->Inicio, insert->Alvo->Fim, Fonte(insert->Alvo.get(), nullptr, alvo) });
    TEscopo escopoAlvo;
    escopoAlvo.Fontes.push_back(alvo);
    QList<TTipoValor> tiposColunas;
    // A listed column that matches none of the target's keeps Desconhecido, so values bound to it
    // are not date-converted.
    for (const auto& coluna : insert->Colunas) {
        TTipoValor tipo = TTipoValor::Desconhecido;
        pedacos.push_back({ coluna->Inicio, coluna->Fim, ColunaDoAlvo(coluna.get(), alvo, &tipo) });
        tiposColunas.append(tipo);
    }
    // With no column list, values line up with the target's columns in declared order; a target
    // with unknown columns gives no types.
    if (insert->Colunas.empty())
        for (const TColunaVisivel& coluna : alvo.Colunas)
            tiposColunas.append(coluna.Tipo);
    // VALUES rows are resolved against an empty scope, so they cannot reference columns.
    const TEscopo vazio;
    for (const auto& linha : insert->Linhas) {
        for (size_t i = 0; i < linha.size(); ++i) {
            const TNo* valor = linha[i].get();
            QString texto = Expressao(valor, &vazio).Sql;
            // Index i ties a value to the column in the same position, and only a Data column
            // sends it through ConverterLiteralData.
            if (tiposColunas.value(qsizetype(i)) == TTipoValor::Data)
                texto = ConverterLiteralData(valor, texto);
            pedacos.push_back({ valor->Inicio, valor->Fim, texto });
        }
    }
    // INSERT ... SELECT: the query is resolved as a top-level query, and its column list is not
    // needed.
    if (insert->Consulta)
        pedacos.push_back({ insert->Consulta->Inicio, insert->Consulta->Fim,
            Consulta(insert->Consulta.get(), nullptr, nullptr) });
    return Copiar(insert->Inicio, insert->Fim, pedacos);
}

QString Gerador::Update(const TUpdate* update)
{
    std::vector<TPedaco> pedacos;
    TFonteVisivel alvo;
    pedacos.push_back({ update->Alvo->Inicio, update->Alvo->Fim, Fonte(update->Alvo.get(), nullptr, alvo) });
    TEscopo escopo;
    escopo.Fontes.push_back(alvo);
    // Each SET value is resolved in the target's scope, so it may read the row's current columns,
    // and is date-converted when its column is a Data column.
    for (const auto& [coluna, valor] : update->Sets) {
        TTipoValor tipo = TTipoValor::Desconhecido;
        pedacos.push_back({ coluna->Inicio, coluna->Fim, ColunaDoAlvo(coluna.get(), alvo, &tipo) });
        QString texto = Expressao(valor.get(), &escopo).Sql;
        if (tipo == TTipoValor::Data)
            texto = ConverterLiteralData(valor.get(), texto);
        pedacos.push_back({ valor->Inicio, valor->Fim, texto });
    }
    if (update->Where)
        pedacos.push_back(
            { update->Where->Inicio, update->Where->Fim, Condicao(update->Where.get(), &escopo) });
    return Copiar(update->Inicio, update->Fim, pedacos);
}

QString Gerador::Delete(const TDelete* del)
{
    std::vector<TPedaco> pedacos;
    // DELETE t gets FROM added after the DELETE token, as INTO is added in Insert.
    if (!del->TemFrom)
        pedacos.push_back({ del->Inicio, del->Inicio,
            Espaco(del->Inicio) + m_tokens[del->Inicio].Texto + QStringLiteral(" FROM") });
    TFonteVisivel alvo;
    pedacos.push_back({ del->Alvo->Inicio, del->Alvo->Fim, Fonte(del->Alvo.get(), nullptr, alvo) });
    TEscopo escopo;
    escopo.Fontes.push_back(alvo);
    if (del->Where)
        pedacos.push_back({ del->Where->Inicio, del->Where->Fim, Condicao(del->Where.get(), &escopo) });
    return Copiar(del->Inicio, del->Fim, pedacos);
}

QString Gerador::ColunaDoAlvo(const TNome* coluna, const TFonteVisivel& alvo, TTipoValor* tipo) const
{
    // Matches the last part of the name case-insensitively, so t.Col and col both find Col; the
    // stored spelling is emitted and its type written to tipo, and with no match the client's
    // spelling is emitted and tipo keeps the caller's value.
    const QString& nome = coluna->Partes.back();
    for (const TColunaVisivel& colunaAlvo : alvo.Colunas) {
        if (colunaAlvo.Nome.compare(nome, Qt::CaseInsensitive) == 0) {
            *tipo = colunaAlvo.Tipo;
            return Espaco(coluna->Inicio) + Identificador(colunaAlvo.Nome);
        }
    }
    return Espaco(coluna->Inicio) + Identificador(nome);
}

// ---------------------------------------------------------------------------------------------
// Temporary tables

QString Gerador::NomeTemporaria(const QString& nome)
{
    // Works on a copy because QString::remove changes the string in place; every # goes, e.g.
    // ##Tmp gives Tmp.
    QString semCerquilha = nome;
    return semCerquilha.remove(QLatin1Char('#'));
}

QString Gerador::Create(const TCreate* create)
{
    // Only # names are accepted; the entry is keyed by the lowercased stripped name so later
    // lookups ignore case, and a second CREATE of the same name replaces it.
    if (!create->Nome.startsWith(QLatin1Char('#')))
        Falhar(QStringLiteral("CREATE TABLE de tabela permanente"));
    TTabelaTemporaria tabela;
    tabela.Nome = NomeTemporaria(create->Nome);
    QStringList colunas;
    for (const TDefinicaoColuna& definicao : create->Colunas) {
        // Each definition becomes name, engine type from TipoCreate and an optional NOT NULL,
        // while the client's type name is kept for Fonte.
        colunas.append(Identificador(definicao.Nome) + QLatin1Char(' ') + TipoCreate(definicao.Tipo)
            + (definicao.NaoNulo ? QStringLiteral(" NOT NULL") : QString()));
        tabela.Colunas.append(definicao.Nome);
        tabela.TiposColunas.append(definicao.Tipo.Nome);
    }
    m_temporarias.insert(tabela.Nome.toLower(), tabela);
    // PostgreSQL gets TEMPORARY and the other engine TEMP.
    return (Postgres() ? QStringLiteral("CREATE TEMPORARY TABLE ") : QStringLiteral("CREATE TEMP TABLE "))
        + (create->SeNaoExiste ? QStringLiteral("IF NOT EXISTS ") : QString()) + Identificador(tabela.Nome)
        + QStringLiteral(" ( ") + colunas.join(QStringLiteral(", ")) + QStringLiteral(" )");
}

QString Gerador::Drop(const TDrop* drop) const
{
    if (!drop->Nome.startsWith(QLatin1Char('#')))
        Falhar(QStringLiteral("DROP TABLE de tabela permanente"));
    const QString nome = NomeTemporaria(drop->Nome);
    // Only the connection's own temporary table, never a permanent one of the same name.
    const QString esquema = Postgres() ? QStringLiteral("pg_temp.") : QStringLiteral("temp.");
    // Example: DROP TABLE #Lista becomes DROP TABLE followed by temp. or pg_temp. and the
    // identifier for Lista.
    return QStringLiteral("DROP TABLE ") + (drop->SeExiste ? QStringLiteral("IF EXISTS ") : QString())
        + esquema + Identificador(nome);
}

QString Gerador::If(const TIf* se)
{
    const TNo* condicao = se->Condicao.get();
    // Only IF OBJECT_ID('tempdb..#t') IS [NOT] NULL guarding a single DROP or CREATE of that same
    // table is accepted: IS NOT NULL with DROP becomes DROP TABLE IF EXISTS, IS NULL with CREATE
    // becomes CREATE ... IF NOT EXISTS.
    if (condicao->TipoNo == TTipoNo::IsNull) {
        const auto* teste = static_cast<const TIsNull*>(condicao);
        // IS NOT NULL is told from IS NULL by the keyword of the token at Fim - 1.
        const bool naoNulo = m_tokens[teste->Fim - 1].Chave == QLatin1String("NOT");
        const QString temporaria = TemporariaDeObjectId(teste->Valor.get());
        if (!temporaria.isEmpty()) {
            if (naoNulo && se->Entao->TipoNo == TTipoNo::Drop) {
                auto* drop = static_cast<TDrop*>(se->Entao.get());
                if (NomeTemporaria(drop->Nome).compare(temporaria, Qt::CaseInsensitive) == 0) {
                    // Setting the flag on the parsed node lets Drop emit the engine's own guard in
                    // place of the IF.
                    drop->SeExiste = true;
                    return Drop(drop);
                }
            }
            if (!naoNulo && se->Entao->TipoNo == TTipoNo::Create) {
                auto* create = static_cast<TCreate*>(se->Entao.get());
                if (NomeTemporaria(create->Nome).compare(temporaria, Qt::CaseInsensitive) == 0) {
                    create->SeNaoExiste = true;
                    return Create(create);
                }
            }
        }
    }
    // Any other condition or statement, or a table name other than the one tested, ends here.
    Falhar(QStringLiteral("IF"));
}

QString Gerador::TemporariaDeObjectId(const TNo* no) const
{
    if (no->TipoNo != TTipoNo::Funcao)
        return QString();
    const auto* funcao = static_cast<const TFuncao*>(no);
    if (funcao->Nome.size() != 1 || funcao->Nome[0].toUpper() != QLatin1String("OBJECT_ID")
        || funcao->Argumentos.size() != 1 || funcao->Argumentos[0]->TipoNo != TTipoNo::Literal
        || m_tokens[funcao->Argumentos[0]->Inicio].Tipo != TTipoToken::Texto)
        return QString();
    const QString nome = LiteralTexto(funcao->Argumentos[0].get());
    // The prefix tempdb.. is 8 characters, so 'tempdb..#Lista' yields #Lista and then Lista; names
    // without that prefix, and any other call shape, give an empty result.
    if (!nome.startsWith(QLatin1String("tempdb.."), Qt::CaseInsensitive))
        return QString();
    return NomeTemporaria(nome.mid(8));
}

QString Gerador::ExisteTemporaria(const QString& nome) const
{
    // PostgreSQL compares relname exactly and looks only in the session's own temporary schema, so
    // the spelling recorded by Create is used; the other query ignores case through COLLATE NOCASE
    // and takes the name as given.
    if (Postgres())
        return QStringLiteral("(SELECT 1 FROM pg_catalog.pg_class WHERE relname = %1 "
                              "AND relnamespace = pg_catalog.pg_my_temp_schema())")
            .arg(Literal(TemporariaCanonica(nome)));
    return QStringLiteral(
        "(SELECT 1 FROM sqlite_temp_master WHERE type = 'table' AND name = %1 COLLATE NOCASE)")
        .arg(Literal(nome));
}

QString Gerador::TemporariaCanonica(const QString& nome) const
{
    // Falls back to the name as given when no table of that name, ignoring case, was created here.
    const auto temporaria = m_temporarias.constFind(nome.toLower());
    return temporaria != m_temporarias.constEnd() ? temporaria->Nome : nome;
}

} // namespace DialetoInterno
