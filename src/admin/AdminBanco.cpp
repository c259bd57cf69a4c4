/*
 * Turns the kelvora-admin command line into a TPedidoAdmin and carries it out, writing messages to
 * `saida` and failures to `erros`. InterpretarArgumentos checks the arguments in a fixed order and
 * stops at the first problem, which it records in `Erro`; for a PostgreSQL connection it hands the
 * text to InterpretarConexaoPostgres, which splits it with LerItensConexao. Executar then runs
 * restore without opening a connection. For the other commands it connects through Conectar, and
 * backup goes on to FazerBackup. Init and upgrade go to PrepararEsquema, followed by the optional
 * demo school and generated clients. A command-line error returns UsoIncorreto (2), and a thrown
 * EKelvora or std::exception returns Falha (1).
 */
#include "admin/AdminBanco.h"

#include "admin/BackupBanco.h"
#include "data/T_DmModeloConexao.h"
#include "data/sql/DicionarioEsquema.h"
#include "data/sql/EErroBancoDados.h"
#include "server/DadosDemo.h"
#include "server/EsquemaBanco.h"
#include "util/Excecoes.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

namespace {

// Upper bound for --clientes; the accepted range is 1 to this value, and the error message quotes
// it.
constexpr int MaximoClientesGerados = 1000000;

// Application name given to every connection opened by Conectar, for both SQLite and PostgreSQL.
const QString NomeAplicacao = QStringLiteral("kelvora-admin");

// Tables and views only: the SQLite connection lists the functions it registers itself.
bool BancoVazio(const T_DmModeloConexao& conexao)
{
    // Stops at the first object that is not a function, so a single table or view makes the
    // database count as not empty.
    for (const TObjetoEsquema& o : conexao.Dicionario().Objetos())
        if (o.Tipo != TObjetoEsquema::TTipo::Funcao)
            return false;
    return true;
}

/// Splits libpq's "key=value key='value with blanks'" form.
bool LerItensConexao(const QString& texto, QList<QPair<QString, QString>>& itens, QString& erro)
{
    // Cursor over the whole text; each pass of the outer loop reads one key=value item and leaves
    // the cursor after its value.
    qsizetype i = 0;
    const qsizetype n = texto.size();
    while (true) {
        while (i < n && texto[i].isSpace())
            ++i;
        // Reaching the end between items is the only successful exit, so an empty or all-blank
        // text gives no items; the caller then reports the missing dbname and user.
        if (i >= n)
            return true;
        // The key is everything up to the next '=', trimmed, so "host = db" gives the key "host"
        // and, after the blanks are skipped, the value "db".
        const qsizetype igual = texto.indexOf(QLatin1Char('='), i);
        if (igual < 0) {
            erro = QStringLiteral("Conexão PostgreSQL inválida: falta \"=\" em \"%1\".").arg(texto.mid(i));
            return false;
        }
        const QString chave = texto.mid(i, igual - i).trimmed();
        i = igual + 1;
        while (i < n && texto[i].isSpace())
            ++i;
        QString valor;
        // A quoted value runs to the closing quote, and a backslash takes the next character
        // literally. For example, 'a\'b' gives a'b, and "dbname='my db'" keeps the blank inside
        // the value.
        if (i < n && texto[i] == QLatin1Char('\'')) {
            ++i;
            bool fechado = false;
            while (i < n) {
                const QChar c = texto[i++];
                if (c == QLatin1Char('\\') && i < n) {
                    valor += texto[i++];
                } else if (c == QLatin1Char('\'')) {
                    fechado = true;
                    break;
                } else {
                    valor += c;
                }
            }
            // The text ended inside quotes (this includes a final backslash with nothing after
            // it), so the item is refused rather than cut short.
            if (!fechado) {
                erro = QStringLiteral("Conexão PostgreSQL inválida: aspas sem fechamento no item %1.")
                           .arg(chave);
                return false;
            }
        } else {
            // An unquoted value ends at the next blank, which starts the next item.
            while (i < n && !texto[i].isSpace())
                valor += texto[i++];
        }
        // Duplicate keys are all appended; in InterpretarConexaoPostgres the later one wins
        // because each assignment overwrites the earlier one.
        itens.append({ chave, valor });
    }
}

// Builds the message shown for a failure: only Mensagem, or Mensagem and Detalhe on two lines when
// a database error has a non-empty Detalhe that differs from it.
QString TextoErroBanco(const EKelvora& e)
{
    // The database errors carry the classic server's wording; the engine's text says more.
    if (const auto* banco = dynamic_cast<const EErroBancoDados*>(&e))
        if (!banco->Detalhe().isEmpty() && banco->Detalhe() != banco->Mensagem())
            return banco->Mensagem() + QLatin1Char('\n') + banco->Detalhe();
    return e.Mensagem();
}

} // namespace

