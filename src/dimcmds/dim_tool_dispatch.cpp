// The Dimension cell's dispatch and the text and tolerance fields of the dimension tools.
#include "dimcmds/dim_tool_dispatch.h"

#include <charconv>
#include <cstring>
#include <string>

#include "dimcmds/dim_tool_popup.h"
#include "dimcmds/dim_tools_balloon.h"
#include "dimcmds/dim_tools_length.h"
#include "dimcmds/dim_tools_linear.h"
#include "dimcmds/dim_tools_ordinate.h"
#include "dimcmds/dim_tools_radial.h"
#include "dimcmds/smart_dim_tool.h"
#include "dimensions/dim_defaults.h"
#include "dimensions/dimen_class.h"
#include "document/selection/select_set.h"
#include "input/tool_events.h"
#include "menus/popup_class.h"
#include "select/palette_tools.h"
#include "shell/ui_text.h"

namespace {

// Runs the dimension tool chosen in the pop-up and carries the text and tolerance fields that the
// tools share. A tool calls DimTool_ShowTextFields with its kind and installs DimTool_OnTextField
// as the bar's handler. The kind is kept in gTextKind between the two calls, so typed text reaches
// the default it was shown from. Edits go to the defaults first and, on Enter, also to the
// dimension the entry bar holds.
constexpr uint32_t kLabelText = 439;
constexpr uint32_t kLabelUpper = 440;
constexpr uint32_t kLabelLower = 441;

int16_t gTextKind = kDimTextLinear;

const char* DefaultTextOf(int16_t kind) {
    const DimDefaultValues& v = DimDefaultsValues();
    switch (kind) {
    case kDimTextRadius: return v.radiusText;
    case kDimTextDiameter: return v.diameterText;
    case kDimTextAngular: return v.angularText;
    default: return v.linearText;
    }
}

DimDefaultText DefaultSlotOf(int16_t kind) {
    switch (kind) {
    case kDimTextRadius: return DimDefaultText::Radius;
    case kDimTextDiameter: return DimDefaultText::Diameter;
    case kDimTextAngular: return DimDefaultText::Angular;
    default: return DimDefaultText::Linear;
    }
}

}  // namespace

void DimensionToolDispatch() {
    PaletteTools_Enter("DimensionToolDispatch");
    if (gSelect)
        gSelect->DeselectAll(1);
    // Without a pop-up the item is -1, which ends in the default branch like any other unknown
    // index.
    const int16_t item = DimensionTool_Popup() ? DimensionTool_Popup()->GetCurrentItem() : -1;
    // Cleared before the tool starts, so it cannot act on a dimension made in an earlier run.
    DimTool_SetLastCreated(nullptr);
    switch (item) {
    case 0: SmartDimensionTool(); break;
    case 1: HorizontalDimensionTool(); break;
    case 2: VerticalDimensionTool(); break;
    case 3: ObliqueDimensionTool(); break;
    case 4: OrdinateTool(); break;
    case 5: RadialInTool(); break;
    case 6: RadialOutTool(); break;
    case 7: DiameterOutTool(); break;
    case 8: DiameterInTool(); break;
    case 10: CenterMarkTool(); break;
    case 9: AngularDimensionTool(); break;
    case 11: BalloonTool(); break;
    case 12: LengthDimensionTool(); break;
    default:
        // Any item outside the pop-up waits for the next command.
        EVT_IdleUntilCommand();
        break;
    }
    PaletteTools_Leave();
}

int16_t DimTool_TextFieldKind() { return gTextKind; }
void DimTool_ResetTextFieldKind() { gTextKind = kDimTextLinear; }

void DimTool_ShowTextFields(int16_t kind) {
    gTextKind = kind;
    const std::string text = DefaultTextOf(kind);
    // The strings must outlive the EntryBar_SetFields call, as the array below only points into
    // them.
    const std::string labels[3] = {Menu_Text(kLabelText), Menu_Text(kLabelUpper),
                                   Menu_Text(kLabelLower)};
    // Labels come first, one per field, followed by the contents of the text fields alone. The
    // values and kinds have one entry per field, so the text field carries an unused 0.0.
    const char* texts[4] = {labels[0].c_str(), labels[1].c_str(), labels[2].c_str(), text.c_str()};
    const DimStdDef& record = DimDefaults();
    const double values[3] = {0.0, record.UpperTolerance, record.LowerTolerance};
    const uint8_t kinds[3] = {kEntryText, kEntryLength, kEntryLength};
    EntryBar_SetFields(3, texts, values, kinds);
}

bool DimTool_ReadNumber(const char* text, double* value) {
    if (!text || !value)
        return false;
    const char* p = text;
    // The search for the end stops at the field size, so a text that fills its whole block without
    // a terminator is not read past.
    const char* end = text + strnlen(text, kEntryBarTextSize);
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    // std::from_chars does not accept a leading plus, so it is stepped over here.
    if (p < end && *p == '+')
        ++p;
    double v = 0.0;
    // Only the start of the text has to be a number: " +0.5 in" gives 0.5, and "1,5" gives 1
    // because the point is the only decimal mark. A number out of range for a double is refused.
    const auto [stop, error] = std::from_chars(p, end, v);
    if (error != std::errc() || stop == p)
        return false;
    *value = v;
    return true;
}

void DimTool_OnTextField(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*, int16_t,
                         int16_t reason) {
    if (!texts)
        return;
    char text[kEntryBarTextSize] = {};
    std::memcpy(text, texts, strnlen(texts, kEntryBarTextSize - 1));
    DimDefaults_SetText(DefaultSlotOf(gTextKind), text);
    DimStdDef record = DimDefaults();
    // Preset with the current tolerances, since DimTool_ReadNumber leaves its target alone when it
    // fails.
    double upper = record.UpperTolerance, lower = record.LowerTolerance;
    DimTool_ReadNumber(texts + kEntryBarTextSize, &upper);
    DimTool_ReadNumber(texts + 2 * kEntryBarTextSize, &lower);
    record.UpperTolerance = upper;
    record.LowerTolerance = lower;
    DimDefaults_Set(record);
    // Any reason other than Enter stops here, with the defaults updated and the existing dimension
    // untouched.
    if (reason != 0)
        return;
    auto* d = dynamic_cast<DimenClass*>(EntryBar_GetEntity(1));
    if (!d)
        return;
    // Drawn once before its values change and again after Changed has rebuilt it.
    d->Draw(4);
    d->SetUpperTol(upper);
    d->SetLowerTol(lower);
    d->SetTextString(text);
    d->Changed();
    d->Draw(1);
}
