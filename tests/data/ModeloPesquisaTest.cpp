#include "data/InterfacesPesquisa.h"
#include "data/TDmConexao.h"
#include "data/T_DmModeloDatasetPesquisa.h"
#include "support/ConexaoTeste.h"
#include "util/Excecoes.h"

#include <gtest/gtest.h>

namespace {

/// Stand-in for the search window: filters with the typed text as the real window does,
/// opens the search list and "chooses" the row whose key is Escolher (none: Cancel).
struct JanelaFalsa
{
    // Counts every call so a test can prove that a refused search failed before any window opened.
    // SetUp zeroes it because the static member outlives each test.
    static inline int Chamadas = 0;
    // Key of the row to pick; an invalid QVariant means the user cancelled. It is static because
    // the base receives a plain function pointer, which cannot carry state.
    static inline QVariant Escolher;

    // Returns 1 when the row with key Escolher was found, and 2 on cancel or on a key that is not
    // there. Pesquisar hands this value back, and the last test expects 1. The steps run in the
    // window's order: filter, open, locate.
    static int Executar(T_DmModeloDatasetPesquisa& modulo, const QString& texto)
    {
        ++Chamadas;
        // A reference dynamic_cast throws std::bad_cast instead of yielding null, so a module
        // without IPesquisaRapida fails here before any search.
        auto& pesquisa = dynamic_cast<IPesquisaRapida&>(modulo);
        // An empty typed text becomes "%", so the filter always receives a pattern rather than an
        // empty string.
        pesquisa.FiltrarPesquisa(texto.isEmpty() ? QStringLiteral("%") : texto);
        modulo.dtsPesquisa->Open();
        // Locate searches whatever field the module set as CampoID. A key absent from the filtered
        // rows is treated like a cancel.
        if (!Escolher.isValid() || !modulo.dtsPesquisa->Locate(modulo.CampoID()->FieldName(), Escolher))
            return 2;
        return 1;
    }
};

// DefinirFiltroPesquisa puts the WHERE clause on the --FILTRO-- line. ORDER BY name returns the
// search rows in name order, which is the reverse of key order for the fixture's rows. The first
// test expects the module to keep this exact text, tabs and CRLFs included, as
// SQLOriginalPesquisa.
const QString SqlPesquisa
    = QStringLiteral("SELECT\tf.IdFornecedor, f.NomeFornecedor\r\nFROM\tTbFornecedor f\r\n"
                     "--FILTRO--\r\nORDER\tBY f.NomeFornecedor");

/// A supplier register as the search registers are written.
class TDmFornecedorTeste : public T_DmModeloDatasetPesquisa,
                           public IPesquisaRapida,
                           public IPesquisaParaCadastro,
                           public IPesquisaListaParametros,
                           public IPesquisaMultipla
{
    Q_OBJECT

public:
    // Both datasets get their SQL and fields before DataModuleCreate, which runs last. After it
    // the quick search is already defined, as the first test checks.
    explicit TDmFornecedorTeste(T_DmModeloConexao* conexao) : T_DmModeloDatasetPesquisa(nullptr, conexao)
    {
        // The register dataset dts holds one supplier at a time; CarregarRegistroPesquisado fills
        // its placeholder with a key filter.
        dts->SetCommandText(
            QStringLiteral("SELECT\tf.IdFornecedor, f.NomeFornecedor\r\nFROM\tTbFornecedor f\r\n"
                           "--FILTRO--"));
        dts->AddField(QStringLiteral("IdFornecedor"), TFieldType::ftInteger);
        dts->AddField(QStringLiteral("NomeFornecedor"), TFieldType::ftString, 60);
        dtsPesquisa->SetCommandText(SqlPesquisa);
        dtsPesquisa->AddField(QStringLiteral("IdFornecedor"), TFieldType::ftInteger);
        dtsPesquisa->AddField(QStringLiteral("NomeFornecedor"), TFieldType::ftString, 60);
        DataModuleCreate();
    }

    void ConfigurarPesquisaRapida() override
    {
        DefinirPesquisaRapida(dtsPesquisa->FieldByName(QStringLiteral("IdFornecedor")),
            dtsPesquisa->FieldByName(QStringLiteral("NomeFornecedor")), QStringLiteral("fornecedor"),
            QStringLiteral("Pesquisar no cadastro de fornecedor"), false);
    }
    // Every call rebuilds the whole WHERE from the typed text, and DefinirFiltroPesquisa replaces
    // the previous filter instead of adding to it. PadraoLike wraps the text in % and doubles
    // apostrophes, so "D'Ávila" becomes '%D''Ávila%'. The parameter list's restriction is appended
    // after the LIKE.
    void FiltrarPesquisa(const QString& Texto) override
    {
        const QString filtro = QStringLiteral("WHERE\tf.NomeFornecedor LIKE ") + PadraoLike(Texto);
        DefinirFiltroPesquisa(filtro + GetFiltroListaParametros());
    }
    // Binds the key of the current dtsPesquisa row, so the search cursor must already sit on the
    // wanted row. ProximoRegistro and RegistroAnterior rely on this to load dts with one record.
    void CarregarRegistroPesquisado() override
    {
        DefinirFiltro(QStringLiteral("WHERE\tf.IdFornecedor = :IdFornecedor"));
        DefinirParametroDts(QStringLiteral("IdFornecedor"), TFieldType::ftInteger,
            dtsPesquisa->FieldByName(QStringLiteral("IdFornecedor"))->Value());
    }
    // With FiltroFornecedorExcecao set to 80 this returns " AND f.IdFornecedor <> 80", which drops
    // Fornecedor 01 in the last test. A missing or null entry adds nothing.
    QString GetFiltroListaParametros() const override
    {
        const QVariant excecao = ListaParametros().ValueOf(QStringLiteral("FiltroFornecedorExcecao"));
        return excecao.isNull() ? QString() : QStringLiteral(" AND f.IdFornecedor <> ") + excecao.toString();
    }
    // Key 0 matches none of the fixture's rows, so the multiple search starts with an empty list.
    void PrepararPesquisaMultipla() override
    {
        DefinirFiltroPesquisa(QStringLiteral("WHERE f.IdFornecedor = 0"));
    }
};

/// Only the quick search.
class TDmSoPesquisaRapida : public T_DmModeloDatasetPesquisa, public IPesquisaRapida
{
    Q_OBJECT

public:
    // Only the search dataset is set up. dts gets neither SQL nor fields, so this module can list
    // rows but cannot load a register.
    explicit TDmSoPesquisaRapida(T_DmModeloConexao* conexao) : T_DmModeloDatasetPesquisa(nullptr, conexao)
    {
        dtsPesquisa->SetCommandText(SqlPesquisa);
        dtsPesquisa->AddField(QStringLiteral("IdFornecedor"), TFieldType::ftInteger);
        dtsPesquisa->AddField(QStringLiteral("NomeFornecedor"), TFieldType::ftString, 60);
        DataModuleCreate();
    }
    void ConfigurarPesquisaRapida() override
    {
        DefinirPesquisaRapida(dtsPesquisa->FieldByName(QStringLiteral("IdFornecedor")),
            dtsPesquisa->FieldByName(QStringLiteral("NomeFornecedor")), QStringLiteral("fornecedor"),
            QStringLiteral("Fornecedores"), true);
    }
    // Ignores the text: an empty filter fills the placeholder with nothing, so every row is
    // listed.
    void FiltrarPesquisa(const QString&) override { DefinirFiltroPesquisa(QString()); }
};

/// A search module that forgot IPesquisaRapida.
class TDmSemPesquisa : public T_DmModeloDatasetPesquisa
{
    Q_OBJECT

public:
    // DataModuleCreate is not called here, so a test can call it inside MensagemDe and catch the
    // interface check's exception.
    explicit TDmSemPesquisa(T_DmModeloConexao* conexao) : T_DmModeloDatasetPesquisa(nullptr, conexao) { }
};

// Returns the message of an EKelvora exception thrown by the action. When nothing is thrown it
// returns "(sem erro)", so a missing exception shows up as an unequal string. Other exception
// types propagate and fail the test.
QString MensagemDe(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const EKelvora& e) {
        return e.Mensagem();
    }
    return QStringLiteral("(sem erro)");
}

