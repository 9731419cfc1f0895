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
std::string Dxf(std::initializer_list<std::pair<int, std::string>> groups) {
    std::string out;
    for (const auto& [code, value] : groups)
        out += std::to_string(code) + "\n" + value + "\n";
    return out;
}

// An R12-form file with only an ENTITIES section around the entity groups given.
std::string EntitiesFile(const std::string& entities) {
    return Dxf({{0, "SECTION"}, {2, "ENTITIES"}}) + entities + Dxf({{0, "ENDSEC"}, {0, "EOF"}});
}

// A file with a header of the version (and code page) and an ENTITIES section.
std::string VersionFile(const std::string& acadver, const std::string& entities,
                        const std::string& codepage = "ANSI_1252") {
    return Dxf({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, acadver}, {9, "$DWGCODEPAGE"},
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
    const auto& standard = ref.open<DimStyle>(ref.findRecord(TableKind::DimStyle, "Standard"));
    EXPECT_EQ(standard.vars.dimasz(), 2.5);
    EXPECT_EQ(standard.vars.dimtad(), 1);
    EXPECT_EQ(standard.vars.integer(DimVar::Dimzin), 8);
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

// ---- texts and numbers ------------------------------------------------------------------------

TEST(DxfReader, TextsKeepTheirBlanksAndNumbersIgnoreBlanksLineEndsAndTheLocale) {
    const std::string file = EntitiesFile(Dxf({{0, "TEXT"}, {10, "  1.5  "}, {20, "2"}, {40, " 2.5"},
                                                  {1, " A  "}, {0, "CIRCLE"}, {10, "0"}, {20, "0"}, {40, "1.5"}}));
    std::string crlf;
    for (char c : file)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::string before = std::setlocale(LC_ALL, nullptr);
    struct Row {
        const char* what;
        const std::string* bytes;
        const char* locale;
    };
    const Row rows[] = {{"LF", &file, nullptr}, {"CR LF", &crlf, nullptr}, {"German locale", &file, "de_DE.UTF-8"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.locale && !std::setlocale(LC_ALL, row.locale)) {
            std::printf("note: no %s locale here; that row is skipped\n", row.locale);
            continue;
        }
        const auto db = readDxf(*row.bytes);
        std::setlocale(LC_ALL, before.c_str());
        const Text& text = *ModelEntities<Text>(*db).at(0);
        EXPECT_EQ(text.textString, " A  ");
        EXPECT_EQ(text.position.x, 1.5);
        EXPECT_EQ(text.height, 2.5);
        EXPECT_EQ(ModelEntities<Circle>(*db).at(0)->radius, 1.5);
    }
}

TEST(DxfReader, MultiLineTextsJoinTheirGroupsInOrderAndKeepLongLinesWhole) {
    const std::string longLine(5000, 'x');
    const auto db = readDxf(EntitiesFile(Dxf({{0, "MTEXT"}, {3, "ab "}, {3, " cd"}, {1, "ef"},
                                                 {0, "MTEXT"}, {1, longLine + "y"}})));
    const auto texts = ModelEntities<MText>(*db);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->contents, "ab  cdef");
    EXPECT_EQ(texts[1]->contents, longLine + "y");
}

TEST(DxfReader, EscapesAndCodePagesGiveTheSameTexts) {
    const auto escaped = readDxf(VersionFile("AC1015", Dxf({{0, "TEXT"}, {1, "20\\U+00B0C"}})));
    const auto utf8 = readDxf(VersionFile("AC1032", Dxf({{0, "TEXT"}, {1, "20\xC2\xB0" "C"}})));
    const auto western = readDxf(VersionFile("AC1015", Dxf({{0, "TEXT"}, {1, "20\xB0" "C"}})));
    // "Привет" in code page 1251.
    const auto cyrillic = readDxf(VersionFile("AC1015", Dxf({{0, "TEXT"}, {1, "\xCF\xF0\xE8\xE2\xE5\xF2"}}),
                                              "ANSI_1251"));
    EXPECT_EQ(ModelEntities<Text>(*escaped)[0]->textString, "20\xC2\xB0" "C");
    EXPECT_EQ(ModelEntities<Text>(*utf8)[0]->textString, "20\xC2\xB0" "C");
    EXPECT_EQ(ModelEntities<Text>(*western)[0]->textString, "20\xC2\xB0" "C");
    EXPECT_EQ(ModelEntities<Text>(*cyrillic)[0]->textString,
              "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");
    EXPECT_EQ(cyrillic->header().dwgcodepage, "ANSI_1251");
    EXPECT_EQ(utf8->header().acadver, "AC1032");
}

// ---- the R12 forms ----------------------------------------------------------------------------

TEST(DxfReader, AnEntitiesOnlyFileWithoutHandlesGetsHandlesBelowTheSeedAndTheDefaultRecords) {
    // R12 without handles: a header with its seed, then entities on a layer no table names.
    const auto db = readDxf(Dxf({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {9, "$HANDSEED"},
                                    {5, "FF"}, {0, "ENDSEC"}}) +
                            EntitiesFile(Dxf({{0, "LINE"}, {8, "Walls"}, {10, "0"}, {20, "0"}, {11, "1"},
                                                 {21, "1"}, {0, "CIRCLE"}, {8, "0"}, {10, "0"}, {20, "0"},
                                                 {40, "2"}})));
    EXPECT_GE(db->handseed(), 0xFFu);
    std::set<Handle> seen;
    for (Handle h : db->handles()) {
        EXPECT_LT(h, db->handseed());
        EXPECT_TRUE(seen.insert(h).second);
    }
    ASSERT_EQ(db->entityCount(db->modelSpaceId()), 2u);
    EXPECT_EQ(db->layerName(*ModelEntities<Line>(*db)[0]), "Walls");
    for (auto [kind, name] : std::vector<std::pair<TableKind, const char*>>{
             {TableKind::Layer, "0"}, {TableKind::Linetype, "Continuous"}, {TableKind::Linetype, "ByBlock"},
             {TableKind::TextStyle, "Standard"}, {TableKind::DimStyle, "Standard"},
             {TableKind::RegApp, "ACAD"}, {TableKind::Block, "*Paper_Space"}})
        EXPECT_NE(db->findRecord(kind, name), kNullHandle) << name;
    // Only an ENTITIES section, no header at all.
    const auto bare = readDxf(EntitiesFile(Dxf({{0, "POINT"}, {10, "1"}, {20, "2"}, {30, "3"}})));
    EXPECT_EQ(ModelEntities<Point>(*bare).at(0)->position, (Point3{1, 2, 3}));
}

// The binary form with one-byte codes (before R13), 255 escaping the codes above 254.
TEST(DxfReader, TheBinaryFormOfR12ReadsOneByteCodes) {
    std::string b("AutoCAD Binary DXF\r\n\x1a", 22);
    auto code = [&](int c) {
        if (c >= 255) {
            b += '\xFF';
            b += static_cast<char>(c & 0xFF);
            b += static_cast<char>(c >> 8);
        } else {
            b += static_cast<char>(c);
        }
    };
    auto text = [&](int c, const std::string& v) { code(c); b += v; b += '\0'; };
    auto real = [&](int c, double v) { code(c); b.append(reinterpret_cast<const char*>(&v), 8); };
    auto shortInt = [&](int c, int16_t v) { code(c); b.append(reinterpret_cast<const char*>(&v), 2); };
    text(0, "SECTION"); text(2, "ENTITIES");
    text(0, "LINE"); text(8, "Walls"); real(10, 1.5); real(20, 2); real(30, 0); real(11, 4); real(21, 5); real(31, 0);
    shortInt(62, 3);
    text(1001, "APP"); shortInt(1070, 77);
    text(0, "ENDSEC"); text(0, "EOF");
    const auto db = readDxf(b);
    const Line& line = *ModelEntities<Line>(*db).at(0);
    EXPECT_EQ(line.start, (Point3{1.5, 2, 0}));
    EXPECT_EQ(line.end, (Point3{4, 5, 0}));
    EXPECT_EQ(line.color.index(), 3);
    ASSERT_NE(line.xdataFor("APP"), nullptr);
    EXPECT_EQ(line.xdataFor("APP")->at(0).asInt(), 77);
}

// ---- the kinds --------------------------------------------------------------------------------

TEST(DxfReader, PolylinesKeepTheirWidthsBulgesFlagsCountsAndFaceNumbers) {
    const auto db = readDxf(EntitiesFile(
        // A closed lightweight polyline of constant width 0.5 whose first vertex has widths and
        // a bulge.
        Dxf({{0, "LWPOLYLINE"}, {90, "3"}, {70, "1"}, {43, "0.5"}, {10, "0"}, {20, "0"}, {40, "0.1"},
                {41, "0.2"}, {42, "0.75"}, {10, "4"}, {20, "0"}, {10, "4"}, {20, "3"}, {42, "-1"}}) +
        // A 2D polyline with default widths and a curve type, two vertices with their own.
        Dxf({{0, "POLYLINE"}, {66, "1"}, {10, "0"}, {20, "0"}, {30, "2.5"}, {70, "1"}, {40, "0.3"},
                {41, "0.4"}, {75, "6"}, {0, "VERTEX"}, {10, "1"}, {20, "2"}, {40, "0.5"}, {41, "0.6"},
                {42, "0.25"}, {70, "1"}, {0, "VERTEX"}, {10, "3"}, {20, "4"}, {70, "16"}, {0, "SEQEND"}}) +
        // A polyface mesh of five vertices and the faces (1, 2, 3, 0) and (-2, 3, 4, 5): a
        // negative number hides the edge that starts at it.
        Dxf({{0, "POLYLINE"}, {66, "1"}, {70, "64"}, {71, "5"}, {72, "2"}}) +
        [] {
            std::string v;
            for (int i = 0; i < 5; ++i)
                v += Dxf({{0, "VERTEX"}, {10, std::to_string(i)}, {20, "0"}, {30, "0"}, {70, "192"}});
            return v;
        }() +
        Dxf({{0, "VERTEX"}, {10, "0"}, {20, "0"}, {30, "0"}, {70, "128"}, {71, "1"}, {72, "2"}, {73, "3"},
                {74, "0"}, {0, "VERTEX"}, {10, "0"}, {20, "0"}, {30, "0"}, {70, "128"}, {71, "-2"}, {72, "3"},
                {73, "4"}, {74, "5"}, {0, "SEQEND"}, {5, "7A"}})));
    const LwPolyline& lw = *ModelEntities<LwPolyline>(*db).at(0);
    EXPECT_TRUE(lw.isClosed());
    EXPECT_EQ(lw.constantWidth, 0.5);
    ASSERT_EQ(lw.vertices.size(), 3u);
    EXPECT_EQ(lw.vertices[0].startWidth, 0.1);
    EXPECT_EQ(lw.vertices[0].endWidth, 0.2);
    EXPECT_EQ(lw.vertices[0].bulge, 0.75);
    EXPECT_EQ(lw.vertices[2].bulge, -1.0);

    const Polyline2d& p2 = *ModelEntities<Polyline2d>(*db).at(0);
    EXPECT_EQ(p2.flags, 1);
    EXPECT_EQ(p2.elevation, 2.5);
    EXPECT_EQ(p2.startWidth, 0.3);
    EXPECT_EQ(p2.endWidth, 0.4);
    EXPECT_EQ(p2.curveType, 6);
    std::vector<const Vertex2d*> v2;
    for (const Entity& v : db->vertices(p2))
        v2.push_back(&cast<Vertex2d>(v));
    ASSERT_EQ(v2.size(), 2u);
    EXPECT_EQ(v2[0]->startWidth, 0.5);
    EXPECT_EQ(v2[0]->endWidth, 0.6);
    EXPECT_EQ(v2[0]->bulge, 0.25);
    EXPECT_EQ(v2[0]->flags, 1);
    EXPECT_EQ(v2[1]->flags, 16);
    EXPECT_NE(p2.seqEnd, kNullHandle);

    const PolyFaceMesh& mesh = *ModelEntities<PolyFaceMesh>(*db).at(0);
    EXPECT_EQ(mesh.numVertices, 5);
    EXPECT_EQ(mesh.numFaces, 2);
    std::vector<std::array<int16_t, 4>> faces;
    int points = 0;
    for (const Entity& v : db->vertices(mesh)) {
        if (auto* f = tryCast<FaceRecord>(&v)) {
            faces.push_back(f->vertexIndices);
            EXPECT_EQ(f->flags, 128);
        } else {
            EXPECT_TRUE(v.isKindOf<PolyFaceMeshVertex>());
            EXPECT_EQ(cast<Vertex>(v).flags, 192);
            ++points;
        }
    }
    EXPECT_EQ(points, 5);
    EXPECT_EQ(faces, (std::vector<std::array<int16_t, 4>>{{1, 2, 3, 0}, {-2, 3, 4, 5}}));
    EXPECT_EQ(mesh.seqEnd, 0x7Au);
}

// A drawing with a block of two attribute definitions, its dimension block "*D12", an insert
// with two attributes and a rotated dimension (type 0 with bit 32, its block alone, and 128, a
// text placed by the user) whose style overrides lie in the extended data of ACAD.
std::string InsertAndDimensionFile() {
    return Dxf({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {9, "$HANDSEED"}, {5, "100"},
                   {0, "ENDSEC"}, {0, "SECTION"}, {2, "BLOCKS"},
                   {0, "BLOCK"}, {5, "20"}, {8, "0"}, {2, "B"}, {70, "2"}, {10, "1"}, {20, "2"}, {30, "0"}, {3, "B"},
                   {0, "ATTDEF"}, {5, "21"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "1"}, {1, ""}, {3, "First?"},
                   {2, "TAG1"}, {70, "0"}, {0, "ATTDEF"}, {5, "22"}, {8, "0"}, {10, "0"}, {20, "1"}, {40, "1"},
                   {1, "x"}, {3, "Second?"}, {2, "TAG2"}, {70, "8"}, {0, "ENDBLK"}, {5, "23"}, {8, "0"},
                   {0, "BLOCK"}, {5, "24"}, {8, "0"}, {2, "*D12"}, {70, "1"}, {10, "0"}, {20, "0"}, {30, "0"},
                   {3, "*D12"}, {0, "LINE"}, {5, "25"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "10"}, {21, "0"},
                   {0, "ENDBLK"}, {5, "26"}, {8, "0"}, {0, "ENDSEC"}}) +
           Dxf({{0, "SECTION"}, {2, "ENTITIES"},
                   {0, "INSERT"}, {5, "30"}, {8, "0"}, {66, "1"}, {2, "B"}, {10, "5"}, {20, "6"}, {30, "0"},
                   {41, "2"}, {42, "2"}, {43, "1"}, {50, "90"},
                   {0, "ATTRIB"}, {5, "31"}, {8, "0"}, {10, "5"}, {20, "6"}, {40, "1"}, {1, "one"}, {2, "TAG1"},
                   {70, "0"}, {0, "ATTRIB"}, {5, "32"}, {8, "0"}, {10, "5"}, {20, "7"}, {40, "1"}, {1, "two"},
                   {2, "TAG2"}, {70, "8"}, {0, "SEQEND"}, {5, "33"}, {8, "0"},
                   {0, "DIMENSION"}, {5, "40"}, {8, "0"}, {2, "*D12"}, {10, "0"}, {20, "5"}, {30, "0"}, {11, "5"},
                   {21, "5.5"}, {31, "0"}, {70, "160"}, {1, "<> mm"}, {3, "Standard"}, {13, "0"}, {23, "0"},
                   {33, "0"}, {14, "10"}, {24, "0"}, {34, "0"}, {50, "30"}, {53, "45"},
                   {1001, "ACAD"}, {1000, "DSTYLE"}, {1002, "{"}, {1070, "41"}, {1040, "2.5"}, {1070, "77"},
                   {1070, "1"}, {1002, "}"},
                   {0, "ENDSEC"}, {0, "EOF"}});
}

TEST(DxfReader, InsertsKeepTheirAttributesInOrderAndDimensionsTheirBlockAndStyleOverrides) {
    const auto db = readDxf(InsertAndDimensionFile());
    const BlockReference& insert = *ModelEntities<BlockReference>(*db).at(0);
    EXPECT_EQ(db->recordName(insert.block), "B");
    EXPECT_EQ(insert.position, (Point3{5, 6, 0}));
    EXPECT_EQ(insert.scale, (Vector3{2, 2, 1}));
    EXPECT_NEAR(insert.rotation, kPi / 2, 1e-15);
    std::vector<std::string> attributes;
    for (const Entity& a : db->attributes(insert)) {
        const auto& attribute = cast<Attribute>(a);
        attributes.push_back(attribute.tag + "=" + attribute.textString + "/" + std::to_string(attribute.flags));
    }
    EXPECT_EQ(attributes, (std::vector<std::string>{"TAG1=one/0", "TAG2=two/8"}));
    EXPECT_EQ(insert.seqEnd, 0x33u);
    EXPECT_EQ(insert.subEntities(), (std::vector<Handle>{0x31, 0x32, 0x33}));

    const Handle b = db->findRecord(TableKind::Block, "B");
    std::vector<std::string> definitions;
    for (const Entity& e : db->entities(b))
        definitions.push_back(cast<AttributeDefinition>(e).tag + "/" + cast<AttributeDefinition>(e).prompt);
    EXPECT_EQ(definitions, (std::vector<std::string>{"TAG1/First?", "TAG2/Second?"}));
    EXPECT_EQ(db->open<BlockRecord>(b).origin, (Point3{1, 2, 0}));
    EXPECT_EQ(db->open<BlockRecord>(b).blockBegin, 0x20u);
    EXPECT_EQ(db->open<BlockRecord>(b).blockEnd, 0x23u);

    const RotatedDimension& dim = *ModelEntities<RotatedDimension>(*db).at(0);
    EXPECT_EQ(db->recordName(dim.block), "*D12");
    EXPECT_EQ(db->recordName(dim.dimStyle), "Standard");
    EXPECT_EQ(dim.textOverride, "<> mm");
    EXPECT_TRUE(dim.userTextPosition);
    EXPECT_EQ(dim.xLine2Point, (Point3{10, 0, 0}));
    EXPECT_EQ(dim.dimLinePoint, (Point3{0, 5, 0}));
    EXPECT_EQ(dim.textPosition, (Point3{5, 5.5, 0}));
    EXPECT_NEAR(dim.rotation, kPi / 6, 1e-15);
    EXPECT_NEAR(dim.textRotation, kPi / 4, 1e-15);
    // Bit 32 has no field: the group stays with the dimension.
    ASSERT_NE(findGroup(dim.rawGroups, 70), nullptr);
    EXPECT_EQ(findGroup(dim.rawGroups, 70)->asInt(), 160);
    const Groups* dstyle = dim.xdataFor("ACAD");
    ASSERT_NE(dstyle, nullptr);
    const Groups expected = {GroupValue::text(1000, "DSTYLE"), GroupValue::text(1002, "{"),
                             GroupValue::integer(1070, 41), GroupValue::real(1040, 2.5),
                             GroupValue::integer(1070, 77), GroupValue::integer(1070, 1),
                             GroupValue::text(1002, "}")};
    EXPECT_EQ(*dstyle, expected);
}

TEST(DxfReader, KindsAndSectionsTheReaderDoesNotKnowAreKeptWithTheirGroups) {
    const auto db = readDxf(Dxf({{0, "SECTION"}, {2, "ACDSDATA"}, {70, "2"}, {0, "ACDSSCHEMA"}, {90, "0"},
                                    {1, "AcDb3DSolid_ASM_Data"}, {0, "ENDSEC"}}) +
                            EntitiesFile(Dxf({{0, "WIDGET"}, {5, "2A"}, {8, "Parts"}, {100, "AcDbEntity"},
                                                 {100, "AcDbWidget"}, {10, "1.5"}, {1, "w"}, {0, "LINE"},
                                                 {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {90, "77"}})));
    std::vector<const GenericEntity*> generic;
    for (const Entity& e : db->entities(db->modelSpaceId()))
        if (auto* g = tryCast<GenericEntity>(&e))
            generic.push_back(g);
    ASSERT_EQ(generic.size(), 1u);
    EXPECT_EQ(generic[0]->dxfName(), "WIDGET");
    EXPECT_EQ(generic[0]->className(), "AcDbWidget");
    EXPECT_EQ(generic[0]->handle(), 0x2Au);
    EXPECT_EQ(db->layerName(*generic[0]), "Parts");
    const Groups expected = {GroupValue::text(100, "AcDbEntity"), GroupValue::text(100, "AcDbWidget"),
                             GroupValue::real(10, 1.5), GroupValue::text(1, "w")};
    EXPECT_EQ(generic[0]->rawGroups, expected);
    // The unknown group of a known kind stays on it.
    EXPECT_EQ(ModelEntities<Line>(*db).at(0)->rawGroups, (Groups{GroupValue::integer(90, 77)}));
    // The section's records are objects of their own.
    bool schema = false;
    for (Handle h : db->handles())
        if (auto* o = tryCast<GenericObject>(db->getObject(h)); o && o->dxfName() == "ACDSSCHEMA")
            schema = findGroup(o->rawGroups, 1) && findGroup(o->rawGroups, 1)->asString() == "AcDb3DSolid_ASM_Data";
    EXPECT_TRUE(schema);
}

// ---- damaged files ----------------------------------------------------------------------------

TEST(DxfReader, DamagedFilesRaiseAnErrorThatNamesThePlace) {
    const std::string r2000 = FixtureBytes("ezdxf_r2000.dxf");
    const std::string binary = FixtureBytes("ezdxf_r2000_bin.dxf");
    std::string badSentinel = binary;
    badSentinel[20] = 'X';
    const size_t entities = r2000.find("ENTITIES");
    ASSERT_NE(entities, std::string::npos);
    const size_t binaryEntities = binary.find("ENTITIES");
    struct Row {
        const char* what;
        std::string bytes;
        const char* where;  // a part of the description
    };
    const Row rows[] = {
        {"a file cut inside ENTITIES", r2000.substr(0, r2000.find("\n  0\nLINE", entities) + 1), "ENTITIES section"},
        {"a file cut inside a group", r2000.substr(0, entities + 400), "the file ends after the group code"},
        {"a binary file cut inside ENTITIES", binary.substr(0, binaryEntities + 301), "byte offset"},
        {"a text for group 10", EntitiesFile(Dxf({{0, "LINE"}, {10, "abc"}})), "line 8: group 10"},
        {"a text for group 1071", EntitiesFile(Dxf({{0, "LINE"}, {1001, "APP"}, {1071, "many"}})), "group 1071"},
        {"an empty file", "", "empty"},
        {"a wrong binary sentinel", badSentinel, "sentinel"},
        {"no EOF", Dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "ENDSEC"}}), "EOF"},
        {"a group code that is no number", "0\nSECTION\nx2\nENTITIES\n", "line 3"},
        {"a code without its value", "0\nSECTION\n2\n", "line 3"},
        {"more vertices counted than given", EntitiesFile(Dxf({{0, "LWPOLYLINE"}, {90, "5"}, {10, "0"}, {20, "0"}})),
         "group 90"},
        {"more knots counted than given",
         EntitiesFile(Dxf({{0, "SPLINE"}, {72, "100000000"}, {40, "0"}, {40, "1"}})), "group 72"},
        {"more polyface faces counted than follow",
         EntitiesFile(Dxf({{0, "POLYLINE"}, {70, "64"}, {71, "1"}, {72, "3"}, {0, "VERTEX"}, {70, "192"},
                              {0, "SEQEND"}})),
         "polyface"},
        {"an entity that owns itself", EntitiesFile(Dxf({{0, "LINE"}, {5, "2A"}, {330, "2A"}})), "itself"},
        {"an owner cycle",
         Dxf({{0, "SECTION"}, {2, "OBJECTS"}, {0, "DICTIONARY"}, {5, "A1"}, {330, "A2"}, {0, "DICTIONARY"},
                 {5, "A2"}, {330, "A1"}, {0, "ENDSEC"}, {0, "EOF"}}),
         "cycle"},
        {"two objects of one handle", EntitiesFile(Dxf({{0, "LINE"}, {5, "2A"}, {0, "LINE"}, {5, "2A"}})),
         "line 9"},
        {"an unknown version", VersionFile("AC1099", ""), "AC1099"},
        {"a handle that is no number", EntitiesFile(Dxf({{0, "LINE"}, {5, "2G"}})), "group 5"},
    };
    for (const Row& row : rows) {
        std::string description;
        EXPECT_NE(CodeOf([&] { readDxf(row.bytes); }, &description), ErrorCode::Ok) << row.what;
        EXPECT_NE(description.find(row.where), std::string::npos) << row.what << ": " << description;
    }
    // A file that cannot be opened.
    EXPECT_EQ(CodeOf([] { readDxfFile("/nonexistent/folder/drawing.dxf"); }), ErrorCode::CantOpenFile);
}

}  // namespace
}  // namespace drawing
