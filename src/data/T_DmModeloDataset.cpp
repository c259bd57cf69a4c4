/*
 * Base data module that drives one dataset, dts, through hand-written insert, update and delete
 * commands. The dataset's events tie it together: BeforeEdit captures the OLD_ parameter values,
 * BeforePost validates required fields and runs the insert or update command, BeforeDelete runs
 * the delete command, and AfterPost and AfterDelete may re-read the dataset and find the row again
 * by its key fields. Command parameters are filled from same-named fields (also under the P_ and @
 * prefixes), and output parameters are copied back. NEXTID(column, table) in a command is expanded
 * into a MAX+1 subquery, run under a table lock, and the new key is read back.
 */
#include "data/T_DmModeloDataset.h"

#include "data/IAutoRefreshOnPost.h"
#include "data/TADOStoredProc.h"
#include "data/TDmConexao.h"
#include "data/sql/DicionarioEsquema.h"
#include "util/Excecoes.h"
#include "util/Funcoes.h"

#include <QRegularExpression>

namespace {

// Replaced everywhere, ignoring case, with the filter padded by spaces: "WHERE 1=1 --FILTRO--"
// with "AND Ativo=1" gives "WHERE 1=1  AND Ativo=1 ". An empty filter just removes the marker.
const QString Marcador = QStringLiteral("--FILTRO--");

QString SubstituirFiltro(const QString& sql, const QString& filtro)
{
    QString resultado = sql;
    resultado.replace(Marcador, QLatin1Char(' ') + filtro + QLatin1Char(' '), Qt::CaseInsensitive);
    return resultado;
}

/// The text of a NEXTID(column, table) call found in a statement.
struct ChamadaNextId
{
    QString chamada;
    QString coluna;
    QString tabela;
};

bool ProximoNextId(const QString& sql, ChamadaNextId& saida)
{
    // Finds the first "NEXTID(" ignoring case (7 characters, hence abre). The column runs up to
    // the next comma and the table up to the next ")" after it, both untrimmed. "NEXTID(Id,
    // Clientes)" gives coluna "Id", tabela " Clientes" and chamada the whole call.
    const qsizetype inicio = sql.indexOf(QLatin1String("NEXTID("), 0, Qt::CaseInsensitive);
    if (inicio < 0)
        return false;
    const qsizetype abre = inicio + 7;
    const qsizetype virgula = sql.indexOf(QLatin1Char(','), abre);
    const qsizetype fecha = virgula < 0 ? -1 : sql.indexOf(QLatin1Char(')'), virgula + 1);
    // A call with no comma, or no closing parenthesis after the comma, throws instead of being
    // left in the text.
    if (virgula < 0 || fecha < 0)
        throw EDatabaseError(QStringLiteral("NEXTID incompleto em: ") + sql);
    saida.coluna = sql.mid(abre, virgula - abre);
    saida.tabela = sql.mid(virgula + 1, fecha - virgula - 1);
    saida.chamada = sql.mid(inicio, fecha - inicio + 1);
    return true;
}

/// The statement that reads a NEXTID key back. On the table's own primary key ISNULL can
/// never apply (the column is NOT NULL), so MAX(col) gives the same value and lets the
/// engine answer from the key's index instead of reading the whole table on every insert.
QString LeituraDaChave(const T_DmModeloConexao& conexao, const QString& coluna, const QString& tabela)
{
    QString nomeTabela = tabela;
    if (nomeTabela.startsWith(QLatin1String("dbo."), Qt::CaseInsensitive))
        nomeTabela = nomeTabela.mid(4);
    // Matches only a single-column primary key of that table on that column, ignoring case. For
    // example, NEXTID(Id, dbo.Clientes) with primary key Clientes(Id) reads "SELECT NextId =
    // MAX(Id) FROM dbo.Clientes".
    for (const TChaveUnica& chave : conexao.Dicionario().ChavesUnicas()) {
        if (chave.Primaria && chave.Colunas.size() == 1
            && chave.Tabela.compare(nomeTabela, Qt::CaseInsensitive) == 0
            && chave.Colunas.first().compare(coluna, Qt::CaseInsensitive) == 0)
            return QStringLiteral("SELECT NextId = MAX(") + coluna + QStringLiteral(") FROM ") + tabela;
    }
    // Any other column keeps the ISNULL form, which turns NULL entries into 0.
    return QStringLiteral("SELECT NextId = MAX(ISNULL(") + coluna + QStringLiteral(",0)) FROM ") + tabela;
}

} // namespace

