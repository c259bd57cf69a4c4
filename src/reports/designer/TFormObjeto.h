#pragma once

#include "reports/engine/TModeloRelatorio.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class TCampoTextoLongo;

/// Properties of one report object: the rows that matter for its kind. Every committed
/// field gives the whole object as it now stands (Alterado).
class TFormObjeto : public QWidget
{
    Q_OBJECT

public:
    explicit TFormObjeto(QWidget* parent = nullptr);

    /// `bandas`: the detail bands a sub-report may name.
    void Carregar(const TObjetoModelo& objeto, const QStringList& bandasDetalhe);
    TObjetoModelo Objeto() const;
    /// Opens the formatted text editor on a rich text's RTF (what its button does).
    void EditarTextoRico();

    QLineEdit* CampoNome() const { return m_nome; }
    TCampoTextoLongo* CampoTexto() const { return m_texto; }
    QDoubleSpinBox* CampoX() const { return m_x; }
    QComboBox* CampoFormato() const { return m_formato; }
    QLineEdit* CampoCor() const { return m_cor; }
    QCheckBox* CampoBorda() const { return m_borda; }

    QCheckBox* CampoVisivel() const { return m_visivel; }

signals:
    void Alterado(const TObjetoModelo& objeto);

private:
    void Emitir();

    TObjetoModelo m_objeto;
    QString m_familia;
    bool m_carregando = false;
    QFormLayout* m_layout;
    QLabel* m_tipo;
    QLineEdit* m_nome;
    QDoubleSpinBox *m_x, *m_y, *m_largura, *m_altura;
    QLabel* m_rotuloTexto;
    TCampoTextoLongo* m_texto;
    QPushButton* m_editarRico;
    QComboBox* m_formato;
    QFontComboBox* m_fonte;
    QDoubleSpinBox* m_tamanho;
    QCheckBox *m_negrito, *m_italico, *m_sublinhado;
    QComboBox *m_alinhamentoH, *m_alinhamentoV;
    QLineEdit* m_cor;
    QPushButton* m_escolherCor;
    QCheckBox* m_crescer;
    QCheckBox* m_borda;
    QDoubleSpinBox* m_espessura;
    QComboBox* m_origemImagem;
    QLineEdit* m_origem;
    QComboBox* m_tipoCodigo;
    QComboBox* m_bandaSub;
    QCheckBox* m_visivel;
    TCampoTextoLongo *m_antes, *m_aoImprimir;
};
