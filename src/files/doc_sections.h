// The trailing sections of a native document that other parts of the program own (saved
// views, page set-up options, the window's view record, line patterns, work plane, page set-up,
// pen styles, equations). The registry starts with the owners' own records; a section set to
// an empty entry writes nothing and reads nothing.
#pragma once

#include <cstdint>
#include <functional>

class DocumentStream;
class EntData;

enum class DocSection {
    SavedViews,
    PdfOptions,     // section level 4 and above
    ViewRecord,     // section level 5 and above: the window's analysis settings
    LinePatterns,
    WorkPlane,
    PageSetup,      // section level 1 and above
    PenStyles,      // section level 2 and above, with the empty equation block
    EquationBlock,  // section level 2 and above
    Equations,      // section level 3 and above
    Count
};

struct DocSectionIO {
    // Both answer true on success; the read gets the document's section level and the entity
    // last in the document before the read (null when it was empty).
    std::function<bool(DocumentStream*, uint8_t type, int16_t formatVersion)> write;
    std::function<bool(DocumentStream*, uint8_t type, int16_t sectionLevel, EntData* lastOld)> read;
};

void DOC_SetSection(DocSection section, DocSectionIO io);
const DocSectionIO& DOC_GetSection(DocSection section);
// Back to the owners' records.
void DOC_ResetSections();
