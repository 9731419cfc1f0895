// The geometric tolerance dimension (kind 104): its frame record made into text components, laid
// out as the size callout over the feature-control frame, drawn with its compartment lines,
// leader and all-around mark, and exploded into plain lines.
#include "dimensions/gdt_dim.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "base/base_preferences.h"
#include "curves/line_class.h"
#include "dimensions/dim_value_text.h"
#include "dimensions/gdt_frame.h"
#include "dimensions/gdt_symbols.h"
#include "document/draw_target.h"
#include "entities/text_class.h"
#include "math/point_geometry.h"

namespace {

// Turns a tolerance frame record into numbered text components, places them and derives the
// frame's lines from the result. Rebuild runs the chain: BuildTexts decides which components
// exist, Layout measures them and stores Origin, Widths and RowHeight in the frame, and Draw and
// Explode later read those fields through FrameLines. A missing component marks an empty
// compartment, so these stages depend on one numbering: 0 to 7 for the size callout, then 19 slots
// for each row, the first row from 8 and the second from 27.
constexpr int32_t kRowParts = 19;

// Symbol indices of the size symbols 1..11, the characteristics 1..14, the material conditions
// 1..3 and the other modifiers 1..3.
constexpr int16_t kSizeSymbols[11] = {3, 6, 8, 4, 7, 34, 2, 19, 18, 36, 35};
// The record counts from 1, so BuildTexts checks the range and subtracts one before indexing:
// characteristic 3 reads entry 2, symbol 22.
constexpr int16_t kCharacteristics[14] = {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33};
constexpr int16_t kMatConds[3] = {10, 9, 13};
constexpr int16_t kOtherMods[3] = {5, 14, 15};
constexpr int16_t kSymDiameter = 3;
constexpr int16_t kSymProjTolZone = 12;
constexpr int16_t kSymModFreeState = 5;
constexpr int16_t kSymStatTol = 14;

Pt3D AxisX(const DimenClass& d, double l) { return Pt3DScaleToLength(d.GetSettings().PlaneX, l); }
Pt3D AxisY(const DimenClass& d, double l) { return Pt3DScaleToLength(d.GetSettings().PlaneY, l); }

// The flag picks only which pair of leading and trailing zero settings applies; the units and the
// number of decimals are the same for both.
std::string Number(const DimenClass& d, double value, bool tolerancePair) {
    const DimStdDef& s = d.GetSettings();
    const bool lead = (tolerancePair ? s.TolLeadingZeros : s.DimLeadingZeros) != 0;
    const bool trail = (tolerancePair ? s.TolTrailingZeros : s.DimTrailingZeros) != 0;
    return FormatDimensionNumber(d.GetUnits(true), false, value, kDimNumberLength, s.Decimals, lead,
                                 trail);
}

void Text(DimenClass& d, int32_t index, const std::string& text) {
    d.SetTextPart(index, text.c_str());
}

// A symbol component: its one-character text in the symbol font, 1.2 times the height.
void Symbol(DimenClass& d, int32_t index, int16_t symbol) {
    const char* text = GDT_GetSymbol(symbol);
    TextClass* part = d.SetTextPart(index, text ? text : "");
    if (!part)
        return;
    part->SetFontId(GDT_GetSymbolFont());
    part->SetHeightPoints(part->GetHeightPoints(nullptr, true) * 1.2f, true);
}

double WidthOf(const DimenClass& d, int32_t index) {
    TextClass* part = d.GetPart(index);
    return part ? part->GetWidth() : 0.0;
}

// The width of a text up to and including its first decimal separator (one appended when it
// has none).
double WidthToSeparator(TextClass& part) {
    const char separator = BasePrefs().CommaAsDecimal() ? ',' : '.';
    const std::string whole = part.GetText();
    const size_t at = whole.find(separator);
    const std::string head =
        at == std::string::npos ? whole + separator : whole.substr(0, at + 1);
    // The text is swapped on the part itself so that its own font and height are measured, then
    // put back: 12.5 is measured as "12." and 7 as "7.".
    part.SetText(head.c_str());
    const double w = part.GetWidth();
    part.SetText(whole.c_str());
    return w;
}

bool AnyPart(const DimenClass& d, int32_t first, int32_t last) {
    for (int32_t i = first; i <= last; ++i)
        if (d.GetPart(i))
            return true;
    return false;
}

// Draw and Explode test this before they dereference the frame and read the first three display
// points.
bool HasDisplay(const DimenClass& d) { return d.DPts && d.NumDPts >= 3 && d.GetGdtFrame(); }

int16_t RowCount(const GDTFrame& f, bool* composite) {
    int16_t c = 0;
    const int16_t r = f.GetRowCount(&c);
    if (composite)
        *composite = c != 0;
    return r;
}

// The frame's lines: the outline, the row divider (two rows), the characteristic divider and
// the datum dividers, each a point list.
std::vector<std::vector<Pt3D>> FrameLines(const DimenClass& d) {
    std::vector<std::vector<Pt3D>> lines;
    const GDTFrame& f = *d.GetGdtFrame();
    bool composite = false;
    const int16_t rows = RowCount(f, &composite);
    if (rows < 1)
        return lines;
    const Pt3D o = f.Origin;
    const double h = f.RowHeight;
    auto x = [&](double l) { return AxisX(d, l); };
    auto y = [&](double l) { return AxisY(d, l); };
    auto rowWidth = [&](int32_t j) {
        double w = 0;
        // Empty compartments count as zero, so a row is only as wide as what it shows.
        for (int32_t k = 0; k <= 4; ++k)
            w += GDTDim::GetCompartmentWidth(d, k, j);
        return w;
    };
    const double rw0 = rowWidth(0);
    const double cw0 = GDTDim::GetCompartmentWidth(d, 0, 0);
    if (rows == 1) {
        // The outline starts and ends at the lower left corner, which closes it without a separate
        // segment.
        lines.push_back({o - y(h), o, o + x(rw0), o + x(rw0) - y(h), o - y(h)});
    } else {
        const double rw1 = rowWidth(1);
        // The rows may differ in width, so the outline steps at the row boundary: with widths 50
        // and 30 it runs along the first row's bottom from 50 back to 30 before going down the
        // second.
        lines.push_back({o - y(h), o, o + x(rw0), o + x(rw0) - y(h), o + x(rw1) - y(h),
                         o + x(rw1) - y(2 * h), o - y(2 * h), o - y(h)});
        // A composite frame has one characteristic cell across both rows, so its divider starts
        // after that cell. It ends at the narrower row because the outline's step already draws
        // the rest.
        lines.push_back({o - y(h) + x(composite ? cw0 : 0), o - y(h) + x(std::min(rw0, rw1))});
    }
    lines.push_back({o + x(cw0), o - y(rows == 2 ? 2 * h : h) + x(cw0)});
    for (int32_t j = 0; j < rows; ++j) {
        // The left edge of the datums comes from the first row for both rows, which keeps the
        // dividers of the two rows in line.
        const Pt3D t = o + x(cw0 + GDTDim::GetCompartmentWidth(d, 1, 0)) - y(j * h);
        // Datums fill from the left without gaps, so the first empty one ends the row's dividers.
        // Each divider stands at the left of a filled datum, and the right side of the last one is
        // the outline.
        if (!GDTDim::IsCompartmentFilled(d, 2, j))
            continue;
        lines.push_back({t, t - y(h)});
        if (!GDTDim::IsCompartmentFilled(d, 3, j))
            continue;
        const double c2 = GDTDim::GetCompartmentWidth(d, 2, j);
        lines.push_back({t + x(c2), t + x(c2) - y(h)});
        if (!GDTDim::IsCompartmentFilled(d, 4, j))
            continue;
        const double c3 = c2 + GDTDim::GetCompartmentWidth(d, 3, j);
        lines.push_back({t + x(c3), t + x(c3) - y(h)});
    }
    return lines;
}

}  // namespace

