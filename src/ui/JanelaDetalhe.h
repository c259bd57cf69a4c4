#pragma once

#include <QStringList>
#include <functional>

class QLabel;
class QTableView;
class QWidget;
class TDataSet;
class T_FrmModeloCadastroToolbar;

/// What the read-only detail windows of a registered document share.
namespace JanelaDetalhe {

/// The items grid on a page: the columns named, kept fitted to the page, and under it the
/// label of the item count (`Total`, "0 item" until filled).
QTableView* CriarGradeItens(TDataSet* Itens, const QStringList& Campos, QWidget* Pagina, QLabel** Total);

/// A toolbar that only closes its window: register commands hidden, "F6-Fechar" always
/// allowed, bound to the document's dataset with the focus on `Foco`.
void PrepararToolbarFechar(
    T_FrmModeloCadastroToolbar& Barra, TDataSet* Documento, QWidget* Foco, std::function<void()> Fechar);

} // namespace JanelaDetalhe
