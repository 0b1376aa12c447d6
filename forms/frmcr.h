#pragma once
// The tool window "KV Compression Ratio".

#include "toolkit/toolkit.h"

namespace milvane::forms {

extern const toolkit::WindowDef kCrWindow;
toolkit::Form crForm();

}  // namespace milvane::forms
