// The file, colour and stripe pages of the environment-map dialog.
#include "display/analysis/env_map_pages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/folder_search.h"
#include "base/named_color_table.h"
#include "base/qen_folder.h"
#include "display/analysis/analysis_dialogs.h"
#include "drafting/pict_class.h"
#include "platform/w32/user.h"
#include "shell/message_box.h"
#include "shell/ui_text.h"
#include "shell/win2d.h"
#include "shell/win_cursors.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_event.h"
#include "toolkit/slider_control.h"
#include "views/view_record.h"

namespace {

// Each page keeps its working choice in its own controls or members and copies it to the dialog's
// record only in Apply, which also replaces the record's picture. HandleItem turns control events
// into changes of that choice; Activate goes the other way and brings the controls back in line
// when the page is shown. Pictures come from the environment-map folder by way of FolderFile and
// LoadPicture, except on the colour page, which builds its own. Writing an edit from code raises
// the same change event as typing, so the colour page marks the writes that must not come back as
// input.
constexpr uint32_t kTabStop = 0x10000000u, kGroupStart = 0x20000000u;
// Texts.
constexpr uint32_t kFileHintText = 2878, kUnreadableText = 5555, kChannelTexts[3] = {2860, 2861, 2862},
                   kThicknessTexts[5] = {5527, 5528, 5529, 5530, 5531}, kHorizontalText = 5532,
                   kVerticalText = 5533, kThicknessHint = 5536, kDirectionHint = 5538;
constexpr int16_t kWaitCursor = 15;

// Narrows to the 16-bit fields of Rect16, so coordinates must stay within -32768..32767.
Rect16 R(int l, int t, int r, int b) { return Rect16{int16_t(l), int16_t(t), int16_t(r), int16_t(b)}; }

// Null for a null dialog, for an id it lacks and for a control of another type, so callers test
// the result before using it.
template <class T>
T* Find(qenDialog* d, int32_t id) {
    return d ? dynamic_cast<T*>(d->FindControl(id)) : nullptr;
}

// The full path of a file of the environment-map folder; false when the folder lacks it.
bool FolderFile(const std::string& name, std::string* path) {
    if (name.empty())
        return false;
    FolderDesc desc;
    desc.folderId = kEnvMapFolder;
    qenFolder folder(desc);
    // The folder object is new on each call, so it is refreshed before the name is looked up in
    // it.
    folder.Refresh(1);
    std::string found;
    // The caller's path is written only past this test; on failure it keeps what it held.
    if (!folder.GetFullName(name, found) || found.empty())
        return false;
    *path = found;
    return true;
}

// A picture read from the file; null when it cannot be read.
PictClass* LoadPicture(const std::string& path) {
    const int16_t previous = Win_CurrentCursor();
    Win_SetCursor(kWaitCursor);
    auto* picture = new PictClass(path.c_str(), 1);
    // The cursor goes back before the failure test, so both ways out restore it.
    Win_SetCursor(previous);
    // The constructor reports a bad file through LoadFailed, not by a null pointer, so the failed
    // object is deleted here. A picture that is returned belongs to the caller.
    if (picture->LoadFailed()) {
        delete picture;
        return nullptr;
    }
    return picture;
}

}  // namespace

// The whole text has to be one number with nothing but blanks around it. "12.9" gives 12, " 300 "
// gives 255, "-5" gives 0, and "12abc", an empty or a null text give 0.
int EnvMap_ChannelOfText(const char* text) {
    if (!text)
        return 0;
    while (*text == ' ' || *text == '\t')
        ++text;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    // An end pointer still at the start means no digits were read; "inf" and "nan" do parse, and
    // are turned away here.
    if (end == text || !std::isfinite(v))
        return 0;
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end)
        return 0;
    // Clamping happens while the value is still a double: casting something like 1e20 straight to
    // int would be undefined.
    return static_cast<int>(std::clamp(std::trunc(v), 0.0, 255.0));
}

// ---- base ------------------------------------------------------------------------------------

qenCtrlEMPage::qenCtrlEMPage(qenEnvMapDlg* owner, int32_t id, const char* title, int32_t flags)
    : qenCtlPage(id, title, flags), owner_(owner) {}

// A null text empties the name. strncpy adds no terminator when the source fills the space, so the
// last byte is set by hand.
void qenCtrlEMPage::SetAttrName(const char* text) {
    std::strncpy(attr_, text ? text : "", sizeof attr_ - 1);
    attr_[sizeof attr_ - 1] = 0;
}

