// The STEP exchange of the kernel: what it writes is read back by OCCT's own XDE reader
// (units, names, colours, layers, volumes, header), hand-written files of other programs read
// into items, and damaged files give a clear error.
#include "kernel_test_support.h"

#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPControl_Reader.hxx>
#include <TColStd_HSequenceOfExtendedString.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_LayerTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/exchange/exchange_step.h"
#include "kernel/mesh/kernel_facets.h"
#include "kernel/ops/body_heal.h"
#include "kernel/occ_body.h"
#include "kernel/exchange/step_labels.h"

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Fixture(const char* name) {
    return zdtest::FixturePath(std::string("step/") + name);
}

double VolumeOf(const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

void BoxOf(const TopoDS_Shape& shape, double low[3], double high[3]) {
    Bnd_Box box;
    BRepBndLib::AddOptimal(shape, box, false, false);
    box.Get(low[0], low[1], low[2], high[0], high[1], high[2]);
}

// What OCCT's own XDE reader finds in a file, in millimetres.
struct PeerSolid {
    std::string name;
    bool hasColour = false;
    double r = 0, g = 0, b = 0;
    std::string layer;
    double volume = 0;
};

std::vector<PeerSolid> PeerRead(const std::string& path) {
    std::vector<PeerSolid> out;
    STEPCAFControl_Reader reader;
    reader.SetColorMode(true);
    reader.SetNameMode(true);
    reader.SetLayerMode(true);
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone)
        return out;
    Handle(TDocStd_Document) doc = new TDocStd_Document("MDTV-XCAF");
    XCAFDoc_DocumentTool::Set(doc->Main(), false);
    XCAFDoc_DocumentTool::SetLengthUnit(doc, 0.001);
    if (!reader.Transfer(doc))
        return out;
    Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    Handle(XCAFDoc_ColorTool) colours = XCAFDoc_DocumentTool::ColorTool(doc->Main());
    Handle(XCAFDoc_LayerTool) layers = XCAFDoc_DocumentTool::LayerTool(doc->Main());
    TDF_LabelSequence roots;
    shapes->GetFreeShapes(roots);
    for (Standard_Integer i = 1; i <= roots.Length(); ++i) {
        PeerSolid s;
        Handle(TDataStd_Name) name;
        if (roots(i).FindAttribute(TDataStd_Name::GetID(), name))
            s.name = TCollection_AsciiString(name->Get()).ToCString();
        Quantity_Color c;
        if (colours->GetColor(roots(i), XCAFDoc_ColorGen, c) ||
            colours->GetColor(roots(i), XCAFDoc_ColorSurf, c)) {
            s.hasColour = true;
            c.Values(s.r, s.g, s.b, Quantity_TOC_sRGB);
        }
        Handle(TColStd_HSequenceOfExtendedString) names = new TColStd_HSequenceOfExtendedString();
        if (layers->GetLayers(roots(i), names) && !names->IsEmpty())
            s.layer = TCollection_AsciiString(names->Value(1)).ToCString();
        s.volume = VolumeOf(XCAFDoc_ShapeTool::GetShape(roots(i)));
        out.push_back(s);
    }
    return out;
}

class StepExchangeTest : public KernelTest {
protected:
    std::string Path(const char* name) const { return Temp().path().string() + "/" + name; }
    std::string Log() const { return Temp().path().string() + "/step.log"; }
    static ExchangeItem ItemOf(BodyData* body, const char* name, const char* layer = "") {
        ExchangeItem item;
        item.body = body;
        item.name = name;
        item.layer = layer;
        return item;
    }
};

class CountingProgress : public ExchangeProgress {
public:
    void Advance(ExchangePhase phase, double fraction) override {
        (phase == ExchangePhase::Parse ? parse : transfer)++;
        last = fraction;
    }
    int parse = 0, transfer = 0;
    double last = -1;
};

} // namespace

TEST_F(StepExchangeTest, TranslatorStartsWithTheKernel) {
    EXPECT_TRUE(StepTranslator_IsStarted());
}