// Printed by --help; the rules it states (which options go with which command, the exit codes) are
// the ones enforced by InterpretarArgumentos and Executar.
QString AdminBanco::TextoAjuda()
{
    return QStringLiteral(
        "Uso:\n"
        "  kelvora-admin init --sqlite ARQUIVO [--demo]\n"
        "  kelvora-admin init --postgres \"host=H port=P dbname=D user=U\" [--demo]\n"
        "  kelvora-admin upgrade (--sqlite ARQUIVO | --postgres \"...\") [--demo]\n"
        "  (init e upgrade aceitam também --clientes N)\n"
        "  kelvora-admin backup (--sqlite ARQUIVO | --postgres \"...\") [--agora]\n"
        "  kelvora-admin restore (--sqlite ARQUIVO | --postgres \"...\") --arquivo BACKUP\n"
        "\n"
        "Cria ou atualiza o banco de dados do Kelvora Cantina e, se pedido, inclui nele a\n"
        "escola de demonstração.\n"
        "\n"
        "Comandos:\n"
        "  init      Cria o esquema num banco de dados vazio; o arquivo SQLite é criado se\n"
        "            ainda não existir. Num banco já criado por este sistema, apenas aplica os\n"
        "            passos do esquema que faltam (repetir não causa dano).\n"
        "  upgrade   Aplica os passos do esquema que faltam num banco de dados existente.\n"
        "            Recusa um banco vazio (use init).\n"
        "  backup    Faz o backup do banco de dados na pasta gravada na janela Backup, quando\n"
        "            um horário dos agendamentos já passou desde o último backup (feito para\n"
        "            rodar a cada poucos minutos, por um timer do systemd ou pelo cron). O\n"
        "            SQLite é copiado com o banco em uso (cópia consistente); o PostgreSQL,\n"
        "            com pg_dump. Os arquivos se chamam BANCO-AAAA-MM-DD-HHMMSS.db (ou .dump),\n"
        "            e os mais antigos além da quantidade gravada são apagados.\n"
        "  restore   Restaura um arquivo de backup no banco de dados indicado (SQLite: o\n"
        "            arquivo é criado se não existir; PostgreSQL: um banco vazio ou deste\n"
        "            sistema, numa única transação). Recusa um banco de dados em uso.\n"
        "\n"
        "Opções:\n"
        "  --sqlite ARQUIVO     Banco de dados SQLite no arquivo indicado.\n"
        "  --postgres CONEXAO   Banco de dados PostgreSQL, por exemplo\n"
        "                       \"host=localhost port=5432 dbname=cantina user=kelvora\".\n"
        "                       A senha vem da variável de ambiente PGPASSWORD ou de um item\n"
        "                       password= da conexão; ela nunca é exibida.\n"
        "  --demo               Depois de preparar o esquema, inclui a escola de demonstração\n"
        "                       (cantinas, grupos e usuários com direitos, caixas, produtos com\n"
        "                       estoque, fornecedores, clientes com contas e cartões) e mostra\n"
        "                       os usuários e senhas de demonstração. O que já existe no banco\n"
        "                       não é alterado, e repetir não inclui nada em dobro.\n"
        "  --clientes N         Inclui N clientes gerados, cada um com sua conta e saldo (uma\n"
        "                       escola grande, para medir o desempenho; por exemplo 50000).\n"
        "                       Cada execução inclui mais N clientes.\n"
        "  --agora              (backup) Faz o backup já, sem consultar os agendamentos.\n"
        "  --arquivo BACKUP     (restore) O arquivo de backup a restaurar.\n"
        "  -h, --help           Mostra esta ajuda.\n"
        "\n"
        "Um banco de dados de outra geração do sistema, ou criado por outro programa, é\n"
        "recusado sem nenhuma alteração.\n"
        "\n"
        "Código de saída: 0 quando tudo deu certo, 1 quando a operação falhou (a mensagem\n"
        "vai para a saída de erros) e 2 quando a linha de comando está incorreta.\n");
}

