#include "data/sql/NormalizacaoErros.h"

#include "data/sql/DicionarioEsquema.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <optional>

namespace {

// The classic texts for a dropped connection and for a lock or cancel timeout.
const char* const RedeGeral = "General network error.";
const char* const TempoEsgotado = "Timeout expired";

// Outra when the statement is not a write this file recognises.
enum class TOperacao { Outra, Insert, Update, Delete };

struct TAlvo
{
    TOperacao Operacao = TOperacao::Outra;
    QString Tabela;
};

/// The operation and target table of an engine statement (the dialect writes
/// INSERT INTO t / UPDATE t / DELETE FROM t).
TAlvo AlvoDaInstrucao(const QString& sql)
{
    // Matches only at the start of the statement: an optional schema prefix, then a table that is
    // quoted (with doubled quotes inside) or made of word characters and "#". For UPDATE
    // dbo."Tb""X" the table is Tb"X.
    static const QRegularExpression re(
        QStringLiteral("^\\s*(INSERT\\s+INTO|UPDATE|DELETE\\s+FROM)\\s+"
                       "(?:(?:\"[^\"]+\"|\\w+)\\.)?(\"(?:[^\"]|\"\")+\"|[\\w#]+)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch encontrada = re.match(sql);
    if (!encontrada.hasMatch())
        return {};
    TAlvo alvo;
    // The first six letters of "INSERT INTO" or "DELETE FROM" are the verb; anything that is
    // neither INSERT nor UPDATE is DELETE.
    const QString verbo = encontrada.captured(1).left(6).toUpper();
    alvo.Operacao = verbo == QLatin1String("INSERT") ? TOperacao::Insert
        : verbo == QLatin1String("UPDATE")           ? TOperacao::Update
                                                     : TOperacao::Delete;
    alvo.Tabela = encontrada.captured(2);
    if (alvo.Tabela.startsWith(QLatin1Char('"')))
        alvo.Tabela = alvo.Tabela.mid(1, alvo.Tabela.size() - 2)
                          .replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return alvo;
}

QString NomeOperacao(TOperacao operacao)
{
    switch (operacao) {
    case TOperacao::Insert:
        return QStringLiteral("INSERT");
    case TOperacao::Update:
        return QStringLiteral("UPDATE");
    case TOperacao::Delete:
        return QStringLiteral("DELETE");
    case TOperacao::Outra:
        break;
    }
    // Outra falls back to UPDATE wording.
    return QStringLiteral("UPDATE");
}

QString NomeBanco(const TContextoErro& contexto)
{
    if (contexto.Motor == TMotor::SQLite)
        return QFileInfo(contexto.Db.databaseName()).completeBaseName();
    return contexto.Db.databaseName();
}

/// The classic text of a foreign-key conflict. `referencia`: the statement removed or changed
/// a referenced row (the message names the dependent table); otherwise it wrote a dependent
/// row without its referenced one (the message names the referenced table).
QString TextoChaveEstrangeira(
    TOperacao operacao, bool referencia, const TChaveEstrangeira& fk, const QString& banco)
{
    const QString tabela = referencia ? fk.TabelaDependente : fk.TabelaReferenciada;
    const QStringList& colunas = referencia ? fk.ColunasDependentes : fk.ColunasReferenciadas;
    // Only the first column is named, even for a key of several columns, and the table always gets
    // the "dbo." prefix.
    return QStringLiteral(
        "The %1 statement conflicted with the %2 constraint \"%3\". The conflict occurred in "
        "database \"%4\", table \"dbo.%5\", column '%6'.")
        .arg(NomeOperacao(operacao), referencia ? QStringLiteral("REFERENCE") : QStringLiteral("FOREIGN KEY"),
            fk.Nome, banco, tabela, colunas.value(0));
}

QString TextoChaveUnica(const TChaveUnica& chave)
{
    // A unique index and a constraint have different classic wordings.
    if (chave.Indice)
        return QStringLiteral("Cannot insert duplicate key row in object 'dbo.%1' with unique index '%2'.")
            .arg(chave.Tabela, chave.Nome);
    return QStringLiteral("Violation of %1 constraint '%2'. Cannot insert duplicate key in object 'dbo.%3'.")
        .arg(chave.Primaria ? QStringLiteral("PRIMARY KEY") : QStringLiteral("UNIQUE KEY"), chave.Nome,
            chave.Tabela);
}

bool Iguais(const QString& um, const QString& outro)
{
    // Schema names compare without letter case, as in the dictionary.
    return um.compare(outro, Qt::CaseInsensitive) == 0;
}

// ---------------------------------------------------------------------------------------------
// SQLite

struct TViolacao
{
    QString Tabela; ///< the dependent table holding the broken row
    int IdChave = -1;
};

QString Aspas(const QString& nome)
{
    return QLatin1Char('"') + QString(nome).replace(QLatin1Char('"'), QStringLiteral("\"\""))
        + QLatin1Char('"');
}

/// Re-runs the failed statement with foreign keys deferred and asks SQLite which keys the
/// result breaks, in `tabelas` (dependent tables); everything is rolled back afterwards.
std::optional<QList<TViolacao>> ViolacoesSQLite(const TContextoErro& contexto, const QStringList& tabelas)
{
    QSqlQuery q(contexto.Db);
    // The savepoint lets the re-run be undone whether or not a transaction is already open.
    if (!q.exec(QStringLiteral("SAVEPOINT kv_normalizacao_fk")))
        return std::nullopt;
    std::optional<QList<TViolacao>> violacoes;
    // With the check deferred, the write completes and leaves the broken rows to inspect instead
    // of failing again.
    if (q.exec(QStringLiteral("PRAGMA defer_foreign_keys = ON"))) {
        QSqlQuery repeticao(contexto.Db);
        // The same engine statement with the same positional values.
        bool ok = repeticao.prepare(contexto.SqlMotor);
        for (qsizetype i = 0; ok && i < contexto.Valores.size(); ++i)
            repeticao.bindValue(int(i), contexto.Valores[i]);
        ok = ok && repeticao.exec();
        // Ends the statement so it is no longer active when the savepoint is rolled back.
        repeticao.finish();
        if (ok) {
            // Set only when the re-run succeeded; an empty list then means no broken row was found
            // in the given tables.
            violacoes.emplace();
            for (const QString& tabela : tabelas) {
                QSqlQuery check(contexto.Db);
                if (!check.exec(QStringLiteral("PRAGMA foreign_key_check(%1)").arg(Aspas(tabela))))
                    continue;
                while (check.next())
                    violacoes->append({ check.value(0).toString(), check.value(3).toInt() });
            }
        }
    }
    q.exec(QStringLiteral("ROLLBACK TO kv_normalizacao_fk"));
    q.exec(QStringLiteral("RELEASE kv_normalizacao_fk"));
    q.exec(QStringLiteral("PRAGMA defer_foreign_keys = OFF"));
    return violacoes;
}

/// The dictionary's key for PRAGMA foreign_key_list's id `id` of `tabela`.
const TChaveEstrangeira* ChavePorId(
    const TContextoErro& contexto, const DicionarioEsquema& dicionario, const QString& tabela, int id)
{
    QSqlQuery q(contexto.Db);
    // foreign_key_list gives one row per column of each key: column 0 the id, 2 the referenced
    // table, 3 the dependent column.
    if (!q.exec(QStringLiteral("PRAGMA foreign_key_list(%1)").arg(Aspas(tabela))))
        return nullptr;
    QString referenciada;
    QStringList colunas;
    while (q.next()) {
        if (q.value(0).toInt() != id)
            continue;
        referenciada = q.value(2).toString();
        colunas.append(q.value(3).toString());
    }
    for (const TChaveEstrangeira& fk : dicionario.ChavesEstrangeiras()) {
        if (!Iguais(fk.TabelaDependente, tabela) || !Iguais(fk.TabelaReferenciada, referenciada)
            || fk.ColunasDependentes.size() != colunas.size())
            continue;
        bool iguais = true;
        for (qsizetype i = 0; i < colunas.size(); ++i)
            iguais = iguais && Iguais(fk.ColunasDependentes[i], colunas[i]);
        if (iguais)
            return &fk;
    }
    return nullptr;
}

std::optional<QString> ChaveEstrangeiraSQLite(
    const TContextoErro& contexto, const DicionarioEsquema& dicionario)
{
    const TAlvo alvo = AlvoDaInstrucao(contexto.SqlMotor);
    if (alvo.Operacao == TOperacao::Outra)
        return std::nullopt;
    // Keys of other tables that point at the target; a DELETE or UPDATE of the target can orphan
    // their rows.
    const QList<TChaveEstrangeira> dependentes = dicionario.ChavesReferenciando(alvo.Tabela);
    // The target's own keys; an INSERT or UPDATE can leave its row without the referenced one.
    const QList<TChaveEstrangeira> proprias = dicionario.ChavesDependentes(alvo.Tabela);

    // A DELETE checks only the dependent tables, an INSERT only the target, an UPDATE both.
    QStringList tabelas;
    if (alvo.Operacao != TOperacao::Delete)
        tabelas.append(alvo.Tabela);
    if (alvo.Operacao != TOperacao::Insert)
        for (const TChaveEstrangeira& fk : dependentes)
            if (!tabelas.contains(fk.TabelaDependente, Qt::CaseInsensitive))
                tabelas.append(fk.TabelaDependente);

    if (const auto violacoes = ViolacoesSQLite(contexto, tabelas)) {
        // A broken row of the target itself means a missing referenced row; otherwise a
        // dependent table lost the row it references.
        for (const bool propria : { true, false }) {
            for (const TViolacao& violacao : *violacoes) {
                if (Iguais(violacao.Tabela, alvo.Tabela) != propria)
                    continue;
                const TChaveEstrangeira* fk
                    = ChavePorId(contexto, dicionario, violacao.Tabela, violacao.IdChave);
                if (!fk)
                    continue;
                // A DELETE that breaks the target's own row means a self-referencing table lost a
                // referenced row, hence REFERENCE wording.
                const bool referencia = !propria || alvo.Operacao == TOperacao::Delete;
                return TextoChaveEstrangeira(alvo.Operacao, referencia, *fk, NomeBanco(contexto));
            }
        }
    }
    // The re-run failed for another reason: name the key only when there is one candidate.
    const QList<TChaveEstrangeira>& candidatas = alvo.Operacao == TOperacao::Insert ? proprias : dependentes;
    // An UPDATE of a table that has keys of its own could break either direction, so it gets no
    // guess.
    if (candidatas.size() == 1 && (alvo.Operacao != TOperacao::Update || proprias.isEmpty()))
        return TextoChaveEstrangeira(
            alvo.Operacao, alvo.Operacao != TOperacao::Insert, candidatas.front(), NomeBanco(contexto));
    return std::nullopt;
}

std::optional<QString> ChaveUnicaSQLite(const QString& mensagem, const DicionarioEsquema& dicionario)
{
    // "UNIQUE constraint failed: TbX.A, TbX.B" (also for primary keys).
    static const QRegularExpression re(QStringLiteral("(?:UNIQUE|PRIMARY KEY) constraint failed: (.+)$"));
    const QRegularExpressionMatch encontrada = re.match(mensagem.trimmed());
    if (!encontrada.hasMatch())
        return std::nullopt;
    QString tabela;
    QStringList colunas;
    // Each item is "Table.Column"; the table comes from the last item holding a dot, and items
    // without one count as bare columns.
    for (const QString& parte : encontrada.captured(1).split(QLatin1Char(','))) {
        const QString item = parte.trimmed();
        const qsizetype ponto = item.indexOf(QLatin1Char('.'));
        if (ponto < 0) {
            colunas.append(item);
            continue;
        }
        tabela = item.left(ponto);
        colunas.append(item.mid(ponto + 1));
    }
    // A dictionary key matches only by table and the same columns in the same order.
    for (const TChaveUnica& chave : dicionario.ChavesUnicas()) {
        if (!Iguais(chave.Tabela, tabela) || chave.Colunas.size() != colunas.size())
            continue;
        bool iguais = true;
        for (qsizetype i = 0; i < colunas.size(); ++i)
            iguais = iguais && Iguais(chave.Colunas[i], colunas[i]);
        if (iguais)
            return TextoChaveUnica(chave);
    }
    // Without a table name no message can be built.
    if (tabela.isEmpty())
        return std::nullopt;
    TChaveUnica chave;
    chave.Tabela = tabela;
    chave.Colunas = colunas;
    // A key the dictionary lacks gets a made-up name and UNIQUE KEY wording: "Violation of UNIQUE
    // KEY constraint 'UK_TbX'...".
    chave.Nome = QStringLiteral("UK_") + tabela;
    return TextoChaveUnica(chave);
}

EErroBancoDados NormalizarSQLite(const QSqlError& erro, const QString& detalhe, const TContextoErro& contexto,
    const DicionarioEsquema& dicionario)
{
    const int codigo = erro.nativeErrorCode().toInt();
    // The native code is the extended result code; its low byte is the primary result code.
    const int primario = codigo & 0xff;
    // When no key can be named, this falls through to the engine's own text at the end.
    if (detalhe.contains(QLatin1String("FOREIGN KEY constraint failed"))) {
        if (const auto texto = ChaveEstrangeiraSQLite(contexto, dicionario))
            return EErroBancoDados(*texto, detalhe);
    } else if (detalhe.contains(QLatin1String("UNIQUE constraint failed"))
        || detalhe.contains(QLatin1String("PRIMARY KEY constraint failed"))) {
        if (const auto texto = ChaveUnicaSQLite(detalhe, dicionario))
            return EErroBancoDados(*texto, detalhe);
    } else if (primario == 5 || primario == 6 || detalhe.contains(QLatin1String("database is locked"))
        || detalhe.contains(QLatin1String("database table is locked"))) {
        return EErroBancoDados(QString::fromLatin1(TempoEsgotado), detalhe);
    }
    return EErroBancoDados(detalhe, detalhe);
}

// ---------------------------------------------------------------------------------------------
// PostgreSQL

QStringList NomesEntreAspas(const QString& mensagem)
{
    // Every double-quoted name in order; doubled quotes stay doubled in the captured name.
    static const QRegularExpression re(QStringLiteral("\"((?:[^\"]|\"\")*)\""));
    QStringList nomes;
    for (auto it = re.globalMatch(mensagem); it.hasNext();)
        nomes.append(it.next().captured(1));
    return nomes;
}

bool ConexaoPerdidaPostgres(const QSqlError& erro, const QString& detalhe, const TContextoErro& contexto)
{
    const QString estado = erro.nativeErrorCode();
    // These states count as a lost connection.
    if (estado.startsWith(QLatin1String("08")) || estado == QLatin1String("57P01")
        || estado == QLatin1String("57P02") || estado == QLatin1String("57P03"))
        return true;
    // Any other SQLSTATE means the server answered, so the connection is alive.
    if (!estado.isEmpty())
        return false;
    // libpq reports a dead connection without an SQLSTATE, in the client's language.
    static const char* const textos[] = { "server closed the connection", "terminating connection",
        "no connection to the server", "connection to server was lost", "could not receive data",
        "could not send data", "SSL SYSCALL error", "connection not open", "lost synchronization with server",
        "servidor fechou a conex", "sem conexão com o servidor", "conexão com servidor foi perdida",
        "não pôde receber dados", "não pôde enviar dados" };
    // Substrings compared without letter case, in English and Portuguese.
    for (const char* texto : textos)
        if (detalhe.contains(QString::fromUtf8(texto), Qt::CaseInsensitive))
            return true;
    // Otherwise ask the connection itself: a live server answers, or at least says why not.
    QSqlQuery sonda(contexto.Db);
    // An error that carries an SQLSTATE still came from a live server; only a failure without one
    // counts as lost.
    if (sonda.exec(QStringLiteral("SELECT 1")))
        return false;
    return sonda.lastError().nativeErrorCode().isEmpty();
}

EErroBancoDados NormalizarPostgres(const QSqlError& erro, const QString& detalhe,
    const TContextoErro& contexto, const DicionarioEsquema& dicionario)
{
    const QString estado = erro.nativeErrorCode();
    // Checked first, so a lost connection wins over every state rule below and is flagged with
    // ConexaoPerdida.
    if (ConexaoPerdidaPostgres(erro, detalhe, contexto))
        return EErroBancoDados(QString::fromLatin1(RedeGeral), detalhe, true);
    if (estado == QLatin1String("57014") || estado == QLatin1String("55P03"))
        return EErroBancoDados(QString::fromLatin1(TempoEsgotado), detalhe);
    // State P0001 is handled as a refusal raised by a rule of the schema.
    if (estado == QLatin1String("P0001")) {
        // A rule of the schema refused the write: its own sentence is the message, without
        // the severity, the context lines and the state.
        QString sentenca = detalhe.section(QLatin1Char('\n'), 0, 0);
        // The severity ends at a double-space colon, as in "ERROR:  Saldo insuficiente", which
        // leaves "Saldo insuficiente".
        const qsizetype separador = sentenca.indexOf(QLatin1String(":  "));
        if (separador >= 0)
            sentenca = sentenca.mid(separador + 3);
        sentenca = sentenca.trimmed();
        if (!sentenca.isEmpty())
            return EErroBancoDados(sentenca, detalhe);
    }
    const QStringList nomes = NomesEntreAspas(detalhe);
    // State 23503 is handled as a foreign-key conflict; the first quoted name that is a dictionary
    // key decides.
    if (estado == QLatin1String("23503")) {
        for (const QString& nome : nomes) {
            const TChaveEstrangeira* fk = dicionario.ChaveEstrangeira(nome);
            if (!fk)
                continue;
            const TAlvo alvo = AlvoDaInstrucao(contexto.SqlMotor);
            // The message names first the table the statement wrote to.
            const QString tabelaAgida = nomes.value(0);
            // A DELETE of a parent row names the parent first, which makes this a REFERENCE
            // conflict; a write to the dependent names the dependent.
            bool referencia
                = Iguais(tabelaAgida, fk->TabelaReferenciada) && !Iguais(tabelaAgida, fk->TabelaDependente);
            // When a table references itself the names cannot tell the direction, so only a DELETE
            // counts as REFERENCE.
            if (Iguais(fk->TabelaReferenciada, fk->TabelaDependente))
                referencia = alvo.Operacao == TOperacao::Delete;
            TOperacao operacao = alvo.Operacao;
            // An unrecognised statement gets a verb from the direction: DELETE for REFERENCE,
            // INSERT otherwise.
            if (operacao == TOperacao::Outra)
                operacao = referencia ? TOperacao::Delete : TOperacao::Insert;
            return EErroBancoDados(
                TextoChaveEstrangeira(operacao, referencia, *fk, NomeBanco(contexto)), detalhe);
        }
    } else if (estado == QLatin1String("23505")) {
        for (const QString& nome : nomes) {
            if (const TChaveUnica* chave = dicionario.ChaveUnica(nome))
                return EErroBancoDados(TextoChaveUnica(*chave), detalhe);
        }
        // An unknown name still gives a message; a "PK" prefix gets PRIMARY KEY wording and the
        // table comes from the statement, empty when that is unrecognised.
        if (nomes.size() >= 1) {
            TChaveUnica chave;
            chave.Nome = nomes.front();
            chave.Primaria = chave.Nome.startsWith(QLatin1String("PK"), Qt::CaseInsensitive);
            chave.Tabela = AlvoDaInstrucao(contexto.SqlMotor).Tabela;
            return EErroBancoDados(TextoChaveUnica(chave), detalhe);
        }
    }
    return EErroBancoDados(detalhe, detalhe);
}

// ---------------------------------------------------------------------------------------------
// Texts that tell the user nothing

bool Contem(const QString& texto, const char* trecho)
{
    // Compared without letter case.
    return texto.contains(QLatin1String(trecho), Qt::CaseInsensitive);
}

QString TextoCompleto(const QSqlError& erro)
{
    const QString texto = erro.text().trimmed();
    // A placeholder keeps the detail from being empty.
    return texto.isEmpty() ? QStringLiteral("(sem texto)") : texto;
}

/// The sentence for an engine text that says nothing to the user, or nothing.
std::optional<QString> SentencaParaTextoVago(const QString& detalhe)
{
    // A file-open failure gets a sentence about the file and its folder.
    if (Contem(detalhe, "unable to open database") || Contem(detalhe, "Error opening database"))
        return QStringLiteral("Não foi possível abrir o arquivo do banco de dados. Confira se o arquivo e a "
                              "pasta dele existem e podem ser gravados por este usuário, e tente novamente.");
    const QString limpo = detalhe.trimmed();
    // An empty detail or one saying "not an error" or "unknown error" gets the generic sentence.
    if (limpo.isEmpty() || Contem(limpo, "not an error") || Contem(limpo, "unknown error"))
        return QStringLiteral("O banco de dados não executou a operação e não informou o motivo. Tente "
                              "novamente; se o erro continuar, anote o que estava fazendo e entre em contato "
                              "com o suporte técnico.");
    return std::nullopt;
}

} // namespace

EErroBancoDados NormalizarFalhaConexao(const QSqlError& erro, TMotor motor, const QString& banco)
{
    // The full error text is kept as the detail of every message below; the first check that
    // matches decides.
    const QString detalhe = TextoCompleto(erro);
    const QString configuracao = QStringLiteral("na configuração da conexão");
    if (motor == TMotor::SQLite) {
        // SQLite order: not a database, then locked, then any other open failure.
        if (Contem(detalhe, "not a database") || Contem(detalhe, "encrypted"))
            return EErroBancoDados(QStringLiteral("O arquivo %1 não é um banco de dados do Kelvora Cantina. "
                                                  "Confira o banco de dados escolhido %2.")
                                       .arg(banco, configuracao),
                detalhe);
        if (Contem(detalhe, "locked") || Contem(detalhe, "busy"))
            return EErroBancoDados(QStringLiteral("O arquivo do banco de dados %1 está bloqueado por outro "
                                                  "programa. Feche o outro programa e tente novamente.")
                                       .arg(banco),
                detalhe);
        return EErroBancoDados(
            QStringLiteral("Não foi possível abrir o arquivo do banco de dados %1. Confira "
                           "%2 se o caminho está certo, e se a pasta e o arquivo podem ser "
                           "lidos e gravados por este usuário.")
                .arg(banco, configuracao),
            detalhe);
    }
    if (Contem(detalhe, "standard_conforming_strings"))
        return EErroBancoDados(
            QStringLiteral("O servidor de banco de dados não aceitou uma configuração que o "
                           "sistema exige (standard_conforming_strings = on). Peça ao "
                           "administrador do banco de dados que a permita."),
            detalhe);
    // Checked before the missing-database case: both texts contain "does not exist", and only the
    // quoted word before the name tells them apart.
    if (Contem(detalhe, "password authentication failed") || Contem(detalhe, "pg_hba.conf")
        || (Contem(detalhe, "role \"") && Contem(detalhe, "does not exist"))
        || Contem(detalhe, "authentication failed") || Contem(detalhe, "password is required")
        || Contem(detalhe, "no password supplied"))
        return EErroBancoDados(QStringLiteral("O servidor de banco de dados recusou o usuário ou a senha. "
                                              "Confira o usuário e a senha %1.")
                                   .arg(configuracao),
            detalhe);
    if (Contem(detalhe, "database \"") && Contem(detalhe, "does not exist"))
        return EErroBancoDados(QStringLiteral("O banco de dados %1 não existe no servidor. Confira o nome do "
                                              "banco de dados %2.")
                                   .arg(banco, configuracao),
            detalhe);
    if (Contem(detalhe, "could not translate host name") || Contem(detalhe, "Name or service not known"))
        return EErroBancoDados(QStringLiteral("O servidor de banco de dados não foi encontrado na rede. "
                                              "Confira o nome do servidor %1.")
                                   .arg(configuracao),
            detalhe);
    return EErroBancoDados(
        QStringLiteral("Não foi possível conectar ao servidor de banco de dados. Confira o "
                       "nome do servidor e a porta %1, se o servidor está ligado e se a "
                       "rede está funcionando.")
            .arg(configuracao),
        detalhe);
}

EErroBancoDados ErroExclusaoComDependentes(
    const TChaveEstrangeira& fk, TMotor motor, const QSqlDatabase& db, const QString& detalhe)
{
    // The context only carries engine and connection for NomeBanco; the message is always a
    // REFERENCE conflict of a DELETE.
    TContextoErro contexto;
    contexto.Motor = motor;
    contexto.Db = db;
    return EErroBancoDados(TextoChaveEstrangeira(TOperacao::Delete, true, fk, NomeBanco(contexto)), detalhe);
}

EErroBancoDados NormalizarErro(
    const QSqlError& erro, const TContextoErro& contexto, const DicionarioEsquema& dicionario)
{
    // The database's own text first, then Qt's combined text, then the driver's text.
    QString detalhe = erro.databaseText().trimmed();
    if (detalhe.isEmpty())
        detalhe = erro.text().trimmed();
    if (detalhe.isEmpty())
        detalhe = erro.driverText().trimmed();
    // Any engine other than PostgreSQL follows the SQLite rules.
    EErroBancoDados normalizado = contexto.Motor == TMotor::PostgreSQL
        ? NormalizarPostgres(erro, detalhe, contexto, dicionario)
        : NormalizarSQLite(erro, detalhe, contexto, dicionario);
    // Only what no rule above recognised, which would reach the user as the engine wrote it.
    if (normalizado.Mensagem() == detalhe && !normalizado.ConexaoPerdida())
        if (const std::optional<QString> sentenca = SentencaParaTextoVago(detalhe))
            return EErroBancoDados(*sentenca, TextoCompleto(erro));
    return normalizado;
}
