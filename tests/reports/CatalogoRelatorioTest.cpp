/*
 * Tests the report catalogue against a sale recorded in SetUp: fixed reports and their PDF export,
 * the file cache of report templates, saving, backing up and deleting reports, refusals on model
 * reports, links to functionalities, and cash and consumption receipts reaching the catalogue when
 * the ImpressoraMatricial setting is 0. SetUp installs the fixture's connection and access control
 * as globals and replaces the modal runner, so each report preview is captured in previas instead
 * of being shown. TearDown clears those globals and the registrations the last test makes, so no
 * hook reaches the next test.
 */
#include "access/TDmControleAcesso2.h"
#include "cash/RelatorioCaixa.h"
#include "cash/TDmCaixaAbertura.h"
#include "cash/TDmCaixaLancamento.h"
#include "cash/TDmCaixaMovimentacao.h"
#include "counter/TDmLancamentoConsumo.h"
#include "counter/TDmLancamentoConsumoItem.h"
#include "counter/TDmLancamentoCredito.h"
#include "data/TDmConexao.h"
#include "data/TField.h"
#include "reports/RegistroRelatorios.h"
#include "reports/TDmRelatorioGeral.h"
#include "reports/engine/ErroRelatorio.h"
#include "reports/engine/ExportacaoRelatorio.h"
#include "reports/engine/TFrmVisualizacaoRelatorio.h"
#include "support/BancoTeste.h"
#include "support/EscolaTeste.h"
#include "support/EsquemaTeste.h"
#include "support/JanelasRoteiro.h"
#include "ui/ExecucaoModal.h"
#include "util/Excecoes.h"
#include "util/TaluIni.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPair>
#include <gtest/gtest.h>

#include <memory>

namespace {

using EscolaTeste::R;

/// A school with one direct sale at register 1: Suco 2 x 4,50 and Lanche 1 x 7,25 (16,25 with
/// a discount of 1,25: 15,00), paid 10,00 in cash and 5,00 by card.
class CatalogoRelatorioTest : public ::testing::TestWithParam<Motor>
{
protected:
    // The globals are set before EscolaTeste::Criar and the module calls, which use them.
    void SetUp() override
    {
        banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*banco);
        ConectarComEsquemaReal(conexao, *banco);
        DmConexao = &conexao;
        DmControleAcesso2 = &acesso;
        acesso.Operador.IdUsuario = EscolaTeste::Ana;
        acesso.Operador.Login = QStringLiteral("ana");
        EscolaTeste::Criar(conexao);
        // Every report window is answered here: its prepared report is kept for the checks.
        DefinirExecutorModal([this](QDialog& janela) {
            if (auto* previa = qobject_cast<TFrmVisualizacaoRelatorio*>(&janela))
                previas << previa->Relatorio();
            return 0;
        });
        TDmCaixaAbertura aberturas(nullptr, &conexao);
        // Opens register 1. The opening's id is then read as the largest one, because it is the
        // only opening the school has.
        aberturas.AbrirCaixa(1, 0);
        abertura
            = conexao.ObterValor(QStringLiteral("SELECT MAX(IdCaixaAbertura) FROM TbCaixaAbertura")).toInt();
        TDmCaixaMovimentacao movimentacao(nullptr, &conexao);
        TDmLancamentoConsumo consumo(nullptr, &conexao);
        TDmLancamentoConsumoItem itens(nullptr, &conexao);
        TDmLancamentoCredito credito(nullptr, &conexao);
        TDmCaixaLancamento lancamento(nullptr, &conexao);
        // The movement, consumption, items and receipts are committed together. 2 x 4,50 + 1 x
        // 7,25 = 16,25, less 1,25 gives 15,00, which the receipts of 10,00 and 5,00 match.
        conexao.IniciarTransacao();
        idMovimentacao = movimentacao.GravarMovimentacao(abertura);
        idConsumo = consumo.InserirLancamentoConsumo(
            1, EscolaTeste::Ana, EscolaTeste::ContaVendaDireta, 0, idMovimentacao, R("1.25"));
        itens.InserirItem(idConsumo, 1, R("2"), R("4.5"));
        itens.InserirItem(idConsumo, 2, R("1"), R("7.25"));
        lancamento.GravarTipoRecebimento(
            idMovimentacao, QStringLiteral("DIN"), QStringLiteral("REC"), R("10"));
        lancamento.GravarTipoRecebimento(
            idMovimentacao, QStringLiteral("CAR"), QStringLiteral("REC"), R("5"));
        conexao.ConfirmarTransacao();
    }

