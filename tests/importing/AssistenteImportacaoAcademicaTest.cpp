/*
 * Drives the academic import wizard TFrmAssistenteImportacaoAcademica end to end against the real
 * schema, once on SQLite and once on PostgreSQL. The fixture creates the client types, seeds
 * existing clients and generates a 10000-line file in which some lines are deliberately bad.
 * TDialogosRoteiro answers the file and question dialogs in the order they are asked, and reported
 * errors are collected in erros. Each test walks the wizard's pages: page 1 selects and analyses
 * the file, page 2 lists existing and new clients, page 3 picks the client type and the clearing
 * option and imports, and page 4 shows the log. The register is read before and after each run and
 * compared. Further tests cover cancelling mid-import, importing with nothing marked, an empty
 * file and the menu registration.
 */
#include "access/TDmControleAcesso2.h"
#include "data/TADOCommand.h"
#include "data/TADODataSet.h"
#include "data/TTransacao.h"
#include "data/T_DmModeloConexao.h"
#include "importing/GeradorArquivoAcademico.h"
#include "importing/RegistroImportacao.h"
#include "importing/TDmImportacaoAcademica.h"
#include "importing/TFrmAssistenteImportacaoAcademica.h"
#include "support/BancoTeste.h"
#include "support/ConexaoTeste.h"
#include "support/DialogosRoteiro.h"
#include "support/EsquemaTeste.h"
#include "ui/RegistroJanelas.h"
#include "ui/TKelvoDbGrid.h"
#include "ui/T_FrmModeloProgressBar.h"
#include "ui/TratamentoErros.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

namespace G = GeradorArquivoAcademico;

// The file has Linhas lines: clients 1 to Linhas-2, plus two lines that repeat a login.
constexpr int Linhas = 10000;
constexpr int Existentes = 4000; // clients 1..4000 are in the register before the import

// The columns compared between the register and the file.
const QString Colunas = QStringLiteral(
    "Login, NomeCliente, NumeroCartaoPermanente, DataNascimento, Sexo, Email, Fone, Celular, Logradouro, "
    "Complemento, Bairro, Cidade, UF, Cep, CampoAgrupamento1, CampoAgrupamento2, CampoAgrupamento3, "
    "CampoAgrupamento4, CampoAgrupamento5, IdClienteTipo");

/// Bad lines of the generated file, by client number: why each is left out.
bool DataRuim(int n)
{
    // Every 500th client gets an impossible date. In 1 to 9998 that is 19 clients, none of them
    // also a multiple of 777.
    return n % 500 == 0;
}
bool CartaoRuim(int n)
{
    // Every 777th client gets a card number without digits. In 1 to 9998 that is 12 clients.
    return n % 777 == 0;
}
bool Curta(int n)
{
    return n == 1234 || n == 8765;
}
bool Ruim(int n)
{
    // There are 19 + 12 + 2 short lines = 33 bad clients. Together with the two repeated logins,
    // that makes the 35 rejected lines the tests expect.
    return DataRuim(n) || CartaoRuim(n) || Curta(n);
}