class ModeloPesquisaTest : public ::testing::TestWithParam<Motor>
{
protected:
    void SetUp() override
    {
        // The fake's static state is reset first, so counts and choices from an earlier test
        // cannot leak in.
        JanelaFalsa::Chamadas = 0;
        JanelaFalsa::Escolher = QVariant();
        // Registered before the module is built; a module that names no window of its own reports
        // this function as its ClasseFormPesquisa.
        T_DmModeloDatasetPesquisa::DefinirClasseFormPesquisaPadrao(&JanelaFalsa::Executar);
        banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*banco);
        const auto q = [this](const char* nome) {
            return banco->Nome(nome);
        };
        banco->Executar(QStringLiteral("CREATE TABLE %1 (%2 INTEGER NOT NULL PRIMARY KEY, %3 VARCHAR(60))")
                            .arg(q("TbFornecedor"), q("IdFornecedor"), q("NomeFornecedor")));
        // 80 suppliers whose names sort in the reverse order of their keys, and one with an apostrophe.
        QStringList linhas;
        // Key i gets the number 81 - i padded to two digits: key 1 is "Fornecedor 80" and key 80
        // is "Fornecedor 01".
        for (int i = 1; i <= 80; ++i)
            linhas << QStringLiteral("(%1, 'Fornecedor %2')").arg(i).arg(81 - i, 2, 10, QLatin1Char('0'));
        // Key 100 holds an apostrophe, written doubled inside the SQL literal. Its name lacks
        // "Fornecedor", so a search for "Fornecedor" matches 80 of the 81 rows.
        linhas << QStringLiteral("(100, 'Casa D''Ávila')");
        banco->Executar(QStringLiteral("INSERT INTO %1 VALUES ").arg(q("TbFornecedor")) + linhas.join(u','));
        // The connection is opened before the module exists, because the module's constructor
        // already calls DataModuleCreate.
        ConectarNoBancoTeste(conexao, *banco);
        dm = std::make_unique<TDmFornecedorTeste>(&conexao);
    }
    // Clears the static default so the fake does not stay registered for later tests.
    void TearDown() override { T_DmModeloDatasetPesquisa::DefinirClasseFormPesquisaPadrao(nullptr); }

    /// Names of the search rows, in order.
    QStringList NomesPesquisa()
    {
        QStringList nomes;
        // The walk leaves the search cursor at Eof.
        for (dm->dtsPesquisa->First(); !dm->dtsPesquisa->Eof(); dm->dtsPesquisa->Next())
            nomes << dm->dtsPesquisa->FieldByName(QStringLiteral("NomeFornecedor"))->AsString();
        return nomes;
    }

    // Members are destroyed in reverse order: first the module, then the connection it points to,
    // then the database behind the connection.
    std::unique_ptr<BancoTeste> banco;
    TDmConexao conexao;
    std::unique_ptr<TDmFornecedorTeste> dm;
};

} // namespace

