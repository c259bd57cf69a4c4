#include "ui/TFraKelvoCheckListBox.h"
