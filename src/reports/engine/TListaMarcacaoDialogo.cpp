/*
 * Wraps a check-list frame as a report-dialog control. Every script-facing method forwards to the
 * frame when the widget is a TFraCheckListBox, and otherwise returns an empty text, zero or false.
 * Ids passed to DefinirValor are kept in m_pendentes, so rows added later through MontarLista,
 * Preencher or Add are ticked as they arrive, until EsquecerMarcasPendentes clears them. The shown
 * caption depends on PadraoTALU: while it is true, the caption read from the frame at construction
 * replaces any caption set. GetID and MontarLista turn errors into script errors when the control
 * belongs to a script engine, and rethrow them otherwise.
 */
#include "reports/engine/TListaMarcacaoDialogo.h"

#include "data/TLista.h"
#include "reports/engine/ErroRelatorio.h"
#include "ui/TFraCheckListBox.h"

#include <QGroupBox>
#include <QJSEngine>

TListaMarcacaoDialogo::TListaMarcacaoDialogo(const TControleDialogoModelo& modelo, TFraCheckListBox* frame,
    IAmbienteDialogo& ambiente, QObject* parent)
    : TControleDialogo(modelo, frame, parent), m_ambiente(ambiente),
      m_captionOriginal(frame->GbxOpcao->title())
{
    // A caption written in the template is the author turning the frame's own caption off.
    if (!modelo.Titulo.isEmpty()) {
        // This has to come before SetGroupBoxCaption. The flag starts true, so setting the caption
        // first would only put the frame's original caption back.
        SetPadraoTALU(false);
        SetGroupBoxCaption(modelo.Titulo);
    }
}

TFraCheckListBox* TListaMarcacaoDialogo::Frame() const
{
    // The cast gives null when the widget is not a check-list frame, which is why every method
    // tests Frame() before using it.
    return qobject_cast<TFraCheckListBox*>(m_widget);
}

QString TListaMarcacaoDialogo::GroupBoxCaption() const
{
    return Frame() ? Frame()->GbxOpcao->title() : QString();
}

void TListaMarcacaoDialogo::SetGroupBoxCaption(const QString& caption)
{
    // With PadraoTALU on, the argument is ignored and the caption captured in the constructor is
    // shown instead.
    if (Frame())
        Frame()->GbxOpcao->setTitle(m_padraoTALU ? m_captionOriginal : caption);
}

void TListaMarcacaoDialogo::SetPadraoTALU(bool padrao)
{
    m_padraoTALU = padrao;
    // Re-applies the shown caption so the new flag takes effect now. Turning it on restores the
    // original caption; turning it off keeps the current one.
    SetGroupBoxCaption(GroupBoxCaption());
}

QVariant TListaMarcacaoDialogo::Valor() const
{
    // Collects ids in row order. For rows "1","2","3" with the first and last ticked, the result
    // is "1,3"; with no frame it is an empty text.
    QStringList ids;
    if (TFraCheckListBox* f = Frame()) {
        const QStringList todos = f->Ids();
        for (int i = 0; i < todos.size(); ++i) {
            if (f->Marcado(i))
                ids.append(todos[i]);
        }
    }
    return ids.join(QLatin1Char(','));
}

void TListaMarcacaoDialogo::DefinirValor(const QVariant& valor)
{
    TFraCheckListBox* f = Frame();
    if (!f)
        return;
    // The requested ids are kept for rows added later. Each existing row is ticked only if its id
    // is in the list, ignoring case, so any other rows end up unticked.
    m_pendentes = ValoresDialogo::Ids(valor);
    const QStringList todos = f->Ids();
    for (int i = 0; i < todos.size(); ++i)
        f->DefinirMarcado(i, m_pendentes.contains(todos[i], Qt::CaseInsensitive));
}

void TListaMarcacaoDialogo::MarcarSePendente(const QString& id)
{
    TFraCheckListBox* f = Frame();
    // Returns early for ids that were not requested. Otherwise it ticks every row with a matching
    // id, so duplicate rows are all ticked.
    if (!f || !m_pendentes.contains(id, Qt::CaseInsensitive))
        return;
    const QStringList ids = f->Ids();
    for (int i = 0; i < ids.size(); ++i) {
        if (ids[i].compare(id, Qt::CaseInsensitive) == 0)
            f->DefinirMarcado(i, true);
    }
}

