#pragma once

#include "data/Funcionalidades.h"
#include "data/TLista.h"
#include "ui/T_FrmModeloCadastro.h"

#include <QStringList>

class QComboBox;
class QFormLayout;
class QSpinBox;
class QTableView;
class TDataSource;
class TDBEdit;
class TDmCantina;
class TDmProdutoMovimentacao;
class TDmProdutoMovimentacaoItem;
class TFraDBEditLookup;
class TSeletorLista;
class T_DmModeloConexao;
class T_FrmModeloCadastroToolbar;

/// "Movimentação de produtos": stock documents of one kind, a canteen and a month, with their
/// items on a second tab. Documents are saved as ordinary rows; "F11-Concluir movimentação"
/// asks the database to move the stock. Descendants give the kind, their grid columns and
/// their own fields, and call CriarJanela last in their constructor.
class TFrmProdutoMovimentacao : public T_FrmModeloCadastro
{
    Q_OBJECT

public:
    static constexpr int IdFuncionalidadeMovimentacao = Funcionalidade::MovimentarProduto;

    TDmProdutoMovimentacao* DmProdutoMovimentacao;
    TDmProdutoMovimentacaoItem* DmProdutoMovimentacaoItem;
    /// The canteens the user may work in.
    TDmCantina* DmCantina;
    TDataSource* DataSourceCantina;

    QWidget* TabSheetMovimentacao;
    T_FrmModeloCadastroToolbar* ToolbarProdutoMovimentacao;
    TSeletorLista* LcbCantina;
    /// "Todos" then the months; the position is the month number.
    QComboBox* CmbMes;
    QSpinBox* SpnAno;
    QTableView* DBGridMovimentacao;
    TDBEdit* EdtComentario;
    TDBEdit* EdtMovimentacaoConcluida;
    QFormLayout* FormularioMovimentacao;

    QWidget* TabSheetItens;
    T_FrmModeloCadastroToolbar* ToolbarProdutoMovimentacaoItem;
    TDBEdit* EdtItensCantina;
    TDBEdit* EdtItensComentario;
    TDBEdit* EdtItensMovimentacaoConcluida;
    TDBEdit* EdtItensDatahora;
    QFormLayout* FormularioCabecalhoItens;
    QTableView* DBGridItens;
    TFraDBEditLookup* FraProduto;
    TDBEdit* EdtQuantidade;
    QFormLayout* FormularioItem;
    /// Active products only.
    TLista ListaParametrosProduto;

    /// "ENT", "TRF" or "AJU".
    virtual QString TipoMovimentacao() const = 0;
    /// The chosen canteen (0: none).
    int IdCantinaEscolhida() const;
    /// Reads the documents of the chosen canteen, kind, month and year.
    void PesquisarMovimentacoes();

    void PageControlCadastroChange() override;

protected:
    TFrmProdutoMovimentacao(QWidget* parent, T_DmModeloConexao* conexao);

    /// The header grid's and the item grid's columns.
    virtual QStringList ColunasMovimentacao() const = 0;
    virtual QStringList ColunasItens() const = 0;
    /// The descendant's own fields and lookups, added to the forms.
    virtual void PrepararLookups() = 0;
    /// Runs when the canteen chosen changes (the transfer reloads its destinations).
    virtual void AoEscolherCantina() { }
    /// Runs when the items tab is shown.
    virtual void AoMostrarItens() { }
    /// Builds what depends on the descendant, then the register window's creation.
    void CriarJanela();

    T_DmModeloConexao* ConexaoJanela() const { return m_conexao; }
    /// A box that shows a field and never edits it.
    static TDBEdit* Leitura(TDataSource* Fonte, const QString& Campo, const char* Nome, QWidget* Pai);

private:
    void CriarPaginaMovimentacao();
    void CriarPaginaItens();
    void actInserirMovimentacaoExecute();
    void actConcluirExecute();
    void AtualizarConcluir();
    void MoverMovimentacao(bool Proxima);
    void actAuditoriaMovimentacaoExecute();
    void actAuditoriaItemExecute();
    QString DescricaoAuditoria() const;

    T_DmModeloConexao* m_conexao;
    bool m_preparando = false;
};
