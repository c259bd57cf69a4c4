#include "access/TDmControleAcesso2.h"
#include "data/T_DmModeloConexao.h"
#include "support/BancoTeste.h"
#include "support/ControleAcessoTeste.h"
#include "support/DialogosRoteiro.h"
#include "support/EsquemaTeste.h"
#include "ui/ExecucaoModal.h"
#include "ui/T_FrmModeloAssistente.h"
#include "ui/T_FrmModeloAutorizarOperacao.h"
#include "ui/T_FrmModeloProgressBar.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"
#include "util/Funcoes.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>
#include <memory>

namespace {

// ---------------------------------------------------------------- wizard

std::unique_ptr<T_FrmModeloAssistente> CriarAssistente(int Etapas)
{
    auto janela = std::make_unique<T_FrmModeloAssistente>();
    janela->PersistirPosicao = false;
    for (int i = 1; i <= Etapas; ++i)
        janela->AdicionarEtapa(QStringLiteral("Etapa %1").arg(i));
    return janela;
}

// Which tabs are visible and which memo is bold, as "1" / "0" per step.
QString Marcas(const T_FrmModeloAssistente& j)
{
    QString abas;
    QString negritos;
    for (int i = 0; i < j.PageControl->count(); ++i) {
        abas += j.PageControl->isTabVisible(i) ? u'1' : u'0';
        negritos += j.MemosEtapas[i]->font().bold() ? u'1' : u'0';
    }
    return abas + u'/' + negritos;
}

TEST(AssistenteTest, ColunaDeEtapasEBotoesModelo)
{
    auto janela = CriarAssistente(3);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Assistente"));
    EXPECT_EQ(janela->ScrollBoxEtapas->width(), 201);
    ASSERT_EQ(janela->MemosEtapas.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QPlainTextEdit* memo = janela->MemosEtapas[i];
        EXPECT_EQ(memo->toPlainText(), janela->PageControl->tabText(i));
        EXPECT_EQ(memo->geometry(), QRect(8, 16 + i * 49, 201 - 28, 49));
        EXPECT_TRUE(memo->isReadOnly());
        EXPECT_EQ(memo->focusPolicy(), Qt::NoFocus);
    }
    for (QPushButton* b :
        { janela->BitBtn_Cancelar, janela->BitBtn_Anterior, janela->BitBtn_Proximo, janela->BitBtn_Concluir })
        EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
    EXPECT_EQ(janela->BitBtn_Proximo->text(), QStringLiteral("&Próximo"));
    EXPECT_EQ(janela->ActCancelar->text(), QStringLiteral("&Cancelar"));
    EXPECT_EQ(janela->EtapaAtual(), 1);
    EXPECT_EQ(Marcas(*janela), QStringLiteral("100/100"));
}

TEST(AssistenteTest, IrParaEtapaIgnoraNumerosForaDasPaginas)
{
    auto janela = CriarAssistente(3);
    janela->show();
    struct Caso
    {
        int Etapa;
        int Atual;
        const char* Marcas;
    };
    const Caso casos[] = {
        { 3, 3, "001/001" },
        { 2, 2, "010/010" },
        { 0, 2, "010/010" },
        { 4, 2, "010/010" },
        { -1, 2, "010/010" },
        { 1, 1, "100/100" },
    };
    for (const Caso& c : casos) {
        janela->IrParaEtapa(c.Etapa);
        EXPECT_EQ(janela->EtapaAtual(), c.Atual) << c.Etapa;
        EXPECT_EQ(Marcas(*janela), QString::fromLatin1(c.Marcas)) << c.Etapa;
    }
}

TEST(AssistenteTest, CancelarPerguntaAntesDeFechar)
{
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    auto janela = CriarAssistente(2);
    QWidget* pagina = janela->PageControl->widget(0);
    QPushButton* copia = janela->CopiarBotao(janela->BitBtn_Cancelar, pagina);
    EXPECT_EQ(copia->text(), QStringLiteral("&Cancelar"));
    janela->show();

    roteiro.ResponderPergunta(false).ResponderPergunta(true);
    copia->click();
    EXPECT_TRUE(janela->isVisible());
    janela->BitBtn_Cancelar->click();
    EXPECT_FALSE(janela->isVisible());
    ASSERT_EQ(roteiro.Chamadas().size(), 2u);
    for (const auto& chamada : roteiro.Chamadas()) {
        EXPECT_EQ(chamada.Tipo, TDialogosRoteiro::TTipoChamada::PerguntaSimNao);
        EXPECT_EQ(chamada.Titulo, QStringLiteral("Assistente"));
        EXPECT_EQ(chamada.Texto, QStringLiteral("Confirma cancelamento do assistente?"));
        EXPECT_EQ(chamada.Icone, TTipoMensagem::Confirmacao);
    }
}

// ---------------------------------------------------------------- authorisation

const QString MensagemEstorno = QStringLiteral(
    "- Para efetuar o estorno do caixa é necessário que o usuário que irá efetuar o estorno tenha "
    "permissão de supervidor de caixa. Entretanto é necessário a entrada da uma justificativa e "
    "validação para esta operação.");

class AutorizarOperacaoTest : public ::testing::TestWithParam<Motor>
{
protected:
    static constexpr int IdSupervisor = 24;

