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

// Feeds drawings to the reader and compares what the database then holds with known values. Input
// comes from stored fixtures, read by path or as bytes, or from strings of group pairs that Dxf,
// EntitiesFile and VersionFile put together. Whole drawings are compared by flattening each into a
// Snapshot with Describe and matching two of them with ExpectSame; single fields are checked on
// the typed pointers that ModelEntities collects. Failures go through CodeOf, which turns a thrown
// Error into its code and description. The tests share no state apart from the process locale,
// which one of them changes and puts back.
constexpr double kPi = 3.14159265358979323846;

// Reads in binary mode, so that carriage returns, zero bytes and the 0x1A of the binary sentinel
// arrive as stored. A file that can't be opened gives an empty string rather than an error, so a
// misspelt fixture name shows up later, in the test that uses the bytes.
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
    // The version decides how text bytes are decoded, and the code page matters for the versions
    // before UTF-8. Here the opening pairs differ from those of EntitiesFile alone, so line
    // numbers counted for that form don't hold.
    return Dxf({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, acadver}, {9, "$DWGCODEPAGE"},
                   {3, codepage}, {0, "ENDSEC"}}) +
           EntitiesFile(entities);
}

// Gives the entities of kind T in model-space order, which the tests rely on when they index the
// result. The cast also accepts derived kinds: ModelEntities<Dimension> finds a rotated or a
// radial dimension. The pointers lead into the database, so it must outlive them.
template <class T> std::vector<T*> ModelEntities(const Database& db) {
    std::vector<T*> out;
    for (Entity& e : db.entities(db.modelSpaceId()))
        if (auto* t = tryCast<T>(&e))
            out.push_back(t);
    return out;
}

// Groups as text, for the messages of failed comparisons.
std::string Show(const Groups& groups) {
    // A real 1.5 under code 10 becomes "10:1.500000 ". Reals carry six decimals and byte chunks
    // show just their length, so two groups that differ in less than that give the same text. The
    // twin comparison below compares these strings, and so works at that precision.
    std::string out;
    for (const GroupValue& g : groups) {
        out += std::to_string(g.code()) + ":";
        // The kind of value must be settled before it is fetched, since each accessor belongs to
        // one kind. What is neither text, bytes nor a double is printed as an integer.
        if (g.holdsText())
            out += "\"" + g.asString() + "\"";
        else if (g.holdsBytes())
            out += std::to_string(g.asBytes().size()) + " bytes";
        else if (g.type() == GroupType::Double)
            out += std::to_string(g.asDouble());
        else
            out += std::to_string(g.asInt());
        out += " ";
    }
    return out;
}

// ---- a description of a drawing, compared field by field ---------------------------------------

struct Snapshot {
    // Texts carry a label and are compared exactly. Names, flags, counts and kinds go here, as a
    // tolerance would make no sense for them.
    std::vector<std::string> texts;
    // Numbers are compared within a tolerance and carry no label. Their position alone says what
    // they are, so both drawings must be walked in the same order, and a failure is located by its
    // index.
    std::vector<double> numbers;
    void text(const std::string& label, const std::string& value) { texts.push_back(label + "=" + value); }
    void number(double v) { numbers.push_back(v); }
    void point(const Point3& p) {
        number(p.x);
        number(p.y);
        number(p.z);
    }
};

// Declared ahead because DescribeEntities stands before the definition and calls it.
void DescribeEntity(const Database& db, const Entity& e, Snapshot& s, bool r12);

void DescribeEntities(const Database& db, Handle block, Snapshot& s, bool r12) {
    for (const Entity& e : db.entities(block))
        DescribeEntity(db, e, s, r12);
}

