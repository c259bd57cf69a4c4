/*
 * Drives the cash control window TFrmCaixa, its adjustment dialog and its receipt dialog through
 * actions, function keys and scripted dialogs on both engines. SetUp points the global connection
 * and access control at fixture members, grants rights, and calls RegistrarCaixa. It also sends
 * handled errors and report requests into string lists instead of showing them. Message boxes are
 * answered by TDialogosRoteiro, and modal dialogs run the script stored in `modal.Roteiro`. Each
 * test then compares what the window shows with the postings in the database, and TearDown removes
 * every registration SetUp or start-up made.
 */
#include "access/TDmControleAcesso2.h"
#include "cash/RegistroCaixa.h"
#include "cash/RelatorioCaixa.h"
#include "cash/TDmCaixaAbertura.h"
#include "cash/TDmCaixaLancamento.h"
#include "cash/TDmCaixaMovimentacao.h"
#include "cash/TFrmCaixa.h"
#include "cash/TFrmCaixaAjusteSaldo.h"
#include "cash/TFrmCaixaComprovante.h"
#include "counter/TDmLancamentoConsumo.h"
#include "data/Funcionalidades.h"
#include "data/TDataSet.h"
#include "data/TDmConexao.h"
#include "data/TField.h"
#include "data/TLista.h"
#include "data/T_DmModeloConexao.h"
#include "registers/TDmCaixa.h"
#include "support/BancoTeste.h"
#include "support/ConexaoTeste.h"
#include "support/ControleAcessoTeste.h"
#include "support/DialogosRoteiro.h"
#include "support/EsquemaTeste.h"
#include "support/JanelasRoteiro.h"
#include "ui/ControlesDados.h"
#include "ui/RegistroJanelas.h"
#include "ui/TCalcEdit.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "ui/TratamentoErros.h"
#include "util/Money.h"
#include "util/Pastas.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

// The cash control window driven as a cashier drives it, on both engines: a day at one
// register with a sale, a withdrawal, a transfer, an adjustment, a reversal and the closing.

