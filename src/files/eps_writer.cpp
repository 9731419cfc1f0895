// The EPS writer's output file and its arc primitive; numbers are written locale-free.
#include "files/eps_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/ds_line_font.h"
#include "math/pt3d.h"
#include "views/view_mapping.h"

namespace {

std::FILE* gEpsFile = nullptr;

void AppendNumber(std::string* out, double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 10);
    out->append(buf, r.ptr);
    out->push_back(' ');
}

} // namespace

void EpsWriter_SetFile(std::FILE* file) { gEpsFile = file; }

std::FILE* EpsWriter_GetFile() { return gEpsFile; }

void EpsWriter_Arc(const Pt3D& centre, double radius, double startAngle, double endAngle) {
    if (!gEpsFile)
        return;
    // The view maps lengths alike in every direction: the radius is the projected distance of
    // a point one radius away.
    Pt3D p[2] = {centre, Pt3D(centre.x + radius, centre.y, centre.z)};
    ViewDraw_ProjectPoints(2, p);
    const double r = std::sqrt((p[1].x - p[0].x) * (p[1].x - p[0].x) +
                               (p[1].y - p[0].y) * (p[1].y - p[0].y) +
                               (p[1].z - p[0].z) * (p[1].z - p[0].z));
    if (!std::isfinite(p[0].x) || !std::isfinite(p[0].y) || !std::isfinite(r))
        return;
    std::string line = "newpath ";
    AppendNumber(&line, p[0].x);
    AppendNumber(&line, p[0].y);
    AppendNumber(&line, r);
    AppendNumber(&line, startAngle);
    AppendNumber(&line, endAngle);
    line += "arc stroke\n";
    std::fwrite(line.data(), 1, line.size(), gEpsFile);
}

void EpsWriter_Line(int32_t n, const Pt3D* points) {
    if (!gEpsFile || n < 1 || !points)
        return;
    for (int32_t i = 0; i < n; ++i)
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y))
            return;
    std::string line = "newpath ";
    AppendNumber(&line, points[0].x);
    AppendNumber(&line, points[0].y);
    line += "moveto";
    for (int32_t i = (n == 1 ? 0 : 1); i < n; ++i) {
        line += ' ';
        AppendNumber(&line, points[i].x);
        AppendNumber(&line, points[i].y);
        line += "lineto";
    }
    line += " stroke\n";
    std::fwrite(line.data(), 1, line.size(), gEpsFile);
}

void EpsWriter_FillTriangle(const RGB8& colour, const Pt3D* corners) {
    if (!gEpsFile || !corners)
        return;
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(corners[i].x) || !std::isfinite(corners[i].y))
            return;
    std::string line = "newpath ";
    for (int i = 0; i < 3; ++i) {
        AppendNumber(&line, corners[i].x);
        AppendNumber(&line, corners[i].y);
        line += i == 0 ? "moveto " : "lineto ";
    }
    line += "closepath ";
    AppendNumber(&line, colour.red / 255.0);
    AppendNumber(&line, colour.green / 255.0);
    AppendNumber(&line, colour.blue / 255.0);
    line += "setrgbcolor fill stroke\n";
    std::fwrite(line.data(), 1, line.size(), gEpsFile);
}

void EpsWriter_FillPolygon(const RGB8& colour, int16_t pattern, int32_t n, const Pt3D* points) {
    if (!gEpsFile || pattern == 0 || n < 3 || !points)
        return;
    for (int32_t i = 0; i < n; ++i)
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y))
            return;
    std::string line = "newpath ";
    for (int32_t i = 0; i < n; ++i) {
        AppendNumber(&line, points[i].x);
        AppendNumber(&line, points[i].y);
        line += i == 0 ? "moveto " : "lineto ";
    }
    line += "closepath ";
    AppendNumber(&line, colour.red / 255.0);
    AppendNumber(&line, colour.green / 255.0);
    AppendNumber(&line, colour.blue / 255.0);
    line += "setrgbcolor eofill\n";
    std::fwrite(line.data(), 1, line.size(), gEpsFile);
}

const char* EpsWriter_FontName(const char* faceName, uint8_t flags) {
    static const char* const kNames[3][4] = {
        {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"},
        {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"},
        {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"}};
    const std::string face = faceName ? faceName : "";
    auto has = [&](const char* word) { return face.find(word) != std::string::npos; };
    int family = 0;
    if (has("Mono") || has("Courier") || has("Console") || has("Fixed"))
        family = 2;
    else if ((has("Serif") && !has("Sans")) || has("Times") || has("Roman") || has("Georgia"))
        family = 1;
    return kNames[family][(flags & 1) | (flags & 2)];
}

void EpsWriter_SetFont(const char* faceName, double size, uint8_t flags) {
    if (!gEpsFile || !std::isfinite(size) || size <= 0.0)
        return;
    std::string line = "/";
    line += EpsWriter_FontName(faceName, flags);
    line += " findfont ";
    AppendNumber(&line, size);
    line += "scalefont setfont\n";
    std::fwrite(line.data(), 1, line.size(), gEpsFile);
}

void EpsWriter_Text(const Pt3D& at, const char* text, const RGB8& colour) {
    if (!gEpsFile || !text || !std::isfinite(at.x) || !std::isfinite(at.y))
        return;
    std::string line;
    AppendNumber(&line, colour.red / 255.0);
    AppendNumber(&line, colour.green / 255.0);
    AppendNumber(&line, colour.blue / 255.0);
    line += "setrgbcolor ";
    AppendNumber(&line, at.x);
    AppendNumber(&line, at.y);
    line += "moveto (";
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
        if (*c == '(' || *c == ')' || *c == '\\') {
            line.push_back('\\');
            line.push_back(static_cast<char>(*c));
        } else if (*c < 32 || *c > 126) {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned>(*c));
            line += octal;
        } else {
            line.push_back(static_cast<char>(*c));
        }
    }
    line += ") show\n";
    std::fwrite(line.data(), 1, line.size(), gEpsFile);
}
