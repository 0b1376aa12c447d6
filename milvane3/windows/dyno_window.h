#pragma once
// The tool window "KV Dyno".

#include "formkit/toolkit.h"

namespace milvane::windows {

extern const formkit::WindowDef kDynoWindow;
formkit::Form dynoForm();

}  // namespace milvane::windows
