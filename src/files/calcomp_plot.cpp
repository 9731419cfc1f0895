// The plotter file's pen moves; numbers are written locale-free.
#include "files/calcomp_plot.h"

#include <charconv>
#include <cmath>
#include <string>

#include "math/pt3d.h"

namespace {

// The polyline writer sends its text to this shared pointer, which the setter replaces without
// closing the old file. Whoever closes the file must therefore set null here first.
std::FILE* gPlotFile = nullptr;

void Append(std::string* out, double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 10);
    out->append(buf, r.ptr);
}

} // namespace

void CalcompPlot_SetFile(std::FILE* file) { gPlotFile = file; }

std::FILE* CalcompPlot_GetFile() { return gPlotFile; }

int32_t CalcompPlot_WritePolyline(int32_t n, const Pt3D* points) {
    if (!gPlotFile || n < 1 || !points)
        return 0;
    // The moves are gathered in memory, so a non-finite coordinate returns 0 with nothing of the
    // polyline written.
    std::string text;
    for (int32_t i = 0; i < n; ++i) {
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y))
            return 0;
        text += i == 0 ? "PU " : "PD ";
        Append(&text, points[i].x);
        text += ',';
        Append(&text, points[i].y);
        text += ";\n";
    }
    std::fwrite(text.data(), 1, text.size(), gPlotFile);
    return n - 1;
}
