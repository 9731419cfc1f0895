// The groups of a DXF file, one at a time, from either of its two forms: the text form (a group
// code on one line, its value on the next, lines ended by LF or CR LF and of any length) and the
// binary form (the 22-byte sentinel, then codes of one byte with 255 escaping to two bytes in
// drawings before R13, or of two bytes from R13 on, each followed by its value typed by the
// code's range). The readers of the sections see only the groups, never the form.
//
// Numbers of the text form are read by std::from_chars, whatever the process locale, with the
// blanks around them trimmed; texts keep every blank but the line end. Texts (and handles, which
// both forms hold as hexadecimal text) are handed over as the bytes of the file, which the reader
// decodes by the drawing's code page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/drawing/drawing_types.h"

namespace drawing::dxf {

// The 22 bytes that open a binary DXF file.
inline constexpr std::string_view kBinarySentinel{"AutoCAD Binary DXF\r\n\x1a\0", 22};

// How a group's value is held.
enum class ValueForm : uint8_t {
    Text,     // text: texts, handles (hexadecimal), the text form's binary chunks (hexadecimal)
    Bytes,    // raw bytes: the binary form's binary chunks
    Real,
    Integer,  // every integer kind and the flags of 290-299
};

struct Token {
    int code = 0;
    ValueForm form = ValueForm::Text;
    std::string_view text;  // Text and Bytes: a view of the file's bytes
    double real = 0.0;
    int64_t integer = 0;
    size_t where = 0;       // the text form's line of the group code (from 1), or the binary
                            // form's byte offset of the group
};

class TokenStream {
public:
    // The bytes stay owned by the caller and must outlive the stream. A file that starts like
    // the binary sentinel but does not carry all of it raises Error DamagedFile.
    explicit TokenStream(std::string_view data);

    bool isBinary() const { return binary_; }
    // The next group; false at the end of the data (the end of the file between groups). A
    // group cut short, a code that is no number, a value that does not parse for its code
    // raise Error (DamagedFile or EndOfFile) with a description naming the line or offset.
    bool next(Token& token);
    // Where the stream stands ("line 12", "byte offset 345"), for descriptions.
    std::string where(size_t at) const;
    std::string where() const { return where(position()); }
    // Starts again from the first group.
    void rewind();

private:
    size_t position() const { return binary_ ? pos_ : line_; }
    bool nextText(Token& token);
    bool nextBinary(Token& token);
    // The next line without its end (CR LF or LF); false at the end of the data.
    bool readLine(std::string_view& line);
    [[noreturn]] void fail(ErrorCode code, size_t at, const std::string& what) const;

    std::string_view data_;
    bool binary_ = false;
    bool wideCodes_ = true;  // binary: two-byte group codes
    size_t start_ = 0;       // the first group's offset
    size_t pos_ = 0;
    size_t line_ = 0;        // text: lines read so far
};

// The value of a text-form number: the blanks around it trimmed, no locale. False when it is
// none (or is not finite).
bool parseReal(std::string_view text, double& out);
bool parseInteger(std::string_view text, int64_t& out);
// A hexadecimal handle ("1A2F"); false when it is none. The empty text is handle 0.
bool parseHandle(std::string_view text, Handle& out);

}  // namespace drawing::dxf
