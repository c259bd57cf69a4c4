/*
 * Drives the dataset module template through a cash-register table on both engines. Test modules
 * set a select with a --FILTRO-- marker, typed fields and insert, update and delete commands, then
 * call DataModuleCreate. Post and Delete then send those commands through the shared connection.
 * The tests check that after each change the dataset is refreshed and placed back on the changed
 * row, and that failures leave the row in the user's hands and no transaction open. They also
 * cover filter substitution, money truncation, required fields, memory-only editing, time fields
 * and NextId keys taken by two connections at once.
 */
#include "data/IAutoRefreshOnPost.h"
#include "data/TDmConexao.h"
#include "data/T_DmModeloDataset.h"
#include "data/sql/EErroBancoDados.h"
#include "support/ConexaoTeste.h"
#include "util/Excecoes.h"

#include <gtest/gtest.h>

namespace {

/// A cash-register module as the registers write them: filtered select, NEXTID insert,
/// update by the old key, delete; refreshed after each change and located by IdCaixa.
class TDmCaixaTeste : public T_DmModeloDataset, public IAutoRefreshOnPost
{
public:
    // Fields and commands must be set before DataModuleCreate, which is called last. The default
    // select keeps --FILTRO-- on its own line between FROM and ORDER BY, and the filter tests
    // compare against exactly that text.
    explicit TDmCaixaTeste(T_DmModeloConexao* conexao, const QString& select = {})
        : T_DmModeloDataset(nullptr, conexao)
    {
        setObjectName(QStringLiteral("DmCaixaTeste"));
        dts->SetCommandText(select.isEmpty()
                ? QStringLiteral("SELECT\tc.IdCaixa, c.IdCantina, c.NomeCaixa, c.StAtivo, c.Valor\r\n"
                                 "FROM\tTbCaixa c\r\n--FILTRO--\r\nORDER\tBY c.NomeCaixa")
                : select);
        dts->AddField(QStringLiteral("IdCaixa"), TFieldType::ftInteger);
        dts->AddField(QStringLiteral("IdCantina"), TFieldType::ftInteger)->SetRequired(true);
        TField* nome = dts->AddField(QStringLiteral("NomeCaixa"), TFieldType::ftString, 40);
        nome->SetRequired(true);
        nome->SetDisplayLabel(QStringLiteral("Nome do caixa"));
        dts->FieldByName(QStringLiteral("IdCantina"))->SetDisplayLabel(QStringLiteral("Cantina"));
        dts->AddField(QStringLiteral("StAtivo"), TFieldType::ftBoolean);
        dts->AddField(QStringLiteral("Valor"), TFieldType::ftBCD)->SetDecimais(2);
        // NextId(IdCaixa, TbCaixa) computes the new key inside the insert itself, so IdCaixa is
        // never a parameter. The other columns are filled from the fields of the same name.
        cmdInsert->SetCommandText(QStringLiteral(
            "INSERT \tINTO TbCaixa\r\n\t( IdCaixa, IdCantina, NomeCaixa, StAtivo, Valor )\r\nSELECT\r\n\t"
            "NextId(IdCaixa, TbCaixa), \r\n\t:IdCantina, \r\n\t:NomeCaixa, \r\n\t:StAtivo, \r\n\t:Valor"));
        // The WHERE clause uses :OLD_IdCaixa, the key as it was before editing, so a changed
        // IdCaixa still finds its row.
        cmdUpdate->SetCommandText(QStringLiteral(
            "UPDATE\tTbCaixa\r\nSET\tIdCaixa = :IdCaixa, NomeCaixa = :NomeCaixa, StAtivo = :StAtivo, "
            "Valor = :Valor\r\nWHERE\tIdCaixa = :OLD_IdCaixa"));
        cmdDelete->SetCommandText(QStringLiteral("DELETE\tTbCaixa\r\nWHERE\tIdCaixa = :IdCaixa"));
        DataModuleCreate();
    }
    // Naming IdCaixa as the key lets the refresh after Post find the changed row by its key,
    // whatever its sort position.
    void ConfigurarAutoRefreshOnPost() override { DefinirCamposChave({ QStringLiteral("IdCaixa") }); }
};

/// The same without the refresh interface.
class TDmSemRefresh : public T_DmModeloDataset
{
public:
    explicit TDmSemRefresh(T_DmModeloConexao* conexao) : T_DmModeloDataset(nullptr, conexao)
    {
        setObjectName(QStringLiteral("DmSemRefresh"));
        // The select marks the filter with **FILTRO** instead of --FILTRO--. DataModuleCreate is
        // not called here, so the test can call it and see it refused.
        dts->SetCommandText(QStringLiteral("SELECT IdCaixa FROM TbCaixa **FILTRO**"));
    }
};

/// A module that names no key fields, ordered by name.
class TDmSemChave : public T_DmModeloDataset
{
public:
    explicit TDmSemChave(T_DmModeloConexao* conexao) : T_DmModeloDataset(nullptr, conexao)
    {
        setObjectName(QStringLiteral("DmSemChave"));
        // There is no key interface, so a refresh can only find its row again by the field values.
        dts->SetCommandText(QStringLiteral("SELECT c.IdCaixa, c.NomeCaixa FROM TbCaixa c --FILTRO-- "
                                           "ORDER BY c.NomeCaixa"));
        DataModuleCreate();
    }
};

class ModeloDatasetTest : public ::testing::TestWithParam<Motor>
{
protected:
    void SetUp() override
    {
        banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*banco);
        // Nome quotes the names as the engine needs, so the quoted PostgreSQL tables still answer
        // to the unquoted names in the modules' SQL.
        const auto q = [this](const char* nome) {
            return banco->Nome(nome);
        };
        banco->Executar(
            QStringLiteral("CREATE TABLE %1 (%2 INTEGER NOT NULL PRIMARY KEY, %3 INTEGER NOT NULL, "
                           "%4 VARCHAR(40) NOT NULL, %5 SMALLINT NOT NULL DEFAULT 0, %6 NUMERIC(12,2))")
                .arg(q("TbCaixa"), q("IdCaixa"), q("IdCantina"), q("NomeCaixa"), q("StAtivo"), q("Valor")));
        // The foreign key from TbCaixaAbertura lets a test make the server refuse a delete.
        banco->Executar(
            QStringLiteral("CREATE TABLE %1 (%2 INTEGER NOT NULL PRIMARY KEY, %3 INTEGER NOT NULL, "
                           "CONSTRAINT %4 FOREIGN KEY (%3) REFERENCES %5 (%3))")
                .arg(q("TbCaixaAbertura"), q("IdCaixaAbertura"), q("IdCaixa"),
                    q("FK_TbCaixaAbertura_TbCaixa"), q("TbCaixa")));
        ConectarNoBancoTeste(conexao, *banco);
        dm = std::make_unique<TDmCaixaTeste>(&conexao);
    }

