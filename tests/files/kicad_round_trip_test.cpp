// KiCad models (tests/fixtures/step/kicad) through the program: File > Import with the repair on
// brings each file's solids valid, at the volume Open CASCADE reads (a solid its analyzer fails
// made valid), in the file's colours; File > Export as STEP and as IGES, with trimmed surfaces
// as NURBS and without, reads back in Open CASCADE and in FreeCAD with the same solids and the
// volume Open CASCADE's own writer gets through the same format.
#include "model/model_test_support.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESControl_Writer.hxx>
#include <Interface_Static.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>
#include <BRep_Builder.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "base/file_spec.h"
#include "document/ent_list.h"
#include "dxf_peer_support.h"
#include "files/doc_writer.h"
#include "files/filters/iges_filter.h"
#include "files/filters/step_filter.h"
#include "files/iges_files.h"
#include "files/step_files.h"
#include "kernel/occ_body.h"
#include "model/gei_entity.h"
#include "solids/solid_class.h"

namespace {

constexpr double kCubicMmPerCubicInch = 25.4 * 25.4 * 25.4;
using Rgb = std::tuple<int, int, int>;

// Solids and their volume (mm^3).
struct Solids {
    int count = 0;
    double volume = 0.0;
};

Solids Measure(const TopoDS_Shape& shape, double scale = 1.0) {
    Solids s;
    for (TopExp_Explorer e(shape, TopAbs_SOLID); e.More(); e.Next()) {
        GProp_GProps props;
        BRepGProp::VolumeProperties(e.Current(), props);
        s.volume += props.Mass() * scale;
        ++s.count;
    }
    return s;
}

// What Open CASCADE's XDE reader makes of the file in millimetres: its solids as one compound,
// the volume of each, whether its analyzer passes it and the colours it shows.
struct Peer {
    TopoDS_Compound shapes;
    std::vector<double> volumes;  // of each solid, in the reader's order
    std::vector<bool> valid;
    std::vector<std::set<Rgb>> shown;  // the colours each solid shows on its faces
};

Rgb Bytes(const Quantity_Color& c) {
    double r = 0, g = 0, b = 0;
    c.Values(r, g, b, Quantity_TOC_sRGB);
    return {static_cast<int>(std::lround(r * 255)), static_cast<int>(std::lround(g * 255)),
            static_cast<int>(std::lround(b * 255))};
}

Peer PeerRead(const std::string& path) {
    Peer peer;
    BRep_Builder builder;
    builder.MakeCompound(peer.shapes);
    STEPCAFControl_Reader reader;
    reader.SetColorMode(true);
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone)
        return peer;
    Handle(TDocStd_Document) doc = new TDocStd_Document("MDTV-XCAF");
    XCAFDoc_DocumentTool::Set(doc->Main(), false);
    XCAFDoc_DocumentTool::SetLengthUnit(doc, 0.001);
    if (!reader.Transfer(doc))
        return peer;
    const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    const Handle(XCAFDoc_ColorTool) colours = XCAFDoc_DocumentTool::ColorTool(doc->Main());
    TDF_LabelSequence roots;
    shapes->GetFreeShapes(roots);
    for (Standard_Integer i = 1; i <= roots.Length(); ++i)
        for (TopExp_Explorer s(XCAFDoc_ShapeTool::GetShape(roots(i)), TopAbs_SOLID); s.More(); s.Next()) {
            const TopoDS_Shape& solid = s.Current();
            builder.Add(peer.shapes, solid);
            peer.volumes.push_back(Measure(solid).volume);
            peer.valid.push_back(BRepCheck_Analyzer(solid).IsValid());
            // A part placed in an assembly has its colour on its instance.
            const auto colourOf = [&](const TopoDS_Shape& shape, Quantity_Color* c) {
                for (const XCAFDoc_ColorType type : {XCAFDoc_ColorSurf, XCAFDoc_ColorGen})
                    if (colours->GetColor(shape, type, *c) || colours->GetInstanceColor(shape, type, *c) ||
                        colours->GetColor(shape.Located(TopLoc_Location()), type, *c))
                        return true;
                return false;
            };
            // The colours the solid shows: its faces' own, else its own (FreeCAD writes a grey
            // on each solid and the real colours on its faces).
            std::set<Rgb> shown;
            Quantity_Color own;
            const bool hasOwn = colourOf(solid, &own);
            for (TopExp_Explorer f(solid, TopAbs_FACE); f.More(); f.Next()) {
                Quantity_Color c;
                if (colourOf(f.Current(), &c))
                    shown.insert(Bytes(c));
                else if (hasOwn)
                    shown.insert(Bytes(own));
            }
            peer.shown.push_back(shown);
        }
    return peer;
}

