// The text layout of the linear dimensions: the value text at the dimension line's location by
// kind and placement, stacked fractions, tolerance texts, prefix and suffix, and the
// alternate-unit texts of the dual standards.
#include <cmath>
#include <cstring>
#include <string>

#include "base/document_units.h"
#include "dimensions/dim_value_text.h"
#include "dimensions/dimen_class.h"
#include "entities/text_class.h"
#include "math/point_geometry.h"
#include "dimensions/dim_part_steps.h"

namespace {

using dim_parts::MoveAll;
using dim_parts::PlaceAt;
using dim_parts::TurnLike;
using dim_parts::SetCut;
using dim_parts::Fractions;

constexpr int32_t kBoxValueAndTolerances = 0x1F;  // components 3 to 7 left out
constexpr int32_t kBoxNoFractionOrAffixes = 0xF;  // components 3 to 6 left out
constexpr int32_t kBoxNoAffixes = 0x3;            // components 5 and 6 left out
// About 0.198 of the text box height, by which a value with fractions stands farther off the
// dimension line: a box 10 high moves by 1.98 on top of the text offset.
constexpr double kFractionRaise = 0.66 * 0.3;

Pt3D Along(const Pt3D& v, double length) { return Pt3DScaleToLength(v, length); }
Pt3D Mid(const Pt3D& a, const Pt3D& b) { return PositionLerp(0.5, a, b); }

Pt3D FootOnLine(const Pt3D& q, const Pt3D& a, const Pt3D& b) {
    Pt3D foot;
    ProjectPointOnLine(&q, &a, &b, &foot);
    return foot;
}

void MoveOne(DimenClass& d, int32_t index, const Pt3D& by) {
    d.SetComponentsMoved(index, by.x, by.y, by.z);
}

// Codes outside 1 to 5 are laid out as Horizontal.
uint8_t Placement(const DimenClass& d) {
    const uint8_t p = d.GetTextPlacement();
    return p >= kDimTextHorizontal && p <= kDimTextComputed ? p : kDimTextHorizontal;
}

// The measured value in the alternate unit: inches beside a metric unit, else millimetres.
std::string AlternateValue(DimenClass& d) {
    const int16_t unit = IsMetricUnit(d.GetUnits(true)) ? 1 : 4;
    return FormatDimensionNumber(unit, false, d.MeasureValue(), kDimNumberLength, d.GetDecimals(),
                                 d.GetDimLeadingZeros() != 0, d.GetDimTrailingZeros() != 0);
}

}  // namespace

// Runs the steps in an order that later ones rely on. The bracketed side text goes in first
// because it widens the main text that PlaceMainText measures, and the tolerances and affixes hang
// on the placed main text. The stacked dual text recentres the group on the location point, so it
// comes before the prefix, whose half-width shift it would otherwise override.
int16_t HVPDim::BuildTexts(DimenClass& d) {
    AppendDualSideText(d);
    PlaceMainText(d);
    PlaceToleranceTexts(d);
    PlaceSuffix(d);
    PlaceDualStackedText(d);
    PlacePrefix(d);
    const bool plainSubtype = d.GetTolDisplayMode() > 1 && d.GetTextPlacement() == kDimTextComputed;
    for (int32_t i = 0; i < kDimParts; ++i) {
        TextClass* part = d.GetPart(i);
        if (!part)
            continue;
        if (plainSubtype)
            part->SetSubType(1);
        part->Changed();
    }
    return 1;
}

void HVPDim::PlaceMainText(DimenClass& d) {
    TextClass* main = d.GetPart(kDimPartMain);
    if (!main || !d.Pts || d.NumDefPts < 2)
        return;
    const Pt3D at = d.NumDefPts >= 3 ? d.Pts[2] : Mid(d.DimLinePts[0], d.DimLinePts[1]);
    Pt3D box[5];
    if (!d.GetTextBoxExtents(kBoxValueAndTolerances, box))
        return;
    // Corner 1 lies above corner 0 and corner 3 at the end of the reading direction, so these are
    // the text's width and height however it is turned.
    const double w = Pt3DDistance(box[0], box[3]);
    const double h = Pt3DDistance(box[0], box[1]);
    Pt3D origin;
    switch (d.Kind()) {
    case kDimHorizontal: origin = MainTextOriginHorizontal(d, at, w, h); break;
    case kDimVertical: origin = MainTextOriginVertical(d, at, w, h); break;
    default: origin = MainTextOriginAligned(d, at, w, h); break;
    }
    PlaceAt(main, origin);
    StackFraction(d);
}

