// The PDF object writer: objects numbered in writing order with the byte position of each
// end kept alongside every write, so that the cross-reference table at the end needs no seek.
// Numbers are formatted without the process locale ("%i", "%f" with six decimals, "%.3f").
#include "files/pdf/pdf_writer.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "files/pdf/pdf_fonts.h"
#include "files/pdf/pdf_glyphs.h"

namespace {

constexpr size_t kChunk = 16384;

struct PageRecord {
    double width = 0.0;
    double height = 0.0;
    int32_t content = 0;          // object number of the page's content stream
    std::vector<int32_t> images;  // image objects placed, in placement order
    std::bitset<kPdfFontResourceCount + 1> fonts;  // font resources its texts use
};

struct WriterState {
    std::FILE* out = nullptr;
    std::vector<int64_t> ends;  // entry k: position just past object k (0: the header)
    int32_t counter = 0;
    int64_t bytes = 0;
    int64_t streamStart = 0;
    int64_t streamEnd = 0;
    std::vector<PageRecord> pages;
    int32_t currentPage = 0;
    std::vector<int32_t> attachmentNodes;  // name-tree node of each embedded file
    int32_t images = 0;
    std::string fontName = "F1";
    int32_t fontResource = 1;
    double fontSize = 20.0;
    // Per font resource, the string codes the texts use: only these fonts are written, each
    // with the glyphs of these codes.
    std::array<std::bitset<256>, kPdfFontResourceCount + 1> codes;
    std::array<int32_t, kPdfFontResourceCount + 1> fontObjects{};
    int32_t encoding = 0;
    bool writeFailed = false;
};

WriterState& W() {
    static WriterState state;
    return state;
}

// ---- output ----

void Put(std::string_view text) {
    WriterState& w = W();
    if (!w.out || text.empty())
        return;
    if (std::fwrite(text.data(), 1, text.size(), w.out) != text.size())
        w.writeFailed = true;
    w.bytes += static_cast<int64_t>(text.size());
}

// One argument of Emit: an integer ("%i"), a real ("%f", "%.3f") or a text ("%s").
struct Arg {
    enum Kind { kInt, kReal, kText } kind;
    int64_t i = 0;
    double d = 0.0;
    std::string_view s;
};
Arg MakeArg(int32_t v) { return Arg{Arg::kInt, v, 0.0, {}}; }
Arg MakeArg(int64_t v) { return Arg{Arg::kInt, v, 0.0, {}}; }
Arg MakeArg(double v) { return Arg{Arg::kReal, 0, v, {}}; }
Arg MakeArg(const char* v) { return Arg{Arg::kText, 0, 0.0, v}; }
Arg MakeArg(const std::string& v) { return Arg{Arg::kText, 0, 0.0, v}; }

void AppendInt(std::string& out, int64_t v) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// The digits printf gives for "%.<decimals>f" with a point as separator. A value that is not
// finite would make the file unreadable and is written as zero.
void AppendReal(std::string& out, double v, int decimals) {
    if (!std::isfinite(v))
        v = 0.0;
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    out.append(buf, r.ptr);
}

// A small printf over the four conversions the file uses, locale-free.
void EmitArgs(const char* format, const Arg* args, size_t count) {
    std::string out;
    size_t next = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') {
            out.push_back(*p);
            continue;
        }
        ++p;
        if (*p == '%') {
            out.push_back('%');
            continue;
        }
        const Arg& a = next < count ? args[next] : args[0];
        ++next;
        if (*p == 'i') {
            AppendInt(out, a.kind == Arg::kInt ? a.i : static_cast<int64_t>(a.d));
        } else if (*p == 'f') {
            AppendReal(out, a.kind == Arg::kReal ? a.d : static_cast<double>(a.i), 6);
        } else if (p[0] == '.' && p[1] == '3' && p[2] == 'f') {
            AppendReal(out, a.kind == Arg::kReal ? a.d : static_cast<double>(a.i), 3);
            p += 2;
        } else if (*p == 's') {
            out.append(a.s);
        }
    }
    Put(out);
}

template <class... T>
void Emit(const char* format, const T&... args) {
    const std::array<Arg, sizeof...(T)> list{MakeArg(args)...};
    EmitArgs(format, list.data(), list.size());
}

// The object being written is complete: its end goes into the table.
void EndObject() {
    WriterState& w = W();
    if (w.ends.size() <= static_cast<size_t>(w.counter))
        w.ends.resize(static_cast<size_t>(w.counter) + 1);
    w.ends[static_cast<size_t>(w.counter)] = w.bytes;
    ++w.counter;
}