bool GDTDim::Rebuild(DimenClass& d) {
    GDTFrame* f = d.GetGdtFrame();
    if (!f)
        return false;
    // This must come before BuildTexts and Layout: both switch on TolType, and they have to agree
    // on which of the components 2 to 4 exist.
    f->TolType = d.GetTolDisplayMode();
    ComputeDisplayPoints(d);
    BuildTexts(d);
    Layout(d);
    return true;
}

void GDTDim::ComputeDisplayPoints(DimenClass& d) {
    if (!d.Pts || d.NumDefPts < 2)
        return;
    // Draw and Explode rely on this order: arrow tip, end of the leader, end of the shoulder.
    const Pt3D points[3] = {d.Pts[0], d.Pts[1], GetAnchor(d, nullptr)};
    d.AssignDPts(points, 1, 3);
}

Pt3D GDTDim::GetAnchor(const DimenClass& d, double* side) {
    if (!d.Pts || d.NumDefPts < 2) {
        if (side)
            *side = 0;
        return d.Pts && d.NumDefPts > 0 ? d.Pts[0] : Pt3D();
    }
    const Pt3D p0 = d.Pts[0], p1 = d.Pts[1];
    const Pt3D run = p1 - p0;
    const double length = run.Length();
    // Coinciding points have no direction, so a zero-length run is not scaled.
    const Pt3D u = length > 0 ? Pt3DScaleToLength(run, 1.0) : Pt3D();
    const Pt3D x = Pt3DScaleToLength(d.GetSettings().PlaneX, 1.0);
    const double along = u.Dot(x);
    if (side)
        *side = along;
    const double leader = d.GetArrowLeader(true);
    // With X along (1, 0), a run of (3, 4) gives 0.6 and the shoulder goes towards plus X; a run
    // of (-3, 4) gives -0.6 and it goes the other way. A leader square to X takes the plus side.
    return along >= 0 ? p1 + AxisX(d, leader) : p1 - AxisX(d, leader);
}

