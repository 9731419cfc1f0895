// The entity records of DXF files as the writer writes them: one routine per kind, mirroring the
// reader's, the heavy polylines with their vertices, inserts with their attributes, and the forms
// of R12 (lightweight polylines as POLYLINE, ellipses and splines as polylines through points
// sampled at the chord tolerance, multi-line texts as one TEXT per line). The groups a kind kept
// from its file follow its own; kinds the database does not model are written from their groups.
#include <algorithm>
#include <cmath>

#include "files/drawing/dxf_writer_out.h"
#include "files/drawing/text_codec.h"
#include "kernel/sat/sat_tokens.h"

namespace drawing::dxf {

namespace {

// One full turn in radians. EllipsePoints uses it both to bring the end parameter above the start
// and to recognise a full ellipse.
constexpr double kTwoPi = 6.283185307179586476925286766559;

// ---- curves as points (R12) -------------------------------------------------------------------

std::vector<Point3> EllipsePoints(const Ellipse& e, double tol, bool* closed) {
    // The ellipse is the centre plus the major axis times cos t plus the minor axis times sin t.
    // The minor axis is not stored: it is the unit normal crossed with the major axis, scaled by
    // the radius ratio, so the normal's sign decides which way the curve runs.
    const Vector3 n = e.extrusion.normalized();
    const Vector3 minor = n.cross(e.majorAxis) * e.radiusRatio;
    double t0 = e.startParam, t1 = e.endParam;
    // An arc that passes the zero parameter is stored with its end below its start, and equal
    // parameters mean the whole ellipse. Adding turns makes the span positive: 5.0 to 1.0 becomes
    // 5.0 to about 7.283, a span of about 2.283.
    while (t1 <= t0)
        t1 += kTwoPi;
    const double span = t1 - t0;
    *closed = std::fabs(span - kTwoPi) < 1e-12;
    const double r = e.majorAxis.length();
    // A chord over the angle s of a circle of radius r strays from it by r(1 - cos(s/2)), and
    // solving for the tolerance gives this step. The major axis, the longest radius, stands for
    // the whole curve. With r = 1 and a tolerance of 0.001 the step is about 0.0895, so a full
    // turn takes 71 chords.
    double step = r > tol ? 2.0 * std::acos(1.0 - tol / r) : span;
    // The step comes out as zero when tol / r is too small to change 1.0, and the negated test
    // catches NaN as well. Either would spoil the division below. The whole span then serves as
    // the step, which the clamp raises to four chords.
    if (!(step > 0.0))
        step = span;
    const size_t count = std::clamp<size_t>(static_cast<size_t>(std::ceil(span / step)), 4, 100000);
    auto at = [&](double t) { return e.center + e.majorAxis * std::cos(t) + minor * std::sin(t); };
    std::vector<Point3> pts;
    pts.reserve(count + 1);
    // A closed curve leaves out its last point, since it would repeat the first and the polyline's
    // closed flag draws that chord. With a count of 71 a full ellipse gives 71 points, while an
    // open arc gives 72.
    const size_t last = *closed ? count - 1 : count;
    // The last point of an open arc is taken at t1 itself and not at a sum of fractions, so
    // rounding cannot move the end of the curve.
    for (size_t i = 0; i <= last; ++i)
        pts.push_back(at(i == count ? t1 : t0 + span * static_cast<double>(i) / static_cast<double>(count)));
    return pts;
}

// A point of the spline at t (de Boor); the knots and control points are checked by the caller.
Point3 SplineAt(const Spline& s, double t) {
    // The caller must have made sure that the degree is at least 1, that there are more control
    // points than the degree, and that the knots are sorted and number control points + degree +
    // 1. The indexing below relies on all of it and checks nothing.
    const int p = s.degree;
    const int n = static_cast<int>(s.controlPoints.size());
    const auto& k = s.knots;
    // Finds the knot span that holds t, as the last knot not above t among those from p to n - 1.
    // Leaving knot n out of the search keeps the end of the curve in the last span, where a
    // half-open search over all knots would run past it. The clamp covers a t below the first
    // valid knot.
    int span = static_cast<int>(std::upper_bound(k.begin() + p, k.begin() + n, t) - k.begin()) - 1;
    span = std::clamp(span, p, n - 1);
    // Weights count only when there is one for each control point; with any other number the
    // spline is evaluated as non-rational, each weight being 1.
    const bool rational = s.weights.size() == s.controlPoints.size();
    struct H {
        double x, y, z, w;
    };
    // The working points are homogeneous (coordinates times weight, and the weight), so that one
    // linear blend serves rational and plain splines alike, with a single division at the end.
    std::vector<H> d(static_cast<size_t>(p) + 1);
    for (int j = 0; j <= p; ++j) {
        const Point3& c = s.controlPoints[static_cast<size_t>(span - p + j)];
        const double w = rational ? s.weights[static_cast<size_t>(span - p + j)] : 1.0;
        d[static_cast<size_t>(j)] = {c.x * w, c.y * w, c.z * w, w};
    }
    // Each round blends neighbouring points in place. The index j must run downwards, because d[j
    // - 1] has to hold the value of the round before when d[j] is formed. For degree 2, knots 0 0
    // 0 1 1 1 and t = 0.5 the result is a quarter of the first point, half of the second and a
    // quarter of the third.
    for (int r = 1; r <= p; ++r)
        for (int j = p; j >= r; --j) {
            const int i = span - p + j;
            const double den = k[static_cast<size_t>(i + p - r + 1)] - k[static_cast<size_t>(i)];
            // Repeated knots can make the interval empty. The blend then takes the left neighbour
            // whole, which avoids a division by zero.
            const double a = den > 0.0 ? (t - k[static_cast<size_t>(i)]) / den : 0.0;
            H& hj = d[static_cast<size_t>(j)];
            const H& hp = d[static_cast<size_t>(j - 1)];
            hj = {(1 - a) * hp.x + a * hj.x, (1 - a) * hp.y + a * hj.y, (1 - a) * hp.z + a * hj.z,
                  (1 - a) * hp.w + a * hj.w};
        }
    const H& h = d[static_cast<size_t>(p)];
    // A total weight of zero has no finite point, so the undivided coordinates are returned in
    // place of infinities or NaN.
    return h.w != 0.0 ? Point3{h.x / h.w, h.y / h.w, h.z / h.w} : Point3{h.x, h.y, h.z};
}

// Distance to the segment from a to b, not to the endless line through them: the clamp holds the
// foot of the perpendicular between the ends, so a curve that overshoots its chord along the
// chord's direction is still measured as off it.
double DistanceToChord(const Point3& p, const Point3& a, const Point3& b) {
    const Vector3 ab = b - a;
    const double len2 = ab.dot(ab);
    // The two ends coincide when a piece of the curve returns to its start. Measuring from that
    // one point keeps such a loop from passing as flat.
    if (len2 == 0.0)
        return (p - a).length();
    const double u = std::clamp((p - a).dot(ab) / len2, 0.0, 1.0);
    return (p - (a + ab * u)).length();
}

void Subdivide(const Spline& s, double t0, const Point3& p0, double t1, const Point3& p1, double tol, int depth,
               std::vector<Point3>& out) {
    // Splits the piece from t0 to t1 until it is flat and appends only the end point of each
    // finished piece. The start must already be in the output, from the caller or from the piece
    // before it.
    const double tm = 0.5 * (t0 + t1);
    const Point3 pm = SplineAt(s, tm);
    const Point3 q1 = SplineAt(s, 0.5 * (t0 + tm)), q3 = SplineAt(s, 0.5 * (tm + t1));
    // The middle alone is not enough: an S-shaped piece can cross its chord exactly there. The
    // points at one quarter and three quarters reveal that case.
    const bool flat = DistanceToChord(pm, p0, p1) <= tol && DistanceToChord(q1, p0, p1) <= tol &&
                      DistanceToChord(q3, p0, p1) <= tol;
    // A flat result is accepted only from depth 1 on, so a knot span gives at least two chords,
    // even if its three test points happen to lie on the chord. Depth 18 ends the recursion in any
    // case, which limits one span to 2^18 = 262144 pieces.
    if (depth >= 18 || (flat && depth >= 1)) {
        out.push_back(p1);
        return;
    }
    // The left half goes first, so that the points reach the output in the order of the parameter.
    // The shared point pm is appended once, as the end of the left half.
    Subdivide(s, t0, p0, tm, pm, tol, depth + 1, out);
    Subdivide(s, tm, pm, t1, p1, tol, depth + 1, out);
}

std::vector<Point3> SplinePoints(const Spline& s, double tol) {
    const size_t n = s.controlPoints.size();
    const int p = s.degree;
    // These are the conditions SplineAt relies on. A cubic with 5 control points, for instance,
    // needs 5 + 3 + 1 = 9 knots.
    const bool valid = p >= 1 && n > static_cast<size_t>(p) && s.knots.size() == n + static_cast<size_t>(p) + 1 &&
                       std::is_sorted(s.knots.begin(), s.knots.end());
    // Without usable knots the curve cannot be evaluated. The fit points stand for it if there are
    // some, else the control points; either list may hold fewer than two points, which the caller
    // has to check.
    if (!valid)
        return !s.fitPoints.empty() ? s.fitPoints : s.controlPoints;
    std::vector<Point3> pts;
    // The curve is defined only from knot p to knot n; the knots outside that range serve the
    // blending alone.
    const double a = s.knots[static_cast<size_t>(p)], b = s.knots[n];
    Point3 prev = SplineAt(s, a);
    pts.push_back(prev);
    // Working knot span by knot span puts a vertex on every distinct inner knot, where the curve
    // may have a corner that subdivision across it could blunt.
    for (size_t i = static_cast<size_t>(p); i < n; ++i) {
        const double t0 = s.knots[i], t1 = s.knots[i + 1];
        // Multiple knots make spans of no length. They hold no part of the curve and would only
        // add repeated points.
        if (!(t1 > t0))
            continue;
        const Point3 p1 = SplineAt(s, t1);
        Subdivide(s, t0, prev, t1, p1, tol, 0, pts);
        prev = p1;
    }
    (void)b;
    return pts;
}

// ---- multi-line texts as lines of plain text (R12) --------------------------------------------

std::vector<std::string> MTextLines(const std::string& contents) {
    // The result begins with one empty line, so an empty text still gives one line and
    // lines.back() is valid throughout. For example, "{\fArial|b0;Top\PBottom}" gives "Top" and
    // "Bottom": the braces go, the font code is skipped up to its semicolon, and \P begins the
    // second line.
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < contents.size(); ++i) {
        const char c = contents[i];
        if (c == '{' || c == '}')
            continue;
        if (c == '\n') {
            lines.emplace_back();
            continue;
        }
        // A backslash that ends the text has no code letter after it and is kept as an ordinary
        // character.
        if (c != '\\' || i + 1 >= contents.size()) {
            lines.back() += c;
            continue;
        }
        const char k = contents[++i];
        switch (k) {
        case 'P': lines.emplace_back(); break;
        case '~': lines.back() += ' '; break;
        case '\\': case '{': case '}': lines.back() += k; break;
        case 'L': case 'l': case 'O': case 'o': case 'K': case 'k': break;
        // Codes with an argument run to the next semicolon, and the argument is dropped with them.
        // If there is no semicolon the rest of the text is taken as argument, and setting i to the
        // size ends the loop.
        case 'f': case 'F': case 'H': case 'W': case 'Q': case 'T': case 'A': case 'C': case 'c': case 'p': {
            const size_t end = contents.find(';', i);
            i = end == std::string::npos ? contents.size() : end;
            break;
        }
        case 'S': {
            // A stacked fraction: its two parts side by side.
            const size_t end = contents.find(';', i);
            std::string part = contents.substr(i + 1, (end == std::string::npos ? contents.size() : end) - i - 1);
            std::replace(part.begin(), part.end(), '^', '/');
            std::replace(part.begin(), part.end(), '#', '/');
            lines.back() += part;
            i = end == std::string::npos ? contents.size() : end;
            break;
        }
        default:
            // An unknown code keeps its backslash and letter, so sequences such as \U+00B0 pass
            // through to the TEXT as they stand.
            lines.back() += '\\';
            lines.back() += k;
        }
    }
    return lines;
}

// The modeler data of regions, bodies and 3D solids as the format keeps it: each character of
// the SAT text turned by the format's fixed substitution (blanks stay, '@' and '_' trade places,
// 'A' to '^' run backwards from '^' to 'A', every other character flips its low five bits and
// the bit above them); the '^' that stands for 'A' is followed by a blank, as the format's
// readers expect of every caret.
std::string ScrambleSat(std::string_view line) {
    std::string out;
    out.reserve(line.size() + 8);
    // Worked through for "1A": '1' is 0x31, and 0x31 ^ 0x5F is 0x6E, 'n'; 'A' turns into '^' and
    // gets its blank. The result "n^ " is longer than the input, so lengths have to be measured
    // after this step.
    for (char ch : line) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == ' ') {
            out += ' ';
        } else if (c == '@') {
            // '@' and '_' lie just outside the reversed range and need cases of their own: the
            // exclusive-or would turn them into 0x1F and 0, control characters that a line of a
            // text DXF cannot hold.
            out += '_';
        } else if (c == '_') {
            out += '@';
        } else if (c >= 0x41 && c <= 0x5E) {
            const char turned = static_cast<char>(0x5E - (c - 0x41));
            out += turned;
            if (turned == '^')
                out += ' ';
        } else {
            out += static_cast<char>(c ^ 0x5F);
        }
    }
    return out;
}