class AssistenteImportacaoAcademicaTest : public ::testing::TestWithParam<Motor>
{
protected:
    void SetUp() override
    {
        banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*banco);
        ConectarComEsquemaReal(conexao, *banco);
        DmControleAcesso2 = nullptr;
        // Each reported error's message is collected in erros, which the tests compare against the
        // expected messages.
        DefinirTratadorErros([this](QObject*, std::exception_ptr erro) { erros << MensagemDoErro(erro); });
        ASSERT_TRUE(pasta.isValid());
        // Type 2 is given to every seeded client, so it can be told apart from type 1, which the
        // import assigns to new clients.
        conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbClienteTipo ( IdClienteTipo, NomeClienteTipo, "
                                           "StPermiteSaldoNegativo, ValorMaximoConsumoDiario ) "
                                           "VALUES ( 1, 'Aluno', 0, 0 )"));
        conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbClienteTipo ( IdClienteTipo, NomeClienteTipo, "
                                           "StPermiteSaldoNegativo, ValorMaximoConsumoDiario ) "
                                           "VALUES ( 2, 'Professor', 1, 0 )"));
    }
    void TearDown() override { DefinirTratadorErros(nullptr); }

    /// Clients 1..Quantos with old data, type 2, and one client the file does not hold.
    void CriarClientesExistentes(int Quantos = Existentes)
    {
        // All seeded rows are written in one transaction, which is confirmed after the last
        // insert.
        TTransacao transacao(conexao);
        TADOCommand cliente(nullptr, &conexao);
        // The TbCliente row carries the key "R<id>" and the grouping 'Antigo'. The name and login
        // go in TbClienteNaoIntegrado, whose ChaveCliente equals the id.
        cliente.SetCommandText(QStringLiteral(
            "INSERT INTO TbCliente ( IdCliente, ChaveCliente, IdClienteTipo, CampoAgrupamento1 ) "
            "VALUES ( :IdCliente, :ChaveCliente, 2, 'Antigo' )"));
        TADOCommand dados(nullptr, &conexao);
        dados.SetCommandText(
            QStringLiteral("INSERT INTO TbClienteNaoIntegrado ( ChaveCliente, IdCliente, "
                           "NomeCliente, Login ) VALUES ( :IdCliente, :IdCliente, :Nome, :Login )"));
        const auto inserir = [&](int id, const QString& login) {
            cliente.Parameters().ParamByName(QStringLiteral("IdCliente"))->SetValue(id);
            cliente.Parameters()
                .ParamByName(QStringLiteral("ChaveCliente"))
                ->SetValue(QStringLiteral("R%1").arg(id));
            conexao.ExecutarComando(cliente);
            TParameters& p = dados.Parameters();
            p.ParamByName(QStringLiteral("IdCliente"))->SetValue(id);
            p.ParamByName(QStringLiteral("Nome"))->SetValue(QStringLiteral("Antigo %1").arg(id));
            p.ParamByName(QStringLiteral("Login"))->SetValue(login);
            conexao.ExecutarComando(dados);
        };
        for (int n = 1; n <= Quantos; ++n)
            inserir(n, G::Cliente(n).Login);
        // Client 10001, with login 999999, is not in the file. It shows whether clearing the
        // groupings reaches clients the file does not mention.
        inserir(Linhas + 1, QStringLiteral("999999"));
        transacao.Confirmar();
        // Explicit ids do not advance PostgreSQL serial sequences. Setting them to 10001 makes the
        // next generated value 10002, which is past every seeded id.
        if (GetParam() == Motor::PostgreSQL) {
            // The keys were given here: the server's numbering goes on after them.
            QSqlQuery q(conexao.Database());
            for (const char* sql :
                { "SELECT setval(pg_get_serial_sequence('\"TbCliente\"', 'IdCliente'), %1)",
                    "SELECT setval(pg_get_serial_sequence('\"TbClienteNaoIntegrado\"', 'ChaveCliente'), "
                    "%1)" })
                ASSERT_TRUE(q.exec(QString::fromLatin1(sql).arg(Linhas + 1)));
        }
    }

    /// The generated file: clients 1..Linhas, the bad ones spoilt, and two lines repeating a
    /// login (one existing, one new) at the end.
    QString GerarArquivo(bool Utf8)
    {
        QStringList linhas;
        // Clients 1 to 9998 fill the file in order, so client n is on line n.
        for (int n = 1; n <= Linhas - 2; ++n) {
            TCliente c = G::Cliente(n);
            if (DataRuim(n))
                c.DataNascimento = QStringLiteral("30/02/2010");
            if (CartaoRuim(n))
                c.NumeroCartaoPermanente = QStringLiteral("XX");
            // Short lines are cut to 200 characters, below the 395-character minimum.
            linhas << (Curta(n) ? G::Linha(c).left(200) : G::Linha(c));
        }
        for (int n : { 10, 5001 }) {
            TCliente c = G::Cliente(n);
            c.Nome = QStringLiteral("Repetido %1").arg(n);
            linhas << G::Linha(c);
        }
        const QString caminho
            = pasta.filePath(Utf8 ? QStringLiteral("utf8.txt") : QStringLiteral("cp1252.txt"));
        QFile arquivo(caminho);
        EXPECT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(G::Arquivo(linhas, Utf8));
        return caminho;
    }

    /// Every client of the register: login -> the compared columns as text.
    QMap<QString, QStringList> Registro()
    {
        TADODataSet ds(nullptr, &conexao);
        // The whole register is read through vwCliente, with the columns in the order given by
        // Colunas.
        ds.SetCommandText(QStringLiteral("SELECT ") + Colunas + QStringLiteral(" FROM vwCliente"));
        ds.Open();
        QMap<QString, QStringList> registro;
        for (int linha = 0; linha < ds.RecordCount(); ++linha) {
            QStringList valores;
            for (int c = 0; c < ds.FieldCount(); ++c) {
                const QVariant v = ds.ValorNaLinha(linha, c);
                // Birth dates are turned into dd/MM/yyyy, as written in the file, so rows compare
                // equal with ComoNoArquivo. A null date becomes an empty string.
                if (ds.Fields(c)->FieldName() != QLatin1String("DataNascimento") || v.isNull()) {
                    valores << v.toString();
                    continue;
                }
                // SQLite hands the date back as text.
                QDate data = v.toDateTime().date();
                if (!data.isValid())
                    data = QDate::fromString(v.toString().left(10), Qt::ISODate);
                valores << data.toString(QStringLiteral("dd/MM/yyyy"));
            }
            // Rows are keyed by the first column, Login.
            registro.insert(valores.first(), valores);
        }
        return registro;
    }

    // Builds the expected register row in Colunas order: 14 fixed fields, 5 groupings and the
    // type. Index 14 is therefore CampoAgrupamento1.
    static QStringList ComoNoArquivo(int n, int Tipo)
    {
        const TCliente c = G::Cliente(n);
        QStringList valores { c.Login, c.Nome, c.NumeroCartaoPermanente, c.DataNascimento, c.Sexo, c.Email,
            c.Fone, c.Celular, c.Logradouro, c.Complemento, c.Bairro, c.Cidade, c.UF, c.Cep };
        for (const QString& g : c.CampoAgrupamento)
            valores << g;
        valores << QString::number(Tipo);
        return valores;
    }

    /// The wizard on page 2 after analysing the file (the bad lines accepted).
    std::unique_ptr<TFrmAssistenteImportacaoAcademica> Analisar(
        TDialogosRoteiro& roteiro, const QString& arquivo)
    {
        auto janela = std::make_unique<TFrmAssistenteImportacaoAcademica>(nullptr, &conexao);
        janela->PersistirPosicao = false;
        janela->show();
        // The script answers the file dialog with the path and then answers yes to the question
        // about the rejected lines.
        roteiro.ResponderArquivo(arquivo).ResponderPergunta(true);
        janela->BtnSelecionarArquivo->click();
        janela->BtnProximoEtapa1->click();
        return janela;
    }

    std::unique_ptr<BancoTeste> banco;
    T_DmModeloConexao conexao;
    QTemporaryDir pasta;
    QStringList erros;
};

