#pragma once

#include "data/TLista.h"

#include <QApplication>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class QAction;
class QMenu;
class QToolBar;
class QToolButton;
class TDataSet;
class TDataSource;
class T_FrmModeloCadastro;

/// The tool buttons of the register toolbar, in the order of the design.
enum class TBotaoToolbar {
    btLocalizar,
    btAnterior,
    btProximo,
    btInserir,
    btExcluir,
    btEditar,
    btConfirmar,
    btCancelar,
    btCustom1,
    btCustom2,
    btCustom3,
    btCustom4,
    btCustom5,
    btAuditoria,
    btOperacoes,
    btAtualizar,
    btRelatorios
};

/// One saved enabled state of an action, recorded when the dataset starts editing.
struct TActionEnabledList
{
    QAction* Action = nullptr;
    bool Enabled = false;
};

/// Rights of one custom action: the functionality and the minimum access type.
struct TPermissaoCustom
{
    int IdFuncionalidade = 0;
    int PermissaoMinima = 0;
};

/// The toolbar of a register page: binds one editable dataset to the standard actions
/// (search, insert, delete, edit, save, cancel, refresh, ...) and to up to fifteen custom
/// actions. The owning register window runs the actions by function key through their
/// captions ("F2-Inserir": F2). Every action runs through ExecutarProtegido.
class T_FrmModeloCadastroToolbar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int QuantidadeBotoes = 17;
    static constexpr int QuantidadeSlotsCustom = 20;

    explicit T_FrmModeloCadastroToolbar(QWidget* parent = nullptr);
    ~T_FrmModeloCadastroToolbar() override;

    QWidget* Panel1;
    QToolBar* ToolBarCadastro;
    TDataSource* DatasourceCadastro;
    /// Not 0: the dataset stays open when the window closes.
    int DatasourceCadastroTag = 0;
    QMenu* PopupMenuRelatorios;
    QMenu* PopupMenuOperacoes;

    QAction* actLocalizar;
    QAction* actLocalizarPesquisaAnterior;
    QAction* actLocalizarPesquisaProximo;
    QAction* actDataSetInsert;
    QAction* actDataSetDelete;
    QAction* actDataSetEdit;
    QAction* actDataSetPost;
    QAction* actDataSetCancel;
    QAction* actCustom1;
    QAction* actCustom2;
    QAction* actCustom3;
    QAction* actCustom4;
    QAction* actCustom5;
    QAction* actAuditoria;
    /// The action behind ToolButtonOperacoes; it only drops down PopupMenuOperacoes.
    QAction* actOperacoes;
    QAction* actAtualizar;
    QAction* actRelatorios;
    QAction* actDataSetFirst;
    QAction* actDataSetPrior;
    QAction* actDataSetNext;
    QAction* actDataSetLast;
    QAction* actCustom11;
    QAction* actCustom12;
    QAction* actCustom13;
    QAction* actCustom14;
    QAction* actCustom15;
    QAction* actCustom16;
    QAction* actCustom17;
    QAction* actCustom18;
    QAction* actCustom19;
    QAction* actCustom20;

    /// Every action of the toolbar (the action list), in the order of its components.
    const QList<QAction*>& aclCadastro() const { return m_acoes; }
    /// Custom action n (1-5, 11-20); nullptr for any other number.
    QAction* ActionCustom(int Numero) const;
    /// The action of a tool button and the button itself.
    QAction* ActionBotao(TBotaoToolbar Botao) const;
    QToolButton* ToolButton(TBotaoToolbar Botao) const;

    void Inicializar(int IdFuncionalidade, TDataSet* DataSet, QWidget* WinControl_IniciarInsercao);
    int IdFuncionalidade() const { return m_idFuncionalidade; }
    void SetIdFuncionalidade(int IdFuncionalidade);
    TDataSet* DataSet() const;
    QWidget* WinControl_IniciarInsercao() const { return m_controleInsercao; }
    void DefinirPermissaoCustom(int Slot, int IdFuncionalidade, int PermissaoMinima);
    TPermissaoCustom PermissaoCustom(int Slot) const;
    void DefinirOrdemBotoes(const QList<TBotaoToolbar>& Ordem);
    const QList<TBotaoToolbar>& OrdemBotoesToolbar() const { return m_ordem; }

    TLista ParametrosRelatorio;
    T_FrmModeloCadastro* FormCadastro = nullptr;

    void AtualizarBotoes();
    /// For a toolbar that only runs its own commands: hides insert, delete, edit, save,
    /// cancel and refresh (and the search when asked).
    void OcultarComandosCadastro(bool OcultarLocalizar = false);
    /// For a toolbar that shows only the actions its window makes visible again: hides all.
    void OcultarTodas();
    void AtualizarEstadoActions();
    /// The unsaved-changes question; true means "go on".
    bool ConfirmarEdicaoPendente();
    /// The Shift hint: "Padrão: " and the names of the functionalities involved.
    QString TextoHint() const { return m_textoHint; }

    void actLocalizarExecute();
    void actLocalizarPesquisaAnteriorExecute();
    void actLocalizarPesquisaProximoExecute();
    void actDataSetInsertExecute();
    void actDataSetDeleteExecute();
    void actDataSetEditExecute();
    void actDataSetPostExecute();
    void actDataSetCancelExecute();
    void actDataSetFirstExecute();
    void actDataSetPriorExecute();
    void actDataSetNextExecute();
    void actDataSetLastExecute();
    void actAtualizarExecute();
    void actRelatoriosExecute();
    /// Runs before every action: hands the text being typed in the focused control to its field.
    void aclCadastroExecute();
    void DatasourceCadastroStateChange();
    /// Opens the operations menu under its button. Nothing connects it: the button opens its
    /// own menu; windows call it to open the menu from code (a key, another button).
    void ToolButtonOperacoesClick();
    /// Shows the functionality names while Shift is held (the modifiers of the mouse move).
    void MostrarHintComNomeFuncionalidade(QWidget* Origem, const QPoint& PosicaoGlobal,
        Qt::KeyboardModifiers Modificadores = QApplication::keyboardModifiers());

    /// The reports menu is built by the reports module; until one is installed F10 does nothing.
    using TExecutorRelatorios = std::function<void(T_FrmModeloCadastroToolbar& Toolbar)>;
    static void DefinirExecutorRelatorios(TExecutorRelatorios Executor);

    /// Replaces the handler of an action (the previous one is dropped). The handler runs after
    /// aclCadastroExecute, through ExecutarProtegido.
    void DefinirExecucao(QAction* Action, std::function<void()> Handler);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QAction* CriarAction(const QString& Caption, int Imagem, bool Visivel);
    void AtualizarActionsDataset();
    void ReconstruirHint();
    void AplicarOrdem();
    void VerificarDataset() const;
    QObject* Modulo() const;

    QList<QAction*> m_acoes;
    /// What each action runs after the common handler (DefinirExecucao).
    QHash<const QAction*, std::function<void()>> m_manipuladores;
    std::array<QAction*, QuantidadeBotoes> m_botoes {};
    std::array<TPermissaoCustom, QuantidadeSlotsCustom + 1> m_permissoes {};
    QList<TBotaoToolbar> m_ordem;
    QList<TActionEnabledList> m_estadosSalvos;
    bool m_editando = false;
    int m_idFuncionalidade = 0;
    QPointer<QWidget> m_controleInsercao;
    QString m_textoHint;
};
