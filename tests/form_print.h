#pragma once
// A window's form named in test output by its window's name.

#include <ostream>

#include "toolkit/toolkit.h"

namespace milvane::toolkit {
inline void PrintTo(const Form& form, std::ostream* os) { *os << form.definition->name; }
}  // namespace milvane::toolkit