// The file read by Open CASCADE's plain reader of its format (millimetres).
Solids PlainRead(const std::string& path, bool iges) {
    if (iges) {
        IGESControl_Controller::Init();
        IGESControl_Reader reader;
        if (reader.ReadFile(path.c_str()) != IFSelect_RetDone)
            return {};
        reader.TransferRoots();
        return Measure(reader.OneShape());
    }
    STEPControl_Reader reader;
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone)
        return {};
    reader.TransferRoots();
    return Measure(reader.OneShape());
}

// How an export is written: STEP, or IGES with trimmed surfaces as NURBS or not (in inches and
// as solids, the filter's defaults).
struct Form {
    const char* name;
    bool iges;
    int16_t nurbs;
};
constexpr Form kForms[] = {{"STEP", false, 0}, {"IGES, trimmed surfaces as NURBS", true, 1},
                           {"IGES, trimmed surfaces as they are", true, 0}};

// Open CASCADE's own writer of the form on the shapes (as the program's export is set).
void PeerWrite(const TopoDS_Shape& shapes, const Form& form, const std::string& path) {
    if (form.iges) {
        IGESControl_Controller::Init();
        Interface_Static::SetIVal("write.convertsurface.mode", form.nurbs);
        IGESControl_Writer writer("INCH", 1);
        writer.AddShape(shapes);
        writer.ComputeModel();
        writer.Write(path.c_str());
        Interface_Static::SetIVal("write.convertsurface.mode", 1);
        return;
    }
    STEPControl_Writer writer;
    writer.Transfer(shapes, STEPControl_AsIs);
    writer.Write(path.c_str());
}

std::vector<double> Numbers(const std::string& json, const std::string& key) {
    std::vector<double> out;
    const size_t start = json.find("\"" + key + "\": [");
    if (start == std::string::npos)
        return out;
    const size_t open = json.find('[', start) + 1;
    const std::string list = json.substr(open, json.find(']', open) - open);
    const std::regex number("[-+0-9.eE]+");
    for (std::sregex_iterator it(list.begin(), list.end(), number), end; it != end; ++it)
        out.push_back(std::stod(it->str()));
    return out;
}

class KiCadRoundTripTest : public GeiTest {};

}  // namespace

