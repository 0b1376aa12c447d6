#pragma once
// The tool window "KV MPH to RPM".

#include "toolkit/toolkit.h"

namespace milvane::forms {

extern const toolkit::WindowDef kTrn2Window;
toolkit::Form trn2Form();

}  // namespace milvane::forms
