/*
 * Holds one group's rights over every functionality in memory and saves them with two plain
 * commands. The constructor builds a select with a filter marker, adds the fields and a calculated
 * access label, and turns on in-memory editing. FiltrarPorGrupo sets the WHERE text and its
 * parameter, and CarregarFuncionalidades then reopens the dataset and reconciles its rows with a
 * catalogue: the access-control module's when it exists, or the built-in list. A save deletes all
 * of the group's stored rights and then inserts each right the caller passes.
 */
#include "access/TDmFuncionalidadeGrupo2.h"

#include "access/TDmControleAcesso2.h"
#include "data/CatalogoFuncionalidades.h"

#include <QRegularExpression>

#include <set>

namespace {

// Tabs stand in for spaces. The --FILTRO-- marker sits between FROM and ORDER BY, which is where
// FiltrarPorGrupo's WHERE text must fit.
const QString SelectFuncionalidades
    = QStringLiteral("SELECT\tfg.IdFuncionalidade, \tfg.IdGrupo, \tfg.NomeFuncionalidade, \tfg.TipoAcesso "
                     "FROM\tVwFuncionalidadeGrupo fg --FILTRO-- ORDER\tBY fg.IdFuncionalidade ");

} // namespace

TDmFuncionalidadeGrupo2::TDmFuncionalidadeGrupo2(QObject* parent, T_DmModeloConexao* conexao)
    : T_DmModeloDataset(parent, conexao), cmdDeleteGrupo(new TADOCommand(this, conexao))
{
    setObjectName(QStringLiteral("DmFuncionalidadeGrupo2"));
    cmdDeleteGrupo->setObjectName(QStringLiteral("cmdDeleteGrupo"));
    // The placeholder is set, read back and replaced by the full select without regard to case, so
    // the dataset ends with that select as its text.
    dts->SetCommandText(QStringLiteral("_SELECT_"));
    QString sql = dts->CommandText();
    sql.replace(QRegularExpression(QStringLiteral("_SELECT_"), QRegularExpression::CaseInsensitiveOption),
        SelectFuncionalidades);
    dts->SetCommandText(sql);
    dts->AddField(QStringLiteral("IdFuncionalidade"), TFieldType::ftInteger);
    dts->AddField(QStringLiteral("IdGrupo"), TFieldType::ftInteger);
    dts->AddField(QStringLiteral("TipoAcesso"), TFieldType::ftInteger);
    dts->AddField(QStringLiteral("NomeFuncionalidade"), TFieldType::ftString, 300);
    // Calculated, so it holds no column of the view; CalcularCampos fills it on each record.
    dts->AddField(QStringLiteral("_TipoAcesso"), TFieldType::ftString, 20, TFieldKind::fkCalculated)
        ->SetDisplayLabel(QStringLiteral("Tipo de acesso"));
    // CalcularCampos is static and needs no object, while the new-record handler captures this
    // because it reads the module's filter parameters.
    dts->OnCalcFields.Conectar([](TDataSet& ds) { CalcularCampos(ds); });
    dts->OnNewRecord.Conectar([this](TDataSet& ds) { dtsNewRecord(ds); });

    // Only the insert is set here. A save never updates or deletes single rows: cmdDeleteGrupo
    // clears the group and each right is inserted again.
    cmdInsert->SetCommandText(QStringLiteral("INSERT\tINTO TbFuncionalidadeGrupo\r\n\t( IdFuncionalidade, "
                                             "IdGrupo, TipoAcesso )\r\n\tSELECT :IdFuncionalidade, :IdGrupo, "
                                             ":TipoAcesso"));
    cmdDeleteGrupo->SetCommandText(
        QStringLiteral("DELETE\tTbFuncionalidadeGrupo\r\nWHERE\tIdGrupo = :IdGrupo\r\n"));
    DataModuleCreate();
    // The list is edited as a whole in memory and written by ExcluirDireitosGrupo/GravarDireito.
    SetEdicaoEmMemoria(true);
}

// Maps TipoAcesso to a label. Leitura and Gravacao get their names, and a null value or any other
// number shows ---.
void TDmFuncionalidadeGrupo2::CalcularCampos(TDataSet& DataSet)
{
    const TField* tipo = DataSet.FieldByName(QStringLiteral("TipoAcesso"));
    QString texto = QStringLiteral("---");
    if (!tipo->IsNull() && tipo->AsInteger() == TipoAcesso::Leitura)
        texto = QStringLiteral("Leitura");
    else if (!tipo->IsNull() && tipo->AsInteger() == TipoAcesso::Gravacao)
        texto = QStringLiteral("Gravação ou execução");
    DataSet.FieldByName(QStringLiteral("_TipoAcesso"))->SetValue(texto);
}

// Copies IdGrupo and IdFuncionalidade from the filter parameters. FiltrarPorGrupo defines only
// IdGrupo.
void TDmFuncionalidadeGrupo2::dtsNewRecord(TDataSet& DataSet)
{
    CopiarParametrosFiltro(DataSet, { QStringLiteral("IdGrupo"), QStringLiteral("IdFuncionalidade") });
}

