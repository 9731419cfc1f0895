// The display preferences: for curves, surfaces and solids the display resolution, isoline
// counts, silhouette setting and transparency that new entities get and the colour their edges
// are drawn in; the transparency of plane entities; and whether the frames drawn while a view
// turns, pans or zooms leave out the edges and outlines of shaded solids.
#pragma once

#include <cstdint>

#include "base/ds_line_font.h"
#include "prefs/prefs_store.h"

// The display defaults of one kind of entity.
struct DisplayKindPrefs {
    uint8_t resolution = 2;
    int16_t isoU = 0;
    int16_t isoV = 0;
    uint8_t silhouette = 2;
    // 0 the foreground, 1 the background, 2 the entity's pen colour, 3 edgeColor.
    uint8_t edgeMode = 3;
    RGB8 edgeColor{255, 255, 255};
    uint8_t transparent = 0;
};

class qenDisplayPrefsGroup final : public qenPrefsGroup {
public:
    static constexpr const char* kSection = "Display";
    static constexpr uint16_t kId = 17;
    enum Kind : int { kCurve = 0, kSurface = 1, kSolid = 2, kKinds = 3 };
    static const char* KindName(int kind);
    qenDisplayPrefsGroup();

    // By entity type (low 8 bits): types 1, 9, 10, 11, 12, 16 and 17 are curves, 15 kernel
    // surfaces, 4 solids; other types answer resolution 2, isolines 0, silhouette 2. These read
    // the saved values.
    uint8_t GetResolution(int16_t type) const;
    // The resolution under the name the entity code calls it by.
    int16_t GetModeForType(int16_t type) const { return GetResolution(type); }
    int16_t GetIsoU(int16_t type) const;
    int16_t GetIsoV(int16_t type) const;
    uint8_t GetSilhouetteForType(int16_t type) const;
    // Solids their own switch, every other type the surfaces'.
    uint8_t IsTransparentByDefault(int16_t type) const;
    // The colour an entity's edges are drawn in: in the line modes (1, 7, 8, 12) the pen
    // colour; for meshes (3), kernel surfaces (15) and solids (4) by their kind's edge mode.
    // 1 when a colour was given; 0 leaves out untouched.
    int16_t GetEntityColor(int16_t type, const RGB8& penColour, RGB8* out) const;

    // The current values, as the page sets them (Save makes them the saved ones).
    DisplayKindPrefs GetKind(int kind) const;
    void SetKind(int kind, const DisplayKindPrefs& values);
    // "SPTransparency": percent; handed to the drawing of plane entities.
    double GetPlaneTransparency() const { return Real(planeTransparency_); }
    void SetPlaneTransparency(double percent);
    // "MovingFacesOnly": the frames drawn while a view moves show shaded solids by their faces
    // alone, without their edges and outlines (the still frame after the move draws them);
    // off by default. The first reads the saved value, as the drawing does; the others the
    // current one, as the page sets it.
    bool FacesOnlyWhileMoving() const;
    bool GetFacesOnlyWhileMoving() const { return Flag(facesOnlyWhileMoving_); }
    void SetFacesOnlyWhileMoving(bool on) { SetFlag(facesOnlyWhileMoving_, on); }

    void Load() override;

private:
    enum Suffix : int {
        kResolution, kIsoU, kIsoV, kSilhouette, kEdgeColor, kEdgeMode, kTransparent, kSuffixes
    };
    // The kind of a type code; -1 for none.
    static int KindOfType(int16_t type);
    const PrefsData& Saved(int kind, int suffix) const;
    int16_t SavedNumber(int kind, int suffix) const;
    size_t keys_[kKinds][kSuffixes] = {};
    size_t planeTransparency_ = 0;
    size_t facesOnlyWhileMoving_ = 0;
};

// Whether the frames drawn while a view moves leave out shaded solids' edges and outlines (the
// display group's "MovingFacesOnly"); false without a store.
bool PREFS_FacesOnlyWhileMoving();

// The display group of the store; null when no store exists.
qenDisplayPrefsGroup* PREFS_GetDisplayGroup();

// The display quality of new entities of a type from the display group; 2 without a store.
int16_t PREFS_DisplayModeForType(int16_t type);
