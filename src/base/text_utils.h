// Text and number helpers on 8-bit (Windows-1252) zero-terminated texts: number and angle
// display texts, angle parsing, fractions, line reading, tokens, bounded string operations.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// The degree sign in the program's 8-bit texts.
constexpr char kDegreeSign = '\xB0';
// Size of one token slot of SplitTokens (79 characters and the terminator).
constexpr int kTokenSize = 80;
// Room each FormatFraction output needs at most.
constexpr int kFractionTextSize = 24;
// Most items ParseAngleList reads from one text.
constexpr int kMaxAngleListItems = 20;

// Writes a number for display. buffer null or capacity < 2: an internal 32-character buffer
// (overwritten by the next such call). precision 0: the "DisplayDecimalDigits" preference;
// negative p: the larger of |p| and that preference; 200 and up: general ("%g") mode with
// precision - 200. trimZeros shortens a run of trailing zeros to one zero (1.5000 -> 1.50).
// Honours "CommaAsDecimal". Returns the buffer, or null when the text is empty.
char* FormatNumber(double value, char* buffer, int16_t capacity, int16_t trimZeros,
                   int16_t precision);

// Angle as degrees [minutes [seconds]] text. flags: 0x8000 angle in radians; 2 degrees,
// minutes and seconds; 1 degrees and minutes; 4 drop zero minutes/seconds; else degrees.
char* FormatAngleText(double angle, int flags, char* buffer, int16_t capacity);

// Splits |angle| (degrees) into whole degrees, minutes and seconds (seconds rounded up from
// a hundredth). Out pointers may be null. Returns the whole degrees.
double SplitDegrees(double angle, double* degrees, double* minutes, double* seconds);

// Reads an angle typed as degrees, minutes and seconds ("45d30m", "10 20 30", "-12.5°");
// other texts go to EvalExpression. Out pointers may be null. 1 when the text was read.
int16_t ParseAngleText(const char* text, double* angle, double* degrees, double* minutes,
                       double* seconds);

// Reads one line (CR, LF or CR LF ends it) into buffer; a longer line than capacity - 1
// keeps its first capacity - 1 characters and the rest of the line is skipped.
// 1 when a line was read, 0 at end of file or for a null file or buffer.
int16_t ReadLine(FILE* file, char* buffer, int32_t capacity);

// Splits text at any of the separator characters (and newline) into tokens of at most 79
// characters (longer ones are cut), stored in at most slotCount slots; further tokens are
// dropped. *count receives the number of tokens stored.
void SplitTokens(const char* text, char (*tokens)[kTokenSize], int16_t slotCount,
                 int16_t* count, const char* separators);

// Fraction part of value in 2^code steps for dimension texts: numerator, denominator and
// the stacked fraction text "n^_ ^d". Each output needs capacity characters (at least
// kFractionTextSize to hold every result); outputs that are null are skipped.
void FormatFraction(double value, int16_t code, char* numText, char* denText, char* fracText,
                    int16_t capacity);

// Halves numerator and denominator together while the numerator is even and at least 2.
void ReduceFraction(int16_t* numerator, int16_t* denominator);

// Fixed-notation number "%*.*lf" with trailing zeros removed down to one decimal.
// 0 when the buffer is null, capacity < 1 or precision > width; else 1.
int16_t FormatTrimmedNumber(double value, int16_t width, int16_t precision, char* buffer,
                            int16_t capacity);

// Angles joined with ";" as FormatAngleText writes them with flags 6. Only whole angles are
// written; 0 when not all of them fit (or buffer is null / capacity < 1), else 1.
int16_t FormatAngleList(const double* angles, int16_t count, char* buffer, int16_t capacity);

// Reads up to kMaxAngleListItems angles separated by ";" or "," into angles (room for
// maxAngles). *count receives the number of items taken. 1 when every item was read.
int16_t ParseAngleList(const char* text, double* angles, int16_t maxAngles, int16_t* count);

// Index of the first occurrence of pattern in text, 0xFFFF when absent.
uint16_t STR_FindIndex(const char* text, const char* pattern);

// n > 0: the first n characters agree (stopping where a text ends); n < 0: whole texts
// agree; n == 0 or a null text: 0.
int16_t StrEqualN(const char* a, const char* b, int16_t n);
// As StrEqualN, ignoring case (Windows-1252 letters).
int16_t StrEqualNoCase(const char* a, const char* b, int16_t n);

// Copies source into destination (size bytes) with the first occurrence of pattern replaced.
// 1 when a replacement was made. 0 when none was (destination holds the copy), when source
// and destination overlap (nothing done) or when the result does not fit (destination empty).
int16_t STR_ReplaceFirst(const char* source, char* destination, const char* pattern,
                         const char* replacement, uint32_t size);

// Copies at most size - 1 characters, fills the rest of the size bytes with zeros and
// terminates. 0 for a null text or size 0.
int16_t StrCopyN(char* destination, const char* source, uint32_t size);
// Appends source within size bytes of destination (cut when longer). 0 when nothing fits.
int16_t StrCatN(char* destination, const char* source, uint32_t size);

// Case change: mode 2 lower case, mode 3 capitalised words, else upper case. Destination
// null means in place; it must hold strlen(source) + 1 characters. Null source: null.
char* STR_ChangeCase(const char* source, char* destination, int16_t mode);
char* STR_ChangeCaseInPlace(char* text, int16_t mode);

// Two sentences as one text: the first without its trailing blanks, a full stop when it ends
// in none of . ! ? : ;, one blank and the second without its leading blanks. An empty one gives
// the other alone (trimmed likewise).
std::string STR_JoinSentences(const std::string& first, const std::string& second);

// Removes leading ' ' characters in place; returns text.
char* STR_TrimLeadingBlanks(char* text);
