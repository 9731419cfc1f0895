// libFuzzer target for the Rhino 3DM import: the bytes as a whole file, or as damage to a small
// model the test writer builds (every class the import converts, breps, meshes and texts
// among them, on two layers, in a version
// the first byte picks): flipped bytes at chosen offsets, or the model cut short. Each file goes
// through the whole reader and the conversion into a document with the kernel running. Never a
// crash, an overread or an endless loop, and a file whose start section is refused adds
// nothing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "fuzz_temp_folder.h"
#include "base/alert_sink.h"
#include "base/app_folders.h"
#include "base/file_spec.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "files/rhino3dm/rhino_import.h"
#include "files/rhino3dm_writer.h"
#include "model/kernel_report.h"

namespace {

struct QuietAlerts : AlertSink {
    int32_t Ask(int32_t, const char*, const char*) override { return kAnswerOk; }
    void ShowMessage(int16_t, const char*) override {}
};

const std::string& Folder() { return zdfuzz::TempFolder("rhino3dm"); }

std::string Model(int32_t version) {
    using W = zdtest::Rhino3dmWriter;
    W w(version);
    w.StartSection();
    w.Properties();
    w.Settings(2);
    w.Begin(rhino3dm::kLayerTable);
    w.Layer(u"Curves", 0x0000FF);
    w.Layer(u"Hidden", 0x00FF00, false, true);
    w.EndOfTable();
    w.End();
    w.Begin(rhino3dm::kObjectTable);
    w.Object(rhino3dm::kTypeCurve, W::Attributes{0, 1, 0x123456, 0}, [&] {
        w.NurbsCurve(3, true, {0, 0, 1, 2, 2}, {0, 0, 0, 1, 1, 2, 0, 2, 2, 0, 0, 1, 3, 1, 0, 1});
    });
    w.Object(rhino3dm::kTypeCurve, W::Attributes{1, 0, 0, 2}, [&] {
        w.PolyCurve(3, [&] {
            w.Line(0, 0, 0, 1, 0, 0);
            w.Arc();
            w.NurbsCurve(2, false, {0, 1}, {1, 0, 0, 2, 1, 0});
        });
    });
    w.Object(rhino3dm::kTypePoint, W::Attributes{1, 0, 0, 1}, [&] { w.Point(1, 2, 3); });
    w.Object(rhino3dm::kTypeSurface, W::Attributes{}, [&] {
        w.NurbsSurface(2, 2, 2, 2, false, {0, 1}, {0, 1}, {0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 1});
    });
    // A brep of one face with a hole, a mesh of a quad and a triangle, both texts and a
    // dimension.
    zdtest::BrepBuilder bb(w);
    const int32_t face = bb.Face({zdtest::P3{0, 0, 0}, zdtest::P3{4, 0, 0}, zdtest::P3{4, 4, 0},
                                  zdtest::P3{0, 4, 0}});
    bb.Loop(face, 2, {zdtest::P2{0.25, 0.25}, zdtest::P2{0.25, 0.5}, zdtest::P2{0.5, 0.5}},
            {zdtest::P3{1, 1, 0}, zdtest::P3{1, 2, 0}, zdtest::P3{2, 2, 0}}, 0);
    w.Object(rhino3dm::kTypeBrep, W::Attributes{}, [&] { w.Brep(bb.spec); });
    W::MeshSpec mesh;
    mesh.vertices = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 2, 0, 0};
    mesh.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    mesh.faces = {{0, 1, 2, 3}, {1, 4, 2, 2}};
    w.Object(rhino3dm::kTypeMesh, W::Attributes{}, [&] { w.Mesh(mesh); });
    w.Object(rhino3dm::kTypeAnnotation, W::Attributes{},
             [&] { w.Text(true, u"Hello", 2.5, u"Arial", 1, 2, 0); });
    w.Object(rhino3dm::kTypeAnnotation, W::Attributes{}, [&] {
        w.Text(false, u"{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 A\\par B\\'e9\\u8364?}", 1.0,
               u"Arial", 0, 0, 0);
    });
    w.Object(rhino3dm::kTypeAnnotation, W::Attributes{},
             [&] { w.Recognised("E550882B-F44D-4154-A1EF-6E50CBBBF543"); });
    w.EndOfTable();
    w.End();
    w.EndMark();
    return w.Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FILE_SetUserRoot(Folder() + "/");
    if (GEI_StartKernel() != 1)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    static QuietAlerts quiet;
    Document& document = zdfuzz::RunDocument();
    LayerClass& layers = *document.layers;
    static const std::string models[2] = {Model(4), Model(50)};
    gDocument = &document;
    Alerts_Install(&quiet);
    if (size < 1)
        return 0;
    std::string bytes;
    const uint8_t mode = data[0] % 3;
    if (mode == 0) {
        bytes.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    } else {
        bytes = models[(data[0] >> 2) & 1];
        if (mode == 1) {
            // Pairs of a 16-bit offset and the bits to flip there.
            for (size_t i = 1; i + 2 < size; i += 3) {
                const size_t at = (data[i] | (data[i + 1] << 8)) % bytes.size();
                bytes[at] = static_cast<char>(bytes[at] ^ data[i + 2]);
            }
        } else if (size >= 3) {
            bytes.resize((data[1] | (data[2] << 8)) % (bytes.size() + 1));
        }
    }
    const std::string path = Folder() + "/model.3dm";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !written)
        return 0;
    EntListClass& list = *document.entities;
    Rhino3dmOptions options;
    options.curveOption = data[0] & 8 ? 1 : 0;
    const int16_t read = Rhino3dm_Import(FileSpec(path.c_str()), options);
    if (read == 0 && bytes.size() < 32 && list.Count() != 0)
        std::abort();
    list.Clear(true);
    layers.Reset(1, 0);
    return 0;
}
