#pragma once

#include "reports/engine/TModeloRelatorio.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class QWidget;

/// How dialog values are converted, shared by the controls and the runs that answer the
/// dialogs without showing them.
namespace ValoresDialogo {
/// A date from a date, a date-time, "dd/MM/yyyy" or "yyyy-MM-dd" text, or a number: a day
/// number (days since 30/12/1899) or, when huge, a script time value in milliseconds.
QDate ParaData(const QVariant& valor);
/// "S", "Sim", "1", "true", "T" (any case) and non-zero numbers are true.
bool ParaBool(const QVariant& valor);
/// A number when the text is one ("10", "-3.5", "3,5"), the text otherwise.
QVariant TextoOuNumero(const QString& texto);
/// Ids written as "1,2,3" (also "(1, 2)", quoted or a list value).
QStringList Ids(const QVariant& valor);
/// The value a control of this kind gives for a run value or an initial value.
QVariant Normalizar(TTipoControleDialogo tipo, const QVariant& valor);
} // namespace ValoresDialogo

/// A control of a report dialog as the run's scripts see it, by its name: its caption or
/// text, date, tick, chosen item and value. `Valor` is what the control's parameter takes.
class TControleDialogo : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Nome READ Nome CONSTANT)
    Q_PROPERTY(QString Texto READ Texto WRITE DefinirTexto)
    Q_PROPERTY(QVariant Data READ Data WRITE DefinirData)
    Q_PROPERTY(bool Marcado READ Marcado WRITE DefinirMarcado)
    Q_PROPERTY(QVariant Valor READ Valor WRITE DefinirValor)
    Q_PROPERTY(int IndiceItem READ IndiceItem WRITE DefinirIndiceItem)
    Q_PROPERTY(int QuantidadeItens READ QuantidadeItens)
    Q_PROPERTY(bool Visivel READ Visivel WRITE DefinirVisivel)
    Q_PROPERTY(bool Habilitado READ Habilitado WRITE DefinirHabilitado)

public:
    TControleDialogo(const TControleDialogoModelo& modelo, QWidget* widget, QObject* parent = nullptr);

    const TControleDialogoModelo& Modelo() const { return m_modelo; }
    QWidget* Widget() const { return m_widget; }

    QString Nome() const { return m_modelo.Nome; }
    QString Texto() const;
    void DefinirTexto(const QString& texto);
    /// Date controls: the date at local midnight (a script Date); null elsewhere.
    QVariant Data() const;
    void DefinirData(const QVariant& data);
    bool Marcado() const;
    void DefinirMarcado(bool marcado);
    /// Text box: number or text; date: QDate; combo: the chosen item's value; check box:
    /// bool; check list: the ticked ids "1,2,3"; label and button: the caption.
    virtual QVariant Valor() const;
    virtual void DefinirValor(const QVariant& valor);
    int IndiceItem() const;
    void DefinirIndiceItem(int indice);
    int QuantidadeItens() const;
    bool Visivel() const;
    void DefinirVisivel(bool visivel);
    bool Habilitado() const;
    void DefinirHabilitado(bool habilitado);

    /// Combo boxes: appends an item (caption, value); empties the items.
    Q_INVOKABLE void AdicionarItem(const QString& texto, const QVariant& valor);
    Q_INVOKABLE void LimparItens();
    Q_INVOKABLE void Focar();

protected:
    TControleDialogoModelo m_modelo;
    QPointer<QWidget> m_widget;
};
