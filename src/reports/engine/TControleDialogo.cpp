/*
 * Binds a dialog control's model to its Qt widget. ValoresDialogo turns loosely typed values
 * (text, numbers, day numbers, id lists) into what each control type holds. TControleDialogo reads
 * and writes the widget after checking its actual Qt class with qobject_cast. Valor and
 * DefinirValor dispatch on the model's control type and rely on Texto, Data, Marcado and their
 * setters. Each accessor does nothing, or returns an empty value, false, 0 or -1, when the widget
 * is null or of another class.
 */
#include "reports/engine/TControleDialogo.h"

#include "data/TLista.h"
#include "util/Money.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <cmath>

namespace ValoresDialogo {

QDate ParaData(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull())
        return {};
    switch (valor.metaType().id()) {
    case QMetaType::QDate:
        return valor.toDate();
    case QMetaType::QDateTime:
        // Date-times are moved to local time before the date is taken, so a UTC value near
        // midnight can land on a neighbouring day.
        return valor.toDateTime().toLocalTime().date();
    case QMetaType::QString: {
        const QString texto = valor.toString().trimmed();
        // The day-first format is tried before ISO. A date-time string falls through to ISO
        // date-time parsing, and anything unparsable gives an invalid date.
        for (const QString& formato : { QStringLiteral("dd/MM/yyyy"), QStringLiteral("yyyy-MM-dd") }) {
            const QDate data = QDate::fromString(texto, formato);
            if (data.isValid())
                return data;
        }
        return QDateTime::fromString(texto, Qt::ISODate).toLocalTime().date();
    }
    default:
        break;
    }
    bool ok = false;
    const double numero = valor.metaType() == QMetaType::fromType<Money>() ? valor.value<Money>().ParaDouble()
                                                                           : valor.toDouble(&ok);
    if (!ok || !std::isfinite(numero))
        return {};
    // Day numbers stay below a few million; a script Date turned into a number is in
    // milliseconds since 1970.
    if (std::abs(numero) > 1e7)
        return QDateTime::fromMSecsSinceEpoch(qint64(numero)).date();
    // Smaller numbers are days counted from 30 December 1899 with the fraction dropped: 45000.7 is
    // day 45000.
    return QDate(1899, 12, 30).addDays(qint64(std::floor(numero)));
}

bool ParaBool(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull())
        return false;
    if (valor.metaType().id() == QMetaType::QString) {
        const QString t = valor.toString().trimmed().toLower();
        // Only these words count as true, with case and surrounding spaces ignored; any other
        // text, "não" and "0" included, is false.
        return t == u"s" || t == u"sim" || t == u"1" || t == u"true" || t == u"t";
    }
    if (valor.metaType() == QMetaType::fromType<Money>())
        return !valor.value<Money>().EhZero();
    return valor.toBool();
}

QVariant TextoOuNumero(const QString& texto)
{
    // Whole numbers become qlonglong first, then C-locale doubles, then pt-BR doubles; the
    // untrimmed text comes back if none of these parse. Example: "12" gives 12, "3.5" gives 3.5
    // and "1.234,5" gives 1234.5, but "1.234" reads as 1.234, not 1234.
    const QString t = texto.trimmed();
    bool ok = false;
    const qlonglong inteiro = t.toLongLong(&ok);
    if (ok)
        return inteiro;
    const double numero = t.toDouble(&ok);
    if (ok && std::isfinite(numero))
        return numero;
    // Typed in the Brazilian way: "3,5" or "1.234,5".
    const double brasileiro = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(t, &ok);
    if (ok && std::isfinite(brasileiro))
        return brasileiro;
    return texto;
}

