/*
 * Gives the shared consumption-detail window the object name and title of a delivery; the base
 * class builds and fills everything else.
 */
#include "counter/TFrmEntregaProdutoDetalhe.h"

TFrmEntregaProdutoDetalhe::TFrmEntregaProdutoDetalhe(
    TDmLancamentoConsumo* LancamentoConsumo, QWidget* parent, T_DmModeloConexao* conexao)
    : TFrmLancamentoConsumoDetalheModelo(LancamentoConsumo, parent, conexao)
{
    setObjectName(QStringLiteral("FrmEntregaProdutoDetalhe"));
    setWindowTitle(QStringLiteral("Entrega de produtos"));
}
