#include "registers/TDmCantina.h"

TDmCantina::TDmCantina(QObject* parent, T_DmModeloConexao* conexao) : T_DmModeloDataset(parent, conexao)
{
    setObjectName(QStringLiteral("DmCantina"));
    dts->SetCommandText(QStringLiteral("SELECT c.IdCantina, c.NomeCantina, c.StAtivo FROM TbCantina c "
                                       "--FILTRO-- ORDER BY c.IdCantina, c.NomeCantina"));
    dts->AddField(QStringLiteral("IdCantina"), TFieldType::ftInteger)->SetVisible(false);
    TField* nome = dts->AddField(QStringLiteral("NomeCantina"), TFieldType::ftString, 50);
    nome->SetRequired(true);
    nome->SetDisplayLabel(QStringLiteral("Nome da cantina"));
    TField* ativo = dts->AddField(QStringLiteral("StAtivo"), TFieldType::ftBoolean);
    ativo->SetRequired(true);
    ativo->SetDisplayLabel(QStringLiteral("Ativa?"));
    cmdInsert->SetCommandText(QStringLiteral("INSERT INTO TbCantina ( IdCantina, NomeCantina, StAtivo ) "
                                             "SELECT NextId(IdCantina, TbCantina), :NomeCantina, :StAtivo"));
    cmdUpdate->SetCommandText(QStringLiteral(
        "UPDATE TbCantina SET IdCantina = :IdCantina, NomeCantina = :NomeCantina, StAtivo = :StAtivo "
        "WHERE IdCantina = :OLD_IdCantina"));
    cmdDelete->SetCommandText(QStringLiteral("DELETE FROM TbCantina WHERE IdCantina = :IdCantina"));
    DataModuleCreate();
}

void TDmCantina::FiltrarAtivas()
{
    DefinirFiltro(QStringLiteral("WHERE c.StAtivo = 1"));
}

void TDmCantina::FiltrarPorId(int IdCantina)
{
    DefinirFiltro(QStringLiteral("WHERE  c.IdCantina = :IdCantina"));
    DefinirParametroDts(
        QStringLiteral("IdCantina"), dts->FieldByName(QStringLiteral("IdCantina"))->DataType(), IdCantina);
}
