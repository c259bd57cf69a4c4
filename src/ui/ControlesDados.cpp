/*
 * Data-aware Qt controls, each owning a TLinkCampo tied to one field of a data source's dataset.
 * The link calls back through OnDataChange to redraw from the field, through OnStateChange to
 * refresh read-only state and through OnUpdateData to write the control's text into the field.
 * Text controls put the dataset into edit mode only when the user starts a change, mark the link
 * modified and write on leaving the field or through GravarTextoPendente. Check boxes and combos
 * write at once when clicked or chosen. TDBLookupCombo fills its items from a second dataset
 * through its own link.
 */
#include "ui/ControlesDados.h"

#include "data/ComparacaoValores.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "ui/TratamentoErros.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QWheelEvent>

namespace {

/// Keys that change the text of an edit box (so the dataset must be editable first).
bool TeclaDeEdicao(const QKeyEvent* evento, bool multilinha)
{
    // Clipboard, undo and word-delete shortcuts change the text whatever their key code, so they
    // count before the modifier test below.
    if (evento->matches(QKeySequence::Paste) || evento->matches(QKeySequence::Cut)
        || evento->matches(QKeySequence::Undo) || evento->matches(QKeySequence::Redo)
        || evento->matches(QKeySequence::DeleteEndOfWord) || evento->matches(QKeySequence::DeleteStartOfWord))
        return true;
    switch (evento->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter only changes the text of a multi-line control.
        return multilinha;
    default:
        break;
    }
    // With Ctrl, Alt or Meta held the key is a shortcut, not typing.
    if (evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString texto = evento->text();
    // A printable first character means typing: "a" counts, while Tab's "\t" does not.
    return !texto.isEmpty() && texto.at(0).isPrint();
}

/// Leaving the control for a popup or another window is not leaving the field.
bool SaidaDoCampo(const QFocusEvent* evento)
{
    // Tab, clicks on other controls and similar focus changes count as leaving the field; only
    // popups and window activation do not.
    return evento->reason() != Qt::PopupFocusReason && evento->reason() != Qt::ActiveWindowFocusReason;
}

/// Readies the dataset for a change the user is making; false when the change must be refused.
bool PrepararEdicao(QObject* controle, TLinkCampo& link)
{
    // Already editing: only whether the field still accepts changes, with no second Edit.
    if (link.Editing())
        return link.CanModify();
    bool pode = false;
    // If Edit does not complete, pode stays false and the caller refuses the change.
    ExecutarProtegido(controle, [&] { pode = link.Edit(); });
    return pode;
}

/// Keys a read-only drop-down list must not act on (they would choose another item).
bool TeclaDeEscolha(const QKeyEvent* evento)
{
    // Delete and Backspace are here too, because TDBComboBase uses them to clear the field.
    switch (evento->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
    case Qt::Key_Space:
        return true;
    default:
        break;
    }
    const QString texto = evento->text();
    return !texto.isEmpty() && texto.at(0).isPrint();
}

QStringList Alternativas(const QString& valores)
{
    // Empty parts are kept, so the result always has at least one item for constFirst.
    return valores.split(QLatin1Char(';'));
}

} // namespace

// ------------------------------------------------------------------------------ TLinkCampo

void TLinkCampo::SetFieldName(const QString& nome)
{
    // Same name: no reload, so pending text survives.
    if (nome == m_nomeCampo)
        return;
    m_nomeCampo = nome;
    Recarregar();
}

TField* TLinkCampo::Field() const
{
    const TDataSet* dts = DataSet();
    // No dataset or no name gives null; every caller checks for a null field.
    return dts && !m_nomeCampo.isEmpty() ? dts->FindField(m_nomeCampo) : nullptr;
}

void TLinkCampo::SetReadOnly(bool somenteLeitura)
{
    m_somenteLeitura = somenteLeitura;
    AvisarEstado();
}

bool TLinkCampo::CanModify() const
{
    const TField* campo = Field();
    // Every condition must hold; only fkData fields can be changed, so other field kinds stay
    // read-only.
    return Active() && DataSource()->Enabled() && campo && !m_somenteLeitura
        && campo->FieldKind() == TFieldKind::fkData && !campo->ReadOnly();
}

bool TLinkCampo::Editing() const
{
    return DataSource() && DataSource()->DataSet() && DataSource()->DataSet()->EmEdicao();
}

bool TLinkCampo::Edit()
{
    if (!CanModify())
        return false;
    // Already editing returns true without calling the data source's Edit again.
    return Editing() || DataSource()->Edit();
}

void TLinkCampo::Reset()
{
    // Dropping the mark first lets the redraw replace the typed text with the field's value.
    m_modificado = false;
    if (OnDataChange)
        OnDataChange();
}

void TLinkCampo::UpdateRecord()
{
    // Nothing pending, no field or an inactive link: nothing is written.
    if (!m_modificado || !Field() || !Active())
        return;
    {
        // While writing, RecordChanged ignores the record's own change notice, which would
        // otherwise reload the control and clear m_modificado mid-write; the rollback restores the
        // flag even if OnUpdateData throws.
        QScopedValueRollback guarda(m_gravando, true);
        if (OnUpdateData)
            OnUpdateData();
    }
    // Not reached when the write throws, so the change stays pending and is retried on the next
    // UpdateRecord.
    m_modificado = false;
    // Shows the value as the field understood it (e.g. "1,5" becomes "1,50").
    if (OnDataChange)
        OnDataChange();
}

void TLinkCampo::Recarregar()
{
    m_modificado = false;
    // Kept for EditingChanged, which redraws only when this value flips.
    m_editando = Editing();
    if (OnDataChange)
        OnDataChange();
    AvisarEstado();
}

void TLinkCampo::AvisarEstado()
{
    if (OnStateChange)
        OnStateChange();
}

void TLinkCampo::ActiveChanged()
{
    Recarregar();
}

void TLinkCampo::DataSetChanged()
{
    Recarregar();
}

void TLinkCampo::DataSetScrolled()
{
    Recarregar();
}

void TLinkCampo::RecordChanged(TField* campo)
{
    if (m_gravando)
        return;
    // A null field means the whole record changed; changes to other fields are ignored.
    if (!campo || campo == Field())
        Recarregar();
}

void TLinkCampo::EditingChanged()
{
    const bool editando = Editing();
    if (editando != m_editando) {
        m_editando = editando;
        // Browsing shows the display text and editing the edit text.
        if (!m_modificado && OnDataChange)
            OnDataChange();
    }
    AvisarEstado();
}

void TLinkCampo::UpdateData()
{
    // A request for the link's data writes any pending change through UpdateRecord.
    UpdateRecord();
}

void TLinkCampo::LayoutChanged()
{
    // A layout change redraws unless the user has typed something not yet written.
    if (!m_modificado && OnDataChange)
        OnDataChange();
    AvisarEstado();
}

void GravarTextoPendente(QWidget* controle)
{
    // Controls without IControleDados are ignored; errors from the write are not caught here,
    // unlike on focus out.
    if (auto* dados = dynamic_cast<IControleDados*>(controle))
        dados->DataLink().UpdateRecord();
}

// --------------------------------------------------------------------------------- TDBEdit

TDBEdit::TDBEdit(QWidget* parent) : QLineEdit(parent)
{
    m_link.OnDataChange = [this] {
        MostrarCampo();
    };
    m_link.OnStateChange = [this] {
        AtualizarSomenteLeitura();
    };
    m_link.OnUpdateData = [this] {
        if (TField* campo = m_link.Field())
            GravarNoCampo(*campo, text());
    };
    // textEdited comes only from the user, never from setText.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (m_mostrando)
            return;
        if (!m_link.Editing()) {
            // A change that did not come through a key (e.g. a drop): keep it across Edit.
            const QString digitado = text();
            if (!PrepararEdicao(this, m_link)) {
                // Refused: the field's value is shown again, undoing what was typed.
                MostrarCampo();
                return;
            }
            QScopedValueRollback guarda(m_mostrando, true);
            setText(digitado);
        }
        // Written later by UpdateRecord, on leaving the field or on request.
        m_link.SetModified();
    });
    MostrarCampo();
}

