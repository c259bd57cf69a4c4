#pragma once

#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "ui/ExecucaoModal.h"
#include "ui/T_FrmModelo.h"
#include "ui/T_FrmModeloPesquisa.h"

#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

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

/// Shows a window as the user meets it: on screen, active, its pending events handled. Its
/// place is not remembered, so no test writes window positions.
inline void MostrarAtiva(T_FrmModelo& Janela)
{
    Janela.PersistirPosicao = false;
    Janela.show();
    QApplication::setActiveWindow(&Janela);
    QApplication::processEvents();
}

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

/// Presses a key as typing does: it reaches the window through its focused control.
inline void Tecla(QWidget* janela, Qt::Key tecla)
{
    QWidget* foco = janela->focusWidget();
    QTest::keyClick(foco ? foco : janela, tecla);
}

/// Answers a search window: searches for Texto when given, records Campo of every row listed
/// in Listados when asked, and picks the row whose Campo shows Valor. The window's result;
/// 0 for another window or when no row shows Valor.
inline int EscolherNaPesquisa(QDialog& janela, const QString& Campo, const QString& Valor,
    const std::optional<QString>& Texto = std::nullopt, QStringList* Listados = nullptr)
{
    auto* pesquisa = qobject_cast<T_FrmModeloPesquisa*>(&janela);
    EXPECT_NE(pesquisa, nullptr) << "expected a search window";
    if (!pesquisa)
        return 0;
    if (Texto) {
        pesquisa->show();
        pesquisa->activateWindow();
        pesquisa->edtPesquisa->setText(*Texto);
        pesquisa->ExecutarPesquisa();
    }
    TDataSet* lista = pesquisa->DatasourcePesquisa->DataSet();
    EXPECT_TRUE(QTest::qWaitFor([lista] { return lista->Active(); }, 3000));
    if (!lista->Active())
        return 0;
    if (Listados) {
        Listados->clear();
        for (lista->First(); !lista->Eof(); lista->Next())
            *Listados << lista->FieldByName(Campo)->AsString();
    }
    const bool achou = lista->Locate(Campo, Valor);
    EXPECT_TRUE(achou) << Valor.toStdString();
    if (!achou)
        return 0;
    pesquisa->BtnSelecionar->click();
    return pesquisa->result();
}
