/*
 * Sorts the clients read from the academic file into the existing and new lists of
 * TDmImportacaoAcademica, then writes the marked rows of both lists through the client module
 * inside one connection transaction. Analisar must run first, because Importar works only from the
 * lists it fills. Gravar runs the optional clearing, then the update of existing clients, then the
 * insert of new ones. These steps share one step counter, so the progress positions run
 * continuously up to PassosImportacao. Both write passes close and reopen the client module's
 * dataset, and a failure closes it again after the rollback.
 */
#include "importing/TImportacaoAcademica.h"

#include "data/TDataSet.h"
#include "data/T_DmModeloConexao.h"
#include "importing/TDmImportacaoAcademica.h"
#include "registers/TDmCliente.h"
#include "util/Excecoes.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

namespace {

const QString Concluido = QStringLiteral("Concluído.");

QString Texto(TDataSet& ds, const char* campo)
{
    return ds.FieldByName(QString::fromLatin1(campo))->AsString();
}

// With n == 0 the text reads "Nenhum" + singular, with n == 1 it reads "1" + singular, and with
// larger n the plural is used; for example, n = 3 with the existing texts gives "3 clientes
// contidos no arquivo já estão cadastrados no sistema."
QString Contagem(int n, const QString& plural, const QString& singular)
{
    return (n == 0 ? QStringLiteral("Nenhum") : QString::number(n)) + (n > 1 ? plural : singular)
        + QStringLiteral(" no sistema.");
}

} // namespace

TImportacaoAcademica::TImportacaoAcademica(TDmImportacaoAcademica& Importacao, TDmCliente& Cliente)
    : m_importacao(Importacao), m_cliente(Cliente)
{
}

QString TImportacaoAcademica::TextoContagemExistentes(int n)
{
    return Contagem(n, QStringLiteral(" clientes contidos no arquivo já estão cadastrados"),
        QStringLiteral(" cliente contido no arquivo está cadastrado"));
}

QString TImportacaoAcademica::TextoContagemInexistentes(int n)
{
    return Contagem(n, QStringLiteral(" clientes contidos no arquivo estão inexistentes"),
        QStringLiteral(" cliente contido no arquivo está inexistente"));
}

void TImportacaoAcademica::Analisar(const QList<TCliente>& Clientes, const TProgresso& Progresso)
{
    // Emptied first, so a second analysis replaces the rows of the previous one instead of adding
    // to them.
    m_importacao.LimparListas();
    try {
        // One read of the register's logins instead of one query per line: the same answer
        // as looking each login up, at a fraction of the cost for a school's file.
        const QSet<QString> cadastrados = m_importacao.LoginsCadastrados();
        TControlesDesligados existentes(*m_importacao.MemClientesExistentes);
        TControlesDesligados novos(*m_importacao.MemClientesInexistentes);
        for (int i = 0; i < Clientes.size(); ++i) {
            // The flag is true when the login is not in the register, which sends the row to the
            // new list. Progresso receives the zero-based index, and raising from it jumps to the
            // catch below.
            m_importacao.AdicionarCliente(Clientes[i], !cadastrados.contains(Clientes[i].Login));
            Progresso(i);
        }
        // Both lists are left on their first row for the grids.
        m_importacao.MemClientesExistentes->First();
        m_importacao.MemClientesInexistentes->First();
    } catch (...) {
        m_importacao.LimparListas();
        throw;
    }
}

int TImportacaoAcademica::PassosImportacao(bool LimparAgrupamento) const
{
    // For example, 40 existing rows, 12 new rows and clearing requested give 40 + 1 + 12 = 53,
    // matching each Progresso(++Passo) in Gravar and its passes.
    return m_importacao.MemClientesExistentes->RecordCount() + (LimparAgrupamento ? 1 : 0)
        + m_importacao.MemClientesInexistentes->RecordCount();
}

