/*
 * Keeps the stored report catalogue (TbRelatorio) and runs, designs, imports, exports and deletes
 * its templates. Three queries share one filtering scheme: dts carries the template bytes for
 * editing and saving, dtsPesquisa lists the same columns without them for lookups, and
 * dtsPesquisaCategorizado lists reports by module and category for the browser. A run loads a
 * descriptor by code, picks an IGerenciadorRelatorio by format, and keeps a local cache file per
 * report. Each catalogue method that changes or deletes an existing row first writes a timestamped
 * backup of the old template. Model reports can be changed or deleted only by the administrator
 * login.
 */
#include "reports/TDmRelatorioGeral.h"

#include "access/TDmControleAcesso2.h"
#include "reports/TGerenciadorRelatorio.h"
#include "reports/engine/ErroRelatorio.h"
#include "reports/engine/TLeitorModelo.h"
#include "util/Excecoes.h"
#include "util/Formatacao.h"
#include "util/Funcoes.h"
#include "util/Pastas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

namespace {

// %1 is "r.Conteudo, " for dts and empty for the lists, so every query shares one column list.
// Tamanho is the template's byte size from DATALENGTH, which Executar compares with the cache
// file's size.
const QString Campos = QStringLiteral(
    "r.IdRelatorio, r.CdRelatorio, r.NomeRelatorio, r.Formato, %1r.StModelo, r.Modulo, r.Versao, "
    "r.ListaUnidadeVisivel, r.ListaUnidadeNaoVisivel, r.ListaCategoria, r.DataRelatorio, "
    "Tamanho = DATALENGTH(r.Conteudo)");

// Collapses repeated slashes, so a folder that already ends in "/" joined with "/Cache/" yields a
// single separator, e.g. "C:/App//Cache/" becomes "C:/App/Cache/".
QString SemSeparadorDuplo(QString caminho)
{
    while (caminho.contains(QStringLiteral("//")))
        caminho.replace(QStringLiteral("//"), QStringLiteral("/"));
    return caminho;
}

// Declares the catalogue columns in the order of Campos. comConteudo adds the blob column only
// where the query selects it. tamanhoListas sizes the two unit lists at 1000 or 255 characters.
// IdRelatorio and CdRelatorio stay hidden in grids.
void CamposRelatorio(TDataSet& ds, bool comConteudo, int tamanhoListas)
{
    ds.AddField(QStringLiteral("IdRelatorio"), TFieldType::ftInteger)->SetVisible(false);
    ds.AddField(QStringLiteral("CdRelatorio"), TFieldType::ftString, 40)->SetVisible(false);
    TField* nome = ds.AddField(QStringLiteral("NomeRelatorio"), TFieldType::ftString, 100);
    nome->SetDisplayLabel(QStringLiteral("Relatório"));
    nome->SetRequired(true);
    ds.AddField(QStringLiteral("Formato"), TFieldType::ftString, 3)->SetRequired(true);
    if (comConteudo)
        ds.AddField(QStringLiteral("Conteudo"), TFieldType::ftBlob)->SetRequired(true);
    ds.AddField(QStringLiteral("StModelo"), TFieldType::ftBoolean)->SetRequired(true);
    TField* modulo = ds.AddField(QStringLiteral("Modulo"), TFieldType::ftString, 3);
    modulo->SetDisplayLabel(QStringLiteral("Módulo"));
    modulo->SetRequired(true);
    ds.AddField(QStringLiteral("Versao"), TFieldType::ftString, 7);
    ds.AddField(QStringLiteral("ListaUnidadeVisivel"), TFieldType::ftString, tamanhoListas);
    ds.AddField(QStringLiteral("ListaUnidadeNaoVisivel"), TFieldType::ftString, tamanhoListas);
    ds.AddField(QStringLiteral("ListaCategoria"), TFieldType::ftString, 1000);
    ds.AddField(QStringLiteral("DataRelatorio"), TFieldType::ftDateTime)
        ->SetDisplayLabel(QStringLiteral("Data do relatório"));
    TField* tamanho = ds.AddField(QStringLiteral("Tamanho"), TFieldType::ftInteger);
    tamanho->SetReadOnly(true);
}

QString Texto(const TDataSet& ds, const char* campo)
{
    return ds.FieldByName(QString::fromLatin1(campo))->AsString();
}

// A title may hold characters a file name cannot (a "/" would even leave the folder).
QString NomeArquivoSeguro(const QString& nome)
{
    // Control characters and the characters Windows forbids in file names become "_", e.g. "Vendas
    // 01/02: total" gives "Vendas 01_02_ total".
    QString seguro = nome;
    for (QChar& c : seguro) {
        if (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    }
    seguro = seguro.trimmed();
    // Leading dots are dropped so the result is never "." or ".."; a name left empty, such as
    // "..." or "   ", becomes "_".
    while (seguro.startsWith(QLatin1Char('.')))
        seguro.remove(0, 1);
    return seguro.isEmpty() ? QStringLiteral("_") : seguro;
}

} // namespace

// Sets the SQL text and fields of all four queries, then calls DataModuleCreate. It then gives the
// categorised list an empty filter, as PesquisarCategorizado does for a blank text.
TDmRelatorioGeral::TDmRelatorioGeral(QObject* parent, T_DmModeloConexao* conexao)
    : T_DmModeloDatasetPesquisa(parent, conexao), dtsPesquisaCategorizado(new TADODataSet(this, conexao)),
      dtsCategoria(new TADODataSet(this, conexao))
{
    setObjectName(QStringLiteral("DmRelatorioGeral"));
    dts->SetCommandText(QStringLiteral("SELECT ") + Campos.arg(QStringLiteral("r.Conteudo, "))
        + QStringLiteral(" FROM TbRelatorio r --FILTRO-- ORDER BY r.NomeRelatorio, r.Formato"));
    CamposRelatorio(*dts, true, 1000);
    cmdInsert->SetCommandText(QStringLiteral(
        "INSERT INTO TbRelatorio ( IdRelatorio, CdRelatorio, NomeRelatorio, Formato, Conteudo, StModelo, "
        "Modulo, Versao, ListaUnidadeVisivel, ListaUnidadeNaoVisivel, ListaCategoria, DataRelatorio ) "
        "SELECT NextId(IdRelatorio, TbRelatorio), :CdRelatorio, :NomeRelatorio, :Formato, :Conteudo, "
        ":StModelo, :Modulo, :Versao, :ListaUnidadeVisivel, :ListaUnidadeNaoVisivel, :ListaCategoria, "
        ":DataRelatorio"));
    cmdUpdate->SetCommandText(QStringLiteral(
        "UPDATE TbRelatorio SET IdRelatorio = :IdRelatorio, CdRelatorio = :CdRelatorio, NomeRelatorio = "
        ":NomeRelatorio, Formato = :Formato, Conteudo = :Conteudo, StModelo = :StModelo, Modulo = :Modulo, "
        "Versao = :Versao, ListaUnidadeVisivel = :ListaUnidadeVisivel, ListaUnidadeNaoVisivel = "
        ":ListaUnidadeNaoVisivel, ListaCategoria = :ListaCategoria, DataRelatorio = :DataRelatorio WHERE "
        "IdRelatorio = :OLD_IdRelatorio"));
    cmdDelete->SetCommandText(QStringLiteral("DELETE FROM TbRelatorio WHERE IdRelatorio = :IdRelatorio"));

    dtsPesquisa->SetCommandText(QStringLiteral("SELECT ") + Campos.arg(QString())
        + QStringLiteral(" FROM TbRelatorio r --FILTRO-- ORDER BY r.NomeRelatorio, r.Formato"));
    dtsPesquisa->SetMaxRecords(0);
    CamposRelatorio(*dtsPesquisa, false, 255);
    dtsPesquisa->FieldByName(QStringLiteral("Modulo"))->SetDisplayWidth(6);
    dtsPesquisa->FieldByName(QStringLiteral("NomeRelatorio"))->SetDisplayWidth(50);
    // In the list only NomeRelatorio, Modulo and DataRelatorio stay visible; the rest are hidden
    // here or by CamposRelatorio.
    for (const char* oculto : { "Formato", "StModelo", "Versao", "ListaUnidadeVisivel",
             "ListaUnidadeNaoVisivel", "ListaCategoria", "Tamanho" })
        dtsPesquisa->FieldByName(QString::fromLatin1(oculto))->SetVisible(false);

    dtsPesquisaCategorizado->SetCommandText(QStringLiteral(
        "SELECT r.IdRelatorio, r.CdRelatorio, r.NomeRelatorio, r.Formato, r.StModelo, r.Modulo, "
        "r.ModuloDescricao, r.Tamanho, r.Versao, r.ListaUnidadeVisivel, r.ListaUnidadeNaoVisivel, "
        "r.ListaCategoria, r.DataRelatorio, r.Categoria, CategoriaOrdemExibicao = CASE WHEN (r.Categoria = "
        "'Todos') THEN 2 WHEN (r.Categoria = 'Relatórios personalizados') THEN 1 ELSE 0 END FROM "
        "dbo.fnRelatorioCategorizado() r --FILTRO-- ORDER BY r.ModuloDescricao, CategoriaOrdemExibicao, "
        "r.Categoria, r.NomeRelatorio"));
    CamposRelatorio(*dtsPesquisaCategorizado, false, 1000);
    dtsPesquisaCategorizado->AddField(QStringLiteral("ModuloDescricao"), TFieldType::ftString, 15);
    dtsPesquisaCategorizado->AddField(QStringLiteral("Categoria"), TFieldType::ftString, 200);
    dtsPesquisaCategorizado->AddField(QStringLiteral("CategoriaOrdemExibicao"), TFieldType::ftInteger);
    dtsPesquisaCategorizado->AddField(
        QStringLiteral("Calc_CategoriaCdRelatorio"), TFieldType::ftString, 50, TFieldKind::fkCalculated);
    dtsPesquisaCategorizado->AddField(
        QStringLiteral("Calc_DataRelatorioStr"), TFieldType::ftString, 20, TFieldKind::fkCalculated);
    // Display-only values computed per row: Categoria "Caixa" with CdRelatorio "R10" gives "Caixa
    // - R10", and DataRelatorio is shown as text through FormatarDataHora.
    dtsPesquisaCategorizado->OnCalcFields.Conectar([](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("Calc_CategoriaCdRelatorio"))
            ->SetValue(Texto(ds, "Categoria") + QStringLiteral(" - ") + Texto(ds, "CdRelatorio"));
        ds.FieldByName(QStringLiteral("Calc_DataRelatorioStr"))
            ->SetValue(FormatarDataHora(
                u"dd/mm/yyyy  hh:nn", ds.FieldByName(QStringLiteral("DataRelatorio"))->AsDateTime()));
    });

