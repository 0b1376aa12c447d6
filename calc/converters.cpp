#include "calc/converters.h"
