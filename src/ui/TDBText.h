#pragma once

#include "ui/ControlesDados.h"

#include <QLabel>

/// A label showing a field's display text (e.g. a balance with its ",0.00" format); nothing
/// while the dataset is closed or has no row. It never changes the field.
class TDBText : public QLabel, public IControleDados
{
    Q_OBJECT

public:
    explicit TDBText(QWidget* parent = nullptr);

    TLinkCampo& DataLink() override { return m_link; }

private:
    void MostrarCampo();

    TLinkCampo m_link;
};