// The control is entered twice, on the dialog that owns it and on the page that shows and hides
// it. The template body is in this source file, so only code here can instantiate it.
template <class T>
T* qenCtrlEMPage::Place(T* control) {
    owner_->AddControl(control);
    AddControl(control, 0);
    return control;
}

// ---- picture file --------------------------------------------------------------------------------

qenStringCtrlEMPage::qenStringCtrlEMPage(qenEnvMapDlg* owner) : qenCtrlEMPage(owner, 8, "String", 0) {
    files_ = Place(new qenFilesDropDownControl(owner, kFiles, kTabStop | kGroupStart, R(313, 46, 452, 212), nullptr, 0,
                                               0, kEnvMapFolder, nullptr));
}

// On showing, the list goes back to the row stored in the record, which undoes a selection that
// Apply did not accept.
void qenStringCtrlEMPage::Activate(int16_t show, int16_t flag) {
    qenCtrlEMPage::Activate(show, flag);
    if (!show)
        return;
    owner_->SetHint(Menu_Text(kFileHintText).c_str());
    if (files_)
        files_->SetSelection(static_cast<int16_t>(owner_->Record().FileName));
}

void qenStringCtrlEMPage::HandleItem(int32_t id, qenEvent* event) {
    if (id == kFiles && event && event->reason == kEvSelChange) {
        Apply();
        event->handled = 1;
    }
}

// Three outcomes: no file picked clears the picture and stores row 0 with "None"; a name the
// folder lacks changes nothing; a file that cannot be read is treated as no file after the
// message.
void qenStringCtrlEMPage::Apply() {
    RenderEnvMapSettings& record = owner_->Record();
    std::string name;
    if (!files_ || !files_->GetSelectedFileName(&name) || name.empty()) {
        record.SetTexture(nullptr);
        record.FileName = 0;
        record.FileNameStr = "None";
        return;
    }
    // The cut comes before the lookup, so the name searched for and the name stored are the same
    // text.
    name = name.substr(0, 254);
    std::string path;
    if (!FolderFile(name, &path))
        return;  // not in the folder: the record keeps its picture
    // The old picture is let go before the new one loads, so from here a failure cannot fall back
    // to it.
    record.SetTexture(nullptr);
    PictClass* picture = LoadPicture(path);
    if (!picture) {
        RunMessageBox(Menu_Text(kUnreadableText).c_str(), "Error", kMsgStyleNotice);
        int16_t row = -1;
        // Row 0 is the "no file" entry and must stay, hence the test for a row above 0.
        if (files_->GetSelectedIndex(&row, nullptr, 0) && row > 0)
            files_->Delete(row);
        files_->SetSelection(0);
        record.FileName = 0;
        record.FileNameStr = "None";
        return;
    }
    // The record takes the picture over; the page keeps no pointer to it and does not delete it.
    record.SetTexture(picture);
    int16_t row = 0;
    files_->GetSelectedIndex(&row, nullptr, 0);
    record.FileName = row;
    record.FileNameStr = name;
}

// ---- plain colour ----------------------------------------------------------------------------------

namespace {
// These three tables, sliderWrites_ and Channel share one index: 0 red, 1 green, 2 blue. A change
// of order has to be made in all of them.
constexpr int32_t kEdits[3] = {qenColorCtrlEMPage::kRedEdit, qenColorCtrlEMPage::kGreenEdit,
                               qenColorCtrlEMPage::kBlueEdit};
constexpr int32_t kSliders[3] = {qenColorCtrlEMPage::kRedSlider, qenColorCtrlEMPage::kGreenSlider,
                                 qenColorCtrlEMPage::kBlueSlider};
constexpr int32_t kLabels[3] = {qenColorCtrlEMPage::kRedLabel, qenColorCtrlEMPage::kGreenLabel,
                                qenColorCtrlEMPage::kBlueLabel};
}  // namespace

