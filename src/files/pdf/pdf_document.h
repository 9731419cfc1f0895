// The PDF document: the object through which an export writes one PDF file. It opens the file,
// embeds attachments, writes the JPEG image objects, maps model points to page points, opens
// and closes pages, and finishes the file, and it enforces the order in which the object
// writer must be driven by throwing PdfOrderError with the operation's fixed message.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

#include "math/pt3d.h"

class EntData;
class FileSpec;
class qenList;

// A call out of order; what() is the fixed message the export logs.
class PdfOrderError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The call-order messages, exactly as the export logs them.
inline constexpr char kPdfBeginTwice[] =
    "Exception: BeginDocument cannot be called twise. First you need to call the "
    "EndDocument() function";
inline constexpr char kPdfAttachOrder[] =
    "Exception: AttachFile() must be called after BeginDocument() and before LoadImage() or "
    "BeginPage()";
inline constexpr char kPdfImageOrder[] =
    "Exception: LoadImage() must be called after BeginDocument() and before BeginPage()";
inline constexpr char kPdfBeginPageOrder[] =
    "Exception: BeginPage() must be called after BeginDocument() and before EndPage()";
inline constexpr char kPdfDrawOrder[] =
    "Exception: DrawEntity() must be called after BeginPage() and before EndPage()";
inline constexpr char kPdfEndPageOrder[] = "Exception: EndPage() must be called after BeginPage()";
inline constexpr char kPdfEndDocumentOpenPage[] =
    "Exception: EndDocument() must be called after BeginDocument() and at least one of "
    "BeginPage() EndPage() ";
inline constexpr char kPdfEndDocumentNoPage[] =
    "Exception: EndDocument() must be called after at least one pair of BeginPage() and "
    "EndPage()";

// The modification date every attachment carries.
inline constexpr char kPdfAttachmentDate[] = "20071212121212";

// An image object written for a model object (a picture or a drawing view).
struct PdfImageRecord {
    const EntData* key = nullptr;
    int32_t object = -1;  // as the writer returned it: -1 when the image could not be written
    int32_t width = 0;    // pixels
    int32_t height = 0;
};

class PdfDocument {
public:
    PdfDocument() = default;
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // Creates the file of the spec (folder then name): true when it was created; else the
    // message box "Cannot open file for reading" / "Error creating PDF file".
    bool BeginDocument(const FileSpec& spec);
    // Embeds a file under a name in the attachment list; an empty file name is taken from the
    // path (after its last backslash, else slash, else colon). False, with the message box
    // "Can't load file: '<path>'", when it could not be embedded; the document stays usable.
    bool AttachFile(const std::string& path, const std::string& name,
                    const std::string& fileName);
    // The shift that brings the lower left corner of the document's projected extents to the
    // page origin.
    void SetPageOrigin();
    // The shift that brings the model point (x, y) (in inches) to the page origin.
    void SetPageOrigin(double x, double y);
    // Writes a JPEG file as an image object for the key and keeps its record (the first
    // record of a key stays): the object number, -1 when the file could not be read.
    int32_t LoadImage(const std::string& path, int32_t width, int32_t height,
                      const EntData* key);
    // Writes the image of every picture of a page's object list (other objects are passed
    // over), each through a private temporary JPEG file, keyed by the picture; a drawing view in
    // a rendered mode writes its print image keyed by the view. A picture whose image cannot be
    // written gets no record, so it is not placed.
    void LoadImages(const qenList& entities);
    // The same for JPEG bytes held in memory: they pass through a private temporary file,
    // which is deleted again on every path.
    int32_t LoadImageBytes(const std::string& jpeg, int32_t width, int32_t height,
                           const EntData* key);
    // Opens a page (size, scale and drawing offset for ModelToPage, margins in points; the
    // content is shifted by the left and bottom margins in whole points).
    void BeginPage(double width, double height, double scale, double offsetX, double offsetY,
                   double topMargin, double bottomMargin, double leftMargin,
                   double rightMargin);
    // Draws one model object on the open page (files/pdf/pdf_draw.h); a null object draws
    // nothing.
    void DrawEntity(EntData* entity);
    void EndPage();
    // Writes the tail of the file and closes it: 0 on success.
    int32_t EndDocument();
    // A model point (inches) taken through the document window's view to page points.
    void ModelToPage(Pt3D& point) const;

    // The record of a key, or null.
    const PdfImageRecord* FindImage(const EntData* key) const;
    double Scale() const { return scale_; }
    double OffsetX() const { return offsetX_; }
    double OffsetY() const { return offsetY_; }
    float OriginX() const { return originX_; }
    float OriginY() const { return originY_; }

private:
    void AddImage(const EntData* key, int32_t object, int32_t width, int32_t height);

    bool attachAllowed_ = false;
    bool imagesAllowed_ = false;
    bool noPageOpen_ = true;
    bool pageAllowed_ = false;
    bool pageOpen_ = false;
    float originX_ = 0.0f;
    float originY_ = 0.0f;
    std::map<const EntData*, PdfImageRecord> images_;
    double scale_ = 1.0;
    double offsetX_ = 0.0;
    double offsetY_ = 0.0;
};

// The file name an attachment is listed under when none is given: the part of the path after
// its last backslash, else its last slash, else its last colon, else the whole path.
std::string PdfDocument_AttachmentFileName(const std::string& path);
