// Texts of drawings. The database keeps every text in UTF-8. Drawings written before the
// Unicode versions keep theirs in the code page their $DWGCODEPAGE names ("ANSI_1252", "DOS850"
// ...), with the characters outside it written as "\U+XXXX" escapes and double-byte
// characters as "\M+NXXXX" escapes; the codecs decode and encode them here. The program's own
// texts are 8-bit (Windows code page 1252, 1251 for the Russian interface): the converters
// turn database texts into them and back at their boundary, with '?' for a character the code
// page lacks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace drawing {

// Code pages by their Windows numbers.
namespace codepage {
inline constexpr int kUnknown = 0;
inline constexpr int kUtf8 = 65001;
inline constexpr int kWestern = 1252;   // the program's text
inline constexpr int kCyrillic = 1251;  // the program's text under the Russian interface
inline constexpr int kMacRoman = 10000;
}  // namespace codepage

// The code page a $DWGCODEPAGE value names ("ANSI_1252" -> 1252, "DOS437" -> 437,
// "MACINTOSH" -> 10000, "BIG5" -> 950, "UTF8" -> 65001 ...), letter case aside; kUnknown for
// any other name.
int codePageFromName(std::string_view name);
// The $DWGCODEPAGE value of a code page ("ANSI_1252"); "" for one without a name.
std::string codePageName(int codePage);
// Whether texts in the code page can be decoded and encoded on this system.
bool isCodePageSupported(int codePage);

// Bytes of the code page as UTF-8. A byte (or double-byte sequence) without a character, and
// every byte when the code page has no conversion, becomes '?'. UTF-8 input is checked as by
// sanitizeUtf8.
std::string decodeText(std::string_view bytes, int codePage);

// How encodeText writes a character the code page lacks.
enum class Unmappable : uint8_t {
    Question,  // '?'
    Escape,    // "\U+XXXX" (hexadecimal, upper case; four digits, or more above U+FFFF)
};
// UTF-8 as bytes of the code page. Invalid UTF-8 sequences become '?'.
std::string encodeText(std::string_view utf8, int codePage,
                       Unmappable unmappable = Unmappable::Question);

// The converters' boundary: a database text as the program's 8-bit text and back. Code pages
// other than 1252 and 1251 are taken as 1252.
std::string toProgramText(std::string_view utf8, int codePage = codepage::kWestern);
std::string fromProgramText(std::string_view bytes, int codePage = codepage::kWestern);

// Where "\U+" and "\M+" escapes are looked for.
enum class EscapeScan : uint8_t {
    Plain,  // every backslash may start one
    MText,  // multi-line text: "\\" is an escaped backslash and starts none
};
// Replaces "\U+XXXX" (four hexadecimal digits) by that character and "\M+NXXXX" (N 1 to 5:
// Japanese 932, Traditional Chinese 950, Korean 949, Korean Johab 1361, Simplified Chinese
// 936; XXXX the two bytes in hexadecimal) by the character of those bytes, in UTF-8 text. An
// incomplete or invalid escape stays as it is; a code unit that is a lone surrogate becomes
// '?'. Invalid UTF-8 around the escapes becomes '?'.
std::string decodeEscapes(std::string_view utf8, EscapeScan scan = EscapeScan::Plain);

// UTF-8 with every invalid sequence (a stray continuation byte, a lead byte without its
// continuation bytes, an overlong form, a surrogate, a value above U+10FFFF) replaced byte by
// byte by '?'; never reads past the end.
std::string sanitizeUtf8(std::string_view bytes);
// The first count characters of UTF-8 text (never a part of one); the text when shorter.
std::string cutToCharacters(std::string_view utf8, size_t count);
// The number of characters of UTF-8 text (each invalid byte counts as one).
size_t characterCount(std::string_view utf8);

// ASCII letter case aside; other characters compared exactly (record names and keys).
bool equalsNoCase(std::string_view a, std::string_view b);
// The text with the ASCII letters in lower case (the key under which names are found).
std::string foldCase(std::string_view text);

}  // namespace drawing
