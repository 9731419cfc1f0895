// The dimension entity: construction, owned components, accessors of the settings with the
// drawing scale, font and size changes, text boxes, rescaling and the default name.
#include "dimensions/dimen_class.h"

#include <cmath>
#include <cstring>
#include <new>

#include "base/c_format.h"
#include "base/document_units.h"
#include "base/istring.h"
#include "base/text_utils.h"
#include "dimensions/gdt_frame.h"
#include "document/entity_defaults.h"
#include "drafting/drawing_views.h"
#include "entities/text_class.h"
#include "math/point_geometry.h"

bool IsBalloonKind(uint8_t kind) { return (kind >= 84 && kind <= 91) || kind == kDimBalloonPlain; }
bool IsSectionKind(uint8_t kind) { return (kind >= 99 && kind <= 101) || kind == kDimAlignedSection; }

namespace {

bool ValidPart(int32_t index) { return index >= 0 && index < kDimParts; }

// Gives an empty string when the string table is not loaded. The text is held in a string of its
// own before the id is released.
std::string LanguageText(uint32_t id) {
    if (!gIString)
        return std::string();
    std::string text = gIString->GetString(id);
    gIString->ReleaseString(id);
    return text;
}

} // namespace

// The settings are filled here first, so a kind constructor that is given a null record still
// starts from complete settings.
DimenClass::DimenClass() {
    SetType(QEN_DIMENSION);
    Header.lineStyle = gEntityDefaults.dimensionPen;
    DimStdDef::InitForStandard(&settings_, 3);
}

DimenClass::~DimenClass() = default;

// Picks the measuring function by the range the kind falls in. Kinds outside these ranges, such as
// balloons, have no measured value and give 0.0.
double DimenClass::MeasureValue() {
    if (Kind() >= kDimLinear && Kind() <= kDimOblique)
        return HVPDim::Measure(*this);
    if (Kind() >= kDimRadius && Kind() <= kDimDiameter + 1)
        return RadialDimen::Measure(*this);
    if (Kind() == kDimAngular)
        return AngularDimen::Measure(*this);
    if (Kind() >= kDimOrdinateX && Kind() <= kDimOrdinateFree)
        return OrdinateDim::Measure(*this);
    if (Kind() == kDimLength)
        return LengthDimen::Measure(*this);
    return 0.0;
}

double DimenClass::DrawingScale() const {
    // Zero, negative, infinite and NaN results all become 1.0, so a caller can multiply or divide
    // by the scale without a check of its own.
    const double scale = GetEntityDrawingScale(const_cast<DimenClass*>(this), nullptr);
    return scale > 0.0 && std::isfinite(scale) ? scale : 1.0;
}

// ---- components -----------------------------------------------------------------------------

TextClass* DimenClass::GetPart(int32_t index) const {
    return ValidPart(index) ? parts_[static_cast<size_t>(index)].get() : nullptr;
}

// Ownership goes both ways: the former component comes back to the caller, and with an index out
// of range the passed text itself comes back. A null text empties the slot.
std::unique_ptr<TextClass> DimenClass::SetPart(int32_t index, std::unique_ptr<TextClass> text) {
    if (!ValidPart(index))
        return text;
    std::swap(parts_[static_cast<size_t>(index)], text);
    return text;
}

bool DimenClass::RemovePart(int32_t index) {
    if (!ValidPart(index) || !parts_[static_cast<size_t>(index)])
        return false;
    parts_[static_cast<size_t>(index)].reset();
    return true;
}

// Looks at the placement setting alone. ApplyTextPlacement also weighs the kind and the
// always-aligned flag, and overwrites the subtype set from here.
uint8_t DimenClass::PlacementSubtype() const {
    return settings_.TextPlacement == kDimTextHorizontal ? 1 : 2;
}

