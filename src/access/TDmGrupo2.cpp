#include "access/TDmGrupo2.h"
