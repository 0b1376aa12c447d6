#pragma once
// The tool window "KV Displacement".

#include "toolkit/toolkit.h"

namespace milvane::forms {

extern const toolkit::WindowDef kDisplaceWindow;
toolkit::Form displaceForm();

}  // namespace milvane::forms
