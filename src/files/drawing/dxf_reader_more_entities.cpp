// The entity records of DXF files that carry structured data: hatches with their boundary paths
// and pattern lines, the modeler geometry of 3D solids, bodies and regions (their SAT text, in
// the encoded form drawings keep it), tables with their cells, multilines, leaders, feature
// control frames, shapes, viewports, images, wipeouts, OLE frames, arc and jogged dimensions,
// text along arcs and proxy entities. Every count a record gives is checked against the groups
// that follow it before anything is built from it; the groups the database does not model stay
// on the entity in the order they came.
#include <cmath>

#include "files/drawing/dxf_reader.h"
#include "files/drawing/dxf_reader_records.h"
#include "kernel/sat/sat_tokens.h"

namespace drawing::dxf {

namespace {

// Reads a record whose own groups are told apart by the subclass they stand in: field(e, g,
// subclass) sees the groups after the first subclass marker other than AcDbEntity (and every
// group of a record without markers, as R12 writes them), the common groups go to the object
// and the entity, and what nothing takes is kept.
template <class E, class F> std::unique_ptr<E> ReadSub(Reader& rd, const Record& r, Common& c, F&& field,
                                                        std::unique_ptr<E> e = nullptr) {
    if (!e)
        e = std::make_unique<E>();
    const bool markers = FirstField(r, 100) != nullptr;
    // A record without markers starts with the subclass "*", which passes the own test below from
    // its first group on. A record with markers starts with the empty name, so groups ahead of the
    // first marker go to the common readers. A field callback that tests the subclass has to name
    // "*" itself if it wants markerless records.
    std::string sub = markers ? std::string() : std::string("*");
    const size_t xstart = rd.readXData(*e, r);
    for (size_t i = 0; i < xstart; ++i) {
        const Field& g = r.groups[i];
        if (markers && g.code == 100) {
            sub = g.value.asString();
            continue;
        }
        const bool own = !sub.empty() && sub != "AcDbEntity";
        // While a brace run is open in c, groups go to the common readers even inside the entity's
        // own subclass. Without this test the 330 of such a run in an ARCALIGNEDTEXT would reach
        // the callback and be stored as the arc it follows.
        if (!own || c.brace != Common::Brace::None) {
            if (!rd.readObjectGroup(*e, g, c) && !rd.readEntityGroup(*e, g))
                rd.keep(*e, g);
            continue;
        }
        // The callback is asked first because the same code can mean something else to the common
        // readers. What it declines falls through to them and then to keep, so a callback must
        // return false for a group it did not store, and true drops the group from further
        // handling.
        if (field(*e, g, sub))
            continue;
        if (!markers && rd.readObjectGroup(*e, g, c))
            continue;
        if (rd.readEntityGroup(*e, g))
            continue;
        rd.keep(*e, g);
    }
    // This has to follow the loop, since c is filled group by group while the record is read.
    rd.checkSelf(*e, c, r);
    return e;
}

// A walk over a run of groups in the order the format fixes them.
class Cursor {
public:
    Cursor(const Reader& rd, const Record& r, size_t begin, size_t end, const char* kind)
        : rd_(rd), r_(r), i_(begin), end_(end), kind_(kind) {}
    size_t index() const { return i_; }
    bool done() const { return i_ >= end_; }
    bool at(int code) const { return i_ < end_ && r_.groups[i_].code == code; }
    // The caller has to know that done() is false, as no bound is tested here.
    const Field& peek() const { return r_.groups[i_]; }
    // Whether the group after the next one has the code.
    bool secondIs(int code) const { return i_ + 1 < end_ && r_.groups[i_ + 1].code == code; }
    // Returns the next group if it has the wanted code and steps past it. The failure calls are
    // relied on not to return: the read after them indexes the record unconditionally. The two
    // messages differ because at the end of the run there is no group to point at, so the record's
    // own position is given.
    const Field& take(int code) {
        if (!at(code)) {
            if (done())
                rd_.failAt(r_.where, ErrorCode::DamagedFile,
                           std::string("the ") + kind_ + " record ends where a group " + std::to_string(code) +
                               " belongs");
            rd_.fail(r_.groups[i_], std::string("a group ") + std::to_string(code) + " of the " + kind_ +
                                        " record belongs here");
        }
        return r_.groups[i_++];
    }
    double real(int code) { return Real(take(code)); }
    int64_t integer(int code) { return take(code).value.asInt(); }
    // The x group must be followed directly by the y group, whose code is 10 higher: point2(11)
    // takes an 11 and then a 21, and fails on anything between them.
    Point2 point2(int code) {
        Point2 p;
        p.x = real(code);
        p.y = real(code + 10);
        return p;
    }
    // A count of items of at least `groups` groups each; it may not exceed what follows.
    size_t count(int code, size_t groups, const char* what) {
        const Field& g = take(code);
        const int64_t n = g.value.asInt();
        // The count group is already taken here, so left covers just what follows it. Dividing
        // left instead of multiplying n keeps a huge count from overflowing: 3 vertices of 2
        // groups with 5 groups left give 5 / 2 = 2, and 3 > 2 fails. The sign is tested before the
        // cast, which would turn a negative count into a huge one.
        const size_t left = end_ - i_;
        if (n < 0 || static_cast<uint64_t>(n) > left / std::max<size_t>(groups, 1))
            rd_.fail(g, std::string("the ") + kind_ + " record counts " + std::to_string(n) + " " + what +
                            ", " + std::to_string(left) + " groups follow");
        return static_cast<size_t>(n);
    }
    // When the group is absent v stays as the caller set it, so the default has to be in v before
    // the call, like the weight 1.0 of a spline's control point.
    bool optionalReal(int code, double& v) {
        if (!at(code))
            return false;
        v = real(code);
        return true;
    }

private:
    const Reader& rd_;
    const Record& r_;
    size_t i_, end_;
    const char* kind_;
};

// The index of the subclass marker of a name (the record's size when there is none).
size_t MarkerIndex(const Record& r, std::string_view name) {
    for (size_t i = 0; i < r.groups.size(); ++i)
        if (r.groups[i].code == 100 && r.groups[i].value.asString() == name)
            return i;
    return r.groups.size();
}

// ---- hatches -----------------------------------------------------------------------------------

// lastEdge: the edge closes its path, so that a 97 after it may be the path's count of source
// objects rather than the spline's fit points (drawings from R2010 on always give the spline's).
Hatch::Edge ReadHatchEdge(const Reader& rd, Cursor& cur, bool lastEdge) {
    // Reads one edge, its type first and then its groups in fixed order. The codes are reused
    // between types: 40 is a radius, an axis ratio or a knot, and 73 a direction or the rational
    // flag. They can therefore be read only once the 72 has chosen the case.
    Hatch::Edge e;
    const Field& type = cur.take(72);
    switch (type.value.asInt()) {
    case 1:
        e.type = Hatch::Edge::Type::Line;
        e.start = cur.point2(10);
        e.end = cur.point2(11);
        break;
    case 2:
        e.type = Hatch::Edge::Type::CircularArc;
        e.center = cur.point2(10);
        e.radius = cur.real(40);
        e.startAngle = cur.real(50) * kDegrees;
        e.endAngle = cur.real(51) * kDegrees;
        e.counterClockwise = cur.integer(73) != 0;
        break;
    case 3:
        e.type = Hatch::Edge::Type::EllipticArc;
        e.center = cur.point2(10);
        // The 11 is the end of the major axis relative to the centre, not a point in the hatch
        // plane as it is for a line edge.
        e.majorAxis = cur.point2(11);
        e.minorRatio = cur.real(40);
        e.startAngle = cur.real(50) * kDegrees;
        e.endAngle = cur.real(51) * kDegrees;
        e.counterClockwise = cur.integer(73) != 0;
        break;
    case 4: {
        e.type = Hatch::Edge::Type::Spline;
        e.degree = static_cast<int16_t>(cur.integer(94));
        e.rational = cur.integer(73) != 0;
        e.periodic = cur.integer(74) != 0;
        // Both counts stand ahead of the items, so each is checked alone and their sum is not.
        // With 6 knots, 3 control points and 10 groups after the 96, 6 <= 11 and 3 <= 10 / 2 both
        // pass; the knots and two points use up the 10 groups, and take fails on the third point.
        const size_t knots = cur.count(95, 1, "knots");
        const size_t controls = cur.count(96, 2, "control points");
        for (size_t k = 0; k < knots; ++k)
            e.knots.push_back(cur.real(40));
        for (size_t k = 0; k < controls; ++k) {
            e.controlPoints.push_back(cur.point2(10));
            // A rational spline gets a weight for each control point, 1.0 where the 42 is missing,
            // which keeps weights and controlPoints the same length. A spline that is not rational
            // and has no 42 groups leaves weights empty.
            double w = 1.0;
            if (cur.optionalReal(42, w) || e.rational)
                e.weights.push_back(w);
        }
        // A 97 before another edge can only be the spline's. After the last edge of an older
        // drawing the group behind the count decides: 97 = 3 followed by an 11 starts fit points,
        // while 97 = 2 followed by a 330 is left for ReadHatchLoop to read as source objects.
        // There a count of 0 is left to the loop as well, since no 11 follows it.
        if (cur.at(97) && (rd.version() >= Version::R2010 || !lastEdge || cur.secondIs(11))) {
            const size_t fits = cur.count(97, 2, "fit points");
            for (size_t k = 0; k < fits; ++k)
                e.fitPoints.push_back(cur.point2(11));
            if (cur.at(12))
                e.startTangent = cur.point2(12);
            if (cur.at(13))
                e.endTangent = cur.point2(13);
        }
        break;
    }
    default: rd.fail(type, "a hatch edge of the unknown type " + std::to_string(type.value.asInt()));
    }
    return e;
}

// Reads one boundary path, either a polyline or a list of edges, and then its source objects. The
// flags must be stored first, because isPolyline() is asked of the loop to choose the form.
Hatch::Loop ReadHatchLoop(const Reader& rd, Cursor& cur) {
    Hatch::Loop loop;
    loop.flags = static_cast<int32_t>(cur.integer(92));
    if (loop.isPolyline()) {
        const bool bulges = cur.integer(72) != 0;
        loop.closed = cur.integer(73) != 0;
        // A vertex needs at least its 10 and 20. The bulge is not counted in, because a 42 may be
        // missing even when the 72 announces bulges, and the vertex then keeps its default.
        const size_t n = cur.count(93, 2, "polyline vertices");
        for (size_t k = 0; k < n; ++k) {
            Hatch::PolylineVertex v;
            v.point = cur.point2(10);
            if (bulges)
                cur.optionalReal(42, v.bulge);
            loop.polyline.push_back(v);
        }
    } else {
        const size_t n = cur.count(93, 1, "edges");
        // The last argument is true for the final edge, the one place where a 97 can belong either
        // to the spline or to this path.
        for (size_t k = 0; k < n; ++k)
            loop.edges.push_back(ReadHatchEdge(rd, cur, k + 1 == n));
    }
    if (cur.at(97)) {
        const size_t n = cur.count(97, 1, "source objects");
        for (size_t k = 0; k < n; ++k)
            loop.sourceObjects.push_back(rd.handleOf(cur.take(330)));
    }
    return loop;
}

// A hatch is walked with a Cursor instead of ReadSub because its codes mean different things by
// position: a 10 is the elevation point, a polyline vertex, the start or centre of an edge, or a
// seed point. The groups before the AcDbHatch marker still go through the common readers.
std::unique_ptr<Entity> ReadHatch(Reader& rd, const Record& r, Common& c) {
    auto h = std::make_unique<Hatch>();
    const size_t xstart = rd.readXData(*h, r);
    // Without an AcDbHatch marker this gives xstart: the groups before the extended data then all
    // go to the common readers, and the cursor below starts out done.
    const size_t mark = std::min(MarkerIndex(r, "AcDbHatch"), xstart);
    for (size_t i = 0; i < mark; ++i) {
        const Field& g = r.groups[i];
        if (!rd.readObjectGroup(*h, g, c) && !rd.readEntityGroup(*h, g))
            rd.keep(*h, g);
    }
    Cursor cur(rd, r, mark < xstart ? mark + 1 : xstart, xstart, "HATCH");
    // The outer groups may come in any order, while the counted lists inside a case are read
    // strictly. Each case has to take at least one group, or the loop would never end. The
    // reference g stays good after a take, since the cursor moves an index and leaves the record
    // alone.
    while (!cur.done()) {
        const Field& g = cur.peek();
        switch (g.code) {
        case 10: case 20: cur.take(g.code); break;  // the elevation point's x and y are 0
        case 30: h->elevation = cur.real(30); break;
        case 2: h->patternName = cur.take(2).value.asString(); break;
        case 70: h->solidFill = cur.integer(70) != 0; break;
        case 71: h->associative = cur.integer(71) != 0; break;
        case 75: h->style = static_cast<int16_t>(cur.integer(75)); break;
        case 76: h->patternType = static_cast<int16_t>(cur.integer(76)); break;
        case 52: h->patternAngle = cur.real(52) * kDegrees; break;
        case 41: h->patternScale = cur.real(41); break;
        case 77: h->patternDouble = cur.integer(77) != 0; break;
        case 47: h->pixelSize = cur.real(47); break;
        case 91: {
            // The smallest path counted here is two groups, its 92 and 93.
            const size_t n = cur.count(91, 2, "boundary paths");
            for (size_t k = 0; k < n; ++k)
                h->loops.push_back(ReadHatchLoop(rd, cur));
            break;
        }
        case 78: {
            // Six groups are the least a pattern line takes: 53, 43, 44, 45, 46 and the dash count
            // 79. Two lines without dashes therefore need 12 groups after the 78, and dashes are
            // checked by a count of their own.
            const size_t n = cur.count(78, 6, "pattern lines");
            for (size_t k = 0; k < n; ++k) {
                Hatch::PatternLine line;
                line.angle = cur.real(53) * kDegrees;
                line.base.x = cur.real(43);
                line.base.y = cur.real(44);
                line.offset.x = cur.real(45);
                line.offset.y = cur.real(46);
                const size_t dashes = cur.count(79, 1, "dashes");
                for (size_t d = 0; d < dashes; ++d)
                    line.dashes.push_back(cur.real(49));
                h->patternLines.push_back(std::move(line));
            }
            break;
        }
        case 450: h->gradientFill = cur.integer(450) != 0; break;
        case 451: h->gradientReserved = static_cast<int32_t>(cur.integer(451)); break;
        // This angle is in radians in the file, so it takes no kDegrees factor, unlike the pattern
        // angles in 52 and 53.
        case 460: h->gradientAngle = cur.real(460); break;
        case 461: h->gradientShift = cur.real(461); break;
        case 452: h->gradientOneColor = cur.integer(452) != 0; break;
        case 462: h->gradientTint = cur.real(462); break;
        case 470: h->gradientName = cur.take(470).value.asString(); break;
        case 453: {
            // Each colour: its place along the gradient, then its index and (or) true colour.
            const size_t n = cur.count(453, 2, "gradient colours");
            for (size_t k = 0; k < n; ++k) {
                Hatch::GradientColor gc;
                gc.value = cur.real(463);
                // The index and the true colour may come in either order, and the true colour
                // wins: it overwrites an index read before it, and an index after it is passed
                // over. An index outside 0 to 256 is taken but leaves the colour as it was. The
                // mask keeps the 24 colour bits of the 421.
                while (!cur.done() && (cur.peek().code == 63 || cur.peek().code == 421)) {
                    const Field& f = cur.take(cur.peek().code);
                    const int64_t v = f.value.asInt();
                    if (f.code == 421)
                        gc.color = Color::fromTrueColorValue(static_cast<uint32_t>(v) & 0xFFFFFF);
                    else if (v >= 0 && v <= 256 && !gc.color.isTrueColor())
                        gc.color = Color::fromIndex(static_cast<int>(v));
                }
                h->gradientColors.push_back(gc);
            }
            break;
        }
        case 98: {
            // The points are taken right here with their count, so their 10 and 20 groups never
            // come to the outer case that drops the elevation point's x and y.
            const size_t n = cur.count(98, 2, "seed points");
            for (size_t k = 0; k < n; ++k)
                h->seedPoints.push_back(cur.point2(10));
            break;
        }
        default: {
            const Field& other = cur.take(g.code);
            if (!rd.readEntityGroup(*h, other))
                rd.keep(*h, other);
        }
        }
    }
    rd.checkSelf(*h, c, r);
    return h;
}

// ---- modeler geometry --------------------------------------------------------------------------

template <class M> std::unique_ptr<Entity> ReadModeler(Reader& rd, const Record& r, Common& c) {
    // The payload is gathered twice: lines holds the joined raw text for decoding, and payload
    // points at the groups so that they can be put back one by one if decoding fails. The pointers
    // lead into r, which outlives this call.
    std::vector<std::string> lines;
    std::vector<const Field*> payload;
    auto m = ReadSub<M>(rd, r, c, [&](M& e, const Field& g, const std::string& sub) {
        if (sub != "AcDbModelerGeometry" && sub != "*") {
            // The test is made at compile time, so Body and Region need no history member. For
            // them a 350 outside the geometry subclass is declined like other groups there.
            if constexpr (std::is_same_v<M, Solid3d>) {
                if (g.code == 350) {
                    e.history = rd.handleOf(g);
                    return true;
                }
            }
            return false;
        }
        switch (g.code) {
        case 70: e.modelerVersion = Short(g); return true;
        // A 1 starts a line of SAT text and a 3 continues the last one, so 1 "abc" and 3 "def"
        // give the single line "abcdef". The raw text is used, and decodeSatLines resolves the
        // caret pairs in it. A 3 with no line before it is declined.
        case 1:
            lines.push_back(std::string(g.raw));
            payload.push_back(&g);
            return true;
        case 3:
            if (lines.empty())
                return false;
            lines.back() += std::string(g.raw);
            payload.push_back(&g);
            return true;
        default: return false;
        }
    });
    // Decoding has to wait for the whole record, because the form is judged by the first line and
    // the text is parsed as a whole. An empty result stands for no payload as well as for a failed
    // decoding; with no payload the insertion below adds nothing.
    m->satData = decodeSatLines(lines, true);
    if (m->satData.empty()) {
        // A payload that is no SAT text stays as it came, ahead of the other kept groups.
        Groups raw;
        for (const Field* g : payload)
            raw.push_back(g->value);
        m->rawGroups.insert(m->rawGroups.begin(), raw.begin(), raw.end());
    }
    return m;
}

// ---- tables ------------------------------------------------------------------------------------

std::unique_ptr<Entity> ReadTable(Reader& rd, const Record& r, Common& c) {
    // The first 171 switches the AcDbTable groups from table to cell meaning for the rest of the
    // record. A 91 or 92 that comes after it is declined and so cannot overwrite the row or column
    // count.
    bool inCells = false;
    auto t = ReadSub<Table>(rd, r, c, [&](Table& e, const Field& g, const std::string& sub) {
        if (sub == "AcDbBlockReference") {
            switch (g.code) {
            case 2: rd.blockByName(&e.block, e, g.value.asString()); return true;
            case 41: e.scale.x = Real(g); return true;
            case 42: e.scale.y = Real(g); return true;
            case 43: e.scale.z = Real(g); return true;
            case 50: e.rotation = Angle(g); return true;
            default: return SetPoint(e.position, g, 10);
            }
        }
        if (sub != "AcDbTable")
            return false;
        if (g.code == 171) {
            inCells = true;
            e.cells.push_back({});
            e.cells.back().type = Short(g);
            return true;
        }
        if (!inCells) {
            switch (g.code) {
            case 342: e.tableStyle = rd.handleOf(g); return true;
            case 91: e.rowCount = static_cast<int32_t>(g.value.asInt()); return true;
            case 92: e.columnCount = static_cast<int32_t>(g.value.asInt()); return true;
            case 141: e.rowHeights.push_back(Real(g)); return true;
            case 142: e.columnWidths.push_back(Real(g)); return true;
            default: return SetPoint(e.horizontalDirection, g, 11);
            }
        }
        // There is a last cell here, because inCells is set only where a cell is appended.
        Table::Cell& cell = e.cells.back();
        switch (g.code) {
        case 172: cell.flags = Short(g); return true;
        case 173: cell.merged = g.value.asInt() != 0; return true;
        case 174: cell.autofit = g.value.asInt() != 0; return true;
        case 175: cell.borderWidth = Short(g); return true;
        case 176: cell.borderHeight = Short(g); return true;
        case 145: cell.rotation = Real(g); return true;
        // Long text comes in several groups, so the pieces are appended in the order they stand
        // instead of replacing each other.
        case 1: case 2: case 3: cell.text += g.value.asString(); return true;
        case 7: cell.textStyle = rd.textStyleByName(g.value.asString()); return true;
        case 340: cell.blockRecord = rd.handleOf(g); return true;
        case 144: cell.blockScale = Real(g); return true;
        default: return false;
        }
    });
    // The sizes are compared after reading, when the counts and the 141 and 142 groups are all in.
    // Negative counts are ruled out before the casts to size_t. More heights or widths than
    // counted are accepted, fewer are not.
    if (t->rowCount < 0 || static_cast<size_t>(t->rowCount) > t->rowHeights.size() || t->columnCount < 0 ||
        static_cast<size_t>(t->columnCount) > t->columnWidths.size())
        rd.failAt(r.where, ErrorCode::DamagedFile,
                  "the ACAD_TABLE record counts " + std::to_string(t->rowCount) + " rows and " +
                      std::to_string(t->columnCount) + " columns, it sizes " + std::to_string(t->rowHeights.size()) +
                      " and " + std::to_string(t->columnWidths.size()));
    // The product is formed in 64 bits, where two non-negative 32-bit counts cannot overflow. A
    // table of 3 x 4 may hold up to 12 cells; a 13th fails, while 10 are accepted, so code that
    // walks the grid must not assume that cells is full.
    if (static_cast<uint64_t>(t->cells.size()) > static_cast<uint64_t>(t->rowCount) * static_cast<uint64_t>(t->columnCount))
        rd.failAt(r.where, ErrorCode::DamagedFile,
                  "the ACAD_TABLE record holds " + std::to_string(t->cells.size()) + " cells for " +
                      std::to_string(t->rowCount) + " x " + std::to_string(t->columnCount));
    return t;
}

// ---- proxies -----------------------------------------------------------------------------------

// The class a proxy stands for: application class ids count the drawing's classes from 500.
template <class P> void ProxyNames(Reader& rd, P& p) {
    const auto& classes = rd.db().classes();
    // Widening before the subtraction keeps a very low id from overflowing. Id 502 gives index 2,
    // the third class; 499 gives -1, and like an id past the last class it leaves both names as
    // they were.
    const int64_t index = int64_t{p.applicationClassId} - 500;
    if (index >= 0 && index < static_cast<int64_t>(classes.size())) {
        p.originalClassName = classes[static_cast<size_t>(index)].className;
        p.originalDxfName = classes[static_cast<size_t>(index)].dxfName;
    }
}

}  // namespace

// The groups of a proxy entity or object: its ids, then the graphics (92 and its chunks, entities
// only), the data (93 and its chunks), the object ids up to 94, the format.
template <class P> bool ProxyField(Reader& rd, P& p, const Field& g, int& chunkTarget) {
    // chunkTarget belongs to the caller and carries over from group to group: it names the count,
    // 92 or 93, whose chunks the 310 groups now belong to. It has to start at 0 for each record,
    // so that a 310 ahead of both counts is declined.
    switch (g.code) {
    case 90: p.proxyClassId = static_cast<int32_t>(g.value.asInt()); return true;
    case 91: p.applicationClassId = static_cast<int32_t>(g.value.asInt()); return true;
    case 92:
        // The compile-time tests here and at the 310 let ProxyObject do without graphicsData. For
        // an object the 92 is declined and the target stays unchanged.
        if constexpr (std::is_same_v<P, ProxyEntity>) {
            chunkTarget = 92;
            return true;
        }
        return false;
    case 93:
        p.entityDataBits = static_cast<int32_t>(g.value.asInt());
        chunkTarget = 93;
        return true;
    case 310: {
        Bytes* target = nullptr;
        if constexpr (std::is_same_v<P, ProxyEntity>)
            target = chunkTarget == 92 ? &p.graphicsData : chunkTarget == 93 ? &p.entityData : nullptr;
        else
            target = chunkTarget == 93 ? &p.entityData : nullptr;
        if (!target)
            return false;
        const Bytes& b = g.value.asBytes();
        target->insert(target->end(), b.begin(), b.end());
        return true;
    }
    case 330: case 340: case 350: case 360:
        // The four kinds of handle share one list in record order, and the group code is not
        // stored with them.
        p.objectIds.push_back(rd.handleOf(g));
        return true;
    // The end mark also closes the chunks, so a 310 after it is declined. A value other than 0 is
    // declined too, which leaves that group to the other readers or to keep.
    case 94: chunkTarget = 0; return g.value.asInt() == 0;
    case 95: p.dataFormat = static_cast<int32_t>(g.value.asInt()); return true;
    case 70: p.originalDataIsDxf = g.value.asInt() != 0; return true;
    default: return false;
    }
}
// The template's body stands in this source file, so a use with ProxyObject from another one links
// only because of this instantiation. The ProxyEntity form comes from its use in MakeMoreEntity.
template bool ProxyField<ProxyObject>(Reader&, ProxyObject&, const Field&, int&);

// ProxyNames has internal linkage, and this gives other source files a way to it for objects. It
// must be called after the 91 is read, since the names are looked up by applicationClassId.
void ProxyClassNames(Reader& rd, ProxyObject& p) { ProxyNames(rd, p); }

// Chooses the reader by the record's name. For a name not listed here it returns null with the
// record and c untouched, so the caller can still handle the record another way.
std::unique_ptr<Entity> MakeMoreEntity(Reader& rd, const Record& r, Common& c) {
    const std::string& kind = r.name;
    if (kind == "HATCH")
        return ReadHatch(rd, r, c);
    if (kind == "3DSOLID")
        return ReadModeler<Solid3d>(rd, r, c);
    if (kind == "BODY")
        return ReadModeler<Body>(rd, r, c);
    if (kind == "REGION")
        return ReadModeler<Region>(rd, r, c);
    if (kind == "ACAD_TABLE")
        return ReadTable(rd, r, c);
    if (kind == "LEADER") {
        CheckCount(rd, r, 76, 10, "vertices");
        return ReadSub<Leader>(rd, r, c, [&](Leader& e, const Field& g, const std::string&) {
            switch (g.code) {
            case 3: e.dimStyle = rd.dimStyleByName(g.value.asString()); return true;
            case 71: e.hasArrowhead = g.value.asInt() != 0; return true;
            case 72: e.pathType = Short(g); return true;
            case 73: e.annotationType = Short(g); return true;
            case 74: e.hooklineDirection = Short(g); return true;
            case 75: e.hasHookline = g.value.asInt() != 0; return true;
            case 40: e.textHeight = Real(g); return true;
            case 41: e.textWidth = Real(g); return true;
            case 76: return true;  // the count, checked above
            case 10: e.vertices.push_back({Real(g), 0, 0}); return true;
            // The 10 opens a vertex and these fill its y and z. The emptiness test has to come
            // first, as back() on an empty list is undefined; a 20 before any 10 is declined.
            case 20: case 30: return !e.vertices.empty() && SetPoint(e.vertices.back(), g, 10);
            case 340: e.annotation = rd.handleOf(g); return true;
            default:
                return SetPoint(e.horizontalDirection, g, 211) || SetPoint(e.blockOffset, g, 212) ||
                       SetPoint(e.annotationOffset, g, 213);
            }
        });
    }
    if (kind == "TOLERANCE") {
        return ReadSub<FeatureControlFrame>(rd, r, c, [&](FeatureControlFrame& e, const Field& g, const std::string&) {
            switch (g.code) {
            case 3: e.dimStyle = rd.dimStyleByName(g.value.asString()); return true;
            case 1: e.text = g.value.asString(); return true;
            default: return SetPoint(e.location, g, 10) || SetPoint(e.direction, g, 11);
            }
        });
    }
    if (kind == "SHAPE") {
        return ReadSub<Shape>(rd, r, c, [&](Shape& e, const Field& g, const std::string&) {
            switch (g.code) {
            case 40: e.size = Real(g); return true;
            case 2: e.name = g.value.asString(); return true;
            case 50: e.rotation = Angle(g); return true;
            case 41: e.widthFactor = Real(g); return true;
            case 51: e.oblique = Angle(g); return true;
            default: return SetPoint(e.position, g, 10);
            }
        });
    }
    if (kind == "VIEWPORT") {
        return ReadSub<Viewport>(rd, r, c, [&](Viewport& e, const Field& g, const std::string&) {
            switch (g.code) {
            case 40: e.width = Real(g); return true;
            case 41: e.height = Real(g); return true;
            case 68: e.status = Short(g); return true;
            case 69: e.number = Short(g); return true;
            case 42: e.lensLength = Real(g); return true;
            case 43: e.frontClip = Real(g); return true;
            case 44: e.backClip = Real(g); return true;
            case 45: e.viewHeight = Real(g); return true;
            case 50: e.snapAngle = Angle(g); return true;
            case 51: e.twistAngle = Angle(g); return true;
            case 72: e.circleSides = Short(g); return true;
            // Either code adds a frozen layer, while the 340 below names the clip boundary.
            case 331: case 341: e.frozenLayers.push_back(rd.handleOf(g)); return true;
            case 90: e.statusFlags = static_cast<int32_t>(g.value.asInt()); return true;
            case 340: e.clipBoundary = rd.handleOf(g); return true;
            case 1: e.plotStyleSheet = g.value.asString(); return true;
            case 281: e.renderMode = Short(g); return true;
            default:
                // SetPoint takes its base code and those 10 and 20 higher, so bases with different
                // last digits cannot claim each other's groups: a 26 can only be the y of the base
                // 16, the view direction. That is why the order of the calls does not matter here.
                return SetPoint(e.centerPoint, g, 10) || SetPoint2(e.viewCenter, g, 12) ||
                       SetPoint2(e.snapBase, g, 13) || SetPoint2(e.snapSpacing, g, 14) ||
                       SetPoint2(e.gridSpacing, g, 15) || SetPoint(e.viewDirection, g, 16) ||
                       SetPoint(e.viewTarget, g, 17);
            }
        });
    }
    if (kind == "IMAGE" || kind == "WIPEOUT") {
        CheckCount(rd, r, 91, 14, "clip boundary vertices");
        // One callback serves both kinds. It takes a RasterImage, which works for the wipeout
        // because Wipeout derives from it, so a field added here applies to both.
        auto fields = [&](RasterImage& e, const Field& g, const std::string&) {
            switch (g.code) {
            case 90: e.classVersion = static_cast<int32_t>(g.value.asInt()); return true;
            case 340: e.imageDef = rd.handleOf(g); return true;
            case 360: e.imageDefReactor = rd.handleOf(g); return true;
            case 70: e.displayProperties = Short(g); return true;
            case 280: e.clipping = g.value.asInt() != 0; return true;
            case 281: e.brightness = Short(g); return true;
            case 282: e.contrast = Short(g); return true;
            case 283: e.fade = Short(g); return true;
            case 71: e.clipBoundaryType = Short(g); return true;
            case 91: return true;  // the count, checked above
            // A 14 opens a vertex with y = 0 and the 24 after it fills that y in, so the pair has
            // to come in this order.
            case 14: e.clipBoundary.push_back({Real(g), 0}); return true;
            case 24:
                if (e.clipBoundary.empty())
                    return false;
                e.clipBoundary.back().y = Real(g);
                return true;
            default:
                return SetPoint(e.insertionPoint, g, 10) || SetPoint(e.uVector, g, 11) ||
                       SetPoint(e.vVector, g, 12) || SetPoint2(e.imageSize, g, 13);
            }
        };
        if (kind == "IMAGE")
            return ReadSub<RasterImage>(rd, r, c, fields);
        return ReadSub<Wipeout>(rd, r, c, fields);
    }
    if (kind == "OLE2FRAME") {
        const Field* size = FirstField(r, 90);
        auto o = ReadSub<Ole2Frame>(rd, r, c, [&](Ole2Frame& e, const Field& g, const std::string&) {
            switch (g.code) {
            case 70: e.version = Short(g); return true;
            case 71: e.oleType = Short(g); return true;
            case 72: e.tileMode = Short(g); return true;
            case 310: {
                const Bytes& b = g.value.asBytes();
                e.data.insert(e.data.end(), b.begin(), b.end());
                return true;
            }
            default: return SetPoint(e.upperLeft, g, 10) || SetPoint(e.lowerRight, g, 11);
            }
        });
        // The size can be compared only after the chunks are joined: a 90 of 300 matches chunks of
        // 127, 127 and 46 bytes. A record without a 90 skips the check.
        if (size && size->value.asInt() != static_cast<int64_t>(o->data.size()))
            rd.fail(*size, "the OLE2FRAME record counts " + std::to_string(size->value.asInt()) + " bytes, it holds " +
                               std::to_string(o->data.size()));
        return o;
    }
    if (kind == "MLINE") {
        // Each vertex: its position, direction and miter, then per element of the style the
        // parameters along it (74 and that many 41) and of its fill (75 and that many 42).
        CheckCount(rd, r, 72, 11, "vertices");
        // These two carry state between callback calls: reading is the count group last seen, 74
        // or 75, and left is how many of its parameters are still to come. They live outside the
        // callback because it runs once per group.
        int reading = 0;
        int64_t left = 0;
        return ReadSub<MLine>(rd, r, c, [&](MLine& e, const Field& g, const std::string&) {
            // The pointer is fetched anew for each group, since appending a segment may move the
            // others in memory.
            MLine::Segment* s = e.segments.empty() ? nullptr : &e.segments.back();
            switch (g.code) {
            case 340: e.style = rd.handleOf(g); return true;
            case 40: e.scale = Real(g); return true;
            case 70: e.justification = Short(g); return true;
            case 71: e.flags = Short(g); return true;
            case 72: return true;  // the count, checked above
            case 73: e.styleElementCount = Short(g); return true;
            case 11:
                e.segments.push_back({});
                e.segments.back().position.x = Real(g);
                return true;
            case 21: case 31: return s && SetPoint(s->position, g, 11);
            case 74: case 75:
                if (!s)
                    return false;
                left = g.value.asInt();
                // The bound is the size of the whole record, a coarse limit on the count. The line
                // after it opens a new list even for a count of 0, so the position of a list in
                // elementParams or fillParams still matches its style element.
                if (left < 0 || static_cast<uint64_t>(left) > r.groups.size())
                    rd.fail(g, "the MLINE record counts " + std::to_string(left) + " parameters");
                (g.code == 74 ? s->elementParams : s->fillParams).emplace_back();
                reading = g.code;
                return true;
            case 41: case 42:
                // A 41 counts as a parameter only after a 74, and a 42 only after a 75, up to the
                // announced number. After 74 = 2 the first two 41 groups are stored; a third is
                // declined and goes to the entity reader or is kept.
                if (!s || left == 0 || reading != (g.code == 41 ? 74 : 75))
                    return false;
                (g.code == 41 ? s->elementParams : s->fillParams).back().push_back(Real(g));
                --left;
                return true;
            default:
                if (s && (SetPoint(s->direction, g, 12) || SetPoint(s->miter, g, 13)))
                    return true;
                return SetPoint(e.startPoint, g, 10);
            }
        });
    }
    if (kind == "ARC_DIMENSION") {
        return ReadSub<ArcDimension>(rd, r, c, [&](ArcDimension& e, const Field& g, const std::string& sub) {
            // The subclass has to be tested because codes repeat: in AcDbArcDimension the 70 is
            // the partial flag and 13 and 14 are extension line points, while in AcDbDimension
            // they go to DimensionField. The 10 is claimed before DimensionField is asked, so it
            // ends up in arcPoint.
            if (sub == "AcDbDimension")
                return SetPoint(e.arcPoint, g, 10) || DimensionField(rd, e, g);
            if (sub != "AcDbArcDimension")
                return false;
            switch (g.code) {
            case 40: e.arcStartParam = Real(g); return true;
            case 41: e.arcEndParam = Real(g); return true;
            case 70: e.isPartial = g.value.asInt() != 0; return true;
            case 71: e.hasLeader = g.value.asInt() != 0; return true;
            default:
                return SetPoint(e.xLine1Point, g, 13) || SetPoint(e.xLine2Point, g, 14) ||
                       SetPoint(e.centerPoint, g, 15) || SetPoint(e.leader1Point, g, 16) ||
                       SetPoint(e.leader2Point, g, 17);
            }
        });
    }
    if (kind == "LARGE_RADIAL_DIMENSION") {
        return ReadSub<RadialDimensionLarge>(rd, r, c, [&](RadialDimensionLarge& e, const Field& g, const std::string& sub) {
            // As in the arc dimension, the 10 of the common dimension part is taken first, here as
            // the centre, and DimensionField gets the rest.
            if (sub == "AcDbDimension")
                return SetPoint(e.center, g, 10) || DimensionField(rd, e, g);
            if (sub != "AcDbRadialDimensionLarge")
                return false;
            if (g.code == 40) {
                e.jogAngle = Real(g);
                return true;
            }
            return SetPoint(e.overrideCenter, g, 13) || SetPoint(e.jogPoint, g, 14) || SetPoint(e.chordPoint, g, 15);
        });
    }
    if (kind == "ARCALIGNEDTEXT") {
        return ReadSub<ArcAlignedText>(rd, r, c, [&](ArcAlignedText& e, const Field& g, const std::string&) {
            switch (g.code) {
            case 1: e.textString = g.value.asString(); return true;
            case 2: e.fontName = g.value.asString(); return true;
            case 3: e.bigFontName = g.value.asString(); return true;
            case 7: e.style = rd.textStyleByName(g.value.asString()); return true;
            case 40: e.radius = Real(g); return true;
            case 41: e.widthFactor = Real(g); return true;
            case 42: e.textHeight = Real(g); return true;
            case 43: e.charSpacing = Real(g); return true;
            case 44: e.offsetFromArc = Real(g); return true;
            case 45: e.rightOffset = Real(g); return true;
            case 46: e.leftOffset = Real(g); return true;
            case 50: e.startAngle = Angle(g); return true;
            case 51: e.endAngle = Angle(g); return true;
            case 70: e.reversed = g.value.asInt() != 0; return true;
            case 71: e.direction = Short(g); return true;
            case 72: e.alignment = Short(g); return true;
            case 73: e.textPosition = Short(g); return true;
            case 74: e.bold = g.value.asInt() != 0; return true;
            case 75: e.italic = g.value.asInt() != 0; return true;
            case 76: e.underline = g.value.asInt() != 0; return true;
            case 77: e.charSet = Short(g); return true;
            case 78: e.pitchAndFamily = Short(g); return true;
            case 79: e.isShxFont = g.value.asInt() != 0; return true;
            case 330: e.arc = rd.handleOf(g); return true;
            default: return SetPoint(e.center, g, 10);
            }
        });
    }
    if (kind == "ACAD_PROXY_ENTITY") {
        // Holds the chunk state for ProxyField over the whole record, starting with no chunks
        // open.
        int target = 0;
        auto p = ReadSub<ProxyEntity>(rd, r, c, [&](ProxyEntity& e, const Field& g, const std::string&) {
            return ProxyField(rd, e, g, target);
        });
        // The class id is known only after the whole record is read, so the names are filled in
        // here.
        ProxyNames(rd, *p);
        return p;
    }
    return nullptr;
}

}  // namespace drawing::dxf