QStringList Ids(const QVariant& valor)
{
    QStringList partes;
    // Lists keep their elements as given. Anything else is read as text, one enclosing pair of
    // parentheses is dropped and the rest is split on commas: "(1,'a''b',3)" gives 1, a'b and 3.
    if (valor.metaType().id() == QMetaType::QVariantList || valor.metaType().id() == QMetaType::QStringList) {
        for (const QVariant& v : valor.toList())
            partes.append(TLista::ValorParaTexto(v));
    } else {
        QString texto = TLista::ValorParaTexto(valor).trimmed();
        if (texto.startsWith(QLatin1Char('(')) && texto.endsWith(QLatin1Char(')')))
            texto = texto.mid(1, texto.size() - 2);
        partes = texto.split(QLatin1Char(','));
    }
    QStringList ids;
    for (QString parte : partes) {
        parte = parte.trimmed();
        // GetID quotes ids that are not numbers.
        if (parte.size() >= 2 && parte.startsWith(QLatin1Char('\'')) && parte.endsWith(QLatin1Char('\'')))
            parte = parte.mid(1, parte.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        // Blank parts are dropped, so an empty value gives an empty list.
        if (!parte.isEmpty())
            ids.append(parte);
    }
    return ids;
}

QVariant Normalizar(TTipoControleDialogo tipo, const QVariant& valor)
{
    const bool vazio = !valor.isValid() || valor.isNull();
    switch (tipo) {
    case TTipoControleDialogo::Texto:
        // Empty becomes an empty string, and text becomes a number when it reads as one.
        if (vazio)
            return QString();
        if (valor.metaType().id() == QMetaType::QString)
            return TextoOuNumero(valor.toString());
        return valor;
    case TTipoControleDialogo::Data: {
        const QDate data = ParaData(valor);
        // An unparsable date becomes a null QDate rather than an invalid QVariant, so the result
        // still carries the date type.
        return data.isValid() ? QVariant(data) : QVariant(QMetaType::fromType<QDate>());
    }
    case TTipoControleDialogo::Caixa:
        return ParaBool(valor);
    case TTipoControleDialogo::ListaMarcacao:
        // Check lists hold their ids joined by commas without spaces: " 1, 2 " becomes "1,2".
        return Ids(valor).join(QLatin1Char(','));
    case TTipoControleDialogo::Combo:
        // A combo keeps its value as given; empty becomes a null string.
        return vazio ? QVariant(QMetaType::fromType<QString>()) : valor;
    case TTipoControleDialogo::Rotulo:
    case TTipoControleDialogo::Botao:
        // Labels and buttons hold their value as text.
        return TLista::ValorParaTexto(valor);
    }
    return valor;
}

} // namespace ValoresDialogo

using namespace ValoresDialogo;

TControleDialogo::TControleDialogo(const TControleDialogoModelo& modelo, QWidget* widget, QObject* parent)
    : QObject(parent), m_modelo(modelo), m_widget(widget)
{
    setObjectName(modelo.Nome);
}

QString TControleDialogo::Texto() const
{
    if (auto* l = qobject_cast<QLabel*>(m_widget))
        return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(m_widget))
        return e->text();
    if (auto* d = qobject_cast<QDateEdit*>(m_widget))
        return d->text();
    if (auto* c = qobject_cast<QComboBox*>(m_widget))
        return c->currentText();
    if (auto* b = qobject_cast<QAbstractButton*>(m_widget))
        return b->text();
    return {};
}

void TControleDialogo::DefinirTexto(const QString& texto)
{
    if (auto* l = qobject_cast<QLabel*>(m_widget))
        l->setText(texto);
    else if (auto* e = qobject_cast<QLineEdit*>(m_widget))
        e->setText(texto);
    else if (qobject_cast<QDateEdit*>(m_widget))
        DefinirData(texto);
    else if (auto* c = qobject_cast<QComboBox*>(m_widget))
        c->setCurrentIndex(c->findText(texto));
    else if (auto* b = qobject_cast<QAbstractButton*>(m_widget))
        b->setText(texto);
}

QVariant TControleDialogo::Data() const
{
    auto* d = qobject_cast<QDateEdit*>(m_widget);
    if (!d)
        return {};
    // Returned as a date-time at the start of the day, unlike Valor, which returns the plain
    // QDate.
    return d->date().startOfDay();
}

void TControleDialogo::DefinirData(const QVariant& data)
{
    const QDate valor = ParaData(data);
    if (auto* d = qobject_cast<QDateEdit*>(m_widget); d && valor.isValid())
        d->setDate(valor);
}

bool TControleDialogo::Marcado() const
{
    auto* c = qobject_cast<QCheckBox*>(m_widget);
    return c && c->isChecked();
}