// Steps from the location to the text's lower left corner. With w 20, h 4 and offset 1, Over gives
// 10 left and 1 up, Under 10 left and 5 down, and the rest 10 left and 2 down, which centres the
// text on the line. Fractions add 4 * 0.198 = 0.792 away from the line.
Pt3D HVPDim::MainTextOriginHorizontal(DimenClass& d, const Pt3D& at, double w, double h) {
    const DimStdDef& s = d.GetSettings();
    const Pt3D& x = s.PlaneX;
    const Pt3D& y = s.PlaneY;
    const double offset = s.TextOffset;
    Pt3D r = at - Along(x, w / 2);
    switch (Placement(d)) {
    case kDimTextOver:
        r = r + Along(y, offset);
        if (Fractions(d))
            r = r + Along(y, h * kFractionRaise);
        break;
    case kDimTextUnder:
        r = r - Along(y, h) - Along(y, offset);
        if (Fractions(d))
            r = r - Along(y, h * kFractionRaise);
        break;
    default: r = r - Along(y, h / 2); break;
    }
    d.ApplyTextPlacement(0.0);
    return r;
}

// Text turned by 90 degrees has its width along y and its height towards minus x. With w 20 and h
// 4, break-in starts 10 down and 2 right, so the text covers 2 on either side of the line.
Pt3D HVPDim::MainTextOriginVertical(DimenClass& d, const Pt3D& at, double w, double h) {
    const DimStdDef& s = d.GetSettings();
    const Pt3D& x = s.PlaneX;
    const Pt3D& y = s.PlaneY;
    const double offset = s.TextOffset;
    Pt3D r;
    double angle = 90.0;
    switch (Placement(d)) {
    case kDimTextBreakIn: r = at - Along(y, w / 2) + Along(x, h / 2); break;
    case kDimTextOver:
        r = at - Along(x, offset) - Along(y, w / 2);
        if (Fractions(d))
            r = r - Along(x, h * kFractionRaise);
        break;
    case kDimTextUnder:
        r = at + Along(x, offset) + Along(x, h) - Along(y, w / 2);
        if (Fractions(d))
            r = r + Along(x, h * kFractionRaise);
        break;
    default:
        r = at - Along(y, h / 2) - Along(x, w / 2);
        angle = 0.0;
        break;
    }
    d.ApplyTextPlacement(angle);
    return r;
}

Pt3D HVPDim::MainTextOriginAligned(DimenClass& d, const Pt3D& at, double w, double h) {
    const DimStdDef& s = d.GetSettings();
    const Pt3D& x = s.PlaneX;
    const Pt3D& y = s.PlaneY;
    const Pt3D& n = s.PlaneNormal;
    Pt3D u = d.DimLinePts[1] - d.DimLinePts[0];
    // The side on which Over puts the text. It is flipped apart from u, to point up whichever way
    // the line was drawn, or left on a vertical line as in MainTextOriginVertical.
    Pt3D v = Cross(u, n);
    u.Normalize();
    // The text reads left to right, and upwards on a vertical line.
    if (u.Dot(x) < 0.0)
        u = -u;
    else if (std::fabs(u.Dot(x)) < 0.0001 && u.Dot(y) < 0.0)
        u = -u;
    const Pt3D origin(0, 0, 0);
    // Taken after the flip of u, so a line drawn from right to left gives 0 and not 180 degrees.
    const double angle = AngleAroundAxis(&x, &origin, &u, &n);
    if (v.Dot(y) < 0.0)
        v = -v;
    else if (std::fabs(v.Dot(y)) < 0.0001 && v.Dot(x) > 0.0)
        v = -v;
    const double offset = s.TextOffset;
    Pt3D r;
    double turn = angle;
    switch (Placement(d)) {
    case kDimTextBreakIn: r = at - Along(u, w / 2) - Along(v, h / 2); break;
    case kDimTextOver: r = at - Along(u, w / 2) + Along(v, offset); break;
    case kDimTextUnder: r = at - Along(u, w / 2) - Along(v, offset) - Along(v, h); break;
    default:
        r = at - Along(x, w / 2) - Along(y, h / 2);
        turn = 0.0;
        break;
    }
    d.ApplyTextPlacement(turn);
    return r;
}

