/*
 * Maintains client types in TbClienteTipo. The edit dataset reads and writes every column, and a
 * two-column search dataset lists ids and names for the quick search. Both datasets are ordered by
 * name, and quick-search text goes to PesquisarPorNome.
 */
#include "registers/TDmClienteTipo.h"

TDmClienteTipo::TDmClienteTipo(QObject* parent, T_DmModeloConexao* conexao)
    : T_DmModeloDatasetPesquisa(parent, conexao)
{
    setObjectName(QStringLiteral("DmClienteTipo"));
    dts->SetCommandText(QStringLiteral(
        "SELECT ct.IdClienteTipo, ct.NomeClienteTipo, ct.StPermiteSaldoNegativo, "
        "ct.ValorMaximoConsumoDiario FROM TbClienteTipo ct --FILTRO-- ORDER BY ct.NomeClienteTipo"));
    dts->AddField(QStringLiteral("IdClienteTipo"), TFieldType::ftInteger)->SetVisible(false);
    TField* nome = dts->AddField(QStringLiteral("NomeClienteTipo"), TFieldType::ftString, 30);
    nome->SetDisplayLabel(QStringLiteral("Nome do tipo de cliente"));
    nome->SetRequired(true);
    // The flag stays hidden, and the grid shows the calculated text field in its place.
    TField* negativo = dts->AddField(QStringLiteral("StPermiteSaldoNegativo"), TFieldType::ftBoolean);
    negativo->SetDisplayLabel(QStringLiteral("Permite saldo negativo"));
    negativo->SetRequired(true);
    negativo->SetVisible(false);
    // This is a money value kept with two decimals and displayed with digit grouping.
    TField* limite = dts->AddField(QStringLiteral("ValorMaximoConsumoDiario"), TFieldType::ftBCD, 12);
    limite->SetDecimais(2);
    limite->SetDisplayLabel(QStringLiteral("Valor máximo de consumo diário"));
    limite->SetDisplayFormat(QStringLiteral(",0.00"));
    limite->SetRequired(true);
    // Three characters are enough for both texts that the calculation writes.
    dts->AddField(
           QStringLiteral("_StPermiteSaldoNegativo"), TFieldType::ftString, 3, TFieldKind::fkCalculated)
        ->SetDisplayLabel(QStringLiteral("Permite saldo negativo"));
    // The text is recomputed for each row from the stored flag: true gives "Sim" and false gives
    // "Não".
    dts->OnCalcFields.Conectar([](TDataSet& ds) {
        const bool permite = ds.FieldByName(QStringLiteral("StPermiteSaldoNegativo"))->AsBoolean();
        ds.FieldByName(QStringLiteral("_StPermiteSaldoNegativo"))
            ->SetAsString(permite ? QStringLiteral("Sim") : QStringLiteral("Não"));
    });

    // The id is not bound from the row. The server's NextId yields it inside the same statement.
    cmdInsert->SetCommandText(QStringLiteral(
        "INSERT INTO TbClienteTipo ( IdClienteTipo, NomeClienteTipo, StPermiteSaldoNegativo, "
        "ValorMaximoConsumoDiario ) SELECT NextId(IdClienteTipo, TbClienteTipo), :NomeClienteTipo, "
        ":StPermiteSaldoNegativo, :ValorMaximoConsumoDiario"));
    // The row is found by :OLD_IdClienteTipo, which holds the id from before editing. This lets
    // the statement still match when the edit changed IdClienteTipo itself.
    cmdUpdate->SetCommandText(QStringLiteral(
        "UPDATE TbClienteTipo SET IdClienteTipo = :IdClienteTipo, NomeClienteTipo = :NomeClienteTipo, "
        "StPermiteSaldoNegativo = :StPermiteSaldoNegativo, ValorMaximoConsumoDiario = "
        ":ValorMaximoConsumoDiario "
        "WHERE IdClienteTipo = :OLD_IdClienteTipo"));
    cmdDelete->SetCommandText(
        QStringLiteral("DELETE FROM TbClienteTipo WHERE IdClienteTipo = :IdClienteTipo"));

    // The search list reads only the id and the name.
    dtsPesquisa->SetCommandText(QStringLiteral("SELECT ct.IdClienteTipo, ct.NomeClienteTipo FROM "
                                               "TbClienteTipo ct --FILTRO-- ORDER BY ct.NomeClienteTipo"));
    dtsPesquisa->AddField(QStringLiteral("IdClienteTipo"), TFieldType::ftInteger)->SetVisible(false);
    dtsPesquisa->AddField(QStringLiteral("NomeClienteTipo"), TFieldType::ftString, 30)
        ->SetDisplayLabel(QStringLiteral("Nome do tipo do cliente"));
    DataModuleCreate();
}

void TDmClienteTipo::PesquisarPorNome(const QString& Texto)
{
    DefinirFiltroPesquisa(QStringLiteral("WHERE NomeClienteTipo LIKE ") + PadraoLike(Texto));
}

void TDmClienteTipo::ConfigurarPesquisaRapida()
{
    DefinirPesquisaRapida(dtsPesquisa->FieldByName(QStringLiteral("IdClienteTipo")),
        dtsPesquisa->FieldByName(QStringLiteral("NomeClienteTipo")), QStringLiteral("tipo de cliente"),
        QStringLiteral("Pesquisar no cadastro de tipo de cliente"), true);
}

// Quick-search text is matched against the type name only.
void TDmClienteTipo::FiltrarPesquisa(const QString& Texto)
{
    PesquisarPorNome(Texto);
}
