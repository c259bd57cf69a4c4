#pragma once

#include "data/Funcionalidades.h"
#include "ui/T_FrmModeloCadastro.h"

class QAction;
class QLabel;
class TDmFuncionalidadeGrupo2;
class TFraKelvoCheckListBox;
class T_DmModeloConexao;
class T_FrmModeloCadastroToolbar;

/// The rights of one group: every functionality of the catalogue with its access type
/// ("N/D", "L", "L/G"), read-only until "F4-Alterar"; "F5-Gravar" replaces the group's
/// whole set of rights in one transaction. IdFuncionalidade governs the window: reading
/// shows the rights, changing them ("F4-Alterar", "F5-Gravar", "F6-Cancelar") needs write
/// access (-1: always, for the support technician).
class TFrmFuncionalidadeGrupo4 : public T_FrmModeloCadastro
{
    Q_OBJECT

public:
    /// "Utilitários / Controle de acesso / Funcionalidades".
    static constexpr int IdFuncionalidadeDireitos = Funcionalidade::ControleAcessoFuncionalidades;

    explicit TFrmFuncionalidadeGrupo4(QWidget* parent = nullptr, T_DmModeloConexao* conexao = nullptr,
        int IdFuncionalidade = IdFuncionalidadeDireitos);

    TDmFuncionalidadeGrupo2* DmFuncionalidadeGrupo;
    QWidget* TabSheetFuncionalidade;
    T_FrmModeloCadastroToolbar* ToolbarFuncionalidade;
    TFraKelvoCheckListBox* ChkListBoxFuncionalidade;
    QLabel* LabelLegenda;
    QLabel* LabelDica;
    QAction* actAlterar;
    QAction* actGravar;
    QAction* actCancelar;

    /// Loads the group's rights and shows the window modally.
    int Mostrar(int IdGrupo);
    /// Loads without showing (Mostrar's first part).
    void Carregar(int IdGrupo);
    int IdGrupo() const { return m_idGrupo; }

    void actAlterarExecute();
    void actGravarExecute();
    void actCancelarExecute();

private:
    void PreencherLista();
    void Visualizar();

    T_DmModeloConexao* m_conexao;
    int m_idGrupo = 0;
};