    // The distinct category lists in use, sorted; rows whose ListaCategoria is NULL or empty are
    // left out.
    dtsCategoria->SetCommandText(QStringLiteral(
        "SELECT DISTINCT r.ListaCategoria FROM TbRelatorio r WHERE ISNULL(r.ListaCategoria, '') <> '' "
        "ORDER BY r.ListaCategoria"));
    dtsCategoria->AddField(QStringLiteral("ListaCategoria"), TFieldType::ftString, 1000);

    // These guards run on every edit or delete of dts, including those made from a window. A row
    // with StModelo true throws unless the administrator is logged in.
    dts->BeforeEdit.Conectar([this](TDataSet&) {
        VerificarModelo(
            QStringLiteral("Este relatório é modelo e por isto não pode ter seus dados alterados."));
    });
    dts->BeforeDelete.Conectar(
        [this](TDataSet&) { VerificarModelo(QStringLiteral("Não é permitido excluir relatório modelo.")); });
    DataModuleCreate();
    DefinirFiltroDataset(dtsPesquisaCategorizado, QString());

    // Both folders sit under the application folder. Executar creates the cache folder and
    // GravarCopiaDesenvolvimento creates the backup folder, each with mkpath when needed.
    m_pastaCache = SemSeparadorDuplo(PastaAplicacao() + QStringLiteral("/Cache/"));
    m_pastaBackup = SemSeparadorDuplo(PastaAplicacao() + QStringLiteral("/Relatórios/"));
}

