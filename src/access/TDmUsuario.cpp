#include "access/TDmUsuario.h"
