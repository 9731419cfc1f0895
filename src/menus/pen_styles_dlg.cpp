// The Pen Style dialog.
#include "menus/pen_styles_dlg.h"

#include <cmath>
#include <cstring>
#include <string>

#include "base/document_units.h"
#include "base/named_color_table.h"
#include "document/entity_defaults.h"
#include "drafting/pen_style_table.h"
#include "menus/pen_value_dlgs.h"
#include "menus/pen_weights.h"
#include "shell/app_context.h"
#include "shell/ui_text.h"
#include "shell/window_table.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_event.h"

namespace {

constexpr uint32_t kTabStop = 0x10000000;

// Narrows plain ints to the 16-bit fields of Rect16; the casts are explicit because brace
// initialisation does not accept a narrowing int.
Rect16 R(int l, int t, int r, int b) {
    return Rect16{int16_t(l), int16_t(t), int16_t(r), int16_t(b)};
}

// Positions 0-7: physical widths (millimetres in a metric document, inches otherwise), stored
// negated in inches; 8-11: widths in pixels.
constexpr double kMillimetres[8] = {0.18, 0.25, 0.35, 0.5, 0.7, 1.0, 1.4, 2.0};
// These are returned by WeightAt as they stand, negated, which is why PositionOf can compare inch
// weights with ==.
constexpr float kInches[8] = {0.002f, 0.005f, 0.01f, 0.016f, 0.02f, 0.032f, 0.04f, 0.05f};

bool Metric() { return IsMetricUnit(kUnitCurrent) != 0; }

}  // namespace

// The sign tells the two kinds apart: below zero is a physical width in inches, above zero a pixel
// count. In a metric document position 3 gives -0.5 / 25.4, about -0.0197; in an inch document it
// gives -0.016. Positions 8 to 11 give 1 to 4 in both. A position outside the list gives 0.
float qenPenStylesDlgC::WeightAt(int16_t position, bool metric) {
    if (position < 0 || position >= kWeightPositions)
        return 0.0f;
    if (position >= 8)
        return static_cast<float>(position - 7);
    return metric ? -static_cast<float>(UnitsToInches(kMillimetres[position], kUnitMillimeters))
                  : -kInches[position];
}

int16_t qenPenStylesDlgC::PositionOf(float weight, bool metric) {
    for (int16_t p = 0; p < 8; ++p) {
        const float w = WeightAt(p, metric);
        // Metric widths pass through a unit conversion and a cast to float, so they are matched
        // within 0.0001 inch. The closest two, 0.18 and 0.25 mm, lie about 0.0028 inch apart, so
        // at most one position can match.
        if (metric ? std::fabs(w - weight) <= 0.0001f : w == weight)
            return p;
    }
    for (int16_t p = 8; p < kWeightPositions; ++p)
        if (WeightAt(p, metric) == weight)
            return p;
    return 8;
}

// Builds the controls first and calls Fill last, since Fill writes through the list and scale
// pointers set here. The pointers are kept beside AddControl so that Fill and Store need not look
// the controls up by id.
qenPenStylesDlgC::qenPenStylesDlgC(int16_t n)
    : qenDialog(kDialogId, Menu_Text(5075).c_str(), R(200, 71, 355, 353), kDlgModal, 0,
                "Pen Style"),
      number_(n) {
    LoadPlacement(0x10000000u, nullptr);
    AddControl(new qenGroupControl(this, 0, 0, Menu_Text(5076).c_str(), R(6, 4, 149, 46)));
    AddControl(new qenGroupControl(this, 0, 0, Menu_Text(5077).c_str(), R(6, 50, 149, 92)));
    AddControl(new qenGroupControl(this, 0, 0, Menu_Text(5078).c_str(), R(6, 96, 149, 138)));
    AddControl(new qenGroupControl(this, 0, 0, Menu_Text(5079).c_str(), R(6, 142, 149, 210)));
    AddControl(new qenEditControl(this, kName, kTabStop, "", R(12, 19, 143, 40)));
    colors_ = new qenDropDownControl(this, kColor, kTabStop, R(12, 65, 143, 265), nullptr, 0, 0);
    AddControl(colors_);
    weights_ = new qenDropDownControl(this, kWeight, kTabStop, R(12, 111, 143, 311), nullptr, 0, 0);
    AddControl(weights_);
    patterns_ = new qenDropDownControl(this, kPattern, kTabStop, R(12, 157, 143, 357), nullptr, 0, 0);
    AddControl(patterns_);
    AddControl(new qenTextControl(this, kScaleLabel, 0x2, Menu_Text(873).c_str(), R(12, 185, 70, 202)));
    scale_ = new qenFloatControl(this, kScale, kTabStop, 0.0, R(76, 182, 143, 203));
    AddControl(scale_);
    // Editing a style adds an Apply button at 216 to 239, which pushes the OK row down from 218 to
    // 246 and takes over flag 0x1 from OK.
    const int okTop = n > 0 ? 246 : 218;
    if (n > 0)
        AddControl(new qenPushBtnControl(this, kApply, 0x1 | kTabStop, Menu_Text(2159).c_str(),
                                         R(6, 216, 149, 239)));
    const Rect16 ok = R(6, okTop, 72, okTop + 23);
    AddControl(new qenPushBtnControl(this, kOk, (n > 0 ? 0 : 0x1) | kTabStop,
                                     Menu_Text(128).c_str(), ok));
    const int width = ok.right - ok.left;
    // Cancel repeats OK's size one gap of 11 further right: OK spans 6 to 72, so Cancel spans 83
    // to 149, flush with the frames above.
    AddControl(new qenPushBtnControl(this, kCancel, kTabStop, Menu_Text(129).c_str(),
                                     R(ok.left + width + 11, ok.top, ok.right + width + 11, ok.bottom)));
    Fill();
}

