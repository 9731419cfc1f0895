// IGES read and write between the document and the kernel's IGES exchange: the filter's
// options as translator options, the conversions (shared with the STEP reader), healing with
// the user's answer, the attributes and the collectors.
#include "files/iges_files.h"
#include "files/filters/import_frame.h"

#include <algorithm>

#include <string>
#include <vector>

#include "base/alert_sink.h"
#include "base/app_folders.h"
#include "base/file_spec.h"
#include "base/product_table.h"
#include "base/progress_sink.h"
#include "base/qen_list.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "files/file_progress.h"
#include "files/filters/iges_filter.h"
#include "files/import_helpers.h"
#include "files/open_events.h"
#include "files/step_files.h"
#include "kernel/ops/body_heal.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_ids.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_errors.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"
#include "surfaces/iges_read_file.h"

namespace {

constexpr int16_t kCounted = 1;     // the counted progress display
constexpr int32_t kAskYesNo = 4;    // a Yes/No box
constexpr int32_t kAnswerNo = 7;    // its No
constexpr int32_t kFewItems = 5;    // fewer items than this show no progress

IgesStatistics gLastStatistics;
IgesResultsDialog* gResultsDialog = nullptr;

std::string Text(uint32_t id) {
    return FILE_MessageText(id);
}

std::string LogPath(const char* name) {
    std::string path;
    FILE_GetTempFilePath(path, name);
    return path;
}

// The conversion pass's progress: shown only for kFewItems items or more.
class PassProgress {
public:
    PassProgress(uint32_t text, size_t count)
        : text_(Text(text)), total_(static_cast<int32_t>(count)), shown_(count >= kFewItems) {}
    void Before(size_t index) const {
        if (shown_)
            Progress().Show(kCounted, text_.c_str(), total_, total_ >= 10 ? total_ / 10 : 1,
                            static_cast<int32_t>(index) + 1);
    }

private:
    std::string text_;
    int32_t total_;
    bool shown_;
};

// Name and pen of the item on an entity that stays outside the document: its layer would be
// a layer of the document.
void ApplyOwnAttributes(EntData* entity, const ExchangeItem& item) {
    if (!entity)
        return;
    ExchangeItem own = item;
    own.layer.clear();
    IgesApplyAttributes(entity, own);
}

// The item as an entity of the document, or of the list into when one is given; the
// converter owns the item's body from here.
EntData* ConvertItem(ExchangeItem& item, qenList* into = nullptr) {
    BodyData* body = item.body;
    item.body = nullptr;
    EntData* made = nullptr;
    switch (item.kind) {
    case ExchangeKind::Body: made = StepImportBody(body, 0, into); break;
    case ExchangeKind::Face: made = StepImportFace(body, into); break;
    case ExchangeKind::Edge: made = StepImportEdge(body, into); break;
    case ExchangeKind::Vertex: made = StepImportVertex(body, into); break;
    }
    if (into)
        ApplyOwnAttributes(made, item);
    else
        IgesApplyAttributes(made, item);
    return made;
}

// Joins and heals the bodies and faces; answers GEI_HealBodies' result with the healed bodies.
int16_t Heal(const std::vector<ExchangeItem*>& surfaces, std::vector<BodyData*>* healed) {
    const std::string text = Text(828);
    Progress().Show(kCounted, text.c_str(), 10, 1, 0);
    std::vector<BodyData*> copies;
    for (ExchangeItem* item : surfaces) {
        BodyData* copy = nullptr;
        if (KernelCopyBody(item->body, &copy).ok() && copy)
            copies.push_back(copy);
    }
    HealOptions options;
    options.simplify = 1;
    options.secondFlag = 1;
    options.stitchTolerance = 0.1;
    options.geometryBuildTolerance = 0.1;
    options.makeTolerant = 1;
    options.splitFailingBodies = 0;
    options.checkResult = 1;
    const int16_t result = copies.empty() ? 0 : GEI_HealBodies(copies, healed, options);
    for (BodyData* copy : copies)
        GEI_DeleteAcisEntity(copy);
    return result;
}

}  // namespace

IgesReadOptions IgesReadOptionsFor(const qenIGSFilterC* filter) {
    IgesReadOptions o;
    const int32_t trim = filter ? filter->trimCurveOption : -1;
    o.surfaceCurveMode = trim == 2 ? 2 : trim == 3 ? 3 : 0;
    return o;
}

