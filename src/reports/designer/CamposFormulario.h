#pragma once

#include <QDoubleSpinBox>
#include <QPlainTextEdit>

/// A multi-line field that commits when it loses the focus (as a line edit's
/// editingFinished), so one edit is one undo step and not one per key.
class TCampoTextoLongo : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TCampoTextoLongo(QWidget* parent = nullptr);
    void DefinirTexto(const QString& texto);

signals:
    void Confirmado();

protected:
    void focusOutEvent(QFocusEvent* evento) override;

private:
    QString m_carregado;
};

/// Millimetres with two decimals, 0 to 2000.
QDoubleSpinBox* CriarCampoMm(QWidget* parent);

/// "Visível" of an object or band: the template keeps it as the first line of the
/// before-print script ("Objeto.Visivel = false;" or "Banda.Visivel = false;"), which is
/// how the engine hides it; the line stays visible to whoever reads the script.
bool VisivelNoScript(const QString& script, const QString& alvo);
QString DefinirVisivelNoScript(const QString& script, const QString& alvo, bool visivel);
