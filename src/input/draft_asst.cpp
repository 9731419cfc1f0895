// The drafting assistant's snap points of entities.
#include "input/draft_asst.h"

void DraftAsst::BuildSnapPoints(EntData* /*entity*/) {}

void DraftAsst_Delete() {}
