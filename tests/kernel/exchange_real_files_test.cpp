// The kernel's STEP and IGES exchange with files other programs wrote (models of KiCad's 3D
// library, written by FreeCAD on Open CASCADE) and with Open CASCADE's own reader and writer
// as the peer: solids, volumes, validity and sRGB colours as the peer finds them, and round
// trips out in both IGES surface forms and in millimetres and inches.
#include "kernel_test_support.h"

#include <BRepBndLib.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <Bnd_Box.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <GProp_GProps.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESControl_Writer.hxx>
#include <Interface_Static.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "kernel/ops/body_heal.h"
#include "kernel/exchange/exchange_iges.h"
#include "kernel/exchange/exchange_step.h"
#include "kernel/occ_body.h"

namespace {

constexpr double kCubicMmPerCubicInch = 25.4 * 25.4 * 25.4;

using Rgb8 = std::tuple<int, int, int>;

Rgb8 Bytes(double r, double g, double b) {
    const auto byte = [](double v) { return static_cast<int>(std::lround(v * 255.0)); };
    return {byte(r), byte(g), byte(b)};
}

std::string KiCad(const char* name) {
    return zdtest::FixturePath(std::string("step/kicad/") + name);
}

// What Open CASCADE's XDE reader finds in a STEP file read in millimetres.
struct PeerFacts {
    int solids = 0;
    int valid = 0;
    double volume = 0;  // mm^3
    std::set<Rgb8> colours;
    Bnd_Box box;        // of the solids, mm
};

PeerFacts PeerStep(const std::string& path) {
    PeerFacts facts;
    STEPCAFControl_Reader reader;
    reader.SetColorMode(true);
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone)
        return facts;
    Handle(TDocStd_Document) doc = new TDocStd_Document("MDTV-XCAF");
    XCAFDoc_DocumentTool::Set(doc->Main(), false);
    XCAFDoc_DocumentTool::SetLengthUnit(doc, 0.001);
    if (!reader.Transfer(doc))
        return facts;
    TDF_LabelSequence roots;
    XCAFDoc_DocumentTool::ShapeTool(doc->Main())->GetFreeShapes(roots);
    for (Standard_Integer i = 1; i <= roots.Length(); ++i)
        for (TopExp_Explorer s(XCAFDoc_ShapeTool::GetShape(roots(i)), TopAbs_SOLID); s.More(); s.Next()) {
            ++facts.solids;
            facts.valid += BRepCheck_Analyzer(s.Current()).IsValid() ? 1 : 0;
            GProp_GProps props;
            BRepGProp::VolumeProperties(s.Current(), props);
            facts.volume += props.Mass();
            BRepBndLib::AddOptimal(s.Current(), facts.box, false, false);
        }
    // The colours the solids show: each face's own surface colour, else its solid's (a grey
    // that every face of its solid paints over is shown nowhere, as FreeCAD writes its parts).
    const Handle(XCAFDoc_ColorTool) tool = XCAFDoc_DocumentTool::ColorTool(doc->Main());
    const auto colourOf = [&](const TopoDS_Shape& shape, Quantity_Color* c) {
        for (const XCAFDoc_ColorType type : {XCAFDoc_ColorSurf, XCAFDoc_ColorGen})
            if (tool->GetColor(shape, type, *c) || tool->GetInstanceColor(shape, type, *c) ||
                tool->GetColor(shape.Located(TopLoc_Location()), type, *c))
                return true;
        return false;
    };
    for (Standard_Integer i = 1; i <= roots.Length(); ++i)
        for (TopExp_Explorer s(XCAFDoc_ShapeTool::GetShape(roots(i)), TopAbs_SOLID); s.More(); s.Next()) {
            Quantity_Color own;
            const bool solidColour = colourOf(s.Current(), &own);
            for (TopExp_Explorer f(s.Current(), TopAbs_FACE); f.More(); f.Next()) {
                Quantity_Color c = own;
                if (colourOf(f.Current(), &c) || solidColour) {
                    double r = 0, g = 0, b = 0;
                    c.Values(r, g, b, Quantity_TOC_sRGB);
                    facts.colours.insert(Bytes(r, g, b));
                }
            }
        }
    return facts;
}

// The same facts of the kernel's items (in inches, the volume given in mm^3).
PeerFacts FactsOf(const std::vector<ExchangeItem>& items) {
    PeerFacts facts;
    std::vector<const BodyData*> bodies;
    for (const ExchangeItem& item : items) {
        if (item.hasColour)
            facts.colours.insert(Bytes(item.colour.r, item.colour.g, item.colour.b));
        if (!item.body)
            continue;
        for (ShapeRgbMap::Iterator it(item.body->subColors); it.More(); it.Next())
            facts.colours.insert(Bytes(it.Value().r, it.Value().g, it.Value().b));
        for (TopExp_Explorer s(item.body->Shape(), TopAbs_SOLID); s.More(); s.Next()) {
            ++facts.solids;
            facts.valid += BRepCheck_Analyzer(s.Current()).IsValid() ? 1 : 0;
            GProp_GProps props;
            BRepGProp::VolumeProperties(s.Current(), props);
            facts.volume += props.Mass() * kCubicMmPerCubicInch;
        }
    }
    return facts;
}