TEST_P(AssistenteImportacaoAcademicaTest, ArquivoDeDezMilLinhasImportadoComoEstaNoArquivo)
{
    CriarClientesExistentes();
    // SQLite reads the UTF-8 file and PostgreSQL reads the Windows-1252 one. The cancel test swaps
    // the two.
    const bool utf8 = GetParam() == Motor::SQLite; // each engine gets one of the encodings
    const QString arquivo = GerarArquivo(utf8);
    const QMap<QString, QStringList> antes = Registro();
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);

    // The bad lines are listed before anything else; declining leaves the wizard on page 1.
    TFrmAssistenteImportacaoAcademica janela(nullptr, &conexao);
    janela.PersistirPosicao = false;
    janela.show();
    roteiro.ResponderArquivo(arquivo).ResponderPergunta(false);
    janela.BtnSelecionarArquivo->click();
    janela.BtnProximoEtapa1->click();
    // The two calls are the file choice and the question about the rejected lines.
    ASSERT_EQ(roteiro.Chamadas().size(), 2u);
    const QString pergunta = roteiro.Chamadas()[1].Texto;
    // 35 = 33 bad clients plus the 2 repeated logins.
    EXPECT_TRUE(pergunta.startsWith(QStringLiteral("35 de 10000 linhas do arquivo não serão importadas:")))
        << pergunta.toStdString();
    EXPECT_TRUE(
        pergunta.contains(QStringLiteral("Linha 500: data de nascimento inválida (\"30/02/2010\").")));
    EXPECT_TRUE(
        pergunta.contains(QStringLiteral("Linha 777: número do cartão permanente inválido (\"XX\").")));
    EXPECT_TRUE(pergunta.contains(QStringLiteral("Linha 1234: linha com 200 caracteres; o mínimo é 395.")));
    // The question lists 20 reasons and then counts the remaining 35 - 20 = 15 lines.
    EXPECT_TRUE(pergunta.contains(QStringLiteral("... e mais 15 linhas.")));
    EXPECT_EQ(janela.EtapaAtual(), 1);
    // Declining writes nothing to the register.
    EXPECT_EQ(Registro(), antes);

    // Accepted: the good lines are sorted by login into the two lists, all marked.
    roteiro.ResponderPergunta(true);
    janela.BtnProximoEtapa1->click();
    ASSERT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(janela.EtapaAtual(), 2);
    int existentesBons = 0;
    int novosBons = 0;
    for (int n = 1; n <= Linhas - 2; ++n)
        if (!Ruim(n))
            ++(n <= Existentes ? existentesBons : novosBons);
    EXPECT_EQ(janela.LbContagemExistentes->text(),
        QStringLiteral("%1 clientes contidos no arquivo já estão cadastrados no sistema.")
            .arg(existentesBons));
    EXPECT_EQ(janela.LbContagemInexistentes->text(),
        QStringLiteral("%1 clientes contidos no arquivo estão inexistentes no sistema.").arg(novosBons));
    // Every existing client that was accepted starts out marked.
    EXPECT_EQ(janela.KelvoGridExistentes->Marcas().Count(), existentesBons);
    EXPECT_EQ(Registro(), antes);

    // Page 3: new clients as "Aluno", grouping of every client cleared first.
    janela.IrParaEtapa(3);
    janela.CbTipoCliente->setCurrentIndex(janela.CbTipoCliente->findText(QStringLiteral("Aluno")));
    // RbApagar asks for the groupings of existing clients to be cleared before the update.
    janela.RbApagar->setChecked(true);
    janela.findChild<QPushButton*>(QStringLiteral("BtnImportar"))->click();
    ASSERT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(janela.EtapaAtual(), 4);
    const QStringList log = janela.MemoLog->toPlainText().split(QLatin1Char('\n'));
    EXPECT_EQ(log.first(),
        QStringLiteral("Apagando informações de curso, série e turma dos clientes existentes..."));
    EXPECT_EQ(log.last(), QStringLiteral("Processamento finalizado."));
    // The log lists each client as login-name.
    EXPECT_TRUE(log.contains(QStringLiteral("100010-Aluno 10 João Conceição")));

    const QMap<QString, QStringList> depois = Registro();
    for (int n = 1; n <= Linhas - 2; ++n) {
        const QString login = G::Cliente(n).Login;
        SCOPED_TRACE(login.toStdString());
        if (!Ruim(n)) {
            // Existing clients keep their type; new ones take the chosen one.
            ASSERT_EQ(depois.value(login), ComoNoArquivo(n, n <= Existentes ? 2 : 1));
        } else if (n <= Existentes) {
            // A bad existing client keeps its old row, except that CampoAgrupamento1 ('Antigo') is
            // cleared.
            QStringList esperado = antes.value(login);
            esperado[14] = QString(); // the grouping was cleared for every client
            ASSERT_EQ(depois.value(login), esperado);
        } else {
            // Bad lines of new clients are never inserted.
            ASSERT_FALSE(depois.contains(login));
        }
    }
    // Clearing also reaches client 999999, which is not in the file.
    EXPECT_EQ(depois.value(QStringLiteral("999999")).at(14), QString());
    // The total is 4000 seeded clients, plus the extra one, plus the new clients that were
    // accepted.
    EXPECT_EQ(depois.size(), Existentes + 1 + novosBons);
}

