// The converters of a drawing's kinds that make no plain geometry of their own: block
// references become instances of the symbols the walker made for their blocks, with their
// attributes as texts; hatches and tables are exploded into the block that owns them, where
// the walk meets their lines and texts; minserts, proxies, raster images and wipeouts make
// nothing.
#include "files/dwgdxf/converters_blocks.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <new>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/qen_list.h"
#include "curves/acurve_class.h"
#include "curves/curve_kernel.h"
#include "curves/curve_makers.h"
#include "curves/line_class.h"
#include "document/ent_data.h"
#include "drafting/hatch_lines.h"
#include "drafting/hatch_pattern.h"
#include "drafting/symbol_class.h"
#include "files/drawing/database.h"
#include "files/dwgdxf/converters_texts.h"
#include "files/dwgdxf/ex_protocol_extension.h"
#include "files/dwgdxf/import_losses.h"
#include "files/import_helpers.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

void Report(const std::string& text) { LOGGER_Assert(text.c_str(), kProtocolExtensionSource, -1); }

// The counter-clockwise arc from start to end (radians) as a start in one turn and an end at
// most one turn after it (a full turn when the two lie a turn or more apart); false for angles
// that are not finite.
bool NormalizeSweep(double* start, double* end) {
    const double span = *end - *start;
    if (!std::isfinite(*start) || !std::isfinite(*end) || !std::isfinite(span))
        return false;
    if (span >= kTwoPi - 1e-9) {
        *start = 0.0;
        *end = kTwoPi;
        return true;
    }
    double sweep = std::fmod(span, kTwoPi);
    if (sweep < 0.0)
        sweep += kTwoPi;
    *start = std::fmod(*start, kTwoPi);
    *end = *start + sweep;
    return true;
}

// ---- hatch boundaries as program curves --------------------------------------------------------

// The boundary curves of a hatch, in its object coordinate system at its elevation; owned here.
class Boundaries {
public:
    explicit Boundaries(double elevation) : z_(elevation) {}
    ~Boundaries() {
        for (EntData* e : curves_)
            delete e;
    }
    Boundaries(const Boundaries&) = delete;
    Boundaries& operator=(const Boundaries&) = delete;

    const std::vector<EntData*>& Curves() const { return curves_; }
    // The diagonal of the box of the boundary's points (arcs with their radius).
    double Diagonal() const { return hi_.x < lo_.x ? 0.0 : std::hypot(hi_.x - lo_.x, hi_.y - lo_.y); }
    // Whether the segment lies on one of the straight boundary edges: a row that runs along an
    // edge is the edge itself, which the drawing draws on its own.
    bool OnStraightEdge(const Pt3D& a, const Pt3D& b) const {
        for (const auto& edge : edges_) {
            // A named reference, not a structured binding: clang 14 cannot capture those.
            const Pt3D& p = edge.first;
            const Pt3D d = edge.second - p;
            const double length = d.Length();
            if (!(length > 0.0))
                continue;
            const double tolerance = 1e-9 * std::max(1.0, length);
            const auto off = [&](const Pt3D& x) { return (x - p).Cross(d).Length() / length; };
            const auto along = [&](const Pt3D& x) { return (x - p).Dot(d) / length; };
            if (off(a) < tolerance && off(b) < tolerance && along(a) > -tolerance &&
                along(a) < length + tolerance && along(b) > -tolerance && along(b) < length + tolerance)
                return true;
        }
        return false;
    }

