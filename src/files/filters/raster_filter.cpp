// The raster image import filter: its format list and placement options, their settings, and
// the import that turns the view to the work plane and lays the picture on it in one undo step.
#include "files/filters/raster_filter.h"

#include <cmath>

#include "base/alert_sink.h"
#include "base/file_spec.h"
#include "base/ini_file.h"
#include "base/log.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "drafting/pict_class.h"
#include "files/file_progress.h"
#include "files/filters/filter_owner.h"
#include "files/filters/import_frame.h"
#include "files/open_events.h"
#include "views/view_class.h"
#include "views/view_env.h"
#include "workplane/cp_class.h"

namespace {

constexpr uint32_t kDescriptionText = 5545, kFormatLabel = 2417, kAnyFormat = 5556;
constexpr uint32_t kNoteText = 5604, kUnreadableText = 5555;
constexpr uint32_t kCenterText = 5580, kCenterExplained = 5581;
constexpr uint32_t kStartText = 5582, kStartExplained = 5583;
constexpr const char* kStartKey = "WorkPlaneStartPoint";
constexpr const char* kCenterKey = "ImageCenter";
// The view commands of the import: look straight at the work plane, redraw.
constexpr int16_t kFaceWorkPlane = 12, kRedraw = 1;
constexpr int32_t kListSelection = 3584;

// The name is both the list text and the value kept in format_, so TypeIdOf must find it letter
// for letter. The table's order is the list's order: OnOptionEvent turns a list index back into a
// name through FormatItems, and BuildOptionControls counts on BMP being entry 0.
struct FormatType {
    const char* name;
    int16_t typeId;
};
// In the list's order.
const FormatType kFormats[] = {
    {"BMP", 19},  {"CUT", 86},  {"G3", 87},   {"GIF", 81},  {"HDR", 82},  {"ICO", 83},
    {"IFF", 88},  {"LBM", 89},  {"JNG", 90},  {"JPG", 68},  {"JPEG", 22}, {"KOA", 91},
    {"MNG", 92},  {"PBM", 75},  {"PCD", 93},  {"PCX", 94},  {"PGM", 76},  {"PNG", 69},
    {"PPM", 70},  {"PSD", 95},  {"RAS", 96},  {"SGI", 97},  {"TGA", 78},  {"TIFF", 79},
    {"WBMP", 84}, {"XBM", 71},  {"XPM", 72},  {"LWI", 77},
};

// The model point on the plane that the view shows at the pixel: the pixel's point on the view
// plane, carried along the view direction onto the plane.
Pt3D PixelOnPlane(const ViewClass& view, double px, double py, const Pt3D& origin,
                  const Pt3D& normal) {
    Pt3D m;
    view.PixelToModelF(px, py, &m.x, &m.y, &m.z);
    const Pt3D d = view.ViewDirection();
    const double along = d.x * normal.x + d.y * normal.y + d.z * normal.z;
    // A view direction lying in the plane never meets it, and the division below would blow up.
    // The point on the view plane is then returned as it is.
    if (std::fabs(along) < 1e-12)
        return m;
    // Solves (m + t * d - origin) . normal = 0 for t. With the origin at 0, normal (0, 0, 1), m.z
    // = 5 and d = (0, 0, -1), along is -1 and t = -5 / -1 = 5, so z becomes 5 - 5 = 0.
    const double t = ((origin.x - m.x) * normal.x + (origin.y - m.y) * normal.y +
                      (origin.z - m.z) * normal.z) /
                     along;
    return Pt3D(m.x + t * d.x, m.y + t * d.y, m.z + t * d.z);
}

void Move(Pt3D* points, int n, double dx, double dy, double dz) {
    for (int i = 0; i < n; ++i)
        points[i] = Pt3D(points[i].x + dx, points[i].y + dy, points[i].z + dz);
}

}  // namespace

