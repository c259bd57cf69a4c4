#include "ui/T_FrmModeloCadastroRelacionamento.h"