T_DmModeloDataset::T_DmModeloDataset(QObject* parent, T_DmModeloConexao* conexao)
    : QObject(parent), m_conexao(conexao)
{
    // The dataset and the three commands are children of this object and are destroyed with it.
    dts = new TADODataSet(this, conexao);
    dts->setObjectName(QStringLiteral("dts"));
    cmdInsert = new TADOCommand(this, conexao);
    cmdInsert->setObjectName(QStringLiteral("cmdInsert"));
    cmdUpdate = new TADOCommand(this, conexao);
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    cmdDelete = new TADOCommand(this, conexao);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));

    dts->BeforeOpen.Conectar([this](TDataSet& d) { dtsBeforeOpen(d); });
    dts->BeforeEdit.Conectar([this](TDataSet& d) { dtsBeforeEdit(d); });
    dts->BeforePost.Conectar([this](TDataSet& d) { dtsBeforePost(d); });
    dts->AfterPost.Conectar([this](TDataSet& d) { dtsAfterPost(d); });
    dts->BeforeDelete.Conectar([this](TDataSet& d) { dtsBeforeDelete(d); });
    dts->AfterDelete.Conectar([this](TDataSet& d) { dtsAfterDelete(d); });
}

T_DmModeloDataset::~T_DmModeloDataset() = default;

T_DmModeloConexao* T_DmModeloDataset::Conexao() const
{
    // Resolved through ConexaoOuPadrao on every call rather than stored once.
    return ConexaoOuPadrao(m_conexao);
}

void T_DmModeloDataset::CopiarParametrosFiltro(TDataSet& DataSet, const QStringList& Campos) const
{
    // Only fields whose name matches a parameter of dts receive a value; the other names are
    // skipped.
    for (const QString& campo : Campos)
        if (const TParameter* parametro = dts->Parameters().FindParam(campo))
            DataSet.FieldByName(campo)->SetValue(parametro->Value());
}

void T_DmModeloDataset::DataModuleCreate()
{
    // The subclass configures auto-refresh first. The command text is then captured once as
    // m_sqlOriginal, so dts must already hold its SQL, and every later DefinirFiltro starts again
    // from this text.
    if (auto* modulo = dynamic_cast<IAutoRefreshOnPost*>(this))
        modulo->ConfigurarAutoRefreshOnPost();
    m_semAutoRefresh = false;
    m_edicaoEmMemoria = false;
    m_sqlOriginal = dts->CommandText();
    if (m_sqlOriginal.contains(QLatin1String("**FILTRO**")))
        throw EKelvora(QStringLiteral("Utilize --FILTRO--."));
    m_sqlOriginalDatasets.Clear();
    // An empty filter removes the marker, so the first open runs the unfiltered text.
    DefinirFiltro(QString());
}

void T_DmModeloDataset::DefinirFiltro(const QString& Filtro, bool SemAutoRefresh)
{
    m_semAutoRefresh = SemAutoRefresh;
    // Closing first means the new text takes effect at the next open.
    dts->Close();
    dts->SetCommandText(SubstituirFiltro(m_sqlOriginal, Filtro));
}

void T_DmModeloDataset::DefinirFiltroDataset(TADODataSet* Dataset, const QString& Filtro)
{
    const QString nome = Dataset->objectName();
    // The first call for a dataset name records its text; later calls reuse it, so the marker
    // survives repeated filters. Datasets sharing an objectName share one entry.
    if (m_sqlOriginalDatasets.IndexOf(nome) < 0)
        m_sqlOriginalDatasets.Add(nome, Dataset->CommandText());
    Dataset->Close();
    Dataset->SetCommandText(SubstituirFiltro(m_sqlOriginalDatasets.ValueOf(nome).toString(), Filtro));
}

