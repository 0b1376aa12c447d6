#include "calc/compression.h"
