/*
 * Builds, once and on first call, the window list handed to the toolkit: the choice menu first,
 * given the window of each of the five tools, then every tool form moved in after it.
 * projectRecord pairs that list with the title and start-up window.
 */
#include "app/project.h"

#include <utility>

#include "forms/tool_forms.h"
#include "shell/frmchoice.h"
#include "shell/tool_window.h"
#include "tools/compression.h"
#include "tools/converters.h"
#include "tools/displacement.h"
#include "tools/dyno.h"

namespace milvane::app {

const std::vector<toolkit::Form>& projectForms() {
  static const std::vector<toolkit::Form> forms = [] {
    std::vector<toolkit::Form> all{shell::choiceForm({
        .dyno = tools::dyno::kWindow,
        .rpmToMph = tools::rpm_to_mph::kWindow,
        .mphToRpm = tools::mph_to_rpm::kWindow,
        .displacement = tools::displacement::kWindow,
        .compression = tools::compression::kWindow,
    })};
    for (toolkit::Form& f : forms::toolForms()) all.push_back(std::move(f));
    return all;
  }();
  return forms;
}

toolkit::ProjectRecord projectRecord() {
  return {shell::kApplicationTitle, shell::kMenuWindow, projectForms()};
}

}  // namespace milvane::app
