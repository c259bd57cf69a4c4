/*
 * Declares the band form. Carregar fills it, Banda() reads it back, and Alterado carries each band
 * that differs from the one last loaded or sent. The Campo accessors hand single widgets to
 * callers.
 */
#pragma once

#include "reports/engine/TModeloRelatorio.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class TCampoTextoLongo;

/// Band options: name, height, dataset, master band, group condition and the keep/new-page
/// switches, each shown for the kinds of band it applies to.
class TFormBanda : public QWidget
{
    Q_OBJECT

public:
    explicit TFormBanda(QWidget* parent = nullptr);

    void Carregar(const TBandaModelo& banda, const TModeloRelatorio& modelo);
    TBandaModelo Banda() const;

    QComboBox* CampoConjuntoDados() const { return m_conjunto; }
    QLineEdit* CampoNome() const { return m_nome; }
    QLineEdit* CampoCondicao() const { return m_condicao; }
    QDoubleSpinBox* CampoAltura() const { return m_altura; }

    QCheckBox* CampoVisivel() const { return m_visivel; }

signals:
    void Alterado(const TBandaModelo& banda);

private:
    void Emitir();

    // The last band loaded or emitted, which is the base for Banda() and the reference for change
    // detection.
    TBandaModelo m_banda;
    // True only inside Carregar, which mutes Emitir.
    bool m_carregando = false;
    QFormLayout* m_layout;
    QLabel* m_tipo;
    QLineEdit* m_nome;
    QDoubleSpinBox* m_altura;
    QComboBox *m_conjunto, *m_mestre, *m_dados, *m_cabecalho, *m_filha;
    QLineEdit* m_condicao;
    QCheckBox *m_manterJunto, *m_manterComDados, *m_novaPagina;
    QCheckBox* m_visivel;
    TCampoTextoLongo *m_antes, *m_aoImprimir;
};
