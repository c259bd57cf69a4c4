#pragma once

#include "data/Funcionalidades.h"
#include "ui/T_FrmModeloCadastro.h"

#include <QSet>

class QTableView;
class TDBComboBox;
class TDBEdit;
class TDmCaixa;
class TDmCaixaTipoRecebimento;
class TDmCaixaUsuario;
class TDmCantina;
class TDmCartaoRotativo;
class TDmClienteTipo;
class TDmProdutoGrupo;
class TDmTipoAjusteEstoque;
class TFraDBEditLookup;
class TSeletorLista;
class T_DmModeloConexao;
class T_FrmModeloCadastroToolbar;

/// "Tabelas da cantina": the small tables that configure the canteens, one page each with
/// its own toolbar, module and right. Registers follow the current canteen and register
/// users the current register; each page opens its lists when first shown.
class TFrmTabelasCantina : public T_FrmModeloCadastro
{
    Q_OBJECT

public:
    explicit TFrmTabelasCantina(QWidget* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    TDmCantina* DmCantina;
    TDmProdutoGrupo* DmProdutoGrupo;
    TDmCartaoRotativo* DmCartaoRotativo;
    TDmCaixa* DmCaixa;
    TDmCaixaUsuario* DmCaixaUsuario;
    TDmCaixaTipoRecebimento* DmCaixaTipoRecebimento;
    TDmClienteTipo* DmClienteTipo;
    TDmTipoAjusteEstoque* DmTipoAjusteEstoque;

    QWidget* TabSheetCantina;
    T_FrmModeloCadastroToolbar* ToolbarCantina;
    QTableView* DBGridCantina;
    TDBEdit* EditNomeCantina;
    TDBComboBox* ComboBoxCantinaAtiva;

    QWidget* TabSheetProdutoGrupo;
    T_FrmModeloCadastroToolbar* ToolbarProdutoGrupo;
    QTableView* DBGridProdutoGrupo;
    TDBEdit* EditNomeProdutoGrupo;

    QWidget* TabSheetCartaoRotativo;
    T_FrmModeloCadastroToolbar* ToolbarCartaoRotativo;
    QTableView* DBGridCartaoRotativo;
    TDBEdit* EditNumeroCartaoRotativo;
    TFraDBEditLookup* FraCliente;

    QWidget* TabSheetCaixa;
    T_FrmModeloCadastroToolbar* ToolbarCaixa;
    QTableView* DBGridCaixa;
    TSeletorLista* ComboBoxCaixaCantina;
    TDBEdit* EditNomeCaixa;
    TDBComboBox* ComboBoxCaixaAtivo;

    QWidget* TabSheetCaixaUsuario;
    T_FrmModeloCadastroToolbar* ToolbarCaixaUsuario;
    QTableView* DBGridCaixaUsuario;
    TSeletorLista* ComboBoxCaixaUsuarioCantina;
    TSeletorLista* ComboBoxCaixaUsuarioCaixa;
    TFraDBEditLookup* FraUsuario;

    QWidget* TabSheetCaixaTipoRecebimento;
    T_FrmModeloCadastroToolbar* ToolbarCaixaTipoRecebimento;
    QTableView* DBGridCaixaTipoRecebimento;
    TDBEdit* EditCdTipoRecebimento;
    TDBEdit* EditNomeTipoRecebimento;
    TDBComboBox* ComboBoxTipoRecebimentoAtivo;

    QWidget* TabSheetClienteTipo;
    T_FrmModeloCadastroToolbar* ToolbarClienteTipo;
    QTableView* DBGridClienteTipo;
    TDBEdit* EditNomeClienteTipo;
    TDBEdit* EditValorMaximoConsumoDiario;
    TDBComboBox* ComboBoxPermiteSaldoNegativo;

    QWidget* TabSheetTipoAjusteEstoque;
    T_FrmModeloCadastroToolbar* ToolbarTipoAjusteEstoque;
    QTableView* DBGridTipoAjusteEstoque;
    TDBEdit* EditDescricaoTipoAjuste;

    void PageControlCadastroChange() override;
    /// "F7-Usuários": the operators who may work in the current canteen.
    void actUsuariosDaCantinaExecute();
    /// Whether a page shows the permission text instead of its table.
    bool PaginaSemPermissao(const QWidget* Pagina) const { return m_semPermissao.contains(Pagina); }

private:
    T_FrmModeloCadastroToolbar* CriarPagina(QWidget*& Pagina, const QString& Titulo, const char* Nome);
    QTableView* MontarPagina(QWidget* Pagina, T_FrmModeloCadastroToolbar* Toolbar, QWidget* Campos,
        const char* NomeGrade, const QStringList& Colunas);
    void Auditoria(T_FrmModeloCadastroToolbar* Toolbar, const QString& CampoTitulo, const QString& Tabela,
        const QStringList& Chaves);
    void CriarCantinas();
    void CriarProdutoGrupos();
    void CriarCartoesRotativos();
    void CriarCaixas();
    void CriarUsuariosCaixa();
    void CriarTiposRecebimento();
    void CriarTiposCliente();
    void CriarTiposAjuste();
    /// Pages the user may not read keep their tab but show only the permission text.
    void MostrarSemPermissao();

    T_DmModeloConexao* m_conexao;
    QSet<const QWidget*> m_semPermissao;
};
