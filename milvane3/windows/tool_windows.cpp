/*
 * Collects the five tool windows' forms into one list, building each form anew on every call.
 */
#include "milvane3/windows/tool_windows.h"

#include "milvane3/windows/compression_window.h"
#include "milvane3/windows/displacement_window.h"
#include "milvane3/windows/dyno_window.h"
#include "milvane3/windows/rpm_to_mph_window.h"
#include "milvane3/windows/mph_to_rpm_window.h"

namespace milvane::windows {

std::vector<formkit::Form> toolForms() {
  // This order is the one the header lists.
  return {dynoForm(), transForm(), displaceForm(), crForm(), trn2Form()};
}

}  // namespace milvane::windows