void T_DmModeloDataset::VerificarCamposObrigatorios()
{
    QString mensagem;
    // Collects a line for every required empty field and throws once with all of them. Text that
    // is only whitespace counts as empty.
    for (TField* campo : dts->ListaCampos()) {
        // A binary value has no text form: it is informed when it holds any byte.
        const bool vazio = campo->IsNull()
            || (campo->DataType() == TFieldType::ftBlob ? campo->AsBytes().isEmpty()
                                                        : campo->AsString().trimmed().isEmpty());
        if (campo->Required() && vazio)
            mensagem += QStringLiteral("O campo ") + campo->DisplayLabel()
                + QStringLiteral(" não foi informado.") + QStringLiteral("\r\n");
    }
    if (!mensagem.isEmpty())
        throw ECampoPreenchimentoInvalido(mensagem);
}

void T_DmModeloDataset::Atualizar()
{
    AtualizarDataset(dts);
}

void T_DmModeloDataset::AtualizarDataset(TADODataSet* Dataset)
{
    // Bookmarks do not survive a re-read: find the row again by its key or, without one, by
    // the values of all its data fields; the old position only when the row is gone.
    const bool temLinha = Dataset->Active() && !Dataset->IsEmpty();
    // Relocation by key applies only to dts and only when key fields were defined; any other
    // dataset is matched by its field values.
    const bool comChave = temLinha && Dataset == dts && !m_camposChave.isEmpty();
    QVariantList chave;
    if (comChave)
        for (const QString& campo : m_camposChave)
            chave.append(Dataset->FieldByName(campo)->Value());
    QList<int> camposDados;
    QVariantList valores;
    if (temLinha && !comChave) {
        for (int i = 0; i < Dataset->FieldCount(); ++i) {
            // Calculated fields are skipped, since they are recomputed after the re-read.
            if (Dataset->Fields(i)->Calculado())
                continue;
            camposDados.append(i);
            valores.append(Dataset->Fields(i)->Value());
        }
    }
    // RecNo is 1-based, while the row indexes below start at 0, hence the +1 conversions.
    const int posicao = Dataset->RecNo();
    Dataset->Close();
    Dataset->Open();
    if (comChave) {
        if (Dataset->Locate(
                m_camposChave.join(QLatin1Char(';')), chave.size() == 1 ? chave.first() : QVariant(chave)))
            return;
    } else if (!camposDados.isEmpty()) {
        // Of equal rows, the one nearest the old position.
        int melhor = -1;
        for (int linha = 0; linha < Dataset->RecordCount(); ++linha) {
            bool igual = true;
            for (int k = 0; k < camposDados.size() && igual; ++k) {
                const QVariant v = Dataset->ValorNaLinha(linha, camposDados.at(k));
                const QVariant& antigo = valores.at(k);
                // A null value matches only a null, never an empty or zero value.
                igual = (v.isNull() && antigo.isNull()) || (!v.isNull() && !antigo.isNull() && v == antigo);
            }
            // Example: old position 5, with equal rows at indexes 1 and 6 (RecNo 2 and 7). Their
            // distances are 3 and 2, so index 6 wins. On a tie the strict < keeps the earlier row.
            if (igual && (melhor < 0 || qAbs(linha + 1 - posicao) < qAbs(melhor + 1 - posicao)))
                melhor = linha;
        }
        if (melhor >= 0) {
            Dataset->SetRecNo(melhor + 1);
            return;
        }
    }
    // Also reached when Locate fails. The old position is clamped to the new row count: position
    // 10 with 8 rows goes to 8.
    if (posicao > 0)
        Dataset->SetRecNo(qMin(posicao, Dataset->RecordCount()));
}

