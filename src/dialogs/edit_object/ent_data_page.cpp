// The object data page: collects the name, display quality, layer, pen and switches of every
// selected entity (and the section options of section planes), shows the common values, and at
// Apply writes only the values the user changed, entity by entity with an undo record each.
#include "dialogs/edit_object/ent_data_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/document_units.h"
#include "base/istring.h"
#include "base/named_color_table.h"
#include "base/text_utils.h"
#include "dialogs/dimension_names.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "dialogs/explorer/explorer_refresh.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "document/selection/select_set.h"
#include "drafting/drawing_views.h"
#include "drafting/line_pattern_table.h"
#include "entities/group_class.h"
#include "entities/surf_class.h"
#include "input/draft_asst.h"
#include "menus/pen_weights.h"
#include "shell/app_context.h"
#include "shell/win2d.h"
#include "shell/window_table.h"
#include "toolkit/check_controls.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_event.h"
#include "views/view_class.h"

namespace {

constexpr uint32_t kViewScaledBit = 0x80000000u;
constexpr uint32_t kGeneratedBit = 0x08000000u;
constexpr int16_t kQualityBytes[5] = {4, 5, 3, 2, 1};
constexpr uint8_t kArrowStyles[8] = {4, 1, 2, 3, 5, 6, 7, 8};

bool SameColour(const RGB8& a, const RGB8& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

bool IsSectionPlane(EntData* e) { return e->IsType(QEN_SURFACE) && e->IsSubType(10); }

bool HasPen(EntData* e) { return e->GetCategory() == ENT_CATEGORY_CURVE || e->IsType(QEN_POLYGON); }

bool HasViewPen(EntData* e) {
    const int16_t t = e->IsType(0);
    const bool kind = HasPen(e) || t == QEN_TEXT || t == 6 || t == QEN_DIMENSION ||
                      t == QEN_DRAWINGVIEW || t == QEN_HATCH;
    return kind && e->Header.drawingViewId != 0;
}

int16_t ArrowItemOf(const dsLineFont& pen, bool start) {
    return qenEntDataEditPage::ArrowItem(start ? pen.GetArrowStart() : pen.GetArrowEnd(),
                                         start ? pen.GetArrowStartFlag() : pen.GetArrowEndFlag());
}

int16_t Selected(qenDropDownControl* list) {
    int16_t index = -1;
    if (!list || !list->GetSelectedIndex(&index, nullptr, 0))
        return -1;
    return index;
}

// Checked 1, unchecked 0, indeterminate -1.
int16_t BoxState(qenCheckBtnControl* box) {
    if (!box || box->IsIndeterminate())
        return -1;
    return box->IsChecked() ? 1 : 0;
}

}  // namespace

// ---- the tables of the drop-downs ---------------------------------------------------------------

int16_t qenEntDataEditPage::QualityItem(int16_t quality) {
    for (int16_t i = 0; i < 5; ++i)
        if (kQualityBytes[i] == quality)
            return i;
    return 0;
}

int16_t qenEntDataEditPage::QualityOfItem(int16_t item) {
    return item >= 0 && item < 5 ? kQualityBytes[item] : -1;
}

int16_t qenEntDataEditPage::ArrowItem(uint8_t style, int16_t flag) {
    if (!flag)
        return 0;
    for (int16_t i = 1; i < 8; ++i)
        if (kArrowStyles[i] == style)
            return i;
    return 0;
}

uint8_t qenEntDataEditPage::ArrowStyleOfItem(int16_t item) {
    return item >= 0 && item < 8 ? kArrowStyles[item] : 4;
}

std::string qenEntDataEditPage::CutName(const std::string& name) {
    if (name.size() <= kNameLength)
        return name;
    size_t end = kNameLength;
    // Back to the first byte of the character the cut falls in.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    return name.substr(0, end);
}

// ---- construction -------------------------------------------------------------------------------

qenEntDataEditPage::qenEntDataEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags)
    : qenEntEditCtlPage(palette, kKindId, title, flags) {
    qenDialog* dialog = GetDialog();
    if (!dialog)
        return;
    auto put = [this, dialog](qenControl* control) {
        dialog->AddControl(control);
        AddControl(control, 0);
        return control;
    };
    auto label = [&](int32_t id, const char* text, Rect16 r) {
        put(new qenTextControl(dialog, id, 0, text, r));
    };
    auto drop = [&](int32_t id, Rect16 r) {
        auto* list = new qenDropDownControl(dialog, id, 0x10000000u, r, nullptr, 0, 0);
        list->SetListOption(kListKeepsData);
        return static_cast<qenDropDownControl*>(put(list));
    };
    auto box = [&](int32_t id, const char* text, Rect16 r) {
        put(new qenCheckBtnControl(dialog, id, 0x10000001u, text, r));
    };
    label(-1, IStringRef(2128).Text(), {4, 4, 61, 17});
    put(new qenEditControl(dialog, kName, 0x10000000u, "", {67, 1, 195, 24}));
    label(-1, IStringRef(2111).Text(), {4, 29, 61, 42});
    qenDropDownControl* quality = drop(kQuality, {67, 25, 195, 210});
    for (uint32_t text = 2106; text <= 2110; ++text)
        quality->AddItem(IStringRef(text).Text(), 0);
    label(-1, IStringRef(2336).Text(), {4, 50, 61, 63});
    drop(kColour, {67, 46, 195, 209});
    label(-1, IStringRef(2337).Text(), {4, 71, 61, 84});
    qenDropDownControl* points = drop(kPoints, {67, 68, 195, 210});
    points->AddItem(IStringRef(2338).Text(), 0);
    points->AddItem(IStringRef(2339).Text(), 1);
    label(-1, IStringRef(2112).Text(), {4, 92, 61, 105});
    drop(kLayer, {67, 89, 195, 215});
    label(kPatternLabel, IStringRef(2340).Text(), {4, 113, 61, 126});
    qenDropDownControl* pattern = drop(kPattern, {67, 110, 195, 194});
    for (int32_t i = 0; i < LinePattern_GetCount(); ++i) {
        char name[32] = {}, sample[20] = {};
        if (!LinePattern_GetName(i, name, sample))
            break;
        const std::string item = std::string(name) + " " + sample;
        pattern->AddItem(item.c_str(), i);
    }
    label(kWeightLabel, IStringRef(2341).Text(), {4, 134, 61, 147});
    drop(kWeight, {67, 131, 195, 213});
    label(kArrowStartLabel, IStringRef(2342).Text(), {2, 155, 61, 168});
    qenDropDownControl* start = drop(kArrowStart, {67, 152, 195, 247});
    label(kArrowEndLabel, IStringRef(2343).Text(), {4, 176, 61, 189});
    qenDropDownControl* end = drop(kArrowEnd, {67, 173, 195, 249});
    for (uint32_t text = 2344; text <= 2351; ++text) {
        start->AddItem(IStringRef(text).Text(), 0);
        end->AddItem(IStringRef(text).Text(), 0);
    }
    box(kLocked, IStringRef(2352).Text(), {19, 199, 91, 212});
    box(kViewScaled, IStringRef(2353).Text(), {95, 199, 195, 212});
    label(kSectionModeLabel, IStringRef(1009).Text(), {4, 115, 61, 128});
    qenDropDownControl* mode = drop(kSectionMode, {67, 111, 195, 305});
    mode->AddItem(IStringRef(5771).Text(), 0);
    mode->AddItem(IStringRef(5772).Text(), 1);
    for (const char* scale : {"1", "15", "30", "50"})
        mode->AddItem(scale, 0);
    label(kSectionColourLabel, "Section Colour", {4, 137, 61, 150});
    drop(kSectionColour, {67, 133, 195, 327});
    box(kClip, "Use as Clip Plane", {67, 155, 195, 168});
    box(kSelectedOnly, "Selected Only", {67, 177, 195, 190});
    FillLayers();
}

