// The table of dimension variables and the values of one set.
#include "files/drawing/dim_vars.h"

#include "files/drawing/text_codec.h"

namespace drawing {

namespace {

using V = DimVar;

// name, group code, imperial default, metric default. Texts and handles have no number.
constexpr DimVarInfo kInfo[kDimVarCount] = {
    {V::Dimpost, "DIMPOST", 3, 0, 0},
    {V::Dimapost, "DIMAPOST", 4, 0, 0},
    {V::Dimscale, "DIMSCALE", 40, 1.0, 1.0},
    {V::Dimasz, "DIMASZ", 41, 0.18, 2.5},
    {V::Dimexo, "DIMEXO", 42, 0.0625, 0.625},
    {V::Dimdli, "DIMDLI", 43, 0.38, 3.75},
    {V::Dimexe, "DIMEXE", 44, 0.18, 1.25},
    {V::Dimrnd, "DIMRND", 45, 0.0, 0.0},
    {V::Dimdle, "DIMDLE", 46, 0.0, 0.0},
    {V::Dimtp, "DIMTP", 47, 0.0, 0.0},
    {V::Dimtm, "DIMTM", 48, 0.0, 0.0},
    {V::Dimtxt, "DIMTXT", 140, 0.18, 2.5},
    {V::Dimcen, "DIMCEN", 141, 0.09, 2.5},
    {V::Dimtsz, "DIMTSZ", 142, 0.0, 0.0},
    {V::Dimaltf, "DIMALTF", 143, 25.4, 0.03937007874},
    {V::Dimlfac, "DIMLFAC", 144, 1.0, 1.0},
    {V::Dimtvp, "DIMTVP", 145, 0.0, 0.0},
    {V::Dimtfac, "DIMTFAC", 146, 1.0, 1.0},
    {V::Dimgap, "DIMGAP", 147, 0.09, 0.625},
    {V::Dimaltrnd, "DIMALTRND", 148, 0.0, 0.0},
    {V::Dimtol, "DIMTOL", 71, 0, 0},
    {V::Dimlim, "DIMLIM", 72, 0, 0},
    {V::Dimtih, "DIMTIH", 73, 1, 0},
    {V::Dimtoh, "DIMTOH", 74, 1, 0},
    {V::Dimse1, "DIMSE1", 75, 0, 0},
    {V::Dimse2, "DIMSE2", 76, 0, 0},
    {V::Dimtad, "DIMTAD", 77, 0, 1},
    {V::Dimzin, "DIMZIN", 78, 0, 8},
    {V::Dimazin, "DIMAZIN", 79, 0, 0},
    {V::Dimalt, "DIMALT", 170, 0, 0},
    {V::Dimaltd, "DIMALTD", 171, 2, 3},
    {V::Dimtofl, "DIMTOFL", 172, 0, 1},
    {V::Dimsah, "DIMSAH", 173, 0, 0},
    {V::Dimtix, "DIMTIX", 174, 0, 0},
    {V::Dimsoxd, "DIMSOXD", 175, 0, 0},
    {V::Dimclrd, "DIMCLRD", 176, 0, 0},
    {V::Dimclre, "DIMCLRE", 177, 0, 0},
    {V::Dimclrt, "DIMCLRT", 178, 0, 0},
    {V::Dimadec, "DIMADEC", 179, 0, 0},
    {V::Dimunit, "DIMUNIT", 270, 2, 2},
    {V::Dimdec, "DIMDEC", 271, 4, 2},
    {V::Dimtdec, "DIMTDEC", 272, 4, 2},
    {V::Dimaltu, "DIMALTU", 273, 2, 2},
    {V::Dimalttd, "DIMALTTD", 274, 2, 3},
    {V::Dimaunit, "DIMAUNIT", 275, 0, 0},
    {V::Dimfrac, "DIMFRAC", 276, 0, 0},
    {V::Dimlunit, "DIMLUNIT", 277, 2, 2},
    {V::Dimdsep, "DIMDSEP", 278, '.', ','},
    {V::Dimtmove, "DIMTMOVE", 279, 0, 0},
    {V::Dimjust, "DIMJUST", 280, 0, 0},
    {V::Dimsd1, "DIMSD1", 281, 0, 0},
    {V::Dimsd2, "DIMSD2", 282, 0, 0},
    {V::Dimtolj, "DIMTOLJ", 283, 1, 0},
    {V::Dimtzin, "DIMTZIN", 284, 0, 8},
    {V::Dimaltz, "DIMALTZ", 285, 0, 0},
    {V::Dimalttz, "DIMALTTZ", 286, 0, 0},
    {V::Dimfit, "DIMFIT", 287, 3, 3},
    {V::Dimupt, "DIMUPT", 288, 0, 0},
    {V::Dimatfit, "DIMATFIT", 289, 3, 3},
    {V::Dimtxsty, "DIMTXSTY", 340, 0, 0},
    {V::Dimldrblk, "DIMLDRBLK", 341, 0, 0},
    {V::Dimblk, "DIMBLK", 342, 0, 0},
    {V::Dimblk1, "DIMBLK1", 343, 0, 0},
    {V::Dimblk2, "DIMBLK2", 344, 0, 0},
    {V::Dimlwd, "DIMLWD", 371, -2, -2},
    {V::Dimlwe, "DIMLWE", 372, -2, -2},
};

// The table lists the variables in the order of the enumeration.
constexpr bool TableInOrder() {
    for (size_t i = 0; i < kDimVarCount; ++i)
        if (static_cast<size_t>(kInfo[i].var) != i)
            return false;
    return true;
}
static_assert(TableInOrder(), "the dimension variables are listed in enumeration order");

GroupValue DefaultOf(const DimVarInfo& info, bool metric) {
    const double value = metric ? info.metric : info.imperial;
    switch (groupTypeOf(info.code)) {
    case GroupType::String: return GroupValue::text(info.code, {});
    case GroupType::Handle: return GroupValue::handle(info.code, kNullHandle);
    case GroupType::Double: return GroupValue::real(info.code, value);
    default: return GroupValue::integer(info.code, static_cast<int64_t>(value));
    }
}

}  // namespace

const DimVarInfo& dimVarInfo(DimVar v) { return kInfo[static_cast<size_t>(v)]; }

std::optional<DimVar> dimVarByCode(int code) {
    for (const DimVarInfo& info : kInfo)
        if (info.code == code)
            return info.var;
    return std::nullopt;
}

std::optional<DimVar> dimVarByName(std::string_view name) {
    if (!name.empty() && name.front() == '$')
        name.remove_prefix(1);
    for (const DimVarInfo& info : kInfo)
        if (equalsNoCase(name, info.name))
            return info.var;
    return std::nullopt;
}

DimVars::DimVars(bool metric) {
    for (size_t i = 0; i < kDimVarCount; ++i)
        values_[i] = DefaultOf(kInfo[i], metric);
}

void DimVars::set(DimVar v, const GroupValue& value) {
    const int code = dimVarInfo(v).code;
    switch (groupTypeOf(code)) {
    case GroupType::String:
        values_[static_cast<size_t>(v)] = GroupValue::text(code, value.asString());
        break;
    case GroupType::Handle:
        if (value.holdsText())
            throw Error(ErrorCode::InvalidInput, std::string(dimVarInfo(v).name) + " takes a handle");
        values_[static_cast<size_t>(v)] = GroupValue::handle(code, value.asHandle());
        break;
    case GroupType::Double:
        if (value.holdsText())
            throw Error(ErrorCode::InvalidInput, std::string(dimVarInfo(v).name) + " takes a number");
        values_[static_cast<size_t>(v)] = GroupValue::real(code, value.asDouble());
        break;
    default:
        if (value.holdsText())
            throw Error(ErrorCode::InvalidInput, std::string(dimVarInfo(v).name) + " takes a number");
        values_[static_cast<size_t>(v)] = GroupValue::integer(code, value.asInt());
        break;
    }
}

void DimVars::setReal(DimVar v, double value) { set(v, GroupValue::real(dimVarInfo(v).code, value)); }
void DimVars::setInteger(DimVar v, int64_t value) {
    set(v, GroupValue::integer(dimVarInfo(v).code, value));
}
void DimVars::setText(DimVar v, std::string value) {
    set(v, GroupValue::text(dimVarInfo(v).code, std::move(value)));
}
void DimVars::setHandle(DimVar v, Handle value) {
    set(v, GroupValue::handle(dimVarInfo(v).code, value));
}

}  // namespace drawing