    // Valor goes through SetText, so it is parsed as typed text with a decimal comma, as a user
    // would enter it.
    void Inserir(const QString& nome, const QString& valor = QStringLiteral("1"))
    {
        dm->dts->Append();
        dm->dts->FieldByName(QStringLiteral("IdCantina"))->SetValue(1);
        dm->dts->FieldByName(QStringLiteral("NomeCaixa"))->SetValue(nome);
        dm->dts->FieldByName(QStringLiteral("StAtivo"))->SetValue(true);
        dm->dts->FieldByName(QStringLiteral("Valor"))->SetText(valor);
        dm->dts->Post();
    }

    QVariant Banco(const QString& sql) { return conexao.ObterValor(sql); }
    // Finds fields on the module's main dataset by name.
    TField* F(const char* nome) { return dm->dts->FieldByName(QString::fromLatin1(nome)); }

    std::unique_ptr<BancoTeste> banco;
    TDmConexao conexao;
    std::unique_ptr<TDmCaixaTeste> dm;
};

} // namespace

TEST_P(ModeloDatasetTest, NextIdNumaTabelaVaziaComecaEmUmERelocaliza)
{
    dm->dts->Open();
    Inserir(QStringLiteral("Zeta"));
    // On an empty table NextId gives 1.
    EXPECT_EQ(F("IdCaixa")->AsInteger(), 1);
    Inserir(QStringLiteral("Alfa"));
    EXPECT_EQ(F("IdCaixa")->AsInteger(), 2) << "the refresh found the new row although it sorts first";
    // Alfa sorts before Zeta, so after the refresh the new row with key 2 is record 1. The dataset
    // followed the key, not the old position.
    EXPECT_EQ(dm->dts->RecNo(), 1);
    EXPECT_EQ(Banco(QStringLiteral("SELECT COUNT(*) FROM TbCaixa")).toInt(), 2);
    EXPECT_FALSE(conexao.EmTransacao());
}

