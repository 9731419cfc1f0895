// The catalog 2D-part import from start to end: options, progress window, open, conversion,
// hand-over, empty-layer clean-up, report, and the answers to the drawing reader's errors.
#include "files/dwgdxf/catalog/catalog_import.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/alert_sink.h"
#include "base/istring.h"
#include "base/log.h"
#include "base/progress_sink.h"
#include "base/qen_list.h"
#include "dimensions/dimen_class.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "files/drawing/dwg/dwg_reader.h"
#include "files/drawing/dxf_reader.h"
#include "files/dwgdxf/catalog/catalog_toolkit.h"
#include "files/dwgdxf/dxf_reader_driver.h"
#include "files/dwgdxf/ex_protocol_extension.h"
#include "files/filters/dxf_filter.h"
#include "files/import_helpers.h"

namespace {

// The reader's own name, the title of its question when it fails in an unforeseen way.
constexpr char kReaderBanner[] = "Drawing reader";
// The progress window's bar 1 runs in thirteenths of the import.
constexpr double kThirteenth = 1.0 / 13.0;

// The unit codes of the filter's units indexes 0..4.
constexpr int16_t kUnitCodes[5] = {1, 2, 4, 5, 6};

struct KitState {
    int16_t lastError = 0;
    std::string errorText;
    bool readReported = false;
};
KitState gKit;
int16_t gLastUnitCode = 1;
// The progress window of the running import; null outside one.
std::unique_ptr<ProgressWindow> gWindow;

std::string Text(uint32_t id) {
    IStringRef text(id);
    return text.Text();
}

// The reader's error kinds: a file that breaks while it is read 4, a version it does not read
// 6, anything else 2.
int16_t KindOf(drawing::ErrorCode code) {
    switch (code) {
    case drawing::ErrorCode::FileReadError:
    case drawing::ErrorCode::DamagedFile:
    case drawing::ErrorCode::EndOfFile: return 4;
    case drawing::ErrorCode::UnsupportedVersion: return 6;
    default: return 2;
    }
}

void NoteError(const drawing::Error& e) {
    DxfToolkit_SetLastError(static_cast<int16_t>(e.code()), e.description());
}

bool AskOk(int32_t kind, const std::string& text, const std::string& title) {
    return Alerts().Ask(kind, text.c_str(), title.c_str()) != kAnswerCancel;
}

DxfToolkitOptions OptionsOf(const qenDXFFilterC* filter) {
    DxfToolkitOptions options;
    if (!filter) {
        options.unitCode = 1;
        return options;
    }
    options.createLayers = filter->CreateLayers != 0;
    options.keepEmptyLayers = filter->KeepEmptyLayers != 0;
    options.displayAllLayers = filter->DisplayAllLayers != 0;
    options.unitCode = filter->Units >= 0 && filter->Units <= 4 ? kUnitCodes[filter->Units] : gLastUnitCode;
    return options;
}

// Opens the drawing of the path: false (the reason as the last error) when the file cannot be
// had; a drawing that breaks while it is read goes to the error routine.
bool OpenDrawing(const std::filesystem::path& path, DxfToolkitDrawing& drawing) {
    std::string bytes;
    try {
        bytes = drawing::readDrawingFileBytes(path.string());
    } catch (const drawing::Error& e) {
        NoteError(e);
        return false;
    }
    DxfToolkit_OnLoadProgress(99);
    DxfToolkit_OnReadProgress(0);
    std::unique_ptr<drawing::Database> db;
    try {
        if (drawing::looksLikeDwg(std::string_view(bytes).substr(0, 6)))
            db = drawing::readDwg(bytes);
        else
            db = drawing::readDxf(bytes);
    } catch (const drawing::Error& e) {
        NoteError(e);
        DxfToolkit_OnKitError(KindOf(e.code()));
        return false;
    }
    if (!db) {
        DxfToolkit_SetLastError(static_cast<int16_t>(drawing::ErrorCode::DamagedFile),
                                drawing::errorDescription(drawing::ErrorCode::DamagedFile));
        return false;
    }
    drawing.adopt(std::move(db));
    DxfToolkit_OnReadProgress(99);
    return true;
}

// The conversion; a failure of the drawing's reads goes to the error routine, and when that
// lets the reader go on the conversion counts as failed with what it made so far.
int16_t Convert() {
    try {
        return DxfToolkit_ConvertDrawing();
    } catch (const drawing::Error& e) {
        NoteError(e);
        DxfToolkit_OnKitError(KindOf(e.code()));
        return 0;
    }
}

void CloseWindow() {
    if (gWindow)
        gWindow->Hide();
    gWindow.reset();
}

// Every dimension of the document follows the document's units.
void RefreshDimensions() {
    for (EntListElement* node = EntListClass::GetFirst(DocEntities()); node; node = node->GetNext()) {
        EntData* e = node->GetEnt();
        if (!e || e->IsDeleted(1) || !e->IsDisplayable() || !e->IsType(QEN_DIMENSION))
            continue;
        auto* dimension = static_cast<DimenClass*>(e);
        dimension->SetUnits(-1);
        dimension->Changed();
    }
}

void DropList(qenList*& list) {
    ImpResult r = 0;
    // Forget the pointers into the list before its entities go.
    DxfToolkit_BeginConversion(nullptr, nullptr, DxfToolkit_State().options);
    if (list)
        ImpDeleteList(&r, list);
    list = nullptr;
}

}  // namespace

