/*
 * Defines the data module for stock movements. It reads rows from VwProdutoMovimentacao, which
 * adds the canteen, user and supplier names, and writes to TbProdutoMovimentacao through its own
 * insert, update and delete commands. The Filtrar methods hand DefinirFiltro a WHERE clause built
 * from their arguments, binding parameters where they use them. Each post stamps the date and time
 * and the current user, then reads the row back by IdProdutoMovimentacao. AtualizarEstoque runs a
 * stored procedure for one movement through the connection, apart from the dataset.
 */
#include "stock/TDmProdutoMovimentacao.h"

#include "access/TDmControleAcesso2.h"
#include "data/TADOStoredProc.h"
#include "data/T_DmModeloConexao.h"
#include "registers/CamposSimNao.h"
#include "util/Funcoes.h"

#include <QDateTime>

namespace {

// Adds a string field of the given size; a null label keeps the field's own label.
TField* Texto(TDataSet& ds, const char* nome, int tamanho, const char* rotulo)
{
    TField* campo = ds.AddField(QString::fromLatin1(nome), TFieldType::ftString, tamanho);
    if (rotulo)
        campo->SetDisplayLabel(QString::fromUtf8(rotulo));
    return campo;
}

// A null label hides the field; IdProdutoMovimentacao, IdUsuario and IdCaixaMovimentacao are added
// this way.
TField* Inteiro(TDataSet& ds, const char* nome, const char* rotulo = nullptr)
{
    TField* campo = ds.AddField(QString::fromLatin1(nome), TFieldType::ftInteger);
    if (rotulo)
        campo->SetDisplayLabel(QString::fromUtf8(rotulo));
    else
        campo->SetVisible(false);
    return campo;
}

} // namespace

