// The mutation run over documents the program writes: a few thousand damaged copies
// (truncations, bit flips, runs of 0x00 and 0xFF, huge counts, moved slices) of documents with
// solids, a Boolean with its hidden inputs, kernel surfaces and curves, and one of every other
// kind the program stores (in both forms), and an ASCII document of the earlier version with a
// two-line text box, each opened in a child
// process under a time limit. No copy may crash the program, hang it, or open without a word
// with fewer entities, bodies or characters of text than the document it was made from. The suite runs a few
// hundred copies from a fixed seed, so that a failure repeats; ZD_MUTATION_RUN names another
// number of copies (ZD_MUTATION_SEED the seed, ZD_MUTATION_KEEP a folder that receives the
// copies that failed); a long run by hand:
//   ZD_MUTATION_RUN=3000 build/test_files --gtest_filter='MutationRun.*'
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "curves/acurve_class.h"
#include "curves/circles/circle_class.h"
#include "curves/curve_kernel.h"
#include "curves/line_class.h"
#include "curves/point_class.h"
#include "drafting/bom_attribute.h"
#include "drafting/symbol_class.h"
#include "entities/calculation_class.h"
#include "entities/hot_button.h"
#include "entities/material_class.h"
#include "entities/sound_class.h"
#include "entities/text_class.h"
#include "files/import_helpers.h"
#include "model/mesh_class.h"
#include "workplane/cp_class.h"
#include "doc_test_support.h"
#include "document/document.h"
#include "document/links/history_flatten.h"
#include "document/links/link_mgr.h"
#include "files/open_dispatcher.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_startup.h"
#include "model/gei_acis_data.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "kernel/kernel_ids.h"
#include "prefs/file_prefs_group.h"
#include "solids/body_to_entity.h"
#include "solids/features/boolean_regen.h"
#include "solids/primitives/prim_classes.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"

namespace {

using zdtest::DocFile;
using zdtest::ReadFileBytes;
using zdtest::WriteFileBytes;

// What a document holds once opened: entities and entities with a body.
struct Contents {
    int32_t entities = 0;
    int32_t bodies = 0;
    int32_t textBytes = 0;  // of the texts' text fields and box texts
};

Contents Count() {
    Contents c;
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        ++c.entities;
        if ((e->IsType(QEN_SOLID) || e->IsType(QEN_ASURFACE)) && GEI_GetEntity(e))
            ++c.bodies;
        if (const auto* t = dynamic_cast<const TextClass*>(e))
            c.textBytes += static_cast<int32_t>(std::strlen(t->text) +
                                                (t->GetString() ? std::strlen(t->GetString()) : 0));
    }
    return c;
}

// How one copy came out.
enum class Outcome { Refused, Whole, ShortTold, ShortSilent, Crashed, Hung };

const char* Name(Outcome o) {
    switch (o) {
    case Outcome::Refused: return "refused with a message";
    case Outcome::Whole: return "opened whole";
    case Outcome::ShortTold: return "opened in part, told";
    case Outcome::ShortSilent: return "opened in part WITHOUT A WORD";
    case Outcome::Crashed: return "CRASHED";
    case Outcome::Hung: return "HUNG";
    }
    return "?";
}

class MutationRun : public DocFile {
protected:
    void SetUp() override {
        DocFile::SetUp();
        FILE_SetUserRoot(dir_.file("user/"));
        ASSERT_EQ(GEI_StartKernel(), 1);
        PREFS_FilePrefs().SetCompactFile(false);
    }
    void TearDown() override {
        PREFS_FilePrefs().SetCompactFile(true);
        FILE_CloseDocument();
        DocFile::TearDown();
        FILE_SetUserRoot("");
    }