void T_DmModeloDataset::DefinirParametro(
    TParameters& Parametros, const QString& Nome, const QVariant& Valor, TFieldType TipoDado)
{
    // Every parameter with exactly that name, case-sensitive, gets the type and the value; if none
    // matches, nothing changes.
    for (int i = 0; i < Parametros.Count(); ++i) {
        TParameter* p = Parametros.Items(i);
        if (p->Name() == Nome) {
            p->SetDataType(TipoDado);
            p->SetValue(Valor);
        }
    }
}

void T_DmModeloDataset::DefinirParametroDts(const QString& Nome, TFieldType TipoDado, const QVariant& Valor)
{
    DefinirParametro(dts->Parameters(), Nome, Valor, TipoDado);
}

QString T_DmModeloDataset::CampoHoraGetText(const TField& Sender, bool)
{
    if (Sender.IsNull())
        return {};
    // The field holds minutes, shown as hour text by MinutosParaHora.
    return MinutosParaHora(Sender.AsInteger());
}

void T_DmModeloDataset::CampoHoraSetText(TField& Sender, const QString& Text)
{
    // Empty text (or an empty "  :  " mask) counts as midnight, as the conversion reads it.
    QString digitos = Text;
    digitos.remove(u':');
    // When digits remain, the original text, colon included, is converted.
    Sender.SetValue(HoraParaMinutos(digitos.trimmed().isEmpty() ? QString() : Text));
}

// ----------------------------------------------------------------------------- auto-refresh

void T_DmModeloDataset::VerificarInterface() const
{
    if (!dynamic_cast<const IAutoRefreshOnPost*>(this))
        throw EKelvora(QStringLiteral("Para usar o recurso AutoRefreshOnPost, a classe ") + objectName()
            + QStringLiteral(" deve implementar a inteface IAutoRefreshOnPost."));
}

void T_DmModeloDataset::AtivarAutoRefreshOnPost()
{
    VerificarInterface();
    m_autoRefreshAtivo = true;
}

void T_DmModeloDataset::DesativarAutoRefreshOnPost()
{
    VerificarInterface();
    m_autoRefreshAtivo = false;
}

void T_DmModeloDataset::DefinirCamposChave(const QStringList& campos)
{
    m_camposChave = campos;
    // Resizes the buffer of key values. A non-empty list turns auto-refresh on, and an empty one
    // turns it off.
    m_valoresChave = QVariantList(campos.size());
    m_autoRefreshAtivo = !campos.isEmpty();
}

void T_DmModeloDataset::ExecutarAutoRefresh()
{
    // Runs only for modules implementing IAutoRefreshOnPost, with auto-refresh on, not suppressed
    // by the current filter, and with key fields defined.
    if (!dynamic_cast<IAutoRefreshOnPost*>(this) || !m_autoRefreshAtivo || m_semAutoRefresh
        || m_camposChave.isEmpty())
        return;
    // The key values are captured before Close, because the fields lose them once the dataset
    // closes.
    for (qsizetype i = 0; i < m_camposChave.size(); ++i)
        m_valoresChave[i] = dts->FieldByName(m_camposChave[i])->Value();
    dts->Close();
    dts->Open();
    // One key field passes a plain value; several pass a list, with the names joined by
    // semicolons.
    if (m_camposChave.size() == 1)
        dts->Locate(m_camposChave.first(), m_valoresChave.first());
    else
        dts->Locate(m_camposChave.join(QLatin1Char(';')), QVariant(m_valoresChave));
}

// ---------------------------------------------------------------------------- parameters

