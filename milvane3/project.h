#pragma once
// The project record: the application title, the windows in their order and
// the start-up window, as handed to the toolkit at start.

#include <vector>

#include "formkit/toolkit.h"

namespace milvane::project {

// frmchoice, frmdyno, frmtrans, frmdisplace, frmcr, frmtrn2.
const std::vector<formkit::Form>& projectForms();
formkit::ProjectRecord projectRecord();

}  // namespace milvane::project