void TImportacaoAcademica::Importar(const TParametros& Parametros, const TProgresso& Progresso,
    const TLog& Log, const TMarcado& MarcadoExistente, const TMarcado& MarcadoInexistente)
{
    // Checked before the transaction starts. The type is required whenever the new list has rows,
    // even if none of them is marked.
    if (!m_importacao.MemClientesInexistentes->IsEmpty() && Parametros.IdClienteTipo.isNull())
        throw EKelvora(
            QStringLiteral("Existem clientes a serem inseridos, mas o tipo de cliente não foi informado."));
    T_DmModeloConexao* conexao = m_importacao.Conexao();
    conexao->IniciarTransacao();
    try {
        Gravar(Parametros, Progresso, Log, MarcadoExistente, MarcadoInexistente);
        conexao->ConfirmarTransacao();
    } catch (...) {
        // Rolled back only while the connection still reports the transaction as open.
        if (conexao->EmTransacao())
            conexao->DesfazerTransacao();
        // The client module may hold rows of the undone transaction.
        m_cliente.dts->Close();
        Log(QStringLiteral("Processamento cancelado pelo usuário."));
        Log(QStringLiteral("Nenhuma alteração foi gravada."));
        throw;
    }
}

void TImportacaoAcademica::Gravar(const TParametros& Parametros, const TProgresso& Progresso, const TLog& Log,
    const TMarcado& MarcadoExistente, const TMarcado& MarcadoInexistente)
{
    // Passed by reference to both passes, so positions continue from the clearing step: with
    // clearing, the first existing row reports 2.
    int passo = 0;
    if (Parametros.LimparAgrupamento) {
        Log(QStringLiteral("Apagando informações de curso, série e turma dos clientes existentes..."));
        // Runs inside the import's transaction, so a later failure undoes the clearing too.
        m_importacao.Conexao()->ExecutarComando(*m_importacao.CmdLimparDadosAcademicos);
        Progresso(++passo);
        Log(Concluido);
        Log(QString());
    }
    AtualizarExistentes(Progresso, Log, MarcadoExistente, passo);
    InserirNovos(Parametros.IdClienteTipo, Progresso, Log, MarcadoInexistente, passo);
}

// CampoCep is "CEP" when called from the existing list and "Cep" from the new list. An empty card
// clears the field; otherwise it must parse or the row raises. An unreadable birth date raises
// only for a new client, while an existing one gets 1900-01-01.
void TImportacaoAcademica::CopiarDados(TDataSet& Lista, const QString& CampoCep, bool Novo)
{
    TDataSet& c = *m_cliente.dts;
    c.FieldByName(QStringLiteral("NomeCliente"))->SetAsString(Texto(Lista, "Nome"));
    const QString cartao = Texto(Lista, "NumeroCartaoPermanente");
    if (cartao.isEmpty()) {
        c.FieldByName(QStringLiteral("NumeroCartaoPermanente"))->Clear();
    } else {
        bool ok = false;
        const int numero = TArquivoImportacaoAcademica::LerCartao(cartao, &ok);
        if (!ok)
            throw EKelvora(QStringLiteral("'%1' não é um número de cartão válido.").arg(cartao));
        c.FieldByName(QStringLiteral("NumeroCartaoPermanente"))->SetAsInteger(numero);
    }
    const QString textoData = Texto(Lista, "DataNascimento");
    QDate data = TArquivoImportacaoAcademica::LerData(textoData);
    if (!data.isValid()) {
        if (Novo)
            throw EKelvora(QStringLiteral("'%1' não é uma data válida.").arg(textoData));
        data = QDate(1900, 1, 1);
    }
    c.FieldByName(QStringLiteral("DataNascimento"))->SetAsDateTime(data.startOfDay());
    // Copied as text under the same field name on both sides.
    for (const char* campo : { "Sexo", "Fone", "Celular", "Logradouro", "Complemento", "Bairro", "Cidade",
             "UF", "Email", "CampoAgrupamento1", "CampoAgrupamento2", "CampoAgrupamento3",
             "CampoAgrupamento4", "CampoAgrupamento5" })
        c.FieldByName(QString::fromLatin1(campo))->SetAsString(Texto(Lista, campo));
    c.FieldByName(QStringLiteral("Cep"))->SetAsString(Lista.FieldByName(CampoCep)->AsString());
}

