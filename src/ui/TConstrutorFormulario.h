#pragma once

#include <QHash>
#include <QList>
#include <QString>

class QFormLayout;
class QLabel;
class QWidget;
class TDataSource;

/// The kinds of data-aware control a form can hold.
enum class TTipoControle { Edit, NumberEdit, DateEdit, Memo, CheckBox, ComboBox, LookupCombo };

/// One row of a form: the field, its caption (empty: the field's display label), the control
/// and its width in characters (0: as wide as the form).
struct TDefinicaoCampo
{
    QString Campo;
    QString Rotulo;
    TTipoControle Tipo = TTipoControle::Edit;
    int Largura = 0;
};

/// Builds the captioned data-aware controls of a window from field definitions, so windows
/// do not place them by hand. Check boxes carry their caption themselves. Combo items and
/// lookup lists are set afterwards on the control (Controle<TDBComboBox>("Campo")).
class TConstrutorFormulario
{
public:
    explicit TConstrutorFormulario(TDataSource* fonte);

    /// Creates the controls, bound to the data source, in a new form layout. With a
    /// container that has no layout yet, the layout is installed in it.
    QFormLayout* Construir(const QList<TDefinicaoCampo>& campos, QWidget* container = nullptr);

    /// The control made for a field (ignoring letter case), or nullptr.
    QWidget* Controle(const QString& campo) const;
    template<typename T>
    T* Controle(const QString& campo) const
    {
        return qobject_cast<T*>(Controle(campo));
    }
    /// The caption label of a field's row (nullptr for check boxes).
    QLabel* Rotulo(const QString& campo) const;

    /// Width in pixels of `caracteres` average characters of the widget's font, with room
    /// for the frame.
    static int LarguraCaracteres(const QWidget* controle, int caracteres);

private:
    QWidget* CriarControle(const TDefinicaoCampo& definicao, const QString& rotulo) const;

    TDataSource* m_fonte;
    QHash<QString, QWidget*> m_controles;
    QHash<QString, QLabel*> m_rotulos;
};