namespace {

// Ana's id is the same as the seeded user and the #TempTable row, so the window's operator and the
// procedures' acting user agree.
constexpr int Ana = 5;

Money R(const char* texto)
{
    return *Money::DeTextoSql(QString::fromLatin1(texto));
}

class CaixaTelaTest : public ::testing::TestWithParam<Motor>
{
protected:
    // The globals DmConexao and DmControleAcesso2 must be set before any window is built, since
    // windows created later use them.
    void SetUp() override
    {
        banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*banco);
        ConectarComEsquemaReal(conexao, *banco);
        DmConexao = &conexao;
        DmControleAcesso2 = &acesso;
        acesso.Operador.IdUsuario = Ana;
        acesso.Operador.NomeUsuario = QStringLiteral("Ana");
        // Access type 2 on each cash functionality; Direitos replaces the whole list, so tests
        // narrow it by calling it again.
        Direitos({ { Funcionalidade::Caixa, 2 }, { Funcionalidade::CaixaSupervisor, 2 },
            { Funcionalidade::CaixaAjustarSaldo, 2 }, { Funcionalidade::CaixaRetirada, 2 },
            { Funcionalidade::CaixaTransferencia, 2 }, { Funcionalidade::Caixas, 2 } });
        // Errors the window would show go into `erros` instead, so tests compare their text and
        // can require that none occurred.
        DefinirTratadorErros([this](QObject*, std::exception_ptr erro) { erros << MensagemDoErro(erro); });
        RegistrarCaixa();
        // Report printing is replaced by one string per request in the form "name: key=value,...",
        // for example "ComprovanteDeCaixa: IdCaixaMovimentacao=12".
        RelatorioCaixa::Registrar([this](const QString& nome, const TLista& p) {
            QStringList itens;
            for (int i = 0; i < p.Count(); ++i)
                itens << p.getNome(i) + QLatin1Char('=') + p.Value(i).toString();
            relatorios << nome + QStringLiteral(": ") + itens.join(QLatin1Char(','));
        });
        for (const char* sql :
            {
                "INSERT INTO TbUsuario (IdUsuario, Login, Senha, NomeUsuario) VALUES (5, 'ana', 'x', 'Ana')",
                // The database knows her as a cash supervisor: the reversal's authoriser.
                "INSERT INTO TbGrupo (IdGrupo, NomeGrupo) VALUES (1, 'Supervisores')",
                "INSERT INTO TbUsuarioGrupo (IdUsuario, IdGrupo) VALUES (5, 1)",
                "INSERT INTO TbFuncionalidadeGrupo (IdGrupo, IdFuncionalidade, TipoAcesso) VALUES (1, 24, 2)",
                "INSERT INTO TbCantina (IdCantina, NomeCantina, StAtivo) VALUES (1, 'Central', 1)",
                "INSERT INTO TbCaixa (IdCaixa, IdCantina, NomeCaixa, StAtivo) VALUES (1, 1, 'Caixa 1', 1)",
                "INSERT INTO TbCaixaTipoRecebimento (CdTipoRecebimento, NomeTipoRecebimento, StAtivo) "
                "VALUES ('CAR', 'Cartão', 1)",
            })
            conexao.ExecutarSQL(QString::fromUtf8(sql));
        // The procedures take the acting user from the connection, as the login leaves it.
        conexao.ExecutarSQL(
            QStringLiteral("DELETE #TempTable\r\nINSERT INTO #TempTable ( IdUsuario ) VALUES ( 5 )"));
    }
    void TearDown() override
    {
        // What start-up's registration installed must not reach the other tests.
        RelatorioCaixa::Registrar({});
        TDmCaixaMovimentacao::RegistrarImpressoraComprovante({});
        TDmCaixaMovimentacao::RegistrarAutorizador({});
        TDmLancamentoConsumo::RegistrarImpressoraMatricial({});
        RegistroJanelas::Limpar();
        DefinirTratadorErros(nullptr);
        DmConexao = nullptr;
    }

