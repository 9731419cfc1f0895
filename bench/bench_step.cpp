// Benchmark of the STEP import: a file of filleted solids (1,000 unless ZD_BENCH_STEP_SOLIDS
// says otherwise; made once by Open CASCADE beside the benchmark program) read by plain OCCT
// (ReadFile + TransferRoots on one thread) against the program's import into a document ready
// to draw with the dialog's default options (repair on, so every body is checked), with the
// split parse / transfer / conversion and the progress updates per phase.
// The "ratio" counter is the program's time over OCCT's. Then the same file read the two ways
// in turn, round after round (ZD_BENCH_STEP_ROUNDS, 5 unless set): Open CASCADE's XDE reader
// (colours, names, layers, in millimetres) against the program's import, the median of the
// rounds' ratios to stay under 1.2, the machine's load at the start and end beside it. Then the
// peak memory of the two, each read alone in a process of its own (this program started again
// with --memory=xde or --memory=import and the file), in turn round after round: the peak
// resident memory (VmHWM) of each and the median of the rounds' ratios, to stay under 1.2.
// Then the largest of the KiCad models among the test fixtures (or ZD_BENCH_KICAD_FILE) read the
// same two ways, in turn
// round after round (the median of the rounds' ratios, the best and the worst, and the load),
// and a set of KiCad models (one folder of kicad-packages3d, `apt-get install
// kicad-packages3d`) read by the peer and imported by the program file after file, in turn
// round after round; both medians are to stay under 1.2.
// Without a window the import makes no facets (they come when first asked); each round of the
// three comparisons also imports as into a shaded window, which meshes the solids with the
// import: "ratio_shaded" with its best and worst.
// `bench_step --per-file` reads the KiCad set file by file instead and prints each file's
// phases (the peer's parse and transfer; the import's read, check and conversion, and the
// import as into a shaded window) beside the peer's, the files whose import exceeds the peer's
// most first, then the sums and the load (ZD_BENCH_STEP_ROUNDS rounds, the least of each).
// `bench_step --compare-check` checks every body of the KiCad set and of the filleted solids with
// Open CASCADE's analyzer and with the import's own quick check, and counts their disagreements.
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <Interface_Static.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPControl_Reader.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <STEPControl_Writer.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <string>
#include <vector>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/alert_sink.h"
#include "base/app_folders.h"
#include "base/file_spec.h"
#include "base/memory.h"
#include "base/progress_sink.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "files/file_progress.h"
#include "files/open_events.h"
#include "files/filters/step_filter.h"
#include "files/step_files.h"
#include "kernel/exchange/exchange_step.h"
#include "kernel/occ_body.h"
#include "kernel/ops/shape_check.h"
#include "model/kernel_report.h"

namespace {

struct QuietAlerts : AlertSink {
    int32_t Ask(int32_t, const char*, const char*) override { return kAnswerOk; }
    void ShowMessage(int16_t, const char*) override {}
};

// Counts the progress updates and when each phase's first one came (the read's transfer: its
// first update at half way or beyond).
struct PhaseClock : ProgressSink {
    using Clock = std::chrono::steady_clock;
    void Show(int16_t, const char* text, int32_t, int32_t, int32_t value) override {
        const std::string t = text ? text : "";
        const int phase = t == reading ? 0 : t == converting ? 1 : 2;
        if (counts[phase]++ == 0)
            first[phase] = Clock::now();
        if (phase == 0 && value >= 50 && !transferring) {
            transferring = true;
            transferAt = Clock::now();
        }
    }
    std::string reading = FILE_MessageText(3997), converting = FILE_MessageText(822);
    int counts[3] = {0, 0, 0};
    Clock::time_point first[3];
    bool transferring = false;
    Clock::time_point transferAt;
};

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

int SolidCount() {
    const char* n = std::getenv("ZD_BENCH_STEP_SOLIDS");
    return n && std::atoi(n) > 0 ? std::atoi(n) : 1000;
}

std::string BenchFile() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::string folder = ec ? std::string(".") : self.parent_path().string();
    const std::string path = folder + "/bench_step_" + std::to_string(SolidCount()) + ".stp";
    if (std::filesystem::exists(path))
        return path;
    TopoDS_Compound all;
    BRep_Builder builder;
    builder.MakeCompound(all);
    for (int i = 0; i < SolidCount(); ++i) {
        const double x = 30.0 * (i % 40), y = 30.0 * (i / 40);
        BRepPrimAPI_MakeBox box(gp_Pnt(x, y, 0), 20.0, 15.0 + 0.01 * i, 10.0);
        BRepFilletAPI_MakeFillet fillet(box.Shape());
        for (TopExp_Explorer e(box.Shape(), TopAbs_EDGE); e.More(); e.Next())
            fillet.Add(2.0, TopoDS::Edge(e.Current()));
        builder.Add(all, fillet.Shape());
    }
    STEPControl_Writer writer;
    Interface_Static::SetCVal("write.step.unit", "MM");
    // One root holding every solid: the writer's time grows with the square of the roots given
    // one by one.
    writer.Transfer(all, STEPControl_AsIs);
    writer.Write((path + ".part").c_str());
    std::filesystem::rename(path + ".part", path, ec);
    return path;
}

