// The PDF object writer: one PDF 1.4 file written in a single forward pass, its objects
// numbered in writing order, page content streams operator by operator, embedded files
// (zlib), JPEG images, the fonts the texts use (with the glyphs they use), the catalog, the
// page tree, the cross-reference table and the trailer. One file at a time (one module-wide
// state); the PDF document drives it in the order attachments, images, pages, end.
#pragma once

#include <cstdint>
#include <string>

// Puts the writer state back to its values before a file (closes nothing).
void PdfWriter_Reset();
// Resets, creates the file and writes the header: 1, or -1 when it cannot be created.
int32_t PdfWriter_Begin(const std::string& path);
// Embeds a file (name-tree node, file specification, compressed stream, its length): 0; -1
// when the file cannot be opened (nothing written); -2 when reading, compressing or writing
// fails, after which the output is cut back to where the attachment began and the counters
// are as before it.
int32_t PdfWriter_EmbeddedFile(const std::string& path, const std::string& name,
                               const std::string& fileName, const std::string& modDate);
// Copies a JPEG file unchanged into an image object: its object number, or -1 when the file
// cannot be opened or read (nothing written).
int32_t PdfWriter_WriteImage(const std::string& path, int32_t width, int32_t height);
// Opens and closes the content stream of the next page (size in points).
void PdfWriter_BeginStream(double pageWidth, double pageHeight);
void PdfWriter_EndStream();
// Writes the fonts the texts used (each a Type 3 font with the glyphs of the codes they used,
// drawn from the face its widths come from; named only, for a machine without that face), the
// catalog, the outlines, the page tree, the pages (each listing the fonts of its own texts),
// the cross-reference table and the trailer, and closes the file: 0 on success; non-zero
// when any write of the file failed or closing it failed.
int32_t PdfWriter_WriteCatalog();
// Font number = 4 x family index + style (0 regular, 1 bold, 2 bold italic, 3 italic).
void PdfWriter_SetFont(int32_t fontNumber, double size);
// 1 Cyrillic, 2 German; anything else names the Mac Roman encoding in every font.
void PdfWriter_SetEncoding(int32_t choice);
// The name of family 0 to 99.
const char* PdfWriter_FontFamilyName(int32_t index);

// Content operators, written into the open content stream.
void PdfWriter_MoveTo(double x, double y);
void PdfWriter_LineTo(double x, double y);
void PdfWriter_CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
void PdfWriter_Rect(double x, double y, double width, double height);
void PdfWriter_Stroke();
void PdfWriter_FillStroke();
void PdfWriter_SaveState();
void PdfWriter_RestoreState();
void PdfWriter_SetColors(double r, double g, double b);
void PdfWriter_SetFillColor(double r, double g, double b);
void PdfWriter_SetLineWidth(double width);
void PdfWriter_SetDash(int32_t on, int32_t off);
void PdfWriter_SetSolid();
void PdfWriter_Translate(int32_t x, int32_t y);
// "a b -b a 0 0 cm": a rotation when a and b are a cosine and a sine.
void PdfWriter_Transform(double a, double b);
// The text is written as given: the caller has escaped its parentheses.
void PdfWriter_Text(const std::string& text, double x, double y);
// Places an image object on the current page and lists it in the page's resources.
void PdfWriter_DrawImage(int32_t image, int32_t width, int32_t height, int32_t x, int32_t y);

// What the writer holds, for its client and the tests.
struct PdfWriterStatus {
    int32_t nextObject = 0;   // the object counter
    int64_t bytes = 0;        // bytes written so far
    int32_t pagesDone = 0;    // finished content streams
    int32_t attachments = 0;  // embedded files written
    int32_t images = 0;       // image objects written
    std::string fontName;     // "F1" ... "F161"
    double fontSize = 0.0;
    int32_t encoding = 0;
    bool writeFailed = false;  // a write of the open file failed
};
PdfWriterStatus PdfWriter_Status();

// Closes a file a client gave up half written (after an error); the writer is reset. Nothing
// when no file is open.
void PdfWriter_Abandon();