// A text inside "( )" of a file specification or a name tree: backslashes and parentheses
// escaped, so that no file name can end the string early.
std::string LiteralText(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '(' || c == ')' || c == '\\')
            out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

// zlib with the default level from the source into the output; false on a read, compression
// or write error.
bool DeflateFile(std::FILE* source) {
    z_stream z{};
    if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK)
        return false;
    std::vector<unsigned char> in(kChunk), out(kChunk);
    int flush = Z_NO_FLUSH;
    do {
        z.avail_in = static_cast<uInt>(std::fread(in.data(), 1, kChunk, source));
        if (std::ferror(source)) {
            deflateEnd(&z);
            return false;
        }
        flush = std::feof(source) ? Z_FINISH : Z_NO_FLUSH;
        z.next_in = in.data();
        do {
            z.avail_out = kChunk;
            z.next_out = out.data();
            if (deflate(&z, flush) == Z_STREAM_ERROR) {
                deflateEnd(&z);
                return false;
            }
            const size_t have = kChunk - z.avail_out;
            Put(std::string_view(reinterpret_cast<const char*>(out.data()), have));
            if (W().writeFailed) {
                deflateEnd(&z);
                return false;
            }
        } while (z.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&z);
    return true;
}

// Where the file stood before an object group, to cut a failed one away again.
struct Mark {
    int64_t bytes;
    int32_t counter;
    size_t ends;
};

Mark MarkHere() {
    const WriterState& w = W();
    return Mark{w.bytes, w.counter, w.ends.size()};
}

void CutBackTo(const Mark& m) {
    WriterState& w = W();
    if (!w.out)
        return;
    if (std::fflush(w.out) != 0)
        w.writeFailed = true;
    if (::ftruncate(::fileno(w.out), static_cast<off_t>(m.bytes)) != 0 ||
        std::fseek(w.out, static_cast<long>(m.bytes), SEEK_SET) != 0)
        w.writeFailed = true;
    w.bytes = m.bytes;
    w.counter = m.counter;
    w.ends.resize(m.ends);
}

bool ReadWholeFile(std::FILE* f, std::string& data) {
    char buf[kChunk];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        data.append(buf, n);
    return !std::ferror(f);
}

// The encoding of a font the file names without carrying it: Mac Roman by name, or the
// Cyrillic or German difference list.
std::string NamedEncoding(int32_t choice) {
    if (choice == 1) {
        std::string text =
            "<</Type/Encoding\n/Differences[\n168/afii10023\n184/afii10071\n192/afii10017\n";
        auto add = [&text](int from, int to) {
            for (int i = from; i <= to; ++i)
                text += "/afii" + std::to_string(i) + "\n";
        };
        add(10018, 10022);
        add(10024, 10049);
        add(10065, 10070);
        add(10072, 10097);
        return text + "]>>";
    }
    if (choice == 2)
        return "<</Type/Encoding\n/Differences[196/Adieresis\n228/adieresis\n201/Eacute\n"
               "233/eacute\n214/Odieresis\n246/odieresis\n220/Udieresis\n252/udieresis\n"
               "223/germandbls\n171/guillemotleft\n187/guillemotright\n132/quotedblbase\n"
               "147/quotedblleft\n148/quotedblright\n176/degree\n128/Euro\n177/plusminus\n"
               "216/oslash\n]>>";
    return "/MacRomanEncoding";
}

// A font named by its base font only, for a machine without the faces to take the glyphs
// from: the reader substitutes one of its own.
int32_t WriteNamedFont(const PdfFontResource& r) {
    WriterState& w = W();
    const int32_t descriptor = w.counter;
    Emit("%i 0 obj\n", descriptor);
    Put("<< /Type/FontDescriptor\n");
    Emit("/Flags %i\n", 32);
    Put("/FontBBox [0 0 1000 900]\n");
    Put("/ItalicAngle 0\n");
    Emit("/FontName/%s\n", r.baseFont);
    Put(">> endobj\n");
    EndObject();
    const int32_t font = w.counter;
    Emit("%i 0 obj\n", font);
    Put("<< /Type/Font\n");
    Put("/Subtype /TrueType\n");
    Emit("/BaseFont/%s\n", r.baseFont);
    Put("/FirstChar 31\n");
    Put("/LastChar 255\n");
    Put("/FontDescriptor ");
    Emit("%i 0 R\n", descriptor);
    std::string widths = "/Widths [";
    const int16_t* list = PdfWidths(r.widths);
    for (int i = 0; i < kPdfWidthCount; ++i) {
        if (i > 0)
            widths.push_back(' ');
        AppendInt(widths, list[i]);
    }
    widths += "]\n";
    Put(widths);
    Put("/Encoding " + NamedEncoding(w.encoding) + "\n");
    Put(">>\n");
    Put("endobj\n");
    EndObject();
    return font;
}

