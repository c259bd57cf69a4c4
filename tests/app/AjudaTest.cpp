// The Ajuda windows: what "Sobre" tells, and the remote support starting its server only
// with a valid address and port, through the program the settings name.
#include "access/TDmControleAcesso2.h"
#include "app/RegistroAjuda.h"
#include "app/TFrmSobre.h"
#include "app/TFrmSuporteRemoto.h"
#include "data/TDmConexao.h"
#include "support/JanelasRoteiro.h"
#include "ui/RegistroJanelas.h"
#include "util/Excecoes.h"
#include "util/TaluIni.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Runs Conectar and returns the message of an EKelvora it throws, or an empty string when it
// returns normally; other exceptions reach the test.
QString Mensagem(TFrmSuporteRemoto& janela)
{
    try {
        janela.Conectar();
    } catch (const EKelvora& e) {
        return e.Mensagem();
    }
    return QString();
}

} // namespace

TEST(AjudaTest, SobreMostraVersoesCantinaEUsuario)
{
    TPastaKelvoraTemporaria pasta;
    // No connection is given: the window only reads values set on this object.
    TDmControleAcesso2 acesso(nullptr, nullptr);
    acesso.ParametroGlobal.AtualizadorVersaoBD = 1001070;
    acesso.Operador.NomeUsuario = QStringLiteral("Cláudia Regina Martins");
    acesso.Operador.ParametroSessao.NomeCantina = QStringLiteral("Cantina Central");
    DmControleAcesso2 = &acesso;
    TFrmSobre janela;
    // Cleared right after construction, so the labels checked below must have been filled while
    // the window was being built.
    DmControleAcesso2 = nullptr;
    // The version number is shown with its digits grouped by three: 1001070 becomes 1.001.070.
    EXPECT_EQ(janela.LabelVersaoServidor->text(), "Versão do banco de dados: 1.001.070");
    EXPECT_EQ(janela.LabelVersaoNumero->text(), "Versão do aplicativo cliente: 1.001.070 (09/09/2009)");
    EXPECT_EQ(janela.LabelCantina->text(), "Cantina: Cantina Central");
    EXPECT_EQ(janela.LabelUsuario->text(), "Usuário: Cláudia Regina Martins");
    EXPECT_EQ(janela.windowTitle(), "Sobre");
}

TEST(AjudaTest, SuporteRemotoRecusaEnderecoEPortaInvalidos)
{
    TPastaKelvoraTemporaria pasta;
    // A program that cannot exist: a valid address and port reach the program check.
    GravarTextoIni(
        QStringLiteral("SuporteRemoto"), QStringLiteral("Programa"), QStringLiteral("/nao/existe/x11vnc"));
    TFrmSuporteRemoto janela;
    EXPECT_EQ(janela.EditPorta->text(), "5910");
    // Malformed addresses, trailing text included, are refused before the port is looked at; ports
    // 0, 10000 and non-numbers are refused, while 9999 passes and reaches the missing program.
    const struct
    {
        const char* Endereco;
        const char* Porta;
        const char* Esperada;
    } casos[] = {
        { "300.1.1.1", "5910", "O número IP informado não é válido." },
        { "10.0.0", "5910", "O número IP informado não é válido." },
        { "10.0.0.1 -rc /tmp/x", "5910", "O número IP informado não é válido." },
        { "10.0.0.1", "0", "A porta informada não é válida." },
        { "10.0.0.1", "10000", "A porta informada não é válida." },
        { "10.0.0.1", "abc", "A porta informada não é válida." },
        { "10.0.0.1", "9999", "O aplicativo x11vnc não foi encontrado." },
    };
    for (const auto& c : casos) {
        janela.EditEnderecoIP->setText(QString::fromLatin1(c.Endereco));
        janela.EditPorta->setText(QString::fromLatin1(c.Porta));
        // Only the start of the message is compared; Mensagem is called again for the failure
        // text, running Conectar a second time.
        EXPECT_TRUE(Mensagem(janela).startsWith(QString::fromUtf8(c.Esperada)))
            << c.Endereco << " " << c.Porta << ": " << Mensagem(janela).toStdString();
    }
}

TEST(AjudaTest, SuporteRemotoIniciaOProgramaLigandoParaOTecnico)
{
    TPastaKelvoraTemporaria pasta;
    QTemporaryDir dir;
    const QString saida = dir.filePath(QStringLiteral("argumentos.txt"));
    const QString programa = dir.filePath(QStringLiteral("x11vnc"));
    QFile script(programa);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script records the arguments it is started with in a file the test then reads.
    script.write(QStringLiteral("#!/bin/sh\necho \"$@\" > '%1'\n").arg(saida).toUtf8());
    script.close();
    // Without the owner execute bit the program could not be started.
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    GravarTextoIni(QStringLiteral("SuporteRemoto"), QStringLiteral("Programa"), programa);

    TFrmSuporteRemoto janela;
    janela.EditEnderecoIP->setText(QStringLiteral("10.20.30.40"));
    janela.EditPorta->setText(QStringLiteral("5910"));
    EXPECT_EQ(Mensagem(janela), QString());
    // The program starts asynchronously, so the file is polled for up to five seconds; the extra
    // 50 ms lets the write finish after the file appears.
    QDeadlineTimer prazo(5000);
    while (!QFile::exists(saida) && !prazo.hasExpired())
        QThread::msleep(20);
    QThread::msleep(50);
    QFile lido(saida);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    EXPECT_EQ(lido.readAll().trimmed(), "-connect 10.20.30.40:5910");
}

TEST(AjudaTest, MenuAjudaRegistraSuasJanelas)
{
    // Cleared before and after so registrations from other tests neither help this one nor remain
    // afterwards.
    RegistroJanelas::Limpar();
    RegistrarAjuda();
    // The history is a modal window of its own; the other two open as child windows.
    const RegistroJanelas::TJanelaRegistrada historico
        = RegistroJanelas::Janela(QStringLiteral("actAjudaControleVersao"));
    EXPECT_TRUE(historico);
    // The history entry carries a command rather than a window class.
    EXPECT_TRUE(static_cast<bool>(historico.Comando));
    EXPECT_EQ(RegistroJanelas::Janela(QStringLiteral("actAjudaSobre")).Classe, &TFrmSobre::staticMetaObject);
    EXPECT_EQ(RegistroJanelas::Janela(QStringLiteral("actAjudaSuporteTecnico")).Classe,
        &TFrmSuporteRemoto::staticMetaObject);
    RegistroJanelas::Limpar();
}
