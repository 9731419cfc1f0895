// The display preferences: the 21 kind keys, the plane transparency and the moving frames'
// faces-only switch on the chain routine, the per-type accessors and the edge colour of drawn
// entities.
#include "prefs/display_prefs_group.h"

#include "base/istring.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_view_link.h"

#include <cstdio>

namespace {

constexpr const char* kKindNames[] = {"Curve", "Surface", "Solid"};
constexpr const char* kSuffixNames[] = {"Resolution", "IsoU",     "IsoV",
                                        "Silhouette", "EdgeColor", "EdgeMode",
                                        "TransparentByDefault"};
// The key texts live as long as the program (the table keeps their pointers).
char gKeyTexts[3][7][40];

}  // namespace

const char* qenDisplayPrefsGroup::KindName(int kind) {
    return kind >= 0 && kind < kKinds ? kKindNames[kind] : "";
}

qenDisplayPrefsGroup::qenDisplayPrefsGroup()
    : qenPrefsGroup(1, kId, [] {
          IStringRef text(3499);
          return text.HasText() ? std::string(text.Text()) : std::string();
      }(), "Brannock Solutions, Inc.", kSection) {
    planeTransparency_ = AddDouble("SPTransparency", 75.0);
    facesOnlyWhileMoving_ = AddBool("MovingFacesOnly", false);
    for (int k = 0; k < kKinds; ++k) {
        for (int s = 0; s < kSuffixes; ++s) {
            char* key = gKeyTexts[k][s];
            std::snprintf(key, sizeof gKeyTexts[k][s], "%s_%s", kKindNames[k], kSuffixNames[s]);
            switch (s) {
            case kResolution: keys_[k][s] = AddNumber(key, 2); break;
            case kIsoU:
            case kIsoV: keys_[k][s] = AddNumber(key, 0); break;
            case kSilhouette: keys_[k][s] = AddNumber(key, 2); break;
            case kEdgeColor:
                keys_[k][s] = AddColour(key, RGB8(255, 255, 255), PrefsPolicy::UserFirst);
                break;
            case kEdgeMode: keys_[k][s] = AddNumber(key, 3); break;
            case kTransparent: keys_[k][s] = AddBool(key, false); break;
            }
        }
    }
    Load();
}

void qenDisplayPrefsGroup::Load() {
    qenPrefsGroup::Load();
    SetPlaneTransparency(GetPlaneTransparency());
}

void qenDisplayPrefsGroup::SetPlaneTransparency(double percent) {
    SetReal(planeTransparency_, percent);
    if (PrefsViewLink* link = PREFS_ViewLink())
        link->SetPlaneAlpha(static_cast<float>(percent));
}

int qenDisplayPrefsGroup::KindOfType(int16_t type) {
    switch (type & 0xFF) {
    case 1: case 9: case 10: case 11: case 12: case 16: case 17: return kCurve;
    case 15: return kSurface;
    case 4: return kSolid;
    default: return -1;
    }
}

const PrefsData& qenDisplayPrefsGroup::Saved(int kind, int suffix) const {
    return Entries()[keys_[kind][suffix]].value.saved;
}

int16_t qenDisplayPrefsGroup::SavedNumber(int kind, int suffix) const {
    const PrefsData& v = Saved(kind, suffix);
    if (const auto* n = std::get_if<int16_t>(&v))
        return *n;
    if (const auto* b = std::get_if<bool>(&v))
        return *b ? 1 : 0;
    return 0;
}

uint8_t qenDisplayPrefsGroup::GetResolution(int16_t type) const {
    const int k = KindOfType(type);
    return k < 0 ? 2 : static_cast<uint8_t>(SavedNumber(k, kResolution));
}

int16_t qenDisplayPrefsGroup::GetIsoU(int16_t type) const {
    const int k = KindOfType(type);
    return k < 0 ? 0 : SavedNumber(k, kIsoU);
}

int16_t qenDisplayPrefsGroup::GetIsoV(int16_t type) const {
    const int k = KindOfType(type);
    return k < 0 ? 0 : SavedNumber(k, kIsoV);
}