void TControleDialogo::DefinirMarcado(bool marcado)
{
    if (auto* c = qobject_cast<QCheckBox*>(m_widget))
        c->setChecked(marcado);
}

QVariant TControleDialogo::Valor() const
{
    switch (m_modelo.Tipo) {
    case TTipoControleDialogo::Texto:
        // Text controls read back numbers as numbers: "42" gives 42.
        return Normalizar(m_modelo.Tipo, Texto());
    case TTipoControleDialogo::Data:
        if (auto* d = qobject_cast<QDateEdit*>(m_widget))
            return d->date();
        return {};
    case TTipoControleDialogo::Combo:
        // The selected item's data is returned, not its caption; with no selection the result is a
        // null string.
        if (auto* c = qobject_cast<QComboBox*>(m_widget); c && c->currentIndex() >= 0)
            return c->currentData();
        return QVariant(QMetaType::fromType<QString>());
    case TTipoControleDialogo::Caixa:
        return Marcado();
    default:
        return Texto();
    }
}

void TControleDialogo::DefinirValor(const QVariant& valor)
{
    switch (m_modelo.Tipo) {
    case TTipoControleDialogo::Texto:
        DefinirTexto(TLista::ValorParaTexto(valor));
        break;
    case TTipoControleDialogo::Data:
        DefinirData(valor);
        break;
    case TTipoControleDialogo::Combo: {
        auto* c = qobject_cast<QComboBox*>(m_widget);
        if (!c)
            break;
        // A null value clears the selection instead of matching an item.
        if (!valor.isValid() || valor.isNull()) {
            c->setCurrentIndex(-1);
            break;
        }
        // Values compare as text: a run parameter 2 picks the item whose first column is 2.
        const QString texto = TLista::ValorParaTexto(valor);
        for (int i = 0; i < c->count(); ++i) {
            if (TLista::ValorParaTexto(c->itemData(i)) == texto) {
                c->setCurrentIndex(i);
                return;
            }
        }
        // When no item's data matches, the caption is tried; if neither matches, the selection
        // stays as it was.
        const int porTexto = c->findText(texto);
        if (porTexto >= 0)
            c->setCurrentIndex(porTexto);
        break;
    }
    case TTipoControleDialogo::Caixa:
        // Text such as "sim" or "1" checks the box, through ParaBool.
        DefinirMarcado(ParaBool(valor));
        break;
    default:
        // Labels, buttons and other controls take the value as their text.
        DefinirTexto(TLista::ValorParaTexto(valor));
    }
}

int TControleDialogo::IndiceItem() const
{
    auto* c = qobject_cast<QComboBox*>(m_widget);
    return c ? c->currentIndex() : -1;
}

void TControleDialogo::DefinirIndiceItem(int indice)
{
    if (auto* c = qobject_cast<QComboBox*>(m_widget))
        c->setCurrentIndex(indice >= 0 && indice < c->count() ? indice : -1);
}

int TControleDialogo::QuantidadeItens() const
{
    auto* c = qobject_cast<QComboBox*>(m_widget);
    return c ? c->count() : 0;
}

bool TControleDialogo::Visivel() const
{
    // Asked of the control, not of the dialog, which may not be on the screen yet.
    return m_widget && !m_widget->isHidden();
}

void TControleDialogo::DefinirVisivel(bool visivel)
{
    if (m_widget)
        m_widget->setVisible(visivel);
}

bool TControleDialogo::Habilitado() const
{
    return m_widget && m_widget->isEnabled();
}

void TControleDialogo::DefinirHabilitado(bool habilitado)
{
    if (m_widget)
        m_widget->setEnabled(habilitado);
}

void TControleDialogo::AdicionarItem(const QString& texto, const QVariant& valor)
{
    if (auto* c = qobject_cast<QComboBox*>(m_widget))
        c->addItem(texto, valor);
}

void TControleDialogo::LimparItens()
{
    if (auto* c = qobject_cast<QComboBox*>(m_widget))
        c->clear();
}

void TControleDialogo::Focar()
{
    if (m_widget)
        m_widget->setFocus();
}
