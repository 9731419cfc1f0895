// The drawing's header variables and summary information. The variables the converters and the
// codecs use are typed fields; every other variable is kept as the groups it was read with, so
// that a read followed by a write gives it back. References to records ($CLAYER, $CELTYPE,
// $TEXTSTYLE, $DIMSTYLE and the style and arrow variables among the dimension variables) are
// handles, which the codecs resolve once the tables are read. The handle seed ($HANDSEED)
// belongs to the database, which allocates the handles.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/drawing/colors.h"
#include "files/drawing/dim_vars.h"
#include "files/drawing/group.h"

namespace drawing {

// Drawing versions ($ACADVER).
enum class Version : uint8_t {
    R12,    // AC1009
    R13,    // AC1012
    R14,    // AC1014
    R2000,  // AC1015
    R2004,  // AC1018
    R2007,  // AC1021
    R2010,  // AC1024
    R2013,  // AC1027
    R2018,  // AC1032
};
const char* acadverName(Version v);
// The version of an $ACADVER value; none for an unknown value.
std::optional<Version> versionFromAcadver(std::string_view acadver);

// $INSUNITS codes.
namespace units {
inline constexpr int16_t kUnitless = 0;
inline constexpr int16_t kInches = 1;
inline constexpr int16_t kFeet = 2;
inline constexpr int16_t kMiles = 3;
inline constexpr int16_t kMillimeters = 4;
inline constexpr int16_t kCentimeters = 5;
inline constexpr int16_t kMeters = 6;
inline constexpr int16_t kKilometers = 7;
inline constexpr int16_t kMicroinches = 8;
inline constexpr int16_t kMils = 9;
inline constexpr int16_t kYards = 10;
inline constexpr int16_t kAngstroms = 11;
inline constexpr int16_t kNanometers = 12;
inline constexpr int16_t kMicrons = 13;
inline constexpr int16_t kDecimeters = 14;
inline constexpr int16_t kDecameters = 15;
inline constexpr int16_t kHectometers = 16;
inline constexpr int16_t kGigameters = 17;
inline constexpr int16_t kAstronomicalUnits = 18;
inline constexpr int16_t kLightYears = 19;
inline constexpr int16_t kParsecs = 20;
}  // namespace units

// The drawing's properties (the summary information of the file).
struct SummaryInfo {
    std::string title;
    std::string subject;
    std::string author;
    std::string keywords;
    std::string comments;
    std::string lastSavedBy;
    std::string revisionNumber;
    std::string hyperlinkBase;
    std::vector<std::pair<std::string, std::string>> customProperties;
    bool operator==(const SummaryInfo&) const = default;
};

struct HeaderVariable {
    std::string name;  // "$ANGBASE"
    Groups groups;
    bool operator==(const HeaderVariable&) const = default;
};

class Header {
public:
    // The defaults of a new imperial drawing (metric: millimetres and the metric dimension
    // variables).
    explicit Header(bool metric = false);

    std::string acadver = "AC1015";          // $ACADVER
    std::string dwgcodepage = "ANSI_1252";   // $DWGCODEPAGE
    int16_t insunits = units::kInches;       // $INSUNITS
    int16_t measurement = 0;                 // $MEASUREMENT: 0 imperial, 1 metric
    int16_t tilemode = 1;                    // $TILEMODE: 1 model space is current
    Point3 extmin{1e20, 1e20, 1e20};         // $EXTMIN
    Point3 extmax{-1e20, -1e20, -1e20};      // $EXTMAX
    Point2 limmin;                           // $LIMMIN
    Point2 limmax{12, 9};                    // $LIMMAX
    Point3 insbase;                          // $INSBASE
    Handle clayer = kNullHandle;             // $CLAYER (null: layer "0")
    Handle celtype = kNullHandle;            // $CELTYPE (null: "ByLayer")
    Color cecolor;                           // $CECOLOR
    int16_t celweight = lineweight::kByLayer;  // $CELWEIGHT
    double celtscale = 1.0;                  // $CELTSCALE
    double ltscale = 1.0;                    // $LTSCALE
    Handle textstyle = kNullHandle;          // $TEXTSTYLE (null: "Standard")
    double textsize = 0.2;                   // $TEXTSIZE
    Handle dimstyle = kNullHandle;           // $DIMSTYLE (null: "Standard")
    int16_t lunits = 2;                      // $LUNITS
    int16_t luprec = 4;                      // $LUPREC
    int16_t aunits = 0;                      // $AUNITS
    int16_t auprec = 0;                      // $AUPREC
    int16_t pdmode = 0;                      // $PDMODE
    double pdsize = 0.0;                     // $PDSIZE
    DimVars dimVars;                         // $DIMSCALE ...
    // The values a DWG file's header holds beyond the exchange format's variables (the unnamed
    // ones, the tables' and dictionaries' handles, TSTACKALIGN ...) and the references the
    // database does not type ($UCSNAME, $CMLSTYLE ...), in file order, for the DWG writer.
    std::vector<HeaderVariable> dwgVariables;

    // The typed variables that are values (no references) by name, as the exchange format's
    // groups: strings with code 1 ($DWGCODEPAGE 3), integers 70 ($CECOLOR 62, $CELWEIGHT
    // 370), reals 40, points 10, 20 (and 30). Raw variables as kept. None when the header has
    // no such variable.
    std::optional<Groups> get(std::string_view name) const;
    // Sets a variable by name: a typed value variable from its groups (false, keeping the
    // groups as a raw variable of that name instead, when they do not give its value), any
    // other name as a raw variable. The name keeps its "$".
    bool set(std::string_view name, const Groups& groups);
    // The names of the typed value variables, in the order the exchange format writes them.
    static const std::vector<std::string>& typedValueNames();

    const std::vector<HeaderVariable>& rawVariables() const { return raw_; }
    const Groups* raw(std::string_view name) const;
    void setRaw(std::string name, Groups groups);
    bool removeRaw(std::string_view name);

private:
    std::vector<HeaderVariable> raw_;
};

}  // namespace drawing
