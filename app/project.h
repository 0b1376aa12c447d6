#pragma once
// The project record: the application title, the windows in their order and
// the start-up window, as handed to the toolkit at start.

#include <vector>

#include "toolkit/toolkit.h"

namespace milvane::app {

// frmchoice, frmdyno, frmtrans, frmdisplace, frmcr, frmtrn2.
const std::vector<toolkit::Form>& projectForms();
toolkit::ProjectRecord projectRecord();

}  // namespace milvane::app
