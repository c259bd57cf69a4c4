#pragma once

#include "reports/engine/TModeloRelatorio.h"

#include <QWidget>

class QDoubleSpinBox;
class QLineEdit;

/// The report's name, title and page setup (size and margins in millimetres).
class TFormPagina : public QWidget
{
    Q_OBJECT

public:
    explicit TFormPagina(QWidget* parent = nullptr);

    void Carregar(const TModeloRelatorio& modelo);
    /// The template with this form's fields applied.
    TModeloRelatorio Aplicar(TModeloRelatorio modelo) const;

signals:
    void Alterado();

private:
    bool m_carregando = false;
    QLineEdit *m_nome, *m_titulo;
    QDoubleSpinBox *m_largura, *m_altura, *m_esquerda, *m_direita, *m_superior, *m_inferior;
    TModeloRelatorio m_modelo;
};