    void SetUp() override
    {
        banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*banco);
        ConectarComEsquemaReal(conexao, *banco);
        acesso = std::make_unique<TDmControleAcesso2>(nullptr, &conexao);
        DmControleAcesso2 = acesso.get();
        acesso->Operador.Login = QStringLiteral("maria");

        Executar("INSERT INTO TbCantina ( IdCantina, NomeCantina ) VALUES ( 1, 'Central' )");
        InserirUsuario(1, QStringLiteral("maria"), QStringLiteral("senha1"));
        InserirUsuario(2, QStringLiteral("joao"), QStringLiteral("senha2"));
        Executar("INSERT INTO TbGrupo ( IdGrupo, NomeGrupo ) VALUES ( 1, 'Supervisores' )");
        Executar("INSERT INTO TbGrupo ( IdGrupo, NomeGrupo ) VALUES ( 2, 'Caixas' )");
        Executar("INSERT INTO TbFuncionalidadeGrupo ( IdGrupo, IdFuncionalidade, TipoAcesso ) "
                 "VALUES ( 1, 24, 2 )");
        Executar("INSERT INTO TbFuncionalidadeGrupo ( IdGrupo, IdFuncionalidade, TipoAcesso ) "
                 "VALUES ( 2, 23, 2 )");
        Executar("INSERT INTO TbUsuarioGrupo ( IdUsuario, IdGrupo ) VALUES ( 2, 1 )");
        Executar("INSERT INTO TbUsuarioGrupo ( IdUsuario, IdGrupo ) VALUES ( 1, 2 )");

        DefinirTratadorErros([this](QObject*, std::exception_ptr erro) { erros << MensagemDoErro(erro); });
    }
    void TearDown() override
    {
        DefinirExecutorModal(nullptr);
        DefinirTratadorErros(nullptr);
    }

    void Executar(const char* sql) { conexao.ExecutarSQL(QString::fromUtf8(sql)); }
    void InserirUsuario(int Id, const QString& Login, const QString& Senha)
    {
        conexao.ExecutarSQL(
            QStringLiteral("INSERT INTO TbUsuario ( IdUsuario, Login, Senha, NomeUsuario, StAtivo ) "
                           "VALUES ( %1, %2, %3, %4, 1 )")
                .arg(QString::number(Id), QuotedStr(Login),
                    QuotedStr(TDmControleAcesso2::GerarSenhaArmazenada(Senha)),
                    QuotedStr(QStringLiteral("Usuário ") + Login)));
        conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbUsuarioCantina ( IdUsuario, IdCantina ) "
                                           "VALUES ( %1, 1 )")
                                .arg(Id));
    }

    // Types into the dialog and presses "Confirmar"; returns the message shown, if any.
    QString Confirmar(T_FrmModeloAutorizarOperacao& j, const QString& Justificativa, const QString& Login,
        const QString& Senha)
    {
        erros.clear();
        j.MemoJustificativa->setPlainText(Justificativa);
        j.EditOperador->setText(Login);
        j.MskEditSenha->setText(Senha);
        j.BtnConfirmar->click();
        return erros.isEmpty() ? QString() : erros.join(u'|');
    }

    std::unique_ptr<BancoTeste> banco;
    T_DmModeloConexao conexao;
    std::unique_ptr<TDmControleAcesso2> acesso;
    TGuardaControleAcesso guardaAcesso;
    QStringList erros;
};

