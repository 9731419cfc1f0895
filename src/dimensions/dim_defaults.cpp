// The defaults of new dimensions and their reading from [DefaultDim].
#include "dimensions/dim_defaults.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "base/app_folders.h"
#include "base/document_units.h"
#include "base/ini_file.h"
#include "dimensions/dim_standards.h"
#include "dimensions/dim_units.h"
#include "document/document.h"
#include "document/entity_defaults.h"
#include "document/layer_class.h"
#include "entities/font_table.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"

namespace {

// The sizes of new dimensions' texts and arrows (inches).
struct TextArrowSizes {
    // Zero until given; kMetricSizes converts millimetres to inches, so the 3.5 mm text is about
    // 0.138.
    double font = 0.0, arrowLength = 0.0, arrowHeight = 0.0;
};
// In a metric document: a 3.5 mm text (the size menu's first metric height) and a 3 x 1 mm
// arrow.
constexpr TextArrowSizes kMetricSizes{3.5 / 25.4, 3.0 / 25.4, 1.0 / 25.4};
// NaN compares false with everything, so the closeness test in DimDefaults_FollowUnitSystem can
// never take a size marked this way for the program's own.
constexpr double kChosen = std::numeric_limits<double>::quiet_NaN();

// All state of the defaults in one object, reached through Store().
struct Defaults {
    DimStdDef record;
    // Whether record holds real values; while false, DimDefaults() fills it on the next call.
    bool set = false;
    DimDefaultValues values;
    // The standard's sizes as read, and the sizes the program last gave the record itself
    // (NaN for a size the user chose, which then stays whatever the unit); both unset until
    // the defaults are read.
    bool followsUnits = false;
    // The sizes to go back to when the document leaves metric units.
    TextArrowSizes inch;
    TextArrowSizes automatic;
};

// Built on first use, so the defaults can be asked for at any time, and references into it stay
// valid for the rest of the run.
Defaults& Store() {
    static Defaults defaults;
    return defaults;
}

constexpr const char* kSection = "DefaultDim";

RGB8 Foreground() {
    if (gPrefsStore && gPrefsStore->ColorGroup())
        return *gPrefsStore->ColorGroup()->GetForeground();
    return RGB8(0, 0, 0);
}

// Copies at most size - 1 characters and always terminates: a 36-byte buffer keeps 35. The size
// must be at least 1, and a null text gives an empty string.
void Bounded(char* to, size_t size, const char* text) {
    const size_t n = text ? strnlen(text, size - 1) : 0;
    if (n)
        std::memcpy(to, text, n);
    to[n] = '\0';
}

}  // namespace

const DimStdDef& DimDefaults() {
    Defaults& d = Store();
    if (!d.set) {
        // Standard 3's record with the lower deviation below the value: the defaults' own
        // tolerance mode is 1, so the rule that reads it needs no defaults yet.
        d.set = true;
        // The flag is already up, so a call of DimDefaults() from inside this one would get the
        // record instead of starting the fill again.
        DimStdDef::InitForStandard(&d.record, 3);
    }
    return d.record;
}

void DimDefaults_Set(const DimStdDef& record) {
    Defaults& d = Store();
    d.record = record;
    // Keeps the next DimDefaults() from replacing this record with standard 3.
    d.set = true;
}

void DimDefaults_Reset() {
    Defaults& d = Store();
    // The record is built again as standard 3 on the next read, and the unit system is not
    // followed until ReadDimensionDefaults runs again. The dimension pen is not touched.
    d.set = false;
    d.record = DimStdDef();
    d.values = DimDefaultValues();
    d.followsUnits = false;
    d.inch = d.automatic = TextArrowSizes();
}

void DimDefaults_FollowUnitSystem() {
    Defaults& d = Store();
    if (!d.followsUnits)
        return;
    const TextArrowSizes& want = IsMetricUnit(GetCurrentUnit()) ? kMetricSizes : d.inch;
    DimStdDef r = DimDefaults();
    // A size is the program's while it is still what the program gave it last.
    const auto follow = [](double& field, double& given, double value) {
        // With 0.125 in both field and given, a metric document sets both to about 0.138, and an
        // inch document later brings both back to 0.125. If the user sets 0.2 in between, the
        // field no longer matches and stays.
        if (std::fabs(field - given) <= 1e-9) {
            field = value;
            given = value;
        }
    };
    follow(r.FontHeight, d.automatic.font, want.font);
    follow(r.ArrowLength, d.automatic.arrowLength, want.arrowLength);
    follow(r.ArrowHeight, d.automatic.arrowHeight, want.arrowHeight);
    DimDefaults_Set(r);
    // The pen gets the record's arrow sizes even when none of them changed, so the two stay in
    // step.
    dsLineFont& pen = gEntityDefaults.dimensionPen;
    pen.SetArrowLength(static_cast<float>(r.ArrowLength));
    pen.SetArrowWidth(static_cast<float>(r.ArrowHeight));
}

