#pragma once

#include "data/Funcionalidades.h"
#include "ui/T_FrmModeloCadastro.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QTableView;
class DatasetModel;
class TDBMemo;
class TDmAuditoria;
class T_DmModeloConexao;
class T_FrmModeloCadastroToolbar;

/// The history of one record, opened modally by the "Auditoria" button of a register.
class TFrmAuditoriaTabela : public T_FrmModeloCadastro
{
    Q_OBJECT

public:
    explicit TFrmAuditoriaTabela(QWidget* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    TDmAuditoria* DmAuditoria;
    T_FrmModeloCadastroToolbar* ToolbarAuditoria;
    QTableView* GradeOperacoes;
    DatasetModel* ModeloOperacoes;
    TDBMemo* MemoDescricao;

    /// Reads the operations on the rows of Tabelas with the keys Chaves and shows them modally.
    int Mostrar(const QString& Descricao, const QStringList& Tabelas, const QStringList& Chaves);
};

/// The general audit search: nothing is read until F8 applies the ticked filters.
class TFrmAuditoria : public T_FrmModeloCadastro
{
    Q_OBJECT

public:
    explicit TFrmAuditoria(QWidget* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    static constexpr int IdFuncionalidadeAuditoria = Funcionalidade::Auditoria;

    TDmAuditoria* DmAuditoria;
    T_FrmModeloCadastroToolbar* ToolbarAuditoria;
    QCheckBox* CheckBoxData;
    QDateEdit* DateEditInicio;
    QDateEdit* DateEditFim;
    QCheckBox* CheckBoxTabela;
    QComboBox* ComboBoxTabela;
    QCheckBox* CheckBoxUsuario;
    QComboBox* ComboBoxUsuario;
    QCheckBox* CheckBoxTexto;
    QLineEdit* EditTexto;
    QTableView* GradeAuditoria;
    DatasetModel* ModeloAuditoria;
    TDBMemo* MemoDescricao;

    /// F8: applies the filters and reads the operations.
    void actAtualizarExecute();

private:
    void FecharPesquisa();
};

/// Makes the registers' "Auditoria" button open TFrmAuditoriaTabela; called once at start-up.
void InstalarVisualizadorAuditoria();