TEST_P(ModeloPesquisaTest, CriacaoGuardaOSqlEDefineAPesquisaRapida)
{
    EXPECT_EQ(dm->SQLOriginalPesquisa(), SqlPesquisa);
    ASSERT_TRUE(dm->PesquisaRapidaDefinida());
    EXPECT_EQ(dm->CampoID(), dm->dtsPesquisa->FieldByName(QStringLiteral("IdFornecedor")));
    EXPECT_EQ(dm->CampoDS(), dm->dtsPesquisa->FieldByName(QStringLiteral("NomeFornecedor")));
    EXPECT_EQ(dm->CampoPesquisa(), QStringLiteral("fornecedor"));
    EXPECT_EQ(dm->TituloPesquisa(), QStringLiteral("Pesquisar no cadastro de fornecedor"));
    EXPECT_FALSE(dm->ListarSemFiltro());
    EXPECT_EQ(dm->ClasseFormPesquisa(), &JanelaFalsa::Executar) << "no window named: the plain one";
    EXPECT_EQ(dm->ListaParametros().Count(), 0);
    // With no limit set, the search list is capped at 50 rows.
    EXPECT_EQ(dm->dtsPesquisa->MaxRecords(), 50);
}

TEST_P(ModeloPesquisaTest, DefinicaoIncompletaFalhaNaOrdemEDeixaIndefinida)
{
    TField* id = dm->CampoID();
    TField* ds = dm->CampoDS();
    const QString t = QStringLiteral("x");
    const struct
    {
        TField* id;
        TField* ds;
        QString campoPesquisa;
        QString titulo;
        const char* mensagem;
    } casos[] = {
        { nullptr, nullptr, {}, {}, "Atributo 'dtsPesquisaCampoID' não definido." },
        { id, nullptr, {}, {}, "Atributo 'dtsPesquisaCampoDS' não definido." },
        { id, ds, {}, {}, "Atributo 'CampoPesquisa' não definido." },
        { id, ds, t, {}, "Atributo 'TituloPesquisa' não definido." },
    };
    // Each case starts from a fully defined search, so the failing call is seen to undo it. The
    // cases follow the argument order, and the message names the first missing argument.
    for (const auto& caso : casos) {
        dm->DefinirPesquisaRapida(id, ds, t, t, false);
        EXPECT_EQ(MensagemDe([&] {
            dm->DefinirPesquisaRapida(caso.id, caso.ds, caso.campoPesquisa, caso.titulo, false);
        }),
            QString::fromUtf8(caso.mensagem));
        EXPECT_FALSE(dm->PesquisaRapidaDefinida()) << caso.mensagem;
    }
    const QString naoPermite
        = QStringLiteral("Datamodule não permite pesquisa rápida. Entre em contato com o suporte técnico.");
    // After the loop the search is undefined, so the accessors and Pesquisar refuse. CampoID and
    // CampoDS were read at the start, while the search was still defined.
    EXPECT_EQ(MensagemDe([&] { dm->CampoDS(); }), naoPermite);
    EXPECT_EQ(MensagemDe([&] { dm->TituloPesquisa(); }), naoPermite);
    EXPECT_EQ(MensagemDe([&] { dm->ClasseFormPesquisa(); }), naoPermite);
    EXPECT_EQ(MensagemDe([&] { dm->Pesquisar(QString()); }), naoPermite);
    EXPECT_EQ(JanelaFalsa::Chamadas, 0);
}