// Hangs the two fraction texts on the end of the value, which must already be turned and placed,
// then shifts the texts to stay centred. An empty numerator still gets its height but nothing is
// placed.
void HVPDim::StackFraction(DimenClass& d) {
    TextClass* numerator = d.GetPart(kDimPartNumerator);
    TextClass* denominator = d.GetPart(kDimPartDenominator);
    if (!Fractions(d) || !numerator || !denominator)
        return;
    const double height = d.GetFontHeight(true) * 0.6666;
    numerator->SetHeight(height, true);
    denominator->SetHeight(height, true);
    if (numerator->text[0] == '\0')
        return;
    Pt3D b[5];
    Pt3D own[5];
    if (!d.GetTextBoxExtents(kBoxNoFractionOrAffixes, b) || !d.GetPartTextBox(kDimPartNumerator, own))
        return;
    const Pt3D right = Mid(b[3], b[2]);
    const double h3 = Pt3DDistance(own[0], own[1]);
    // For a numerator box 3 high the base lines lie 0.3 above and 3.3 below the middle of the
    // value's right edge, which leaves 0.3 between that middle and each text of this height.
    PlaceAt(numerator, right + Along(b[2] - b[3], 0.1 * h3));
    PlaceAt(denominator, right + Along(b[3] - b[2], h3 + 0.1 * h3));
    // Half the numerator's width back against the reading direction.
    const Pt3D left = Mid(b[0], b[1]);
    const Pt3D centre = Mid(right, left);
    // The numerator has moved, so its box is read again. The two feet below lie on one line along
    // the reading direction, half the box width apart: a numerator 6 wide moves the texts back by
    // 3.
    if (!d.GetPartTextBox(kDimPartNumerator, own))
        return;
    const Pt3D m = Mid(own[0], own[3]);
    const Pt3D shift = FootOnLine(numerator->RefPts(0), centre, left) - FootOnLine(m, centre, left);
    MoveAll(d, shift);
}

void HVPDim::PlaceToleranceTexts(DimenClass& d) {
    const int16_t mode = d.GetTolDisplayMode();
    TextClass* main = d.GetPart(kDimPartMain);
    TextClass* upper = d.GetPart(kDimPartUpper);
    TextClass* lower = d.GetPart(kDimPartLower);
    Pt3D own[5];
    if (!main || !upper || !d.GetPartTextBox(kDimPartMain, own))
        return;
    const Pt3D up = own[1] - own[0];
    // These modes stack two tolerance texts at the value's end. With h1 4 and a descent of 1, the
    // upper base line is 0.4 above the middle of the right edge and the lower one 1.1 * 3 = 3.3
    // below it.
    if (mode == 3 || mode == 4 || mode == 13) {
        if (!lower)
            return;
        double ascent = 0, descent = 0;
        const double h1 = upper->GetAscentDescent(&ascent, &descent, true);
        const Pt3D right = Mid(own[2], own[3]);
        PlaceAt(upper, right + Along(up, 0.1 * h1));
        PlaceAt(lower, right - Along(up, 1.1 * (h1 - descent)));
        Pt3D b[5];
        if (!d.GetTextBoxExtents(kBoxNoAffixes, b))
            return;
        if (d.GetTextPlacement() == kDimTextOver) {
            // The lower tolerance comes to stand on the value text's former baseline.
            const Pt3D base = main->RefPts(0);
            const Pt3D baseEnd = base + (b[3] - b[0]);
            const Pt3D lowAt = lower->RefPts(0);
            MoveAll(d, FootOnLine(lowAt, base, baseEnd) - lowAt);
        } else if (d.GetTextPlacement() == kDimTextUnder) {
            // The top of the group comes to lie the text offset below the dimension line.
            Pt3D unit = up;
            unit.Normalize();
            // Distance from the group's top to the dimension line along the text's up direction: 3
            // with an offset of 2 moves the group up by 1.
            const double toLine = (d.DimLinePts[0] - b[1]).Dot(unit);
            MoveAll(d, Along(unit, toLine - d.GetTextOffset(true)));
        }
    } else if (mode == 5) {
        const Pt3D at = main->RefPts(0);
        // The main text goes up by its own height and kDimPartUpper the same distance below the
        // old position, so their base lines end two heights apart before the pair is centred on
        // the location.
        PlaceAt(upper, at - up);
        PlaceAt(main, at + up);
        Pt3D b[5];
        if (!d.GetTextBoxExtents(kBoxNoAffixes, b) || !d.Pts || d.NumDefPts < 3)
            return;
        MoveAll(d, d.Pts[2] - Mid(b[0], b[2]));
    }
}

