// The "Last Tools Options" store: one table row per key binds the key to its option value, its
// kind and its default; loading, saving and the defaults walk the table in order.
#include "curves/tool_opts.h"

#include <cmath>
#include <cstring>

#include "base/app_folders.h"
#include "base/c_format.h"
#include "base/ini_file.h"
#include "prefs/prefs_store.h"

// These starting values repeat the defaults in the table below, so the options read the same
// before a load as after ToolOpts_SetDefaults. Change a default in both places.
int16_t gPolySmartType = 1;
// Options held as double use the Real kind: they are stored without truncation, even though the
// defaults are whole numbers.
double gSlopeMethod = 1.0;
double gProjectOption = 4.0;
uint8_t gLastRotateOption = 1;
int16_t gRotateAxis = 1;
double gMirrorMode = 1.0;
int16_t gLinearArrayType = 0;
int16_t gPolarDuplicateType = 0;
int16_t gCylinDuplicateType = 0;
double gAlignMethod = 1.0;
int16_t gPlaneOption = 1;
// Stored under the key gLastStyleSelect, which is the name of a different variable further down;
// that one uses LastStyleSelect. The two Term options are crossed in the same way, so look up the
// row rather than trust the name.
uint8_t gLastSurfStyleSelect = 1;
uint8_t gLastSurfTermSelect = 1;
uint8_t gLastProjectImprintSelect = 1;
double gSurfaceMethod = 1.0;
int16_t gKnotOption = 1;
int16_t gTrimSweepOption = 1;
uint8_t gLastExtrudeSelect = 2;
uint8_t gLastStyleSelect = 1;
uint8_t gLastTermSelect = 1;
uint8_t gProtrudeType = 1;
int16_t gConstFilletType = 0;
int16_t gVarFilletType = 0;
// Unsigned, unlike the two fillet types above it: a stored 65535 stays 65535 here but would become
// -1 in an int16_t.
uint16_t gFilletType = 0;
int16_t gConstChamferType = 0;
int16_t gVarChamferType = 0;
uint16_t gChamferType = 0;
int16_t gHoleThruType = 0;
int16_t gHoleDirType = 0;
uint8_t gLastRibSelect = 3;
uint8_t gLastMoveSelect = 2;
double gCMeshOption = 1.0;
uint8_t gLastPointSelect = 0;
uint8_t gLastPolygonSelect = 1;
uint8_t gLastSketchSelect = 0;
uint8_t gLastHorzOption = 0;
int16_t gLastVertOption = 0;
int16_t gLastOrdOption = 0;
int16_t gLastBalloonOption = 0;
uint8_t gLastGDTSelect = 0;
uint8_t gLastOffsetSelect = 0;
int32_t gCopyType = 0;
uint8_t gLastSkinSelect = 0;
uint8_t gLastREVSelect = 0;
uint8_t gLastBooleanSelect = 1;
uint8_t gLastSphereSelect = 0;
uint8_t gLastBlockSelect = 2;
uint8_t gLastCylinderSelect = 1;
uint8_t gLastConeSelect = 2;
uint8_t gLastTorusSelect = 1;
uint8_t gLastPrismSelect = 2;
uint8_t gLastPyramidSelect = 2;
uint8_t gLastEllipsoidSelect = 0;
// Its key is gLastSkinSelect, while the variable of that name is stored under LastSkinSelect.
uint8_t gLastSolidSkinSelect = 0;
uint8_t gLastFilletSelect = 0;
uint8_t gLastChamferSelect = 0;
uint8_t gLastHoleSelect = 2;
uint8_t gLastBendSelect = 0;
uint8_t gLastExtendSelect = 0;
uint8_t gLastLipSelect = 0;
uint8_t gLastDeformSelect = 1;
uint8_t gLastSectionSelect = 0;
int16_t gKeepCore = 0;
uint8_t gLightCreateSolid = 0;
int16_t gLastTwistSelected = 1;
int16_t gLastStretchSelected = 2;

