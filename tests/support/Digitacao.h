#pragma once

#include <QLineEdit>
#include <QTest>

/// Types a text over what a box holds, as a user does.
inline void DigitarSobre(QLineEdit* edit, const QString& texto)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, texto);
}

/// Types a text over what a box holds and presses Enter, as an operator at the counter does.
inline void DigitarEConfirmar(QLineEdit* edit, const QString& texto)
{
    DigitarSobre(edit, texto);
    QTest::keyClick(edit, Qt::Key_Return);
}
