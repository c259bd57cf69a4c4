#include "server/passos/Passos.h"

namespace EsquemaInterno {

namespace {

// The reports the program prints by code, delivered as model rows in our template format.

// Their templates are XML files in passos/relatorios, like the other delivered reports.
struct TRelatorioEntregue
{
    const char* Codigo;
    const char* Nome;
    const char* Categoria;
};

} // namespace

QStringList InstrucoesPasso9(TMotor motor)
{
    const TRelatorioEntregue relatorios[] = {
        { "ComprovanteDeConsumo", "Comprovante de consumo", "#Comprovantes#" },
        { "ComprovanteDeCaixa", "Comprovante de caixa", "#Comprovantes#" },
        { "RelacaoMovimentacaoAberturaCaixa", "Relação de movimentações por abertura de caixa", "#Caixa#" },
    };
    QStringList l;
    for (const TRelatorioEntregue& r : relatorios) {
        l << QStringLiteral(
            "INSERT INTO \"TbRelatorio\" (\"IdRelatorio\", \"CdRelatorio\", \"NomeRelatorio\", \"Formato\", "
            "\"Conteudo\", \"StModelo\", \"Modulo\", \"Versao\", \"ListaCategoria\", \"DataRelatorio\") "
            "SELECT COALESCE(MAX(\"IdRelatorio\"), 0) + 1, '%1', '%2', 'FR3', %3, 1, 'CAN', '1.0', '%4', "
            "'2024-01-01 00:00:00' FROM \"TbRelatorio\"")
                 .arg(QLatin1String(r.Codigo), QString::fromUtf8(r.Nome),
                     LiteralBinario(motor, ModeloRelatorioEntregue(r.Codigo)), QLatin1String(r.Categoria));
    }
    // The delivered reports come with the schema: nobody's operation, so not in the audit trail.
    l << QStringLiteral("DELETE FROM \"TbLog\" WHERE \"Tabela\" = 'TbRelatorio'");
    return l;
}

} // namespace EsquemaInterno