uint8_t qenDisplayPrefsGroup::GetSilhouetteForType(int16_t type) const {
    const int k = KindOfType(type);
    return k < 0 ? 2 : static_cast<uint8_t>(SavedNumber(k, kSilhouette));
}

uint8_t qenDisplayPrefsGroup::IsTransparentByDefault(int16_t type) const {
    const int k = (type & 0xFF) == 4 ? kSolid : kSurface;
    return SavedNumber(k, kTransparent) != 0 ? 1 : 0;
}

int16_t qenDisplayPrefsGroup::GetEntityColor(int16_t type, const RGB8& penColour,
                                             RGB8* out) const {
    if (!out)
        return 0;
    const PrefsViewLink* link = PREFS_ViewLink();
    const int16_t mode = link ? link->DrawingMode() : 1;
    if (mode == 1 || mode == 7 || mode == 8 || mode == 12) {
        *out = penColour;
        return 1;
    }
    int kind;
    switch (type & 0xFF) {
    case 3:
    case 15: kind = kSurface; break;
    case 4: kind = kSolid; break;
    default: return 0;
    }
    const qenColorPrefsGroup* colours = gPrefsStore ? gPrefsStore->ColorGroup() : nullptr;
    switch (static_cast<uint8_t>(SavedNumber(kind, kEdgeMode))) {
    case 0:
        if (colours)
            *out = *colours->GetForeground();
        break;
    case 1:
        if (colours)
            *out = *colours->GetBackground();
        break;
    case 2: *out = penColour; break;
    case 3: *out = std::get<PrefsColour>(Saved(kind, kEdgeColor)).rgb; break;
    default: break;
    }
    return 1;
}

DisplayKindPrefs qenDisplayPrefsGroup::GetKind(int kind) const {
    DisplayKindPrefs v;
    if (kind < 0 || kind >= kKinds)
        return v;
    v.resolution = static_cast<uint8_t>(Number(keys_[kind][kResolution]));
    v.isoU = Number(keys_[kind][kIsoU]);
    v.isoV = Number(keys_[kind][kIsoV]);
    v.silhouette = static_cast<uint8_t>(Number(keys_[kind][kSilhouette]));
    v.edgeMode = static_cast<uint8_t>(Number(keys_[kind][kEdgeMode]));
    v.edgeColor = *Colour(keys_[kind][kEdgeColor]);
    v.transparent = Flag(keys_[kind][kTransparent]) ? 1 : 0;
    return v;
}

void qenDisplayPrefsGroup::SetKind(int kind, const DisplayKindPrefs& v) {
    if (kind < 0 || kind >= kKinds)
        return;
    // The 8-bit values are kept as the unsigned numbers they are written as.
    SetNumber(keys_[kind][kResolution], v.resolution);
    SetNumber(keys_[kind][kIsoU], v.isoU);
    SetNumber(keys_[kind][kIsoV], v.isoV);
    SetNumber(keys_[kind][kSilhouette], v.silhouette);
    SetNumber(keys_[kind][kEdgeMode], v.edgeMode);
    SetColour(keys_[kind][kEdgeColor], v.edgeColor);
    SetFlag(keys_[kind][kTransparent], v.transparent != 0);
}

qenDisplayPrefsGroup* PREFS_GetDisplayGroup() {
    return gPrefsStore ? gPrefsStore->DisplayGroup() : nullptr;
}

bool qenDisplayPrefsGroup::FacesOnlyWhileMoving() const {
    const PrefsData& v = Entries()[facesOnlyWhileMoving_].value.saved;
    const auto* on = std::get_if<bool>(&v);
    return on != nullptr && *on;
}

bool PREFS_FacesOnlyWhileMoving() {
    const qenDisplayPrefsGroup* prefs = PREFS_GetDisplayGroup();
    return prefs != nullptr && prefs->FacesOnlyWhileMoving();
}

int16_t PREFS_DisplayModeForType(int16_t type) {
    const qenDisplayPrefsGroup* prefs = PREFS_GetDisplayGroup();
    const int16_t q = prefs != nullptr ? prefs->GetModeForType(type) : 2;
    return q >= 0 && q <= 5 ? q : 2;
}