// The glyph name of a code in an embedded font: "uniXXXX" after its character, so that
// readers can copy the text, else "g" and the code.
std::string GlyphName(uint32_t unicode, int code) {
    char buf[16];
    if (unicode != 0)
        std::snprintf(buf, sizeof buf, "uni%04X", static_cast<unsigned>(unicode));
    else
        std::snprintf(buf, sizeof buf, "g%d", code);
    return buf;
}

// An embedded font: a Type 3 font whose glyph procedures draw the outlines of the codes the
// texts use, taken from the face the resource's widths were measured from. The font number
// is 0 when the face cannot be read (nothing written).
int32_t WriteEmbeddedFont(int32_t k, const std::bitset<256>& codes) {
    WriterState& w = W();
    const PdfFontResource& r = PdfFonts_Resource(k);
    const std::string face = PdfGlyphs_FaceFile(PdfWidthSource(r.widths));
    if (face.empty())
        return 0;
    const int16_t* list = PdfWidths(r.widths);
    struct Glyph {
        int code;
        std::string name;
        PdfGlyphProcedure proc;
    };
    std::vector<Glyph> glyphs;
    bool anyFound = false;
    for (int c = 0; c < 256; ++c) {
        if (!codes.test(static_cast<size_t>(c)))
            continue;
        const int32_t width = c >= 31 ? list[c - 31] : 0;
        const uint32_t unicode = PdfGlyphs_Unicode(w.encoding, static_cast<uint8_t>(c));
        Glyph g{c, GlyphName(unicode, c), PdfGlyphs_Procedure(face, unicode, width)};
        if (g.proc.found) {
            anyFound = true;
        } else {
            // A code the face has no glyph for advances by its width and draws nothing.
            std::string empty;
            AppendInt(empty, width);
            g.proc.content = empty + " 0 0 0 0 0 d1\n";
        }
        glyphs.push_back(std::move(g));
    }
    if (!anyFound)
        return 0;
    double box[4] = {0.0, 0.0, 0.0, 0.0};
    std::string procs = "/CharProcs <<\n";
    for (const Glyph& g : glyphs) {
        for (int i = 0; i < 2; ++i) {
            box[i] = std::min(box[i], g.proc.box[i]);
            box[i + 2] = std::max(box[i + 2], g.proc.box[i + 2]);
        }
        const int32_t object = w.counter;
        Emit("%i 0 obj\n", object);
        Emit("<< /Length %i >>\nstream\n", static_cast<int64_t>(g.proc.content.size()));
        Put(g.proc.content);
        Put("endstream\nendobj\n");
        EndObject();
        procs += "/" + g.name + " ";
        AppendInt(procs, object);
        procs += " 0 R\n";
    }
    procs += ">>\n";
    const int32_t font = w.counter;
    Emit("%i 0 obj\n", font);
    Put("<< /Type/Font\n/Subtype /Type3\n");
    Emit("/Name /F%i\n", k);
    Emit("/FontBBox [%i %i %i %i]\n", static_cast<int64_t>(box[0]),
         static_cast<int64_t>(box[1]), static_cast<int64_t>(box[2]),
         static_cast<int64_t>(box[3]));
    Put("/FontMatrix [0.001 0 0 0.001 0 0]\n");
    Put(procs);
    std::string encoding = "/Encoding <</Type/Encoding /Differences [";
    std::string widths = "/Widths [";
    int previous = -2;
    for (const Glyph& g : glyphs) {
        if (g.code != previous + 1) {
            encoding.push_back(' ');
            AppendInt(encoding, g.code);
        }
        encoding += " /" + g.name;
        previous = g.code;
    }
    encoding += "]>>\n";
    Put(encoding);
    const int first = glyphs.front().code, last = glyphs.back().code;
    Emit("/FirstChar %i\n/LastChar %i\n", first, last);
    for (int c = first; c <= last; ++c) {
        if (c > first)
            widths.push_back(' ');
        AppendInt(widths, codes.test(static_cast<size_t>(c)) && c >= 31 ? list[c - 31] : 0);
    }
    widths += "]\n";
    Put(widths);
    Put("/Resources << >>\n>>\nendobj\n");
    EndObject();
    return font;
}