// Solids and their volume (mm^3) as Open CASCADE's plain IGES reader, at its default
// settings, finds them in a file.
PeerFacts PeerIges(const std::string& path) {
    PeerFacts facts;
    IGESControl_Controller::Init();
    IGESControl_Reader reader;
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone)
        return facts;
    reader.TransferRoots();
    for (Standard_Integer i = 1; i <= reader.NbShapes(); ++i)
        for (TopExp_Explorer s(reader.Shape(i), TopAbs_SOLID); s.More(); s.Next()) {
            ++facts.solids;
            facts.valid += BRepCheck_Analyzer(s.Current()).IsValid() ? 1 : 0;
            GProp_GProps props;
            BRepGProp::VolumeProperties(s.Current(), props);
            facts.volume += props.Mass();
        }
    return facts;
}

// The peer reads a written file as it reads the model: as many solids, as many valid, the
// same volume, the same colours and the solids in the same places.
void ExpectSameAsPeer(const PeerFacts& written, const PeerFacts& model) {
    EXPECT_EQ(written.solids, model.solids);
    EXPECT_EQ(written.valid, model.valid);
    EXPECT_NEAR(written.volume, model.volume, 1e-6 * model.volume);
    EXPECT_EQ(written.colours, model.colours);
    ASSERT_FALSE(written.box.IsVoid());
    double a[6], b[6];
    written.box.Get(a[0], a[1], a[2], a[3], a[4], a[5]);
    model.box.Get(b[0], b[1], b[2], b[3], b[4], b[5]);
    const double size = std::sqrt(model.box.SquareExtent());
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(a[i], b[i], 1e-6 * size) << i;
}

class ExchangeRealFilesTest : public KernelTest {
protected:
    std::string Path(const char* name) const { return Temp().path().string() + "/" + name; }
};

} // namespace

// Each model reads as Open CASCADE's XDE reader reads it: as many solids, as many of them
// valid, the same volume and the colours its solids show as sRGB bytes (38,37,37 stays
// 38,37,37; the connector's housing, grey with every face painted beige, shows beige). One
// difference stays: scaled into inches, the LED's solid has two faces whose
// consecutive collinear edges Open CASCADE's analyzer takes for a crossing (at a tenth of its
// size in millimetres too); the import's repair heals it without changing its volume.
TEST_F(ExchangeRealFilesTest, KiCadModelsReadAsTheirPeerReadsThem) {
    const struct {
        const char* model;
        int fewerValid;  // solids valid in millimetres that the analyzer fails in inches
    } models[] = {
        {"Transformer_CHK_EI42-5VA_1xSec.step", 0},
        {"Transformer_NF_ETAL_P1165.step", 0},
        {"R_LDR_5.2x5.2mm_P3.5mm_Horizontal.step", 0},
        {"R_MELF_MMB-0207_bad_solid_angle_unit.step", 0},
        {"LED_D3.0mm.step", 1},
        {"NXP_MPL115A1_LGA-8_3x5mm_P1.25mm.step", 0},
        {"DecaWave_DWM1001.step", 0},
        {"Transformer_Breve_TEZ-44x52.step", 0},
        {"Transformer_Breve_TEZ-38x45.step", 0},
        {"TE_440054-2_1x02_P2.00mm_Vertical.step", 0},
    };
    for (const auto& [model, fewerValid] : models) {
        SCOPED_TRACE(model);
        const PeerFacts peer = PeerStep(KiCad(model));
        ASSERT_GT(peer.solids, 0);
        std::vector<ExchangeItem> items;
        std::vector<std::string> notes;
        const KernelResult r = StepReadFile(KiCad(model), std::string(), &items, nullptr, &notes);
        ASSERT_TRUE(r.ok()) << r.Message();
        const PeerFacts ours = FactsOf(items);
        EXPECT_EQ(ours.solids, peer.solids);
        EXPECT_EQ(ours.valid, peer.valid - fewerValid);
        EXPECT_NEAR(ours.volume, peer.volume, 1e-6 * peer.volume);
        EXPECT_EQ(ours.colours, peer.colours);
        // Only the hand-damaged unit, which no shape uses, is noted.
        EXPECT_EQ(notes.size(), std::string(model).find("bad_solid_angle") != std::string::npos ? 1u : 0u);
        if (!notes.empty()) {
            EXPECT_NE(notes[0].find("SolidAngleUnit"), std::string::npos) << notes[0];
        }
        ExchangeItems_Free(items);
    }
}