    // The fixture's connection and access object are destroyed after this, so the globals and
    // hooks must stop referring to them first.
    void TearDown() override
    {
        DefinirExecutorModal(nullptr);
        RelatorioCaixa::Registrar({});
        TDmLancamentoConsumo::RegistrarImpressoraRelatorio({});
        DmControleAcesso2 = nullptr;
        DmConexao = nullptr;
    }

    /// The text of the last report shown.
    QString TextoUltimo() const
    {
        return previas.isEmpty() ? QString() : ExportacaoRelatorio::TextoSimples(previas.last());
    }

    // Returns an empty string when the action does not throw, so a comparison with an expected
    // refusal fails if the action succeeds. Exceptions other than EKelvora pass through.
    QString Mensagem(const std::function<void()>& acao)
    {
        try {
            acao();
        } catch (const EKelvora& e) {
            return e.Mensagem();
        }
        return {};
    }

    TPastaKelvoraTemporaria pasta;
    std::unique_ptr<BancoTeste> banco;
    TDmConexao conexao;
    // Constructed from conexao, which is declared before it and so already exists.
    TDmControleAcesso2 acesso { nullptr, &conexao };
    QList<TRelatorioPreparado> previas;
    int abertura = 0;
    int idMovimentacao = 0;
    int idConsumo = 0;
};

// Each fixed report runs by its code with its parameters, must produce exactly one preview whose
// plain text holds the expected values, and is then exported to a PDF checked by its header.
TEST_P(CatalogoRelatorioTest, RelatoriosFixosMostramOsValores)
{
    struct TCaso
    {
        const char* Codigo;
        QList<QPair<QString, QVariant>> Parametros;
        QStringList Esperados;
    };
    const QList<TCaso> casos = {
        { "ComprovanteDeConsumo", { { QStringLiteral("IdLancamentoConsumo"), idConsumo } },
            { QStringLiteral("COMPROVANTE DE CONSUMO"), QStringLiteral("Central"), QStringLiteral("Suco"),
                QStringLiteral("9,00"), QStringLiteral("7,25"), QStringLiteral("Total 16,25"),
                QStringLiteral("Desconto 1,25"), QStringLiteral("Total geral 15,00") } },
        { "ComprovanteDeCaixa", { { QStringLiteral("IdCaixaMovimentacao"), idMovimentacao } },
            { QStringLiteral("COMPROVANTE DE CAIXA"), QStringLiteral("Caixa: Caixa 1"),
                QStringLiteral("Lanche"), QStringLiteral("Total 16,25"), QStringLiteral("10,00"),
                QStringLiteral("5,00"), QStringLiteral("Total do caixa 15,00") } },
        { "RelacaoMovimentacaoAberturaCaixa",
            { { QStringLiteral("IdCaixa"), 1 }, { QStringLiteral("IdCaixaAbertura"), abertura },
                { QStringLiteral("DateEditDataInicio"), QDate::currentDate() },
                { QStringLiteral("DateEditDataFinal"), QDate::currentDate() } },
            { QStringLiteral("Caixa: Caixa 1"), QStringLiteral("10,00"), QStringLiteral("5,00"),
                QStringLiteral("Saldos por tipo de recebimento") } },
    };
    const QDir saida(QDir::tempPath());
    for (const TCaso& caso : casos) {
        TLista parametros;
        for (const auto& [nome, valor] : caso.Parametros)
            parametros.Add(nome, valor);
        const qsizetype antes = previas.size();
        TDmRelatorioGeral relatorios(nullptr, &conexao);
        relatorios.Executar(QString::fromLatin1(caso.Codigo), parametros);
        ASSERT_EQ(previas.size(), antes + 1) << caso.Codigo;
        const QString texto = TextoUltimo();
        for (const QString& esperado : caso.Esperados)
            EXPECT_TRUE(texto.contains(esperado)) << caso.Codigo << ": " << esperado.toStdString() << "\n"
                                                  << texto.toStdString();
        // The engine is part of the file name, so the SQLite and PostgreSQL runs do not overwrite
        // each other's PDF.
        const QString pdf = saida.filePath(
            QStringLiteral("kelvora-%1-%2.pdf")
                .arg(QString::fromLatin1(caso.Codigo), QString::fromStdString(NomeMotor(GetParam()))));
        ExportacaoRelatorio::ExportarPdf(previas.last(), pdf);
        QFile arquivo(pdf);
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        EXPECT_TRUE(arquivo.read(5) == "%PDF-") << caso.Codigo;
    }
}