namespace drawing {

std::string decodeSatLines(const std::vector<std::string>& lines, bool caretPairs) {
    if (lines.empty())
        return {};
    // SAT text begins with its version number, so a digit at the start means it is not encoded.
    // The encoded form cannot be mistaken for it, because the digits 0 to 9 encode to the letters
    // o down to f.
    const bool plain = !lines[0].empty() && lines[0][0] >= '0' && lines[0][0] <= '9';
    std::string out;
    for (const std::string& line : lines) {
        if (plain) {
            out += line;
        } else {
            for (size_t i = 0; i < line.size(); ++i) {
                const auto c = static_cast<unsigned char>(line[i]);
                if (c == ' ') {
                    out += ' ';
                } else if (c >= 33 && c <= 126) {
                    // The mapping turns 33 to 126 into 126 to 33 and is its own inverse: 'k' (107)
                    // gives '4' (52), and '4' gives 'k' again. Blanks stand for themselves.
                    out += static_cast<char>(159 - c);
                    // In DXF text a caret is written as a caret and a blank, so the blank is
                    // skipped and not decoded. "^ k" gives "A4" with caretPairs and "A 4" without,
                    // which is why the flag has to match where the text came from.
                    if (caretPairs && c == '^' && i + 1 < line.size() && line[i + 1] == ' ')
                        ++i;
                } else {
                    // A control character or a byte above 126 cannot come from this encoding, so
                    // the whole text is refused instead of being decoded in part.
                    return {};
                }
            }
        }
        out += '\n';
    }
    SatFile file;
    std::string error;
    // The parse serves as a check on the decoding, and its result is dropped. Callers get either
    // text that parses or an empty string, and the error text is not passed on.
    if (!SatParseText(out.data(), out.size(), file, error))
        return {};
    return out;
}

// Splits a single run of encoded text into lines, drops a carriage return before each line end,
// and decodes without caret pairs.
std::string decodeSatText(std::string_view encoded) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < encoded.size()) {
        size_t end = encoded.find('\n', at);
        if (end == std::string_view::npos)
            end = encoded.size();
        std::string_view line = encoded.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        // Without a final line end, end is the size of the text, so at passes it and the loop
        // stops after this line. A text that ends in a line end stops there too and adds no empty
        // line.
        at = end + 1;
    }
    // A run that ends with its line end (or padding blanks) holds no line after it.
    while (!lines.empty() && lines.back().find_first_not_of(' ') == std::string::npos)
        lines.pop_back();
    return decodeSatLines(lines, false);
}

// Applies the mapping of decodeSatLines in the other direction. Blanks, line ends and other bytes
// outside 33 to 126 pass through unchanged. A caret gets no blank after it, so the result suits
// decodeSatText, not a reader that expects caret pairs.
std::string encodeSatText(std::string_view sat) {
    std::string out(sat);
    for (char& ch : out) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 33 && c <= 126)
            ch = static_cast<char>(159 - c);
    }
    return out;
}

}  // namespace drawing
