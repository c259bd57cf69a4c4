#include "ui/TKelvoDbGrid.h"