TEST_P(ModeloPesquisaTest, InterfacesAusentesSaoDetectadas)
{
    EXPECT_EQ(MensagemDe([&] {
        TDmSemPesquisa m(&conexao);
        // DataModuleCreate checks that the class implements IPesquisaRapida and names the class in
        // the message.
        m.DataModuleCreate();
    }),
        QStringLiteral("A classe TDmSemPesquisa precisa implementar a interface IPesquisaRapida."));
    EXPECT_EQ(MensagemDe([&] {
        TDmSemPesquisa m(&conexao);
        // DefinirPesquisaRapida makes its own check, with different wording, even when every
        // argument is present.
        m.DefinirPesquisaRapida(m.dts->AddField(QStringLiteral("A"), TFieldType::ftInteger),
            m.dts->AddField(QStringLiteral("B"), TFieldType::ftString, 5), QStringLiteral("a"),
            QStringLiteral("b"), false);
    }),
        QStringLiteral("A classe TDmSemPesquisa não implementa a interface IPesquisaRapida."));

    TDmSoPesquisaRapida so(&conexao);
    TLista lista;
    lista.Add(QStringLiteral("FiltroFornecedorExcecao"), 1);
    // Handing over a parameter list needs IPesquisaListaParametros. Pesquisar with a list is
    // refused with its own message before any window opens.
    EXPECT_EQ(MensagemDe([&] { so.DefinirListaParametros(lista); }),
        QStringLiteral("A classe TDmSoPesquisaRapida precisa implementar a interface "
                       "IPesquisaListaParametros."));
    EXPECT_EQ(MensagemDe([&] { so.Pesquisar(QString(), &lista); }),
        QStringLiteral("Interface IPesquisaListaParametros não implementada. Não é possível usar lista."));
    EXPECT_EQ(JanelaFalsa::Chamadas, 0);

    // Without the register interface, walking the search result does nothing.
    so.FiltrarPesquisa(QString());
    so.dtsPesquisa->Open();
    // Without IPesquisaParaCadastro the call neither loads a register nor moves the cursor, which
    // stays on the first row.
    so.ProximoRegistro();
    EXPECT_EQ(so.dtsPesquisa->RecNo(), 1);

    // The default form is read when the search runs, not copied into the module at creation, so
    // clearing it now makes Pesquisar fail.
    T_DmModeloDatasetPesquisa::DefinirClasseFormPesquisaPadrao(nullptr);
    EXPECT_EQ(MensagemDe([&] { so.Pesquisar(QString()); }),
        QStringLiteral("ClasseFormPesquisa não definido. Entre em contato com o suporte técnico."));
}

