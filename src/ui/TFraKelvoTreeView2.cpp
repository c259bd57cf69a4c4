#include "ui/TFraKelvoTreeView2.h"
