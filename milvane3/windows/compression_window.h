#pragma once
// The tool window "KV Compression Ratio".

#include "formkit/toolkit.h"

namespace milvane::windows {

extern const formkit::WindowDef kCrWindow;
formkit::Form crForm();

}  // namespace milvane::windows
