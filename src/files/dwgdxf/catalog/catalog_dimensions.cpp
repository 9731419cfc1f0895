// The dimensions of a catalog part: the DIMENSION's kind becomes a program dimension from its
// defining points, in the settings of the dimension style it names and of the overrides it
// carries, with its text override as prefix and suffix, and goes through the finishing step.
#include <cmath>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/text_utils.h"
#include "dimensions/dim_defaults.h"
#include "dimensions/dimen_class.h"
#include "files/drawing/database.h"
#include "files/dwgdxf/catalog/catalog_toolkit.h"
#include "files/dwgdxf/converters_texts.h"
#include "math/frames.h"
#include "math/point_geometry.h"
#include "views/view_geometry.h"

using namespace drawing;

namespace {

// Text placements: "Break In" and "Over".
constexpr uint8_t kPlacementBreakIn = 2;
constexpr uint8_t kPlacementOver = 3;
// Tolerance display modes.
constexpr int16_t kTolNone = 1, kTolShown = 2, kTolDeviation = 3, kTolBoxed = 7, kTolLimits = 13;
constexpr int16_t kArrowDefault = 2;

Pt3D P(const drawing::Point3& p) { return Pt3D(p.x, p.y, p.z); }
DxfToolkitState& S() { return DxfToolkit_State(); }

// The new dimension starts from the program's defaults. A failed allocation gives null, which the
// makers below test before use.
template <class D> D* NewDimension() { return new (std::nothrow) D(&DimDefaults()); }

// One override of the extended data: the variable's group code and its value in the kinds it
// came in.
struct StyleOverride {
    // Numeric values fill both real and integer, so the reader of an override can take the kind it
    // needs without knowing how the value was stored.
    int16_t code = 0;
    double real = 0.0;
    int64_t integer = 0;
    std::string text;
};

// The overrides of the dimension's extended data: a "DSTYLE" string starts the list (a later one
// starts it again); each integer then names a variable, the next value item gives its value. A
// handle stands for the block of an arrow and gives the block's name.
std::vector<StyleOverride> ReadOverrides(const Dimension& source) {
    // The state lies outside both loops and so carries over from one extended-data entry to the
    // next. The items 1070 = 41 and 1040 = 0.25 give one override with code 41, real 0.25 and
    // integer 0.
    std::vector<StyleOverride> out;
    bool listing = false;
    bool pending = false;
    StyleOverride current;
    const Database* db = source.database();
    for (const XDataEntry& entry : source.xdata) {
        for (const GroupValue& g : entry.groups) {
            const int code = g.code();
            // Tested before the pending value, so the marker is not mistaken for the value of a
            // variable.
            if (code == 1000 && g.asString() == "DSTYLE") {
                out.clear();
                listing = true;
                pending = false;
                continue;
            }
            if (!listing)
                continue;
            // While no variable is waiting, items other than 1070, such as the braces round the
            // list, are passed over.
            if (!pending) {
                if (code == 1070) {
                    current = StyleOverride();
                    current.code = static_cast<int16_t>(g.asInt());
                    pending = true;
                }
                continue;
            }
            if (code == 1000) {
                current.text = g.asString().substr(0, 19);
            } else if (code == 1040) {
                current.real = g.asDouble();
                current.integer = static_cast<int64_t>(current.real);
            } else if (code == 1070 || code == 1071) {
                current.integer = g.asInt();
                current.real = static_cast<double>(current.integer);
            } else if (code == 1005) {
                // A handle that leads to no block gives an empty text, which DxfToolkit_ArrowKind
                // turns into its fallback kind.
                const BlockRecord* block = db ? db->tryOpen<BlockRecord>(g.asHandle()) : nullptr;
                current.text = block ? block->name().substr(0, 19) : std::string();
            } else {
                // The variable stays pending here, so the next item of a known kind still becomes
                // its value.
                continue;
            }
            out.push_back(current);
            pending = false;
        }
    }
    return out;
}

// The style of the dimension: the one it names, else the drawing's only style.
const DimStyle* StyleOf(const Dimension& source) {
    // The fallback is used just when the drawing has exactly one style; with several there is no
    // telling which was meant. A null result leaves the dimension unconverted.
    const Database* db = source.database();
    if (!db)
        return nullptr;
    if (const DimStyle* named = db->tryOpen<DimStyle>(source.dimStyle))
        return named;
    const DimStyle* only = nullptr;
    int count = 0;
    for (SymbolTableRecord& r : db->records(TableKind::DimStyle))
        if (const DimStyle* d = tryCast<DimStyle>(&r)) {
            only = d;
            ++count;
        }
    return count == 1 ? only : nullptr;
}

// The dimension made: its not-converted count lowered, then finished.
void Made(const Dimension& source, DimenClass* dimension) {
    // DxfToolkit_ConvertEntity raised the count before the conversion. A maker that returns early
    // never gets here, and its dimension stays in the count of those not converted.
    if (S().counts.dimensions > 0)
        --S().counts.dimensions;
    DxfToolkit_FinishEntity(source, dimension, 0, 1);
}

// A text position at the origin, together with an empty override, is taken to mean that the
// drawing gave no position.
bool IsOrigin(const drawing::Point3& p) {
    return std::fabs(p.x) < 1e-6 && std::fabs(p.y) < 1e-6 && std::fabs(p.z) < 1e-6;
}

// Shared by rotated and aligned dimensions. p13 and p14 are the measured points and p10 lies on
// the dimension line; the third program point is the text position or, lacking one, the middle
// computed below.
void Linear(const Dimension& source, const DimStyle& style, const drawing::Point3& p13, const drawing::Point3& p14,
            const drawing::Point3& p10, uint8_t kind) {
    std::unique_ptr<HVPDim> dimension(NewDimension<HVPDim>());
    if (!dimension)
        return;
    Pt3D third = P(source.textPosition);
    // The line through p13 runs parallel to the one from p10 to p14. For p13 (0,0), p14 (10,0) and
    // p10 (10,5) the foot of p10 on that line is (0,5), and half way between the two lies (5,5).
    if (IsOrigin(source.textPosition) && source.textOverride.empty()) {
        // The middle of the dimension line.
        const Pt3D a = P(p13), d = P(p14) - P(p10), def = P(p10);
        const Pt3D b = a + d;
        Pt3D foot = a;
        ProjectPointOnLine(&def, &a, &b, &foot);
        third = PositionLerp(0.5, def, foot);
    }
    const Pt3D pts[3] = {P(p13), P(p14), third};
    dimension->AssignPts(pts, 3);
    dimension->SetSubType(kind);
    DxfToolkit_ApplyDimStyle(dimension.get(), style, source);
    DxfToolkit_SetDimensionText(dimension.get(), source.textOverride);
    // The extension lines depend on the points and the style, so they are worked out once both are
    // set.
    HVPDim::UpdateExtensions(*dimension);
    dimension->Changed();
    HVPDim* made = dimension.release();
    // Finishing may scale the dimension into inches and puts it in the list, hence the raw pointer
    // and the second update of the extension lines afterwards.
    Made(source, made);
    HVPDim::UpdateExtensions(*made);
    made->Changed();
}

// Reflects p through the point v: (3,1) through (1,1) gives (-1,1). This turns a ray from the
// vertex round to the other side of the same line.
Pt3D Mirrored(const Pt3D& p, const Pt3D& v) { return v * 2.0 - p; }

// The angle decimals of an angular dimension from its linear decimals (codes 3 and up are
// decimal forms with code - 2 decimals).
int16_t AngularDecimals(int16_t d) {
    switch (d) {
    case 0: return 0;
    case 1: return 3;
    case 2: return 4;
    default: return 5;
    }
}

void TwoLineAngular(const TwoLineAngularDimension& source, const DimStyle& style) {
    Pt3D p[6] = {P(source.xLine1Start), P(source.xLine1End), P(source.xLine2Start),
                 P(source.xLine2End), P(source.textPosition), P(source.textPosition)};
    const Pt3D n = P(source.extrusion);
    // The arc point is converted from the entity's own plane to world coordinates; the four line
    // points are used as they come.
    const Pt3D arc = P(ocsToWcs(source.extrusion, source.arcPoint));
    Pt3D v(0, 0, 0);
    const Pt3D seg[4] = {p[0], p[1], p[2], p[3]};
    // The vertex is where the two lines meet. Without an intersection, as with parallel lines,
    // nothing is made and the dimension stays counted.
    if (!Seg3DIntersect(seg, &v, nullptr, 0, 1))
        return;
    const double a1 = AngleAroundAxis(&p[3], &v, &p[1], &n);
    const double a2 = AngleAroundAxis(&p[3], &v, &arc, &n);
    // Two crossing lines form four sectors, and the arc point tells which one is dimensioned. With
    // a1 = 60, an arc point at 30 keeps both rays, one at 100 turns the second line's ray, one at
    // 200 turns both, and one at 300 turns the first line's ray.
    if (a2 >= 0.0 && a2 < a1) {
    } else if (a2 >= a1 && a2 < 180.0) {
        p[3] = Mirrored(p[3], v);
    } else if (a2 >= 180.0 && a2 < a1 + 180.0) {
        p[3] = Mirrored(p[3], v);
        p[1] = Mirrored(p[1], v);
    } else {
        p[1] = Mirrored(p[1], v);
    }
    // The lines trade places when the angle from the first to the second is over 180 degrees, so
    // that the dimension takes the smaller angle. Start and end points must be swapped together to
    // keep each line whole.
    if (AngleAroundAxis(&p[1], &v, &p[3], &n) > 180.0) {
        std::swap(p[0], p[2]);
        std::swap(p[1], p[3]);
    }
    std::unique_ptr<AngularDimen> dimension(NewDimension<AngularDimen>());
    if (!dimension)
        return;
    dimension->AssignPts(p, 6);
    DxfToolkit_ApplyDimStyle(dimension.get(), style, source);
    // Has to follow DxfToolkit_ApplyDimStyle, which has just set the linear decimals that are
    // translated here.
    dimension->SetDecimals(AngularDecimals(dimension->GetDecimals()));
    DxfToolkit_SetDimensionText(dimension.get(), source.textOverride);
    Pt3D x, y;
    // The axes derived from the normal place the dimension in the plane of its source entity.
    MakeFrameFromNormal(n, &x, &y);
    dimension->SetPlane(x, y);
    dimension->Changed();
    Made(source, dimension.release());
}

void ThreePointAngular(const ThreePointAngularDimension& source, const DimStyle& style) {
    // The centre serves as the start of both sides, so no intersection is needed. Points 0 and 2
    // are equal, and the swap below changes just the far points.
    Pt3D p[6] = {P(source.centerPoint), P(source.xLine2Point), P(source.centerPoint),
                 P(source.xLine1Point), P(source.textPosition), P(source.textPosition)};
    const Pt3D n = P(source.extrusion);
    const Pt3D v = p[0];
    if (AngleAroundAxis(&p[1], &v, &p[3], &n) > 180.0) {
        std::swap(p[1], p[3]);
        std::swap(p[0], p[2]);
    }
    std::unique_ptr<AngularDimen> dimension(NewDimension<AngularDimen>());
    if (!dimension)
        return;
    dimension->AssignPts(p, 6);
    DxfToolkit_ApplyDimStyle(dimension.get(), style, source);
    DxfToolkit_SetDimensionText(dimension.get(), source.textOverride);
    dimension->Changed();
    Made(source, dimension.release());
}

// Serves radius and diameter dimensions alike: first is the centre, chord the point on the curve,
// and prefix the sign put before the value.
void Radial(const Dimension& source, const DimStyle& style, const char* prefix, uint8_t kind,
            const Pt3D& first, const drawing::Point3& chord) {
    std::unique_ptr<RadialDimen> dimension(NewDimension<RadialDimen>());
    if (!dimension)
        return;
    dimension->SetTextPart(kDimPartPrefix, prefix);
    dimension->SetSubType(kind);
    const Pt3D pts[3] = {first, P(chord), P(source.textPosition)};
    dimension->AssignPts(pts, 3);
    DxfToolkit_ApplyDimStyle(dimension.get(), style, source);
    dimension->Changed();
    RadialDimen* made = dimension.release();
    Made(source, made);
    // Refreshed once more because finishing may have scaled the dimension into inches.
    made->Changed();
}

void Ordinate(const OrdinateDimension& source, const DimStyle& style) {
    std::unique_ptr<OrdinateDim> dimension(NewDimension<OrdinateDim>());
    if (!dimension)
        return;
    dimension->SetSubType(source.usingXAxis ? kDimOrdinateX : kDimOrdinateY);
    // The order is the origin measured from, the point measured, and the end of the leader.
    const Pt3D pts[3] = {P(source.origin), P(source.definingPoint), P(source.leaderEndPoint)};
    dimension->AssignPts(pts, 3);
    DxfToolkit_ApplyDimStyle(dimension.get(), style, source);
    DxfToolkit_SetDimensionText(dimension.get(), source.textOverride);
    dimension->Changed();
    Made(source, dimension.release());
}

}  // namespace

