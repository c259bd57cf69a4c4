#include "server/passos/Passos.h"

namespace EsquemaInterno {

namespace {

const char* const MensagemCiclo
    = "A receita não pode ser gravada: o produto preparado seria ingrediente de si mesmo, "
      "diretamente ou pela receita de um dos seus ingredientes.";

// Every product reachable from the new ingredient through the recipes; the row closes a
// cycle when the prepared product is among them (the ingredient itself included).
QString CondicaoCiclo(const QString& ingrediente, const QString& preparado)
{
    return QStringLiteral("EXISTS ( WITH RECURSIVE \"Alcance\" (\"Id\") AS ( SELECT %1 UNION "
                          "SELECT pr.\"IdProduto\" FROM \"TbProdutoReceita\" pr INNER JOIN \"Alcance\" a "
                          "ON pr.\"IdProdutoPreparado\" = a.\"Id\" ) "
                          "SELECT 1 FROM \"Alcance\" WHERE \"Id\" = %2 )")
        .arg(ingrediente, preparado);
}

QStringList CicloSQLite()
{
    QStringList l;
    const QString corpo
        = QStringLiteral("BEGIN SELECT RAISE(ABORT, '%1'); END").arg(QString::fromUtf8(MensagemCiclo));
    const QString condicao
        = CondicaoCiclo(QStringLiteral("NEW.\"IdProduto\""), QStringLiteral("NEW.\"IdProdutoPreparado\""));
    l << QStringLiteral("CREATE TRIGGER \"TR_TbProdutoReceita_CicloI\" BEFORE INSERT ON "
                        "\"TbProdutoReceita\" FOR EACH ROW WHEN %1 %2")
             .arg(condicao, corpo);
    l << QStringLiteral("CREATE TRIGGER \"TR_TbProdutoReceita_CicloU\" BEFORE UPDATE OF \"IdProduto\", "
                        "\"IdProdutoPreparado\" ON \"TbProdutoReceita\" FOR EACH ROW WHEN %1 %2")
             .arg(condicao, corpo);
    return l;
}

QStringList CicloPostgres()
{
    QStringList l;
    // Recipe writes wait for each other until commit, so two workstations cannot each add
    // half of a cycle unseen by the other.
    l << QStringLiteral("CREATE FUNCTION \"FnProdutoReceitaVerificarCiclo\"() RETURNS trigger\n"
                        "LANGUAGE plpgsql AS $$\n"
                        "BEGIN\n"
                        "    PERFORM pg_advisory_xact_lock(hashtext('TbProdutoReceita'));\n"
                        "    IF %1 THEN\n"
                        "        RAISE EXCEPTION '%2';\n"
                        "    END IF;\n"
                        "    RETURN NEW;\n"
                        "END\n"
                        "$$")
             .arg(CondicaoCiclo(
                      QStringLiteral("NEW.\"IdProduto\""), QStringLiteral("NEW.\"IdProdutoPreparado\"")),
                 QString::fromUtf8(MensagemCiclo));
    l << QStringLiteral("CREATE TRIGGER \"TR_TbProdutoReceita_Ciclo\" BEFORE INSERT OR UPDATE OF "
                        "\"IdProduto\", \"IdProdutoPreparado\" ON \"TbProdutoReceita\" FOR EACH ROW "
                        "EXECUTE FUNCTION \"FnProdutoReceitaVerificarCiclo\"()");
    return l;
}

} // namespace

// Recipes: a product is never an ingredient of itself, directly or through other recipes,
// whichever program writes the row (meal preparation would loop or count twice).
QStringList InstrucoesPasso4(TMotor motor)
{
    return motor == TMotor::SQLite ? CicloSQLite() : CicloPostgres();
}

} // namespace EsquemaInterno