// One XDE read as the peer makes it; its time in seconds (*parsed: the parse's).
double XdeReadSeconds(const std::string& path, double* parsed = nullptr) {
    const auto start = std::chrono::steady_clock::now();
    Handle(TDocStd_Document) doc = new TDocStd_Document("MDTV-XCAF");
    XCAFDoc_DocumentTool::Set(doc->Main(), false);
    XCAFDoc_DocumentTool::SetLengthUnit(doc, 0.001);
    STEPCAFControl_Reader reader;
    reader.SetColorMode(true);
    reader.SetNameMode(true);
    reader.SetLayerMode(true);
    reader.ReadFile(path.c_str());
    if (parsed)
        *parsed = Seconds(start);
    reader.Transfer(doc);
    const double seconds = Seconds(start);
    benchmark::DoNotOptimize(doc.get());
    return seconds;
}

double Median(std::vector<double> v) {
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// A document ready to take an import, made the current one while it lives.
struct ImportDocument {
    ImportDocument() {
        doc.layers = new LayerClass(1, 0);
        doc.layers->SetCurrentLayer(static_cast<uint16_t>(doc.layers->AddLayer("Model", 0)));
        doc.entities = new EntListClass();
        gDocument = &doc;
    }
    ~ImportDocument() {
        doc.entities->Clear(true);
        gDocument = nullptr;
    }
    Document doc;
};

// When the phases of an import began, in seconds from its start: the read (parse and
// transfer), the check, the conversion and meshing; negative for a phase that did not come.
struct ImportPhases {
    double transfer = -1.0, check = -1.0, convert = -1.0;
};

// The program's import of the file with the dialog's default options; its time in seconds.
double ImportSeconds(const std::string& path, int16_t* read = nullptr, int32_t* entities = nullptr,
                     ImportPhases* phases = nullptr) {
    qenSTEPFilterC filter(nullptr, nullptr, "*.STP, *.STEP");
    filter.SetAutoRepair(1);  // the dialog's default
    ImportDocument into;
    PhaseClock clock;
    ProgressSink* before = phases ? Progress_Install(&clock) : nullptr;
    const auto start = std::chrono::steady_clock::now();
    const int16_t ok = StepRead(FileSpec(path.c_str()), &filter);
    const double seconds = Seconds(start);
    if (phases) {
        Progress_Install(before);
        const auto at = [&](int phase) {
            return clock.counts[phase] ? std::chrono::duration<double>(clock.first[phase] - start).count()
                                       : -1.0;
        };
        phases->check = at(2);
        phases->convert = at(1);
        phases->transfer = clock.transferring ? std::chrono::duration<double>(clock.transferAt - start).count() : -1.0;
    }
    if (read)
        *read = ok;
    if (entities)
        *entities = into.doc.entities->Count();
    return seconds;
}

// The window (in a shaded mode), installed while it lives: the import then meshes its solids
// as it reads them, as it did before it left the facets of an import without a window to their
// first use. Each round of the benchmarks against the peer takes this road too ("_shaded"
// counters), beside the import without a window.
struct ShadedDisplay : OpenEvents {
    ShadedDisplay() : before(OpenEvts_Install(this)) {}
    ~ShadedDisplay() override { OpenEvts_Install(before); }
    bool ShowsFacets() const override { return true; }
    bool HasWindow() const override { return true; }
    OpenEvents* before;
};

double LoadNow() {
    double load[1] = {0.0};
    return getloadavg(load, 1) == 1 ? load[0] : 0.0;
}

double gPlainSeconds = 0.0;

void BM_PlainOcctRead(benchmark::State& state) {
    GEI_StartKernel();
    const std::string path = BenchFile();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        STEPControl_Reader reader;
        reader.ReadFile(path.c_str());
        const double parsed = Seconds(start);
        reader.TransferRoots();
        gPlainSeconds = Seconds(start);
        benchmark::DoNotOptimize(reader.NbShapes());
        state.counters["parse_s"] = parsed;
        state.counters["total_s"] = gPlainSeconds;
    }
    state.counters["solids"] = SolidCount();
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}
BENCHMARK(BM_PlainOcctRead)->Unit(benchmark::kSecond)->Iterations(1);

