// The text converters' shared parts: the drawing's text codes, the filling of a program text
// from a single-line drawing text, and the texts of block attributes.
#pragma once

#include <cstdint>
#include <string>

class EntData;
class qenList;

namespace drawing {
class Text;
class Attribute;
}  // namespace drawing

// Degrees of one radian, as the converters turn the drawing's angles.
inline constexpr double kDwgRadiansToDegrees = 57.29577951308232;

// The program's 8-bit text of a database text (UTF-8): code page 1251 under the Russian
// interface, else 1252; a character the code page lacks becomes '?'.
std::string DwgImport_ProgramText(const std::string& utf8);

// Removes one leading multi-line-text code: a backslash and one of A C H Q W T F f S, through
// the text's first ";" (only when there is one). Other codes (\L, \P ...) stay.
void DwgImport_StripMTextPrefix(std::string& text);

// Rewrites the text's codes in place and answers the style flags (4 when it met an underline
// code, else 0): "%%%" a percent sign, "%%d" the degree sign (176), "%%p" plus-minus (177),
// "%%c" the diameter sign (216), "%%nnn" the character nnn (modulo 256; only when all three
// characters are there), "%%u" removed (underline); one leading "{" and then one trailing "}"
// removed; then "\C" and "\L" removed, "\U" removed (underline), "\F", "\f" and "\H" removed
// through their ";". A code with fewer than three characters from its start to the end of the
// text stays as it is.
uint8_t DwgImport_ParseTextCodes(std::string& text);

// The characters of a multi-line text's contents as the program's text shows them, and the
// style flags (bold, italic, underline) of its codes: "\P" (and the column break "\N") stays
// the program's line break, "\~" is a blank, "\\", "\{" and "\}" the character itself,
// braces group and go, a stack "\Sa^b;", "\Sa/b;" or "\Sa#b;" is "a/b" ("a" alone without b),
// "\L", "\O" and "\K" switches go (underline sets its flag), the codes with a value (\A \C
// \c \H \Q \T \W \p) go through their ";", and the first font switch "\fName|b1|i0...;"
// names the font (into *font; bold and italic set their flags); "%%" codes as in a single-line
// text.
uint8_t DwgImport_ParseMTextCodes(std::string& text, std::string* font);

// Fills a new program text from a single-line drawing text or attribute: characters with their
// codes, style flags, height, angle (subtype 2), pen and line type; regenerated.
void DwgImport_FillText(const drawing::Text& source, qenList* created, EntData* text);

// The text of one block attribute, appended to the created-object list (an invisible attribute
// makes none).
void DwgImport_ConvertAttribute(qenList* created, const drawing::Attribute& attribute);
