#pragma once
// The tool window "KV RPM to MPH".

#include "formkit/toolkit.h"

namespace milvane::windows {

extern const formkit::WindowDef kTransWindow;
formkit::Form transForm();

}  // namespace milvane::windows
