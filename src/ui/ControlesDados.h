#pragma once

#include "data/TDataLink.h"
#include "data/TKelvoDominio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class TDataSet;
class TDataSource;
class TField;

/// The link of a data-aware control to one field of its data source. It resolves the field
/// by name, knows whether the control may change it, puts the dataset into edit when the user
/// starts typing and keeps the "control has text not yet written" flag. The control reacts
/// through the callbacks.
class TLinkCampo : public TDataLink
{
public:
    TLinkCampo() = default;

    const QString& FieldName() const { return m_nomeCampo; }
    void SetFieldName(const QString& nome);
    /// The bound field, or nullptr (no dataset, closed, or no such field).
    TField* Field() const;

    /// Set by the window (e.g. the user has no write right); the field and the data source
    /// can make the control read-only too.
    bool ReadOnly() const { return m_somenteLeitura; }
    void SetReadOnly(bool somenteLeitura);
    /// The dataset is open, the source enabled, the field a writable data field, and the
    /// control not read-only.
    bool CanModify() const;
    /// The dataset is in edit or insert mode (as seen through the source).
    bool Editing() const;
    /// Makes the dataset editable for a change about to be typed (through the source's
    /// AutoEdit); false when the field cannot be changed now.
    bool Edit();

    /// The control holds text not yet written into the field.
    bool Modified() const { return m_modificado; }
    void SetModified() { m_modificado = true; }
    /// Drops the pending text and shows the field again.
    void Reset();
    /// Writes the pending text now (leaving the control); may raise.
    void UpdateRecord();

    /// Show the field's value (the pending text is dropped before this is called).
    std::function<void()> OnDataChange;
    /// Write the control's text into the field; may raise to refuse it.
    std::function<void()> OnUpdateData;
    /// The control's read-only look must be recomputed.
    std::function<void()> OnStateChange;

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void DataSetScrolled() override;
    void RecordChanged(TField* campo) override;
    void EditingChanged() override;
    void UpdateData() override;
    void LayoutChanged() override;

private:
    void Recarregar();
    void AvisarEstado();

    QString m_nomeCampo;
    bool m_somenteLeitura = false;
    bool m_modificado = false;
    bool m_gravando = false;
    bool m_editando = false;
};

/// What every data-aware control of this file offers to its window: its link to a field
/// and the binding properties, all kept by the link.
class IControleDados
{
public:
    virtual ~IControleDados() = default;
    virtual TLinkCampo& DataLink() = 0;

    TDataSource* DataSource() const { return Link().DataSource(); }
    void SetDataSource(TDataSource* fonte) { DataLink().SetDataSource(fonte); }
    const QString& DataField() const { return Link().FieldName(); }
    void SetDataField(const QString& campo) { DataLink().SetFieldName(campo); }
    TField* Field() const { return Link().Field(); }
    bool ReadOnly() const { return Link().ReadOnly(); }
    void SetReadOnly(bool somenteLeitura) { DataLink().SetReadOnly(somenteLeitura); }

private:
    const TLinkCampo& Link() const { return const_cast<IControleDados*>(this)->DataLink(); }
};

/// Writes the text being typed in a data-aware control into its field (what leaving the
/// control does), e.g. before a toolbar action runs. Raises when the field refuses it.
/// Other widgets are ignored.
void GravarTextoPendente(QWidget* controle);

/// An edit box bound to a field: the field's display text while browsing, its edit text
/// while editing. Typing puts the dataset into edit; the text goes into the field (through
/// TField::SetText) when the dataset posts and when focus leaves; Esc drops what was typed.
class TDBEdit : public QLineEdit, public IControleDados
{
    Q_OBJECT

public:
    TLinkCampo& DataLink() override { return m_link; }
    explicit TDBEdit(QWidget* parent = nullptr);

    bool Modified() const { return m_link.Modified(); }

protected:
    /// The text the control shows for the field.
    virtual QString TextoDoCampo(const TField& campo, bool editando) const;
    /// Stores the control's text in the field.
    virtual void GravarNoCampo(TField& campo, const QString& texto);
    /// Refreshes text, length limit, alignment and read-only look.
    virtual void MostrarCampo();