// The first run writes the template from the database to the cache file, byte for byte. Later runs
// use that file as long as the stored template is unchanged.
TEST_P(CatalogoRelatorioTest, CacheServeEnquantoOModeloNaoMuda)
{
    TDmRelatorioGeral relatorios(nullptr, &conexao);
    TLista p;
    p.Add(QStringLiteral("IdLancamentoConsumo"), idConsumo);
    const QString cache = relatorios.ArquivoCache(QStringLiteral("ComprovanteDeConsumo"));
    EXPECT_FALSE(QFileInfo::exists(cache));
    relatorios.Executar(QStringLiteral("ComprovanteDeConsumo"), p);
    ASSERT_TRUE(QFileInfo::exists(cache));
    const auto descritor = relatorios.ObterDescritor(QStringLiteral("ComprovanteDeConsumo"), true);
    QFile arquivo(cache);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll(), descritor->Conteudo);
    arquivo.close();

    // A hit runs the cached bytes: spoil them (same size, same time) and the run says so.
    const QDateTime tempo = QFileInfo(cache).lastModified();
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(QByteArray(descritor->Conteudo.size(), 'x'));
    arquivo.flush();
    arquivo.setFileTime(tempo, QFileDevice::FileModificationTime);
    arquivo.close();
    // The report cannot load the spoilt bytes, and the error names the report.
    const QString erro = Mensagem([&] { relatorios.Executar(QStringLiteral("ComprovanteDeConsumo"), p); });
    EXPECT_TRUE(erro.contains(QStringLiteral("Comprovante de consumo"))) << erro.toStdString();

    // A template saved again (even at the same size) is read from the database once more.
    acesso.Operador.Login = QStringLiteral("zelador");
    auto novo = relatorios.ObterDescritor(QStringLiteral("ComprovanteDeConsumo"), true);
    novo->Conteudo.replace("COMPROVANTE DE CONSUMO", "Comprovante De Consumo");
    relatorios.GravarRelatorio(*novo, false);
    QFile::remove(cache); // the same second as the spoilt copy's time cannot be told apart
    const qsizetype antes = previas.size();
    relatorios.Executar(QStringLiteral("ComprovanteDeConsumo"), p);
    ASSERT_EQ(previas.size(), antes + 1);
    EXPECT_TRUE(TextoUltimo().contains(QStringLiteral("Comprovante De Consumo")));
}