void TDmFuncionalidadeGrupo2::FiltrarPorGrupo(int IdGrupo)
{
    // The parameter takes its type from the IdGrupo field, so it has the same type as the column
    // the filter compares.
    DefinirFiltro(QStringLiteral("WHERE IdGrupo = :IdGrupo"));
    DefinirParametroDts(
        QStringLiteral("IdGrupo"), dts->FieldByName(QStringLiteral("IdGrupo"))->DataType(), IdGrupo);
}

void TDmFuncionalidadeGrupo2::CarregarFuncionalidades()
{
    if (DmControleAcesso2) {
        CarregarFuncionalidades(DmControleAcesso2->Funcionalidades);
        return;
    }
    TListaFuncionalidade catalogo;
    // The built-in names are UTF-8 bytes and are converted here. The list built from them goes to
    // the same overload as the module's list.
    for (const TItemCatalogo& item : CatalogoFuncionalidades())
        catalogo.Add(item.IdFuncionalidade, QString::fromUtf8(item.NomeFuncionalidade));
    CarregarFuncionalidades(catalogo);
}

// Makes four passes over the reopened rows: rename, drop the nameless, collect the present
// numbers, append the missing. The index is cleared first so that records do not move under the
// cursor while NomeFuncionalidade is rewritten, and it is set to the name only at the end.
void TDmFuncionalidadeGrupo2::CarregarFuncionalidades(const TListaFuncionalidade& Catalogo)
{
    // This object lives until the method returns, so the bound controls stay off through all the
    // passes below.
    TControlesDesligados desligados(*dts);
    TField* id = dts->FieldByName(QStringLiteral("IdFuncionalidade"));
    TField* nome = dts->FieldByName(QStringLiteral("NomeFuncionalidade"));
    TField* tipo = dts->FieldByName(QStringLiteral("TipoAcesso"));
    dts->SetIndexFieldNames(QString());
    // Reopening reads the group's rows again, which drops any in-memory edit made earlier.
    dts->Close();
    dts->Open();

    for (dts->First(); !dts->Eof(); dts->Next()) {
        const int numero = id->AsInteger();
        if (Catalogo.Contem(numero)) {
            dts->Edit();
            nome->SetAsString(Catalogo[numero].NomeFuncionalidade);
            dts->Post();
        }
    }
    // Rows of numbers the catalogue no longer has keep an empty name: they go.
    dts->First();
    // Delete leaves the cursor on the following record, so Next runs only when nothing was
    // deleted; otherwise the row after each deleted one would be skipped.
    while (!dts->Eof()) {
        if (nome->AsString().isEmpty())
            dts->Delete();
        else
            dts->Next();
    }

    // Example: a catalogue of {3, 5, 8} and rows {3, 9} where 9 was left nameless. Row 3 is
    // renamed, row 9 is dropped, and 5 and 8 are appended with Nenhum.
    std::set<int> presentes;
    for (dts->First(); !dts->Eof(); dts->Next())
        presentes.insert(id->AsInteger());
    for (const TFuncionalidade& item : Catalogo) {
        // Numbers of 0 or less are never appended.
        if (item.IdFuncionalidade <= 0 || presentes.count(item.IdFuncionalidade) > 0)
            continue;
        dts->Append();
        id->SetAsInteger(item.IdFuncionalidade);
        nome->SetAsString(item.NomeFuncionalidade);
        tipo->SetAsInteger(TipoAcesso::Nenhum);
        dts->Post();
        // Adding the number here also skips a repeated entry further on in the catalogue.
        presentes.insert(item.IdFuncionalidade);
    }
    // Sorted by name from this point, with the cursor on the first name.
    dts->SetIndexFieldNames(QStringLiteral("NomeFuncionalidade"));
    dts->First();
}

void TDmFuncionalidadeGrupo2::ExcluirDireitosGrupo(int IdGrupo)
{
    // Runs straight against the table rather than through the in-memory dataset, and removes every
    // stored right of the group at once.
    DefinirParametro(cmdDeleteGrupo->Parameters(), QStringLiteral("IdGrupo"), IdGrupo, TFieldType::ftInteger);
    cmdDeleteGrupo->Execute();
}

void TDmFuncionalidadeGrupo2::GravarDireito(int IdFuncionalidade, int IdGrupo, int TipoAcesso)
{
    if (TipoAcesso <= 0)
        return;
    // The same command serves every right, and its three parameters are set again on each call.
    TParameters& parametros = cmdInsert->Parameters();
    DefinirParametro(parametros, QStringLiteral("IdFuncionalidade"), IdFuncionalidade, TFieldType::ftInteger);
    DefinirParametro(parametros, QStringLiteral("IdGrupo"), IdGrupo, TFieldType::ftInteger);
    DefinirParametro(parametros, QStringLiteral("TipoAcesso"), TipoAcesso, TFieldType::ftInteger);
    cmdInsert->Execute();
}