qenDropDownControl* qenEntDataEditPage::Drop(int32_t id) const {
    return dynamic_cast<qenDropDownControl*>(FindControl(id));
}

qenCheckBtnControl* qenEntDataEditPage::Box(int32_t id) const {
    return dynamic_cast<qenCheckBtnControl*>(FindControl(id));
}

// ---- the lists ----------------------------------------------------------------------------------

void qenEntDataEditPage::FillLayers() {
    qenDropDownControl* list = Drop(kLayer);
    const LayerClass* layers = DocLayers();
    if (!list || !layers)
        return;
    int32_t chosen = -1;
    const int16_t index = Selected(list);
    if (index >= 0)
        list->GetItemData(index, &chosen);
    list->ResetContent();
    for (uint16_t n = layers->GetFirstLayer(LAYER_KIND_DRAWING, 1, -1); n != LAYER_NONE;
         n = layers->GetNextLayer(n, LAYER_KIND_DRAWING, 1, -1)) {
        int depth = 0;
        for (int32_t up = layers->GetParentLayer(n); up > 0 && depth < 64;
             up = layers->GetParentLayer(static_cast<uint16_t>(up)))
            ++depth;
        char name[256] = {};
        layers->GetLayerName(n, name, sizeof name);
        const std::string text = std::string(static_cast<size_t>(3 * depth), ' ') + name;
        list->AddItem(text.c_str(), n);
    }
    int16_t found = -1;
    if (chosen < 0 || !list->FindByData(chosen, &found, -1))
        list->SetSelection(-1);
    else
        list->SetSelection(found);
}