// Saving a new report lets the server assign its code. Saving again updates the same row. Each
// version is also written to the backup folder under the report's name, with "/" turned into "_".
TEST_P(CatalogoRelatorioTest, BackupsModelosEVinculos)
{
    TDmRelatorioGeral relatorios(nullptr, &conexao);
    const int entregues = EscolaTeste::Contar(conexao, QStringLiteral("TbRelatorio"));
    TRelatorioGeral novo;
    novo.NomeRelatorio = QStringLiteral("Lista 1/2");
    novo.Formato = QStringLiteral("FR3");
    novo.Modulo = QStringLiteral("CAN");
    novo.Conteudo = relatorios.ObterDescritor(QStringLiteral("ComprovanteDeCaixa"), true)->Conteudo;
    relatorios.GravarRelatorio(novo, true);
    // The server named it; a second save updates that row and keeps the first version.
    ASSERT_FALSE(novo.CdRelatorio.trimmed().isEmpty());
    const QByteArray primeiro = novo.Conteudo;
    novo.Conteudo += "\n";
    relatorios.GravarRelatorio(novo, false);
    EXPECT_EQ(EscolaTeste::Contar(conexao, QStringLiteral("TbRelatorio")), entregues + 1);
    relatorios.ExcluirRelatorio(novo.CdRelatorio);
    EXPECT_EQ(EscolaTeste::Contar(conexao, QStringLiteral("TbRelatorio")), entregues);
    // Two backup files, one holding the first content and one the content with the added newline.
    const QFileInfoList backups
        = QDir(relatorios.PastaBackup()).entryInfoList({ QStringLiteral("Lista 1_2 - *.fr3") }, QDir::Files);
    ASSERT_EQ(backups.size(), 2);
    QList<QByteArray> conteudos;
    for (const QFileInfo& f : backups) {
        QFile a(f.filePath());
        ASSERT_TRUE(a.open(QIODevice::ReadOnly));
        conteudos << a.readAll();
    }
    EXPECT_TRUE(conteudos.contains(primeiro));
    EXPECT_TRUE(conteudos.contains(novo.Conteudo));

    // Model reports: refused for anyone but the administrator, before any backup is written.
    const struct
    {
        std::function<void()> Acao;
        QString Mensagem;
    } recusas[] = {
        { [&] { relatorios.ExcluirRelatorio(QStringLiteral("ComprovanteDeCaixa")); },
            QStringLiteral("Não é permitido excluir relatório modelo.") },
        { [&] { relatorios.AlterarDados(QStringLiteral("ComprovanteDeCaixa"), novo); },
            QStringLiteral("Este relatório é modelo e por isto não pode ter seus dados alterados.") },
        { [&] { relatorios.Executar(QStringLiteral("NaoExiste")); },
            QStringLiteral("Relatório não encontrado no banco de dados.") },
    };
    for (const auto& r : recusas)
        EXPECT_EQ(Mensagem(r.Acao), r.Mensagem);
    EXPECT_EQ(EscolaTeste::Contar(conexao, QStringLiteral("TbRelatorio")), entregues);

    // Links: the report menu of a functionality lists only what is linked to it.
    conexao.ExecutarSQL(
        QStringLiteral("INSERT INTO TbRelatorioFuncionalidade (IdRelatorio, IdFuncionalidade) "
                       "SELECT IdRelatorio, 24 FROM TbRelatorio WHERE CdRelatorio = "
                       "'RelacaoMovimentacaoAberturaCaixa'"));
    for (const auto& [funcionalidade, esperado] : QList<QPair<int, int>> { { 24, 1 }, { 31, 0 } }) {
        // The search is closed before it is filtered again, so the new functionality applies when
        // it reopens.
        relatorios.dtsPesquisa->Close();
        relatorios.PesquisarPorFuncionalidade(funcionalidade);
        relatorios.dtsPesquisa->Open();
        EXPECT_EQ(relatorios.dtsPesquisa->RecordCount(), esperado) << funcionalidade;
    }
}

// With the ImpressoraMatricial setting at 0 and the reports registered, both the cash receipt and
// the consumption receipt are expected to open as catalogue previews. TearDown removes the
// registrations made here.
TEST_P(CatalogoRelatorioTest, SemMatricialOsComprovantesVaoAoCatalogo)
{
    GravarInteiroIni(QStringLiteral("ImpressoraMatricial"), QStringLiteral("Matricial"), 0);
    RegistrarRelatorios();
    TLista p;
    p.Add(QStringLiteral("IdCaixaMovimentacao"), idMovimentacao);
    RelatorioCaixa::Executar(QStringLiteral("ComprovanteDeCaixa"), p);
    ASSERT_EQ(previas.size(), 1);
    EXPECT_TRUE(TextoUltimo().contains(QStringLiteral("COMPROVANTE DE CAIXA")));

    TDmLancamentoConsumo consumo(nullptr, &conexao);
    consumo.FiltrarLancamentoConsumo(idConsumo);
    consumo.dts->Open();
    consumo.ImprimirComprovante();
    ASSERT_EQ(previas.size(), 2);
    EXPECT_TRUE(TextoUltimo().contains(QStringLiteral("Total geral 15,00")));
}

// Each test runs against SQLite and PostgreSQL and is named after its engine.
INSTANTIATE_TEST_SUITE_P(Motores, CatalogoRelatorioTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const auto& info) { return NomeMotor(info.param); });

} // namespace