TEST_P(AutorizarOperacaoTest, RecusasDeixamODialogoAberto)
{
    struct Caso
    {
        QString Justificativa;
        QString Login;
        QString Senha;
        QString Mensagem;
    };
    const QString semPermissao
        = QStringLiteral("O operador 'maria' não tem permissão para autorizar empréstimos com impedimentos.");
    const QString semJustificativa = QStringLiteral("Informe a justificativa para autorizar esta operação.");
    const QList<Caso> casos = {
        { QString(), QStringLiteral("joao"), QStringLiteral("senha2"), semJustificativa },
        { QStringLiteral("  \n "), QStringLiteral("joao"), QStringLiteral("senha2"), semJustificativa },
        { QStringLiteral("Troco errado"), QStringLiteral("pedro"), QStringLiteral("x"),
            QStringLiteral("Login inexistente ou não ativo.") },
        { QStringLiteral("Troco errado"), QStringLiteral("joao"), QStringLiteral("senha1"),
            QStringLiteral("Senha incorreta.") },
        // A valid login and password without the right.
        { QStringLiteral("Troco errado"), QStringLiteral("maria"), QStringLiteral("senha1"), semPermissao },
    };

    T_FrmModeloAutorizarOperacao janela;
    bool respondido = false;
    DefinirExecutorModal([&](QDialog& d) {
        auto& j = static_cast<T_FrmModeloAutorizarOperacao&>(d);
        // What the dialog opens with.
        EXPECT_EQ(j.windowTitle(), QStringLiteral("Autorizar operação"));
        EXPECT_EQ(j.MemoMensagemErro->toPlainText(), MensagemEstorno);
        EXPECT_EQ(j.MemoJustificativa->toPlainText(), QStringLiteral("Inicial"));
        EXPECT_EQ(j.EditOperador->text(), QStringLiteral("maria"));
        EXPECT_TRUE(j.MskEditSenha->text().isEmpty());
        EXPECT_EQ(j.MskEditSenha->echoMode(), QLineEdit::Password);
        for (const Caso& c : casos) {
            EXPECT_EQ(Confirmar(j, c.Justificativa, c.Login, c.Senha), c.Mensagem) << c.Login.toStdString();
            EXPECT_EQ(j.result(), QDialog::Rejected);
        }
        respondido = true;
        j.BtnCancelar->click();
        return j.result();
    });

    QString justificativa = QStringLiteral("Inicial");
    int autorizador = -7;
    EXPECT_FALSE(janela.Autorizar(IdSupervisor, MensagemEstorno, justificativa, autorizador));
    EXPECT_TRUE(respondido);
    EXPECT_EQ(justificativa, QStringLiteral("Inicial"));
    EXPECT_EQ(autorizador, -7);
    EXPECT_TRUE(janela.MskEditSenha->text().isEmpty());
}

