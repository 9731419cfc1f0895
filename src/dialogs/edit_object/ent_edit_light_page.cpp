// The light page of the Edit Object palette: what it collects from the listed lights, which of
// its controls the kinds show, what Apply writes (limited to the values a light can hold), and
// the direction flip as an undo step of its own.
#include "dialogs/edit_object/ent_edit_light_page.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/istring.h"
#include "base/folder_search.h"
#include "base/qen_folder.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "document/ent_data.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "renderdata/light_class.h"
#include "shell/window_table.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"

namespace {

using P = qenLightEditPage;

constexpr uint32_t kTabStop = 0x10000000u;
// The bit of kTabStop plus the lowest bit. The page's check boxes use it because lights that
// disagree need an undecided state.
constexpr uint32_t kThreeStates = 0x10000001u;
constexpr int16_t kTexturesFolder = 12;
// Numbers closer than this count as equal in Apply, so a light that already has the value is not
// marked as changed.
constexpr double kSame = 1e-8;

// Registers the control with the dialog and then with the page. The page must have a dialog, which
// the constructor checks before its first call.
void Put(qenCtlPage* page, qenControl* c) {
    page->GetDialog()->AddControl(c);
    page->AddControl(c, 0);
}

// Null for a null entity and for anything that is not a light, so callers need a single test.
LightClass* AsLight(EntData* e) {
    return e && e->IsType(QEN_LIGHT) ? dynamic_cast<LightClass*>(e) : nullptr;
}

// The name after the last folder separator: drop-downs list bare names, lights keep paths.
std::string Leaf(const std::string& path) {
    // "maps/wood.png" gives "wood.png", a name without a separator comes back whole, and a path
    // ending in a separator gives an empty name.
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Changes the letters A to Z and leaves other bytes as they are, whatever the locale.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Compares the bare names without regard to ASCII case, so "maps/Wood.PNG" equals "wood.png". This
// lets a stored path match the bare name from the drop-down. Two empty names are equal.
bool SameFile(const std::string& a, const std::string& b) {
    const std::string x = Leaf(a), y = Leaf(b);
    if (x.size() != y.size())
        return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (Lower(x[i]) != Lower(y[i]))
            return false;
    return true;
}

// The full name of a textures-folder picture, as a light read from a file holds it; the bare
// name when the folder does not have it.
std::string TexturePath(const std::string& name) {
    if (name.empty())
        return name;
    FolderDesc desc;
    desc.folderId = kTexturesFolder;
    qenFolder folder(desc);
    std::string found;
    // A full name longer than a light can hold is passed over, and the name is returned as it
    // came.
    if (folder.GetFullName(Leaf(name), found) && found.size() <= LIGHT_FILE_CHARS)
        return found;
    return name;
}

// Null when the page has no such control or it is of another type; ListOf below follows the same
// rule.
qenCheckBtnControl* BoxOf(const qenCtlPage* page, int32_t id) {
    return dynamic_cast<qenCheckBtnControl*>(page->FindControl(id));
}
qenDropDownControl* ListOf(const qenCtlPage* page, int32_t id) {
    return dynamic_cast<qenDropDownControl*>(page->FindControl(id));
}

// A switch's display: mixed (-1) as the undecided state.
void ShowSwitch(const qenCtlPage* page, int32_t id, int16_t value) {
    if (qenCheckBtnControl* box = BoxOf(page, id)) {
        if (value < 0)
            box->SetIndeterminate();
        else
            box->SetCheck(value ? 1 : 0);
    }
}

// A later light's value against the page's: a difference marks the field.
void Differs(P::Field* f, int16_t value) {
    // The value stays that of the first light; Load turns a marked field into -1. Once set, the
    // mark is not taken back by later lights that agree.
    if (!f->flag && f->value != value)
        f->flag = 1;
}

std::string SelectedText(const qenCtlPage* page, int32_t id) {
    std::string text;
    if (qenDropDownControl* list = ListOf(page, id))
        list->GetSelectedText(&text);
    return text;
}

}  // namespace

qenLightEditPage::qenLightEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags)
    : qenEntEditCtlPage(palette, kKindId, title, flags) {
    qenDialog* dialog = GetDialog();
    if (!dialog)
        return;
    // Returns a copy, so the text does not depend on the temporary IStringRef. The copy lives
    // until the end of the statement, long enough for the control's constructor.
    const auto text = [](uint32_t id) { return std::string(IStringRef(id).Text()); };
    Put(this, new qenCheckBtnControl(dialog, kOn, kThreeStates, text(2420).c_str(), {9, 6, 89, 19}));
    Put(this, new qenPushBtnControl(dialog, kFlip, kTabStop, "Flip Direction", {109, 0, 194, 23}));
    Put(this, new qenTextControl(dialog, kKindLabel, 0, text(2417).c_str(), {4, 29, 34, 42}));
    // Left empty here, because UpdateState refills the kind list each time it runs.
    Put(this, new qenDropDownControl(dialog, kKind, kTabStop, {39, 25, 97, 155}, nullptr, 0, 0));
    Put(this, new qenTextControl(dialog, kIntensityLabel, 0, text(2418).c_str(),
                                 {102, 29, 148, 42}));
    Put(this, new qenFloatControl(dialog, kIntensity, kTabStop, 0.0, {153, 25, 195, 46}));
    Put(this, new qenTextControl(dialog, kFalloffLabel, 0, text(2419).c_str(), {4, 52, 65, 65}));
    auto* falloff = new qenDropDownControl(dialog, kFalloff, kTabStop, {70, 48, 195, 178},
                                           nullptr, 0, 0);
    Put(this, falloff);
    Put(this, new qenCheckBtnControl(dialog, kShadows, kThreeStates, text(2421).c_str(),
                                     {9, 75, 107, 88}));
    auto* softness = new qenDropDownControl(dialog, kSoftness, kTabStop, {112, 71, 195, 201},
                                            nullptr, 0, 0);
    Put(this, softness);
    Put(this, new qenCheckBtnControl(dialog, kScattering, kThreeStates, text(3037).c_str(),
                                     {9, 98, 195, 111}));
    // Shares its place with the cone row (129 to 142 against 122 to 143). UpdateState shows this
    // box for line and area lights and the cone row for spot lights, so they do not appear
    // together.
    Put(this, new qenCheckBtnControl(dialog, kGeometryVisible, kThreeStates, text(5713).c_str(),
                                     {9, 129, 195, 142}));
    struct Row {
        int32_t label, field;
        uint32_t text;
        int16_t top;
        int16_t angle;
    };
    // The field starts at top and its label 4 lower: for the cone the field spans 122 to 143 and
    // the label 126 to 139. The cone and delta rows get the angle format; the beam row is a plain
    // number.
    for (const Row& r : {Row{kConeLabel, kCone, 2422, 122, 1}, Row{kDeltaLabel, kDelta, 2423, 145, 1},
                         Row{kBeamLabel, kBeam, 2424, 168, 0}}) {
        Put(this, new qenTextControl(dialog, r.label, 0, text(r.text).c_str(),
                                     {4, static_cast<int16_t>(r.top + 4), 65,
                                      static_cast<int16_t>(r.top + 17)}));
        auto* field = new qenFloatControl(dialog, r.field, kTabStop, 0.0,
                                          {70, r.top, 112, static_cast<int16_t>(r.top + 21)});
        if (r.angle)
            field->SetFormat(1);
        Put(this, field);
    }
    Put(this, new qenCheckBtnControl(dialog, kUseFile, kThreeStates, text(2425).c_str(),
                                     {9, 195, 65, 208}));
    Put(this, new qenFilesDropDownControl(dialog, kImageFile, kTabStop, {70, 191, 195, 321},
                                          nullptr, 0, 0, kTexturesFolder, nullptr));
    // Codes without a name are skipped. That does no harm here, because falloff entries are
    // selected by text and not by position.
    for (int16_t code = 1; code <= 5; ++code)
        if (const char* name = LightFalloffName(code, nullptr, 0))
            falloff->Add(name);
    // Names are added from code 1 up to the first code without one. Load selects code n at
    // position n - 1, so the order must stay unbroken and nothing may be put in front.
    for (int16_t code = 1;; ++code) {
        const char* name = LightSoftnessName(code, nullptr, 0);
        if (!name)
            break;
        softness->Add(name);
    }
}

