// Feature references of solids: reading and writing a solid's list, the capture after a
// feature's rebuild and the resolution before it, by the solid's kind. A feature names the
// faces and edges of the solid it acts on by their persistent ids; when that solid is rebuilt
// the ids can change, so each feature keeps a fingerprint of every face and edge it names and
// finds them again from those before its own rebuild.
#pragma once

#include <cstdint>

#include "document/links/feature_refs.h"
#include "math/pt3d.h"

class DocumentStream;
class EntData;
class SolidClass;

// Reads a long count, then that many records appended to the solid's list (made when it has
// none). A count above 1,000,000, a negative one or a stream that ends before the last record
// answers 0; records are appended only as they are read, so a damaged count allocates nothing
// beyond what the stream holds. 1 otherwise.
int16_t ReadFeatureRefs(SolidClass* solid, DocumentStream* s, uint8_t format);
// The long count (0 without a list) and each record.
void WriteFeatureRefs(SolidClass* solid, DocumentStream* s, uint8_t format, int16_t version);
// Makes the list when missing and appends a copy.
void AppendFeatureRef(SolidClass* solid, const FeatureRef& ref);

// Replaces the solid's list by references taken from the solid it acts on. 1 on success; 0
// only for a kind-236 blend along an edge (mode 3) without a fillet parent.
int16_t CaptureFeatureRefs(SolidClass* solid);
// Finds the referenced faces and edges again and brings the ids of the solid's records up to
// date. 1 when every reference was found (or the kind needs none), 0 when one was not.
int16_t ResolveFeatureRefs(SolidClass* solid);

// The id of the target's edge that matches the reference (curve type, length and end data
// within 0.005), else the reference's id when that edge still lies between the same two faces;
// 0 when neither.
int32_t FindEdgeByRef(EntData* target, const FeatureRef& ref);
// The id of the target's face that the solid's reference `index` names: the same face when it
// is unchanged, else the face under the closest point, at the middle point, or with the same
// geometry; 0 when none.
int32_t FindFaceByRef(EntData* target, int32_t index, SolidClass* solid);

// A shell's answer whether its faces have differing thicknesses: 1 as soon as a face's non-zero
// thickness (its own record's, 0 for an open face, else the shell's first size) differs from
// the first non-zero one; 0 otherwise and without records or faces.
int16_t Shell_GetFaceThickness(SolidClass* shell);
// Solid_EntityClosestPoint is declared in solids/solid_utils.h.