    void AddLoop(const drawing::Hatch::Loop& loop) {
        if (loop.isPolyline()) {
            const size_t n = loop.polyline.size();
            for (size_t i = 0; i + 1 < n; ++i)
                AddBulgeSegment(loop.polyline[i].point, loop.polyline[i + 1].point, loop.polyline[i].bulge);
            // A boundary path is closed whatever its flag says.
            if (n > 1 && !(loop.polyline.back().point == loop.polyline.front().point))
                AddBulgeSegment(loop.polyline.back().point, loop.polyline.front().point, loop.polyline.back().bulge);
            return;
        }
        for (const drawing::Hatch::Edge& edge : loop.edges)
            AddEdge(edge);
    }

private:
    Pt3D At(const drawing::Point2& p, double reach = 0.0) {
        lo_.Set(std::min(lo_.x, p.x - reach), std::min(lo_.y, p.y - reach), z_);
        hi_.Set(std::max(hi_.x, p.x + reach), std::max(hi_.y, p.y + reach), z_);
        return Pt3D(p.x, p.y, z_);
    }
    void Keep(EntData* e) {
        if (e)
            curves_.push_back(e);
    }
    void AddLine(const drawing::Point2& a, const drawing::Point2& b) {
        if (a == b)
            return;
        Keep(new (std::nothrow) LineClass(At(a), At(b)));
        edges_.emplace_back(At(a), At(b));
    }
    // A counter-clockwise arc about the centre from start to end (radians).
    void AddArc(const Pt3D& centre, double radius, double start, double end) {
        EntData* made = nullptr;
        if (std::fabs(end - start) >= kTwoPi - 1e-9)
            GEI_MakeFullCircleCurve(&made, centre, Pt3D(0, 0, 1), radius);
        else
            GEI_MakeCircularArcCurve(&made, centre, Pt3D(0, 0, 1), radius, start, end);
        Keep(made);
    }
    void AddBulgeSegment(const drawing::Point2& a, const drawing::Point2& b, double bulge) {
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double chord = std::hypot(dx, dy);
        if (std::fabs(bulge) < 1e-12 || !(chord > 0.0) || !std::isfinite(bulge)) {
            AddLine(a, b);
            return;
        }
        const double theta = 4.0 * std::atan(bulge);  // the included angle, signed
        const double along = 0.5 * chord / std::tan(0.5 * theta);
        const double cx = 0.5 * (a.x + b.x) - dy / chord * along;
        const double cy = 0.5 * (a.y + b.y) + dx / chord * along;
        const double radius = std::hypot(a.x - cx, a.y - cy);
        const double sa = std::atan2(a.y - cy, a.x - cx), sb = std::atan2(b.y - cy, b.x - cx);
        if (bulge > 0.0)
            AddArc(At({cx, cy}, radius), radius, sa, sb < sa ? sb + kTwoPi : sb);
        else
            AddArc(At({cx, cy}, radius), radius, sb, sa < sb ? sa + kTwoPi : sa);
    }
    void AddEdge(const drawing::Hatch::Edge& edge) {
        using Type = drawing::Hatch::Edge::Type;
        switch (edge.type) {
        case Type::Line:
            AddLine(edge.start, edge.end);
            break;
        case Type::CircularArc: {
            // A clockwise edge keeps its angles mirrored: it is the counter-clockwise arc from
            // the mirrored end to the mirrored start.
            double start = edge.startAngle, end = edge.endAngle;
            if (!edge.counterClockwise) {
                start = kTwoPi - edge.endAngle;
                end = kTwoPi - edge.startAngle;
            }
            if (NormalizeSweep(&start, &end))
                AddArc(At(edge.center, std::fabs(edge.radius)), edge.radius, start, end);
            break;
        }
        case Type::EllipticArc: {
            double start = edge.startAngle, end = edge.endAngle;
            if (!edge.counterClockwise) {
                start = kTwoPi - edge.endAngle;
                end = kTwoPi - edge.startAngle;
            }
            EntData* made = nullptr;
            if (NormalizeSweep(&start, &end) && edge.minorRatio > 0.0)
                GEI_MakeEllipseCurve(&made, At(edge.center, std::hypot(edge.majorAxis.x, edge.majorAxis.y)),
                                     Pt3D(0, 0, 1),
                                     Pt3D(edge.majorAxis.x, edge.majorAxis.y, 0), edge.minorRatio, start, end);
            Keep(made);
            break;
        }
        case Type::Spline:
            AddSpline(edge);
            break;
        }
    }
    void AddSpline(const drawing::Hatch::Edge& edge) {
        const auto n = static_cast<int32_t>(edge.controlPoints.size());
        if (n >= 2 && edge.knots.size() == static_cast<size_t>(n + edge.degree + 1)) {
            std::vector<Pt3D> points;
            for (const drawing::Point2& p : edge.controlPoints)
                points.push_back(At(p));
            const bool rational = edge.rational && edge.weights.size() == points.size();
            auto* curve = new (std::nothrow) ACurveClass();
            if (curve && GEI_MakeEdgeFromControlPoints(edge.degree, rational ? 1 : 0, n,
                                                       static_cast<int32_t>(edge.knots.size()),
                                                       edge.knots.data(), points.data(),
                                                       rational ? edge.weights.data() : nullptr, curve) &&
                curve->Changed() == 1) {
                Keep(curve);
                return;
            }
            delete curve;
        }
        // Without a usable control polygon the fit points (or the control points) stand for
        // the curve as a chain of lines.
        const std::vector<drawing::Point2>& chain = edge.fitPoints.size() >= 2 ? edge.fitPoints : edge.controlPoints;
        for (size_t i = 0; i + 1 < chain.size(); ++i)
            AddLine(chain[i], chain[i + 1]);
    }