void BM_ProgramImport(benchmark::State& state) {
    GEI_StartKernel();
    const std::string path = BenchFile();
    QuietAlerts quiet;
    Alerts_Install(&quiet);
    FileProgress::SetMoment(0);
    qenSTEPFilterC filter(nullptr, nullptr, "*.STP, *.STEP");
    filter.SetAutoRepair(1);  // the dialog's default
    for (auto _ : state) {
        Document doc;
        doc.layers = new LayerClass(1, 0);
        doc.layers->SetCurrentLayer(static_cast<uint16_t>(doc.layers->AddLayer("Model", 0)));
        doc.entities = new EntListClass();
        gDocument = &doc;
        PhaseClock clock;
        ProgressSink* before = Progress_Install(&clock);
        const auto start = std::chrono::steady_clock::now();
        const int16_t read = StepRead(FileSpec(path.c_str()), &filter);
        const double total = Seconds(start);
        Progress_Install(before);
        const auto at = [&](int phase) {
            return std::chrono::duration<double>(clock.first[phase] - start).count();
        };
        state.counters["read_ok"] = read;
        state.counters["entities"] = doc.entities->Count();
        // The check (the repair's first step) comes between the transfer and the conversion.
        const bool checked = clock.counts[2] && clock.counts[1];
        state.counters["parse_transfer_s"] = checked ? at(2) : clock.counts[1] ? at(1) : total;
        state.counters["check_s"] = checked ? at(1) - at(2) : 0.0;
        state.counters["convert_facets_s"] = clock.counts[1] ? total - at(1) : 0.0;
        state.counters["total_s"] = total;
        state.counters["updates_read"] = clock.counts[0];
        state.counters["updates_convert"] = clock.counts[1];
        state.counters["updates_check"] = clock.counts[2];
        state.counters["ratio"] = gPlainSeconds > 0 ? total / gPlainSeconds : 0.0;
        doc.entities->Clear(true);
        gDocument = nullptr;
    }
    Alerts_Install(nullptr);
}
BENCHMARK(BM_ProgramImport)->Unit(benchmark::kSecond)->Iterations(1);

// The rounds' ratios of the import as into a shaded window: median, best and worst.
void AddShaded(benchmark::State& state, const std::vector<double>& ratios) {
    state.counters["ratio_shaded"] = Median(ratios);
    state.counters["ratio_shaded_min"] = ratios.empty() ? 0.0 : *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_shaded_max"] = ratios.empty() ? 0.0 : *std::max_element(ratios.begin(), ratios.end());
}

int Rounds() {
    const char* n = std::getenv("ZD_BENCH_STEP_ROUNDS");
    return n && std::atoi(n) > 0 ? std::atoi(n) : 5;
}