TEST_P(AutorizarOperacaoTest, SupervisorAutorizaComJustificativa)
{
    T_FrmModeloAutorizarOperacao janela;
    DefinirExecutorModal([&](QDialog& d) {
        auto& j = static_cast<T_FrmModeloAutorizarOperacao&>(d);
        // The right is checked for the functionality asked for: maria holds 23, not 24.
        EXPECT_FALSE(
            Confirmar(j, QStringLiteral("Sangria"), QStringLiteral("maria"), QStringLiteral("senha1"))
                .isEmpty());
        EXPECT_EQ(Confirmar(j, QStringLiteral("Estorno do caixa 3"), QStringLiteral("JOAO"),
                      QStringLiteral("senha2")),
            QString());
        return j.result();
    });

    QString justificativa;
    int autorizador = 0;
    ASSERT_TRUE(janela.Autorizar(IdSupervisor, MensagemEstorno, justificativa, autorizador));
    EXPECT_EQ(autorizador, 2);
    EXPECT_EQ(justificativa, QStringLiteral("Estorno do caixa 3"));
    EXPECT_EQ(janela.IdUsuarioAutorizador(), 2);
    EXPECT_TRUE(janela.MskEditSenha->text().isEmpty());
}

TEST_P(AutorizarOperacaoTest, DireitoDeOutroUsuarioComOMesmoLoginEmMinusculas)
{
    // "Joao" has no right; the look-up by login also finds "joao", who has it. The password
    // checked is Joao's, so the right must be his too.
    InserirUsuario(3, QStringLiteral("Joao"), QStringLiteral("outra"));
    T_FrmModeloAutorizarOperacao janela;
    DefinirExecutorModal([&](QDialog& d) {
        auto& j = static_cast<T_FrmModeloAutorizarOperacao&>(d);
        EXPECT_EQ(Confirmar(j, QStringLiteral("Estorno"), QStringLiteral("Joao"), QStringLiteral("outra")),
            QStringLiteral("O operador 'Joao' não tem permissão para autorizar empréstimos com "
                           "impedimentos."));
        j.reject();
        return j.result();
    });
    QString justificativa = QStringLiteral("Estorno");
    int autorizador = 0;
    EXPECT_FALSE(janela.Autorizar(IdSupervisor, MensagemEstorno, justificativa, autorizador));
    EXPECT_EQ(autorizador, 0);
}

INSTANTIATE_TEST_SUITE_P(Autorizar, AutorizarOperacaoTest,
    ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const ::testing::TestParamInfo<Motor>& info) { return NomeMotor(info.param); });

// ---------------------------------------------------------------- progress

class TProgressoRelogio : public T_FrmModeloProgressBar
{
public:
    qint64 Agora = 1000000;

protected:
    qint64 AgoraMs() const override { return Agora; }
};

TEST(ProgressoTest, PercentualETempos)
{
    struct Caso
    {
        int Maximo;
        int Posicao;
        qint64 Decorrido;
        const char* Percentual;
        const char* Restante; // nullptr: no estimate shown
    };
    const Caso casos[] = {
        { 100, 5, 20000, "5%", nullptr },
        { 100, 50, 20000, "50%", "Tempo restante: 00:00:20" },
        { 0, 0, 20000, "0%", nullptr },
        { 0, 5, 20000, "0%", nullptr },
        { 100, 50, 5999, "50%", nullptr },
        { 100, 7, 6000, "7%", "Tempo restante: 00:01:19" },
        { 100, 6, 60000, "6%", nullptr },
        { 3, 1, 3723000, "33%", "Tempo restante: 02:04:06" },
        { 200, 1, 20000, "1%", nullptr },
        { 1000, 995, 20000, "100%", "Tempo restante: 00:00:00" },
    };
    for (const Caso& c : casos) {
        TProgressoRelogio progresso;
        progresso.Iniciar();
        EXPECT_TRUE(progresso.LabelTempoDecorrido->isVisibleTo(&progresso));
        progresso.DefinirMaximo(c.Maximo);
        progresso.Agora += c.Decorrido;
        progresso.AtualizarPosicao(c.Posicao);
        const std::string caso = std::to_string(c.Maximo) + "/" + std::to_string(c.Posicao);
        EXPECT_EQ(progresso.LabelPercentual->text(), QString::fromLatin1(c.Percentual)) << caso;
        EXPECT_EQ(progresso.LabelTempoDecorrido->text(),
            QStringLiteral("Decorrido: ") + T_FrmModeloProgressBar::FormatarDuracao(c.Decorrido))
            << caso;
        EXPECT_EQ(progresso.LabelTempoRemanescente->isVisibleTo(&progresso), c.Restante != nullptr) << caso;
        if (c.Restante) {
            EXPECT_EQ(progresso.LabelTempoRemanescente->text(), QString::fromLatin1(c.Restante)) << caso;
        }
        EXPECT_EQ(progresso.ProgressBar->value(), qMin(c.Posicao, qMax(c.Maximo, 1))) << caso;
    }
    EXPECT_EQ(T_FrmModeloProgressBar::FormatarDuracao(20000), QStringLiteral("00:00:20"));
    EXPECT_EQ(T_FrmModeloProgressBar::FormatarDuracao(90061999), QStringLiteral("25:01:01"));
}