IgesWriteOptions IgesWriteOptionsFor(const qenIGSFilterC* filter) {
    const qenIGSFilterC defaults(nullptr, nullptr);
    const qenIGSFilterC& f = filter ? *filter : defaults;
    IgesWriteOptions o;
    const int32_t flavour = f.exportFlavour;
    if (flavour == 3 || flavour == 4 || flavour == 6)
        o.brepMode = 0;
    else
        o.brepMode = f.writeMsbo ? 1 : -1;
    const int trimPreference = flavour == 3 ? 0 : flavour == 5 ? 2 : f.write2dCurves != 0 ? 1 : 0;
    o.surfaceCurveMode = trimPreference == 0 ? 0 : 1;
    o.convertSurface = f.trimmedAsNurbs ? 1 : 0;
    switch (f.units) {
    case 1: o.unit = "FT"; break;
    case 2: o.unit = "MM"; break;
    case 3: o.unit = "CM"; break;
    case 4: o.unit = "M"; break;
    default: o.unit = "INCH"; break;
    }
    if (gPrefsStore) {
        o.author = gPrefsStore->userName;
        o.company = gPrefsStore->userCompany;
    }
    if (!ProductTable::IsEmpty())
        if (const char* product = ProductTable::Current().Name())
            o.product = product;
    return o;
}

void IgesApplyAttributes(EntData* entity, const ExchangeItem& item) {
    if (!entity)
        return;
    ImpResult r = 0;
    if (!item.name.empty())
        ImpSetName(&r, entity, item.name.c_str());
    if (!item.layer.empty()) {
        ImpSetLayer(&r, entity, item.layer.c_str());
        ImpSetLayerVisible(&r, item.layer.c_str(), 1);
    }
    if (item.hasColour) {
        RGB8 pen;
        pen.Set(item.colour.r, item.colour.g, item.colour.b);
        // No imported entity is drawn in the background's colour.
        if (gPrefsStore && gPrefsStore->ColorGroup()) {
            const RGB8* back = gPrefsStore->ColorGroup()->GetBackground();
            if (back && back->red == pen.red && back->green == pen.green && back->blue == pen.blue)
                pen = *gPrefsStore->ColorGroup()->GetForeground();
        }
        ImpSetPen(&r, entity, pen);
    }
}

int16_t gIgesReading = 0;

int16_t IgesRead(FileSpec spec, const qenIGSFilterC* filter) {
    const qenIGSFilterC defaults(nullptr, nullptr);
    const qenIGSFilterC& f = filter ? *filter : defaults;
    gIgesReading = 1;
    gLastStatistics = IgesStatistics();
    char path[kFileSpecTextSize * 2];
    if (!Exchange_JoinPath(spec, path, sizeof path))
        return 0;
    std::vector<ExchangeItem> items;
    const std::string reading = Text(817);
    Progress().Show(kCounted, reading.c_str(), 10, 1, 0);
    const KernelResult read =
        IgesReadFile(path, LogPath("IGSRead.LOG"), IgesReadOptionsFor(&f), &items, &gLastStatistics);
    Progress().End(kCounted);
    if (!read.ok()) {
        GEI_ReportError(read, nullptr, nullptr);
        return 0;
    }
    // Records the parser found damaged, and items that make no entity, are told in the
    // import's box.
    if (const int32_t n = gLastStatistics.unreadable; n > 0)
        FILTER_NoteImportLoss(std::to_string(n) + (n == 1 ? " entity whose record is damaged"
                                                          : " entities whose records are damaged"));
    const bool heal = f.autoHeal != 0;
    std::vector<ExchangeItem*> surfaces;
    size_t unmade = 0;  // shapes of the file that made no entity
    const PassProgress first(822, items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        first.Before(i);
        ExchangeItem& item = items[i];
        const bool surface = item.kind == ExchangeKind::Body || item.kind == ExchangeKind::Face;
        // A closed body that passes the check needs no healing: joining it with the others
        // would make one entity of separate solids.
        if (heal && surface &&
            !(item.kind == ExchangeKind::Body && KernelCount(item.body, KernelKind::Face) > 0 &&
              KernelIsClosedBody(item.body) && GEI_CheckEntity(item.body) == 1))
            surfaces.push_back(&item);
        else if (!ConvertItem(item))
            ++unmade;
    }
    if (!surfaces.empty()) {
        std::vector<BodyData*> healed;
        const int16_t result = Heal(surfaces, &healed);
        Progress().End(kCounted);
        if (result == 1) {
            // Each closed lump of the joined body is a solid of its own.
            std::vector<BodyData*> pieces;
            for (BodyData* b : healed) {
                if (KernelSolidsOfShells(b, &pieces))
                    GEI_DeleteAcisEntity(b);
                else
                    pieces.push_back(b);
            }
            healed.swap(pieces);
            // The joined body takes the attributes of the first of its parts.
            const PassProgress pass(834, healed.size());
            for (size_t i = 0; i < healed.size(); ++i) {
                pass.Before(i);
                ExchangeItem joined = *surfaces.front();
                joined.kind = ExchangeKind::Body;
                joined.body = healed[i];
                if (!ConvertItem(joined))
                    ++unmade;
            }
        } else {
            for (BodyData* b : healed)
                GEI_DeleteAcisEntity(b);
            const std::string question = Text(5113);
            const std::string title = Text(833);
            const int32_t answer = Alerts().Ask(kAskYesNo, question.c_str(), title.c_str());
            if (answer != kAnswerNo && answer != kAnswerCancel) {
                const PassProgress pass(834, surfaces.size());
                for (size_t i = 0; i < surfaces.size(); ++i) {
                    pass.Before(i);
                    if (!ConvertItem(*surfaces[i]))
                        ++unmade;
                }
            }
        }
    }
    Progress().End(kCounted);
    ExchangeItems_Free(items);
    if (unmade > 0)
        FILTER_NoteImportLoss(std::to_string(unmade) + (unmade == 1 ? " shape that made no entity"
                                                                    : " shapes that made no entity"));
    OpenEvts().ShowModel(ReadView::FitToModel);
    if (gResultsDialog)
        gResultsDialog->Show();
    return 1;
}