void GDTDim::BuildTexts(DimenClass& d) {
    const GDTFrame* frame = d.GetGdtFrame();
    if (!frame)
        return;
    const GDTFrame& f = *frame;
    // Old components have to go first: one left from an earlier state would still count as a
    // filled compartment and widen the frame.
    for (int32_t i = 0; i < kDimParts; ++i)
        d.RemovePart(i);
    if (f.FrameOnly == 0) {
        if (f.Count > 1)
            Text(d, 0, std::to_string(f.Count) + "X ");
        if (f.SizeSymbol >= 1 && f.SizeSymbol <= 11)
            Symbol(d, 1, kSizeSymbols[f.SizeSymbol - 1]);
        // Modes 5 and 6 show two limits without the value, formatted with the dimension's zero
        // settings; modes 2 and 13 show the value with deviations, formatted with the tolerance's.
        // Other modes leave slots 2 to 4 empty.
        switch (f.TolType) {
        case 1: Text(d, 2, Number(d, f.Value, false)); break;
        case 2:
            Text(d, 2, Number(d, f.Value, false));
            Text(d, 3, std::string(1, static_cast<char>(177)) + Number(d, f.UpperTol, true));
            break;
        case 5:
            Text(d, 3, Number(d, f.UpperTol, false));
            Text(d, 4, Number(d, f.LowerTol, false));
            break;
        case 6:
            Text(d, 3, Number(d, f.UpperTol, false));
            Text(d, 4, " - " + Number(d, f.LowerTol, false));
            break;
        case 13:
            Text(d, 2, Number(d, f.Value, false));
            Text(d, 3, "+" + Number(d, f.UpperTol, true));
            // The sign is written here, so a LowerTol of 0.1 is shown as a minus followed by the
            // number.
            Text(d, 4, "-" + Number(d, f.LowerTol, true));
            break;
        default: break;
        }
        static const char* const kMinMax[4] = {" MIN", " MAX", " AVG", " THRU"};
        if (f.MinMax >= 1 && f.MinMax <= 4)
            Text(d, 5, kMinMax[f.MinMax - 1]);
        if (f.SizeModifier == 1)
            Symbol(d, 6, kSymModFreeState);
        else if (f.SizeModifier == 2)
            Symbol(d, 6, kSymStatTol);
        if (f.Reference != 0)
            Text(d, 7, " REF");
    }
    bool composite = false;
    const int16_t rows = RowCount(f, &composite);
    for (int32_t j = 0; j < rows; ++j) {
        const GDTFrameRow& row = f.Rows[j];
        const int32_t b = 8 + kRowParts * j;
        // The second row of a composite frame takes its characteristic from the first, so its own
        // slot stays empty and its own field is not looked at.
        if (j == 0 || !composite) {
            if (row.Characteristic == -1)
                continue;
            if (row.Characteristic >= 1 && row.Characteristic <= 14)
                Symbol(d, b, kCharacteristics[row.Characteristic - 1]);
        }
        if (row.ZoneShape == 1)
            Symbol(d, b + 1, kSymDiameter);
        std::string tolerance = Number(d, row.Tolerance, true);
        // Kind 1 adds one length and kind 2 adds two: a tolerance of 0.1 with lengths 25 and 50
        // reads like "0.1 / 25" or "0.1 / 25 X 50", zeros and decimals following the settings.
        if (row.UnitBasis.Kind == 1 || row.UnitBasis.Kind == 2)
            tolerance += " / " + Number(d, row.UnitBasis.Length1, false);
        if (row.UnitBasis.Kind == 2)
            tolerance += " X " + Number(d, row.UnitBasis.Length2, false);
        Text(d, b + 2, tolerance);
        if (row.MatCond >= 1 && row.MatCond <= 3)
            Symbol(d, b + 3, kMatConds[row.MatCond - 1]);
        if (row.OtherMod >= 1 && row.OtherMod <= 3)
            Symbol(d, b + 4, kOtherMods[row.OtherMod - 1]);
        if (row.ProjZone == 1) {
            Symbol(d, b + 5, kSymProjTolZone);
            Text(d, b + 6, Number(d, row.ProjHeight, true));
        }
        for (int32_t k = 0; k < 3; ++k) {
            const GDTDatumRef& datum = row.Datums[k];
            // The first unused datum ends the list even if a later one is set, which keeps the
            // filled datum compartments next to each other.
            if (datum.Kind == -1)
                break;
            // The letters are cut to the record's three characters whatever the field holds.
            const std::string first(datum.Letters1, strnlen(datum.Letters1, 3));
            // Each datum owns four slots: letters, modifier, second letters, second modifier. For
            // the second datum of the first row these are 19 to 22.
            Text(d, b + 7 + 4 * k, first);
            if (datum.Mod1 >= 1 && datum.Mod1 <= 3)
                Symbol(d, b + 8 + 4 * k, kMatConds[datum.Mod1 - 1]);
            if (datum.Kind == 2) {
                const std::string second(datum.Letters2, strnlen(datum.Letters2, 3));
                Text(d, b + 9 + 4 * k, " - " + second);
                if (datum.Mod2 >= 1 && datum.Mod2 <= 3)
                    Symbol(d, b + 10 + 4 * k, kMatConds[datum.Mod2 - 1]);
            }
        }
    }
}