qenLightEditPage::~qenLightEditPage() = default;

qenFloatControl* qenLightEditPage::Number(int32_t id) const {
    return dynamic_cast<qenFloatControl*>(FindControl(id));
}

void qenLightEditPage::Reset() {
    qenEntEditCtlPage::Reset();
    for (Field* f : {&kind_, &falloff_, &on_, &shadows_, &softness_, &scattering_, &useFile_,
                     &geometry_})
        *f = Field{};
    // Accept sets this only when it meets a spot light, so it has to start as "no file" for
    // selections without one.
    useFile_.value = 0;
    file_.clear();
    fileFlag_ = 0;
    spotSeen_ = 0;
}

// The first light gives the page its values and later ones are compared with them. The flag of a
// field means "the lights differ" from here until Load, which clears it; after that it means "the
// user edited this".
int16_t qenLightEditPage::Accept(EntData* e) {
    LightClass* light = AsLight(e);
    // Without kOn the constructor had no dialog and made no controls, so there is nothing to show
    // a light in.
    if (!light || !FindControl(kOn))
        return Refuse();
    const LightData& d = light->Data();
    const bool spot = light->Kind() == LIGHT_SPOT;
    const std::string file = d.imageFile;
    // Run for the first spot light, which need not be the first light listed: a point light
    // followed by a spot takes its file and switch from the second.
    const auto takeSpotFile = [&] {
        file_ = file;
        useFile_.value = file.empty() ? 0 : 1;
        spotSeen_ = 1;
    };
    if (ListedCount() == 0) {
        kind_.value = light->Kind();
        on_.value = d.on;
        geometry_.value = d.visibleGeometry;
        falloff_.value = d.falloff;
        shadows_.value = d.shadows;
        softness_.value = d.softness;
        scattering_.value = d.scattering;
        if (spot)
            takeSpotFile();
    } else {
        Differs(&kind_, light->Kind());
        Differs(&falloff_, d.falloff);
        Differs(&softness_, d.softness);
        Differs(&scattering_, d.scattering);
        Differs(&geometry_, d.visibleGeometry);
        // On and shadows take -1 at once and keep it, while the fields passed to Differs wait for
        // Load.
        if (on_.value != d.on) {
            on_.flag = 1;
            on_.value = -1;
        }
        if (shadows_.value != d.shadows) {
            shadows_.flag = 1;
            shadows_.value = -1;
        }
        if (spot) {
            if (spotSeen_) {
                if (!fileFlag_ && !SameFile(file, file_))
                    fileFlag_ = 1;
                // A spot light with a picture beside one without leaves the switch undecided:
                // file.empty() is then true for one and false for the other.
                if (!useFile_.flag && file.empty() != (useFile_.value == 0))
                    useFile_.flag = 1;
            } else {
                takeSpotFile();
            }
        }
    }
    // Each light adds its number and the control works out whether they agree. The three numbers
    // below come from spot lights alone, so other kinds in the selection cannot make them mixed.
    if (qenFloatControl* f = Number(kIntensity))
        f->AddValue(d.intensity);
    if (spot) {
        const double values[3] = {d.coneAngle, d.coneDelta, d.beamDistribution};
        const int32_t ids[3] = {kCone, kDelta, kBeam};
        for (int i = 0; i < 3; ++i)
            if (qenFloatControl* f = Number(ids[i]))
                f->AddValue(values[i]);
    }
    // Listing comes last because ListedCount() == 0 above is what identifies the first light.
    List(e);
    return 1;
}

