/*
 * Exercises the in-memory TDataSet with a five-row Caixa fixture built through Append, field
 * setters and Post. The helpers Ids and F read rows without disturbing the cursor, using bookmarks
 * and disabled controls. RegistroEventos and LinkContador record what the dataset announces. The
 * tests check state transitions and event order, rollback when an event handler throws, old
 * values, navigation, Locate and Lookup, bookmarks, filters, sorting, master-detail links,
 * calculated and lookup fields, text conversion, and notifications to data-aware controls.
 */
#include "data/TDataSet.h"
#include "data/TDataLink.h"
#include "data/TDataSource.h"
#include "util/Excecoes.h"

#include <gtest/gtest.h>

namespace {

/// Caixa(IdCaixa, NomeCaixa, Valor, FlagParticipante, Data) with five rows.
class DataSetTest : public ::testing::Test
{
protected:
    // Fields must be added before CreateDataSet; the state test shows AddField throwing once the
    // dataset is open. The ",0.00" format on Valor is what adds thousands separators to its
    // display text, as in "1.234,56".
    void SetUp() override
    {
        dts.setObjectName(QStringLiteral("dts"));
        dts.AddField(QStringLiteral("IdCaixa"), TFieldType::ftInteger);
        dts.AddField(QStringLiteral("NomeCaixa"), TFieldType::ftString, 30)
            ->SetDisplayLabel(QStringLiteral("Nome do caixa"));
        TField* valor = dts.AddField(QStringLiteral("Valor"), TFieldType::ftBCD);
        valor->SetDecimais(2);
        valor->SetDisplayFormat(QStringLiteral(",0.00"));
        dts.AddField(QStringLiteral("FlagParticipante"), TFieldType::ftString, 1);
        dts.AddField(QStringLiteral("Data"), TFieldType::ftDate);
        dts.CreateDataSet();
        // Amounts are given as Brazilian-format text and go through SetText, so the fixture also
        // exercises parsing. Each row's Data is 2026-03-<id>.
        const struct
        {
            int id;
            const char* nome;
            const char* valor;
            const char* flag;
        } linhas[] = { { 1, "Cantina", "10,50", "V" }, { 2, "balcão", "1.234,56", "F" },
            { 3, "Bar", "0,00", "V" }, { 4, "Lanches", "99,99", "F" }, { 5, "Almoço", "-3,10", "V" } };
        for (const auto& l : linhas)
            Adicionar(
                l.id, QString::fromUtf8(l.nome), QString::fromUtf8(l.valor), QString::fromLatin1(l.flag));
        // Every test starts on the row with id 1.
        dts.First();
    }

    // Appends one row and posts it immediately, so the row is stored and, while a filter or sort
    // is active, placed at once.
    void Adicionar(int id, const QString& nome, const QString& valor, const QString& flag)
    {
        dts.Append();
        dts.FieldByName(QStringLiteral("IdCaixa"))->SetValue(id);
        dts.FieldByName(QStringLiteral("NomeCaixa"))->SetValue(nome);
        dts.FieldByName(QStringLiteral("Valor"))->SetText(valor);
        dts.FieldByName(QStringLiteral("FlagParticipante"))->SetValue(flag);
        dts.FieldByName(QStringLiteral("Data"))->SetValue(QDate(2026, 3, id));
        dts.Post();
    }

    int Id() const { return dts.FieldByName(QStringLiteral("IdCaixa"))->AsInteger(); }

    // Walks every visible row with controls disabled, so links get one notice at the end instead
    // of one per row. It then returns to the saved row when its bookmark is still valid. If that
    // row was deleted or filtered out, the cursor stays where the loop left it, on the last row.
    QList<int> Ids()
    {
        QList<int> ids;
        const TBookmark marca = dts.GetBookmark();
        dts.DisableControls();
        for (dts.First(); !dts.Eof(); dts.Next())
            ids.append(Id());
        if (dts.BookmarkValid(marca))
            dts.GotoBookmark(marca);
        dts.EnableControls();
        return ids;
    }

    // FieldByName throws for an unknown name, so a misspelt name fails the test instead of
    // returning null.
    TField* F(const char* nome) const { return dts.FieldByName(QString::fromLatin1(nome)); }