bool FILTER_RasterCorners(const ViewClass& view, int32_t pixelW, int32_t pixelH, bool centre,
                          bool atPlaneOrigin, const Pt3D& planeOrigin, const Pt3D& planeNormal,
                          Pt3D out[4]) {
    // A factor from the percentage: at 50 an image 400 pixels wide covers 200 screen pixels. The
    // negated test below turns away NaN as well as zero and negative scales.
    const double s = view.GetScreenScalePercent() / 100.0;
    if (!(s > 0.0) || pixelW <= 0 || pixelH <= 0)
        return false;
    // Whole screen pixels, in 64 bits: a large image at a large zoom stays exact.
    const int64_t w = static_cast<int64_t>(static_cast<double>(pixelW) * s);
    const int64_t h = static_cast<int64_t>(static_cast<double>(pixelH) * s);
    double sx = 0, sy = 0;
    // The pixel of the model origin is the anchor: the image's lower left corner starts there,
    // whatever the work plane's origin is.
    view.WorldToPixelF(0.0, 0.0, 0.0, &sx, &sy);
    // Screen y grows downwards: sy - h is the top edge.
    const double screen[5][2] = {{sx, sy - h},
                                 {sx + w, sy},
                                 {sx, sy},
                                 {sx + w, sy - h},
                                 {sx + static_cast<double>(w / 2), sy - static_cast<double>(h / 2)}};
    // Index 0 is the upper left, 1 the lower right, 2 the lower left, 3 the upper right and 4 the
    // centre. The centre halves whole pixels, so a width of 5 puts it 2 pixels in.
    Pt3D p[5];
    for (int i = 0; i < 5; ++i)
        p[i] = PixelOnPlane(view, screen[i][0], screen[i][1], planeOrigin, planeNormal);
    Pt3D reference = p[2];
    // Shifts all five points so that the centre lands where the lower left corner was. With the
    // corner at (0, 0) and the centre at (50, 40) the shift is (-50, -40): the corner ends at
    // (-50, -40) and the centre at (0, 0). The centre has to move too, as it becomes the reference
    // below.
    if (centre) {
        Move(p, 5, p[2].x - p[4].x, p[2].y - p[4].y, p[2].z - p[4].z);
        reference = p[4];
    }
    // Brings the reference point, corner or centre, exactly onto the plane's origin. It is a copy,
    // so moving the points does not disturb it, and the fifth point is no longer needed.
    if (atPlaneOrigin)
        Move(p, 4, planeOrigin.x - reference.x, planeOrigin.y - reference.y,
             planeOrigin.z - reference.z);
    // The picture's order: lower left, upper right, upper left, lower right.
    out[0] = p[2];
    out[1] = p[3];
    out[2] = p[0];
    out[3] = p[1];
    return true;
}

qenBMPFilterC::qenBMPFilterC(FilterOwner* owner, FilterOptionsPage* page, const char* description)
    : qenFileFilterC(owner, page, kTypeId,
                     description ? description : FILE_MessageText(kDescriptionText).c_str(),
                     "bmp", 1, 0, 0) {}

// The any-format text follows the 28 table names, so its list index is 28.
std::vector<std::string> qenBMPFilterC::FormatItems() {
    std::vector<std::string> items;
    for (const FormatType& f : kFormats)
        items.emplace_back(f.name);
    items.push_back(FILE_MessageText(kAnyFormat));
    return items;
}

// The comparison is exact and minds case: "BMP" gives 19, "bmp" gives -1. "JPG" and "JPEG" are
// separate entries with separate types.
int16_t qenBMPFilterC::TypeIdOf(const std::string& format) {
    for (const FormatType& f : kFormats)
        if (format == f.name)
            return f.typeId;
    if (format == FILE_MessageText(kAnyFormat))
        return kAnyImageType;
    return -1;
}

// The "NONE" that OnOptionEvent sets for an impossible selection ends in the logged branch, unless
// a format of that name exists.
int16_t qenBMPFilterC::GetTypeId() const {
    const int16_t type = TypeIdOf(format_);
    if (type >= 0)
        return type;
    LOGGER_Assert("Unsupported format specified", __FILE__, __LINE__);
    return kAnyImageType;
}

// Handles still 0 are included, so callers test each one before using it.
std::vector<FilterOptionsPage::Control> qenBMPFilterC::Controls() const {
    return {formatLabel_, formatNote_, centerBox_, centerText_, startBox_, startText_, formatList_};
}