QString TDmRelatorioGeral::ArquivoCache(const QString& CdRelatorio) const
{
    // One cache file per report code, e.g. "R10" gives RelatR10.tmp in the Cache folder. The code
    // goes through NomeArquivoSeguro, so it cannot point outside that folder.
    return m_pastaCache + QStringLiteral("Relat") + NomeArquivoSeguro(CdRelatorio) + QStringLiteral(".tmp");
}

void TDmRelatorioGeral::VerificarModelo(const QString& Mensagem)
{
    // Reads the current row of dts, so dts must be positioned on the row being checked. Non-model
    // rows pass; a model row passes only for the administrator, and anyone else gets EKelvora with
    // the caller's message.
    if (!dts->FieldByName(QStringLiteral("StModelo"))->AsBoolean())
        return;
    if (!UsuarioAdministrador())
        throw EKelvora(Mensagem);
}

void TDmRelatorioGeral::FiltrarNenhum()
{
    // GravarRelatorio opens dts with this filter before Insert, so it does not load the stored
    // templates of the whole table.
    DefinirFiltro(QStringLiteral("WHERE r.IdRelatorio = 0"));
}

void TDmRelatorioGeral::FiltrarPorCodigo(const QString& CdRelatorio)
{
    DefinirFiltro(QStringLiteral("WHERE r.CdRelatorio = ") + ::QuotedStr(CdRelatorio));
}

