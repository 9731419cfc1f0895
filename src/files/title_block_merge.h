// Merging a title-block document into the open one for the drawing sheet set-up, and filling
// its text fields.
#pragma once

#include <cstdint>
#include <string>

class EntData;

// Whether a title-block name is a plain file name of its folder: not empty, no folder
// separator, no "..", no control character.
bool TitleBlock_IsPlainName(const std::string& name);

enum class TitleBlockMerge : uint8_t {
    Merged,    // the document's entities follow the open ones
    BadName,   // the name is no plain file name; nothing was read
    Failed,    // missing or refused by the reader; the open document is as it was
};
// Reads the title block of the layouts folder by name into the open document. The read keeps
// its drawing views and links (the product's history bit is on for the read alone, and off
// again however the read ends).
TitleBlockMerge TitleBlock_Merge(const std::string& name);

// Every new text (behind lastOld) that reads exactly field gets text instead and is rebuilt;
// answers how many.
int32_t TitleBlock_ReplaceFieldText(EntData* lastOld, const char* field, const char* text);
