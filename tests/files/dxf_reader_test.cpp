// The DXF reader: the files ezdxf wrote of one drawing in every version from R12 to R2018 (text
// and binary) give the same layers, line types, blocks and entities; small hand-made files show
// each kind's fields, the texts (blanks, long lines, escapes, code pages, the locale), the R12
// forms (no handles, only an ENTITIES section), the kinds and sections kept as generic objects,
// and the damaged files that raise an error.
#include "files/drawing/dxf_reader.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "files/drawing/host_services.h"
#include "files/drawing/text_codec.h"

namespace drawing {
namespace {

constexpr double kPi = 3.14159265358979323846;

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string FixtureBytes(const std::string& name) { return Slurp(zdtest::FixturePath("dxf/" + name)); }

// Groups in the text form: each pair a code line and a value line.
std::string Groups(std::initializer_list<std::pair<int, std::string>> groups) {
    std::string out;
    for (const auto& [code, value] : groups)
        out += std::to_string(code) + "\n" + value + "\n";
    return out;
}

// An R12-form file with only an ENTITIES section around the entity groups given.
std::string EntitiesFile(const std::string& entities) {
    return Groups({{0, "SECTION"}, {2, "ENTITIES"}}) + entities + Groups({{0, "ENDSEC"}, {0, "EOF"}});
}

// A file with a header of the version (and code page) and an ENTITIES section.
std::string VersionFile(const std::string& acadver, const std::string& entities,
                        const std::string& codepage = "ANSI_1252") {
    return Groups({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, acadver}, {9, "$DWGCODEPAGE"},
                   {3, codepage}, {0, "ENDSEC"}}) +
           EntitiesFile(entities);
}

template <class T> std::vector<T*> ModelEntities(const Database& db) {
    std::vector<T*> out;
    for (Entity& e : db.entities(db.modelSpaceId()))
        if (auto* t = tryCast<T>(&e))
            out.push_back(t);
    return out;
}

// ---- a description of a drawing, compared field by field ---------------------------------------

struct Snapshot {
    std::vector<std::string> texts;
    std::vector<double> numbers;
    void text(const std::string& label, const std::string& value) { texts.push_back(label + "=" + value); }
    void number(double v) { numbers.push_back(v); }
    void point(const Point3& p) {
        number(p.x);
        number(p.y);
        number(p.z);
    }
};

void DescribeEntity(const Database& db, const Entity& e, Snapshot& s, bool r12);

void DescribeEntities(const Database& db, Handle block, Snapshot& s, bool r12) {
    for (const Entity& e : db.entities(block))
        DescribeEntity(db, e, s, r12);
}

void DescribeEntity(const Database& db, const Entity& e, Snapshot& s, bool r12) {
    s.text("kind", e.isA().name);
    s.text("layer", db.layerName(e));
    s.text("linetype", foldCase(db.linetypeName(e)));
    s.text("color", std::to_string(e.color.index()));
    s.number(e.thickness);
    s.point(e.extrusion);
    if (auto* l = tryCast<Line>(&e)) {
        s.point(l->start);
        s.point(l->end);
    } else if (auto* p = tryCast<Point>(&e)) {
        s.point(p->position);
    } else if (auto* c = tryCast<Circle>(&e)) {
        s.point(c->center);
        s.number(c->radius);
    } else if (auto* a = tryCast<Arc>(&e)) {
        s.point(a->center);
        s.number(a->radius);
        s.number(a->startAngle);
        s.number(a->endAngle);
    } else if (auto* el = tryCast<Ellipse>(&e)) {
        s.point(el->center);
        s.point(el->majorAxis);
        s.number(el->radiusRatio);
        s.number(el->startParam);
        s.number(el->endParam);
    } else if (auto* sp = tryCast<Spline>(&e)) {
        s.text("flags", std::to_string(sp->flags));
        s.text("degree", std::to_string(sp->degree));
        for (double k : sp->knots)
            s.number(k);
        for (double w : sp->weights)
            s.number(w);
        for (const Point3& p : sp->controlPoints)
            s.point(p);
        s.text("fit", std::to_string(sp->fitPoints.size()));
    } else if (auto* ray = tryCast<Ray>(&e)) {
        s.point(ray->basePoint);
        s.point(ray->direction);
    } else if (auto* x = tryCast<Xline>(&e)) {
        s.point(x->basePoint);
        s.point(x->direction);
    } else if (auto* lw = tryCast<LwPolyline>(&e)) {
        s.text("flags", std::to_string(lw->flags));
        s.number(lw->constantWidth);
        for (const LwPolyline::Vertex& v : lw->vertices) {
            s.number(v.point.x);
            s.number(v.point.y);
            s.number(v.startWidth);
            s.number(v.endWidth);
            s.number(v.bulge);
        }
    } else if (auto* so = tryCast<Solid2d>(&e)) {
        for (const Point3& p : so->corners)
            s.point(p);
    } else if (auto* t = tryCast<Trace>(&e)) {
        for (const Point3& p : t->corners)
            s.point(p);
    } else if (auto* f = tryCast<Face>(&e)) {
        for (const Point3& p : f->corners)
            s.point(p);
        s.text("invisible", std::to_string(f->invisibleEdges));
    } else if (auto* mt = tryCast<MText>(&e)) {
        s.text("contents", mt->contents);
        s.point(mt->location);
        s.number(mt->textHeight);
        s.number(mt->referenceWidth);
    } else if (auto* t = tryCast<Text>(&e)) {
        s.text("string", t->textString);
        s.point(t->position);
        s.number(t->height);
        s.number(t->rotation);
        if (auto* a = tryCast<Attribute>(&e))
            s.text("tag", a->tag);
        if (auto* a = tryCast<AttributeDefinition>(&e))
            s.text("tag", a->tag + "/" + a->prompt);
    } else if (auto* r = tryCast<BlockReference>(&e)) {
        s.text("block", db.recordName(r->block));
        s.point(r->position);
        s.point(r->scale);
        s.number(r->rotation);
        for (const Entity& a : db.attributes(*r))
            DescribeEntity(db, a, s, r12);
        s.text("seqend", r->seqEnd ? "yes" : "no");
    } else if (auto* d = tryCast<RotatedDimension>(&e)) {
        s.point(d->xLine1Point);
        s.point(d->xLine2Point);
        s.point(d->dimLinePoint);
        s.number(d->rotation);
        s.text("dimstyle", db.recordName(d->dimStyle));
        s.text("block", db.recordName(d->block).substr(0, 2));
    } else if (auto* p2 = tryCast<Polyline2d>(&e)) {
        s.text("flags", std::to_string(p2->flags));
        for (const Entity& v : db.vertices(*p2)) {
            const auto& vx = cast<Vertex2d>(v);
            s.point(vx.position);
            s.number(vx.startWidth);
            s.number(vx.endWidth);
            s.number(vx.bulge);
        }
    } else if (auto* p3 = tryCast<Polyline3d>(&e)) {
        for (const Entity& v : db.vertices(*p3))
            s.point(cast<Vertex>(v).position);
    } else if (auto* m = tryCast<PolygonMesh>(&e)) {
        s.text("size", std::to_string(m->mSize) + "x" + std::to_string(m->nSize));
        for (const Entity& v : db.vertices(*m))
            s.point(cast<Vertex>(v).position);
    }
}

// r12: only what an R12 drawing can hold, and the first entities of model space up to limit.
Snapshot Describe(const Database& db, bool r12, size_t limit = SIZE_MAX) {
    Snapshot s;
    for (const SymbolTableRecord& r : db.records(TableKind::Layer)) {
        const auto& l = cast<Layer>(r);
        if (r12 && l.name() == "NoPlot")
            continue;
        s.text("layer", l.name() + " " + std::to_string(l.color.index()) + (l.off ? " off" : "") +
                            (l.isFrozen() ? " frozen" : "") + (l.isLocked() ? " locked" : "") + " " +
                            foldCase(db.recordName(l.linetype)));
        if (!r12)
            s.text("weight", std::to_string(l.lineWeight) + (l.plottable ? " plot" : " noplot"));
    }
    for (const SymbolTableRecord& r : db.records(TableKind::Linetype)) {
        const auto& l = cast<Linetype>(r);
        if (r12 && equalsNoCase(l.name(), "GAS"))
            continue;
        s.text("linetype", foldCase(l.name()) + " " + l.description + " " + std::to_string(l.dashes.size()));
        s.number(l.patternLength);
        for (const Linetype::Dash& d : l.dashes) {
            s.number(d.length);
            s.text("dash", d.text);
        }
    }
    for (const SymbolTableRecord& r : db.records(TableKind::Block)) {
        const auto& b = cast<BlockRecord>(r);
        if (b.isLayout() || b.isAnonymous())
            continue;
        s.text("block", b.name());
        s.point(b.origin);
        DescribeEntities(db, b.handle(), s, r12);
    }
    for (const Entity& e : db.entities(db.modelSpaceId())) {
        if (limit-- == 0)
            break;
        DescribeEntity(db, e, s, r12);
    }
    return s;
}

void ExpectSame(const Snapshot& a, const Snapshot& b, const std::string& what) {
    ASSERT_EQ(a.texts.size(), b.texts.size()) << what;
    for (size_t i = 0; i < a.texts.size(); ++i)
        EXPECT_EQ(a.texts[i], b.texts[i]) << what << " text " << i;
    ASSERT_EQ(a.numbers.size(), b.numbers.size()) << what;
    for (size_t i = 0; i < a.numbers.size(); ++i)
        EXPECT_NEAR(a.numbers[i], b.numbers[i], 1e-12) << what << " number " << i;
}

ErrorCode CodeOf(const std::function<void()>& f, std::string* description = nullptr) {
    try {
        f();
    } catch (const Error& e) {
        if (description)
            *description = e.description();
        return e.code();
    }
    return ErrorCode::Ok;
}

// ---- files of another program ---------------------------------------------------------------

const char* const kEzdxfFiles[] = {
    "ezdxf_r12.dxf",       "ezdxf_r2000.dxf",     "ezdxf_r2000_bin.dxf", "ezdxf_r2004.dxf",
    "ezdxf_r2004_bin.dxf", "ezdxf_r2007.dxf",     "ezdxf_r2007_bin.dxf", "ezdxf_r2010.dxf",
    "ezdxf_r2010_bin.dxf", "ezdxf_r2013.dxf",     "ezdxf_r2013_bin.dxf", "ezdxf_r2018.dxf",
    "ezdxf_r2018_bin.dxf",
};

TEST(DxfReader, EveryVersionThatEzdxfWroteGivesTheSameDrawing) {
    const auto reference = readDxfFile(zdtest::FixturePath("dxf/ezdxf_r2000.dxf"));
    const Snapshot full = Describe(*reference, false);
    // What the drawing holds, once, so that the comparisons compare something.
    const Database& ref = *reference;
    EXPECT_EQ(ref.entityCount(ref.modelSpaceId()), 20u);
    const auto& walls = ref.open<Layer>(ref.findRecord(TableKind::Layer, "Walls"));
    EXPECT_EQ(walls.color.index(), 1);
    EXPECT_EQ(walls.lineWeight, 50);
    EXPECT_EQ(ref.recordName(walls.linetype), "DASHDOT2");
    EXPECT_TRUE(ref.open<Layer>(ref.findRecord(TableKind::Layer, "Hidden")).off);
    EXPECT_TRUE(ref.open<Layer>(ref.findRecord(TableKind::Layer, "Frozen")).isFrozen());
    EXPECT_TRUE(ref.open<Layer>(ref.findRecord(TableKind::Layer, "Locked")).isLocked());
    EXPECT_FALSE(ref.open<Layer>(ref.findRecord(TableKind::Layer, "NoPlot")).plottable);
    const auto& gas = ref.open<Linetype>(ref.findRecord(TableKind::Linetype, "GAS"));
    ASSERT_EQ(gas.dashes.size(), 3u);
    EXPECT_EQ(gas.dashes[1].text, "GAS");
    EXPECT_EQ(ref.entityCount(ref.findRecord(TableKind::Block, "Door")), 4u);
    const auto inserts = ModelEntities<BlockReference>(ref);
    ASSERT_EQ(inserts.size(), 1u);
    std::vector<std::string> attributes;
    for (const Entity& a : ref.attributes(*inserts[0]))
        attributes.push_back(cast<Attribute>(a).tag + "=" + cast<Attribute>(a).textString);
    EXPECT_EQ(attributes, (std::vector<std::string>{"TAG1=12", "TAG2=B"}));
    EXPECT_EQ(ModelEntities<Text>(ref)[0]->textString, " A");
    EXPECT_NEAR(ModelEntities<Arc>(ref)[0]->startAngle, kPi / 6, 1e-12);
    EXPECT_GT(ModelEntities<MText>(ref)[0]->contents.size(), 300u);
    EXPECT_EQ(ModelEntities<Spline>(ref)[0]->weights.size(), 4u);
    for (const char* name : kEzdxfFiles) {
        SCOPED_TRACE(name);
        std::unique_ptr<Database> db;
        ASSERT_NO_THROW(db = MyServices1().readFile(zdtest::FixturePath(std::string("dxf/") + name)));
        for (Handle h : db->handles())
            EXPECT_LT(h, db->handseed());
        const bool r12 = std::string(name).find("r12") != std::string::npos;
        if (!r12) {
            ExpectSame(Describe(*db, false), full, name);
            continue;
        }
        // R12 has none of the kinds that came with R13 and R2000 (ellipses, splines, rays,
        // construction lines, lightweight polylines, multi-line texts): the rest is the same.
        const size_t count = db->entityCount(db->modelSpaceId());
        EXPECT_EQ(count, 13u);
        ExpectSame(Describe(*db, true), Describe(*reference, true, count), name);
    }
}

}  // namespace
}  // namespace drawing