int16_t qenLightEditPage::Load() {
    const int16_t base = qenEntEditCtlPage::Load();
    if (!base)
        return base;
    // Turns the marks left by Accept into the value -1, shows it, and clears the flag so that
    // Apply sees only what the user changes from now on.
    for (auto [field, id] : {std::pair{&on_, kOn}, std::pair{&geometry_, kGeometryVisible},
                             std::pair{&shadows_, kShadows}, std::pair{&scattering_, kScattering},
                             std::pair{&useFile_, kUseFile}}) {
        if (field->flag)
            field->value = -1;
        ShowSwitch(this, id, field->value);
        field->flag = 0;
    }
    // The kind drop-down is not touched here; UpdateState fills it and selects from this value.
    if (kind_.flag)
        kind_.value = -1;
    kind_.flag = 0;
    if (qenDropDownControl* list = ListOf(this, kFalloff)) {
        // With differing lights, or a code that has no name, nothing is selected. An unnamed code
        // stays in falloff_.value, and with its flag cleared below Apply does not write it.
        const char* name = falloff_.flag ? nullptr : LightFalloffName(falloff_.value, nullptr, 0);
        if (!name || !list->SelectByText(name)) {
            list->SetSelection(-1);
            if (falloff_.flag)
                falloff_.value = -1;
        }
    }
    falloff_.flag = 0;
    if (qenDropDownControl* list = ListOf(this, kSoftness)) {
        int16_t count = 0;
        list->GetItemCount(&count);
        if (softness_.flag) {
            list->SetSelection(-1);
            softness_.value = -1;
        } else if (softness_.value >= 1 && softness_.value <= count) {
            // Positions count from 0 and codes from 1.
            list->SetSelection(static_cast<int16_t>(softness_.value - 1));
        } else {
            // A code the list does not hold (custom shadow values) shows the first item; the
            // lights keep their code unless the user picks one.
            list->SetSelection(0);
            softness_.value = 1;
        }
    }
    softness_.flag = 0;
    if (qenDropDownControl* list = ListOf(this, kImageFile)) {
        // With differing pictures the name is dropped too, so any file picked later counts as a
        // change.
        if (fileFlag_) {
            list->SetSelection(-1);
            file_.clear();
        } else if (!file_.empty()) {
            // The list holds bare names, so the path is cut down first.
            list->SelectByText(Leaf(file_).c_str());
        }
    }
    fileFlag_ = 0;
    for (int32_t id : {kIntensity, kCone, kDelta, kBeam}) {
        if (qenFloatControl* f = Number(id)) {
            // No value means that no listed light supplied this number, as with the cone of a
            // point light; the field is then blank rather than 0.
            if (f->GetValueCount() > 0)
                f->Refresh();
            else
                f->SetText("");
        }
    }
    return base;
}

