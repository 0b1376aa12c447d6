#pragma once
// A window's form named in test output by its window's name.

#include <ostream>

#include "formkit/toolkit.h"

namespace milvane::formkit {
inline void PrintTo(const Form& form, std::ostream* os) { *os << form.definition->name; }
}  // namespace milvane::formkit
