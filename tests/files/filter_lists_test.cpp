// The filter lists of the file dialogs: every row of both lists in order with its class and
// values, the rows the program has now, the counts with every class present, and the filters
// made for an owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/filters/filter_lists.h"
#include "filter_fakes.h"

namespace zdtest {
namespace {

using C = FilterClass;

struct Expected {
    C cls;
    const char* description;
    int16_t type;
    const char* extension;
    int16_t imp, exp, text;
    FilterCondition condition;
};
constexpr FilterCondition A = FilterCondition::Always;
constexpr FilterCondition N25 = FilterCondition::NotProduct25;

const std::vector<Expected> kFormat = {
    {C::Trevan, "*.TV", 1, nullptr, 1, 1, 0, N25}, {C::DS, "*.DS", 59, "ds", 1, 1, 0, N25},
    {C::DRM, "*.DRM, *.DR6", 57, "dr6", 1, 1, 0, A}, {C::DWG, "*.DWG", 18, "dwg", 1, 1, 0, A},
    {C::DXF, "*.DXF", 3, "dxf", 1, 1, 1, A}, {C::IGS, nullptr, 6, "igs", 1, 1, 1, A},
    {C::STEP, "*.STP, *.STEP", 34, "stp", 1, 1, 1, A}, {C::SAT, "*.SAT", 4, "sat", 1, 1, 1, A},
    {C::PARA, "*.X_T, *.X_B", 42, "x_t", 1, 1, 0, A},
    {C::Generic, "*.EPS", 12, "eps", 0, 1, 1, A}, {C::Generic, "*.CGM", 36, "cgm", 0, 1, 0, A},
    {C::PDF, "*.PDF", 63, "pdf", 0, 1, 0, FilterCondition::NoAttach},
    {C::Generic, "*.FAC", 7, "fac", 1, 1, 1, A}, {C::VRML, "*.WRL", 14, "wrl", 0, 1, 1, A},
    {C::Generic, "*.RAW", 31, "raw", 0, 1, 1, A}, {C::Generic, "*.COB", 45, "cob", 1, 0, 0, A},
    {C::BMP, nullptr, 73, "bmp", 1, 0, 0, A},
    {C::Picture, "*.JPG, *.BMP...", 62, "bmp", 0, 1, 0, A},
    {C::Rhino, "*.3DM", 46, "3dm", 1, 0, 0, A}, {C::STL, "*.STL", 5, "stl", 1, 1, 1, A},
    {C::AI, "*.AI", 32, "ai", 1, 1, 1, A}, {C::ThreeDS, "*.3DS", 33, "3ds", 1, 0, 0, A},
    {C::Generic, "*.EXP, *.DLV...", 38, "model", 1, 1, 0, A},
    {C::Mesh, nullptr, 17, "qm", 0, 1, 1, FilterCondition::OptionB},
    {C::Generic, "*.SPL", 15, "spl", 1, 0, 1, A}, {C::Generic, "*.TXT", 43, "txt", 1, 1, 1, A},
    {C::Generic, "*.DAT", 44, "dat", 1, 0, 1, A}, {C::W3D, nullptr, 47, "w3d", 0, 1, 0, A},
};

const std::vector<Expected> kApplication = {
    {C::DXF, "2D", 3, "dxf", 1, 1, 1, A}, {C::SAT, "3D", 4, "sat", 1, 1, 1, A},
    {C::STL, "3dMAX", 5, "stl", 1, 1, 1, A}, {C::ThreeDS, "3D Studio", 33, "3ds", 1, 0, 0, A},
    {C::PDF, "Adobe Acrobat", 63, "pdf", 0, 1, 0, FilterCondition::NoAttach},
    {C::AI, "Adobe Illustrator 8", 32, "ai", 1, 1, 1, A},
    {C::DXF, "ArchiCAD", 3, "dxf", 1, 1, 1, A},
    {C::STEP, "Autodesk AliasStudio", 34, "stp", 1, 1, 1, A},
    {C::Autocad, nullptr, 64, "dwg", 1, 1, 0, A},
    {C::STEP, "Autodesk Inventor", 34, "stp", 1, 1, 1, A},
    {C::SAT, "Autodesk ADT", 4, "sat", 1, 1, 1, A}, {C::SAT, "Autodesk MDT", 4, "sat", 1, 1, 1, A},
    {C::SAT, "CADKEY", 4, "sat", 1, 1, 1, A}, {C::Generic, "CATIA v4", 38, "model", 1, 1, 0, A},
    {C::STL, "CATIA v5", 5, "stl", 1, 1, 1, A}, {C::Trevan, "Trevan", 1, nullptr, 1, 1, 0, N25},
    {C::SAT, "CoCreate Designer", 4, "sat", 1, 1, 1, A}, {C::SAT, "Cosmos", 4, "sat", 1, 1, 1, A},
    {C::SAT, "Form/Z", 4, "sat", 1, 1, 1, A}, {C::DRM, "Oskith", 57, "dr6", 1, 1, 0, A},
    {C::VRML, "I-DEAS", 14, "wrl", 0, 1, 1, A}, {C::Picture, "Image", 62, "bmp", 0, 1, 0, A},
    {C::SAT, "Microstation", 4, "sat", 1, 1, 1, A},
    {C::SAT, "PTC Pro/DESKTOP", 4, "sat", 1, 1, 1, A},
    {C::SAT, "PTC Pro/Engineer", 4, "sat", 1, 1, 1, A},
    {C::Rhino, "Rhinoceros 3d", 46, "3dm", 1, 0, 0, A},
    {C::PARA, "Solid Edge", 42, "x_t", 1, 1, 0, A}, {C::PARA, "SolidWorks", 42, "x_t", 1, 1, 0, A},
    {C::VRML, "Think3", 14, "wrl", 0, 1, 1, A}, {C::Generic, "Truespace", 45, "cob", 1, 0, 0, A},
    {C::PARA, "Unigraphics", 42, "x_t", 1, 1, 0, A},
    {C::DS, "Dorrin Solids", 59, "ds", 1, 1, 0, N25},
};

std::string Str(const char* s) { return s ? s : "(own)"; }

TEST(FilterLists, BothTablesHoldEveryRowInOrder) {
    for (const auto& [kind, expected] :
         {std::pair{FilterListKind::ByFormat, &kFormat}, {FilterListKind::ByApplication, &kApplication}}) {
        const std::vector<FilterRow>& rows = FILTER_Rows(kind);
        ASSERT_EQ(rows.size(), expected->size());
        for (size_t i = 0; i < rows.size(); ++i) {
            const Expected& e = (*expected)[i];
            SCOPED_TRACE(std::to_string(i + 1) + " " + Str(e.description));
            EXPECT_EQ(rows[i].cls, e.cls);
            EXPECT_EQ(Str(rows[i].description), Str(e.description));
            EXPECT_EQ(rows[i].typeId, e.type);
            EXPECT_EQ(Str(rows[i].extension), Str(e.extension));
            EXPECT_EQ(rows[i].canImport, e.imp);
            EXPECT_EQ(rows[i].canExport, e.exp);
            EXPECT_EQ(rows[i].isText, e.text);
            EXPECT_EQ(rows[i].condition, e.condition);
        }
    }
}

std::vector<std::string> Descriptions(const std::vector<const FilterRow*>& rows) {
    std::vector<std::string> out;
    for (const FilterRow* r : rows)
        out.push_back(Str(r->description));
    return out;
}

TEST(FilterLists, TheRowsOfTheProgramNowInOrder) {
    const FilterConditions c = FILTER_ProductConditions(false);
    EXPECT_EQ(Descriptions(FILTER_PresentRows(FilterListKind::ByFormat, c)),
              (std::vector<std::string>{"*.TV", "*.DS", "*.DRM, *.DR6", "*.DWG", "*.DXF", "(own)", "*.STP, *.STEP",
                                        "*.SAT", "*.X_T, *.X_B", "*.EPS", "*.CGM", "*.PDF", "*.FAC", "*.WRL", "*.RAW", "*.COB", "(own)", "*.JPG, *.BMP...",
                                        "*.3DM", "*.STL", "*.AI", "*.3DS", "*.EXP, *.DLV...", "*.SPL", "*.TXT",
                                        "(own)"}));
    EXPECT_EQ(Descriptions(FILTER_PresentRows(FilterListKind::ByApplication, c)),
              (std::vector<std::string>{"2D", "3D", "3dMAX", "3D Studio", "Adobe Acrobat", "Adobe Illustrator 8", "ArchiCAD", "Autodesk AliasStudio", "(own)", "Autodesk Inventor",
                                        "Autodesk ADT", "Autodesk MDT", "CADKEY", "CATIA v4",
                                        "CATIA v5", "Trevan", "CoCreate Designer", "Cosmos", "Form/Z",
                                        "Oskith", "I-DEAS", "Image", "Microstation", "PTC Pro/DESKTOP",
                                        "PTC Pro/Engineer",
                                        "Rhinoceros 3d", "Solid Edge", "SolidWorks", "Think3", "Truespace", "Unigraphics", "Dorrin Solids"}));
}

TEST(FilterLists, EveryClassPresentGivesTheFullCountsAndNeverTheQuadMesh) {
    struct Case {
        bool attach;
        size_t format, application;
    };
    for (const Case& k : {Case{false, 27, 32}, Case{true, 26, 31}}) {
        SCOPED_TRACE(k.attach);
        FilterConditions c = FILTER_ProductConditions(k.attach);
        c.everyClassBuilt = true;
        const auto format = FILTER_PresentRows(FilterListKind::ByFormat, c);
        EXPECT_EQ(format.size(), k.format);
        EXPECT_EQ(FILTER_PresentRows(FilterListKind::ByApplication, c).size(), k.application);
        for (const FilterRow* r : format)
            EXPECT_NE(r->cls, FilterClass::Mesh);
    }
    // The edition with code 25 has neither native-document row.
    FilterConditions other;
    other.product25 = true;
    other.everyClassBuilt = true;
    EXPECT_EQ(FILTER_PresentRows(FilterListKind::ByFormat, other).size(), 25u);
    EXPECT_EQ(FILTER_PresentRows(FilterListKind::ByApplication, other).size(), 30u);
}

TEST(FilterLists, TheOwnerReceivesAFilterPerPresentRowWithItsValues) {
    RecordingOwner owner;
    RecordingPage formatPage("f.ini"), applicationPage("a.ini");
    FILTER_BuildLists(&owner, &owner.format, &owner.application, &formatPage, &applicationPage,
                      false);
    const FilterConditions c = FILTER_ProductConditions(false);
    const auto formatRows = FILTER_PresentRows(FilterListKind::ByFormat, c);
    const auto applicationRows = FILTER_PresentRows(FilterListKind::ByApplication, c);
    ASSERT_EQ(owner.format.size(), formatRows.size());
    ASSERT_EQ(owner.application.size(), applicationRows.size());
    for (size_t i = 0; i < owner.format.size(); ++i) {
        const qenFileFilterC* f = owner.format[i];
        // A row without a description names its filter's own ("*.IGS, *.IGES").
        EXPECT_EQ(f->Description(), formatRows[i]->description ? formatRows[i]->description
                                                                : f->Description());
        if (formatRows[i]->cls == FilterClass::IGS) {
            EXPECT_EQ(f->Description(), "*.IGS, *.IGES");
        }
        // The picture filters answer the type of their format (BMP, 19, at first): the file
        // kind their save or open dialog offers.
        const bool picture =
            formatRows[i]->cls == FilterClass::Picture || formatRows[i]->cls == FilterClass::BMP;
        EXPECT_EQ(f->GetTypeId(), picture ? 19 : formatRows[i]->typeId);
        EXPECT_EQ(f->Owner(), &owner);
        // Generic filters have no options page.
        EXPECT_EQ(f->Page(), formatRows[i]->cls == FilterClass::Generic ? nullptr : &formatPage);
    }
    EXPECT_EQ(owner.format[0]->Extension(), "zd") << "the product's stem";
    EXPECT_EQ(owner.application[0]->Page(), &applicationPage);
    // An import lists only import rows, an export only export rows.
    std::vector<std::string> imports, exports;
    for (const qenFileFilterC* f : owner.format) {
        if (f->GetDescription(1))
            imports.push_back(f->GetDescription(1));
        if (f->GetDescription(0))
            exports.push_back(f->GetDescription(0));
    }
    EXPECT_EQ(imports, (std::vector<std::string>{"*.TV", "*.DS", "*.DRM, *.DR6", "*.DWG", "*.DXF", "*.IGS, *.IGES",
                                                 "*.STP, *.STEP", "*.SAT", "*.X_T, *.X_B", "*.FAC", "*.COB", "Message 5545",
                                                 "*.3DM", "*.STL", "*.AI", "*.3DS",
                                                 "*.EXP, *.DLV...", "*.SPL", "*.TXT"}));
    EXPECT_EQ(exports, (std::vector<std::string>{"*.TV", "*.DS", "*.DRM, *.DR6", "*.DWG", "*.DXF", "*.IGS, *.IGES", "*.STP, *.STEP",
                                                 "*.SAT", "*.X_T, *.X_B", "*.EPS", "*.CGM", "*.PDF", "*.FAC", "*.WRL",
                                                 "*.RAW", "*.JPG, *.BMP...",
                                                 "*.STL", "*.AI", "*.EXP, *.DLV...", "*.TXT",
                                                 "*.W3D"}));
}

}  // namespace
}  // namespace zdtest