TEST_P(ModeloDatasetTest, AlterarAChaveUsaOValorAntigo)
{
    dm->dts->Open();
    Inserir(QStringLiteral("Balcão"));
    dm->dts->Edit();
    F("IdCaixa")->SetValue(50);
    F("NomeCaixa")->SetValue(QStringLiteral("Balcão 2"));
    dm->dts->Post();
    EXPECT_EQ(Banco(QStringLiteral("SELECT NomeCaixa FROM TbCaixa WHERE IdCaixa = 50")).toString(),
        QStringLiteral("Balcão 2"));
    // Row 1 is gone and row 50 carries the new name, which shows the update found its row through
    // the old key.
    EXPECT_FALSE(conexao.ExisteRegistro(QStringLiteral("SELECT * FROM TbCaixa WHERE IdCaixa = 1")));
    EXPECT_EQ(F("IdCaixa")->AsInteger(), 50);
}

TEST_P(ModeloDatasetTest, CorteDosDecimaisEmDirecaoAoZero)
{
    dm->dts->Open();
    const struct
    {
        const char* digitado;
        qint64 esperado;
    } casos[] = { { "10,129", 101200 }, { "-10,129", -101200 }, { "0,005", 0 }, { "7,1", 71000 } };
    for (const auto& caso : casos) {
        Inserir(QStringLiteral("C"), QString::fromLatin1(caso.digitado));
        EXPECT_EQ(F("Valor")->AsMoney().Bruto(), caso.esperado) << caso.digitado << " kept in the field";
        const QVariant gravado = Banco(
            QStringLiteral("SELECT Valor FROM TbCaixa WHERE IdCaixa = %1").arg(F("IdCaixa")->AsInteger()));
        EXPECT_EQ(Money::DeVariant(gravado).Bruto(), caso.esperado) << caso.digitado << " in the database";
    }
}

TEST_P(ModeloDatasetTest, CamposObrigatoriosNumaSoMensagem)
{
    dm->dts->Open();
    dm->dts->Append();
    try {
        dm->dts->Post();
        FAIL();
    } catch (const ECampoPreenchimentoInvalido& e) {
        // Both missing fields are reported in one message, in field order, by display label, with
        // each line ending in CRLF.
        EXPECT_EQ(e.Mensagem(),
            QStringLiteral("O campo Cantina não foi informado.\r\n"
                           "O campo Nome do caixa não foi informado.\r\n"));
    }
    EXPECT_EQ(dm->dts->State(), TDataSetState::dsInsert) << "the row stays with the user's values";
    dm->dts->Cancel();
}

