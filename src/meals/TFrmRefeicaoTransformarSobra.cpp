/*
 * Configures the template for leftovers: stock is not checked, the quantity stays hidden so the
 * list's total becomes the meal quantity, and Gravar hands the meal to
 * TDmRefeicao::TransformarSobra.
 */
#include "meals/TFrmRefeicaoTransformarSobra.h"

TFrmRefeicaoTransformarSobra::TFrmRefeicaoTransformarSobra(QWidget* parent, T_DmModeloConexao* conexao)
    : TFrmRefeicaoModelo(
        { QStringLiteral("Transformar refeição em sobra"), QStringLiteral("Transformar refeição"),
            QStringLiteral("F9-Finalizar transformação de sobra"),
            QStringLiteral("Código ou nome do produto ingrediente de sobra"),
            QStringLiteral(" 'ING', 'FIN' "), false, true },
        parent, conexao)
{
    setObjectName(QStringLiteral("FrmRefeicaoTransformarSobra"));
}

void TFrmRefeicaoTransformarSobra::Gravar(const TDmRefeicao::TRefeicao& Refeicao)
{
    DmRefeicao->TransformarSobra(Refeicao);
}