// The note is kept even when there is no label to show it, so Note() answers without a page.
void qenBMPFilterC::SetNote() {
    const bool lossless = format_ == "BMP" || format_ == "PNG" || format_ == "TGA" ||
                          format_ == "TIFF" || format_ == "GIF";
    note_ = lossless ? FILE_MessageText(kNoteText) : std::string();
    if (formatNote_ && Page())
        Page()->SetLabel(formatNote_, note_);
}

// Each control is tested on its own, so a repeated call makes none twice and tries again for one
// that could not be made.
int16_t qenBMPFilterC::BuildOptionControls(int16_t forImport) {
    const int16_t base = qenFileFilterC::BuildOptionControls(forImport);
    FilterOptionsPage* page = Page();
    if (!forImport || !Owner() || !page)
        return base;
    // One column: the label, the list, its note, then each box with its explanation under it.
    if (!formatLabel_)
        formatLabel_ = page->AddText(FilterRect{160, 26, 300, 42}, FILE_MessageText(kFormatLabel));
    if (!formatNote_)
        formatNote_ = page->AddText(FilterRect{160, 70, 300, 86}, std::string());
    if (!centerBox_)
        centerBox_ = page->AddCheckBox(0, FilterRect{160, 92, 300, 108}, FILE_MessageText(kCenterText));
    if (!centerText_)
        centerText_ = page->AddText(FilterRect{172, 110, 300, 140}, FILE_MessageText(kCenterExplained));
    if (!startBox_)
        startBox_ = page->AddCheckBox(0, FilterRect{160, 144, 300, 160}, FILE_MessageText(kStartText));
    if (!startText_)
        startText_ = page->AddText(FilterRect{172, 162, 300, 192}, FILE_MessageText(kStartExplained));
    // The format goes back to BMP only here, to agree with the selected entry 0. Once the list
    // exists, later calls leave the chosen format alone.
    if (!formatList_) {
        formatList_ = page->AddDropDown(kFormatList, FilterRect{160, 44, 280, 400}, FormatItems());
        if (formatList_)
            page->Select(formatList_, 0);
        format_ = "BMP";
    }
    // The controls stay hidden while the note and the ticks are brought up to date, then are shown
    // together.
    for (FilterOptionsPage::Control c : Controls())
        if (c)
            page->Show(c, false);
    SetNote();
    LoadSettings();
    for (FilterOptionsPage::Control c : Controls())
        if (c)
            page->Show(c, true);
    return 1;
}

// The answer tells only whether there is an owner: in the export direction it is 1 though nothing
// is hidden.
int16_t qenBMPFilterC::HideOptionControls() {
    if (!Owner())
        return 0;
    if (FilterOptionsPage* page = Page(); page && Direction())
        for (FilterOptionsPage::Control c : Controls())
            if (c)
                page->Show(c, false);
    return 1;
}

void qenBMPFilterC::OnOptionEvent(int32_t id, int32_t reason) {
    if (id != kFormatList || reason != kListSelection || !formatList_ || !Page())
        return;
    const int32_t index = Page()->Selected(formatList_);
    const std::vector<std::string> items = FormatItems();
    // An index outside the list, such as -1 for no selection, becomes "NONE" instead of reading
    // past the items.
    format_ = index >= 0 && static_cast<size_t>(index) < items.size()
                  ? items[static_cast<size_t>(index)].substr(0, 255)
                  : std::string("NONE");
    SetNote();
}

// Both options count as on when there is no page to ask or the key is not in the settings.
bool qenBMPFilterC::ReadOption(const char* key) const {
    if (!Owner() || !Page())
        return true;
    const IniFile ini(Page()->SettingsFile(), false);
    return ini.GetBOOL(Section().c_str(), key, true);
}

// The tick on the page wins over the stored value, so an import follows what the user sees even
// before the settings are saved.
bool qenBMPFilterC::ImageCenter() const {
    return centerBox_ && Page() ? Page()->IsChecked(centerBox_) : ReadOption(kCenterKey);
}

bool qenBMPFilterC::WorkPlaneStartPoint() const {
    return startBox_ && Page() ? Page()->IsChecked(startBox_) : ReadOption(kStartKey);
}

// An option whose box was never made is taken from ReadOption, so its stored value is written
// back.
void qenBMPFilterC::SaveSettings() {
    if (!Direction() || !Owner() || !Page() || Page()->SettingsFile().empty())
        return;
    IniFile ini(Page()->SettingsFile());
    ini.SetBOOL(Section().c_str(), kStartKey, WorkPlaneStartPoint());
    ini.SetBOOL(Section().c_str(), kCenterKey, ImageCenter());
}

