// The spline text file reader: point rows into B-splines and polylines, law blocks into law
// curves and surfaces.
#include "files/spline_text_file.h"

#include <sys/stat.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/alert_sink.h"
#include "base/document_units.h"
#include "base/file_spec.h"
#include "base/istring.h"
#include "base/text_utils.h"
#include "curves/splines/bspline_class.h"
#include "curves/splines/bspline_makers.h"
#include "curves/curve_kernel.h"
#include "curves/line_class.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "math/matrix3d.h"
#include "surfaces/surface_kernel.h"

namespace {

// Message-line texts.
constexpr uint32_t kTextReading = 356;
constexpr uint32_t kTextCannotOpen = 357;
constexpr uint32_t kTextTooFewPoints = 358;
constexpr uint32_t kTextDone = 360;
// This text and the next one enclose the point count in the message that SplineFile_MakeCurve
// shows for a finished curve.
constexpr uint32_t kTextMadeBefore = 4978;
constexpr uint32_t kTextMadeAfter = 4979;

// Lines of a file that is not a regular file are read up to this length.
constexpr size_t kUnsizedLineCapacity = size_t{1} << 20;

// A missing or empty text gives "Message 357" for id 357, so the message line does not stay blank.
std::string Text(uint32_t id) {
    IStringRef text(id);
    if (text.HasText() && *text.Text())
        return text.Text();
    return "Message " + std::to_string(id);
}

void Show(uint32_t id) {
    Alerts().ShowMessage(4, Text(id).c_str());
}

// Whole lines of the file through ReadLine: the buffer holds the rest of the file, so no line
// is ever cut.
class Lines {
public:
    // Measures from the current position, not from the start, because the law readers create their
    // own Lines in the middle of a file that is already being read. The file stays the caller's
    // and is not closed here.
    explicit Lines(std::FILE* file) : file_(file) {
        size_t capacity = kUnsizedLineCapacity;
        struct stat st {};
        if (file != nullptr && ::fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode)) {
            const long at = std::ftell(file);
            const off_t rest = st.st_size - (at > 0 ? at : 0);
            capacity = rest > 0 ? static_cast<size_t>(rest) : 0;
        }
        // The extra two bytes keep the buffer from being empty when nothing is left to read.
        buffer_.resize(capacity + 2);
    }
    // The next line, or null at the end of the file.
    const char* Next() {
        if (!ReadLine(file_, buffer_.data(), static_cast<int32_t>(std::min<size_t>(
                                                  buffer_.size(), INT32_MAX))))
            return nullptr;
        // The pointer is into the one shared buffer, so the next call overwrites the line; copy it
        // if it is needed longer.
        return buffer_.data();
    }

private:
    std::FILE* file_;
    std::vector<char> buffer_;
};

// An empty line counts as blank, since the loop then finds nothing to object to.
bool Blank(const char* line) {
    for (const char* c = line; *c; ++c)
        if (*c != ' ' && *c != '\t' && *c != '\v' && *c != '\f')
            return false;
    return true;
}

// The keyword may stand anywhere in the line and must match in case.
bool Holds(const char* line, const char* keyword) {
    return std::strstr(line, keyword) != nullptr;
}

// One number from the next line of the file.
bool NumberLine(Lines* lines, double* value) {
    const char* line = lines->Next();
    // Takes the first number and ignores the rest of the line. A blank line is not skipped here;
    // it counts as the value's line and gives false.
    return line != nullptr && SplineFile_ReadNumbers(line, value, 1) == 1;
}

// The made law entity into the document, drawn; without a document it is deleted.
int16_t AddLawEntity(EntData* entity) {
    if (entity == nullptr)
        return 0;
    if (DocEntities() == nullptr) {
        delete entity;
        return 0;
    }
    DocEntities()->Add(entity);
    entity->DrawGeometry(1);
    return 1;
}

