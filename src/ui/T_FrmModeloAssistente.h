#pragma once

#include "ui/T_FrmModelo.h"

#include <QList>

class QAction;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QWidget;

/// The frame of a step-by-step wizard: the list of steps in a column on the left (one
/// read-only memo per step, the current one in bold) and one page per step, of which only the
/// current step's tab is visible. Descendants add their steps with AdicionarEtapa, place
/// copies of the model buttons on them (CopiarBotao) and move between steps with IrParaEtapa.
class T_FrmModeloAssistente : public T_FrmModelo
{
    Q_OBJECT

public:
    explicit T_FrmModeloAssistente(QWidget* parent = nullptr);

    /// Adds a step: its page (caption = the step's name) and its memo in the step column.
    /// The first step added becomes the current one.
    QWidget* AdicionarEtapa(const QString& Nome);
    /// Shows step Etapa (from 1): its memo bold and only its tab visible. Numbers outside
    /// 1 to the page count are ignored.
    void IrParaEtapa(int Etapa);
    /// The current step, from 1 (0 when there is none).
    int EtapaAtual() const;
    /// A button like one of the models (caption, default flag, icon) on a page; a copy of
    /// BitBtn_Cancelar runs ActCancelar.
    QPushButton* CopiarBotao(QPushButton* Modelo, QWidget* Pagina);

    QScrollArea* ScrollBoxEtapas = nullptr;
    QTabWidget* PageControl = nullptr;
    QPushButton* BitBtn_Cancelar = nullptr;
    QPushButton* BitBtn_Anterior = nullptr;
    QPushButton* BitBtn_Proximo = nullptr;
    QPushButton* BitBtn_Concluir = nullptr;
    QAction* ActCancelar = nullptr;
    /// One per page, in page order.
    QList<QPlainTextEdit*> MemosEtapas;

    static constexpr int LarguraColunaEtapas = 201;
    static constexpr int AlturaMemoEtapa = 49;

private:
    void Cancelar();

    QWidget* m_conteudoEtapas = nullptr;
};
