#pragma once
// The five tool windows' forms, for the project record.

#include <vector>

#include "toolkit/toolkit.h"

namespace milvane::forms {

// frmdyno, frmtrans, frmdisplace, frmcr, frmtrn2, in the project's order.
std::vector<toolkit::Form> toolForms();

}  // namespace milvane::forms
