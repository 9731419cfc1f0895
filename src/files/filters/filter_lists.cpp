// The table of the file dialogs' filter rows and the making of their filters.
#include "files/filters/filter_lists.h"

#include "base/product_table.h"
#include "files/filters/ai_filter.h"
#include "files/filters/document_filters.h"
#include "files/filters/drm_filter.h"
#include "files/filters/dxf_filter.h"
#include "files/filters/iges_filter.h"
#include "files/filters/para_filter.h"
#include "files/filters/picture_filter.h"
#include "files/filters/quad_mesh_filter.h"
#include "files/filters/raster_filter.h"
#include "files/filters/pdf_filter.h"
#include "files/filters/rhino_filter.h"
#include "files/filters/sat_filter.h"
#include "files/filters/step_filter.h"
#include "files/filters/stl_filter.h"
#include "files/filters/three_ds_filter.h"
#include "files/filters/u3d_filter.h"
#include "files/filters/vrml_filter.h"

namespace {

using C = FilterClass;
using If = FilterCondition;

// By format, in the dialogs' order.
const std::vector<FilterRow> kByFormat = {
    {C::Trevan, "*.TV", 1, nullptr, 1, 1, 0, If::NotProduct25, true},
    {C::DS, "*.DS", 59, "ds", 1, 1, 0, If::NotProduct25, true},
    {C::DRM, "*.DRM, *.DR6", 57, "dr6", 1, 1, 0, If::Always, true},
    {C::DWG, "*.DWG", 18, "dwg", 1, 1, 0, If::Always, true},
    {C::DXF, "*.DXF", 3, "dxf", 1, 1, 1, If::Always, true},
    {C::IGS, nullptr, 6, "igs", 1, 1, 1, If::Always, true},  // "*.IGS, *.IGES"
    {C::STEP, "*.STP, *.STEP", 34, "stp", 1, 1, 1, If::Always, true},
    {C::SAT, "*.SAT", 4, "sat", 1, 1, 1, If::Always, true},
    {C::PARA, "*.X_T, *.X_B", 42, "x_t", 1, 1, 0, If::Always, true},
    {C::Generic, "*.EPS", 12, "eps", 0, 1, 1, If::Always, true},
    {C::Generic, "*.CGM", 36, "cgm", 0, 1, 0, If::Always, true},
    {C::PDF, "*.PDF", 63, "pdf", 0, 1, 0, If::NoAttach, true},
    {C::Generic, "*.FAC", 7, "fac", 1, 1, 1, If::Always, true},
    {C::VRML, "*.WRL", 14, "wrl", 0, 1, 1, If::Always, true},
    {C::Generic, "*.RAW", 31, "raw", 0, 1, 1, If::Always, true},
    {C::Generic, "*.COB", 45, "cob", 1, 0, 0, If::Always, true},
    {C::BMP, nullptr, 73, "bmp", 1, 0, 0, If::Always, true},  // text 5545
    {C::Picture, "*.JPG, *.BMP...", 62, "bmp", 0, 1, 0, If::Always, true},
    {C::Rhino, "*.3DM", 46, "3dm", 1, 0, 0, If::Always, true},
    {C::STL, "*.STL", 5, "stl", 1, 1, 1, If::Always, true},
    {C::AI, "*.AI", 32, "ai", 1, 1, 1, If::Always, true},
    {C::ThreeDS, "*.3DS", 33, "3ds", 1, 0, 0, If::Always, true},
    {C::Generic, "*.EXP, *.DLV...", 38, "model", 1, 1, 0, If::Always, true},
    {C::Mesh, nullptr, 17, "qm", 0, 1, 1, If::OptionB, true},  // "*.QM"
    {C::Generic, "*.SPL", 15, "spl", 1, 0, 1, If::Always, true},
    {C::Generic, "*.TXT", 43, "txt", 1, 1, 1, If::Always, true},
    {C::Generic, "*.DAT", 44, "dat", 1, 0, 1, If::Always, false},
    {C::W3D, nullptr, 47, "w3d", 0, 1, 0, If::Always, true},  // "*.W3D"
};

// By partner application, in the dialogs' order.
const std::vector<FilterRow> kByApplication = {
    {C::DXF, "2D", 3, "dxf", 1, 1, 1, If::Always, true},
    {C::SAT, "3D", 4, "sat", 1, 1, 1, If::Always, true},
    {C::STL, "3dMAX", 5, "stl", 1, 1, 1, If::Always, true},
    {C::ThreeDS, "3D Studio", 33, "3ds", 1, 0, 0, If::Always, true},
    {C::PDF, "Adobe Acrobat", 63, "pdf", 0, 1, 0, If::NoAttach, true},
    {C::AI, "Adobe Illustrator 8", 32, "ai", 1, 1, 1, If::Always, true},
    {C::DXF, "ArchiCAD", 3, "dxf", 1, 1, 1, If::Always, true},
    {C::STEP, "Autodesk AliasStudio", 34, "stp", 1, 1, 1, If::Always, true},
    {C::Autocad, nullptr, 64, "dwg", 1, 1, 0, If::Always, true},  // "Autodesk AutoCAD"
    {C::STEP, "Autodesk Inventor", 34, "stp", 1, 1, 1, If::Always, true},
    {C::SAT, "Autodesk ADT", 4, "sat", 1, 1, 1, If::Always, true},
    {C::SAT, "Autodesk MDT", 4, "sat", 1, 1, 1, If::Always, true},
    {C::SAT, "CADKEY", 4, "sat", 1, 1, 1, If::Always, true},
    {C::Generic, "CATIA v4", 38, "model", 1, 1, 0, If::Always, true},
    {C::STL, "CATIA v5", 5, "stl", 1, 1, 1, If::Always, true},
    {C::Trevan, "Trevan", 1, nullptr, 1, 1, 0, If::NotProduct25, true},
    {C::SAT, "CoCreate Designer", 4, "sat", 1, 1, 1, If::Always, true},
    {C::SAT, "Cosmos", 4, "sat", 1, 1, 1, If::Always, true},
    {C::SAT, "Form/Z", 4, "sat", 1, 1, 1, If::Always, true},
    {C::DRM, "Oskith", 57, "dr6", 1, 1, 0, If::Always, true},
    {C::VRML, "I-DEAS", 14, "wrl", 0, 1, 1, If::Always, true},
    {C::Picture, "Image", 62, "bmp", 0, 1, 0, If::Always, true},
    {C::SAT, "Microstation", 4, "sat", 1, 1, 1, If::Always, true},
    {C::SAT, "PTC Pro/DESKTOP", 4, "sat", 1, 1, 1, If::Always, true},
    {C::SAT, "PTC Pro/Engineer", 4, "sat", 1, 1, 1, If::Always, true},
    {C::Rhino, "Rhinoceros 3d", 46, "3dm", 1, 0, 0, If::Always, true},
    {C::PARA, "Solid Edge", 42, "x_t", 1, 1, 0, If::Always, true},
    {C::PARA, "SolidWorks", 42, "x_t", 1, 1, 0, If::Always, true},
    {C::VRML, "Think3", 14, "wrl", 0, 1, 1, If::Always, true},
    {C::Generic, "Truespace", 45, "cob", 1, 0, 0, If::Always, true},
    {C::PARA, "Unigraphics", 42, "x_t", 1, 1, 0, If::Always, true},
    {C::DS, "Dorrin Solids", 59, "ds", 1, 1, 0, If::NotProduct25, true},
};

bool Holds(FilterCondition condition, const FilterConditions& c) {
    switch (condition) {
    case If::Always: return true;
    case If::NotProduct25: return !c.product25;
    case If::OptionB: return c.optionB;
    case If::NoAttach: return !c.attach;
    }
    return false;
}

}  // namespace