TEST_P(ModeloPesquisaTest, FiltroDaPesquisaSubstituiEAspasSaoDobradas)
{
    // Two filters in a row: the second replaces the first.
    dm->FiltrarPesquisa(QStringLiteral("Fornecedor 0"));
    dm->FiltrarPesquisa(QStringLiteral("D'Ávila"));
    EXPECT_EQ(dm->dtsPesquisa->CommandText().count(QStringLiteral("LIKE")), 1) << "filters never accumulate";
    EXPECT_TRUE(dm->dtsPesquisa->CommandText().contains(QStringLiteral("'%D''Ávila%'")));
    dm->dtsPesquisa->Open();
    EXPECT_EQ(NomesPesquisa(), QStringList { QStringLiteral("Casa D'Ávila") });

    // A text made to close the literal stays inside it.
    dm->FiltrarPesquisa(QStringLiteral("x' OR 1=1 OR f.NomeFornecedor LIKE '"));
    dm->dtsPesquisa->Open();
    EXPECT_TRUE(dm->dtsPesquisa->IsEmpty());

    // Only the first placeholder takes the filter; opening drops the one left.
    TDmSoPesquisaRapida so(&conexao);
    // Lowercase placeholder first, uppercase last. The match ignores letter case, only the first
    // placeholder is replaced, and a space is kept on each side.
    so.dtsPesquisa->SetCommandText(QStringLiteral("SELECT IdFornecedor, NomeFornecedor FROM TbFornecedor "
                                                  "--filtro-- ORDER BY NomeFornecedor --FILTRO--"));
    so.DataModuleCreate();
    so.DefinirFiltroPesquisa(QStringLiteral("WHERE IdFornecedor = 100"));
    EXPECT_EQ(so.dtsPesquisa->CommandText(),
        QStringLiteral("SELECT IdFornecedor, NomeFornecedor FROM TbFornecedor  WHERE IdFornecedor = 100  "
                       "ORDER BY NomeFornecedor --FILTRO--"));
    so.dtsPesquisa->Open();
    EXPECT_EQ(so.dtsPesquisa->RecordCount(), 1);
}