DimDefaultValues& DimDefaultsValues() { return Store().values; }

// Each case passes sizeof of the array member itself, so the cut follows the buffer sizes declared
// in the header.
void DimDefaults_SetText(DimDefaultText which, const char* text) {
    DimDefaultValues& v = Store().values;
    switch (which) {
    case DimDefaultText::Linear: Bounded(v.linearText, sizeof v.linearText, text); break;
    case DimDefaultText::Angular: Bounded(v.angularText, sizeof v.angularText, text); break;
    case DimDefaultText::Radius: Bounded(v.radiusText, sizeof v.radiusText, text); break;
    case DimDefaultText::Diameter: Bounded(v.diameterText, sizeof v.diameterText, text); break;
    case DimDefaultText::Ordinate: Bounded(v.ordinateText, sizeof v.ordinateText, text); break;
    case DimDefaultText::BalloonFirst: Bounded(v.balloonFirst, sizeof v.balloonFirst, text); break;
    case DimDefaultText::BalloonSecond:
        Bounded(v.balloonSecond, sizeof v.balloonSecond, text);
        break;
    }
}

// Missing keys mostly fall back to the value already present, so the caller must fill the record
// and the angular values first. The order matters where a later key writes over an earlier one.
void DimDefaults_ReadKeys(const IniFile& ini, DimStdDef* record) {
    if (!record)
        return;
    DimStdDef& r = *record;
    DimDefaultValues& v = Store().values;
    const char* s = kSection;
    uint8_t red = 0, green = 0, blue = 0;
    // Without the key the pen still gets a colour: the preferences' foreground, or black when
    // there are no preferences.
    RGB8 colour = Foreground();
    if (ini.GetRGB8(s, "DimColor", &red, &green, &blue))
        colour = RGB8(red, green, blue);
    gEntityDefaults.dimensionPen.SetColor(colour);

    char name[64] = {};
    ini.GetString(s, "DimFontType", "", name, sizeof name);
    if (name[0])
        r.FontNumber = FindFontByName(name);
    name[0] = '\0';
    ini.GetString(s, "DimStandard", "", name, sizeof name);
    // Applied before the keys below, so a size or decimal count given there overrides the
    // standard, and a key left out keeps the standard's value.
    if (name[0])
        if (DimStdDefs* table = DimStdDefs_Get())
            if (const DimStdDefItem* item = table->FindByName(name))
                CopyFromStandard(&r, item->Record.Standard, true, table);
    r.FontHeight = ini.GetDFLOAT(s, "DimFontHeight", r.FontHeight);
    r.TextPlacement = static_cast<uint8_t>(ini.GetUINT16(s, "DimTextPlacement", r.TextPlacement) & 0xFF);
    dsLineFont& pen = gEntityDefaults.dimensionPen;
    pen.SetWeight(ini.GetFLOAT(s, "DimWeight", pen.GetWeight()));
    r.FontStyle = static_cast<uint8_t>(ini.GetINT16(s, "DimFontStyle", r.FontStyle) & 0xFF);
    // The cast to unsigned and back keeps negative values whole: -1 goes in as 65535 as the
    // fallback and comes back as -1.
    r.Decimals = static_cast<int16_t>(
        ini.GetUINT16(s, "DimLinearNumDec", static_cast<uint16_t>(r.Decimals)));
    r.TolDisplayMode = static_cast<int16_t>(
        ini.GetUINT16(s, "DimLinearTextTol", static_cast<uint16_t>(r.TolDisplayMode)));
    r.TolDecimals = static_cast<int16_t>(
        ini.GetUINT16(s, "DimLinearTol", static_cast<uint16_t>(r.TolDecimals)));
    // The angular values live beside the record, not in it, so they are shared by whatever record
    // is being read.
    v.angularDecimals = static_cast<int16_t>(
        ini.GetUINT16(s, "DimAngularNumDec", static_cast<uint16_t>(v.angularDecimals)));
    v.angularTolMode = static_cast<int16_t>(
        ini.GetUINT16(s, "DimAngularTextTol", static_cast<uint16_t>(v.angularTolMode)));
    r.ArrowType = static_cast<int16_t>(
        ini.GetUINT16(s, "DimArrowType", static_cast<uint16_t>(r.ArrowType)));
    r.ArrowLength = ini.GetDFLOAT(s, "DimArrowLength", r.ArrowLength);
    r.ArrowHeight = ini.GetDFLOAT(s, "DimArrowHeight", r.ArrowHeight);
    r.WitnessStart = ini.GetBOOL(s, "DimWitnessStart", r.WitnessStart != 0) ? 1 : 0;
    r.WitnessEnd = ini.GetBOOL(s, "DimWitnessEnd", r.WitnessEnd != 0) ? 1 : 0;

}