// Null text deletes the component, while an empty string keeps it with no characters. The returned
// pointer is borrowed: the slot owns the text, and RemovePart or a later null text ends its life.
TextClass* DimenClass::SetTextPart(int32_t index, const char* text) {
    if (!ValidPart(index))
        return nullptr;
    auto& slot = parts_[static_cast<size_t>(index)];
    if (!text) {
        slot.reset();
        return nullptr;
    }
    if (!slot) {
        slot.reset(new (std::nothrow) TextClass());
        if (!slot)
            return nullptr;
        slot->SetFontFlags(settings_.FontStyle);
    }
    TextClass* part = slot.get();
    part->Header.consumed = 1;
    part->SetFontId(settings_.FontNumber);
    part->SetFontFlags(settings_.FontStyle);
    // Height is read and written with the unscaled flag, so the stored value passes through
    // without the drawing scale.
    part->SetHeight(GetFontHeight(true), true);
    part->Header.lineStyle.SetColor(Header.lineStyle.GetColor());
    part->SetAngle(0.0);
    part->SetSubType(PlacementSubtype());
    // An existing component also goes back to the origin and to angle zero, so position and angle
    // have to be set again after each call.
    const Pt3D origin(0, 0, 0);
    part->AssignPts(&origin, 1);
    // The buffer is zeroed and one longer than the longest copy, so a text cut at
    // kDimPartTextChars is still terminated.
    char cut[kDimPartTextChars + 1] = {};
    std::memcpy(cut, text, strnlen(text, kDimPartTextChars));
    part->SetText(cut);
    // The axes are copies. A later SetPlane changes the settings only, and existing components
    // keep the old plane until their text is set again.
    part->xAxis = settings_.PlaneX;
    part->yAxis = settings_.PlaneY;
    part->normal = settings_.PlaneNormal;
    return part;
}

// Index -1 moves every component; another index outside the slots moves nothing. Components
// without points are passed over.
void DimenClass::SetComponentsMoved(int32_t index, double dx, double dy, double dz) {
    const Pt3D by(dx, dy, dz);
    for (int32_t i = 0; i < kDimParts; ++i) {
        if (index != -1 && i != index)
            continue;
        TextClass* part = parts_[static_cast<size_t>(i)].get();
        if (!part || !part->HasPts())
            continue;
        part->SetPts(0, part->RefPts(0) + by);
        part->Changed();
    }
}

bool DimenClass::GetPartTextBox(int32_t index, Pt3D box[5]) {
    TextClass* part = GetPart(index);
    if (!part || !box)
        return false;
    // A horizontal component of no drawing view is laid out along its own axes, as the texts
    // of drawing views are, not along the screen's.
    const int32_t viewId = part->Header.drawingViewId;
    const bool ownAxes = part->IsSubType(1) && viewId == 0;
    // The view id is replaced for the ComputeLayout call only and put back before the return,
    // whether the layout succeeded or not.
    if (ownAxes)
        part->Header.drawingViewId = -1;
    const int16_t done = part->ComputeLayout(box);
    if (ownAxes)
        part->Header.drawingViewId = viewId;
    return done != 0;
}

