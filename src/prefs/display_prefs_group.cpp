// The display preference group and its per-type getters.
#include "prefs/display_prefs_group.h"

#include "base/istring.h"

namespace {
constexpr int16_t kSolidType = 4;
}

qenDisplayPrefsGroup::qenDisplayPrefsGroup()
    : qenPrefsGroup(1, kId, [] {
          IStringRef text(3499);
          return text.HasText() ? std::string(text.Text()) : std::string();
      }(), "Brannock Solutions, Inc.", kSection) {
    solidResolution_ = AddNumber("Solid_Resolution", 2);
    solidIsoU_ = AddNumber("Solid_IsoU", 0);
    solidIsoV_ = AddNumber("Solid_IsoV", 0);
    solidSilhouette_ = AddNumber("Solid_Silhouette", 2);
    solidTransparent_ = AddBool("Solid_TransparentByDefault", false);
    Load();
}

int16_t qenDisplayPrefsGroup::GetModeForType(int16_t type) const {
    return type == kSolidType ? Number(solidResolution_) : 2;
}

int16_t qenDisplayPrefsGroup::GetResolutionForType(int16_t type) const {
    return type == kSolidType ? Number(solidIsoU_) : 0;
}

int16_t qenDisplayPrefsGroup::GetIsoForType(int16_t type) const {
    return type == kSolidType ? Number(solidIsoV_) : 0;
}

int16_t qenDisplayPrefsGroup::GetSilhouetteForType(int16_t type) const {
    return type == kSolidType ? Number(solidSilhouette_) : 2;
}

bool qenDisplayPrefsGroup::GetEdgeFlag(int16_t type) const {
    return type == kSolidType ? Flag(solidTransparent_) : false;
}

qenDisplayPrefsGroup* PREFS_GetDisplayGroup() {
    return gPrefsStore ? gPrefsStore->DisplayGroup() : nullptr;
}

int16_t PREFS_DisplayModeForType(int16_t type) {
    const qenDisplayPrefsGroup* prefs = PREFS_GetDisplayGroup();
    const int16_t q = prefs != nullptr ? prefs->GetModeForType(type) : 2;
    return q >= 0 && q <= 5 ? q : 2;
}