// Starts from localhost and 5432, so a text with only dbname and user reaches the default server.
bool AdminBanco::InterpretarConexaoPostgres(const QString& texto, TPedidoAdmin& pedido)
{
    QList<QPair<QString, QString>> itens;
    if (!LerItensConexao(texto, itens, pedido.Erro))
        return false;
    QString host = QStringLiteral("localhost");
    QString porta = QStringLiteral("5432");
    for (const auto& [chave, valor] : itens) {
        if (chave == QLatin1String("host")) {
            host = valor;
        } else if (chave == QLatin1String("port")) {
            bool ok = false;
            // The port must parse as 1 to 65535. The text is kept as typed ("05432" stays
            // "05432"), because Servidor is built from strings.
            const int numero = valor.toInt(&ok);
            if (!ok || numero <= 0 || numero > 65535) {
                pedido.Erro = QStringLiteral("Porta inválida na conexão PostgreSQL: %1.").arg(valor);
                return false;
            }
            porta = valor;
        } else if (chave == QLatin1String("dbname")) {
            pedido.BancoDados = valor;
        } else if (chave == QLatin1String("user")) {
            pedido.Usuario = valor;
        } else if (chave == QLatin1String("password")) {
            // Overrides PGPASSWORD, which InterpretarArgumentos stored in Senha before calling
            // here.
            pedido.Senha = valor;
        } else {
            // Said plainly rather than ignored: the user expects the item to have an effect.
            pedido.Erro = QStringLiteral("Item desconhecido na conexão PostgreSQL: %1 (use host, port, "
                                         "dbname, user e password).")
                              .arg(chave);
            return false;
        }
    }
    // With no dbname or no user the request is unusable, whatever host and port say.
    if (pedido.BancoDados.isEmpty() || pedido.Usuario.isEmpty()) {
        pedido.Erro = QStringLiteral("A conexão PostgreSQL precisa de dbname e user.");
        return false;
    }
    // Packs host and port into the "host,port" form expected by the connection; BancoPostgres
    // splits it again at the last comma.
    pedido.Servidor = host + QLatin1Char(',') + porta;
    return true;
}

