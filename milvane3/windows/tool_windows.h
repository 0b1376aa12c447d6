#pragma once
// The five tool windows' forms, for the project record.

#include <vector>

#include "formkit/toolkit.h"

namespace milvane::windows {

// frmdyno, frmtrans, frmdisplace, frmcr, frmtrn2, in the project's order.
std::vector<formkit::Form> toolForms();

}  // namespace milvane::windows