// The SAT text an entity's body is written as in a version: its own text, or its binary form
// (read from a drawing of R2013 on) turned into text. Bodies of the ShapeManager versions
// (ASM 21200 and later, which drawings from R2007 on carry) keep the record layout of ACIS 7.0:
// R2004 and earlier get them under the header of ACIS 7.0, which those versions' readers know.
// A text that does not parse is written as it stands. Empty when the entity holds no body.
std::string SatTextFor(const ModelerEntity& me, Version v) {
    SatFile file;
    std::string error;
    // The text form has precedence, and the binary form is parsed only when there is no text. If
    // that is missing or does not parse, the empty result makes modeler() write no lines of its
    // own, and only the groups kept from the file remain.
    if (me.satData.empty()) {
        if (me.sabData.empty() ||
            !SatParseBinary(reinterpret_cast<const char*>(me.sabData.data()), me.sabData.size(), file, error))
            return {};
    } else if (v >= Version::R2007 || !SatParseText(me.satData.data(), me.satData.size(), file, error) ||
               !file.header.asmVersion) {
        // The stored text goes out unchanged when the version takes it as it is, when it does not
        // parse or when it has no ShapeManager header. For R2007 the first test already decides,
        // so the text is not even parsed.
        return me.satData;
    }
    // Reached with a parsed file: a binary body for any version, or a ShapeManager text for an
    // older one. Only the header is rewritten here; the records stay as they were parsed. A binary
    // body bound for R2007 keeps its own header.
    if (v < Version::R2007 && file.header.asmVersion) {
        file.header.asmVersion = 0;
        file.header.version = SatLayoutVersion(file.header.version);
        file.header.acisVersion = "ACIS 7.0 NT";
    }
    return SatWriteText(file);
}

// The multiline style of a name in the drawing's ACAD_MLINESTYLE (letter case aside); null when
// none has it.
const MlineStyle* MlineStyleNamed(const Database& db, const std::string& name) {
    const Handle styles = db.namedObject("ACAD_MLINESTYLE");
    const auto* d = styles ? db.tryOpen<Dictionary>(styles) : nullptr;
    if (!d)
        return nullptr;
    // The comparison uses the name held in the style itself, not the key of its dictionary entry.
    // Entries that do not open as a multiline style are passed over, and the first match wins.
    for (const Dictionary::Entry& entry : d->entries())
        if (const auto* s = db.tryOpen<MlineStyle>(entry.value); s && equalsNoCase(s->name, name))
            return s;
    return nullptr;
}

}  // namespace

// ---- heavy polylines ---------------------------------------------------------------------------

void Writer::heavyPolyline(const Entity& style, Handle handle, Handle owner, bool is3d, int16_t flags,
                           double elevation, double constantWidth, const std::vector<HeavyVertex>& vertices) {
    // The style entity lends its layer and other common properties to the POLYLINE, to each VERTEX
    // and to the SEQEND, while the handle and the owner are given apart. That lets a temporary
    // entity without a handle stand in as the style when an ellipse or a spline is written as a
    // polyline.
    head(style, "POLYLINE", handle, owner);
    entityCommon(style);
    marker(is3d ? "AcDb3dPolyline" : "AcDb2dPolyline");
    // Announces that VERTEX records follow, up to the SEQEND. A reader that trusts this flag would
    // otherwise take the polyline as complete here.
    out.integer(66, 1);
    // Only the z of this point means anything: it is the elevation of a 2D polyline. A 3D polyline
    // carries its heights in the vertices and writes zero.
    out.point(10, {0, 0, is3d ? 0.0 : elevation});
    // Bit 8 marks a 3D polyline. It has to agree with the 32 written in each vertex below and with
    // the subclass markers. A closed 3D curve, passed in with flag 1, therefore gets 9.
    out.integer(70, is3d ? (flags | 8) : flags);
    if (constantWidth != 0.0) {
        out.real(40, constantWidth);
        out.real(41, constantWidth);
    }
    if (!is3d)
        thicknessAndExtrusion(style);
    // The vertices exist only in the output, not as database objects, so each takes a fresh handle
    // and names the polyline as its owner. Widths and bulges of zero are the format's defaults and
    // are left out.
    for (const HeavyVertex& v : vertices) {
        out.str(0, "VERTEX");
        if (handles()) {
            out.handle(5, newHandle());
            out.handle(330, handle);
        }
        entityCommon(style);
        marker("AcDbVertex");
        marker(is3d ? "AcDb3dPolylineVertex" : "AcDb2dVertex");
        out.point(10, v.position);
        if (v.startWidth != 0.0)
            out.real(40, v.startWidth);
        if (v.endWidth != 0.0)
            out.real(41, v.endWidth);
        if (v.bulge != 0.0)
            out.real(42, v.bulge);
        out.integer(70, is3d ? 32 : 0);
    }
    // SEQEND closes the vertex list and has to come even when the list is empty, because group 66
    // has promised it.
    out.str(0, "SEQEND");
    if (handles()) {
        out.handle(5, newHandle());
        out.handle(330, handle);
    }
    entityCommon(style);
}

// ---- the entities -----------------------------------------------------------------------------