// Each check returns at the first failure with `Erro` set, so the user sees one problem at a time,
// in the order of the code below.
TPedidoAdmin AdminBanco::InterpretarArgumentos(const QStringList& argumentos, const QString& senhaAmbiente)
{
    TPedidoAdmin pedido;
    QCommandLineParser parser;
    const QCommandLineOption sqlite(QStringLiteral("sqlite"), QString(), QStringLiteral("ARQUIVO"));
    const QCommandLineOption postgres(QStringLiteral("postgres"), QString(), QStringLiteral("CONEXAO"));
    const QCommandLineOption demo(QStringLiteral("demo"));
    const QCommandLineOption clientes(QStringLiteral("clientes"), QString(), QStringLiteral("N"));
    const QCommandLineOption agora(QStringLiteral("agora"));
    const QCommandLineOption arquivoBackup(QStringLiteral("arquivo"), QString(), QStringLiteral("BACKUP"));
    const QCommandLineOption ajuda(QStringList { QStringLiteral("h"), QStringLiteral("help") });
    parser.addOptions({ sqlite, postgres, demo, clientes, agora, arquivoBackup, ajuda });
    // Parsing fails only for an unknown option or an option given without its value, and the two
    // cases get different messages.
    if (!parser.parse(argumentos)) {
        // The parser's own texts are in English.
        pedido.Erro = parser.unknownOptionNames().isEmpty()
            ? QStringLiteral("Falta o valor de uma opção (--sqlite ARQUIVO ou --postgres CONEXAO).")
            : QStringLiteral("Opção desconhecida: %1.")
                  .arg(parser.unknownOptionNames().join(QStringLiteral(", ")));
        return pedido;
    }
    // Help wins over everything after a successful parse, even when no command was given.
    if (parser.isSet(ajuda)) {
        pedido.Ajuda = true;
        return pedido;
    }

    // The parser drops the program name that starts `argumentos`, so the first positional argument
    // is the command.
    const QStringList posicionais = parser.positionalArguments();
    if (posicionais.isEmpty()) {
        pedido.Erro = QStringLiteral("Informe o comando: init, upgrade, backup ou restore.");
        return pedido;
    }
    if (posicionais.first() == QLatin1String("init")) {
        pedido.Comando = TPedidoAdmin::TComando::Init;
    } else if (posicionais.first() == QLatin1String("upgrade")) {
        pedido.Comando = TPedidoAdmin::TComando::Upgrade;
    } else if (posicionais.first() == QLatin1String("backup")) {
        pedido.Comando = TPedidoAdmin::TComando::Backup;
    } else if (posicionais.first() == QLatin1String("restore")) {
        pedido.Comando = TPedidoAdmin::TComando::Restore;
    } else {
        pedido.Erro = QStringLiteral("Comando desconhecido: %1 (use init, upgrade, backup ou restore).")
                          .arg(posicionais.first());
        return pedido;
    }
    if (posicionais.size() > 1) {
        pedido.Erro = QStringLiteral("Argumento a mais: %1.").arg(posicionais.at(1));
        return pedido;
    }

    // Backup and restore only copy data, so the seeding options make no sense for them.
    const bool copia = pedido.Comando == TPedidoAdmin::TComando::Backup
        || pedido.Comando == TPedidoAdmin::TComando::Restore;
    if (copia && (parser.isSet(demo) || parser.isSet(clientes))) {
        pedido.Erro = QStringLiteral("--demo e --clientes valem só para init e upgrade.");
        return pedido;
    }
    if (parser.isSet(agora) && pedido.Comando != TPedidoAdmin::TComando::Backup) {
        pedido.Erro = QStringLiteral("--agora vale só para backup.");
        return pedido;
    }
    // --arquivo is required for restore and refused for the other commands; the inequality covers
    // both mistakes in one test.
    if (parser.isSet(arquivoBackup) != (pedido.Comando == TPedidoAdmin::TComando::Restore)) {
        pedido.Erro = parser.isSet(arquivoBackup)
            ? QStringLiteral("--arquivo vale só para restore.")
            : QStringLiteral("Informe o backup a restaurar: --arquivo BACKUP.");
        return pedido;
    }
    pedido.Agora = parser.isSet(agora);
    if (parser.isSet(arquivoBackup)) {
        const QString arquivo = parser.value(arquivoBackup).trimmed();
        if (arquivo.isEmpty()) {
            pedido.Erro = QStringLiteral("Informe o arquivo de backup.");
            return pedido;
        }
        // Made absolute against the current directory, as is the SQLite file further down.
        pedido.ArquivoBackup = QFileInfo(arquivo).absoluteFilePath();
    }
    pedido.Demo = parser.isSet(demo);
    if (parser.isSet(clientes)) {
        bool ok = false;
        // toInt fails on text such as "10k", and zero or negative numbers fail the range check, so
        // only 1 to MaximoClientesGerados passes.
        pedido.Clientes = parser.value(clientes).toInt(&ok);
        if (!ok || pedido.Clientes <= 0 || pedido.Clientes > MaximoClientesGerados) {
            pedido.Erro = QStringLiteral("Número de clientes inválido: %1 (de 1 a %2).")
                              .arg(parser.value(clientes))
                              .arg(MaximoClientesGerados);
            return pedido;
        }
    }
    // Exactly one engine must be named: both options or neither is an error.
    if (parser.isSet(sqlite) == parser.isSet(postgres)) {
        pedido.Erro = QStringLiteral("Informe um banco de dados: --sqlite ARQUIVO ou --postgres CONEXAO.");
        return pedido;
    }
    if (parser.isSet(sqlite)) {
        const QString arquivo = parser.value(sqlite).trimmed();
        if (arquivo.isEmpty()) {
            pedido.Erro = QStringLiteral("Informe o arquivo do banco de dados SQLite.");
            return pedido;
        }
        pedido.Motor = TMotor::SQLite;
        // Relative to where the tool runs, not to the program's folder as in the client.
        pedido.ArquivoSQLite = QFileInfo(arquivo).absoluteFilePath();
        return pedido;
    }
    pedido.Motor = TMotor::PostgreSQL;
    // Set before the connection text is read, so a password= item in that text replaces the
    // environment's value.
    pedido.Senha = senhaAmbiente;
    // The return value is not needed here: on failure `pedido.Erro` is set, and Executar reads it.
    InterpretarConexaoPostgres(parser.value(postgres), pedido);
    return pedido;
}

