#pragma once

class QString;
class QWidget;
class QTableView;

/// Enables or disables a container and every control in it. Edit boxes and memos take
/// the window colour when enabled and the menu colour when disabled, and leave the tab
/// order while disabled.
void HabilitarGrupo(QWidget* container, bool habilitado);

/// Widens the columns of a grid so that together they fill its width, in proportion to
/// their widths; the first column takes the rounding rest.
void AjustarColunasGrade(QTableView* grade);

/// AjustarColunasGrade now, after every reload of the grid's rows (once the columns have
/// taken their own widths again) and whenever the grid is resized.
void ManterColunasGradeAjustadas(QTableView* grade);

/// Shows or hides a part of a window and lets the window take its new size at once, even
/// before its first show (when the layouts above the part still hold the sizes they cached
/// with it in view). Then resizes the window to the given height, or to its size hint.
void MostrarParteJanela(QWidget* parte, bool visivel, int altura = -1);

/// Makes a box editable (window colour, in the tab order) or read-only (button-face colour,
/// out of the tab order) without disabling it: its text stays readable and selectable.
void DefinirEditavel(QWidget* controle, bool editavel);

/// A caption over its control, in a box of its own (the caption is the control's buddy).
QWidget* CaixaRotulada(const QString& Texto, QWidget* Controle, QWidget* Pai);
