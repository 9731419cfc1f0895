// The filter lists of the file dialogs: one table holds every row of the list by format and of
// the list by partner application, in the order the dialogs show them, with the class of each
// row and the condition under which it exists. A row whose class is not built yet stays in the
// table switched off and is never listed; building a class switches its rows on.
//
// To add a filter class: derive it from qenFileFilterC with the constructor (owner, options
// page, description), add one case for its FilterClass in FILTER_MakeFilter (filter_lists.cpp)
// and mark its rows built in the table there.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "files/filters/file_filter.h"

enum class FilterClass : uint8_t {
    Generic,  // a plain qenFileFilterC with the row's values and no options page
    Trevan, DS, DRM, DWG, DXF, IGS, STEP, SAT, PARA, PDF, VRML, BMP, Picture, Rhino, STL, AI,
    ThreeDS, Mesh, W3D, Autocad,
};

enum class FilterCondition : uint8_t {
    Always,
    NotProduct25,  // not the product with code 25
    OptionB,       // the product table's option B (off in this product)
    NoAttach,      // not when the dialog chooses a PDF attachment's format
};

struct FilterRow {
    FilterClass cls;
    const char* description;  // null: the class gives its own
    int16_t typeId;
    const char* extension;    // null: the product's file-extension stem
    int16_t canImport, canExport, isText;
    FilterCondition condition;
    bool built;  // false while the class's reader and writer are not in the program
};

enum class FilterListKind : uint8_t { ByFormat, ByApplication };

// Every row of a list, built or not, in order.
const std::vector<FilterRow>& FILTER_Rows(FilterListKind list);

// What the conditions are tested against.
struct FilterConditions {
    bool product25 = false;  // the running product is the one with code 25
    bool optionB = false;    // ProductTable::HasOptionB
    bool attach = false;     // the dialog's attach-file use
    bool everyClassBuilt = false;  // tests only: rows count as built whatever the table says
};
// The product's conditions (ProductTable) for an attach flag.
FilterConditions FILTER_ProductConditions(bool attach);

// The rows a list shows under the conditions, in order.
std::vector<const FilterRow*> FILTER_PresentRows(FilterListKind list, const FilterConditions& c);

// Makes the filter of a row (null while its class is not built).
std::unique_ptr<qenFileFilterC> FILTER_MakeFilter(const FilterRow& row, FilterOwner* owner,
                                                  FilterOptionsPage* page);

// Makes the filters of both lists for an owner, each with the page of its list, and appends
// each to its list through FilterOwner::AddFilter (which then owns it).
void FILTER_BuildLists(FilterOwner* owner, std::vector<qenFileFilterC*>* byFormat,
                       std::vector<qenFileFilterC*>* byApplication, FilterOptionsPage* formatPage,
                       FilterOptionsPage* applicationPage, bool attach);