// The fonts the texts used, each once, in resource order.
void WriteFonts() {
    WriterState& w = W();
    for (int32_t k = 1; k <= kPdfFontResourceCount; ++k) {
        w.fontObjects[static_cast<size_t>(k)] = 0;
        const std::bitset<256>& codes = w.codes[static_cast<size_t>(k)];
        if (codes.none())
            continue;
        int32_t font = WriteEmbeddedFont(k, codes);
        if (font == 0)
            font = WriteNamedFont(PdfFonts_Resource(k));
        w.fontObjects[static_cast<size_t>(k)] = font;
    }
}

// The codes of a text string as written between the parentheses: a backslash takes the next
// byte as it stands.
void NoteCodes(const std::string& text) {
    WriterState& w = W();
    const size_t k = static_cast<size_t>(w.fontResource);
    if (k < 1 || k > static_cast<size_t>(kPdfFontResourceCount))
        return;
    bool used = false;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\' && i + 1 < text.size())
            c = static_cast<unsigned char>(text[++i]);
        w.codes[k].set(c);
        used = true;
    }
    if (used && static_cast<size_t>(w.currentPage) < w.pages.size())
        w.pages[static_cast<size_t>(w.currentPage)].fonts.set(k);
}

}  // namespace

void PdfWriter_Reset() { W() = WriterState{}; }

int32_t PdfWriter_Begin(const std::string& path) {
    // A file a client abandoned half written is closed before the next one starts.
    if (W().out)
        std::fclose(W().out);
    PdfWriter_Reset();
    std::FILE* f = std::fopen(path.c_str(), "w+b");
    if (!f)
        return -1;
    WriterState& w = W();
    w.out = f;
    Put("%PDF-1.4\n");
    w.ends.assign(1, w.bytes);
    w.counter = 1;
    return 1;
}

int32_t PdfWriter_EmbeddedFile(const std::string& path, const std::string& name,
                               const std::string& fileName, const std::string& modDate) {
    WriterState& w = W();
    if (!w.out)
        return -1;
    std::FILE* source = std::fopen(path.c_str(), "rb");
    if (!source)
        return -1;
    const Mark mark = MarkHere();
    const int32_t n = w.counter;
    Emit("%i 0 obj\n<<\n", n);
    // A leaf of the name tree: its limits are its one key.
    Emit("/Limits[(%s)(%s)]\n", LiteralText(name), LiteralText(name));
    Emit("/Names[(%s) %i 0 R]>>\n", LiteralText(name), n + 1);
    Put("endobj\n");
    EndObject();
    Emit("%i 0 obj\n<<\n", n + 1);
    Emit("/F(%s)\n", LiteralText(fileName));
    Emit("/EF<</F %i 0 R>>\n", n + 2);
    Put("/Type/Filespec\n>>\n");
    Put("endobj\n");
    EndObject();
    Emit("%i 0 obj\n", n + 2);
    Emit("<</Length %i 0 R\n", n + 3);
    Put("/Filter/FlateDecode\n");
    Emit("/Params<</Size %i 0 R\n", n + 3);
    Emit("/ModDate (D:%s)>>\n", modDate);
    Put("/Type/EmbeddedFile>>\n");
    Put("stream\n");
    w.streamStart = w.bytes;
    const bool deflated = !w.writeFailed && DeflateFile(source);
    std::fclose(source);
    if (!deflated) {
        CutBackTo(mark);
        return -2;
    }
    w.streamEnd = w.bytes;
    Put("\nendstream\n");
    Put("endobj\n");
    EndObject();
    Emit("%i 0 obj\n", n + 3);
    Emit("%i\n", w.streamEnd - w.streamStart);
    Put("endobj\n");
    EndObject();
    w.attachmentNodes.push_back(n);
    return 0;
}

