// The dimension variables: one value per variable, kept by every dimension style and by the
// header (the current values, "$DIMSCALE" ...). One table gives each variable its name, the
// group code of the dimension-style record and its default in imperial and in metric drawings.
// Variables that the table lacks (the newer ones) stay raw groups of their record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "files/drawing/group.h"

namespace drawing {

enum class DimVar : uint8_t {
    Dimpost, Dimapost,
    Dimscale, Dimasz, Dimexo, Dimdli, Dimexe, Dimrnd, Dimdle, Dimtp, Dimtm,
    Dimtxt, Dimcen, Dimtsz, Dimaltf, Dimlfac, Dimtvp, Dimtfac, Dimgap, Dimaltrnd,
    Dimtol, Dimlim, Dimtih, Dimtoh, Dimse1, Dimse2, Dimtad, Dimzin, Dimazin,
    Dimalt, Dimaltd, Dimtofl, Dimsah, Dimtix, Dimsoxd, Dimclrd, Dimclre, Dimclrt, Dimadec,
    Dimunit, Dimdec, Dimtdec, Dimaltu, Dimalttd, Dimaunit, Dimfrac, Dimlunit, Dimdsep,
    Dimtmove, Dimjust, Dimsd1, Dimsd2, Dimtolj, Dimtzin, Dimaltz, Dimalttz, Dimfit, Dimupt,
    Dimatfit,
    Dimtxsty, Dimldrblk, Dimblk, Dimblk1, Dimblk2,
    Dimlwd, Dimlwe,
    Count
};
inline constexpr size_t kDimVarCount = static_cast<size_t>(DimVar::Count);

struct DimVarInfo {
    DimVar var;
    const char* name;     // "DIMSCALE"; the header variable is "$" and the name
    int16_t code;         // group code in the dimension-style record
    double imperial;      // default of imperial drawings (numbers; texts and handles empty)
    double metric;        // default of metric drawings
};
const DimVarInfo& dimVarInfo(DimVar v);
// By the group code of the dimension-style record, or by the name ("DIMSCALE" or
// "$DIMSCALE", letter case aside).
std::optional<DimVar> dimVarByCode(int code);
std::optional<DimVar> dimVarByName(std::string_view name);

class DimVars {
public:
    // The imperial defaults (metric with metric = true).
    explicit DimVars(bool metric = false);

    // Each variable as a group of its code and kind.
    const GroupValue& group(DimVar v) const { return values_[static_cast<size_t>(v)]; }
    // Sets a variable from a group of its code; a group of another kind of value is
    // converted as GroupValue does, a text for a number Error InvalidInput.
    void set(DimVar v, const GroupValue& value);

    double real(DimVar v) const { return group(v).asDouble(); }
    int64_t integer(DimVar v) const { return group(v).asInt(); }
    const std::string& text(DimVar v) const { return group(v).asString(); }
    Handle handle(DimVar v) const { return group(v).asHandle(); }
    void setReal(DimVar v, double value);
    void setInteger(DimVar v, int64_t value);
    void setText(DimVar v, std::string value);
    void setHandle(DimVar v, Handle value);

    // The variables the converters of dimension styles read.
    double dimscale() const { return real(DimVar::Dimscale); }
    double dimasz() const { return real(DimVar::Dimasz); }
    double dimexo() const { return real(DimVar::Dimexo); }
    double dimexe() const { return real(DimVar::Dimexe); }
    double dimtp() const { return real(DimVar::Dimtp); }
    double dimtm() const { return real(DimVar::Dimtm); }
    double dimtxt() const { return real(DimVar::Dimtxt); }
    double dimlfac() const { return real(DimVar::Dimlfac); }
    double dimtfac() const { return real(DimVar::Dimtfac); }
    double dimgap() const { return real(DimVar::Dimgap); }
    bool dimtol() const { return integer(DimVar::Dimtol) != 0; }
    bool dimse1() const { return integer(DimVar::Dimse1) != 0; }
    bool dimse2() const { return integer(DimVar::Dimse2) != 0; }
    int dimtad() const { return static_cast<int>(integer(DimVar::Dimtad)); }
    int dimunit() const { return static_cast<int>(integer(DimVar::Dimunit)); }
    int dimdec() const { return static_cast<int>(integer(DimVar::Dimdec)); }
    int dimtdec() const { return static_cast<int>(integer(DimVar::Dimtdec)); }
    int dimtzin() const { return static_cast<int>(integer(DimVar::Dimtzin)); }
    Handle dimblk() const { return handle(DimVar::Dimblk); }
    Handle dimblk1() const { return handle(DimVar::Dimblk1); }
    Handle dimblk2() const { return handle(DimVar::Dimblk2); }
    Handle dimtxsty() const { return handle(DimVar::Dimtxsty); }

    bool operator==(const DimVars&) const = default;

private:
    std::array<GroupValue, kDimVarCount> values_;
};

}  // namespace drawing