void qenEntDataEditPage::StartColours(std::vector<Colour>* list) {
    list->clear();
    for (int32_t i = 0; i < NamedColorTable::kBasicColors; ++i)
        list->push_back({gNamedColorTable ? gNamedColorTable->GetColor(i) : RGB8{}, i});
}

void qenEntDataEditPage::AddColour(std::vector<Colour>* list, const RGB8& colour) {
    for (const Colour& c : *list)
        if (SameColour(c.colour, colour))
            return;
    list->push_back({colour, -1});
}

void qenEntDataEditPage::AddWeight(float weight, int16_t decimals) {
    if (weight > -1e-6f && weight < 1.0f)
        return;
    for (const Weight& w : weights_) {
        if (weight < 0 && w.weight < 0 && std::fabs(w.weight - weight) < 1e-6f)
            return;
        if (weight >= 1 && w.weight >= 1 && std::floor(w.weight) == std::floor(weight))
            return;
    }
    weights_.push_back({decimals, weight});
}

void qenEntDataEditPage::FillColours(qenDropDownControl* list, const std::vector<Colour>& colours,
                                     int16_t fixed) {
    if (!list)
        return;
    list->ResetContent();
    if (fixed) {
        list->AddItem("None", 0);
        list->AddItem("Object Colour", 0);
        list->AddItem("Plane Colour", 0);
    }
    for (const Colour& c : colours) {
        const std::string name =
            gNamedColorTable ? gNamedColorTable->GetColorName(c.colour, 0)
                             : std::to_string(c.colour.red) + "," + std::to_string(c.colour.green) +
                                   "," + std::to_string(c.colour.blue);
        list->AddItem(name.c_str(), 0);
    }
    list->AddItem(IStringRef(2355).Text(), 0);
}

// ---- the protocol -------------------------------------------------------------------------------

void qenEntDataEditPage::Reset() {
    qenEntEditCtlPage::Reset();
    FillLayers();
    penPresent_ = viewPenPresent_ = 0;
    nameFlag_ = qualityFlag_ = pointsFlag_ = patternFlag_ = 0;
    arrowStartFlag_ = arrowEndFlag_ = colourFlag_ = weightFlag_ = layerFlag_ = 0;
    lockedFlag_ = viewScaledFlag_ = 0;
    locked_ = viewScaled_ = 0;
}

