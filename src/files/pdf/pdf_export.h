// The PDF export: writes the open document as a PDF file whose pages are layer selections of
// the model as the current view shows it, with the document itself and further files embedded
// as attachments, driven by the options the PDF filter gives.
#pragma once

#include <cstdint>
#include <string>

#include "files/pdf/pdf_options.h"

class EntData;
class FileSpec;
class qenList;
struct WindowPageSetup;

// Writes the PDF: 1 when the document was completed and stands under the target's name, 0
// otherwise (nothing is left under that name then). The layer visibility and the current layer
// the export changes page by page are put back on every path, and the progress it shows is
// taken down. With the open-result option the finished file is handed to the system's viewer.
int16_t PdfExport_Write(const FileSpec& spec, const PdfExportOptions& options);

// An object a page may draw: selected (mode 3) or any, shown, live, no group or drawing-view
// member, and of a kind the PDF draws. Layer visibility does not count.
bool PdfExport_IsExportable(EntData* entity, int16_t mode);
// The exportable objects of each layer of the set, layer by layer in ascending order, each
// layer's in document order, appended to the list.
void PdfExport_CollectPageEntities(const PdfPageLayers& layers, int16_t mode, qenList* out);
// The shown drawing layers of the document.
PdfPageLayers PdfExport_CollectVisibleLayers();
// Exactly the set's layers become shown, its lowest layer current; nothing for an empty set.
void PdfExport_ApplyLayerSet(const PdfPageLayers& layers);
// The widest stroke the listed objects are drawn with, in points (the page width of their
// line styles' weights); 0 for an empty list.
double PdfExport_MaxLineWidth(const qenList& entities);

// The page of a drawing W x H points on a format (null: the drawing's size, no margins) in a
// unit. A page that fits the drawing is grown by the widest line; a page of a given size (a
// named paper size) is exactly that size.
struct PdfPageGeometry {
    double width = 0.0, height = 0.0, scale = 1.0, offsetX = 0.0, offsetY = 0.0;
    double top = 0.0, bottom = 0.0, left = 0.0, right = 0.0;
};
PdfPageGeometry PdfExport_PageGeometry(double drawingWidth, double drawingHeight,
                                       const PdfPageFormat* format, int32_t unit,
                                       double lineWidth);
// A page that fits the drawing, of a document whose window has a sheet of a fixed size (a named
// size of Print Layout, the title block of Model To Sheet): the page is the sheet, exactly, the
// model placed on it as the page set-up places it (its origin at the page's lower left corner,
// at its scale). False when the page set-up's sheet follows the printer pages (no fixed size).
bool PdfExport_SheetPage(const WindowPageSetup* pageSetup, PdfPageGeometry* page,
                         double* originX, double* originY);

// The side of a page with nothing drawn on it, in points.
constexpr double kPdfEmptyPageSide = 1000.0;

// Tests: the next export meets a call-order error of the document after its first page.
void PdfExport_ForceOrderErrorOnce();
