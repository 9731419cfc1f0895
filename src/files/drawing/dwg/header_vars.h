// The header variables section of DWG files, R13 to R2018: one table gives every variable in
// file order with its bit code and the versions that hold it, and one routine reads or writes
// the section's data after it. Each value is a variable of the exchange format's form: a name
// ("$LTSCALE"; the variables the exchange format lacks have names without "$") and its groups
// (integers 70, longs 90, reals 40, texts 1, colours 62, handles 5, points 10/20/30, dates as
// the real day number 40).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/drawing/dwg/bit_stream.h"
#include "files/drawing/header.h"

namespace drawing::dwg {

// The names of the variables that hold the drawing's structure.
namespace hv {
inline constexpr const char* kBlockControl = "BLOCK_RECORD control";
inline constexpr const char* kLayerControl = "LAYER control";
inline constexpr const char* kStyleControl = "STYLE control";
inline constexpr const char* kLinetypeControl = "LTYPE control";
inline constexpr const char* kViewControl = "VIEW control";
inline constexpr const char* kUcsControl = "UCS control";
inline constexpr const char* kVportControl = "VPORT control";
inline constexpr const char* kAppidControl = "APPID control";
inline constexpr const char* kDimstyleControl = "DIMSTYLE control";
inline constexpr const char* kVpEntHdrControl = "VP_ENT_HDR control";
inline constexpr const char* kGroupDictionary = "ACAD_GROUP dictionary";
inline constexpr const char* kMlineStyleDictionary = "ACAD_MLINESTYLE dictionary";
inline constexpr const char* kNamedObjects = "named objects dictionary";
inline constexpr const char* kLayoutDictionary = "ACAD_LAYOUT dictionary";
inline constexpr const char* kPlotSettingsDictionary = "ACAD_PLOTSETTINGS dictionary";
inline constexpr const char* kPlotStyleDictionary = "ACAD_PLOTSTYLENAME dictionary";
inline constexpr const char* kPaperSpace = "*PAPER_SPACE block record";
inline constexpr const char* kModelSpace = "*MODEL_SPACE block record";
}  // namespace hv

// The variables of the section in file order. Reading appends each variable to vars; writing
// takes each by its name from vars (a missing one is written as its default: 0, empty,
// null). Error DamagedFile from the reader when the data ends inside a variable. R2007 and
// later keep the handles in a stream of their own (handles) and the texts in the strings
// stream of io.
void headerVariables(BitReader& io, std::vector<HeaderVariable>& vars, BitReader* handles = nullptr);
void headerVariables(BitWriter& io, std::vector<HeaderVariable>& vars, BitWriter* handles = nullptr);

// The line weight of the five-bit index that the flags variable and the layers hold (29 to
// 31: by layer, by block, default), and back (a weight outside the list gives the default).
int16_t lineWeightOfIndex(int index);
int lineWeightIndex(int weight);

// The $DWGCODEPAGE name of the file header's code-page number (ANSI_1252 for an unknown
// number), and the number of a name (30, ANSI_1252, for an unknown name).
std::string codePageNameOfNumber(int n);
int codePageNumberOfName(std::string_view name);

// The handle a variable of the list holds; 0 when it has none.
Handle variableHandle(const std::vector<HeaderVariable>& vars, std::string_view name);

}  // namespace drawing::dwg
