#pragma once

#include <QObject>

class QDateEdit;
class QLabel;
class QTableView;
class QWidget;
class TDmRefeicaoDesperdicio;
class T_DmModeloConexao;
class T_FrmModeloCadastroToolbar;

/// The waste page of the meal windows: for a range of days in the current canteen, per day
/// and meal product, the meals prepared against the meals that came back as leftovers, with
/// their value at sale price and the share that came back.
class TDesperdicioRefeicoes : public QObject
{
    Q_OBJECT

public:
    /// Fills Pagina (which has a vertical layout) with its toolbar, dates, grid and totals.
    TDesperdicioRefeicoes(QWidget* Pagina, T_DmModeloConexao* Conexao);

    TDmRefeicaoDesperdicio* DmRefeicaoDesperdicio;
    T_FrmModeloCadastroToolbar* Toolbar;
    QDateEdit* DateEditDataInicial;
    QDateEdit* DateEditDataFinal;
    QTableView* DBGrid;
    QLabel* LabelTotais;

    /// "F2-Consultar": reads the range in the current canteen.
    void Consultar();
    /// The list closes when the range changes, so a list never stands for other dates.
    void Fechar();

private:
    void AtualizarTotais();
};
