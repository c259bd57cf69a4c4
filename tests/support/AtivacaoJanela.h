#pragma once

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

/// The user goes to another window and comes back: Janela is activated again, as it is when
/// a message box it showed closes. Header-only: only targets that link the ui layer include it.
inline void VoltarDeOutraJanela(QWidget& Janela)
{
    QWidget outra;
    outra.resize(200, 100);
    outra.show();
    outra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&outra));
    Janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Janela));
}
