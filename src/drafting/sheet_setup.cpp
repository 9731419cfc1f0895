// The sheet set-up record of Model To Sheet: its start values and bounded texts.
#include "drafting/sheet_setup.h"

#include <cstring>

void SheetSetup_SetText(char (&field)[SheetSetup::kTextChars], const char* text) {
    const char* from = text ? text : "";
    const size_t n = strnlen(from, SheetSetup::kTextChars - 1);
    std::memcpy(field, from, n);
    field[n] = '\0';
}

void DrawingSheet_InitFields(SheetSetup* setup, const char* company, const char* user) {
    if (!setup)
        return;
    *setup = SheetSetup{};
    SheetSetup_SetText(setup->companyName, company);
    SheetSetup_SetText(setup->userName, user);
    SheetSetup_SetText(setup->drawingTitle, "No Name");
    SheetSetup_SetText(setup->drawingDate, "No Date");
}

uint8_t SheetSetup_ViewPen(int32_t style) {
    // No style chosen keeps the view's own treatment too: a hidden edge stays dashed instead of
    // taking a plain pen that draws it like a visible one.
    if (style <= 1 || style > 254)
        return 255;
    return static_cast<uint8_t>(style);
}