namespace {

// R12 lacks these kinds; they are left out of its files.
bool R12Lacks(const Entity& e) {
    // Kinds that R12 lacks but that can be converted (ellipses, splines, lightweight polylines,
    // multi-line texts) must not stand in this list, since entity() tests it before it reaches
    // their branches. A wipeout is covered by the raster image it derives from.
    return e.isKindOf<Ray>() || e.isKindOf<Xline>() || e.isKindOf<ModelerEntity>() || e.isKindOf<Hatch>() ||
           e.isKindOf<Leader>() || e.isKindOf<Table>() || e.isKindOf<RasterImage>() || e.isKindOf<ProxyEntity>() ||
           e.isKindOf<MLine>() || e.isKindOf<FeatureControlFrame>() || e.isKindOf<Ole2Frame>() ||
           e.isKindOf<ArcAlignedText>() || e.isKindOf<Viewport>() || e.isKindOf<GenericEntity>() ||
           e.isKindOf<ArcDimension>() || e.isKindOf<RadialDimensionLarge>();
}

}  // namespace

// Writes one entity with whatever records depend on it: attributes, vertices and the closing
// SEQEND. What the version cannot hold is filtered first, then the kinds with routines of their
// own are handed on, and the chain below takes the rest. It calls itself for the attributes of an
// insert and for the lines of a multi-line text in R12.
void Writer::entity(const Entity& e, Handle owner) {
    const std::string name = e.dxfName();
    if (r12() && R12Lacks(e)) {
        // The count is kept by record name; an entity without one is counted under its class name,
        // so that the report has no blank entries.
        leaveOut(name.empty() ? e.isA().name : name);
        return;
    }
    if (const auto* me = tryCast<ModelerEntity>(&e)) {
        modeler(*me, owner);
        return;
    }
    if (const auto* ha = tryCast<Hatch>(&e)) {
        hatch(*ha, owner);
        return;
    }
    // Kinds younger than the version: images before R2000, proxies and text along arcs before
    // R2000, arc and jogged dimensions before R2004. A table before R2004 becomes an insert of
    // the block that draws it.
    if ((e.isKindOf<RasterImage>() && !r2000()) || ((e.isKindOf<ProxyEntity>() || e.isKindOf<ArcAlignedText>()) && !r2000()) ||
        ((e.isKindOf<ArcDimension>() || e.isKindOf<RadialDimensionLarge>()) && !r2004())) {
        leaveOut(name.empty() ? e.isA().name : name);
        return;
    }
    if (const auto* tb = tryCast<Table>(&e)) {
        tableEntity(*tb, owner);
        return;
    }
    if (const auto* px = tryCast<ProxyEntity>(&e)) {
        head(e, "ACAD_PROXY_ENTITY", e.handle(), owner);
        entityCommon(e);
        marker("AcDbProxyEntity");
        proxyGroups(*px, &px->graphicsData);
        rawGroups(e);
        xdata(e);
        return;
    }
    const Handle h = e.handle();
    // Opens a record in the order the format asks for: the head with handle and owner, the common
    // entity groups, then the marker of the first subclass. The kind's own groups have to come
    // after that marker.
    auto start = [&](const char* kind, const char* subclass) {
        head(e, kind, h, owner);
        entityCommon(e);
        if (subclass)
            marker(subclass);
    };
    // Closes a record with the groups kept from the source file and then the extended data, which
    // must be last. The skip list names the kept codes that a branch has already written itself;
    // without it they would appear twice in the record.
    auto finish = [&](std::initializer_list<int> skip = {}) {
        rawGroups(e, skip);
        xdata(e);
    };

    if (const auto* l = tryCast<Line>(&e)) {
        start("LINE", "AcDbLine");
        if (e.thickness != 0.0)
            out.real(39, e.thickness);
        out.point(10, l->start);
        out.point(11, l->end);
        extrusion(e.extrusion);
        finish();
    } else if (const auto* p = tryCast<Point>(&e)) {
        start("POINT", "AcDbPoint");
        out.point(10, p->position);
        thicknessAndExtrusion(e);
        if (p->xAxisAngle != 0.0)
            out.angle(50, p->xAxisAngle);
        finish();
    } else if (const auto* c = tryCast<Circle>(&e)) {
        start("CIRCLE", "AcDbCircle");
        if (e.thickness != 0.0)
            out.real(39, e.thickness);
        out.point(10, c->center);
        out.real(40, c->radius);
        extrusion(e.extrusion);
        finish();
    } else if (const auto* a = tryCast<Arc>(&e)) {
        start("ARC", "AcDbCircle");
        if (e.thickness != 0.0)
            out.real(39, e.thickness);
        out.point(10, a->center);
        out.real(40, a->radius);
        extrusion(e.extrusion);
        // An arc is made of two sections: centre and radius belong to the circle's subclass, and
        // the two angles must follow the arc's own marker.
        marker("AcDbArc");
        out.angle(50, a->startAngle);
        out.angle(51, a->endAngle);
        finish();
    } else if (const auto* el = tryCast<Ellipse>(&e)) {
        if (r12()) {
            bool closed = false;
            std::vector<Point3> pts = EllipsePoints(*el, options.chordTolerance, &closed);
            const Vector3 n = el->extrusion.normalized();
            // The sampled points are in world coordinates, while the vertices of a 2D polyline lie
            // in the plane's own system. The two agree when the normal is the Z axis; any other
            // direction, the opposite one included, is written as a 3D polyline.
            const bool flat = n.isEqualTo(kZAxis, 1e-12);
            std::vector<HeavyVertex> vs;
            for (const Point3& q : pts)
                vs.push_back({q});
            // A temporary Line serves only to carry the common properties. Its thickness and
            // extrusion stay at their defaults, so the polyline is not extruded along the
            // ellipse's normal a second time.
            Line style;
            style.layer = e.layer; style.linetype = e.linetype; style.color = e.color; style.paperSpace = e.paperSpace;
            heavyPolyline(style, h, owner, !flat, closed ? 1 : 0, el->center.z, 0.0, vs);
            return;
        }
        start("ELLIPSE", "AcDbEllipse");
        out.point(10, el->center);
        out.point(11, el->majorAxis);
        out.point(210, e.extrusion);
        out.real(40, el->radiusRatio);
        // The parameters go out as plain reals: the format keeps them in radians, unlike the start
        // and end angles of an ARC, which go through out.angle.
        out.real(41, el->startParam);
        out.real(42, el->endParam);
        finish();
    } else if (const auto* s = tryCast<Spline>(&e)) {
        if (r12()) {
            std::vector<Point3> pts = SplinePoints(*s, options.chordTolerance);
            // One point or none makes no polyline. It happens when a spline without usable knots
            // has too few fit or control points; the spline is then counted as left out.
            if (pts.size() < 2) {
                leaveOut("SPLINE");
                return;
            }
            // The spline counts as flat only if all heights are exactly equal; it then becomes a
            // 2D polyline at that elevation. A single deviating point makes it a 3D polyline,
            // which keeps every height.
            bool flat = true;
            for (const Point3& q : pts)
                flat = flat && q.z == pts.front().z;
            std::vector<HeavyVertex> vs;
            for (const Point3& q : pts)
                vs.push_back({q});
            Line style;
            style.layer = e.layer; style.linetype = e.linetype; style.color = e.color; style.paperSpace = e.paperSpace;
            heavyPolyline(style, h, owner, !flat, 0, pts.front().z, 0.0, vs);
            return;
        }
        start("SPLINE", "AcDbSpline");
        // A zero vector stands for a value that is not set, here and for the two tangents below,
        // and its group is left out; it could not be read as a direction anyway.
        if (!(s->normal == Vector3{}))
            out.point(210, s->normal);
        out.integer(70, s->flags);
        out.integer(71, s->degree);
        // The three counts come before the lists they describe, and each is taken from the list
        // itself, so that the numbers of groups 40, 10 and 11 that follow agree with them.
        out.integer(72, static_cast<int64_t>(s->knots.size()));
        out.integer(73, static_cast<int64_t>(s->controlPoints.size()));
        out.integer(74, static_cast<int64_t>(s->fitPoints.size()));
        out.real(42, s->knotTolerance);
        out.real(43, s->controlTolerance);
        if (!s->fitPoints.empty())
            out.real(44, s->fitTolerance);
        if (!(s->startTangent == Vector3{}))
            out.point(12, s->startTangent);
        if (!(s->endTangent == Vector3{}))
            out.point(13, s->endTangent);
        for (double k : s->knots)
            out.real(40, k);
        for (double w : s->weights)
            out.real(41, w);
        for (const Point3& q : s->controlPoints)
            out.point(10, q);
        for (const Point3& q : s->fitPoints)
            out.point(11, q);
        if (e.thickness != 0.0)
            out.real(39, e.thickness);
        finish();
    } else if (const auto* r = tryCast<Ray>(&e)) {
        start("RAY", "AcDbRay");
        out.point(10, r->basePoint);
        out.point(11, r->direction);
        finish();
    } else if (const auto* x = tryCast<Xline>(&e)) {
        start("XLINE", "AcDbXline");
        out.point(10, x->basePoint);
        out.point(11, x->direction);
        finish();
    } else if (const auto* lw = tryCast<LwPolyline>(&e)) {
        // The versions before R14 have no LWPOLYLINE. Each vertex gets the elevation as its z, and
        // only the kClosed and kPlinegen bits of the flags are passed on, so no other bit can
        // change the kind of the POLYLINE. The entity is its own style here, so its thickness and
        // extrusion are written too.
        if (version < Version::R14) {
            std::vector<HeavyVertex> vs;
            for (const LwPolyline::Vertex& v : lw->vertices)
                vs.push_back({{v.point.x, v.point.y, lw->elevation}, v.startWidth, v.endWidth, v.bulge});
            heavyPolyline(e, h, owner, false, static_cast<int16_t>(lw->flags & (LwPolyline::kClosed | LwPolyline::kPlinegen)),
                          lw->elevation, lw->constantWidth, vs);
            rawGroups(e);
            return;
        }
        start("LWPOLYLINE", "AcDbPolyline");
        // The vertex count has to precede the vertices. Each vertex then begins with its group 10,
        // and the groups up to the next 10 belong to it.
        out.integer(90, static_cast<int64_t>(lw->vertices.size()));
        out.integer(70, lw->flags);
        out.real(43, lw->constantWidth);
        if (lw->elevation != 0.0)
            out.real(38, lw->elevation);
        if (e.thickness != 0.0)
            out.real(39, e.thickness);
        // Widths are written for all vertices or for none; if they are written, a vertex of zero
        // width has its zeros spelled out.
        const bool widths = lw->hasWidths();
        for (const LwPolyline::Vertex& v : lw->vertices) {
            out.point2(10, v.point);
            if (widths) {
                out.real(40, v.startWidth);
                out.real(41, v.endWidth);
            }
            if (v.bulge != 0.0)
                out.real(42, v.bulge);
            if (v.id != 0)
                out.integer(91, v.id);
        }
        extrusion(e.extrusion);
        finish();
    } else if (const auto* sd = tryCast<Solid2d>(&e)) {
        // SOLID and TRACE share the subclass AcDbTrace and differ only in the record name. Their
        // corners go to groups 10 to 13, so the corner with index 2 is written as group 12.
        start("SOLID", "AcDbTrace");
        for (int i = 0; i < 4; ++i)
            out.point(10 + i, sd->corners[static_cast<size_t>(i)]);
        thicknessAndExtrusion(e);
        finish();
    } else if (const auto* t = tryCast<Trace>(&e)) {
        start("TRACE", "AcDbTrace");
        for (int i = 0; i < 4; ++i)
            out.point(10 + i, t->corners[static_cast<size_t>(i)]);
        thicknessAndExtrusion(e);
        finish();
    } else if (const auto* f = tryCast<Face>(&e)) {
        start("3DFACE", "AcDbFace");
        for (int i = 0; i < 4; ++i)
            out.point(10 + i, f->corners[static_cast<size_t>(i)]);
        if (f->invisibleEdges)
            out.integer(70, f->invisibleEdges);
        finish();
    } else if (const auto* tx = tryCast<Text>(&e)) {
        // TEXT, ATTRIB and ATTDEF share the text groups.
        const auto* attrib = tryCast<Attribute>(&e);
        const auto* attdef = tryCast<AttributeDefinition>(&e);
        // All three kinds begin with the AcDbText section and part only after the extrusion, where
        // an attribute or a definition adds its own subclass. Values equal to the format's
        // defaults (rotation 0, width factor 1) are left out.
        start(attrib ? "ATTRIB" : attdef ? "ATTDEF" : "TEXT", "AcDbText");
        if (e.thickness != 0.0)
            out.real(39, e.thickness);
        out.point(10, tx->position);
        out.real(40, tx->height);
        out.str(1, tx->textString);
        if (tx->rotation != 0.0)
            out.angle(50, tx->rotation);
        if (tx->widthFactor != 1.0)
            out.real(41, tx->widthFactor);
        if (tx->oblique != 0.0)
            out.angle(51, tx->oblique);
        if (tx->style)
            out.str(7, db.recordName(tx->style));
        if (tx->generationFlags)
            out.integer(71, tx->generationFlags);
        if (tx->horizontalMode)
            out.integer(72, tx->horizontalMode);
        // The alignment point matters only for a text that is not plain left and baseline; then
        // it, and not the position, anchors the text. One mode differing from zero is enough to
        // need it.
        if (tx->horizontalMode || tx->verticalMode)
            out.point(11, tx->alignmentPoint);
        extrusion(e.extrusion);
        if (attrib) {
            marker("AcDbAttribute");
            out.str(2, attrib->tag);
            out.integer(70, attrib->flags);
            if (attrib->fieldLength)
                out.integer(73, attrib->fieldLength);
            // In attributes and attribute definitions group 73 is the field length, so the
            // vertical mode moves to 74. A plain TEXT has it in 73.
            if (tx->verticalMode)
                out.integer(74, tx->verticalMode);
            if (attrib->lockPosition && r2000())
                out.integer(280, 1);
        } else if (attdef) {
            marker("AcDbAttributeDefinition");
            out.str(3, attdef->prompt);
            out.str(2, attdef->tag);
            out.integer(70, attdef->flags);
            if (attdef->fieldLength)
                out.integer(73, attdef->fieldLength);
            if (tx->verticalMode)
                out.integer(74, tx->verticalMode);
            if (attdef->lockPosition && r2000())
                out.integer(280, 1);
        } else {
            // A TEXT repeats its marker: the vertical mode belongs to a second AcDbText section
            // and not to the first.
            marker("AcDbText");
            if (tx->verticalMode)
                out.integer(73, tx->verticalMode);
        }
        // An attribute's kept 280 is the record version of R2010 on, which the versions written
        // here do not have.
        if (attrib || attdef)
            finish({280});
        else
            finish();
    } else if (const auto* m = tryCast<MText>(&e)) {
        if (r12()) {
            // One TEXT per line, the lines spaced as the multi-line text spaces them.
            const std::vector<std::string> lines = MTextLines(m->contents);
            // The lines run along xdir and are stacked along ydir, the normal crossed with xdir. A
            // text whose direction has no length runs along the X axis, as normalizing a zero
            // vector would give no direction.
            const Vector3 xdir = m->direction.length() > 0 ? m->direction.normalized() : kXAxis;
            const Vector3 ydir = e.extrusion.normalized().cross(xdir);
            const double pitch = m->textHeight * 5.0 / 3.0 * m->lineSpacingFactor;
            const int a = std::clamp<int>(m->attachment, 1, 9);
            // The attachment counts the nine points row by row from the top left. Number 5 gives
            // column (5 - 1) % 3 = 1, centred, and vertical mode 3 - (5 - 1) / 3 = 2, middle;
            // number 7 gives 0 and 1, bottom left. The clamp holds a stray value within the nine.
            const int16_t hmode = static_cast<int16_t>((a - 1) % 3);
            const int16_t vmode = static_cast<int16_t>(3 - (a - 1) / 3);
            const double shift = vmode == 3 ? 0.0 : vmode == 2 ? 0.5 : 1.0;  // the block of lines
            // The distance from the first to the last line. For height 3, factor 1 and three lines
            // the pitch is 5 and the total 10. A middle attachment shifts by half, so the lines
            // lie at +5, 0 and -5 from the location; a top one gives 0, -5 and -10, a bottom one
            // 10, 5 and 0.
            const double total = pitch * static_cast<double>(lines.size() - 1);
            for (size_t i = 0; i < lines.size(); ++i) {
                Text t;
                t.layer = e.layer; t.linetype = e.linetype; t.color = e.color; t.paperSpace = e.paperSpace;
                t.extrusion = e.extrusion;
                const Point3 at = m->location + ydir * (total * shift - pitch * static_cast<double>(i));
                // A multi-line text has its location in world coordinates, a TEXT in the system of
                // its extrusion. Position and rotation therefore both have to be converted, or a
                // text with a tilted normal would land elsewhere.
                const Point3 ocs = wcsToOcs(e.extrusion, at);
                t.position = ocs;
                t.alignmentPoint = ocs;
                t.height = m->textHeight;
                t.textString = lines[i];
                t.rotation = std::atan2(Ocs(e.extrusion).toOcs(xdir).y, Ocs(e.extrusion).toOcs(xdir).x);
                t.style = m->style;
                t.horizontalMode = hmode;
                t.verticalMode = vmode;
                entity(t, owner);
            }
            return;
        }
        start("MTEXT", "AcDbMText");
        out.point(10, m->location);
        out.real(40, m->textHeight);
        out.real(41, m->referenceWidth);
        out.integer(71, m->attachment);
        out.integer(72, m->drawingDirection);
        // The text in pieces of 250 bytes, never inside a character or a caret pair.
        const std::string bytes = out.encode(m->contents);
        size_t at = 0;
        // Full pieces go to group 3 and the remainder to group 1 after the loop: 600 bytes give
        // 250 and 250 in group 3 and 100 in group 1. A text of exactly 250 bytes needs no group 3.
        while (bytes.size() - at > 250) {
            size_t n = 250;
            // If the byte after the cut continues a UTF-8 character (bits 10xxxxxx), the cut moves
            // back until it stands before the character's first byte.
            while (n > 1 && (static_cast<unsigned char>(bytes[at + n]) & 0xC0) == 0x80)
                --n;
            // A caret and the character after it stand for one control character. If the piece
            // would end in a caret, the caret moves to the next piece, where its partner follows
            // it.
            if (bytes[at + n - 1] == '^')
                --n;
            out.encoded(3, std::string_view(bytes).substr(at, n));
            at += n;
        }
        out.encoded(1, std::string_view(bytes).substr(at));
        if (m->style)
            out.str(7, db.recordName(m->style));
        extrusion(e.extrusion);
        out.point(11, m->direction);
        if (m->actualWidth != 0.0)
            out.real(42, m->actualWidth);
        if (m->actualHeight != 0.0)
            out.real(43, m->actualHeight);
        out.integer(73, m->lineSpacingStyle);
        out.real(44, m->lineSpacingFactor);
        if (r2004() && m->backgroundFlags != 0) {
            out.integer(90, m->backgroundFlags);
            // A true colour goes into group 421, and 63 then carries only 0; otherwise the index
            // in 63 is the whole colour.
            out.integer(63, m->backgroundColor.isTrueColor() ? 0 : m->backgroundColor.index());
            if (m->backgroundColor.isTrueColor())
                out.integer(421, m->backgroundColor.trueColorValue());
            out.real(45, m->backgroundScale);
            out.integer(441, m->backgroundTransparency);
        }
        finish();
    } else if (const auto* ins = tryCast<BlockReference>(&e)) {
        const auto* grid = tryCast<MInsertBlock>(&e);
        const bool isGrid = grid && (grid->columns > 1 || grid->rows > 1);
        std::vector<const Attribute*> attributes;
        for (const Entity& a : db.attributes(*ins))
            if (const auto* at = tryCast<Attribute>(&a))
                attributes.push_back(at);
        start("INSERT", isGrid ? "AcDbMInsertBlock" : "AcDbBlockReference");
        // The flag says that ATTRIB records follow. It is written only if attributes were found,
        // and the same condition governs the SEQEND below; the two must agree.
        if (!attributes.empty())
            out.integer(66, 1);
        // An insert whose block was not resolved still has the name from its file among the kept
        // groups, and that name is written in its stead. Since group 2 is written here in every
        // case, finish() has to skip the kept one.
        const GroupValue* rawName = rawGroup(e, 2);
        out.str(2, ins->block ? blockName(ins->block) : rawName ? rawName->asString() : std::string());
        out.point(10, ins->position);
        if (ins->scale.x != 1.0)
            out.real(41, ins->scale.x);
        if (ins->scale.y != 1.0)
            out.real(42, ins->scale.y);
        if (ins->scale.z != 1.0)
            out.real(43, ins->scale.z);
        if (ins->rotation != 0.0)
            out.angle(50, ins->rotation);
        if (grid) {
            out.integer(70, grid->columns);
            out.integer(71, grid->rows);
            if (grid->columnSpacing != 0.0)
                out.real(44, grid->columnSpacing);
            if (grid->rowSpacing != 0.0)
                out.real(45, grid->rowSpacing);
        }
        thicknessAndExtrusion(e);
        finish({2});
        // The attributes are records of their own, so the INSERT must be complete, extended data
        // included, before the first of them begins. They name the insert as their owner. A stored
        // SEQEND keeps its handle; without one a new record is made up.
        if (!attributes.empty()) {
            for (const Attribute* at : attributes)
                entity(*at, h);
            const Entity* end = ins->seqEnd ? db.tryOpen<Entity>(ins->seqEnd) : nullptr;
            if (end) {
                head(*end, "SEQEND", end->handle(), h);
                entityCommon(*end);
            } else {
                out.str(0, "SEQEND");
                if (handles()) {
                    out.handle(5, newHandle());
                    out.handle(330, h);
                }
                entityCommon(e);
            }
        }
    } else if (const auto* d = tryCast<Dimension>(&e)) {
        // Group 10 belongs to the part common to all dimensions but means something else in each
        // kind, so this first chain picks the type number and that point. The second chain, after
        // the common groups, writes each kind's own section; a new kind needs a branch in both.
        int type = 0;
        Point3 p10;
        if (const auto* x1 = tryCast<RotatedDimension>(&e)) {
            type = 0;
            p10 = x1->dimLinePoint;
        } else if (const auto* x2 = tryCast<AlignedDimension>(&e)) {
            type = 1;
            p10 = x2->dimLinePoint;
        } else if (const auto* x3 = tryCast<TwoLineAngularDimension>(&e)) {
            type = 2;
            // The second line of this angular dimension runs from group 15 to group 10, so its end
            // goes into the common part, and the arc point moves to group 16.
            p10 = x3->xLine2End;
        } else if (const auto* x4 = tryCast<DiametricDimension>(&e)) {
            type = 3;
            p10 = x4->farChordPoint;
        } else if (const auto* x5 = tryCast<RadialDimension>(&e)) {
            type = 4;
            p10 = x5->center;
        } else if (const auto* x6 = tryCast<ThreePointAngularDimension>(&e)) {
            type = 5;
            p10 = x6->arcPoint;
        } else if (const auto* x7 = tryCast<OrdinateDimension>(&e)) {
            // Bit 64 tells that the ordinate is measured along X: such a dimension has type 6 + 64
            // = 70, one along Y just 6.
            type = 6 | (x7->usingXAxis ? 64 : 0);
            p10 = x7->origin;
        } else if (const auto* x8 = tryCast<ArcDimension>(&e)) {
            type = 5;  // an arc length is measured as an angle of three points is
            p10 = x8->arcPoint;
        } else if (const auto* x9 = tryCast<RadialDimensionLarge>(&e)) {
            type = 4;
            p10 = x9->center;
        }
        start(e.isKindOf<ArcDimension>() ? "ARC_DIMENSION"
              : e.isKindOf<RadialDimensionLarge>() ? "LARGE_RADIAL_DIMENSION"
                                                   : "DIMENSION",
              "AcDbDimension");
        const GroupValue* rawName = rawGroup(e, 2);
        out.str(2, d->block ? blockName(d->block) : rawName ? rawName->asString() : std::string());
        out.point(10, p10);
        out.point(11, d->textPosition);
        if (!(d->clonePoint == Point3{}))
            out.point(12, d->clonePoint);
        const GroupValue* raw70 = rawGroup(e, 70);
        // A kept type value goes out unchanged, with all its bits. Otherwise it is put together: a
        // rotated dimension with moved text in a version with handles gets 0 + 128 + 32 = 160,
        // where 128 marks the user's text position and 32 a block used by this dimension alone.
        out.integer(70, raw70 ? raw70->asInt() : type | (d->userTextPosition ? 128 : 0) | (handles() ? 32 : 0));
        if (!d->textOverride.empty())
            out.str(1, d->textOverride);
        if (handles()) {
            out.integer(71, d->attachment);
            out.integer(72, d->lineSpacingStyle);
            out.real(41, d->lineSpacingFactor);
            out.real(42, d->measurement);
        }
        if (d->textRotation != 0.0)
            out.angle(53, d->textRotation);
        if (d->horizontalDirection != 0.0)
            out.angle(51, d->horizontalDirection);
        extrusion(e.extrusion);
        out.str(3, recordName(d->dimStyle, "Standard"));
        if (const auto* x1 = tryCast<RotatedDimension>(&e)) {
            // A rotated dimension contains the section of an aligned one and ends with its own
            // marker, which has no groups after it; the angle in group 50 stands before that
            // marker.
            marker("AcDbAlignedDimension");
            out.point(13, x1->xLine1Point);
            out.point(14, x1->xLine2Point);
            if (x1->rotation != 0.0)
                out.angle(50, x1->rotation);
            if (x1->oblique != 0.0)
                out.angle(52, x1->oblique);
            marker("AcDbRotatedDimension");
        } else if (const auto* x2 = tryCast<AlignedDimension>(&e)) {
            marker("AcDbAlignedDimension");
            out.point(13, x2->xLine1Point);
            out.point(14, x2->xLine2Point);
            if (x2->oblique != 0.0)
                out.angle(52, x2->oblique);
        } else if (const auto* x3 = tryCast<TwoLineAngularDimension>(&e)) {
            marker("AcDb2LineAngularDimension");
            out.point(13, x3->xLine1Start);
            out.point(14, x3->xLine1End);
            out.point(15, x3->xLine2Start);
            out.point(16, x3->arcPoint);
        } else if (const auto* x4 = tryCast<DiametricDimension>(&e)) {
            marker("AcDbDiametricDimension");
            out.point(15, x4->chordPoint);
            out.real(40, x4->leaderLength);
        } else if (const auto* x5 = tryCast<RadialDimension>(&e)) {
            marker("AcDbRadialDimension");
            out.point(15, x5->chordPoint);
            out.real(40, x5->leaderLength);
        } else if (const auto* x6 = tryCast<ThreePointAngularDimension>(&e)) {
            marker("AcDb3PointAngularDimension");
            out.point(13, x6->xLine1Point);
            out.point(14, x6->xLine2Point);
            out.point(15, x6->centerPoint);
        } else if (const auto* x7 = tryCast<OrdinateDimension>(&e)) {
            marker("AcDbOrdinateDimension");
            out.point(13, x7->definingPoint);
            out.point(14, x7->leaderEndPoint);
        } else if (const auto* x8 = tryCast<ArcDimension>(&e)) {
            marker("AcDbArcDimension");
            out.point(13, x8->xLine1Point);
            out.point(14, x8->xLine2Point);
            out.point(15, x8->centerPoint);
            out.real(40, x8->arcStartParam);
            out.real(41, x8->arcEndParam);
            out.integer(70, x8->isPartial ? 1 : 0);
            out.integer(71, x8->hasLeader ? 1 : 0);
            out.point(16, x8->leader1Point);
            out.point(17, x8->leader2Point);
        } else if (const auto* x9 = tryCast<RadialDimensionLarge>(&e)) {
            marker("AcDbRadialDimensionLarge");
            out.point(13, x9->overrideCenter);
            out.point(14, x9->jogPoint);
            out.point(15, x9->chordPoint);
            out.real(40, x9->jogAngle);
        }
        // Groups 2 and 70 were written above, where kept values were already taken into account,
        // so the kept copies must not follow again.
        finish({2, 70});
    } else if (tryCast<Polyline2d>(&e) || tryCast<Polyline3d>(&e) || tryCast<PolygonMesh>(&e) ||
               tryCast<PolyFaceMesh>(&e)) {
        const auto* owner2d = tryCast<Polyline2d>(&e);
        const auto* owner3d = tryCast<Polyline3d>(&e);
        const auto* mesh = tryCast<PolygonMesh>(&e);
        const auto* face = tryCast<PolyFaceMesh>(&e);
        // Four kinds share the record name POLYLINE. Apart from the marker, the bits of group 70
        // tell them apart: 8 for a 3D polyline, 16 for a polygon mesh, 64 for a polyface mesh and
        // none of these for a 2D one. Setting them here keeps the record right even if the stored
        // flags lack the bit.
        start("POLYLINE", owner2d ? "AcDb2dPolyline" : owner3d ? "AcDb3dPolyline" : mesh ? "AcDbPolygonMesh"
                                                                                     : "AcDbPolyFaceMesh");
        out.integer(66, 1);
        out.point(10, {0, 0, owner2d ? owner2d->elevation : 0.0});
        if (owner2d) {
            out.integer(70, owner2d->flags);
            if (owner2d->startWidth != 0.0)
                out.real(40, owner2d->startWidth);
            if (owner2d->endWidth != 0.0)
                out.real(41, owner2d->endWidth);
            if (owner2d->curveType)
                out.integer(75, owner2d->curveType);
            thicknessAndExtrusion(e);
        } else if (owner3d) {
            out.integer(70, owner3d->flags | 8);
            if (owner3d->curveType)
                out.integer(75, owner3d->curveType);
        } else if (mesh) {
            out.integer(70, mesh->flags | 16);
            out.integer(71, mesh->mSize);
            out.integer(72, mesh->nSize);
            if (mesh->mDensity)
                out.integer(73, mesh->mDensity);
            if (mesh->nDensity)
                out.integer(74, mesh->nDensity);
            if (mesh->surfaceType)
                out.integer(75, mesh->surfaceType);
        } else {
            out.integer(70, 64);
            out.integer(71, face->numVertices);
            out.integer(72, face->numFaces);
        }
        finish();
        // Unlike the vertices of heavyPolyline, these are database objects: each keeps its handle,
        // its own properties, its kept groups and its extended data.
        for (const Entity& ve : db.vertices(e)) {
            const auto& v = cast<Vertex>(ve);
            head(v, "VERTEX", v.handle(), h);
            entityCommon(v);
            const auto* fr = tryCast<FaceRecord>(&v);
            marker("AcDbVertex");
            int16_t flags = v.flags;
            if (const auto* v2 = tryCast<Vertex2d>(&v)) {
                marker("AcDb2dVertex");
                out.point(10, v.position);
                if (v2->startWidth != 0.0)
                    out.real(40, v2->startWidth);
                if (v2->endWidth != 0.0)
                    out.real(41, v2->endWidth);
                if (v2->bulge != 0.0)
                    out.real(42, v2->bulge);
                out.integer(70, flags);
                if (v2->tangentDirection != 0.0)
                    out.angle(50, v2->tangentDirection);
                if (v2->id != 0 && r2000())
                    out.integer(91, v2->id);
            } else if (fr) {
                marker("AcDbFaceRecord");
                out.point(10, v.position);
                // A face record is told by bit 128 without bit 64; a position vertex of the same
                // mesh has both (192). Readers sort the two kinds of VERTEX by these bits.
                out.integer(70, flags | 128);
                // The first three corners are written even when zero, the fourth only if it is
                // set, so a triangle ends with group 73.
                for (int i = 0; i < 4; ++i)
                    if (fr->vertexIndices[static_cast<size_t>(i)] || i < 3)
                        out.integer(71 + i, fr->vertexIndices[static_cast<size_t>(i)]);
            } else {
                const bool meshVertex = v.isKindOf<PolygonMeshVertex>();
                const bool faceVertex = v.isKindOf<PolyFaceMeshVertex>();
                marker(meshVertex ? "AcDbPolygonMeshVertex" : faceVertex ? "AcDbPolyFaceMeshVertex" : "AcDb3dPolylineVertex");
                out.point(10, v.position);
                out.integer(70, flags | (meshVertex ? 64 : faceVertex ? 192 : 32));
            }
            rawGroups(v);
            xdata(v);
        }
        // The four classes share the base that holds the end record, but a conditional expression
        // needs one common type, hence the casts. The last branch relies on the condition of this
        // block: what is none of the first three is a polyface mesh.
        const VertexOwner* vo = owner2d ? static_cast<const VertexOwner*>(owner2d)
                                : owner3d ? static_cast<const VertexOwner*>(owner3d)
                                : mesh    ? static_cast<const VertexOwner*>(mesh)
                                          : static_cast<const VertexOwner*>(face);
        const Entity* end = vo->seqEnd ? db.tryOpen<Entity>(vo->seqEnd) : nullptr;
        if (end) {
            head(*end, "SEQEND", end->handle(), h);
            entityCommon(*end);
            rawGroups(*end);
            xdata(*end);
        } else {
            out.str(0, "SEQEND");
            if (handles()) {
                out.handle(5, newHandle());
                out.handle(330, h);
            }
            entityCommon(e);
        }
    } else if (const auto* ml = tryCast<MLine>(&e)) {
        start("MLINE", "AcDbMline");
        // A multiline whose file named its style only by name (or not at all) gets the style of
        // that name, else the drawing's "Standard".
        const MlineStyle* style = ml->style ? db.tryOpen<MlineStyle>(ml->style) : nullptr;
        if (!style) {
            const GroupValue* named = rawGroup(e, 2);
            style = MlineStyleNamed(db, named && named->holdsText() ? named->asString() : "Standard");
            if (!style)
                style = MlineStyleNamed(db, "Standard");
        }
        // The name is written in any case, the handle only for a style that was found, so the
        // record never points to a missing object.
        out.str(2, style ? style->name : "Standard");
        if (style)
            out.handle(340, style->handle());
        out.real(40, ml->scale);
        out.integer(70, ml->justification);
        out.integer(71, ml->flags);
        out.integer(72, static_cast<int64_t>(ml->segments.size()));
        out.integer(73, ml->styleElementCount);
        out.point(10, ml->startPoint);
        out.point(210, e.extrusion);
        for (const MLine::Segment& seg : ml->segments) {
            out.point(11, seg.position);
            out.point(12, seg.direction);
            out.point(13, seg.miter);
            // For each element of the style the format expects a parameter count with its values,
            // then a fill count with its values. A segment with fewer fill lists than parameter
            // lists gets a count of 0 for the missing ones; leaving out the group would shift
            // everything that follows.
            for (size_t i = 0; i < seg.elementParams.size(); ++i) {
                out.integer(74, static_cast<int64_t>(seg.elementParams[i].size()));
                for (double p : seg.elementParams[i])
                    out.real(41, p);
                const std::vector<double> none;
                const std::vector<double>& fill = i < seg.fillParams.size() ? seg.fillParams[i] : none;
                out.integer(75, static_cast<int64_t>(fill.size()));
                for (double p : fill)
                    out.real(42, p);
            }
        }
        finish({2});
    } else if (const auto* im = tryCast<RasterImage>(&e)) {
        const bool wipeout = e.isKindOf<Wipeout>();
        start(wipeout ? "WIPEOUT" : "IMAGE", wipeout ? "AcDbWipeout" : "AcDbRasterImage");
        out.integer(90, im->classVersion);
        out.point(10, im->insertionPoint);
        out.point(11, im->uVector);
        out.point(12, im->vVector);
        out.point2(13, im->imageSize);
        // A reference to an object that is no longer in the database is left out, here and for the
        // reactor below, so that the file holds no handle without a target.
        if (im->imageDef && db.getObject(im->imageDef))
            out.handle(340, im->imageDef);
        out.integer(70, im->displayProperties);
        out.integer(280, im->clipping ? 1 : 0);
        out.integer(281, im->brightness);
        out.integer(282, im->contrast);
        out.integer(283, im->fade);
        if (im->imageDefReactor && db.getObject(im->imageDefReactor))
            out.handle(360, im->imageDefReactor);
        out.integer(71, im->clipBoundaryType);
        // The number of boundary points precedes them and is taken from the list, so the two
        // cannot disagree.
        out.integer(91, static_cast<int64_t>(im->clipBoundary.size()));
        for (const Point2& q : im->clipBoundary)
            out.point2(14, q);
        finish();
    } else if (const auto* ole = tryCast<Ole2Frame>(&e)) {
        start("OLE2FRAME", "AcDbOle2Frame");
        out.integer(70, ole->version);
        out.str(3, "Object");
        out.point(10, ole->upperLeft);
        out.point(11, ole->lowerRight);
        out.integer(71, ole->oleType);
        out.integer(72, ole->tileMode);
        // The length in bytes comes before the data. Groups 3, 90 and 1 are written by this
        // branch, the last as the closing "OLE" mark, so finish() skips the kept ones.
        out.integer(90, static_cast<int64_t>(ole->data.size()));
        if (!ole->data.empty())
            out.group(GroupValue::binary(310, ole->data));
        out.str(1, "OLE");
        finish({3, 90, 1});
    } else if (const auto* sh = tryCast<Shape>(&e)) {
        start("SHAPE", "AcDbShape");
        if (e.thickness != 0.0)
            out.real(39, e.thickness);
        out.point(10, sh->position);
        out.real(40, sh->size);
        out.str(2, sh->name);
        if (sh->rotation != 0.0)
            out.angle(50, sh->rotation);
        if (sh->widthFactor != 1.0)
            out.real(41, sh->widthFactor);
        if (sh->oblique != 0.0)
            out.angle(51, sh->oblique);
        extrusion(e.extrusion);
        finish();
    } else if (const auto* ld = tryCast<Leader>(&e)) {
        start("LEADER", "AcDbLeader");
        out.str(3, recordName(ld->dimStyle, "Standard"));
        out.integer(71, ld->hasArrowhead ? 1 : 0);
        out.integer(72, ld->pathType);
        out.integer(73, ld->annotationType);
        out.integer(74, ld->hooklineDirection);
        out.integer(75, ld->hasHookline ? 1 : 0);
        out.real(40, ld->textHeight);
        out.real(41, ld->textWidth);
        // The vertex count must be written before the points in group 10, and comes from the same
        // list.
        out.integer(76, static_cast<int64_t>(ld->vertices.size()));
        for (const Point3& q : ld->vertices)
            out.point(10, q);
        if (ld->annotation && db.getObject(ld->annotation))
            out.handle(340, ld->annotation);
        out.point(210, e.extrusion);
        out.point(211, ld->horizontalDirection);
        out.point(212, ld->blockOffset);
        out.point(213, ld->annotationOffset);
        finish();
    } else if (const auto* fcf = tryCast<FeatureControlFrame>(&e)) {
        start("TOLERANCE", "AcDbFcf");
        out.str(3, recordName(fcf->dimStyle, "Standard"));
        out.point(10, fcf->location);
        out.str(1, fcf->text);
        extrusion(e.extrusion);
        out.point(11, fcf->direction);
        finish();
    } else if (const auto* vp = tryCast<Viewport>(&e)) {
        start("VIEWPORT", "AcDbViewport");
        out.point(10, vp->centerPoint);
        out.real(40, vp->width);
        out.real(41, vp->height);
        out.integer(68, vp->status);
        out.integer(69, vp->number);
        out.point2(12, vp->viewCenter);
        out.point2(13, vp->snapBase);
        out.point2(14, vp->snapSpacing);
        out.point2(15, vp->gridSpacing);
        out.point(16, vp->viewDirection);
        out.point(17, vp->viewTarget);
        out.real(42, vp->lensLength);
        out.real(43, vp->frontClip);
        out.real(44, vp->backClip);
        out.real(45, vp->viewHeight);
        out.angle(50, vp->snapAngle);
        out.angle(51, vp->twistAngle);
        out.integer(72, vp->circleSides);
        // Layers that no longer exist are passed over; each remaining one gets a group 341 of its
        // own.
        for (Handle fl : vp->frozenLayers)
            if (db.getObject(fl))
                out.handle(341, fl);
        out.integer(90, vp->statusFlags);
        if (vp->clipBoundary && db.getObject(vp->clipBoundary))
            out.handle(340, vp->clipBoundary);
        out.str(1, vp->plotStyleSheet);
        out.integer(281, vp->renderMode);
        finish();
    } else if (const auto* at = tryCast<ArcAlignedText>(&e)) {
        start("ARCALIGNEDTEXT", "AcDbArcAlignedText");
        out.str(1, at->textString);
        out.str(2, at->fontName);
        out.str(3, at->bigFontName);
        out.str(7, recordName(at->style, "Standard"));
        out.point(10, at->center);
        out.real(40, at->radius);
        out.real(41, at->widthFactor);
        out.real(42, at->textHeight);
        out.real(43, at->charSpacing);
        out.real(44, at->offsetFromArc);
        out.real(45, at->rightOffset);
        out.real(46, at->leftOffset);
        out.angle(50, at->startAngle);
        out.angle(51, at->endAngle);
        out.integer(70, at->reversed ? 1 : 0);
        out.integer(71, at->direction);
        out.integer(72, at->alignment);
        out.integer(73, at->textPosition);
        out.integer(74, at->bold ? 1 : 0);
        out.integer(75, at->italic ? 1 : 0);
        out.integer(76, at->underline ? 1 : 0);
        out.integer(77, at->charSet);
        out.integer(78, at->pitchAndFamily);
        out.integer(79, at->isShxFont ? 1 : 0);
        extrusion(e.extrusion);
        // The arc is referred to by group 330, the code that names an owner near the head of a
        // record. Here it stands after the subclass marker and so belongs to the text's own data.
        if (at->arc && db.getObject(at->arc))
            out.handle(330, at->arc);
        finish();
    } else if (e.isKindOf<GenericEntity>() || e.isKindOf<BlockBegin>() || e.isKindOf<BlockEnd>() ||
               e.isKindOf<SequenceEnd>() || e.isKindOf<Vertex>()) {
        // A kind the database does not model: its groups as they came, the common entity groups
        // after its AcDbEntity marker.
        head(e, name, h, owner);
        const Groups& raw = e.rawGroups;
        // The kept groups are divided at their AcDbEntity marker. For the groups a, marker, b, c
        // the split is 1: a goes out first, then the common groups with a fresh marker, then b and
        // c. The kept marker is dropped, as it would otherwise appear twice.
        size_t split = raw.size();
        for (size_t i = 0; i < raw.size(); ++i)
            if (raw[i].code() == 100 && raw[i].holdsText() && raw[i].asString() == "AcDbEntity") {
                split = i;
                break;
            }
        // With no marker among the kept groups there is nothing to divide: the common groups come
        // first and all kept groups after them.
        if (split == raw.size()) {
            entityCommon(e);
            for (const GroupValue& g : raw)
                out.group(g);
        } else {
            for (size_t i = 0; i < split; ++i)
                out.group(raw[i]);
            entityCommon(e);  // writes the AcDbEntity marker
            for (size_t i = split + 1; i < raw.size(); ++i)
                out.group(raw[i]);
        }
        // The reader takes a thickness and an extrusion wherever they stand: they go last.
        thicknessAndExtrusion(e);
        xdata(e);
    } else {
        leaveOut(name.empty() ? e.isA().name : name);
    }
}

