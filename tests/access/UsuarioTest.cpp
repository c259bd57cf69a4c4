/*
 * Tests the data modules for operators, groups, operator-group and operator-canteen links, and
 * group rights, running each test once per database engine. The fixture's helpers insert seed rows
 * with plain SQL. Each test then drives a module's dataset through open, append, edit, post and
 * delete. It checks both the dataset's fields and what the tables hold afterwards, read back with
 * single-value queries and row counts. The global DmControleAcesso2 pointer is shared state: SetUp
 * clears it, and the catalogue test points it at a local module and clears it again.
 */
#include "access/TDmControleAcesso2.h"
#include "access/TDmFuncionalidadeGrupo2.h"
#include "access/TDmGrupo2.h"
#include "access/TDmUsuario.h"
#include "access/TDmUsuarioCantina.h"
#include "access/TDmUsuarioGrupo.h"
#include "data/CatalogoFuncionalidades.h"
#include "data/TTransacao.h"
#include "data/T_DmModeloConexao.h"
#include "support/BancoTeste.h"
#include "support/ConexaoTeste.h"
#include "support/ControleAcessoTeste.h"
#include "support/EsquemaTeste.h"
#include "util/Excecoes.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Fixture parameterised by engine, holding one connection that every module under test receives as
// its data source.
class UsuarioModulosTest : public ::testing::TestWithParam<Motor>
{
protected:
    void SetUp() override
    {
        // The database object is created from the test's engine parameter before any connection is
        // made, because the other SetUp steps use it.
        banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*banco);
        ConectarComEsquemaReal(conexao, *banco);
        // One test points this global at a module that lives only in its own scope, so it is reset
        // here and each test starts without an access-control module.
        DmControleAcesso2 = nullptr;
    }

    QVariant Valor(const QString& sql) { return conexao.ObterValor(sql); }
    // The caller passes a table name, optionally followed by a WHERE clause, and gets the count as
    // an int. For example, "TbUsuario WHERE IdUsuario = 1" runs SELECT COUNT(*) FROM TbUsuario
    // WHERE IdUsuario = 1.
    int Contar(const QString& sql) { return Valor(QStringLiteral("SELECT COUNT(*) FROM ") + sql).toInt(); }

    // Seeds an active operator with placeholder password 'x' and screen timeout 5, returning the
    // given id. The first arg fills %1 and the two-argument arg fills %2 and %3. Login and name go
    // through QuotedStr so that apostrophes such as in "Pat O'Neil" stay inside the literal.
    int CriarUsuario(int id, const QString& login, const QString& nome)
    {
        conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbUsuario ( IdUsuario, Login, Senha, NomeUsuario, "
                                           "TempoProtecaoTela, StAtivo ) VALUES ( %1, %2, 'x', %3, 5, 1 )")
                                .arg(id)
                                .arg(QuotedStr(login), QuotedStr(nome)));
        return id;
    }
    int CriarGrupo(int id, const QString& nome)
    {
        conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbGrupo ( IdGrupo, NomeGrupo ) VALUES ( %1, %2 )")
                                .arg(id)
                                .arg(QuotedStr(nome)));
        return id;
    }
    int CriarCantina(int id, const QString& nome)
    {
        conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbCantina ( IdCantina, NomeCantina, StAtivo ) "
                                           "VALUES ( %1, %2, 1 )")
                                .arg(id)
                                .arg(QuotedStr(nome)));
        return id;
    }
    // Quoting is delegated to the same routine the modules use, so seed rows are built with the
    // modules' own escaping.
    static QString QuotedStr(const QString& texto) { return T_DmModeloDatasetPesquisa::QuotedStr(texto); }

    /// The values of a field in every visible row, in order.
    static QStringList Coluna(TDataSet& ds, const char* campo)
    {
        QStringList valores;
        // Walks the whole dataset, leaving the cursor past the last row; callers Locate a row
        // again before reading single fields.
        for (ds.First(); !ds.Eof(); ds.Next())
            valores << ds.FieldByName(QString::fromLatin1(campo))->AsString();
        return valores;
    }

    std::unique_ptr<BancoTeste> banco;
    T_DmModeloConexao conexao;
    TGuardaControleAcesso guardaAcesso;
};

