// A new body for a solid or kernel surface entity under undo in the open command: a plain body
// takes it in place (its undo keeps a copy of the body it had); a primitive or feature solid,
// whose definition would not give the new body, and a kernel surface, whose undo keeps no body,
// are replaced in the document by a plain entity of their kind holding it (their looks, layer
// and links carried over), the old entity deleted.
#pragma once

#include "kernel/kernel_types.h"

class EntData;

// Takes the body (owned from here on, also when it answers null). Answers the entity that holds
// the body now (the one given, or its replacement); null for an entity that is neither a solid
// nor a kernel surface, or when memory ran out (the body deleted, nothing changed).
EntData* ReplaceBodyUnderUndo(EntData* entity, BodyData* body);
