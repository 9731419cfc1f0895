// The surfaces lofted through profiles: Ruled, Skin (with guide curves and the advanced skin
// options) and the branched surface, with the profile collector they share.
#pragma once

#include <cstdint>

#include "shell/app_context.h"
#include "surfcmds/surf_palette.h"

class ASurfClass;

constexpr uint8_t kSurfKindRuled = 11;
constexpr uint8_t kSurfKindSkin = 13;
constexpr uint8_t kSurfKindBranched = 69;
// The most picks a profile set takes.
constexpr int32_t kSurfMostProfiles = 50;
// Collector modes: every check, or no minimum count and no plane test.
constexpr int16_t kProfilesChecked = 0;
constexpr int16_t kProfilesUnchecked = 10;

// The commands; each runs until the break flag stays raised.
void SurfCmd_Ruled();
void SurfCmd_Skin();
void SurfCmd_Branched();

// The advanced skin options, kept while the program runs.
struct SurfSkinOptions {
    bool arcLength = true;
    bool noTwist = true;
    bool align = true;
    bool simplify = false;
    bool closed = false;
    bool normals = false;
    bool draft = false;
    double startDraft = 0.0;
    double endDraft = 0.0;
};
SurfSkinOptions& SurfCmd_SkinOptions();

// The profiles of the selection: fewer than two items fail silently (unless unchecked), more
// than 50 fail with message 1512 before any edge curve is made, each item's input follows
// (surface edges as edge curves made here), then (checked) closed profiles touching in
// parallel planes fail with 1513 and every curve's kernel edge check. A failure shows its
// message (title 1515) and deletes the edge curves made here.
bool SurfCmd_CollectProfiles(SurfInputs* profiles, int16_t mode);

// The builds after the picks (the selection holds the profiles): each regenerates and commits
// the new surface in its undo group; null when nothing was made.
ASurfClass* SurfCmd_MakeRuled();
// Skin through the profiles with the guides (sub-mode 1) or none; the draft option with lines
// at both ends of the selection is refused with message 4031.
ASurfClass* SurfCmd_MakeSkin(int16_t subMode, SurfInputs& profiles, SurfInputs& guides);
ASurfClass* SurfCmd_MakeBranched(SurfInputs sets[3]);
// The new surfaces' records before they are regenerated: kind, fields from the options and
// counts, the inputs linked in order (not in the document).
ASurfClass* SurfCmd_NewSkin(int16_t subMode, const SurfInputs& profiles, const SurfInputs& guides);
ASurfClass* SurfCmd_NewBranched(const SurfInputs sets[3]);

// The advanced options of the sub-mode (guides: 1) edited in their dialog: true on OK with the
// options taken (the closed option only without guides).
bool SurfCmd_EditSkinOptions(int16_t withGuides);
// The Skin command's event hook of a sub-mode (guides: 1): a Control tap opens the options
// dialog of that sub-mode. The hook answers 1.
AppHook16 SurfCmd_SkinOptionsHook(int16_t subMode);

// Back to the start state (tests).
void SurfCmdSkins_Reset();
