/*
 * Reads the audit trail into data sets: dts holds one record's history, dtsPesquisa the general
 * search capped at LimitePesquisa rows, and dtsTabelas and dtsUsuarios feed the lists of tables
 * and users. The constructor gives both main sets the same trail fields plus two calculated ones,
 * which CalcularCampos fills per row from the operation letter and the user columns.
 * FiltrarPorRegistro and FiltrarAuditoria build WHERE texts and hand them to DefinirFiltro and
 * DefinirFiltroPesquisa.
 */
#include "access/TDmAuditoria.h"

#include "util/Funcoes.h"

namespace {

// Display format given to DataHora in both dts and dtsPesquisa.
const QString FormatoDataHora = QStringLiteral("dd/mm/yyyy hh:nn:ss");

// The trail fields shared by dts and dtsPesquisa, in this order; the five ValorChave columns hold
// a record's key values as text of up to 50 characters.
void DefinirCamposTrilha(TDataSet& ds)
{
    ds.AddField(QStringLiteral("Tabela"), TFieldType::ftString, 50);
    ds.AddField(QStringLiteral("IdUsuario"), TFieldType::ftInteger);
    ds.AddField(QStringLiteral("Operacao"), TFieldType::ftString, 1);
    TField* dataHora = ds.AddField(QStringLiteral("DataHora"), TFieldType::ftDateTime);
    dataHora->SetDisplayLabel(QStringLiteral("Data e hora"));
    dataHora->SetDisplayFormat(FormatoDataHora);
    for (int k = 1; k <= 5; ++k)
        ds.AddField(QStringLiteral("ValorChave%1").arg(k), TFieldType::ftString, 50);
    ds.AddField(QStringLiteral("DescricaoOperacao"), TFieldType::ftMemo)
        ->SetDisplayLabel(QStringLiteral("Descrição da operação"));
}

// Filled per row by CalcularCampos. _Usuario has the same width, 41, as the Usuario column of
// dtsUsuarios, which holds the same three kinds of user text.
void DefinirCamposCalculados(TDataSet& ds)
{
    ds.AddField(QStringLiteral("_Operacao"), TFieldType::ftString, 10, TFieldKind::fkCalculated)
        ->SetDisplayLabel(QStringLiteral("Operação"));
    ds.AddField(QStringLiteral("_Usuario"), TFieldType::ftString, 41, TFieldKind::fkCalculated)
        ->SetDisplayLabel(QStringLiteral("Usuário"));
}

} // namespace