TEST_P(ModeloDatasetTest, FiltrosSubstituemSemAcumular)
{
    dm->DefinirFiltro(QStringLiteral("WHERE c.IdCaixa = :IdCaixa"));
    // The marker is replaced by the filter with a space on each side. The parameter list is parsed
    // again from the new text, so :IdCaixa appears.
    EXPECT_EQ(dm->dts->CommandText(),
        QStringLiteral("SELECT\tc.IdCaixa, c.IdCantina, c.NomeCaixa, c.StAtivo, c.Valor\r\n"
                       "FROM\tTbCaixa c\r\n WHERE c.IdCaixa = :IdCaixa \r\nORDER\tBY c.NomeCaixa"));
    ASSERT_NE(dm->dts->Parameters().FindParam(QStringLiteral("IdCaixa")), nullptr);
    dm->DefinirFiltro(QStringLiteral("WHERE c.NomeCaixa LIKE 'B%'"));
    // The second filter replaces the first and does not add to it, because substitution always
    // starts from the designed statement. Its parameter goes away with it.
    EXPECT_FALSE(dm->dts->CommandText().contains(QLatin1String("IdCaixa = :IdCaixa")));
    EXPECT_EQ(dm->dts->Parameters().Count(), 0);
    dm->DefinirFiltro(QString());
    dm->dts->Open();
    Inserir(QStringLiteral("Bar"));
    Inserir(QStringLiteral("Cantina"));
    dm->DefinirFiltro(QStringLiteral("WHERE c.NomeCaixa LIKE 'B%'"));
    dm->dts->Open();
    EXPECT_EQ(dm->dts->RecordCount(), 1);
    // Another dataset of the module keeps its own designed statement.
    TADODataSet outro(dm.get(), &conexao);
    outro.setObjectName(QStringLiteral("dtsOutro"));
    outro.SetCommandText(QStringLiteral("SELECT NomeCaixa FROM TbCaixa --FILTRO-- ORDER BY NomeCaixa"));
    // Applying a second filter to the other dataset also replaces the first. The double spaces
    // come from the spaces already around its marker.
    dm->DefinirFiltroDataset(&outro, QStringLiteral("WHERE IdCaixa = 2"));
    dm->DefinirFiltroDataset(&outro, QStringLiteral("WHERE IdCaixa = 1"));
    EXPECT_EQ(outro.CommandText(),
        QStringLiteral("SELECT NomeCaixa FROM TbCaixa  WHERE IdCaixa = 1  ORDER BY NomeCaixa"));
    outro.Open();
    // Bar was inserted first in this test, so it holds IdCaixa 1.
    EXPECT_EQ(outro.FieldByName(QStringLiteral("NomeCaixa"))->AsString(), QStringLiteral("Bar"));
}

TEST_P(ModeloDatasetTest, EdicaoEmMemoriaNaoTocaOBanco)
{
    dm->dts->Open();
    Inserir(QStringLiteral("Gravado"));
    dm->SetEdicaoEmMemoria(true);
    Inserir(QStringLiteral("Só na memória"));
    dm->dts->First();
    dm->dts->Delete();
    // Whichever row First lands on, the database still holds its single row, so neither the memory
    // insert nor the memory delete reached it.
    EXPECT_EQ(Banco(QStringLiteral("SELECT COUNT(*) FROM TbCaixa")).toInt(), 1);
    EXPECT_EQ(dm->dts->RecordCount(), 1);
}

TEST_P(ModeloDatasetTest, ExclusaoRecusadaPeloServidorMantemALinha)
{
    dm->dts->Open();
    Inserir(QStringLiteral("Com abertura"));
    conexao.ExecutarSQL(
        QStringLiteral("INSERT INTO TbCaixaAbertura (IdCaixaAbertura, IdCaixa) VALUES (1, 1)"));
    try {
        // The server refuses the delete because an opening refers to this cash register.
        dm->dts->Delete();
        FAIL();
    } catch (const EErroBancoDados& e) {
        EXPECT_TRUE(e.Mensagem().contains(QLatin1String("FK_TbCaixaAbertura_TbCaixa")))
            << e.Mensagem().toStdString();
    }
    // The row stays in the dataset and no transaction is left open.
    EXPECT_EQ(dm->dts->RecordCount(), 1);
    EXPECT_FALSE(conexao.EmTransacao());
}

TEST_P(ModeloDatasetTest, NextIdDeColunaQueNaoEhCampoDesfazAInclusao)
{
    // This NextId takes its key from a column the dataset has no field for. Post must fail and
    // undo the insert.
    dm->cmdInsert->SetCommandText(
        QStringLiteral("INSERT INTO TbCaixa ( IdCaixa, IdCantina, NomeCaixa ) "
                       "SELECT NEXTID(IdCaixaAbertura, TbCaixaAbertura), :IdCantina, :NomeCaixa"));
    dm->dts->Open();
    dm->dts->Append();
    F("IdCantina")->SetValue(1);
    F("NomeCaixa")->SetValue(QStringLiteral("x"));
    EXPECT_THROW(dm->dts->Post(), EDatabaseError) << "the key column is not a field of the dataset";
    EXPECT_EQ(Banco(QStringLiteral("SELECT COUNT(*) FROM TbCaixa")).toInt(), 0) << "the insert was undone";
    EXPECT_FALSE(conexao.EmTransacao());
    EXPECT_EQ(dm->dts->State(), TDataSetState::dsInsert);
    dm->dts->Cancel();
}