void qenLightEditPage::Activate(int16_t show, int16_t focus) {
    qenEntEditCtlPage::Activate(show, focus);
    // Follows the base call, so the showing and hiding done by UpdateState has the last word.
    if (show)
        UpdateState();
}

// Derives visibility and enabling from the page's fields alone, without looking at the lights. It
// can therefore run after any edit, before Apply has written anything.
void qenLightEditPage::UpdateState() {
    qenDialog* dialog = GetDialog();
    if (!dialog)
        return;
    const int16_t on = on_.value != 0 ? 1 : 0;  // mixed counts as on
    const int16_t kind = kind_.value;
    const bool lineOrArea = kind == LIGHT_LINE || kind == LIGHT_AREA;
    // Shadow settings need the light on as well as its shadows. A mixed -1 counts as on here too.
    const int16_t shadows = on && shadows_.value != 0 ? 1 : 0;

    dialog->ShowItem(kGeometryVisible, lineOrArea ? 1 : 0);
    if (lineOrArea)
        ShowSwitch(this, kGeometryVisible, geometry_.value);
    dialog->EnableItem(kGeometryVisible, on);
    dialog->ShowItem(kFlip, kind == LIGHT_DISTANT || kind == LIGHT_SPOT || kind == LIGHT_AREA);
    for (int32_t id : {kKindLabel, kKind, kIntensityLabel, kIntensity, kShadows}) {
        dialog->ShowItem(id, 1);
        dialog->EnableItem(id, on);
    }
    for (int32_t id : {kFalloffLabel, kFalloff}) {
        dialog->ShowItem(id, 1);
        // A distant light has no falloff to choose, so its list is disabled and, further down,
        // shows code 1 whatever falloff_ holds.
        dialog->EnableItem(id, on && kind != LIGHT_DISTANT ? 1 : 0);
    }
    for (int32_t id : {kSoftness, kScattering}) {
        dialog->ShowItem(id, 1);
        dialog->EnableItem(id, shadows);
    }
    ShowSwitch(this, kScattering, scattering_.value);
    // True when a spot light is listed, even among other kinds, or when the user has just chosen
    // the spot kind.
    const int16_t spot = spotSeen_ ? 1 : 0;
    for (int32_t id : {kConeLabel, kCone, kDeltaLabel, kDelta, kBeamLabel, kBeam, kUseFile}) {
        dialog->ShowItem(id, spot);
        dialog->EnableItem(id, on);
    }
    dialog->ShowItem(kImageFile, spot);
    dialog->EnableItem(kImageFile, on && useFile_.value != 0 ? 1 : 0);

    if (qenDropDownControl* list = ListOf(this, kFalloff)) {
        // Affects the display alone: falloff_.value is kept, so choosing another kind brings the
        // earlier falloff back.
        const int16_t code = kind == LIGHT_DISTANT ? 1 : falloff_.value;
        const char* name = LightFalloffName(code, nullptr, 0);
        if (!name || !list->SelectByText(name))
            list->SetSelection(-1);
    }
    // The kinds a light can be switched among, and a line or area light's own.
    if (qenDropDownControl* list = ListOf(this, kKind)) {
        // Redrawing is held off while the list is emptied and refilled, and turned on again once
        // the selection is set.
        Win_SetRedraw(list->GetSysObj(), 0);
        list->ResetList();
        for (int16_t code : {LIGHT_DISTANT, LIGHT_POINT, LIGHT_SPOT})
            list->Add(LightKindName(code, nullptr, 0));
        // A line or area light finds its own kind in the list, but the other kinds are not offered
        // these two.
        if (lineOrArea)
            list->Add(LightKindName(kind, nullptr, 0));
        // Refilling loses the selection, so it is made again from kind_. A mixed kind of -1
        // selects nothing.
        const char* name = kind >= 0 ? LightKindName(kind, nullptr, 0) : nullptr;
        if (!name || !list->SelectByText(name))
            list->SetSelection(-1);
        Win_SetRedraw(list->GetSysObj(), 1);
    }
}

