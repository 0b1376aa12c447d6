#pragma once
// The tool window "KV RPM to MPH".

#include "toolkit/toolkit.h"

namespace milvane::forms {

extern const toolkit::WindowDef kTransWindow;
toolkit::Form transForm();

}  // namespace milvane::forms