void HVPDim::PlacePrefix(DimenClass& d) {
    TextClass* prefix = d.GetPart(kDimPartPrefix);
    TextClass* main = d.GetPart(kDimPartMain);
    Pt3D own[5], b[5];
    if (!prefix || !main || !d.GetPartTextBox(kDimPartMain, own) ||
        !d.GetTextBoxExtents(kBoxNoAffixes, b))
        return;
    const double w6 = prefix->GetWidth();
    const double h6 = prefix->GetHeight(nullptr, true);
    Pt3D anchor = d.GetTolDisplayMode() == 5 ? Mid(b[0], b[1]) + Along(own[0] - own[1], h6 / 2)
                                             : FootOnLine(b[0], own[0], own[3]);
    // A prefix 10 wide starts 10.5 before the texts and leaves a gap of 0.5; the common shift by 5
    // then keeps the line centred.
    anchor = anchor + Along(own[0] - own[3], w6 + 0.05 * w6);
    TurnLike(prefix, main);
    PlaceAt(prefix, anchor);
    MoveAll(d, Along(b[3] - b[0], w6 / 2));
    if (std::strstr(prefix->text, "\\P"))
        MoveOne(d, kDimPartPrefix, own[0] - own[3]);
}

void HVPDim::PlaceSuffix(DimenClass& d) {
    TextClass* suffix = d.GetPart(kDimPartSuffix);
    TextClass* main = d.GetPart(kDimPartMain);
    Pt3D own[5], b[5];
    if (!suffix || !main || !d.GetPartTextBox(kDimPartMain, own) ||
        !d.GetTextBoxExtents(kBoxNoAffixes, b))
        return;
    const double w5 = suffix->GetWidth();
    const double h5 = suffix->GetHeight(nullptr, true);
    const Pt3D anchor = d.GetTolDisplayMode() == 5
                            ? Mid(b[2], b[3]) + Along(own[0] - own[1], h5 / 2)
                            : FootOnLine(b[3], own[0], own[3]);
    TurnLike(suffix, main);
    PlaceAt(suffix, anchor);
    // A suffix holding a backslash and P is pulled back by the main text's width instead of
    // lengthening the line, so the centring shift is left out.
    if (std::strstr(suffix->text, "\\P"))
        MoveOne(d, kDimPartSuffix, own[0] - own[3]);
    else
        MoveAll(d, Along(b[0] - b[3], w5 / 2));
}

void HVPDim::AppendDualSideText(DimenClass& d) {
    TextClass* main = d.GetPart(kDimPartMain);
    const DimStdDef& s = d.GetSettings();
    if (!s.AutoValue || !(s.Standard == 6 || s.TolDisplayMode == 12) || !main)
        return;
    // Adds to whatever the main text holds, without looking for an earlier bracket, so the text
    // must be the bare value on entry.
    SetCut(main, std::string(main->text) + " [" + AlternateValue(d) + "]");
    main->Changed();
}

// Hangs the bracketed value under the other texts: with a height of 5 its base line lies 6 below
// their lower edge, starting half its width before their middle. The group is then measured again
// with this text and centred on the location.
void HVPDim::PlaceDualStackedText(DimenClass& d) {
    const DimStdDef& s = d.GetSettings();
    TextClass* main = d.GetPart(kDimPartMain);
    if (!(s.Standard == 7 || s.TolDisplayMode == 11) || !main)
        return;
    TextClass* added = d.SetTextPart(kDimPartAdded, " ");
    if (!added)
        return;
    TurnLike(added, main);
    SetCut(added, std::string(added->text) + "[" + AlternateValue(d) + "]");
    added->Changed();
    Pt3D b[5];
    if (!d.GetTextBoxExtents(kDimBoxSkipAdded, b))
        return;
    const Pt3D m = Mid(b[0], b[3]) + Along(b[0] - b[1], 1.2 * added->GetHeight(nullptr, true)) +
                   Along(b[0] - b[3], added->GetWidth() / 2);
    PlaceAt(added, m);
    if (!d.GetTextBoxExtents(0, b) || !d.Pts || d.NumDefPts < 3)
        return;
    MoveAll(d, d.Pts[2] - Mid(b[0], b[2]));
}