    void keyPressEvent(QKeyEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;

    TLinkCampo m_link;

private:
    void AtualizarSomenteLeitura();
    bool m_mostrando = false;
};

/// A right-aligned edit box for integer, float and BCD fields (Brazilian decimal comma):
/// the field's display format while browsing, the plain number while editing.
class TDBNumberEdit : public TDBEdit
{
    Q_OBJECT

public:
    explicit TDBNumberEdit(QWidget* parent = nullptr);

protected:
    void MostrarCampo() override;
};

/// A date box with the dd/mm/yyyy mask; clearing every digit stores null.
class TDBDateEdit : public TDBEdit
{
    Q_OBJECT

public:
    explicit TDBDateEdit(QWidget* parent = nullptr);

protected:
    QString TextoDoCampo(const TField& campo, bool editando) const override;
    void GravarNoCampo(TField& campo, const QString& texto) override;
};

/// A multi-line text box bound to a string or memo field.
class TDBMemo : public QPlainTextEdit, public IControleDados
{
    Q_OBJECT

public:
    TLinkCampo& DataLink() override { return m_link; }
    explicit TDBMemo(QWidget* parent = nullptr);

    bool Modified() const { return m_link.Modified(); }

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    void insertFromMimeData(const QMimeData* origem) override;

private:
    void MostrarCampo();
    TLinkCampo m_link;
    bool m_mostrando = false;
};

/// A check box bound to a Boolean field, or to a string field holding ValueChecked /
/// ValueUnchecked (e.g. "S"/"N"). Each value may list alternatives separated by ";" that
/// are recognised when reading; the first one is written. A click writes at once.
class TDBCheckBox : public QCheckBox, public IControleDados
{
    Q_OBJECT

public:
    TLinkCampo& DataLink() override { return m_link; }
    explicit TDBCheckBox(QWidget* parent = nullptr);
    explicit TDBCheckBox(const QString& texto, QWidget* parent = nullptr);

    const QString& ValueChecked() const { return m_valorMarcado; }
    void SetValueChecked(const QString& valor);
    const QString& ValueUnchecked() const { return m_valorDesmarcado; }
    void SetValueUnchecked(const QString& valor);

protected:
    void nextCheckState() override;

private:
    void Configurar();
    void MostrarCampo();
    TLinkCampo m_link;
    QString m_valorMarcado = QStringLiteral("S");
    QString m_valorDesmarcado = QStringLiteral("N");
};

/// What the drop-down lists bound to a field share: they open, scroll and take choice keys
/// only while the field can be changed; Delete and Backspace clear a field that is not
/// required. A descendant shows the field (MostrarCampo) and writes the chosen item.
class TDBComboBase : public QComboBox, public IControleDados
{
    Q_OBJECT

public:
    TLinkCampo& DataLink() override { return m_link; }
    void showPopup() override;

protected:
    explicit TDBComboBase(QWidget* parent);
    void keyPressEvent(QKeyEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;
    virtual void MostrarCampo() = 0;

    TLinkCampo m_link;
};

/// A drop-down list bound to a field. Plain mode: the items are the values stored.
/// Code/description mode (DefinirItensCodigoDescricao, e.g. from TKelvoDominio::PreencherCombo):
/// descriptions shown, codes stored. Choosing an item writes at once; Delete clears a
/// field that is not required.
class TDBComboBox : public TDBComboBase, public IComboCodigoDescricao
{
    Q_OBJECT

public:
    explicit TDBComboBox(QWidget* parent = nullptr);

    /// Plain mode: the items shown are the values stored.
    void DefinirItens(const QStringList& itens);
    void DefinirItensCodigoDescricao(const QStringList& descricoes, const QStringList& codigos) override;
    bool ModoCodigoDescricao() const { return m_codigoDescricao; }
    /// The value item `indice` stores (its code, or its text in plain mode).
    QString ValorDoItem(int indice) const;

protected:
    void MostrarCampo() override;

private:
    void Escolher(int indice);
    bool m_codigoDescricao = false;
};

/// A drop-down list bound to a key field, listing the rows of another dataset (ListSource):
/// each item shows ListField (several fields separated by ";") and stands for KeyField;
/// choosing one writes its key. Delete, and Esc while EscapeClear is on, clear a key that is
/// not required; an Esc that clears nothing is left to the window.
class TDBLookupCombo : public TDBComboBase
{
    Q_OBJECT

public:
    explicit TDBLookupCombo(QWidget* parent = nullptr);
    ~TDBLookupCombo() override;

    TDataSource* ListSource() const;
    void SetListSource(TDataSource* fonte);
    const QString& KeyField() const { return m_campoChave; }
    void SetKeyField(const QString& campo);
    const QString& ListField() const { return m_campoLista; }
    void SetListField(const QString& campo);
    /// The key of the item shown (null when none).
    QVariant KeyValue() const;
    bool EscapeClear() const { return m_escLimpa; }
    void SetEscapeClear(bool limpa) { m_escLimpa = limpa; }

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void MostrarCampo() override;

private:
    class TLinkLista;
    void CarregarLista();
    void Escolher(int indice);
    std::unique_ptr<TLinkLista> m_linkLista;
    QString m_campoChave;
    QString m_campoLista;
    bool m_escLimpa = true;
};
