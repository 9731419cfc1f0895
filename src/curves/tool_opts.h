// The tools' remembered options ("Last Tools Options" of zdDialogs.ini): the 66 global option
// values that the tools read when they start and write back when the user changes them, and
// their store, read at start-up and written at shut-down.
#pragma once

#include <cstdint>
#include <string>

// The option values, each bound to one key of the section (see tool_opts.cpp for the table).
extern int16_t gPolySmartType;
extern double gSlopeMethod;
extern double gProjectOption;
extern uint8_t gLastRotateOption;
extern int16_t gRotateAxis;
extern double gMirrorMode;
extern int16_t gLinearArrayType;
extern int16_t gPolarDuplicateType;
extern int16_t gCylinDuplicateType;
extern double gAlignMethod;
extern int16_t gPlaneOption;
extern uint8_t gLastSurfStyleSelect;
extern uint8_t gLastSurfTermSelect;
extern uint8_t gLastProjectImprintSelect;
extern double gSurfaceMethod;
extern int16_t gKnotOption;
extern int16_t gTrimSweepOption;
extern uint8_t gLastExtrudeSelect;
extern uint8_t gLastStyleSelect;
extern uint8_t gLastTermSelect;
extern uint8_t gProtrudeType;
extern int16_t gConstFilletType;
extern int16_t gVarFilletType;
extern uint16_t gFilletType;
extern int16_t gConstChamferType;
extern int16_t gVarChamferType;
extern uint16_t gChamferType;
extern int16_t gHoleThruType;
extern int16_t gHoleDirType;
extern uint8_t gLastRibSelect;
extern uint8_t gLastMoveSelect;
extern double gCMeshOption;
extern uint8_t gLastPointSelect;
extern uint8_t gLastPolygonSelect;
extern uint8_t gLastSketchSelect;
extern uint8_t gLastHorzOption;
extern int16_t gLastVertOption;
extern int16_t gLastOrdOption;
extern int16_t gLastBalloonOption;
extern uint8_t gLastGDTSelect;
extern uint8_t gLastOffsetSelect;
extern int32_t gCopyType;
extern uint8_t gLastSkinSelect;
extern uint8_t gLastREVSelect;
extern uint8_t gLastBooleanSelect;
extern uint8_t gLastSphereSelect;
extern uint8_t gLastBlockSelect;
extern uint8_t gLastCylinderSelect;
extern uint8_t gLastConeSelect;
extern uint8_t gLastTorusSelect;
extern uint8_t gLastPrismSelect;
extern uint8_t gLastPyramidSelect;
extern uint8_t gLastEllipsoidSelect;
extern uint8_t gLastSolidSkinSelect;
extern uint8_t gLastFilletSelect;
extern uint8_t gLastChamferSelect;
extern uint8_t gLastHoleSelect;
extern uint8_t gLastBendSelect;
extern uint8_t gLastExtendSelect;
extern uint8_t gLastLipSelect;
extern uint8_t gLastDeformSelect;
extern uint8_t gLastSectionSelect;
extern int16_t gKeepCore;
extern uint8_t gLightCreateSolid;
extern int16_t gLastTwistSelected;
extern int16_t gLastStretchSelected;

// The section of the settings file.
constexpr const char* kToolOptsSection = "Last Tools Options";
// Number of option values in the store.
constexpr int kToolOptsCount = 66;

// Reads every key of the section of zdDialogs.ini (the application's "Environ" folder) into
// its value: a missing section or key, or a text that does not evaluate, gives the default.
// Integer values take the number truncated toward zero, of which the low 8, 16 or 32 bits are
// kept (no range check: -1 gives 255 for a byte).
void ToolOpts_Load();
// Writes every value into the section: integer values as exact integers, reals with six
// significant digits, both locale-free.
void ToolOpts_Save();
// Every value back to its default.
void ToolOpts_SetDefaults();
// The same on a given settings file (tests, and the two above).
void ToolOpts_LoadFrom(const std::string& path);
void ToolOpts_SaveTo(const std::string& path);
// The key of row i (0-based, table order) and the row of a key (-1 when none).
const char* ToolOpts_KeyName(int row);
int ToolOpts_FindKey(const char* key);
// Row i's value as a double (integers widened as their kind says) and its default.
double ToolOpts_Value(int row);
double ToolOpts_Default(int row);
// The options as the preferences store reaches them at start-up and shut-down (the program
// installs it: PREFS_InstallToolOptions); the store decides by "Save Last Tool's Option".
class PrefsToolOptions;
PrefsToolOptions& ToolOpts_ForPrefs();