// Names are compared exactly, with the leading underscore and in capitals. Several drawing arrows
// share one program kind; a name not in the table, a user's own block or an empty one among them,
// gives 1.
int16_t DxfToolkit_ArrowKind(const std::string& name) {
    static const struct {
        const char* name;
        int16_t kind;
    } kKinds[] = {
        {"_NONE", 4},        {"_CLOSED", 3},       {"_DOT", 7},         {"_CLOSEDFILLED", 2},
        {"_CLOSEDBLANK", 3}, {"_OBLIQUE", 6},      {"_ARCHTICK", 6},    {"_OPEN", 3},
        {"_ORIGIN", 8},      {"_OPEN90", 3},       {"_OPEN30", 3},      {"_DOTBLANK", 8},
        {"_DOTSMALL", 7},    {"_BOXFILLED", 7},    {"_BOXBLANK", 8},    {"_DATUMFILLED", 2},
        {"_DATUMBLANK", 3},  {"_INTEGRAL", 5},
    };
    for (const auto& k : kKinds)
        if (name == k.name)
            return k.kind;
    return 1;
}

// The style's values come first, then the dimension's overrides in the order they are listed, so a
// later one wins, and last the two factors. The points must already be assigned, since a length
// factor needs the measured value.
void DxfToolkit_ApplyDimStyle(DimenClass* d, const DimStyle& style, const Dimension& source) {
    if (!d)
        return;
    const DimVars& v = style.vars;
    d->SetArrowLeader(0.0, true);
    d->SetUnits(S().options.unitCode);
    d->SetDimLineInside(-1);
    d->SetTextPlacement(v.dimtad() ? kPlacementOver : kPlacementBreakIn);
    d->SetTolLeadingZeros(static_cast<int16_t>(v.dimtzin()));
    d->SetTolTrailingZeros(static_cast<int16_t>(v.dimtzin()));
    d->SetDecimals(static_cast<int16_t>(v.dimdec()));
    d->SetTolDecimals(static_cast<int16_t>(v.dimtdec()));
    d->SetExtensionGap(v.dimexo(), true);
    d->SetArrowHeight(v.dimasz(), true);
    // Arrows are made twice as long as they are high: a size of 0.18 gives height 0.18 and length
    // 0.36.
    d->SetArrowLength(2.0 * v.dimasz(), true);
    d->SetArrowType(kArrowDefault);
    d->SetExtensionOver(v.dimexe(), true);
    // The drawing's variables suppress an extension line while the program's switches show it,
    // hence the reversal.
    d->SetWitnessStart(v.dimse1() ? 0 : 1);
    d->SetWitnessEnd(v.dimse2() ? 0 : 1);
    d->SetUpperTol(v.dimtp());
    d->SetLowerTol(v.dimtm());
    d->SetTolTextSizePct(v.dimtfac());
    // A scale of 0 would make the text vanish, so the plain height is used then. Text of 0.18 at
    // scale 2 gives 0.36.
    d->SetFontHeight(v.dimscale() != 0.0 ? v.dimtxt() * v.dimscale() : v.dimtxt(), true);
    // With tolerances on, a negative text gap asks for a box and wins over the limits form, which
    // is chosen by a positive lower tolerance.
    if (!v.dimtol())
        d->SetTolDisplayMode(kTolNone);
    else
        d->SetTolDisplayMode(v.dimgap() < 0.0 ? kTolBoxed : v.dimtm() > 0.0 ? kTolLimits : kTolShown);

    // Both factors are collected and applied after the loop, because an override such as an arrow
    // size may come after the scale in the list.
    double scale = 1.0, lengthFactor = 1.0;
    for (const StyleOverride& o : ReadOverrides(source)) {
        const auto i16 = static_cast<int16_t>(o.integer);
        switch (o.code) {
        case 40: scale = o.real; break;
        case 41:
            d->SetArrowHeight(o.real, true);
            d->SetArrowLength(2.0 * o.real, true);
            break;
        case 42: d->SetExtensionGap(o.real, true); break;
        case 44: d->SetExtensionOver(o.real, true); break;
        case 47: d->SetUpperTol(o.real); break;
        // A lower tolerance also switches the display to deviation; a mode set by a later override
        // replaces it.
        case 48:
            d->SetTolDisplayMode(kTolDeviation);
            d->SetLowerTol(o.real);
            break;
        case 71: d->SetTolDisplayMode(kTolShown); break;
        case 75: d->SetWitnessStart(o.integer ? 0 : 1); break;
        case 76: d->SetWitnessEnd(o.integer ? 0 : 1); break;
        case 140: d->SetFontHeight(o.real, true); break;
        // The sign is dropped: a factor of -2 doubles the shown value just as 2 does.
        case 144: lengthFactor = std::fabs(o.real); break;
        case 146: d->SetTolTextSizePct(o.real); break;
        // A gap of zero or more leaves the display mode chosen so far.
        case 147:
            if (o.real < 0.0)
                d->SetTolDisplayMode(kTolBoxed);
            break;
        case 270:
        case 271: d->SetDecimals(i16); break;
        case 272: d->SetTolDecimals(i16); break;
        case 284:
            d->SetTolLeadingZeros(i16);
            d->SetTolTrailingZeros(i16);
            break;
        // The arrow blocks by name, and by handle as newer drawings give them.
        case 6:
        case 7:
        case 343:
        case 344: d->SetArrowType(DxfToolkit_ArrowKind(o.text)); break;
        default: break;
        }
    }
    // Multiplies what is in force now, whether it came from the style or from an override: an
    // arrow height of 0.25 at scale 2 becomes 0.5.
    if (scale != 1.0) {
        d->SetArrowHeight(d->GetArrowHeight(true) * scale, true);
        d->SetArrowLength(d->GetArrowLength(true) * scale, true);
        d->SetFontHeight(d->GetFontHeight(true) * scale, true);
        d->SetExtensionGap(d->GetExtensionGap(true) * scale, true);
    }
    if (lengthFactor != 1.0) {
        // The value the drawing shows: the measurement in drawing units (the dimension is not
        // scaled into inches yet, so a length measures its drawing units) times the factor.
        d->Changed();
        // A measured 10 with factor 25.4 gives 254. The result is stored as fixed text, because
        // the program's own measurement would show the unscaled length.
        const double value = d->MeasureValue() * lengthFactor;
        char text[256] = {};
        const int16_t decimals = d->GetDecimals();
        if (decimals > 0) {
            FormatNumber(value, text, sizeof text, 1, decimals);
        } else {
            // Without decimals the value is rounded to the nearest whole number, 25.4 to "25". The
            // buffer starts zeroed and its last byte is left alone, so the text stays terminated.
            const std::string whole = std::to_string(static_cast<long long>(std::llround(value)));
            whole.copy(text, sizeof text - 1);
        }
        d->SetTextString(text);
    }
}

