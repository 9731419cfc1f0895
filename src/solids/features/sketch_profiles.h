// Sketches as the feature code, the equations palette and the context menu ask for them: the
// sketch an entity belongs to, a sketch's dimensions, the solids that are sketches, and the
// re-seating of a sketch on its moved plane. A sketch is a solid of kind 237 tied to its
// members by links of kind 115; this program makes none and the flattening after a read turns
// any into a plain body, so these find nothing in the documents it keeps. The profile curves of
// a sketch are SketchProfile_Collect (solids/features/local_op_regen.h).
#pragma once

#include <cstdint>

class EntData;
class Matrix3D;
class qenList;

constexpr uint8_t LINK_SKETCH_AXIS = 121;

// The sketch an entity belongs to (through a dimension's measured curve or point, a constraint
// record's curves, a sketch plane, or a member's link); null when none.
EntData* Sketch_FindOwner(EntData* entity);
// Appends, each once, the undeleted shown dimensions of the sketch (the owner of the first
// entity when no sketch is given) and the undeleted dimensions of each entity.
void Sketch_CollectDimensions(EntData* sketch, qenList* entities, qenList* out);
// Appends item unless the list holds it: 1 when appended, 0 when it was there.
int16_t List_AppendUnique(qenList* list, void* item);
// After the plane moved its points by a move (transform type 1): the axis lines of the sketch
// that sits on it follow the plane (nothing for any other transform, a plane without a sketch,
// or a sketch that is not a solid).
void SketchProfile_Update(EntData* plane, const Matrix3D* transform);
// Appends every undeleted sketch of the document, in document order.
void CollectSketchSolids(qenList* list);
// Whether the selection filter may accept the entity: 0 only in sketch mode for filter mode 1
// and a sketch plane or axis without an end arrow of style 4; so always 1 in this program.
int16_t Sketch_ArrowAllowed(EntData* entity, int16_t filterMode);
// The first undeleted sketch among the entity's parents (one level through kind-36 surfaces).
EntData* Sketch_FindInParents(EntData* entity);
// The sketch an entity was made from (for a solid, the history solid holding the face id
// first), else the one it belongs to; *out receives it or null. 1 when found.
int16_t Sketch_FindForEntity(EntData* entity, int32_t faceId, EntData** out);
// 1 when the entity is a sketch or belongs to one, else 0 (nothing changes either way).
int16_t Sketch_ApplyToSelection(EntData* entity);
