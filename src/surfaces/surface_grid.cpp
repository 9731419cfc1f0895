// The surface grid text file read into points.
#include "surfaces/surface_grid.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace {

// Turns the text of a surface grid into a checked array of points. SurfaceGrid_ReadPoints pulls
// lines one at a time through NextLine, takes the first for ReadCounts and offers the later ones
// to ReadPoint, whose refusal marks a line as a comment. Both parsers step over blanks with
// NumberStart before std::from_chars, which skips no whitespace itself. Refusals detected after
// the output is reset go through Fail, which empties the points and records the reason that
// SurfaceGrid_ErrorText puts into words.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// The next line without its end (CR, LF or CR LF). False at the end of the stream; *tooLong
// when the line passes the limit (the rest of it is skipped).
bool NextLine(std::istream& in, std::string* line, bool* tooLong) {
    line->clear();
    *tooLong = false;
    // Tells a last line without a line end, still returned as a line, from a stream with nothing
    // left. A file ending in LF therefore gives no extra empty line.
    bool any = false;
    for (;;) {
        const int c = in.get();
        if (c == std::char_traits<char>::eof())
            return any;
        any = true;
        if (c == '\n')
            return true;
        if (c == '\r') {
            if (in.peek() == '\n')
                in.get();
            return true;
        }
        // The 256th character is still stored; the 257th sets the flag. Reading goes on to the
        // line end without storing, so the buffer stays within the limit.
        if (line->size() < kSurfaceGridMaxLine)
            line->push_back(static_cast<char>(c));
        else
            *tooLong = true;
    }
}

// Skips blanks, then an optional '+' as the C readers take it.
const char* NumberStart(const char* at, const char* end) {
    while (at < end && IsBlank(*at))
        ++at;
    // std::from_chars refuses a leading '+', so it is stepped over here. "+5" reads as 5, while
    // "+-5" and "++5" keep their sign and fail to parse.
    if (at + 1 < end && *at == '+' && at[1] != '-' && at[1] != '+')
        ++at;
    return at;
}

// Two whole numbers at the start of the line.
bool ReadCounts(const std::string& line, int64_t* n, int64_t* m, bool* overflow) {
    const char* at = line.data();
    const char* end = at + line.size();
    int64_t values[2] = {};
    *overflow = false;
    // Text after the second number is ignored: "3 4 grid" gives 3 and 4. "3.5 4" fails, because
    // the second parse starts at ".5".
    for (int64_t& v : values) {
        at = NumberStart(at, end);
        const auto [stop, error] = std::from_chars(at, end, v);
        if (error == std::errc::result_out_of_range) {
            *overflow = true;
            return false;
        }
        if (error != std::errc())
            return false;
        at = stop;
    }
    *n = values[0];
    *m = values[1];
    return true;
}

// Three finite numbers at the start of the line.
bool ReadPoint(const std::string& line, Pt3D* p) {
    const char* at = line.data();
    const char* end = at + line.size();
    double values[3] = {};
    for (double& v : values) {
        at = NumberStart(at, end);
        const auto [stop, error] = std::from_chars(at, end, v);
        // std::from_chars accepts "inf" and "nan" as doubles, hence the separate finite test.
        if (error != std::errc() || !std::isfinite(v))
            return false;
        at = stop;
    }
    *p = Pt3D(values[0], values[1], values[2]);
    return true;
}

// Leaves n and m as they were read; only the points are dropped.
bool Fail(SurfaceGridPoints* out, SurfaceGridError error) {
    out->points.clear();
    out->points.shrink_to_fit();
    out->error = error;
    return false;
}

}  // namespace

bool SurfaceGrid_ReadPoints(std::istream& in, SurfaceGridPoints* out) {
    if (out == nullptr)
        return false;
    *out = SurfaceGridPoints{};
    std::string line;
    bool tooLong = false;
    if (!NextLine(in, &line, &tooLong))
        return Fail(out, in.bad() ? SurfaceGridError::ReadFailed : SurfaceGridError::NoCounts);
    if (tooLong)
        return Fail(out, SurfaceGridError::LineTooLong);
    bool overflow = false;
    if (!ReadCounts(line, &out->n, &out->m, &overflow))
        return Fail(out, overflow ? SurfaceGridError::CountsOutOfRange : SurfaceGridError::NoCounts);
    // Dividing the limit avoids overflow in n * m, and testing n < 2 first rules out a zero
    // divisor. With n = 3, m may reach 3333333, a product of 9999999.
    if (out->n < 2 || out->m < 2 || out->n > kSurfaceGridMaxPoints ||
        out->m > kSurfaceGridMaxPoints / out->n)
        return Fail(out, SurfaceGridError::CountsOutOfRange);
    const int64_t wanted = out->n * out->m;
    while (NextLine(in, &line, &tooLong)) {
        if (tooLong)
            return Fail(out, SurfaceGridError::LineTooLong);
        Pt3D p;
        if (!ReadPoint(line, &p))
            continue;
        // Tested before the point is stored, so the array never grows past n x m. Comment lines
        // after the last point are still accepted.
        if (static_cast<int64_t>(out->points.size()) >= wanted)
            return Fail(out, SurfaceGridError::TooManyPoints);
        out->points.push_back(p);
    }
    // NextLine returns false both at the end and on a broken stream. Asking here first reports a
    // break as ReadFailed rather than as too few points.
    if (in.bad())
        return Fail(out, SurfaceGridError::ReadFailed);
    if (static_cast<int64_t>(out->points.size()) != wanted)
        return Fail(out, SurfaceGridError::TooFewPoints);
    return true;
}

// The texts spell out 10000000 and 256, the values of kSurfaceGridMaxPoints and
// kSurfaceGridMaxLine, and must be changed along with them.
const char* SurfaceGrid_ErrorText(SurfaceGridError error) {
    switch (error) {
    case SurfaceGridError::None:
        return "";
    case SurfaceGridError::NoCounts:
        return "the first line does not give the two point counts";
    case SurfaceGridError::CountsOutOfRange:
        return "the point counts must be at least 2 and give at most 10000000 points";
    case SurfaceGridError::LineTooLong:
        return "a line is longer than 256 characters";
    case SurfaceGridError::TooManyPoints:
        return "the file holds more points than its counts give";
    case SurfaceGridError::TooFewPoints:
        return "the file holds fewer points than its counts give";
    case SurfaceGridError::ReadFailed:
        return "the file could not be read to its end";
    }
    return "";
}