// Encloses the component boxes in one rectangle that keeps the direction of the first box taken.
// Corner 0 to corner 3 runs along the base line, corner 0 to corner 1 along the height, and box[4]
// repeats corner 0 to close the outline. False when no component gave a box or the buffer is null.
bool DimenClass::GetTextBoxExtents(int32_t flags, Pt3D box[5]) {
    Pt3D c[4];
    bool taken = false;
    double margin = 0.0;
    for (int32_t i = 0; i < kDimParts; ++i) {
        TextClass* part = parts_[static_cast<size_t>(i)].get();
        if (!part)
            continue;
        if ((i == kDimPartPrefix && (flags & kDimBoxSkipPrefix)) ||
            (i == kDimPartSuffix && (flags & kDimBoxSkipSuffix)) ||
            (i == kDimPartNumerator && (flags & kDimBoxSkipNumerator)) ||
            (i == kDimPartDenominator && (flags & kDimBoxSkipDenominator)) ||
            (i == kDimPartAdded && (flags & kDimBoxSkipAdded)))
            continue;
        // Taken from the first component not skipped by a flag, even if its text turns out to be
        // empty below.
        if (margin == 0.0)
            margin = part->GetHeight(nullptr, true) * 0.5;
        // Empty texts add nothing to the rectangle, except in slot 0, which counts even when
        // empty.
        if (part->text[0] == '\0' && i != 0)
            continue;
        Pt3D k[5];
        if (!GetPartTextBox(i, k))
            continue;
        if (!taken) {
            for (int j = 0; j < 4; ++j)
                c[j] = k[j];
            taken = true;
            continue;
        }
        // Along the base line: k3, then k0.
        for (const Pt3D& q : {k[3], k[0]}) {
            // Read anew for each point, as the corners may just have moved. With a base from 0 to
            // 4 and a further box from 5 to 7, k3 gives t = 1.75 and moves corner 3 to 7; k0 then
            // falls inside and changes nothing. Corner 2 or 1 moves along, which keeps the shape a
            // rectangle.
            const Pt3D up = c[1] - c[0];
            Pt3D foot;
            const double t = ProjectPointOnLine(&q, &c[0], &c[3], &foot);
            if (t > 1.0) {
                c[3] = foot;
                c[2] = foot + up;
            } else if (t < 0.0) {
                c[0] = foot;
                c[1] = foot + up;
            }
        }
        // Along the height: k1, then k0.
        for (const Pt3D& q : {k[1], k[0]}) {
            const Pt3D base = c[3] - c[0];
            Pt3D foot;
            const double t = ProjectPointOnLine(&q, &c[0], &c[1], &foot);
            if (t > 1.0) {
                c[1] = foot;
                c[2] = foot + base;
            } else if (t < 0.0) {
                c[0] = foot;
                c[3] = foot + base;
            }
        }
    }
    if (!taken || !box)
        return false;
    if (flags & (kDimBoxGrow | kDimBoxGrowToo)) {
        // Each side moves outwards by the margin, so with a text height of 0.2 the margin is 0.1
        // and a 4 by 1 rectangle becomes 4.2 by 1.2.
        const double m = margin == 0.0 ? 0.07 : margin;
        const Pt3D u = Pt3DScaleToLength(c[1] - c[0], m);
        const Pt3D v = Pt3DScaleToLength(c[3] - c[0], m);
        c[0] = c[0] - u - v;
        c[1] = c[1] + u - v;
        c[2] = c[2] + u + v;
        c[3] = c[3] - u + v;
    }
    for (int j = 0; j < 4; ++j)
        box[j] = c[j];
    box[4] = c[0];
    return true;
}

void DimenClass::ApplyTextPlacement(double angle) {
    // Texts over or under the line are horizontal only for the horizontal kind, and the
    // always-aligned flag overrules every horizontal case.
    const bool overUnder = settings_.TextPlacement == kDimTextOver || settings_.TextPlacement == kDimTextUnder;
    const bool horizontal =
        (settings_.TextPlacement == kDimTextHorizontal || (overUnder && Kind() == kDimHorizontal)) &&
        !(settings_.DimFlags & kDimFlagAlwaysAligned);
    for (auto& part : parts_) {
        if (!part)
            continue;
        part->SetAngle(angle);
        part->SetSubType(horizontal ? 1 : 2);
        if (part->GetFontAttr() != 0)
            part->ClearFlags(ENT_FLAG_NO_OUTLINE);
    }
}

void DimenClass::SyncTextComponents() {
    double angle = 0.0;
    // The first component present supplies the angle for all of them, so differing angles are
    // evened out here.
    for (auto& part : parts_)
        if (part) {
            angle = part->GetAngle();
            break;
        }
    ApplyTextPlacement(angle);
    const double height = GetFontHeight(true);
    for (auto& part : parts_) {
        if (!part)
            continue;
        part->SetFontId(settings_.FontNumber);
        part->SetFontFlags(settings_.FontStyle);
        part->SetHeight(height, true);
    }
    const int16_t mode = settings_.TolDisplayMode;
    // Has to follow the loop above, which gives every component the full height. The setting is a
    // factor, not a percentage: with height 0.2 and 0.5 here, components 1 and 2 get 0.1. It
    // applies only when all three components exist.
    if (settings_.TolTextSizePct != 1.0 && (mode == 3 || mode == 4 || mode == 13) && parts_[0] &&
        parts_[1] && parts_[2]) {
        parts_[1]->SetHeight(height * settings_.TolTextSizePct, true);
        parts_[2]->SetHeight(height * settings_.TolTextSizePct, true);
    }
}