TDmProdutoMovimentacao::TDmProdutoMovimentacao(QObject* parent, T_DmModeloConexao* conexao)
    : T_DmModeloDataset(parent, conexao)
{
    setObjectName(QStringLiteral("DmProdutoMovimentacao"));
    // The filter marker sits between FROM and ORDER BY, so any WHERE clause lands before the
    // ordering by Datahora.
    dts->SetCommandText(QStringLiteral("SELECT\t*\r\n\r\nFROM\tVwProdutoMovimentacao "
                                       "pm\r\n\r\n--FILTRO--\r\n\r\nORDER\tBY pm.Datahora\r\n"));
    Inteiro(*dts, "IdProdutoMovimentacao");
    Inteiro(*dts, "IdCantina", "Cantina")->SetRequired(true);
    TField* datahora = dts->AddField(QStringLiteral("Datahora"), TFieldType::ftDateTime);
    datahora->SetRequired(true);
    datahora->SetDisplayLabel(QStringLiteral("Data e hora"));
    datahora->SetDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn:ss"));
    datahora->SetDisplayWidth(19);
    Inteiro(*dts, "IdUsuario")->SetRequired(true);
    Texto(*dts, "Comentario", 250, "Comentário")->SetDisplayWidth(30);
    TField* concluida = dts->AddField(QStringLiteral("StMovimentacaoConcluida"), TFieldType::ftBoolean);
    concluida->SetRequired(true);
    concluida->SetDisplayLabel(QStringLiteral("Movimentação concluída"));
    concluida->SetVisible(false);
    // Three characters hold the movement type; FiltrarDevolucoes matches the code 'DEV'.
    TField* tipo = dts->AddField(QStringLiteral("TipoMovimentacao"), TFieldType::ftString, 3);
    tipo->SetRequired(true);
    tipo->SetDisplayLabel(QStringLiteral("Tipo de movimentação"));
    // SetVisible(false) after a label hides the field even though Inteiro left it visible.
    Inteiro(*dts, "Entrada_IdFornecedor", "Fornecedor")->SetVisible(false);
    Inteiro(*dts, "Transf_IdCantinaDestino", "Cantina destino")->SetVisible(false);
    Texto(*dts, "NomeCantina", 50, "Cantina");
    Texto(*dts, "NomeUsuario", 40, "Usuário");
    Texto(*dts, "Login", 15, "Login do usuário");
    Texto(*dts, "Entrada_NomeFornecedor", 100, "Nome do fornecedor")->SetDisplayWidth(30);
    Texto(*dts, "Transf_NomeCantinaDestino", 50, "Cantina destino")->SetDisplayWidth(25);
    Inteiro(*dts, "IdCaixaMovimentacao");
    // QtdeItens and ValorTotal are read-only and appear in neither the insert nor the update, so
    // their values come only from the view; the same holds for the name fields.
    Inteiro(*dts, "QtdeItens")->SetReadOnly(true);
    TField* total = dts->AddField(QStringLiteral("ValorTotal"), TFieldType::ftBCD, 32);
    total->SetDecimais(2);
    total->SetDisplayFormat(QStringLiteral(",0.00"));
    total->SetDisplayLabel(QStringLiteral("Valor total"));
    total->SetReadOnly(true);
    AdicionarCampoSimNao(*dts, QStringLiteral("StMovimentacaoConcluida"),
        QStringLiteral("_StMovimentacaoConcluida"), QStringLiteral("Movimentação concluída"));

    // A new row starts as not concluded, so the required Boolean is never left null.
    dts->OnNewRecord.Conectar(
        [](TDataSet& ds) { ds.FieldByName(QStringLiteral("StMovimentacaoConcluida"))->SetAsBoolean(false); });

    // The id comes from NextId inside the statement, not from a parameter; the insert sends no
    // :IdProdutoMovimentacao.
    cmdInsert->SetCommandText(QStringLiteral(
        "INSERT \tINTO TbProdutoMovimentacao\r\n\t( IdProdutoMovimentacao, IdCantina, Datahora, IdUsuario, "
        "Comentario, StMovimentacaoConcluida, TipoMovimentacao, Entrada_IdFornecedor, "
        "Transf_IdCantinaDestino, IdCaixaMovimentacao )\r\nSELECT\r\n\tNextId(IdProdutoMovimentacao, "
        "TbProdutoMovimentacao), \r\n\t:IdCantina, \r\n\t:Datahora, \r\n\t:IdUsuario, \r\n\t:Comentario, "
        "\r\n\t:StMovimentacaoConcluida, \r\n\t:TipoMovimentacao, \r\n\t:Entrada_IdFornecedor, "
        "\r\n\t:Transf_IdCantinaDestino, \r\n\t:IdCaixaMovimentacao"));
    // The WHERE clause uses the OLD_ value, so an update still finds the row even if the id was
    // changed in the buffer.
    cmdUpdate->SetCommandText(QStringLiteral(
        "UPDATE\tTbProdutoMovimentacao\r\nSET\tIdProdutoMovimentacao = :IdProdutoMovimentacao,\r\n\t"
        "IdCantina = :IdCantina,\r\n\tDatahora = :Datahora,\r\n\tIdUsuario = :IdUsuario,\r\n\t"
        "Comentario = :Comentario,\r\n\tStMovimentacaoConcluida = :StMovimentacaoConcluida,\r\n\t"
        "TipoMovimentacao = :TipoMovimentacao,\r\n\tEntrada_IdFornecedor = :Entrada_IdFornecedor,\r\n\t"
        "Transf_IdCantinaDestino = :Transf_IdCantinaDestino,\r\n\tIdCaixaMovimentacao = "
        ":IdCaixaMovimentacao\r\nWHERE\tIdProdutoMovimentacao = :OLD_IdProdutoMovimentacao"));
    cmdDelete->SetCommandText(QStringLiteral(
        "DELETE \tFROM TbProdutoMovimentacao\r\nWHERE\tIdProdutoMovimentacao = :IdProdutoMovimentacao"));

    // The stored procedure is owned by the module and runs apart from the dataset's commands.
    SpProdutoMovimentacaoEstoqueAtualizar = new TADOStoredProc(this, conexao);
    SpProdutoMovimentacaoEstoqueAtualizar->SetProcedureName(
        QStringLiteral("SpProdutoMovimentacaoEstoqueAtualizar"));
    DataModuleCreate();
    // The view's names (canteen, supplier, user) come back with the row after each post.
    AtivarAutoRefreshOnPost();
}

void TDmProdutoMovimentacao::ConfigurarAutoRefreshOnPost()
{
    DefinirCamposChave({ QStringLiteral("IdProdutoMovimentacao") });
}

void TDmProdutoMovimentacao::FiltrarMovimentacao(int IdProdutoMovimentacao)
{
    // Narrows the view to a single movement through a bound parameter.
    DefinirFiltro(QStringLiteral("WHERE  pm.IdProdutoMovimentacao = :IdProdutoMovimentacao"), true);
    DefinirParametroDts(
        QStringLiteral("IdProdutoMovimentacao"), TFieldType::ftInteger, IdProdutoMovimentacao);
}

