/*
 * Register of operators over TbUsuario with two datasets: dts holds the record being edited and
 * dtsPesquisa the search list. DefinirCampos gives both the same fields. A search puts a WHERE
 * text on dtsPesquisa, and CarregarRegistroPesquisado then narrows dts to the chosen number
 * through FiltrarPorId. Both datasets share CalcularCampos, but only dts gets the new-record
 * defaults. The EXISTS filters and UsuarioPermitidoCantina answer other windows' questions about
 * operators.
 */
#include "access/TDmUsuario.h"

#include "data/T_DmModeloConexao.h"

namespace {

// _Senha shows only whether a password exists, as one of these two texts.
const QString TextoAtribuida = QStringLiteral("atribuída");
const QString TextoNaoAtribuida = QStringLiteral("não atribuída");

/// The columns both datasets read; the labels and sizes are the register's.
void DefinirCampos(TDataSet& ds)
{
    ds.AddField(QStringLiteral("IdUsuario"), TFieldType::ftInteger)
        ->SetDisplayLabel(QStringLiteral("Código"));
    ds.AddField(QStringLiteral("Login"), TFieldType::ftString, 15)->SetRequired(true);
    // The stored form is a salted hash, far longer than the old scrambled 20 characters.
    TField* senha = ds.AddField(QStringLiteral("Senha"), TFieldType::ftString, 200);
    senha->SetRequired(true);
    // A stored password is never shown, not even as a hash.
    senha->SetVisible(false);
    TField* nome = ds.AddField(QStringLiteral("NomeUsuario"), TFieldType::ftString, 40);
    nome->SetDisplayLabel(QStringLiteral("Nome do usuário"));
    nome->SetRequired(true);
    TField* tempo = ds.AddField(QStringLiteral("TempoProtecaoTela"), TFieldType::ftInteger);
    tempo->SetDisplayLabel(QStringLiteral("Tempo para proteger tela"));
    tempo->SetRequired(true);
    TField* ativo = ds.AddField(QStringLiteral("StAtivo"), TFieldType::ftBoolean);
    ativo->SetDisplayLabel(QStringLiteral("Ativo?"));
    ativo->SetRequired(true);
    // Both calculated fields are filled by CalcularCampos. Their sizes fit its longest texts:
    // "Não" is 3 characters, and "não atribuída" is 13 of the 15.
    ds.AddField(QStringLiteral("_StAtivo"), TFieldType::ftString, 3, TFieldKind::fkCalculated)
        ->SetDisplayLabel(QStringLiteral("Ativo?"));
    ds.AddField(QStringLiteral("_Senha"), TFieldType::ftString, 15, TFieldKind::fkCalculated)
        ->SetDisplayLabel(QStringLiteral("Senha"));
}

} // namespace

TDmUsuario::TDmUsuario(QObject* parent, T_DmModeloConexao* conexao)
    : T_DmModeloDatasetPesquisa(parent, conexao)
{
    setObjectName(QStringLiteral("DmUsuario"));
    // The --FILTRO-- marker takes the WHERE text of whichever filter was set last.
    dts->SetCommandText(QStringLiteral(
        "SELECT\tu.IdUsuario,\r\n\tu.Login,\r\n\tu.Senha,\r\n\tu.NomeUsuario,\r\n\tu.TempoProtecaoTela,\r\n"
        "\tu.StAtivo\r\n\r\nFROM\tTbUsuario u\r\n\r\n--FILTRO--\r\n\r\nORDER\tBY u.NomeUsuario"));
    DefinirCampos(*dts);
    dts->OnCalcFields.Conectar([](TDataSet& ds) { CalcularCampos(ds); });
    dts->OnNewRecord.Conectar([this](TDataSet& ds) { dtsNewRecord(ds); });

    // The insert itself takes the number from NextId. Every other column is written as its field
    // holds it.
    cmdInsert->SetCommandText(QStringLiteral(
        "INSERT \tINTO TbUsuario\r\n\t( IdUsuario, Login, Senha, NomeUsuario, TempoProtecaoTela, StAtivo "
        ")\r\n"
        "SELECT\r\n\tNextId(IdUsuario, TbUsuario), \r\n\t:Login, \r\n\t:Senha, \r\n\t:NomeUsuario, \r\n"
        "\t:TempoProtecaoTela, \r\n\t:StAtivo"));
    // :OLD_IdUsuario is the number as it was read, so the row is found even if the dataset's value
    // changes.
    cmdUpdate->SetCommandText(QStringLiteral(
        "UPDATE\tTbUsuario\r\nSET\tLogin = :Login,\r\n\tSenha = :Senha,\r\n\tNomeUsuario = :NomeUsuario,\r\n"
        "\tTempoProtecaoTela = :TempoProtecaoTela,\r\n\tStAtivo = :StAtivo\r\nWHERE\tIdUsuario = "
        ":OLD_IdUsuario"));
    cmdDelete->SetCommandText(QStringLiteral("DELETE\tTbUsuario\r\nWHERE\tIdUsuario = :IdUsuario"));

    dtsPesquisa->SetCommandText(QStringLiteral(
        "SELECT\tu.IdUsuario,\r\n\tu.Login,\r\n\tu.Senha,\r\n\tu.NomeUsuario,\r\n\tu.TempoProtecaoTela,\r\n"
        "\tu.StAtivo\r\nFROM\tTbUsuario u\r\n--FILTRO--\r\nORDER\tBY u.NomeUsuario"));
    // Gets the same fields as dts, hides all of them and then shows four.
    DefinirCampos(*dtsPesquisa);
    for (TField* campo : dtsPesquisa->ListaCampos())
        campo->SetVisible(false);
    const struct
    {
        const char* nome;
        int largura;
    } visiveis[] = { { "IdUsuario", 8 }, { "Login", 10 }, { "NomeUsuario", 35 }, { "_StAtivo", 0 } };
    for (const auto& v : visiveis) {
        TField* campo = dtsPesquisa->FieldByName(QString::fromLatin1(v.nome));
        campo->SetVisible(true);
        if (v.largura > 0)
            campo->SetDisplayWidth(v.largura);
    }
    // Only OnCalcFields is connected here, so new-record defaults apply to dts alone.
    dtsPesquisa->OnCalcFields.Conectar([](TDataSet& ds) { CalcularCampos(ds); });
    DataModuleCreate();
}

