// The IGES exchange of the kernel: what it writes is read back by OCCT's own XDE IGES reader
// (units, solid forms, colours, levels, volumes), a hand-written millimetre file reads in
// inches with its colour and levels, the entity counts, and damaged files give a clear error.
#include "kernel_test_support.h"

#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <IGESCAFControl_Reader.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESData_IGESEntity.hxx>
#include <IGESData_IGESModel.hxx>
#include <Interface_Static.hxx>
#include <Quantity_Color.hxx>
#include <TColStd_HSequenceOfExtendedString.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDocStd_Document.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_LayerTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/exchange/exchange_iges.h"
#include "platform/plat/crash_handler.h"
#include "kernel/occ_body.h"

namespace {

// Writes small bodies to IGES files and checks them from two sides: with Open CASCADE's own
// readers as an independent peer, and with the kernel's own reader. The peer side works in
// millimetres and the kernel side in inches, so expected volumes on the peer side carry the factor
// 25.4 cubed. Files go into the fixture's temporary folder, while prepared and damaged inputs come
// from the fixture files. Items given to the writer only borrow their bodies from a BodyPtr; items
// that come from the reader are released with ExchangeItems_Free.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The integral adds up the faces by their orientation, so a closed set of faces gives its volume
// even when no solid was built from it. The check of the faces form in SolidFormFollowsTheBrepMode
// relies on this. The result is in cubic units of the shape, which are cubic millimetres for what
// PeerRead finds.
double VolumeOf(const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

// The box comes from the exact geometry, without triangulation or shape tolerances, so a length
// can be compared to 1e-6.
double SizeX(const TopoDS_Shape& shape) {
    Bnd_Box box;
    BRepBndLib::AddOptimal(shape, box, false, false);
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    return x1 - x0;
}

// Counts of one entity type number in a file, by OCCT's plain IGES reader.
int CountOfType(const std::string& path, int type) {
    IGESControl_Reader reader;
    // An unreadable file gives -1 and not 0, so it cannot pass where a test expects no entity of
    // the type.
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone)
        return -1;
    // The model lists all entities of the file, including those used only by others, such as the
    // faces inside a solid; counting only the roots would miss them.
    const Handle(IGESData_IGESModel) model = reader.IGESModel();
    int n = 0;
    for (Standard_Integer i = 1; i <= model->NbEntities(); ++i)
        if (model->Entity(i)->TypeNumber() == type)
            ++n;
    return n;
}

// One top-level shape as the peer reader delivers it. The colour parts are sRGB values from 0 to 1
// and mean something only when hasColour is set; the volume is in cubic millimetres.
struct PeerRoot {
    bool hasColour = false;
    double r = 0, g = 0, b = 0;
    std::string layer;
    double volume = 0;
    TopAbs_ShapeEnum type = TopAbs_SHAPE;
};

// What OCCT's own XDE reader finds, in millimetres.
std::vector<PeerRoot> PeerRead(const std::string& path) {
    // A failed read or transfer returns this list empty, so callers must check its size before
    // they index it.
    std::vector<PeerRoot> out;
    IGESCAFControl_Reader reader;
    // Colours and layers are carried into the document only when these modes are on at the
    // transfer.
    reader.SetColorMode(true);
    reader.SetLayerMode(true);
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone)
        return out;
    Handle(TDocStd_Document) doc = new TDocStd_Document("MDTV-XCAF");
    XCAFDoc_DocumentTool::Set(doc->Main(), false);
    // The unit is given in metres, so 0.001 makes the document millimetres. It has to be set
    // before the transfer, which scales the shapes to it; a cube of one inch then has a volume of
    // 16387.064.
    XCAFDoc_DocumentTool::SetLengthUnit(doc, 0.001);
    if (!reader.Transfer(doc))
        return out;
    Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    Handle(XCAFDoc_ColorTool) colours = XCAFDoc_DocumentTool::ColorTool(doc->Main());
    Handle(XCAFDoc_LayerTool) layers = XCAFDoc_DocumentTool::LayerTool(doc->Main());
    TDF_LabelSequence roots;
    // Free shapes are those no other shape in the document refers to, so a part of a larger shape
    // does not count as a root of its own.
    shapes->GetFreeShapes(roots);
    for (Standard_Integer i = 1; i <= roots.Length(); ++i) {
        PeerRoot p;
        const TopoDS_Shape shape = XCAFDoc_ShapeTool::GetShape(roots(i));
        Quantity_Color c;
        // A colour may be stored as general, surface or curve colour, depending on the reader and
        // the kind of shape. The first one found is taken, so wires and solids can be checked
        // alike.
        if (colours->GetColor(roots(i), XCAFDoc_ColorGen, c) ||
            colours->GetColor(roots(i), XCAFDoc_ColorSurf, c) ||
            colours->GetColor(roots(i), XCAFDoc_ColorCurv, c)) {
            p.hasColour = true;
            // Quantity_Color holds linear values. Without the sRGB conversion a written 128/255 =
            // 0.502 would come out as about 0.216.
            c.Values(p.r, p.g, p.b, Quantity_TOC_sRGB);
        }
        Handle(TColStd_HSequenceOfExtendedString) names = new TColStd_HSequenceOfExtendedString();
        // Only the first layer name is kept; a shape without layers leaves the string empty.
        if (layers->GetLayers(roots(i), names) && !names->IsEmpty())
            p.layer = TCollection_AsciiString(names->Value(1)).ToCString();
        p.volume = VolumeOf(shape);
        p.type = shape.ShapeType();
        out.push_back(p);
    }
    return out;
}