// The file of filleted solids read by the peer (XDE) and imported by the program in turn,
// round after round, so that both see the same load; "ratio" is the median of the rounds'
// ratios (the goal: under 1.2), "load_start" and "load_end" the machine's load average.
void BM_FilletedImportAgainstXde(benchmark::State& state) {
    GEI_StartKernel();
    const std::string path = BenchFile();
    QuietAlerts quiet;
    Alerts_Install(&quiet);
    FileProgress::SetMoment(0);
    state.counters["load_start"] = LoadNow();
    std::vector<double> xde, program, ratios, reading, checking, converting, shadedRatios;
    for (auto _ : state) {
        const double peer = XdeReadSeconds(path);
        int16_t read = 0;
        int32_t entities = 0;
        ImportPhases phases;
        const double own = ImportSeconds(path, &read, &entities, &phases);
        double shaded = 0.0;
        {
            const ShadedDisplay display;
            shaded = ImportSeconds(path);
        }
        state.counters["read_ok"] = read;
        state.counters["entities"] = entities;
        xde.push_back(peer);
        program.push_back(own);
        ratios.push_back(peer > 0 ? own / peer : 0.0);
        shadedRatios.push_back(peer > 0 ? shaded / peer : 0.0);
        const double convertAt = phases.convert >= 0 ? phases.convert : own;
        const double checkAt = phases.check >= 0 ? phases.check : convertAt;
        reading.push_back(checkAt);
        checking.push_back(convertAt - checkAt);
        converting.push_back(own - convertAt);
    }
    // The import's phases: the read (parse and transfer, the items made), the check (with the
    // meshes it overlaps) and the conversion with the solids' meshes and facets.
    state.counters["import_read_s"] = Median(reading);
    state.counters["import_check_s"] = Median(checking);
    state.counters["import_convert_s"] = Median(converting);
    state.counters["load_end"] = LoadNow();
    state.counters["solids"] = SolidCount();
    state.counters["xde_s"] = Median(xde);
    state.counters["import_s"] = Median(program);
    state.counters["ratio"] = Median(ratios);
    state.counters["ratio_min"] = ratios.empty() ? 0.0 : *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = ratios.empty() ? 0.0 : *std::max_element(ratios.begin(), ratios.end());
    AddShaded(state, shadedRatios);
    Alerts_Install(nullptr);
}
BENCHMARK(BM_FilletedImportAgainstXde)->Unit(benchmark::kSecond)->Iterations(Rounds());

// A figure of this process's status file, in kB (VmHWM: the peak resident memory).
long StatusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(key);
    while (std::getline(status, line))
        if (line.compare(0, n, key) == 0 && line.size() > n && line[n] == ':')
            return std::atol(line.c_str() + n + 1);
    return 0;
}

// With ZD_BENCH_STEP_TRACE set, the child tells on its error output where its memory went: for
// each phase of the progress (its text), when it began, the resident memory then and the most
// it held before the next (sampled every 10 ms).
class MemoryTrace : public ProgressSink {
public:
    MemoryTrace() : start_(std::chrono::steady_clock::now()), sampler_([this] { Sample(); }) {}
    ~MemoryTrace() override {
        stop_ = true;
        sampler_.join();
        Close();
        for (const Phase& p : phases_)
            std::fprintf(stderr, "%8.2f s  %-40s  at %6ld MB  most %6ld MB\n", p.at, p.text.c_str(),
                         p.startKb / 1024, p.mostKb / 1024);
    }
    void Show(int16_t, const char* text, int32_t, int32_t, int32_t) override {
        const std::string t = text ? text : "";
        std::lock_guard<std::mutex> hold(lock_);
        if (!phases_.empty() && phases_.back().text == t)
            return;
        Close();
        phases_.push_back(Phase{t, Seconds(start_), Rss(), 0});
        phases_.back().mostKb = phases_.back().startKb;
    }

private:
    struct Phase {
        std::string text;
        double at;
        long startKb, mostKb;
    };
    static long Rss() {
        std::ifstream status("/proc/self/statm");
        long pages = 0, resident = 0;
        status >> pages >> resident;
        return resident * (sysconf(_SC_PAGESIZE) / 1024);
    }
    void Close() {
        if (!phases_.empty())
            phases_.back().mostKb = std::max(phases_.back().mostKb, Rss());
    }
    void Sample() {
        while (!stop_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::lock_guard<std::mutex> hold(lock_);
            Close();
        }
    }
    std::chrono::steady_clock::time_point start_;
    std::vector<Phase> phases_;
    std::mutex lock_;
    std::atomic<bool> stop_{false};
    std::thread sampler_;
};

// The child's side of the memory comparison: one read of the file as the peer makes it or as
// the program imports it, then the resident memory before it and the peak, in kB.
int MemoryChild(const std::string& subject, const std::string& path) {
    GEI_StartKernel();
    QuietAlerts quiet;
    Alerts_Install(&quiet);
    FileProgress::SetMoment(0);
    const long base = StatusKb("VmRSS");
    std::unique_ptr<MemoryTrace> trace;
    if (std::getenv("ZD_BENCH_STEP_TRACE")) {
        trace = std::make_unique<MemoryTrace>();
        Progress_Install(trace.get());
        trace->Show(0, "start", 0, 0, 0);
    }
    double seconds = 0.0;
    if (subject == "xde")
        seconds = XdeReadSeconds(path);
    else if (subject == "import")
        seconds = ImportSeconds(path);
    else
        return 2;
    if (trace) {
        trace->Show(0, "done", 0, 0, 0);
        Progress_Install(nullptr);
        trace.reset();
    }
    std::printf("base_kb %ld peak_kb %ld seconds %.3f\n", base, StatusKb("VmHWM"), seconds);
    std::fflush(stdout);
    Alerts_Install(nullptr);
    // The kernel's and the document's teardown at exit is no part of the comparison.
    std::_Exit(0);
}