QString TDBEdit::TextoDoCampo(const TField& campo, bool editando) const
{
    // Editing shows the field's edit text, browsing its formatted display text.
    return editando ? campo.Text() : campo.DisplayText();
}

void TDBEdit::GravarNoCampo(TField& campo, const QString& texto)
{
    campo.SetText(texto);
}

void TDBEdit::MostrarCampo()
{
    // Raised for the whole redraw so that text changes made here are not taken as typing.
    QScopedValueRollback guarda(m_mostrando, true);
    const TField* campo = m_link.Field();
    QString texto;
    // No field or inactive link leaves the box empty.
    if (campo && m_link.Active()) {
        texto = TextoDoCampo(*campo, m_link.Editing());
        // Setting the length resets the text (and the selection): only when it changes.
        if (campo->DataType() == TFieldType::ftString && campo->Size() > 0 && campo->Size() != maxLength())
            setMaxLength(campo->Size());
        setAlignment(campo->Alignment());
    }
    // Re-setting the same text would move the cursor the user is typing at; text that was
    // all selected stays selected, so the first key typed still replaces it.
    if (texto != text()) {
        // An empty box never counts as all selected.
        const bool tudoSelecionado = !text().isEmpty() && selectedText() == text();
        setText(texto);
        if (tudoSelecionado)
            selectAll();
    }
    AtualizarSomenteLeitura();
}

