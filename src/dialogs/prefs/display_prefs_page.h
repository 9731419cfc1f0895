// The Display page of the Preferences dialog: per curves, surfaces and solids the display
// quality, isolines, silhouettes, edge colouring and transparency new entities get; and whether
// the frames of a moving view draw shaded solids by their faces alone.
#pragma once

#include <cstdint>

#include "dialogs/prefs/prefs_dlg.h"
#include "prefs/display_prefs_group.h"

class qenCheckBtnControl;
class qenDropDownControl;
class qenSliderControl;

class qenDisplayPrefsPage : public qenPrefsCtlPage {
public:
    static constexpr int32_t kResolution = 800;
    static constexpr int32_t kKindList = 801;
    static constexpr int32_t kIsoULabel = 802;
    static constexpr int32_t kIsoU = 803;
    static constexpr int32_t kIsoVLabel = 804;
    static constexpr int32_t kIsoV = 805;
    static constexpr int32_t kSilhouetteLabel = 806;
    static constexpr int32_t kSilhouette = 807;
    static constexpr int32_t kEdgeModeLabel = 808;
    static constexpr int32_t kEdgeMode = 809;
    static constexpr int32_t kEdgeColourButton = 810;
    static constexpr int32_t kEdgeColourName = 811;
    static constexpr int32_t kTransparent = 812;
    static constexpr int32_t kTransparencyText = 813;
    static constexpr int32_t kTransparency = 814;
    // The kind list's label has an id of its own.
    static constexpr int32_t kKindLabel = 815;
    static constexpr int32_t kFacesOnlyWhileMoving = 816;
    static constexpr const char* kLastKindKey = "LastObjType";

    qenDisplayPrefsPage(qenDialog* dialog, qenDisplayPrefsGroup* group);
    void Activate(int16_t show, int16_t focus) override;
    void HandleItem(int32_t id, qenEvent* event) override;
    void SaveSettings() override;
    void Revert() override;
    void SetDefaults();
    void DrawSwatches();

    int CurrentKind() const { return kind_; }
    const DisplayKindPrefs& Working(int kind) const { return working_[kind]; }
    Rect16 SwatchRect() const;

private:
    void Refresh();
    void SwatchRefresh();
    void ShowRules();
    void EdgeRules();
    void TakeControls(int kind);
    RGB8 SwatchColour() const;
    void ListStep(bool applyRules);

    qenDisplayPrefsGroup* display_;
    int kind_ = 0;
    DisplayKindPrefs working_[qenDisplayPrefsGroup::kKinds];
    int32_t transparency_ = 0;
    bool facesOnlyWhileMoving_ = false;
    qenDropDownControl* kindList_ = nullptr;
    qenDropDownControl* resolutionList_ = nullptr;
    qenDropDownControl* silhouetteList_ = nullptr;
    qenDropDownControl* edgeModeList_ = nullptr;
    qenCheckBtnControl* transparentBox_ = nullptr;
    qenCheckBtnControl* facesOnlyBox_ = nullptr;
    qenSliderControl* slider_ = nullptr;
};
