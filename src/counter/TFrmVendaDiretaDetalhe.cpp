/*
 * Gives the shared consumption-detail window the object name and title of a direct sale;
 * everything else comes from the base class.
 */
#include "counter/TFrmVendaDiretaDetalhe.h"

TFrmVendaDiretaDetalhe::TFrmVendaDiretaDetalhe(
    TDmLancamentoConsumo* LancamentoConsumo, QWidget* parent, T_DmModeloConexao* conexao)
    : TFrmLancamentoConsumoDetalheModelo(LancamentoConsumo, parent, conexao)
{
    setObjectName(QStringLiteral("FrmVendaDiretaDetalhe"));
    setWindowTitle(QStringLiteral("Venda direta"));
}