// The placement is saved however the dialog ended, cancelled or not.
qenPenStylesDlgC::~qenPenStylesDlgC() { SavePlacement(); }

// Fills the lists and sets neutral values first, then overwrites them from a style if there is
// one; each early return leaves the neutral values showing. Store reads list positions back as
// values, so the order of the entries matters.
void qenPenStylesDlgC::Fill() {
    // List position equals table slot; Store hands the position straight to GetColor.
    if (gNamedColorTable)
        for (int32_t slot = 0; slot < gNamedColorTable->Count(); ++slot)
            colors_->Add(gNamedColorTable->At(slot).name);
    colors_->SetSelection(0);
    for (int16_t id = 1; id <= 8; ++id) {
        char name[64] = {};
        // Ends at the first gap instead of skipping it: a skipped id would shift the later entries
        // away from position id - 1, which Store passes to WeightAt.
        if (!PEN_GetWeightName(id, name, sizeof name) || PEN_GetWeightValue(id) == 0.0f)
            break;
        weights_->Add(name);
    }
    weights_->SetSelection(0);
    // Eleven names, positions 0 to 10; the position itself is stored as the style's pattern
    // number.
    for (uint32_t text = 5080; text <= 5090; ++text)
        patterns_->Add(Menu_Text(text).c_str());
    patterns_->SetSelection(0);
    scale_->LoadValue(1.0);
    if (PenStyleTable::GetCount() == 0)
        return;
    const PenStyle* style = nullptr;
    // A new style starts from the style the default pen follows, if any. Its name is not copied,
    // so Store refuses until one is typed.
    if (number_ == 0) {
        const uint8_t followed = gEntityDefaults.pen.GetStyleIndex();
        if (followed == 0)
            return;
        style = PenStyleTable::GetStyle(followed);
    } else {
        // User styles are numbered from 1 behind the built-in ones: with 5 built in, user style 2
        // is table style 7.
        style = PenStyleTable::GetStyle(PenStyleTable::CountBuiltIn() + number_);
        if (style)
            SetItemText(kName, style->name.c_str());
    }
    if (!style)
        return;
    patterns_->SetSelection(style->pattern);
    scale_->LoadValue(style->scale);
    weights_->SetSelection(PositionOf(style->weight, Metric()));
    const int32_t slot = gNamedColorTable ? gNamedColorTable->FindByColor(style->color, 0, 0) : -1;
    colors_->SetSelection(static_cast<int16_t>(slot > 0 ? slot : 0));
}

// Checks every field before touching the table, so a refusal leaves the table unchanged.
int16_t qenPenStylesDlgC::Store() {
    char name[64] = {};
    GetItemText(kName, name, sizeof name);
    if (!name[0] || PenStyleTable::GetCount() == 0 || !colors_ || !weights_ || !patterns_ || !scale_)
        return 0;
    int16_t colour = -1, weight = -1, pattern = -1;
    if (!colors_->GetSelectedIndex(&colour, nullptr, 0) || colour < 0 ||
        !weights_->GetSelectedIndex(&weight, nullptr, 0) || weight < 0 ||
        !patterns_->GetSelectedIndex(&pattern, nullptr, 0) || pattern < 0)
        return 0;
    // A scale that is no positive number stores nothing: the dialog stays open.
    double scale = 0.0;
    if (!scale_->GetDouble(&scale) || !std::isfinite(scale) || scale <= 0.0)
        return 0;
    const RGB8 rgb = gNamedColorTable ? gNamedColorTable->GetColor(colour) : RGB8();
    // Uses the same unit test as Fill, so that a list position stands for the same width in both
    // directions.
    const float w = WeightAt(weight, Metric());
    if (number_ > 0) {
        // SetStyle takes the user number, while ReapplyToPens below takes the table number with
        // the built-in count added. Mixing them up would address another style.
        if (!PenStyleTable::SetStyle(number_, name, rgb, w, static_cast<uint8_t>(pattern),
                                     static_cast<float>(scale)))
            return 0;
        // Every pen that follows the style takes it again; no undo step.
        PenStyleTable::ReapplyToPens(static_cast<uint8_t>(number_ + PenStyleTable::CountBuiltIn()));
        if (gAppContext && gAppContext->activeWindow != -1)
            Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
        return 1;
    }
    return PenStyleTable::AddStyle(name, rgb, w, static_cast<uint8_t>(pattern),
                                   static_cast<float>(scale))
               ? 1
               : 0;
}

// OK ends the dialog only when Store succeeds; Apply stores and leaves it open whatever the
// outcome. Cancel takes nothing back, so a style already written by Apply stays changed.
void qenPenStylesDlgC::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    if (event->reason == kEvPushed && id == kOk) {
        if (Store())
            End(1);
        event->handled = 1;
        return;
    }
    if (event->reason == kEvPushed && id == kApply) {
        Store();
        event->handled = 1;
        return;
    }
    if (event->reason == kEvPushed && id == kCancel) {
        End(0);
        event->handled = 1;
        return;
    }
    qenDialog::HandleItem(id, event);
}
