/*
 * Builds a register window's reports menu from the reports linked to its functionality, read
 * through a short-lived TDmRelatorioGeral search, and pops it up under the Relatórios button.
 * Montar clears and refills the menu on every call, and Abrir calls it before each popup, so the
 * menu shows the catalogue as it is at that moment. Each entry keeps its report code and runs that
 * report with the toolbar's parameters when chosen.
 */
#include "reports/MenuRelatorios.h"

#include "data/TField.h"
#include "reports/TDmRelatorioGeral.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "ui/TratamentoErros.h"

#include <QMenu>
#include <QPointer>
#include <QToolButton>

void MenuRelatorios::Montar(T_FrmModeloCadastroToolbar& Toolbar)
{
    TDmRelatorioGeral dm;
    dm.PesquisarPorFuncionalidade(Toolbar.IdFuncionalidade());
    TDataSet& lista = *dm.dtsPesquisa;
    lista.Open();
    QMenu* menu = Toolbar.PopupMenuRelatorios;
    if (QToolButton* botao = Toolbar.ToolButton(TBotaoToolbar::btRelatorios))
        botao->setMenu(menu);
    menu->clear();
    if (lista.IsEmpty()) {
        menu->addAction(QStringLiteral("Não há relatórios associados"))->setEnabled(false);
        return;
    }
    menu->addAction(QStringLiteral("Relatórios associados"))->setEnabled(false);
    menu->addSeparator();
    // The menu can outlive the window; a guarded pointer lets a late click do nothing instead of
    // reading the parameters of a destroyed toolbar.
    QPointer<T_FrmModeloCadastroToolbar> toolbar(&Toolbar);
    for (lista.First(); !lista.Eof(); lista.Next()) {
        const QString codigo = lista.FieldByName(QStringLiteral("CdRelatorio"))->AsString();
        QAction* item = menu->addAction(lista.FieldByName(QStringLiteral("NomeRelatorio"))->AsString());
        item->setData(codigo);
        QObject::connect(item, &QAction::triggered, menu, Protegido(menu, [toolbar, codigo] {
            if (!toolbar)
                return;
            TDmRelatorioGeral relatorios;
            relatorios.Executar(codigo, toolbar->ParametrosRelatorio);
        }));
    }
}

void MenuRelatorios::Abrir(T_FrmModeloCadastroToolbar& Toolbar)
{
    Montar(Toolbar);
    QToolButton* botao = Toolbar.ToolButton(TBotaoToolbar::btRelatorios);
    // When the button is missing or hidden, the menu opens at the toolbar's own bottom-left
    // corner.
    QWidget* origem = botao && botao->isVisible() ? static_cast<QWidget*>(botao) : &Toolbar;
    Toolbar.PopupMenuRelatorios->popup(origem->mapToGlobal(QPoint(0, origem->height())));
}