int16_t qenEntDataEditPage::Accept(EntData* e) {
    if (!e)
        return 0;
    const RGB8 colour = e->Header.lineStyle.GetColor();
    char nameBuffer[256] = {};
    e->GetNameAlias(nameBuffer, sizeof nameBuffer);
    const std::string name = CutName(e->Name ? nameBuffer : "");
    const int16_t points = (e->Header.displayFlags & 1) ? 1 : 0;
    SurfClass* plane = IsSectionPlane(e) ? dynamic_cast<SurfClass*>(e) : nullptr;
    if (ListedCount() == 0) {
        section_ = plane ? 1 : 0;
        sectionModeFlag_ = clipFlag_ = selectedOnlyFlag_ = sectionColourFlag_ = 0;
        sectionColourLoaded_ = sectionColourCurrent_ = -1;
        StartColours(&sectionColours_);
        if (plane) {
            sectionMode_ = plane->sizeMode;
            clip_ = plane->clipping ? 1 : 0;
            selectedOnly_ = plane->capHighlightedOnly ? 1 : 0;
            sectionColourMode_ = plane->capColorMode;
            sectionColour_ = plane->capColor;
            if (sectionColourMode_ > 2) {
                AddColour(&sectionColours_, sectionColour_);
                for (size_t i = 0; i < sectionColours_.size(); ++i)
                    if (SameColour(sectionColours_[i].colour, sectionColour_))
                        sectionColourLoaded_ = static_cast<int16_t>(i + 3);
            }
        }
        name_ = name;
        quality_ = e->Header.displayQuality;
        points_ = points;
        colour_ = colour;
        layer_ = e->GetLayer();
        locked_ = e->Header.locked ? 1 : 0;
        StartColours(&colours_);
    } else {
        if (!nameFlag_ && !StrEqualNoCase(name_.c_str(), name.c_str(), -1))
            nameFlag_ = 1;
        qualityFlag_ |= quality_ != e->Header.displayQuality;
        pointsFlag_ |= points_ != points;
        colourFlag_ |= !SameColour(colour_, colour);
        layerFlag_ |= layer_ != e->GetLayer();
        lockedFlag_ |= locked_ != (e->Header.locked ? 1 : 0);
        if (section_ && plane) {
            sectionModeFlag_ |= sectionMode_ != plane->sizeMode;
            clipFlag_ |= clip_ != (plane->clipping ? 1 : 0);
            selectedOnlyFlag_ |= selectedOnly_ != (plane->capHighlightedOnly ? 1 : 0);
            sectionColourFlag_ |= !SameColour(sectionColour_, plane->capColor) ||
                                  sectionColourMode_ != plane->capColorMode;
        } else if (section_) {
            section_ = 0;
            sectionModeFlag_ = clipFlag_ = selectedOnlyFlag_ = sectionColourFlag_ = 1;
        }
    }
    if (HasViewPen(e)) {
        const int16_t bit = e->TestFlags(kViewScaledBit, true) ? 1 : 0;
        if (!viewPenPresent_) {
            viewPenPresent_ = 1;
            viewScaled_ = bit;
        } else {
            viewScaledFlag_ |= viewScaled_ != bit;
        }
    }
    if (HasPen(e)) {
        const dsLineFont& pen = e->Header.lineStyle;
        if (!penPresent_) {
            penPresent_ = 1;
            pattern_ = pen.GetPattern();
            arrowStart_ = ArrowItemOf(pen, true);
            arrowEnd_ = ArrowItemOf(pen, false);
            weight_ = pen.GetWeight();
            weights_.clear();
            for (int16_t id = 1; id <= PEN_MAX_WTS; ++id)
                if (PEN_GetWeightName(id, nullptr, 0))
                    AddWeight(-PEN_GetWeightValue(id), 3);
            for (float px : {1.0f, 2.0f, 3.0f, 4.0f})
                AddWeight(px, 3);
        } else {
            patternFlag_ |= pattern_ != pen.GetPattern();
            arrowStartFlag_ |= arrowStart_ != ArrowItemOf(pen, true);
            arrowEndFlag_ |= arrowEnd_ != ArrowItemOf(pen, false);
            weightFlag_ |= std::fabs(weight_ - pen.GetWeight()) >= 1e-4f;
        }
        AddWeight(pen.GetWeight(), 6);
    }
    AddColour(&colours_, colour);
    if (section_ && plane)
        AddColour(&sectionColours_, plane->capColor);
    List(e);
    lastDrawingViewBit_ = e->TestFlags(kGeneratedBit, true) ? 1 : 0;
    return 1;
}

