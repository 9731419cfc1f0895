// The rebuilds of the remaining solid kinds that the last handler of the regeneration chain
// asks (registered in the per-kind table): the plain body, the split with its pieces, the
// stitched solid, the lofts, the trim and the shell core. A kind without a registered rebuild
// is reported rebuilt without a change (Regen_OtherByKind).
#pragma once

#include <cstdint>

#include "document/links/link_mgr.h"
#include "model/warp_bodies.h"

class SolidClass;

// Link types read.
constexpr uint8_t LINK_SOLID_SHAVE = 113;
constexpr uint8_t LINK_SOLID_SHELL_CORE = 120;

constexpr uint8_t LINK_SOLID_PARTINGLINE = 81;
constexpr uint8_t LINK_SOLID_MOVE_FACE = 83;
// The warp features' links (LINK_SOLID_BEND, LINK_SOLID_TWIST, LINK_SOLID_STRETCH) are in
// model/warp_bodies.h, the deformation's (LINK_SOLID_DEFORM) with the shared link kinds in
// document/links/link_mgr.h.

// Kinds.
constexpr uint8_t SOLID_KIND_BEND = 50;
constexpr uint8_t SOLID_KIND_TWIST = 51;
constexpr uint8_t SOLID_KIND_STRETCH = 52;
constexpr uint8_t SOLID_KIND_CURVE_BEND = 54;
constexpr uint8_t SOLID_KIND_XFORM_COPY = 220;
constexpr uint8_t SOLID_KIND_XFORM_COPY_2 = 248;
constexpr uint8_t SOLID_KIND_PARTING_LINE = 232;
constexpr uint8_t SOLID_KIND_DEFORM = 244;
constexpr uint8_t SOLID_KIND_STITCHED = 223;
constexpr uint8_t SOLID_KIND_SECTION_LOFT = 224;
constexpr uint8_t SOLID_KIND_FACE_LOFT = 226;
constexpr uint8_t SOLID_KIND_SHELL_CORE = 246;

// A shell core keeps the first piece whose volume is within this share of vol(a) - vol(b).
constexpr double kShellCoreShare = 0.01;

// Each answers 1 (body stored or kept) or 0 (failed; the body as it was).
// Kind 16: 1 when the solid has a body, without any kernel work.
int16_t Regen_PlainBody(SolidClass* solid);
// Kind 205: the blank (parent 1 of LINK_SOLID_SPLIT) cut by the tool (parent 2): a plane keeps
// both sides, a kernel surface splits off lumps, a solid cuts cells (option 1 the piece
// filter); any other tool cuts nothing. The new bodies go to the pieces they match, then to
// free pieces in order, then to new kind-204 pieces (the blank's attributes, linked as
// children); pieces left over are emptied. 0 when an input is missing or the cut fails.
int16_t Regen_Split(SolidClass* solid);
// Kind 223: GEI_SolidFromSurfaces.
int16_t Regen_Stitched(SolidClass* solid);
// Kind 224: the sections (parents of LINK_SOLID_SECTION, at least two); a first section that is
// a solid but no sketch lofts between faces of the first two; else the loft through the
// sections along the guide curves (LINK_SOLID_GUIDECURVE), tried once more with dimension 1
// set to 1 when it failed with dimension 1 exactly 0.
int16_t Regen_SectionLoft(SolidClass* solid);
// Kind 226: the loft between faces of parents 1 and 2 of LINK_SOLID_LOFT.
int16_t Regen_Loft(SolidClass* solid);
// Kind 228: the blank (parent 1 of LINK_SOLID_SHAVE) trimmed by the tool (parent 2).
int16_t Regen_Shave(SolidClass* solid);
// Kind 246: a (parent 1 of LINK_SOLID_SHELL_CORE) split by b (parent 2); the solid keeps the
// first piece whose volume v has |vol(a) - vol(b) - v| < 1 % of vol(a), else the last piece.
// The pieces not kept are deleted.
int16_t Regen_ShellCore(SolidClass* solid);

// Kind 45: the assembly's own rebuild; its answer when the solid has a body afterwards, else 0.
int16_t Regen_Assembly(SolidClass* solid);
// Kind 50: with an axis line (parent 2 of LINK_SOLID_BEND) the X axis becomes its point 1 -
// point 0 and definition point 0 its point 0 (an axis of no length is refused with a report
// before anything is written); then the bend of parent 1.
int16_t Regen_Bend(SolidClass* solid);
// Kinds 51, 52, 54: twist, stretch (parent 1 of their links) and bend onto a path (parent 1 of
// LINK_SOLID_BEND laid onto the path curve, parent 2).
int16_t Regen_Twist(SolidClass* solid);
int16_t Regen_Stretch(SolidClass* solid);
int16_t Regen_BendAlongCurve(SolidClass* solid);
// Kinds 220 and 248: the transformed copy; a kind-248 face marker that was never transformed
// (no copy link) keeps its own body.
int16_t Regen_XformCopy(SolidClass* solid);
// Kind 232: base = parent 1, second = parent 2 of LINK_SOLID_PARTINGLINE (0 without it). A
// curve second gives the curve list (parents 2, 3, ...) and no plane; a plane gives the X axis
// (its normal) and the definition point (its point 0), no curves, and is passed as the plane;
// anything else is passed as the plane with no curves.
int16_t Regen_PartingLine(SolidClass* solid);
// Kind 234: the face move of parent 1 of LINK_SOLID_MOVE_FACE.
int16_t Regen_MoveFace(SolidClass* solid);
// Kind 237: the sketch's profile.
int16_t Regen_Sketch(SolidClass* solid);
// Kind 244: the deformation of parent 1 of LINK_SOLID_DEFORM with parents 2, ... (or none).
int16_t Regen_Deform(SolidClass* solid);

// Registers the rows above for kinds that have no rebuild registered yet (done at start-up;
// tests that reset the table call it again).
void OtherRegen_Register();