// Up to the extrusion an ACAD_TABLE and an INSERT have the same groups, so one path writes both
// and parts only at the AcDbTable marker.
void Writer::tableEntity(const Table& t, Handle owner) {
    const bool own = r2004();
    // Without its own record a table can be shown only through its block. If that is missing too,
    // nothing could stand for it, and the table is counted as left out.
    if (!own && !(t.block && db.getObject(t.block))) {
        leaveOut("ACAD_TABLE");
        return;
    }
    // Before R2004 the insert of the block that draws the table stands for it.
    head(t, own ? "ACAD_TABLE" : "INSERT", t.handle(), owner);
    entityCommon(t);
    marker("AcDbBlockReference");
    out.str(2, t.block ? blockName(t.block) : std::string());
    out.point(10, t.position);
    if (t.scale.x != 1.0)
        out.real(41, t.scale.x);
    if (t.scale.y != 1.0)
        out.real(42, t.scale.y);
    if (t.scale.z != 1.0)
        out.real(43, t.scale.z);
    if (t.rotation != 0.0)
        out.angle(50, t.rotation);
    extrusion(t.extrusion);
    // An INSERT has no place for rows, columns and cells, so it ends here with the extended data.
    if (!own) {
        xdata(t);
        return;
    }
    marker("AcDbTable");
    out.integer(280, 0);
    if (t.tableStyle && db.getObject(t.tableStyle))
        out.handle(342, t.tableStyle);
    if (t.block)
        out.handle(343, t.block);
    out.point(11, t.horizontalDirection);
    out.integer(91, t.rowCount);
    out.integer(92, t.columnCount);
    for (double h : t.rowHeights)
        out.real(141, h);
    for (double w : t.columnWidths)
        out.real(142, w);
    for (const Table::Cell& c : t.cells) {
        out.integer(171, c.type);
        out.integer(172, c.flags);
        out.integer(173, c.merged ? 1 : 0);
        out.integer(174, c.autofit ? 1 : 0);
        out.integer(175, c.borderWidth);
        out.integer(176, c.borderHeight);
        out.real(145, c.rotation);
        // A cell of type 2 shows a block: it has a block handle and a scale, and no text groups
        // follow.
        if (c.type == 2) {
            if (c.blockRecord && db.getObject(c.blockRecord))
                out.handle(340, c.blockRecord);
            out.real(144, c.blockScale);
            continue;
        }
        // The text in pieces of 250 bytes: the first in group 1, the rest in groups 2.
        const std::string bytes = out.encode(c.text);
        size_t at = 0;
        int group = 1;
        // The body runs at least once, so an empty cell still writes an empty group 1. A text of
        // 600 bytes gives 250 in group 1, then 250 and 100 in groups 2, the reverse of MTEXT,
        // whose last piece is in group 1. The tests n > 1 leave at least one byte per piece, so
        // the loop always moves on.
        do {
            size_t n = std::min<size_t>(250, bytes.size() - at);
            while (at + n < bytes.size() && n > 1 && (static_cast<unsigned char>(bytes[at + n]) & 0xC0) == 0x80)
                --n;
            if (at + n < bytes.size() && n > 1 && bytes[at + n - 1] == '^')
                --n;
            out.encoded(group, std::string_view(bytes).substr(at, n));
            at += n;
            group = 2;
        } while (at < bytes.size());
        if (c.textStyle)
            out.str(7, db.recordName(c.textStyle));
    }
    // The groups the database does not model (the cells' overrides, borders and colours) have
    // their places among the cells and are not written again.
    xdata(t);
}