// A temporary text with the dimension's font, style and height is measured, so the result does not
// depend on which components exist. Either output may be null.
void GDTDim::FontParts(const DimenClass& d, double* s, double* t) {
    TextClass probe;
    probe.SetFontId(d.GetFontNumber());
    probe.SetFontFlags(d.GetFontStyle());
    probe.SetHeight(d.GetFontHeight(true), true);
    double ascent = 0, descent = 0;
    const double height = probe.GetAscentDescent(&ascent, &descent, true);
    if (s)
        *s = ascent;
    if (t)
        *t = height - ascent;
}

double GDTDim::PlaceText(DimenClass& d, int32_t index, Pt3D* pen, double minimum, double* width) {
    TextClass* part = d.GetPart(index);
    if (!part || !pen) {
        if (width)
            *width = 0;
        return 0;
    }
    double a = 0;
    part->GetAscentDescent(&a, nullptr, true);
    const int16_t symbolFont = GDT_GetSymbolFont();
    // A symbol sits 0.15 of its ascent higher than other text: with an ascent of 10 it is placed
    // 3.5 below the pen line instead of 5. A symbol font id of 0 gives no lift.
    const double drop = symbolFont != 0 && part->GetFontId() == symbolFont ? 0.15 * a : 0.0;
    const Pt3D at = *pen - AxisY(d, a / 2 - drop);
    part->AssignPts(&at, 1);
    const double w = part->GetWidth();
    if (width)
        *width = w;
    // The true width is reported apart from the advance, so a caller that reserved a minimum can
    // centre the component in it afterwards.
    const double advance = std::max(w, minimum);
    *pen = *pen + AxisX(d, advance);
    return advance;
}

