#pragma once

#include "ui/T_FrmModeloCadastro.h"

class DatasetModel;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class TDmControleVersao;
class T_DmModeloConexao;
class T_FrmModeloCadastroToolbar;

/// "Histórico de atualizações": the release notes of each version kept in the database.
/// Closing it records, for the logged-in user, the highest version looked at, so the notes
/// offered at the next activation of the main window are only newer ones.
class TFrmControleVersao : public T_FrmModeloCadastro
{
    Q_OBJECT

public:
    explicit TFrmControleVersao(QWidget* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    TDmControleVersao* DmControleVersao;
    QWidget* TabSheetVersoes;
    T_FrmModeloCadastroToolbar* ToolbarVersoes;
    QLabel* LabelVersao;
    QComboBox* ComboVersao;
    /// The versions of dtsPesquisa as the list shows them.
    DatasetModel* ModeloVersoes;
    QPlainTextEdit* MemoDescricao;
    /// The highest version shown since the window opened (0: none yet).
    int MaiorVersaoVista = 0;

    /// SomenteNovas: shows the oldest version the logged-in user has not seen, or nothing
    /// when there is none; otherwise the newest version. Modal. True when it was shown.
    bool MostrarHistorico(bool SomenteNovas);

    /// The window with the versions the user has not seen, when there are any and the user may
    /// open it; run each time the main window becomes active.
    static void MostrarVersoesNovas(QWidget* Pai, T_DmModeloConexao* Conexao = nullptr);

    void done(int Resultado) override;

private:
    void VersaoAtualMudou();
};
