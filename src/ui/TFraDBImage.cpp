#include "ui/TFraDBImage.h"