void T_DmModeloDataset::PreencherParametros(TParameters& parametros, const QString& prefixo)
{
    // Read once, so every parameter of this pass sees the same editing state.
    const bool editando = dts->EmEdicao();
    for (int i = 0; i < parametros.Count(); ++i) {
        TParameter* parametro = parametros.Items(i);
        QString nome = parametro->Name();
        if (!prefixo.isEmpty()) {
            // The prefix is removed at its first occurrence anywhere in the name, ignoring case:
            // "P_OLD_Nome" with "P_OLD_" becomes "Nome".
            const qsizetype pos = nome.indexOf(prefixo, 0, Qt::CaseInsensitive);
            if (pos >= 0)
                nome.remove(pos, prefixo.size());
        }
        // Exact, case-sensitive match on the first 99 characters, as the classic lookup did.
        TField* campo = nullptr;
        const QStringView procurado = QStringView(nome).left(99);
        for (int f = 0; f < dts->FieldCount(); ++f) {
            if (QStringView(dts->Fields(f)->FieldName()).left(99) == procurado) {
                campo = dts->Fields(f);
                break;
            }
        }
        // A parameter with no matching field is left untouched.
        if (!campo)
            continue;
        parametro->SetDataType(campo->DataType());
        // Every matched parameter gets type and size before its value, so an output-only parameter
        // is typed as well.
        parametro->SetSize(16);
        if (campo->DataType() == TFieldType::ftBCD && !campo->ReadOnly() && !campo->IsNull() && editando) {
            // Sent as the database keeps it: cut (not rounded) to the field's decimals.
            const Money cortado = campo->AsMoney().Truncado(campo->Decimais());
            if (cortado != campo->AsMoney())
                campo->SetAsMoney(cortado);
        }
        // Only input parameters take the field's value; output-only ones keep theirs, to be read
        // by CopiarSaidas.
        if (parametro->EhEntrada())
            parametro->SetValue(campo->Value());
    }
}

void T_DmModeloDataset::ExecutarComandoLinha(TADOCommand& comando)
{
    // Nothing runs when the command has no text or while editing is kept in memory.
    if (comando.CommandText().isEmpty() || m_edicaoEmMemoria)
        return;
    const QString textoOriginal = comando.CommandText();
    // NEXTID carries no parameters: the expanded text has the same ones, so the list is kept
    // as it is (with the OLD_ values filled before the edit) instead of being parsed again.
    struct Restaurar
    {
        TADOCommand& c;
        const QString& texto;
        // Restores the text with NEXTID when the scope ends, normally or by exception, so the next
        // post expands it again.
        ~Restaurar() { c.DefinirTextoMantendoParametros(texto); }
    } restaurar { comando, textoOriginal };

    QString texto = textoOriginal;
    ChamadaNextId chamada;
    QString coluna;
    QString tabela;
    // Each pass replaces every copy of the found call, ignoring case, and searches again until
    // none is left. coluna and tabela keep the last call's values.
    while (ProximoNextId(texto, chamada)) {
        texto.replace(chamada.chamada,
            QStringLiteral("( SELECT ISNULL(MAX(") + chamada.coluna + QStringLiteral("),0)+1 FROM ")
                + chamada.tabela + QLatin1Char(')'),
            Qt::CaseInsensitive);
        coluna = chamada.coluna;
        tabela = chamada.tabela;
    }
    const bool comNextId = !tabela.isNull();
    if (texto != textoOriginal)
        comando.DefinirTextoMantendoParametros(texto);

    // Three passes: exact names, then without P_, then without @. A parameter matched in more than
    // one pass is filled again by the later one.
    for (const QString& prefixo : { QString(), QStringLiteral("P_"), QStringLiteral("@") })
        PreencherParametros(comando.Parameters(), prefixo);

    T_DmModeloConexao* conexao = Conexao();
    bool iniciou = false;
    // A transaction is begun here only when none is open, so a post inside a caller's transaction
    // joins it.
    if (comNextId && !conexao->EmTransacao()) {
        conexao->IniciarTransacao();
        iniciou = true;
    }
    try {
        if (comNextId)
            conexao->ReservarChaves(tabela.trimmed());
        // With a transaction already open, ExecutarComando commits nothing: the commit is left to
        // this method or to the outer caller.
        conexao->ExecutarComando(comando);
        if (comNextId) {
            const QString c = coluna.trimmed();
            const QString t = tabela.trimmed();
            if (!c.isEmpty() && !t.isEmpty()) {
                // Read back within the same transaction. A null result converts to 0 through
                // toLongLong.
                const QVariant chave = conexao->ObterValor(LeituraDaChave(*conexao, c, t));
                dts->FieldByName(c)->SetValue(chave.toLongLong());
            }
        }
        if (iniciou)
            conexao->ConfirmarTransacao();
    } catch (...) {
        // The insert and its key read-back are one unit: nothing stays half done.
        if (iniciou)
            conexao->DesfazerTransacao();
        throw;
    }

    // Outputs are copied only after the command succeeded.
    CopiarSaidas(comando.Parameters());
}

