/*
 * Builds the triggers that refuse a recipe row whose prepared product exists with a type other
 * than 'PRE', or whose quantity used is zero or less. SQLite gets, per rule, one trigger for
 * inserts and one for updates of that rule's column. PostgreSQL gets one function holding both
 * checks and a single trigger that calls it. Each refusal aborts the statement with the rule's
 * message.
 */
#include "server/passos/Passos.h"

namespace EsquemaInterno {

namespace {

const char* const MensagemTipo
    = "A receita não pode ser gravada: somente um produto do tipo \"Preparado na cantina\" "
      "tem receita.";
const char* const MensagemQuantidade
    = "A receita não pode ser gravada: a quantidade utilizada deve ser maior que zero.";

// A prepared product with no row in TbProduto makes EXISTS false, so this rule lets the row
// through.
const char* const CondicaoTipo = "EXISTS ( SELECT 1 FROM \"TbProduto\" p WHERE p.\"IdProduto\" = "
                                 "NEW.\"IdProdutoPreparado\" AND p.\"TipoProduto\" <> 'PRE' )";
// A NULL quantity makes the comparison NULL, not true, so this rule does not refuse it.
const char* const CondicaoQuantidade = "NEW.\"QtdeUtilizada\" <= 0";

QStringList RegrasSQLite()
{
    // One entry per rule; Colunas is the UPDATE OF list, so an update that leaves those columns
    // alone does not run the check.
    const struct
    {
        const char* Nome;
        const char* Colunas;
        const char* Condicao;
        const char* Mensagem;
    } regras[] = {
        { "Tipo", "\"IdProdutoPreparado\"", CondicaoTipo, MensagemTipo },
        { "Quantidade", "\"QtdeUtilizada\"", CondicaoQuantidade, MensagemQuantidade },
    };
    QStringList l;
    for (const auto& r : regras) {
        // The message sits between single quotes, so a message must not contain an apostrophe.
        const QString corpo
            = QStringLiteral("BEGIN SELECT RAISE(ABORT, '%1'); END").arg(QString::fromUtf8(r.Mensagem));
        // Example: the rule Tipo yields TR_TbProdutoReceita_TipoI and TR_TbProdutoReceita_TipoU.
        const QString nome = QStringLiteral("TR_TbProdutoReceita_%1").arg(QLatin1String(r.Nome));
        l << QStringLiteral("CREATE TRIGGER \"%1I\" BEFORE INSERT ON \"TbProdutoReceita\" FOR EACH ROW "
                            "WHEN %2 %3")
                 .arg(nome, QLatin1String(r.Condicao), corpo);
        l << QStringLiteral("CREATE TRIGGER \"%1U\" BEFORE UPDATE OF %2 ON \"TbProdutoReceita\" "
                            "FOR EACH ROW WHEN %3 %4")
                 .arg(nome, QLatin1String(r.Colunas), QLatin1String(r.Condicao), corpo);
    }
    return l;
}

QStringList RegrasPostgres()
{
    QStringList l;
    // The type is tested first, so a row that breaks both rules reports the type message.
    l << QStringLiteral("CREATE FUNCTION \"FnProdutoReceitaVerificarRegras\"() RETURNS trigger\n"
                        "LANGUAGE plpgsql AS $$\n"
                        "BEGIN\n"
                        "    IF %1 THEN\n"
                        "        RAISE EXCEPTION '%2';\n"
                        "    END IF;\n"
                        "    IF %3 THEN\n"
                        "        RAISE EXCEPTION '%4';\n"
                        "    END IF;\n"
                        "    RETURN NEW;\n"
                        "END\n"
                        "$$")
             .arg(QLatin1String(CondicaoTipo), QString::fromUtf8(MensagemTipo),
                 QLatin1String(CondicaoQuantidade), QString::fromUtf8(MensagemQuantidade));
    l << QStringLiteral("CREATE TRIGGER \"TR_TbProdutoReceita_Regras\" BEFORE INSERT OR UPDATE OF "
                        "\"IdProdutoPreparado\", \"QtdeUtilizada\" ON \"TbProdutoReceita\" FOR EACH ROW "
                        "EXECUTE FUNCTION \"FnProdutoReceitaVerificarRegras\"()");
    return l;
}

} // namespace

// Recipes belong to products prepared in the canteen and use a positive quantity of each
// ingredient, whichever program writes the row: meal preparation moves stock by them.
QStringList InstrucoesPasso5(TMotor motor)
{
    return motor == TMotor::SQLite ? RegrasSQLite() : RegrasPostgres();
}

} // namespace EsquemaInterno
