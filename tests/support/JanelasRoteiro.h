#pragma once

#include "ui/ExecucaoModal.h"

#include <QByteArray>
#include <QDialog>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

/// Points KELVORA_HOME at a throw-away folder while it lives, so that window positions and
/// TALU.INI written by the code under test never reach the developer's own.
/// Header-only: only targets that link the ui layer include it.
class TPastaKelvoraTemporaria
{
public:
    TPastaKelvoraTemporaria() : m_anterior(qgetenv("KELVORA_HOME"))
    {
        qputenv("KELVORA_HOME", m_pasta.path().toUtf8());
    }
    ~TPastaKelvoraTemporaria() { qputenv("KELVORA_HOME", m_anterior); }
    TPastaKelvoraTemporaria(const TPastaKelvoraTemporaria&) = delete;
    TPastaKelvoraTemporaria& operator=(const TPastaKelvoraTemporaria&) = delete;

private:
    QTemporaryDir m_pasta;
    QByteArray m_anterior;
};

/// Answers every modal window the code under test shows, while it lives: the window is
/// shown and activated, Roteiro (when set) drives it, and a window Roteiro left open is
/// cancelled so that no test blocks.
class TExecutorModalRoteiro
{
public:
    TExecutorModalRoteiro()
    {
        DefinirExecutorModal([this](QDialog& janela) {
            ++Execucoes;
            janela.show();
            janela.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&janela));
            if (Roteiro)
                Roteiro(janela);
            if (janela.isVisible())
                janela.reject();
            return janela.result();
        });
    }
    ~TExecutorModalRoteiro() { DefinirExecutorModal(nullptr); }
    TExecutorModalRoteiro(const TExecutorModalRoteiro&) = delete;
    TExecutorModalRoteiro& operator=(const TExecutorModalRoteiro&) = delete;

    std::function<void(QDialog&)> Roteiro;
    int Execucoes = 0;
};
