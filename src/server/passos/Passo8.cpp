/*
 * Builds the triggers that freeze a stock document once StMovimentacaoConcluida is 1. The header
 * is refused any update or delete when its old row is concluded, so the change from open to
 * concluded still passes. Items are refused insert, update and delete while their document is
 * concluded. SQLite gets one trigger per table and event, each with a WHEN condition. PostgreSQL
 * gets one function and one trigger per table.
 */
#include "server/passos/Passos.h"

namespace EsquemaInterno {

namespace {

const char* const MensagemCabecalho
    = "A movimentação de produtos já foi concluída e não pode ser alterada nem excluída.";
const char* const MensagemItem
    = "A movimentação de produtos já foi concluída: os seus itens não podem ser incluídos, "
      "alterados nem excluídos.";

// linha is pasted in as is, so it must be a trigger row name: NEW or OLD.
QString Concluida(const char* linha)
{
    return QStringLiteral("EXISTS ( SELECT 1 FROM \"TbProdutoMovimentacao\" pm WHERE "
                          "pm.\"IdProdutoMovimentacao\" = %1.\"IdProdutoMovimentacao\" AND "
                          "pm.\"StMovimentacaoConcluida\" = 1 )")
        .arg(QLatin1String(linha));
}

QStringList ConclusaoSQLite()
{
    // Each refusal body aborts the statement with its message; the message sits between single
    // quotes, so it must not contain an apostrophe.
    const auto recusa = [](const char* mensagem) {
        return QStringLiteral("BEGIN SELECT RAISE(ABORT, '%1'); END").arg(QString::fromUtf8(mensagem));
    };
    const QString cabecalho = recusa(MensagemCabecalho);
    const QString item = recusa(MensagemItem);
    QStringList l;
    // The trigger name ends with the event's first letter: ConcluidaU for UPDATE, ConcluidaD for
    // DELETE.
    for (const char* evento : { "UPDATE", "DELETE" })
        l << QStringLiteral(
            "CREATE TRIGGER \"TR_TbProdutoMovimentacao_Concluida%1\" BEFORE %2 ON "
            "\"TbProdutoMovimentacao\" FOR EACH ROW WHEN OLD.\"StMovimentacaoConcluida\" = 1 %3")
                 .arg(QString(QLatin1Char(evento[0])), QLatin1String(evento), cabecalho);
    l << QStringLiteral("CREATE TRIGGER \"TR_TbProdutoMovimentacaoItem_ConcluidaI\" BEFORE INSERT ON "
                        "\"TbProdutoMovimentacaoItem\" FOR EACH ROW WHEN %1 %2")
             .arg(Concluida("NEW"), item);
    // Both sides are tested, so an item can be neither moved out of a concluded document nor moved
    // into one.
    l << QStringLiteral("CREATE TRIGGER \"TR_TbProdutoMovimentacaoItem_ConcluidaU\" BEFORE UPDATE ON "
                        "\"TbProdutoMovimentacaoItem\" FOR EACH ROW WHEN %1 OR %2 %3")
             .arg(Concluida("OLD"), Concluida("NEW"), item);
    l << QStringLiteral("CREATE TRIGGER \"TR_TbProdutoMovimentacaoItem_ConcluidaD\" BEFORE DELETE ON "
                        "\"TbProdutoMovimentacaoItem\" FOR EACH ROW WHEN %1 %2")
             .arg(Concluida("OLD"), item);
    return l;
}

QStringList ConclusaoPostgres()
{
    QStringList l;
    // A BEFORE trigger that returns NULL silently skips the row, and NEW is NULL on a delete, so
    // deletes return OLD.
    l << QStringLiteral("CREATE FUNCTION \"FnProdutoMovimentacaoVerificarConclusao\"() RETURNS trigger\n"
                        "LANGUAGE plpgsql AS $$\n"
                        "BEGIN\n"
                        "    IF OLD.\"StMovimentacaoConcluida\" = 1 THEN\n"
                        "        RAISE EXCEPTION '%1';\n"
                        "    END IF;\n"
                        "    IF TG_OP = 'DELETE' THEN\n"
                        "        RETURN OLD;\n"
                        "    END IF;\n"
                        "    RETURN NEW;\n"
                        "END\n"
                        "$$")
             .arg(QString::fromUtf8(MensagemCabecalho));
    // One trigger covers both events; the function uses TG_OP only to choose the row it returns.
    l << QStringLiteral("CREATE TRIGGER \"TR_TbProdutoMovimentacao_Concluida\" BEFORE UPDATE OR DELETE ON "
                        "\"TbProdutoMovimentacao\" FOR EACH ROW "
                        "EXECUTE FUNCTION \"FnProdutoMovimentacaoVerificarConclusao\"()");
    // The header is read under a share lock: an item written while another workstation
    // concludes the document waits for it and then sees the document concluded, instead of
    // slipping in unmoved.
    l << QStringLiteral(
        "CREATE FUNCTION \"FnProdutoMovimentacaoItemVerificarConclusao\"() RETURNS trigger\n"
        "LANGUAGE plpgsql AS $$\n"
        "DECLARE\n"
        "    cabecalho INTEGER;\n"
        "    concluida SMALLINT;\n"
        "BEGIN\n"
        "    FOR cabecalho IN SELECT DISTINCT x FROM ( VALUES\n"
        "        ( CASE WHEN TG_OP <> 'INSERT' THEN OLD.\"IdProdutoMovimentacao\" END ),\n"
        "        ( CASE WHEN TG_OP <> 'DELETE' THEN NEW.\"IdProdutoMovimentacao\" END ) ) v(x)\n"
        "        WHERE x IS NOT NULL LOOP\n"
        "        SELECT \"StMovimentacaoConcluida\" INTO concluida FROM \"TbProdutoMovimentacao\"\n"
        "            WHERE \"IdProdutoMovimentacao\" = cabecalho FOR SHARE;\n"
        "        IF concluida = 1 THEN\n"
        "            RAISE EXCEPTION '%1';\n"
        "        END IF;\n"
        "    END LOOP;\n"
        "    IF TG_OP = 'DELETE' THEN\n"
        "        RETURN OLD;\n"
        "    END IF;\n"
        "    RETURN NEW;\n"
        "END\n"
        "$$")
             .arg(QString::fromUtf8(MensagemItem));
    // The item function checks the distinct, non-null document ids of OLD and NEW. An update that
    // keeps its document therefore checks that document once. A document id with no header row
    // leaves concluida NULL, and the write goes through.
    l << QStringLiteral(
        "CREATE TRIGGER \"TR_TbProdutoMovimentacaoItem_Concluida\" BEFORE INSERT OR UPDATE OR "
        "DELETE ON \"TbProdutoMovimentacaoItem\" FOR EACH ROW "
        "EXECUTE FUNCTION \"FnProdutoMovimentacaoItemVerificarConclusao\"()");
    return l;
}

} // namespace

// A concluded stock document has moved the stock: it stays as it was, whichever program
// writes to it. Only the conclusion itself (open to concluded) changes the header.
QStringList InstrucoesPasso8(TMotor motor)
{
    return motor == TMotor::SQLite ? ConclusaoSQLite() : ConclusaoPostgres();
}

} // namespace EsquemaInterno
