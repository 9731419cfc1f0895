// The constraint check that dimension operations and the constraint animation run on an entity.
#pragma once

#include <cstdint>

class EntData;

// This product solves no constraints on dimensions: the check always passes (1).
int16_t Constraint_CheckStub(EntData* entity);
