#include "data/Funcionalidades.h"
#include "server/passos/Passos.h"

namespace EsquemaInterno {

namespace {

// The reports a school needs from the first day, each linked to the window whose
// "F10-Relatórios" lists it. Their templates are the XML files in passos/relatorios.
struct TRelatorioEntregue
{
    const char* Codigo;
    const char* Nome;
    const char* Categoria;
    int IdFuncionalidade;
};

const TRelatorioEntregue Relatorios[] = {
    { "RelacaoClientesSaldo", "Relação de clientes e saldos", "#Clientes#", Funcionalidade::Clientes },
    { "RelacaoClientesSaldoBaixo", "Clientes com saldo baixo", "#Clientes#", Funcionalidade::Clientes },
    { "ConsumoPorPeriodoCantina", "Consumo por período e cantina", "#Consumo#",
        Funcionalidade::EntregaProduto },
    { "PosicaoEstoqueMinimo", "Posição de estoque e estoque mínimo", "#Estoque#",
        Funcionalidade::MovimentarProduto },
    { "RankingVendasProdutos", "Ranking de vendas de produtos", "#Consumo#", Funcionalidade::Produtos },
};

QString Vinculo(const QString& codigo, int idFuncionalidade)
{
    return QStringLiteral(
        "INSERT INTO \"TbRelatorioFuncionalidade\" (\"IdRelatorio\", \"IdFuncionalidade\") "
        "SELECT r.\"IdRelatorio\", %2 FROM \"TbRelatorio\" r WHERE r.\"CdRelatorio\" = '%1' "
        "AND NOT EXISTS (SELECT 1 FROM \"TbRelatorioFuncionalidade\" rf "
        "WHERE rf.\"IdRelatorio\" = r.\"IdRelatorio\" AND rf.\"IdFuncionalidade\" = %2)")
        .arg(codigo)
        .arg(idFuncionalidade);
}

} // namespace

QStringList InstrucoesPasso10(TMotor motor)
{
    // Where the audit trail stands before this step, so that only the rows it writes go.
    QStringList l { QStringLiteral("CREATE TEMP TABLE \"TmpPasso10Log\" AS "
                                   "SELECT COALESCE(MAX(\"IdLog\"), 0) AS \"IdLog\" FROM \"TbLog\"") };
    for (const TRelatorioEntregue& r : Relatorios) {
        const QString codigo = QLatin1String(r.Codigo);
        // A school that already has a report of this code keeps its own.
        l << QStringLiteral(
            "INSERT INTO \"TbRelatorio\" (\"IdRelatorio\", \"CdRelatorio\", \"NomeRelatorio\", \"Formato\", "
            "\"Conteudo\", \"StModelo\", \"Modulo\", \"Versao\", \"ListaCategoria\", \"DataRelatorio\") "
            "SELECT n.\"Id\", '%1', '%2', 'FR3', %3, 1, 'CAN', '1.0', '%4', '2026-12-13 00:00:00' "
            "FROM (SELECT COALESCE(MAX(\"IdRelatorio\"), 0) + 1 AS \"Id\" FROM \"TbRelatorio\") n "
            "WHERE NOT EXISTS (SELECT 1 FROM \"TbRelatorio\" r WHERE r.\"CdRelatorio\" = '%1')")
                 .arg(codigo, QString::fromUtf8(r.Nome),
                     LiteralBinario(motor, ModeloRelatorioEntregue(r.Codigo)), QLatin1String(r.Categoria));
        l << Vinculo(codigo, r.IdFuncionalidade);
    }
    // The cash movements of an opening, delivered earlier, belong to the cash window.
    l << Vinculo(QStringLiteral("RelacaoMovimentacaoAberturaCaixa"), Funcionalidade::Caixa);
    // A report goes with its links: the delivered ones are linked, and deleting one must not
    // stop at the links' foreign key.
    if (motor == TMotor::SQLite) {
        l << QStringLiteral(
            "CREATE TRIGGER \"TR_TbRelatorio_ExcluirVinculos\" BEFORE DELETE ON \"TbRelatorio\" "
            "FOR EACH ROW BEGIN DELETE FROM \"TbRelatorioFuncionalidade\" "
            "WHERE \"IdRelatorio\" = OLD.\"IdRelatorio\"; END");
    } else {
        l << QStringLiteral(
            "CREATE FUNCTION \"FnRelatorioExcluirVinculos\"() RETURNS trigger\n"
            "LANGUAGE plpgsql AS $$\n"
            "BEGIN\n"
            "    DELETE FROM \"TbRelatorioFuncionalidade\" WHERE \"IdRelatorio\" = OLD.\"IdRelatorio\";\n"
            "    RETURN OLD;\n"
            "END\n"
            "$$");
        l << QStringLiteral(
            "CREATE TRIGGER \"TR_TbRelatorio_ExcluirVinculos\" BEFORE DELETE ON \"TbRelatorio\" "
            "FOR EACH ROW EXECUTE FUNCTION \"FnRelatorioExcluirVinculos\"()");
    }
    // The delivered rows come with the schema: nobody's operation, so not in the audit trail.
    l << QStringLiteral(
        "DELETE FROM \"TbLog\" WHERE \"Tabela\" IN ('TbRelatorio', 'TbRelatorioFuncionalidade') "
        "AND \"IdLog\" > (SELECT t.\"IdLog\" FROM \"TmpPasso10Log\" t)");
    l << QStringLiteral("DROP TABLE \"TmpPasso10Log\"");
    return l;
}

} // namespace EsquemaInterno
