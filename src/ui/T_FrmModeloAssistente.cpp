#include "ui/T_FrmModeloAssistente.h"