// Edits change the page's fields and set their flags; the lights stay as they are until Apply. The
// flip button is the exception and acts at once.
void qenLightEditPage::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    if (event->reason == kEvSelChange) {
        const std::string chosen = SelectedText(this, id);
        if (id == kKind) {
            bool known = false;
            const int16_t code = LightKindFromName(chosen.substr(0, 32).c_str(), &known);
            // Choosing the kind already shown sets no flag, so Apply has nothing to write for it.
            if (known && code >= 0 && code != kind_.value) {
                kind_.value = code;
                kind_.flag = 1;
                // The spot rows follow the choice: a point light switched to spot shows cone,
                // delta, beam and picture before Apply, and a switch away hides them.
                spotSeen_ = code == LIGHT_SPOT ? 1 : 0;
                UpdateState();
            }
        } else if (id == kFalloff) {
            bool known = false;
            const int16_t code = LightFalloffFromName(chosen.c_str(), &known);
            if (known && code != falloff_.value) {
                falloff_.value = code;
                falloff_.flag = 1;
            }
        } else if (id == kSoftness) {
            bool known = false;
            const int16_t code = LightSoftnessFromName(chosen.c_str(), &known);
            if (known && code != softness_.value) {
                softness_.value = code;
                softness_.flag = 1;
                UpdateState();
            }
        } else if (id == kImageFile) {
            auto* list = dynamic_cast<qenFilesDropDownControl*>(FindControl(kImageFile));
            std::string name;
            if (!list || !list->GetSelectedFileName(&name))
                name.clear();
            // Keeps the name within what a light can hold, the same limit that TexturePath applies
            // to full names.
            if (name.size() > LIGHT_FILE_CHARS)
                name.resize(LIGHT_FILE_CHARS);
            if (!SameFile(name, file_) || name.empty() != file_.empty()) {
                file_ = name;
                fileFlag_ = 1;
            }
        }
        return;
    }
    if (event->reason == kEvCheckClicked) {
        Field* field = id == kOn               ? &on_
                       : id == kShadows        ? &shadows_
                       : id == kScattering     ? &scattering_
                       : id == kGeometryVisible ? &geometry_
                       : id == kUseFile        ? &useFile_
                                               : nullptr;
        qenCheckBtnControl* box = field ? BoxOf(this, id) : nullptr;
        if (!box)
            return;
        // A click may land on the undecided state, which stands for differing lights and is no
        // choice. It becomes off, so the value taken below is 0 or 1.
        if (box->IsIndeterminate())
            box->Uncheck();
        field->value = box->IsChecked() ? 1 : 0;
        field->flag = 1;
        event->handled = 1;
        // These three switches enable or disable other controls; the other two affect nothing else
        // on the page.
        if (id == kOn || id == kShadows || id == kUseFile)
            UpdateState();
        return;
    }
    if (event->reason == kEvPushed && id == kFlip) {
        FlipDirection();
        event->handled = 1;
    }
}

