// The display page of the Edit Object palette: transparency, isolines, silhouettes and the
// curvature, draft-angle and environment-map overlays of solids, kernel surfaces and meshes
// (groups through their members), with the settings dialogs of the three overlays at hand.
#pragma once

#include <cstdint>

#include "dialogs/edit_object/ent_edit_page.h"

class qenEvent;

class qenDisplayEditPage : public qenEntEditCtlPage {
public:
    static constexpr int32_t kKindId = 24;
    enum : int32_t {
        kIsoULabel = 900, kIsoU = 901, kIsoVLabel = 902, kIsoV = 903, kSilhouetteLabel = 904,
        kSilhouette = 905, kTransparent = 906, kCurvatureOn = 907, kDraftOn = 908,
        kEnvMapOn = 909, kCurvatureLevel = 910, kDraftLevel = 911, kEnvMapLevel = 912,
        kCurvatureSlider = 913, kDraftSlider = 914, kEnvMapSlider = 915, kEnvMapEdit = 916,
        kCurvatureEdit = 917, kDraftEdit = 918
    };
    qenDisplayEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenDisplayEditPage() override;
    void Activate(int16_t show, int16_t focus) override;
    int16_t Load() override;
    void Reset() override;
    void HandleItem(int32_t id, qenEvent* event) override;
    int16_t Accept(EntData* entity) override;
    void Apply() override;

    // One value the listed entities share: its value, and whether they differ (while
    // collecting) or the user left it alone (after Apply reads it).
    struct Field {
        int16_t value = 0;
        int16_t flag = 0;
        int16_t seen = 0;  // an entity carrying the value was collected
    };
    // One overlay: its switch (flag: the entities differ while collecting, the user clicked
    // the box after Load) and its level, taken from the first solid or surface listed.
    struct Overlay {
        int16_t on = 0;
        int16_t flag = 0;
        double level = 0.0;
    };

private:
    // What the members of a group hold, folded member by member.
    struct Summary {
        int32_t solids = 0, meshes = 0, surfaces = 0;
        Field isoU, isoV, silhouette, transparent;
    };
    static void Summarize(EntData* group, Summary* summary, int depth);
    void TakeBodyValues(EntData* entity);
    void TakeSummary(const Summary& summary);
    void ApplyToMember(EntData* member, int depth);
    void RunPlotSettings(int32_t button);
    void EditEnvironmentMap();

    Field isoU_, isoV_, silhouette_, transparent_;
    Overlay overlays_[3];  // curvature, draft angle, environment map
    int16_t hasSolids_ = 0, hasSurfaces_ = 0, hasMeshes_ = 0, hasGroups_ = 0;
    int16_t bodiesListed_ = 0;  // solids or surfaces listed directly, for the levels
};