    // Replaces all of the operator's permissions; an empty list leaves none.
    void Direitos(const QList<QPair<int, int>>& direitos)
    {
        acesso.Operador.Permissoes.clear();
        for (const auto& [f, tipo] : direitos)
            acesso.Operador.Permissoes.append(TPermissaoAcesso { f, tipo });
    }
    // Position persistence is turned off, and the window is shown and made the active window so
    // that key clicks sent to it reach its shortcuts.
    std::unique_ptr<TFrmCaixa> AbrirJanela()
    {
        auto janela = std::make_unique<TFrmCaixa>(nullptr, &conexao);
        janela->PersistirPosicao = false;
        janela->show();
        QApplication::setActiveWindow(janela.get());
        return janela;
    }
    /// A sale as the counter writes it: one movement, a posting per payment type.
    int Vender(int idAbertura, const char* dinheiro, const char* cheque)
    {
        TDmCaixaMovimentacao movimentacoes(nullptr, &conexao);
        TDmCaixaLancamento lancamentos(nullptr, &conexao);
        conexao.IniciarTransacao();
        const int id = movimentacoes.GravarMovimentacao(idAbertura, QStringLiteral("venda"));
        lancamentos.GravarTipoRecebimento(id, QStringLiteral("DIN"), QStringLiteral("REC"), R(dinheiro));
        lancamentos.GravarTipoRecebimento(id, QStringLiteral("CHQ"), QStringLiteral("REC"), R(cheque),
            QStringLiteral("001"), QStringLiteral("123456"), QStringLiteral("A"),
            QDate(2026, 4, 10).startOfDay(), QStringLiteral("Rui Dias"), QStringLiteral("5555"),
            QStringLiteral("529.982.247-25"));
        conexao.ConfirmarTransacao();
        return id;
    }
    Money SomaLancamentos(int idAbertura, const QString& tipo)
    {
        return Money::DeVariant(conexao.ObterValor(
            QStringLiteral("SELECT ISNULL(SUM(cl.Valor), 0) FROM TbCaixaLancamento cl INNER JOIN "
                           "TbCaixaMovimentacao cm ON cm.IdCaixaMovimentacao = cl.IdCaixaMovimentacao WHERE "
                           "cm.IdCaixaAbertura = %1 AND cl.CdTipoRecebimento = '%2'")
                .arg(idAbertura)
                .arg(tipo)));
    }
    /// The balance rows the window shows, by payment type.
    static QHash<QString, Money> SaldosMostrados(TFrmCaixa& janela, const char* coluna)
    {
        QHash<QString, Money> saldos;
        TDataSet& s = *janela.DmCaixaAbertura->dtsAberturaSaldo;
        for (s.First(); !s.Eof(); s.Next())
            saldos.insert(s.FieldByName(QStringLiteral("CdTipoRecebimento"))->AsString().trimmed(),
                s.FieldByName(QString::fromLatin1(coluna))->AsMoney());
        return saldos;
    }
    // Moves the balance cursor to a payment type; the toolbar's adjustment, withdrawal and
    // transfer actions follow the selected row.
    static void SelecionarSaldo(TFrmCaixa& janela, const char* tipo)
    {
        ASSERT_TRUE(janela.DmCaixaAbertura->dtsAberturaSaldo->Locate(
            QStringLiteral("CdTipoRecebimento"), QString::fromLatin1(tipo)));
    }
    /// The adjustment dialog's script: the destination (when given), the value, the observation.
    void Ajuste(const char* valor, const char* observacao, const char* destino = nullptr)
    {
        modal.Roteiro = [=, this](QDialog& d) {
            auto* dialogo = qobject_cast<TFrmCaixaAjusteSaldo*>(&d);
            ASSERT_NE(dialogo, nullptr);
            titulos << dialogo->windowTitle() + QStringLiteral(" / ") + dialogo->LabelValor->text();
            if (destino) {
                const int i = dialogo->ComboTipoRecebimentoDestino->findData(QString::fromLatin1(destino));
                ASSERT_GE(i, 0);
                dialogo->ComboTipoRecebimentoDestino->setCurrentIndex(i);
            }
            dialogo->RxCalcEditValor->SetValue(R(valor));
            dialogo->MemoObservacao->setPlainText(QString::fromUtf8(observacao));
            dialogo->BtConfirmar->click();
        };
    }
    // Returns the receipt as text from "Teste de impressão.txt" in the application folder, or an
    // empty string when the file cannot be opened.
    QString Recibo() const
    {
        QFile f(QDir(PastaAplicacao()).filePath(QStringLiteral("Teste de impressão.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    /// Whether the row of the movement grid shows red text.
    static bool LinhaVermelha(QTableView* grade, int linha)
    {
        const QImage imagem = grade->viewport()->grab().toImage();
        const QRect area = grade->visualRect(grade->model()->index(linha, 0))
                               .united(grade->visualRect(grade->model()->index(linha, 1)));
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = imagem.pixelColor(x * imagem.width() / grade->viewport()->width(),
                    y * imagem.height() / grade->viewport()->height());
                if (c.red() > 180 && c.green() < 90 && c.blue() < 90)
                    return true;
            }
        return false;
    }

    std::unique_ptr<BancoTeste> banco;
    TDmConexao conexao;
    TDmControleAcesso2 acesso;
    TGuardaControleAcesso guardaAcesso;
    TPastaKelvoraTemporaria pasta;
    TExecutorModalRoteiro modal;
    // Filled by the error handler, by the report hook and by the adjustment scripts, in that order
    // of fields.
    QStringList erros;
    QStringList relatorios;
    QStringList titulos;
};

} // namespace

TEST_P(CaixaTelaTest, UmDiaNoCaixa)
{
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    auto janela = AbrirJanela();
    T_FrmModeloCadastroToolbar* t1 = janela->ToolbarAberturaFechamento;
    // The seeded register is the only one listed; before opening, the first action opens it and
    // withdrawal is disabled.
    ASSERT_EQ(janela->DmCaixa->dts->RecordCount(), 1);
    EXPECT_EQ(t1->actCustom1->text(), QStringLiteral("F2-Abrir caixa"));
    EXPECT_TRUE(t1->actCustom1->isEnabled());
    EXPECT_FALSE(t1->actCustom4->isEnabled());

    // Opening, by its function key.
    roteiro.ResponderPergunta(true);
    QTest::keyClick(janela.get(), Qt::Key_F2);
    EXPECT_EQ(roteiro.Chamadas().back().Texto, QStringLiteral("Confirma a abertura do caixa Caixa 1?"));
    EXPECT_EQ(roteiro.Chamadas().back().Titulo, QStringLiteral("ATENÇÃO"));
    // After opening, the same action becomes the close command with F5.
    EXPECT_EQ(t1->actCustom1->text(), QStringLiteral("F5-Fechar caixa"));
    EXPECT_EQ(janela->EditDataHoraFechamento->text(), QStringLiteral("(Caixa aberto)"));
    const int abertura = janela->DmCaixa->dts->FieldByName(QStringLiteral("IdCaixaAbertura"))->AsInteger();
    ASSERT_GT(abertura, 0);

    const int venda = Vender(abertura, "100.00", "50.00");
    // The sale is written outside the window, so the window is refreshed before its balances are
    // read.
    t1->actAtualizar->trigger();
    SelecionarSaldo(*janela, "CHQ");
    EXPECT_FALSE(t1->actCustom3->isEnabled()) << "no adjustment of cheques";
    EXPECT_FALSE(t1->actCustom5->isEnabled()) << "no transfer of cheques";
    EXPECT_TRUE(t1->actCustom4->isEnabled()) << "a cheque balance may be withdrawn";

    SelecionarSaldo(*janela, "DIN");
    // A cash withdrawal of 30 brings cash from 100 to 70, and its receipt is written to the print
    // file.
    Ajuste("30.00", "sangria");
    t1->actCustom4->trigger();
    EXPECT_TRUE(Recibo().contains(QStringLiteral("Retirada Dinheiro"))) << Recibo().toStdString();

    SelecionarSaldo(*janela, "DIN");
    // A transfer of 20 to card leaves 50 in cash and 20 on card.
    Ajuste("20.00", "para o cartão", "CAR");
    t1->actCustom5->trigger();
    EXPECT_TRUE(Recibo().contains(QStringLiteral("Transferencia"))) << Recibo().toStdString();

    // A zero adjustment is refused and the dialog stays; a negative one is accepted.
    SelecionarSaldo(*janela, "DIN");
    // The first confirm is refused with a message box, answered with its first button; the dialog
    // stays open for the second attempt with -5.
    roteiro.ResponderBotao(0);
    modal.Roteiro = [this](QDialog& d) {
        auto* dialogo = qobject_cast<TFrmCaixaAjusteSaldo*>(&d);
        ASSERT_NE(dialogo, nullptr);
        titulos << dialogo->windowTitle() + QStringLiteral(" / ") + dialogo->LabelValor->text();
        dialogo->BtConfirmar->click();
        EXPECT_TRUE(dialogo->isVisible());
        dialogo->RxCalcEditValor->SetValue(R("-5.00"));
        dialogo->BtConfirmar->click();
    };
    t1->actCustom3->trigger();
    EXPECT_EQ(roteiro.Chamadas().back().Texto, QStringLiteral("É necessário informar o valor."));
    // One title per dialog, in the order they opened: withdrawal, transfer, adjustment.
    EXPECT_EQ(titulos,
        (QStringList { QStringLiteral("Retirada / Valor a ser retirado"),
            QStringLiteral("Transferência / Valor a ser transferido"),
            QStringLiteral("Ajuste de saldo / Valor a ser adicionado") }));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();

    // The balances shown are the sums of the postings.
    const QHash<QString, Money> atuais = SaldosMostrados(*janela, "SaldoAtual");
    Money total;
    for (auto i = atuais.cbegin(); i != atuais.cend(); ++i) {
        EXPECT_EQ(i.value(), SomaLancamentos(abertura, i.key())) << i.key().toStdString();
        total += i.value();
    }
    EXPECT_EQ(atuais.value(QStringLiteral("DIN")), R("45.00"));
    EXPECT_EQ(atuais.value(QStringLiteral("CAR")), R("20.00"));
    EXPECT_EQ(atuais.value(QStringLiteral("CHQ")), R("50.00"));
    EXPECT_EQ(janela->RxCalcEditSaldoAtual->Value(), total);
    EXPECT_EQ(janela->RxCalcEditSaldoInicial->Value(), Money());

    // Another workstation has the movements on screen too.
    auto outra = AbrirJanela();
    for (TFrmCaixa* j : { janela.get(), outra.get() }) {
        j->PageControlCadastro->setCurrentWidget(j->TabSheetMovimentacao);
        j->ToolbarMovimentacao->actLocalizar->trigger();
        ASSERT_EQ(j->DmCaixaMovimentacao->dts->RecordCount(), 4);
    }
    // Takes the withdrawal to be the movement written right after the sale.
    const int retirada = venda + 1;
    ASSERT_TRUE(janela->DmCaixaMovimentacao->dts->Locate(QStringLiteral("IdCaixaMovimentacao"), retirada));
    T_FrmModeloCadastroToolbar* t2 = janela->ToolbarMovimentacao;
    EXPECT_TRUE(t2->actCustom1->isEnabled());
    EXPECT_TRUE(t2->actCustom2->isEnabled());
    // Answers yes to the reversal question, which is a warning with No as the default.
    roteiro.ResponderPergunta(true);
    t2->actCustom1->trigger();
    const TDialogosRoteiro::TChamada pergunta = roteiro.Chamadas().back();
    EXPECT_TRUE(pergunta.Texto.startsWith(QStringLiteral("A movimentação %1 realizada em ").arg(retirada)));
    EXPECT_TRUE(pergunta.Texto.endsWith(QStringLiteral(" será estornada agora. Confirma?")));
    EXPECT_EQ(pergunta.Icone, TTipoMensagem::Aviso);
    EXPECT_EQ(pergunta.IndicePadrao, 1) << "No is the default";
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();

    // The reversed movement is red and offers neither reversal nor reprint.
    TDataSet* movimentos = janela->DmCaixaMovimentacao->dts;
    ASSERT_TRUE(movimentos->Locate(QStringLiteral("IdCaixaMovimentacao"), retirada));
    // RecNo is 1-based while grid rows start at 0.
    const int linha = movimentos->RecNo() - 1;
    EXPECT_TRUE(janela->MovimentacaoEstornada(linha));
    EXPECT_FALSE(t2->actCustom1->isEnabled());
    EXPECT_FALSE(t2->actCustom2->isEnabled());
    // Lets the grid repaint before its pixels are read.
    QApplication::processEvents();
    EXPECT_TRUE(LinhaVermelha(janela->DBGridMovimentacao, linha));
    ASSERT_TRUE(movimentos->Locate(QStringLiteral("IdCaixaMovimentacao"), venda));
    EXPECT_FALSE(LinhaVermelha(janela->DBGridMovimentacao, movimentos->RecNo() - 1));
    EXPECT_TRUE(t2->actCustom2->isEnabled());

    // The other workstation still offers it: the database refuses the second reversal.
    ASSERT_TRUE(outra->DmCaixaMovimentacao->dts->Locate(QStringLiteral("IdCaixaMovimentacao"), retirada));
    roteiro.ResponderPergunta(true);
    outra->ToolbarMovimentacao->actCustom1->trigger();
    EXPECT_EQ(erros, QStringList { QStringLiteral("A movimentação %1 já foi estornada.").arg(retirada) });
    erros.clear();
    EXPECT_EQ(conexao
                  .ObterValor(QStringLiteral("SELECT COUNT(*) FROM TbCaixaMovimentacao WHERE "
                                             "IdCaixaMovimentacaoEstornada = %1")
                                  .arg(retirada))
                  .toInt(),
        1);

    // Second copy of the sale's receipt: no credit postings, the compact window.
    modal.Roteiro = [&](QDialog& d) {
        auto* comprovante = qobject_cast<TFrmCaixaComprovante*>(&d);
        ASSERT_NE(comprovante, nullptr);
        EXPECT_EQ(comprovante->IdCaixaMovimentacao(), venda);
        EXPECT_EQ(comprovante->windowTitle(), QStringLiteral("Comprovante de movimentação de caixa"));
        // Nothing to choose: only the print commands, in a small window.
        EXPECT_TRUE(comprovante->DBGridCredito->isHidden());
        EXPECT_LE(comprovante->height(), 140);
        comprovante->ToolbarComprovante->actCustom1->trigger();
    };
    t2->actCustom2->trigger();
    EXPECT_EQ(
        relatorios, QStringList { QStringLiteral("ComprovanteDeCaixa: IdCaixaMovimentacao=%1").arg(venda) });
    relatorios.clear();

    // After the reversal the withdrawal is back in the till.
    janela->PageControlCadastro->setCurrentWidget(janela->TabSheetAberturaFechamento);
    // Undoing the withdrawal puts the 30 back: 45 + 30 = 75.
    EXPECT_EQ(SaldosMostrados(*janela, "SaldoAtual").value(QStringLiteral("DIN")), R("75.00"));
    EXPECT_EQ(SomaLancamentos(abertura, QStringLiteral("DIN")), R("75.00"));

    // Closing offers the report of the opening.
    roteiro.ResponderPergunta(true).ResponderPergunta(true);
    QTest::keyClick(janela.get(), Qt::Key_F5);
    EXPECT_EQ(roteiro.Chamadas()[roteiro.Chamadas().size() - 2].Texto,
        QStringLiteral("Confirma o fechamento do caixa Caixa 1?"));
    EXPECT_EQ(roteiro.Chamadas().back().Texto,
        QStringLiteral(
            "Deseja imprimir o relatório Relação de movimentações por abertura de caixa do caixa?"));
    // The report receives the register and opening ids as its first parameters.
    ASSERT_EQ(relatorios.size(), 1);
    EXPECT_TRUE(relatorios[0].startsWith(
        QStringLiteral("RelacaoMovimentacaoAberturaCaixa: IdCaixa=1,IdCaixaAbertura=%1,").arg(abertura)))
        << relatorios[0].toStdString();
    EXPECT_EQ(t1->actCustom1->text(), QStringLiteral("F2-Abrir caixa"));
    EXPECT_FALSE(t1->actCustom4->isEnabled());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_P(CaixaTelaTest, SemDireitoMostraOTextoDePermissao)
{
    // With no rights at all, the window shows only the permission label and asks nothing.
    Direitos({});
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    auto janela = AbrirJanela();
    ASSERT_NE(janela->LabelSemPermissao, nullptr);
    EXPECT_EQ(janela->LabelSemPermissao->text(),
        QStringLiteral("Você não tem permissão para acessar as informações deste formulário."));
    EXPECT_TRUE(janela->LabelSemPermissao->isVisible());
    EXPECT_FALSE(janela->PageControlCadastro->isVisible());
    EXPECT_TRUE(roteiro.Chamadas().empty());
}

TEST_P(CaixaTelaTest, ComandosPeloDonoDaAberturaEPeloSupervisor)
{
    // Users 5 and 6 are linked to register 1, and #TempTable is set to Bia (6), who opens it and
    // makes a 10 sale. The window's operator is then switched while the acting user in the
    // database stays Bia.
    for (const char* sql : {
             "INSERT INTO TbUsuario (IdUsuario, Login, Senha, NomeUsuario) VALUES (6, 'bia', 'x', 'Bia')",
             "INSERT INTO TbUsuario (IdUsuario, Login, Senha, NomeUsuario) VALUES (7, 'caio', 'x', 'Caio')",
             "INSERT INTO TbCaixaUsuario (IdCaixa, IdUsuario) VALUES (1, 5)",
             "INSERT INTO TbCaixaUsuario (IdCaixa, IdUsuario) VALUES (1, 6)",
             "DELETE #TempTable\r\nINSERT INTO #TempTable ( IdUsuario ) VALUES ( 6 )",
         })
        conexao.ExecutarSQL(QString::fromUtf8(sql));
    // Bia opens register 1 and takes money in.
    TDmCaixaAbertura aberturas(nullptr, &conexao);
    aberturas.AbrirCaixa(1, 0);
    Vender(conexao.ObterValor(QStringLiteral("SELECT MAX(IdCaixaAbertura) FROM TbCaixaAbertura")).toInt(),
        "10.00", "0.00");

    struct Caso
    {
        const char* nome;
        int usuario;
        int supervisor;
        bool fechar;
        bool movimentar;
    };
    // Ana without supervisor rights can neither close nor move Bia's opening, with supervisor
    // access she can only close it, and Bia can do both.
    const Caso casos[] = {
        { "a cashier at another's open register", Ana, 0, false, false },
        { "the cash supervisor may close another's register", Ana, 2, true, false },
        { "the user who opened it", 6, 0, true, true },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        acesso.Operador.IdUsuario = c.usuario;
        Direitos({ { Funcionalidade::Caixa, 2 }, { Funcionalidade::CaixaSupervisor, c.supervisor },
            { Funcionalidade::CaixaAjustarSaldo, 2 }, { Funcionalidade::CaixaRetirada, 2 },
            { Funcionalidade::CaixaTransferencia, 2 } });
        auto janela = AbrirJanela();
        SelecionarSaldo(*janela, "DIN");
        T_FrmModeloCadastroToolbar* t = janela->ToolbarAberturaFechamento;
        EXPECT_EQ(t->actCustom1->text(), QStringLiteral("F5-Fechar caixa"));
        EXPECT_EQ(t->actCustom1->isEnabled(), c.fechar);
        EXPECT_EQ(t->actCustom3->isEnabled(), c.movimentar);
        EXPECT_EQ(t->actCustom4->isEnabled(), c.movimentar);
        EXPECT_EQ(t->actCustom5->isEnabled(), c.movimentar);
        EXPECT_EQ(t->actRelatorios->isEnabled(), c.movimentar);
    }

    // A cashier linked to no register is told what the window needs.
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    roteiro.ResponderBotao(0);
    // Caio is linked to no register and has only the Caixa right. Opening the window shows a
    // single warning, and the open/close action stays disabled.
    acesso.Operador.IdUsuario = 7;
    Direitos({ { Funcionalidade::Caixa, 2 } });
    auto janela = AbrirJanela();
    ASSERT_EQ(roteiro.Chamadas().size(), 1u);
    EXPECT_EQ(roteiro.Chamadas()[0].Titulo, QStringLiteral("ATENÇÃO"));
    EXPECT_EQ(roteiro.Chamadas()[0].Texto,
        QStringLiteral(
            "Para utilização do caixa, é necessário haver pelo menos um usuário de caixa e um tipo de "
            "recebimento cadastrados ou o usuário do sistema ser supervisor de caixa."));
    EXPECT_FALSE(janela->ToolbarAberturaFechamento->actCustom1->isEnabled());
}

TEST_P(CaixaTelaTest, RelatoriosDasMovimentacoesPedemPesquisaEMovimentacao)
{
    auto janela = AbrirJanela();
    janela->PageControlCadastro->setCurrentWidget(janela->TabSheetMovimentacao);
    QAction* relatorios = janela->ToolbarMovimentacao->actRelatorios;
    // Before any search the report asks for one. After a search finds no movement, the second
    // request reports that there is none; both go through the error handler.
    relatorios->trigger();
    janela->ToolbarMovimentacao->actLocalizar->trigger();
    relatorios->trigger();
    EXPECT_EQ(erros,
        (QStringList {
            QStringLiteral("Efetue a pesquisa."), QStringLiteral("Não há nenhuma movimentação de caixa.") }));
}

TEST_P(CaixaTelaTest, DadosDoChequeSoParaODestinoCheque)
{
    TFrmCaixaAjusteSaldo dialogo(nullptr, &conexao);
    dialogo.Preparar(TFrmCaixaAjusteSaldo::Transferencia, QStringLiteral("DIN"), QStringLiteral("Dinheiro"));
    // The transfer destination list leaves out the origin type.
    EXPECT_EQ(dialogo.ComboTipoRecebimentoDestino->findData(QStringLiteral("DIN")), -1) << "not the origin";
    const QPalette padrao = QApplication::palette(dialogo.EditBanco);
    // Back and forth: each change of destination sets both the state and the colour.
    for (const char* destino : { "CAR", "CHQ", "CHP", "CHQ" }) {
        SCOPED_TRACE(destino);
        const bool cheque = QLatin1String(destino) == QLatin1String("CHQ");
        dialogo.ComboTipoRecebimentoDestino->setCurrentIndex(
            dialogo.ComboTipoRecebimentoDestino->findData(QString::fromLatin1(destino)));
        for (QLineEdit* e : { dialogo.EditBanco, dialogo.EditNumeroCheque, dialogo.EditNomeEmissor,
                 dialogo.EditCPFCNPJEmissor }) {
            EXPECT_EQ(e->isReadOnly(), !cheque) << e->objectName().toStdString();
            EXPECT_EQ(
                e->palette().color(QPalette::Base), padrao.color(cheque ? QPalette::Base : QPalette::Button));
        }
    }
    dialogo.EditBanco->setText(QStringLiteral("237"));
    dialogo.EditNomeEmissor->setText(QStringLiteral("Rui Dias"));
    // Cheque() reads the issuer fields as they were typed.
    EXPECT_EQ(dialogo.CdTipoRecebimentoDestino(), QStringLiteral("CHQ"));
    EXPECT_EQ(dialogo.Cheque().CodigoBanco, QStringLiteral("237"));
    EXPECT_EQ(dialogo.Cheque().NomeTitular, QStringLiteral("Rui Dias"));
}

TEST_P(CaixaTelaTest, AjusteERetiradaSemODestinoNumaJanelaBaixa)
{
    for (int tipo : { TFrmCaixaAjusteSaldo::Ajuste, TFrmCaixaAjusteSaldo::Retirada,
             TFrmCaixaAjusteSaldo::Transferencia }) {
        SCOPED_TRACE(tipo);
        TFrmCaixaAjusteSaldo dialogo(nullptr, &conexao);
        dialogo.PersistirPosicao = false;
        dialogo.Preparar(tipo, QStringLiteral("DIN"), QStringLiteral("Dinheiro"));
        dialogo.show();
        // Events are processed so the layout is applied before visibility and height are read.
        QApplication::processEvents();
        const bool transferencia = tipo == TFrmCaixaAjusteSaldo::Transferencia;
        EXPECT_EQ(dialogo.GroupBoxDestino->isVisible(), transferencia);
        // Only a transfer shows the destination group, and its window must be tall enough to
        // contain it; adjustment and withdrawal keep a fixed height of 284.
        if (transferencia)
            EXPECT_GE(dialogo.height(), dialogo.GroupBoxDestino->geometry().bottom());
        else
            EXPECT_EQ(dialogo.height(), 284);
    }
}

// Runs every window test on both engines, naming each instance with NomeMotor.
INSTANTIATE_TEST_SUITE_P(Motores, CaixaTelaTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const auto& info) { return NomeMotor(info.param); });
