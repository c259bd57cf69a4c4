#pragma once

#include "access/forms/TFrmFuncionalidadeGrupo4.h"
#include "data/Funcionalidades.h"
#include "ui/T_FrmModeloCadastro.h"

class QTableView;
class TDBComboBox;
class TDBEdit;
class TDmGrupo2;
class TDmUsuario;
class TFraDBEditLookup;
class T_DmModeloConexao;
class T_FrmModeloCadastroToolbar;

/// "Controle de acesso": the groups of operators (with their members and rights) and the
/// operators (with their password, groups and visible canteens).
class TFrmUsuario : public T_FrmModeloCadastro
{
    Q_OBJECT

public:
    explicit TFrmUsuario(QWidget* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    static constexpr int IdFuncionalidadeControleAcesso = Funcionalidade::ControleAcesso;
    static constexpr int IdFuncionalidadeFuncionalidades = TFrmFuncionalidadeGrupo4::IdFuncionalidadeDireitos;

    TDmUsuario* DmUsuario;
    TDmGrupo2* DmGrupo;

    QWidget* TabSheetGrupo;
    T_FrmModeloCadastroToolbar* ToolbarGrupo;
    QTableView* DBGridGrupo;
    TDBEdit* EditNomeGrupo;

    QWidget* TabSheetUsuario;
    T_FrmModeloCadastroToolbar* ToolbarUsuario;
    QTableView* DBGridUsuario;
    TDBEdit* EditLogin;
    TDBEdit* EditNomeUsuario;
    TDBEdit* EditTempoProtecaoTela;
    TDBComboBox* ComboBoxAtivo;
    TFraDBEditLookup* FraSenha;

    void PageControlCadastroChange() override;

    void actGruposDoUsuarioExecute();
    void actCantinasDoUsuarioExecute();
    void actUsuariosDoGrupoExecute();
    void actFuncionalidadesExecute();
    /// The password frame's search: the password dialog for the operator being edited.
    void AlterarSenha();

private:
    void CriarPaginaGrupo(int IdFuncionalidade, int IdFuncionalidadeDireitos);
    void CriarPaginaUsuario(int IdFuncionalidade);

    T_DmModeloConexao* m_conexao;
    /// What governs the window and what governs the group rights; changing memberships,
    /// canteens or rights needs write access to them.
    int m_idFuncionalidade = 0;
    int m_idFuncionalidadeDireitos = 0;
};
