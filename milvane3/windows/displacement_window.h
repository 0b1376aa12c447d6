#pragma once
// The tool window "KV Displacement".

#include "formkit/toolkit.h"

namespace milvane::windows {

extern const formkit::WindowDef kDisplaceWindow;
formkit::Form displaceForm();

}  // namespace milvane::windows
