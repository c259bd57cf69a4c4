#include "ui/T_FrmModeloProgressBar.h"