// Writes the common fields first, then those of the entity's kind. Records are referred to by name
// and handles are left out, so two files that number their objects differently can still compare
// equal. A kind without a branch below adds just the common fields; a new branch is needed before
// its own fields are compared.
void DescribeEntity(const Database& db, const Entity& e, Snapshot& s, bool r12) {
    s.text("kind", e.isA().name);
    s.text("layer", db.layerName(e));
    // Case is folded because the files may spell the same line type in different case.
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
        // The counts of knots, weights and control points aren't written out. A difference in one
        // of them still shows, because it changes the length of the number list that ExpectSame
        // checks.
        for (double k : sp->knots)
            s.number(k);
        for (double w : sp->weights)
            s.number(w);
        for (const Point3& p : sp->controlPoints)
            s.point(p);
        // Just the number of fit points is compared, not their positions.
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
        // Attributes and attribute definitions land here too, since they are kinds of Text. The
        // two casts further down add what they have beyond a plain text.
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
        // Attributes belong to the insert and are reached through it, so they are described here,
        // in their order, right after the insert's own fields.
        for (const Entity& a : db.attributes(*r))
            DescribeEntity(db, a, s, r12);
        // Notes just whether there is a sequence end, as its handle may differ between files.
        s.text("seqend", r->seqEnd ? "yes" : "no");
    } else if (auto* d = tryCast<RotatedDimension>(&e)) {
        s.point(d->xLine1Point);
        s.point(d->xLine2Point);
        s.point(d->dimLinePoint);
        s.number(d->rotation);
        s.text("dimstyle", db.recordName(d->dimStyle));
        // A dimension's block has a running number that may differ from file to file, so two
        // characters are kept: "*D12" gives "*D". For an empty name substr(0, 2) gives an empty
        // string and doesn't throw.
        s.text("block", db.recordName(d->block).substr(0, 2));
    } else if (auto* p2 = tryCast<Polyline2d>(&e)) {
        s.text("flags", std::to_string(p2->flags));
        for (const Entity& v : db.vertices(*p2)) {
            // The vertices of a 2D polyline carry widths and a bulge, so the derived kind is
            // needed here; for the 3D polyline and the mesh below the position in the base Vertex
            // is enough.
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
    // Walks layers, line types, named blocks and then model space, in the order the database gives
    // them. That order is part of the comparison: the same records in another order would count as
    // a difference.
    Snapshot s;
    for (const SymbolTableRecord& r : db.records(TableKind::Layer)) {
        const auto& l = cast<Layer>(r);
        // Must be left out on both sides, so an R12 comparison passes r12 as true for the
        // reference as well. The same holds for the line type skipped below.
        if (r12 && l.name() == "NoPlot")
            continue;
        s.text("layer", l.name() + " " + std::to_string(l.color.index()) + (l.off ? " off" : "") +
                            (l.isFrozen() ? " frozen" : "") + (l.isLocked() ? " locked" : "") + " " +
                            foldCase(db.recordName(l.linetype)));
        // Line weight and the plot flag came with R2000, so an R12 file has nothing to compare
        // them with.
        if (!r12)
            s.text("weight", std::to_string(l.lineWeight) + (l.plottable ? " plot" : " noplot"));
    }
    for (const SymbolTableRecord& r : db.records(TableKind::Linetype)) {
        const auto& l = cast<Linetype>(r);
        if (r12 && equalsNoCase(l.name(), "GAS"))
            continue;
        s.text("linetype", foldCase(l.name()) + " " + l.description + " " + std::to_string(l.dashes.size()));
        // The pattern length and the dash lengths go into the numbers, while the count of dashes
        // is in the text above. A line type with a dash too few is therefore reported by its name.
        s.number(l.patternLength);
        for (const Linetype::Dash& d : l.dashes) {
            s.number(d.length);
            s.text("dash", d.text);
        }
    }
    for (const SymbolTableRecord& r : db.records(TableKind::Block)) {
        const auto& b = cast<BlockRecord>(r);
        // Layout blocks are passed over here, and model space is described on its own below, where
        // the limit applies. Anonymous blocks have generated names that needn't agree between two
        // files.
        if (b.isLayout() || b.isAnonymous())
            continue;
        s.text("block", b.name());
        s.point(b.origin);
        DescribeEntities(db, b.handle(), s, r12);
    }
    for (const Entity& e : db.entities(db.modelSpaceId())) {
        // The test comes before the decrement: with a limit of 2 it sees 2, then 1, then 0 and
        // stops, so two entities are described. The default of SIZE_MAX is in practice no limit.
        if (limit-- == 0)
            break;
        DescribeEntity(db, e, s, r12);
    }
    return s;
}

// The sizes are asserted before each loop so that the index stays inside both lists. Texts come
// first because they name the kinds: an entity that is missing is reported there, before the
// numbers behind it would all be out of step. A failed ASSERT leaves this function alone; the
// calling test goes on.
void ExpectSame(const Snapshot& a, const Snapshot& b, const std::string& what) {
    ASSERT_EQ(a.texts.size(), b.texts.size()) << what;
    for (size_t i = 0; i < a.texts.size(); ++i)
        EXPECT_EQ(a.texts[i], b.texts[i]) << what << " text " << i;
    ASSERT_EQ(a.numbers.size(), b.numbers.size()) << what;
    // A tolerance is needed because a text file holds decimals where a binary one holds the eight
    // bytes of the double, and because angles are converted from degrees.
    for (size_t i = 0; i < a.numbers.size(); ++i)
        EXPECT_NEAR(a.numbers[i], b.numbers[i], 1e-12) << what << " number " << i;
}

// Returns Ok when nothing is thrown, and then leaves the description as it was. An exception of
// another type isn't caught here and fails the test that made the call.
ErrorCode CodeOf(const std::function<void()>& f, std::string* description = nullptr) {
    try {
        f();
    } catch (const Error& e) {
        // The pointer is null for callers that want just the code.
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

// Two comparisons run for the later versions: the described drawing against the R2000 text file,
// and, for a binary file, object by object against the text file of the same version. R12 gets a
// reduced comparison at the end.
TEST(DxfReader, EveryVersionThatEzdxfWroteGivesTheSameDrawing) {
    const auto reference = readDxfFile(zdtest::FixturePath("dxf/ezdxf_r2000.dxf"));
    const Snapshot full = Describe(*reference, false);
    // What the drawing holds, once, so that the comparisons compare something.
    const Database& ref = *reference;
    // Of these 20 entities an R12 file can hold 13. The comparison at the end takes the first 13
    // of the reference, so the seven newer ones must come last in model space.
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
    // Asserted, not just expected, because the next line indexes the list.
    ASSERT_EQ(gas.dashes.size(), 3u);
    EXPECT_EQ(gas.dashes[1].text, "GAS");
    EXPECT_EQ(ref.entityCount(ref.findRecord(TableKind::Block, "Door")), 4u);
    const auto inserts = ModelEntities<BlockReference>(ref);
    ASSERT_EQ(inserts.size(), 1u);
    std::vector<std::string> attributes;
    for (const Entity& a : ref.attributes(*inserts[0]))
        attributes.push_back(cast<Attribute>(a).tag + "=" + cast<Attribute>(a).textString);
    EXPECT_EQ(attributes, (std::vector<std::string>{"TAG1=12", "TAG2=B"}));
    // The leading blank is part of the string and must survive the reading.
    EXPECT_EQ(ModelEntities<Text>(ref)[0]->textString, " A");
    // The file gives arc angles in degrees and the database holds radians: 30 degrees becomes
    // pi/6.
    EXPECT_NEAR(ModelEntities<Arc>(ref)[0]->startAngle, kPi / 6, 1e-12);
    // A multi-line text of this length is written in several pieces, since a group of such a text
    // holds up to 250 characters. The size shows that the pieces were joined.
    EXPECT_GT(ModelEntities<MText>(ref)[0]->contents.size(), 300u);
    EXPECT_EQ(ModelEntities<Spline>(ref)[0]->weights.size(), 4u);
    // ezdxf names a current dimension style ("ISO-25") that its table lacks: the name stays.
    EXPECT_EQ(ref.header().dimstyle, kNullHandle);
    ASSERT_NE(ref.header().raw("$DIMSTYLE"), nullptr);
    EXPECT_EQ(ref.header().raw("$DIMSTYLE")->at(0).asString(), "ISO-25");
    EXPECT_EQ(ref.recordName(ref.header().clayer), "0");
    // Counterpart of $DIMSTYLE above: the layer was found, so the variable became a handle and no
    // raw copy of it is kept. Raw variables are those that could not be turned into a field.
    EXPECT_EQ(ref.header().raw("$CLAYER"), nullptr);
    EXPECT_EQ(ref.header().acadver, "AC1015");
    EXPECT_FALSE(ref.classes().empty());
    const auto& standard = ref.open<DimStyle>(ref.findRecord(TableKind::DimStyle, "Standard"));
    EXPECT_EQ(standard.vars.dimasz(), 2.5);
    EXPECT_EQ(standard.vars.dimtad(), 1);
    EXPECT_EQ(standard.vars.integer(DimVar::Dimzin), 8);
    for (const char* name : kEzdxfFiles) {
        SCOPED_TRACE(name);
        // Declared outside the macro, because ASSERT_NO_THROW puts its statement in a block of its
        // own and the database is needed after it.
        std::unique_ptr<Database> db;
        ASSERT_NO_THROW(db = MyServices1().readFile(zdtest::FixturePath(std::string("dxf/") + name)));
        // The seed is the next handle to be given out. Were an object's handle at or above it, a
        // new object could later be given a handle already in use.
        for (Handle h : db->handles())
            EXPECT_LT(h, db->handseed());
        const bool r12 = std::string(name).find("r12") != std::string::npos;
        if (!r12) {
            ExpectSame(Describe(*db, false), full, name);
            // The binary twin holds the same objects under the same handles and owners.
            const std::string file(name);
            // A text file has no twin to compare with and is done here.
            if (file.find("_bin") == std::string::npos)
                continue;
            // The last eight characters, "_bin.dxf", are cut off and ".dxf" is put back:
            // "ezdxf_r2004_bin.dxf" gives "ezdxf_r2004.dxf".
            const auto text = readDxfFile(zdtest::FixturePath("dxf/" + file.substr(0, file.size() - 8) + ".dxf"));
            // Must hold before the loop, which looks up each handle of the binary file in the text
            // file and uses the result without testing it for null.
            ASSERT_EQ(db->handles(), text->handles());
            for (Handle h : db->handles()) {
                EXPECT_EQ(db->getObject(h)->dxfName(), text->getObject(h)->dxfName()) << h;
                EXPECT_EQ(db->getObject(h)->owner, text->getObject(h)->owner) << h;
                // (ezdxf stamps each save with its time in a DICTIONARYVAR.)
                if (db->getObject(h)->dxfName() != "DICTIONARYVAR") {
                    EXPECT_EQ(Show(db->getObject(h)->rawGroups), Show(text->getObject(h)->rawGroups))
                        << h << " " << db->getObject(h)->dxfName();
                }
                EXPECT_EQ(db->getObject(h)->xdata, text->getObject(h)->xdata) << h;
            }
            // (The times and the version stamps of the two saves aside.)
            auto untimed = [](const Database& d) {
                // Finding "$TD" at position 0 means the name starts with it, so the variables that
                // hold times fall out together. The others keep their order, which lets the two
                // lists be compared by index.
                std::vector<HeaderVariable> v;
                for (const HeaderVariable& h : d.header().rawVariables())
                    if (h.name.rfind("$TD", 0) != 0 && h.name != "$VERSIONGUID")
                        v.push_back(h);
                return v;
            };
            const auto binaryVariables = untimed(*db), textVariables = untimed(*text);
            ASSERT_EQ(binaryVariables.size(), textVariables.size());
            // Name and groups are joined into one string, so a variable that is out of place fails
            // together with its value.
            for (size_t i = 0; i < binaryVariables.size(); ++i)
                EXPECT_EQ(binaryVariables[i].name + " " + Show(binaryVariables[i].groups),
                          textVariables[i].name + " " + Show(textVariables[i].groups));
            continue;
        }
        // R12 has none of the kinds that came with R13 and R2000 (ellipses, splines, rays,
        // construction lines, lightweight polylines, multi-line texts): the rest is the same.
        const size_t count = db->entityCount(db->modelSpaceId());
        EXPECT_EQ(count, 13u);
        ExpectSame(Describe(*db, true), Describe(*reference, true, count), name);
    }
}

// FreeCAD's own writer, in its R14 and R12 forms (numbers with leading blanks, R14 of all
// versions): a line, a circle, an arc and a triangle of three lines.
TEST(DxfReader, TheFilesOfFreeCadsWriterRead) {
    for (const char* name : {"freecad_r14.dxf", "freecad_r12.dxf"}) {
        SCOPED_TRACE(name);
        const auto db = readDxfFile(zdtest::FixturePath(std::string("dxf/") + name));
        // The name is turned into a std::string because comparing two char pointers would compare
        // addresses. AC1014 is the version mark of R14 and AC1009 that of R12.
        EXPECT_EQ(db->header().acadver, std::string(name) == "freecad_r14.dxf" ? "AC1014" : "AC1009");
        const auto lines = ModelEntities<Line>(*db);
        // One single line and the three sides of the triangle; index 0 is the single line and
        // index 3 the side that closes the triangle at the origin.
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[0]->start, (Point3{0, 0, 0}));
        EXPECT_EQ(lines[0]->end, (Point3{10, 5, 0}));
        EXPECT_EQ(lines[3]->end, (Point3{0, 0, 0}));
        const auto circles = ModelEntities<Circle>(*db);
        ASSERT_EQ(circles.size(), 1u);
        EXPECT_EQ(circles[0]->center, (Point3{5, 5, 0}));
        EXPECT_NEAR(circles[0]->radius, 2.5, 1e-12);
        const auto arcs = ModelEntities<Arc>(*db);
        ASSERT_EQ(arcs.size(), 1u);
        EXPECT_NEAR(arcs[0]->radius, 3, 1e-12);
        EXPECT_NEAR(arcs[0]->startAngle, kPi / 6, 1e-9);
        EXPECT_NEAR(arcs[0]->endAngle, 2 * kPi / 3, 1e-9);
        for (Handle h : db->handles())
            EXPECT_LT(h, db->handseed());
    }
}

// ---- texts and numbers ------------------------------------------------------------------------

TEST(DxfReader, TextsKeepTheirBlanksAndNumbersIgnoreBlanksLineEndsAndTheLocale) {
    // Blanks surround the numbers 1.5 and 2.5 and also the text " A  ". The reader has to drop
    // them in the first case and keep them in the second, so trimming can't be done before the
    // type of the group is known.
    const std::string file = EntitiesFile(Dxf({{0, "TEXT"}, {10, "  1.5  "}, {20, "2"}, {40, " 2.5"},
                                                  {1, " A  "}, {0, "CIRCLE"}, {10, "0"}, {20, "0"}, {40, "1.5"}}));
    std::string crlf;
    // Gives the same file with Windows line ends. If the carriage return stayed on a value, the
    // text would come out one character too long.
    for (char c : file)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // Copied into a string at once, because the pointer setlocale returns may be overwritten by
    // the next call.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    struct Row {
        const char* what;
        const std::string* bytes;
        const char* locale;
    };
    // In the German locale the decimal sign is a comma. A conversion that follows the locale would
    // stop at the point and read "1.5" as 1.
    const Row rows[] = {{"LF", &file, nullptr}, {"CR LF", &crlf, nullptr}, {"German locale", &file, "de_DE.UTF-8"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // When the locale isn't installed, setlocale returns null and changes nothing, so this row
        // can be left without restoring anything.
        if (row.locale && !std::setlocale(LC_ALL, row.locale)) {
            std::printf("note: no %s locale here; that row is skipped\n", row.locale);
            continue;
        }
        const auto db = readDxf(*row.bytes);
        // Put back before the checks, since at(0) throws when the entity is missing and would
        // otherwise leave the German locale in force for the tests that follow.
        std::setlocale(LC_ALL, before.c_str());
        const Text& text = *ModelEntities<Text>(*db).at(0);
        EXPECT_EQ(text.textString, " A  ");
        EXPECT_EQ(text.position.x, 1.5);
        EXPECT_EQ(text.height, 2.5);
        EXPECT_EQ(ModelEntities<Circle>(*db).at(0)->radius, 1.5);
    }
}

TEST(DxfReader, MultiLineTextsJoinTheirGroupsInOrderAndKeepLongLinesWhole) {
    // Far longer than the 250 characters of a usual piece. The "y" added at its end shows that the
    // tail is not cut off.
    const std::string longLine(5000, 'x');
    // The third text's escape runs across its two pieces; "\\U+0041" is an escaped backslash
    // before "U+0041".
    const auto db = readDxf(EntitiesFile(Dxf({{0, "MTEXT"}, {3, "ab "}, {3, " cd"}, {1, "ef"},
                                                 {0, "MTEXT"}, {1, longLine + "y"},
                                                 {0, "MTEXT"}, {3, "20\\U+00"}, {1, "B0 \\\\U+0041"}})));
    const auto texts = ModelEntities<MText>(*db);
    ASSERT_EQ(texts.size(), 3u);
    // "ab ", " cd" and "ef" join to "ab  cdef": the blank at the end of one piece and the one at
    // the start of the next both stay, and nothing is put between pieces.
    EXPECT_EQ(texts[0]->contents, "ab  cdef");
    EXPECT_EQ(texts[1]->contents, longLine + "y");
    // The escape can be recognised just after the pieces are joined: "20\U+00" and "B0" alone hold
    // no complete code. The doubled backslash further on is left as it is, so its "U+0041" must
    // not turn into "A".
    EXPECT_EQ(texts[2]->contents, "20\xC2\xB0 \\\\U+0041");
}

TEST(DxfReader, EscapesAndCodePagesGiveTheSameTexts) {
    // The escape takes exactly four hex digits. The "C" behind "00B0" is a hex digit as well but
    // belongs to the text, so the result is the degree sign followed by C.
    const auto escaped = readDxf(VersionFile("AC1015", Dxf({{0, "TEXT"}, {1, "20\\U+00B0C"}})));
    // From R2007 on the texts of a DXF file are UTF-8, so the degree sign is the two bytes C2 B0.
    // The literal is split before "C" because C++ would otherwise read that letter as part of the
    // hex escape.
    const auto utf8 = readDxf(VersionFile("AC1032", Dxf({{0, "TEXT"}, {1, "20\xC2\xB0" "C"}})));
    // In code page 1252 the single byte B0 is the degree sign; the reader has to turn it into
    // UTF-8 as well.
    const auto western = readDxf(VersionFile("AC1015", Dxf({{0, "TEXT"}, {1, "20\xB0" "C"}})));
    // "Привет" in code page 1251.
    const auto cyrillic = readDxf(VersionFile("AC1015", Dxf({{0, "TEXT"}, {1, "\xCF\xF0\xE8\xE2\xE5\xF2"}}),
                                              "ANSI_1251"));
    EXPECT_EQ(ModelEntities<Text>(*escaped)[0]->textString, "20\xC2\xB0" "C");
    EXPECT_EQ(ModelEntities<Text>(*utf8)[0]->textString, "20\xC2\xB0" "C");
    EXPECT_EQ(ModelEntities<Text>(*western)[0]->textString, "20\xC2\xB0" "C");
    // Six bytes of the code page become twelve bytes of UTF-8, two for each Cyrillic letter.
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
    // The seed may rise while handles are given out but must not fall below the one in the file.
    EXPECT_GE(db->handseed(), 0xFFu);
    std::set<Handle> seen;
    for (Handle h : db->handles()) {
        EXPECT_LT(h, db->handseed());
        // The insertion fails for a handle seen before, so this checks that no handle turns up
        // twice.
        EXPECT_TRUE(seen.insert(h).second);
    }
    ASSERT_EQ(db->entityCount(db->modelSpaceId()), 2u);
    // No table defines this layer. That the name can still be asked for shows that it was not lost
    // or replaced by "0".
    EXPECT_EQ(db->layerName(*ModelEntities<Line>(*db)[0]), "Walls");
    // Records a drawing is expected to have even when the file brings no tables. Other code can
    // look them up by these names without first testing for a file of this form.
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
    // The length is given because the sentinel ends in a zero byte, which a plain C string would
    // leave out: 18 characters, CR, LF, 0x1A and the zero make 22.
    std::string b("AutoCAD Binary DXF\r\n\x1a", 22);
    // Code 1001 is 0x3E9 and is written as FF E9 03, the low byte first; code 62 is the one byte
    // 3E. Code 255 itself has to take the long form too, as its byte is the escape mark.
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
    // Copies the double as it lies in memory. The format stores numbers with the low byte first,
    // so this holds on a little-endian machine; the same goes for shortInt.
    auto real = [&](int c, double v) { code(c); b.append(reinterpret_cast<const char*>(&v), 8); };
    auto shortInt = [&](int c, int16_t v) { code(c); b.append(reinterpret_cast<const char*>(&v), 2); };
    text(0, "SECTION"); text(2, "ENTITIES");
    text(0, "LINE"); text(8, "Walls"); real(10, 1.5); real(20, 2); real(30, 0); real(11, 4); real(21, 5); real(31, 0);
    shortInt(62, 3);
    // Extended data has codes above 1000, so these two groups are what exercises the long form of
    // the code.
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

TEST(DxfReader, DimensionStylesOfTheOlderFormNameTheirArrowBlocks) {
    // A DIMSTYLE record as R12 writes it: the handle in 105, the arrow blocks by name in 5, 6
    // and 7 (the block of 7 is missing and stays a group of the record).
    const auto db = readDxf(
        Dxf({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {9, "$DIMBLK"}, {1, "ARROWB"},
             {0, "ENDSEC"}, {0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "DIMSTYLE"}, {70, "1"},
             {0, "DIMSTYLE"}, {105, "2B"}, {2, "Arch"}, {70, "0"}, {3, ""}, {4, ""}, {5, "ARROWB"}, {6, ""},
             {7, "MISSING"}, {41, "0.25"}, {77, "1"}, {0, "ENDTAB"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "BLOCKS"},
             {0, "BLOCK"}, {8, "0"}, {2, "ARROWB"}, {70, "0"}, {10, "0"}, {20, "0"}, {0, "ENDBLK"},
             {0, "ENDSEC"}, {0, "EOF"}}));
    const Handle arch = db->findRecord(TableKind::DimStyle, "Arch");
    // In this record group 5 names an arrow block, so the handle has to come from group 105.
    // Reading group 5 as a handle, as for other records, would go wrong here.
    EXPECT_EQ(arch, 0x2Bu);
    const auto& style = db->open<DimStyle>(arch);
    const Handle arrow = db->findRecord(TableKind::Block, "ARROWB");
    // The style stands in TABLES, before the BLOCKS section that defines the arrow. The name can
    // therefore be turned into a handle just after the later section has been read.
    EXPECT_EQ(style.vars.dimblk(), arrow);
    // An empty name stands for no block and leaves nothing behind, while the unknown name in group
    // 7 leaves a null handle and stays among the raw groups.
    EXPECT_EQ(style.vars.dimblk1(), kNullHandle);
    EXPECT_EQ(style.vars.dimblk2(), kNullHandle);
    EXPECT_EQ(style.rawGroups, (Groups{GroupValue::text(7, "MISSING")}));
    EXPECT_EQ(style.vars.dimasz(), 0.25);
    EXPECT_EQ(style.vars.dimtad(), 1);
    // The header variable names the block as well, from even further ahead of its definition.
    EXPECT_EQ(db->header().dimVars.dimblk(), arrow);
}

TEST(DxfReader, TableRecordsTakeTheirFieldsAndASecondRecordOfANameIsKeptApart) {
    // Group 70 says 2 for each table built here, also for those with a single record. The reader
    // must go by the records up to ENDTAB and not by this count.
    auto table = [](const char* name, const std::string& records) {
        return Dxf({{0, "TABLE"}, {2, name}, {70, "2"}}) + records + Dxf({{0, "ENDTAB"}});
    };
    const auto db = readDxf(
        Dxf({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {9, "$CLAYER"}, {8, "Pipes"},
             {0, "ENDSEC"}, {0, "SECTION"}, {2, "TABLES"}}) +
        table("VPORT", Dxf({{0, "VPORT"}, {5, "60"}, {2, "*ACTIVE"}, {70, "0"}, {12, "3"}, {22, "4"}, {40, "12.5"},
                            {41, "1.5"}, {51, "90"}, {76, "1"}, {0, "VPORT"}, {5, "61"}, {2, "*ACTIVE"}, {40, "7"}})) +
        table("LTYPE", Dxf({{0, "LTYPE"}, {5, "62"}, {2, "BATT"}, {70, "0"}, {3, "Batting"}, {72, "65"}, {73, "2"},
                            {40, "1.5"}, {49, "1.0"}, {74, "4"}, {75, "132"}, {340, "63"}, {46, "0.1"}, {50, "0.5"},
                            {44, "-0.1"}, {45, "-0.05"}, {49, "-0.5"}, {74, "0"}})) +
        table("LAYER", Dxf({{0, "LAYER"}, {5, "64"}, {2, "Pipes"}, {70, "5"}, {62, "-3"}, {420, "65280"},
                            {6, "BATT"}, {290, "0"}, {370, "211"}})) +
        table("STYLE", Dxf({{0, "STYLE"}, {5, "63"}, {2, "Label"}, {70, "0"}, {40, "0"}, {41, "0.8"}, {50, "15"},
                            {71, "2"}, {42, "2.5"}, {3, "arial.ttf"}, {4, ""}, {1001, "ACAD"}, {1000, "Arial"},
                            {1071, "50331682"}})) +
        table("VIEW", Dxf({{0, "VIEW"}, {5, "65"}, {2, "Front"}, {70, "0"}, {40, "10"}, {10, "1"}, {20, "2"},
                           {41, "20"}, {11, "0"}, {21, "-1"}, {31, "0"}, {50, "30"}})) +
        table("UCS", Dxf({{0, "UCS"}, {5, "66"}, {2, "Tilted"}, {70, "0"}, {10, "1"}, {20, "2"}, {30, "3"}, {11, "0"},
                          {21, "1"}, {31, "0"}, {12, "-1"}, {22, "0"}, {32, "0"}, {146, "4.5"}})) +
        table("APPID", Dxf({{0, "APPID"}, {5, "67"}, {2, "ZANDOR"}, {70, "0"}})) +
        Dxf({{0, "ENDSEC"}, {0, "EOF"}}));
    // Two records bear the name "*ACTIVE". Looking the name up gives the first, with handle 60;
    // the second may not replace it.
    const auto& active = db->open<ViewportRecord>(db->findRecord(TableKind::Viewport, "*ACTIVE"));
    EXPECT_EQ(active.handle(), 0x60u);
    EXPECT_EQ(active.viewCenter, (Point2{3, 4}));
    EXPECT_EQ(active.viewHeight, 12.5);
    EXPECT_NEAR(active.viewTwist, kPi / 2, 1e-15);
    EXPECT_TRUE(active.gridOn);
    // The second viewport of the split screen.
    const auto* second = tryCast<GenericObject>(db->getObject(0x61));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->dxfName(), "VPORT");
    EXPECT_EQ(second->owner, db->viewportTableId());

    const auto& batt = db->open<Linetype>(db->findRecord(TableKind::Linetype, "BATT"));
    EXPECT_EQ(batt.description, "Batting");
    EXPECT_EQ(batt.patternLength, 1.5);
    // Group 49 opens a new dash, and the groups after it belong to that dash until the next 49.
    // The first dash thus gets the shape, scale and offset, and the second just its length of
    // -0.5, a gap.
    ASSERT_EQ(batt.dashes.size(), 2u);
    EXPECT_EQ(batt.dashes[0].shapeFlags, 4);
    EXPECT_EQ(batt.dashes[0].shapeNumber, 132);
    // Refers to the text style with handle 63, whose table comes later in the file, so the handle
    // is taken before its target exists.
    EXPECT_EQ(batt.dashes[0].style, 0x63u);
    EXPECT_EQ(batt.dashes[0].scale, 0.1);
    EXPECT_EQ(batt.dashes[0].offset, (Point2{-0.1, -0.05}));
    EXPECT_EQ(batt.dashes[1].length, -0.5);

    const auto& pipes = db->open<Layer>(db->findRecord(TableKind::Layer, "Pipes"));
    // Group 62 holds -3: the minus sign turns the layer off and is not part of the colour. Group
    // 70 holds 5, which is 1 for frozen plus 4 for locked.
    EXPECT_TRUE(pipes.off);
    EXPECT_TRUE(pipes.isFrozen());
    EXPECT_TRUE(pipes.isLocked());
    // Group 420 holds 65280, or 00FF00 in hex, which is pure green. It takes precedence over the
    // colour index of group 62.
    EXPECT_EQ(pipes.color.rgb(), (Rgb{0, 255, 0}));
    EXPECT_EQ(db->recordName(pipes.linetype), "BATT");
    EXPECT_FALSE(pipes.plottable);
    EXPECT_EQ(pipes.lineWeight, 211);
    // The header gives the current layer by name, ahead of the table that defines it, and the
    // database holds it as a handle.
    EXPECT_EQ(db->header().clayer, pipes.handle());

    const auto& label = db->open<TextStyle>(db->findRecord(TableKind::TextStyle, "Label"));
    EXPECT_EQ(label.widthFactor, 0.8);
    EXPECT_NEAR(label.obliqueAngle, kPi / 12, 1e-15);
    EXPECT_EQ(label.fontFile, "arial.ttf");
    // The typeface and the number behind it come from the extended data of ACAD. The number
    // 50331682 is 3000022 in hex: 2000000 marks bold, 1000000 italic, and the low byte 22 is the
    // 34 expected below.
    EXPECT_EQ(label.typeface, "Arial");
    EXPECT_TRUE(label.bold);
    EXPECT_TRUE(label.italic);
    EXPECT_EQ(label.pitchAndFamily, 34);

    const auto& front = db->open<View>(db->findRecord(TableKind::View, "Front"));
    EXPECT_EQ(front.center, (Point2{1, 2}));
    EXPECT_EQ(front.viewDirection, (Vector3{0, -1, 0}));
    EXPECT_EQ(front.width, 20);
    const auto& tilted = db->open<Ucs>(db->findRecord(TableKind::Ucs, "Tilted"));
    EXPECT_EQ(tilted.origin, (Point3{1, 2, 3}));
    // Groups 11, 21 and 31 hold the x axis and 12, 22 and 32 the y axis. The two directions differ
    // here, so mixing them up would show.
    EXPECT_EQ(tilted.yAxis, (Vector3{-1, 0, 0}));
    EXPECT_EQ(tilted.elevation, 4.5);
    EXPECT_EQ(db->findRecord(TableKind::RegApp, "ZANDOR"), 0x67u);
}

// ---- the kinds --------------------------------------------------------------------------------

TEST(DxfReader, CurvesAndFacesTakeEachGroupToItsFieldWithTheCommonEntityGroups) {
    const auto db = readDxf(VersionFile("AC1015",
        // An arc with every common group: layer, line type, colour index and true colour, line
        // weight, line-type scale, invisible, thickness, extrusion and two applications' data.
        Dxf({{0, "ARC"}, {5, "50"}, {330, "1F"}, {100, "AcDbEntity"}, {8, "Walls"}, {6, "DASHED"}, {62, "5"},
             {420, "16711935"}, {370, "35"}, {48, "2.5"}, {60, "1"}, {39, "0.75"}, {100, "AcDbCircle"}, {10, "1"},
             {20, "2"}, {30, "3"}, {40, "4"}, {210, "0"}, {220, "0"}, {230, "-1"}, {100, "AcDbArc"}, {50, "90"},
             {51, "180"}, {1001, "APP1"}, {1000, "first"}, {1040, "1.25"}, {1001, "APP2"}, {1005, "1F"},
             {1071, "70000"}}) +
        Dxf({{0, "ELLIPSE"}, {10, "1"}, {20, "1"}, {30, "0"}, {11, "3"}, {21, "0"}, {31, "0"}, {210, "0"},
             {220, "0"}, {230, "1"}, {40, "0.5"}, {41, "0.25"}, {42, "3.0"}}) +
        // A rational cubic spline with four control points, one fit point and its tangents.
        Dxf({{0, "SPLINE"}, {210, "0"}, {220, "0"}, {230, "1"}, {70, "12"}, {71, "3"}, {72, "8"}, {73, "4"},
             {74, "1"}, {42, "1e-9"}, {43, "1e-8"}, {44, "1e-7"}, {12, "1"}, {22, "0"}, {32, "0"}, {13, "0"},
             {23, "1"}, {33, "0"}, {40, "0"}, {40, "0"}, {40, "0"}, {40, "0"}, {40, "1"}, {40, "1"}, {40, "1"},
             {40, "1"}, {41, "1"}, {41, "0.5"}, {41, "2"}, {41, "1"}, {10, "0"}, {20, "0"}, {30, "0"}, {10, "2"},
             {20, "4"}, {30, "0"}, {10, "5"}, {20, "4"}, {30, "1"}, {10, "7"}, {20, "0"}, {30, "0"}, {11, "3"},
             {21, "3"}, {31, "0"}}) +
        Dxf({{0, "RAY"}, {10, "1"}, {20, "2"}, {30, "3"}, {11, "0"}, {21, "1"}, {31, "0"}}) +
        Dxf({{0, "XLINE"}, {10, "4"}, {20, "5"}, {30, "6"}, {11, "1"}, {21, "0"}, {31, "0"}}) +
        Dxf({{0, "SOLID"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {12, "0"}, {22, "1"}, {13, "1"}, {23, "1"}}) +
        Dxf({{0, "TRACE"}, {10, "2"}, {20, "0"}, {11, "3"}, {21, "0"}, {12, "2"}, {22, "1"}, {13, "3"}, {23, "1"}}) +
        Dxf({{0, "3DFACE"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "0"}, {31, "0"}, {12, "1"}, {22, "1"},
             {32, "1"}, {13, "0"}, {23, "1"}, {33, "1"}, {70, "5"}}) +
        Dxf({{0, "POINT"}, {10, "1"}, {20, "2"}, {30, "3"}, {50, "45"}})));
    // The file has no tables, yet the arc's layer and line type can be asked for by name below.
    const Arc& arc = *ModelEntities<Arc>(*db).at(0);
    EXPECT_EQ(arc.handle(), 0x50u);
    EXPECT_EQ(db->layerName(arc), "Walls");
    EXPECT_EQ(db->linetypeName(arc), "DASHED");
    EXPECT_TRUE(arc.color.isTrueColor());
    // Both a colour index of 5 and the number 16711935 are given. The latter is FF00FF in hex, so
    // red and blue are 255 and green is 0, and it wins over the index.
    EXPECT_EQ(arc.color.rgb(), (Rgb{255, 0, 255}));
    EXPECT_EQ(arc.lineWeight, 35);
    EXPECT_EQ(arc.linetypeScale, 2.5);
    EXPECT_TRUE(arc.invisible);
    EXPECT_EQ(arc.thickness, 0.75);
    EXPECT_EQ(arc.extrusion, (Vector3{0, 0, -1}));
    EXPECT_EQ(arc.center, (Point3{1, 2, 3}));
    EXPECT_EQ(arc.radius, 4);
    EXPECT_NEAR(arc.startAngle, kPi / 2, 1e-15);
    EXPECT_NEAR(arc.endAngle, kPi, 1e-15);
    // Group 1001 starts the data of the next application, so the two lists must be split there.
    // The types are kept too: 1040 is a real, 1005 a handle and 1071 an integer that wouldn't fit
    // in 16 bits.
    ASSERT_EQ(arc.xdata.size(), 2u);
    EXPECT_EQ(*arc.xdataFor("APP1"), (Groups{GroupValue::text(1000, "first"), GroupValue::real(1040, 1.25)}));
    EXPECT_EQ(*arc.xdataFor("APP2"), (Groups{GroupValue::handle(1005, 0x1F), GroupValue::integer(1071, 70000)}));
    // Nothing may be left over: each group found a field, and the subclass markers of a known kind
    // are not kept. A generic entity does keep them, as a later test shows.
    EXPECT_TRUE(arc.rawGroups.empty());

    const Ellipse& ellipse = *ModelEntities<Ellipse>(*db).at(0);
    EXPECT_EQ(ellipse.majorAxis, (Vector3{3, 0, 0}));
    EXPECT_EQ(ellipse.radiusRatio, 0.5);
    // Ellipse parameters are in radians already and must not be converted as the angles of an arc
    // are.
    EXPECT_EQ(ellipse.startParam, 0.25);
    EXPECT_EQ(ellipse.endParam, 3.0);

    const Spline& spline = *ModelEntities<Spline>(*db).at(0);
    // 12 is 4 for rational plus 8 for planar.
    EXPECT_EQ(spline.flags, 12);
    EXPECT_TRUE(spline.isRational());
    EXPECT_EQ(spline.degree, 3);
    // Eight knots fit four control points of degree 3, as the number of knots is points + degree +
    // 1.
    EXPECT_EQ(spline.knots, (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(spline.weights, (std::vector<double>{1, 0.5, 2, 1}));
    ASSERT_EQ(spline.controlPoints.size(), 4u);
    // The points come as repeated groups 10, 20 and 30, and each 10 begins a new one. This is the
    // third, the first with a z other than 0.
    EXPECT_EQ(spline.controlPoints[2], (Point3{5, 4, 1}));
    EXPECT_EQ(spline.fitPoints, (std::vector<Point3>{{3, 3, 0}}));
    EXPECT_EQ(spline.startTangent, (Vector3{1, 0, 0}));
    EXPECT_EQ(spline.endTangent, (Vector3{0, 1, 0}));
    EXPECT_EQ(spline.normal, (Vector3{0, 0, 1}));
    EXPECT_EQ(spline.knotTolerance, 1e-9);
    EXPECT_EQ(spline.fitTolerance, 1e-7);

    EXPECT_EQ(ModelEntities<Ray>(*db).at(0)->direction, (Vector3{0, 1, 0}));
    EXPECT_EQ(ModelEntities<Xline>(*db).at(0)->basePoint, (Point3{4, 5, 6}));
    // The corners are given without groups 30 to 33, and a z that is missing counts as 0. Corner 3
    // comes from groups 13 and 23.
    EXPECT_EQ(ModelEntities<Solid2d>(*db).at(0)->corners[3], (Point3{1, 1, 0}));
    EXPECT_EQ(ModelEntities<Trace>(*db).at(0)->corners[1], (Point3{3, 0, 0}));
    EXPECT_EQ(ModelEntities<Face>(*db).at(0)->corners[2], (Point3{1, 1, 1}));
    // 5 is 1 plus 4 and hides the first and the third edge.
    EXPECT_EQ(ModelEntities<Face>(*db).at(0)->invisibleEdges, 5);
    EXPECT_NEAR(ModelEntities<Point>(*db).at(0)->xAxisAngle, kPi / 4, 1e-15);
}

TEST(DxfReader, EachDimensionTypeGivesItsKindWithItsDefiningPoints) {
    struct Row {
        int type;
        const char* kind;
        std::function<Point3(const Entity&)> point;  // the point of group 15 or 14
        Point3 expected;
    };
    // The x of each point in the file below equals its group code, so a field filled from the
    // wrong group shows at once in the value.
    const Point3 p14{14, 0, 0}, p15{15, 0, 0};
    const Row rows[] = {
        {0, "RotatedDimension", [](const Entity& e) { return cast<RotatedDimension>(e).xLine2Point; }, p14},
        {1, "AlignedDimension", [](const Entity& e) { return cast<AlignedDimension>(e).xLine2Point; }, p14},
        {2, "TwoLineAngularDimension", [](const Entity& e) { return cast<TwoLineAngularDimension>(e).xLine2Start; }, p15},
        {3, "DiametricDimension", [](const Entity& e) { return cast<DiametricDimension>(e).chordPoint; }, p15},
        {4, "RadialDimension", [](const Entity& e) { return cast<RadialDimension>(e).chordPoint; }, p15},
        {5, "ThreePointAngularDimension", [](const Entity& e) { return cast<ThreePointAngularDimension>(e).centerPoint; }, p15},
        {6 + 64, "OrdinateDimension", [](const Entity& e) { return cast<OrdinateDimension>(e).leaderEndPoint; }, p14},
    };
    for (const Row& row : rows) {
        const auto db = readDxf(EntitiesFile(Dxf({{0, "DIMENSION"}, {2, "*D1"}, {10, "10"}, {20, "0"}, {11, "11"},
                                                  {21, "0"}, {70, std::to_string(row.type)}, {13, "13"}, {23, "0"},
                                                  {14, "14"}, {24, "0"}, {15, "15"}, {25, "0"}, {16, "16"},
                                                  {26, "0"}, {40, "2"}})));
        const Entity& e = *ModelEntities<Dimension>(*db).at(0);
        // The name of the exact kind is compared, because the cast to Dimension succeeds for each
        // of the rows.
        EXPECT_STREQ(e.isA().name, row.kind);
        EXPECT_EQ(row.point(e), row.expected) << row.kind;
        EXPECT_EQ(cast<Dimension>(e).textPosition, (Point3{11, 0, 0})) << row.kind;
        // The block is missing: its name stays with the dimension.
        EXPECT_EQ(findGroup(e.rawGroups, 2)->asString(), "*D1") << row.kind;
        if (row.type == 6 + 64) {
            EXPECT_TRUE(cast<OrdinateDimension>(e).usingXAxis);
        }
    }
}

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
            // Five vertices with x from 0 to 4 and flags 192, which is 128 plus 64 and marks a
            // mesh point. The face records that follow have 128 alone, and that difference tells
            // the two apart.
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
    // The constant width and the widths of single vertices are kept side by side; one doesn't
    // replace the other. Groups 40, 41 and 42 belong to the vertex that the last group 10 opened,
    // so the -1 goes to the third.
    EXPECT_EQ(lw.constantWidth, 0.5);
    ASSERT_EQ(lw.vertices.size(), 3u);
    EXPECT_EQ(lw.vertices[0].startWidth, 0.1);
    EXPECT_EQ(lw.vertices[0].endWidth, 0.2);
    EXPECT_EQ(lw.vertices[0].bulge, 0.75);
    EXPECT_EQ(lw.vertices[2].bulge, -1.0);

    const Polyline2d& p2 = *ModelEntities<Polyline2d>(*db).at(0);
    EXPECT_EQ(p2.flags, 1);
    // The point of a POLYLINE is a placeholder whose z, group 30, holds the elevation.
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
    // This SEQEND had no handle in the file and still becomes an object with one. The mesh's
    // SEQEND below brings 7A, which has to be kept.
    EXPECT_NE(p2.seqEnd, kNullHandle);

    const PolyFaceMesh& mesh = *ModelEntities<PolyFaceMesh>(*db).at(0);
    // The counts of groups 71 and 72 agree with what follows, five points and two faces. A
    // mismatch is an error, as the test of damaged files shows.
    EXPECT_EQ(mesh.numVertices, 5);
    EXPECT_EQ(mesh.numFaces, 2);
    std::vector<std::array<int16_t, 4>> faces;
    int points = 0;
    for (const Entity& v : db->vertices(mesh)) {
        // Both kinds of vertex come in one sequence, so they are told apart by kind here.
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
    // The signs must survive, because they mark hidden edges, and a 0 in the fourth place means a
    // triangle.
    EXPECT_EQ(faces, (std::vector<std::array<int16_t, 4>>{{1, 2, 3, 0}, {-2, 3, 4, 5}}));
    EXPECT_EQ(mesh.seqEnd, 0x7Au);
}

// A drawing with a block of two attribute definitions, its dimension block "*D12", an insert
// with two attributes and a rotated dimension (type 0 with bit 32, its block alone, and 128, a
// text placed by the user) whose style overrides lie in the extended data of ACAD.
std::string InsertAndDimensionFile() {
    // There is no TABLES section, so the blocks are known from BLOCKS alone. Each object has a
    // handle below the seed of hex 100, which lets the test name them: 20 and 23 bracket block B,
    // and 30 to 33 are the insert, its attributes and its end.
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
    // The order of the file has to stay, since attributes are matched to what they fill by their
    // place as well as by tag. The number after the slash is group 70, with 8 for a preset
    // attribute.
    EXPECT_EQ(attributes, (std::vector<std::string>{"TAG1=one/0", "TAG2=two/8"}));
    EXPECT_EQ(insert.seqEnd, 0x33u);
    // The sequence end counts as a part of the insert and comes last. Code that walks or removes
    // the parts of an insert reaches it this way.
    EXPECT_EQ(insert.subEntities(), (std::vector<Handle>{0x31, 0x32, 0x33}));

    const Handle b = db->findRecord(TableKind::Block, "B");
    std::vector<std::string> definitions;
    for (const Entity& e : db->entities(b))
        definitions.push_back(cast<AttributeDefinition>(e).tag + "/" + cast<AttributeDefinition>(e).prompt);
    EXPECT_EQ(definitions, (std::vector<std::string>{"TAG1/First?", "TAG2/Second?"}));
    EXPECT_EQ(db->open<BlockRecord>(b).origin, (Point3{1, 2, 0}));
    // The BLOCK and ENDBLK groups are objects with handles of their own, and the block record
    // refers to them as its begin and end.
    EXPECT_EQ(db->open<BlockRecord>(b).blockBegin, 0x20u);
    EXPECT_EQ(db->open<BlockRecord>(b).blockEnd, 0x23u);

    const RotatedDimension& dim = *ModelEntities<RotatedDimension>(*db).at(0);
    EXPECT_EQ(db->recordName(dim.block), "*D12");
    EXPECT_EQ(db->recordName(dim.dimStyle), "Standard");
    EXPECT_EQ(dim.textOverride, "<> mm");
    // Group 70 holds 160, which is 128 for a text the user placed, 32, and type 0 for a rotated
    // dimension.
    EXPECT_TRUE(dim.userTextPosition);
    EXPECT_EQ(dim.xLine2Point, (Point3{10, 0, 0}));
    EXPECT_EQ(dim.dimLinePoint, (Point3{0, 5, 0}));
    EXPECT_EQ(dim.textPosition, (Point3{5, 5.5, 0}));
    // Group 50 is the direction of the dimension line and 53 that of the text; 30 and 45 degrees
    // become pi/6 and pi/4.
    EXPECT_NEAR(dim.rotation, kPi / 6, 1e-15);
    EXPECT_NEAR(dim.textRotation, kPi / 4, 1e-15);
    // Bit 32 has no field: the group stays with the dimension.
    ASSERT_NE(findGroup(dim.rawGroups, 70), nullptr);
    EXPECT_EQ(findGroup(dim.rawGroups, 70)->asInt(), 160);
    const Groups* dstyle = dim.xdataFor("ACAD");
    ASSERT_NE(dstyle, nullptr);
    // Inside the braces come pairs of a group code and its value: 41 with 2.5, then 77 with 1. The
    // list stays as extended data in its order, for the code and its value are told apart by
    // position alone.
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
                                                 {100, "AcDbWidget"}, {10, "1.5"}, {1, "w"},
                                                 // attributes, vertices and sequence ends out of place
                                                 {0, "ATTRIB"}, {2, "TAG"}, {0, "VERTEX"}, {0, "SEQEND"}, {0, "LINE"},
                                                 {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {90, "77"}})));
    std::vector<const GenericEntity*> generic;
    for (const Entity& e : db->entities(db->modelSpaceId()))
        if (auto* g = tryCast<GenericEntity>(&e))
            generic.push_back(g);
    // The widget, the attribute, the vertex and the sequence end, in file order. The line isn't
    // among them because it has a kind of its own. An ATTRIB, VERTEX or SEQEND with no insert or
    // polyline before it becomes generic and doesn't stop the reading.
    ASSERT_EQ(generic.size(), 4u);
    EXPECT_EQ(generic[1]->dxfName(), "ATTRIB");
    EXPECT_EQ(generic[1]->rawGroups, (Groups{GroupValue::text(2, "TAG")}));
    EXPECT_EQ(generic[2]->dxfName(), "VERTEX");
    EXPECT_EQ(generic[3]->dxfName(), "SEQEND");
    EXPECT_EQ(generic[0]->dxfName(), "WIDGET");
    // Taken from the last subclass marker, as the first, AcDbEntity, is common to entities.
    EXPECT_EQ(generic[0]->className(), "AcDbWidget");
    EXPECT_EQ(generic[0]->handle(), 0x2Au);
    EXPECT_EQ(db->layerName(*generic[0]), "Parts");
    // Handle and layer went to their fields, while the markers stay here with the rest, in order
    // and with the type their code implies: 10 is a real and 1 a text.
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

// ---- what is read as the common readers read it ------------------------------------------------

// Files other writers make that break the format in ways the common readers pass over: each is
// read, with its note for the import log where one is due.
TEST(DxfReader, StraySectionEndsMissingEofAndNamesInHandleGroupsAreRecovered) {
    // Left open on purpose of the rows: the HEADER section has no ENDSEC yet, and each row adds
    // its own ending.
    const std::string header =
        Dxf({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {9, "$HANDSEED"}, {5, "FFFF"}});
    const std::string line = Dxf({{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}});
    const std::string entities = Dxf({{0, "SECTION"}, {2, "ENTITIES"}}) + line + Dxf({{0, "ENDSEC"}});
    struct Row {
        const char* what;
        std::string bytes;
        const char* note;  // a part of the one note; null for none
    };
    // Each row contains $INSUNITS with the value 4 and one line, so that one pair of checks can
    // show that nothing after the irregular place was lost.
    const Row rows[] = {
        // dxflib 2.0: the header ends after $HANDSEED, its other variables follow that end.
        {"a stray ENDSEC inside the header",
         header + Dxf({{0, "ENDSEC"}, {9, "$INSUNITS"}, {70, "4"}, {0, "ENDSEC"}}) + entities + Dxf({{0, "EOF"}}),
         "stray ENDSEC inside the HEADER"},
        {"a stray ENDSEC between sections",
         header + Dxf({{9, "$INSUNITS"}, {70, "4"}, {0, "ENDSEC"}, {0, "ENDSEC"}}) + entities + Dxf({{0, "EOF"}}),
         "stray ENDSEC outside every section"},
        {"no EOF", header + Dxf({{9, "$INSUNITS"}, {70, "4"}, {0, "ENDSEC"}}) + entities, "without its EOF"},
        // libdxfrw: the dimension style names its text style in group 340, where a handle
        // belongs; an arrow block by a name no block has.
        {"names in handle groups",
         header + Dxf({{9, "$INSUNITS"}, {70, "4"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"},
                       {2, "STYLE"}, {0, "STYLE"}, {5, "30"}, {2, "Standard"}, {0, "ENDTAB"}, {0, "TABLE"},
                       {2, "DIMSTYLE"}, {0, "DIMSTYLE"}, {105, "31"}, {2, "Standard"}, {340, "Standard"},
                       {342, "NoSuchBlock"}, {0, "ENDTAB"}, {0, "ENDSEC"}}) +
             entities + Dxf({{0, "EOF"}}),
         nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::unique_ptr<Database> db;
        ASSERT_NO_THROW(db = readDxf(row.bytes));
        // In the first row this variable stands behind the stray ENDSEC. Ending the header there
        // would leave the units unset.
        EXPECT_EQ(db->header().insunits, 4);
        EXPECT_EQ(ModelEntities<Line>(*db).size(), 1u);
        if (row.note) {
            // Exactly one note is expected, so a single irregularity may not be reported twice.
            ASSERT_EQ(db->readNotes().size(), 1u);
            EXPECT_NE(db->readNotes()[0].find(row.note), std::string::npos) << db->readNotes()[0];
        } else {
            EXPECT_TRUE(db->readNotes().empty());
            const Handle standard = db->findRecord(TableKind::TextStyle, "Standard");
            ASSERT_NE(standard, kNullHandle);
            const auto& style = db->open<DimStyle>(db->findRecord(TableKind::DimStyle, "Standard"));
            // Group 340 held the name "Standard" instead of a handle and was resolved to the text
            // style of that name. Group 342 named a block that doesn't exist and gives a null
            // handle.
            EXPECT_EQ(style.vars.handle(DimVar::Dimtxsty), standard);
            EXPECT_EQ(style.vars.handle(DimVar::Dimblk), kNullHandle);
        }
    }
}

// A binary drawing of R2013 whose ACDSDATA records carry the group 101 reads as its text twin.
TEST(DxfReader, BinaryAcdsDataOfR2013ReadsAsItsTextTwin) {
    const auto text = readDxf(FixtureBytes("solids_r2013.dxf"));
    const auto binary = readDxf(FixtureBytes("solids_r2013_bin.dxf"));
    ASSERT_TRUE(text && binary);
    // Fixes the number first, so that the comparison below can't pass on two empty lists.
    EXPECT_EQ(ModelEntities<ModelerEntity>(*binary).size(), 4u);
    const auto a = ModelEntities<ModelerEntity>(*text), b = ModelEntities<ModelerEntity>(*binary);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i]->dxfName(), b[i]->dxfName());
        EXPECT_EQ(a[i]->sabData, b[i]->sabData) << i;
        // The check above would also pass if the data were empty on both sides; this one asks that
        // each solid has one form of it.
        EXPECT_FALSE(b[i]->sabData.empty() && b[i]->satData.empty()) << i;
    }
}

// ---- damaged files ----------------------------------------------------------------------------

TEST(DxfReader, DamagedFilesRaiseAnErrorThatNamesThePlace) {
    const std::string r2000 = FixtureBytes("ezdxf_r2000.dxf");
    const std::string binary = FixtureBytes("ezdxf_r2000_bin.dxf");
    std::string badSentinel = binary;
    // Byte 20 is the 0x1A of the sentinel, after 18 characters, CR and LF. The text before it
    // still says that the file is binary.
    badSentinel[20] = 'X';
    // Checked before use, because the cuts below are measured from this position.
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
        {"a group code that is no number", "0\nSECTION\nx2\nENTITIES\n", "line 3"},
        {"a code without its value", "0\nSECTION\n2\n", "line 3"},
        {"more vertices counted than given", EntitiesFile(Dxf({{0, "LWPOLYLINE"}, {90, "5"}, {10, "0"}, {20, "0"}})),
         "group 90"},
        {"more knots counted than given",
         EntitiesFile(Dxf({{0, "SPLINE"}, {72, "50"}, {40, "0"}, {40, "1"}})), "counts 50 knots"},
        {"a count out of its range", EntitiesFile(Dxf({{0, "SPLINE"}, {72, "100000000"}})), "group 72"},
        {"more polyface faces counted than follow",
         EntitiesFile(Dxf({{0, "POLYLINE"}, {70, "64"}, {71, "1"}, {72, "3"}, {0, "VERTEX"}, {70, "192"},
                              {0, "SEQEND"}})),
         "polyface"},
        {"an entity that owns itself", EntitiesFile(Dxf({{0, "LINE"}, {5, "2A"}, {330, "2A"}})), "handle 2A) points to itself"},
        {"an owner cycle",
         Dxf({{0, "SECTION"}, {2, "OBJECTS"}, {0, "DICTIONARY"}, {5, "A1"}, {330, "A2"}, {0, "DICTIONARY"},
                 {5, "A2"}, {330, "A1"}, {0, "ENDSEC"}, {0, "EOF"}}),
         "cycle"},
        {"two objects of one handle", EntitiesFile(Dxf({{0, "LINE"}, {5, "2A"}, {0, "LINE"}, {5, "2A"}})),
         "line 9"},
        {"an unknown version", VersionFile("AC1099", ""), "AC1099"},
    };
    for (const Row& row : rows) {
        // New for each row, so that a row which raises nothing leaves it empty and fails the
        // second check too, instead of matching the message of the row before.
        std::string description;
        // Which code is raised is left open; the part of the description tells whether the error
        // was about the right place.
        EXPECT_NE(CodeOf([&] { readDxf(row.bytes); }, &description), ErrorCode::Ok) << row.what;
        EXPECT_NE(description.find(row.where), std::string::npos) << row.what << ": " << description;
    }
    // A file that cannot be opened.
    EXPECT_EQ(CodeOf([] { readDxfFile("/nonexistent/folder/drawing.dxf"); }), ErrorCode::CantOpenFile);
}

}  // namespace
}  // namespace drawing