void T_DmModeloDataset::ExecutarProcedimentoLinha(TADOStoredProc& procedimento)
{
    if (m_edicaoEmMemoria)
        return;
    // Refresh is called only when the procedure has no parameters yet.
    if (procedimento.Parameters().Count() == 0)
        procedimento.Refresh();
    // Only the @ prefix is stripped for procedures.
    PreencherParametros(procedimento.Parameters(), QStringLiteral("@"));
    Conexao()->ExecutarProcedimento(procedimento);
    CopiarSaidas(procedimento.Parameters());
}

void T_DmModeloDataset::CopiarSaidas(TParameters& parametros)
{
    for (int i = 0; i < parametros.Count(); ++i) {
        const TParameter* p = parametros.Items(i);
        if (!p->EhSaida())
            continue;
        // Lookup order: the exact name, then without P_, then without @.
        TField* campo = dts->FindField(p->Name());
        if (!campo && p->Name().startsWith(QLatin1String("P_")))
            campo = dts->FindField(p->Name().mid(2));
        if (!campo && p->Name().startsWith(QLatin1Char('@')))
            campo = dts->FindField(p->Name().mid(1));
        // Read-only fields never receive output values.
        if (campo && !campo->ReadOnly())
            campo->SetValue(p->Value());
    }
}

// --------------------------------------------------------------------------- dataset events

void T_DmModeloDataset::dtsBeforeOpen(TDataSet&)
{
    QString texto = dts->CommandText();
    // Only the first marker is removed, ignoring case, if it is still present when the dataset
    // opens.
    const qsizetype pos = texto.indexOf(Marcador, 0, Qt::CaseInsensitive);
    if (pos >= 0) {
        texto.remove(pos, Marcador.size());
        dts->SetCommandText(texto);
    }
}

void T_DmModeloDataset::dtsBeforeEdit(TDataSet&)
{
    // Runs before the edit changes any field, so the OLD_ parameters of the insert and update
    // commands hold the row's previous values. The delete command is not filled here.
    for (TADOCommand* comando : { cmdInsert, cmdUpdate }) {
        if (comando->CommandText().isEmpty())
            continue;
        PreencherParametros(comando->Parameters(), QStringLiteral("P_OLD_"));
        PreencherParametros(comando->Parameters(), QStringLiteral("OLD_"));
    }
}

void T_DmModeloDataset::dtsBeforePost(TDataSet& DataSet)
{
    // Order: the subclass hook, then validation, then the command. A throw at any step stops the
    // post.
    AntesDeGravar(DataSet);
    VerificarCamposObrigatorios();
    // In any other state no command runs.
    if (dts->State() == TDataSetState::dsInsert)
        ExecutarComandoLinha(*cmdInsert);
    else if (dts->State() == TDataSetState::dsEdit)
        ExecutarComandoLinha(*cmdUpdate);
}

void T_DmModeloDataset::dtsAfterPost(TDataSet&)
{
    ExecutarAutoRefresh();
}

void T_DmModeloDataset::dtsBeforeDelete(TDataSet&)
{
    // Runs before the dataset removes the row, so its parameters are filled from the row being
    // deleted.
    ExecutarComandoLinha(*cmdDelete);
}

void T_DmModeloDataset::dtsAfterDelete(TDataSet&)
{
    ExecutarAutoRefresh();
}
