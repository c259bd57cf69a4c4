#pragma once

#include "ui/DatasetModel.h"
#include "ui/T_FrmModelo.h"

class DatasetModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;
class TDataSource;
class T_DmModeloDatasetPesquisa;

/// The quick search window of a search module: the list follows the typed text (500 ms
/// after the last change, or at once on Enter) and the chosen row stays current in the
/// module's dtsPesquisa.
class T_FrmModeloPesquisa : public T_FrmModelo
{
    Q_OBJECT

public:
    explicit T_FrmModeloPesquisa(T_DmModeloDatasetPesquisa& Modulo, QWidget* parent = nullptr);
    ~T_FrmModeloPesquisa() override;

    /// Shows the window modally with Texto in the search box (ignored when the module lists
    /// without filter); 1 (Accepted) when a row was chosen.
    int Executar(const QString& Texto);

    /// The TClasseFormPesquisa of this window: creates it, runs Executar and releases it.
    static int Pesquisar(T_DmModeloDatasetPesquisa& Modulo, const QString& Texto);
    /// Makes this window the plain search window of every module.
    static void RegistrarComoPadrao();

    /// Runs the search now with the box's text.
    void ExecutarPesquisa();

    QTabWidget* PageControlPesquisa;
    QWidget* TabPesquisa;
    QLabel* lblPesquisa;
    QLineEdit* edtPesquisa;
    QTableView* grdPesquisa;
    QPushButton* BtnSelecionar;
    QPushButton* BtnCancelar;
    QTimer* TimerPesquisa;
    TDataSource* DatasourcePesquisa;

protected:
    void AoPrimeiraAtivacao() override;
    bool TeclaPressionada(QKeyEvent* Evento) override;

private:
    void Selecionar();

    T_DmModeloDatasetPesquisa& m_modulo;
    DatasetModel* m_modelo;
};
