#include "reports/engine/ObjetosScript.h"