    double z_;
    std::vector<EntData*> curves_;
    std::vector<std::pair<Pt3D, Pt3D>> edges_;
    Pt3D lo_{1e300, 1e300, 0.0}, hi_{-1e300, -1e300, 0.0};
};

// ---- pattern definition lines ----------------------------------------------------------------

// One definition line of a hatch: rows along its angle through its base point and the base
// point moved by whole offsets, each row's dash cycle starting at its own point (so the rows'
// dashes stagger as the offset's share along the line says).
struct Family {
    double c = 1.0, s = 0.0;     // the direction of the rows
    double across = 0.0;         // the offset's share across the rows (signed, not 0)
    double stagger = 0.0;        // the offset's share along the rows
    double baseAlong = 0.0;      // the base point along and across the rows
    double baseAcross = 0.0;
    std::vector<double> cycle;   // dashes positive, gaps negative, dots 0; empty: solid
    double period = 0.0;
};

// False when the line lays no rows (no distance between them, or only gaps).
bool FamilyOfDefinitionLine(const drawing::Hatch::PatternLine& line, Family* f) {
    f->c = std::cos(line.angle);
    f->s = std::sin(line.angle);
    f->across = -line.offset.x * f->s + line.offset.y * f->c;
    f->stagger = line.offset.x * f->c + line.offset.y * f->s;
    if (!(std::fabs(f->across) > 1e-9) || !std::isfinite(f->across) || !std::isfinite(f->stagger))
        return false;
    f->baseAlong = line.base.x * f->c + line.base.y * f->s;
    f->baseAcross = -line.base.x * f->s + line.base.y * f->c;
    if (!std::isfinite(f->baseAlong) || !std::isfinite(f->baseAcross))
        return false;
    bool anyDash = false;
    for (double d : line.dashes) {
        if (!std::isfinite(d))
            continue;
        f->cycle.push_back(d);
        f->period += std::fabs(d);
        anyDash = anyDash || d >= 0.0;
    }
    if (!anyDash && !f->cycle.empty())
        return false;  // only gaps: nothing to draw
    // A cycle too short to step through is drawn solid.
    if (!(f->period > 1e-9 * std::fabs(f->across)))
        f->cycle.clear();
    return true;
}

// The rows of a family as the program's hatch generation lays them, solid: one layer of the
// family's direction and distance through its base point.
HatchLayer SolidLayerOf(const Family& f) {
    HatchLayer layer;
    const double height = std::fabs(f.across);
    layer.layerRotation = std::atan2(f.s, f.c) * kDwgRadiansToDegrees;
    layer.layerHeight = height;
    layer.lineCnt = 1;
    layer.lineSpacing = 0.0;
    layer.origYOffset = std::fmod(f.baseAcross, height);
    layer.origXOffset = 0.0;
    layer.ClearDashes();
    layer.dashes[0] = 1.0;
    return layer;
}

// The pieces of one row span a-b of a family cut into its dashes, appended in pairs while the
// budget lasts; false when the budget ran out.
bool CutIntoDashes(const Family& f, const Pt3D& a, const Pt3D& b, size_t budget, std::vector<Pt3D>* out) {
    const auto push = [&](const Pt3D& p, const Pt3D& q) {
        if (out->size() / 2 >= budget)
            return false;
        out->push_back(p);
        out->push_back(q);
        return true;
    };
    if (f.cycle.empty())
        return push(a, b);
    const Pt3D dir(f.c, f.s, 0.0);
    double ta = a.x * f.c + a.y * f.s, tb = b.x * f.c + b.y * f.s;
    const Pt3D& start = ta <= tb ? a : b;
    const double t0 = std::min(ta, tb), t1 = std::max(ta, tb);
    // The row: the base point's row moved by n offsets.
    const double rowAcross = -start.x * f.s + start.y * f.c;
    const double n = std::round((rowAcross - f.baseAcross) / f.across);
    const double rowStart = f.baseAlong + n * f.stagger;
    // A cycle too fine to step through where the row lies, or with more dashes than the budget
    // holds, is not cut.
    if (!(std::fabs(rowStart) + std::fabs(t0) + std::fabs(t1) < 1e12 * f.period))
        return push(a, b);
    if ((t1 - t0) / f.period > static_cast<double>(budget))
        return false;
    double pos = rowStart + std::floor((t0 - rowStart) / f.period) * f.period;
    const auto at = [&](double t) { return start + dir * (t - t0); };
    // Dots are drawn as the shortest dash a line keeps.
    const double dot = 2.0 * HatchLayer::kMinDash;
    while (pos < t1) {
        for (double d : f.cycle) {
            const double length = std::fabs(d);
            if (d >= 0.0) {
                const double lo = std::max(pos, t0), hi = std::min(pos + std::max(length, dot), t1);
                if (hi > lo && !push(at(lo), at(hi)))
                    return false;
            }
            pos += length;
            if (pos >= t1)
                break;
        }
    }
    return true;
}