TEST_P(AssistenteImportacaoAcademicaTest, CancelarNoMeioDaImportacaoDeixaOBancoComoEstava)
{
    CriarClientesExistentes();
    const QString arquivo = GerarArquivo(GetParam() != Motor::SQLite);
    const QMap<QString, QStringList> antes = Registro();
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    std::unique_ptr<TFrmAssistenteImportacaoAcademica> janela = Analisar(roteiro, arquivo);
    ASSERT_EQ(janela->EtapaAtual(), 2);
    janela->IrParaEtapa(3);
    janela->CbTipoCliente->setCurrentIndex(0);
    janela->RbApagar->setChecked(true);

    // The operator presses "&Cancelar" while the new clients are being inserted.
    auto* cancelar = janela->findChild<QPushButton*>(QStringLiteral("BtnCancelarEtapa4"));
    ASSERT_TRUE(cancelar);
    // The cancel button is clicked from inside valueChanged when the progress reaches 7000, so the
    // click lands while the import is still running.
    QObject::connect(janela->ProgressBarImportacao->ProgressBar, &QProgressBar::valueChanged, cancelar,
        [cancelar](int valor) {
            if (valor == 7000)
                cancelar->click();
        });
    janela->findChild<QPushButton*>(QStringLiteral("BtnImportar"))->click();

    // Cancelling is reported once, through the error handler.
    ASSERT_EQ(erros, QStringList { QStringLiteral("Processamento cancelado pelo usuário.") });
    const QStringList log = janela->MemoLog->toPlainText().split(QLatin1Char('\n'));
    EXPECT_TRUE(log.contains(QStringLiteral("Inserindo novos clientes...")));
    EXPECT_EQ(log.mid(log.size() - 2),
        (QStringList { QStringLiteral("Processamento cancelado pelo usuário."),
            QStringLiteral("Nenhuma alteração foi gravada.") }));
    EXPECT_EQ(
        janela->ProgressBarImportacao->LabelPercentual->text(), QStringLiteral("Processamento cancelado"));
    // After cancelling, the wizard is no longer busy, the transaction is closed and the register
    // equals its earlier snapshot, so the groupings cleared earlier are undone as well.
    EXPECT_FALSE(janela->Ocupado());
    EXPECT_TRUE(janela->ActCancelar->isEnabled());
    EXPECT_FALSE(conexao.EmTransacao());
    EXPECT_EQ(Registro(), antes);
}