// Shared by proxy entities and proxy objects. Only entities have graphics: a null pointer leaves
// out the graphics groups altogether, while empty graphics still write their length of 0.
template <class P> void Writer::proxyGroups(const P& p, const Bytes* graphics) {
    out.integer(90, p.proxyClassId);
    out.integer(91, p.applicationClassId);
    if (graphics) {
        out.integer(92, static_cast<int64_t>(graphics->size()));
        if (!graphics->empty())
            out.group(GroupValue::binary(310, *graphics));
    }
    // The length is counted in bits, because the data may end inside a byte. If no bit count is
    // stored, the whole bytes are counted: 10 bytes give 80.
    out.integer(93, p.entityDataBits ? p.entityDataBits : static_cast<int64_t>(p.entityData.size()) * 8);
    if (!p.entityData.empty())
        out.group(GroupValue::binary(310, p.entityData));
    for (Handle id : p.objectIds)
        out.handle(340, id);
    // The 0 in group 94 ends the list of object handles and is needed even when the list is empty.
    out.integer(94, 0);
    out.integer(95, p.dataFormat);
    out.integer(70, p.originalDataIsDxf ? 1 : 0);
}
// The template is defined in this source file, so other source files can link only to the versions
// instantiated here. A further proxy type would need its own line.
template void Writer::proxyGroups<ProxyEntity>(const ProxyEntity&, const Bytes*);
template void Writer::proxyGroups<ProxyObject>(const ProxyObject&, const Bytes*);

