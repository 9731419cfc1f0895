// The default printer's page data, the page arithmetic of drawing sheets and the named sheet
// sizes of DrawSize.ini.
#include "drafting/printer_info.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/document_units.h"
#include "base/ini_file.h"
#include "document/doc_extents.h"
#include "drafting/page_setup_record.h"

namespace {

// Holds the current printer page in pixels and derives from it the printable size, margins, page
// counts and the scale and origin that fit a drawing on its sheet. PrinterInfo_Update refills the
// shared page from the installed source, and the PrintLayout functions combine it with
// gCurrentPageSetup, which supplies defaults for arguments left out. PrintLayout_Recompute joins
// both to set the sheet size of one setup. The DrawSize and DrawScale functions are separate from
// the page: each call looks up the ini file afresh, so nothing read from it is cached.
PrinterPageInfo gPage;
// Not owned: an installed source must stay alive until another one, or null, replaces it.
const PrinterPageSource* gSource = nullptr;
int16_t gUsePrinterResolution = 0;

// Negative, like the sizes PrintLayout_Recompute stores. SheetOrCurrent takes the magnitude, but
// DrawSize_ReadSizes hands them out with their sign.
constexpr double kNoSetupWidth = -8.0;
constexpr double kNoSetupHeight = -10.5;
constexpr int16_t kEnvironFolder = 2;
constexpr int16_t kDrawSizeFile = 6;

// The layout functions divide by these, so they give up while no page has been read.
bool HasResolutions() { return gPage.resolutionX > 0 && gPage.resolutionY > 0; }

// The scale rule of the page computations: not above 0 is the current window's page scale.
double ScaleOrPage(double scale) {
    // The page's own scale may also fail to be above 0, which is why callers test the result
    // again.
    if (scale > 0)
        return scale;
    return gCurrentPageSetup ? gCurrentPageSetup->GetScale() : 1.0;
}

// A decimal number of the whole text; false for anything else.
bool ParseNumber(const std::string& text, double* out) {
    // strtod on an empty text would leave the end pointer on the terminator and pass as 0, so this
    // case is refused first.
    if (text.empty())
        return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // Trailing blanks are allowed, other trailing text is not: "8.5 " is read, "8.5 in" is
    // refused. The decimal sign is that of the C locale in force.
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    if (!end || *end != '\0' || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

// A sheet size not above 0 is the current window's (or -8.0 by -10.5 without one), in magnitude.
void SheetOrCurrent(double* width, double* height) {
    if (!(*width > 0))
        *width = std::fabs(gCurrentPageSetup ? gCurrentPageSetup->GetSheetWidth(true) : kNoSetupWidth);
    if (!(*height > 0))
        *height =
            std::fabs(gCurrentPageSetup ? gCurrentPageSetup->GetSheetHeight(true) : kNoSetupHeight);
}

// The x-y box grown by 2 percent of its size at each end; false when it has no width or height.
bool GrowFitBox(const Pt3D& boxMin, const Pt3D& boxMax, Pt3D* lo, Pt3D* hi) {
    *lo = Pt3D(boxMax.x + 1.02 * (boxMin.x - boxMax.x), boxMax.y + 1.02 * (boxMin.y - boxMax.y), 0);
    *hi = Pt3D(boxMin.x + 1.02 * (boxMax.x - boxMin.x), boxMin.y + 1.02 * (boxMax.y - boxMin.y), 0);
    // A box from 0 to 100 has become -2 to 102 here. A flat box is refused because
    // PrintLayout_FitScale divides by both sizes.
    return std::fabs(hi->x - lo->x) > 1e-6 && std::fabs(hi->y - lo->y) > 1e-6;
}

}  // namespace

// Builds a page from inches without a printer. The width and height are those of the printable
// area; the margins, in the order top, left, bottom, right, lie outside it, so the paper starts at
// negative pixels. Bad sizes or dpi give a default page.
PrinterPageInfo PrinterPage_FromInches(double width, double height, const double margins[4],
                                       int32_t dpi) {
    PrinterPageInfo p;
    if (!(width > 0) || !(height > 0) || dpi <= 0)
        return p;
    auto px = [dpi](double inches) { return static_cast<int32_t>(std::lround(inches * dpi)); };
    const double none[4] = {0, 0, 0, 0};
    const double* m = margins ? margins : none;
    p.resolutionX = p.resolutionY = dpi;
    // Right and bottom are inclusive pixels. At 300 dpi a width of 8 ends at 2399; with side
    // margins of 0.25 the paper runs from -75 to -75 + 2550 - 1 = 2474, again 75 pixels beyond the
    // printable edge.
    p.printableRight = px(width) - 1;
    p.printableBottom = px(height) - 1;
    p.paperTop = -px(m[0]);
    p.paperLeft = -px(m[1]);
    p.paperBottom = p.paperTop + px(m[0] + height + m[2]) - 1;
    p.paperRight = p.paperLeft + px(m[1] + width + m[3]) - 1;
    return p;
}

// Returns the source it replaces, so that a caller can put it back afterwards.
const PrinterPageSource* PrinterInfo_InstallSource(const PrinterPageSource* source) {
    const PrinterPageSource* before = gSource;
    gSource = source;
    return before;
}

bool PrinterInfo_Update() {
    // Queried into a local, so a failed query leaves the last good page in use.
    PrinterPageInfo read;
    if (!gSource || !gSource->Query(&read))
        return false;
    gPage = read;
    return true;
}

const PrinterPageInfo& PrinterInfo_Page() { return gPage; }

// Sets the page without a source; the next successful PrinterInfo_Update overwrites it.
void PrinterInfo_SetPage(const PrinterPageInfo& page) { gPage = page; }

bool PrinterInfo_HasPage() { return HasResolutions(); }

bool PrintLayout_PrintableSize(double* height, double* width, double overlap, double scale) {
    // Only a negative overlap means the setup's own; 0 is a real value and asks for none.
    if (overlap < 0)
        overlap = gCurrentPageSetup ? gCurrentPageSetup->overlap : 0.0;
    scale = ScaleOrPage(scale);
    if (!(scale > 0) || !HasResolutions())
        return false;
    // The edges are inclusive, hence the + 1. Pixels 0 to 2999 at 300 dpi are 10 inches; less an
    // overlap of 0.5 and at scale 0.5 that is 19 drawing units.
    const double h =
        (static_cast<double>(gPage.printableBottom - gPage.printableTop + 1) / gPage.resolutionY -
         overlap) / scale;
    const double w =
        (static_cast<double>(gPage.printableRight - gPage.printableLeft + 1) / gPage.resolutionX -
         overlap) / scale;
    if (height)
        *height = h;
    if (width)
        *width = w;
    // A size of 0 or less, from an overlap as large as the page, is still written out but reported
    // as false.
    return h > 0 && w > 0;
}

bool PrintLayout_PageMargins(double* top, double* left, double* bottom, double* right,
                             double scale) {
    scale = ScaleOrPage(scale);
    if (!(scale > 0) || !HasResolutions())
        return false;
    // Margins are pixel distances between paper and printable edges, divided by the resolution and
    // then the scale: 75 pixels at 300 dpi and scale 0.5 are 0.5 drawing units.
    const double ry = gPage.resolutionY, rx = gPage.resolutionX;
    if (top)
        *top = std::abs(gPage.printableTop - gPage.paperTop) / ry / scale;
    if (left)
        *left = std::abs(gPage.printableLeft - gPage.paperLeft) / rx / scale;
    if (bottom)
        *bottom = std::abs(gPage.paperBottom - gPage.printableBottom) / ry / scale;
    if (right)
        *right = std::abs(gPage.paperRight - gPage.printableRight) / rx / scale;
    return true;
}

bool PrintLayout_PageCounts(int16_t* down, int16_t* across, double* pageHeight,
                            double* pageWidth, double sheetWidth, double sheetHeight,
                            double overlap, double scale) {
    const WindowPageSetup* setup = gCurrentPageSetup;
    if (!setup)
        return false;
    if (!(scale > 0))
        scale = setup->GetScale();
    if (!(sheetWidth > 0))
        sheetWidth = setup->GetSheetWidth(true);
    if (!(sheetHeight > 0))
        sheetHeight = setup->GetSheetHeight(true);
    if (overlap < 0)
        overlap = setup->overlap;
    double h = 0, w = 0;
    // Taken at scale 1.0 because sheet sizes and overlap are paper inches; the scale only enters
    // the page size returned at the end. The overlap is already deducted from h and w.
    if (!PrintLayout_PrintableSize(&h, &w, overlap, 1.0))
        return false;
    // Pages counted with a thousandth to spare, so that a sheet exactly one page wide needs one
    // and one a thousandth wider two (the quotient then is whole but for rounding).
    constexpr double kRounding = 1e-9;
    // Pages each add w, and the overlap is needed once more on top. With w = 7.5 and overlap 0.5,
    // a sheet of 8.0 gives 14.999 / 7.5, one page; 8.001 gives 15 / 7.5, two pages.
    double nAcross = std::floor((sheetWidth - overlap + w - 0.001) / w + kRounding);
    double nDown = std::floor((sheetHeight - overlap + h - 0.001) / h + kRounding);
    bool ok = true;
    // Also catches NaN. The count is still written, as 1, but the result tells the caller not to
    // rely on it.
    if (!(nAcross >= 1)) {
        nAcross = 1;
        ok = false;
    }
    if (!(nDown >= 1)) {
        nDown = 1;
        ok = false;
    }
    // Capped before the cast, since a larger value would not fit the 16-bit count.
    if (across)
        *across = static_cast<int16_t>(std::min(nAcross, 32767.0));
    if (down)
        *down = static_cast<int16_t>(std::min(nDown, 32767.0));
    if (scale > 0) {
        if (pageHeight)
            *pageHeight = h / scale;
        if (pageWidth)
            *pageWidth = w / scale;
    } else {
        ok = false;
    }
    return ok;
}

void PrintLayout_Recompute(WindowPageSetup* pageSetup) {
    if (!pageSetup)
        return;
    WindowPageSetup* saved = gCurrentPageSetup;
    // The page functions read the global setup, so the given one takes its place for the duration.
    // Any return added before the last line would leave the wrong setup current.
    gCurrentPageSetup = pageSetup;
    double h = 0, w = 0;
    if (pageSetup->IsTiled()) {
        int16_t down = 0, across = 0;
        // The counts use the page held so far; the refreshed page then gives the size they
        // multiply. An automatic sheet thus keeps its number of pages when the printer's page
        // changes. If counting fails, nothing is altered.
        if (PrintLayout_PageCounts(&down, &across, nullptr, nullptr,
                                   pageSetup->GetSheetWidth(true), pageSetup->GetSheetHeight(true),
                                   pageSetup->overlap, 1.0)) {
            PrinterInfo_Update();
            if (PrintLayout_PrintableSize(&h, &w, pageSetup->overlap, 1.0)) {
                // Whole pages, stored negated: two pages across of 7.5 give -15. A size that is
                // not automatic is left alone.
                if (pageSetup->IsSheetHeightAutomatic())
                    pageSetup->SetSheetHeight(-(down * h));
                if (pageSetup->IsSheetWidthAutomatic())
                    pageSetup->SetSheetWidth(-(across * w));
            }
        }
    } else {
        PrinterInfo_Update();
        // Without tiling the sheet is one full printable page, so no overlap is deducted and both
        // sizes are replaced.
        if (PrintLayout_PrintableSize(&h, &w, 0.0, 1.0)) {
            pageSetup->SetSheetWidth(-w);
            pageSetup->SetSheetHeight(-h);
        }
    }
    gCurrentPageSetup = saved;
}

bool PrintLayout_CentreOrigin(Pt3D* origin, double sheetWidth, double sheetHeight, double scale,
                              const Pt3D& boxMin, const Pt3D& boxMax) {
    Pt3D lo, hi;
    if (!(scale > 0) || !GrowFitBox(boxMin, boxMax, &lo, &hi))
        return false;
    SheetOrCurrent(&sheetWidth, &sheetHeight);
    const double dx = hi.x - lo.x, dy = hi.y - lo.y;
    if (origin) {
        // The sheet in drawing units less the box is the free space, and half goes on each side. A
        // sheet of 10 at scale 0.05 spans 200; the box 0 to 100, grown to 104, leaves 96, so the
        // origin is -2 - 48 = -50. The z is not touched.
        origin->x = lo.x - (sheetWidth / scale - dx) / 2;
        origin->y = lo.y - (sheetHeight / scale - dy) / 2;
    }
    return true;
}

bool PrintLayout_FitScale(double* scale, Pt3D* origin, double sheetWidth, double sheetHeight,
                          const Pt3D& boxMin, const Pt3D& boxMax) {
    SheetOrCurrent(&sheetWidth, &sheetHeight);
    Pt3D lo, hi;
    if (!GrowFitBox(boxMin, boxMax, &lo, &hi))
        return false;
    const double dx = hi.x - lo.x, dy = hi.y - lo.y;
    const double sx = sheetWidth / dx, sy = sheetHeight / dy;
    double s = 0;
    Pt3D o;
    // The smaller ratio fits both ways; the other direction has room left and is centred. For an 8
    // by 10.5 sheet and a grown box of 104 by 52, s = 8 / 104, the sheet is 136.5 high in drawing
    // units, and y moves down by 42.25.
    if (sx >= sy) {
        s = sy;
        o = Pt3D(lo.x - (sheetWidth / s - dx) / 2, lo.y, 0);
    } else {
        s = sx;
        o = Pt3D(lo.x, lo.y - (sheetHeight / s - dy) / 2, 0);
    }
    if (scale)
        *scale = s;
    if (origin)
        *origin = o;
    return true;
}

bool PrintLayout_FitDocument(double* scale, Pt3D* origin) {
    const WindowPageSetup* setup = gCurrentPageSetup;
    // Values not above 0 may be passed on as they are, because PrintLayout_FitScale replaces them
    // through SheetOrCurrent.
    const double w = setup ? setup->GetSheetWidth(true) : kNoSetupWidth;
    const double h = setup ? setup->GetSheetHeight(true) : kNoSetupHeight;
    double minX = 0, minY = 0, minZ = 0, maxX = 0, maxY = 0, maxZ = 0;
    ComputeDocumentExtents(setup && setup->SelectionExtents() ? 4 : 2, &minX, &minY, &minZ, &maxX,
                           &maxY, &maxZ, 0);
    if (minX > maxX || minY > maxY)
        return false;  // an empty document
    return PrintLayout_FitScale(scale, origin, w, h, Pt3D(minX, minY, minZ), Pt3D(maxX, maxY, maxZ));
}

namespace {
// The "Width" and "Height" of a named size's section in inches (the metric ones from
// millimetres); false, outputs untouched, unless both are positive numbers.
bool SizeInInches(const IniFile& ini, const std::string& name, bool metric, double* width,
                  double* height) {
    double w = 0, h = 0;
    if (!ParseNumber(ini.GetString(name.c_str(), "Width", std::string()), &w) ||
        !ParseNumber(ini.GetString(name.c_str(), "Height", std::string()), &h) || !(w > 0) ||
        !(h > 0))
        return false;
    if (metric) {
        // The 0.0 test came first, so the conversion only sees positive sizes; 210 mm become about
        // 8.268 inches.
        w = UnitsToInches(w, kUnitMillimeters);
        h = UnitsToInches(h, kUnitMillimeters);
    }
    if (width)
        *width = w;
    if (height)
        *height = h;
    return true;
}
}  // namespace

bool DrawSize_ReadSizes(int16_t code, double* width, double* height, bool landscape, bool metric) {
    // Codes up to 1 mean the current sheet, whose stored sizes are returned with their sign and
    // without reading the file.
    if (code <= 1) {
        double w = gCurrentPageSetup ? gCurrentPageSetup->sheetWidth : kNoSetupWidth;
        double h = gCurrentPageSetup ? gCurrentPageSetup->sheetHeight : kNoSetupHeight;
        if (landscape)
            std::swap(w, h);
        if (width)
            *width = w;
        if (height)
            *height = h;
        return true;
    }
    // Landscape sizes are listed under a hundred times the code, 3 under 300, so their width and
    // height are not swapped here. The product must fit 16 bits, which holds for codes up to 327.
    if (landscape)
        code = static_cast<int16_t>(code * 100);
    std::string path;
    if (!FILE_GetIniFilePath(path, kEnvironFolder, kDrawSizeFile) || path.empty())
        return false;
    IniFile ini(path, false);
    const char* list = metric ? "_MetricDrawingSizes" : "_EnglishDrawingSizes";
    std::vector<std::string> names;
    ini.GetSectionEntries(list, names);
    for (const std::string& name : names) {
        bool parsed = false;
        const int16_t value = ini.GetINT16(list, name.c_str(), 0, &parsed);
        if (!parsed || value != code)
            continue;
        // The first entry with the code decides: if its section has no usable sizes, later entries
        // are not tried.
        return SizeInInches(ini, name, metric, width, height);
    }
    return false;
}

namespace {

// Only finds the path; each caller constructs its own IniFile from it.
bool OpenDrawSize(std::string* path) {
    return FILE_GetIniFilePath(*path, kEnvironFolder, kDrawSizeFile) && !path->empty();
}

const char* SizeList(bool metric) { return metric ? "_MetricDrawingSizes" : "_EnglishDrawingSizes"; }

}  // namespace

std::vector<std::string> DrawSize_ListNames(bool metric) {
    std::vector<std::string> names;
    std::string path;
    if (!OpenDrawSize(&path))
        return names;
    IniFile ini(path, false);
    ini.GetSectionEntries(SizeList(metric), names);
    return names;
}

// Gives the numbers as the file has them, in the file's unit, with 0 for an unreadable one. False
// only means that no file path was found, so an unknown name still returns true.
bool DrawSize_ReadNamed(const std::string& name, double* width, double* height) {
    std::string path;
    if (!OpenDrawSize(&path))
        return false;
    IniFile ini(path, false);
    double w = 0, h = 0;
    if (!ParseNumber(ini.GetString(name.c_str(), "Width", std::string()), &w))
        w = 0;
    if (!ParseNumber(ini.GetString(name.c_str(), "Height", std::string()), &h))
        h = 0;
    if (width)
        *width = w;
    if (height)
        *height = h;
    return true;
}

// An unknown name or a missing file gives 1, which DrawSize_ReadSizes takes as the current sheet.
int16_t DrawSize_CodeOf(const std::string& name, bool metric) {
    std::string path;
    if (!OpenDrawSize(&path))
        return 1;
    IniFile ini(path, false);
    bool parsed = false;
    const int16_t code = ini.GetINT16(SizeList(metric), name.c_str(), 1, &parsed);
    return parsed ? code : 1;
}

bool DrawSize_NamedInInches(const std::string& name, double* width, double* height, int16_t* code,
                            bool* metric) {
    std::string path;
    if (!OpenDrawSize(&path))
        return false;
    IniFile ini(path, false);
    // The metric list is searched first, so a name in both lists counts as metric. If its sizes
    // are unusable the search ends there and the outputs stay untouched.
    for (const bool isMetric : {true, false}) {
        bool listed = false;
        const int16_t c = ini.GetINT16(SizeList(isMetric), name.c_str(), 1, &listed);
        if (!listed)
            continue;
        if (!SizeInInches(ini, name, isMetric, width, height))
            return false;
        if (code)
            *code = c;
        if (metric)
            *metric = isMetric;
        return true;
    }
    return false;
}

std::string DrawSize_SelectByDimensions(double width, double height, bool metric) {
    std::string path;
    if (!OpenDrawSize(&path))
        return std::string();
    IniFile ini(path, false);
    std::vector<std::string> names;
    ini.GetSectionEntries(SizeList(metric), names);
    for (const std::string& name : names) {
        double w = 0, h = 0;
        if (!ParseNumber(ini.GetString(name.c_str(), "Width", std::string()), &w))
            w = 0;
        if (!ParseNumber(ini.GetString(name.c_str(), "Height", std::string()), &h))
            h = 0;
        if (metric) {
            w = UnitsToInches(w, kUnitMillimeters);
            h = UnitsToInches(h, kUnitMillimeters);
        }
        // The dimensions asked for are in inches even for metric names, and the order matters: 11
        // by 17 does not find 17 by 11. A size of 210 by 297 mm becomes 8.2677 by 11.6929 and so
        // matches 8.268 by 11.693.
        if (std::fabs(w - width) < 0.001 && std::fabs(h - height) < 0.001)
            return name;
    }
    return std::string();
}

std::vector<DrawScale> DrawScale_List() {
    std::vector<DrawScale> scales;
    std::string path;
    if (!OpenDrawSize(&path))
        return scales;
    IniFile ini(path, false);
    std::vector<std::string> names;
    ini.GetSectionEntries("_DrawingScales", names);
    for (const std::string& name : names) {
        DrawScale scale;
        scale.name = name;
        // An unreadable value becomes 1.0 rather than dropping the entry, which keeps the
        // positions used by DrawScale_FindIndex in step with the section.
        if (!ParseNumber(ini.GetString("_DrawingScales", name.c_str(), std::string()), &scale.value))
            scale.value = 1.0;
        scales.push_back(scale);
    }
    return scales;
}

// Positions count from 1, so that 0 can mean no match; the first scale within the tolerance wins.
int32_t DrawScale_FindIndex(double scale) {
    const std::vector<DrawScale> scales = DrawScale_List();
    for (size_t i = 0; i < scales.size(); ++i)
        if (std::fabs(scales[i].value - scale) < 0.0001)
            return static_cast<int32_t>(i) + 1;
    return 0;
}

// Any nonzero value is stored as 1. The page computations here do not consult the flag.
void PrintLayout_SetUsePrinterResolution(int16_t on) { gUsePrinterResolution = on ? 1 : 0; }

int16_t PrintLayout_UsePrinterResolution() { return gUsePrinterResolution; }