bool DimenClass::UsesStrokeFont() const {
    return parts_[0] && Kind() != kDimGdt && parts_[0]->GetFontId() == 32000;
}

// ---- font -----------------------------------------------------------------------------------

void DimenClass::SetFontNumber(int16_t id) {
    settings_.FontNumber = id;
    for (auto& part : parts_)
        if (part)
            part->SetFontId(id);
}

void DimenClass::SetFontStyle(uint8_t style) {
    settings_.FontStyle = style;
    for (auto& part : parts_)
        if (part)
            part->SetFontFlags(style);
}

double DimenClass::GetFontHeight(bool unscaled) const {
    return Shown(settings_.FontHeight, unscaled);
}

// The other sizes follow in proportion only while the attribute flag is set. From 0.1 to 0.15 the
// ratio is 1.5, and an arrow length of 0.2 becomes 0.3. An old height of zero gives no proportion,
// so the ratio is 1.
void DimenClass::SetFontHeight(double height, bool unscaled) {
    const double stored = Stored(height, unscaled);
    const double old = settings_.FontHeight;
    const double ratio = old != 0.0 ? stored / old : 1.0;
    settings_.FontHeight = stored;
    for (auto& part : parts_)
        if (part)
            part->SetHeight(stored, true);
    if (!IsAttributeFlagSet() || !std::isfinite(ratio))
        return;
    const uint8_t kind = Kind();
    const bool linear = kind >= 76 && kind <= 79;
    const bool balloon = IsBalloonKind(kind);
    const bool radial = kind >= 92 && kind <= 95;
    // The ratio comes from stored values, so the sizes are also written back unscaled.
    SetArrowLength(settings_.ArrowLength * ratio, true);
    SetArrowHeight(settings_.ArrowHeight * ratio, true);
    if (!balloon)
        SetArrowLeader(settings_.ArrowLeader * ratio, true);
    SetExtensionGap(settings_.ExtensionGap * ratio, true);
    SetExtensionOver(settings_.ExtensionOver * ratio, true);
    SetTextOffset(settings_.TextOffset * ratio, true);
    // For a linear dimension with three points SetFirstOffset also moves the dimension line, which
    // a change of font size must not do.
    if (!linear && !radial)
        SetFirstOffset(settings_.FirstOffset * ratio, true);
    if (!radial)
        SetNextOffset(settings_.NextOffset * ratio, true);
}

// ---- settings -------------------------------------------------------------------------------

int16_t DimenClass::GetUnits(bool resolve) const {
    // A stored -1 means that no unit was chosen. It is returned as it is unless the caller asks
    // for the current unit in its place.
    if (settings_.Units != -1)
        return settings_.Units;
    return resolve ? GetCurrentUnit() : static_cast<int16_t>(-1);
}

void DimenClass::SetStackedFraction(bool on) {
    if (on)
        settings_.DimFlags |= kDimFlagStacked;
    else
        settings_.DimFlags &= ~kDimFlagStacked;
}

// The entity flag and the settings bit are changed together; TakeSettings relies on the bit to
// restore the flag from a record.
void DimenClass::SetAttributeFlag(bool on) {
    if (on) {
        SetFlags(ENT_FLAG_CLASS_8000);
        settings_.DimFlags |= kDimFlagSizesFollow;
    } else {
        ClearFlags(ENT_FLAG_CLASS_8000);
        settings_.DimFlags &= ~kDimFlagSizesFollow;
    }
}

