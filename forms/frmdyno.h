#pragma once
// The tool window "KV Dyno".

#include "toolkit/toolkit.h"

namespace milvane::forms {

extern const toolkit::WindowDef kDynoWindow;
toolkit::Form dynoForm();

}  // namespace milvane::forms
