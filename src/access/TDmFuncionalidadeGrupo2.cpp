#include "access/TDmFuncionalidadeGrupo2.h"
