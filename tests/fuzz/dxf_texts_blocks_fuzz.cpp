// libFuzzer target for the DXF import: the bytes as a whole file, or as damage to a small drawing
// written here (a text with its codes, a multi-line text, a block with attribute definitions and
// a reference of it with two attributes, a hatch of rows over a rectangle with an arc edge, a
// solid hatch): flipped bytes at chosen offsets, or the drawing cut short. Each file goes through
// the reader, the walker and every converter into a document with the kernel running. Never a
// crash, an overread or an endless loop; the undamaged drawing brings its objects.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "fuzz_temp_folder.h"
#include "base/alert_sink.h"
#include "base/app_folders.h"
#include "base/file_spec.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "curves/hatch_curves.h"
#include "document/layer_class.h"
#include "drafting/hatch_lines.h"
#include "files/dwgdxf/dxf_reader_driver.h"
#include "model/kernel_report.h"

namespace {

struct QuietAlerts : AlertSink {
    int32_t Ask(int32_t, const char*, const char*) override { return kAnswerCancel; }
    void ShowMessage(int16_t, const char*) override {}
};

const std::string& Folder() { return zdfuzz::TempFolder("dxf_texts_blocks"); }

std::string Groups(std::initializer_list<std::pair<int, const char*>> groups) {
    std::string out;
    for (const auto& [code, value] : groups)
        out += std::to_string(code) + "\n" + value + "\n";
    return out;
}

std::string Drawing() {
    std::string d = Groups({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {0, "ENDSEC"},
                            {0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {8, "0"}, {2, "Bolt"}, {70, "2"},
                            {10, "0"}, {20, "0"}, {30, "0"}, {3, "Bolt"},
                            {0, "CIRCLE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "5"},
                            {0, "ATTDEF"}, {8, "0"}, {10, "6"}, {20, "2"}, {30, "0"}, {40, "3"}, {1, "M?"},
                            {3, "Size?"}, {2, "SIZE"}, {70, "0"},
                            {0, "ENDBLK"}, {8, "0"}, {0, "ENDSEC"},
                            {0, "SECTION"}, {2, "ENTITIES"},
                            {0, "TEXT"}, {8, "Texts"}, {10, "5"}, {20, "80"}, {30, "0"}, {40, "6"},
                            {1, "%%c20%%p0.1 %%u%%176%%12"}, {50, "30"},
                            {0, "MTEXT"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbMText"}, {10, "5"},
                            {20, "55"}, {30, "0"}, {40, "5"}, {1, "{\\fArial|b0|i0;\\C1;Red\\PSecond %%d}"},
                            {0, "INSERT"}, {8, "Parts"}, {66, "1"}, {2, "Bolt"}, {10, "20"}, {20, "40"},
                            {30, "0"}, {41, "2"}, {42, "-2"}, {50, "90"},
                            {0, "ATTRIB"}, {8, "0"}, {10, "26"}, {20, "42"}, {30, "0"}, {40, "3"}, {1, "M6"},
                            {2, "SIZE"}, {70, "0"},
                            {0, "ATTRIB"}, {8, "0"}, {10, "26"}, {20, "37"}, {30, "0"}, {40, "3"}, {1, "20"},
                            {2, "LEN"}, {70, "1"},
                            {0, "SEQEND"}, {8, "0"},
                            {0, "HATCH"}, {100, "AcDbEntity"}, {8, "0"}, {62, "5"}, {100, "AcDbHatch"},
                            {10, "0"}, {20, "0"}, {30, "0"}, {210, "0"}, {220, "0"}, {230, "1"}, {2, "_USER"},
                            {70, "0"}, {71, "0"}, {91, "1"}, {92, "1"}, {93, "4"},
                            {72, "1"}, {10, "70"}, {20, "5"}, {11, "110"}, {21, "5"},
                            {72, "1"}, {10, "110"}, {20, "5"}, {11, "110"}, {21, "25"},
                            {72, "2"}, {10, "90"}, {20, "25"}, {40, "20"}, {50, "0"}, {51, "180"}, {73, "1"},
                            {72, "1"}, {10, "70"}, {20, "25"}, {11, "70"}, {21, "5"},
                            {97, "0"}, {75, "1"}, {76, "0"}, {52, "0"}, {41, "1"}, {77, "0"}, {78, "2"},
                            {53, "0"}, {43, "0"}, {44, "0"}, {45, "0"}, {46, "4"}, {79, "0"},
                            {53, "45"}, {43, "0"}, {44, "0"}, {45, "-2"}, {46, "2"}, {79, "2"}, {49, "1"},
                            {49, "-0.5"}, {98, "0"},
                            {0, "HATCH"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbHatch"}, {10, "0"},
                            {20, "0"}, {30, "0"}, {210, "0"}, {220, "0"}, {230, "1"}, {2, "SOLID"}, {70, "1"},
                            {71, "0"}, {91, "1"}, {92, "3"}, {72, "0"}, {73, "1"}, {93, "3"}, {10, "80"},
                            {20, "40"}, {10, "100"}, {20, "40"}, {10, "90"}, {20, "60"}, {97, "0"}, {75, "1"},
                            {76, "1"}, {98, "0"},
                            {0, "ENDSEC"}, {0, "EOF"}});
    return d;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FILE_SetUserRoot(Folder() + "/");
    if (GEI_StartKernel() != 1)
        std::abort();
    // The curve services of the hatch rows, as the program installs them at start-up.
    HatchLines_InstallCurves(&Curves_HatchServices());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    static QuietAlerts quiet;
    Document& document = zdfuzz::RunDocument();
    LayerClass& layers = *document.layers;
    static const std::string drawing = Drawing();
    gDocument = &document;
    Alerts_Install(&quiet);
    if (size < 1)
        return 0;
    std::string bytes;
    const uint8_t mode = data[0] % 3;
    if (mode == 0) {
        bytes.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    } else {
        bytes = drawing;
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
    const std::string path = Folder() + "/drawing.dxf";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !written)
        return 0;
    EntListClass& list = *document.entities;
    DxfReader_Begin();
    const bool read = DxfReader_Import(FileSpec(path.c_str()), 1, (data[0] & 8) == 0, true, true);
    DxfReader_End();
    // The drawing as written: its texts, the symbol with its instance, the hatch rows.
    if (mode == 1 && size == 1 && (!read || list.Count() < 20))
        std::abort();
    list.Clear(true);
    layers.Reset(1, 0);
    return 0;
}
