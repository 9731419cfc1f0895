// The rebuilds of the remaining solid kinds that the last handler of the regeneration chain
// asks (registered in the per-kind table): the plain body, the split with its pieces, the
// stitched solid, the lofts, the trim and the shell core. A kind without a registered rebuild
// is reported rebuilt without a change (Regen_OtherByKind).
#pragma once

#include <cstdint>

class SolidClass;

// Link types read.
constexpr uint8_t LINK_SOLID_SHAVE = 113;
constexpr uint8_t LINK_SOLID_SHELL_CORE = 120;

// Kinds.
constexpr uint8_t SOLID_KIND_PLAIN_BODY = 16;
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

// Registers the rows above for kinds that have no rebuild registered yet (done at start-up;
// tests that reset the table call it again).
void OtherRegen_Register();