QString TListaMarcacaoDialogo::GetID() const
{
    // Ids that are neither numbers nor plain text cannot go into an SQL list.
    try {
        return Frame() ? Frame()->GetID() : QStringLiteral("()");
    } catch (const EKelvora& e) {
        // qjsEngine gives an engine only when this object is exposed to one. In that case the
        // error is handed to the script instead of crossing its frames; otherwise the C++ caller
        // gets the exception.
        if (QJSEngine* engine = qjsEngine(this)) {
            engine->throwError(e.Mensagem());
            return {};
        }
        throw;
    }
}

QString TListaMarcacaoDialogo::GetDescricao() const
{
    return Frame() ? Frame()->GetDescricao() : QString();
}

QString TListaMarcacaoDialogo::GetDetalheRelatorio(const QString& DescAntSingular,
    const QString& DescAntPlural, const QString& DescPostSingular, const QString& DescPostPlural,
    const QString& DescPostNenhumRegistroSel, int NumLimiteDetalhamento) const
{
    if (!Frame())
        return {};
    return Frame()->GetDetalheRelatorio(DescAntSingular, DescAntPlural, DescPostSingular, DescPostPlural,
        DescPostNenhumRegistroSel, NumLimiteDetalhamento);
}

void TListaMarcacaoDialogo::Preencher(const TLinhasConsulta& linhas, int colunaId, int colunaDescricao)
{
    // Clearing first means a refill replaces the rows rather than appending to them. A row shorter
    // than a column index gives an empty value for that cell.
    Clear();
    for (const QVariantList& linha : linhas.Linhas)
        Add(TLista::ValorParaTexto(linha.value(colunaId)),
            TLista::ValorParaTexto(linha.value(colunaDescricao)));
}

void TListaMarcacaoDialogo::MontarLista(
    const QString& CustomQuery, const QString& FieldId, const QString& FieldDescricao)
{
    // Called from scripts: C++ exceptions must not cross the script engine's frames.
    try {
        const QString onde = QStringLiteral("MontarLista de \"%1\"").arg(m_modelo.Nome);
        const TLinhasConsulta linhas = m_ambiente.Consultar(CustomQuery, onde);
        const int id = linhas.Coluna(FieldId);
        const int descricao = linhas.Coluna(FieldDescricao);
        // The id field is checked first, so when both fields are missing the message names
        // FieldId.
        for (const auto& [indice, campo] :
            { std::pair { id, FieldId }, std::pair { descricao, FieldDescricao } }) {
            if (indice < 0)
                throw ERelatorio(
                    QStringLiteral("O relatório \"%1\" não pode montar a lista \"%2\": o campo \"%3\" "
                                   "não existe na consulta.")
                        .arg(m_ambiente.NomeRelatorio(), m_modelo.Nome, campo));
        }
        Preencher(linhas, id, descricao);
    } catch (const EKelvora& e) {
        if (QJSEngine* engine = qjsEngine(this)) {
            engine->throwError(e.Mensagem());
            return;
        }
        throw;
    }
}

void TListaMarcacaoDialogo::Add(const QString& RegistroId, const QString& RegistroDescricao)
{
    if (TFraCheckListBox* f = Frame()) {
        f->Add(RegistroId, RegistroDescricao);
        // Ticks the new row if an earlier DefinirValor asked for its id.
        MarcarSePendente(RegistroId);
    }
}

void TListaMarcacaoDialogo::Remove(const QString& RegistroId)
{
    if (TFraCheckListBox* f = Frame())
        f->Remove(RegistroId);
}

void TListaMarcacaoDialogo::Clear()
{
    if (TFraCheckListBox* f = Frame())
        f->Clear();
}

int TListaMarcacaoDialogo::Count() const
{
    return Frame() ? Frame()->Count() : 0;
}

int TListaMarcacaoDialogo::CountChecked() const
{
    return Frame() ? Frame()->CountChecked() : 0;
}

bool TListaMarcacaoDialogo::HasChecked() const
{
    return Frame() && Frame()->HasChecked();
}

bool TListaMarcacaoDialogo::CheckAll()
{
    return Frame() && Frame()->CheckAll();
}

bool TListaMarcacaoDialogo::UnCheckAll()
{
    return Frame() && Frame()->UnCheckAll();
}
