// The local face operations on feature solids: shell, taper, remove faces, non-uniform scale,
// offset faces, thin wall from curves, thicken, and the replacement of a face by the faces of
// another body or by another face's surface; their rebuilds in the regeneration table, with
// the text variant of the thicken. Each operation works on a copy of its source's body, finds
// the faces the feature names by their persistent ids, and stores a successful result with
// GEI_SetEntity (ids carried from the solid's previous body); a failure leaves the stored body
// as it was. The body-level work is the kernel's (kernel/ops/body_local_ops.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernel/kernel_body.h"
#include "kernel/kernel_types.h"

class EntData;
class SolidClass;
class TextClass;
class qenList;

// Links from a local-operation feature to its source (parent 1).
constexpr uint8_t LINK_SOLID_SHELL = 79;
constexpr uint8_t LINK_SOLID_TAPER = 80;
constexpr uint8_t LINK_SOLID_REMOVE_FACE = 82;
constexpr uint8_t LINK_SOLID_WARP = 84;
constexpr uint8_t LINK_SOLID_OFFSET_FACE = 85;
constexpr uint8_t LINK_SOLID_THIN = 88;
constexpr uint8_t LINK_SOLID_THICKEN = 89;
constexpr uint8_t LINK_SOLID_REPLACE_FACE = 92;  // parent 1 the source, parent 2 the other body

// Kinds of the local-operation features (shell 230, taper 231 and offset faces 239 are in
// solids/features/feature_classes.h).
constexpr uint8_t SOLID_KIND_MATCH_FACE = 225;    // a face brought onto another face's surface
constexpr uint8_t SOLID_KIND_REMOVE_FACE = 233;
constexpr uint8_t SOLID_KIND_WARP = 238;          // non-uniform scale
constexpr uint8_t SOLID_KIND_THIN = 241;          // thin wall from curves
constexpr uint8_t SOLID_KIND_THICKEN = 242;
constexpr uint8_t SOLID_KIND_REPLACE_FACE = 243;  // a face replaced by the faces of a body

// Language texts.
constexpr uint32_t LOP_TEXT_REMOVE_OPENS = 31;  // a removal would leave the body open
constexpr uint32_t LOP_TEXT_SKETCH_CONSTRUCTION = 4236;  // in the names of construction layers

// The most faces one removal names.
constexpr size_t kMostRemovedFaces = 200;

// Angles and offsets below this count as none.
constexpr double kLopZero = 1e-7;

// ---- the operations (1 stored, 0 failed) -------------------------------------------------
// Draws the face or edge the failed result blames in green with a solid pen of width 2 in the
// current view; nothing for a success or a result that blames nothing.
void GEI_ShowErrorEntity(const KernelResult& result);

// 1 when the shell's faces have two different non-zero thicknesses: each face of the solid
// (its face ids; before the first build, the faces of its source) takes its own record's
// thickness (0 when the record's flag is set) or the solid's dimension 1.
int16_t Shell_HasVaryingThickness(SolidClass* shell);
// The shell of the source: per-face thicknesses in one run; one thickness in up to three tries
// (the second and third repairing self-intersections, the third on a copy scaled by 0.1 at a
// coarser tolerance), a try's result kept when it passes the check or heals into a body that
// does. A failure is reported once and the shell keeps its previous body.
int16_t GEI_ShellSolid(EntData* source, SolidClass* shell);
// One try of the one-thickness shell (0, 1, 2); on success *body holds the result (the
// caller owns it). The kernel's outcome.
KernelResult GEI_HollowBody(EntData* source, SolidClass* shell, int16_t tryNumber,
                            BodyData** body);