void DimenClass::SetPlane(const Pt3D& xAxis, const Pt3D& yAxis) {
    settings_.PlaneX = xAxis;
    settings_.PlaneY = yAxis;
    // The order of the axes decides the side the normal points to. Nothing is normalized, so it
    // has unit length only for perpendicular unit axes.
    settings_.PlaneNormal = Cross(xAxis, yAxis);
}

void DimenClass::SetGdtFrame(std::unique_ptr<GDTFrame> frame) { frame_ = std::move(frame); }

// A null record keeps the present settings. With mirrorAttribute the entity flag is then set from
// the bit in the settings.
void DimenClass::TakeSettings(const DimStdDef* record, bool mirrorAttribute) {
    if (record)
        settings_ = *record;
    if (mirrorAttribute)
        SetAttributeFlag((settings_.DimFlags & kDimFlagSizesFollow) != 0);
}

void HVPDim::GetDirections(const DimenClass& dimension, Pt3D* measure, Pt3D* offset) {
    const uint8_t kind = dimension.Kind();
    // Both outputs stay untouched in these cases, so callers should check the kind and points
    // first or initialize them.
    if (kind < 76 || kind > 79 || !measure || !offset || dimension.NumDefPts < 2)
        return;
    const DimStdDef& s = dimension.GetSettings();
    Pt3D d = dimension.Pts[1] - dimension.Pts[0];
    d.Normalize();
    // The offset points to the left of the way from point 0 to point 1, seen against the plane
    // normal. Points running along +X give +Y, points running along -X give -Y, and points running
    // up give -X.
    switch (kind) {
    case kDimHorizontal:
        *measure = s.PlaneX;
        *offset = d.Dot(s.PlaneX) < 0.0 ? -s.PlaneY : s.PlaneY;
        break;
    case kDimVertical:
        *measure = s.PlaneY;
        *offset = d.Dot(s.PlaneY) >= 0.0 ? -s.PlaneX : s.PlaneX;
        break;
    default:
        *measure = d;
        *offset = Cross(s.PlaneNormal, d);
        break;
    }
}

// Stores the offset and, for a linear kind with exactly three points, moves point 2 so that the
// dimension line lies that far from the nearer measured point. Horizontal example: points (0,0),
// (10,2) and (5,5) with offset 4 have distances 5 and 3, so the line is placed from (10,2) at
// height 6 and point 2 becomes (5,6).
void DimenClass::SetFirstOffset(double v, bool unscaled) {
    settings_.FirstOffset = Stored(v, unscaled);
    if (Kind() < 76 || Kind() > 79 || NumDefPts != 3)
        return;
    Pt3D measure, o;
    HVPDim::GetDirections(*this, &measure, &o);
    const Pt3D p0 = Pts[0], p1 = Pts[1], p2 = Pts[2];
    Pt3D r, s;
    const Pt3D p0o = p0 + o, p1o = p1 + o;
    ProjectPointOnLine(&p2, &p0, &p0o, &r);
    ProjectPointOnLine(&p2, &p1, &p1o, &s);
    const double d0 = Pt3DDistance(r, p0), d1 = Pt3DDistance(s, p1);
    const Pt3D position = (d0 >= d1 ? p1 : p0) + Pt3DScaleToLength(o, settings_.FirstOffset);
    const Pt3D p2o = p2 + o;
    Pt3D moved;
    // Point 2 moves only along the offset direction and keeps its place along the measured one.
    ProjectPointOnLine(&position, &p2, &p2o, &moved);
    Pts[2] = moved;
}

// ---- rescaling ------------------------------------------------------------------------------

int16_t DimenClass::ScaleLineWeight(double ratio, double reference) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(ratio > 1e-6))
        return 0;
    // With a reference the factor is reference / ratio, otherwise the ratio itself: ratio 2 with
    // reference 1 halves the sizes, and with reference 0 doubles them. LastRescale keeps the
    // ratio, not this factor.
    const double r = reference > 1e-6 ? reference / ratio : ratio;
    if (std::fabs(r - 1.0) <= 1e-8 || !std::isfinite(r))
        return 0;
    settings_.LastRescale = ratio;
    ScaleSizes(r, true, true);
    return 1;
}