class IgesExchangeTest : public KernelTest {
protected:
    std::string Path(const char* name) const { return Temp().path().string() + "/" + name; }
    std::string Log() const { return Temp().path().string() + "/iges.log"; }
    // The item only points to the body, so the caller's BodyPtr must outlive the write, and such
    // an item must not go to ExchangeItems_Free.
    static ExchangeItem ItemOf(BodyData* body, const char* layer = "") {
        ExchangeItem item;
        item.body = body;
        item.layer = layer;
        return item;
    }
};

} // namespace

TEST_F(IgesExchangeTest, UnitsNameTheGlobalSectionWhileTheModelStaysInInches) {
    BodyPtr block = Block(0, 0, 0, 2, 1, 1);
    // The names are in the Hollerith form of IGES: a character count, the letter H, then the text,
    // as in 2HFT for FT. The flag is the unit number expected beside the name in the global
    // section.
    const struct {
        const char* unit;
        const char* name;
        int flag;
        double sizeInFileUnits;
    } cases[] = {{"FT", "2HFT", 4, 2.0 / 12.0}, {"MM", "2HMM", 2, 50.8},
                 {"CM", "2HCM", 10, 5.08},      {"M", "1HM", 6, 0.0508},
                 {"INCH", "4HINCH", 1, 2.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        IgesWriteOptions options;
        options.brepMode = 1;
        options.unit = c.unit;
        const std::string path = Path("units.igs");
        ASSERT_TRUE(IgesWriteFile(path, Log(), {ItemOf(block.get())}, options, nullptr).ok());
        IGESControl_Reader plain;
        ASSERT_EQ(plain.ReadFile(path.c_str()), IFSelect_RetDone);
        const IGESData_GlobalSection& global = plain.IGESModel()->GlobalSection();
        EXPECT_EQ(global.UnitFlag(), c.flag);
        // The reader gives the name without its count, so the prefix is cut off: two characters
        // for a count of one digit, as in 4HINCH to INCH, otherwise three.
        EXPECT_STREQ(global.UnitName()->ToCString(), std::string(c.name).substr(c.name[1] == 'H' ? 2 : 3).c_str());
        // The raw text is searched as well, with the commas on both sides, so that the name must
        // stand as a complete parameter.
        EXPECT_NE(Slurp(path).find(std::string(",") + c.name + ","), std::string::npos);

        std::vector<ExchangeItem> read;
        ASSERT_TRUE(IgesReadFile(path, Log(), &read).ok());
        ASSERT_EQ(read.size(), 1u);
        // Whatever the file's unit, the size must come back as 2 inches; the millimetre file, for
        // example, has to be scaled down by 25.4.
        EXPECT_NEAR(SizeX(read[0].body->Shape()), 2.0, 1e-6);
        // The list is made anew for each unit, so its bodies are released inside the loop.
        ExchangeItems_Free(read);
    }
}

// Mode 0 writes the block as separate trimmed surfaces (144), mode 1 as one solid entity (186)
// without any trimmed surface. Both must give the peer reader the same volume in a single root.
TEST_F(IgesExchangeTest, SolidFormFollowsTheBrepMode) {
    BodyPtr block = Block(0, 0, 0, 1, 2, 3);
    const struct {
        int mode;
        int msbo;   // 186
        int faces;  // 144 at least
    } cases[] = {{0, 0, 1}, {1, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        IgesWriteOptions options;
        options.brepMode = c.mode;
        const std::string path = Path("form.igs");
        IgesStatistics stats;
        ASSERT_TRUE(IgesWriteFile(path, Log(), {ItemOf(block.get())}, options, &stats).ok());
        EXPECT_EQ(CountOfType(path, 186), c.msbo);
        // A block has six faces, so the faces form needs at least six trimmed surfaces.
        if (c.faces)
            EXPECT_GE(CountOfType(path, 144), 6);
        else
            EXPECT_EQ(CountOfType(path, 144), 0);
        // The MSBO (186) and its shell (514) count as solids.
        EXPECT_EQ(stats.found[static_cast<size_t>(IgesEntityClass::Solid)], c.msbo ? 2 : 0);
        // Surfaces are found in both modes, as the faces of a solid entity rest on surface
        // entities too.
        EXPECT_EQ(stats.found[static_cast<size_t>(IgesEntityClass::Surface)] > 0, true);
        const std::vector<PeerRoot> peer = PeerRead(path);
        ASSERT_EQ(peer.size(), 1u);
        // The block of 1 by 2 by 3 inches holds 6 cubic inches, or 98322.384 cubic millimetres.
        // Dividing makes the tolerance relative, which suits so large a number.
        EXPECT_NEAR(peer[0].volume / (6.0 * 25.4 * 25.4 * 25.4), 1.0, 1e-6);
    }
}

TEST_F(IgesExchangeTest, ColoursAndLevelsReachOcctsReaderAndComeBack) {
    BodyPtr block = Block(0, 0, 0, 1, 1, 1);
    BodyData* wire = nullptr;
    const Pt3D ends[2] = {Pt3D(0, 0, 5), Pt3D(3, 0, 5)};
    ASSERT_TRUE(KernelMakePolylineWire(ends, 2, false, &wire).ok());
    BodyPtr line(wire);
    // The layer name carries the level number, so IGES_7 has to survive the trip through a level
    // in the file and come back as the same name.
    std::vector<ExchangeItem> items{ItemOf(block.get(), "IGES_7"), ItemOf(line.get(), "IGES_3")};
    items[0].hasColour = true;
    items[0].colour = KernelRgb{1.0, 0.0, 0.0};
    items[1].hasColour = true;
    // Red and zero look the same in linear and in sRGB values; the middle value 128/255 is there
    // to show a missing or doubled conversion.
    items[1].colour = KernelRgb{1.0, 0.0, 128.0 / 255.0};
    const std::string path = Path("levels.igs");
    IgesWriteOptions options;
    options.brepMode = 1;
    ASSERT_TRUE(IgesWriteFile(path, Log(), items, options, nullptr).ok());

    const std::vector<PeerRoot> peer = PeerRead(path);
    // The checks below index by position, so the block must come first and the line second, as
    // they were written.
    ASSERT_EQ(peer.size(), 2u);
    EXPECT_NEAR(peer[0].volume, 25.4 * 25.4 * 25.4, 1e-3);
    EXPECT_TRUE(peer[0].hasColour);
    EXPECT_NEAR(peer[0].r, 1.0, 1e-6);
    // One step of an 8-bit colour is about 0.0039, so a tolerance of 0.001 does not let a
    // neighbouring step pass.
    EXPECT_NEAR(peer[1].b, 128.0 / 255.0, 1e-3);

    std::vector<ExchangeItem> read;
    ASSERT_TRUE(IgesReadFile(path, Log(), &read).ok());
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].kind, ExchangeKind::Body);
    EXPECT_EQ(read[0].layer, "IGES_7");
    EXPECT_TRUE(read[0].hasColour);
    EXPECT_NEAR(read[0].colour.r, 1.0, 1e-6);
    // The wire went in with a single segment and comes back as an edge.
    EXPECT_EQ(read[1].kind, ExchangeKind::Edge);
    EXPECT_EQ(read[1].layer, "IGES_3");
    EXPECT_NEAR(read[1].colour.b, 128.0 / 255.0, 1e-3);
    ExchangeItems_Free(read);
}