struct ChildMemory {
    long base = 0, peak = 0;
};

// This program started again on one subject; its figures (zeros when it failed).
ChildMemory RunMemoryChild(const std::string& subject, const std::string& path) {
    ChildMemory m;
    int out[2];
    if (pipe(out) != 0)
        return m;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string flag = "--memory=" + subject;
    char* argv[] = {const_cast<char*>(self.c_str()), const_cast<char*>(flag.c_str()),
                    const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(got));
    close(out[0]);
    if (spawned != 0)
        return m;
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return m;
    std::sscanf(text.c_str(), "base_kb %ld peak_kb %ld", &m.base, &m.peak);
    return m;
}

// The peak resident memory of the peer's read and of the program's import of a file, each in
// a process of its own, in turn round after round: "ratio" is the median of the rounds' ratios
// of the peaks (the goal: under 1.2), "ratio_above_start" the same of the peaks less the
// memory the process held before the read (the libraries, the kernel's start).
void MemoryAgainstXde(benchmark::State& state, const std::string& path) {
    std::vector<double> peer, own, ratios, above;
    for (auto _ : state) {
        const ChildMemory x = RunMemoryChild("xde", path);
        const ChildMemory p = RunMemoryChild("import", path);
        if (x.peak <= 0 || p.peak <= 0) {
            state.SkipWithError("a reading process failed");
            return;
        }
        peer.push_back(x.peak / 1024.0);
        own.push_back(p.peak / 1024.0);
        ratios.push_back(static_cast<double>(p.peak) / static_cast<double>(x.peak));
        above.push_back(x.peak > x.base ? static_cast<double>(p.peak - p.base) /
                                              static_cast<double>(x.peak - x.base)
                                        : 0.0);
    }
    state.counters["xde_peak_MB"] = Median(peer);
    state.counters["import_peak_MB"] = Median(own);
    state.counters["ratio"] = Median(ratios);
    state.counters["ratio_above_start"] = Median(above);
}

void BM_FilletedMemoryAgainstXde(benchmark::State& state) {
    GEI_StartKernel();
    const std::string path = BenchFile();  // made here, before the children read it
    state.counters["solids"] = SolidCount();
    MemoryAgainstXde(state, path);
}
BENCHMARK(BM_FilletedMemoryAgainstXde)->Unit(benchmark::kSecond)->Iterations(3);

// The KiCad model of the single-file comparisons: ZD_BENCH_KICAD_FILE names another (such as
// kicad-packages3d's PinSocket_2x07_P2.00mm_Horizontal.step, 860 kB), else the largest fixture.
std::string KiCadFile() {
    if (const char* file = std::getenv("ZD_BENCH_KICAD_FILE"))
        return file;
    return std::string(ZD_SOURCE_DIR) + "/tests/fixtures/step/kicad/R_LDR_5.2x5.2mm_P3.5mm_Horizontal.step";
}