TEST_F(StepExchangeTest, InchesAreWrittenAsMillimetresAndReadBackAsInches) {
    BodyPtr block = Block(1, 0, 0, 2, 2, 3);
    const TopoDS_Shape before = block->Shape();
    std::vector<ExchangeItem> items{ItemOf(block.get(), "Block")};
    const std::string path = Path("units.stp");
    ASSERT_TRUE(StepWriteFile(path, Log(), items, StepHeaderValues()).ok());
    EXPECT_TRUE(block->Shape().IsSame(before));  // the document's body is not scaled

    const std::string text = Slurp(path);
    EXPECT_NE(text.find("SI_UNIT(.MILLI.,.METRE.)"), std::string::npos);
    EXPECT_NE(text.find("25.4"), std::string::npos);
    EXPECT_NE(text.find("AUTOMOTIVE_DESIGN"), std::string::npos);

    // The plain reader, in millimetres, sees 25.4 ... 50.8.
    STEPControl_Reader plain;
    ASSERT_EQ(plain.ReadFile(path.c_str()), IFSelect_RetDone);
    ASSERT_GT(plain.TransferRoots(), 0);
    double low[3], high[3];
    BoxOf(plain.OneShape(), low, high);
    EXPECT_NEAR(low[0], 25.4, 1e-6);
    EXPECT_NEAR(high[0], 50.8, 1e-6);
    EXPECT_NEAR(high[2], 76.2, 1e-6);

    std::vector<ExchangeItem> read;
    ASSERT_TRUE(StepReadFile(path, Log(), &read, nullptr).ok());
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].kind, ExchangeKind::Body);
    EXPECT_EQ(read[0].name, "Block");
    BoxOf(read[0].body->Shape(), low, high);
    const double want[2][3] = {{1, 0, 0}, {2, 2, 3}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(low[k], want[0][k], 1e-9) << k;
        EXPECT_NEAR(high[k], want[1][k], 1e-9) << k;
    }
    ExchangeItems_Free(read);
}

TEST_F(StepExchangeTest, NamesColoursAndLayersReachOcctsReader) {
    BodyPtr block = Block(0, 0, 0, 1, 2, 3);
    BodyPtr cylinder = Cylinder(Pt3D(5, 0, 0), Pt3D(5, 0, 2), 0.5);
    std::vector<ExchangeItem> items{ItemOf(block.get(), "Bracket", "Frame"),
                                    ItemOf(cylinder.get(), "Pin")};
    items[0].hasColour = true;
    items[0].colour = KernelRgb{1.0, 0.0, 0.0};
    items[1].hasColour = true;
    items[1].colour = KernelRgb{0.0, 0.0, 1.0};
    const std::string path = Path("peer.stp");
    ASSERT_TRUE(StepWriteFile(path, Log(), items, StepHeaderValues()).ok());

    const std::vector<PeerSolid> peer = PeerRead(path);
    ASSERT_EQ(peer.size(), 2u);
    const double cube = 25.4 * 25.4 * 25.4;
    EXPECT_EQ(peer[0].name, "Bracket");
    EXPECT_EQ(peer[0].layer, "Frame");
    EXPECT_TRUE(peer[0].hasColour);
    EXPECT_NEAR(peer[0].r, 1.0, 1e-6);
    EXPECT_NEAR(peer[0].g, 0.0, 1e-6);
    EXPECT_NEAR(peer[0].volume / (6.0 * cube), 1.0, 1e-9);
    EXPECT_EQ(peer[1].name, "Pin");
    EXPECT_TRUE(peer[1].layer.empty());
    EXPECT_NEAR(peer[1].b, 1.0, 1e-6);
    EXPECT_NEAR(peer[1].volume / (M_PI * 0.25 * 2.0 * cube), 1.0, 1e-9);
}

