// The surfaces turned, covered and spanned from curves: Revolution (profiles about an axis of
// two points, or one profile about an axis curve), NSided (a closed chain of curves covered)
// and Net (two families of crossing curves).
#pragma once

#include <cstdint>
#include <vector>

#include "input/entry_bar.h"
#include "math/pt3d.h"
#include "surfcmds/surf_palette.h"

class ASurfClass;
class EntData;

// Surface kinds and link kinds the commands make.
constexpr uint8_t kSurfKindRevolved = 12;
constexpr uint8_t kSurfKindRevolvedAboutCurve = 24;
constexpr uint8_t kSurfKindNSided = 14;
constexpr uint8_t kSurfKindNet = 251;

// The commands of the "Surf:" pop-up's items 4, 3 and 0; each runs until the break flag stays
// raised.
void SurfCmd_Revolution();
void SurfCmd_NSided();
void SurfCmd_Net();

// ---- the steps of the commands (also for tests) -------------------------------------------
// Revolution's second sub-mode (an axis curve) and the first (two axis points).
void SurfCmd_RevolutionByPoints();
void SurfCmd_RevolutionAboutCurve();
// Revolves every selected entity (a picked surface edge stands for its edge curve) about the
// axis p0-p1 by the revolution angle, in one undo group; the list of last results becomes the
// surfaces made. The number made.
int32_t SurfCmd_RevolveSelection(const Pt3D& p0, const Pt3D& p1);
// One surface of kind 24 of the profile about the axis curve (inputs made here are added with
// it); the list of last results becomes it. Null when it fails.
ASurfClass* SurfCmd_RevolveAboutCurve(const SurfInput& profile, const SurfInput& axis);
// The kind-24 record of the profile about the axis (not regenerated, not in the document).
ASurfClass* SurfCmd_NewRevolvedAboutCurve(EntData* profile, EntData* axis);
// The surfaces of the last Revolution turn.
std::vector<ASurfClass*> SurfCmd_LastRevolved();
// The angle typed into the entry bar: kept as the revolution angle; with reason 0 every
// surface of the last turn is revolved again by it in one undo group.
void SurfCmd_RevolutionAngleTyped(char texts[kEntryBarTextSize * kEntryBarFields],
                                  const uint8_t* kinds, int16_t edited, int16_t reason);

// The NSided boundary of the selection: groups replaced by their curves, each item's input
// (surface edges as edge curves made here); overlapping curves (message 1504) and an open or
// bad chain (the profile report) fail and delete the edge curves made here. On success the
// chain in order.
bool SurfCmd_CollectBoundary(SurfInputs* boundary);
// The boundary of an NSided turn: the collected chain, or the picks in selection order when
// all of them are plain curves and the chain holds another number of curves.
bool SurfCmd_NSidedBoundary(SurfInputs* boundary);
// One NSided turn after the pick: the boundary, the selection order when all picks are curves
// and chaining changed the count, then the surface (message 1508 when it fails).
ASurfClass* SurfCmd_MakeNSided();
// The Net surface of two families (message 1510 and nothing made when an entity is in both).
ASurfClass* SurfCmd_MakeNet(SurfInputs& first, SurfInputs& second);

// Back to the start state (tests).
void SurfCmdCurves_Reset();