// The peer's read and the program's import of the KiCad model taken in turn, round after
// round, so that both see the same load on the machine; "ratio" is the median of the rounds'
// ratios (the goal: under 1.2), "ratio_min" and "ratio_max" the best and the worst round's.
void BM_KiCadImportAgainstXde(benchmark::State& state) {
    GEI_StartKernel();
    const std::string path = KiCadFile();
    QuietAlerts quiet;
    Alerts_Install(&quiet);
    FileProgress::SetMoment(0);
    state.counters["load_start"] = LoadNow();
    qenSTEPFilterC filter(nullptr, nullptr, "*.STP, *.STEP");
    filter.SetAutoRepair(1);  // the dialog's default
    std::vector<double> xde, program, ratios, shadedRatios;
    for (auto _ : state) {
        const double peer = XdeReadSeconds(path);
        double own = 0.0, shaded = 0.0;
        for (const bool withDisplay : {false, true}) {
            std::unique_ptr<ShadedDisplay> display(withDisplay ? new ShadedDisplay : nullptr);
            Document doc;
            doc.layers = new LayerClass(1, 0);
            doc.layers->SetCurrentLayer(static_cast<uint16_t>(doc.layers->AddLayer("Model", 0)));
            doc.entities = new EntListClass();
            gDocument = &doc;
            const auto start = std::chrono::steady_clock::now();
            const int16_t read = StepRead(FileSpec(path.c_str()), &filter);
            (withDisplay ? shaded : own) = Seconds(start);
            state.counters["read_ok"] = read;
            state.counters["entities"] = doc.entities->Count();
            doc.entities->Clear(true);
            gDocument = nullptr;
        }
        xde.push_back(peer);
        program.push_back(own);
        ratios.push_back(peer > 0 ? own / peer : 0.0);
        shadedRatios.push_back(peer > 0 ? shaded / peer : 0.0);
    }
    AddShaded(state, shadedRatios);
    state.counters["xde_ms"] = Median(xde) * 1e3;
    state.counters["import_ms"] = Median(program) * 1e3;
    state.counters["ratio"] = Median(ratios);
    state.counters["ratio_min"] = ratios.empty() ? 0.0 : *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = ratios.empty() ? 0.0 : *std::max_element(ratios.begin(), ratios.end());
    state.counters["load_end"] = LoadNow();
    state.counters["KB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e3;
    Alerts_Install(nullptr);
}
BENCHMARK(BM_KiCadImportAgainstXde)->Unit(benchmark::kMillisecond)->Iterations(20);

// A set of KiCad models: every STEP file of one folder of Debian's kicad-packages3d
// (ZD_BENCH_KICAD_SET names another folder; by default the through-hole transistor packages,
// 97 files of 20 to 270 kB), else, without the package, the KiCad fixtures that read whole.
std::vector<std::string> KiCadSet(std::string* from) {
    std::string folder;
    if (const char* set = std::getenv("ZD_BENCH_KICAD_SET"))
        folder = set;
    else if (std::filesystem::is_directory("/usr/share/kicad/3dmodels/Package_TO_SOT_THT.3dshapes"))
        folder = "/usr/share/kicad/3dmodels/Package_TO_SOT_THT.3dshapes";
    std::vector<std::string> files;
    std::error_code ec;
    if (!folder.empty())
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            const std::string ext = entry.path().extension().string();
            if (ext == ".step" || ext == ".stp" || ext == ".STEP" || ext == ".STP")
                files.push_back(entry.path().string());
        }
    if (files.empty()) {
        folder = std::string(ZD_SOURCE_DIR) + "/tests/fixtures/step/kicad";
        for (const char* name : {"R_LDR_5.2x5.2mm_P3.5mm_Horizontal.step", "Transformer_CHK_EI42-5VA_1xSec.step",
                                 "Transformer_NF_ETAL_P1165.step"})
            files.push_back(folder + "/" + name);
    }
    std::sort(files.begin(), files.end());
    if (from)
        *from = folder;
    return files;
}

// A run over the KiCad set: the kernel started, the set's files, quiet alerts and no progress
// moments while it lasts.
struct KiCadSetRun {
    KiCadSetRun() {
        GEI_StartKernel();
        files = KiCadSet(&folder);
        Alerts_Install(&quiet);
        FileProgress::SetMoment(0);
    }
    ~KiCadSetRun() { Alerts_Install(nullptr); }
    KiCadSetRun(const KiCadSetRun&) = delete;
    KiCadSetRun& operator=(const KiCadSetRun&) = delete;
    std::string folder;
    std::vector<std::string> files;
    QuietAlerts quiet;
};