// A model read and written out again reads as the model: its parts, placed in the file by
// locations, keep their colours and their places.
TEST_F(ExchangeRealFilesTest, AKiCadModelWrittenOutReadsAsTheModel) {
    for (const char* model : {"Transformer_CHK_EI42-5VA_1xSec.step", "R_LDR_5.2x5.2mm_P3.5mm_Horizontal.step"}) {
        SCOPED_TRACE(model);
        std::vector<ExchangeItem> items;
        ASSERT_TRUE(StepReadFile(KiCad(model), std::string(), &items, nullptr).ok());
        const std::string out = Path("again.stp");
        const KernelResult w = StepWriteFile(out, std::string(), items, StepHeaderValues{});
        ExchangeItems_Free(items);
        ASSERT_TRUE(w.ok()) << w.Message();
        ExpectSameAsPeer(PeerStep(out), PeerStep(KiCad(model)));
    }
}

// What the real road (tests/app/real_kicad_step_road.sh) exported from the imported model
// reads in Open CASCADE as the model.
TEST_F(ExchangeRealFilesTest, REAL_TheRealRunsStepExportReadsAsTheModel) {
    const char* written = std::getenv("ZD_KICAD_REAL_STEP");
    if (!written)
        GTEST_SKIP() << "ZD_KICAD_REAL_STEP names the real run's export";
    ExpectSameAsPeer(PeerStep(written), PeerStep(KiCad("Transformer_CHK_EI42-5VA_1xSec.step")));
}

// A damaged entity that a shape uses still refuses the file, naming it.
TEST_F(ExchangeRealFilesTest, ADamagedEntityOfAShapeRefusesTheFileNamingIt) {
    std::string text = zdtest::ReadFileBytes(KiCad("R_MELF_MMB-0207_bad_solid_angle_unit.step"));
    const size_t point = text.find("CARTESIAN_POINT('',(");
    ASSERT_NE(point, std::string::npos);
    text.replace(point, 20, "CARTESIAN_POINT('',(.X.,");
    std::vector<ExchangeItem> items;
    const KernelResult r = StepReadBytes(text.data(), text.size(), std::string(), &items, nullptr);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.Message().find("CartesianPoint"), std::string::npos) << r.Message();
    EXPECT_TRUE(items.empty());
}

// Every 8-bit channel survives a write and the peer's read, and the kernel's read back: the
// file holds sRGB values, channel / 255.
TEST_F(ExchangeRealFilesTest, ColoursKeepEveryChannelThroughTheFile) {
    std::vector<BodyPtr> blocks;
    std::vector<ExchangeItem> items;
    for (int c = 0; c < 256; c += 17) {
        blocks.push_back(Block(c, 0, 0, c + 1, 1, 1));
        ExchangeItem item;
        item.body = blocks.back().get();
        item.hasColour = true;
        item.colour = KernelRgb{c / 255.0, (255 - c) / 255.0, ((c * 7) % 256) / 255.0};
        items.push_back(item);
    }
    const std::string path = Path("colours.stp");
    ASSERT_TRUE(StepWriteFile(path, std::string(), items, StepHeaderValues()).ok());
    std::set<Rgb8> wanted;
    for (const ExchangeItem& item : items)
        wanted.insert(Bytes(item.colour.r, item.colour.g, item.colour.b));
    EXPECT_EQ(PeerStep(path).colours, wanted);
    std::vector<ExchangeItem> back;
    ASSERT_TRUE(StepReadFile(path, std::string(), &back, nullptr).ok());
    EXPECT_EQ(FactsOf(back).colours, wanted);
    // 200,30,30 is written as its sRGB fractions, not lighter.
    EXPECT_NE(zdtest::ReadFileBytes(path).find("COLOUR_RGB('',0.8"), std::string::npos);
    ExchangeItems_Free(back);
}