void GDTDim::MoveText(DimenClass& d, int32_t index, double dx, double dy) {
    TextClass* part = d.GetPart(index);
    // A component that has not been placed yet has no point to shift.
    if (!part || !part->HasPts())
        return;
    part->SetPts(0, part->RefPts(0) + AxisX(d, dx) + AxisY(d, dy));
}

void GDTDim::Layout(DimenClass& d) {
    GDTFrame* frame = d.GetGdtFrame();
    if (!frame)
        return;
    GDTFrame& f = *frame;
    double s = 0, t = 0;
    FontParts(d, &s, &t);
    double side = 0;
    const Pt3D a = GetAnchor(d, &side);
    // This is the distance from the callout's centre line down to the top of the frame; stacked
    // tolerances reach lower and add half an ascent.
    double drop = s / 2 + t;
    double wc = 0;
    Pt3D start = a + AxisX(d, (s + t) / 3);
    if (f.FrameOnly == 0) {
        Pt3D pen = start;
        auto place = [&](int32_t i) { PlaceText(d, i, &pen, 0, nullptr); };
        auto stacked = [&]() {
            TextClass* upper = d.GetPart(3);
            TextClass* lower = d.GetPart(4);
            if (upper && lower) {
                const double i3 = WidthToSeparator(*upper);
                const double i4 = WidthToSeparator(*lower);
                const double m = std::max(i3, i4);
                // The two stacked numbers are shifted so that their decimal separators line up:
                // with 14 and 10 units up to the separator, the lower one moves right by 4. They
                // sit half an ascent above and below the pen line.
                Pt3D p3 = pen + AxisX(d, m - i3) + AxisY(d, s / 2);
                Pt3D p4 = pen + AxisX(d, m - i4) - AxisY(d, s / 2);
                const double w3 = PlaceText(d, 3, &p3, 0, nullptr);
                const double w4 = PlaceText(d, 4, &p4, 0, nullptr);
                pen = pen + AxisX(d, std::max(w3, w4));
            }
            drop += s / 2;
        };
        place(0);
        place(1);
        switch (f.TolType) {
        case 1: place(2); break;
        case 2: place(2); place(3); break;
        case 6: place(3); place(4); break;
        case 13: place(2); stacked(); break;
        case 5: stacked(); break;
        default: break;
        }
        place(5);
        place(6);
        place(7);
        // The callout's width is measured from the anchor, so it includes the gap before its first
        // component.
        wc = (pen - a).Length();
    }
    // The results of an earlier layout are cleared because W[3] grows by maximum from its old
    // value and unused datum widths are not written below.
    f.Origin = Pt3D();
    std::fill(std::begin(f.Widths), std::end(f.Widths), 0.0);
    f.RowHeight = 0;
    bool composite = false;
    const int16_t rows = RowCount(f, &composite);
    // Without a callout the shoulder meets the frame halfway up. A row is two ascents high, so the
    // top lies one ascent above the anchor for the first row's middle, or two for the middle of a
    // composite pair.
    if (f.FrameOnly != 0)
        f.Origin = a + AxisY(d, composite ? 2 * s : s);
    else
        f.Origin = start - AxisY(d, drop);
    f.RowHeight = 2 * s;
    auto w = [&](int32_t i) { return WidthOf(d, i); };
    auto sum = [&](int32_t first) { return w(first) + w(first + 1) + w(first + 2) + w(first + 3); };
    double* W = f.Widths;
    W[0] = 1.5 * f.RowHeight;
    // Widths are shared by both rows, so each takes the larger need. Slots 28 and 29 are 9 and 10
    // of the first row plus 19; the indices below follow the same step.
    W[1] = s / 2 + std::max(w(9) + w(10), w(28) + w(29));
    W[2] = s / 4 + std::max(w(11) + w(12), w(30) + w(31));
    for (int32_t j = 0; j < 2; ++j)
        if (f.Rows[j].ProjZone == 1)
            W[3] = std::max(W[3], w(13 + kRowParts * j) + w(14 + kRowParts * j) + s / 4);
    for (int32_t k = 0; k < 3; ++k) {
        const double m = std::max(sum(15 + 4 * k), sum(34 + 4 * k));
        // A datum column without text in either row ends the list and leaves its width and the
        // later ones at zero.
        if (m <= 0)
            break;
        W[4 + k] = s + m;
    }
    double wf = 0;
    for (double v : f.Widths)
        wf += v;
    const double wt = std::max(wc, wf);
    // When the leader runs towards minus X, the whole block moves back by its larger width: a
    // callout of 40 over a frame of 60 moves by 60. Only slots 0 to 7 need moving, since the row
    // texts are placed from the shifted origin afterwards.
    if (wt > 0 && side < 0) {
        for (int32_t i = 0; i <= 7; ++i)
            MoveText(d, i, -wt, 0);
        f.Origin = f.Origin - AxisX(d, wt);
    }
    Pt3D pen = f.Origin - AxisY(d, s);
    for (int32_t j = 0; j < rows; ++j) {
        const int32_t b = 8 + kRowParts * j;
        double width = 0;
        // The minimum reserves the whole cell. An absent component leaves the pen where it is,
        // which is why the pen of a composite second row is set past the cell beforehand.
        PlaceText(d, b, &pen, W[0], &width);
        Pt3D q = pen;
        MoveText(d, b, (W[0] - width) / 2, 0);
        // Half a row down brings the shared characteristic from the middle of the first row to the
        // middle of both.
        if (composite && j == 0)
            MoveText(d, 8, 0, -s);
        PlaceText(d, b + 1, &pen, 0, nullptr);
        // The pen stays put while the text shifts, so this margin comes out of the half ascent
        // included in W[1].
        MoveText(d, b + 1, s / 4, 0);
        PlaceText(d, b + 2, &pen, 0, nullptr);
        MoveText(d, b + 2, s / 4, 0);
        // Each group starts from the left edge of the previous one plus its reserved width, not
        // from where the pen stopped, so a short text in one row does not pull the next column out
        // of line.
        auto next = [&](double by, int32_t first, int32_t last) {
            pen = q + AxisX(d, by);
            q = pen;
            for (int32_t i = first; i <= last; ++i)
                PlaceText(d, b + i, &pen, 0, nullptr);
        };
        next(W[1], 3, 4);
        next(W[2], 5, 6);
        // The extra half ascent insets the first datum. Each datum width holds a full ascent of
        // margin, so the later ones keep the same inset without adding it again.
        next(s / 2 + W[3], 7, 10);
        next(W[4], 11, 14);
        next(W[5], 15, 18);
        pen = f.Origin - AxisY(d, s) - AxisY(d, f.RowHeight);
        if (composite)
            pen = pen + AxisX(d, W[0]);
    }
    for (int32_t i = 0; i < kDimParts; ++i)
        if (TextClass* part = d.GetPart(i))
            part->Changed();
}