TDmAuditoria::TDmAuditoria(QObject* parent, T_DmModeloConexao* conexao)
    : T_DmModeloDatasetPesquisa(parent, conexao), dtsTabelas(new TADODataSet(this, conexao)),
      dtsUsuarios(new TADODataSet(this, conexao))
{
    setObjectName(QStringLiteral("DmAuditoria"));
    // The login comes through a LEFT JOIN, so a trail row whose user no longer exists keeps a null
    // LoginUsuario, which CalcularCampos turns into "Excluído (id)".
    dts->SetCommandText(QStringLiteral(
        "SELECT\ta.Tabela, a.IdUsuario, a.Operacao, a.DataHora, a.ValorChave1, a.ValorChave2, a.ValorChave3, "
        "a.ValorChave4, a.ValorChave5, a.DescricaoOperacao,\r\n\tLoginUsuario = u.Login\r\n"
        "FROM\tVwAuditoria a\r\nLEFT\tJOIN TbUsuario u ON u.IdUsuario = a.IdUsuario\r\n--FILTRO--\r\n"
        "ORDER\tBY Tabela, DataHora, ValorChave1, ValorChave2, ValorChave3, ValorChave4, ValorChave5"));
    DefinirCamposTrilha(*dts);
    dts->AddField(QStringLiteral("LoginUsuario"), TFieldType::ftString, 15)
        ->SetDisplayLabel(QStringLiteral("Login do usuário"));
    DefinirCamposCalculados(*dts);
    // Each data set passes its own login column to the shared routine: LoginUsuario here, Login
    // for dtsPesquisa.
    dts->OnCalcFields.Conectar([this](TDataSet& ds) { CalcularCampos(ds, QStringLiteral("LoginUsuario")); });

    dtsPesquisa->SetCommandText(
        QStringLiteral("SELECT\t*\r\nFROM\tVwAuditoriaDescricao\r\n--FILTRO--\r\nORDER\tBY DataHora"));
    // The search never brings more than LimitePesquisa (500) rows.
    dtsPesquisa->SetMaxRecords(LimitePesquisa);
    DefinirCamposTrilha(*dtsPesquisa);
    dtsPesquisa->AddField(QStringLiteral("Login"), TFieldType::ftString, 15)
        ->SetDisplayLabel(QStringLiteral("Usuário"));
    dtsPesquisa->AddField(QStringLiteral("NomeUsuario"), TFieldType::ftString, 40)
        ->SetDisplayLabel(QStringLiteral("Nome do usuário"));
    dtsPesquisa->AddField(QStringLiteral("ChaveDescricao"), TFieldType::ftString, 299)
        ->SetDisplayLabel(QStringLiteral("Informação alterada"));
    DefinirCamposCalculados(*dtsPesquisa);
    dtsPesquisa->OnCalcFields.Conectar([this](TDataSet& ds) { CalcularCampos(ds, QStringLiteral("Login")); });

    dtsTabelas->SetCommandText(
        QStringLiteral("SELECT\tDISTINCT Tabela\r\nFROM\tVwAuditoria a\r\nORDER\tBY 1"));
    dtsTabelas->AddField(QStringLiteral("Tabela"), TFieldType::ftString, 50);

    // Builds in SQL the same user text that CalcularCampos builds per row, and maps a null user to
    // 0, the value FiltrarAuditoria uses for changes without a user; ORDER BY 2 sorts by that
    // text.
    dtsUsuarios->SetCommandText(QStringLiteral(
        "SELECT\tDISTINCT\r\n\tIdUsuario = ISNULL(a.IdUsuario,0),\r\n\tUsuario = CASE \r\n"
        "\t\tWHEN a.IdUsuario IS NULL THEN '<acesso direto>'\r\n"
        "\t\tWHEN u.IdUsuario IS NULL THEN 'Excluído (' + CONVERT(VARCHAR,a.IdUsuario) + ')'\r\n"
        "\t\tELSE u.Login END\r\nFROM\tVwAuditoria a\r\n"
        "LEFT\tJOIN TbUsuario u ON u.IdUsuario = a.IdUsuario\r\n"
        "ORDER\tBY 2"));
    dtsUsuarios->AddField(QStringLiteral("IdUsuario"), TFieldType::ftInteger);
    dtsUsuarios->AddField(QStringLiteral("Usuario"), TFieldType::ftString, 41);
    // Runs last, after every data set has its command and fields.
    DataModuleCreate();
}

// Turns the letters I, U and D into words; any other letter leaves _Operacao empty. User: a null
// IdUsuario gives "<acesso direto>", a number without a login gives, for id 7, "Excluído (7)", and
// otherwise the login itself.
void TDmAuditoria::CalcularCampos(TDataSet& DataSet, const QString& CampoLogin)
{
    const QString operacao = DataSet.FieldByName(QStringLiteral("Operacao"))->AsString();
    QString textoOperacao;
    if (operacao == QLatin1String("I"))
        textoOperacao = QStringLiteral("Inserção");
    else if (operacao == QLatin1String("U"))
        textoOperacao = QStringLiteral("Alteração");
    else if (operacao == QLatin1String("D"))
        textoOperacao = QStringLiteral("Exclusão");
    DataSet.FieldByName(QStringLiteral("_Operacao"))->SetValue(textoOperacao);

    const TField* idUsuario = DataSet.FieldByName(QStringLiteral("IdUsuario"));
    const TField* login = DataSet.FieldByName(CampoLogin);
    QString usuario;
    if (idUsuario->IsNull())
        usuario = QStringLiteral("<acesso direto>");
    else if (login->IsNull())
        usuario = QStringLiteral("Excluído (") + idUsuario->AsString() + QLatin1Char(')');
    else
        usuario = login->AsString();
    DataSet.FieldByName(QStringLiteral("_Usuario"))->SetValue(usuario);
}

