// The display preferences: per entity type the display resolution, isoline counts, silhouette
// setting and the transparent-by-default flag of new entities (solids so far).
#pragma once

#include <cstdint>

#include "prefs/prefs_store.h"

class qenDisplayPrefsGroup final : public qenPrefsGroup {
public:
    static constexpr const char* kSection = "Display";
    static constexpr uint16_t kId = 17;
    qenDisplayPrefsGroup();

    // By entity type; types without a record of their own answer the built-in defaults
    // (resolution 2, isolines 0, silhouette 2, not transparent).
    int16_t GetModeForType(int16_t type) const;        // "..._Resolution"
    int16_t GetResolutionForType(int16_t type) const;  // "..._IsoU"
    int16_t GetIsoForType(int16_t type) const;         // "..._IsoV"
    int16_t GetSilhouetteForType(int16_t type) const;  // "..._Silhouette"
    bool GetEdgeFlag(int16_t type) const;              // "..._TransparentByDefault"

    void SetSolidResolution(int16_t value) { SetNumber(solidResolution_, value); }
    void SetSolidIso(int16_t u, int16_t v) {
        SetNumber(solidIsoU_, u);
        SetNumber(solidIsoV_, v);
    }
    void SetSolidSilhouette(int16_t value) { SetNumber(solidSilhouette_, value); }
    void SetSolidTransparent(bool on) { SetFlag(solidTransparent_, on); }

private:
    size_t solidResolution_, solidIsoU_, solidIsoV_, solidSilhouette_, solidTransparent_;
};

// The display group of the store; null when no store exists.
qenDisplayPrefsGroup* PREFS_GetDisplayGroup();

// The display quality of new entities of a type from the display group; 2 without a store.
int16_t PREFS_DisplayModeForType(int16_t type);