bool GDTDim::IsCompartmentFilled(const DimenClass& d, int32_t k, int32_t row) {
    const GDTFrame* f = d.GetGdtFrame();
    if (!f || row < 0 || row >= RowCount(*f, nullptr))
        return false;
    const int32_t b = 8 + kRowParts * row;
    switch (k) {
    // Slot 8 answers for both rows, because the second row of a composite frame has no
    // characteristic component of its own.
    case 0: return d.GetPart(8) != nullptr;
    case 1: return AnyPart(d, b + 1, b + 6);
    case 2:
    case 3:
    case 4: return AnyPart(d, b + 7 + 4 * (k - 2), b + 10 + 4 * (k - 2));
    default: return false;
    }
}

double GDTDim::GetCompartmentWidth(const DimenClass& d, int32_t k, int32_t row) {
    if (!IsCompartmentFilled(d, k, row))
        return 0;
    const double* W = d.GetGdtFrame()->Widths;
    switch (k) {
    case 0: return W[0];
    // The tolerance, its modifiers and the projected zone are three stored widths but one
    // compartment, with no divider between them.
    case 1: return W[1] + W[2] + W[3];
    // Datum compartments 2 to 4 are stored in widths 4 to 6.
    default: return W[2 + k];
    }
}

void GDTDim::Draw(DimenClass& d, int16_t mode) {
    if (!HasDisplay(d))
        return;
    const GDTFrame& f = *d.GetGdtFrame();
    const DimStdDef& s = d.GetSettings();
    const int16_t m = static_cast<int16_t>(mode < 0 ? -mode : mode);
    dsLineFont pen = d.Header.lineStyle;
    // The arrow flags are cleared on a copy of the line style, since the arrowhead is drawn by its
    // own call and the frame lines must carry none.
    pen.SetArrowStartFlag(0);
    pen.SetArrowEndFlag(0);
    const Pt3D d0(&d.DPts[0]), d1(&d.DPts[1]), d2(&d.DPts[2]);
    if (f.Leader != 0) {
        const Pt3D leader[2] = {d1, d0};
        DrawOut().Polyline(2, leader, &pen, 2);
        DrawOut().Arrowhead(d0, d1, s.PlaneNormal, s.ArrowLength, s.ArrowHeight, s.ArrowType, m);
        const Pt3D shoulder[2] = {d1, d2};
        DrawOut().Polyline(2, shoulder, &pen, 2);
        // The mark sits at the bend of the leader, so it is drawn only together with the leader;
        // its size is half a row.
        if (f.AllAroundMark != 0)
            DrawOut().Arrowhead(d1, d0, s.PlaneNormal, f.RowHeight / 2, 0, 8, m);
    }
    for (const auto& line : FrameLines(d))
        DrawOut().Polyline(static_cast<int32_t>(line.size()), line.data(), &pen, 2);
}