const std::vector<FilterRow>& FILTER_Rows(FilterListKind list) {
    return list == FilterListKind::ByFormat ? kByFormat : kByApplication;
}

FilterConditions FILTER_ProductConditions(bool attach) {
    FilterConditions c;
    c.product25 = !ProductTable::IsEmpty() && ProductTable::Current().GetCode() == 25;
    c.optionB = ProductTable::HasOptionB();
    c.attach = attach;
    return c;
}

std::vector<const FilterRow*> FILTER_PresentRows(FilterListKind list, const FilterConditions& c) {
    std::vector<const FilterRow*> rows;
    for (const FilterRow& row : FILTER_Rows(list))
        if ((row.built || c.everyClassBuilt) && Holds(row.condition, c))
            rows.push_back(&row);
    return rows;
}

std::unique_ptr<qenFileFilterC> FILTER_MakeFilter(const FilterRow& row, FilterOwner* owner,
                                                  FilterOptionsPage* page) {
    if (!row.built)
        return nullptr;
    switch (row.cls) {
    case C::Generic:
        return std::make_unique<qenFileFilterC>(owner, nullptr, row.typeId, row.description,
                                                row.extension, row.canImport, row.canExport,
                                                row.isText);
    case C::Trevan:
        return std::make_unique<qenTrevanFilterC>(owner, page, row.description);
    case C::DS:
        return std::make_unique<qenDSFilterC>(owner, page, row.description);
    case C::SAT:
        return std::make_unique<qenSATFilterC>(owner, page, row.description);
    case C::STEP:
        return std::make_unique<qenSTEPFilterC>(owner, page, row.description);
    case C::DRM:
        return std::make_unique<qenDRMFilterC>(owner, page, row.description);
    case C::DXF:
        return std::make_unique<qenDXFFilterC>(owner, 0, page, row.description);
    case C::DWG:
        return std::make_unique<qenDWGFilterC>(owner, 0, page, row.description);
    case C::Autocad:
        return std::make_unique<qenAutocadFilterC>(owner, 0, page);
    case C::PARA:
        return std::make_unique<qenPARAFilterC>(owner, 0, page, row.description);
    case C::IGS:
        return std::make_unique<qenIGSFilterC>(owner, page);
    case C::STL:
        return std::make_unique<qenSTLFilterC>(owner, page, row.description);
    case C::Rhino:
        return std::make_unique<qenRhinoFilterC>(owner, page, row.description);
    case C::ThreeDS:
        return std::make_unique<qen3DSFilterC>(owner, page, row.description);
    case C::Picture:
        return std::make_unique<qenPictureFilterC>(owner, page, row.description);
    case C::BMP:
        return std::make_unique<qenBMPFilterC>(owner, page, row.description);
    case C::PDF:
        return std::make_unique<qenPDFFilterC>(owner, page, row.description);
    case C::AI:
        return std::make_unique<qenAIFilterC>(owner, page, row.description);
    case C::Mesh:
        return std::make_unique<qenMeshFilterC>(owner, page);
    case C::VRML:
        return std::make_unique<qenVRMLFilterC>(owner, 0, page, row.description);
    case C::W3D:
        return std::make_unique<qenW3DFilterC>(owner, 0, page);
    default:
        return nullptr;  // the class is not in the program yet
    }
}

void FILTER_BuildLists(FilterOwner* owner, std::vector<qenFileFilterC*>* byFormat,
                       std::vector<qenFileFilterC*>* byApplication, FilterOptionsPage* formatPage,
                       FilterOptionsPage* applicationPage, bool attach) {
    if (!owner)
        return;
    const FilterConditions c = FILTER_ProductConditions(attach);
    const struct {
        FilterListKind kind;
        std::vector<qenFileFilterC*>* list;
        FilterOptionsPage* page;
    } lists[] = {{FilterListKind::ByFormat, byFormat, formatPage},
                 {FilterListKind::ByApplication, byApplication, applicationPage}};
    for (const auto& l : lists) {
        for (const FilterRow* row : FILTER_PresentRows(l.kind, c)) {
            std::unique_ptr<qenFileFilterC> filter = FILTER_MakeFilter(*row, owner, l.page);
            if (filter && owner->AddFilter(filter.get(), l.list))
                filter.release();
        }
    }
}