void TDmRelatorioGeral::PesquisarPorCodigo(const QString& CdRelatorio)
{
    DefinirFiltroPesquisa(QStringLiteral("WHERE r.CdRelatorio = ") + ::QuotedStr(CdRelatorio));
}

void TDmRelatorioGeral::PesquisarPorId(int IdRelatorio)
{
    DefinirFiltroPesquisa(QStringLiteral("WHERE r.IdRelatorio = ") + QString::number(IdRelatorio));
}

void TDmRelatorioGeral::PesquisarPorFuncionalidade(int IdFuncionalidade)
{
    // Reports linked to the functionality through TbRelatorioFuncionalidade, the list the F10 menu
    // shows; the id goes into the SQL as a number.
    DefinirFiltroPesquisa(QStringLiteral("WHERE EXISTS (SELECT * FROM TbRelatorioFuncionalidade rf WHERE "
                                         "rf.IdRelatorio = r.IdRelatorio AND rf.IdFuncionalidade = ")
        + QString::number(IdFuncionalidade) + QStringLiteral(")"));
}

void TDmRelatorioGeral::PesquisarTodos()
{
    DefinirFiltroPesquisa(QString());
}

void TDmRelatorioGeral::PesquisarCategorizado(const QString& Texto)
{
    // Spaces become SQL wildcards, so "caixa dia" searches LIKE '%caixa%dia%' and finds the words
    // in that order with anything between them. A blank text drops the filter.
    QString texto = Texto.trimmed();
    texto.replace(QLatin1Char(' '), QLatin1Char('%'));
    DefinirFiltroDataset(dtsPesquisaCategorizado,
        texto.isEmpty() ? QString()
                        : QStringLiteral(" WHERE r.NomeRelatorio LIKE ")
                + ::QuotedStr(QLatin1Char('%') + texto + QLatin1Char('%')));
}

std::unique_ptr<TRelatorioGeral> TDmRelatorioGeral::ObterDescritor(
    const QString& CdRelatorio, bool ComConteudo)
{
    // The descriptor comes from dts when the template bytes are needed and from dtsPesquisa
    // otherwise. Either dataset is closed and reopened with the new filter, so the row it held
    // before is lost. A code with no row throws ERegistroNaoEncontrado; with several rows, the
    // current one after Open is used.
    TDataSet& ds = ComConteudo ? static_cast<TDataSet&>(*dts) : *dtsPesquisa;
    ds.Close();
    if (ComConteudo)
        FiltrarPorCodigo(CdRelatorio);
    else
        PesquisarPorCodigo(CdRelatorio);
    ds.Open();
    if (ds.IsEmpty())
        throw ERegistroNaoEncontrado(QStringLiteral("Relatório não encontrado no banco de dados."));
    auto d = std::make_unique<TRelatorioGeral>();
    d->IdRelatorio = ds.FieldByName(QStringLiteral("IdRelatorio"))->AsInteger();
    d->CdRelatorio = Texto(ds, "CdRelatorio");
    d->NomeRelatorio = Texto(ds, "NomeRelatorio");
    d->Formato = Texto(ds, "Formato");
    d->StModelo = ds.FieldByName(QStringLiteral("StModelo"))->AsBoolean();
    d->Modulo = Texto(ds, "Modulo");
    d->Versao = Texto(ds, "Versao");
    d->ListaUnidadeVisivel = Texto(ds, "ListaUnidadeVisivel");
    d->ListaUnidadeNaoVisivel = Texto(ds, "ListaUnidadeNaoVisivel");
    d->ListaCategoria = Texto(ds, "ListaCategoria");
    d->Tamanho = ds.FieldByName(QStringLiteral("Tamanho"))->AsInteger();
    d->DataRelatorio = ds.FieldByName(QStringLiteral("DataRelatorio"))->AsDateTime();
    // Without ComConteudo, Conteudo stays empty and only Tamanho tells the template's size.
    if (ComConteudo)
        d->Conteudo = ds.FieldByName(QStringLiteral("Conteudo"))->AsBytes();
    return d;
}

