// The entity side of a kernel error report: the entity's name and owning feature appended to
// the text, and the box shown while the entity is kept out of drawing.
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"

class EntData;

// Appends ":" and the entity's name, and for a solid the feature that made the blamed edge.
void KernelReport_AppendEntity(const KernelResult& result, EntData* entity, char* buffer,
                               int32_t capacity);
// Shows the report's box (kind 3) with caption text 1.
void KernelReport_Show(const char* text, EntData* entity);