void TDBEdit::AtualizarSomenteLeitura()
{
    setReadOnly(!m_link.CanModify());
}

void TDBEdit::keyPressEvent(QKeyEvent* evento)
{
    // Escape with pending text restores the field's value and selects it; otherwise it passes on
    // to QLineEdit.
    if (evento->key() == Qt::Key_Escape && m_link.Modified()) {
        m_link.Reset();
        selectAll();
        evento->accept();
        return;
    }
    // An editing key the dataset refuses is swallowed, so the text never differs from the field.
    if (!isReadOnly() && TeclaDeEdicao(evento, false) && !PrepararEdicao(this, m_link)) {
        evento->accept();
        return;
    }
    QLineEdit::keyPressEvent(evento);
}

void TDBEdit::focusOutEvent(QFocusEvent* evento)
{
    // The base handler runs first; the write then goes through ExecutarProtegido with this
    // control.
    QLineEdit::focusOutEvent(evento);
    if (SaidaDoCampo(evento) && m_link.Modified())
        ExecutarProtegido(this, [this] { m_link.UpdateRecord(); });
}

// --------------------------------------------------------------------------- TDBNumberEdit

TDBNumberEdit::TDBNumberEdit(QWidget* parent) : TDBEdit(parent)
{
    // Only the characters of a Brazilian number; whether it is one is the field's call.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+0-9.,]*")), this));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TDBNumberEdit::MostrarCampo()
{
    TDBEdit::MostrarCampo();
    // Re-applied after the base redraw, which sets the field's own alignment.
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// ----------------------------------------------------------------------------- TDBDateEdit

TDBDateEdit::TDBDateEdit(QWidget* parent) : TDBEdit(parent)
{
    // Digits around fixed slashes, with '_' marking the blanks.
    setInputMask(QStringLiteral("00/00/0000;_"));
}

QString TDBDateEdit::TextoDoCampo(const TField& campo, bool editando) const
{
    (void)editando;
    // The mask holds a date only, whatever the field's display format.
    return campo.IsNull() ? QString() : campo.AsDate().toString(QStringLiteral("dd/MM/yyyy"));
}

void TDBDateEdit::GravarNoCampo(TField& campo, const QString& texto)
{
    QString digitos = texto;
    digitos.remove(QLatin1Char('/'));
    // An untouched mask gives "//": with the slashes removed nothing is left, so the field
    // receives an empty text and not "//".
    campo.SetText(digitos.trimmed().isEmpty() ? QString() : texto);
}

// --------------------------------------------------------------------------------- TDBMemo

TDBMemo::TDBMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    m_link.OnDataChange = [this] {
        MostrarCampo();
    };
    m_link.OnStateChange = [this] {
        setReadOnly(!m_link.CanModify());
    };
    m_link.OnUpdateData = [this] {
        if (TField* campo = m_link.Field())
            campo->SetText(toPlainText());
    };
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (m_mostrando)
            return;
        if (!m_link.Editing()) {
            const QString digitado = toPlainText();
            if (!PrepararEdicao(this, m_link)) {
                MostrarCampo();
                return;
            }
            QScopedValueRollback guarda(m_mostrando, true);
            // Only resets the text if the switch to editing replaced it.
            if (toPlainText() != digitado)
                setPlainText(digitado);
        }
        m_link.SetModified();
    });
    MostrarCampo();
}