// KiCad models written as IGES, with trimmed surfaces as NURBS and without, in millimetres and
// in inches: Open CASCADE's plain reader finds every solid whole, and the kernel reads its own
// file back the same (the LED's and the sensor's cylinders, written in inches from shapes in
// inches, once came back at 1/25.4 of their height).
TEST_F(ExchangeRealFilesTest, IgesExportsReadWholeByThePeerInBothFormsAndUnits) {
    const struct {
        const char* model;
        int nurbs;
        const char* unit;
    } cases[] = {
        {"Transformer_CHK_EI42-5VA_1xSec.step", 1, "MM"},   {"Transformer_CHK_EI42-5VA_1xSec.step", 0, "MM"},
        {"Transformer_CHK_EI42-5VA_1xSec.step", 1, "INCH"}, {"Transformer_CHK_EI42-5VA_1xSec.step", 0, "INCH"},
        {"LED_D3.0mm.step", 0, "INCH"},                     {"LED_D3.0mm.step", 1, "INCH"},
        {"LED_D3.0mm.step", 0, "MM"},                       {"NXP_MPL115A1_LGA-8_3x5mm_P1.25mm.step", 0, "INCH"},
        {"DecaWave_DWM1001.step", 0, "INCH"},               {"TE_440054-2_1x02_P2.00mm_Vertical.step", 0, "INCH"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.unit + (c.nurbs ? " NURBS" : " trimmed surfaces"));
        std::vector<ExchangeItem> items;
        ASSERT_TRUE(StepReadFile(KiCad(c.model), std::string(), &items, nullptr).ok());
        const PeerFacts in = FactsOf(items);
        IgesWriteOptions options;
        options.brepMode = 1;
        options.convertSurface = c.nurbs;
        options.unit = c.unit;
        const std::string path = Path("model.igs");
        ASSERT_TRUE(IgesWriteFile(path, std::string(), items, options, nullptr).ok());
        ExchangeItems_Free(items);
        const PeerFacts peer = PeerIges(path);
        EXPECT_EQ(peer.solids, in.solids);
        EXPECT_NEAR(peer.volume, in.volume, 1e-6 * in.volume);
        std::vector<ExchangeItem> back;
        ASSERT_TRUE(IgesReadFile(path, std::string(), &back).ok());
        const PeerFacts ours = FactsOf(back);
        EXPECT_EQ(ours.solids, in.solids);
        EXPECT_NEAR(ours.volume, in.volume, 1e-6 * in.volume);
        ExchangeItems_Free(back);
    }
}

// A box and the KiCad LED that Open CASCADE's standard writer puts in an inch IGES file read at
// their true size (the LED's cylinders once came in 25.4 times too high).
TEST_F(ExchangeRealFilesTest, TheStandardWritersInchIgesReadsAtItsTrueSize) {
    IGESControl_Controller::Init();
    TopoDS_Shape led;
    {
        STEPCAFControl_Reader reader;
        ASSERT_EQ(reader.ReadFile(KiCad("LED_D3.0mm.step").c_str()), IFSelect_RetDone);
        Handle(TDocStd_Document) doc = new TDocStd_Document("MDTV-XCAF");
        XCAFDoc_DocumentTool::Set(doc->Main(), false);
        XCAFDoc_DocumentTool::SetLengthUnit(doc, 0.001);
        ASSERT_TRUE(reader.Transfer(doc));
        TDF_LabelSequence roots;
        XCAFDoc_DocumentTool::ShapeTool(doc->Main())->GetFreeShapes(roots);
        ASSERT_EQ(roots.Length(), 1);
        led = XCAFDoc_ShapeTool::GetShape(roots(1));
    }
    const PeerFacts ledInFile = PeerStep(KiCad("LED_D3.0mm.step"));
    const struct {
        const char* name;
        TopoDS_Shape shape;  // mm
        double volume;       // mm^3
        int brepMode;
    } cases[] = {
        {"box", BRepPrimAPI_MakeBox(10.0, 20.0, 30.0).Shape(), 6000.0, 1},
        {"LED as a solid", led, ledInFile.volume, 1},
        {"LED as faces", led, ledInFile.volume, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path("inch.igs");
        {
            IGESControl_Writer writer("INCH", c.brepMode);
            ASSERT_TRUE(writer.AddShape(c.shape));
            writer.ComputeModel();
            ASSERT_TRUE(writer.Write(path.c_str()));
        }
        std::vector<ExchangeItem> items;
        ASSERT_TRUE(IgesReadFile(path, std::string(), &items).ok());
        const PeerFacts ours = FactsOf(items);
        if (c.brepMode == 1)
            EXPECT_NEAR(ours.volume, c.volume, c.volume * 1e-6);
        // Solids or loose faces: their area is the one Open CASCADE's own reader finds (its
        // writer's faces of an inch file lose a strip of the LED's cylinder, solids none).
        double area = 0.0;
        for (const ExchangeItem& item : items)
            if (item.body) {
                GProp_GProps props;
                BRepGProp::SurfaceProperties(item.body->Shape(), props);
                area += props.Mass() * 25.4 * 25.4;
            }
        IGESControl_Reader peer;
        ASSERT_EQ(peer.ReadFile(path.c_str()), IFSelect_RetDone);
        peer.TransferRoots();
        double peerArea = 0.0;
        for (Standard_Integer i = 1; i <= peer.NbShapes(); ++i) {
            GProp_GProps props;
            BRepGProp::SurfaceProperties(peer.Shape(i), props);
            peerArea += props.Mass();
        }
        EXPECT_NEAR(area, peerArea, peerArea * 1e-6);
        ExchangeItems_Free(items);
    }
}