// The set file by file, each file read by the peer and then imported by the program (each into
// a document of its own), round after round (ZD_BENCH_STEP_ROUNDS): "ratio" is the
// median of the rounds' ratios of the two sums (the goal: under 1.2), with the best and the
// worst round's and the machine's load at the start and end.
void BM_KiCadSetImportAgainstXde(benchmark::State& state) {
    const KiCadSetRun run;
    const std::string& folder = run.folder;
    const std::vector<std::string>& files = run.files;
    state.counters["load_start"] = LoadNow();
    std::vector<double> xde, program, ratios, shadedRatios;
    int32_t read = 0, entities = 0;
    for (auto _ : state) {
        double peer = 0.0, own = 0.0, shaded = 0.0;
        read = entities = 0;
        // File by file: the peer's read, then the program's two roads, which take turns at
        // coming first after it; so each file's three reads see the same load on the machine
        // (a whole set read by one and then by the other lies seconds apart).
        for (const std::string& path : files) {
            peer += XdeReadSeconds(path);
            const auto bare = [&] {
                int16_t ok = 0;
                int32_t made = 0;
                own += ImportSeconds(path, &ok, &made);
                read += ok;
                entities += made;
            };
            const auto withDisplay = [&] {
                const ShadedDisplay display;
                shaded += ImportSeconds(path);
            };
            if (xde.size() % 2 == 0) {
                bare();
                withDisplay();
            } else {
                withDisplay();
                bare();
            }
        }
        xde.push_back(peer);
        program.push_back(own);
        ratios.push_back(peer > 0 ? own / peer : 0.0);
        shadedRatios.push_back(peer > 0 ? shaded / peer : 0.0);
    }
    AddShaded(state, shadedRatios);
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["read_ok"] = read;
    state.counters["entities"] = entities;
    state.counters["xde_s"] = Median(xde);
    state.counters["import_s"] = Median(program);
    state.counters["ratio"] = Median(ratios);
    state.counters["ratio_min"] = ratios.empty() ? 0.0 : *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = ratios.empty() ? 0.0 : *std::max_element(ratios.begin(), ratios.end());
    state.counters["load_end"] = LoadNow();
    state.SetLabel(folder);
}
BENCHMARK(BM_KiCadSetImportAgainstXde)->Unit(benchmark::kSecond)->Iterations(Rounds());

void BM_KiCadMemoryAgainstXde(benchmark::State& state) {
    MemoryAgainstXde(state, KiCadFile());
}
BENCHMARK(BM_KiCadMemoryAgainstXde)->Unit(benchmark::kSecond)->Iterations(3);

// With --per-file: the KiCad set file by file, the peer's read and the program's import (without
// a window, then as into a shaded one) in turn, ZD_BENCH_STEP_ROUNDS rounds (3 unless set); for
// each file the least of each phase in milliseconds (the peer's parse and transfer; the
// import's parse, transfer, check and conversion), the files whose import exceeds the peer's
// most first, then the sums: which files and phases make the set's ratio.
int PerFile() {
    const KiCadSetRun run;
    const std::string& folder = run.folder;
    const std::vector<std::string>& files = run.files;
    const char* n = std::getenv("ZD_BENCH_STEP_ROUNDS");
    const int rounds = n && std::atoi(n) > 0 ? std::atoi(n) : 3;
    struct Row {
        std::string name;
        double peerParse = 1e9, peer = 1e9, parse = 1e9, transfer = 1e9, check = 1e9, convert = 1e9,
               own = 1e9, shaded = 1e9;
        int entities = 0;
    };
    std::vector<Row> rows(files.size());
    const double loadStart = LoadNow();
    for (int r = 0; r < rounds; ++r)
        for (size_t f = 0; f < files.size(); ++f) {
            Row& row = rows[f];
            row.name = std::filesystem::path(files[f]).filename().string();
            double parsed = 0.0;
            const double peer = XdeReadSeconds(files[f], &parsed);
            ImportPhases phases;
            int32_t made = 0;
            const double own = ImportSeconds(files[f], nullptr, &made, &phases);
            double shaded = 0.0;
            {
                const ShadedDisplay display;
                shaded = ImportSeconds(files[f]);
            }
            const double convertAt = phases.convert >= 0 ? phases.convert : own;
            const double checkAt = phases.check >= 0 ? phases.check : convertAt;
            const double transferAt = phases.transfer >= 0 ? phases.transfer : checkAt;
            row.peerParse = std::min(row.peerParse, parsed);
            row.peer = std::min(row.peer, peer);
            row.parse = std::min(row.parse, transferAt);
            row.transfer = std::min(row.transfer, checkAt - transferAt);
            row.check = std::min(row.check, convertAt - checkAt);
            row.convert = std::min(row.convert, own - convertAt);
            row.own = std::min(row.own, own);
            row.shaded = std::min(row.shaded, shaded);
            row.entities = made;
        }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.own - a.peer > b.own - b.peer; });
    Row sum;
    sum.name = "all " + std::to_string(rows.size()) + " files";
    sum.peerParse = sum.peer = sum.parse = sum.transfer = sum.check = sum.convert = sum.own = sum.shaded = 0.0;
    std::printf("%-48s %5s | %8s %8s | %8s %8s %8s %8s %8s | %6s %8s %6s\n", "file (least of each, ms)", "ents",
                "peer_prs", "peer", "parse", "transfer", "check", "convert", "import", "ratio", "shaded", "ratio");
    const auto print = [](const Row& w) {
        std::printf("%-48.48s %5d | %8.2f %8.2f | %8.2f %8.2f %8.2f %8.2f %8.2f | %6.3f %8.2f %6.3f\n", w.name.c_str(),
                    w.entities, 1e3 * w.peerParse, 1e3 * w.peer, 1e3 * w.parse, 1e3 * w.transfer, 1e3 * w.check,
                    1e3 * w.convert, 1e3 * w.own, w.own / w.peer, 1e3 * w.shaded, w.shaded / w.peer);
    };
    for (const Row& w : rows) {
        print(w);
        sum.entities += w.entities;
        sum.peerParse += w.peerParse;
        sum.peer += w.peer;
        sum.parse += w.parse;
        sum.transfer += w.transfer;
        sum.check += w.check;
        sum.convert += w.convert;
        sum.own += w.own;
        sum.shaded += w.shaded;
    }
    print(sum);
    std::printf("folder %s, %d rounds, load at the start %.2f, at the end %.2f\n", folder.c_str(), rounds, loadStart,
                LoadNow());
    return 0;
}