TEST_F(StepExchangeTest, HeaderCarriesTheGivenValues) {
    StepHeaderValues header;
    header.fileName = "part.stp";
    header.author = "Ada Example";
    header.organization = "Example Works";
    header.preprocessorVersion = "Prep 1";
    header.originatingSystem = "Origin 2";
    header.authorization = "Auth 3";
    header.description = "Desc 4";
    header.implementationLevel = "Build 824";
    const std::string path = Path("header.stp");
    std::vector<ExchangeItem> none;
    const KernelResult written = StepWriteFile(path, Log(), none, header);
    ASSERT_TRUE(written.ok()) << written.Message();
    // The writer wraps long lines; the values are compared unwrapped.
    const std::string raw = Slurp(path);
    std::string text;
    bool skip = false;
    for (const char c : raw) {
        if (c == '\n') {
            skip = true;
            continue;
        }
        if (skip && c == ' ')
            continue;
        skip = false;
        text += c;
    }
    EXPECT_NE(text.find("FILE_DESCRIPTION(('Desc 4'),'Build 824')"), std::string::npos) << text;
    EXPECT_NE(text.find("FILE_NAME('part.stp'"), std::string::npos) << text;
    EXPECT_NE(text.find("('Ada Example'),('Example Works'),'Prep 1','Origin 2','Auth 3')"),
              std::string::npos)
        << text;
    // An empty model is still a whole STEP file that OCCT parses.
    EXPECT_NE(text.find("END-ISO-10303-21;"), std::string::npos);
    STEPControl_Reader plain;
    EXPECT_EQ(plain.ReadFile(path.c_str()), IFSelect_RetDone);
}

TEST_F(StepExchangeTest, AFailedWriteLeavesNoFileAndTheOldOneWhole) {
    std::vector<ExchangeItem> none;
    const std::string missing = Path("no-such-folder/out.stp");
    EXPECT_FALSE(StepWriteFile(missing, Log(), none, StepHeaderValues()).ok());
    EXPECT_FALSE(std::filesystem::exists(missing));
    // Nothing but the log is left in the test folder.
    for (const auto& entry : std::filesystem::directory_iterator(Temp().path()))
        EXPECT_EQ(entry.path().filename().string().find(".zdwrite"), std::string::npos);
}

// Hand-written files of other programs (tests/fixtures/step/make_fixtures.py).
TEST_F(StepExchangeTest, HandWrittenFilesOfOtherPrograms) {
    std::vector<ExchangeItem> read;
    // AP203 in inches: 1.0 in the file is 1.0 here.
    ASSERT_TRUE(StepReadFile(Fixture("inch_block_ap203.stp"), Log(), &read, nullptr).ok());
    ASSERT_EQ(read.size(), 1u);
    double low[3], high[3];
    BoxOf(read[0].body->Shape(), low, high);
    EXPECT_NEAR(low[0], 1.0, 1e-9);
    EXPECT_NEAR(high[0], 2.0, 1e-9);
    EXPECT_NEAR(high[2], 3.0, 1e-9);
    EXPECT_NEAR(VolumeOf(read[0].body->Shape()), 6.0, 1e-9);
    EXPECT_EQ(read[0].name, "Block");

    // AP214 in mm: a red solid "Bracket" on layer "Frame".
    ASSERT_TRUE(StepReadFile(Fixture("red_bracket_ap214.stp"), Log(), &read, nullptr).ok());
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].name, "Bracket");
    EXPECT_EQ(read[0].layer, "Frame");
    ASSERT_TRUE(read[0].hasColour);
    EXPECT_NEAR(read[0].colour.r, 1.0, 1e-9);
    EXPECT_NEAR(read[0].colour.g, 0.0, 1e-9);
    EXPECT_NEAR(VolumeOf(read[0].body->Shape()), 6.0, 1e-9);

    // An entity of a type this reader does not know is passed over, not a reason to refuse.
    std::string unknown = Slurp(Fixture("red_bracket_ap214.stp"));
    unknown.insert(unknown.find("ENDSEC;", unknown.find("DATA;")),
                   "#9000=SOME_LATER_ENTITY('x',1.,(#9));\n");
    ASSERT_TRUE(StepReadBytes(unknown.data(), unknown.size(), Log(), &read, nullptr).ok());
    EXPECT_EQ(read.size(), 1u);

    // An assembly of one part placed twice: two placed solids named by their instances.
    CountingProgress progress;
    ASSERT_TRUE(StepReadFile(Fixture("two_cubes_assembly.stp"), Log(), &read, &progress).ok());
    ASSERT_EQ(read.size(), 2u);
    BoxOf(read[0].body->Shape(), low, high);
    const double first = low[0];
    BoxOf(read[1].body->Shape(), low, high);
    EXPECT_NEAR(std::fabs(low[0] - first), 10.0 / 25.4, 1e-9);
    EXPECT_EQ(read[0].name, "Left");
    EXPECT_EQ(read[1].name, "Right");
    // The part is scaled into inches once and placed twice: both solids share its faces, each
    // of the part's true size, and the check measures the one shape once.
    EXPECT_TRUE(read[0].body->Shape().TShape() == read[1].body->Shape().TShape());
    EXPECT_NEAR(VolumeOf(read[0].body->Shape()), VolumeOf(read[1].body->Shape()), 1e-12);
    EXPECT_GT(VolumeOf(read[0].body->Shape()), 0.0);
    // Placed many times, more than one share of the measuring: still one shape measured.
    std::vector<const BodyData*> placed;
    for (int i = 0; i < 40; ++i)
        placed.push_back(read[static_cast<size_t>(i % 2)].body);
    struct Seen {
        size_t shapes = 0, calls = 0, last = 0;
    } seen;
    const std::vector<BodyMeasure> measured = KernelMeasureBodies(
        placed, false, true,
        [](void* context, size_t done, size_t count) {
            static_cast<Seen*>(context)->shapes = count;
            static_cast<Seen*>(context)->last = done;
            ++static_cast<Seen*>(context)->calls;
        },
        &seen);
    EXPECT_EQ(seen.shapes, 1u);
    EXPECT_EQ(seen.calls, 2u);  // before and after its one share
    EXPECT_EQ(seen.last, 1u);
    ASSERT_EQ(measured.size(), placed.size());
    for (const BodyMeasure& m : measured) {
        EXPECT_TRUE(m.valid);
        EXPECT_DOUBLE_EQ(m.volume, measured[0].volume);
    }
    EXPECT_GE(progress.parse, 2);
    EXPECT_GE(progress.transfer, 2);
    EXPECT_DOUBLE_EQ(progress.last, 1.0);
    ExchangeItems_Free(read);
}

