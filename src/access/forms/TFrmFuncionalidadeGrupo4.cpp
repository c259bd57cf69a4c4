#include "access/forms/TFrmFuncionalidadeGrupo4.h"
