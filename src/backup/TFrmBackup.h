#pragma once

#include "data/Funcionalidades.h"
#include "data/TDmConexao.h"
#include "ui/T_FrmModeloCadastro.h"

#include <array>

class QLabel;
class QLineEdit;
class QTableView;
class TDBComboBox;
class TDBEdit;
class TDmBackupAgendamento;
class TDmParametroGlobalBackup;
class T_FrmModeloCadastroToolbar;

/// "Backup": the settings of the server's backup (destination folder, how many files to
/// keep) and its schedule by time of day and weekday. The backup itself is made on the
/// database server by `kelvora-admin backup`, which reads what is stored here.
class TFrmBackup : public T_FrmModeloCadastro
{
    Q_OBJECT

public:
    /// `entrada` is the connection entry in use: its server and database are shown as they
    /// are configured on this workstation.
    explicit TFrmBackup(
        QWidget* parent = nullptr, T_DmModeloConexao* conexao = nullptr, const TEntradaConexao& entrada = {});

    static constexpr int IdFuncionalidadeBackup = Funcionalidade::Backup;

    TDmParametroGlobalBackup* DmParametroGlobal;
    TDmBackupAgendamento* DmBackupAgendamento;

    QWidget* TabSheetConfiguracao;
    T_FrmModeloCadastroToolbar* ToolbarConfiguracao;
    TDBEdit* EditArquivoRemotoVersao;
    TDBEdit* EditArquivoRemotoURL;
    TDBEdit* EditPastaDestinoBackup;
    TDBEdit* EditQtdeArquivosMantidos;
    QLineEdit* EditServidor;
    QLineEdit* EditBancoDados;

    QWidget* TabSheetAgendamentos;
    T_FrmModeloCadastroToolbar* ToolbarBackupAgendamento;
    QTableView* DBGridBackupAgendamento;
    TDBEdit* EditHora;
    std::array<TDBComboBox*, 7> ComboBoxesDia {};
    QLabel* LabelObservacao;

    void PageControlCadastroChange() override;

private:
    void CriarConfiguracao(const TEntradaConexao& entrada);
    void CriarAgendamentos();
};