std::unique_ptr<IGerenciadorRelatorio> TDmRelatorioGeral::ObterGerenciador(const QString& Formato)
{
    // Only "FR3", compared trimmed and case-insensitively, has a manager; any other format, "FR2"
    // included, yields null.
    if (Formato.trimmed().toUpper() == QStringLiteral("FR3"))
        return std::make_unique<TGerenciadorRelatorio>(Conexao());
    return nullptr;
}

std::unique_ptr<IGerenciadorRelatorio> TDmRelatorioGeral::GerenciadorObrigatorio(
    const TRelatorioGeral& Descritor)
{
    // Turns a null manager into EKelvora naming the report and its format, so callers need no null
    // check.
    std::unique_ptr<IGerenciadorRelatorio> gerenciador = ObterGerenciador(Descritor.Formato);
    if (!gerenciador)
        throw EKelvora(
            QStringLiteral("O relatório \"%1\" está no formato \"%2\", que este programa não executa.")
                .arg(Descritor.NomeRelatorio, Descritor.Formato));
    return gerenciador;
}

bool TDmRelatorioGeral::UsuarioAdministrador()
{
    // The administrator is the operator whose login, uppercased, equals one fixed name; without
    // DmControleAcesso2 nobody qualifies.
    return DmControleAcesso2 && DmControleAcesso2->Operador.Login.toUpper() == QStringLiteral("ZELADOR");
}

void TDmRelatorioGeral::VerificarDesigner() const
{
    // The browser shows the design actions to the administrator only; the catalogue refuses
    // anybody else too, whoever calls it.
    if (!UsuarioAdministrador())
        throw EKelvora(QStringLiteral("Somente o administrador de relatórios pode editar relatórios."));
}

void TDmRelatorioGeral::NovoRelatorio(const QString& Formato)
{
    // The throwaway descriptor carries only the format and a placeholder name, used to pick the
    // manager and to word its error. The designer's saves reach GravarRelatorio.
    VerificarDesigner();
    TRelatorioGeral formato;
    formato.Formato = Formato;
    formato.NomeRelatorio = QStringLiteral("<Sem nome>");
    std::unique_ptr<IGerenciadorRelatorio> gerenciador = GerenciadorObrigatorio(formato);
    gerenciador->NovoRelatorio(
        true, [this](TRelatorioGeral& Descritor, bool Novo) { GravarRelatorio(Descritor, Novo); });
}

void TDmRelatorioGeral::EditarRelatorio(const QString& CdRelatorio, bool PerguntarDados)
{
    VerificarDesigner();
    std::unique_ptr<TRelatorioGeral> descritor = ObterDescritor(CdRelatorio, true);
    std::unique_ptr<IGerenciadorRelatorio> gerenciador = GerenciadorObrigatorio(*descritor);
    gerenciador->EditarRelatorio(*descritor, PerguntarDados,
        [this](TRelatorioGeral& Descritor, bool Novo) { GravarRelatorio(Descritor, Novo); });
}

QString TDmRelatorioGeral::BuscarTextoNoCodigo(const QString& Texto)
{
    TDataSet& lista = *dtsPesquisaCategorizado;
    // Searches only what the browser's categorised list holds, so it must be open and filtered as
    // the user sees it.
    if (!lista.Active() || lista.IsEmpty())
        throw EKelvora(QStringLiteral("Nenhum relatório disponível para efetuar a busca."));
    // The match ignores case because both this text and each script are uppercased.
    const QString procurado = Texto.toUpper();
    QStringList nomes;
    // The categorised list holds a report once per category (and again under "Todos"): each
    // template is read and searched once.
    QSet<QString> lidos;
    for (lista.First(); !lista.Eof(); lista.Next()) {
        const QString cdRelatorio = lista.FieldByName(QStringLiteral("CdRelatorio"))->AsString();
        if (lidos.contains(cdRelatorio))
            continue;
        lidos.insert(cdRelatorio);
        try {
            std::unique_ptr<TRelatorioGeral> descritor = ObterDescritor(cdRelatorio, true);
            std::unique_ptr<IGerenciadorRelatorio> gerenciador = GerenciadorObrigatorio(*descritor);
            QString script;
            gerenciador->ObterScript(*descritor, false, script);
            // Report names are collected, not codes, and a name already listed is skipped, so two
            // reports sharing a name appear once.
            if (script.toUpper().contains(procurado) && !nomes.contains(descritor->NomeRelatorio))
                nomes << descritor->NomeRelatorio;
        } catch (const EKelvora&) {
            // One unreadable report does not stop the search of the others.
        }
        // Keeps the window responsive while each template is downloaded and loaded in turn.
        QCoreApplication::processEvents();
    }
    return nomes.join(QLatin1Char('\n')).trimmed();
}

