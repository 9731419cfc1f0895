// The printer DC over QPrinter: a memory DC with a white page picture, put on the paper by
// EndPage through a QPainter held for the document.
#include "platform/plat/printer.h"

#include "platform/plat/diag.h"
#include "platform/plat/host.h"
#include "platform/plat/qt_support.h"
#include "platform/w32/gdi.h"
#include "platform/w32/gdi_internal.h"

#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cstdio>
#include <map>
#include <memory>

namespace plat {

namespace {

// The state of one printer DC, owned by the map under its DC handle. The painter paints on the
// printer and so is declared after it: members are destroyed in reverse order, and the painter
// goes first. A document sets inDoc and a page within it sets inPage; the job calls below check
// these flags to refuse calls out of order.
struct PrinterDC {
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<QPainter> painter;
    w32::HBITMAP page = nullptr;
    w32::HGDIOBJ oldBitmap = nullptr;
    int dpi = 300;
    QRect paper;      // device pixels
    QRect printable;  // device pixels, within paper
    bool inDoc = false;
    bool inPage = false;
    int pagesDone = 0;
    std::string output;
};

// The map is on the heap and never destroyed, so no QPrinter is torn down during static
// destruction, when the Qt application may already be gone.
std::map<w32::HDC, std::unique_ptr<PrinterDC>>& Printers() {
    static auto* map = new std::map<w32::HDC, std::unique_ptr<PrinterDC>>();
    return *map;
}

// Looks up the state of a DC and drops it when the window system no longer knows the DC. The
// pointer stays good until the entry is erased, so callers fetch it afresh on each call.
PrinterDC* Find(w32::HDC dc) {
    auto it = Printers().find(dc);
    if (it == Printers().end())
        return nullptr;
    if (!w32::detail::FindDC(dc)) {  // deleted since
        // The page bitmap was made apart from the DC, and deleting a DC does not free the bitmap
        // selected into it.
        if (it->second->page)
            w32::DeleteObject(it->second->page);
        Printers().erase(it);
        return nullptr;
    }
    return it->second.get();
}

// Names are matched exactly; any other text, "letter" or an empty one included, gives A4.
QPageSize::PageSizeId PaperId(const std::string& name) {
    if (name == "A3") return QPageSize::A3;
    if (name == "Letter") return QPageSize::Letter;
    if (name == "Legal") return QPageSize::Legal;
    return QPageSize::A4;
}

}  // namespace

// CreatePrinterDC calls this before it makes a DC, so a handle value that comes round again does
// not meet the state of its former owner.
void ForgetDeletedPrinterDCs() {
    for (auto it = Printers().begin(); it != Printers().end();) {
        if (!w32::detail::FindDC(it->first)) {
            if (it->second->page)
                w32::DeleteObject(it->second->page);
            it = Printers().erase(it);
        } else {
            ++it;
        }
    }
}

namespace {

// Sets a printer up as the options ask: a PDF file when an output file is named, else the named
// or the default printer (false when there is none); the resolution, paper, orientation and
// copies.
bool ConfigurePrinter(QPrinter& printer, const PrinterOptions& options, int dpi) {
    // An output file wins over a printer name. Full page puts the painter's origin at the paper's
    // corner, which EndPage allows for.
    if (!options.settings.outputFile.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(options.settings.outputFile));
        printer.setFullPage(true);
    } else {
        QPrinterInfo info = options.settings.printerName.empty()
                                ? QPrinterInfo::defaultPrinter()
                                : QPrinterInfo::printerInfo(QString::fromStdString(options.settings.printerName));
        // Nothing has been set on the printer yet, so QueryPrinterPage can configure the same
        // object again as a PDF.
        if (info.isNull())
            return false;
        printer.setPrinterName(info.printerName());
    }
    printer.setResolution(dpi);
    printer.setPageSize(QPageSize(PaperId(options.paper)));
    printer.setPageOrientation(options.settings.landscape ? QPageLayout::Landscape
                                                          : QPageLayout::Portrait);
    printer.setCopyCount(std::max(1, options.settings.copies));
    return true;
}

}  // namespace

