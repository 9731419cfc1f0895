// The registry of trailing document sections owned by other parts of the program, and the
// owners' records it starts with.
#include "files/doc_sections.h"

#include <array>

#include "constraints/equation_record.h"
#include "constraints/equation_table.h"
#include "document/stream/document_stream.h"
#include "drafting/line_pattern_table.h"
#include "drafting/page_setup_record.h"
#include "drafting/pen_style_table.h"
#include "views/saved_view_record.h"
#include "views/view_record.h"
#include "workplane/cp_class.h"

namespace {

using Sections = std::array<DocSectionIO, static_cast<size_t>(DocSection::Count)>;

// The enum value is the array index and is not checked here, so callers must pass a value below
// DocSection::Count; Count itself would be one past the last element.
DocSectionIO& At(Sections& all, DocSection which) { return all[static_cast<size_t>(which)]; }

// Builds a new table on each call. The owners' functions report success in different ways
// (nonzero, exactly 1, or 101), and each lambda turns its owner's code into one bool. Keep the
// comparison that belongs to each call: testing a 101 reader with != 0 would accept its other
// nonzero results too.
Sections OwnerSections() {
    Sections all;
    At(all, DocSection::SavedViews) = {
        [](DocumentStream* s, uint8_t type, int16_t formatVersion) {
            return View_WriteSavedViews(s, type, formatVersion) != 0;
        },
        [](DocumentStream* s, uint8_t type, int16_t, EntData*) { return View_ReadSavedViews(s, type, 1) == 1; }};
    At(all, DocSection::PdfOptions) = {
        [](DocumentStream* s, uint8_t type, int16_t) {
            // Without current options, default ones are written, so the section is still produced.
            return PdfOptions_Write(gCurrentPdfOptions ? *gCurrentPdfOptions : PdfOptions(), s, type) != 0;
        },
        [](DocumentStream* s, uint8_t type, int16_t, EntData*) {
            // With no current options to fill, the section is still read, into a local that is
            // then dropped.
            PdfOptions scratch;
            return PdfOptions_Read(gCurrentPdfOptions ? gCurrentPdfOptions : &scratch, s, type) != 0;
        }};
    At(all, DocSection::ViewRecord) = {
        [](DocumentStream* s, uint8_t type, int16_t) { return AnalysisDisplaySettings_WriteCurrent(s, type) != 0; },
        [](DocumentStream* s, uint8_t type, int16_t, EntData*) {
            return AnalysisDisplaySettings_ReadCurrent(s, type) == 1;
        }};
    At(all, DocSection::LinePatterns) = {
        [](DocumentStream* s, uint8_t type, int16_t) { return LinePattern_WriteUsed(s, type) != 0; },
        [](DocumentStream* s, uint8_t type, int16_t, EntData* lastOld) {
            return LinePattern_ReadUsed(s, type, lastOld) != 0;
        }};
    At(all, DocSection::WorkPlane) = {
        [](DocumentStream* s, uint8_t type, int16_t) { return CPClass::WriteCurrent(s, type) != 0; },
        [](DocumentStream* s, uint8_t type, int16_t, EntData*) { return CPClass::ReadCurrent(s, type) == 1; }};
    At(all, DocSection::PageSetup) = {
        [](DocumentStream* s, uint8_t type, int16_t formatVersion) {
            // Stands in when there is no current page setup, so default values are written.
            const WindowPageSetup fresh;
            (gCurrentPageSetup ? *gCurrentPageSetup : fresh).Write(s, type, formatVersion);
            return true;
        },
        [](DocumentStream* s, uint8_t type, int16_t, EntData*) {
            WindowPageSetup scratch;
            return (gCurrentPageSetup ? gCurrentPageSetup : &scratch)->Read(s, type) == 101;
        }};
    At(all, DocSection::PenStyles) = {
        [](DocumentStream* s, uint8_t type, int16_t) { return PenStyleTable::WriteToDocument(s, type); },
        [](DocumentStream* s, uint8_t type, int16_t, EntData* lastOld) {
            return PenStyleTable::ReadFromDocument(s, type, lastOld);
        }};
    // Both directions count 101 as success here, while the Equations entry below accepts any
    // nonzero result.
    At(all, DocSection::EquationBlock) = {
        [](DocumentStream* s, uint8_t type, int16_t formatVersion) {
            return Equations_WriteEmpty(s, type, formatVersion) == 101;
        },
        [](DocumentStream* s, uint8_t type, int16_t, EntData* lastOld) {
            return EquationList::Read(s, type, lastOld) == 101;
        }};
    At(all, DocSection::Equations) = {
        [](DocumentStream* s, uint8_t type, int16_t) { return Equations_Write(s, type) != 0; },
        [](DocumentStream* s, uint8_t type, int16_t, EntData*) { return Equations_Read(s, type) != 0; }};
    return all;
}

// The table is built on the first call, so a static initializer in another source file can already
// register a section.
Sections& Registry() {
    static Sections sections = OwnerSections();
    return sections;
}

}  // namespace

// Replaces the whole record, reader and writer together, so a caller changing one must supply the
// other as well. An out-of-range section is ignored.
void DOC_SetSection(DocSection section, DocSectionIO io) {
    if (section < DocSection::Count)
        At(Registry(), section) = std::move(io);
}

// The reference points into the live table: a later set or reset changes what it shows, so copy
// the record to restore it afterwards.
const DocSectionIO& DOC_GetSection(DocSection section) {
    static const DocSectionIO kNone;
    return section < DocSection::Count ? At(Registry(), section) : kNone;
}

// Drops every record installed through DOC_SetSection. The array is assigned in place, so
// references handed out earlier stay valid and show the owners' records.
void DOC_ResetSections() { Registry() = OwnerSections(); }
