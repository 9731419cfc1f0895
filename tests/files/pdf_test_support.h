// Helpers of the PDF suites: the objects and cross-reference table of a written file parsed
// back, and the installed peers (qpdf, pdftoppm) run over it.
#pragma once

#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "common/test_support.h"

namespace pdftest {

inline bool HaveTool(const char* name) {
    const std::string cmd = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// Runs a command; its exit status and what it printed (both streams).
struct ToolRun {
    int status = -1;
    std::string output;
};
inline ToolRun RunTool(const std::string& command) {
    ToolRun run;
    std::FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p)
        return run;
    char buf[4096];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        run.output.append(buf, n);
    const int raw = ::pclose(p);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// The file as the cross-reference table describes it: the offset of each object, the
// table's size and root, and whether each entry and startxref point where they should.
struct XrefCheck {
    std::map<int, int64_t> offsets;  // object -> byte position of "k 0 obj"
    int size = 0;                    // "0 N" of the table and "/Size N"
    int root = 0;
    std::vector<std::string> faults;
};

inline XrefCheck CheckXref(const std::string& pdf) {
    XrefCheck c;
    const size_t sx = pdf.rfind("startxref\n");
    if (sx == std::string::npos) {
        c.faults.push_back("no startxref");
        return c;
    }
    const int64_t xref = std::strtoll(pdf.c_str() + sx + 10, nullptr, 10);
    if (pdf.compare(static_cast<size_t>(xref), 5, "xref\n") != 0) {
        c.faults.push_back("startxref does not point at xref");
        return c;
    }
    size_t at = static_cast<size_t>(xref) + 5;
    int first = 0;
    if (std::sscanf(pdf.c_str() + at, "%d %d", &first, &c.size) != 2 || first != 0)
        c.faults.push_back("bad xref header");
    at = pdf.find('\n', at) + 1;
    if (pdf.compare(at, 19, "0000000000 65535 f\n") != 0)
        c.faults.push_back("bad free entry");
    at += 19;
    for (int k = 1; k < c.size; ++k) {
        const std::string line = pdf.substr(at, 19);
        at += 19;
        if (line.size() != 19 || line.compare(10, 9, " 00000 n\n") != 0) {
            c.faults.push_back("bad entry " + std::to_string(k));
            break;
        }
        const int64_t off = std::strtoll(line.c_str(), nullptr, 10);
        c.offsets[k] = off;
        const std::string head = std::to_string(k) + " 0 obj";
        if (pdf.compare(static_cast<size_t>(off), head.size(), head) != 0)
            c.faults.push_back("entry " + std::to_string(k) + " misses its object");
    }
    const size_t sizeAt = pdf.find("/Size ", at);
    const size_t rootAt = pdf.find("/Root ", at);
    if (sizeAt == std::string::npos || rootAt == std::string::npos ||
        std::atoi(pdf.c_str() + sizeAt + 6) != c.size)
        c.faults.push_back("trailer size differs from the table");
    else
        c.root = std::atoi(pdf.c_str() + rootAt + 6);
    return c;
}

// The text of object k from "k 0 obj" up to its "endobj" (empty when the table lacks it).
inline std::string ObjectText(const std::string& pdf, const XrefCheck& c, int k) {
    const auto it = c.offsets.find(k);
    if (it == c.offsets.end())
        return {};
    const size_t end = pdf.find("endobj", static_cast<size_t>(it->second));
    return pdf.substr(static_cast<size_t>(it->second), end - static_cast<size_t>(it->second));
}

// The data of object k's stream, between "stream\n" and "endstream" less the line feed the
// writer puts before "endstream" when it puts one.
inline std::string StreamData(const std::string& pdf, const XrefCheck& c, int k,
                              bool feedBeforeEnd) {
    const std::string obj = ObjectText(pdf, c, k);
    const size_t s = obj.find("stream\n");
    const size_t e = obj.rfind("endstream");
    if (s == std::string::npos || e == std::string::npos)
        return {};
    std::string data = obj.substr(s + 7, e - s - 7);
    if (feedBeforeEnd && !data.empty())
        data.pop_back();
    return data;
}

// How often a text occurs.
inline int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// A page rendered by pdftoppm at 72 dpi (one pixel a point) as grey or colour values.
struct Raster {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<uint8_t> pixels;
    // The sample of channel ch at a point of the page (origin lower left).
    int At(double x, double y, int ch = 0) const {
        const int px = static_cast<int>(x);
        const int py = height - 1 - static_cast<int>(y);
        return pixels[(static_cast<size_t>(py) * width + px) * channels + ch];
    }
};

inline bool RenderPage(const std::string& pdf, const std::string& outBase, bool colour,
                       Raster& r, int page = 1) {
    const std::string pageArgs = "-f " + std::to_string(page) + " -l " + std::to_string(page);
    const std::string cmd = std::string("pdftoppm -r 72 ") + pageArgs + " -singlefile " +
                            (colour ? "" : "-gray ") + "'" + pdf + "' '" + outBase + "'";
    if (RunTool(cmd).status != 0)
        return false;
    const std::string bytes = zdtest::ReadFileBytes(outBase + (colour ? ".ppm" : ".pgm"));
    int maxval = 0, consumed = 0;
    char magic[3] = {};
    if (std::sscanf(bytes.c_str(), "%2s %d %d %d%n", magic, &r.width, &r.height, &maxval,
                    &consumed) != 4)
        return false;
    r.channels = colour ? 3 : 1;
    const size_t start = static_cast<size_t>(consumed) + 1;
    const size_t need = static_cast<size_t>(r.width) * r.height * r.channels;
    if (bytes.size() < start + need)
        return false;
    r.pixels.assign(bytes.begin() + static_cast<long>(start),
                    bytes.begin() + static_cast<long>(start + need));
    return true;
}

}  // namespace pdftest