void AdminBanco::Conectar(T_DmModeloConexao& conexao, const TPedidoAdmin& pedido)
{
    // Only init may create the file or fill an empty database; anything else that is not this
    // system's is refused by the connection before a byte is written.
    conexao.SetPermitirCriarArquivo(pedido.Comando == TPedidoAdmin::TComando::Init);
    // SQLite takes the server "(local)", no user or password, and the file as the database name.
    if (pedido.Motor == TMotor::SQLite) {
        conexao.Conectar(
            QStringLiteral("(local)"), QString(), QString(), pedido.ArquivoSQLite, NomeAplicacao);
        return;
    }
    conexao.Conectar(pedido.Servidor, pedido.Usuario, pedido.Senha, pedido.BancoDados, NomeAplicacao);
}

// Version 0 means no schema step is installed yet. Upgrade refuses only a database that is also
// empty; a database that is not empty at 0 goes on to Atualizar.
QString AdminBanco::PrepararEsquema(T_DmModeloConexao& conexao, TPedidoAdmin::TComando comando)
{
    QSqlDatabase db = conexao.Database();
    const TMotor motor = conexao.Motor();
    const int antes = AtualizadorEsquema::VersaoInstalada(db, motor);
    if (comando == TPedidoAdmin::TComando::Upgrade && antes == 0 && BancoVazio(conexao))
        throw EKelvora(QStringLiteral("O banco de dados está vazio: use init."));
    AtualizadorEsquema::Atualizar(db, motor);
    // Re-reads the schema dictionary after Atualizar, so code that uses the connection afterwards,
    // such as the demo seeding, sees the tables Atualizar created.
    conexao.RecarregarEsquema();
    const int depois = AtualizadorEsquema::VersaoInstalada(db, motor);
    // Example: with antes 0 and depois 12 the database was created; with 12 and 12 nothing
    // changed; with 10 and 12 it was upgraded.
    if (antes == 0)
        return QStringLiteral("Banco de dados criado (esquema no passo %1).").arg(depois);
    if (antes == depois)
        return QStringLiteral("O esquema já estava atualizado (passo %1).").arg(depois);
    return QStringLiteral("Esquema atualizado do passo %1 para o passo %2.").arg(antes).arg(depois);
}

TBancoPostgres AdminBanco::BancoPostgres(const TPedidoAdmin& pedido)
{
    // Splits at the last comma. Servidor "db.local,5432" gives host "db.local" and port "5432".
    const qsizetype virgula = pedido.Servidor.lastIndexOf(QLatin1Char(','));
    return { pedido.Servidor.left(virgula), pedido.Servidor.mid(virgula + 1), pedido.BancoDados,
        pedido.Usuario, pedido.Senha };
}

QString AdminBanco::FazerBackup(
    T_DmModeloConexao& conexao, const TPedidoAdmin& pedido, const QDateTime& agora)
{
    const TConfiguracaoBackup configuracao = BackupBanco::LerConfiguracao(conexao);
    // For SQLite the backup name comes from the file: "/srv/cantina/escola.db" gives "escola". For
    // PostgreSQL it comes from the database name.
    const QString nomeBanco = pedido.Motor == TMotor::SQLite
        ? QFileInfo(pedido.ArquivoSQLite).completeBaseName()
        : pedido.BancoDados;
    const QString prefixo = BackupBanco::Prefixo(nomeBanco);
    // Runs before the schedule check, so a missing or relative folder fails every run, even one
    // with no backup due.
    BackupBanco::PrepararPasta(configuracao.Pasta);
    // Only files that match the prefix, the engine's extension and the timestamp format count;
    // they are sorted oldest first, so the last one is the newest.
    const QFileInfoList existentes = BackupBanco::Arquivos(configuracao.Pasta, prefixo, pedido.Motor);
    const QDateTime ultimo = existentes.isEmpty()
        ? QDateTime()
        : BackupBanco::MomentoArquivo(existentes.last(), prefixo, pedido.Motor);
    // --agora skips the schedule. Without it, the run only reports why no backup was made.
    if (!pedido.Agora && !AgendaBackup::Devido(configuracao.Agendamentos, agora, ultimo)) {
        if (configuracao.Agendamentos.isEmpty())
            return QStringLiteral("Nenhum backup agendado; nada foi feito (use --agora para um backup já).");
        return QStringLiteral("Nenhum backup previsto agora; nada foi feito.");
    }
    const QString destino
        = QDir(configuracao.Pasta).filePath(BackupBanco::NomeArquivo(prefixo, pedido.Motor, agora));
    // The copy reads the database through its own connection.
    conexao.Desconectar();
    if (pedido.Motor == TMotor::SQLite)
        BackupBanco::CopiarSQLite(pedido.ArquivoSQLite, destino);
    else
        BackupBanco::CopiarPostgres(BancoPostgres(pedido), destino);
    QString texto = QStringLiteral("Backup gravado em %1.").arg(destino);
    // Retention runs after the new file exists, so the new file counts among the files kept.
    const QStringList removidos
        = BackupBanco::AplicarRetencao(configuracao.Pasta, prefixo, pedido.Motor, configuracao.Manter);
    for (const QString& removido : removidos)
        texto += QStringLiteral("\nBackup antigo apagado: %1.").arg(removido);
    return texto;
}