// ---- tables ---------------------------------------------------------------------------------

void CopyTableAttributesTo(const drawing::Table& table, drawing::Entity& target, int depth) {
    target.color = table.color;
    target.lineWeight = table.lineWeight;
    target.linetype = table.linetype;
    if (depth > 8 || !target.database())
        return;
    for (drawing::Handle h : target.subEntities())
        if (auto* part = target.database()->tryOpen<drawing::Entity>(h))
            CopyTableAttributesTo(table, *part, depth + 1);
}

}  // namespace

// ---- hatches -----------------------------------------------------------------------------------

int32_t DwgImport_ExplodeHatch(drawing::Database& db, const drawing::Hatch& hatch, drawing::Handle block) {
    if (hatch.solidFill || hatch.patternLines.empty())
        return 0;
    Boundaries boundaries(hatch.elevation);
    for (const drawing::Hatch::Loop& loop : hatch.loops)
        boundaries.AddLoop(loop);
    if (boundaries.Curves().empty())
        return 0;
    std::vector<Pt3D> points;
    bool cut = false;
    for (const drawing::Hatch::PatternLine& line : hatch.patternLines) {
        Family family;
        if (!FamilyOfDefinitionLine(line, &family)) {
            // A definition line of values that are no numbers is damaged: the hatch comes in
            // without it, and the log says so.
            bool finite = std::isfinite(line.angle) && std::isfinite(line.base.x) && std::isfinite(line.base.y) &&
                          std::isfinite(line.offset.x) && std::isfinite(line.offset.y);
            for (double d : line.dashes)
                finite = finite && std::isfinite(d);
            if (!finite)
                DwgImport_NoteChanged("HATCH", "a pattern line of values that are no numbers was left out");
            continue;
        }
        // Every row is crossed with every boundary curve: a family that would take more than
        // the work a drawing's hatch needs is left out.
        const double rows = boundaries.Diagonal() / std::fabs(family.across) + 1.0;
        if (!(rows * static_cast<double>(boundaries.Curves().size()) <= kHatchMaxCrossings)) {
            Report("Hatch " + hatch.patternName + ": a pattern line of too many rows over its boundary was left out");
            DwgImport_NoteChanged("HATCH", "a pattern line of too many rows over its boundary was left out");
            continue;
        }
        // The definition lines are given as the drawing shows them: turned and scaled already.
        HatchPattern pattern;
        pattern.SetName(hatch.patternName.c_str());
        pattern.scale = 1.0;
        pattern.rotation = 0.0;
        pattern.layers.push_back(SolidLayerOf(family));
        std::vector<Pt3D> spans;
        HatchLines::GenerateLines(&pattern, boundaries.Curves(), &spans);
        for (size_t i = 0; i + 1 < spans.size() && !cut; i += 2)
            if (!boundaries.OnStraightEdge(spans[i], spans[i + 1]))
                cut = !CutIntoDashes(family, spans[i], spans[i + 1], kHatchMaxLines, &points);
        if (cut)
            break;
    }
    if (cut) {
        Report("Hatch " + hatch.patternName + ": pattern lines beyond " + std::to_string(kHatchMaxLines) +
               " were left out");
        DwgImport_NoteChanged("HATCH", "its pattern lines beyond " + std::to_string(kHatchMaxLines) + " were left out");
    }
    const size_t segments = points.size() / 2;
    for (size_t i = 0; i < segments; ++i) {
        const Pt3D& a = points[2 * i];
        const Pt3D& b = points[2 * i + 1];
        auto line = std::make_unique<drawing::Line>();
        line->start = drawing::ocsToWcs(hatch.extrusion, drawing::Point3{a.x, a.y, a.z});
        line->end = drawing::ocsToWcs(hatch.extrusion, drawing::Point3{b.x, b.y, b.z});
        line->layer = hatch.layer;
        line->linetype = hatch.linetype;
        line->color = hatch.color;
        line->lineWeight = hatch.lineWeight;
        line->linetypeScale = hatch.linetypeScale;
        db.appendEntity(block, std::move(line));
    }
    return static_cast<int32_t>(segments);
}

OdDbHatch_Dumper::~OdDbHatch_Dumper() {
    if (emptyHatches > 0)
        Report("Hatches whose pattern gave no lines: " + std::to_string(emptyHatches));
}