int16_t qenEntDataEditPage::Load() {
    const int16_t base = qenEntEditCtlPage::Load();
    if (!base)
        return base;
    qenDialog* dialog = GetDialog();
    if (!dialog)
        return base;
    if (nameFlag_)
        name_.clear();
    dialog->SetItemText(kName, name_.c_str());
    if (auto* q = Drop(kQuality)) {
        q->SetSelection(qualityFlag_ ? -1 : QualityItem(quality_));
        if (qualityFlag_)
            quality_ = 255;
    }
    if (auto* p = Drop(kPoints)) {
        p->SetSelection(pointsFlag_ ? -1 : points_);
        if (pointsFlag_)
            points_ = 99;
    }
    // Weights: absolute widths (stored negative) first, thinnest first, then pixel widths.
    std::sort(weights_.begin(), weights_.end(), [](const Weight& a, const Weight& b) {
        const bool aAbs = a.weight < 0, bAbs = b.weight < 0;
        if (aAbs != bAbs)
            return aAbs;
        return aAbs ? a.weight > b.weight : a.weight < b.weight;
    });
    if (auto* w = Drop(kWeight)) {
        w->ResetContent();
        int16_t chosen = -1;
        for (size_t i = 0; i < weights_.size(); ++i) {
            const Weight& item = weights_[i];
            char text[64];
            if (item.weight < 0) {
                const bool metric = IsMetricUnit(-1) != 0;
                const double inches = -item.weight;
                char number[32];
                FormatNumber(metric ? inches * 25.4 : inches, number, sizeof number, 1,
                             item.decimals);
                std::snprintf(text, sizeof text, "%s%s", number, metric ? "mm" : "\"");
            } else {
                std::snprintf(text, sizeof text, "%ld %s", static_cast<long>(item.weight),
                              IStringRef(2354).Text());
            }
            w->AddItem(text, 0);
            const bool same = item.weight < 0 ? std::fabs(item.weight - weight_) < 1e-6f
                                              : weight_ >= 1 && std::floor(item.weight) ==
                                                                    std::floor(weight_);
            if (same && chosen < 0)
                chosen = static_cast<int16_t>(i);
        }
        if (weightFlag_) {
            chosen = -1;
            weight_ = 0;
        }
        w->SetSelection(chosen);
    }
    if (auto* p = Drop(kPattern)) {
        int16_t index = -1;
        if (!patternFlag_)
            p->FindByData(pattern_, &index, -1);
        p->SetSelection(index);
        if (patternFlag_)
            pattern_ = 99;
    }
    if (auto* a = Drop(kArrowStart)) {
        a->SetSelection(arrowStartFlag_ ? -1 : arrowStart_);
        if (arrowStartFlag_)
            arrowStart_ = 99;
    }
    if (auto* a = Drop(kArrowEnd)) {
        a->SetSelection(arrowEndFlag_ ? -1 : arrowEnd_);
        if (arrowEndFlag_)
            arrowEnd_ = 99;
    }
    if (auto* l = Drop(kLayer)) {
        int16_t index = -1;
        if (!layerFlag_)
            l->FindByData(layer_, &index, -1);
        l->SetSelection(index);
        if (layerFlag_ || index < 0)
            layer_ = -1;
    }
    if (auto* m = Drop(kSectionMode)) {
        m->SetSelection(sectionModeFlag_ || !section_ ? -1 : static_cast<int16_t>(sectionMode_));
        if (sectionModeFlag_)
            sectionMode_ = 65535;
    }
    FillColours(Drop(kColour), colours_, 0);
    colourLoaded_ = -1;
    if (!colourFlag_)
        for (size_t i = 0; i < colours_.size(); ++i)
            if (SameColour(colours_[i].colour, colour_)) {
                colourLoaded_ = static_cast<int16_t>(i);
                break;
            }
    colourCurrent_ = colourLoaded_;
    if (auto* c = Drop(kColour))
        c->SetSelection(colourLoaded_);
    FillColours(Drop(kSectionColour), sectionColours_, 1);
    int16_t sectionIndex = -1;
    if (section_ && !sectionColourFlag_) {
        sectionIndex = sectionColourMode_ < 3 ? static_cast<int16_t>(sectionColourMode_)
                                              : sectionColourLoaded_;
    }
    sectionColourLoaded_ = sectionColourCurrent_ = sectionIndex;
    if (auto* c = Drop(kSectionColour))
        c->SetSelection(sectionIndex);
    if (auto* b = Box(kLocked)) {
        b->SetCheck(lockedFlag_ ? -1 : locked_);
        if (lockedFlag_)
            locked_ = -1;
    }
    const int16_t penEnabled = lastDrawingViewBit_ ? 0 : 1;
    for (int32_t id : {int32_t(kPattern), int32_t(kWeight), int32_t(kColour),
                       int32_t(kPatternLabel), int32_t(kWeightLabel)})
        dialog->EnableItem(id, penEnabled);
    if (auto* b = Box(kViewScaled)) {
        b->SetCheck(viewScaledFlag_ ? -1 : viewScaled_);
        if (viewScaledFlag_)
            viewScaled_ = -1;
    }
    if (auto* b = Box(kClip)) {
        b->SetCheck(clipFlag_ ? -1 : clip_);
        if (clipFlag_)
            clip_ = -1;
        dialog->EnableItem(kSectionColour, b->IsChecked() && !b->IsIndeterminate() ? 1 : 0);
    }
    if (auto* b = Box(kSelectedOnly)) {
        b->SetCheck(selectedOnlyFlag_ ? -1 : selectedOnly_);
        if (selectedOnlyFlag_)
            selectedOnly_ = 1;
    }
    return base;
}