void DimenClass::ScaleSizes(double factor, bool moveLine, bool texts) {
    settings_.ArrowHeight *= factor;
    settings_.ArrowLength *= factor;
    settings_.ArrowLeader *= factor;
    settings_.ExtensionOver *= factor;
    settings_.ExtensionGap *= factor;
    settings_.TextOffset *= factor;
    settings_.NextOffset *= factor;
    // Written directly, because SetFontHeight would scale the arrow and offset sizes a second time
    // when the attribute flag is set.
    settings_.FontHeight *= factor;
    // The first offset goes through its setter so that the dimension line moves with it. Without
    // moveLine the offset keeps its value.
    if (moveLine)
        SetFirstOffset(factor * settings_.FirstOffset, true);
    if (texts) {
        for (auto& part : parts_) {
            if (!part)
                continue;
            // Each text is scaled from its own height, so smaller tolerance texts keep their
            // proportion.
            const float scaled = part->style.ScaleHeight(nullptr, static_cast<float>(factor));
            part->style.SetHeightPixels(scaled, 1.0);
        }
    }
}

// ---- name -----------------------------------------------------------------------------------

std::string DimenClass::DefaultName(bool withId) const {
    // Without the string table the name is the single space, followed by the id part if wanted, as
    // in " _17" for id 17.
    std::string name = " " + LanguageText(IsBalloonKind(Kind()) ? 3929 : 3931);
    STR_ChangeCaseInPlace(name.data(), 1);
    if (withId)
        name += CFormat("_%ld", static_cast<long>(Header.id));
    return name;
}

// Without a usable buffer the result points into the object. It lasts until the next call or the
// end of the dimension, so a caller that keeps the name has to copy it.
const char* DimenClass::GetDefaultName(char* dst, int32_t len, int16_t withId) {
    nameBuffer_ = DefaultName(withId != 0);
    if (dst && len > 0) {
        StrCopyN(dst, nameBuffer_.c_str(), static_cast<uint32_t>(len));
        return dst;
    }
    return nameBuffer_.c_str();
}

// ---- the kinds ------------------------------------------------------------------------------

HVPDim::HVPDim(const DimStdDef* settings) { TakeSettings(settings, true); }
AngularDimen::AngularDimen(const DimStdDef* settings) {
    SetSubType(kDimAngular);
    TakeSettings(settings, true);
}
BalloonDim::BalloonDim(const DimStdDef* settings) {
    SetSubType(kDimBalloonFirst);
    TakeSettings(settings, true);
}
RadialDimen::RadialDimen(const DimStdDef* settings) {
    SetSubType(kDimRadius);
    TakeSettings(settings, true);
}
OrdinateDim::OrdinateDim(const DimStdDef* settings) {
    SetSubType(kDimOrdinateX);
    TakeSettings(settings, true);
}
SectionDimen::SectionDimen(const DimStdDef* settings) {
    SetSubType(100);
    TakeSettings(settings, false);
    // Set after TakeSettings, which would otherwise overwrite it with the record's mode. Both
    // section constructors use subtype 100 and differ in this mode, 0 here and 1 for the aligned
    // one.
    SetTolDisplayMode(0);
}
AlignedSectionDimen::AlignedSectionDimen(const DimStdDef* settings) {
    SetSubType(100);
    TakeSettings(settings, false);
    SetTolDisplayMode(1);
}
DetailDimen::DetailDimen(const DimStdDef* settings) {
    SetSubType(kDimDetail);
    // The attribute flag is not mirrored here, so the entity flag stays as it was even when the
    // record has the bit set.
    TakeSettings(settings, false);
}
GDTDim::GDTDim(const DimStdDef* settings) {
    SetSubType(kDimGdt);
    TakeSettings(settings, false);
}
LengthDimen::LengthDimen(const DimStdDef* settings) {
    SetSubType(kDimLength);
    TakeSettings(settings, false);
}