TEST(ProgressoTest, FinalizarAoFimDoProcesso)
{
    TProgressoRelogio progresso;
    progresso.Iniciar();
    progresso.DefinirMaximo(40);
    progresso.Agora += 10000;
    progresso.AtualizarPosicao(20);
    ASSERT_TRUE(progresso.LabelTempoRemanescente->isVisibleTo(&progresso));
    progresso.Finalizar();
    EXPECT_EQ(progresso.LabelPercentual->text(), QStringLiteral("100%"));
    EXPECT_EQ(progresso.ProgressBar->value(), 40);
    EXPECT_FALSE(progresso.LabelTempoRemanescente->isVisibleTo(&progresso));
}

TEST(ProgressoTest, CancelarPelaAcaoDuranteOProcesso)
{
    QObject lista;
    auto* gravar = new QAction(QStringLiteral("F5-Gravar"), &lista);
    auto* oculta = new QAction(QStringLiteral("Oculta"), &lista);
    oculta->setVisible(false);
    auto* cancelar = new QAction(QStringLiteral("Cancelar"), &lista);
    cancelar->setVisible(false);

    TProgressoRelogio progresso;
    progresso.Iniciar(cancelar);
    EXPECT_FALSE(gravar->isVisible());
    EXPECT_FALSE(oculta->isVisible());
    EXPECT_TRUE(cancelar->isVisible());
    progresso.DefinirMaximo(10);

    // The click arrives while the process runs; it is handled inside AtualizarPosicao and
    // the process stops at its next step.
    QTimer::singleShot(0, cancelar, &QAction::trigger);
    int passos = 0;
    try {
        for (int i = 1; i <= 10; ++i) {
            progresso.AtualizarPosicao(i);
            ++passos;
        }
        ADD_FAILURE() << "the process was not cancelled";
    } catch (const EProcessamentoCancelado& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Processamento cancelado pelo usuário."));
    }
    EXPECT_EQ(passos, 1);
    progresso.Finalizar();
    EXPECT_FALSE(progresso.Executando());
    EXPECT_EQ(progresso.LabelPercentual->text(), QStringLiteral("Processamento cancelado"));
    EXPECT_TRUE(gravar->isVisible());
    EXPECT_FALSE(oculta->isVisible());
    EXPECT_FALSE(cancelar->isVisible());

    // The action no longer cancels a new process.
    progresso.Iniciar();
    cancelar->trigger();
    EXPECT_TRUE(progresso.Executando());
    EXPECT_NO_THROW(progresso.AtualizarPosicao(1));
}

TEST(ProgressoTest, CancelarDiretoFazAProximaPosicaoFalhar)
{
    TProgressoRelogio progresso;
    progresso.Iniciar();
    progresso.Cancelar();
    EXPECT_EQ(progresso.LabelPercentual->text(), QStringLiteral("Processamento cancelado"));
    EXPECT_THROW(progresso.AtualizarPosicao(1), EProcessamentoCancelado);
}

} // namespace