TEST_F(StepExchangeTest, FacesEdgesAndPointsKeepTheirKinds) {
    BodyData* sheet = nullptr;
    const Pt3D square[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)};
    ASSERT_TRUE(KernelMakePolygonSheet(square, 4, &sheet).ok());
    BodyPtr sheetOwner(sheet);
    BodyData* wire = nullptr;
    ASSERT_TRUE(KernelMakePolylineWire(square, 3, false, &wire).ok());
    BodyPtr wireOwner(wire);
    BodyData* point = nullptr;
    ASSERT_TRUE(KernelMakePointBody(Pt3D(3, 4, 5), &point).ok());
    BodyPtr pointOwner(point);
    std::vector<ExchangeItem> items{ItemOf(sheet, "Sheet"), ItemOf(wire, "Path"),
                                    ItemOf(point, "Spot")};
    const std::string path = Path("kinds.stp");
    ASSERT_TRUE(StepWriteFile(path, Log(), items, StepHeaderValues()).ok());
    std::vector<ExchangeItem> read;
    ASSERT_TRUE(StepReadFile(path, Log(), &read, nullptr).ok());
    int faces = 0, edges = 0, vertices = 0;
    for (const ExchangeItem& item : read) {
        faces += item.kind == ExchangeKind::Face || item.kind == ExchangeKind::Body;
        edges += item.kind == ExchangeKind::Edge;
        vertices += item.kind == ExchangeKind::Vertex;
    }
    EXPECT_EQ(faces, 1);
    EXPECT_EQ(edges, 2);  // the two-sided path comes back as its edges, not dropped as a wire
    EXPECT_EQ(vertices, 1);
    ExchangeItems_Free(read);
}

