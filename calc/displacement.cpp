#include "calc/displacement.h"