bool QueryPrinterPage(const PrinterOptions& options, PrinterPage* out) {
    if (!out)
        return false;
    EnsureGuiApplication(true);
    // A resolution outside the range is pulled to its nearer end: 0 becomes 72 and 5000 becomes
    // 1200.
    const int dpi = std::clamp(options.dpi, 72, 1200);
    QPrinter printer(QPrinter::HighResolution);
    PrinterOptions chosen = options;
    bool pdf = !options.settings.outputFile.empty();
    // On the headless host the test stops before ConfigurePrinter, so no system printer is looked
    // up.
    if (!pdf && (CurrentHost().IsHeadless() || !ConfigurePrinter(printer, chosen, dpi)))
        pdf = true;
    if (pdf) {
        // The program's own PDF printer: nothing is written until a page is printed.
        if (chosen.settings.outputFile.empty())
            chosen.settings.outputFile = "page-query.pdf";
        chosen.settings.printerName.clear();
        if (!ConfigurePrinter(printer, chosen, dpi))
            return false;
    }
    // Read only after the configuration, since resolution, paper and orientation decide these
    // pixel sizes.
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    const QRect printable = printer.pageRect(QPrinter::DevicePixel).toRect();
    if (paper.isEmpty() || printable.isEmpty())
        return false;
    out->dpiX = out->dpiY = printer.resolution();
    out->paperWidth = paper.width();
    out->paperHeight = paper.height();
    out->offsetX = printable.left() - paper.left();
    out->offsetY = printable.top() - paper.top();
    out->printableWidth = printable.width();
    out->printableHeight = printable.height();
    // Also true when the options themselves name an output file, not only when the PDF printer
    // stands in.
    out->pdf = pdf;
    return true;
}

w32::HDC CreatePrinterDC(const PrinterOptions& options) {
    EnsureGuiApplication(true);
    ForgetDeletedPrinterDCs();
    const int dpi = std::clamp(options.dpi, 72, 1200);
    auto p = std::make_unique<PrinterDC>();
    p->dpi = dpi;
    p->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinter& printer = *p->printer;
    if (!ConfigurePrinter(printer, options, dpi)) {
        Diag(DiagLevel::Warning, "No printer is installed; printing needs an output file.");
        return nullptr;
    }
    p->paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    p->printable = printer.pageRect(QPrinter::DevicePixel).toRect();
    if (p->paper.isEmpty() || p->printable.isEmpty())
        return nullptr;
    p->output = options.settings.outputFile;

    w32::HDC dc = w32::CreateCompatibleDC(nullptr);
    p->page = w32::CreateBitmap(p->printable.width(), p->printable.height(), 1, 32, nullptr);
    if (!dc || !p->page) {
        if (dc)
            w32::DeleteDC(dc);
        if (p->page)
            w32::DeleteObject(p->page);
        return nullptr;
    }
    // From here on, GDI drawing on the DC lands in the page picture, which covers the printable
    // area only; its pixel (0, 0) is that area's corner, not the paper's.
    p->oldBitmap = w32::SelectObject(dc, p->page);
    Printers()[dc] = std::move(p);
    return dc;
}

bool IsPrinterDC(w32::HDC dc) { return Find(dc) != nullptr; }

// A null `name` only asks whether there is a default printer.
bool DefaultPrinterName(std::string* name) {
    if (CurrentHost().IsHeadless())
        return false;
    EnsureGuiApplication(true);
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return false;
    if (name)
        *name = info.printerName().toStdString();
    return true;
}

bool PrinterDeviceCaps(w32::HDC dc, int index, int* value) {
    PrinterDC* p = Find(dc);
    if (!p || !value)
        return false;
    switch (index) {
    case w32::TECHNOLOGY: *value = w32::DT_RASPRINTER; break;
    case w32::HORZRES: *value = p->printable.width(); break;
    case w32::VERTRES: *value = p->printable.height(); break;
    // Pixels to millimetres in whole numbers, rounded down: 2480 pixels at 300 dpi give 2480 * 254
    // / 3000 = 209.
    case w32::HORZSIZE: *value = p->printable.width() * 254 / (p->dpi * 10); break;
    case w32::VERTSIZE: *value = p->printable.height() * 254 / (p->dpi * 10); break;
    case w32::LOGPIXELSX:
    case w32::LOGPIXELSY: *value = p->dpi; break;
    case w32::PHYSICALWIDTH: *value = p->paper.width(); break;
    case w32::PHYSICALHEIGHT: *value = p->paper.height(); break;
    case w32::PHYSICALOFFSETX: *value = p->printable.left() - p->paper.left(); break;
    case w32::PHYSICALOFFSETY: *value = p->printable.top() - p->paper.top(); break;
    case w32::BITSPIXEL: *value = 32; break;
    case w32::PLANES: *value = 1; break;
    case w32::NUMCOLORS: *value = -1; break;
    case w32::RASTERCAPS: *value = w32::RC_BITBLT | w32::RC_STRETCHBLT | w32::RC_DIBTODEV | w32::RC_STRETCHDIB; break;
    // An unknown index answers 0 and still succeeds, so false keeps its meaning of no printer DC
    // (or no place for the value).
    default: *value = 0; break;
    }
    return true;
}

