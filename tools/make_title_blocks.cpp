// Writes the title-block documents that Layer > Model to Sheet merges: for each sheet size a
// border, the two text fields the command fills ("Company Name", "Drawing Title") and four
// prepared drawing views (front, top, right, isometric), as native documents of the program.
//   make_title_blocks <output folder>
#include <cstdio>
#include <memory>
#include <string>

#include "base/istring.h"
#include "curves/line_class.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/selection/select_set.h"
#include "document/stream/doc_container.h"
#include "document/stream/document_stream.h"
#include "document/undo/undo_list.h"
#include "drafting/aux_view_class.h"
#include "entities/text_class.h"
#include "files/doc_writer.h"
#include "prefs/prefs_store.h"
#include "views/view_class.h"

namespace {

struct Sheet {
    const char* file;
    double width, height;  // inches, landscape
};

constexpr double kMm = 1.0 / 25.4;
constexpr Sheet kSheets[] = {
    {"A4 Landscape.zd", 297 * kMm, 210 * kMm},
    {"A3 Landscape.zd", 420 * kMm, 297 * kMm},
    {"ANSI A Landscape.zd", 11.0, 8.5},
    {"ANSI B Landscape.zd", 17.0, 11.0},
};

// Standard view numbers of the prepared views and where each frame lies on the drawing area,
// as fractions of its width and height (left, bottom, right, top).
struct Prepared {
    int16_t viewNumber;
    double l, b, r, t;
};
constexpr Prepared kViews[] = {
    {2, 0.0, 0.0, 0.5, 0.5},   // front, lower left
    {3, 0.0, 0.5, 0.5, 1.0},   // top, above the front
    {1, 0.5, 0.0, 1.0, 0.5},   // right, beside the front
    {7, 0.5, 0.5, 1.0, 1.0},   // isometric, upper right
};

void AddLine(double x0, double y0, double x1, double y1) {
    DocEntities()->Add(new LineClass(Pt3D(x0, y0, 0), Pt3D(x1, y1, 0)));
}

void AddBox(double l, double b, double r, double t) {
    AddLine(l, b, r, b);
    AddLine(r, b, r, t);
    AddLine(r, t, l, t);
    AddLine(l, t, l, b);
}

void BuildSheet(const Sheet& sheet) {
    const double margin = 0.4;
    const double l = margin, b = margin, r = sheet.width - margin, t = sheet.height - margin;
    AddBox(l, b, r, t);
    // The title box in the lower right corner: two rows, company above title.
    const double boxLeft = r - 4.0, boxTop = b + 1.0;
    AddBox(boxLeft, b, r, boxTop);
    AddLine(boxLeft, b + 0.5, r, b + 0.5);
    DocEntities()->Add(new TextClass(Pt3D(boxLeft + 0.15, b + 0.65, 0), "Company Name"));
    DocEntities()->Add(new TextClass(Pt3D(boxLeft + 0.15, b + 0.15, 0), "Drawing Title"));

    // The views share the drawing area above the title box.
    const double areaL = l + 0.2, areaB = boxTop + 0.2, areaR = r - 0.2, areaT = t - 0.2;
    const double w = areaR - areaL, h = areaT - areaB;
    for (const Prepared& p : kViews) {
        auto* view = new AuxViewClass();
        view->SetSubType(AUXVIEW_DRAWING);
        auto own = std::make_unique<ViewClass>();
        own->SetStandardOrientation(p.viewNumber, 0);
        own->drawingViewFlag = 1;
        view->SetOwnedView(std::move(own));
        const Pt3D corners[2] = {Pt3D(areaL + p.l * w, areaB + p.t * h, 0),
                                 Pt3D(areaL + p.r * w, areaB + p.b * h, 0)};
        view->AssignPts(corners, 2);
        const double fw = corners[1].x - corners[0].x, fh = corners[0].y - corners[1].y;
        view->settings.windowMinX = -fw / 2;
        view->settings.windowMaxX = fw / 2;
        view->settings.windowMinY = -fh / 2;
        view->settings.windowMaxY = fh / 2;
        DocEntities()->Add(view);
    }
}

bool WriteSheet(const Sheet& sheet, const std::string& folder) {
    Document_CreateActive();
    BuildSheet(sheet);
    const std::string path = folder + "/" + sheet.file;
    DocumentStream* s = STRM_OpenFile(STRM_BINARY_DOCUMENT, STRM_MODE_WRITE, path.c_str(), nullptr, 1);
    const bool ok = s && FILE_WriteDocument(nullptr, 0, s, STRM_BINARY_DOCUMENT) == 1;
    delete gDocument;
    gDocument = nullptr;
    if (!ok)
        std::fprintf(stderr, "make_title_blocks: cannot write %s\n", path.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_title_blocks <output folder>\n");
        return 2;
    }
    gSelect = new SelectSet();
    gIString = new IString();
    PREFS_CreateStore();
    // A fixed header, so that the same build writes the same bytes.
    STRM_SetHeaderTime(0);
    STRM_SetHeaderName("Zandor");
    int failures = 0;
    for (const Sheet& sheet : kSheets)
        failures += WriteSheet(sheet, argv[1]) ? 0 : 1;
    return failures ? 1 : 0;
}