void qenEntDataEditPage::ShowPen(int16_t show) {
    for (int32_t id : {int32_t(kPattern), int32_t(kWeight), int32_t(kArrowStart),
                       int32_t(kArrowEnd), int32_t(kPatternLabel), int32_t(kWeightLabel),
                       int32_t(kArrowStartLabel), int32_t(kArrowEndLabel)})
        if (qenControl* c = FindControl(id))
            c->Show(show);
}

void qenEntDataEditPage::ShowSection(int16_t show) {
    for (int32_t id : {int32_t(kSectionMode), int32_t(kSectionColour), int32_t(kSectionModeLabel),
                       int32_t(kSectionColourLabel), int32_t(kClip)})
        if (qenControl* c = FindControl(id))
            c->Show(show);
}

void qenEntDataEditPage::Activate(int16_t show, int16_t focus) {
    qenEntEditCtlPage::Activate(show, focus);
    if (!show)
        return;
    // The section controls lie over the pen controls: one group shows at a time.
    if (!penPresent_ || section_)
        ShowPen(0);
    if (!viewPenPresent_)
        if (qenControl* c = FindControl(kViewScaled))
            c->Show(0);
    if (!section_)
        ShowSection(0);
    if (GetDialog())
        if (auto* b = Box(kClip))
            GetDialog()->EnableItem(kSectionColour, b->IsChecked() && !b->IsIndeterminate());
    if (qenControl* c = FindControl(kSelectedOnly))
        c->Show(0);
}

void qenEntDataEditPage::Refresh() { FillLayers(); }

bool qenEntDataEditPage::ChooseColour(std::vector<Colour>* list, RGB8* colour, int16_t fixed,
                                      int16_t* index) {
    RGB8 chosen = *colour;
    const intptr_t owner = GetDialog() ? reinterpret_cast<intptr_t>(GetDialog()->GetSysObj()) : 0;
    if (!W2D_ChooseColor(-1, &chosen, owner))
        return false;
    *colour = chosen;
    AddColour(list, chosen);
    for (size_t i = 0; i < list->size(); ++i)
        if (SameColour((*list)[i].colour, chosen))
            *index = static_cast<int16_t>(i + (fixed ? 3 : 0));
    return true;
}

void qenEntDataEditPage::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    if (id == kColour && event->reason == kEvSelChange) {
        qenDropDownControl* list = Drop(kColour);
        const int16_t index = Selected(list);
        if (index >= 0 && index == static_cast<int16_t>(colours_.size())) {
            int16_t chosen = colourCurrent_;
            if (ChooseColour(&colours_, &colour_, 0, &chosen)) {
                colourCurrent_ = chosen;
                colourFlag_ = 0;
                colourLoaded_ = -2;  // a chosen colour always counts as changed
                FillColours(list, colours_, 0);
            }
            list->SetSelection(colourCurrent_);
        } else if (index >= 0) {
            colour_ = colours_[static_cast<size_t>(index)].colour;
            colourCurrent_ = index;
            colourFlag_ = 0;
        }
        event->handled = 1;
    } else if (id == kSectionColour && event->reason == kEvSelChange) {
        qenDropDownControl* list = Drop(kSectionColour);
        const int16_t index = Selected(list);
        if (index >= 0 && index == static_cast<int16_t>(sectionColours_.size() + 3)) {
            int16_t chosen = sectionColourCurrent_;
            if (ChooseColour(&sectionColours_, &sectionColour_, 1, &chosen)) {
                sectionColourCurrent_ = chosen;
                sectionColourFlag_ = 0;
                sectionColourLoaded_ = -2;
                FillColours(list, sectionColours_, 1);
            }
            list->SetSelection(sectionColourCurrent_);
        } else if (index >= 0) {
            sectionColourCurrent_ = index;
            if (index >= 3) {
                sectionColour_ = sectionColours_[static_cast<size_t>(index - 3)].colour;
                sectionColourFlag_ = 0;
            }
        }
        event->handled = 1;
    } else if (id == kSectionMode && event->reason == kEvSelChange) {
        event->handled = 1;
    } else if (id == kClip && event->reason == kEvCheckClicked) {
        qenCheckBtnControl* box = Box(kClip);
        if (box && box->IsIndeterminate())
            box->SetCheck(0);
        const int16_t on = box && box->IsChecked() ? 1 : 0;
        if (GetDialog())
            GetDialog()->EnableItem(kSectionColour, on);
        if (qenDropDownControl* mode = Drop(kSectionMode)) {
            const int16_t item = Selected(mode);
            if (on && item == 0)
                mode->SetSelection(1);
            else if (!on && item == 1)
                mode->SetSelection(0);
            else if (item < 0)
                mode->SetSelection(on ? 1 : 0);
        }
        event->handled = 1;
    } else if ((id == kLocked || id == kViewScaled || id == kSelectedOnly) &&
               event->reason == kEvCheckClicked) {
        qenCheckBtnControl* box = Box(id);
        if (box && box->IsIndeterminate())
            box->SetCheck(0);
        event->handled = 1;
    }
}

