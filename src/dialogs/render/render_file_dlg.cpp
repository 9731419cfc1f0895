// The Render to File dialog: its controls, the layout of each format, the coupled size fields,
// the movie fields and the rules that enable OK.
#include "dialogs/render/render_file_dlg.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/document_units.h"
#include "base/file_spec.h"
#include "base/ini_file.h"
#include "base/text_utils.h"
#include "dialogs/render/sun_light_dlg.h"
#include "input/input_set_kinds.h"
#include "math/point_units.h"
#include "renderdata/render_settings.h"
#include "renderdata/sun_settings.h"
#include "shell/ui_text.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_event.h"
#include "toolkit/qen_input_set.h"

namespace {

constexpr uint32_t kTabStop = 0x10000000u, kGroupStart = 0x20000000u;
constexpr uint32_t kTitleText = 3752, kOkText = 2914, kCancelText = 129;
// Our own texts (appended to the string table).
constexpr uint32_t kOpenResultText = 5807;
constexpr const char* kStaticMovieTitle = "QuickTime Static Movie Settings";
constexpr const char* kSection = "Render to File";
constexpr const char* kOpenKey = "OpenResultedImage";
constexpr int16_t kBaseWidth = 360, kBaseHeight = 150;
constexpr int16_t kGroupTop = 146;
constexpr size_t kMovieTextChars = 64;

Rect16 R(int l, int t, int r, int b) { return Rect16{int16_t(l), int16_t(t), int16_t(r), int16_t(b)}; }

bool Is(const qenEvent* e, int16_t group, int16_t reason) {
    return e && e->group == group && e->reason == reason;
}

std::string Trim(const char* text) {
    std::string s = text ? text : "";
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return std::string();
    const size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// Rows of the per-format table: which controls show and the height added.
struct Layout {
    bool texts, camera, pan, objectRows, frames;
};

Layout LayoutOf(int16_t kind) {
    switch (kind) {
    case 28: return {true, true, true, false, false};
    case 29: return {true, true, true, true, false};
    case 39: case 40: case 41: return {true, false, false, false, true};
    case 65: return {true, true, false, false, true};
    default: return {false, false, false, false, false};
    }
}

uint32_t GroupTitleOf(int16_t kind) {
    switch (kind) {
    case 28: return 2921;
    case 29: return 2922;
    case 39: return 2923;
    case 40: return 2924;
    case 41: return 2925;
    default: return 0;
    }
}

}  // namespace

bool RenderFile_ParseNumber(const char* text, double* value) {
    const std::string s = Trim(text);
    if (s.empty())
        return false;
    const char* first = s.c_str();
    if (*first == '+')
        ++first;
    double v = 0;
    const auto [end, ec] = std::from_chars(first, s.c_str() + s.size(), v);
    if (ec != std::errc() || end != s.c_str() + s.size() || !std::isfinite(v))
        return false;
    if (value)
        *value = v;
    return true;
}

int32_t RenderFile_ReadCount(const char* text, int32_t limit) {
    double v = 0;
    if (!RenderFile_ParseNumber(text, &v))
        return 0;
    v = std::trunc(std::fabs(v));
    return v >= static_cast<double>(limit) ? limit : static_cast<int32_t>(v);
}

bool RenderFile_SizeAccepted(int32_t width, int32_t height) {
    return width > 0 && height > 0 && width <= kRenderFileMaxSide && height <= kRenderFileMaxSide &&
           static_cast<int64_t>(width) * height <= kRenderFileMaxPixels;
}

int16_t qenRenFileDlgC::AddedHeightOf(int16_t kind) {
    switch (kind) {
    case 28: return 182;
    case 29: return 220;
    case 39: case 40: case 41: return 148;
    case 65: return 212;
    default: return 0;
    }
}

qenRenFileDlgC::qenRenFileDlgC(int16_t presetKind, uint32_t styleFlags)
    : qenDialog(kIdDialog, Menu_Text(kTitleText).c_str(), R(0, 0, kBaseWidth - 1, kBaseHeight - 1),
                styleFlags, 0, kSection),
      preset_(presetKind) {
    LoadPlacement(0x10000000u, nullptr);
    auto label = [&](int32_t id, uint32_t text, Rect16 r) {
        AddControl(new qenTextControl(this, id, 0, Menu_Text(text).c_str(), r));
    };
    auto edit = [&](int32_t id, Rect16 r) {
        auto* e = new qenEditControl(this, id, kTabStop | kGroupStart, "", r);
        AddControl(e);
        return e;
    };
    // The top part: style, format, size.
    label(1001, 2893, R(8, 10, 100, 26));
    AddControl(new qenDropDownControl(this, kStyle, kTabStop | kGroupStart, R(104, 6, 260, 160), nullptr, 0, 0));
    AddControl(new qenGroupControl(this, 1002, 0, Menu_Text(2894).c_str(), R(6, 32, 264, 142)));
    label(1003, 2895, R(14, 52, 100, 68));
    AddControl(new qenDropDownControl(this, kFormat, kTabStop | kGroupStart, R(104, 48, 258, 220), nullptr, 0, 0));
    label(1004, 2896, R(14, 82, 100, 98));
    edit(kWidth, R(104, 78, 160, 100));
    label(1005, 2897, R(14, 110, 100, 126));
    edit(kHeight, R(104, 106, 160, 128));
    AddControl(new qenCheckBtnControl(this, kLock, kTabStop | kGroupStart, Menu_Text(2898).c_str(),
                                      R(164, 80, 270, 98)));
    AddControl(new qenPushBtnControl(this, kIdOk, 0x1 | kTabStop | kGroupStart, Menu_Text(kOkText).c_str(),
                                     R(274, 8, 352, 32)));
    AddControl(new qenPushBtnControl(this, kIdCancel, kTabStop, Menu_Text(kCancelText).c_str(),
                                     R(274, 38, 352, 62)));
    AddControl(new qenCheckBtnControl(this, kOpenResult, kTabStop | kGroupStart,
                                      Menu_Text(kOpenResultText).c_str(), R(176, 110, 352, 128)));

    // The movie group, below the base height.
    const int g = kGroupTop;
    AddControl(new qenGroupControl(this, kMovieGroup, 0, Menu_Text(2899).c_str(), R(6, g, 352, g + 180)));
    label(kText1Label, 2900, R(14, g + 18, 100, g + 34));
    edit(kText1, R(104, g + 14, 344, g + 36))->LimitText(kMovieTextChars);
    label(kText2Label, 2902, R(14, g + 42, 100, g + 58));
    edit(kText2, R(104, g + 38, 344, g + 60))->LimitText(kMovieTextChars);
    SetItemText(kText1, Menu_Text(2901).c_str());
    SetItemText(kText2, Menu_Text(2903).c_str());
    // The rows of the QTVR movies, 24 pixels apart, fit the height their formats add (182 and
    // 220); the object movie's option stands right of the tilt caption, whose line stops short
    // of it, as the camera's line stops short of the view angle.
    label(kCameraCaption, 2904, R(14, g + 64, 100, g + 80));
    AddControl(new qenBoxControl(this, kCameraLine, 0, R(104, g + 72, 196, g + 73)));
    label(kAngleLabel, 2905, R(200, g + 64, 280, g + 80));
    edit(kAngle, R(284, g + 60, 344, g + 82));
    AddControl(new qenCheckBtnControl(this, kObjectOption, kTabStop | kGroupStart, Menu_Text(3753).c_str(),
                                      R(200, g + 172, 344, g + 188)));
    const uint32_t xyz[3] = {2906, 2163, 2547};
    for (int row = 0; row < 2; ++row) {
        const int32_t first = row ? kTargetFirst : kEyeFirst;
        const int top = g + 86 + row * 24;
        for (int i = 0; i < 3; ++i) {
            const uint32_t text = i == 0 ? (row ? 2908u : 2906u) : xyz[i];
            // The first column's label ("Target X:") is the widest.
            const int in = i == 0 ? 8 : 0;
            label(first + 2 * i, text, R(14 + i * 112, top + 4, 54 + in + i * 112, top + 20));
            AddControl(new qenFloatControl(this, first + 2 * i + 1, kEditNumeric | kTabStop | kGroupStart, 0.0,
                                           R(56 + in + i * 112, top, 120 + i * 112, top + 22)));
        }
    }
    label(kFramesLabel, 2907, R(14, g + 96, 100, g + 112));
    edit(kFrames, R(104, g + 92, 170, g + 114));
    label(kPanCaption, 2909, R(14, g + 132, 60, g + 148));
    AddControl(new qenBoxControl(this, kPanLine, 0, R(60, g + 140, 344, g + 141)));
    label(kTiltCaption, 2912, R(14, g + 172, 60, g + 188));
    AddControl(new qenBoxControl(this, kTiltLine, 0, R(60, g + 180, 196, g + 181)));
    const uint32_t gridTexts[4] = {2907, 2910, 2911, 2372};
    for (int row = 0; row < 2; ++row) {
        const int32_t first = row ? kTiltFirst : kPanFirst;
        const int top = g + (row ? 188 : 148);
        for (int i = 0; i < 4; ++i) {
            label(first + 2 * i, gridTexts[i], R(14 + i * 84, top + 4, 50 + i * 84, top + 20));
            edit(first + 2 * i + 1, R(52 + i * 84, top, 94 + i * 84, top + 22));
        }
    }
    AddControl(new qenCheckBtnControl(this, kSun, kTabStop | kGroupStart, Menu_Text(5428).c_str(),
                                      R(14, g + 122, 120, g + 140)));
    AddControl(new qenPushBtnControl(this, kSunButton, kTabStop, Menu_Text(5429).c_str(),
                                     R(124, g + 120, 250, g + 142)));

    eyeSet_ = new qenInputSetXYZ(this, 1, 0, kEyeFirst, kEyeFirst + 1, kEyeFirst + 2, kEyeFirst + 3,
                                 kEyeFirst + 4, kEyeFirst + 5);
    targetSet_ = new qenInputSetXYZ(this, 2, 0, kTargetFirst, kTargetFirst + 1, kTargetFirst + 2,
                                    kTargetFirst + 3, kTargetFirst + 4, kTargetFirst + 5);
    emptySet_ = new qenInputSet(this, 3, 0, 0, nullptr);
    AddInputSet(eyeSet_, 0);
    AddInputSet(targetSet_, 0);
    AddInputSet(emptySet_, 0);

    // The render styles and the formats.
    if (auto* styles = dynamic_cast<qenDropDownControl*>(FindControl(kStyle))) {
        int32_t index = 0;
        char name[128] = "";
        for (const char* n = RENDER_GetFirstChoice(&index, nullptr, name, sizeof name); n;
             n = RENDER_GetNextChoice(&index, nullptr, name, sizeof name))
            styles->Add(name);
    }
    if (auto* formats = dynamic_cast<qenDropDownControl*>(FindControl(kFormat))) {
        for (int16_t row = 0; row < OfferedRows(); ++row) {
            char ext[32] = "", text[96] = "", item[140] = "";
            FILE_GetKindExtension(kRenderFileKinds[row], ext, sizeof ext);
            FILE_GetKindText(kRenderFileKinds[row], text, sizeof text);
            std::snprintf(item, sizeof item, "%s (%s)", ext, text);
            formats->Add(item);
        }
    }
    Rect16 r{};
    GetRect(&r, 0);
    if (r.left <= r.right && r.top <= r.bottom)
        base_ = Size16{static_cast<int16_t>(r.right - r.left + 1), static_cast<int16_t>(r.bottom - r.top + 1)};
}

qenRenFileDlgC::~qenRenFileDlgC() {
    SavePlacement();
    delete eyeSet_;
    delete targetSet_;
    delete emptySet_;
}

void qenRenFileDlgC::SetText108(const char* text) {
    const std::string t(text ? text : "", text ? strnlen(text, kMovieTextChars) : 0);
    SetItemText(kText1, t.c_str());
}
void qenRenFileDlgC::SetText110(const char* text) {
    const std::string t(text ? text : "", text ? strnlen(text, kMovieTextChars) : 0);
    SetItemText(kText2, t.c_str());
}

const char* qenRenFileDlgC::GetText108(char* buffer, int32_t length) {
    static char shared[kMovieTextChars + 1];
    char* out = buffer && length > 0 ? buffer : shared;
    const int32_t room = buffer && length > 0 ? length : static_cast<int32_t>(sizeof shared);
    out[0] = '\0';
    GetItemText(kText1, out, static_cast<int16_t>(room > 32767 ? 32767 : room));
    return out;
}
const char* qenRenFileDlgC::GetText110(char* buffer, int32_t length) {
    static char shared[kMovieTextChars + 1];
    char* out = buffer && length > 0 ? buffer : shared;
    const int32_t room = buffer && length > 0 ? length : static_cast<int32_t>(sizeof shared);
    out[0] = '\0';
    GetItemText(kText2, out, static_cast<int16_t>(room > 32767 ? 32767 : room));
    return out;
}

void qenRenFileDlgC::SetPoint1(const Pt3D& point) { InchesToUnitsPt3D(&CameraEye, &point, GetCurrentUnit()); }
void qenRenFileDlgC::SetPoint2(const Pt3D& point) { InchesToUnitsPt3D(&CameraTarget, &point, GetCurrentUnit()); }
void qenRenFileDlgC::GetPoint1(Pt3D* point) const {
    if (point)
        UnitsToInchesPt3D(point, &CameraEye, GetCurrentUnit());
}
void qenRenFileDlgC::GetPoint2(Pt3D* point) const {
    if (point)
        UnitsToInchesPt3D(point, &CameraTarget, GetCurrentUnit());
}

bool qenRenFileDlgC::FieldNumber(int32_t id, double* value) {
    char text[80] = "";
    GetItemText(id, text, sizeof text);
    return RenderFile_ParseNumber(text, value);
}

void qenRenFileDlgC::WriteNumber(int32_t id, double value) {
    char text[64] = "";
    FormatTrimmedNumber(value, 6, 6, text, sizeof text);
    SetItemText(id, text);
}

void qenRenFileDlgC::OnInit() {
    echo_ = true;
    if (auto* styles = dynamic_cast<qenDropDownControl*>(FindControl(kStyle))) {
        char name[128] = "";
        if (RENDER_GetChoiceName(RenderStyle, name, sizeof name))
            styles->SelectByText(name);
        else
            styles->SetSelection(-1);
    }
    if (preset_)
        FileKind = preset_;
    int16_t row = 0;
    bool found = false;
    for (int16_t i = 0; i < OfferedRows(); ++i)
        if (kRenderFileKinds[i] == FileKind) {
            row = i;
            found = true;
        }
    if (auto* formats = dynamic_cast<qenDropDownControl*>(FindControl(kFormat)))
        formats->SetSelection(row);
    if (preset_ && found) {
        char text[96] = "";
        FILE_GetKindText(FileKind, text, sizeof text);
        SetText(text);
    }
    UpdateForFileKind(true);
    EnableItem(kFormat, preset_ ? 0 : 1);
    SetItemLong(kWidth, ImageWidth);
    SetItemLong(kHeight, ImageHeight);
    SyncHeightFromWidth(ImageWidth);
    echo_ = true;
    if (auto* lock = dynamic_cast<qenCheckBtnControl*>(FindControl(kLock)))
        lock->SetCheck(AspectRatio > 0 ? 1 : 0);
    EnableItem(kLock, AspectRatio != 0 ? 1 : 0);
    if (auto* option = dynamic_cast<qenCheckBtnControl*>(FindControl(kObjectOption)))
        option->SetCheck(ObjectMovieOption ? 1 : 0);
    SetItemUInt(kPanFirst + 1, PanSteps);
    SetItemUInt(kTiltFirst + 1, TiltSteps);
    WriteNumber(kPanFirst + 3, PanStart);
    WriteNumber(kPanFirst + 5, PanEnd);
    WriteNumber(kPanFirst + 7, PanInitial);
    WriteNumber(kTiltFirst + 3, TiltStart);
    WriteNumber(kTiltFirst + 5, TiltEnd);
    WriteNumber(kTiltFirst + 7, TiltInitial);
    const double eye[3] = {CameraEye.x, CameraEye.y, CameraEye.z};
    const double target[3] = {CameraTarget.x, CameraTarget.y, CameraTarget.z};
    for (int i = 0; i < 3; ++i) {
        WriteNumber(kEyeFirst + 1 + 2 * i, eye[i]);
        WriteNumber(kTargetFirst + 1 + 2 * i, target[i]);
    }
    WriteNumber(kAngle, ViewAngle);
    SetItemLong(kFrames, FrameCount);
    if (auto* sun = dynamic_cast<qenCheckBtnControl*>(FindControl(kSun)))
        sun->SetCheck(SunOn ? 1 : 0);
    {
        char section[128] = "";
        GetIniSection(section, sizeof section);
        const IniFile ini(GetIniFileName(nullptr, 0), false);
        OpenResult = ini.GetBOOL(kSection, kOpenKey, false) ? 1 : 0;
    }
    if (auto* open = dynamic_cast<qenCheckBtnControl*>(FindControl(kOpenResult)))
        open->SetCheck(OpenResult);
    echo_ = false;
    UpdateOkState();
}

void qenRenFileDlgC::UpdateForFileKind(bool force) {
    auto* formats = dynamic_cast<qenDropDownControl*>(FindControl(kFormat));
    int16_t row = -1;
    if (!formats || !formats->GetSelectedIndex(&row, nullptr, 0) || row < 0 || row >= OfferedRows())
        return;
    const int16_t kind = kRenderFileKinds[row];
    if (kind == FileKind && !force)
        return;
    FileKind = kind;
    const Layout l = LayoutOf(kind);
    const int g = kGroupTop;
    if (kind == 65)
        SetItemText(kMovieGroup, kStaticMovieTitle);
    else if (const uint32_t title = GroupTitleOf(kind))
        SetItemText(kMovieGroup, Menu_Text(title).c_str());
    added_ = AddedHeightOf(kind);
    ShowItem(kMovieGroup, added_ ? 1 : 0);
    if (added_)
        SetItemRect(kMovieGroup, R(6, g, 352, g + added_ - 8));
    for (int32_t id : {kText1Label, kText1, kText2Label, kText2})
        ShowItem(id, l.texts);
    for (int32_t id = kEyeFirst; id < kTargetFirst + 6; ++id)
        ShowItem(id, l.camera);
    for (int32_t id : {int32_t(kPanCaption), int32_t(kPanLine), int32_t(kPanFirst), int32_t(kPanFirst + 1)})
        ShowItem(id, l.pan);
    for (int32_t id = kPanFirst + 2; id < kPanFirst + 8; ++id)
        ShowItem(id, l.objectRows);
    for (int32_t id = kTiltCaption; id < kTiltFirst + 8; ++id)
        ShowItem(id, l.objectRows);
    ShowItem(kObjectOption, l.objectRows);
    for (int32_t id : {kFramesLabel, kFrames, kSun, kSunButton})
        ShowItem(id, l.frames);
    // The static movie puts the frame count and the sun below the camera rows.
    const int framesTop = kind == 65 ? g + 146 : g + 92;
    SetItemRect(kFramesLabel, R(14, framesTop + 4, 100, framesTop + 20));
    SetItemRect(kFrames, R(104, framesTop, 170, framesTop + 22));
    SetItemRect(kSun, R(14, framesTop + 30, 120, framesTop + 48));
    SetItemRect(kSunButton, R(124, framesTop + 28, 250, framesTop + 50));
    const bool camera = kind == 28 || kind == 29 || kind == 65;
    eyeSet_->enabled = camera ? 1 : 0;
    targetSet_->enabled = camera ? 1 : 0;
    emptySet_->enabled = camera ? 0 : 1;
    SetActiveInputSet(camera ? static_cast<qenInputSet*>(eyeSet_) : emptySet_);
    if (base_.x > 0)
        SetSize(Size16{base_.x, static_cast<int16_t>(base_.y + added_)});
}

void qenRenFileDlgC::SyncHeightFromWidth(int32_t width) {
    if (!(AspectRatio > 0))
        return;
    echo_ = true;
    if (width != 0) {
        const double h = std::trunc(static_cast<double>(width) / AspectRatio);
        ImageHeight = h >= 2147483647.0 ? 2147483647 : h <= 0 ? 0 : static_cast<int32_t>(h);
        SetItemLong(kHeight, ImageHeight);
    } else {
        ImageHeight = 0;
        SetItemText(kHeight, "");
    }
    echo_ = false;
}

void qenRenFileDlgC::SyncWidthFromHeight(int32_t height) {
    if (!(AspectRatio > 0))
        return;
    echo_ = true;
    if (height != 0) {
        const double w = std::trunc(static_cast<double>(height) * AspectRatio);
        ImageWidth = w >= 2147483647.0 ? 2147483647 : w <= 0 ? 0 : static_cast<int32_t>(w);
        SetItemLong(kWidth, ImageWidth);
    } else {
        ImageWidth = 0;
        SetItemText(kWidth, "");
    }
    echo_ = false;
}

void qenRenFileDlgC::ReadSize(int32_t id) {
    char text[64] = "";
    GetItemText(id, text, sizeof text);
    const int32_t value = RenderFile_ReadCount(text, 2147483647);
    if (id == kWidth) {
        ImageWidth = value;
        SyncHeightFromWidth(value);
    } else {
        ImageHeight = value;
        SyncWidthFromHeight(value);
    }
}

void qenRenFileDlgC::ReadMovieField(int32_t id) {
    char text[80] = "";
    GetItemText(id, text, sizeof text);
    double v = 0;
    const bool parsed = RenderFile_ParseNumber(text, &v);
    auto count = [&](uint16_t failed) -> uint16_t {
        if (!parsed)
            return failed;
        v = std::trunc(std::fabs(v));
        return v >= 65535.0 ? 65535 : static_cast<uint16_t>(v);
    };
    switch (id) {
    case kAngle: if (parsed) ViewAngle = v; break;
    case kEyeFirst + 1: if (parsed) CameraEye.x = v; break;
    case kEyeFirst + 3: if (parsed) CameraEye.y = v; break;
    case kEyeFirst + 5: if (parsed) CameraEye.z = v; break;
    case kTargetFirst + 1: if (parsed) CameraTarget.x = v; break;
    case kTargetFirst + 3: if (parsed) CameraTarget.y = v; break;
    case kTargetFirst + 5: if (parsed) CameraTarget.z = v; break;
    case kFrames: if (parsed) FrameCount = RenderFile_ReadCount(text, 2147483647); break;
    case kPanFirst + 1: PanSteps = count(0); break;
    case kTiltFirst + 1: TiltSteps = count(65535); break;
    case kPanFirst + 3: PanStart = parsed ? v : -1.0; break;
    case kPanFirst + 5: PanEnd = parsed ? v : -1.0; break;
    case kPanFirst + 7: PanInitial = parsed ? v : -1.0; break;
    case kTiltFirst + 3: TiltStart = parsed ? v : -100.0; break;
    case kTiltFirst + 5: TiltEnd = parsed ? v : -100.0; break;
    case kTiltFirst + 7: TiltInitial = parsed ? v : -100.0; break;
    default: break;
    }
}

bool qenRenFileDlgC::IsCameraValid() {
    double v = 0;
    for (int32_t id : {int32_t(kAngle), int32_t(kEyeFirst + 1), int32_t(kEyeFirst + 3), int32_t(kEyeFirst + 5),
                       int32_t(kTargetFirst + 1), int32_t(kTargetFirst + 3), int32_t(kTargetFirst + 5)})
        if (!FieldNumber(id, &v))
            return false;
    return ViewAngle > 0 && ViewAngle < 180 && (CameraEye - CameraTarget).Length() > 0;
}

void qenRenFileDlgC::UpdateOkState() {
    bool ok = RenderFile_SizeAccepted(ImageWidth, ImageHeight);
    double v = 0;
    switch (FileKind) {
    case 39: case 40: case 41: {
        char text[64] = "";
        GetItemText(kFrames, text, sizeof text);
        ok = ok && FieldNumber(kAngle, &v) && ViewAngle > 0 && ViewAngle < 180 &&
             RenderFile_ParseNumber(text, nullptr) && FrameCount > 1;
        break;
    }
    case 29:
        ok = ok && TiltSteps <= 99 && TiltStart >= -90 && TiltEnd <= 90 && TiltStart < TiltEnd &&
             TiltStart <= TiltInitial && TiltInitial <= TiltEnd && PanStart >= 0 && PanEnd <= 360 &&
             PanStart < PanEnd && PanStart <= PanInitial && PanInitial <= PanEnd;
        [[fallthrough]];
    case 28: ok = ok && IsCameraValid() && PanSteps >= 1 && PanSteps <= 99; break;
    default: break;
    }
    EnableItem(kIdOk, ok ? 1 : 0);
}

void qenRenFileDlgC::OnOK() {
    if (auto* option = dynamic_cast<qenCheckBtnControl*>(FindControl(kObjectOption)))
        ObjectMovieOption = option->IsChecked() ? 1 : 0;
    {
        IniFile ini(GetIniFileName(nullptr, 0), true);
        ini.SetBOOL(kSection, kOpenKey, OpenResult != 0);
    }
    End(1);
}

void qenRenFileDlgC::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    if (id == kIdDialog && Is(event, kEvGroupDlg, kEvDlgShown)) {
        qenDialog::HandleItem(id, event);
        OnInit();
        return;
    }
    bool handled = false;
    if (event->group == kEvGroupEdit && event->reason == kEvTextChange) {
        if (id == kWidth || id == kHeight) {
            if (!echo_)
                ReadSize(id);
            handled = true;
        } else if ((id == kAngle || (id >= kEyeFirst && id < kTargetFirst + 6) || id == kFrames)) {
            auto* c = FindControl(id);
            if (!echo_ && !(c && c->IsChanged()))
                ReadMovieField(id);
            handled = true;
        } else if ((id > kPanFirst && id < kPanFirst + 8) || (id > kTiltFirst && id < kTiltFirst + 8)) {
            ReadMovieField(id);
            handled = true;
        }
    } else if (event->group == kEvGroupList && event->reason == kEvSelChange) {
        if (id == kStyle) {
            char name[65] = "";
            if (auto* styles = dynamic_cast<qenDropDownControl*>(FindControl(kStyle)))
                styles->GetSelectedText(name, sizeof name);
            RenderStyle = RENDER_GetChoiceCode(name);
            handled = true;
        } else if (id == kFormat) {
            UpdateForFileKind(false);
            handled = true;
        }
    } else if (event->group == kEvGroupCheckBtn && event->reason == kEvCheckClicked) {
        auto* check = dynamic_cast<qenCheckBtnControl*>(FindControl(id));
        const int16_t on = check && check->IsChecked() ? 1 : 0;
        if (id == kLock) {
            AspectRatio = on ? std::fabs(AspectRatio) : -std::fabs(AspectRatio);
            if (AspectRatio > 0) {
                if (ImageWidth != 0)
                    SyncHeightFromWidth(ImageWidth);
                else if (ImageHeight != 0)
                    SyncWidthFromHeight(ImageHeight);
            }
            handled = true;
        } else if (id == kSun) {
            if (SunSettings* sun = RENU_GetModelSunSettings(1))
                sun->is_on = on;
            SunOn = static_cast<uint8_t>(on);
            handled = true;
        } else if (id == kOpenResult) {
            OpenResult = on;
            handled = true;
        } else if (id == kObjectOption) {
            ObjectMovieOption = on;
            handled = true;
        }
    } else if (event->group == kEvGroupPushBtn && event->reason == kEvPushed) {
        if (id == kSunButton) {
            SunLightDlg_RunFromRenderFile();
            handled = true;
        } else if (id == kIdOk) {
            OnOK();
            handled = true;
        }
    }
    if (handled) {
        event->handled = 1;
        UpdateOkState();
        return;
    }
    qenDialog::HandleItem(id, event);
}