TEST_F(StepExchangeTest, DamagedFilesGiveAClearErrorAndNoItems) {
    const std::string good = Slurp(Fixture("red_bracket_ap214.stp"));
    const struct {
        const char* what;
        bool mustFail;  // the others may read what is left, but never crash
        std::string bytes;
    } cases[] = {
        {"empty", true, ""},
        {"not STEP", true, "hello world\n"},
        {"cut in the middle", false, good.substr(0, good.size() / 2)},
        {"header only", true, good.substr(0, good.find("DATA;"))},
        {"bad reference", false, [&] {
             std::string s = good;
             const size_t at = s.find("CLOSED_SHELL('',(");
             s.replace(at, 17, "CLOSED_SHELL('',(#99999,");
             return s;
         }()},
        {"binary noise", true, std::string("\x00\xff\x13ISO-10303-21;\x01\x02", 18)},
    };
    for (const auto& c : cases) {
        std::vector<ExchangeItem> read;
        const KernelResult r = StepReadBytes(c.bytes.data(), c.bytes.size(), Log(), &read, nullptr);
        if (c.mustFail) {
            EXPECT_FALSE(r.ok()) << c.what;
        }
        EXPECT_TRUE(std::filesystem::exists(Log())) << c.what;
        if (!r.ok()) {
            EXPECT_FALSE(r.Message().empty()) << c.what;
            EXPECT_TRUE(read.empty()) << c.what;
        }
        ExchangeItems_Free(read);
    }
    // The log names what was wrong with the last damaged file.
    EXPECT_NE(Slurp(Log()).find("ERR StepFile"), std::string::npos) << Slurp(Log());
    std::vector<ExchangeItem> read;
    const KernelResult missing = StepReadFile(Path("missing.stp"), Log(), &read, nullptr);
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.Message().find("missing.stp"), std::string::npos);
}

// The fuzz target's promise on every run of the suite: seeded damage to a good file (bytes
// overwritten, lines dropped, the file cut) never crashes, and a failed read hands back no
// items.
TEST_F(StepExchangeTest, SeededDamageNeverCrashes) {
    const std::string good = Slurp(Fixture("two_cubes_assembly.stp"));
    uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    int failed = 0;
    for (int round = 0; round < 60; ++round) {
        std::string bytes = good;
        switch (round % 3) {
        case 0:
            for (int k = 0; k < 8; ++k)
                bytes[next() % bytes.size()] = static_cast<char>("#(),;'=.0\x00"[next() % 10]);
            break;
        case 1: {
            const size_t at = bytes.find('\n', next() % bytes.size());
            const size_t end = at == std::string::npos ? std::string::npos : bytes.find('\n', at + 1);
            if (at != std::string::npos && end != std::string::npos)
                bytes.erase(at, end - at);
            break;
        }
        default: bytes.resize(next() % bytes.size()); break;
        }
        std::vector<ExchangeItem> read;
        const KernelResult r = StepReadBytes(bytes.data(), bytes.size(), Log(), &read, nullptr);
        if (!r.ok()) {
            ++failed;
            EXPECT_TRUE(read.empty()) << round;
        }
        ExchangeItems_Free(read);
    }
    EXPECT_GT(failed, 0);  // the damage was real
}

// A damaged file that defines one entity number twice ("#008=" beside "#8=") is refused before
// the translator sees it: resolving its references would not come back.
TEST_F(StepExchangeTest, AnEntityNumberDefinedTwiceIsRefused) {
    std::string bytes = Slurp(Fixture("two_cubes_assembly.stp"));
    const size_t at = bytes.find("\n#108=");
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at + 1, 4, "#008");
    std::vector<ExchangeItem> read;
    const KernelResult r = StepReadBytes(bytes.data(), bytes.size(), Log(), &read, nullptr);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.detail.find("entity #8 is defined twice"), std::string::npos) << r.detail;
    EXPECT_TRUE(read.empty());
    const std::string path = Temp().path().string() + "/twice.stp";
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    const KernelResult fromFile = StepReadFile(path, Log(), &read, nullptr);
    EXPECT_NE(fromFile.detail.find("entity #8 is defined twice"), std::string::npos) << fromFile.detail;
}

