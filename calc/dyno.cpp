#include "calc/dyno.h"