// With --compare-check: every body of the KiCad set and of the filleted solids, as the import
// reads them, checked by Open CASCADE's analyzer and by the program's quick check (serially and
// in parallel): the bodies each calls valid, those they disagree on (to be none), the bodies
// the quick check sends on to the analyzer, and each one's time over all bodies.
int CompareCheck() {
    const KiCadSetRun run;
    std::vector<std::string> files = run.files;
    files.push_back(BenchFile());
    int bodies = 0, analyzerValid = 0, clean = 0, disagree = 0;
    double analyzerSeconds = 0.0, quickSeconds = 0.0, parallelAnalyzerSeconds = 0.0, parallelQuickSeconds = 0.0;
    for (const std::string& file : files) {
        std::vector<ExchangeItem> items;
        if (!StepReadFile(file, std::string(), &items, nullptr).ok()) {
            std::printf("%s: not read\n", file.c_str());
            continue;
        }
        for (const ExchangeItem& item : items) {
            if (!item.body || item.body->Shape().IsNull())
                continue;
            const TopoDS_Shape& shape = item.body->Shape();
            ++bodies;
            auto start = std::chrono::steady_clock::now();
            const bool analyzer = BRepCheck_Analyzer(shape, Standard_True, Standard_False).IsValid();
            analyzerSeconds += Seconds(start);
            start = std::chrono::steady_clock::now();
            const bool parallelAnalyzer = BRepCheck_Analyzer(shape, Standard_True, Standard_True).IsValid();
            parallelAnalyzerSeconds += Seconds(start);
            start = std::chrono::steady_clock::now();
            const bool quick = KernelShapeIsValid(shape, false);
            quickSeconds += Seconds(start);
            start = std::chrono::steady_clock::now();
            const bool parallelQuick = KernelShapeIsValid(shape, true);
            parallelQuickSeconds += Seconds(start);
            const bool passed = KernelShapeChecksClean(shape, true);
            analyzerValid += analyzer ? 1 : 0;
            clean += passed ? 1 : 0;
            if (quick != analyzer || parallelQuick != analyzer || parallelAnalyzer != analyzer ||
                (passed && !analyzer)) {
                ++disagree;
                std::printf("%s: a body the analyzer calls %s, the quick check %s / %s (clean %d)\n",
                            file.c_str(), analyzer ? "valid" : "invalid", quick ? "valid" : "invalid",
                            parallelQuick ? "valid" : "invalid", passed ? 1 : 0);
            }
        }
        ExchangeItems_Free(items);
    }
    std::printf("%zu files, %d bodies: the analyzer calls %d valid, the quick check passes %d alone "
                "(%d sent on to the analyzer), %d disagreements\n",
                files.size(), bodies, analyzerValid, clean, bodies - clean, disagree);
    std::printf("summed over the bodies, s: analyzer %.3f serial, %.3f parallel; quick check %.3f serial, "
                "%.3f parallel (load %.2f)\n",
                analyzerSeconds, parallelAnalyzerSeconds, quickSeconds, parallelQuickSeconds, LoadNow());
    return disagree == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    TuneAllocator();
    if (argc == 3 && std::strncmp(argv[1], "--memory=", 9) == 0)
        return MemoryChild(argv[1] + 9, argv[2]);
    if (argc == 2 && std::strcmp(argv[1], "--per-file") == 0)
        return PerFile();
    if (argc == 2 && std::strcmp(argv[1], "--compare-check") == 0)
        return CompareCheck();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
