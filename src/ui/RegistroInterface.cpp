/*
 * Installs the default quick-search window for the whole program.
 */
#include "ui/RegistroInterface.h"

#include "ui/T_FrmModeloPesquisa.h"

void RegistrarInterface()
{
    T_FrmModeloPesquisa::RegistrarComoPadrao();
}