TEST_P(ModeloPesquisaTest, LimiteDeLinhasNaOrdemDoComando)
{
    const struct
    {
        int limite;
        int esperado;
    } casos[] = { { 50, 50 }, { 500, 80 }, { 0, 80 }, { 3, 3 }, { 1, 1 } };
    // 50 keeps 50 of the 80 matches, 500 and 0 return all 80, and 3 and 1 cut further; 0 means no
    // limit.
    for (const auto& caso : casos) {
        dm->dtsPesquisa->SetMaxRecords(caso.limite);
        dm->FiltrarPesquisa(QStringLiteral("Fornecedor"));
        dm->dtsPesquisa->Open();
        const QStringList nomes = NomesPesquisa();
        ASSERT_EQ(nomes.size(), caso.esperado) << "limit " << caso.limite;
        // The names must run from Fornecedor 01 upward, the first in name order. This shows the
        // cap is applied after the command's ORDER BY, not to rows in key order.
        for (int i = 0; i < nomes.size(); ++i)
            EXPECT_EQ(nomes[i], QStringLiteral("Fornecedor %1").arg(i + 1, 2, 10, QLatin1Char('0')));
        // The limit holds on the next open too, and the connection is free for other statements.
        dm->dtsPesquisa->Close();
        dm->dtsPesquisa->Open();
        EXPECT_EQ(dm->dtsPesquisa->RecordCount(), caso.esperado);
        // The count is 81, not the cap, so the limit affects only the search dataset's own
        // command.
        EXPECT_EQ(conexao.ObterValor(QStringLiteral("SELECT COUNT(*) FROM TbFornecedor")).toInt(), 81);
    }
}

TEST_P(ModeloPesquisaTest, PesquisarCampoCopiaAEscolhaSoEmEdicao)
{
    // The register being edited: a purchase-like in-memory row with the supplier's key and name.
    TDataSet compra;
    TField* idDestino = compra.AddField(QStringLiteral("IdFornecedor"), TFieldType::ftInteger);
    TField* nomeDestino = compra.AddField(QStringLiteral("NomeFornecedor"), TFieldType::ftString, 60);
    compra.CreateDataSet();

    // Outside insert or edit mode the call is refused before any window opens.
    EXPECT_EQ(MensagemDe([&] { dm->PesquisarCampo(idDestino, nomeDestino, QString()); }),
        QStringLiteral("É necessário estar inserindo ou alterando o registro."));
    EXPECT_EQ(JanelaFalsa::Chamadas, 0) << "refused before any window opens";

    compra.Append();
    idDestino->SetValue(7);
    nomeDestino->SetValue(QStringLiteral("Anterior"));
    JanelaFalsa::Escolher = QVariant(); // cancelled
    // After a cancel, both destination fields keep the values set before the search.
    dm->PesquisarCampo(idDestino, nomeDestino, QStringLiteral("Fornecedor"));
    EXPECT_EQ(JanelaFalsa::Chamadas, 1);
    EXPECT_EQ(idDestino->AsInteger(), 7);
    EXPECT_EQ(nomeDestino->AsString(), QStringLiteral("Anterior"));

    JanelaFalsa::Escolher = 100;
    // "Ávila" matches only key 100. The choice copies the key into the id field and the
    // description into the name field.
    dm->PesquisarCampo(idDestino, nomeDestino, QStringLiteral("Ávila"));
    EXPECT_EQ(idDestino->AsInteger(), 100);
    EXPECT_EQ(nomeDestino->AsString(), QStringLiteral("Casa D'Ávila"));

    const int chamadas = JanelaFalsa::Chamadas;
    EXPECT_EQ(MensagemDe([&] {
        // Two destination descriptions against one source field are refused before any window
        // opens.
        dm->PesquisarCampos(
            idDestino, { nomeDestino, nomeDestino }, QString(), { dm->CampoDS() }, dm->CampoID());
    }),
        QStringLiteral("Array de campos-descrição não têm a mesma quantidade de itens."));
    EXPECT_EQ(MensagemDe([&] {
        // A null source key field is refused, and so are empty description lists, with the same
        // message.
        dm->PesquisarCampos(idDestino, { nomeDestino }, QString(), { dm->CampoDS() }, nullptr);
    }),
        QStringLiteral("Campo dtsPesquisaCampo__ não definido."));
    EXPECT_EQ(MensagemDe([&] { dm->PesquisarCampos(idDestino, {}, QString(), {}, dm->CampoID()); }),
        QStringLiteral("Campo dtsPesquisaCampo__ não definido."));
    EXPECT_EQ(JanelaFalsa::Chamadas, chamadas);
}