void TDmUsuario::CalcularCampos(TDataSet& DataSet)
{
    DataSet.FieldByName(QStringLiteral("_StAtivo"))
        ->SetValue(DataSet.FieldByName(QStringLiteral("StAtivo"))->AsBoolean() ? QStringLiteral("Sim")
                                                                               : QStringLiteral("Não"));
    // An empty Senha counts as not assigned; any other text counts as assigned.
    DataSet.FieldByName(QStringLiteral("_Senha"))
        ->SetValue(DataSet.FieldByName(QStringLiteral("Senha"))->AsString().isEmpty() ? TextoNaoAtribuida
                                                                                      : TextoAtribuida);
}

void TDmUsuario::dtsNewRecord(TDataSet& DataSet)
{
    // Both required fields are filled before the user types: the default time, and an active
    // status.
    DataSet.FieldByName(QStringLiteral("TempoProtecaoTela"))->SetAsInteger(TempoProtecaoTelaPadrao);
    DataSet.FieldByName(QStringLiteral("StAtivo"))->SetAsBoolean(true);
}

void TDmUsuario::ConfigurarPesquisaRapida()
{
    DefinirPesquisaRapida(dtsPesquisa->FieldByName(QStringLiteral("IdUsuario")),
        dtsPesquisa->FieldByName(QStringLiteral("NomeUsuario")), QStringLiteral("login ou nome do operador"),
        QStringLiteral("Pesquisar operadores"), false);
}

void TDmUsuario::FiltrarPesquisa(const QString& Texto)
{
    // The number part compares text. The typed text must equal the number cast to text, so "012"
    // does not find operator 12. The name part uses PadraoLike.
    DefinirFiltroPesquisa(QStringLiteral("WHERE  ( ( CAST( u.IdUsuario AS VARCHAR ) = ") + QuotedStr(Texto)
        + QStringLiteral(" ) ") + QStringLiteral("         OR ( u.NomeUsuario LIKE ") + PadraoLike(Texto)
        + QStringLiteral(" ) )"));
}

void TDmUsuario::PesquisarPorIdOuLogin(const QString& Texto)
{
    // Both parts are exact matches; no pattern is used.
    DefinirFiltroPesquisa(QStringLiteral("WHERE  ( CAST( u.IdUsuario AS VARCHAR ) = ") + QuotedStr(Texto)
        + QStringLiteral("         OR u.Login = ") + QuotedStr(Texto) + QStringLiteral(" )"));
}

void TDmUsuario::FiltrarPorId(int IdUsuario)
{
    DefinirFiltro(QStringLiteral("WHERE  u.IdUsuario = :IdUsuario"));
    DefinirParametroDts(
        QStringLiteral("IdUsuario"), dts->FieldByName(QStringLiteral("IdUsuario"))->DataType(), IdUsuario);
}

void TDmUsuario::CarregarRegistroPesquisado()
{
    // Reads the number from the current search row.
    FiltrarPorId(dtsPesquisa->FieldByName(QStringLiteral("IdUsuario"))->AsInteger());
}

void TDmUsuario::PrepararPesquisaMultipla()
{
    // Gives an empty list as long as no operator has number 0.
    DefinirFiltroPesquisa(QStringLiteral("WHERE u.IdUsuario = ") + QString::number(0));
}

void TDmUsuario::FiltrarAtendentesConsumo()
{
    // EXISTS lists each operator once, however many sales they served.
    DefinirFiltro(QStringLiteral(
        "WHERE  EXISTS( SELECT * FROM TbLancamentoConsumo lc WHERE lc.IdUsuarioAtendente = u.IdUsuario )"));
}

void TDmUsuario::FiltrarUsuariosMovimentacao()
{
    DefinirFiltro(QStringLiteral(
        "WHERE  EXISTS( SELECT * FROM TbProdutoMovimentacao pm WHERE pm.IdUsuario = u.IdUsuario )"));
}

bool TDmUsuario::UsuarioPermitidoCantina(int IdUsuario, int IdCantina)
{
    // The numbers are written into the SQL text. The CASE turns EXISTS into a BIT of 1 or 0, which
    // is read as a bool.
    return Conexao()
        ->ObterValor(
            QStringLiteral("SELECT StPermitir = CAST( CASE WHEN EXISTS( SELECT * FROM TbUsuarioCantina "
                           "uc WHERE uc.IdUsuario = ")
            + QString::number(IdUsuario) + QStringLiteral(" AND uc.IdCantina = ") + QString::number(IdCantina)
            + QStringLiteral(" ) THEN 1 ELSE 0 END AS BIT )"))
        .toBool();
}
