#include "ui/TFraCheckListBox.h"
