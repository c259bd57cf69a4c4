#include "ui/T_FrmModeloAutorizarOperacao.h"