void TDmProdutoMovimentacao::FiltrarMovimentacoes(
    int IdCantina, const QString& TipoMovimentacao, int Mes, int Ano)
{
    // Each criterion that is given adds a piece starting with "$$$". The first marker then becomes
    // WHERE and the rest become AND; zero, negative or empty arguments add nothing. Example:
    // IdCantina 3, no type, Mes 5 and Ano 0 give " WHERE pm.IdCantina = :IdCantina AND
    // MONTH(pm.Datahora) = :Mes". With no criteria at all, the filter is empty.
    QString filtro;
    if (IdCantina > 0)
        filtro += QStringLiteral("$$$ pm.IdCantina  = :IdCantina");
    if (!TipoMovimentacao.isEmpty())
        filtro += QStringLiteral("$$$ pm.TipoMovimentacao  = :TipoMovimentacao");
    if (Mes > 0)
        filtro += QStringLiteral("$$$ MONTH(pm.Datahora)  = :Mes");
    if (Ano > 0)
        filtro += QStringLiteral("$$$ YEAR(pm.Datahora)  = :Ano");
    const qsizetype primeiro = filtro.indexOf(QLatin1String("$$$"));
    if (primeiro >= 0)
        filtro.replace(primeiro, 3, QStringLiteral(" WHERE"));
    filtro.replace(QLatin1String("$$$"), QLatin1String(" AND"));
    DefinirFiltro(filtro);
    // Only the parameters that appear in the filter are bound, with the field's own type for the
    // canteen and the type.
    if (IdCantina > 0)
        DefinirParametroDts(QStringLiteral("IdCantina"),
            dts->FieldByName(QStringLiteral("IdCantina"))->DataType(), IdCantina);
    if (!TipoMovimentacao.isEmpty())
        DefinirParametroDts(QStringLiteral("TipoMovimentacao"),
            dts->FieldByName(QStringLiteral("TipoMovimentacao"))->DataType(), TipoMovimentacao);
    if (Mes > 0)
        DefinirParametroDts(QStringLiteral("Mes"), TFieldType::ftInteger, Mes);
    if (Ano > 0)
        DefinirParametroDts(QStringLiteral("Ano"), TFieldType::ftInteger, Ano);
}

void TDmProdutoMovimentacao::FiltrarDevolucoes(
    int IdCantina, int IdUsuario, const QDate& DataInicial, const QDate& DataFinal)
{
    // Unlike FiltrarMovimentacoes, the values are written into the text, and the canteen condition
    // is always present, even for 0.
    QString filtro = QStringLiteral("WHERE pm.IdCantina = ") + QString::number(IdCantina)
        + QStringLiteral(" AND pm.TipoMovimentacao = 'DEV'");
    if (IdUsuario > 0)
        filtro += QStringLiteral(" AND pm.IdUsuario = ") + QString::number(IdUsuario);
    if (DataInicial.isValid()) {
        // If only DataInicial is valid, the range is that one day on both ends. A valid DataFinal
        // without a valid DataInicial is ignored.
        const QDate final = DataFinal.isValid() ? DataFinal : DataInicial;
        const QString formato = QStringLiteral("dd/MM/yyyy");
        filtro += QStringLiteral(" AND dbo.FnDateTrunc( pm.DataHora ) BETWEEN ")
            + QuotedStr(DataInicial.toString(formato)) + QStringLiteral(" AND ")
            + QuotedStr(final.toString(formato));
    }
    DefinirFiltro(filtro);
}

void TDmProdutoMovimentacao::AtualizarEstoque(int IdProdutoMovimentacao)
{
    TADOStoredProc& sp = *SpProdutoMovimentacaoEstoqueAtualizar;
    // Refresh runs before the parameter is looked up by name. Nothing here re-reads the module's
    // dataset after the procedure runs.
    sp.Refresh();
    sp.Parameters().ParamByName(QStringLiteral("@PM_IdProdutoMovimentacao"))->SetValue(IdProdutoMovimentacao);
    Conexao()->ExecutarProcedimento(sp);
}

void TDmProdutoMovimentacao::AntesDeGravar(TDataSet& DataSet)
{
    // Who wrote the document last and when, stamped before the template's checks and command.
    DataSet.FieldByName(QStringLiteral("Datahora"))->SetAsDateTime(QDateTime::currentDateTime());
    // IdUsuario is required, so when the access module is missing, 0 is stamped rather than
    // leaving the field null.
    DataSet.FieldByName(QStringLiteral("IdUsuario"))
        ->SetAsInteger(DmControleAcesso2 ? DmControleAcesso2->Operador.IdUsuario : 0);
}