int16_t DxfToolkit_LastError() { return gKit.lastError; }
const std::string& DxfToolkit_ErrorText() { return gKit.errorText; }
void DxfToolkit_SetLastError(int16_t code, const std::string& text) {
    gKit.lastError = code;
    gKit.errorText = text;
}

int16_t DxfToolkit_LastUnitCode() { return gLastUnitCode; }
void DxfToolkit_ResetImportState() {
    gLastUnitCode = 1;
    gKit = KitState();
    gWindow.reset();
}

void DxfToolkit_OnLoadProgress(int16_t percent) {
    if (!gWindow)
        return;
    Progress().Advance(kProgressSpinner);
    gWindow->SetProgress2((percent + 1) / 100.0);
}

void DxfToolkit_OnReadProgress(int16_t percent) {
    if (!gWindow)
        return;
    if (!gKit.readReported) {
        gKit.readReported = true;
        gWindow->SetProgress1(2 * kThirteenth);
        gWindow->SetText2(Text(catalog_text::kReading).c_str());
        gWindow->SetProgress2(0.0);
    }
    Progress().Advance(kProgressSpinner);
    gWindow->SetProgress2((percent + 1) / 100.0);
}

void DxfToolkit_ProgressStep(int16_t thirteenths, uint32_t textId) {
    if (!gWindow)
        return;
    gWindow->SetProgress1(thirteenths * kThirteenth);
    gWindow->SetText2(Text(textId).c_str());
}

void DxfToolkit_ProgressRecord(int32_t i, int32_t n) {
    if (!gWindow)
        return;
    gWindow->SetProgress2(static_cast<double>(i + 1) / static_cast<double>(n < 1 ? 1 : n));
    Progress().Advance(kProgressSpinner);
}

int16_t DxfToolkit_OnKitError(int16_t kind) {
    const std::string title = Text(catalog_text::kErrorTitle) + ": " + gKit.errorText;
    switch (kind) {
    case 1:
        AskOk(kMessageBoxOkCancel, Text(catalog_text::kErrorGoOn), title);
        break;
    case 2: {
        const std::string text = Text(catalog_text::kErrorMessage) + " # " + std::to_string(kind) + "\n" +
                                 Text(catalog_text::kErrorCode) + " " + std::to_string(gKit.lastError) +
                                 " (" + gKit.errorText + ")";
        AskOk(kMessageBoxOk, text, title);
        break;
    }
    case 3:
        if (AskOk(kMessageBoxOkCancel, Text(catalog_text::kErrorGoOn), title))
            return 1;
        break;
    case 4: AskOk(kMessageBoxOk, Text(catalog_text::kErrorRead), title); break;
    case 5:
        if (AskOk(kMessageBoxOkCancel, Text(catalog_text::kSkipQuestion), title))
            throw DxfToolkitSkip();
        break;
    case 6: AskOk(kMessageBoxOk, Text(catalog_text::kErrorVersion), title); break;
    default: AskOk(kMessageBoxOk, Text(catalog_text::kErrorOther), title); break;
    }
    throw DxfToolkitAbandon();
}

