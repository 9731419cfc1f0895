// The run-time state of the program's interface, and the support-mail reader of the Help menu.
#include "shell/app_context.h"

#include <cmath>
#include <cstring>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "document/ent_list.h"
#include "document/entity_defaults.h"
#include "entities/app_fonts.h"
#include "entities/font_table.h"
#include "shell/menu_marks.h"
#include "views/view_class.h"

AppContext* gAppContext = nullptr;

namespace {

constexpr int16_t kWindowMenu = 138;
constexpr int16_t kFillPopUp = 250;
constexpr int16_t kPenPopUp = 251;
constexpr const char* kTextSection = "DefaultText";

bool SlotInRange(int16_t slot) { return slot >= 1 && slot <= kWindowSlots; }
bool SlotHasMenuItem(int16_t slot) {
    return (slot >= 1 && slot <= 10) || (slot >= 12 && slot <= 22);
}

std::string IniPath(int16_t fileId) {
    std::string path;
    FILE_GetIniFilePath(path, 2, fileId);
    return path;
}

}  // namespace

AppContext::AppContext() {
    for (int i = 0; i < kWindowSlots; ++i) {
        slotWindow[i] = -1;
        slotChecked[i] = 0;
    }
    for (int i = 0; i < kInputCells; ++i)
        inputCells[i] = 0;
    defaultTextStyle.pixelHeight = 12;
    defaultTextStyle.fontId = 0;
    defaultTextStyle.flags = 0;
    defaultTextStyle.height = 5.0f;
    editTextStyle.pixelHeight = 10;
    editTextStyle.fontId = 0;
    editTextStyle.flags = 0;
    clipboard = new EntListClass();
    clipboard->isClipboard = true;
}

AppContext::~AppContext() {
    if (errorLog)
        std::fclose(errorLog);
    errorLog = nullptr;
    if (clipboard) {
        FreeEntList(clipboard);
        delete clipboard;
        clipboard = nullptr;
    }
}

void AppContext::OpenErrorLog() {
    if (errorLog)
        return;
    std::string path;
    FILE_GetTempFilePath(path, "VORNErr.log");
    if (!path.empty())
        errorLog = std::fopen(path.c_str(), "w+");
}

int16_t AppContext::SetWindowSlotChecked(int16_t slot, int16_t checked) {
    if (!SlotInRange(slot))
        return 0;
    slotChecked[slot - 1] = checked != 0 ? 1 : 0;
    if (SlotHasMenuItem(slot))
        Marks().CheckItem(kWindowMenu, slot, checked != 0 ? 1 : 0);
    return 1;
}

int16_t AppContext::IsWindowSlotChecked(int16_t slot) const {
    if (!SlotInRange(slot) || slotWindow[slot - 1] == 0)
        return 0;
    return slotChecked[slot - 1];
}

int16_t AppContext::FindWindowSlot(int16_t windowId) const {
    for (int16_t slot = 1; slot <= kWindowSlots; ++slot)
        if (slotWindow[slot - 1] == windowId)
            return slot;
    return 0;
}

int16_t AppContext::GetWindowInSlot(int16_t slot) const {
    return SlotInRange(slot) ? slotWindow[slot - 1] : -1;
}

int16_t AppContext::SetWindowInSlot(int16_t slot, int16_t windowId) {
    if (!SlotInRange(slot))
        return 0;
    slotWindow[slot - 1] = windowId;
    return 1;
}

void AppContext::GetPenColor(RGB8* out) const {
    if (out)
        gEntityDefaults.pen.GetColor(out);
}

void AppContext::GetDimPenColor(RGB8* out) const {
    if (out)
        gEntityDefaults.dimensionPen.GetColor(out);
}

void AppContext::GetFillColor(RGB8* out) const {
    if (out)
        *out = gEntityDefaults.fillColor;
}

