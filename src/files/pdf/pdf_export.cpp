// The PDF export: the pages, their layer sets and paper, the attachments, and the guards that
// put the document's layers, the progress display and the target file right on every path.
#include "files/pdf/pdf_export.h"
#include "platform/plat/file_mode.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/file_spec.h"
#include "base/log.h"
#include "base/progress_sink.h"
#include "base/qen_list.h"
#include "document/doc_extents.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/selection/select_set.h"
#include "drafting/page_setup_record.h"
#include "files/doc_save.h"
#include "files/file_progress.h"
#include "files/pdf/pdf_document.h"
#include "files/pdf/pdf_draw.h"
#include "files/pdf/pdf_writer.h"
#include "platform/plat/services.h"
#include "views/view_class.h"

namespace {

constexpr char kSourceName[] = "Untitled.tv";
// The progress display of the export: kind 1, step 1.
constexpr int16_t kProgressKind = 1;

bool gForceOrderError = false;

void ShowProgress(uint32_t textId, int32_t total, int32_t value, const std::string& tail = "") {
    const std::string text = FILE_MessageText(textId) + tail;
    Progress().Show(kProgressKind, text.c_str(), total, 1, value);
}

// Every drawing layer of the document in the walk's order.
std::vector<uint16_t> AllLayers() {
    std::vector<uint16_t> out;
    const LayerClass* layers = DocLayers();
    if (!layers)
        return out;
    for (uint16_t n = layers->GetFirstLayer(LAYER_KIND_DRAWING, 1, 0); n != LAYER_NONE;
         n = layers->GetNextLayer(n, LAYER_KIND_DRAWING, 1, 0))
        out.push_back(n);
    return out;
}

// Puts back what the export changes in the document: each layer's own shown state, the
// current layer, and the progress display, on whatever path the export leaves.
class ExportGuard {
public:
    ExportGuard() {
        modified_ = IsDocumentModified();
        // Hiding a layer deselects what is on it; the selection comes back with the layers.
        if (EntListClass* entities = DocEntities())
            for (EntListElement* e = entities->GetFirst(); e; e = e->GetNext())
                if (e->entity && e->entity->Header.highlight)
                    selected_.push_back(e->entity);
        if (LayerClass* layers = DocLayers()) {
            current_ = layers->GetCurrentLayer();
            for (uint16_t n : AllLayers()) {
                bool own = false;
                layers->IsVisible(n, &own);
                shown_[n] = own;
            }
        }
    }
    ~ExportGuard() {
        if (LayerClass* layers = DocLayers()) {
            for (const auto& [n, own] : shown_)
                if (layers->FindItem(n))
                    layers->SetVisible(n, own);
            if (current_ != LAYER_NONE && layers->FindItem(current_))
                layers->SetCurrentLayer(current_);
            // Making the layer current shows it; its own state is the one it had.
            if (const auto it = shown_.find(current_); it != shown_.end())
                layers->SetVisible(current_, it->second);
        }
        if (gSelect)
            for (EntData* e : selected_)
                if (!e->Header.highlight && e->Header.deleted == 0)
                    gSelect->SelectEntity(e, 0, 1, 1);
        // Showing and hiding layers for the pages changed nothing of the document.
        SetDocumentModified(modified_);
        if (progressOpen_)
            Progress().End(kProgressKind);
    }
    ExportGuard(const ExportGuard&) = delete;
    ExportGuard& operator=(const ExportGuard&) = delete;
    void ProgressOpened() { progressOpen_ = true; }

private:
    std::map<uint16_t, bool> shown_;
    uint16_t current_ = LAYER_NONE;
    std::vector<EntData*> selected_;
    bool modified_ = false;
    bool progressOpen_ = false;
};

// A private folder for the files the export writes to embed them; removed with what it holds.
class TempFolder {
public:
    TempFolder() {
        std::string base = FILE_GetTempFolder();
        std::error_code ec;
        if (base.empty() || !std::filesystem::is_directory(base, ec))
            base = std::filesystem::temp_directory_path(ec).string();
        std::string pattern = (std::filesystem::path(base) / "zd_pdf_XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~TempFolder() {
        if (!path_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(path_, ec);
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    // The path of a file of the folder; empty when there is no folder.
    std::string File(const std::string& name) const {
        return path_.empty() ? std::string() : (std::filesystem::path(path_) / name).string();
    }

private:
    std::string path_;
};

// The keys of the attachments in the file's name tree: each file's name, made unique with a
// number, so that a reader lists every attachment and not only one of those sharing a key.
class AttachmentKeys {
public:
    std::string Next(const std::string& name) {
        std::string key = name.empty() ? std::string("Attached file") : name;
        for (int n = 2; !used_.insert(key).second; ++n)
            key = name + " (" + std::to_string(n) + ")";
        return key;
    }

private:
    std::set<std::string> used_;
};

// The document written as a copy that changes nothing of it, embedded as "Untitled.tv".
bool AttachSource(PdfDocument& doc, const TempFolder& temp, AttachmentKeys& keys) {
    const std::string path = temp.File(kSourceName);
    if (path.empty() || !FILE_SaveDocumentAs(path, FILE_TYPE_NATIVE, FILE_SAVE_BACKUP))
        return false;
    const bool attached = doc.AttachFile(path, keys.Next(kSourceName), "");
    std::remove(path.c_str());
    return attached;
}

bool AttachFiles(PdfDocument& doc, const std::vector<PdfAttachment>& list,
                 const TempFolder& temp, AttachmentKeys& keys) {
    const int32_t n = static_cast<int32_t>(list.size());
    ShowProgress(5588, (n + 1) * 10, 0);
    bool result = false;
    for (int32_t i = 0; i < n; ++i) {
        ShowProgress(5588, (n + 1) * 10, (i + 1) * 10);
        const PdfAttachment& a = list[static_cast<size_t>(i)];
        std::string path = a.name;
        bool ok = true;
        if (a.exporter) {
            path = temp.File(std::filesystem::path(a.name).filename().string());
            ok = !path.empty() && a.exporter->ExportTo(path);
        }
        if (ok)
            ok = doc.AttachFile(path, keys.Next(PdfDocument_AttachmentFileName(path)), "");
        if (a.exporter && !path.empty())
            std::remove(path.c_str());
        if (!ok)
            LOGGER_Assert("Error in file attaching", __FILE__, __LINE__);
        result = ok;
    }
    return result;
}

void ZoomAndSetOrigin(PdfDocument& doc) {
    if (gCurrentView)
        gCurrentView->ZoomExtents(0, 0);
    doc.SetPageOrigin();
}

void WritePage(PdfDocument& doc, const std::vector<PdfPageLayers>& pages,
               const std::vector<PdfPageFormat>& formats, int32_t unit, const qenList& objects,
               size_t i) {
    PdfExport_ApplyLayerSet(pages[i]);
    ZoomAndSetOrigin(doc);
    double minX = 0, minY = 0, minZ = 0, maxX = 0, maxY = 0, maxZ = 0;
    ComputeDocumentExtents(2, &minX, &minY, &minZ, &maxX, &maxY, &maxZ, 0);
    // An empty drawing keeps the box's sentinels: it has no size.
    const double w = maxX >= minX ? (maxX - minX) * 72.0 : 0.0;
    const double h = maxY >= minY ? (maxY - minY) * 72.0 : 0.0;
    // Formats are kept one per page; a page without one of its own fits its drawing.
    const PdfPageFormat fallback;
    const PdfPageFormat* format =
        formats.empty() ? nullptr : (i < formats.size() ? &formats[i] : &fallback);
    PdfPageGeometry g =
        PdfExport_PageGeometry(w, h, format, unit, PdfExport_MaxLineWidth(objects));
    double sheetX = 0.0, sheetY = 0.0;
    if ((!format || format->fitToDrawing) && PdfExport_SheetPage(gCurrentPageSetup, &g, &sheetX, &sheetY))
        doc.SetPageOrigin(sheetX, sheetY);
    doc.BeginPage(g.width, g.height, g.scale, g.offsetX, g.offsetY, g.top, g.bottom, g.left,
                  g.right);
    for (int32_t k = 0; k < objects.GetCount(); ++k)
        doc.DrawEntity(static_cast<EntData*>(objects.GetItem(k)));
    doc.EndPage();
    if (gForceOrderError) {
        gForceOrderError = false;
        doc.EndPage();  // a second end without a page: the document refuses it
    }
}

// A file beside the target that the document is written into before it takes the target's
// name: a failed write never leaves a partial file under that name.
std::string MakeSiblingTemp(const std::string& target) {
    std::string pattern = target + ".partXXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return std::string();
    // The finished file gets the usual permissions of a new file, not the private ones.
    ::fchmod(fd, static_cast<mode_t>(plat::NewFileMode()));
    ::close(fd);
    return pattern;
}

}  // namespace

bool PdfExport_IsExportable(EntData* entity, int16_t mode) {
    if (!entity || (mode == 3 && !entity->IsHighlighted(255)))
        return false;
    const FlagData& h = entity->Header;
    if (h.shown == 0 || h.deleted != 0 || h.consumed != 0 || h.drawingViewId != 0)
        return false;
    if (entity->GetCategory() == ENT_CATEGORY_CURVE)
        return true;
    switch (entity->IsType(0)) {
    case QEN_MESH:
    case QEN_SOLID:
    case QEN_TEXT:
    case QEN_POLYGON:
    case QEN_ASURFACE:
    case QEN_GROUP:
    case QEN_PICTURE:
    case QEN_DRAWINGVIEW:
    case QEN_DIMENSION:
    case QEN_HATCH:
        return true;
    default:
        return false;
    }
}

void PdfExport_CollectPageEntities(const PdfPageLayers& layers, int16_t mode, qenList* out) {
    EntListClass* entities = DocEntities();
    if (!out || !entities)
        return;
    for (const uint16_t layer : layers)
        for (EntListElement* e = entities->GetFirst(); e; e = e->GetNext())
            if (e->entity && static_cast<uint16_t>(e->entity->GetLayer()) == layer &&
                PdfExport_IsExportable(e->entity, mode))
                out->Append(e->entity);
}

PdfPageLayers PdfExport_CollectVisibleLayers() {
    PdfPageLayers out;
    if (const LayerClass* layers = DocLayers())
        for (const uint16_t n : AllLayers())
            if (layers->IsVisible(n))
                out.insert(n);
    return out;
}

void PdfExport_ApplyLayerSet(const PdfPageLayers& set) {
    LayerClass* layers = DocLayers();
    if (set.empty() || !layers)
        return;
    if (layers->FindItem(*set.begin()))
        layers->SetCurrentLayer(*set.begin());
    for (const uint16_t n : AllLayers())
        layers->SetVisible(n, set.count(n) != 0);
}

double PdfExport_MaxLineWidth(const qenList& entities) {
    double widest = 0.0;
    for (int32_t i = 0; i < entities.GetCount(); ++i)
        if (const auto* e = static_cast<const EntData*>(entities.GetItem(i)))
            widest = std::max(widest, PdfDraw_PenWidth(e->Header.lineStyle.weight));
    return widest;
}

PdfPageGeometry PdfExport_PageGeometry(double w, double h, const PdfPageFormat* format,
                                       int32_t unit, double lineWidth) {
    double k = 1.0;
    switch (unit) {
    case kPdfUnitPoints: k = 1.0; break;
    case kPdfUnitInches: k = 72.0; break;
    case kPdfUnitMillimetres: k = 72.0 / 25.4; break;
    default: LOGGER_Assert("Unknown unit type in PDF export", __FILE__, __LINE__); break;
    }
    PdfPageGeometry g;
    double pw = w, ph = h;
    if (format && !format->fitToDrawing) {
        pw = k * format->width;
        ph = k * format->height;
    }
    // A drawing without extent in a direction gets the empty page's side there.
    if (pw <= 0.0)
        pw = kPdfEmptyPageSide;
    if (ph <= 0.0)
        ph = kPdfEmptyPageSide;
    if (format) {
        g.top = k * format->topMargin;
        g.bottom = k * format->bottomMargin;
        g.left = k * format->leftMargin;
        g.right = k * format->rightMargin;
    }
    // A direction without extent sets no bound on the scale; without either the scale is 1.
    const bool hasW = w > 0.0, hasH = h > 0.0;
    const double sx = hasW ? (pw - g.left - g.right) / w : 0.0;
    const double sy = hasH ? (ph - g.top - g.bottom) / h : 0.0;
    double ox = 0.0, oy = 0.0;
    if (hasW && hasH) {
        g.scale = sx < sy ? sx : sy;
        if (std::fabs(sx - sy) >= 1e-8) {
            if (sx >= sy)
                ox = (pw - sy * w) / 2.0;
            else
                oy = (ph - sx * h) / 2.0;
        }
    } else if (hasW) {
        // A drawing without height sits in the middle of the page's height.
        g.scale = sx;
        oy = ph / 2.0;
    } else if (hasH) {
        g.scale = sy;
        ox = pw / 2.0;
    }
    if (!(g.scale > 0.0) || !std::isfinite(g.scale))
        g.scale = 1.0;
    // A page that fits the drawing grows by the widest line, so that no line is cut at its
    // edge; a page of a given size keeps it exactly (A4 is 210 x 297 mm).
    const double grow = format && !format->fitToDrawing ? 0.0 : lineWidth;
    g.width = pw + grow;
    g.height = ph + grow;
    g.offsetX = ox + grow / 2.0;
    g.offsetY = oy + grow / 2.0;
    return g;
}

bool PdfExport_SheetPage(const WindowPageSetup* pageSetup, PdfPageGeometry* page,
                         double* originX, double* originY) {
    if (!pageSetup || pageSetup->IsSheetWidthAutomatic() || pageSetup->IsSheetHeightAutomatic() ||
        !(pageSetup->GetScale() > 0.0) || !std::isfinite(pageSetup->GetScale()))
        return false;
    PdfPageGeometry g;
    g.width = 72.0 * pageSetup->GetSheetWidth(true);
    g.height = 72.0 * pageSetup->GetSheetHeight(true);
    g.scale = pageSetup->GetScale();
    if (page)
        *page = g;
    if (originX)
        *originX = pageSetup->origin.x;
    if (originY)
        *originY = pageSetup->origin.y;
    return true;
}

void PdfExport_ForceOrderErrorOnce() { gForceOrderError = true; }

int16_t PdfExport_Write(const FileSpec& spec, const PdfExportOptions& options) {
    const bool attachSource = options.GetAttachSource();
    const bool openResult = options.GetOpenResult();
    const std::vector<PdfAttachment> attachments = options.GetAttachments();
    std::vector<PdfPageLayers> pages = options.GetPageLayers();
    const std::vector<PdfPageFormat> formats = options.GetPageFormats();
    const int32_t unit = options.GetUnit();
    const bool selectionOnly = options.SelectionOnly();

    const std::string target = std::string(spec.folder) + spec.name;
    const std::string partial = MakeSiblingTemp(target);
    FileSpec partialSpec;
    if (partial.empty() || !partialSpec.SetFullPath(partial.c_str())) {
        if (!partial.empty())
            std::remove(partial.c_str());
        partialSpec = spec;  // the document reports that the target cannot be made
    }
    int16_t result = 0;
    bool complete = false;
    {
        ExportGuard guard;
        TempFolder temp;
        try {
            PdfDocument doc;
            if (!doc.BeginDocument(partialSpec)) {
                if (!partial.empty())
                    std::remove(partial.c_str());
                return 0;
            }
            guard.ProgressOpened();
            ShowProgress(5587, 10, 0);
            ShowProgress(5587, 10, 2);
            AttachmentKeys keys;
            if (attachSource && !AttachSource(doc, temp, keys))
                LOGGER_Assert("Cannot attach source file", __FILE__, __LINE__);
            if (!attachments.empty())
                AttachFiles(doc, attachments, temp, keys);
            ShowProgress(5587, 10, 4);

            const PdfPageLayers visible = PdfExport_CollectVisibleLayers();
            if (pages.empty() && !visible.empty())
                pages.push_back(visible);
            const int32_t n = static_cast<int32_t>(pages.size());
            ZoomAndSetOrigin(doc);

            // Every page's objects are taken before any page hides a layer, since hiding a
            // layer deselects what is on it.
            const int16_t mode = selectionOnly ? 3 : 0;
            std::vector<qenList> objects(static_cast<size_t>(n));
            for (int32_t i = 0; i < n; ++i)
                PdfExport_CollectPageEntities(pages[static_cast<size_t>(i)], mode,
                                              &objects[static_cast<size_t>(i)]);
            ShowProgress(5589, (n + 1) * 10, 10);
            for (int32_t i = 0; i < n; ++i) {
                ShowProgress(5589, (n + 1) * 10, (i + 1) * 10);
                doc.LoadImages(objects[static_cast<size_t>(i)]);
            }
            ShowProgress(5587, 10, 6);
            if (n == 0) {
                doc.BeginPage(kPdfEmptyPageSide, kPdfEmptyPageSide, 1, 0, 0, 0, 0, 0, 0);
                doc.EndPage();
            }
            ShowProgress(5590, (n + 1) * 10, 0);
            for (int32_t i = 0; i < n; ++i) {
                ShowProgress(5590, (n + 1) * 10, (i + 1) * 10,
                             std::to_string(i + 1) + "...");
                WritePage(doc, pages, formats, unit, objects[static_cast<size_t>(i)],
                          static_cast<size_t>(i));
            }
            ShowProgress(5587, 10, 8);
            complete = doc.EndDocument() == 0;
            if (complete)
                result = 1;
        } catch (const std::exception& e) {
            LOGGER_Assert(e.what(), "Exception while creating PDF document", -1);
            PdfWriter_Abandon();
        }
    }
    if (partialSpec.name[0] && partial.empty()) {
        // Written under the target's name directly: a failure leaves nothing there.
        if (!complete)
            std::remove(target.c_str());
    } else if (!partial.empty()) {
        if (complete && std::rename(partial.c_str(), target.c_str()) != 0) {
            LOGGER_Error(("Cannot write " + target).c_str(), __FILE__, __LINE__);
            complete = false;
            result = 0;
        }
        if (!complete)
            std::remove(partial.c_str());
    }
    if (complete && openResult)
        plat::OpenDocument(target);
    return result;
}

double PdfUnitFactor(int32_t from, int32_t to) {
    // Points per unit: points, inches, millimetres.
    const auto perUnit = [](int32_t u) {
        switch (u) {
        case kPdfUnitPoints: return 1.0;
        case kPdfUnitInches: return 72.0;
        case kPdfUnitMillimetres: return 72.0 / 25.4;
        default: return 0.0;
        }
    };
    const double a = perUnit(from), b = perUnit(to);
    if (a == 0.0 || b == 0.0)
        return 1.0;
    if (from == to)
        return 1.0;
    // The table's exact entries where they are plain numbers.
    if (from == kPdfUnitMillimetres && to == kPdfUnitInches)
        return 1.0 / 25.4;
    if (from == kPdfUnitInches && to == kPdfUnitMillimetres)
        return 25.4;
    return a / b;
}