qenColorCtrlEMPage::qenColorCtrlEMPage(qenEnvMapDlg* owner) : qenCtrlEMPage(owner, 3, "Color", 0) {
    const RenderEnvMapSettings& record = owner->Record();
    colour_ = RGB8(record.Red, record.Green, record.Blue);
    // -1 marks a list row with no table entry behind it; every row stays so when there is no
    // named-colour table.
    order_.fill(-1);
    Place(new qenDropDownControl(owner, kNames, kTabStop | kGroupStart, R(313, 46, 452, 212), nullptr, 0, 0));
    for (int row = 0; row < 3; ++row) {
        // The rows start at 71, 96 and 121, which leaves the space from 156 down for the swatch.
        const int top = 71 + 25 * row;
        Place(new qenTextControl(owner, kLabels[row], 0, Menu_Text(kChannelTexts[row]).c_str(),
                                 R(313, top + 3, 328, top + 19)));
        auto* edit = Place(new qenEditControl(owner, kEdits[row], kTabStop | kGroupStart, "", R(330, top, 368, top + 21)));
        auto* slider = Place(new qenSliderControl(owner, kSliders[row], kTabStop | kGroupStart, R(372, top, 452, top + 21)));
        slider->SetPosRange(0, 255);
        slider->SetLineStep(4);
        slider->SetPageStep(32);
        // The flag makes OnEdit ignore the change event of this first write, so opening the dialog
        // does not replace the record's picture.
        sliderWrites_[row] = 1;
        edit->SetTextByProgram(std::to_string(Channel(row)).c_str());
        sliderWrites_[row] = 0;
        slider->MoveTo(Channel(row));
    }
    auto* names = Find<qenDropDownControl>(owner, kNames);
    if (names && gNamedColorTable) {
        const NamedColorTable& table = *gNamedColorTable;
        for (int32_t i = 0; i < 256; ++i)
            order_[static_cast<size_t>(i)] = i;
        // order_ maps a list row to its table entry: rows are alphabetical, while the table keeps
        // its own order. Names are added in this same sequence, and the list must not be sorted
        // again or picks would give the wrong colour.
        std::sort(order_.begin(), order_.end(),
                  [&table](int32_t a, int32_t b) { return std::strcmp(table.At(a).name, table.At(b).name) < 0; });
        names->SetRedraw(0);
        for (int32_t index : order_)
            names->Add(table.At(index).name);
        names->SetRedraw(1);
    }
    // Needs the list and order_ filled, since it searches order_ for the row to select.
    SelectMatchingName();
    InvalidateSwatch(0);
}

uint8_t& qenColorCtrlEMPage::Channel(int row) {
    return row == 0 ? colour_.red : row == 1 ? colour_.green : colour_.blue;
}

// Unless sliderWrites_ is set for the row, the change event of this write runs OnEdit, which
// applies the colour.
void qenColorCtrlEMPage::ShowChannel(int row) {
    if (auto* edit = owner_->FindControl(kEdits[row]))
        edit->SetTextByProgram(std::to_string(Channel(row)).c_str());
}

void qenColorCtrlEMPage::InvalidateSwatch(int16_t erase) {
    // The constructor can get here before the dialog has a window, and InvalidateRect with a null
    // window would repaint every window on the screen.
    if (!owner_->GetSysObj())
        return;
    // A Windows rectangle leaves out its right and bottom edges, so one is added to cover them:
    // 442 becomes 443 and 202 becomes 203.
    const w32::RECT r{kSwatch.left, kSwatch.top, kSwatch.right + 1, kSwatch.bottom + 1};
    w32::InvalidateRect(owner_->GetSysObj(), &r, erase);
}

void qenColorCtrlEMPage::Activate(int16_t show, int16_t flag) {
    qenCtrlEMPage::Activate(show, flag);
    if (show)
        owner_->SetHint("Color. Range: [0, 0, 0] to [255, 255, 255]");
    for (int row = 0; row < 3; ++row)
        ShowChannel(row);
    // When the page hides, the background must be erased, because the paint branch of HandleItem
    // draws nothing for a hidden page and the old swatch would remain.
    InvalidateSwatch(show ? 0 : 1);
}

// Compares by name, not by entry number, so the first row in alphabetical order wins if a name
// occurs twice.
void qenColorCtrlEMPage::SelectMatchingName() {
    auto* names = Find<qenDropDownControl>(owner_, kNames);
    if (!names || !gNamedColorTable)
        return;
    const std::string name = gNamedColorTable->GetColorName(colour_, 0);
    for (size_t i = 0; i < order_.size(); ++i)
        if (order_[i] >= 0 && name == gNamedColorTable->At(order_[i]).name) {
            names->SetSelection(static_cast<int16_t>(i));
            return;
        }
    // A colour without a listed name leaves the list with no selection.
    names->SetSelection(-1);
}

void qenColorCtrlEMPage::OnNamePick() {
    auto* names = Find<qenDropDownControl>(owner_, kNames);
    int16_t row = -1;
    if (!names || !gNamedColorTable || !names->GetSelectedIndex(&row, nullptr, 0) || row < 0 || row >= 256)
        return;
    const int32_t entry = order_[static_cast<size_t>(row)];
    if (entry < 0)
        return;
    int16_t found = 0;
    const RGB8 picked = gNamedColorTable->GetColor(entry, &found);
    if (!found)
        return;
    // All three channels are set before any edit is written: the first edit's event already
    // applies the whole colour, and must not mix new red with old green and blue.
    colour_ = picked;
    // Each edit's change event moves its slider and applies the colour.
    for (int r = 0; r < 3; ++r)
        ShowChannel(r);
    InvalidateSwatch(0);
}

