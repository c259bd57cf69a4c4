#pragma once

#include "reports/engine/TModeloRelatorio.h"

#include <QLabel>

/// A picture of a dialog page as the run will show it (built by the engine, not shown),
/// with the selected control outlined.
class TPreviaDialogo : public QLabel
{
    Q_OBJECT

public:
    explicit TPreviaDialogo(QWidget* parent = nullptr);

    /// `controle`: index of the control to outline, or -1.
    void Mostrar(const TDialogoModelo& dialogo, int controle);
    void Limpar();
};
