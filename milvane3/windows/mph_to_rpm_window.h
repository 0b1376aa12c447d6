#pragma once
// The tool window "KV MPH to RPM".

#include "formkit/toolkit.h"

namespace milvane::windows {

extern const formkit::WindowDef kTrn2Window;
formkit::Form trn2Form();

}  // namespace milvane::windows
