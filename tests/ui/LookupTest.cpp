/*
 * Tests for the TFraDBEditLookup frame, which ties a key field and a description field of an
 * in-memory product dataset to a search module listing product groups from a SQLite table. SetUp
 * builds the table and the single product row, registers the standard search window, sends errors
 * to Erros and shows the frame. Tests call Configurar, switch the dataset between browse and edit,
 * and drive any search window through the script in janelas, set with Pesquisa or built by
 * Escolher. TDmGrupoLookup keeps static records of the texts it filtered by and of how many
 * instances are alive, which shows when the frame creates and frees its module.
 */
#include "data/InterfacesPesquisa.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "data/T_DmModeloDatasetPesquisa.h"
#include "support/ConexaoTeste.h"
#include "support/JanelasRoteiro.h"
#include "ui/ControlesDados.h"
#include "ui/ExecucaoModal.h"
#include "ui/TFraDBEditLookup.h"
#include "ui/T_FrmModeloPesquisa.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

/// Product groups: 60 rows, more than a search loads, so list mode must lift the limit.
class TDmGrupoLookup : public T_DmModeloDatasetPesquisa,
                       public IPesquisaRapida,
                       public IPesquisaListaParametros
{
    Q_OBJECT

public:
    // Declares the three columns the query returns before DataModuleCreate, and adds itself to
    // Vivos so tests can see when the frame frees the module; the destructor takes the count back.
    TDmGrupoLookup(QObject* dono, T_DmModeloConexao* conexao) : T_DmModeloDatasetPesquisa(dono, conexao)
    {
        dtsPesquisa->SetCommandText(QStringLiteral(
            "SELECT IdGrupo, NomeGrupo, Unidade FROM TbGrupoLookup\r\n--FILTRO--\r\nORDER BY IdGrupo"));
        dtsPesquisa->AddField(QStringLiteral("IdGrupo"), TFieldType::ftInteger);
        dtsPesquisa->AddField(QStringLiteral("NomeGrupo"), TFieldType::ftString, 30);
        dtsPesquisa->AddField(QStringLiteral("Unidade"), TFieldType::ftString, 5);
        DataModuleCreate();
        ++Vivos;
    }
    ~TDmGrupoLookup() override { --Vivos; }

    // The key IdGrupo and the display NomeGrupo are the result columns the frame copies into the
    // product's fields of the same names; the final false keeps the text box in the search window.
    void ConfigurarPesquisaRapida() override
    {
        DefinirPesquisaRapida(dtsPesquisa->FieldByName(QStringLiteral("IdGrupo")),
            dtsPesquisa->FieldByName(QStringLiteral("NomeGrupo")), QStringLiteral("grupo"),
            QStringLiteral("Grupos"), false);
    }
    // Records each text before filtering so tests can check what the frame searched with; the
    // clause from the parameter list is appended after the LIKE condition.
    void FiltrarPesquisa(const QString& Texto) override
    {
        Textos << Texto;
        DefinirFiltroPesquisa(
            QStringLiteral("WHERE NomeGrupo LIKE ") + PadraoLike(Texto) + GetFiltroListaParametros());
    }
    // Reads Unidade from the list given to Configurar: with UN the clause keeps only Bebidas and
    // Molhos of the 60 groups, and a missing or empty value adds nothing.
    QString GetFiltroListaParametros() const override
    {
        const QString unidade = ListaParametros().ValueOf(QStringLiteral("Unidade")).toString();
        return unidade.isEmpty() ? QString() : QStringLiteral(" AND Unidade = ") + QuotedStr(unidade);
    }

    // Static because each search creates and destroys its own module; SetUp clears Textos, while
    // Vivos returns to zero on its own once every module is freed.
    static inline QStringList Textos;
    static inline int Vivos = 0;
};

