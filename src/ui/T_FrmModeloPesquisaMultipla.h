#pragma once

#include "ui/T_FrmModelo.h"

#include <functional>

class DatasetModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TDataSource;
class T_DmModeloDatasetPesquisa;

/// Creates one instance of a search-module class, owned by Dono (the stand-in for a class
/// reference: the window needs two instances of the same class).
using TCriarModuloPesquisa = std::function<T_DmModeloDatasetPesquisa*(QObject* Dono)>;

/// Multiple selection on top of a search module: the user searches repeatedly and collects
/// rows into a second list, kept in memory only; OK answers the collected keys as "12,15,33".
class T_FrmModeloPesquisaMultipla : public T_FrmModelo
{
    Q_OBJECT

public:
    explicit T_FrmModeloPesquisaMultipla(QWidget* parent = nullptr);
    ~T_FrmModeloPesquisaMultipla() override;

    /// Creates the results and the selection modules with CriarModulo (the class must offer
    /// IPesquisaMultipla), prepares them and shows the window modally; the modal result.
    int Executar(const TCriarModuloPesquisa& CriarModulo);
    /// The answer: empty until OK succeeds.
    const QString& Resultado() const { return m_resultado; }

    T_DmModeloDatasetPesquisa* ModuloPesquisa() const { return m_pesquisa; }
    T_DmModeloDatasetPesquisa* ModuloSelecionado() const { return m_selecionado; }

    QTabWidget* PageControl;
    QWidget* TabSheet1;
    QLabel* lblPesquisa;
    QLineEdit* edtPesquisa;
    QPushButton* BtnPesquisar;
    QTableView* grdPesquisa;
    QTableView* grdSelecionado;
    QPushButton* btnAdicionar;
    QPushButton* btnRemover;
    QPushButton* Button1;
    QPushButton* Button2;
    TDataSource* DsPesquisa;
    TDataSource* DsSelecionado;

protected:
    void AoAtivar() override;
    bool TeclaPressionada(QKeyEvent* Evento) override;

private:
    void Pesquisar();
    void Adicionar();
    void Remover();
    void Confirmar();
    /// True when some collected row has every field equal to the results' row Linha.
    bool JaSelecionado(int Linha) const;

    class TModeloResultados;
    T_DmModeloDatasetPesquisa* m_pesquisa = nullptr;
    T_DmModeloDatasetPesquisa* m_selecionado = nullptr;
    TModeloResultados* m_modeloPesquisa;
    DatasetModel* m_modeloSelecionado;
    QString m_resultado;
};

/// Registers the module class a report's multiple search uses for Tipo ("CLIENTE").
void RegistrarPesquisaMultipla(const QString& Tipo, const TCriarModuloPesquisa& CriarModulo);
/// Runs the multiple selection of the class registered for Tipo and returns its answer;
/// an unknown Tipo answers an empty text without showing anything.
QString PesquisaMultipla(const QString& Tipo);