int16_t AppContext::SetPenColor(const RGB8& colour) {
    if (!colour.Differs(gEntityDefaults.pen.GetColor()))
        return 0;
    gEntityDefaults.pen.SetColor(colour);
    Marks().ShowColour(kPenPopUp, colour);
    return 1;
}

int16_t AppContext::SetFillColor(const RGB8& colour) {
    if (!colour.Differs(gEntityDefaults.fillColor))
        return 0;
    gEntityDefaults.fillColor = colour;
    Marks().ShowColour(kFillPopUp, colour);
    return 1;
}

int16_t AppContext::SetDimPenColor(const RGB8& colour) {
    gEntityDefaults.dimensionPen.SetColor(colour);
    return 1;
}

void AppContext::LoadTextDefaults() {
    IniFile user(IniPath(0), false);
    IniFile factory(IniPath(2), false);
    auto source = [&](const char* key) -> const IniFile& {
        bool defaultUsed = true;
        user.GetString(kTextSection, key, std::string(), &defaultUsed);
        return defaultUsed ? factory : user;
    };
    bool missing = true;
    const std::string font =
        source("TextFontType").GetString(kTextSection, "TextFontType", std::string(), &missing);
    if (missing) {
        defaultTextStyle.fontId = FONT_GetDefaultIndex();
    } else {
        defaultTextStyle.fontId = FindFontByName(font.substr(0, 64).c_str());
    }
    defaultTextStyle.flags =
        static_cast<uint8_t>(source("TextFontStyle").GetINT16(kTextSection, "TextFontStyle", 0));
    double fallback = 1.0;
    if (gCurrentView)
        fallback = 0.05 * std::fabs(gCurrentView->viewMax.y - gCurrentView->viewMin.y);
    const float h = source("TextFontHeight")
                        .GetFLOAT(kTextSection, "TextFontHeight", static_cast<float>(fallback));
    defaultTextStyle.height = std::fabs(h);
}

int16_t AppContext::SetTextFont(int16_t fontId) {
    defaultTextStyle.fontId = fontId;
    IniFile user(IniPath(0));
    user.SetString(kTextSection, "TextFontType", GetFontNameById(fontId));
    return 1;
}

int16_t AppContext::SetTextFlags(uint8_t flags) {
    defaultTextStyle.flags = flags;
    IniFile user(IniPath(0));
    user.SetINT16(kTextSection, "TextFontStyle", flags);
    return 1;
}

int16_t AppContext::SetTextHeight(float height, float scale) {
    defaultTextStyle.SetHeightPixels(height, scale);
    IniFile user(IniPath(0));
    user.SetFLOAT(kTextSection, "TextFontHeight", defaultTextStyle.height);
    return 1;
}

int16_t AppContext::SetTextHeightD(double height, double scale) {
    defaultTextStyle.SetHeightPixels(height, scale);
    IniFile user(IniPath(0));
    user.SetDFLOAT(kTextSection, "TextFontHeight", defaultTextStyle.height);
    return 1;
}

SupportMailRecord SupportMail_Read(const IniFile& file, const char* section) {
    SupportMailRecord r;
    r.texts[0] = file.GetString(section, "EMailAddress", std::string()).substr(0, 1024);
    r.texts[1] = file.GetString(section, "TicketSubject", std::string()).substr(0, 1024);
    for (int k = 1;; ++k) {
        const std::string key = "str" + std::to_string(k);
        bool missing = true;
        const std::string line = file.GetString(section, key.c_str(), std::string(), &missing);
        if (missing)
            break;
        r.texts[2] += line + "%0A";
    }
    return r;
}

namespace {

class ContextTextDefaults : public TextDefaults {
public:
    bool DefaultStyle(TextStyle* out) const override {
        if (!gAppContext || !out)
            return false;
        *out = gAppContext->defaultTextStyle;
        return true;
    }
};

}  // namespace

TextDefaults& App_TextDefaults() {
    static ContextTextDefaults defaults;
    return defaults;
}