namespace {

// The kind selects the pointer cast in Store and Read and the number format in ToolOpts_SaveTo; a
// new kind needs a case in each switch.
enum class Kind : uint8_t { U8, S16, U16, S32, Real };

struct Row {
    // The key is also the name in the ini file, so renaming one makes the next load miss the
    // stored value and fall back to the default.
    const char* key;
    Kind kind;
    // Untyped, so the compiler cannot check it against the kind. The variable must have exactly
    // the kind's type: S32 on an int16_t would write past its end, and U8 would change just one of
    // its bytes.
    void* value;
    double byDefault;
};

// The row count must equal kToolOptsCount. Extra rows do not compile, but missing ones would leave
// null keys and value pointers for the loops to use. A row's position is also the index taken by
// the accessors below, so reordering changes what an index means.
const Row kRows[kToolOptsCount] = {
    {"gPolySmartType", Kind::S16, &gPolySmartType, 1},
    {"SlopeMethod", Kind::Real, &gSlopeMethod, 1.0},
    {"projectOption", Kind::Real, &gProjectOption, 4.0},
    {"LastRotateOption", Kind::U8, &gLastRotateOption, 1},
    {"gRotateAxis", Kind::S16, &gRotateAxis, 1},
    {"gMirrorMode", Kind::Real, &gMirrorMode, 1.0},
    {"linearArrayType", Kind::S16, &gLinearArrayType, 0},
    {"polarDuplicateType", Kind::S16, &gPolarDuplicateType, 0},
    {"cylinDuplicateType", Kind::S16, &gCylinDuplicateType, 0},
    {"AlignMethod", Kind::Real, &gAlignMethod, 1.0},
    {"gPlaneOption", Kind::S16, &gPlaneOption, 1},
    {"gLastStyleSelect", Kind::U8, &gLastSurfStyleSelect, 1},
    {"gLastTermSelect", Kind::U8, &gLastSurfTermSelect, 1},
    {"LastProjectImprintSelect", Kind::U8, &gLastProjectImprintSelect, 1},
    {"SurfaceMethod", Kind::Real, &gSurfaceMethod, 1.0},
    {"gKnotOption", Kind::S16, &gKnotOption, 1},
    {"gTrimSweepOption", Kind::S16, &gTrimSweepOption, 1},
    {"LastExtrudeSelect", Kind::U8, &gLastExtrudeSelect, 2},
    {"LastStyleSelect", Kind::U8, &gLastStyleSelect, 1},
    {"LastTermSelect", Kind::U8, &gLastTermSelect, 1},
    {"gProtrudeType", Kind::U8, &gProtrudeType, 1},
    {"gConstFilletType", Kind::S16, &gConstFilletType, 0},
    {"gVarFilletType", Kind::S16, &gVarFilletType, 0},
    {"gFilletType", Kind::U16, &gFilletType, 0},
    {"gConstChamferType", Kind::S16, &gConstChamferType, 0},
    {"gVarChamferType", Kind::S16, &gVarChamferType, 0},
    {"gChamferType", Kind::U16, &gChamferType, 0},
    {"gHoleThruType", Kind::S16, &gHoleThruType, 0},
    {"gHoleDirType", Kind::S16, &gHoleDirType, 0},
    {"LastRibSelect", Kind::U8, &gLastRibSelect, 3},
    {"LastMoveSelect", Kind::U8, &gLastMoveSelect, 2},
    {"gCMeshOption", Kind::Real, &gCMeshOption, 1.0},
    {"LastPointSelect", Kind::U8, &gLastPointSelect, 0},
    {"LastPolygonSelect", Kind::U8, &gLastPolygonSelect, 1},
    {"LastSketchSelect", Kind::U8, &gLastSketchSelect, 0},
    {"LastHorzOption", Kind::U8, &gLastHorzOption, 0},
    {"LastVertOption", Kind::S16, &gLastVertOption, 0},
    {"LastOrdOption", Kind::S16, &gLastOrdOption, 0},
    {"LastBalloonOption", Kind::S16, &gLastBalloonOption, 0},
    {"LastGDTSelect", Kind::U8, &gLastGDTSelect, 0},
    {"LastOffsetSelect", Kind::U8, &gLastOffsetSelect, 0},
    {"gCopyType", Kind::S32, &gCopyType, 0},
    {"LastSkinSelect", Kind::U8, &gLastSkinSelect, 0},
    {"LastREVSelect", Kind::U8, &gLastREVSelect, 0},
    {"LastBooleanSelect", Kind::U8, &gLastBooleanSelect, 1},
    {"LastSphereSelect", Kind::U8, &gLastSphereSelect, 0},
    {"LastBlockSelect", Kind::U8, &gLastBlockSelect, 2},
    {"LastCylinderSelect", Kind::U8, &gLastCylinderSelect, 1},
    {"LastConeSelect", Kind::U8, &gLastConeSelect, 2},
    {"LastTorusSelect", Kind::U8, &gLastTorusSelect, 1},
    {"LastPrismSelect", Kind::U8, &gLastPrismSelect, 2},
    {"LastPyramidSelect", Kind::U8, &gLastPyramidSelect, 2},
    {"LastEllipsoidSelect", Kind::U8, &gLastEllipsoidSelect, 0},
    {"gLastSkinSelect", Kind::U8, &gLastSolidSkinSelect, 0},
    {"gLastFilletSelect", Kind::U8, &gLastFilletSelect, 0},
    {"gLastChamferSelect", Kind::U8, &gLastChamferSelect, 0},
    {"LastHoleSelect", Kind::U8, &gLastHoleSelect, 2},
    {"LastBendSelect", Kind::U8, &gLastBendSelect, 0},
    {"LastExtendSelect", Kind::U8, &gLastExtendSelect, 0},
    {"LastLipSelect", Kind::U8, &gLastLipSelect, 0},
    {"LastDeformSelect", Kind::U8, &gLastDeformSelect, 1},
    {"LastSectionSelect", Kind::U8, &gLastSectionSelect, 0},
    {"gKeepCore", Kind::S16, &gKeepCore, 0},
    {"gLightCreateSolid", Kind::U8, &gLightCreateSolid, 0},
    {"LastTwistSelected", Kind::S16, &gLastTwistSelected, 1},
    {"LastStretchSelected", Kind::S16, &gLastStretchSelected, 2},
};

// Stores a number in the row's value: reals as they are, integers truncated toward zero with
// their low bits kept. A number beyond the 64-bit range keeps the default.
void Store(const Row& row, double number) {
    // Reals leave here, before the range check and the integer conversion.
    if (row.kind == Kind::Real) {
        *static_cast<double*>(row.value) = number;
        return;
    }
    // Converting a double outside the int64_t range is undefined in C++, and 9.2e18 lies just
    // below that limit of about 9.223e18. The negated comparison catches NaN as well.
    if (!(std::fabs(number) < 9.2e18))
        number = row.byDefault;
    // Going through the signed type first lets negative numbers wrap predictably: -1 becomes 255
    // in a U8 and stays -1 in an S16. 2.9 is cut to 2, and 300 in a U8 keeps its low byte, 44.
    const auto bits = static_cast<uint64_t>(static_cast<int64_t>(number));
    switch (row.kind) {
    case Kind::U8: *static_cast<uint8_t*>(row.value) = static_cast<uint8_t>(bits); break;
    // 70000 loses 65536 here and is stored as 4464.
    case Kind::S16: *static_cast<int16_t*>(row.value) = static_cast<int16_t>(bits & 0xFFFF); break;
    case Kind::U16: *static_cast<uint16_t*>(row.value) = static_cast<uint16_t>(bits); break;
    case Kind::S32:
        *static_cast<int32_t*>(row.value) = static_cast<int32_t>(bits & 0xFFFFFFFFu);
        break;
    // Not reached, since reals returned above; it keeps the switch complete over the kinds.
    case Kind::Real: break;
    }
}

// The counterpart of Store. A double holds integers of up to 32 bits exactly, so one return type
// serves all the kinds without loss.
double Read(const Row& row) {
    switch (row.kind) {
    case Kind::U8: return *static_cast<const uint8_t*>(row.value);
    case Kind::S16: return *static_cast<const int16_t*>(row.value);
    case Kind::U16: return *static_cast<const uint16_t*>(row.value);
    case Kind::S32: return *static_cast<const int32_t*>(row.value);
    case Kind::Real: return *static_cast<const double*>(row.value);
    }
    return 0.0;
}

// The path starts empty and is returned as the call leaves it; loading and saving take an empty
// path as having no store.
std::string StorePath() {
    std::string path;
    FILE_GetIniFilePath(path, 2, 1);
    return path;
}


}  // namespace