    // The documents the copies are made from, each written by the program.
    std::vector<std::string> WriteSources() {
        std::vector<std::string> paths;
        const auto save = [&](const std::string& name, int16_t fileType) {
            const std::string path = dir_.file(name);
            EXPECT_TRUE(FILE_SaveDocumentAs(path, fileType, FILE_SAVE_AS));
            paths.push_back(path);
        };
        // Solids storing their bodies (a block and a plain body), a line and a circle.
        FILE_CloseDocument();
        auto* block = new BlockClass(Pt3D(0, 0, 0), 2.0, 3.0, 4.0);
        DocEntities()->Add(block);
        BodyData* copy = nullptr;
        EXPECT_EQ(GEI_CopyBody(block, &copy), 1);
        SolidClass* plain = nullptr;
        EXPECT_EQ(GEI_BodyToEntity(copy, &plain, nullptr, nullptr), 1);
        DocEntities()->Add(plain);
        DocEntities()->Add(new LineClass(Pt3D(1, 2, 3), Pt3D(4, 5, 6)));
        DocEntities()->Add(new CircleClass(Pt3D(1, 1, 1), 2.5));
        save("solids.zd", FILE_TYPE_NATIVE);
        save("solids-text.zd", FILE_TYPE_NATIVE_ASCII);
        // A block minus a cylinder (its inputs hidden and flattened as after the command) and a
        // kernel surface.
        FILE_CloseDocument();
        BooleanRegen_EnsureRegistered();
        auto* blank = new BlockClass(Pt3D(0, 0, 0), 4.0, 4.0, 4.0);
        auto* tool = new CylinderClass(Pt3D(2, 2, -1), 1.0, 1.0, 6.0);
        DocEntities()->Add(blank);
        DocEntities()->Add(tool);
        auto* result = new SolidClass();
        result->SetKind(SOLID_KIND_SUBTRACT);
        LinkMgr::AddLink(blank, result, LINK_SOLID_SUBTRACT, 0, 4);
        LinkMgr::AddLink(tool, result, LINK_SOLID_SUBTRACT, 0, 1);
        DocEntities()->Add(result);
        EXPECT_EQ(result->Regenerate(), 1);
        blank->Header.consumed = 1;
        tool->Header.consumed = 1;
        FlattenDocumentHistory();
        const Pt3D corners[4] = {Pt3D(0, 0, 5), Pt3D(3, 0, 5), Pt3D(3, 2, 6), Pt3D(0, 2, 6)};
        BodyData* sheet = nullptr;
        EXPECT_TRUE(KernelMakePolygonSheet(corners, 4, &sheet).ok());
        ASurfClass* surface = nullptr;
        EXPECT_EQ(GEI_BodyToEntity(sheet, nullptr, &surface, nullptr), 1);
        DocEntities()->Add(surface);
        DocEntities()->Add(new LineClass(Pt3D(0, 0, 0), Pt3D(0, 0, 9)));
        save("boolean.zd", FILE_TYPE_NATIVE);
        // One entity of every other kind the program stores: curves of each kind, a kernel curve,
        // a group with its members, texts of both kinds (one of two lines), a symbol, a
        // calculation, a hot button, a sound, a bill-of-materials attribute, a material, a named
        // work plane and a mesh.
        FILE_CloseDocument();
        auto* line = new LineClass(Pt3D(1, 2, 3), Pt3D(4, 5, 6));
        line->SetName("Edge");
        DocEntities()->Add(line);
        const Pt3D poly[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0.5)};
        DocEntities()->Add(new LineClass(poly, 4, LINE_POLYLINE));
        auto* circle = new CircleClass(Pt3D(1, 1, 1), 2.5);
        DocEntities()->Add(circle);
        DocEntities()->Add(new CircleClass(Pt3D(0, 0, 2), 3.0, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 30.0, 120.0));
        const Pt3D at(7, 8, 9);
        DocEntities()->Add(PointClass::PointClassAt(&at));
        auto* kernelCurve = new ACurveClass();
        const Pt3D poles[4] = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}};
        const double knots[6] = {0, 0, 0, 1, 1, 1};
        EXPECT_EQ(GEI_MakeEdgeFromControlPoints(3, 0, 4, 6, knots, poles, nullptr, kernelCurve), 1);
        DocEntities()->Add(kernelCurve);
        EntData* group = nullptr;
        ImpResult r{};
        ImpCreateGroup(&r, "Pair", &group);
        DocEntities()->Add(group);
        ImpAddToGroup(&r, line, group);
        ImpAddToGroup(&r, circle, group);
        DocEntities()->Add(new TextClass(Pt3D(0, 3, 0), "Plain text"));
        auto* box = new TextClass(Pt3D(0, 4, 0), "Box");
        box->SetSubType(4);
        const Pt3D boxCorners[2] = {Pt3D(0, 6, 0), Pt3D(4, 4, 0)};
        box->AssignPts(boxCorners, 2);
        box->SetString("First line of the box\nand the second");
        DocEntities()->Add(box);
        SymbolClass* symbol = nullptr;
        SymbolClass_CreateDefinition(&symbol, Pt3D(0, 0, 0), "Bolt");
        DocEntities()->Add(new CalculationClass("volume", "2*3*4", "Volume"));
        auto* button = new HotButtonClass();
        button->SetLabel("Manual");
        button->SetTarget("manual.pdf");
        DocEntities()->Add(button);
        auto* sound = new SoundClass();
        std::snprintf(sound->File.name, sizeof sound->File.name, "chime.wav");
        DocEntities()->Add(sound);
        auto* attribute = new AttributeClass();
        attribute->Name = "Part";
        attribute->AddField("Number", kBomString);
        attribute->Fields[0].text = "A-1";
        DocEntities()->Add(attribute);
        auto* material = new MaterialClass();
        std::snprintf(material->material.name, sizeof material->material.name, "Steel");
        DocEntities()->Add(material);
        auto* plane = new CPClass(CPClass::kNamedPlane);
        plane->SetBaseFrame(Pt3D(0, 0, 5), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1));
        DocEntities()->Add(plane);
        const Pt3D quad[4] = {Pt3D(0, 0, 1), Pt3D(1, 0, 1), Pt3D(1, 1, 1), Pt3D(0, 1, 1)};
        DocEntities()->Add(ImpCreateMeshFace(quad));
        save("kinds.zd", FILE_TYPE_NATIVE);
        save("kinds-text.zd", FILE_TYPE_NATIVE_ASCII);
        FILE_CloseDocument();
        // An ASCII document of the earlier version, whose two-line text box is written over
        // two lines (its text record is found by its length).
        paths.push_back(dir_.file("earlier-text.zd"));
        EXPECT_TRUE(WriteFileBytes(paths.back(),
                                   ReadFileBytes(zdtest::FixturePath("document/text_box_two_lines_old.asc"))));
        return paths;
    }

    // One damaged copy of the bytes.
    static std::string Mutate(const std::string& good, std::mt19937& rng, std::string* how) {
        std::string bad = good;
        const auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
        // The header's first bytes say what the file is; damage goes anywhere behind them too.
        const size_t at = pick(bad.size());
        switch (pick(5)) {
        case 0: {  // truncation
            bad.resize(at);
            *how = "cut at " + std::to_string(at);
            break;
        }
        case 1: {  // bit flips
            const size_t flips = 1 + pick(8);
            for (size_t i = 0; i < flips; ++i)
                bad[pick(bad.size())] ^= static_cast<char>(1u << pick(8));
            *how = std::to_string(flips) + " bits flipped from " + std::to_string(at);
            break;
        }
        case 2: {  // a run of 0x00 or 0xFF
            const size_t length = std::min(bad.size() - at, 1 + pick(64));
            const char value = pick(2) ? '\xFF' : '\0';
            std::fill(bad.begin() + static_cast<long>(at), bad.begin() + static_cast<long>(at + length), value);
            *how = std::to_string(length) + " bytes of " + (value ? "0xFF" : "0x00") + " at " +
                   std::to_string(at);
            break;
        }
        case 3: {  // a huge count written over four bytes
            static const uint32_t kHuge[] = {0x7FFFFFFFu, 0xFFFFFFFFu, 0x40000000u, 0x00FFFFFFu,
                                             0x80000000u};
            const uint32_t value = kHuge[pick(5)];
            for (size_t i = 0; i < 4 && at + i < bad.size(); ++i)
                bad[at + i] = static_cast<char>(pick(2) ? (value >> (8 * i)) : (value >> (8 * (3 - i))));
            char text[64];
            std::snprintf(text, sizeof text, "count 0x%08x at %zu", value, at);
            *how = text;
            break;
        }
        default: {  // a slice moved elsewhere
            const size_t length = std::min(bad.size() - at, 1 + pick(256));
            const std::string slice = bad.substr(at, length);
            bad.erase(at, length);
            const size_t to = pick(bad.size() + 1);
            bad.insert(to, slice);
            *how = std::to_string(length) + " bytes moved from " + std::to_string(at) + " to " +
                   std::to_string(to);
            break;
        }
        }
        return bad;
    }
};