void qenColorCtrlEMPage::OnEdit(int row) {
    // The event comes from a slider's own write. The flag is used up by one event, so the next
    // typed change is taken as input.
    if (sliderWrites_[row]) {
        sliderWrites_[row] = 0;
        return;
    }
    char text[64] = "";
    if (auto* edit = owner_->FindControl(kEdits[row])) {
        edit->GetText(text, sizeof text);
        edit->ClearChanged();
    }
    // What the field holds is what its slider shows.
    const int value = EnvMap_ChannelOfText(text);
    // The channel is set before the swatch, the name and the picture, which all read colour_. The
    // field's text is not rewritten: "300" stays as typed while channel and slider stand at 255.
    Channel(row) = static_cast<uint8_t>(value);
    if (auto* slider = Find<qenSliderControl>(owner_, kSliders[row]))
        slider->MoveTo(value);
    InvalidateSwatch(0);
    // Comes before Apply, which stores the selected name row in the record.
    SelectMatchingName();
    Apply();
}

void qenColorCtrlEMPage::OnSlider(int row, qenEvent* event) {
    // Only this reason looks up the name and builds a picture. The others update just the channel,
    // the edit and the swatch, which spares a new picture for each step.
    if (event->reason == 2310) {
        SelectMatchingName();
        Apply();
        return;
    }
    auto* slider = Find<qenSliderControl>(owner_, kSliders[row]);
    if (!slider)
        return;
    const int32_t position = Slider_ChannelPosition(slider, event);
    // The cast keeps only the low eight bits, so the position has to lie in the 0..255 range the
    // constructor gave the slider.
    Channel(row) = static_cast<uint8_t>(position);
    // Without the flag the write below would run OnEdit, which moves this same slider and applies
    // the colour at every step.
    sliderWrites_[row] = 1;
    ShowChannel(row);
    sliderWrites_[row] = 0;  // in case the write raised no change event
    event->handled = 1;
    InvalidateSwatch(0);
}

void qenColorCtrlEMPage::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    // The swatch is no control, so it is drawn when the dialog itself paints, and only while this
    // page is shown.
    if (id == owner_->GetId() && event->group == kEvGroupDlg && event->reason == kEvDlgPaint) {
        if (!Shown())
            return;
        const RGB8 black(0, 0, 0);
        W2D_SetColor(&colour_);
        W2D_FillRect(2, kSwatch.left, kSwatch.top, kSwatch.right, kSwatch.bottom, 0);
        // The black pass uses the same rectangle and so has to follow the colour pass.
        W2D_SetColor(&black);
        W2D_FillRect(5, kSwatch.left, kSwatch.top, kSwatch.right, kSwatch.bottom, 0);
        event->handled = 1;
        return;
    }
    if (id == kNames && event->reason == kEvSelChange) {
        OnNamePick();
        event->handled = 1;
        return;
    }
    for (int row = 0; row < 3; ++row) {
        if (id == kEdits[row] && event->reason == kEvTextChange) {
            OnEdit(row);
            event->handled = 1;
            return;
        }
        if (id == kSliders[row] && event->group == kEvGroupSlider && event->reason >= 2304 && event->reason <= 2312) {
            OnSlider(row, event);
            return;
        }
    }
}

void qenColorCtrlEMPage::Apply() {
    RenderEnvMapSettings& record = owner_->Record();
    // If the new picture fails, the record is left without one but still receives the channels
    // below.
    record.SetTexture(nullptr);
    auto* picture = new PictClass(colour_.red, colour_.green, colour_.blue, 1);
    if (picture->LoadFailed()) {
        delete picture;
        picture = nullptr;
    }
    record.SetTexture(picture);
    record.Red = colour_.red;
    record.Green = colour_.green;
    record.Blue = colour_.blue;
    // The name row is stored only when a name is selected; a colour that matches none leaves the
    // earlier row in the record.
    int16_t row = -1;
    if (auto* names = Find<qenDropDownControl>(owner_, kNames); names && names->GetSelectedIndex(&row, nullptr, 0) && row >= 0)
        record.Color = row;
}

// ---- zebra stripes ---------------------------------------------------------------------------------