// The flip acts at once, outside Apply, but as a step of its own: it can be undone and the
// document knows it holds a change to save.
void qenLightEditPage::FlipDirection() {
    const std::vector<EntData*> live = LiveEntities();
    // Returning before InitList avoids an empty undo step.
    if (live.empty())
        return;
    UndoList* undo = DocUndo();
    if (undo)
        undo->InitList(IStringRef(2335).Text(), 1);
    for (EntData* e : live) {
        LightClass* light = AsLight(e);
        if (!light)
            continue;
        const uint8_t kind = light->Kind();
        if (kind != LIGHT_DISTANT && kind != LIGHT_SPOT && kind != LIGHT_AREA)
            continue;  // nothing to turn: no undo record either
        // Recorded before Reverse, so that undo has the old direction. The extents are updated
        // after it, since they depend on the direction.
        light->UndoAction(UNDO_MISC_DATA, 0);
        light->Reverse();
        light->UpdateExtents(0);
    }
    if (undo)
        undo->CloseList();
    // Every flipped light is redrawn, not only the last: each symbol turns at once.
    RedrawAllWindows(1);
}

// Collects the edits, brings the numbers within their limits, then writes each light just the
// fields that were edited and differ from what it holds. Values that were mixed and left alone
// stay different from light to light.
void qenLightEditPage::Apply() {
    struct Number3 {
        int32_t id;
        bool changed;
        double value;
    };
    Number3 numbers[4] = {{kIntensity, false, 0}, {kCone, false, 0}, {kDelta, false, 0},
                          {kBeam, false, 0}};
    for (Number3& n : numbers)
        if (qenFloatControl* f = Number(n.id))
            n.changed = f->GetValueOrDefault(&n.value) != 0;
    Number3& intensity = numbers[0];
    Number3& cone = numbers[1];
    Number3& delta = numbers[2];
    Number3& beam = numbers[3];
    const bool anyNumber = intensity.changed || cone.changed || delta.changed || beam.changed;
    const bool anySwitch = kind_.flag || falloff_.flag || on_.flag || shadows_.flag ||
                           softness_.flag || scattering_.flag || geometry_.flag ||
                           useFile_.flag || fileFlag_;
    // Without an edit no light gets an undo record.
    if (!anyNumber && !anySwitch)
        return;

    // Limits before any light is touched.
    if (cone.changed) {
        // A typed 200 becomes 179, and 0 or less becomes 2, which keeps the cone angle strictly
        // between 0 and 180.
        if (cone.value >= 180.0)
            cone.value = 179.0;
        else if (cone.value <= 0.0)
            cone.value = 2.0;
    }
    if (delta.changed) {
        // The delta may be at most half the cone: with a cone of 60, a typed 45 becomes 30. A cone
        // edited in the same Apply counts with its limited value, so the cone is dealt with first.
        double full = 179.0;  // a mixed cone, or none shown, limits by the widest cone
        if (cone.changed)
            full = cone.value;
        else if (qenFloatControl* f = Number(kCone); f && !f->IsMixed() && f->GetValueCount() > 0)
            full = f->LoadedValue();
        if (delta.value > full / 2.0)
            delta.value = full / 2.0;
        else if (delta.value < 0.0)
            delta.value = 0.0;
    }
    if (beam.changed) {
        if (beam.value > 10.0)
            beam.value = 10.0;
        else if (beam.value < 0.0)
            beam.value = 0.0;
    }
    // Looked up once, before the loop, because the folder search gives the same answer for each
    // light.
    const std::string chosenPath = TexturePath(file_);

    for (EntData* e : LiveEntities()) {
        LightClass* light = AsLight(e);
        if (!light)
            continue;
        // Recorded before the data is written through d, so that undo can bring the old values
        // back.
        light->UndoAction(UNDO_MISC_DATA, 0);
        LightData& d = light->MutableData();
        bool wrote = false;
        // The kind changes before the spot test below, so a light turned into a spot here also
        // takes the cone, beam and picture edits of the same Apply.
        if (kind_.flag && kind_.value >= 0 && light->Kind() != kind_.value) {
            light->UndoAction(UNDO_FLAG, 10);
            light->SetSubType(static_cast<uint8_t>(kind_.value));
            wrote = true;
        }
        if (intensity.changed && std::fabs(d.intensity - intensity.value) >= kSame) {
            d.intensity = intensity.value;
            wrote = true;
        }
        // A value of 0 or less, such as the mixed -1, is no falloff to write. SetFalloff stands
        // first in the || so that it runs even when something was written before.
        if (falloff_.flag && falloff_.value > 0 && d.falloff != falloff_.value)
            wrote = light->SetFalloff(falloff_.value) || wrote;
        for (auto [field, target] :
             {std::pair{&on_, &d.on}, std::pair{&geometry_, &d.visibleGeometry},
              std::pair{&shadows_, &d.shadows}, std::pair{&softness_, &d.softness},
              std::pair{&scattering_, &d.scattering}}) {
            // A negative value stands for lights that differ, so each of them keeps its own.
            if (field->flag && field->value >= 0 && *target != field->value) {
                *target = field->value;
                wrote = true;
            }
        }
        if (light->Kind() == LIGHT_SPOT) {
            for (auto [n, target] : {std::pair{&cone, &d.coneAngle}, std::pair{&delta, &d.coneDelta},
                                     std::pair{&beam, &d.beamDistribution}}) {
                if (n->changed && std::fabs(*target - n->value) >= kSame) {
                    *target = n->value;
                    wrote = true;
                }
            }
            if (fileFlag_ || useFile_.flag) {
                const bool has = d.imageFile[0] != 0;
                const bool differs = !SameFile(d.imageFile, file_) || !has;
                // A ticked box gives the chosen picture to each spot light. If the box is still
                // undecided, just the lights that already have a picture get it: with one textured
                // spot and one plain spot, the plain one stays plain.
                if (useFile_.value == 1 || (useFile_.value < 0 && has)) {
                    // A light that already names this file, ignoring case and folder, is left as
                    // it is, and an empty choice does not clear a picture.
                    if (fileFlag_ && !file_.empty() && differs) {
                        light->SetFileName(chosenPath.c_str());
                        wrote = true;
                    }
                } else if (useFile_.value == 0 && has) {
                    // Clearing the box removes the picture, whatever the drop-down shows.
                    light->SetFileName("");
                    wrote = true;
                }
            }
        }
        // Lights that already had every value are not passed to PropagateChange.
        if (wrote)
            LinkMgr::PropagateChange(1, e);
    }
}