int32_t PdfWriter_WriteImage(const std::string& path, int32_t width, int32_t height) {
    WriterState& w = W();
    if (!w.out)
        return -1;
    std::FILE* source = std::fopen(path.c_str(), "rb");
    if (!source)
        return -1;
    std::string data;
    const bool read = ReadWholeFile(source, data);
    std::fclose(source);
    if (!read)
        return -1;
    ++w.images;
    const int32_t n = w.counter;
    Emit("%i 0 obj\n", n);
    Put("<</Type/XObject\n");
    Put("/Subtype/Image\n");
    Emit("/Width %i\n", width);
    Emit("/Height %i\n", height);
    Put("/ColorSpace/DeviceRGB\n");
    Put("/BitsPerComponent 8\n");
    Emit("/Length %i 0 R\n", n + 1);
    Put("/Filter/DCTDecode\n");
    Put(">>\nstream\n");
    w.streamStart = w.bytes;
    Put(data);
    w.streamEnd = w.bytes;
    Put("\nendstream\n");
    Put("endobj\n");
    EndObject();
    Emit("%i 0 obj\n", n + 1);
    Emit("%i\n", w.streamEnd - w.streamStart);
    Put("endobj\n");
    EndObject();
    return n;
}

void PdfWriter_BeginStream(double pageWidth, double pageHeight) {
    WriterState& w = W();
    if (w.pages.size() <= static_cast<size_t>(w.currentPage))
        w.pages.resize(static_cast<size_t>(w.currentPage) + 1);
    PageRecord& page = w.pages[static_cast<size_t>(w.currentPage)];
    page.width = pageWidth;
    page.height = pageHeight;
    page.images.clear();
    page.fonts.reset();
    page.content = w.counter;
    Emit("%i 0 obj\n", w.counter);
    Emit("<< /Length %i 0 R>>\n", w.counter + 1);
    Put("stream\n");
    w.streamStart = w.bytes;
}

void PdfWriter_EndStream() {
    WriterState& w = W();
    ++w.currentPage;
    w.streamEnd = w.bytes;
    Put("endstream\nendobj\n");
    EndObject();
    Emit("%i 0 obj\n", w.counter);
    Emit("%i\n", w.streamEnd - w.streamStart);
    Put("endobj\n");
    EndObject();
}

int32_t PdfWriter_WriteCatalog() {
    WriterState& w = W();
    if (!w.out)
        return -1;
    WriteFonts();
    const int32_t n = w.counter;
    const int32_t pageCount = w.currentPage;

    Emit("%i 0 obj\n", n);
    Emit("<< /Type/Catalog\n/Outlines %i 0 R\n", n + 1);
    Emit("/Pages %i 0 R\n/PageLayout/SinglePage\n", n + 2);
    if (!w.attachmentNodes.empty()) {
        Put("/PageMode/UseAttachments\n/Names <</EmbeddedFiles <</Kids[\n");
        for (int32_t node : w.attachmentNodes)
            Emit("%i 0 R\n", node);
        Put("]>>>>\n");
    }
    Put(">>\nendobj\n");
    EndObject();

    Emit("%i 0 obj\n", n + 1);
    Put("<< /Type/Outlines\n/Count 0\n>>\nendobj\n");
    EndObject();

    Emit("%i 0 obj\n<< /Type/Pages\n/Kids [\n", n + 2);
    for (int32_t p = 0; p < pageCount; ++p)
        Emit("%i 0 R\n", n + 3 + p);
    Emit("]\n/Count %i\n>>\nendobj\n", pageCount);
    EndObject();

    for (int32_t p = 0; p < pageCount; ++p) {
        const PageRecord& page = w.pages[static_cast<size_t>(p)];
        Emit("%i 0 obj\n", n + 3 + p);
        Put("<</Type/Page\n");
        Emit("/Parent %i 0 R\n", n + 2);
        Put("/Resources <</ProcSet [/PDF]\n");
        if (page.fonts.any()) {
            Put("/Font << ");
            for (int32_t k = 1; k <= kPdfFontResourceCount; ++k)
                if (page.fonts.test(static_cast<size_t>(k)))
                    Emit("/F%i %i 0 R\n", k, w.fontObjects[static_cast<size_t>(k)]);
            Put(">>\n");
        }
        if (!page.images.empty()) {
            Put("/XObject <<\n");
            for (int32_t image : page.images)
                Emit("/Im%i %i 0 R\n", image, image);
            Put(">>\n");
        }
        Put(">>\n");
        Emit("/MediaBox [0 0 %f %f]\n", page.width, page.height);
        Emit("/Contents %i 0 R\n", page.content);
        Put(">>\nendobj\n");
        EndObject();
    }

    const int64_t xref = w.bytes;
    Emit("xref\n0 %i\n0000000000 65535 f\n", w.counter);
    std::string table;
    for (int32_t k = 1; k < w.counter; ++k) {
        std::string digits;
        AppendInt(digits, w.ends[static_cast<size_t>(k - 1)]);
        if (digits.size() < 10)
            table.append(10 - digits.size(), '0');
        table += digits;
        table += " 00000 n\n";
    }
    Put(table);
    Put("trailer\n");
    Emit("<< /Size %i\n", w.counter);
    Emit("/Root %i 0 R\n", n);
    Put(">>\nstartxref\n");
    Emit("%i\n", xref);
    Put("%%EOF");

    bool failed = w.writeFailed;
    if (std::fflush(w.out) != 0)
        failed = true;
    if (std::fclose(w.out) != 0)
        failed = true;
    w.out = nullptr;
    return failed ? -1 : 0;
}

