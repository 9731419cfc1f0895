// The XDE document shared by the kernel's exchange formats: a bare document in inches, the
// items gathered from it after a read, items added to it before a write, and the temporary
// file beside a target that a write renames over it when whole.
#pragma once

#include <Standard_Handle.hxx>

#include <string>
#include <vector>

#include "kernel/exchange_step.h"

class TDocStd_Document;

// A bare XDE document with its length unit set to inches.
Handle(TDocStd_Document) ExchangeNewXdeDocument();
// Lets go of everything the document holds: its layers keep each other in a cycle of handles
// that would outlive the document otherwise. The document is empty afterwards.
void ExchangeReleaseXde(const Handle(TDocStd_Document)& doc);
// Releases a document when it goes out of scope.
struct ExchangeXdeRelease {
    const Handle(TDocStd_Document)& doc;
    ~ExchangeXdeRelease() { ExchangeReleaseXde(doc); }
};
// The document's free shapes as placed leaf items with their names, colours and layers.
void ExchangeCollectXde(const Handle(TDocStd_Document)& doc, std::vector<ExchangeItem>* items);
// The item's shape as a free shape of the document with its name, colour, face colours and layer.
void ExchangeAddToXde(const Handle(TDocStd_Document)& doc, const ExchangeItem& item);
// A new empty file beside path (same folder) with the mode the target has or would get;
// empty when it cannot be made.
std::string ExchangeTempBeside(const std::string& path);