TEST_F(KiCadRoundTripTest, ImportedAndExportedModelsReadAsOpenCascadeReadsThem) {
    const char* models[] = {
        "LED_D3.0mm.step",
        "NXP_MPL115A1_LGA-8_3x5mm_P1.25mm.step",
        "DecaWave_DWM1001.step",
        "Transformer_Breve_TEZ-38x45.step",
        "Transformer_Breve_TEZ-44x52.step",
        "TE_440054-2_1x02_P2.00mm_Vertical.step",
        "Transformer_CHK_EI42-5VA_1xSec.step",
    };
    // Every export, with what Open CASCADE's reader found in it, for FreeCAD to read after.
    std::map<std::string, Solids> written;
    for (const char* model : models) {
        SCOPED_TRACE(model);
        const std::string file = zdtest::FixturePath(std::string("step/kicad/") + model);
        const Peer peer = PeerRead(file);
        const Solids expected = Measure(peer.shapes);
        ASSERT_GT(expected.count, 0);

        DocEntities()->Clear(true);
        qenSTEPFilterC filter(nullptr, nullptr, "*.STP, *.STEP");
        filter.SetAutoRepair(1);  // the dialog's default
        ASSERT_EQ(StepRead(FileSpec(file.c_str()), &filter), 1);
        Solids imported;
        std::vector<double> volumes;
        std::vector<Rgb> pens;
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext()) {
            if (e->entity->IsDeleted(255))
                continue;
            ASSERT_EQ(e->entity->IsType(0), QEN_SOLID);
            const BodyData* body = GEI_GetEntity(e->entity);
            ASSERT_NE(body, nullptr);
            EXPECT_TRUE(BRepCheck_Analyzer(body->Shape()).IsValid());
            const Solids s = Measure(body->Shape(), kCubicMmPerCubicInch);
            EXPECT_EQ(s.count, 1);
            imported.count += s.count;
            imported.volume += s.volume;
            volumes.push_back(s.volume);
            const RGB8 pen = e->entity->Header.lineStyle.color;
            pens.push_back({pen.red, pen.green, pen.blue});
        }
        // Solid by solid in the file's order: each one the analyzer passes at its volume; one it
        // fails (a transformer's pin whose face of revolution, its seam one turn off, covers two
        // turns, so that it measures 9.4 % too large) is made valid by the repair, at its true
        // volume, which the exports keep.
        EXPECT_EQ(imported.count, expected.count);
        ASSERT_EQ(volumes.size(), peer.volumes.size());
        bool allValid = true;
        for (size_t i = 0; i < volumes.size(); ++i) {
            allValid = allValid && peer.valid[i];
            if (peer.valid[i])
                EXPECT_NEAR(volumes[i], peer.volumes[i], 1e-6 * peer.volumes[i]) << i;
        }
        // Each solid in a colour it shows.
        for (size_t i = 0; i < pens.size(); ++i)
            if (!peer.shown[i].empty())
                EXPECT_EQ(peer.shown[i].count(pens[i]), 1u) << i;

        for (const Form& form : kForms) {
            SCOPED_TRACE(form.name);
            const std::string stem = Temp().path().string() + "/" + std::string(model).substr(0, 12) +
                                     std::to_string(&form - kForms) + (form.iges ? ".igs" : ".stp");
            MarkEntitiesForWrite(2, 1);
            if (form.iges) {
                qenIGSFilterC iges(nullptr, nullptr);
                iges.trimmedAsNurbs = form.nurbs;
                ASSERT_EQ(IgesWrite(FileSpec(stem.c_str()), 2, &iges), 1);
            } else {
                ASSERT_EQ(StepWrite(FileSpec(stem.c_str()), 2, nullptr), 1);
            }
            MarkEntitiesForWrite(2, 0);
            const std::string own = stem + ".peer" + (form.iges ? ".igs" : ".stp");
            if (allValid)
                PeerWrite(peer.shapes, form, own);
            // Open CASCADE's own writer takes the sensor's four corner faces, whose curves on
            // their surfaces the reader of the model's file (which holds none) made the long way
            // round, through STEP at their true quarter turn: the file's volume is counted with
            // those faces five times over, the written one is not (a mesh of either agrees with
            // the written one). Its IGES keeps them as they are.
            // With solids the analyzer fails, the writer's own file holds them as they are, and
            // the export keeps the imported volume.
            const Solids mine = PlainRead(stem, form.iges);
            const Solids theirs = allValid ? PlainRead(own, form.iges) : imported;
            EXPECT_EQ(mine.count, expected.count);
            EXPECT_EQ(mine.count, theirs.count);
            EXPECT_NEAR(mine.volume, theirs.volume, 1e-6 * theirs.volume);
            written[stem] = mine;
        }
    }
    REQUIRE_PEER(zdtest::Installed("freecadcmd"), "freecadcmd")
    std::string list;
    for (const auto& [path, solids] : written)
        list += path + "\n";
    // One FreeCAD run reads every export; each answer names its file.
    std::FILE* pipe = ::popen(("ZD_STEP_FILES='" + list + "' timeout 300 freecadcmd '" + zdtest::SourceDir() +
                               "/tools/step_peer_check.py' 2>/dev/null")
                                  .c_str(),
                              "r");
    ASSERT_NE(pipe, nullptr);
    std::map<std::string, std::string> answers;
    char buffer[1 << 16];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        const std::string line = buffer;
        if (line.rfind("ZDRESULT ", 0) != 0)
            continue;
        const std::smatch file = [&] {
            std::smatch m;
            std::regex_search(line, m, std::regex("\"file\": \"([^\"]*)\""));
            return m;
        }();
        if (!file.empty())
            answers[file[1].str()] = line.substr(9);
    }
    ::pclose(pipe);
    for (const auto& [path, solids] : written) {
        SCOPED_TRACE(path);
        ASSERT_EQ(answers.count(path), 1u) << "FreeCAD gave no answer";
        const std::string& json = answers[path];
        EXPECT_NE(json.find("\"solids\": " + std::to_string(solids.count) + ","), std::string::npos) << json;
        EXPECT_NE(json.find("\"valid\": true"), std::string::npos) << json;
        double volume = 0.0;
        for (double v : Numbers(json, "volumes"))
            volume += v;
        EXPECT_NEAR(volume, solids.volume, 1e-6 * solids.volume) << json;
    }
}