void PdfWriter_SetFont(int32_t fontNumber, double size) {
    std::string name = "F";
    W().fontResource = PdfFonts_ResourceOfFontNumber(fontNumber);
    name += std::to_string(W().fontResource);
    W().fontName = name;
    W().fontSize = size;
}

void PdfWriter_SetEncoding(int32_t choice) { W().encoding = choice; }

const char* PdfWriter_FontFamilyName(int32_t index) { return PdfFonts_Family(index).name; }

void PdfWriter_MoveTo(double x, double y) { Emit("%f %f m\n", x, y); }
void PdfWriter_LineTo(double x, double y) { Emit("%f %f l\n", x, y); }
void PdfWriter_CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    Emit("%f %f %f %f %f %f c\n", x1, y1, x2, y2, x3, y3);
}
void PdfWriter_Rect(double x, double y, double width, double height) {
    Emit("%f %f %f %f re\n", x, y, width, height);
}
void PdfWriter_Stroke() { Put("S\n"); }
void PdfWriter_FillStroke() { Put("B\n"); }
void PdfWriter_SaveState() { Put("q\n"); }
void PdfWriter_RestoreState() { Put("Q\n"); }
void PdfWriter_SetColors(double r, double g, double b) {
    Emit("%f %f %f RG\n", r, g, b);
    Emit("%f %f %f rg\n", r, g, b);
}
void PdfWriter_SetFillColor(double r, double g, double b) { Emit("%f %f %f rg\n", r, g, b); }
void PdfWriter_SetLineWidth(double width) { Emit("%f w\n", width); }
void PdfWriter_SetDash(int32_t on, int32_t off) { Emit("[%i %i] 0 d\n", on, off); }
void PdfWriter_SetSolid() { Put("[] 0 d\n"); }
void PdfWriter_Translate(int32_t x, int32_t y) { Emit("1 0 0 1 %i %i cm\n", x, y); }
void PdfWriter_Transform(double a, double b) { Emit("%f %f %f %f 0 0 cm\n", a, b, -b, a); }

void PdfWriter_Text(const std::string& text, double x, double y) {
    WriterState& w = W();
    Put("BT\n");
    Emit("/%s %f Tf\n", w.fontName, w.fontSize);
    Emit("%.3f %.3f Td\n", x, y);
    Emit("(%s) Tj\n", text);
    Put("ET\n");
    NoteCodes(text);
}

void PdfWriter_DrawImage(int32_t image, int32_t width, int32_t height, int32_t x, int32_t y) {
    WriterState& w = W();
    Put("q\n");
    Emit("%i 0 0 %i %i %i cm\n", width, height, x, y);
    Emit("/Im%i Do\n", image);
    Put("Q\n");
    if (static_cast<size_t>(w.currentPage) < w.pages.size())
        w.pages[static_cast<size_t>(w.currentPage)].images.push_back(image);
}

PdfWriterStatus PdfWriter_Status() {
    const WriterState& w = W();
    PdfWriterStatus s;
    s.nextObject = w.counter;
    s.bytes = w.bytes;
    s.pagesDone = w.currentPage;
    s.attachments = static_cast<int32_t>(w.attachmentNodes.size());
    s.images = w.images;
    s.fontName = w.fontName;
    s.fontSize = w.fontSize;
    s.encoding = w.encoding;
    s.writeFailed = w.writeFailed;
    return s;
}

void PdfWriter_Abandon() {
    if (W().out)
        std::fclose(W().out);
    PdfWriter_Reset();
}
