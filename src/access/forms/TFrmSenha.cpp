#include "access/forms/TFrmSenha.h"