TEST_P(ModeloDatasetTest, DuasEstacoesComNextIdNaoTomamAMesmaChave)
{
    TDmConexao outraEstacao;
    ConectarNoBancoTeste(outraEstacao, *banco);
    QSqlQuery espera(outraEstacao.Database());
    // Both waits are 300 ms, so the blocked insert fails quickly instead of hanging the test.
    ASSERT_TRUE(espera.exec(GetParam() == Motor::PostgreSQL ? QStringLiteral("SET lock_timeout = '300ms'")
                                                            : QStringLiteral("PRAGMA busy_timeout = 300")));
    TDmCaixaTeste segundo(&outraEstacao);
    dm->dts->Open();
    segundo.dts->Open();

    conexao.IniciarTransacao();
    // The first connection holds its uncommitted NextId insert. The second connection's NextId on
    // the same table must wait for it.
    Inserir(QStringLiteral("Primeira estação")); // key 1, not committed yet
    segundo.dts->Append();
    segundo.dts->FieldByName(QStringLiteral("IdCantina"))->SetValue(1);
    segundo.dts->FieldByName(QStringLiteral("NomeCaixa"))->SetValue(QStringLiteral("Segunda estação"));
    segundo.dts->FieldByName(QStringLiteral("StAtivo"))->SetValue(true);
    try {
        segundo.dts->Post();
        FAIL() << "the second workstation must wait for the first one's key";
    } catch (const EErroBancoDados& e) {
        EXPECT_TRUE(e.Mensagem().contains(QLatin1String("Timeout expired"))) << e.Mensagem().toStdString();
    }
    // After the commit, the second insert goes ahead and gets key 2, not the key 1 already taken.
    conexao.ConfirmarTransacao();
    segundo.dts->Post();
    EXPECT_EQ(segundo.dts->FieldByName(QStringLiteral("IdCaixa"))->AsInteger(), 2);
}

TEST_P(ModeloDatasetTest, MensagensDoModelo)
{
    TDmSemRefresh semInterface(&conexao);
    try {
        // The select has no --FILTRO-- marker, so DataModuleCreate refuses it with this message.
        semInterface.DataModuleCreate();
        FAIL();
    } catch (const EKelvora& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Utilize --FILTRO--."));
    }
    try {
        // Asking for automatic refresh on a module without IAutoRefreshOnPost fails, and the
        // message names the module's objectName.
        semInterface.AtivarAutoRefreshOnPost();
        FAIL();
    } catch (const EKelvora& e) {
        EXPECT_EQ(e.Mensagem(),
            QStringLiteral("Para usar o recurso AutoRefreshOnPost, a classe DmSemRefresh "
                           "deve implementar a inteface IAutoRefreshOnPost."));
    }
}

TEST_P(ModeloDatasetTest, CampoHora)
{
    TDataSet d;
    TField* hora = d.AddField(QStringLiteral("HoraInicio"), TFieldType::ftInteger);
    // The field stores minutes as an integer and shows them as hours:minutes. "1:15" is stored as
    // 1 × 60 + 15 = 75.
    hora->OnGetText = &T_DmModeloDataset::CampoHoraGetText;
    hora->OnSetText = &T_DmModeloDataset::CampoHoraSetText;
    d.CreateDataSet();
    d.Append();
    EXPECT_EQ(hora->DisplayText(), QString());
    hora->SetText(QStringLiteral("1:15"));
    EXPECT_EQ(hora->AsInteger(), 75);
    EXPECT_EQ(hora->DisplayText(), QStringLiteral("1:15"));
    // Sixty minutes is out of range. The entry is aborted and the stored value is left alone.
    EXPECT_THROW(hora->SetText(QStringLiteral("0:60")), EAbort);
    EXPECT_EQ(hora->AsInteger(), 75) << "an aborted entry keeps the old value";
    for (const char* vazio : { "", "  :  " }) {
        hora->SetText(QString::fromLatin1(vazio));
        EXPECT_FALSE(hora->IsNull()) << "'" << vazio << "' is read as 0, not stored as null";
        EXPECT_EQ(hora->AsInteger(), 0) << "'" << vazio << "'";
    }
}