class LookupTest : public ::testing::Test
{
protected:
    // Each test gets a fresh SQLite table: groups 1 to 3 are named, with units UN, KG and UN, and
    // ids 4 to 60 become 'Zona n' in unit CX.
    void SetUp() override
    {
        banco = std::make_unique<BancoTeste>(Motor::SQLite);
        KELVORA_EXIGIR_BANCO(*banco);
        banco->Executar(QStringLiteral("CREATE TABLE TbGrupoLookup (IdGrupo INTEGER PRIMARY KEY, NomeGrupo "
                                       "VARCHAR(30), Unidade VARCHAR(5))"));
        QStringList linhas = { QStringLiteral("(1, 'Bebidas', 'UN')"), QStringLiteral("(2, 'Massas', 'KG')"),
            QStringLiteral("(3, 'Molhos', 'UN')") };
        for (int i = 4; i <= 60; ++i)
            linhas << QStringLiteral("(%1, 'Zona %1', 'CX')").arg(i);
        banco->Executar(QStringLiteral("INSERT INTO TbGrupoLookup VALUES ") + linhas.join(u','));
        ConectarNoBancoTeste(conexao, *banco);
        TDmGrupoLookup::Textos.clear();

        // The product side is one posted row for group 1, Bebidas, left in browse state; tests
        // call Edit to put the frame into editing.
        produtos.AddField(QStringLiteral("IdProduto"), TFieldType::ftInteger);
        produtos.AddField(QStringLiteral("IdGrupo"), TFieldType::ftInteger);
        produtos.AddField(QStringLiteral("NomeGrupo"), TFieldType::ftString, 30);
        produtos.AddField(QStringLiteral("DescricaoUnidade"), TFieldType::ftString, 5);
        produtos.CreateDataSet();
        produtos.Append();
        produtos.FieldByName(QStringLiteral("IdProduto"))->SetValue(10);
        produtos.FieldByName(QStringLiteral("IdGrupo"))->SetValue(1);
        produtos.FieldByName(QStringLiteral("NomeGrupo"))->SetValue(QStringLiteral("Bebidas"));
        produtos.FieldByName(QStringLiteral("DescricaoUnidade"))->SetValue(QStringLiteral("UN"));
        produtos.Post();
        fonte.SetDataSet(&produtos);

        // Registers the standard search window for modules to open, and collects frame errors in
        // Erros so each test can assert that none occurred.
        T_FrmModeloPesquisa::RegistrarComoPadrao();
        DefinirTratadorErros([this](QObject*, std::exception_ptr erro) { Erros << MensagemDoErro(erro); });
        // Showing the frame gives its buttons real geometry for the layout checks.
        frame.resize(340, frame.sizeHint().height());
        frame.show();
    }
    // Unhooks the error handler, whose lambda captures this fixture.
    void TearDown() override { DefinirTratadorErros(nullptr); }
    /// The search window's script.
    void Pesquisa(std::function<void(T_FrmModeloPesquisa&)> roteiro)
    {
        // The executor hands over a QDialog; the reference cast throws std::bad_cast if it is not
        // a search window. A null script clears the executor's script.
        janelas.Roteiro = roteiro ? std::function<void(QDialog&)>(
                              [roteiro](QDialog& d) { roteiro(dynamic_cast<T_FrmModeloPesquisa&>(d)); })
                                  : nullptr;
    }

    TField* Campo(const char* nome) { return produtos.FieldByName(QString::fromLatin1(nome)); }
    // Each call of the returned factory creates a new TDmGrupoLookup owned by dono and using the
    // fixture's connection.
    TFraDBEditLookup::TClasseModuloPesquisa Classe()
    {
        return [this](QObject* dono) -> T_DmModeloDatasetPesquisa* {
            return new TDmGrupoLookup(dono, &conexao);
        };
    }
    // Key IdGrupo and display NomeGrupo, with no detail or search procedure and an optional
    // clearing procedure.
    void ConfigurarSimples(TFraDBEditLookup::TProcedimentoCampo limpar = nullptr)
    {
        frame.Configurar(
            Campo("IdGrupo"), Campo("NomeGrupo"), nullptr, std::move(limpar), nullptr, Classe(), &fonte);
    }
    /// Chooses the search window's row whose group is IdGrupo.
    std::function<void(T_FrmModeloPesquisa&)> Escolher(int IdGrupo)
    {
        // ASSERT_TRUE returns from the lambda, so when the row is not found the select button is
        // never clicked.
        return [IdGrupo](T_FrmModeloPesquisa& janela) {
            TDataSet* resultado = janela.DatasourcePesquisa->DataSet();
            ASSERT_TRUE(resultado->Locate(QStringLiteral("IdGrupo"), IdGrupo));
            janela.BtnSelecionar->click();
        };
    }

