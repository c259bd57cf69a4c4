#pragma once

class T_FrmModeloCadastroToolbar;

/// The "F10-Relatórios" menu of a register window: the reports linked to the window's
/// functionality; choosing one runs it with the toolbar's ParametrosRelatorio.
namespace MenuRelatorios {

/// Fills the toolbar's PopupMenuRelatorios and attaches it to the Relatórios button.
void Montar(T_FrmModeloCadastroToolbar& Toolbar);
/// Montar, then opens the menu under the button (without waiting for a choice).
void Abrir(T_FrmModeloCadastroToolbar& Toolbar);

} // namespace MenuRelatorios
