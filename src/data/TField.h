#pragma once

#include "data/TEvento.h"
#include "util/Money.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

class TDataSet;

enum class TFieldType {
    ftUnknown,
    ftString, ///< QString, Size = maximum length
    ftMemo, ///< QString without a length limit
    ftInteger, ///< 32-bit, stored as int
    ftLargeint, ///< 64-bit, stored as qlonglong
    ftBoolean, ///< bool
    ftFloat, ///< double (never money)
    ftBCD, ///< exact decimal (money, quantities), stored as Money; Decimais = scale
    ftDate, ///< QDate
    ftTime, ///< QTime
    ftDateTime, ///< QDateTime
    ftBlob, ///< QByteArray (pictures, report templates)
};

enum class TFieldKind { fkData, fkCalculated, fkLookup };

/// One column of a dataset: its definition (name, type, label, format, flags) and typed
/// access to its value in the dataset's current row. Fields belong to their dataset.
class TField
{
public:
    TField(TDataSet* dataSet, QString nome, TFieldType tipo, int tamanho, TFieldKind tipoCampo);
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    // --- definition ---
    TDataSet* DataSet() const { return m_dataSet; }
    const QString& FieldName() const { return m_nome; }
    TFieldType DataType() const { return m_tipo; }
    TFieldKind FieldKind() const { return m_tipoCampo; }
    bool Calculado() const { return m_tipoCampo != TFieldKind::fkData; }
    /// Position in the dataset's field list.
    int Index() const { return m_indice; }
    int Size() const { return m_tamanho; }
    void SetSize(int tamanho) { m_tamanho = tamanho; }
    /// Decimal places of a BCD field (default 4) or of a float's display.
    int Decimais() const { return m_decimais; }
    void SetDecimais(int decimais);
    /// The label shown in grids and messages; the field name when none was given.
    QString DisplayLabel() const { return m_rotulo.isEmpty() ? m_nome : m_rotulo; }
    void SetDisplayLabel(const QString& rotulo);
    const QString& DisplayFormat() const { return m_formato; }
    void SetDisplayFormat(const QString& formato);
    /// Texts for true and false of a Boolean field, "Sim;Não" by default.
    void SetDisplayValues(const QString& valores);
    int DisplayWidth() const;
    void SetDisplayWidth(int largura);
    bool Required() const { return m_obrigatorio; }
    void SetRequired(bool obrigatorio) { m_obrigatorio = obrigatorio; }
    bool ReadOnly() const { return m_somenteLeitura; }
    void SetReadOnly(bool somenteLeitura) { m_somenteLeitura = somenteLeitura; }
    bool Visible() const { return m_visivel; }
    void SetVisible(bool visivel);
    Qt::Alignment Alignment() const;

    // Lookup fields: value = LookupDataSet's LookupResultField in the row whose
    // LookupKeyFields equal this dataset's KeyFields.
    void DefinirLookup(TDataSet* lookupDataSet, const QString& keyFields, const QString& lookupKeyFields,
        const QString& lookupResultField);
    TDataSet* LookupDataSet() const { return m_lookupDataSet; }
    const QString& KeyFields() const { return m_keyFields; }
    const QString& LookupKeyFields() const { return m_lookupKeyFields; }
    const QString& LookupResultField() const { return m_lookupResultField; }

    // --- value in the current row ---
    QVariant Value() const;
    /// Converts to the field's type and stores it. The dataset must be editing or
    /// inserting (calculated fields: inside OnCalcFields). Raises EDatabaseError or EConvertError.
    void SetValue(const QVariant& valor);
    /// The value before the current edit began (the stored row); null while inserting.
    QVariant OldValue() const;
    bool IsNull() const;
    void Clear() { SetValue(QVariant()); }

    QString AsString() const;
    void SetAsString(const QString& valor) { SetText(valor); }
    int AsInteger() const;
    void SetAsInteger(int valor) { SetValue(valor); }
    qint64 AsLargeInt() const;
    void SetAsLargeInt(qint64 valor) { SetValue(QVariant::fromValue<qlonglong>(valor)); }
    double AsFloat() const;
    void SetAsFloat(double valor) { SetValue(valor); }
    bool AsBoolean() const;
    void SetAsBoolean(bool valor) { SetValue(valor); }
    Money AsMoney() const;
    void SetAsMoney(const Money& valor) { SetValue(valor.ParaVariant()); }
    QDateTime AsDateTime() const;
    void SetAsDateTime(const QDateTime& valor) { SetValue(valor); }
    QDate AsDate() const;
    QByteArray AsBytes() const;

    /// Text for display (grids, labels): OnGetText, else the display format.
    QString DisplayText() const;
    /// Text for editing: OnGetText(false), else the value without display format.
    QString Text() const;
    /// Parses text typed by the user (Brazilian numbers and dates): OnSetText, else by type.
    void SetText(const QString& texto);

    /// Handlers: get text (field, display?) -> text; set text (field, text).
    std::function<QString(const TField&, bool exibicao)> OnGetText;
    std::function<void(TField&, const QString&)> OnSetText;
    /// After the value changed.
    TEvento<TField&> OnChange;
    /// Before the value is stored (raise to refuse it); the new value is already readable.
    TEvento<TField&> OnValidate;

    /// Converts any value to this field's storage type (null stays null).
    QVariant Converter(const QVariant& valor) const;
    /// Display text of a stored value, without the handlers.
    QString FormatarValor(const QVariant& valor, bool exibicao) const;

private:
    friend class TDataSet;
    TDataSet* m_dataSet;
    QString m_nome;
    TFieldType m_tipo;
    int m_tamanho;
    TFieldKind m_tipoCampo;
    int m_indice = -1;
    int m_decimais = 4;
    QString m_rotulo;
    QString m_formato;
    QString m_textoVerdadeiro;
    QString m_textoFalso;
    int m_largura = 0;
    bool m_obrigatorio = false;
    bool m_somenteLeitura = false;
    bool m_visivel = true;
    TDataSet* m_lookupDataSet = nullptr;
    QString m_keyFields;
    QString m_lookupKeyFields;
    QString m_lookupResultField;
};

/// Field type for a Qt value type (used when a dataset builds its fields from a query).
TFieldType TipoCampoDeMetaType(QMetaType tipo);