void TDBMemo::MostrarCampo()
{
    QScopedValueRollback guarda(m_mostrando, true);
    const TField* campo = m_link.Field();
    // The memo always shows the edit text, not the display text.
    const QString texto = campo && m_link.Active() ? campo->Text() : QString();
    if (texto != toPlainText())
        setPlainText(texto);
    setReadOnly(!m_link.CanModify());
}

void TDBMemo::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape && m_link.Modified()) {
        m_link.Reset();
        evento->accept();
        return;
    }
    if (!isReadOnly() && TeclaDeEdicao(evento, true) && !PrepararEdicao(this, m_link)) {
        evento->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(evento);
}

void TDBMemo::insertFromMimeData(const QMimeData* origem)
{
    // Paste and drop do not pass through keyPressEvent, so they ask for edit mode here; refused
    // means nothing is inserted.
    if (!isReadOnly() && PrepararEdicao(this, m_link))
        QPlainTextEdit::insertFromMimeData(origem);
}

void TDBMemo::focusOutEvent(QFocusEvent* evento)
{
    QPlainTextEdit::focusOutEvent(evento);
    if (SaidaDoCampo(evento) && m_link.Modified())
        ExecutarProtegido(this, [this] { m_link.UpdateRecord(); });
}

// ----------------------------------------------------------------------------- TDBCheckBox

TDBCheckBox::TDBCheckBox(QWidget* parent) : QCheckBox(parent)
{
    Configurar();
}

TDBCheckBox::TDBCheckBox(const QString& texto, QWidget* parent) : QCheckBox(texto, parent)
{
    Configurar();
}

void TDBCheckBox::Configurar()
{
    // No OnUpdateData: nextCheckState writes the field directly.
    m_link.OnDataChange = [this] {
        MostrarCampo();
    };
    MostrarCampo();
}

void TDBCheckBox::SetValueChecked(const QString& valor)
{
    m_valorMarcado = valor;
    MostrarCampo();
}

void TDBCheckBox::SetValueUnchecked(const QString& valor)
{
    m_valorDesmarcado = valor;
    MostrarCampo();
}

void TDBCheckBox::MostrarCampo()
{
    const TField* campo = m_link.Field();
    bool marcado = false;
    if (campo && m_link.Active() && !campo->IsNull()) {
        if (campo->DataType() == TFieldType::ftBoolean)
            marcado = campo->AsBoolean();
        else
            marcado = Alternativas(m_valorMarcado).contains(campo->Text(), Qt::CaseInsensitive);
    }
    setChecked(marcado);
}

void TDBCheckBox::nextCheckState()
{
    // The state follows the field: a click only writes the opposite value.
    const bool marcar = !isChecked();
    // Refused: the box keeps the field's state.
    if (!PrepararEdicao(this, m_link))
        return;
    ExecutarProtegido(this, [this, marcar] {
        TField* campo = m_link.Field();
        if (campo->DataType() == TFieldType::ftBoolean)
            campo->SetValue(marcar);
        else
            campo->SetText(Alternativas(marcar ? m_valorMarcado : m_valorDesmarcado).constFirst());
    });
    // The base handler is not called, so the box changes only if the field did.
    MostrarCampo();
}

// ----------------------------------------------------------------------------- TDBComboBase

