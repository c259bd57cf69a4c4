#include "access/TDmUsuarioCantina.h"
