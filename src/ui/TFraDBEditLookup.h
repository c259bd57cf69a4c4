#pragma once

#include "data/TDataSource.h"
#include "data/TLista.h"
#include "ui/FuncoesJanela.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QToolButton;
class TDataSet;
class TDBEdit;
class TDBLookupCombo;
class TField;
class T_DmModeloDatasetPesquisa;

/// The editor of a foreign key: a read-only box showing the chosen record's description,
/// with buttons that search the related table and copy its key and description into the
/// edited record ("Pesquisar"), clear them ("Limpar") or open the related record
/// ("Verificar cadastro"). In list mode a drop-down of every related record replaces the
/// box while editing. The buttons follow the edited record's state.
///
/// A window configures the frame once, in its constructor, before FormCreate.
class TFraDBEditLookup : public QWidget, public IFocoDelegado
{
    Q_OBJECT

public:
    /// Creates the related table's search module, owned by Dono (stands for a module class).
    using TClasseModuloPesquisa = std::function<T_DmModeloDatasetPesquisa*(QObject* Dono)>;
    /// A window's own reaction to a button, given the key or the description field.
    using TProcedimentoCampo = std::function<void(TField* Campo)>;

    template<typename TModulo>
    static TClasseModuloPesquisa Classe()
    {
        return [](QObject* dono) -> T_DmModeloDatasetPesquisa* {
            return new TModulo(dono);
        };
    }

    explicit TFraDBEditLookup(QWidget* parent = nullptr);
    ~TFraDBEditLookup() override;

    QLabel* LabelDescricaoCampo;
    TDBEdit* DBEdit;
    QToolButton* SpeedButtonProcurar;
    QToolButton* SpeedButtonLimpar;
    /// Hidden unless the window shows it (SetDetalheVisivel) before configuring.
    QToolButton* SpeedButtonDetalhe;
    TDBLookupCombo* DBLookupComboBox;
    /// Feeds the drop-down in list mode.
    TDataSource* DataSource;

    /// The field's caption above the box; empty: no caption and no room for one.
    void SetCaption(const QString& Texto);
    /// The design visibility of "Verificar cadastro" (recorded by Configurar).
    void SetDetalheVisivel(bool Visivel);

    /// Most lookups: the module's key and description go into the two fields.
    void Configurar(TField* CampoChave, TField* CampoDescricao, TProcedimentoCampo ProcedimentoDetalhe,
        TProcedimentoCampo ProcedimentoLimpar, TProcedimentoCampo ProcedimentoPesquisa,
        TClasseModuloPesquisa Classe, TDataSource* DataSourceOrigem);
    /// Lookups that also copy other description fields and pass filters to the search.
    void Configurar(TField* CampoChave, TField* CampoDescricao,
        const QStringList& Array_dtsPesquisaFieldNameDS, const QStringList& Array_dtsOrigemFieldNameDS,
        TProcedimentoCampo ProcedimentoDetalhe, TProcedimentoCampo ProcedimentoLimpar,
        TProcedimentoCampo ProcedimentoPesquisa, const TLista* ListaParametros, TClasseModuloPesquisa Classe,
        TDataSource* DataSourceOrigem);
    /// List mode: a drop-down of every related record while editing.
    void Configurar(TField* CampoChave, TField* CampoDescricao, const TLista* ListaParametros,
        TClasseModuloPesquisa Classe, TDataSource* DataSourceOrigem);

    /// "Pesquisar": searches with Texto (empty from the button).
    void Pesquisar(const QString& Texto);
    void Limpar();
    void VerificarCadastro();

    TField* CampoChave() const { return m_campoChave; }
    TField* CampoDescricao() const { return m_campoDescricao; }
    bool ModoLista() const { return m_modoLista; }
    /// The search module kept while a record is edited in list mode (nullptr otherwise).
    T_DmModeloDatasetPesquisa* ModuloLista() const { return m_moduloLista; }

    QWidget* ControleFoco() const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    struct TConfiguracao;
    void ConfigurarComum(TConfiguracao Configuracao);
    bool Editando() const;
    TDataSet* DataSetOrigem() const;
    void DataSourceOrigemStateChange();
    void AbrirModuloLista();
    void LiberarModuloLista();
    void EscolherNaLista(int Indice);
    void Dispor();
    int AlturaRotulo() const;

    TField* m_campoChave = nullptr;
    TField* m_campoDescricao = nullptr;
    // The window's data source may go before the frame when the window is destroyed.
    QPointer<TDataSource> m_origem;
    int m_idManipuladorEstado = 0;
    TClasseModuloPesquisa m_classe;
    QStringList m_camposOrigem;
    QStringList m_camposPesquisa;
    TLista m_listaParametros;
    bool m_temListaParametros = false;
    TProcedimentoCampo m_procDetalhe;
    TProcedimentoCampo m_procLimpar;
    TProcedimentoCampo m_procPesquisa;
    bool m_modoLista = false;
    bool m_detalheVisivel = false;
    bool m_procurarVisivel = true;
    bool m_limparVisivel = true;
    T_DmModeloDatasetPesquisa* m_moduloLista = nullptr;
};