    TDataSet dts;
};

/// Writes every dataset event into a list, in order.
struct RegistroEventos
{
    // Connects one handler per event that appends the event's name. The lambdas capture this, so
    // the object must stay alive for as long as the dataset can fire these events.
    explicit RegistroEventos(TDataSet& dts)
    {
        const std::pair<TEvento<TDataSet&>*, const char*> eventos[]
            = { { &dts.BeforeOpen, "BeforeOpen" }, { &dts.AfterOpen, "AfterOpen" },
                  { &dts.BeforeClose, "BeforeClose" }, { &dts.AfterClose, "AfterClose" },
                  { &dts.BeforeEdit, "BeforeEdit" }, { &dts.AfterEdit, "AfterEdit" },
                  { &dts.BeforeInsert, "BeforeInsert" }, { &dts.AfterInsert, "AfterInsert" },
                  { &dts.BeforePost, "BeforePost" }, { &dts.AfterPost, "AfterPost" },
                  { &dts.BeforeCancel, "BeforeCancel" }, { &dts.AfterCancel, "AfterCancel" },
                  { &dts.BeforeDelete, "BeforeDelete" }, { &dts.AfterDelete, "AfterDelete" },
                  { &dts.BeforeScroll, "BeforeScroll" }, { &dts.AfterScroll, "AfterScroll" },
                  { &dts.OnNewRecord, "OnNewRecord" }, { &dts.OnStateChange, "OnStateChange" } };
        for (const auto& [evento, nome] : eventos) {
            const QString texto = QString::fromLatin1(nome);
            evento->Conectar([this, texto](TDataSet&) { lista.append(texto); });
        }
    }
    // Returns the names gathered so far and empties the list, so each check sees only the events
    // since the previous call.
    QStringList Tomar() { return std::exchange(lista, {}); }
    QStringList lista;
};

QStringList L(std::initializer_list<const char*> nomes)
{
    QStringList lista;
    for (const char* n : nomes)
        lista.append(QString::fromLatin1(n));
    return lista;
}

/// Counts what a control would be told.
class LinkContador : public TDataLink
{
public:
    int ativo = 0, conjunto = 0, rolagem = 0, registro = 0, estado = 0, atualizar = 0;
    std::function<void()> aoAtualizar;

protected:
    void ActiveChanged() override { ++ativo; }
    void DataSetChanged() override { ++conjunto; }
    void DataSetScrolled() override { ++rolagem; }
    void RecordChanged(TField*) override { ++registro; }
    void EditingChanged() override { ++estado; }
    void UpdateData() override
    {
        ++atualizar;
        if (aoAtualizar)
            aoAtualizar();
    }
};

} // namespace