// The ticks are the only place the two options are held, so without boxes there is nothing to load
// into.
void qenBMPFilterC::LoadSettings() {
    if (!Direction() || !Owner() || !Page() || Page()->SettingsFile().empty())
        return;
    const IniFile ini(Page()->SettingsFile(), false);
    if (startBox_)
        Page()->SetChecked(startBox_, ini.GetBOOL(Section().c_str(), kStartKey, true));
    if (centerBox_)
        Page()->SetChecked(centerBox_, ini.GetBOOL(Section().c_str(), kCenterKey, true));
}

int16_t qenBMPFilterC::Import(const FileSpec* spec) {
    // No reader of LightWorks images is at hand: say so rather than offer files that fail.
    if (format_ == "LWI") {
        AlertBox(kMessageBoxOk, "LightWorks Image (*.lwi) pictures cannot be read on this system.",
                 "Error");
        return 0;
    }
    FileSpec chosen;
    if (!ChooseImportFile(spec, &chosen))
        return 0;
    ViewEnvironment& env = View_Env();
    if (env.BreakRaised())
        return 0;
    char path[2 * kFileSpecTextSize] = {};
    if (!chosen.GetFullPath(path, sizeof path))
        return 0;
    // The options before anything changes: from the boxes, else the settings.
    const bool centre = ImageCenter(), atOrigin = WorkPlaneStartPoint();
    // Taken before the picture joins the list; afterwards the last entity could be the picture
    // itself. FILTER_EndMergeUndo gets it as the mark of where the import began.
    EntData* lastBefore = DocEntities() ? DocEntities()->GetLastEnt() : nullptr;
    // A failed allocation gives null and shares the alert with an unreadable image. View, undo and
    // document are still untouched here, so returning needs no clean-up.
    auto* picture = new (std::nothrow) PictClass(path, 1);
    if (picture && picture->LoadFailed()) {
        delete picture;
        picture = nullptr;
    }
    if (!picture) {
        AlertBox(kMessageBoxOk, FILE_MessageText(kUnreadableText).c_str(), "Error");
        return 0;
    }
    const bool merge = mergeOrSelection != 0;
    // From here on there is no early return, so the undo step begun for a merge reaches
    // FILTER_EndMergeUndo and the open events reach OpenFinished.
    UndoList* history = nullptr;
    if (merge)
        history = FILTER_BeginMergeUndo(chosen.name);
    else
        OpenEvts().OpenStarting();
    // Must come before the corners are worked out: they are measured in this view's pixels, and
    // the image's rectangle keeps its shape on the plane only when the view faces it.
    if (gCurrentView)
        env.ViewCommand(gCurrentView, kFaceWorkPlane);
    // Without a work plane the picture goes on the XY plane through the model origin.
    Pt3D origin(0, 0, 0), normal(0, 0, 1);
    if (gWorkPlane) {
        gWorkPlane->GetOrigin(&origin);
        gWorkPlane->GetNormal(&normal);
    }
    // Without a view, or when the corners cannot be computed, the picture keeps the points it was
    // constructed with and is still added.
    Pt3D corners[4];
    if (gCurrentView && FILTER_RasterCorners(*gCurrentView, picture->Width(), picture->Height(),
                                             centre, atOrigin, origin, normal, corners))
        picture->AssignPts(corners, 4);
    picture->UpdateExtents(17);
    // Once added, the picture is left to the list; with no list nothing else holds it, so it is
    // deleted here.
    if (EntListClass* list = DocEntities()) {
        list->Add(picture);
        picture->SetLayer(static_cast<int16_t>(DocLayers() ? DocLayers()->GetCurrentLayer() : 0),
                          picture);
        picture->Draw(1);
    } else {
        delete picture;
    }
    if (gCurrentView)
        env.ViewCommand(gCurrentView, kRedraw);
    if (merge)
        FILTER_EndMergeUndo(history, lastBefore);
    if (gDocument)
        gDocument->extentsDirty = 1;
    OpenEvts().OpenFinished(merge);
    return 1;
}