    // Members are destroyed in reverse order, so the frame goes before the data source, the
    // dataset and the connection it uses.
    TPastaKelvoraTemporaria pasta;
    TExecutorModalRoteiro janelas;
    std::unique_ptr<BancoTeste> banco;
    T_DmModeloConexao conexao;
    TDataSet produtos;
    TDataSource fonte;
    TFraDBEditLookup frame;
    QStringList Erros;
};

// While browsing, the box is read-only and shows NomeGrupo, and only the detail button appears.
TEST_F(LookupTest, BrowseShowsTheDescriptionAndOnlyTheDetailButton)
{
    frame.SetDetalheVisivel(true);
    QList<QVariant> detalhados;
    frame.Configurar(
        Campo("IdGrupo"), Campo("NomeGrupo"), [&](TField* chave) { detalhados << chave->Value(); }, nullptr,
        nullptr, Classe(), &fonte);

    EXPECT_EQ(frame.DBEdit->text(), "Bebidas");
    EXPECT_TRUE(frame.DBEdit->isReadOnly());
    EXPECT_TRUE(frame.SpeedButtonProcurar->isHidden());
    EXPECT_TRUE(frame.SpeedButtonLimpar->isHidden());
    EXPECT_FALSE(frame.SpeedButtonDetalhe->isHidden());
    // The box ends where the one visible button begins.
    EXPECT_EQ(frame.DBEdit->geometry().right() + 1, frame.SpeedButtonDetalhe->geometry().left() - 1);
    // The detail button ends at the frame's right edge, whose last pixel column is width() - 1.
    EXPECT_EQ(frame.SpeedButtonDetalhe->geometry().right(), frame.width() - 1);

    // Typing and clicking the hidden clear button while browsing must neither open a search nor
    // change the key.
    QTest::keyClick(frame.DBEdit, Qt::Key_M);
    frame.SpeedButtonLimpar->click();
    EXPECT_EQ(janelas.Execucoes, 0);
    EXPECT_EQ(Campo("IdGrupo")->AsInteger(), 1);

    frame.SpeedButtonDetalhe->click();
    // The detail procedure receives the key field; its value here is group 1.
    EXPECT_EQ(detalhados, QList<QVariant> { 1 });

    // Editing: the three buttons, laid out from the right in their order.
    produtos.Edit();
    for (QToolButton* b : { frame.SpeedButtonDetalhe, frame.SpeedButtonLimpar, frame.SpeedButtonProcurar })
        EXPECT_FALSE(b->isHidden()) << b->objectName().toStdString();
    EXPECT_LT(frame.SpeedButtonLimpar->x(), frame.SpeedButtonDetalhe->x());
    EXPECT_LT(frame.SpeedButtonProcurar->x(), frame.SpeedButtonLimpar->x());
    // In edit mode the search button is the leftmost, and a one-pixel gap separates it from the
    // box.
    EXPECT_EQ(frame.DBEdit->geometry().right() + 2, frame.SpeedButtonProcurar->x());
    produtos.Cancel();
    // Cancel returns to browse, which hides the edit-only buttons again.
    EXPECT_TRUE(frame.SpeedButtonProcurar->isHidden());
    EXPECT_TRUE(Erros.isEmpty()) << Erros.join('\n').toStdString();
}

