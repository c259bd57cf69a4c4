#pragma once

#include "reports/engine/TModeloRelatorio.h"

#include <QWidget>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QSpinBox;
class TCampoTextoLongo;

/// Properties of one control of a dialog page (pixels, as the dialog lays them out).
class TFormControle : public QWidget
{
    Q_OBJECT

public:
    explicit TFormControle(QWidget* parent = nullptr);

    void Carregar(const TControleDialogoModelo& controle);
    TControleDialogoModelo Controle() const;

    QLineEdit* CampoTexto() const { return m_texto; }
    QLineEdit* CampoParametro() const { return m_parametro; }

signals:
    void Alterado(const TControleDialogoModelo& controle);

private:
    void Emitir();

    TControleDialogoModelo m_controle;
    bool m_carregando = false;
    QFormLayout* m_layout;
    QLabel* m_tipo;
    QLineEdit* m_nome;
    QSpinBox *m_x, *m_y, *m_largura, *m_altura;
    QLineEdit *m_texto, *m_titulo, *m_parametro, *m_valor, *m_itens;
    TCampoTextoLongo *m_sql, *m_aoClicar;
    QComboBox* m_resultado;
};

/// The title, size and scripts of a dialog page.
class TFormDialogo : public QWidget
{
    Q_OBJECT

public:
    explicit TFormDialogo(QWidget* parent = nullptr);

    void Carregar(const TDialogoModelo& dialogo);
    /// The page with this form's fields applied (its controls as they were).
    TDialogoModelo Dialogo() const;

signals:
    void Alterado(const TDialogoModelo& dialogo);

private:
    void Emitir();

    TDialogoModelo m_dialogo;
    bool m_carregando = false;
    QLineEdit *m_nome, *m_titulo;
    QSpinBox *m_largura, *m_altura;
    TCampoTextoLongo *m_aoMostrar, *m_aoConfirmar;
};