// A run starts from a descriptor without the blob. The bytes come from the cache file when it
// matches; otherwise they come from the database, and the cache file is then rewritten.
void TDmRelatorioGeral::Executar(const QString& CdRelatorio, const TLista* Parametros)
{
    std::unique_ptr<TRelatorioGeral> descritor = ObterDescritor(CdRelatorio, false);
    std::unique_ptr<IGerenciadorRelatorio> gerenciador = GerenciadorObrigatorio(*descritor);
    // The cached copy serves while the stored template keeps its size and its save time (the
    // time is kept as the cache file's modification time): a same-size edit is not missed.
    const QString cache = ArquivoCache(CdRelatorio);
    const QFileInfo info(cache);
    QFile arquivo(cache);
    // Example: if the stored Tamanho is 5120 and DataRelatorio is 10:15:30, a 5120-byte cache file
    // modified in that same second is used. A file of another size or time, or one that fails to
    // open, sends the run to the database.
    if (info.exists() && info.size() == descritor->Tamanho
        && info.lastModified().toSecsSinceEpoch() == descritor->DataRelatorio.toSecsSinceEpoch()
        && arquivo.open(QIODevice::ReadOnly)) {
        descritor->Conteudo = arquivo.readAll();
        arquivo.close();
        gerenciador->Executar(*descritor, Parametros);
        return;
    }
    // The reload replaces the descriptor with one read from dts that includes Conteudo.
    descritor = ObterDescritor(CdRelatorio, true);
    gerenciador->Executar(*descritor, Parametros);
    // The report has run; a cache that cannot be written only costs a transfer next time.
    if (!QDir().mkpath(m_pastaCache))
        return;
    // QSaveFile writes a temporary file and renames it on commit, so a failed write never leaves a
    // truncated file under the cache name.
    QSaveFile saida(cache);
    if (!saida.open(QIODevice::WriteOnly) || saida.write(descritor->Conteudo) != descritor->Conteudo.size()
        || !saida.commit())
        return;
    // The time is set after commit because the rename gives the file the current time. If this
    // step fails, the time will not match and the next run downloads again.
    QFile gravado(cache);
    if (gravado.open(QIODevice::ReadWrite))
        gravado.setFileTime(descritor->DataRelatorio, QFileDevice::FileModificationTime);
}

void TDmRelatorioGeral::CopiarDados(const TRelatorioGeral& d)
{
    // Fills the current row of dts, which must already be in Insert or Edit. IdRelatorio and
    // Conteudo are left as they are. DataRelatorio is set to now rather than to the descriptor's
    // time.
    dts->FieldByName(QStringLiteral("CdRelatorio"))->SetValue(d.CdRelatorio);
    dts->FieldByName(QStringLiteral("NomeRelatorio"))->SetValue(d.NomeRelatorio);
    dts->FieldByName(QStringLiteral("Formato"))->SetValue(d.Formato);
    dts->FieldByName(QStringLiteral("StModelo"))->SetValue(d.StModelo);
    dts->FieldByName(QStringLiteral("Modulo"))->SetValue(d.Modulo);
    dts->FieldByName(QStringLiteral("Versao"))->SetValue(d.Versao);
    dts->FieldByName(QStringLiteral("ListaUnidadeVisivel"))->SetValue(d.ListaUnidadeVisivel);
    dts->FieldByName(QStringLiteral("ListaUnidadeNaoVisivel"))->SetValue(d.ListaUnidadeNaoVisivel);
    dts->FieldByName(QStringLiteral("ListaCategoria"))->SetValue(d.ListaCategoria);
    // Whole seconds: the cache compares this time with a file's.
    QDateTime agora = QDateTime::currentDateTime();
    // e.g. 10:15:30.750 is stored as 10:15:30.
    agora.setTime(QTime(agora.time().hour(), agora.time().minute(), agora.time().second()));
    dts->FieldByName(QStringLiteral("DataRelatorio"))->SetValue(agora);
}