// A printable key opens the search window with that character as its text, and choosing copies
// both the key and the description.
TEST_F(LookupTest, TypedKeysSearchWithTheirTextAndChoosingFillsBothFields)
{
    ConfigurarSimples();
    produtos.Edit();

    Pesquisa(Escolher(2));
    QTest::keyClick(frame.DBEdit, 'M');
    EXPECT_EQ(janelas.Execucoes, 1);
    EXPECT_EQ(TDmGrupoLookup::Textos.value(0), "M");
    EXPECT_EQ(Campo("IdGrupo")->AsInteger(), 2);
    EXPECT_EQ(Campo("NomeGrupo")->AsString(), "Massas");
    EXPECT_EQ(TDmGrupoLookup::Vivos, 0) << "the search module is freed after the search";

    // Cancel in the window changes nothing.
    Pesquisa([](T_FrmModeloPesquisa& janela) { janela.BtnCancelar->click(); });
    QTest::keyClick(frame.DBEdit, Qt::Key_B);
    EXPECT_EQ(Campo("IdGrupo")->AsInteger(), 2);
    EXPECT_EQ(Campo("NomeGrupo")->AsString(), "Massas");

    // Enter, space and the button search without text; other keys do not search.
    TDmGrupoLookup::Textos.clear();
    Pesquisa(nullptr);
    const int antes = janelas.Execucoes;
    QTest::keyClick(frame.DBEdit, Qt::Key_Return);
    QTest::keyClick(frame.DBEdit, Qt::Key_Space);
    frame.SpeedButtonProcurar->click();
    QTest::keyClick(frame.DBEdit, Qt::Key_Exclam);
    QTest::keyClick(frame.DBEdit, Qt::Key_F3);
    // Of the five inputs only Return, Space and the button open the window; '!' and F3 do not.
    EXPECT_EQ(janelas.Execucoes, antes + 3);
    EXPECT_EQ(TDmGrupoLookup::Textos, (QStringList { "%", "%", "%" })) << "an empty search lists every row";
    EXPECT_TRUE(Erros.isEmpty()) << Erros.join('\n').toStdString();
}

// Standard clearing nulls both fields; a clearing procedure is called with the display field
// instead and leaves the key as it was.
TEST_F(LookupTest, ClearingEmptiesBothFieldsOrRunsTheWindowsOwnClearing)
{
    ConfigurarSimples();
    produtos.Edit();
    frame.SpeedButtonLimpar->click();
    EXPECT_TRUE(Campo("IdGrupo")->IsNull());
    EXPECT_TRUE(Campo("NomeGrupo")->IsNull());
    produtos.Cancel();

    QList<TField*> limpos;
    ConfigurarSimples([&](TField* campo) { limpos << campo; });
    produtos.Edit();
    frame.SpeedButtonLimpar->click();
    EXPECT_EQ(limpos, QList<TField*> { Campo("NomeGrupo") });
    EXPECT_EQ(Campo("IdGrupo")->AsInteger(), 1) << "the window's own clearing replaces the standard one";
}

// With no module class, the search button calls the search procedure with the display field, only
// in edit mode, and never opens a window.
TEST_F(LookupTest, SearchProcedureRunsWhenNoModuleIsGiven)
{
    QList<TField*> pesquisados;
    frame.Configurar(
        Campo("IdGrupo"), Campo("NomeGrupo"), nullptr, nullptr, [&](TField* campo) { pesquisados << campo; },
        nullptr, &fonte);
    frame.SpeedButtonProcurar->click();
    EXPECT_TRUE(pesquisados.isEmpty()) << "nothing happens while browsing";
    produtos.Edit();
    frame.SpeedButtonProcurar->click();
    EXPECT_EQ(pesquisados, QList<TField*> { Campo("NomeGrupo") });
    EXPECT_EQ(janelas.Execucoes, 0);
}

// The two lists pair result columns with product fields, NomeGrupo with NomeGrupo and Unidade with
// DescricaoUnidade; the parameter list feeds GetFiltroListaParametros.
TEST_F(LookupTest, WithFieldsCopiesEveryListedFieldAndPassesTheParameters)
{
    TLista parametros;
    parametros.Add(QStringLiteral("Unidade"), QStringLiteral("UN"));
    frame.Configurar(Campo("IdGrupo"), Campo("NomeGrupo"),
        { QStringLiteral("NomeGrupo"), QStringLiteral("Unidade") },
        { QStringLiteral("NomeGrupo"), QStringLiteral("DescricaoUnidade") }, nullptr, nullptr, nullptr,
        &parametros, Classe(), &fonte);
    produtos.Edit();
    Pesquisa([](T_FrmModeloPesquisa& janela) {
        TDataSet* resultado = janela.DatasourcePesquisa->DataSet();
        // Of ids 1 to 60, only 1 and 3 have unit UN.
        EXPECT_EQ(resultado->RecordCount(), 2) << "only the groups the parameters allow";
        ASSERT_TRUE(resultado->Locate(QStringLiteral("IdGrupo"), 3));
        janela.BtnSelecionar->click();
    });
    frame.SpeedButtonProcurar->click();
    EXPECT_EQ(Campo("IdGrupo")->AsInteger(), 3);
    EXPECT_EQ(Campo("NomeGrupo")->AsString(), "Molhos");
    EXPECT_EQ(Campo("DescricaoUnidade")->AsString(), "UN");
}