EntData* OdDbHatch_Dumper::Convert(const drawing::Entity& entity, qenList* created) {
    const auto& hatch = drawing::cast<drawing::Hatch>(entity);
    drawing::Database* db = entity.database();
    if (!db)
        return nullptr;
    db->open<drawing::BlockRecord>(entity.blockId());
    // A solid (or gradient) fill is filled polygons, as 2D solids are.
    if (hatch.solidFill)
        return DwgImport_SolidHatchFill(hatch, created);
    if (hatch.patternLines.empty())
        return nullptr;
    if (DwgImport_ExplodeHatch(*db, hatch, entity.blockId()) == 0) {
        ++emptyHatches;
        DwgImport_NoteLeftOut("HATCH", "its pattern gives no lines inside its boundary");
    } else {
        DwgImport_NoteExploded();
    }
    return nullptr;
}

// ---- tables ----------------------------------------------------------------------------------

void DwgImport_CopyTableAttributes(const drawing::Table& table, drawing::Entity& entity) {
    CopyTableAttributesTo(table, entity, 0);
}

EntData* OdDbTable_Dumper::Convert(const drawing::Entity& entity, qenList*) {
    const auto& table = drawing::cast<drawing::Table>(entity);
    drawing::Database* db = entity.database();
    if (!db)
        return nullptr;
    db->open<drawing::BlockRecord>(entity.blockId());
    std::vector<drawing::Handle> made;
    try {
        made = db->explodeToBlock(table, entity.blockId());
    } catch (const drawing::Error&) {
        Report("Cannot explode Table object");
        return nullptr;
    }
    DwgImport_NoteExploded();
    for (drawing::Handle h : made)
        DwgImport_CopyTableAttributes(table, db->open<drawing::Entity>(h));
    return nullptr;
}

// ---- block references ------------------------------------------------------------------------

void DwgImport_FinishBlockReference(const drawing::BlockReference& reference, qenList* created,
                                    EntData* instance) {
    auto* symbol = dynamic_cast<SymbolClass*>(instance);
    if (!symbol)
        return;
    symbol->SetAngle(reference.rotation * kDwgRadiansToDegrees);
    symbol->Changed();
    DwgImport_MapColorAndLayer(reference, created, instance);
    if (!reference.database())
        return;
    for (drawing::Entity& attribute : reference.database()->attributes(reference))
        DwgImport_ConvertAttribute(created, drawing::cast<drawing::Attribute>(attribute));
}

EntData* OdDbBlockReference_Dumper::Convert(const drawing::Entity& entity, qenList* created) {
    const auto& reference = drawing::cast<drawing::BlockReference>(entity);
    const drawing::Database* db = entity.database();
    if (!db)
        return nullptr;
    const auto& block = db->open<drawing::BlockRecord>(reference.block);
    // The definition carries the block's name as far as a symbol name reaches, letter case
    // and all.
    const std::string name = block.name().substr(0, SymbolClass::kNameChars - 1);
    ImpResult found = 0;
    if (ImpFindSymbolByName(&found, name.c_str(), nullptr, created) != 0)
        return nullptr;
    const double scales[3] = {reference.scale.x, reference.scale.y, reference.scale.z};
    ImpResult r = 0;
    EntData* instance = nullptr;
    ImpCreateSymbolInstance(&r, name.c_str(),
                            DwgImport_PointToPt3D(drawing::ocsToWcs(reference.extrusion, reference.position)),
                            scales, reference.rotation, &instance, created);
    if (r != 0 || !instance)
        return nullptr;
    DwgImport_FinishBlockReference(reference, created, instance);
    return instance;
}

// ---- kinds that make nothing ------------------------------------------------------------------

EntData* OdDbMInsertBlock_Dumper::Convert(const drawing::Entity& entity, qenList*) {
    const auto& insert = drawing::cast<drawing::MInsertBlock>(entity);
    if (const drawing::Database* db = entity.database())
        db->open<drawing::BlockRecord>(insert.block);
    return nullptr;
}

EntData* OdDbProxyEntity_Dumper::Convert(const drawing::Entity& entity, qenList*) {
    // Whatever class a proxy stands for ("AcAdPart" included), its data is not converted.
    drawing::cast<drawing::ProxyEntity>(entity);
    return nullptr;
}

EntData* OdDbRasterImage_Dumper::Convert(const drawing::Entity& entity, qenList*) {
    drawing::cast<drawing::RasterImage>(entity);
    return nullptr;
}

EntData* OdDbWipeout_Dumper::Convert(const drawing::Entity& entity, qenList*) {
    drawing::cast<drawing::Wipeout>(entity);
    return nullptr;
}