// Only a label at the start of a statement counts: not one inside a quoted text or a comment,
// nor a reference; blanks before the '=' are allowed.
TEST(StepLabelScanTest, OnlyStatementLabelsCount) {
    struct Case {
        const char* text;
        bool repeated;
        uint64_t number;
    } const cases[] = {
        {"#1=A(#1);#2=B('#1=');", false, 0},
        {"#1=A();/* #1=B(); */#2=C();", false, 0},
        {"#1=A('it''s;#1=');#3=B();", false, 0},
        {"#1=A();\n#01 = B();", true, 1},
        {"#7=A();#8=B();#7=C();", true, 7},
        {"#99999999999999999999999=A();#99999999999999999999999=A();", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        uint64_t number = 0;
        EXPECT_EQ(Step_FindRepeatedLabel(c.text, std::strlen(c.text), &number), c.repeated);
        if (c.repeated) {
            EXPECT_EQ(number, c.number);
        }
    }
    // Fed in pieces, the scan gives the same answer (a label past the dense range of numbers
    // too).
    for (const std::string text : {"#5=A('x;#5=');/*#5=*/#6=B((1),'');#5=C();",
                                   "#90000000000=A(('x'));#7=B();#90000000000=C();"}) {
        SCOPED_TRACE(text);
        StepLabelScan whole;
        EXPECT_FALSE(whole.Feed(text.data(), text.size()));
        StepLabelScan scan;
        bool ok = true;
        for (char ch : text)
            ok = ok && scan.Feed(&ch, 1);
        EXPECT_FALSE(ok);
        EXPECT_EQ(scan.Repeated(), whole.Repeated());
        EXPECT_NE(scan.Repeated(), 0u);
    }
    const std::string text = "#5=A('x;#5=');/*#5=*/#6=B();#5=C();";
    StepLabelScan scan;
    bool ok = true;
    for (char ch : text)
        ok = ok && scan.Feed(&ch, 1);
    EXPECT_FALSE(ok);
    EXPECT_EQ(scan.Repeated(), 5u);
}

// Parentheses that do not match inside a statement are damage too (the translator read past
// the sub-lists such a file leaves open and could loop for ever); those in quoted texts and
// comments do not count, nor does a statement the file ends in before it opened one.
TEST(StepLabelScanTest, ParenthesesThatDoNotMatchAreDamage) {
    struct Case {
        const char* text;
        const char* why;  // null: no damage
    } const cases[] = {
        {"#1=A((1.,2.),#2);#2=(B() C(*));", nullptr},
        {"#1=A('(');/* ) */#2=B(')');", nullptr},
        {"#1=A('x);(','y''z;',(B(1),C(((2)))));#2=D(/* ) ; */1,'');#3=E(((#1)),(#2));", nullptr},
        {"#1=A(B((1,'')),C(2)));#2=D();", "the parentheses of entity #1 do not match"},
        {"#1=A(B(1);", "the parentheses of entity #1 do not match"},
        {"FILE_NAME('a',('b'));#1=A(", "the parentheses of entity #1 do not match"},
        {"#5=(NAMED_UNIT(*) SI_UNIT($,(STERADIAN.) SOLID_ANGLE_UNIT());#6=A();",
         "the parentheses of entity #5 do not match"},
        {"#61=VECTOR('',#60(1.0);", "the parentheses of entity #61 do not match"},
        {"#7=A());", "the parentheses of entity #7 do not match"},
        {"HEADER;FILE_SCHEMA(('X');", "the parentheses of a statement do not match"},
        {"#1=A();#1=B();", "entity #1 is defined twice"},
        {"#1=A(); #2=B", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string why;
        EXPECT_EQ(Step_FindDamage(c.text, std::strlen(c.text), &why), c.why != nullptr);
        if (c.why) {
            EXPECT_EQ(why, c.why);
        }
    }
}

// The import's check of KiCad models (bodies that pass and bodies that fail the check, a large
// body among small ones, one body alone and each failing one alone), with and without the mesh
// following each body's check: a large closed body is meshed beside its check, which then
// looks at a copy of its topology; each answer is the one the check gives the body alone,
// before any mesh, and every closed body whose check ran ahead of the answer is meshed. The
// sizes are the bodies' plain boxes, kept with them.
TEST_F(StepExchangeTest, TheChecksAnswersAreTheSameWithTheMeshBesideThem) {
    struct Case {
        const char* file;
        int failing;  // bodies that fail the check as read
    } cases[] = {
        {"kicad/Transformer_NF_ETAL_P1165.step", 4},
        {"kicad/Transformer_CHK_EI42-5VA_1xSec.step", 0},
        {"kicad/R_LDR_5.2x5.2mm_P3.5mm_Horizontal.step", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<ExchangeItem> read;
        ASSERT_TRUE(StepReadFile(Fixture(c.file), Log(), &read, nullptr).ok());
        std::vector<const BodyData*> bodies;
        std::vector<bool> alone;  // the check of each shape on its own, before anything
        for (const ExchangeItem& item : read) {
            bodies.push_back(item.body);
            alone.push_back(BRepCheck_Analyzer(item.body->Shape()).IsValid());
        }
        // All the bodies together, the largest alone and the smallest alone.
        size_t largest = 0, smallest = 0;
        for (size_t i = 0; i < bodies.size(); ++i) {
            if (bodies[i]->Faces().Extent() > bodies[largest]->Faces().Extent())
                largest = i;
            if (bodies[i]->Faces().Extent() < bodies[smallest]->Faces().Extent())
                smallest = i;
        }
        // And each failing body alone: alone, a body is checked on several workers with its
        // plain box measured beside the check, and it must fail there as it fails among others.
        std::vector<std::vector<size_t>> subsets{{}, {largest}, {smallest}};
        for (size_t i = 0; i < bodies.size(); ++i)
            if (!alone[i])
                subsets.push_back({i});
        for (const std::vector<size_t>& subset : subsets) {
            std::vector<const BodyData*> checked;
            if (subset.empty())
                checked = bodies;
            for (size_t i : subset)
                checked.push_back(bodies[i]);
            struct Seen {
                std::atomic<int> ahead{0}, calls{0};
                const std::vector<const BodyData*>* bodies;
            } seen;
            seen.bodies = &checked;
            const auto followUp = [](void* context, size_t i, const BodyMeasure& m) {
                Seen& s = *static_cast<Seen*>(context);
                ++s.calls;
                s.ahead += m.ahead ? 1 : 0;
                if (m.valid && m.closed)
                    KernelPremeshBody(const_cast<BodyData*>((*s.bodies)[i]), m.large);
            };
            const std::vector<BodyMeasure> without = KernelMeasureBodies(checked, false, true);
            // Each size is the diagonal of its shape's plain box, which the check keeps with the
            // body for the solid's extents and mesh size (the first of each shape measured).
            std::set<const void*> shapes;
            for (size_t k = 0; k < checked.size(); ++k) {
                Bnd_Box box;
                BRepBndLib::Add(checked[k]->Shape(), box, false);
                EXPECT_DOUBLE_EQ(without[k].size, std::sqrt(box.SquareExtent()));
                if (shapes.insert(checked[k]->Shape().TShape().get()).second) {
                    EXPECT_GE(checked[k]->meshSizeDiagonal, 0.0);
                }
                Pt3D lo, hi;
                ASSERT_EQ(KernelBodyPlainBox(checked[k], &lo, &hi), 1);
                double x0, y0, z0, x1, y1, z1;
                box.Get(x0, y0, z0, x1, y1, z1);
                EXPECT_DOUBLE_EQ(lo.x, x0);
                EXPECT_DOUBLE_EQ(lo.z, z0);
                EXPECT_DOUBLE_EQ(hi.y, y1);
            }
            const std::vector<BodyMeasure> with =
                KernelMeasureBodies(checked, false, true, nullptr, nullptr, followUp, &seen);
            ASSERT_EQ(with.size(), checked.size());
            int failing = 0;
            for (size_t k = 0; k < checked.size(); ++k) {
                const size_t i = subset.empty() ? k : subset[k];
                SCOPED_TRACE(i);
                EXPECT_EQ(with[k].valid, alone[i]);
                EXPECT_EQ(without[k].valid, alone[i]);
                EXPECT_EQ(with[k].closed, without[k].closed);
                EXPECT_EQ(with[k].solids, without[k].solids);
                EXPECT_DOUBLE_EQ(with[k].size, without[k].size);
                EXPECT_DOUBLE_EQ(with[k].volume, without[k].volume);
                EXPECT_FALSE(with[k].ahead);
                failing += with[k].valid ? 0 : 1;
            }
            if (subset.empty()) {
                EXPECT_EQ(failing, c.failing);
            }
            EXPECT_EQ(seen.calls.load(), static_cast<int>(checked.size()));
            if (subset.size() == 1) {
                EXPECT_TRUE(with[0].large);  // one body alone is all of the work
                EXPECT_EQ(seen.ahead.load(), with[0].closed ? 1 : 0);
            }
        }
        ExchangeItems_Free(read);
    }
}
