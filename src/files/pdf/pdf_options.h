// What a PDF export is told to write: the files to embed, the pages with the layers each one
// draws, the paper of each page and the unit of the paper's lengths, read through the options
// interface the PDF filter implements.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Units of the page formats' lengths.
constexpr int32_t kPdfUnitPoints = 0;
constexpr int32_t kPdfUnitInches = 1;
constexpr int32_t kPdfUnitMillimetres = 2;

// The factor that takes a length in unit `from` to unit `to` (points, inches, millimetres);
// 1 when either code is another one.
double PdfUnitFactor(int32_t from, int32_t to);

// Writes the model in a chosen format into a file, for an attachment made by an export (the
// Import/Export dialog in its attach-file use implements it). Shared between the lists that
// name it, so that it is deleted once, when the last of them lets it go.
class PdfAttachmentExporter {
public:
    virtual ~PdfAttachmentExporter() = default;
    // Writes the model into the file at path; true when written.
    virtual bool ExportTo(const std::string& path) = 0;
};

// One file to embed: without an exporter the full path of a file on disk, with one the bare
// name of the file the exporter produces.
struct PdfAttachment {
    std::string name;
    std::shared_ptr<PdfAttachmentExporter> exporter;
};

// The layers a page draws, ascending.
using PdfPageLayers = std::set<uint16_t>;

// The paper of one page; lengths in the options' unit.
struct PdfPageFormat {
    double width = 800.0;
    double height = 600.0;
    double topMargin = 0.0;
    double bottomMargin = 0.0;
    double leftMargin = 0.0;
    double rightMargin = 0.0;
    uint8_t standardSize = 0;    // the size came from a named paper size
    uint8_t fitToDrawing = 1;    // the page takes the drawing's size
    int32_t standardSizeIndex = 0;  // the named size chosen last (the options dialog's)
};

// What the export reads of the PDF filter.
class PdfExportOptions {
public:
    virtual ~PdfExportOptions() = default;
    // Embed the document itself.
    virtual bool GetAttachSource() const = 0;
    // Open the finished file with the system's viewer.
    virtual bool GetOpenResult() const = 0;
    virtual const std::vector<PdfAttachment>& GetAttachments() const = 0;
    // One entry per page, in page order; empty: one page of the shown layers.
    virtual const std::vector<PdfPageLayers>& GetPageLayers() const = 0;
    // One entry per page, or empty: every page the drawing's size.
    virtual const std::vector<PdfPageFormat>& GetPageFormats() const = 0;
    virtual int32_t GetUnit() const = 0;
    // Only the selected objects are written.
    virtual bool SelectionOnly() const = 0;

    // The older names of the same accessors.
    bool GetSecondOption() const { return GetOpenResult(); }
    const std::vector<PdfPageLayers>& GetPageLayerSets() const { return GetPageLayers(); }
    const std::vector<PdfPageFormat>& GetPageSizes() const { return GetPageFormats(); }
    int32_t GetUnitType() const { return GetUnit(); }
};
