/*
 * Lists the rows that a new step-1 database needs: the single global-parameter row with default
 * titles for three client grouping fields, the single TbCache row and three active payment types.
 */
#include "server/EsquemaBanco.h"

namespace EsquemaInterno {

namespace {

// Builds one active payment-type row. The code must fit the three characters of CdTipoRecebimento.
QString TipoRecebimento(const QString& codigo, const QString& nome)
{
    return QStringLiteral("INSERT INTO \"TbCaixaTipoRecebimento\" (\"CdTipoRecebimento\", "
                          "\"NomeTipoRecebimento\", \"StAtivo\") VALUES ('%1', '%2', 1)")
        .arg(codigo, nome);
}

} // namespace

QStringList DadosIniciaisPasso1()
{
    // Both ids are 1 because the LinhaUnica checks of TbParametroGlobal and TbCache allow no other
    // value.
    return {
        QStringLiteral("INSERT INTO \"TbParametroGlobal\" (\"IdParametroGlobal\", \"AtualizadorVersaoBD\", "
                       "\"AtualizadorArquivoRemotoVersao\", \"TituloCampoClienteAgrupamento1\", "
                       "\"TituloCampoClienteAgrupamento2\", \"TituloCampoClienteAgrupamento3\", "
                       "\"StImprimirComprovantePosEntregaProduto\") "
                       "VALUES (1, 1001070, 1001070, 'Curso', 'Ano de ensino', 'Turma', 0)"),
        QStringLiteral("INSERT INTO \"TbCache\" (\"IdCache\") VALUES (1)"),
        // The cash register relies on these payment types.
        TipoRecebimento(QStringLiteral("DIN"), QStringLiteral("Dinheiro")),
        TipoRecebimento(QStringLiteral("CHQ"), QStringLiteral("Cheque")),
        TipoRecebimento(QStringLiteral("CHP"), QStringLiteral("Cheque pré-datado")),
    };
}

} // namespace EsquemaInterno
