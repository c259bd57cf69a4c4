/*
 * Configures the template for preparation: stock is checked, the meal quantity is asked, and
 * Gravar hands the meal to TDmRefeicao::Preparar, where the listed lines leave the stock.
 */
#include "meals/TFrmRefeicaoPreparar.h"

TFrmRefeicaoPreparar::TFrmRefeicaoPreparar(QWidget* parent, T_DmModeloConexao* conexao)
    : TFrmRefeicaoModelo({ QStringLiteral("Preparar refeição"), QStringLiteral("Preparar refeição"),
                             QStringLiteral("F9-Finalizar preparação de refeição"),
                             QStringLiteral("Código ou nome do produto preparado ou final"),
                             QStringLiteral("'PRE','FIN'"), true, false },
        parent, conexao)
{
    setObjectName(QStringLiteral("FrmRefeicaoPreparar"));
}

void TFrmRefeicaoPreparar::Gravar(const TDmRefeicao::TRefeicao& Refeicao)
{
    DmRefeicao->Preparar(Refeicao);
}