void TDmRelatorioGeral::LocalizarParaEdicao(const QString& CdRelatorio, const QString& Mensagem)
{
    // After EditarRelatorio, dts is already open on that code, so a designer save needs no new
    // query; otherwise dts is reloaded filtered by the code.
    if (dts->Active() && dts->Locate(QStringLiteral("CdRelatorio"), CdRelatorio))
        return;
    dts->Close();
    FiltrarPorCodigo(CdRelatorio);
    dts->Open();
    if (!dts->Locate(QStringLiteral("CdRelatorio"), CdRelatorio))
        throw ERegistroNaoEncontrado(Mensagem);
}

void TDmRelatorioGeral::GravarCopiaLinhaAtual()
{
    // Backs up the template of dts's current row, under its name and format, before that row
    // changes.
    GravarCopiaDesenvolvimento(dts->FieldByName(QStringLiteral("Conteudo"))->AsBytes(),
        Texto(*dts, "NomeRelatorio"), Texto(*dts, "Formato"), Texto(*dts, "CdRelatorio"));
}

void TDmRelatorioGeral::GravarRelatorio(TRelatorioGeral& Descritor, bool Novo)
{
    // A new report is inserted into dts opened on the empty filter. An existing one is located by
    // the descriptor's code and backed up before Edit.
    if (Novo) {
        dts->Close();
        FiltrarNenhum();
        dts->Open();
        dts->Insert();
    } else {
        LocalizarParaEdicao(
            Descritor.CdRelatorio, QStringLiteral("Relatório em edição não encontrado no banco de dados."));
        GravarCopiaLinhaAtual();
        dts->Edit();
    }
    CopiarDados(Descritor);
    dts->FieldByName(QStringLiteral("Conteudo"))->SetValue(Descritor.Conteudo);
    dts->Post();
    // A new report saved without a code gets the CdRelatorio stored for its new IdRelatorio,
    // written back into the descriptor so later saves in the same designer session can locate it.
    if (Novo && Descritor.CdRelatorio.trimmed().isEmpty())
        Descritor.CdRelatorio
            = ObterCdRelatorio(dts->FieldByName(QStringLiteral("IdRelatorio"))->AsInteger());
}

// Changes only the data columns of an existing report and keeps its template. Because CopiarDados
// stamps DataRelatorio with the current time, cached copies stop matching and the next run
// downloads the template again.
void TDmRelatorioGeral::AlterarDados(const QString& CdRelatorio, const TRelatorioGeral& Descritor)
{
    dts->Close();
    FiltrarPorCodigo(CdRelatorio);
    dts->Open();
    if (dts->IsEmpty())
        throw ERegistroNaoEncontrado(QStringLiteral(
            "Impossível editar os dados do relatório pois ele não está mais presente no banco de dados."));
    GravarCopiaLinhaAtual();
    dts->Edit();
    CopiarDados(Descritor);
    dts->Post();
    dts->Close();
}

void TDmRelatorioGeral::ExcluirRelatorio(const QString& CdRelatorio)
{
    dts->Close();
    FiltrarPorCodigo(CdRelatorio);
    dts->Open();
    if (dts->IsEmpty())
        throw ERegistroNaoEncontrado(
            QStringLiteral("Relatório não encontrado no banco de dados. Impossível exclusão."));
    // A model report is refused before a backup is left behind for a delete that never happens.
    VerificarModelo(QStringLiteral("Não é permitido excluir relatório modelo."));
    GravarCopiaLinhaAtual();
    dts->Delete();
    dts->Close();
}

// Replaces a stored report's template with a file's bytes and keeps its data columns.
void TDmRelatorioGeral::ImportarArquivo(const QString& CdRelatorio, const QString& NomeArquivo)
{
    LocalizarParaEdicao(
        CdRelatorio, QStringLiteral("Relatório base para importação não encontrado no banco de dados."));
    QFile arquivo(NomeArquivo);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EKelvora(QStringLiteral("Erro na leitura do arquivo \"%1\".").arg(NomeArquivo));
    const QByteArray conteudo = arquivo.readAll();
    // Only a template this program reads goes over a stored report; a foreign file or one of
    // a newer format would leave a report that no longer runs.
    if (Texto(*dts, "Formato").trimmed().toUpper() == QStringLiteral("FR3")) {
        try {
            // The file is parsed only to validate it. The name passed is the file name without its
            // last extension, e.g. "vendas.v2.fr3" gives "vendas.v2".
            TLeitorModelo::Ler(conteudo, QFileInfo(NomeArquivo).completeBaseName());
        } catch (const ERelatorio& e) {
            throw EKelvora(QStringLiteral("O arquivo \"%1\" não foi importado: não é um modelo de relatório "
                                          "que este programa consiga ler.\n%2")
                               .arg(NomeArquivo, e.Mensagem()));
        }
    }
    GravarCopiaLinhaAtual();
    dts->Edit();
    dts->FieldByName(QStringLiteral("Conteudo"))->SetValue(conteudo);
    // The stored time becomes the file's modification time, not now; a cache of the old template
    // stays valid only if both the size and that second coincide.
    dts->FieldByName(QStringLiteral("DataRelatorio"))->SetValue(QFileInfo(arquivo).lastModified());
    dts->Post();
}