// Example: Tabelas {"TbA"}, Chaves {"10","2"} gives WHERE a.Tabela IN ( 'TbA' ) AND
// ISNULL(a.ValorChave1,'') = '10' AND ISNULL(a.ValorChave2,'') = '2', followed by the insertion
// bound below.
void TDmAuditoria::FiltrarPorRegistro(const QStringList& Tabelas, const QStringList& Chaves)
{
    QStringList tabelas;
    for (const QString& tabela : Tabelas)
        tabelas << ::QuotedStr(tabela);
    QString filtro
        = QStringLiteral("WHERE a.Tabela IN ( ") + tabelas.join(QLatin1Char(',')) + QStringLiteral(" )");
    // Keys past the fifth are ignored; ISNULL makes a null key column match an empty key.
    const qsizetype n = qMin<qsizetype>(5, Chaves.size());
    const auto mesmaChave = [&](const QString& apelido) {
        QString condicao;
        for (qsizetype k = 0; k < n; ++k)
            condicao += QStringLiteral(" AND ISNULL(") + apelido + QStringLiteral(".ValorChave")
                + QString::number(k + 1) + QStringLiteral(",'') = ") + ::QuotedStr(Chaves[k]);
        return condicao;
    };
    // The same key conditions are built a second time for alias i in the subquery, so both sides
    // compare the same columns.
    filtro += mesmaChave(QStringLiteral("a"));
    // Numbers of deleted rows are given again to new rows: the history of this record
    // starts at its latest insertion, not with a former owner of the number.
    filtro += QStringLiteral(" AND a.IdLog >= ISNULL(( SELECT MAX(i.IdLog) FROM VwAuditoria i "
                             "WHERE i.Tabela = a.Tabela AND i.Operacao = 'I'")
        + mesmaChave(QStringLiteral("i")) + QStringLiteral(" ), 0)");
    DefinirFiltro(filtro);
}

// Each switched-on part adds one AND to WHERE 1=1, so with all switches off the search returns
// everything, up to the row limit.
void TDmAuditoria::FiltrarAuditoria(bool PorData, const QDate& Inicio, const QDate& Fim, bool PorTabela,
    const QString& Tabela, bool PorUsuario, int IdUsuario, bool PorTexto, const QString& Texto)
{
    // Both ends are inclusive (BETWEEN), and the dates are sent as day/month/year text.
    const QString formatoData = QStringLiteral("dd/MM/yyyy");
    QString filtro = QStringLiteral("WHERE 1=1 ");
    if (PorData)
        filtro += QStringLiteral("AND dbo.FnDateTrunc(DataHora) BETWEEN ")
            + ::QuotedStr(Inicio.toString(formatoData)) + QStringLiteral(" AND ")
            + ::QuotedStr(Fim.toString(formatoData)) + QLatin1Char(' ');
    if (PorTabela)
        filtro += QStringLiteral("AND Tabela = ") + ::QuotedStr(Tabela) + QLatin1Char(' ');
    // ISNULL maps a null user to 0, so IdUsuario 0 selects the changes made without a user.
    if (PorUsuario)
        filtro
            += QStringLiteral("AND ISNULL(IdUsuario,0) = ") + QString::number(IdUsuario) + QLatin1Char(' ');
    if (PorTexto) {
        // Texto is wrapped in % for a contains match, and the same pattern is tried on both the
        // operation description and the key description.
        const QString padrao = ::QuotedStr(QLatin1Char('%') + Texto + QLatin1Char('%'));
        filtro += QStringLiteral("AND ( DescricaoOperacao LIKE ") + padrao
            + QStringLiteral(" OR ChaveDescricao LIKE ") + padrao + QStringLiteral(" ) ");
    }
    DefinirFiltroPesquisa(filtro);
}