TEST_P(AssistenteImportacaoAcademicaTest, NadaMarcadoNadaGravadoMasOAgrupamentoEApagadoQuandoPedido)
{
    // Only clients 1 and 2 exist, plus login 999999. The file holds clients 1, 2 and 3, so client
    // 3 is new.
    CriarClientesExistentes(2);
    QStringList linhas;
    for (int n : { 1, 2, 3 })
        linhas << G::Linha(G::Cliente(n));
    QFile arquivo(pasta.filePath(QStringLiteral("tres.txt")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(G::Arquivo(linhas, true));
    arquivo.close();
    const QMap<QString, QStringList> antes = Registro();

    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    auto janela = std::make_unique<TFrmAssistenteImportacaoAcademica>(nullptr, &conexao);
    janela->show();
    // No question is scripted, because the file has no bad lines.
    roteiro.ResponderArquivo(arquivo.fileName());
    janela->BtnSelecionarArquivo->click();
    janela->BtnProximoEtapa1->click();
    ASSERT_EQ(janela->EtapaAtual(), 2);
    EXPECT_EQ(janela->LbContagemExistentes->text(),
        QStringLiteral("2 clientes contidos no arquivo já estão cadastrados no sistema."));
    EXPECT_EQ(janela->LbContagemInexistentes->text(),
        QStringLiteral("1 cliente contido no arquivo está inexistente no sistema."));
    // Activating each link unmarks every row of its list.
    emit janela->LbDesmarcarExistentes->linkActivated(QStringLiteral("#"));
    emit janela->LbDesmarcarInexistentes->linkActivated(QStringLiteral("#"));
    janela->IrParaEtapa(3);

    // New rows, even unmarked, need a client type.
    janela->findChild<QPushButton*>(QStringLiteral("BtnImportar"))->click();
    EXPECT_EQ(erros,
        QStringList {
            QStringLiteral("Existem clientes a serem inseridos, mas o tipo de cliente não foi informado.") });
    EXPECT_EQ(janela->EtapaAtual(), 3);
    erros.clear();

    janela->CbTipoCliente->setCurrentIndex(0);
    janela->RbApagar->setChecked(true);
    janela->findChild<QPushButton*>(QStringLiteral("BtnImportar"))->click();
    ASSERT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    // With nothing marked, the only change expected is CampoAgrupamento1 cleared for every client,
    // including 999999.
    QMap<QString, QStringList> esperado = antes;
    for (QStringList& cliente : esperado)
        cliente[14] = QString();
    EXPECT_EQ(Registro(), esperado);
    // Each step still logs its start and "Concluído.", followed by a blank line.
    EXPECT_EQ(janela->MemoLog->toPlainText().split(QLatin1Char('\n')),
        (QStringList {
            QStringLiteral("Apagando informações de curso, série e turma dos clientes existentes..."),
            QStringLiteral("Concluído."), QString(),
            QStringLiteral("Atualizando dados dos clientes existentes..."), QStringLiteral("Concluído."),
            QString(), QStringLiteral("Inserindo novos clientes..."), QStringLiteral("Concluído."), QString(),
            QStringLiteral("Processamento finalizado.") }));
}

TEST_P(AssistenteImportacaoAcademicaTest, ArquivoVazioFicaNaPrimeiraEtapa)
{
    QFile arquivo(pasta.filePath(QStringLiteral("vazio.txt")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    TFrmAssistenteImportacaoAcademica janela(nullptr, &conexao);
    roteiro.ResponderArquivo(arquivo.fileName());
    janela.BtnSelecionarArquivo->click();
    janela.BtnProximoEtapa1->click();
    // An empty file is reported as an error, and the wizard does not leave page 1.
    EXPECT_EQ(erros, QStringList { QStringLiteral("O arquivo selecionado está vazio.") });
    EXPECT_EQ(janela.EtapaAtual(), 1);
    EXPECT_FALSE(janela.Ocupado());
}

// Each instantiation is named after its database engine.
INSTANTIATE_TEST_SUITE_P(Motores, AssistenteImportacaoAcademicaTest,
    ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const ::testing::TestParamInfo<Motor>& info) { return NomeMotor(info.param); });

TEST(RegistroImportacaoTest, OMenuAbreOAssistente)
{
    // The registration maps the menu action's name to the wizard class. Limpar then empties the
    // registry so later tests start without it.
    RegistrarImportacao();
    const RegistroJanelas::TJanelaRegistrada janela
        = RegistroJanelas::Janela(QStringLiteral("actUtilitariosImportacaoDadosCliente"));
    ASSERT_TRUE(janela);
    EXPECT_EQ(janela.Classe, &TFrmAssistenteImportacaoAcademica::staticMetaObject);
    RegistroJanelas::Limpar();
}

} // namespace
