#include "access/TDmUsuarioGrupo.h"