// The shell with per-face thicknesses; on success *body holds the result.
KernelResult GEI_HollowBodySpecific(EntData* source, SolidClass* shell, BodyData** body);
// The faces the records name drafted by the last record's angle (degrees) about the plane
// through the solid's point 0 normal to its X axis; the result's faces and edges then take the
// source's ids by place. An angle below kLopZero stores an unchanged copy of the source.
int16_t GEI_TaperFaces(EntData* source, SolidClass* taper);
// The body scaled about the centre by the factors into *out (the caller owns it); 1, or 0
// (reported).
int16_t GEI_LawWarp(BodyData* body, BodyData** out, double cx, double cy, double cz, double fx,
                    double fy, double fz);
// The source scaled about the origin by dimensions 1 to 3.
int16_t GEI_WarpScale(EntData* source, SolidClass* solid);
// The named faces removed; a result that is not closed is refused with message 31.
int16_t GEI_RemoveFacesOf(EntData* source, SolidClass* solid);
// The same on the held body itself, nothing stored: the faces the solid's records name (the
// first kMostRemovedFaces records) removed from it. 1 when the result is a closed body, which
// then takes the holder's place; 0 when no named face is found (no message), when the removal
// fails (shown and reported against the solid) or leaves the body open (message 31); the held
// body is unchanged then.
int16_t GEI_RemoveFaces(BodyHolder* body, SolidClass* solid);
// The solid's first face (reference id 1, on parent 1 of LINK_SOLID_REPLACE_FACE) brought onto
// the surface of its second face (reference id 2, on parent 2, or on parent 1 when there is
// none); with both on one body and S1 = 1 the operation runs twice. A second try at a coarser
// tolerance repairs the result.
int16_t GEI_TweakFeature(EntData* source, SolidClass* solid);
// The first face replaced by the faces of parent 2: the faces sewn and healed into one closed
// body (a second try heals the source with the face taken out).
int16_t GEI_UnhookFaces(EntData* source, SolidClass* solid);
// Thickens a kernel surface, or a solid's face (reference id 1, then united for a positive
// thickness or subtracted), or offsets a whole solid; dimension 1 the thickness, S1 2 negates
// it, 3 thickens both sides.
int16_t GEI_OffsetOrThicken(EntData* source, SolidClass* solid);
// The curves' edges joined into a wire, swept along the solid's direction (dimensions 5 to 7)
// by dimension 1 and thickened by dimension 2 (S1: 1 both sides, 2 one side, 3 the other side).
int16_t GEI_ThickenWire(qenList* curves, SolidClass* solid);
// The named faces offset by the last record's distance.
int16_t GEI_OffsetFaces(EntData* source, SolidClass* solid);

// ---- the rebuilds (1 built, 0 failed) ----------------------------------------------------
int16_t Regen_ReplaceFace2(SolidClass* solid);  // 225
int16_t Regen_Shell(SolidClass* solid);         // 230
int16_t Regen_Taper(SolidClass* solid);         // 231
int16_t Regen_RemoveFace(SolidClass* solid);    // 233
int16_t Regen_Warp(SolidClass* solid);          // 238
int16_t Regen_OffsetFace(SolidClass* solid);    // 239
int16_t Regen_Thin(SolidClass* solid);          // 241
int16_t Regen_Thicken(SolidClass* solid);       // 242
int16_t Regen_ReplaceFace(SolidClass* solid);   // 243
// Each glyph of the text's outline covered and thickened, every region of a glyph on its own,
// the bodies combined into the solid without a Boolean. 0 when a glyph's loops cannot be
// built; 1 otherwise (also for a text without glyphs). Every temporary is deleted.
int16_t Regen_ThickenText(TextClass* text, SolidClass* solid);

// The sketch's curves (its parents through LINK_SKETCH that are live, shown, curves drawn
// without a line pattern, on a layer whose name does not hold text 4236) chained into loops,
// the unchained ones after them; 1.
int16_t SketchProfile_Collect(SolidClass* sketch, qenList* out);

// Registers the rebuilds of the local-operation kinds (kept when another is registered).
void LocalOpRegen_EnsureRegistered();