void ReadDimensionDefaults() {
    Defaults& d = Store();
    d.values = DimDefaultValues();
    DimDefaultValues& v = d.values;

    // Standard 3's built-in values under standard 1's look.
    DimStdDef r;
    DimStdDef::InitForStandard(&r, 3);
    CopyFromStandard(&r, 1, false, DimStdDefs_Get());
    // Angular values start as the linear ones; this must come before the keys are read, which use
    // them as fallbacks.
    v.angularDecimals = r.Decimals;
    v.angularTolMode = r.TolDisplayMode;
    v.angularTolDecimals = r.TolDecimals;
    r.Units = GetCurrentUnit();

    if (LayerClass* layers = DocLayers()) {
        const int32_t layer = layers->FindLayer("Dimension", 1, 0xFFFF);
        layers->SetDimLayerId(static_cast<uint16_t>(layer));
    }

    std::string path;
    FILE_GetIniFilePath(path, 2, 0);
    IniFile ini(path, false);
    DimDefaults_ReadKeys(ini, &r);
    // The text and arrow sizes follow the document unit's system unless the user chose them.
    const auto chosen = [&ini](const char* key) {
        char text[32] = {};
        ini.GetString(kSection, key, "", text, sizeof text);
        return text[0] != '\0';
    };
    // Taken after the keys, so these sizes already include the user's. That does no harm to a
    // chosen size, since its NaN mark below keeps it from ever being replaced.
    d.inch = TextArrowSizes{r.FontHeight, r.ArrowLength, r.ArrowHeight};
    d.automatic = d.inch;
    if (chosen("DimFontHeight"))
        d.automatic.font = kChosen;
    if (chosen("DimArrowLength"))
        d.automatic.arrowLength = kChosen;
    if (chosen("DimArrowHeight"))
        d.automatic.arrowHeight = kChosen;
    // Raised once both sets of sizes are known; before that DimDefaults_FollowUnitSystem does
    // nothing.
    d.followsUnits = true;

    dsLineFont& pen = gEntityDefaults.dimensionPen;
    pen.SetArrowLength(static_cast<float>(r.ArrowLength));
    pen.SetArrowWidth(static_cast<float>(r.ArrowHeight));
    // Stored before the unit follow-up, so that anything it reads through DimDefaults() is the
    // record just built.
    DimDefaults_Set(r);

    DIM_OnDocumentUnitsChanged();

    const int16_t unit = GetCurrentUnit();
    // Zero means no metric values: the balloon and centre mark sizes and the tolerances then stay
    // as they are. Unit 4 gives sizes of 10 units and tolerances of 0.01, unit 5 gives 1 and
    // 0.001, each converted to inches.
    const double f = unit == 4 ? 1.0 : unit == 5 ? 0.1 : 0.0;
    // Read back instead of using r, because the unit follow-up may have replaced the stored record
    // and saving r would undo that.
    DimStdDef after = DimDefaults();
    if (f > 0.0) {
        v.balloonSize = v.centerMarkSize = UnitsToInches(10.0 * f, unit);
        after.UpperTolerance = after.LowerTolerance = UnitsToInches(0.01 * f, unit);
    }
    after.SectionFlag = 0;
    DimDefaults_Set(after);
}