void qenEntDataEditPage::Apply() {
    qenDialog* dialog = GetDialog();
    if (!dialog)
        return;
    // Reading: each flag set to 1 (unchanged) and cleared by a change.
    int16_t nameSame = 1, qualitySame = 1, pointsSame = 1, weightSame = 1, patternSame = 1;
    int16_t startSame = 1, endSame = 1, layerSame = 1, modeSame = 1, colourSame = 1;
    int16_t sectionColourSame = 1, lockedSame = 1, viewScaledSame = 1, clipSame = 1;
    int16_t selectedOnlySame = 1;
    char typed[256] = {};
    dialog->GetItemText(kName, typed, sizeof typed);
    std::string newName = CutName(typed);
    if (!newName.empty() && !StrEqualNoCase(newName.c_str(), name_.c_str(), -1))
        nameSame = 0;
    int16_t quality = quality_;
    if (int16_t item = Selected(Drop(kQuality)); item >= 0) {
        quality = QualityOfItem(item);
        qualitySame = quality == quality_;
    }
    int16_t points = points_;
    if (int16_t item = Selected(Drop(kPoints)); item >= 0) {
        points = item;
        pointsSame = points == points_;
    }
    float weight = weight_;
    int16_t pattern = pattern_, start = arrowStart_, end = arrowEnd_;
    if (penPresent_) {
        if (int16_t item = Selected(Drop(kWeight));
            item >= 0 && item < static_cast<int16_t>(weights_.size())) {
            weight = weights_[static_cast<size_t>(item)].weight;
            weightSame = std::fabs(weight - weight_) < 1e-4f;
        }
        if (int16_t item = Selected(Drop(kPattern)); item >= 0) {
            int32_t data = 0;
            Drop(kPattern)->GetItemData(item, &data);
            pattern = static_cast<int16_t>(data);
            patternSame = pattern == pattern_;
        }
        if (int16_t item = Selected(Drop(kArrowStart)); item >= 0) {
            start = item;
            startSame = start == arrowStart_;
        }
        if (int16_t item = Selected(Drop(kArrowEnd)); item >= 0) {
            end = item;
            endSame = end == arrowEnd_;
        }
    }
    int16_t layer = layer_;
    if (int16_t item = Selected(Drop(kLayer)); item >= 0) {
        int32_t data = 0;
        Drop(kLayer)->GetItemData(item, &data);
        layer = static_cast<int16_t>(data);
        layerSame = layer == layer_;
    }
    int32_t mode = sectionMode_;
    if (int16_t item = Selected(Drop(kSectionMode)); item >= 0) {
        mode = item;
        modeSame = mode == sectionMode_;
    }
    RGB8 colour = colour_;
    if (int16_t item = Selected(Drop(kColour));
        colourLoaded_ == -2 || (item >= 0 && item != colourLoaded_)) {
        if (item >= 0 && item < static_cast<int16_t>(colours_.size()))
            colour = colours_[static_cast<size_t>(item)].colour;
        colourSame = 0;
    }
    RGB8 sectionColour = sectionColour_;
    if (int16_t item = Selected(Drop(kSectionColour));
        sectionColourLoaded_ == -2 || (item >= 0 && item != sectionColourLoaded_)) {
        sectionColourSame = 0;
        if (item >= 3 && item - 3 < static_cast<int16_t>(sectionColours_.size()))
            sectionColour = sectionColours_[static_cast<size_t>(item - 3)].colour;
    }
    const int16_t sectionColourIndex = Selected(Drop(kSectionColour));
    const int16_t locked = BoxState(Box(kLocked));
    if (locked >= 0)
        lockedSame = locked == locked_;
    int16_t viewScaled = -1;
    if (viewPenPresent_) {
        viewScaled = BoxState(Box(kViewScaled));
        if (viewScaled >= 0)
            viewScaledSame = viewScaled == viewScaled_;
    }
    const int16_t clip = BoxState(Box(kClip));
    if (clip >= 0)
        clipSame = clip == clip_;
    const int16_t selectedOnly = BoxState(Box(kSelectedOnly));
    if (selectedOnly >= 0)
        selectedOnlySame = selectedOnly == selectedOnly_;
    if (nameSame && qualitySame && pointsSame && weightSame && patternSame && startSame &&
        endSame && layerSame && modeSame && colourSame && sectionColourSame && lockedSame &&
        viewScaledSame && clipSame && selectedOnlySame)
        return;

    // Writing, entity by entity.
    const int16_t window = gAppContext ? gAppContext->activeWindow : -1;
    Select_RedrawBracket(1);
    for (EntData* e : LiveEntities()) {
        SelectDrawWindow(window, 0);
        e->Draw(4);
        // The header is recorded with its highlight cleared: an undo leaves the marks to the
        // selection.
        const uint8_t highlight = e->Header.highlight;
        e->SetHighlighted(0);
        e->UndoAction(UNDO_FLAGS, 0);
        e->SetHighlighted(highlight);
        bool regenerate = false, tessellate = false, extents = false;
        if (!nameSame) {
            RenameDimensionInEquations(e, newName.c_str(), 1);
            e->SetNameAlias(newName.c_str());
        }
        if (section_ && IsSectionPlane(e)) {
            if (auto* plane = dynamic_cast<SurfClass*>(e)) {
                plane->UndoAction(6, 0);
                if (!modeSame)
                    plane->SetSizeMode(static_cast<int16_t>(mode));
                if (!clipSame)
                    plane->clipping = static_cast<uint8_t>(clip);
                if (!selectedOnlySame)
                    plane->capHighlightedOnly = static_cast<uint8_t>(selectedOnly);
                if (!sectionColourSame || !colourSame)
                    plane->SetCapColorMode(sectionColourIndex < 0 ? plane->capColorMode
                                                                  : sectionColourIndex,
                                           &sectionColour);
            }
        }
        if (!qualitySame) {
            e->SetDisplayQuality(quality);
            tessellate = tessellate || e->IsType(QEN_POLYGON);
        }
        if (!pointsSame) {
            if (points)
                e->Header.displayFlags |= 1;
            else
                e->Header.displayFlags &= static_cast<uint8_t>(~1u);
            DraftAsst::BuildSnapPoints(e);
            extents = true;
        }
        if (HasPen(e)) {
            dsLineFont& pen = e->Header.lineStyle;
            if (!weightSame) {
                pen.SetWeight(weight);
                tessellate = true;
            }
            if (!patternSame)
                pen.SetPattern(static_cast<uint8_t>(pattern));
            if (!startSame) {
                const uint8_t style = ArrowStyleOfItem(start);
                pen.SetArrowStart(style);
                pen.SetArrowStartFlag(style != 4);
            }
            if (!endSame) {
                const uint8_t style = ArrowStyleOfItem(end);
                pen.SetArrowEnd(style);
                pen.SetArrowEndFlag(style != 4);
            }
        }
        if (!layerSame && e->GetLayer() != layer)
            e->SetLayer(layer, e);
        if (!colourSame) {
            if (e->IsType(QEN_GROUP))
                if (auto* group = dynamic_cast<GroupClass*>(e))
                    group->SaveMembersUndo();
            e->SetPen(colour);
        }
        if (!lockedSame)
            e->Header.locked = static_cast<uint8_t>(locked);
        if (!viewScaledSame && HasViewPen(e) &&
            (e->TestFlags(kViewScaledBit, true) ? 1 : 0) != viewScaled) {
            const double scale = GetDrawingViewScale(nullptr);
            if (viewScaled) {
                regenerate = e->ScaleLineWeight(1.0, scale) != 0;
                e->SetFlags(kViewScaledBit);
            } else {
                e->ClearFlags(kViewScaledBit);
                regenerate = e->ScaleLineWeight(scale, 1.0) != 0;
            }
        }
        if (regenerate) {
            LinkMgr::PropagateChange(1, e);
        } else {
            if (tessellate)
                e->Tessellate(1, 0, 0);
            if (extents)
                e->UpdateExtents(17);
        }
        if (e->IsDisplayable()) {
            SelectDrawWindow(window, 0);
            e->Draw(1);
        }
    }
    Select_RedrawBracket(2);
    if (!layerSame)
        DELayerMgr_Refresh(0);
    if (gCurrentView)
        ViewClass::DrawView(gCurrentView);
}
