// The constraint check of an entity.
#include "constraints/constraint_check.h"

int16_t Constraint_CheckStub(EntData* /*entity*/) { return 1; }
