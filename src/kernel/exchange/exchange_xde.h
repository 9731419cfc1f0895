// The XDE document shared by the kernel's exchange formats: a bare document in the file's own
// length unit (the translators then scale nothing), the items gathered from it after a read
// and scaled once into inches, items scaled from inches into it before a write, and the
// temporary file beside a target that a write renames over it when whole.
#pragma once

#include <Standard_Handle.hxx>
#include <TopoDS_Shape.hxx>

#include <string>
#include <vector>

#include "kernel/exchange/exchange_step.h"

class TDocStd_Document;

constexpr double kExchangeInchInMetres = 0.0254;

// A bare XDE document with its length unit set to the given unit (metres a unit).
Handle(TDocStd_Document) ExchangeNewXdeDocument(double unitInMetres);
// Lets go of everything the document holds: its layers keep each other in a cycle of handles
// that would outlive the document otherwise. The document is empty afterwards.
void ExchangeReleaseXde(const Handle(TDocStd_Document)& doc);
// Releases a document when it goes out of scope.
struct ExchangeXdeRelease {
    const Handle(TDocStd_Document)& doc;
    ~ExchangeXdeRelease() { ExchangeReleaseXde(doc); }
};
// The document's free shapes as placed leaf items with their names, colours and layers, each
// shape scaled from the document's unit (metres a unit) into inches.
void ExchangeCollectXde(const Handle(TDocStd_Document)& doc, double unitInMetres,
                        std::vector<ExchangeItem>* items);
// The item's shape (in inches) scaled into the document's unit (metres a unit) as a free shape
// of the document with its name, colour, face colours and layer.
void ExchangeAddToXde(const Handle(TDocStd_Document)& doc, double unitInMetres,
                      const ExchangeItem& item);
// The length unit that an exchange file's unit name stands for, in metres ("MM", "millimetre",
// "INCH", "FT", ...); 0 when the name is none of them.
double ExchangeUnitOfName(const std::string& name);
// The shape scaled by the factor (itself at 1); faces keep their order in the kernel's maps.
TopoDS_Shape ExchangeScaled(const TopoDS_Shape& shape, double factor);
// A new empty file beside path (same folder) with the mode the target has or would get;
// empty when it cannot be made.
std::string ExchangeTempBeside(const std::string& path);