// The mark <> stands for the measured value. "2x <> TYP" gives the prefix "2x " and the suffix "
// TYP"; a text without the mark goes wholly into the prefix, and an empty override leaves both
// parts untouched.
void DxfToolkit_SetDimensionText(DimenClass* dimension, const std::string& override) {
    if (!dimension || override.empty())
        return;
    std::string text = DwgImport_ProgramText(override);
    std::string prefix, suffix;
    const size_t mark = text.find('<');
    if (mark == std::string::npos) {
        prefix = text;
    } else {
        prefix = text.substr(0, mark);
        suffix = text.substr(mark + 1);
        // The search looks for the opening sign alone, so the closing sign is removed here if it
        // follows directly.
        if (!suffix.empty() && suffix[0] == '>')
            suffix.erase(0, 1);
    }
    if (!prefix.empty()) {
        DxfToolkit_CleanTextCodes(prefix);
        dimension->SetTextPart(kDimPartPrefix, prefix.c_str());
    }
    if (!suffix.empty()) {
        DxfToolkit_CleanTextCodes(suffix);
        dimension->SetTextPart(kDimPartSuffix, suffix.c_str());
    }
}

// The kind is found by trying the classes in turn. The count raised by the caller is lowered in
// Made(), so a missing style or a kind without a branch leaves the dimension reported as not
// converted.
void DxfToolkit_ConvertDimension(const DxfToolkitRecord& record) {
    const auto* source = tryCast<Dimension>(record.entity);
    if (!source)
        return;
    const DimStyle* style = StyleOf(*source);
    if (!style)
        return;
    if (const auto* r = tryCast<RotatedDimension>(source)) {
        Linear(*r, *style, r->xLine1Point, r->xLine2Point, r->dimLinePoint,
               r->rotation != 0.0 ? kDimVertical : kDimHorizontal);
    } else if (const auto* a = tryCast<AlignedDimension>(source)) {
        Linear(*a, *style, a->xLine1Point, a->xLine2Point, a->dimLinePoint, kDimOblique);
    } else if (const auto* t = tryCast<TwoLineAngularDimension>(source)) {
        TwoLineAngular(*t, *style);
    } else if (const auto* dia = tryCast<DiametricDimension>(source)) {
        // The program wants the centre, which is half way between the two opposite points of the
        // circle: (0,0) and (4,0) give (2,0).
        Radial(*dia, *style, "\xD8 ", kDimDiameter, PositionLerp(0.5, P(dia->farChordPoint), P(dia->chordPoint)),
               dia->chordPoint);
    } else if (const auto* rad = tryCast<RadialDimension>(source)) {
        Radial(*rad, *style, "R ", kDimRadius, P(rad->center), rad->chordPoint);
    } else if (const auto* th = tryCast<ThreePointAngularDimension>(source)) {
        ThreePointAngular(*th, *style);
    } else if (const auto* o = tryCast<OrdinateDimension>(source)) {
        Ordinate(*o, *style);
    }
    // Arc-length and jogged radius dimensions make nothing and stay counted.
}
