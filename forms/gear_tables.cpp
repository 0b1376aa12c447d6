#include "forms/gear_tables.h"
