/*
 * Builds two pieces that the read-only detail windows would otherwise put together by hand. The
 * first is an items grid fed through a new data source, with the item-count label under it. The
 * second is a toolbar reduced to a single close command.
 */
#include "ui/JanelaDetalhe.h"

#include "data/Funcionalidades.h"
#include "data/TDataSource.h"
#include "ui/DatasetModel.h"
#include "ui/FuncoesInterface.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "util/Formatacao.h"

#include <QLabel>
#include <QLayout>
#include <QTableView>

QTableView* JanelaDetalhe::CriarGradeItens(
    TDataSet* Itens, const QStringList& Campos, QWidget* Pagina, QLabel** Total)
{
    // The data source is a child of the page, so the page deletes it when it goes.
    auto* fonte = new TDataSource(Pagina);
    fonte->SetDataSet(Itens);
    QTableView* grade = CriarGradeDados(fonte, Pagina);
    grade->setObjectName(QStringLiteral("DBGridItens"));
    QList<TColunaGrade> colunas;
    for (const QString& campo : Campos)
        colunas.append({ campo, QString() });
    // Relies on CriarGradeDados giving the grid a DatasetModel. Each field name becomes one
    // column, with an empty second member.
    qobject_cast<DatasetModel*>(grade->model())->DefinirColunas(colunas);
    ManterColunasGradeAjustadas(grade);
    // The page must already have a layout. The grid and then the count label are appended to it in
    // that order, so the label ends up below the grid.
    Pagina->layout()->addWidget(grade);
    *Total = new QLabel(TextoQuantidadeItens(0), Pagina);
    (*Total)->setObjectName(QStringLiteral("lblTotalItens"));
    Pagina->layout()->addWidget(*Total);
    return grade;
}

void JanelaDetalhe::PrepararToolbarFechar(
    T_FrmModeloCadastroToolbar& Barra, TDataSet* Documento, QWidget* Foco, std::function<void()> Fechar)
{
    Barra.OcultarComandosCadastro();
    Barra.actCustom1->setText(QStringLiteral("F6-Fechar"));
    Barra.DefinirExecucao(Barra.actCustom1, std::move(Fechar));
    Barra.Inicializar(FuncionalidadeEspecial::SemprePermitida, Documento, Foco);
    Barra.DefinirPermissaoCustom(1, FuncionalidadeEspecial::SemprePermitida, 0);
}