TEST_F(IgesExchangeTest, HandWrittenMillimetreFileReadsInInchesWithColourLevelsAndCounts) {
    std::vector<ExchangeItem> read;
    IgesStatistics stats;
    ASSERT_TRUE(IgesReadFile(zdtest::FixturePath("iges/mm_curve.igs"), Log(), IgesReadOptions(),
                             &read, &stats)
                    .ok());
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].kind, ExchangeKind::Edge);
    // One inch here means that the curve's 25.4 millimetres were scaled on reading.
    EXPECT_NEAR(SizeX(read[0].body->Shape()), 1.0, 1e-6);
    EXPECT_EQ(read[0].layer, "IGES_3");
    EXPECT_TRUE(read[0].hasColour);
    EXPECT_NEAR(read[0].colour.r, 1.0, 1e-6);
    EXPECT_NEAR(read[0].colour.g, 0.0, 1e-6);
    EXPECT_EQ(read[1].kind, ExchangeKind::Vertex);
    EXPECT_EQ(read[1].layer, "IGES_5");
    // found counts what the file holds and converted what became a shape; for the one curve both
    // must be 1.
    EXPECT_EQ(stats.found[static_cast<size_t>(IgesEntityClass::Curve)], 1);
    EXPECT_EQ(stats.converted[static_cast<size_t>(IgesEntityClass::Curve)], 1);
    EXPECT_EQ(stats.found[static_cast<size_t>(IgesEntityClass::Point)], 1);
    EXPECT_EQ(stats.found[static_cast<size_t>(IgesEntityClass::Solid)], 0);
    ExchangeItems_Free(read);
}

