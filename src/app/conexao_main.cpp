// kelvora-conexao: adds an entry to the workstation's connection list (Conexao.xml in the
// program's folder, or KELVORA_HOME) and makes it active. Used by the run script to point a
// fresh installation at its demo database.
//   kelvora-conexao --local ARQUIVO
//   kelvora-conexao --postgres HOST,PORTA BANCO USUARIO   (password from PGPASSWORD)
#include "app/TDmConfig.h"
#include "util/Excecoes.h"
#include "util/Senha.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication aplicacao(argc, argv);
    QTextStream erros(stderr);
    const QStringList args = QCoreApplication::arguments().mid(1);
    QString servidor, banco, usuario, senha;
    if (args.size() == 2 && args.at(0) == QLatin1String("--local")) {
        servidor = QStringLiteral("(local)");
        banco = args.at(1);
        usuario = QStringLiteral("local");
        senha = QStringLiteral("local");
    } else if (args.size() == 4 && args.at(0) == QLatin1String("--postgres")) {
        servidor = args.at(1);
        banco = args.at(2);
        usuario = args.at(3);
        senha = qEnvironmentVariable("PGPASSWORD");
    } else {
        erros << "Uso: kelvora-conexao --local ARQUIVO | --postgres HOST,PORTA BANCO USUARIO\n";
        return 2;
    }
    try {
        TDmConfig config;
        const QString numero = QStringLiteral("1");
        config.AdicionarConexao(servidor, banco, usuario, numero,
            CifrarSenha(senha, ChaveSenhaConexao(1), static_cast<int>(senha.size())));
    } catch (const EKelvora& e) {
        erros << e.Mensagem() << '\n';
        return 1;
    }
    return 0;
}
