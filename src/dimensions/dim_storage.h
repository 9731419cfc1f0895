// The dimension record of the native document: the record format by target version, the
// standards it names, and the program version of the document being read.
#pragma once

#include <cstdint>

// The record format written for a document format (target) version.
int16_t DimStorage_FormatFor(int16_t targetVersion);

// The program version recorded in the document being read (a decimal number such as 8.09);
// the document reader sets it before it reads the entities. 8.24 until set.
void DimStorage_SetDocumentVersion(double version);
double DimStorage_DocumentVersion();

// The standards table as records name it. Until a table is installed the built-in standards
// 1 to 9 answer with their display names of the language file.
class DimStandardNames {
public:
    virtual ~DimStandardNames() = default;
    // The name of the standard with that number; null when the table has none.
    virtual const char* NameOf(int32_t number) const = 0;
    // The number of the standard of that name (no case); -1 when the table has none.
    virtual int32_t NumberOf(const char* name) const = 0;
};
void DimStorage_SetStandards(const DimStandardNames* table);
const DimStandardNames& DimStorage_Standards();