void Writer::modeler(const ModelerEntity& me, Handle owner) {
    const std::string sat = SatTextFor(me, version);
    head(me, me.dxfName(), me.handle(), owner);
    entityCommon(me);
    marker("AcDbModelerGeometry");
    out.integer(70, me.modelerVersion);
    // The SAT text line by line (a line longer than 255 characters goes on in groups 3). A body
    // whose payload was no SAT text kept its groups 1 and 3, which come first among the kept.
    std::string_view rest = sat;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // A carriage return left from a CR LF line end must go before the substitution, which
        // would turn it into the letter 'R' (0x0D ^ 0x5F = 0x52).
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // The substitution comes before the cutting, since the blanks it adds count towards the
        // 255 characters.
        const std::string code = ScrambleSat(line);
        size_t at = 0;
        int group = 1;
        // The first piece goes to group 1, later ones to group 3: 600 characters give 255, 255 and
        // 90. A cut behind a caret moves back by one, so that the caret and its blank stay in the
        // same piece. An empty line still writes an empty group 1, which keeps the line count.
        do {
            size_t n = std::min<size_t>(255, code.size() - at);
            if (at + n < code.size() && n > 1 && code[at + n - 1] == '^')
                --n;
            out.encoded(group, std::string_view(code).substr(at, n));
            at += n;
            group = 3;
        } while (at < code.size());
        // A line end that closes the text leaves nothing behind it, so no empty line is added at
        // the end.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    if (const auto* solid3d = tryCast<Solid3d>(&me)) {
        marker("AcDb3dSolid");
        if (version >= Version::R2007 && solid3d->history && db.getObject(solid3d->history))
            out.handle(350, solid3d->history);
    }
    rawGroups(me);
    xdata(me);
}