// No T_DmModeloConexao is opened; BackupBanco itself checks that the target is free and belongs to
// this system.
QString AdminBanco::Restaurar(const TPedidoAdmin& pedido)
{
    if (pedido.Motor == TMotor::SQLite) {
        BackupBanco::RestaurarSQLite(pedido.ArquivoBackup, pedido.ArquivoSQLite);
        return QStringLiteral("Backup %1 restaurado em %2.").arg(pedido.ArquivoBackup, pedido.ArquivoSQLite);
    }
    BackupBanco::RestaurarPostgres(pedido.ArquivoBackup, BancoPostgres(pedido));
    return QStringLiteral("Backup %1 restaurado no banco de dados %2.")
        .arg(pedido.ArquivoBackup, pedido.BancoDados);
}

int AdminBanco::Executar(const QStringList& argumentos, QTextStream& saida, QTextStream& erros)
{
    // PGPASSWORD is read here and passed in, so InterpretarArgumentos depends only on its
    // parameters.
    const TPedidoAdmin pedido = InterpretarArgumentos(argumentos, qEnvironmentVariable("PGPASSWORD"));
    if (pedido.Ajuda) {
        saida << TextoAjuda();
        saida.flush();
        return Sucesso;
    }
    // A usage error writes the hint to --help and returns 2 without touching any database.
    if (!pedido.Erro.isEmpty()) {
        erros << pedido.Erro << "\nUse kelvora-admin --help para ver como usar.\n";
        erros.flush();
        return UsoIncorreto;
    }
    try {
        // Restore runs before Conectar, because the restore refuses a database that another
        // connection holds, and this tool's own connection would count as one.
        if (pedido.Comando == TPedidoAdmin::TComando::Restore) {
            saida << Restaurar(pedido) << '\n';
            saida.flush();
            return Sucesso;
        }
        T_DmModeloConexao conexao;
        Conectar(conexao, pedido);
        if (pedido.Comando == TPedidoAdmin::TComando::Backup) {
            saida << FazerBackup(conexao, pedido, QDateTime::currentDateTime()) << '\n';
            saida.flush();
            return Sucesso;
        }
        saida << PrepararEsquema(conexao, pedido.Comando) << '\n';
        // Seeding comes after PrepararEsquema, so the demo rows go into an up-to-date schema.
        if (pedido.Demo) {
            const int inseridas = DadosDemo::Semear(conexao);
            if (inseridas > 0)
                saida << QStringLiteral("Escola de demonstração incluída (%1 registros).\n").arg(inseridas);
            else
                saida << QStringLiteral("A escola de demonstração já estava no banco; nada foi alterado.\n");
            saida << QStringLiteral("Usuários de demonstração (login / senha):\n");
            for (const TCredencialDemo& c : DadosDemo::Credenciais())
                saida << QStringLiteral("  %1 / %2  (%3)\n").arg(c.Login, c.Senha, c.Descricao);
            // When nothing was inserted, the logins listed above may still have older passwords.
            if (inseridas == 0)
                saida << QStringLiteral("Usuários que já existiam mantêm a senha que tinham.\n");
        }
        // Generated clients are added on every run, after the demo data, and the time they took is
        // shown with one decimal place.
        if (pedido.Clientes > 0) {
            QElapsedTimer relogio;
            relogio.start();
            const int gerados = DadosDemo::GerarClientes(conexao, pedido.Clientes);
            saida << QStringLiteral("%1 clientes gerados, com suas contas (%2 s).\n")
                         .arg(gerados)
                         .arg(double(relogio.elapsed()) / 1000.0, 0, 'f', 1);
        }
        saida.flush();
        return Sucesso;
    } catch (const EKelvora& e) {
        saida.flush();
        erros << TextoErroBanco(e) << '\n';
    } catch (const std::exception& e) {
        saida.flush();
        erros << QString::fromUtf8(e.what()) << '\n';
    }
    erros.flush();
    return Falha;
}