// The factor from the document's length unit to inches.
double UnitToInches(int16_t code) {
    // Code 4 gives about 0.03937, so a coordinate of 254 becomes 10 inches; codes 2 and 3 turn 1.5
    // into 18. Unlisted codes are taken as inches already.
    switch (code) {
    case 2:
    case 3:
        return 12.0;
    case 4:
        return 1.0 / 25.4;
    case 5:
        return 1.0 / (0.0254 * 100.0);
    case 6:
        return 1.0 / 0.0254;
    default:
        return 1.0;
    }
}

}  // namespace

// Reads from the left and stops at the first thing that is no number, returning how many it got:
// "1.5 +2 abc" gives 2 values. Only blanks separate numbers, so "1,2,3" gives just 1.
int32_t SplineFile_ReadNumbers(const char* line, double* values, int32_t max) {
    if (line == nullptr || values == nullptr)
        return 0;
    const char* at = line;
    const char* end = line + std::strlen(line);
    int32_t count = 0;
    while (count < max) {
        while (at < end && (*at == ' ' || *at == '\t' || *at == '\v' || *at == '\f'))
            ++at;
        const char* start = at;
        // from_chars does not accept a leading plus sign, so it is stepped over; "+-2" is left as
        // it is and ends the reading.
        if (at < end && *at == '+' && at + 1 < end && *(at + 1) != '-')
            ++start;  // "+1.5" as the C reader takes it
        double value = 0.0;
        const auto [stop, error] = std::from_chars(start, end, value);
        // from_chars also accepts "inf" and "nan", which must not become coordinates, so they end
        // the reading like any other text.
        if (error != std::errc() || !std::isfinite(value))
            break;
        values[count++] = value;
        at = stop;
    }
    return count;
}

int16_t SplineFile_MakeCurve(const Pt3D* points, int32_t count, int16_t kind, double tolerance) {
    // ReadSplineTextFile relies on this refusal: it calls here at each keyword, also when no
    // points or only one has been gathered.
    if (points == nullptr || count < 2)
        return 0;
    EntData* curve = nullptr;
    switch (kind) {
    case SPLINE_FILE_THROUGH: {
        BSplClass* spline = nullptr;
        if (!SetBSplineFromPoints(points, count, 1, &spline) || spline == nullptr)
            return 0;
        // The tolerance equals the constant unless the file gave another one, so the exact
        // comparison is enough to leave default splines as they were built.
        if (tolerance != kSplineFileTolerance) {
            spline->R7 = tolerance;
            spline->Changed();
        }
        curve = spline;
        break;
    }
    case SPLINE_FILE_VECTOR: {
        // This kind needs at least four points; with three, no curve is made.
        if (count <= 3)
            return 0;
        BSplClass* spline = BSplClass::BSplClassFromPoints(points, count, 3);
        if (spline == nullptr)
            return 0;
        spline->Changed();
        curve = spline;
        break;
    }
    case SPLINE_FILE_POLYLINE: {
        auto* line = new LineClass(points, count, LINE_POLYLINE);
        line->Changed();
        curve = line;
        break;
    }
    default:
        return 0;
    }
    // The curve has no owner yet, so without a document it has to be deleted here.
    if (DocEntities() == nullptr) {
        delete curve;
        return 0;
    }
    // The points come in the document's unit, so the finished curve is scaled to inches as a whole
    // before it joins the list.
    const double scale = UnitToInches(GetCurrentUnit());
    if (scale != 1.0) {
        Matrix3D toInches;
        toInches.ScaleUniform(scale);
        curve->Transform(XFORM_ALL_POINTS, &toInches);
    }
    DocEntities()->Add(curve);
    curve->DrawGeometry(1);
    const std::string made =
        Text(kTextMadeBefore) + " " + std::to_string(count) + " " + Text(kTextMadeAfter) + ".";
    Alerts().ShowMessage(4, made.c_str());
    return 1;
}

