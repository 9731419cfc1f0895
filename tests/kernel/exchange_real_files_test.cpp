// The kernel's STEP and IGES exchange with files other programs wrote (models of KiCad's 3D
// library, written by FreeCAD on Open CASCADE) and with Open CASCADE's own reader and writer
// as the peer: solids, volumes, validity and sRGB colours as the peer finds them, and round
// trips out in both IGES surface forms and in millimetres and inches.
#include "kernel_test_support.h"

#include <BRepCheck_Analyzer.hxx>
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
        }
    TDF_LabelSequence colours;
    const Handle(XCAFDoc_ColorTool) tool = XCAFDoc_DocumentTool::ColorTool(doc->Main());
    tool->GetColors(colours);
    for (Standard_Integer i = 1; i <= colours.Length(); ++i) {
        Quantity_Color c;
        double r = 0, g = 0, b = 0;
        if (tool->GetColor(colours(i), c)) {
            c.Values(r, g, b, Quantity_TOC_sRGB);
            facts.colours.insert(Bytes(r, g, b));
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

class ExchangeRealFilesTest : public KernelTest {
protected:
    std::string Path(const char* name) const { return Temp().path().string() + "/" + name; }
};

} // namespace

// Each model reads as Open CASCADE's XDE reader reads it: as many solids, as many of them
// valid, the same volume and the file's colours as sRGB bytes (38,37,37 stays 38,37,37).
TEST_F(ExchangeRealFilesTest, KiCadModelsReadAsTheirPeerReadsThem) {
    const char* models[] = {
        "Transformer_CHK_EI42-5VA_1xSec.step",
        "Transformer_NF_ETAL_P1165.step",
        "R_LDR_5.2x5.2mm_P3.5mm_Horizontal.step",
        "R_MELF_MMB-0207_bad_solid_angle_unit.step",
    };
    for (const char* model : models) {
        SCOPED_TRACE(model);
        const PeerFacts peer = PeerStep(KiCad(model));
        ASSERT_GT(peer.solids, 0);
        std::vector<ExchangeItem> items;
        std::vector<std::string> notes;
        const KernelResult r = StepReadFile(KiCad(model), std::string(), &items, nullptr, &notes);
        ASSERT_TRUE(r.ok()) << r.Message();
        const PeerFacts ours = FactsOf(items);
        EXPECT_EQ(ours.solids, peer.solids);
        EXPECT_EQ(ours.valid, peer.valid);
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

// The KiCad transformer's solids written as IGES, with trimmed surfaces as NURBS and without,
// in millimetres and in inches: Open CASCADE's plain reader finds every solid whole, and the
// kernel reads its own file back the same.
TEST_F(ExchangeRealFilesTest, IgesExportsReadWholeByThePeerInBothFormsAndUnits) {
    std::vector<ExchangeItem> items;
    ASSERT_TRUE(StepReadFile(KiCad("Transformer_CHK_EI42-5VA_1xSec.step"), std::string(), &items, nullptr).ok());
    const PeerFacts in = FactsOf(items);
    const struct {
        int nurbs;
        const char* unit;
    } cases[] = {{1, "MM"}, {0, "MM"}, {1, "INCH"}, {0, "INCH"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + (c.nurbs ? " NURBS" : " trimmed surfaces"));
        IgesWriteOptions options;
        options.brepMode = 1;
        options.convertSurface = c.nurbs;
        options.unit = c.unit;
        const std::string path = Path("transformer.igs");
        ASSERT_TRUE(IgesWriteFile(path, std::string(), items, options, nullptr).ok());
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
    ExchangeItems_Free(items);
}

// A box that Open CASCADE's standard writer puts in an inch IGES file reads at its true size.
TEST_F(ExchangeRealFilesTest, TheStandardWritersInchIgesReadsAtItsTrueSize) {
    IGESControl_Controller::Init();
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(10.0, 20.0, 30.0).Shape();  // mm
    const std::string path = Path("inch_box.igs");
    {
        IGESControl_Writer writer("INCH", 1);
        ASSERT_TRUE(writer.AddShape(box));
        writer.ComputeModel();
        ASSERT_TRUE(writer.Write(path.c_str()));
    }
    std::vector<ExchangeItem> items;
    ASSERT_TRUE(IgesReadFile(path, std::string(), &items).ok());
    const PeerFacts ours = FactsOf(items);
    double volume = ours.volume;
    if (ours.solids == 0) {
        // Faces only: their box gives the size.
        volume = 0;
        for (const ExchangeItem& item : items)
            if (item.body) {
                const BodyMeasure m = KernelMeasureBodies({item.body}, false, true).front();
                volume += m.volume * kCubicMmPerCubicInch;
            }
    }
    EXPECT_NEAR(volume, 6000.0, 6000.0 * 1e-6);
    ExchangeItems_Free(items);
}
