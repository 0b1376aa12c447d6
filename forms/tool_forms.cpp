/*
 * Gathers the five tool windows' forms into one vector, building each form anew on every call.
 */
#include "forms/tool_forms.h"

#include "forms/frmcr.h"
#include "forms/frmdisplace.h"
#include "forms/frmdyno.h"
#include "forms/frmtrans.h"
#include "forms/frmtrn2.h"

namespace milvane::forms {

std::vector<toolkit::Form> toolForms() {
  return {dynoForm(), transForm(), displaceForm(), crForm(), trn2Form()};
}

}  // namespace milvane::forms