void TImportacaoAcademica::AtualizarExistentes(
    const TProgresso& Progresso, const TLog& Log, const TMarcado& Marcado, int& Passo)
{
    TDataSet& lista = *m_importacao.MemClientesExistentes;
    if (lista.IsEmpty())
        return;
    Log(QStringLiteral("Atualizando dados dos clientes existentes..."));
    // The register is read once and each client found by its login in memory: a query per
    // line would cost more than the writes themselves.
    m_cliente.dts->Close();
    // The filter is cleared so the whole register is loaded. If a login appears on two rows,
    // QHash::insert keeps the later row.
    m_cliente.DefinirFiltro(QString());
    m_cliente.dts->Open();
    QHash<QString, int> linhas;
    const int campoLogin = m_cliente.dts->FieldByName(QStringLiteral("Login"))->Index();
    for (int linha = 0; linha < m_cliente.dts->RecordCount(); ++linha)
        linhas.insert(m_cliente.dts->ValorNaLinha(linha, campoLogin).toString(), linha);
    TControlesDesligados desligados(lista);
    for (lista.First(); !lista.Eof(); lista.Next()) {
        if (Marcado(lista)) {
            // A marked login that is no longer in the register gets -1 and is skipped without a
            // log line.
            const int linha = linhas.value(Texto(lista, "Login"), -1);
            if (linha >= 0) {
                // The hash holds zero-based rows from ValorNaLinha, hence the + 1 given to
                // SetRecNo.
                m_cliente.dts->SetRecNo(linha + 1);
                m_cliente.dts->Edit();
                CopiarDados(lista, QStringLiteral("CEP"), false);
                SalvarCliente();
                Log(Texto(lista, "Login") + QLatin1Char('-') + Texto(lista, "Nome"));
            }
        }
        // Advanced for every row, marked or not, so the total matches PassosImportacao.
        Progresso(++Passo);
    }
    Log(Concluido);
    Log(QString());
}

void TImportacaoAcademica::SalvarCliente()
{
    // The client module's own check and save procedure, for the row being edited; the row is
    // not posted, which would read the saved client back from the server each time.
    m_cliente.VerificarCamposObrigatorios();
    m_cliente.ExecutarProcedimentoLinha(*m_cliente.spAtualizar);
    // Cancel also returns the dataset to browsing, so the next Edit or Append can start.
    m_cliente.dts->Cancel();
}

void TImportacaoAcademica::InserirNovos(const QVariant& IdClienteTipo, const TProgresso& Progresso,
    const TLog& Log, const TMarcado& Marcado, int& Passo)
{
    TDataSet& lista = *m_importacao.MemClientesInexistentes;
    if (lista.IsEmpty())
        return;
    Log(QStringLiteral("Inserindo novos clientes..."));
    m_cliente.dts->Close();
    // This pass only appends, so the register is opened filtered by id 0 rather than read whole.
    m_cliente.FiltrarPorId(0);
    m_cliente.dts->Open();
    QSet<QString> inseridos; // a login on several lines is inserted once, from its first line
    TControlesDesligados desligados(lista);
    for (lista.First(); !lista.Eof(); lista.Next()) {
        const QString login = Texto(lista, "Login");
        // An unmarked line does not reserve its login: a later marked line with the same login is
        // still inserted.
        if (Marcado(lista) && !inseridos.contains(login)) {
            m_cliente.dts->Append();
            m_cliente.dts->FieldByName(QStringLiteral("Login"))->SetAsString(login);
            m_cliente.dts->FieldByName(QStringLiteral("IdClienteTipo"))->SetValue(IdClienteTipo);
            CopiarDados(lista, QStringLiteral("Cep"), true);
            SalvarCliente();
            inseridos.insert(login);
            Log(login + QLatin1Char('-') + Texto(lista, "Nome"));
        }
        Progresso(++Passo);
    }
    Log(Concluido);
    Log(QString());
}