void TDmRelatorioGeral::ExportarArquivo(const QString& CdRelatorio, const QString& NomeArquivo)
{
    LocalizarParaEdicao(
        CdRelatorio, QStringLiteral("Relatório base para importação não encontrado no banco de dados."));
    // QSaveFile leaves any existing file intact until commit; a failed open, a short write or a
    // failed commit throws EKelvora.
    QSaveFile arquivo(NomeArquivo);
    const QByteArray conteudo = dts->FieldByName(QStringLiteral("Conteudo"))->AsBytes();
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(conteudo) != conteudo.size()
        || !arquivo.commit())
        throw EKelvora(QStringLiteral("Erro na gravação do arquivo \"%1\".").arg(NomeArquivo));
}

// Uses dtsPesquisa, so that list loses its current filter and row.
QString TDmRelatorioGeral::ObterCdRelatorio(int IdRelatorio)
{
    dtsPesquisa->Close();
    PesquisarPorId(IdRelatorio);
    dtsPesquisa->Open();
    if (dtsPesquisa->IsEmpty())
        throw ERegistroNaoEncontrado(QStringLiteral("Relatório não encontrado (IdRelatorio: ")
            + QString::number(IdRelatorio) + QStringLiteral("). Impossível obter o CdRelatorio"));
    return Texto(*dtsPesquisa, "CdRelatorio");
}

// Trimmed and uppercased first: "FR3" gives "fr3", " fr2 " gives "frf", and anything else throws.
QString TDmRelatorioGeral::ExtensaoFormato(const QString& Formato)
{
    const QString f = Formato.trimmed().toUpper();
    if (f == QStringLiteral("FR3"))
        return QStringLiteral("fr3");
    if (f == QStringLiteral("FR2"))
        return QStringLiteral("frf");
    throw EKelvora(QStringLiteral("Extensão de relatório não identificada."));
}

// Writes "<name> - <time to the second>.<ext>" into the Relatórios folder and returns the path
// written. An unknown format throws before any folder or file is created.
QString TDmRelatorioGeral::GravarCopiaDesenvolvimento(const QByteArray& Conteudo,
    const QString& NomeRelatorio, const QString& Formato, const QString& CdRelatorio)
{
    Q_UNUSED(CdRelatorio);
    const QString extensao = ExtensaoFormato(Formato);
    if (!QDir().mkpath(m_pastaBackup))
        throw EKelvora(QStringLiteral("Erro na tentativa de criar o diretório \"%1\".").arg(m_pastaBackup));
    const QString base = m_pastaBackup + NomeArquivoSeguro(NomeRelatorio) + QStringLiteral(" - ")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH'h'mm'm'ss's'"));
    // Two saves within one second must not leave only the later version behind.
    QString caminho = base + QLatin1Char('.') + extensao;
    // E.g. a second backup in the same second becomes "... (2).fr3", then "(3)", and so on.
    for (int n = 2; QFileInfo::exists(caminho); ++n)
        caminho = base + QStringLiteral(" (%1).").arg(n) + extensao;
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(Conteudo) != Conteudo.size()
        || !arquivo.commit())
        throw EKelvora(QStringLiteral("Não foi possível a geração do backup de desenvolvimento do relatório "
                                      "\"%1.%2\". \nDetalhe do erro: %3")
                           .arg(NomeRelatorio, extensao, arquivo.errorString()));
    return caminho;
}

void TDmRelatorioGeral::ConfigurarPesquisaRapida()
{
    DefinirPesquisaRapida(dtsPesquisa->FieldByName(QStringLiteral("IdRelatorio")),
        dtsPesquisa->FieldByName(QStringLiteral("NomeRelatorio")),
        QStringLiteral("nome ou código do relatório"), QStringLiteral("Pesquisar relatorios"), true);
}

void TDmRelatorioGeral::FiltrarPesquisa(const QString& Texto)
{
    Q_UNUSED(Texto);
    PesquisarTodos();
}