int16_t IgesRead_File(const FileSpec& spec, qenList* out) {
    if (out == nullptr)
        return 0;
    gIgesReading = 1;
    FileSpec joined = spec;
    char path[kFileSpecTextSize * 2];
    if (!Exchange_JoinPath(joined, path, sizeof path))
        return 0;
    std::vector<ExchangeItem> items;
    const KernelResult read =
        IgesReadFile(path, LogPath("IGSRead.LOG"), IgesReadOptionsFor(nullptr), &items, nullptr);
    if (!read.ok()) {
        GEI_ReportError(read, nullptr, nullptr);
        return 0;
    }
    for (ExchangeItem& item : items)
        ConvertItem(item, out);
    ExchangeItems_Free(items);
    return 1;
}

int16_t IgesWrite(FileSpec spec, int16_t mode, const qenIGSFilterC* filter) {
    gIgesReading = 0;
    gLastStatistics = IgesStatistics();
    char path[kFileSpecTextSize * 2];
    if (!Exchange_JoinPath(spec, path, sizeof path))
        return 0;
    const std::string collecting = Text(3995);
    Progress().Show(kCounted, collecting.c_str(), 5, 1, 5);
    StepWriteList list;
    list.dimensions = true;
    // The wireframe flavour writes lines for solids and (in a view) surfaces.
    if (filter && filter->exportFlavour == 4)
        list.bodies = filter->writeSilhouette ? StepBodyForm::WireframeWithSilhouettes
                                              : StepBodyForm::Wireframe;
    StepCollectExported(mode, list);
    const KernelResult written = IgesWriteFile(path, LogPath("IGSWrite.LOG"), list.items,
                                               IgesWriteOptionsFor(filter), &gLastStatistics);
    Progress().End(kCounted);
    if (!written.ok()) {
        GEI_ReportError(written, nullptr, nullptr);
        return 0;
    }
    return 1;
}

const IgesStatistics& IgesLastStatistics() {
    return gLastStatistics;
}

bool IgesLastWasRead() {
    return gIgesReading != 0;
}

namespace {

class FilesIgesFileReader : public IgesFileReader {
public:
    int16_t ReadInto(const FileSpec& spec, qenList* out) override { return IgesRead_File(spec, out); }
};

}  // namespace

IgesFileReader& Files_IgesFileReader() {
    static FilesIgesFileReader reader;
    return reader;
}

IgesResultsDialog* IGES_InstallResultsDialog(IgesResultsDialog* dialog) {
    IgesResultsDialog* before = gResultsDialog;
    gResultsDialog = dialog;
    return before;
}