// The default goes along as the fallback for each key, so a load sets the whole table instead of
// merging with the values in memory.
void ToolOpts_LoadFrom(const std::string& path) {
    IniFile file(path, false);
    for (const Row& row : kRows)
        Store(row, file.GetDFLOAT(kToolOptsSection, row.key, row.byDefault));
}

void ToolOpts_SaveTo(const std::string& path) {
    IniFile file(path, true);
    for (const Row& row : kRows) {
        const double value = Read(row);
        // %g keeps six significant digits: 4.0 is written as 4 and 1.23456789 as 1.23457. Integers
        // take the other branch because %g would turn 1234567 into 1.23457e+06.
        if (row.kind == Kind::Real)
            file.SetString(kToolOptsSection, row.key, CFormat("%g", value));
        else
            file.SetString(kToolOptsSection, row.key,
                           CFormat("%lld", static_cast<long long>(value)));
    }
}

// Without a path the options keep their current values; they are not reset to the defaults.
void ToolOpts_Load() {
    const std::string path = StorePath();
    if (!path.empty())
        ToolOpts_LoadFrom(path);
}

void ToolOpts_Save() {
    const std::string path = StorePath();
    if (!path.empty())
        ToolOpts_SaveTo(path);
}

// Changes the variables in memory; the ini file keeps its old values until the next save.
void ToolOpts_SetDefaults() {
    for (const Row& row : kRows)
        Store(row, row.byDefault);
}