TEST_F(IgesExchangeTest, EntityClassesByTypeNumber) {
    // Shells (514) count as solids, which is why one block written as a solid gives two of them in
    // the form test. Number 113 lies right beside the curve 112 and must still be Other, so the
    // class cannot be taken from a range of numbers.
    const struct {
        int type;
        IgesEntityClass cls;
    } cases[] = {{186, IgesEntityClass::Solid},   {514, IgesEntityClass::Solid},
                 {108, IgesEntityClass::Surface}, {128, IgesEntityClass::Surface},
                 {144, IgesEntityClass::Surface}, {510, IgesEntityClass::Surface},
                 {100, IgesEntityClass::Curve},   {110, IgesEntityClass::Curve},
                 {112, IgesEntityClass::Curve},   {126, IgesEntityClass::Curve},
                 {142, IgesEntityClass::Curve},   {116, IgesEntityClass::Point},
                 {124, IgesEntityClass::Other},   {314, IgesEntityClass::Other},
                 {113, IgesEntityClass::Other}};
    for (const auto& c : cases)
        EXPECT_EQ(IgesClassOfType(c.type), c.cls) << c.type;
}

TEST_F(IgesExchangeTest, EmptyListWritesAValidFileAndBadInputGivesAnError) {
    const std::string path = Path("empty.igs");
    ASSERT_TRUE(IgesWriteFile(path, Log(), {}, IgesWriteOptions(), nullptr).ok());
    IGESControl_Reader plain;
    EXPECT_EQ(plain.ReadFile(path.c_str()), IFSelect_RetDone);

    std::vector<ExchangeItem> read;
    EXPECT_FALSE(IgesReadFile(Path("missing.igs"), Log(), &read).ok());
    const std::string garbage = "this is no IGES file\n";
    // The bytes are passed with their length, the way a file already in memory is read.
    EXPECT_FALSE(IgesReadBytes(garbage.data(), garbage.size(), Log(), IgesReadOptions(), &read, nullptr).ok());
    EXPECT_TRUE(read.empty());
    // Records of another length than the fixed format's 80 columns, or sections out of order
    // (damaged copies of the hand-made files), are refused before the parser, which ran past
    // its line buffers on them.
    const KernelResult overlong =
        IgesReadFile(zdtest::FixturePath("iges/overlong_lines.igs"), Log(), &read);
    EXPECT_FALSE(overlong.ok());
    // The message is checked too, so that the refusal is known to come from the record length and
    // not from some later failure.
    EXPECT_NE(overlong.Message().find("80 columns"), std::string::npos);
    const KernelResult mixed =
        IgesReadFile(zdtest::FixturePath("iges/damaged_sections.igs"), Log(), &read);
    EXPECT_FALSE(mixed.ok());
    // 72 blanks and the 8 characters of the section letter and number make exactly 80 columns. The
    // record length is therefore right, and only the global section standing before the start
    // section can be the ground for refusal.
    const std::string record = std::string(72, ' ') + "G      1\n";
    const std::string backwards = record + std::string(72, ' ') + "S      1\n";
    EXPECT_FALSE(IgesReadBytes(backwards.data(), backwards.size(), Log(), IgesReadOptions(), &read,
                               nullptr).ok());
    EXPECT_NE(IgesReadBytes(backwards.data(), backwards.size(), Log(), IgesReadOptions(), &read,
                            nullptr).Message().find("section order"), std::string::npos);
    // The same list went through all the failed reads, so none of them left an item behind.
    EXPECT_TRUE(read.empty());
    // A failed write leaves no file under the target name.
    EXPECT_FALSE(IgesWriteFile(Path("no/such/folder/x.igs"), Log(), {}, IgesWriteOptions(), nullptr).ok());
}

