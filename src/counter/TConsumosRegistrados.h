#pragma once

#include "counter/TDmLancamentoConsumo.h"

#include <QObject>
#include <QStringList>

#include <functional>

class QComboBox;
class TDataSet;
class QDateEdit;
class QLineEdit;
class QTableView;
class QWidget;
class TDmCantina;
class TDmUsuario;
class T_DmModeloConexao;
class T_FrmModeloCadastroToolbar;

/// The "registered" tab of a counter window (direct sales, deliveries): filters by canteen,
/// sale dates, attendant and, for accounts, a part of the account's text; "Localizar", the
/// second copy of the receipt and the detail of the selected consumption. Builds its
/// controls on the given page (the toolbar as the page's own, so its keys work) and owns the
/// list's modules. A change of any filter closes a list found for the former filters.
class TConsumosRegistrados : public QObject
{
    Q_OBJECT

public:
    /// ComConta: the "Conta" box is shown and its text filters the list.
    TConsumosRegistrados(QWidget* Pagina, T_DmModeloConexao* Conexao,
        TDmLancamentoConsumo::TTipoCartao TipoCartao, bool ComConta, const QStringList& Colunas);

    T_FrmModeloCadastroToolbar* Toolbar;
    QComboBox* RxDBLookupComboCantina;
    QDateEdit* DateEditDataInicial;
    QDateEdit* DateEditDataFinal;
    QComboBox* RxDBLookupComboUsuario;
    /// nullptr without the account filter.
    QLineEdit* edtContaDescricao = nullptr;
    QTableView* DBGrid;

    TDmLancamentoConsumo* DmLancamentoConsumo;
    TDmCantina* DmCantina;
    TDmUsuario* DmUsuario;

    /// Binds the toolbar to the functionality ("F11" and "F4" need no right). Runs when the
    /// window is created.
    void Inicializar(
        int IdFuncionalidade, std::function<void()> SegundaVia, std::function<void()> Detalhamento);
    /// Filters the canteens and attendants and sets the dates (today − 8 days to today), once
    /// the window is allowed to work.
    void PrepararFiltros();
    /// The tab was entered: the lists open, the canteen combo takes the first canteen.
    void Abrir();
    void Localizar();
    bool TemLinhas() const;

    /// Opens the canteen and attendant lists once and fills their combos: the canteen combo
    /// takes the first canteen, the attendant combo starts at "(Todos)" (id 0).
    static void AbrirFiltros(
        TDataSet* Cantinas, QComboBox* ComboCantina, TDataSet* Usuarios, QComboBox* ComboUsuario);

private:
    void Fechar();
    void AtualizarComandos();

    TDmLancamentoConsumo::TTipoCartao m_tipoCartao;
};