// The name is a string literal from the table, so the caller must not free it. An index outside
// the table gives null.
const char* ToolOpts_KeyName(int row) {
    return row >= 0 && row < kToolOptsCount ? kRows[row].key : nullptr;
}

// The comparison is case-sensitive and covers the whole key, which matters because some keys
// differ just by a leading g.
int ToolOpts_FindKey(const char* key) {
    if (!key)
        return -1;
    for (int i = 0; i < kToolOptsCount; ++i)
        if (std::strcmp(kRows[i].key, key) == 0)
            return i;
    return -1;
}

// A bad index gives 0.0, which is also a valid option value; ToolOpts_KeyName returning null tells
// the two apart. The -1 of a failed ToolOpts_FindKey can therefore be passed in.
double ToolOpts_Value(int row) {
    return row >= 0 && row < kToolOptsCount ? Read(kRows[row]) : 0.0;
}

double ToolOpts_Default(int row) {
    return row >= 0 && row < kToolOptsCount ? kRows[row].byDefault : 0.0;
}

namespace {
// Lets the preferences code drive the store through its own interface. It has no state, as the
// options live in the global variables.
class ToolOptionsForPrefs : public PrefsToolOptions {
public:
    void Load() override { ToolOpts_Load(); }
    void SetDefaults() override { ToolOpts_SetDefaults(); }
    void Save() override { ToolOpts_Save(); }
};
}  // namespace

// The object is built on the first call and lives until the program ends; callers share it and
// must not delete it.
PrefsToolOptions& ToolOpts_ForPrefs() {
    static ToolOptionsForPrefs options;
    return options;
}