TDBComboBase::TDBComboBase(QWidget* parent) : QComboBox(parent)
{
    m_link.OnDataChange = [this] {
        MostrarCampo();
    };
}

void TDBComboBase::showPopup()
{
    // No popup when the field cannot change.
    if (m_link.CanModify())
        QComboBox::showPopup();
}

void TDBComboBase::keyPressEvent(QKeyEvent* evento)
{
    // Choice keys are swallowed when the field cannot change; Tab and others still pass.
    if (TeclaDeEscolha(evento) && !m_link.CanModify()) {
        evento->accept();
        return;
    }
    // Delete and Backspace clear the field unless it is required; they are always consumed and
    // followed by a redraw.
    if (evento->key() == Qt::Key_Delete || evento->key() == Qt::Key_Backspace) {
        if (!m_link.Field()->Required() && PrepararEdicao(this, m_link))
            ExecutarProtegido(this, [this] { m_link.Field()->Clear(); });
        MostrarCampo();
        evento->accept();
        return;
    }
    QComboBox::keyPressEvent(evento);
}

void TDBComboBase::wheelEvent(QWheelEvent* evento)
{
    // Accepting the event keeps it from reaching the parent as well.
    if (m_link.CanModify())
        QComboBox::wheelEvent(evento);
    else
        evento->accept();
}

// ----------------------------------------------------------------------------- TDBComboBox

TDBComboBox::TDBComboBox(QWidget* parent) : TDBComboBase(parent)
{
    // activated fires only on user choice, so redraws that set the index write nothing.
    connect(this, &QComboBox::activated, this, &TDBComboBox::Escolher);
    MostrarCampo();
}

void TDBComboBox::DefinirItens(const QStringList& itens)
{
    m_codigoDescricao = false;
    clear();
    addItems(itens);
    MostrarCampo();
}

void TDBComboBox::DefinirItensCodigoDescricao(const QStringList& descricoes, const QStringList& codigos)
{
    m_codigoDescricao = true;
    clear();
    // Extra entries of the longer list are dropped: 3 descriptions and 2 codes give 2 items.
    const qsizetype n = qMin(descricoes.size(), codigos.size());
    for (qsizetype i = 0; i < n; ++i)
        addItem(descricoes[i], codigos[i]);
    MostrarCampo();
}

QString TDBComboBox::ValorDoItem(int indice) const
{
    // Out of range (e.g. -1) gives an empty value.
    if (indice < 0 || indice >= count())
        return {};
    return m_codigoDescricao ? itemData(indice).toString() : itemText(indice);
}

void TDBComboBox::MostrarCampo()
{
    const TField* campo = m_link.Field();
    int indice = -1;
    if (campo && m_link.Active() && !campo->IsNull()) {
        const QString valor = campo->Text();
        // The first case-insensitive match wins; with no match the index is -1 and nothing is
        // shown.
        for (int i = 0; i < count() && indice < 0; ++i) {
            if (ValorDoItem(i).compare(valor, Qt::CaseInsensitive) == 0)
                indice = i;
        }
    }
    setCurrentIndex(indice);
}

void TDBComboBox::Escolher(int indice)
{
    // Read before PrepararEdicao, whose redraw can reset the current index.
    const QString valor = ValorDoItem(indice);
    if (PrepararEdicao(this, m_link))
        ExecutarProtegido(this, [this, &valor] { m_link.Field()->SetText(valor); });
    // The redraw shows what the field actually accepted.
    MostrarCampo();
}

// -------------------------------------------------------------------------- TDBLookupCombo

/// Rebuilds the items whenever the list's rows change.
class TDBLookupCombo::TLinkLista : public TDataLink
{
public:
    // Any change to the list dataset rebuilds the items.
    explicit TLinkLista(TDBLookupCombo* combo) : m_combo(combo) { }

protected:
    void ActiveChanged() override { m_combo->CarregarLista(); }
    void DataSetChanged() override { m_combo->CarregarLista(); }
    void RecordChanged(TField* campo) override
    {
        (void)campo;
        m_combo->CarregarLista();
    }
    void LayoutChanged() override { m_combo->CarregarLista(); }

private:
    TDBLookupCombo* m_combo;
};

