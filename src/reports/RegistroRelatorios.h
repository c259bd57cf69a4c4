#pragma once

/// Installs the report catalogue where the layers below print stored reports: the cash
/// reports, the consumption receipt when "Matricial" = 0, the "F10-Relatórios" menu of the
/// register windows, the report variables of the session, and the report browser of the main
/// menu.
void RegistrarRelatorios();