void GDTDim::Explode(DimenClass& d, std::vector<std::unique_ptr<EntData>>* list) {
    if (!list || !HasDisplay(d))
        return;
    const GDTFrame& f = *d.GetGdtFrame();
    const DimStdDef& s = d.GetSettings();
    auto add = [&](const std::vector<Pt3D>& points, bool arrow) {
        auto made = points.size() == 2 ? std::make_unique<LineClass>(points[0], points[1])
                                       : std::make_unique<LineClass>(
                                             points.data(), static_cast<int32_t>(points.size()));
        LineClass::CopyAttributes(&d, made.get());
        dsLineFont& font = made->Header.lineStyle;
        // CopyAttributes has just brought over the dimension's line style, so the arrow flags are
        // reset after it and set again only for the leader.
        font.SetArrowStartFlag(0);
        font.SetArrowEndFlag(0);
        if (arrow) {
            font.SetArrowEnd(static_cast<uint8_t>(s.ArrowType));
            font.SetArrowEndFlag(1);
            font.SetArrowLength(static_cast<float>(s.ArrowLength));
            font.SetArrowWidth(static_cast<float>(s.ArrowHeight));
        }
        list->push_back(std::move(made));
    };
    if (f.Leader != 0) {
        // The line runs from the bend to the tip, so the end arrow lands on the feature.
        add({Pt3D(&d.DPts[1]), Pt3D(&d.DPts[0])}, true);
        add({Pt3D(&d.DPts[1]), Pt3D(&d.DPts[2])}, false);
    }
    for (const auto& line : FrameLines(d))
        add(line, false);
}