TEST_F(DataSetTest, TransicoesDeEstado)
{
    EXPECT_EQ(dts.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(dts.RecordCount(), 5);

    // Setting a value is refused in browse state, and so is Post with nothing pending. Cancel in
    // browse does nothing and raises nothing.
    EXPECT_THROW(F("NomeCaixa")->SetValue(QStringLiteral("x")), EDatabaseError); // browse
    EXPECT_THROW(dts.Post(), EDatabaseError);
    dts.Cancel(); // nothing to cancel: no error
    EXPECT_EQ(dts.State(), TDataSetState::dsBrowse);

    dts.Edit();
    EXPECT_EQ(dts.State(), TDataSetState::dsEdit);
    dts.Edit(); // already editing: stays
    EXPECT_EQ(dts.State(), TDataSetState::dsEdit);
    dts.Cancel();
    // Insert adds a row at once, so RecordCount goes from 5 to 6, and Cancel removes it again.
    dts.Insert();
    EXPECT_EQ(dts.State(), TDataSetState::dsInsert);
    EXPECT_EQ(dts.RecordCount(), 6);
    dts.Cancel();
    EXPECT_EQ(dts.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(dts.RecordCount(), 5);

    EXPECT_THROW(dts.AddField(QStringLiteral("X"), TFieldType::ftString), EDatabaseError)
        << "only while closed";
    // Close discards the rows, so RecordCount becomes 0. Every move or change attempted while
    // closed then throws.
    dts.Close();
    EXPECT_EQ(dts.State(), TDataSetState::dsInactive);
    EXPECT_EQ(dts.RecordCount(), 0);
    for (const auto& operacao : std::vector<std::function<void()>> { [&] { dts.Edit(); },
             [&] { dts.Insert(); }, [&] { dts.Next(); }, [&] { dts.Delete(); },
             [&] {
                 dts.Locate(QStringLiteral("IdCaixa"), 1);
             } })
        EXPECT_THROW(operacao(), EDatabaseError);

    // Edit on an empty dataset inserts.
    dts.Open();
    EXPECT_TRUE(dts.IsEmpty());
    dts.Edit();
    EXPECT_EQ(dts.State(), TDataSetState::dsInsert);
}

TEST_F(DataSetTest, OrdemDosEventos)
{
    RegistroEventos ev(dts);
    dts.Next();
    EXPECT_EQ(ev.Tomar(), L({ "BeforeScroll", "AfterScroll" }));
    dts.Edit();
    EXPECT_EQ(ev.Tomar(), L({ "BeforeEdit", "OnStateChange", "AfterEdit" }));
    F("NomeCaixa")->SetValue(QStringLiteral("Novo"));
    dts.Post();
    EXPECT_EQ(ev.Tomar(), L({ "BeforePost", "OnStateChange", "AfterPost" }));
    dts.Append();
    // Append moves the cursor to the new row, so the scroll events bracket the insert. OnNewRecord
    // fires after the state has become insert, so its handlers can fill in defaults.
    EXPECT_EQ(ev.Tomar(),
        L({ "BeforeInsert", "BeforeScroll", "OnStateChange", "OnNewRecord", "AfterInsert", "AfterScroll" }));
    dts.Cancel();
    // Cancelling an appended row removes it, so the cursor lands on another row and AfterScroll
    // follows.
    EXPECT_EQ(ev.Tomar(), L({ "BeforeCancel", "OnStateChange", "AfterCancel", "AfterScroll" }));
    dts.Delete();
    // Delete leaves the dataset in browse, so no OnStateChange appears, only scroll events around
    // the removal.
    EXPECT_EQ(ev.Tomar(), L({ "BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll" }));
    // Moving while editing posts first.
    dts.Edit();
    F("NomeCaixa")->SetValue(QStringLiteral("Outro"));
    ev.Tomar();
    dts.First();
    EXPECT_EQ(ev.Tomar(), L({ "BeforePost", "OnStateChange", "AfterPost", "BeforeScroll", "AfterScroll" }));
    // Moving while editing without changes cancels.
    dts.Edit();
    ev.Tomar();
    dts.Next();
    EXPECT_EQ(
        ev.Tomar(), L({ "BeforeCancel", "OnStateChange", "AfterCancel", "BeforeScroll", "AfterScroll" }));
    dts.Close();
    EXPECT_EQ(ev.Tomar(), L({ "BeforeClose", "OnStateChange", "AfterClose" }));
    dts.Open();
    // Opening ends on the first row, which is reported with AfterScroll.
    EXPECT_EQ(ev.Tomar(), L({ "BeforeOpen", "OnStateChange", "AfterOpen", "AfterScroll" }));
}

TEST_F(DataSetTest, FalhaNosEventosAntesDesfazOperacao)
{
    // BeforePost refusing keeps the row in edit with the user's values.
    const int idPost = dts.BeforePost.Conectar([](TDataSet&) { throw EKelvora(QStringLiteral("não")); });
    dts.Edit();
    F("NomeCaixa")->SetValue(QStringLiteral("Digitado"));
    EXPECT_THROW(dts.Post(), EKelvora);
    EXPECT_EQ(dts.State(), TDataSetState::dsEdit);
    EXPECT_EQ(F("NomeCaixa")->AsString(), QStringLiteral("Digitado"));
    // Cancel brings back "Cantina", which shows that the refused Post wrote nothing to the stored
    // row.
    dts.Cancel();
    EXPECT_EQ(F("NomeCaixa")->AsString(), QStringLiteral("Cantina"));
    dts.BeforePost.Desconectar(idPost);

    // A throwing BeforeDelete must leave all five rows and the cursor on id 1.
    dts.BeforeDelete.Conectar([](TDataSet&) { throw EKelvora(QStringLiteral("não")); });
    EXPECT_THROW(dts.Delete(), EKelvora);
    EXPECT_EQ(dts.RecordCount(), 5);
    EXPECT_EQ(Id(), 1);

    dts.BeforeInsert.Conectar([](TDataSet&) { throw EKelvora(QStringLiteral("não")); });
    // A throwing BeforeInsert must add no row and leave the dataset in browse.
    EXPECT_THROW(dts.Append(), EKelvora);
    EXPECT_EQ(dts.RecordCount(), 5);
    EXPECT_EQ(dts.State(), TDataSetState::dsBrowse);
}

TEST_F(DataSetTest, NovoRegistroQueFalhaNaoDeixaLinha)
{
    dts.Next(); // on id 2
    dts.OnNewRecord.Conectar([this](TDataSet&) {
        F("NomeCaixa")->SetValue(QStringLiteral("meio"));
        throw EKelvora(QStringLiteral("falhou"));
    });
    // The handler sets a value and then throws. Insert must remove the half-built row, go back to
    // browse and restore the cursor to id 2.
    EXPECT_THROW(dts.Insert(), EKelvora);
    EXPECT_EQ(dts.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Ids(), (QList<int> { 1, 2, 3, 4, 5 }));
    EXPECT_EQ(Id(), 2);
}

TEST_F(DataSetTest, ValoresAntigos)
{
    // OldValue reads the stored row. While editing it still gives the values from before the edit,
    // after Post it gives the posted values, and on an appended row it is invalid because nothing
    // has been stored yet.
    EXPECT_EQ(F("NomeCaixa")->OldValue().toString(), QStringLiteral("Cantina"));
    dts.Edit();
    F("NomeCaixa")->SetValue(QStringLiteral("Trocado"));
    F("IdCaixa")->SetValue(10);
    EXPECT_EQ(F("NomeCaixa")->OldValue().toString(), QStringLiteral("Cantina"));
    EXPECT_EQ(F("IdCaixa")->OldValue().toInt(), 1);
    EXPECT_TRUE(dts.Modified());
    dts.Post();
    EXPECT_EQ(F("IdCaixa")->OldValue().toInt(), 10) << "after post the stored row is the new one";
    dts.Append();
    EXPECT_FALSE(F("IdCaixa")->OldValue().isValid());
    dts.Cancel();
}

TEST_F(DataSetTest, NavegacaoEofBof)
{
    QList<int> ida;
    for (dts.First(); !dts.Eof(); dts.Next())
        ida.append(Id());
    EXPECT_EQ(ida, (QList<int> { 1, 2, 3, 4, 5 }));
    // Next on the last row sets Eof without moving, so RecNo stays at 5.
    EXPECT_EQ(dts.RecNo(), 5) << "Next at the last row stays there";
    QList<int> volta;
    for (dts.Last(); !dts.Bof(); dts.Prior())
        volta.append(Id());
    EXPECT_EQ(volta, (QList<int> { 5, 4, 3, 2, 1 }));
    // MoveBy returns how many rows it actually moved. From id 1, moving 3 lands on id 4; moving 10
    // from there gets only 1 row further and sets Eof.
    EXPECT_EQ(dts.MoveBy(3), 3);
    EXPECT_EQ(Id(), 4);
    EXPECT_EQ(dts.MoveBy(10), 1);
    EXPECT_TRUE(dts.Eof());
    dts.SetRecNo(2);
    EXPECT_EQ(Id(), 2);
    dts.EmptyDataSet();
    // On an empty dataset Eof and Bof are both true, RecNo is 0 and every field reads as null.
    EXPECT_TRUE(dts.Eof() && dts.Bof());
    EXPECT_EQ(dts.RecNo(), 0);
    EXPECT_TRUE(F("IdCaixa")->IsNull());
}

TEST_F(DataSetTest, LocateELookup)
{
    struct Caso
    {
        const char* campos;
        QVariant valor;
        TLocateOptions opcoes;
        int esperado;
    };
    // Several fields are joined with ';' and take a QVariantList of values in the same order.
    // Field names are matched ignoring case. Values of another type are converted, so "4" finds
    // the integer 4 and the text "1234.56" finds the Money 1234.56. A value of -1 in the cases
    // means not found.
    const Caso casos[] = {
        { "IdCaixa", 3, {}, 3 },
        { "idcaixa", QStringLiteral("4"), {}, 4 }, // name and value types loose
        { "NomeCaixa", QStringLiteral("BAR"), {}, -1 }, // case counts by default
        { "NomeCaixa", QStringLiteral("BAR"), TLocateOption::loCaseInsensitive, 3 },
        { "NomeCaixa", QStringLiteral("Lan"), {}, -1 },
        { "NomeCaixa", QStringLiteral("Lan"), TLocateOption::loPartialKey, 4 },
        { "NomeCaixa", QStringLiteral("alm"), TLocateOption::loPartialKey | TLocateOption::loCaseInsensitive,
            5 },
        { "FlagParticipante;IdCaixa", QVariantList { QStringLiteral("F"), 4 }, {}, 4 },
        { "FlagParticipante;IdCaixa", QVariantList { QStringLiteral("F"), 3 }, {}, -1 },
        { "Valor", QStringLiteral("1234.56"), {}, 2 },
    };
    for (const Caso& c : casos) {
        dts.First();
        const bool achou = dts.Locate(QString::fromLatin1(c.campos), c.valor, c.opcoes);
        EXPECT_EQ(achou, c.esperado > 0) << c.campos << " " << c.valor.toString().toStdString();
        // Each case starts at First, so a failed Locate must leave the cursor on id 1.
        EXPECT_EQ(Id(), c.esperado > 0 ? c.esperado : 1) << "a failed locate does not move";
    }
    EXPECT_THROW(dts.Locate(QStringLiteral("Nada"), 1), EDatabaseError);
    // Two field names with a single non-list value are refused, just as an unknown field is.
    EXPECT_THROW(dts.Locate(QStringLiteral("IdCaixa;NomeCaixa"), 1), EDatabaseError);

    dts.Last();
    EXPECT_EQ(dts.Lookup(QStringLiteral("IdCaixa"), 2, QStringLiteral("NomeCaixa")).toString(),
        QStringLiteral("balcão"));
    // Lookup returns the value from the matching row without moving the cursor, and returns an
    // invalid QVariant when nothing matches.
    EXPECT_EQ(Id(), 5) << "lookup does not move";
    EXPECT_FALSE(dts.Lookup(QStringLiteral("IdCaixa"), 99, QStringLiteral("NomeCaixa")).isValid());
}

// Bookmarks follow rows, not positions. After id 1 is deleted, id 3 moves to RecNo 2 and its
// bookmark still finds it. Only deleting the row itself makes its bookmark invalid, and
// GotoBookmark then throws. A bookmark of 0 is reported invalid.
TEST_F(DataSetTest, MarcadoresDepoisDeExclusoes)
{
    dts.SetRecNo(3);
    const TBookmark tres = dts.GetBookmark();
    dts.SetRecNo(4);
    const TBookmark quatro = dts.GetBookmark();

    dts.First();
    dts.Delete(); // id 1 goes; positions shift
    EXPECT_EQ(Id(), 2) << "the cursor takes the next row";
    dts.GotoBookmark(tres);
    EXPECT_EQ(Id(), 3);
    EXPECT_EQ(dts.RecNo(), 2);

    dts.Delete(); // id 3 itself goes
    EXPECT_FALSE(dts.BookmarkValid(tres));
    EXPECT_THROW(dts.GotoBookmark(tres), EDatabaseError);
    EXPECT_TRUE(dts.BookmarkValid(quatro));
    dts.GotoBookmark(quatro);
    EXPECT_EQ(Id(), 4);

    dts.Last();
    dts.Delete(); // deleting the last row moves to the new last row
    EXPECT_EQ(Id(), 4);
    EXPECT_FALSE(dts.BookmarkValid(0));
}

TEST_F(DataSetTest, FiltroComEdicoes)
{
    dts.SetFilter(QStringLiteral("FlagParticipante = 'V'"));
    dts.SetFiltered(true);
    EXPECT_EQ(Ids(), (QList<int> { 1, 3, 5 }));
    EXPECT_EQ(Id(), 1);

    // An edit that leaves the filter takes the row out and moves to the next one.
    dts.Edit();
    F("FlagParticipante")->SetValue(QStringLiteral("F"));
    // The filter is applied on Post, not while editing, so the row stays visible during the edit.
    // Once it is posted, the row drops out and the cursor moves to the next visible row, id 3.
    EXPECT_EQ(dts.RecordCount(), 3) << "the row stays while it is being edited";
    dts.Post();
    EXPECT_EQ(Ids(), (QList<int> { 3, 5 }));
    EXPECT_EQ(Id(), 3);

    // A cancelled edit changes nothing.
    dts.Edit();
    F("FlagParticipante")->SetValue(QStringLiteral("F"));
    dts.Cancel();
    EXPECT_EQ(Ids(), (QList<int> { 3, 5 }));

    // Inserted rows are filtered on post too.
    Adicionar(6, QStringLiteral("Novo"), QStringLiteral("1"), QStringLiteral("V"));
    Adicionar(7, QStringLiteral("Fora"), QStringLiteral("1"), QStringLiteral("F"));
    EXPECT_EQ(Ids(), (QList<int> { 3, 5, 6 }));

    // Switching the filter off shows every row, including those edited out.
    dts.SetFiltered(false);
    // Turning the filter off shows every stored row again, including id 1, which was edited out,
    // and id 7, which was filtered out when posted.
    EXPECT_EQ(Ids(), (QList<int> { 1, 2, 3, 4, 5, 6, 7 }));

    // A bad expression is refused and the working filter stays.
    dts.SetFiltered(true);
    // A malformed expression throws, and the previous filter text and the rows it selects stay as
    // they were.
    EXPECT_THROW(dts.SetFilter(QStringLiteral("FlagParticipante = ")), EDatabaseError);
    EXPECT_EQ(dts.Filter(), QStringLiteral("FlagParticipante = 'V'"));
    EXPECT_EQ(Ids(), (QList<int> { 3, 5, 6 }));

    // A filter in code combines with the expression.
    dts.OnFilterRecord = [this](TDataSet&) {
        return Id() > 3;
    };
    dts.Refiltrar();
    EXPECT_EQ(Ids(), (QList<int> { 5, 6 }));
}

TEST_F(DataSetTest, OrdenacaoSegueOPost)
{
    dts.SetIndexFieldNames(QStringLiteral("NomeCaixa"));
    // Sorting on a text field ignores case, so "balcão" comes between "Almoço" and "Bar".
    EXPECT_EQ(Ids(), (QList<int> { 5, 2, 3, 1, 4 })) << "Almoço, balcão, Bar, Cantina, Lanches: case ignored";
    dts.SetSort(QStringLiteral("Valor DESC"));
    // Descending by value: 1234.56, 99.99, 10.50, 0.00, -3.10, which gives ids 2, 4, 1, 3, 5.
    EXPECT_EQ(Ids(), (QList<int> { 2, 4, 1, 3, 5 }));

    // The edited row moves to its place and the cursor goes with it.
    dts.Locate(QStringLiteral("IdCaixa"), 5);
    dts.Edit();
    // Raising id 5 to 500 places it after 1234.56 and before 99.99, so after Post the cursor
    // follows it to RecNo 2.
    F("Valor")->SetText(QStringLiteral("500"));
    dts.Post();
    EXPECT_EQ(Id(), 5);
    EXPECT_EQ(dts.RecNo(), 2);
    EXPECT_EQ(Ids(), (QList<int> { 2, 5, 4, 1, 3 }));

    // An empty sort returns to load order, and an unknown sort field throws.
    dts.SetSort(QString());
    EXPECT_EQ(Ids(), (QList<int> { 1, 2, 3, 4, 5 })) << "no sort: load order";
    EXPECT_THROW(dts.SetSort(QStringLiteral("Inexistente")), EDatabaseError);
}

TEST_F(DataSetTest, MestreDetalhe)
{
    TDataSet itens;
    itens.AddField(QStringLiteral("IdItem"), TFieldType::ftInteger);
    itens.AddField(QStringLiteral("IdCaixa"), TFieldType::ftInteger);
    itens.CreateDataSet();
    for (const auto& [item, caixa] : { std::pair { 1, 1 }, { 2, 2 }, { 3, 1 }, { 4, 3 } }) {
        itens.Append();
        itens.FieldByName(QStringLiteral("IdItem"))->SetValue(item);
        itens.FieldByName(QStringLiteral("IdCaixa"))->SetValue(caixa);
        itens.Post();
    }
    TDataSource fonte;
    fonte.SetDataSet(&dts);
    // The detail shows only the items whose IdCaixa equals the master's current IdCaixa, and it
    // follows each move of the master. Caixa 4 has no items, so the detail is empty there.
    itens.SetMasterFields(QStringLiteral("IdCaixa"));
    itens.SetMasterSource(&fonte);

    auto idsItens = [&itens] {
        QList<int> ids;
        for (itens.First(); !itens.Eof(); itens.Next())
            ids.append(itens.FieldByName(QStringLiteral("IdItem"))->AsInteger());
        return ids;
    };
    EXPECT_EQ(idsItens(), (QList<int> { 1, 3 }));
    dts.Next();
    EXPECT_EQ(idsItens(), (QList<int> { 2 }));
    dts.Locate(QStringLiteral("IdCaixa"), 4);
    EXPECT_TRUE(itens.IsEmpty());

    // A new detail row takes the master's key.
    itens.Append();
    EXPECT_EQ(itens.FieldByName(QStringLiteral("IdCaixa"))->AsInteger(), 4);
    itens.FieldByName(QStringLiteral("IdItem"))->SetValue(9);
    itens.Post();
    EXPECT_EQ(idsItens(), (QList<int> { 9 }));

    // Changing the master's key field re-links at once.
    dts.First();
    dts.Edit();
    // Changing the key on the master row while editing re-links the detail before any Post, and
    // Cancel links it back to the stored key.
    F("IdCaixa")->SetValue(3);
    EXPECT_EQ(idsItens(), (QList<int> { 4 }));
    dts.Cancel();
    EXPECT_EQ(idsItens(), (QList<int> { 1, 3 }));

    dts.Close();
    EXPECT_TRUE(itens.IsEmpty()) << "no master row, no detail rows";
}

TEST_F(DataSetTest, CamposCalculadosELookup)
{
    TDataSet grupos;
    grupos.AddField(QStringLiteral("Flag"), TFieldType::ftString, 1);
    grupos.AddField(QStringLiteral("Descricao"), TFieldType::ftString, 20);
    grupos.CreateDataSet();
    for (const auto& [flag, desc] : { std::pair { "V", "Participa" }, { "F", "Não participa" } }) {
        grupos.Append();
        grupos.FieldByName(QStringLiteral("Flag"))->SetValue(QString::fromLatin1(flag));
        grupos.FieldByName(QStringLiteral("Descricao"))->SetValue(QString::fromUtf8(desc));
        grupos.Post();
    }

    TDataSet d;
    d.AddField(QStringLiteral("Valor"), TFieldType::ftBCD);
    d.AddField(QStringLiteral("Flag"), TFieldType::ftString, 1);
    d.AddField(QStringLiteral("Dobro"), TFieldType::ftBCD, 0, TFieldKind::fkCalculated);
    // DefinirLookup takes the lookup dataset, the key field in this dataset, the key field in the
    // lookup dataset and the field to return. Here Flag "F" maps to "Não participa".
    d.AddField(QStringLiteral("Situacao"), TFieldType::ftString, 20, TFieldKind::fkLookup)
        ->DefinirLookup(&grupos, QStringLiteral("Flag"), QStringLiteral("Flag"), QStringLiteral("Descricao"));
    int calculos = 0;
    d.OnCalcFields.Conectar([&](TDataSet& ds) {
        ++calculos;
        ds.FieldByName(QStringLiteral("Dobro"))
            ->SetAsMoney(ds.FieldByName(QStringLiteral("Valor"))->AsMoney() * 2);
    });
    d.CreateDataSet();
    d.Append();
    d.FieldByName(QStringLiteral("Valor"))->SetText(QStringLiteral("1,25"));
    // Dobro is recalculated while the row is still being edited: 1,25 × 2 = 2.5.
    EXPECT_EQ(d.FieldByName(QStringLiteral("Dobro"))->AsMoney(), Money::DeTextoSql(u"2.5").value())
        << "recalculated while editing";
    d.FieldByName(QStringLiteral("Flag"))->SetValue(QStringLiteral("F"));
    d.Post();
    EXPECT_EQ(d.FieldByName(QStringLiteral("Situacao"))->AsString(), QStringLiteral("Não participa"));
    // Calculated fields can be written only from OnCalcFields; outside it SetValue throws.
    EXPECT_THROW(d.FieldByName(QStringLiteral("Dobro"))->SetValue(1), EDatabaseError)
        << "calculated fields are set only while calculating";
    EXPECT_GT(calculos, 0);
}

TEST_F(DataSetTest, TextoDosCampos)
{
    EXPECT_EQ(F("Valor")->DisplayText(), QStringLiteral("10,50"));
    EXPECT_EQ(F("Data")->DisplayText(), QStringLiteral("01/03/2026"));
    dts.Next();
    EXPECT_EQ(F("Valor")->DisplayText(), QStringLiteral("1.234,56"));
    // Text is the editing form, without thousands separators. Bruto counts ten-thousandths, so
    // 1234.56 is 12345600.
    EXPECT_EQ(F("Valor")->Text(), QStringLiteral("1234,56")) << "edit text has no separators";
    EXPECT_EQ(F("Valor")->AsMoney().Bruto(), 12345600);

    dts.Edit();
    struct Caso
    {
        const char* campo;
        const char* texto;
        const char* exibido;
    };
    // Input text is read in the Brazilian format: "2.000,5" uses a thousands separator, " 42 " is
    // trimmed, and "5/1/2027" is day/month and is displayed zero-padded. Empty text clears the
    // field.
    const Caso casos[] = {
        { "Valor", "2.000,5", "2.000,50" },
        { "Valor", "-0,01", "-0,01" },
        { "Valor", "", "" },
        { "IdCaixa", " 42 ", "42" },
        { "Data", "5/1/2027", "05/01/2027" },
        { "NomeCaixa", "", "" },
    };
    for (const Caso& c : casos) {
        F(c.campo)->SetText(QString::fromUtf8(c.texto));
        EXPECT_EQ(F(c.campo)->DisplayText(), QString::fromUtf8(c.exibido)) << c.campo << " " << c.texto;
    }
    EXPECT_TRUE(F("NomeCaixa")->IsNull()) << "empty text typed into a text field is null";
    // Bad input throws EConvertError: trailing letters, two decimal commas, and a day that does
    // not exist.
    for (const auto& [campo, texto] :
        { std::pair { "IdCaixa", "4x" }, { "Valor", "1,2,3" }, { "Data", "31/02/2026" } })
        EXPECT_THROW(F(campo)->SetText(QString::fromLatin1(texto)), EConvertError) << campo;

    F("NomeCaixa")->SetReadOnly(true);
    EXPECT_THROW(F("NomeCaixa")->SetValue(QStringLiteral("x")), EDatabaseError);
    // OnGetText replaces the displayed text and receives the field itself.
    F("IdCaixa")->OnGetText = [](const TField& f, bool) {
        return QStringLiteral("#") + QString::number(f.AsInteger());
    };
    EXPECT_EQ(F("IdCaixa")->DisplayText(), QStringLiteral("#42"));
    // Row 0 holds id 1 while the current row holds 42. A handler that shows "#1" therefore read
    // the row being displayed, not the cursor's row.
    EXPECT_EQ(dts.DisplayTextNaLinha(0, F("IdCaixa")->Index()), QStringLiteral("#1"))
        << "handlers read the row being shown";
}

TEST_F(DataSetTest, ExclusaoDuranteEdicaoUsaOsValoresGravados)
{
    QString visto;
    dts.BeforeDelete.Conectar([&](TDataSet&) { visto = F("NomeCaixa")->AsString(); });
    dts.Edit();
    F("NomeCaixa")->SetValue(QStringLiteral("Não gravado"));
    // Delete during an edit drops the unposted change, so BeforeDelete sees the stored "Cantina"
    // and that row is removed.
    dts.Delete();
    EXPECT_EQ(visto, QStringLiteral("Cantina"));
    EXPECT_EQ(Ids(), (QList<int> { 2, 3, 4, 5 }));
}

TEST_F(DataSetTest, ControlesDesabilitadosRecebemUmAvisoNoFim)
{
    TDataSource fonte;
    fonte.SetDataSet(&dts);
    LinkContador link;
    link.SetDataSource(&fonte);
    int mudancas = 0;
    fonte.OnDataChange.Conectar([&](TField*) { ++mudancas; });

    dts.Next();
    // One Next gives one scroll notice. Edit plus one SetValue gives one editing change and one
    // record change, and Post calls UpdateData once.
    EXPECT_EQ(link.rolagem, 1);
    dts.Edit();
    F("NomeCaixa")->SetValue(QStringLiteral("x"));
    EXPECT_EQ(link.estado, 1);
    EXPECT_EQ(link.registro, 1);
    dts.Post();
    EXPECT_EQ(link.atualizar, 1) << "controls write pending text before a post";

    const int conjuntoAntes = link.conjunto, rolagemAntes = link.rolagem;
    mudancas = 0;
    // DisableControls nests. Moves while disabled send no scroll notices and no OnDataChange, and
    // the inner EnableControls still sends nothing. Only the outermost EnableControls sends a
    // single DataSetChanged, with no scroll notice, and OnDataChange then fires.
    dts.DisableControls();
    dts.DisableControls();
    for (dts.First(); !dts.Eof(); dts.Next()) { }
    dts.EnableControls();
    EXPECT_EQ(link.rolagem, rolagemAntes);
    EXPECT_EQ(mudancas, 0);
    dts.EnableControls();
    EXPECT_EQ(link.conjunto, conjuntoAntes + 1);
    EXPECT_EQ(link.rolagem, rolagemAntes);
    EXPECT_GT(mudancas, 0);

    // A control that refuses its pending text aborts the post.
    dts.Edit();
    link.aoAtualizar = [] {
        throw EConvertError(QStringLiteral("'x' não é uma data válida."));
    };
    // An exception from a control's UpdateData aborts the Post, and the dataset stays in edit.
    EXPECT_THROW(dts.Post(), EConvertError);
    EXPECT_EQ(dts.State(), TDataSetState::dsEdit);
}

TEST(DataSetCampos, NomesSemCaixaEDuplicados)
{
    TDataSet d;
    d.AddField(QStringLiteral("IdCliente"), TFieldType::ftInteger);
    // Field names are unique ignoring case. FindField returns nullptr for an unknown name, while
    // FieldByName throws an error that names the field.
    EXPECT_THROW(d.AddField(QStringLiteral("IDCLIENTE"), TFieldType::ftInteger), EDatabaseError);
    EXPECT_EQ(d.FindField(QStringLiteral("idcliente")), d.Fields(0));
    EXPECT_EQ(d.FindField(QStringLiteral("Outro")), nullptr);
    try {
        d.FieldByName(QStringLiteral("Outro"));
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Campo 'Outro' não encontrado."));
    }
}
