#pragma once

#include "ui/T_FrmModeloCadastro.h"

class QComboBox;
class QLineEdit;
class TRelatorioGeral;
class T_DmModeloConexao;
class T_FrmModeloCadastroToolbar;

/// The data of one report (title, code, version, module, model flag, categories, unit
/// lists), edited on a descriptor that belongs to the caller. Shown modally by the report
/// browser and by the designer's first save or save-as.
class TFrmRelatorioGeralSalvar : public T_FrmModeloCadastro
{
    Q_OBJECT

public:
    explicit TFrmRelatorioGeralSalvar(QWidget* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    static inline const QString ModeloSim = QStringLiteral("Sim");
    static inline const QString ModeloNao = QStringLiteral("Não (personalizado)");

    QWidget* TabSheetRelatorio;
    T_FrmModeloCadastroToolbar* ToolbarRelatorio;
    QLineEdit* EdtNomeRelatorio;
    QLineEdit* EdtCodigo;
    QLineEdit* EdtVersao;
    QComboBox* CmbModulo;
    QComboBox* CmbModelo;
    /// Shown instead of CmbModelo to everyone but the report administrator.
    QLineEdit* EdtModelo;
    QComboBox* CmbListaCategoria;
    QLineEdit* EdtListaUnidadeVisivel;
    QLineEdit* EdtListaUnidadeNaoVisivel;

    /// Fills the dialog from the descriptor and remembers it for "F5-Gravar".
    void CarregarDescritor(TRelatorioGeral& Descritor);
    /// Shows the dialog modally: Accepted after the fields went back into the descriptor.
    int Executar();

    void actGravarExecute();
    void actCancelarExecute();

private:
    T_DmModeloConexao* m_conexao;
    TRelatorioGeral* m_descritor = nullptr;
};