namespace {

QImage* PageImage(PrinterDC& p) {
    w32::detail::GdiObject* o = w32::detail::FindObject(p.page);
    return o ? &o->image : nullptr;
}

}  // namespace

}  // namespace plat

namespace w32 {

int StartDocA(HDC dc, const DOCINFOA* info) {
    plat::PrinterDC* p = plat::Find(dc);
    if (!p || p->inDoc)
        return SP_ERROR;
    // An output name given here turns even a system printer's DC to a PDF file. It has to be set
    // before the painter begins, and is kept in `output` so that AbortDoc removes the right file.
    if (info && info->lpszOutput && *info->lpszOutput) {
        p->printer->setOutputFormat(QPrinter::PdfFormat);
        p->printer->setOutputFileName(QString::fromUtf8(info->lpszOutput));
        p->output = info->lpszOutput;
    }
    if (info && info->lpszDocName)
        p->printer->setDocName(QString::fromUtf8(info->lpszDocName));
    p->painter = std::make_unique<QPainter>();
    // On failure the painter is dropped and inDoc stays false, so StartDocA may be tried again.
    if (!p->painter->begin(p->printer.get())) {
        p->painter.reset();
        plat::Diag(plat::DiagLevel::Warning, "The printer could not start the document.");
        return SP_ERROR;
    }
    p->inDoc = true;
    p->pagesDone = 0;
    return 1;
}

int StartPage(HDC dc) {
    plat::PrinterDC* p = plat::Find(dc);
    if (!p || !p->inDoc || p->inPage)
        return 0;
    // Beginning the painter already opened the first page, so a new one is asked for only from the
    // second on: three pages make two newPage calls, and no blank page trails the last.
    if (p->pagesDone > 0 && !p->printer->newPage())
        return 0;
    // The same picture serves each page; without the fill the last page's drawing would show
    // through. Anything drawn before StartPage is wiped too.
    if (QImage* img = plat::PageImage(*p))
        img->fill(0xFFFFFFFFu);
    p->inPage = true;
    return 1;
}

int EndPage(HDC dc) {
    plat::PrinterDC* p = plat::Find(dc);
    if (!p || !p->inPage)
        return 0;
    QImage* img = plat::PageImage(*p);
    if (!img)
        return 0;
    // The painter's origin is the printable area's corner.
    const QPointF origin = p->printer->fullPage() ? QPointF(p->printable.topLeft()) : QPointF(0, 0);
    // On a full-page printer the origin is the paper's corner, so the picture is moved in to the
    // printable area; otherwise the origin is there already.
    p->painter->drawImage(origin, *img);
    p->inPage = false;
    ++p->pagesDone;
    return 1;
}

int EndDoc(HDC dc) {
    plat::PrinterDC* p = plat::Find(dc);
    if (!p || !p->inDoc)
        return 0;
    // A page still open is put on the paper first, while the painter is active; its drawing would
    // be lost otherwise.
    if (p->inPage)
        EndPage(dc);
    const bool ok = p->painter->end();
    p->painter.reset();
    p->inDoc = false;
    return ok ? 1 : 0;
}

int AbortDoc(HDC dc) {
    plat::PrinterDC* p = plat::Find(dc);
    if (!p || !p->inDoc)
        return 0;
    // The abort comes before the painter's end, which would otherwise complete the job.
    p->printer->abort();
    if (p->painter && p->painter->isActive())
        p->painter->end();
    p->painter.reset();
    p->inDoc = false;
    p->inPage = false;
    // Removed only after the painter has ended and can write no more to the file. For a system
    // printer the name is empty and there is nothing to remove.
    if (!p->output.empty())
        std::remove(p->output.c_str());
    return 1;
}

}  // namespace w32
