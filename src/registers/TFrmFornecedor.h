#pragma once

#include "data/Funcionalidades.h"
#include "ui/T_FrmModeloCadastro.h"

#include <QStringList>

class TDBComboBox;
class TDBEdit;
class TDmFornecedor;
class T_DmModeloConexao;
class T_FrmModeloCadastroToolbar;

/// The supplier register: one page with the name and address of the supplier. It starts
/// empty; a supplier is reached through the search (F9) or inserted.
class TFrmFornecedor : public T_FrmModeloCadastro
{
    Q_OBJECT

public:
    explicit TFrmFornecedor(QWidget* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    static constexpr int IdFuncionalidadeFornecedor = Funcionalidade::Fornecedores;

    TDmFornecedor* DmFornecedor;
    QWidget* TabSheetFornecedor;
    T_FrmModeloCadastroToolbar* ToolbarFornecedor;
    TDBEdit* EditNomeFornecedor;
    TDBComboBox* ComboBoxEstado;

    void PageControlCadastroChange() override;

private:
    void DatasourceCadastroDataChange();
    void actAuditoriaExecute();
};
