// The sheet set-up record of Model To Sheet: what the wizard asks for (title-block layout,
// passes, scale, edge pen styles) and what the sheet is then built from.
#pragma once

#include <cstddef>
#include <cstdint>

struct SheetSetup {
    static constexpr size_t kTextChars = 255;  // each text holds at most 254 characters

    char companyName[kTextChars] = {};
    char userName[kTextChars] = {};
    char drawingTitle[kTextChars] = {};
    char drawingDate[kTextChars] = {};
    // The layout document of the title block, a plain file name of the layouts folder.
    char layoutName[kTextChars] = {};
    double scale = 1.0;  // sheet length per model length of every drawing view
    // Pass codes as the drawing views hold them: 7 the hidden-line view driver, 20 the kernel's
    // interactive hidden lines, 2, 3 and 5 the shaded display modes, 0 no pass.
    int32_t method = 7;
    int32_t shadedMode = 5;
    int32_t wireframeMode = 7;
    // When set every drawing view made takes the five pen styles (SheetSetup_ViewPen).
    int16_t applyPenStyles = 1;
    // Pen-style numbers of visible, hidden, hole, tangent and outline edges; 0 none.
    int32_t penStyles[5] = {0, 0, 0, 0, 0};
    int16_t confirmed = 0;  // set by the wizard's OK
    // The layers the command makes: the sheet layer and under it the title-block, drawing and
    // dimensions layers.
    uint16_t sheetLayer = 0, titleBlockLayer = 0, drawingLayer = 0, dimensionsLayer = 0;
    // The owned views of the drawing views compute their hidden lines exactly.
    int16_t preciseHiddenLines = 0;
};

// Copies at most 254 characters of text into a record text and terminates it.
void SheetSetup_SetText(char (&field)[SheetSetup::kTextChars], const char* text);

// The record as the command starts it: company and user names from the arguments, "No Name",
// "No Date", no layout, scale 1, the hidden-line pass, pen styles applied, none chosen.
void DrawingSheet_InitFields(SheetSetup* setup, const char* company, const char* user);

// The pen byte a drawing view takes for a style number: style 1 (the object's own pen) and no
// style (0, or a number outside the table's bytes) are 255, the view's own treatment of the
// edge class (hidden edges dashed); any other number is that style.
uint8_t SheetSetup_ViewPen(int32_t style);