// Covers the full life of a new operator: defaults on append, the required-field check, id
// assignment, password storage, update and delete.
TEST_P(UsuarioModulosTest, NovoOperadorTemPadroesEGanhaProximoNumero)
{
    CriarUsuario(7, QStringLiteral("ana"), QStringLiteral("Ana"));
    TDmUsuario dm(nullptr, &conexao);
    TDataSet* dts = dm.dts;
    // Id 0 matches no operator here, so the dataset opens empty and Append starts from a blank
    // register.
    dm.FiltrarPorId(0);
    dts->Open();
    ASSERT_TRUE(dts->IsEmpty());

    dts->Append();
    EXPECT_EQ(dts->FieldByName(QStringLiteral("TempoProtecaoTela"))->AsInteger(), 5);
    EXPECT_TRUE(dts->FieldByName(QStringLiteral("StAtivo"))->AsBoolean());
    EXPECT_EQ(dts->FieldByName(QStringLiteral("_StAtivo"))->AsString(), QStringLiteral("Sim"));
    EXPECT_EQ(dts->FieldByName(QStringLiteral("_Senha"))->AsString(), QStringLiteral("não atribuída"));

    // Login, password and name are required; the post fails and the row stays in insertion.
    try {
        // With all three required fields empty, one exception lists every missing field, each line
        // ending in CRLF.
        dts->Post();
        FAIL() << "post without login, password and name";
    } catch (const ECampoPreenchimentoInvalido& e) {
        EXPECT_EQ(e.Mensagem(),
            QStringLiteral("O campo Login não foi informado.\r\nO campo Senha não foi "
                           "informado.\r\nO campo Nome do usuário não foi informado.\r\n"));
    }
    // The failed post keeps the row in insert mode, so the caller can fill the fields in and post
    // again.
    EXPECT_EQ(dts->State(), TDataSetState::dsInsert);

    // The stored form is a salted hash, far wider than the old 20 characters.
    const QString senha = TDmControleAcesso2::GerarSenhaArmazenada(QStringLiteral("segredo"));
    ASSERT_GT(senha.size(), 20);
    dts->FieldByName(QStringLiteral("Login"))->SetAsString(QStringLiteral("bia"));
    dts->FieldByName(QStringLiteral("NomeUsuario"))->SetAsString(QStringLiteral("Beatriz"));
    dts->FieldByName(QStringLiteral("Senha"))->SetAsString(senha);
    dts->Post();
    // The new id is one past the highest existing id: ana was seeded as 7, so the posted row gets
    // 8.
    EXPECT_EQ(dts->FieldByName(QStringLiteral("IdUsuario"))->AsInteger(), 8);
    EXPECT_EQ(dts->FieldByName(QStringLiteral("_Senha"))->AsString(), QStringLiteral("atribuída"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT Senha FROM TbUsuario WHERE IdUsuario = 8")).toString(), senha);
    // Checking the password also takes the operator's id, here 8, as its third argument.
    EXPECT_TRUE(TDmControleAcesso2::SenhaConfere(QStringLiteral("segredo"), senha, 8));
    EXPECT_EQ(
        Valor(QStringLiteral("SELECT TempoProtecaoTela FROM TbUsuario WHERE IdUsuario = 8")).toInt(), 5);
    EXPECT_TRUE(Valor(QStringLiteral("SELECT StAtivo FROM TbUsuario WHERE IdUsuario = 8")).toBool());

    // Update finds the row by its old key; delete removes it.
    dts->Edit();
    dts->FieldByName(QStringLiteral("NomeUsuario"))->SetAsString(QStringLiteral("Beatriz Lima"));
    dts->FieldByName(QStringLiteral("StAtivo"))->SetAsBoolean(false);
    dts->Post();
    EXPECT_EQ(Valor(QStringLiteral("SELECT NomeUsuario FROM TbUsuario WHERE IdUsuario = 8")).toString(),
        QStringLiteral("Beatriz Lima"));
    EXPECT_FALSE(Valor(QStringLiteral("SELECT StAtivo FROM TbUsuario WHERE IdUsuario = 8")).toBool());
    EXPECT_EQ(dts->FieldByName(QStringLiteral("_StAtivo"))->AsString(), QStringLiteral("Não"));
    dts->Delete();
    // Only the seeded operator 7 remains after the delete.
    EXPECT_EQ(Contar(QStringLiteral("TbUsuario")), 1);
}

// Search texts must act as values, never as SQL: quotes, digits and injection-shaped strings are
// each checked against the expected names.
TEST_P(UsuarioModulosTest, PesquisasTratamOTextoComoDado)
{
    CriarUsuario(1, QStringLiteral("pat"), QStringLiteral("Pat O'Neil"));
    CriarUsuario(2, QStringLiteral("ana"), QStringLiteral("Ana Souza"));
    CriarUsuario(12, QStringLiteral("neil"), QStringLiteral("Neil Costa"));
    TDmUsuario dm(nullptr, &conexao);
    EXPECT_EQ(dm.TituloPesquisa(), QStringLiteral("Pesquisar operadores"));
    EXPECT_EQ(dm.CampoPesquisa(), QStringLiteral("login ou nome do operador"));
    // Runs a filter call, opens the search dataset and returns its names in order, so each case
    // reduces to one list comparison.
    const auto pesquisar = [&](auto filtrar) {
        filtrar();
        dm.dtsPesquisa->Open();
        return Coluna(*dm.dtsPesquisa, "NomeUsuario");
    };
    // "Neil" hits two names, returned as Neil Costa then Pat O'Neil, which is name order rather
    // than id order (12, then 1). "2" returns only operator 2, not operator 12, so a number is
    // matched against the id and not found as a substring. The injection string matches nothing.
    const struct
    {
        const char* texto;
        QStringList esperado;
    } casos[] = {
        { "O'Neil", { QStringLiteral("Pat O'Neil") } },
        { "Neil", { QStringLiteral("Neil Costa"), QStringLiteral("Pat O'Neil") } },
        { "2", { QStringLiteral("Ana Souza") } },
        { "x' OR '1'='1", {} },
    };
    for (const auto& caso : casos) {
        const QString texto = QString::fromUtf8(caso.texto);
        EXPECT_EQ(pesquisar([&] { dm.FiltrarPesquisa(texto); }), caso.esperado) << caso.texto;
    }
    // By id or login: "ana" matches a login and "12" matches an id, while the quote-laden string
    // matches nothing.
    EXPECT_EQ(pesquisar([&] { dm.PesquisarPorIdOuLogin(QStringLiteral("ana")); }),
        QStringList { QStringLiteral("Ana Souza") });
    EXPECT_EQ(pesquisar([&] { dm.PesquisarPorIdOuLogin(QStringLiteral("12")); }),
        QStringList { QStringLiteral("Neil Costa") });
    EXPECT_TRUE(pesquisar([&] { dm.PesquisarPorIdOuLogin(QStringLiteral("' OR ''='")); }).isEmpty());
    // Preparing a multiple search leaves the search dataset empty.
    EXPECT_TRUE(pesquisar([&] { dm.PrepararPesquisaMultipla(); }).isEmpty());

    // The chosen search row becomes the register's row.
    dm.FiltrarPesquisa(QStringLiteral("O'Neil"));
    dm.dtsPesquisa->Open();
    EXPECT_EQ(dm.dtsPesquisa->FieldByName(QStringLiteral("_StAtivo"))->AsString(), QStringLiteral("Sim"));
    // Loading the chosen search row narrows the register dataset to that row's id, 1 for Pat
    // O'Neil.
    dm.CarregarRegistroPesquisado();
    dm.dts->Open();
    EXPECT_EQ(Coluna(*dm.dts, "IdUsuario"), QStringList { QStringLiteral("1") });

    // Nobody served a sale or moved stock yet.
    dm.FiltrarAtendentesConsumo();
    dm.dts->Open();
    EXPECT_TRUE(dm.dts->IsEmpty());
    dm.FiltrarUsuariosMovimentacao();
    dm.dts->Open();
    EXPECT_TRUE(dm.dts->IsEmpty());
}

// Permission exists only for a linked operator and canteen: link (1,2) is allowed, while (1,1) and
// the unknown operator 99 are refused.
TEST_P(UsuarioModulosTest, UsuarioPermitidoCantinaSegueOVinculo)
{
    CriarUsuario(1, QStringLiteral("ana"), QStringLiteral("Ana"));
    CriarCantina(1, QStringLiteral("Central"));
    CriarCantina(2, QStringLiteral("Ginásio"));
    conexao.ExecutarSQL(
        QStringLiteral("INSERT INTO TbUsuarioCantina ( IdUsuario, IdCantina ) VALUES ( 1, 2 )"));
    TDmUsuario dm(nullptr, &conexao);
    EXPECT_TRUE(dm.UsuarioPermitidoCantina(1, 2));
    EXPECT_FALSE(dm.UsuarioPermitidoCantina(1, 1));
    EXPECT_FALSE(dm.UsuarioPermitidoCantina(99, 2));
}

// Groups get the next id: 3 exists, so the new group is 4. A 50-character name is stored
// unchanged.
TEST_P(UsuarioModulosTest, GrupoGanhaNumeroENomeDeCinquentaCaracteres)
{
    CriarGrupo(3, QStringLiteral("Caixa"));
    TDmGrupo2 dm(nullptr, &conexao);
    TDataSet* dts = dm.dts;
    dts->Open();
    dts->Append();
    const QString nome = QString(50, QLatin1Char('G'));
    dts->FieldByName(QStringLiteral("NomeGrupo"))->SetAsString(nome);
    dts->Post();
    EXPECT_EQ(dts->FieldByName(QStringLiteral("IdGrupo"))->AsInteger(), 4);
    EXPECT_EQ(Valor(QStringLiteral("SELECT NomeGrupo FROM TbGrupo WHERE IdGrupo = 4")).toString(), nome);
    ASSERT_TRUE(dts->Locate(QStringLiteral("IdGrupo"), 3));
    dts->Edit();
    dts->FieldByName(QStringLiteral("NomeGrupo"))->SetAsString(QStringLiteral("Supervisores"));
    dts->Post();
    EXPECT_EQ(Valor(QStringLiteral("SELECT NomeGrupo FROM TbGrupo WHERE IdGrupo = 3")).toString(),
        QStringLiteral("Supervisores"));
    dts->Delete();
    // Deleting group 3 leaves only the new group 4.
    EXPECT_EQ(Contar(QStringLiteral("TbGrupo")), 1);
}

// The operator-group view lists every group or every operator, with FlagParticipante "V" for
// linked rows and "F" for the others.
TEST_P(UsuarioModulosTest, UsuarioGrupoMarcaParticipantesEGravaPeloFiltro)
{
    CriarUsuario(1, QStringLiteral("ana"), QStringLiteral("Ana"));
    CriarUsuario(2, QStringLiteral("bia"), QStringLiteral("Bia"));
    CriarGrupo(1, QStringLiteral("Caixa"));
    CriarGrupo(2, QStringLiteral("Supervisores"));
    conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbUsuarioGrupo ( IdUsuario, IdGrupo ) VALUES ( 1, 2 )"));

    TDmUsuarioGrupo dm(nullptr, &conexao);
    TDataSet* dts = dm.dts;
    // Filtered by operator 1, both groups are listed by name. Only Supervisores is linked, giving
    // F then V.
    dm.FiltrarPorUsuario(1);
    dts->Open();
    EXPECT_EQ(
        Coluna(*dts, "NomeGrupo"), (QStringList { QStringLiteral("Caixa"), QStringLiteral("Supervisores") }));
    EXPECT_EQ(Coluna(*dts, "FlagParticipante"), (QStringList { QStringLiteral("F"), QStringLiteral("V") }));

    // A new row belongs to the filtered operator; the group comes from the caller.
    dts->Append();
    EXPECT_EQ(dts->FieldByName(QStringLiteral("IdUsuario"))->AsInteger(), 1);
    // The group is left null on append, so the caller must set it before posting.
    EXPECT_TRUE(dts->FieldByName(QStringLiteral("IdGrupo"))->IsNull());
    dts->FieldByName(QStringLiteral("IdGrupo"))->SetAsInteger(1);
    dts->Post();
    EXPECT_EQ(Contar(QStringLiteral("TbUsuarioGrupo WHERE IdUsuario = 1")), 2);

    // Filtered by group, a new row takes the group instead.
    dm.FiltrarPorGrupo(2);
    dts->Open();
    // After the earlier post, Ana is in groups 1 and 2; for group 2, Ana shows V and Bia shows F.
    EXPECT_EQ(Coluna(*dts, "NomeUsuario"), (QStringList { QStringLiteral("Ana"), QStringLiteral("Bia") }));
    EXPECT_EQ(Coluna(*dts, "FlagParticipante"), (QStringList { QStringLiteral("V"), QStringLiteral("F") }));
    dts->Append();
    EXPECT_EQ(dts->FieldByName(QStringLiteral("IdGrupo"))->AsInteger(), 2);
    EXPECT_TRUE(dts->FieldByName(QStringLiteral("IdUsuario"))->IsNull());
    dts->FieldByName(QStringLiteral("IdUsuario"))->SetAsInteger(2);
    dts->Post();
    EXPECT_EQ(Contar(QStringLiteral("TbUsuarioGrupo WHERE IdGrupo = 2")), 2);

    // Removes Ana's link to group 2. The links left are (1,1) and (2,2), hence the total of 2.
    ASSERT_TRUE(dts->Locate(QStringLiteral("IdUsuario"), 1));
    dts->Delete();
    EXPECT_EQ(Contar(QStringLiteral("TbUsuarioGrupo WHERE IdUsuario = 1 AND IdGrupo = 2")), 0);
    EXPECT_EQ(Contar(QStringLiteral("TbUsuarioGrupo")), 2);
}

// The canteen links repeat the group-link pattern, filtered by operator or by canteen, and the
// flag column is read-only here.
TEST_P(UsuarioModulosTest, UsuarioCantinaMarcaParticipantesEGravaPeloFiltro)
{
    CriarUsuario(1, QStringLiteral("ana"), QStringLiteral("Ana"));
    CriarUsuario(2, QStringLiteral("bia"), QStringLiteral("Bia"));
    CriarCantina(1, QStringLiteral("Central"));
    CriarCantina(2, QStringLiteral("Ginásio"));
    conexao.ExecutarSQL(
        QStringLiteral("INSERT INTO TbUsuarioCantina ( IdUsuario, IdCantina ) VALUES ( 2, 1 )"));

    TDmUsuarioCantina dm(nullptr, &conexao);
    TDataSet* dts = dm.dts;
    dm.FiltrarPorUsuario(2);
    dts->Open();
    EXPECT_EQ(
        Coluna(*dts, "NomeCantina"), (QStringList { QStringLiteral("Central"), QStringLiteral("Ginásio") }));
    EXPECT_EQ(Coluna(*dts, "FlagParticipante"), (QStringList { QStringLiteral("V"), QStringLiteral("F") }));
    EXPECT_TRUE(dts->FieldByName(QStringLiteral("FlagParticipante"))->ReadOnly());

    dts->Append();
    EXPECT_EQ(dts->FieldByName(QStringLiteral("IdUsuario"))->AsInteger(), 2);
    dts->FieldByName(QStringLiteral("IdCantina"))->SetAsInteger(2);
    dts->Post();
    // A link posted through this module is what the operator module's permission check reads.
    EXPECT_TRUE(TDmUsuario(nullptr, &conexao).UsuarioPermitidoCantina(2, 2));

    // Moving a link to another operator updates the row found by its old keys.
    dm.FiltrarPorCantina(1);
    dts->Open();
    EXPECT_EQ(Coluna(*dts, "FlagParticipante"), (QStringList { QStringLiteral("F"), QStringLiteral("V") }));
    ASSERT_TRUE(dts->Locate(QStringLiteral("IdUsuario"), 2));
    dts->Edit();
    // Changing a key field of the located row updates the row found by its old keys (2,1) into
    // (1,1), without inserting a new one.
    dts->FieldByName(QStringLiteral("IdUsuario"))->SetAsInteger(1);
    dts->Post();
    EXPECT_EQ(Contar(QStringLiteral("TbUsuarioCantina WHERE IdCantina = 1 AND IdUsuario = 1")), 1);
    EXPECT_EQ(Contar(QStringLiteral("TbUsuarioCantina WHERE IdCantina = 1 AND IdUsuario = 2")), 0);

    dm.FiltrarPorUsuario(1);
    dts->Open();
    ASSERT_TRUE(dts->Locate(QStringLiteral("IdCantina"), 1));
    dts->Delete();
    // Deleting (1,1) leaves only the link (2,2) posted earlier.
    EXPECT_EQ(Contar(QStringLiteral("TbUsuarioCantina")), 1);
}

// Builds the rights grid entirely in memory from a catalogue, merging in the group's stored access
// levels.
TEST_P(UsuarioModulosTest, CarregarFuncionalidadesMontaOCatalogoInteiroEmMemoria)
{
    CriarGrupo(4, QStringLiteral("Caixa"));
    // 3 is not in any catalogue; 7 is beyond the small one below but in the built-in one.
    for (const char* linha : { "1, 2", "3, 1", "7, 1" })
        conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbFuncionalidadeGrupo ( IdGrupo, IdFuncionalidade, "
                                           "TipoAcesso ) VALUES ( 4, %1 )")
                                .arg(QString::fromLatin1(linha)));
    TDmControleAcesso2 acesso(nullptr, &conexao);
    // Replaces the module's catalogue with three entries, added out of order, so that the sorting
    // and the filtering by catalogue can be seen.
    acesso.Funcionalidades.Clear();
    acesso.Funcionalidades.Add(6, QStringLiteral("Relatórios"));
    acesso.Funcionalidades.Add(1, QStringLiteral("Cadastro / Usuários"));
    acesso.Funcionalidades.Add(5, QStringLiteral("Caixa / Abertura"));
    DmControleAcesso2 = &acesso;

    TDmFuncionalidadeGrupo2 dm(nullptr, &conexao);
    dm.FiltrarPorGrupo(4);
    dm.CarregarFuncionalidades();
    TDataSet* dts = dm.dts;
    // Rows follow the catalogue sorted by name, giving ids 1, 5 and 6. Stored rows for 3 and 7 are
    // dropped because neither is in this catalogue.
    EXPECT_EQ(Coluna(*dts, "IdFuncionalidade"),
        (QStringList { QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("6") }));
    EXPECT_EQ(Coluna(*dts, "NomeFuncionalidade"),
        (QStringList { QStringLiteral("Cadastro / Usuários"), QStringLiteral("Caixa / Abertura"),
            QStringLiteral("Relatórios") }));
    // Functionality 1 takes its stored level 2. Entries with no stored row get 0, shown as "---".
    EXPECT_EQ(Coluna(*dts, "TipoAcesso"),
        (QStringList { QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("0") }));
    EXPECT_EQ(Coluna(*dts, "_TipoAcesso"),
        (QStringList {
            QStringLiteral("Gravação ou execução"), QStringLiteral("---"), QStringLiteral("---") }));
    EXPECT_EQ(Coluna(*dts, "IdGrupo"),
        (QStringList { QStringLiteral("4"), QStringLiteral("4"), QStringLiteral("4") }));
    // Only memory changed.
    EXPECT_EQ(Contar(QStringLiteral("TbFuncionalidadeGrupo WHERE IdGrupo = 4")), 3);

    // Without the access-control module, the built-in catalogue: one line per entry.
    DmControleAcesso2 = nullptr;
    // With the global cleared, the built-in catalogue is used instead. Only its entries with an id
    // above zero become rows, which is what the count below tallies.
    dm.CarregarFuncionalidades();
    int entradas = 0;
    for (const TItemCatalogo& item : CatalogoFuncionalidades())
        entradas += item.IdFuncionalidade > 0 ? 1 : 0;
    EXPECT_EQ(dts->RecordCount(), entradas);
    const QStringList nomes = Coluna(*dts, "NomeFuncionalidade");
    QStringList ordenados = nomes;
    ordenados.sort();
    EXPECT_EQ(nomes, ordenados);
    ASSERT_TRUE(dts->Locate(QStringLiteral("IdFuncionalidade"), 1));
    EXPECT_EQ(
        dts->FieldByName(QStringLiteral("_TipoAcesso"))->AsString(), QStringLiteral("Gravação ou execução"));
    ASSERT_TRUE(dts->Locate(QStringLiteral("IdFuncionalidade"), 7));
    // Functionality 7 is in the built-in catalogue, so its stored level 1 now appears as
    // "Leitura"; 3 is in neither catalogue.
    EXPECT_EQ(dts->FieldByName(QStringLiteral("_TipoAcesso"))->AsString(), QStringLiteral("Leitura"));
    EXPECT_FALSE(dts->Locate(QStringLiteral("IdFuncionalidade"), 3));
}

// Rewriting a group's rights inside a transaction must be all or nothing, and must not touch other
// groups.
TEST_P(UsuarioModulosTest, DireitosGravadosNumaTransacao)
{
    CriarGrupo(4, QStringLiteral("Caixa"));
    CriarGrupo(5, QStringLiteral("Outro"));
    conexao.ExecutarSQL(
        QStringLiteral("INSERT INTO TbFuncionalidadeGrupo ( IdGrupo, IdFuncionalidade, TipoAcesso ) "
                       "VALUES ( 4, 7, 1 )"));
    conexao.ExecutarSQL(
        QStringLiteral("INSERT INTO TbFuncionalidadeGrupo ( IdGrupo, IdFuncionalidade, TipoAcesso ) "
                       "VALUES ( 5, 7, 2 )"));
    TDmFuncionalidadeGrupo2 dm(nullptr, &conexao);
    // Lists "id:level" for each of ids 1, 2, 3 and 7 that has a stored row for the group, in that
    // id order.
    const auto direitos = [&](int grupo) {
        QStringList linhas;
        for (int id : { 1, 2, 3, 7 }) {
            const QString onde
                = QStringLiteral("TbFuncionalidadeGrupo WHERE IdGrupo = %1 AND IdFuncionalidade = %2")
                      .arg(grupo)
                      .arg(id);
            if (Contar(onde) > 0)
                linhas << QStringLiteral("%1:%2").arg(id).arg(
                    Valor(QStringLiteral("SELECT TipoAcesso FROM ") + onde).toInt());
        }
        return linhas;
    };

    {
        // Group 4's old right 7:1 is deleted and replaced. Level 0 writes nothing, so the result
        // is 1:2 and 3:1, while group 5 keeps 7:2.
        TTransacao transacao(conexao);
        dm.ExcluirDireitosGrupo(4);
        dm.GravarDireito(1, 4, 2);
        dm.GravarDireito(2, 4, 0); // no access is never stored
        dm.GravarDireito(3, 4, 1);
        transacao.Confirmar();
    }
    EXPECT_EQ(direitos(4), (QStringList { QStringLiteral("1:2"), QStringLiteral("3:1") }));
    EXPECT_EQ(direitos(5), QStringList { QStringLiteral("7:2") });

    // A failure halfway leaves the group's rights as they were.
    EXPECT_THROW(
        {
            TTransacao transacao(conexao);
            dm.ExcluirDireitosGrupo(4);
            dm.GravarDireito(2, 4, 1);
            dm.GravarDireito(2, 4, 2);
            transacao.Confirmar();
        },
        EKelvora);
    // The block writes functionality 2 twice for group 4 and expects an exception before
    // Confirmar. Leaving the scope then ends the transaction, so none stays open, and group 4
    // keeps the rights that the block's delete had removed.
    EXPECT_FALSE(conexao.EmTransacao());
    EXPECT_EQ(direitos(4), (QStringList { QStringLiteral("1:2"), QStringLiteral("3:1") }));
}

// Each test runs on SQLite and on PostgreSQL, and the test name gets the engine's name as its
// suffix.
INSTANTIATE_TEST_SUITE_P(Motores, UsuarioModulosTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const ::testing::TestParamInfo<Motor>& info) { return NomeMotor(info.param); });

} // namespace
