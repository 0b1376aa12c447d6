#include "app/project.h"

#include <utility>

#include "forms/tool_forms.h"
#include "shell/frmchoice.h"
#include "shell/tool_window.h"

namespace milvane::app {

const std::vector<toolkit::Form>& projectForms() {
  static const std::vector<toolkit::Form> forms = [] {
    std::vector<toolkit::Form> all{shell::choiceForm()};
    for (toolkit::Form& f : forms::toolForms()) all.push_back(std::move(f));
    return all;
  }();
  return forms;
}

toolkit::ProjectRecord projectRecord() {
  return {shell::kApplicationTitle, shell::kMenuWindow, projectForms()};
}

}  // namespace milvane::app