std::string DxfToolkit_ReportText() {
    const DxfToolkitCounts& c = DxfToolkit_State().counts;
    struct Line {
        int32_t count;
        uint32_t label;
        const char* tabs;
    };
    const Line lines[] = {
        {c.shapes, 733, "\t\t"},    {c.dimensions, 734, "\t"}, {c.mlines, 736, "\t\t"},
        {c.leaders, 737, "\t\t"},   {c.mtexts, 738, "\t\t"},   {c.viewports, 739, "\t\t"},
        {c.tolerances, 740, "\t"},  {c.hatches, 741, "\t\t"},  {c.images, 742, "\t\t"},
        {c.custom, 743, "\t"},      {c.oleFrames, 744, "\t"},  {c.unknown, 745, "\t"},
    };
    bool due = false;
    for (const Line& l : lines)
        if (l.count != 0 && l.label != 738)
            due = true;
    if (!due)
        return std::string();
    std::string text;
    bool first = true;
    for (const Line& l : lines) {
        if (l.count != 0) {
            char count[16];
            std::snprintf(count, sizeof count, "%4d", static_cast<int>(l.count));
            // Every kind's line but the first kind's starts on a new line.
            if (!first)
                text += '\n';
            text += Text(l.label) + ":" + l.tabs + count;
        }
        first = false;
    }
    return text;
}

int16_t DxfToolkit_ImportFile(FileSpec spec, int16_t /*flag*/, const qenDXFFilterC* filter) {
    const DxfToolkitOptions options = OptionsOf(filter);
    gLastUnitCode = options.unitCode;
    DxfToolkit_BeginConversion(nullptr, nullptr, options);
    gKit = KitState();

    gWindow = Progress().OpenWindow(true);
    gWindow->SetText1(Text(catalog_text::kTitle).c_str());
    gWindow->SetProgress1(kThirteenth);
    gWindow->SetText2(Text(catalog_text::kOpening).c_str());
    gWindow->SetProgress2(0.0);
    gWindow->Show();

    // The folder followed by the name as they stand.
    const std::filesystem::path path(std::string(spec.folder) + spec.name);
    const bool cleanLayers = DocLayers() && options.createLayers && !options.keepEmptyLayers;
    std::vector<uint16_t> emptyBefore;
    bool tracked = false;
    int16_t result = 0;
    DxfToolkitDrawing drawing;
    qenList* list = nullptr;
    try {
        bool opened = false;
        try {
            opened = OpenDrawing(path, drawing);
        } catch (const DxfToolkitSkip&) {
            opened = false;
        } catch (const DxfToolkitAbandon&) {
            throw;
        } catch (const std::exception&) {
            if (!AskOk(kMessageBoxOkCancel, Text(catalog_text::kSkipQuestion), kReaderBanner)) {
                CloseWindow();
                Progress().End(1);
                return 0;
            }
            opened = false;
        }
        if (!opened) {
            AskOk(kMessageBoxOk, gKit.errorText, Text(catalog_text::kOpenFailedTitle));
            throw DxfToolkitAbandon();
        }
        if (cleanLayers) {
            // Once, before the first attempt: layers a skipped attempt made stay removable.
            DxfReader_TrackEmptyLayers(1, &emptyBefore);
            tracked = true;
        }
        for (int attempt = 0;; ++attempt) {
            ImpResult r = 0;
            ImpNewList(&r, &list);
            if (!list)
                throw DxfToolkitAbandon();
            try {
                DxfToolkit_BeginConversion(&drawing, list, options);
                result = Convert();
                break;
            } catch (const DxfToolkitSkip&) {
                // The interrupted attempt's objects go; the conversion starts over once.
                DropList(list);
                if (attempt >= 1)
                    throw DxfToolkitAbandon();
            }
        }
        CloseWindow();
        ImpResult r = 0;
        ImpFinishSymbols(&r, list);
        // A block that gave the part nothing leaves no empty symbol, and its inserts, which
        // would show nothing, go with it.
        ImpDeleteEmptySymbolDefs(&r, list);
        ImpAddToDocument(&r, &list, 1, 0);
        const DxfToolkitCounts counts = DxfToolkit_State().counts;
        DropList(list);
        DxfToolkit_State().counts = counts;
        if (tracked) {
            DxfReader_TrackEmptyLayers(0, &emptyBefore);
            tracked = false;
        }
        const std::string report = DxfToolkit_ReportText();
        if (!report.empty())
            AskOk(kMessageBoxOk, report, Text(catalog_text::kReportTitle));
    } catch (const DxfToolkitAbandon&) {
        result = 0;
        DropList(list);
        // The layers the abandoned conversion made hold nothing.
        if (tracked)
            DxfReader_TrackEmptyLayers(0, &emptyBefore);
    } catch (const std::exception& e) {
        // Anything else that breaks the conversion ends it the same way, and is noted.
        LOGGER_Assert(e.what(), kDxfReaderSource, -1);
        result = 0;
        DropList(list);
        if (tracked)
            DxfReader_TrackEmptyLayers(0, &emptyBefore);
    }
    CloseWindow();
    RefreshDimensions();
    Progress().End(1);
    return result;
}
