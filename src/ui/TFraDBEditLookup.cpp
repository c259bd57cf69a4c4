#include "ui/TFraDBEditLookup.h"