TEST_P(ModeloPesquisaTest, NavegacaoLevaOCadastroALinhaEscolhida)
{
    // A cap of 3 over the name-ordered search gives keys 80, 79 and 78.
    dm->dtsPesquisa->SetMaxRecords(3);
    dm->FiltrarPesquisa(QStringLiteral("Fornecedor"));
    dm->dtsPesquisa->Open(); // Fornecedor 01 (key 80), 02 (79), 03 (78)
    const auto idCadastro = [&] {
        EXPECT_EQ(dm->dts->RecordCount(), 1);
        return dm->dts->FieldByName(QStringLiteral("IdFornecedor"))->AsInteger();
    };

    // At the first row RegistroAnterior does not load the register, so dts stays closed.
    dm->RegistroAnterior();
    EXPECT_FALSE(dm->dts->Active()) << "already at the first row: nothing happens";
    // Each move loads dts with exactly the row now under the search cursor, which idCadastro reads
    // back.
    dm->ProximoRegistro();
    EXPECT_EQ(idCadastro(), 79);
    dm->ProximoRegistro();
    EXPECT_EQ(idCadastro(), 78);
    // Closing dts lets the next step show that a move past the last row does not reopen it.
    dm->dts->Close();
    dm->ProximoRegistro();
    EXPECT_FALSE(dm->dts->Active()) << "at the last row: nothing happens";
    EXPECT_EQ(dm->dtsPesquisa->RecNo(), 3);
    dm->RegistroAnterior();
    EXPECT_EQ(idCadastro(), 79);
    EXPECT_EQ(
        dm->dts->FieldByName(QStringLiteral("NomeFornecedor"))->AsString(), QStringLiteral("Fornecedor 02"));
}

TEST_P(ModeloPesquisaTest, PesquisaMultiplaComecaVaziaEListaUsaParametros)
{
    dm->PrepararPesquisaMultipla();
    dm->dtsPesquisa->Open();
    EXPECT_TRUE(dm->dtsPesquisa->IsEmpty());

    // The list handed to the search restricts every later text search.
    TLista lista;
    lista.Add(QStringLiteral("FiltroFornecedorExcecao"), 80);
    JanelaFalsa::Escolher = 79;
    // "Fornecedor 0" matches Fornecedor 01 to 09, nine rows. The list excludes key 80, leaving
    // eight, and the first by name is Fornecedor 02 with key 79, which the fake finds, so the
    // result is 1.
    EXPECT_EQ(dm->Pesquisar(QStringLiteral("Fornecedor 0"), &lista), 1);
    // The module keeps the list after Pesquisar, and GetFiltroListaParametros reads it on every
    // later text filter.
    EXPECT_EQ(dm->ListaParametros().ValueOf(QStringLiteral("FiltroFornecedorExcecao")).toInt(), 80);
    dm->dtsPesquisa->First();
    EXPECT_EQ(dm->CampoID()->AsInteger(), 79) << "Fornecedor 01 (key 80) is excluded by the list";
    EXPECT_EQ(dm->dtsPesquisa->RecordCount(), 8);
}

INSTANTIATE_TEST_SUITE_P(Motores, ModeloPesquisaTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const auto& info) { return NomeMotor(info.param); });

#include "ModeloPesquisaTest.moc"