// The block has three lines after the keyword: start, end and the law's text. A line without the
// keyword returns 0 before anything is read, so the caller can offer the same line to the surface
// reader next.
int16_t SplineFile_ReadLawSpline(std::FILE* file, const char* line) {
    if (file == nullptr || line == nullptr || !Holds(line, "LAWSPLINE"))
        return 0;
    Lines lines(file);
    double start = 0.0, end = 0.0;
    if (!NumberLine(&lines, &start) || !NumberLine(&lines, &end))
        return 0;
    const char* law = lines.Next();
    if (law == nullptr)
        return 0;
    EntData* curve = nullptr;
    if (!GEI_LawCurve(law, start, end, &curve))
        return 0;
    return AddLawEntity(curve);
}

int16_t SplineFile_ReadLawSurface(std::FILE* file, const char* line) {
    if (file == nullptr || line == nullptr || !Holds(line, "LAWSURFACE"))
        return 0;
    Lines lines(file);
    double range[4] = {};
    // Four lines with one number each, passed on in the order read, and then the law on the fifth
    // line.
    for (double& value : range)
        if (!NumberLine(&lines, &value))
            return 0;
    const char* law = lines.Next();
    if (law == nullptr)
        return 0;
    EntData* surface = nullptr;
    if (!GEI_LawSurface(law, range[0], range[1], range[2], range[3], &surface))
        return 0;
    return AddLawEntity(surface);
}

int16_t ReadSplineTextFile(FileSpec* spec) {
    Show(kTextReading);
    std::FILE* file = nullptr;
    if (spec != nullptr) {
        // Folder and name are joined as they are, so the folder has to end with its separator.
        const std::string path = std::string(spec->folder) + spec->name;
        file = std::fopen(path.c_str(), "rb");
    }
    if (file == nullptr) {
        Show(kTextCannotOpen);
        return 0;
    }
    std::vector<Pt3D> points;
    // Kind and tolerance hold from one curve to the next until a keyword changes them; a new
    // spline does not reset them.
    int16_t kind = SPLINE_FILE_THROUGH;
    double tolerance = kSplineFileTolerance;
    // Makes a curve from the points gathered so far and always empties them, so a run too short
    // for a curve does not spill into the next one.
    auto finish = [&]() {
        SplineFile_MakeCurve(points.data(), static_cast<int32_t>(points.size()), kind, tolerance);
        points.clear();
    };
    Lines lines(file);
    while (const char* line = lines.Next()) {
        // A line with "//" anywhere in it is skipped whole, including any numbers before the mark.
        if (Blank(line) || Holds(line, "//"))
            continue;
        if (Holds(line, "LAWSPLINE") || Holds(line, "LAWSURFACE")) {
            finish();
            // The block's lines are consumed here; a failed block is not reported.
            const std::string keyword = line;
            if (!SplineFile_ReadLawSpline(file, keyword.c_str()))
                SplineFile_ReadLawSurface(file, keyword.c_str());
        } else if (Holds(line, "NEWSPLINE")) {
            finish();
        } else if (Holds(line, "THROUGHSPLINE")) {
            // The pending points must be finished before the kind changes, because finish uses the
            // kind in force at that moment.
            finish();
            kind = SPLINE_FILE_THROUGH;
        } else if (Holds(line, "THROUGHTOLERANCE")) {
            double value = 0.0;
            // The gathered points are not finished here, so the new value also applies to the
            // curve being collected. A line without a number keeps the old tolerance, but is used
            // up.
            if (NumberLine(&lines, &value))
                tolerance = value;
        } else if (Holds(line, "VECTORSPLINE")) {
            finish();
            kind = SPLINE_FILE_VECTOR;
        } else if (Holds(line, "POLYLINE")) {
            finish();
            kind = SPLINE_FILE_POLYLINE;
        } else {
            // A missing z stays 0, so "3 4" gives the point (3, 4, 0); numbers after the third are
            // ignored.
            double xyz[3] = {0.0, 0.0, 0.0};
            if (SplineFile_ReadNumbers(line, xyz, 3) < 2)
                break;  // not a point: the reading ends here
            points.emplace_back(xyz[0], xyz[1], xyz[2]);
        }
    }
    std::fclose(file);
    if (points.size() >= 2)
        finish();
    else
        Show(kTextTooFewPoints);
    Show(kTextDone);
    // Tells that the file was opened and read, not that a curve came of it.
    return 1;
}