qenThicknessCtrlEMPage::qenThicknessCtrlEMPage(qenEnvMapDlg* owner) : qenCtrlEMPage(owner, 9, "THIKNESS", 0) {
    // The thickness buttons run from 46 down to 146 and the two direction buttons lie over the
    // first two of them. That works because Activate shows one set at a time.
    for (int i = 0; i < 5; ++i)
        buttons_[i] = Place(new qenRadioBtnControl(owner, kThinnest + i, kTabStop | (i == 0 ? kGroupStart : 0u),
                                                   Menu_Text(kThicknessTexts[i]).c_str(),
                                                   R(318, 46 + 20 * i, 450, 66 + 20 * i)));
    buttons_[5] = Place(new qenRadioBtnControl(owner, kHorizontal, kTabStop | kGroupStart,
                                               Menu_Text(kHorizontalText).c_str(), R(318, 46, 450, 66)));
    buttons_[6] = Place(new qenRadioBtnControl(owner, kVertical, kTabStop, Menu_Text(kVerticalText).c_str(),
                                               R(318, 66, 450, 86)));
    // Level, direction and mode start from the record, so a reopened dialog continues with the
    // last applied stripes.
    const RenderEnvMapSettings& record = owner->Record();
    level_ = record.ThicknessLevel;
    direction_ = record.StripesOrientation;
    mode_ = record.AttributeNum;
}

void qenThicknessCtrlEMPage::Activate(int16_t show, int16_t) {
    // Both sets are hidden first, so a change of mode cannot leave buttons of the other set on
    // screen.
    for (qenRadioBtnControl* b : buttons_)
        if (b)
            owner_->ShowItem(b->GetId(), 0);
    if (!show)
        return;
    for (qenRadioBtnControl* b : buttons_)
        if (b)
            b->SetChecked(0);
    auto check = [this](int32_t id) {
        if (auto* b = Find<qenRadioBtnControl>(owner_, id))
            b->SetChecked(1);
    };
    if (mode_ == 0) {
        owner_->SetHint(Menu_Text(kThicknessHint).c_str());
        for (int32_t id = kThinnest; id <= kThickest; ++id)
            owner_->ShowItem(id, 1);
        // Level 3 checks 1053 + 3 = 1056, the thick one. An unset level becomes medium, held in
        // the page only: the record learns of it at the next Apply.
        if (level_ >= 0 && level_ <= 4) {
            check(kThinnest + level_);
        } else if (level_ == -1) {
            check(kMedium);
            level_ = 2;
        }
    } else {
        for (int32_t id : {kHorizontal, kVertical})
            owner_->ShowItem(id, 1);
        owner_->SetHint(Menu_Text(kDirectionHint).c_str());
        // An unset direction becomes horizontal (1) in the same way.
        if (direction_ == -1) {
            check(kHorizontal);
            direction_ = 1;
        } else if (direction_ == 0) {
            check(kVertical);
        } else if (direction_ == 1) {
            check(kHorizontal);
        }
    }
}

void qenThicknessCtrlEMPage::HandleItem(int32_t id, qenEvent* event) {
    if (!event || event->reason != kEvRadioClicked)
        return;
    // The reverse of the mapping in Activate: button 1056 gives level 3. It relies on the five ids
    // being consecutive.
    if (id >= kThinnest && id <= kThickest)
        level_ = id - kThinnest;
    else if (id == kHorizontal)
        direction_ = 1;
    else if (id == kVertical)
        direction_ = 0;
    else
        return;
    // The buttons of the shown mode keep one checked.
    const int32_t first = id <= kThickest ? kThinnest : kHorizontal, last = id <= kThickest ? kThickest : kVertical;
    // Only the clicked button's own set is walked: 1059 clears 1058 and leaves the thickness
    // buttons alone.
    for (int32_t other = first; other <= last; ++other)
        if (auto* b = Find<qenRadioBtnControl>(owner_, other))
            b->SetChecked(other == id ? 1 : 0);
    Apply();
    event->handled = 1;
}

void qenThicknessCtrlEMPage::Apply() {
    // Level and direction together choose the bitmap, whichever set is shown, so a click in one
    // mode keeps the choice made in the other.
    const char* name = EnvMap_StripeFileName(direction_, level_);
    std::string path;
    if (!name || !FolderFile(name, &path))
        return;
    RenderEnvMapSettings& record = owner_->Record();
    record.SetTexture(nullptr);
    record.SetTexture(LoadPicture(path));
    record.ThicknessLevel = level_;
    // The mode is saved with the choice because the constructor reads it back to decide which set
    // of buttons to show.
    record.AttributeNum = mode_;
    record.StripesOrientation = direction_;
}