TEST_P(ModeloDatasetTest, TextoSoDeBrancosNaoContaComoInformado)
{
    dm->dts->Open();
    dm->dts->Append();
    F("IdCantina")->SetValue(1);
    // A name made only of spaces and tabs counts as not informed, just like a missing one.
    F("NomeCaixa")->SetValue(QStringLiteral("   \t "));
    try {
        dm->dts->Post();
        FAIL() << "a name made of blanks was accepted";
    } catch (const ECampoPreenchimentoInvalido& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("O campo Nome do caixa não foi informado.\r\n"));
    }
    dm->dts->Cancel();
    // The failed Post followed by Cancel leaves nothing in the table.
    EXPECT_EQ(Banco(QStringLiteral("SELECT COUNT(*) FROM TbCaixa")).toInt(), 0);
}

TEST_P(ModeloDatasetTest, AtualizarSemChaveVoltaALinhaPelosValores)
{
    // A module without key fields: the refresh can only recognise the row by its values.
    TDmSemChave semChave(&conexao);
    int id = 0;
    for (const char* nome : { "Alfa", "Beta", "Gama", "Delta" })
        conexao.ExecutarSQL(
            QStringLiteral("INSERT INTO TbCaixa (IdCaixa, IdCantina, NomeCaixa) VALUES (%1, 1, '%2')")
                .arg(++id)
                .arg(QLatin1String(nome)));
    semChave.dts->Open();
    ASSERT_TRUE(semChave.dts->Locate(QStringLiteral("NomeCaixa"), QStringLiteral("Gama")));
    // Ordered by name: Alfa, Beta, Delta, Gama, so Gama is record 4.
    ASSERT_EQ(semChave.dts->RecNo(), 4) << "Alfa, Beta, Delta, Gama";
    const auto nomeAtual = [&] {
        return semChave.dts->FieldByName(QStringLiteral("NomeCaixa"))->AsString();
    };

    // A row before it goes away (another workstation): same row, one place up.
    conexao.ExecutarSQL(QStringLiteral("DELETE FROM TbCaixa WHERE NomeCaixa = 'Alfa'"));
    // Alfa is deleted, so Gama moves to record 3, and the refresh follows it there by its values.
    semChave.Atualizar();
    EXPECT_EQ(nomeAtual(), QStringLiteral("Gama"));
    EXPECT_EQ(semChave.dts->RecNo(), 3);

    // Rows arrive before it.
    conexao.ExecutarSQL(
        QStringLiteral("INSERT INTO TbCaixa (IdCaixa, IdCantina, NomeCaixa) VALUES (10, 1, 'Aa')"));
    conexao.ExecutarSQL(
        QStringLiteral("INSERT INTO TbCaixa (IdCaixa, IdCantina, NomeCaixa) VALUES (11, 1, 'Ab')"));
    // Aa and Ab sort before Beta, so Gama becomes record 5 and the refresh still lands on it.
    semChave.Atualizar();
    EXPECT_EQ(nomeAtual(), QStringLiteral("Gama"));

    // The row itself is gone: the nearest row by position.
    const int antes = semChave.dts->RecNo();
    conexao.ExecutarSQL(QStringLiteral("DELETE FROM TbCaixa WHERE NomeCaixa = 'Gama'"));
    semChave.Atualizar();
    // Gama was record 5 of 5. After it is deleted there are 4 rows, so the cursor stops at record
    // min(5, 4) = 4.
    EXPECT_EQ(semChave.dts->RecNo(), qMin(antes, semChave.dts->RecordCount()));
}

// Runs every ModeloDatasetTest once per engine and names each instance after the engine.
INSTANTIATE_TEST_SUITE_P(Motores, ModeloDatasetTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const auto& info) { return NomeMotor(info.param); });
