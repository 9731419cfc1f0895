// The registry of trailing document sections owned by other parts of the program.
#include "document/doc_sections.h"

#include <array>

namespace {
std::array<DocSectionIO, static_cast<size_t>(DocSection::Count)> gSections;
}

void DOC_SetSection(DocSection section, DocSectionIO io) {
    if (section < DocSection::Count)
        gSections[static_cast<size_t>(section)] = std::move(io);
}

const DocSectionIO& DOC_GetSection(DocSection section) {
    static const DocSectionIO kNone;
    return section < DocSection::Count ? gSections[static_cast<size_t>(section)] : kNone;
}

void DOC_ResetSections() { gSections = {}; }
