#include "access/forms/TFrmUsuario.h"