TDBLookupCombo::TDBLookupCombo(QWidget* parent)
    : TDBComboBase(parent), m_linkLista(std::make_unique<TLinkLista>(this))
{
    connect(this, &QComboBox::activated, this, &TDBLookupCombo::Escolher);
}

// Defined here, where TLinkLista is complete, as unique_ptr needs for deletion.
TDBLookupCombo::~TDBLookupCombo() = default;

TDataSource* TDBLookupCombo::ListSource() const
{
    return m_linkLista->DataSource();
}

void TDBLookupCombo::SetListSource(TDataSource* fonte)
{
    m_linkLista->SetDataSource(fonte);
}

void TDBLookupCombo::SetKeyField(const QString& campo)
{
    m_campoChave = campo;
    CarregarLista();
}

void TDBLookupCombo::SetListField(const QString& campo)
{
    m_campoLista = campo;
    CarregarLista();
}

QVariant TDBLookupCombo::KeyValue() const
{
    // No current item gives an invalid QVariant.
    return currentIndex() >= 0 ? itemData(currentIndex()) : QVariant();
}

void TDBLookupCombo::CarregarLista()
{
    // Items are cleared first, so an inactive list or missing fields leave the combo empty.
    clear();
    const TDataSet* lista = m_linkLista->Active() ? m_linkLista->DataSet() : nullptr;
    const TField* chave = lista ? lista->FindField(m_campoChave) : nullptr;
    // ListField may name several fields separated by ";": each item shows them all.
    QList<const TField*> textos;
    // Names are trimmed and unknown ones skipped: "Nome; Xyz" keeps only Nome if Xyz is not a
    // field.
    for (const QString& nome : m_campoLista.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const TField* texto = lista ? lista->FindField(nome.trimmed()) : nullptr;
        if (texto)
            textos << texto;
    }
    if (chave && !textos.isEmpty()) {
        // Read by row so that filling the list never moves the list's cursor.
        for (int linha = 0; linha < lista->RecordCount(); ++linha) {
            QStringList partes;
            for (const TField* texto : textos)
                partes << lista->DisplayTextNaLinha(linha, texto->Index());
            // Parts are joined with " - ": "Centro" and "2" give "Centro - 2"; the key is the
            // item's data.
            addItem(partes.join(QStringLiteral(" - ")), lista->ValorNaLinha(linha, chave->Index()));
        }
    }
    // Re-selects the field's value among the new items.
    MostrarCampo();
}

void TDBLookupCombo::MostrarCampo()
{
    const TField* campo = m_link.Field();
    int indice = -1;
    if (campo && m_link.Active() && !campo->IsNull()) {
        const QVariant valor = campo->Value();
        for (int i = 0; i < count() && indice < 0; ++i) {
            if (ValoresIguais(itemData(i), valor))
                indice = i;
        }
    }
    setCurrentIndex(indice);
}

void TDBLookupCombo::Escolher(int indice)
{
    // No item chosen writes a null value.
    const QVariant chave = indice >= 0 ? itemData(indice) : QVariant();
    if (PrepararEdicao(this, m_link))
        ExecutarProtegido(this, [this, &chave] { m_link.Field()->SetValue(chave); });
    MostrarCampo();
}

void TDBLookupCombo::keyPressEvent(QKeyEvent* evento)
{
    // Only a plain Escape is handled here; other keys go to TDBComboBase.
    if (evento->key() == Qt::Key_Escape && evento->modifiers() == Qt::NoModifier) {
        const TField* campo = m_link.Field();
        if (m_escLimpa && campo && m_link.CanModify() && !campo->IsNull() && !campo->Required()
            && PrepararEdicao(this, m_link)) {
            ExecutarProtegido(this, [this] { m_link.Field()->Clear(); });
            MostrarCampo();
            evento->accept();
            return;
        }
        // Ignored so that the parent widget receives the Escape.
        evento->ignore();
        return;
    }
    TDBComboBase::keyPressEvent(evento);
}
