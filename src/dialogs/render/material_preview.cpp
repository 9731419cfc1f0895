// The material preview's shared parts: the shapes' keywords, the countdown's texts and ticks,
// the objects the render commands put into the preview, and the flag of a preview rendering.
#include "dialogs/render/material_preview.h"

#include <charconv>

#include "shell/ui_text.h"

namespace {

constexpr uint32_t kTextPreview = 2837;
// The preview shapes' texts and keywords, in the order the keyword is looked for.
struct ShapeText {
    uint32_t text;
    const char* keyword;
};
constexpr ShapeText kShapes[] = {{2844, "Cone"},   {2845, "Cube"},  {2846, "Cylinder"},
                                 {2848, "Sphere"}, {2849, "Torus"}, {5261, "Flat"}};

MaterialPreviewObjects gNoObjects;
MaterialPreviewObjects* gObjects = nullptr;

// One flag of every dialog: a preview renders (a second call returns at once).
bool gRendering = false;

}  // namespace

// ---- shared ---------------------------------------------------------------------------------

std::string MaterialDlg_PreviewShapeKeyword(const std::string& text) {
    for (const ShapeText& s : kShapes)
        if (text == Menu_Text(s.text))
            return s.keyword;
    return text;
}

std::string MaterialDlg_CountdownText(int32_t ticks) {
    const std::string label = Menu_Text(kTextPreview);
    if (ticks <= 0)
        return label;
    char number[32] = {};
    const auto end = std::to_chars(number, number + sizeof number - 1, ticks / 10.0, std::chars_format::fixed, 1);
    return label + " " + std::string(number, end.ptr);
}

MaterialPreviewObjects* MaterialDlg_InstallObjects(MaterialPreviewObjects* objects) {
    MaterialPreviewObjects* before = gObjects;
    gObjects = objects;
    return before;
}

MaterialPreviewObjects& MaterialDlg_Objects() { return gObjects ? *gObjects : gNoObjects; }

bool MaterialDlg_PreviewRendering() { return gRendering; }

MaterialPreviewRendering::MaterialPreviewRendering() { gRendering = true; }

MaterialPreviewRendering::~MaterialPreviewRendering() { gRendering = false; }

// ---- the countdown --------------------------------------------------------------------------

UpdateTimer::UpdateTimer(MaterialPreviewHost* owner) : qenTimer(nullptr, 0), owner_(owner) { oneShot = 1; }

void UpdateTimer::StartCountdown() {
    count_ = 10;
    if (owner_)
        owner_->ShowCountdown(10);
    SetActive(1);
}

void UpdateTimer::StopCountdown() {
    count_ = 0;
    if (owner_)
        owner_->ShowCountdown(0);
    Stop();
}

void UpdateTimer::Notify(int32_t code) {
    if (code != kTimerFired) {
        qenTimer::Notify(code);
        return;
    }
    Stop();
    if (--count_ > 0) {
        SetActive(1);
        if (owner_)
            owner_->ShowCountdown(count_);
        return;
    }
    StopCountdown();
    if (owner_)
        owner_->CountdownRanOut();
}
