/*
 * Builds the one list of forms the toolkit is started with: the menu's choice form, told each
 * tool's window, then every tool window's form; projectRecord pairs that list with the
 * application's title and the menu window.
 */
#include "milvane3/project.h"

#include <utility>

#include "milvane3/windows/tool_windows.h"
#include "milvane3/shell/menu_window.h"
#include "milvane3/shell/tool_window.h"
#include "tools/compression.h"
#include "tools/converters.h"
#include "tools/displacement.h"
#include "tools/dyno.h"

namespace milvane::project {

const std::vector<formkit::Form>& projectForms() {
  // Built on the first call only, so every call returns the same list.
  static const std::vector<formkit::Form> forms = [] {
    std::vector<formkit::Form> all{shell::choiceForm({
        .dyno = tools::dyno::kWindow,
        .rpmToMph = tools::rpm_to_mph::kWindow,
        .mphToRpm = tools::mph_to_rpm::kWindow,
        .displacement = tools::displacement::kWindow,
        .compression = tools::compression::kWindow,
    })};
    // Each tool's form follows the choice form, in the order toolForms gives them.
    for (formkit::Form& f : windows::toolForms()) all.push_back(std::move(f));
    return all;
  }();
  return forms;
}

formkit::ProjectRecord projectRecord() {
  return {shell::kApplicationTitle, shell::kMenuWindow, projectForms()};
}

}  // namespace milvane::project