TEST_F(MutationRun, DamagedCopiesNeverCrashHangOrOpenShortWithoutAWord) {
    const char* copiesText = std::getenv("ZD_MUTATION_RUN");
    const long copies = copiesText ? std::max(1L, std::atol(copiesText)) : 300L;
    const char* seedText = std::getenv("ZD_MUTATION_SEED");
    const unsigned seed = seedText ? static_cast<unsigned>(std::atol(seedText)) : 20261219u;
    const char* keep = std::getenv("ZD_MUTATION_KEEP");
    const std::vector<std::string> sources = WriteSources();
    // What each source holds when opened whole.
    std::vector<std::string> goods;
    std::vector<Contents> whole;
    for (const std::string& path : sources) {
        goods.push_back(ReadFileBytes(path));
        if (keep) {
            std::filesystem::create_directories(keep);
            WriteFileBytes(std::string(keep) + "/source-" +
                               std::filesystem::path(path).filename().string(),
                           goods.back());
        }
        FileSpec spec(path.c_str());
        MSGBOX_Reset(true);
        ASSERT_EQ(FILE_OpenOrImport(&spec, 1, kOpenModeOpen), 1);
        whole.push_back(Count());
        FILE_CloseDocument();
    }
    // The Boolean's two hidden inputs are told on every open and not kept.
    std::mt19937 rng(seed);
    std::map<Outcome, long> tally;
    std::vector<std::string> faults;
    const auto started = std::chrono::steady_clock::now();
    constexpr int kTimeLimitSeconds = 20;
    for (long i = 0; i < copies; ++i) {
        const size_t which = static_cast<size_t>(i) % sources.size();
        std::string how;
        const std::string bad = Mutate(goods[which], rng, &how);
        const std::string path = dir_.file("copy.zd");
        ASSERT_TRUE(WriteFileBytes(path, bad));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            ::alarm(kTimeLimitSeconds);
            // Memory beyond what any of these documents can need is a fault too.
            struct rlimit limit {};
            limit.rlim_cur = limit.rlim_max = 6ull << 30;
            ::setrlimit(RLIMIT_AS, &limit);
            MSGBOX_Reset(true);
            FileSpec spec(path.c_str());
            const int16_t opened = FILE_OpenOrImport(&spec, 1, kOpenModeOpen);
            const Contents got = Count();
            // The note on the Boolean's hidden inputs comes with every open of that document:
            // it does not count as telling of damage.
            bool told = false;
            for (const MessageBoxQuestion& q : MSGBOX_Questions())
                told = told || q.text.find("hidden feature input") == std::string::npos;
            char line[256];
            const int n = std::snprintf(line, sizeof line, "%d %d %d %d %d\n", opened, got.entities,
                                        got.bodies, got.textBytes, told ? 1 : 0);
            (void)!::write(fds[1], line, static_cast<size_t>(n));
            ::_exit(0);
        }
        ::close(fds[1]);
        int status = 0;
        ::waitpid(child, &status, 0);
        char line[256] = {};
        const ssize_t got = ::read(fds[0], line, sizeof line - 1);
        ::close(fds[0]);
        Outcome outcome = Outcome::Crashed;
        std::string detail;
        if (WIFSIGNALED(status)) {
            outcome = WTERMSIG(status) == SIGALRM ? Outcome::Hung : Outcome::Crashed;
            detail = "signal " + std::to_string(WTERMSIG(status));
        } else if (got > 0) {
            int opened = 0, entities = 0, bodies = 0, textBytes = 0, told = 0;
            std::sscanf(line, "%d %d %d %d %d", &opened, &entities, &bodies, &textBytes, &told);
            const Contents& w = whole[which];
            if (!opened)
                outcome = Outcome::Refused;
            else if (entities >= w.entities && bodies >= w.bodies && textBytes >= w.textBytes)
                outcome = Outcome::Whole;
            else
                outcome = told ? Outcome::ShortTold : Outcome::ShortSilent;
            if (!opened && !told)
                outcome = Outcome::ShortSilent;  // refused without a word
            detail = std::to_string(entities) + "/" + std::to_string(w.entities) + " entities, " +
                     std::to_string(bodies) + "/" + std::to_string(w.bodies) + " bodies, " +
                     std::to_string(textBytes) + "/" + std::to_string(w.textBytes) + " text bytes";
        } else {
            detail = "no answer, exit " + std::to_string(WEXITSTATUS(status));
        }
        ++tally[outcome];
        if (outcome == Outcome::Crashed || outcome == Outcome::Hung || outcome == Outcome::ShortSilent) {
            const std::string text = std::string(Name(outcome)) + ": copy " + std::to_string(i) + " of " +
                                     std::filesystem::path(sources[which]).filename().string() + ", " +
                                     how + " (" + detail + ")";
            faults.push_back(text);
            if (keep) {
                std::filesystem::create_directories(keep);
                WriteFileBytes(std::string(keep) + "/copy" + std::to_string(i) + ".zd", bad);
            }
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("mutation run: %ld copies of %zu documents (seed %u) in %.1f s\n", copies,
                sources.size(), seed, seconds);
    for (const auto& [outcome, n] : tally)
        std::printf("  %-34s %ld\n", Name(outcome), n);
    for (const std::string& f : faults)
        std::printf("  %s\n", f.c_str());
    EXPECT_EQ(tally[Outcome::Crashed], 0);
    EXPECT_EQ(tally[Outcome::Hung], 0);
    EXPECT_EQ(tally[Outcome::ShortSilent], 0);
}

}  // namespace
