// The header variables of DWG files, R13 to R2018, in the order the section holds them.
#include "files/drawing/dwg/header_vars.h"

#include <cmath>
#include <iterator>
#include <string>

#include "files/drawing/text_codec.h"

namespace drawing::dwg {

namespace {

// Seed: a handle value that lies in the data (from R2007 on not in the handles' stream).
enum class Code : uint8_t { B, BS, BL, BLL, BD, RC, TV, H, Seed, CMC, P3, P2, Time, Flags, Cpsn };

// The versions that hold a variable.
// R2000 stands for R2000 and later; R2004, R2007, R2010 and R2013 for those each adds (and the
// later versions keep); Pre2004 for R13 to R2000 alone, Pre2007 for R13 to R2004.
enum : uint16_t { R13 = 1, R14 = 2, R2000 = 4, R2004 = 8, R2007 = 16, R2010 = 32, R2013 = 64, Pre2004 = 128,
                  // An upper end needs a bit of its own. The R2000 bit also stands for all later
                  // versions, so no combination of the lower bits could say "up to R2000" or "up
                  // to R2004"; VersionBit sets these two bits just for the versions inside the
                  // limit.
                  Pre2007 = 256,
                 // Unions for the table's rows. All names no later bit, yet it matches R2004 to
                 // R2018 as well, because VersionBit gives each of those the R2000 bit too.
                 Pre2000 = R13 | R14, All = R13 | R14 | R2000, R14On = R14 | R2000 };

// One row of the table that drives both reading and writing. The section holds no names or
// lengths, so the order of the rows and their codes alone decide which bits belong to which
// variable: a row added, moved or given another code shifts everything behind it. A name may stand
// in two rows when their versions don't overlap, as $DIMZIN does with a byte up to R14 and a BS
// from R2000 on.
struct VariableLayout {
    // The key in the list of variables: Read stores the value under it and Write looks it up by
    // it. The "flags" row is the exception, since its value is stored under the names in
    // kFlagParts.
    const char* name;
    // Selects the case in both Read and Write. A new code needs a case in each, with the same
    // fields in the same order, or the two no longer match.
    Code code;
    // The row takes part when this mask shares at least one bit with what VersionBit returns.
    uint16_t versions;
    // Needed for writing alone: Read keeps a handle's value and drops the code it came with.
    uint8_t handleCode;  // the code a handle is written with
};

// The section's variables. Names with "$" are those of the exchange format.
constexpr VariableLayout kLayouts[] = {
    {"REQUIREDVERSIONS", Code::BLL, R2013, 0},
    {"unknown 1", Code::BD, All, 0},  // 412148564080.0
    {"unknown 2", Code::BD, All, 0},  // 1.0
    {"unknown 3", Code::BD, All, 0},  // 1.0
    {"unknown 4", Code::BD, All, 0},  // 1.0
    {"unknown 5", Code::TV, All, 0},  // "m"
    {"unknown 6", Code::TV, All, 0},
    {"unknown 7", Code::TV, All, 0},
    {"unknown 8", Code::TV, All, 0},
    {"unknown 9", Code::BL, All, 0},   // 24
    {"unknown 10", Code::BL, All, 0},  // 0
    {"unknown 11", Code::BS, Pre2000, 0},
    {"current viewport entity header", Code::H, Pre2004, 5},
    {"$DIMASO", Code::B, All, 0},
    {"$DIMSHO", Code::B, All, 0},
    {"DIMSAV", Code::B, Pre2000, 0},
    {"$PLINEGEN", Code::B, All, 0},
    {"$ORTHOMODE", Code::B, All, 0},
    {"$REGENMODE", Code::B, All, 0},
    {"$FILLMODE", Code::B, All, 0},
    {"$QTEXTMODE", Code::B, All, 0},
    {"$PSLTSCALE", Code::B, All, 0},
    {"$LIMCHECK", Code::B, All, 0},
    {"$BLIPMODE", Code::B, Pre2000, 0},
    {"undocumented R2004", Code::B, R2004, 0},
    {"$USRTIMER", Code::B, All, 0},
    {"$SKPOLY", Code::B, All, 0},
    {"$ANGDIR", Code::B, All, 0},
    {"$SPLFRAME", Code::B, All, 0},
    {"$ATTREQ", Code::B, Pre2000, 0},
    {"$ATTDIA", Code::B, Pre2000, 0},
    {"$MIRRTEXT", Code::B, All, 0},
    {"$WORLDVIEW", Code::B, All, 0},
    {"WIREFRAME", Code::B, Pre2000, 0},
    {"$TILEMODE", Code::B, All, 0},
    {"$PLIMCHECK", Code::B, All, 0},
    {"$VISRETAIN", Code::B, All, 0},
    {"$DELOBJ", Code::B, Pre2000, 0},
    {"$DISPSILH", Code::B, All, 0},
    {"PELLIPSE", Code::B, All, 0},
    {"$PROXYGRAPHICS", Code::BS, All, 0},
    {"$DRAGMODE", Code::BS, Pre2000, 0},
    {"$TREEDEPTH", Code::BS, All, 0},
    {"$LUNITS", Code::BS, All, 0},
    {"$LUPREC", Code::BS, All, 0},
    {"$AUNITS", Code::BS, All, 0},
    {"$AUPREC", Code::BS, All, 0},
    {"$OSMODE", Code::BS, Pre2000, 0},
    {"$ATTMODE", Code::BS, All, 0},
    {"$COORDS", Code::BS, Pre2000, 0},
    {"$PDMODE", Code::BS, All, 0},
    {"$PICKSTYLE", Code::BS, Pre2000, 0},
    {"unknown R2004 1", Code::BL, R2004, 0},  // three longs R2004 adds
    {"unknown R2004 2", Code::BL, R2004, 0},
    {"unknown R2004 3", Code::BL, R2004, 0},
    {"$USERI1", Code::BS, All, 0},
    {"$USERI2", Code::BS, All, 0},
    {"$USERI3", Code::BS, All, 0},
    {"$USERI4", Code::BS, All, 0},
    {"$USERI5", Code::BS, All, 0},
    {"$SPLINESEGS", Code::BS, All, 0},
    {"$SURFU", Code::BS, All, 0},
    {"$SURFV", Code::BS, All, 0},
    {"$SURFTYPE", Code::BS, All, 0},
    {"$SURFTAB1", Code::BS, All, 0},
    {"$SURFTAB2", Code::BS, All, 0},
    {"$SPLINETYPE", Code::BS, All, 0},
    {"$SHADEDGE", Code::BS, All, 0},
    {"$SHADEDIF", Code::BS, All, 0},
    {"$UNITMODE", Code::BS, All, 0},
    {"$MAXACTVP", Code::BS, All, 0},
    {"$ISOLINES", Code::BS, All, 0},
    {"$CMLJUST", Code::BS, All, 0},
    {"$TEXTQLTY", Code::BS, All, 0},
    {"$LTSCALE", Code::BD, All, 0},
    {"$TEXTSIZE", Code::BD, All, 0},
    {"$TRACEWID", Code::BD, All, 0},
    {"$SKETCHINC", Code::BD, All, 0},
    {"$FILLETRAD", Code::BD, All, 0},
    {"$THICKNESS", Code::BD, All, 0},
    {"$ANGBASE", Code::BD, All, 0},
    {"$PDSIZE", Code::BD, All, 0},
    {"$PLINEWID", Code::BD, All, 0},
    {"$USERR1", Code::BD, All, 0},
    {"$USERR2", Code::BD, All, 0},
    {"$USERR3", Code::BD, All, 0},
    {"$USERR4", Code::BD, All, 0},
    {"$USERR5", Code::BD, All, 0},
    {"$CHAMFERA", Code::BD, All, 0},
    {"$CHAMFERB", Code::BD, All, 0},
    {"$CHAMFERC", Code::BD, All, 0},
    {"$CHAMFERD", Code::BD, All, 0},
    {"$FACETRES", Code::BD, All, 0},
    {"$CMLSCALE", Code::BD, All, 0},
    {"$CELTSCALE", Code::BD, All, 0},
    {"$MENU", Code::TV, All, 0},
    {"$TDCREATE", Code::Time, All, 0},
    {"$TDUPDATE", Code::Time, All, 0},
    {"unknown R2004 4", Code::BL, R2004, 0},  // three more R2004 adds
    {"unknown R2004 5", Code::BL, R2004, 0},
    {"unknown R2004 6", Code::BL, R2004, 0},
    {"$TDINDWG", Code::Time, All, 0},
    {"$TDUSRTIMER", Code::Time, All, 0},
    {"$CECOLOR", Code::CMC, All, 0},
    {"$HANDSEED", Code::Seed, All, 0},
    {"$CLAYER", Code::H, All, 5},
    {"$TEXTSTYLE", Code::H, All, 5},
    {"$CELTYPE", Code::H, All, 5},
    {"$CMATERIAL", Code::H, R2007, 5},
    {"$DIMSTYLE", Code::H, All, 5},
    {"$CMLSTYLE", Code::H, All, 5},
    {"$PSVPSCALE", Code::BD, R2000, 0},
    {"$PINSBASE", Code::P3, All, 0},
    {"$PEXTMIN", Code::P3, All, 0},
    {"$PEXTMAX", Code::P3, All, 0},
    {"$PLIMMIN", Code::P2, All, 0},
    {"$PLIMMAX", Code::P2, All, 0},
    {"$PELEVATION", Code::BD, All, 0},
    {"$PUCSORG", Code::P3, All, 0},
    {"$PUCSXDIR", Code::P3, All, 0},
    {"$PUCSYDIR", Code::P3, All, 0},
    {"$PUCSNAME", Code::H, All, 5},
    {"$PUCSORTHOREF", Code::H, R2000, 5},
    {"$PUCSORTHOVIEW", Code::BS, R2000, 0},
    {"$PUCSBASE", Code::H, R2000, 5},
    {"$PUCSORGTOP", Code::P3, R2000, 0},
    {"$PUCSORGBOTTOM", Code::P3, R2000, 0},
    {"$PUCSORGLEFT", Code::P3, R2000, 0},
    {"$PUCSORGRIGHT", Code::P3, R2000, 0},
    {"$PUCSORGFRONT", Code::P3, R2000, 0},
    {"$PUCSORGBACK", Code::P3, R2000, 0},
    {"$INSBASE", Code::P3, All, 0},
    {"$EXTMIN", Code::P3, All, 0},
    {"$EXTMAX", Code::P3, All, 0},
    {"$LIMMIN", Code::P2, All, 0},
    {"$LIMMAX", Code::P2, All, 0},
    {"$ELEVATION", Code::BD, All, 0},
    {"$UCSORG", Code::P3, All, 0},
    {"$UCSXDIR", Code::P3, All, 0},
    {"$UCSYDIR", Code::P3, All, 0},
    {"$UCSNAME", Code::H, All, 5},
    {"$UCSORTHOREF", Code::H, R2000, 5},
    {"$UCSORTHOVIEW", Code::BS, R2000, 0},
    {"$UCSBASE", Code::H, R2000, 5},
    {"$UCSORGTOP", Code::P3, R2000, 0},
    {"$UCSORGBOTTOM", Code::P3, R2000, 0},
    {"$UCSORGLEFT", Code::P3, R2000, 0},
    {"$UCSORGRIGHT", Code::P3, R2000, 0},
    {"$UCSORGFRONT", Code::P3, R2000, 0},
    {"$UCSORGBACK", Code::P3, R2000, 0},
    {"$DIMPOST", Code::TV, R2000, 0},
    {"$DIMAPOST", Code::TV, R2000, 0},
    // R13 and R14 keep the switches of the dimension variables as bits and bytes.
    {"$DIMTOL", Code::B, Pre2000, 0},
    {"$DIMLIM", Code::B, Pre2000, 0},
    {"$DIMTIH", Code::B, Pre2000, 0},
    {"$DIMTOH", Code::B, Pre2000, 0},
    {"$DIMSE1", Code::B, Pre2000, 0},
    {"$DIMSE2", Code::B, Pre2000, 0},
    {"$DIMALT", Code::B, Pre2000, 0},
    {"$DIMTOFL", Code::B, Pre2000, 0},
    {"$DIMSAH", Code::B, Pre2000, 0},
    {"$DIMTIX", Code::B, Pre2000, 0},
    {"$DIMSOXD", Code::B, Pre2000, 0},
    {"$DIMALTD", Code::RC, Pre2000, 0},
    {"$DIMZIN", Code::RC, Pre2000, 0},
    {"$DIMSD1", Code::B, Pre2000, 0},
    {"$DIMSD2", Code::B, Pre2000, 0},
    {"$DIMTOLJ", Code::RC, Pre2000, 0},
    {"$DIMJUST", Code::RC, Pre2000, 0},
    {"$DIMFIT", Code::RC, Pre2000, 0},
    {"$DIMUPT", Code::B, Pre2000, 0},
    {"$DIMTZIN", Code::RC, Pre2000, 0},
    {"$DIMALTZ", Code::RC, Pre2000, 0},
    {"$DIMALTTZ", Code::RC, Pre2000, 0},
    {"$DIMTAD", Code::RC, Pre2000, 0},
    {"$DIMUNIT", Code::BS, Pre2000, 0},
    {"$DIMAUNIT", Code::BS, Pre2000, 0},
    {"$DIMDEC", Code::BS, Pre2000, 0},
    {"$DIMTDEC", Code::BS, Pre2000, 0},
    {"$DIMALTU", Code::BS, Pre2000, 0},
    {"$DIMALTTD", Code::BS, Pre2000, 0},
    {"$DIMTXSTY", Code::H, Pre2000, 5},
    {"$DIMSCALE", Code::BD, All, 0},
    {"$DIMASZ", Code::BD, All, 0},
    {"$DIMEXO", Code::BD, All, 0},
    {"$DIMDLI", Code::BD, All, 0},
    {"$DIMEXE", Code::BD, All, 0},
    {"$DIMRND", Code::BD, All, 0},
    {"$DIMDLE", Code::BD, All, 0},
    {"$DIMTP", Code::BD, All, 0},
    {"$DIMTM", Code::BD, All, 0},
    {"$DIMTOL", Code::B, R2000, 0},
    {"$DIMLIM", Code::B, R2000, 0},
    {"$DIMTIH", Code::B, R2000, 0},
    {"$DIMTOH", Code::B, R2000, 0},
    {"$DIMSE1", Code::B, R2000, 0},
    {"$DIMSE2", Code::B, R2000, 0},
    {"$DIMTAD", Code::BS, R2000, 0},
    {"$DIMZIN", Code::BS, R2000, 0},
    {"$DIMAZIN", Code::BS, R2000, 0},
    // R2007 adds the fixed extension lines' length, the jog angle and the text fill.
    {"$DIMFXL", Code::BD, R2007, 0},
    {"$DIMJOGANG", Code::BD, R2007, 0},
    {"$DIMTFILL", Code::BS, R2007, 0},
    {"$DIMTFILLCLR", Code::CMC, R2007, 0},
    {"$DIMTXT", Code::BD, All, 0},
    {"$DIMCEN", Code::BD, All, 0},
    {"$DIMTSZ", Code::BD, All, 0},
    {"$DIMALTF", Code::BD, All, 0},
    {"$DIMLFAC", Code::BD, All, 0},
    {"$DIMTVP", Code::BD, All, 0},
    {"$DIMTFAC", Code::BD, All, 0},
    {"$DIMGAP", Code::BD, All, 0},
    {"$DIMPOST", Code::TV, Pre2000, 0},
    {"$DIMAPOST", Code::TV, Pre2000, 0},
    {"$DIMBLK", Code::TV, Pre2000, 0},
    {"$DIMBLK1", Code::TV, Pre2000, 0},
    {"$DIMBLK2", Code::TV, Pre2000, 0},
    {"$DIMALTRND", Code::BD, R2000, 0},
    {"$DIMALT", Code::B, R2000, 0},
    {"$DIMALTD", Code::BS, R2000, 0},
    {"$DIMTOFL", Code::B, R2000, 0},
    {"$DIMSAH", Code::B, R2000, 0},
    {"$DIMTIX", Code::B, R2000, 0},
    {"$DIMSOXD", Code::B, R2000, 0},
    {"$DIMCLRD", Code::CMC, All, 0},
    {"$DIMCLRE", Code::CMC, All, 0},
    {"$DIMCLRT", Code::CMC, All, 0},
    {"$DIMADEC", Code::BS, R2000, 0},
    {"$DIMDEC", Code::BS, R2000, 0},
    {"$DIMTDEC", Code::BS, R2000, 0},
    {"$DIMALTU", Code::BS, R2000, 0},
    {"$DIMALTTD", Code::BS, R2000, 0},
    {"$DIMAUNIT", Code::BS, R2000, 0},
    {"$DIMFRAC", Code::BS, R2000, 0},
    {"$DIMLUNIT", Code::BS, R2000, 0},
    {"$DIMDSEP", Code::BS, R2000, 0},
    {"$DIMTMOVE", Code::BS, R2000, 0},
    {"$DIMJUST", Code::BS, R2000, 0},
    {"$DIMSD1", Code::B, R2000, 0},
    {"$DIMSD2", Code::B, R2000, 0},
    {"$DIMTOLJ", Code::BS, R2000, 0},
    {"$DIMTZIN", Code::BS, R2000, 0},
    {"$DIMALTZ", Code::BS, R2000, 0},
    {"$DIMALTTZ", Code::BS, R2000, 0},
    {"$DIMUPT", Code::B, R2000, 0},
    {"$DIMATFIT", Code::BS, R2000, 0},
    // R2007 adds the fixed extension lines' switch; R2010 the text direction and the sub-unit
    // suffixes.
    {"$DIMFXLON", Code::B, R2007, 0},
    {"$DIMTXTDIRECTION", Code::B, R2010, 0},
    {"$DIMALTMZF", Code::BD, R2010, 0},
    {"$DIMALTMZS", Code::TV, R2010, 0},
    {"$DIMMZF", Code::BD, R2010, 0},
    {"$DIMMZS", Code::TV, R2010, 0},
    {"$DIMTXSTY", Code::H, R2000, 5},
    {"$DIMLDRBLK", Code::H, R2000, 5},
    {"$DIMBLK", Code::H, R2000, 5},
    {"$DIMBLK1", Code::H, R2000, 5},
    {"$DIMBLK2", Code::H, R2000, 5},
    // R2007 adds the dimension line types.
    {"$DIMLTYPE", Code::H, R2007, 5},
    {"$DIMLTEX1", Code::H, R2007, 5},
    {"$DIMLTEX2", Code::H, R2007, 5},
    {"$DIMLWD", Code::BS, R2000, 0},
    {"$DIMLWE", Code::BS, R2000, 0},
    {hv::kBlockControl, Code::H, All, 3},
    {hv::kLayerControl, Code::H, All, 3},
    {hv::kStyleControl, Code::H, All, 3},
    {hv::kLinetypeControl, Code::H, All, 3},
    {hv::kViewControl, Code::H, All, 3},
    {hv::kUcsControl, Code::H, All, 3},
    {hv::kVportControl, Code::H, All, 3},
    {hv::kAppidControl, Code::H, All, 3},
    {hv::kDimstyleControl, Code::H, All, 3},
    {hv::kVpEntHdrControl, Code::H, Pre2007, 3},  // up to R2004
    {hv::kGroupDictionary, Code::H, All, 5},
    {hv::kMlineStyleDictionary, Code::H, All, 5},
    {hv::kNamedObjects, Code::H, All, 3},
    {"TSTACKALIGN", Code::BS, R2000, 0},
    {"TSTACKSIZE", Code::BS, R2000, 0},
    {"$HYPERLINKBASE", Code::TV, R2000, 0},
    {"$STYLESHEET", Code::TV, R2000, 0},
    {hv::kLayoutDictionary, Code::H, R2000, 5},
    {hv::kPlotSettingsDictionary, Code::H, R2000, 5},
    {hv::kPlotStyleDictionary, Code::H, R2000, 5},
    {"materials dictionary", Code::H, R2004, 5},
    {"colors dictionary", Code::H, R2004, 5},
    {"visual styles dictionary", Code::H, R2007, 5},
    {"flags", Code::Flags, R2000, 0},
    {"$INSUNITS", Code::BS, R2000, 0},
    {"$CEPSNTYPE", Code::BS, R2000, 0},
    {"$CPSNID", Code::Cpsn, R2000, 5},
    {"$FINGERPRINTGUID", Code::TV, R2000, 0},
    {"$VERSIONGUID", Code::TV, R2000, 0},
    {"SORTENTS", Code::RC, R2004, 0},
    {"INDEXCTL", Code::RC, R2004, 0},
    {"HIDETEXT", Code::RC, R2004, 0},
    {"XCLIPFRAME", Code::RC, R2004, 0},
    {"DIMASSOC", Code::RC, R2004, 0},
    {"HALOGAP", Code::RC, R2004, 0},
    {"OBSCUREDCOLOR", Code::BS, R2004, 0},
    {"INTERSECTIONCOLOR", Code::BS, R2004, 0},
    {"OBSCUREDLTYPE", Code::RC, R2004, 0},
    {"INTERSECTIONDISPLAY", Code::RC, R2004, 0},
    {"PROJECTNAME", Code::TV, R2004, 0},
    {hv::kPaperSpace, Code::H, All, 5},
    {hv::kModelSpace, Code::H, All, 5},
    {"BYLAYER line type", Code::H, All, 5},
    {"BYBLOCK line type", Code::H, All, 5},
    {"CONTINUOUS line type", Code::H, All, 5},
    // R2007 adds the camera, the 3D navigation, the solids' history, the polysolid and loft
    // defaults, the geographic location, the light glyphs, the frames and the interference
    // and shadow settings.
    {"$CAMERADISPLAY", Code::B, R2007, 0},
    {"unknown 2007 1", Code::BL, R2007, 0},
    {"unknown 2007 2", Code::BL, R2007, 0},
    {"unknown 2007 3", Code::BD, R2007, 0},
    {"$STEPSPERSEC", Code::BD, R2007, 0},
    {"$STEPSIZE", Code::BD, R2007, 0},
    {"$3DDWFPREC", Code::BD, R2007, 0},
    {"$LENSLENGTH", Code::BD, R2007, 0},
    {"$CAMERAHEIGHT", Code::BD, R2007, 0},
    {"$SOLIDHIST", Code::RC, R2007, 0},
    {"$SHOWHIST", Code::RC, R2007, 0},
    {"$PSOLWIDTH", Code::BD, R2007, 0},
    {"$PSOLHEIGHT", Code::BD, R2007, 0},
    {"$LOFTANG1", Code::BD, R2007, 0},
    {"$LOFTANG2", Code::BD, R2007, 0},
    {"$LOFTMAG1", Code::BD, R2007, 0},
    {"$LOFTMAG2", Code::BD, R2007, 0},
    {"$LOFTPARAM", Code::BS, R2007, 0},
    {"$LOFTNORMALS", Code::RC, R2007, 0},
    {"$LATITUDE", Code::BD, R2007, 0},
    {"$LONGITUDE", Code::BD, R2007, 0},
    {"$NORTHDIRECTION", Code::BD, R2007, 0},
    {"$TIMEZONE", Code::BL, R2007, 0},
    {"$LIGHTGLYPHDISPLAY", Code::RC, R2007, 0},
    {"$TILEMODELIGHTSYNCH", Code::RC, R2007, 0},
    {"$DWFFRAME", Code::RC, R2007, 0},
    {"$DGNFRAME", Code::RC, R2007, 0},
    {"unknown 2007 4", Code::B, R2007, 0},
    {"$INTERFERECOLOR", Code::CMC, R2007, 0},
    {"$INTERFEREOBJVS", Code::H, R2007, 5},
    {"$INTERFEREVPVS", Code::H, R2007, 5},
    {"$DRAGVS", Code::H, R2007, 5},
    {"$CSHADOW", Code::RC, R2007, 0},
    {"$SHADOWPLANELOCATION", Code::BD, R2007, 0},
    {"unknown 54", Code::BS, R14On, 0},
    {"unknown 55", Code::BS, R14On, 0},
    {"unknown 56", Code::BS, R14On, 0},
    {"unknown 57", Code::BS, R14On, 0},
};

// Gives the set of version bits that a file version satisfies, so one AND decides on a row. For
// R2004 the set is 4 + 8 + 256 = 268: a row marked All (7) shares the bit 4 and is taken, a row
// marked Pre2004 (128) shares nothing and is skipped.
uint16_t VersionBit(Version v) {
    switch (v) {
    case Version::R13: return R13 | Pre2004 | Pre2007;
    case Version::R14: return R14 | Pre2004 | Pre2007;
    case Version::R2000: return R2000 | Pre2004 | Pre2007;
    // Pre2004 ends here, which drops the handle of the current viewport's entity header, while
    // Pre2007 still holds and keeps the VP_ENT_HDR control.
    case Version::R2004: return R2000 | R2004 | Pre2007;
    // From here on Pre2007 is gone as well, and with it the VP_ENT_HDR control handle.
    case Version::R2007: return R2000 | R2004 | R2007;
    case Version::R2010: return R2000 | R2004 | R2007 | R2010;
    // Takes R2013 and R2018 together, and whatever value has no case above. The R2013 bit brings
    // in REQUIREDVERSIONS, the table's first row.
    default: return R2000 | R2004 | R2007 | R2010 | R2013;
    }
}

// The line weights that the flags' five bits index (29 to 31: by layer, by block, default).
constexpr int16_t kWeights[] = {0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100,
                                106, 120, 140, 158, 200, 211};

}  // namespace

// The table covers the indexes 0 to 23, so index 7 gives 25. The indexes 24 to 28 have no weight
// and, like 31 and anything outside the five bits, end in the default.
int16_t lineWeightOfIndex(int index) {
    // The lower bound must be tested too, as a negative index would read in front of the table.
    if (index >= 0 && index < static_cast<int>(std::size(kWeights)))
        return kWeights[index];
    if (index == 29) return lineweight::kByLayer;
    if (index == 30) return lineweight::kByBlock;
    return lineweight::kDefault;
}

// The reverse of lineWeightOfIndex by an exact search, without rounding to a near weight: 25 gives
// 7, but 26 gives 31. The result always fits in five bits. An index from 24 to 28 doesn't survive
// the way there and back; it returns as 31.
int lineWeightIndex(int weight) {
    if (weight == lineweight::kByLayer) return 29;
    if (weight == lineweight::kByBlock) return 30;
    for (int i = 0; i < static_cast<int>(std::size(kWeights)); ++i)
        if (kWeights[i] == weight)
            return i;
    // Reached for the default weight itself as well as for a weight that isn't in the table.
    return 31;
}

namespace {

// The flags variable of R2000 as the variables it holds: name, mask, shift, inverted.
struct FlagPart {
    // The name under which this part stands in the list of variables, as if it were a variable of
    // its own.
    const char* name;
    // The part's bits at their place in the flags word, not shifted down.
    uint32_t mask;
    // The distance of the part's lowest bit from bit 0. A shift of 0 also marks the part as the
    // line weight: Read and Write test for it to convert between index and weight, so no other
    // part may start at bit 0.
    int shift;
    // True where a set bit means that the variable is 0. This works for parts of a single bit,
    // since the value is turned into 0 or 1.
    bool inverted;
};
// The masks must not overlap, because Write joins the parts with OR. A bit that no mask covers is
// ignored in reading and written as 0.
constexpr FlagPart kFlagParts[] = {
    {"$CELWEIGHT", 0x001F, 0, false}, {"$ENDCAPS", 0x0060, 5, false},   {"$JOINSTYLE", 0x0180, 7, false},
    {"$LWDISPLAY", 0x0200, 9, true},  {"$XEDIT", 0x0400, 10, true},     {"$EXTNAMES", 0x0800, 11, false},
    {"$PSTYLEMODE", 0x2000, 13, false}, {"$OLESTARTUP", 0x4000, 14, false},
};

// Searches from the front by the exact name, so the first of two variables with the same name
// wins. The pointer leads into the list itself and is valid only until the list changes; a Push
// may move its elements.
const Groups* Find(const std::vector<HeaderVariable>& vars, std::string_view name) {
    for (const HeaderVariable& v : vars)
        if (v.name == name)
            return &v.groups;
    return nullptr;
}

// The first group as an integer, or 0 when the variable is missing or has no groups. While
// reading, it sees just the variables that earlier rows have already appended.
int64_t IntOf(const std::vector<HeaderVariable>& vars, std::string_view name) {
    const Groups* g = Find(vars, name);
    return g && !g->empty() ? (*g)[0].asInt() : 0;
}

// Appends without looking for an older variable of that name. As Find returns the first one, a
// list that already holds variables when reading starts would hide the new values behind the old.
void Push(std::vector<HeaderVariable>& vars, const char* name, Groups g) { vars.push_back({name, std::move(g)}); }

// Reads the value of one row and appends it to vars. Data bits come from io and handles from hs,
// which are the same reader when the file has no separate handle stream. Most codes give one
// variable with one group; a point gives one variable with two or three groups, the flags give one
// variable per entry of kFlagParts, and Cpsn may give none.
void Read(BitReader& io, BitReader& hs, const VariableLayout& s, std::vector<HeaderVariable>& vars) {
    switch (s.code) {
    case Code::BLL: Push(vars, s.name, {GroupValue::integer(160, io.readBLL())}); break;
    case Code::B: Push(vars, s.name, {GroupValue::integer(70, io.readB())}); break;
    case Code::BS: Push(vars, s.name, {GroupValue::integer(70, io.readBS())}); break;
    case Code::RC: Push(vars, s.name, {GroupValue::integer(70, io.readRC())}); break;
    case Code::BL: Push(vars, s.name, {GroupValue::integer(90, io.readBL())}); break;
    case Code::BD: Push(vars, s.name, {GroupValue::real(40, io.readBD())}); break;
    case Code::TV: Push(vars, s.name, {GroupValue::text(1, io.readTV())}); break;
    case Code::CMC: Push(vars, s.name, {GroupValue::integer(62, io.readCMC())}); break;
    // The value is stored as it was read, without being resolved against an object's own handle as
    // Ctx::ref does it: the section has no handle of its own to count from.
    case Code::H: Push(vars, s.name, {GroupValue::handle(5, hs.readH().value)}); break;
    // This handle comes from io even when hs is a stream of its own. Taking it from hs would leave
    // its bits unread in the data and give every later handle variable the value of its neighbour.
    case Code::Seed: Push(vars, s.name, {GroupValue::handle(5, io.readH().value)}); break;
    case Code::Cpsn:
        // The handle is in the file only when the type is 3; reading it in other cases would take
        // bits that belong to the next handle or variable. The test relies on the table holding
        // $CEPSNTYPE before $CPSNID, so that its value is already in vars.
        if (IntOf(vars, "$CEPSNTYPE") == 3)
            Push(vars, s.name, {GroupValue::handle(5, hs.readH().value)});
        break;
    case Code::P3: {
        Point3 p;
        io.BD3(p);
        Push(vars, s.name, {GroupValue::real(10, p.x), GroupValue::real(20, p.y), GroupValue::real(30, p.z)});
        break;
    }
    // Limits are stored as two plain doubles (RD), unlike the P3 points with their bit doubles
    // (BD). Write has to keep the same difference.
    case Code::P2: {
        Point2 p;
        io.RD2(p);
        Push(vars, s.name, {GroupValue::real(10, p.x), GroupValue::real(20, p.y)});
        break;
    }
    case Code::Time: {
        // Days and milliseconds into the day, kept as the day number with its fraction.
        const int32_t days = io.readBL();
        // Two separate statements fix the order of the reads. Inside one expression the compiler
        // could choose which of the two calls runs first, and days and milliseconds might change
        // places.
        const int32_t ms = io.readBL();
        // A day has 86,400,000 milliseconds: 2451545 days and 43,200,000 ms become 2451545.5.
        // Dividing by a floating-point number keeps the fraction, which an integer division would
        // cut to 0.
        Push(vars, s.name, {GroupValue::real(40, days + ms / 86400000.0)});
        break;
    }
    case Code::Flags: {
        // Made unsigned so that masking and shifting work on plain bits, whatever the sign of the
        // long.
        const uint32_t flags = static_cast<uint32_t>(io.readBL());
        // Splits the word into its variables. With flags = 0x0207 the lowest five bits give index
        // 7, so $CELWEIGHT becomes 25; bit 9 is set and inverted, so $LWDISPLAY becomes 0; bit 10
        // is clear and inverted, so $XEDIT becomes 1.
        for (const FlagPart& p : kFlagParts) {
            int64_t v = (flags & p.mask) >> p.shift;
            if (p.inverted)
                v = v ? 0 : 1;
            if (p.shift == 0)
                Push(vars, p.name, {GroupValue::integer(370, lineWeightOfIndex(static_cast<int>(v)))});
            else
                Push(vars, p.name, {GroupValue::integer(70, v)});
        }
        break;
    }
    }
}

// The counterpart of Read: for each code it writes the same fields in the same order to the same
// stream. A variable that vars lacks must still take up its place, so a default is written instead
// of nothing.
void Write(BitWriter& io, BitWriter& hs, const VariableLayout& s, const std::vector<HeaderVariable>& vars) {
    const Groups* g = Find(vars, s.name);
    // Stands in for a missing value. It is a named local because first is a reference and needs
    // something that lives until the end of the function.
    const GroupValue none;
    const GroupValue& first = g && !g->empty() ? (*g)[0] : none;
    // The group at position i as a number, or 0 when the list is shorter, so a point given with
    // just x and y is written with z = 0.
    auto real = [&](size_t i) { return g && g->size() > i ? (*g)[i].asDouble() : 0.0; };
    switch (s.code) {
    case Code::BLL: io.writeBLL(first.asInt()); break;
    // Any value other than 0 is written as 1.
    case Code::B: io.writeB(first.asInt() != 0); break;
    // The casts here and in the next cases keep the low bits of a value that is too large, without
    // an error: 70000 is written as 4464 (70000 - 65536).
    case Code::BS: io.writeBS(static_cast<int16_t>(first.asInt())); break;
    case Code::RC: io.writeRC(static_cast<uint8_t>(first.asInt())); break;
    case Code::BL: io.writeBL(static_cast<int32_t>(first.asInt())); break;
    case Code::BD: io.writeBD(first.asDouble()); break;
    case Code::TV: io.writeTV(first.asString()); break;
    case Code::CMC: io.writeCMC(static_cast<int16_t>(first.asInt())); break;
    // The code comes from the table (3 or 5), as the list of variables holds none.
    case Code::H: hs.writeH({s.handleCode, first.asHandle()}); break;
    case Code::Seed: io.writeH({s.handleCode, first.asHandle()}); break;
    case Code::Cpsn:
        // The same condition as in Read, taken from the same variable that the row before has
        // written. With type 3 and no $CPSNID in vars a null handle goes out, so that a reader
        // still finds the handle it expects.
        if (IntOf(vars, "$CEPSNTYPE") == 3)
            hs.writeH({s.handleCode, first.asHandle()});
        break;
    // The comma operator runs the three writes from left to right, which guarantees x, y, z.
    case Code::P3: io.writeBD(real(0)), io.writeBD(real(1)), io.writeBD(real(2)); break;
    case Code::P2: io.writeRD(real(0)), io.writeRD(real(1)); break;
    case Code::Time: {
        const double t = first.asDouble();
        // Rounds down, not towards zero, so the rest t - days stays at or above 0 for a negative
        // time too: -0.25 gives day -1 and 0.75 of a day.
        const double days = std::floor(t);
        io.writeBL(static_cast<int32_t>(days));
        // Rounds to the nearest millisecond, because a time kept as a day number seldom hits a
        // whole millisecond exactly; cutting it off could lose one each time a file is read and
        // written. 2451545.5 gives 43,200,000.
        io.writeBL(static_cast<int32_t>(std::lround((t - days) * 86400000.0)));
        break;
    }
    // Joins the parts from their own variables; what was looked up above under the row's name
    // plays no role.
    case Code::Flags: {
        uint32_t flags = 0;
        for (const FlagPart& p : kFlagParts) {
            // A missing part counts as 0, which for an inverted part means a set bit. When none of
            // the parts are in vars, the word is 0x0600: $LWDISPLAY and $XEDIT are 0 and so set
            // their bits.
            int64_t v = IntOf(vars, p.name);
            if (p.shift == 0)
                v = lineWeightIndex(static_cast<int>(v));
            else if (p.inverted)
                v = v ? 0 : 1;
            // The mask comes after the shift and keeps a value that is too large out of the
            // neighbouring parts. $ENDCAPS = 5 shifts to 0xA0, of which 0x20 remains, so it reads
            // back as 1.
            flags |= (static_cast<uint32_t>(v) << p.shift) & p.mask;
        }
        io.writeBL(static_cast<int32_t>(flags));
        break;
    }
    }
}

}  // namespace

// Walks the table once and reads the rows that the reader's version holds. Without handles the
// handle variables are taken from io, in their place between the other data. The list isn't
// cleared here, so it should be empty at the start: Find and the $CEPSNTYPE test would otherwise
// meet older values first.
void headerVariables(BitReader& io, std::vector<HeaderVariable>& vars, BitReader* handles) {
    const uint16_t bit = VersionBit(io.version());
    for (const VariableLayout& s : kLayouts)
        if (s.versions & bit)
            Read(io, handles ? *handles : io, s, vars);
}

// Walks the same table as the reading overload, which keeps both in step. The version is the
// writer's: rows it lacks are left out even when vars has their names, and rows missing from vars
// get defaults. Whether handles is given must match how the section will be read, since it decides
// where the handles lie. The list itself isn't changed.
void headerVariables(BitWriter& io, std::vector<HeaderVariable>& vars, BitWriter* handles) {
    const uint16_t bit = VersionBit(io.version());
    for (const VariableLayout& s : kLayouts)
        if (s.versions & bit)
            Write(io, handles ? *handles : io, s, vars);
}

namespace {

// The $DWGCODEPAGE names of the file header's code-page numbers.
const char* const kCodePageNames[] = {
    "", "US_ASCII", "ISO_8859_1", "ISO_8859_2", "ISO_8859_3", "ISO_8859_4", "ISO_8859_5", "ISO_8859_6",
    "ISO_8859_7", "ISO_8859_8", "ISO_8859_9", "DOS437", "DOS850", "DOS852", "DOS855", "DOS857", "DOS860",
    "DOS861", "DOS863", "DOS864", "DOS865", "DOS869", "DOS932", "MACINTOSH", "BIG5", "KSC5601", "JOHAB",
    "DOS866", "ANSI_1250", "ANSI_1251", "ANSI_1252", "GB2312", "ANSI_1253", "ANSI_1254", "ANSI_1255",
    "ANSI_1256", "ANSI_1257", "ANSI_874", "ANSI_932", "ANSI_936", "ANSI_949", "ANSI_950", "ANSI_1361",
    "ANSI_1200", "ANSI_1258",
};

}  // namespace

// The number is the position in kCodePageNames: 29 gives ANSI_1251, while 45 lies behind the last
// entry and gives ANSI_1252.
std::string codePageNameOfNumber(int n) {
    // The range is tested first, so the look at the entry's first character never leaves the
    // table. That look makes an entry without text count as unknown.
    if (n >= 0 && n < static_cast<int>(std::size(kCodePageNames)) && kCodePageNames[n][0])
        return kCodePageNames[n];
    return "ANSI_1252";
}

// Searches the same table and returns the position, ignoring upper and lower case. The order of
// the table is therefore part of the format: an entry put in or taken out would change the numbers
// of all behind it.
int codePageNumberOfName(std::string_view name) {
    for (int n = 0; n < static_cast<int>(std::size(kCodePageNames)); ++n)
        if (kCodePageNames[n][0] && equalsNoCase(name, kCodePageNames[n]))
            return n;
    // Must remain the position of ANSI_1252 in the table, so that both directions fall back to the
    // same code page.
    return 30;
}

// Checks the type before taking the value, because one name can hold different kinds of value:
// $DIMBLK is a text up to R14, which gives the null handle here, and a handle from R2000 on. A
// caller can't tell a missing variable from one that holds a null handle.
Handle variableHandle(const std::vector<HeaderVariable>& vars, std::string_view name) {
    const Groups* g = Find(vars, name);
    return g && !g->empty() && g->front().type() == GroupType::Handle ? g->front().asHandle() : kNullHandle;
}

}  // namespace drawing::dwg