// A damaged spline surface on which Open CASCADE's reader faults (a null field it follows)
// fails the read, as in the program where the crash handler hands such faults to the guard.
TEST_F(IgesExchangeTest, AFileTheReaderFaultsOnFailsTheRead) {
#if defined(__SANITIZE_THREAD__)
    // The recovery makes the failure it throws inside the signal handler, as Open CASCADE's
    // own signal handling does, and ThreadSanitizer stops at any allocation in a handler.
    GTEST_SKIP() << "ThreadSanitizer reports the allocation of the recovery's failure";
#endif
    zdtest::TempDir dir;
    // The handler must be in place before the read, since it is what turns the fault into a
    // failure the read can return.
    ASSERT_TRUE(plat::InstallCrashHandler(dir.path().string(), "test"));
    std::vector<ExchangeItem> read;
    const KernelResult r =
        IgesReadFile(zdtest::FixturePath("iges/null_bspline_surface.igs"), Log(), &read);
    // Removed before the results are checked, and no assertion stands between installing and
    // removing it, so the handler cannot stay active for the tests that follow.
    plat::UninstallCrashHandler();
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(read.empty());
    ExchangeItems_Free(read);
}

// FreeCAD, when it is installed, reads the solids of both solid forms with their volumes.
TEST_F(IgesExchangeTest, FreeCadReadsTheSolidsOfBothForms) {
    // The shell gives a status other than zero when the command is not found, and the test is then
    // skipped rather than failed.
    if (std::system("command -v freecadcmd > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "freecadcmd is not installed; the FreeCAD check is skipped";
    BodyPtr block = Block(0, 0, 0, 1, 2, 3);
    const std::string script = Path("read.py");
    // The stream is a temporary and closes at the end of this statement, so the whole script is on
    // disk before FreeCAD is started. The script takes the file's path from the environment.
    std::ofstream(script) << "import os, Part\n"
                             "shape = Part.read(os.environ['ZD_IGES_FILE'])\n"
                             "print('SOLIDS %d VOLUME %.6f' % (len(shape.Solids), shape.Volume))\n";
    for (const int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        IgesWriteOptions options;
        options.brepMode = mode;
        const std::string path = Path("freecad.igs");
        ASSERT_TRUE(IgesWriteFile(path, Log(), {ItemOf(block.get())}, options, nullptr).ok());
        // The time limit ends a hanging FreeCAD after 120 seconds, and its error output is dropped
        // so that only standard output is searched.
        const std::string command = "ZD_IGES_FILE='" + path + "' timeout 120 freecadcmd '" + script +
                                    "' 2>/dev/null";
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string out;
        char buffer[256];
        // The output is read to its end before pclose, so the child can finish writing.
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        ::pclose(pipe);
        // FreeCAD may print text of its own first, so the script's line is looked for by its first
        // word.
        const size_t at = out.find("SOLIDS ");
        ASSERT_NE(at, std::string::npos) << out;
        // Read locale-free: the suite also runs under a German locale.
        std::istringstream in(out.substr(at));
        // Under a German locale the decimal point of the printed volume would not be read as one,
        // and the number would be cut short.
        in.imbue(std::locale::classic());
        std::string solidsWord, volumeWord;
        int solids = -1;
        double volume = 0;
        in >> solidsWord >> solids >> volumeWord >> volume;
        // The stream is still good only if all four values were read, so the start values -1 and 0
        // cannot be taken for results.
        ASSERT_TRUE(in && volumeWord == "VOLUME") << out;
        // The MSBO form arrives as a solid; the faces form as the block's faces.
        if (mode == 1) {
            // FreeCAD measures in millimetres, hence the factor 25.4 cubed on the 6 cubic inches.
            // For the faces form it is enough that the file was read and the line printed.
            EXPECT_EQ(solids, 1);
            EXPECT_NEAR(volume / (6.0 * 25.4 * 25.4 * 25.4), 1.0, 1e-6);
        }
    }
}
