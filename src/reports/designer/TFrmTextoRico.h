#pragma once

#include <QByteArray>
#include <QDialog>

class QTextEdit;

/// Edits a rich text object's RTF as formatted text: bold, italic, underline, alignment and
/// size, as the rich edit control of the program's other windows.
class TFrmTextoRico : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmTextoRico(const QByteArray& rtf, QWidget* parent = nullptr);

    QTextEdit* Editor() const { return m_editor; }
    QByteArray Rtf() const;

    /// Whether a text can be edited here: RTF, plain text or nothing; not a lone
    /// [expression] whose value is the RTF.
    static bool Editavel(const QString& texto);

private:
    QTextEdit* m_editor;
};
