/*
 * Window for transfers from the chosen canteen to another canteen. It adds a destination-canteen
 * combo at the top of the movement header and bound to Transf_IdCantinaDestino. It also shows the
 * destination's name above the items. The combo's list comes from a TDmCantina that is filtered by
 * the current canteen and opened each time a canteen is chosen or the items are shown.
 */
#include "stock/TFrmProdutoMovimentacaoTransferencia.h"

#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "registers/TDmCantina.h"
#include "stock/TDmProdutoMovimentacao.h"
#include "ui/ControlesDados.h"
#include "ui/TConstrutorFormulario.h"
#include "ui/T_FrmModeloCadastroToolbar.h"

#include <QFormLayout>

TFrmProdutoMovimentacaoTransferencia::TFrmProdutoMovimentacaoTransferencia(
    QWidget* parent, T_DmModeloConexao* conexao)
    : TFrmProdutoMovimentacao(parent, conexao)
{
    setObjectName(QStringLiteral("FrmProdutoMovimentacaoTransferencia"));
    setWindowTitle(QStringLiteral("Transferência de produtos"));
    CriarJanela();
}

QStringList TFrmProdutoMovimentacaoTransferencia::ColunasMovimentacao() const
{
    return { QStringLiteral("Datahora"), QStringLiteral("Comentario"),
        QStringLiteral("Transf_NomeCantinaDestino"), QStringLiteral("Login") };
}

QStringList TFrmProdutoMovimentacaoTransferencia::ColunasItens() const
{
    return { QStringLiteral("NomeProduto"), QStringLiteral("Quantidade") };
}

void TFrmProdutoMovimentacaoTransferencia::PrepararLookups()
{
    TDataSource* cabecalho = ToolbarProdutoMovimentacao->DatasourceCadastro;
    // A data module of its own for the destination list, so filtering it leaves other canteen
    // lists untouched.
    DmCantinaDestino = new TDmCantina(this, ConexaoJanela());
    DataSourceCantinaDestino = new TDataSource(this);
    DataSourceCantinaDestino->SetDataSet(DmCantinaDestino->dts);
    LcbCantinaDestino = new TDBLookupCombo(EdtComentario->parentWidget());
    LcbCantinaDestino->setObjectName(QStringLiteral("LcbCantinaDestino"));
    LcbCantinaDestino->SetListSource(DataSourceCantinaDestino);
    LcbCantinaDestino->SetKeyField(QStringLiteral("IdCantina"));
    LcbCantinaDestino->SetListField(QStringLiteral("NomeCantina"));
    // Key IdCantina is written to the header's Transf_IdCantinaDestino, and NomeCantina is what
    // the list shows.
    LcbCantinaDestino->SetDataSource(cabecalho);
    LcbCantinaDestino->SetDataField(QStringLiteral("Transf_IdCantinaDestino"));
    // The list may still be empty when the form is laid out: a width of its own.
    LcbCantinaDestino->setMinimumWidth(TConstrutorFormulario::LarguraCaracteres(LcbCantinaDestino, 30));
    LcbCantinaDestino->setMaximumWidth(TConstrutorFormulario::LarguraCaracteres(LcbCantinaDestino, 40));
    // Row 0 places the destination above the movement's other header fields.
    FormularioMovimentacao->insertRow(
        0, QStringLiteral("Catina destino da transferência"), LcbCantinaDestino);

    QWidget* dadosCabecalho = EdtItensCantina->parentWidget();
    EdtItensCantinaDestino = Leitura(
        cabecalho, QStringLiteral("Transf_NomeCantinaDestino"), "EdtItensCantinaDestino", dadosCabecalho);
    FormularioCabecalhoItens->insertRow(
        1, QStringLiteral("Catina destino da transferência"), EdtItensCantinaDestino);
    // Tab order follows the form, with the destination before the comment.
    setTabOrder(LcbCantinaDestino, EdtComentario);
}

void TFrmProdutoMovimentacaoTransferencia::AoEscolherCantina()
{
    // The filter is set from the canteen chosen now, before the list is opened, so the combo's
    // items come from the filtered rows.
    DmCantinaDestino->FiltrarDestinosTransferencia(IdCantinaEscolhida());
    DmCantinaDestino->dts->Open();
}

void TFrmProdutoMovimentacaoTransferencia::AoMostrarItens()
{
    // Runs the same filter and open on every showing of the items, not only the first.
    AoEscolherCantina();
}