// Configurar throws EKelvora when the source and search field lists differ in length, or when the
// detail button is visible but has no procedure.
TEST_F(LookupTest, ConfigurationErrors)
{
    try {
        frame.Configurar(Campo("IdGrupo"), Campo("NomeGrupo"), { QStringLiteral("NomeGrupo") }, {}, nullptr,
            nullptr, nullptr, nullptr, Classe(), &fonte);
        FAIL() << "lists of different lengths were accepted";
    } catch (const EKelvora& e) {
        EXPECT_EQ(e.Mensagem(),
            "Os parâmtros Array_dtsOrigemFieldNameDS e Array_dtsPesquisaFieldNameDS não são válidos.");
    }
    frame.SetDetalheVisivel(true);
    try {
        ConfigurarSimples();
        FAIL() << "a visible detail button without a procedure was accepted";
    } catch (const EKelvora& e) {
        EXPECT_EQ(e.Mensagem(), "Não foi definido a procedure de execução do SpeedButtonDetalhe.");
    }
}

// The five-argument Configurar selects list mode: while editing, a combo box takes the place of
// the edit box, backed by a module that exists only during the edit.
TEST_F(LookupTest, ListModeOffersEveryRecordWhileEditing)
{
    frame.Configurar(Campo("IdGrupo"), Campo("NomeGrupo"), nullptr, Classe(), &fonte);
    EXPECT_TRUE(frame.DBLookupComboBox->isHidden());
    EXPECT_FALSE(frame.DBEdit->isHidden());
    EXPECT_EQ(TDmGrupoLookup::Vivos, 0);

    produtos.Edit();
    EXPECT_FALSE(frame.DBLookupComboBox->isHidden());
    EXPECT_TRUE(frame.DBEdit->isHidden());
    EXPECT_TRUE(frame.SpeedButtonProcurar->isHidden()) << "the list replaces the search";
    EXPECT_FALSE(frame.SpeedButtonLimpar->isHidden());
    EXPECT_EQ(frame.DBLookupComboBox->geometry().right() + 2, frame.SpeedButtonLimpar->x());
    // Every one of the 60 rows is loaded, so list mode is not held to the search's row limit.
    ASSERT_EQ(frame.DBLookupComboBox->count(), 60) << "no row limit in the list";
    EXPECT_EQ(frame.DBLookupComboBox->currentText(), "Bebidas");
    EXPECT_EQ(TDmGrupoLookup::Vivos, 1);

    const int indice = frame.DBLookupComboBox->findText(QStringLiteral("Zona 42"));
    ASSERT_GE(indice, 0);
    frame.DBLookupComboBox->setCurrentIndex(indice);
    // setCurrentIndex does not emit activated in Qt; the explicit emit stands for the user's
    // choice that copies the row into the product fields.
    emit frame.DBLookupComboBox->activated(indice);
    EXPECT_EQ(Campo("IdGrupo")->AsInteger(), 42);
    EXPECT_EQ(Campo("NomeGrupo")->AsString(), "Zona 42");

    // Posting leaves edit mode: the combo hides, the box shows the new description and the module
    // is freed.
    produtos.Post();
    EXPECT_TRUE(frame.DBLookupComboBox->isHidden());
    EXPECT_EQ(frame.DBEdit->text(), "Zona 42");
    EXPECT_EQ(TDmGrupoLookup::Vivos, 0) << "the list module lives only while the record is edited";
    EXPECT_EQ(janelas.Execucoes, 0);
    EXPECT_TRUE(Erros.isEmpty()) << Erros.join('\n').toStdString();
}

} // namespace

#include "LookupTest.moc"
