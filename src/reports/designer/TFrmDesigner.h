#pragma once

#include "reports/AberturaDesigner.h"
#include "reports/designer/Alinhamento.h"
#include "reports/designer/DocumentoDesigner.h"

#include <QDialog>

class QAction;
class QGraphicsView;
class QTabWidget;
class TCenaDesigner;
class TEditorConjuntosDados;
class TEditorDialogos;
class TEditorPropriedades;
class TEditorScript;

/// The report designer: the page's bands and objects on a canvas with the property editor,
/// the datasets, the script and the dialog pages, undo/redo and preview. Saving and opening
/// go through the catalogue's hooks.
class TFrmDesigner : public QDialog
{
    Q_OBJECT

public:
    /// `modelo` empty: a new report with the defaults. Raises ERelatorio when the template
    /// cannot be read.
    TFrmDesigner(const QByteArray& modelo, const QString& nomeRelatorio, TGanchosDesigner ganchos,
        QWidget* parent = nullptr);
    ~TFrmDesigner() override;

    TDocumentoDesigner& Documento() { return *m_documento; }
    TCenaDesigner* Cena() const { return m_cena; }
    QGraphicsView* Visao() const { return m_visao; }
    TEditorPropriedades* Propriedades() const { return m_propriedades; }
    TEditorConjuntosDados* ConjuntosDados() const { return m_conjuntos; }
    TEditorScript* EditorScript() const { return m_script; }
    TEditorDialogos* EditorDialogos() const { return m_dialogos; }
    QTabWidget* Abas() const { return m_abas; }
    QAction* Acao(const QString& nome) const;

    /// "Salvar" / "Salvar como": whether the catalogue saved it.
    bool Salvar(bool como);
    void Abrir();
    void Visualizar();
    void Copiar();
    void Colar();
    void Excluir();
    void Alinhar(TAlinhamentoObjetos como);
    /// A new object in the selected band (or the band of the selected object).
    TRefObjeto InserirObjeto(TTipoObjeto tipo);
    int InserirBanda(TTipoBanda tipo);
    /// Opens the selected object's text: the formatted text editor for a rich text, the text
    /// field of the property editor otherwise (what a double-click on the canvas does).
    void EditarTexto();
    /// Commits what is being typed in a multi-line field (script, SQL, texts).
    void ConfirmarEdicoes();

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void CriarAcoes();
    void AtualizarTitulo();
    /// Asks to save unsaved changes; false when the user cancels (or the save failed).
    bool PodeFechar();
    int BandaAlvo() const;

    std::unique_ptr<TDocumentoDesigner> m_documento;
    QString m_nomeRelatorio;
    TGanchosDesigner m_ganchos;
    TCenaDesigner* m_cena;
    QGraphicsView* m_visao;
    TEditorPropriedades* m_propriedades;
    TEditorConjuntosDados* m_conjuntos;
    TEditorScript* m_script;
    TEditorDialogos* m_dialogos;
    QTabWidget* m_abas;
    QHash<QString, QAction*> m_acoes;
    bool m_fechando = false;
};