// The order of the groups is fixed, because codes are used again with new meanings: 72 is the
// bulge flag in a polyline loop and the edge type elsewhere, and 10 is the elevation point, then
// loop points, then seed points. A reader can tell them apart only by the counts and flags that
// come before.
void Writer::hatch(const Hatch& h, Handle owner) {
    head(h, "HATCH", h.handle(), owner);
    entityCommon(h);
    marker("AcDbHatch");
    out.point(10, {0, 0, h.elevation});
    out.point(210, h.extrusion);
    out.str(2, h.patternName);
    out.integer(70, h.solidFill ? 1 : 0);
    out.integer(71, h.associative ? 1 : 0);
    out.integer(91, static_cast<int64_t>(h.loops.size()));
    for (const Hatch::Loop& loop : h.loops) {
        out.integer(92, loop.flags);
        if (loop.isPolyline()) {
            // The bulge flag holds for the whole loop. One curved segment is enough to give every
            // vertex a group 42, zeros included; without any, no vertex has one.
            bool bulges = false;
            for (const Hatch::PolylineVertex& v : loop.polyline)
                bulges = bulges || v.bulge != 0.0;
            out.integer(72, bulges ? 1 : 0);
            out.integer(73, loop.closed ? 1 : 0);
            out.integer(93, static_cast<int64_t>(loop.polyline.size()));
            for (const Hatch::PolylineVertex& v : loop.polyline) {
                out.point2(10, v.point);
                if (bulges)
                    out.real(42, v.bulge);
            }
        } else {
            out.integer(93, static_cast<int64_t>(loop.edges.size()));
            for (const Hatch::Edge& edge : loop.edges) {
                // The enumerator's own value goes into the file, so the enumeration has to keep
                // the format's numbers: 1 line, 2 circular arc, 3 elliptic arc, 4 spline.
                out.integer(72, static_cast<int>(edge.type));
                switch (edge.type) {
                case Hatch::Edge::Type::Line:
                    out.point2(10, edge.start);
                    out.point2(11, edge.end);
                    break;
                case Hatch::Edge::Type::CircularArc:
                    out.point2(10, edge.center);
                    out.real(40, edge.radius);
                    out.angle(50, edge.startAngle);
                    out.angle(51, edge.endAngle);
                    out.integer(73, edge.counterClockwise ? 1 : 0);
                    break;
                case Hatch::Edge::Type::EllipticArc:
                    out.point2(10, edge.center);
                    out.point2(11, edge.majorAxis);
                    out.real(40, edge.minorRatio);
                    out.angle(50, edge.startAngle);
                    out.angle(51, edge.endAngle);
                    out.integer(73, edge.counterClockwise ? 1 : 0);
                    break;
                case Hatch::Edge::Type::Spline:
                    out.integer(94, edge.degree);
                    out.integer(73, edge.rational ? 1 : 0);
                    out.integer(74, edge.periodic ? 1 : 0);
                    out.integer(95, static_cast<int64_t>(edge.knots.size()));
                    out.integer(96, static_cast<int64_t>(edge.controlPoints.size()));
                    for (double k : edge.knots)
                        out.real(40, k);
                    for (size_t i = 0; i < edge.controlPoints.size(); ++i) {
                        out.point2(10, edge.controlPoints[i]);
                        // A rational edge needs a weight for every control point; where the list
                        // of weights is too short, 1.0 fills the gap.
                        if (edge.rational)
                            out.real(42, i < edge.weights.size() ? edge.weights[i] : 1.0);
                    }
                    break;
                }
            }
        }
        // Each loop ends with the count of its source objects, and the count is written even when
        // it is 0, since it tells where the loop's data stop.
        out.integer(97, static_cast<int64_t>(loop.sourceObjects.size()));
        for (Handle s : loop.sourceObjects)
            out.handle(330, s);
    }
    out.integer(75, h.style);
    out.integer(76, h.patternType);
    // Angle, scale and pattern lines are written only for a pattern fill; a solid fill goes
    // straight on to the pixel size and the seed points.
    if (!h.solidFill) {
        out.angle(52, h.patternAngle);
        out.real(41, h.patternScale);
        out.integer(77, h.patternDouble ? 1 : 0);
        out.integer(78, static_cast<int64_t>(h.patternLines.size()));
        for (const Hatch::PatternLine& l : h.patternLines) {
            out.angle(53, l.angle);
            // The base point and the offset of a pattern line are two-dimensional, but the format
            // spreads them over four single groups, 43 to 46, in place of coordinate pairs.
            out.real(43, l.base.x);
            out.real(44, l.base.y);
            out.real(45, l.offset.x);
            out.real(46, l.offset.y);
            out.integer(79, static_cast<int64_t>(l.dashes.size()));
            for (double d : l.dashes)
                out.real(49, d);
        }
    }
    if (h.pixelSize != 0.0)
        out.real(47, h.pixelSize);
    out.integer(98, static_cast<int64_t>(h.seedPoints.size()));
    for (const Point2& p : h.seedPoints)
        out.point2(10, p);
    // Gradients exist from R2004 on. For an earlier version these groups are dropped without the
    // hatch being counted as left out, since the rest of it is still written.
    if (r2004() && h.hasGradient()) {
        out.integer(450, h.gradientFill ? 1 : 0);
        out.integer(451, h.gradientReserved);
        out.real(460, h.gradientAngle);
        out.real(461, h.gradientShift);
        out.integer(452, h.gradientOneColor ? 1 : 0);
        out.real(462, h.gradientTint);
        out.integer(453, static_cast<int64_t>(h.gradientColors.size()));
        for (const Hatch::GradientColor& c : h.gradientColors) {
            out.real(463, c.value);
            // Each gradient stop carries one form of its colour, the true colour or the index,
            // after its position in group 463.
            if (c.color.isTrueColor())
                out.integer(421, c.color.trueColorValue());
            else
                out.integer(63, c.color.index());
        }
        out.str(470, h.gradientName);
    }
    rawGroups(h);
    xdata(h);
}

}  // namespace drawing::dxf
