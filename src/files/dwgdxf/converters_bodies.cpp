// The converters of the drawing's modeler kinds: 3D solids, bodies and regions carry a kernel
// body as SAT text or SAB bytes, which the kernel codec reads from memory into a solid (a
// closed body), a kernel surface (an open sheet, as a region is) or a kernel curve (a body of
// wire edges). The body keeps drawing units; the import driver scales what was made.
#include "base/log.h"
#include "curves/acurve_class.h"
#include "files/drawing/entities.h"
#include "files/dwgdxf/ex_protocol_extension.h"
#include "files/dwgdxf/import_losses.h"
#include "solids/body_to_entity.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"

bool DwgImport_ReadSatFile(const char* data, size_t size, EntData** entity) {
    if (!entity)
        return false;
    *entity = nullptr;
    SolidClass* solid = nullptr;
    ASurfClass* surface = nullptr;
    ACurveClass* curve = nullptr;
    if (GEI_ReadSatBodyFromBytes(data, size, &solid, &surface, &curve)) {
        if (solid)
            *entity = solid;
        else if (surface)
            *entity = surface;
        else if (curve)
            *entity = curve;
        else
            LOGGER_Assert("Unknown entity", kProtocolExtensionSource, -1);
    }
    return *entity != nullptr;
}

namespace {

// The entity of a modeler kind's body with the drawing entity's attributes; null when the data
// gives none, which the import log counts.
EntData* ConvertModeler(const drawing::ModelerEntity& modeler, qenList* created) {
    EntData* made = nullptr;
    const bool read =
        !modeler.satData.empty()
            ? DwgImport_ReadSatFile(modeler.satData.data(), modeler.satData.size(), &made)
            : DwgImport_ReadSatFile(reinterpret_cast<const char*>(modeler.sabData.data()),
                                    modeler.sabData.size(), &made);
    if (!read) {
        DwgImport_NoteLeftOut(DwgImport_KindName(modeler), kLossModelerData);
        return nullptr;
    }
    DwgImport_MapColorAndLayer(modeler, created, made);
    return made;
}

}  // namespace

EntData* OdDb3dSolid_Dumper::Convert(const drawing::Entity& entity, qenList* created) {
    return ConvertModeler(drawing::cast<drawing::Solid3d>(entity), created);
}

EntData* OdDbBody_Dumper::Convert(const drawing::Entity& entity, qenList* created) {
    return ConvertModeler(drawing::cast<drawing::Body>(entity), created);
}

EntData* OdDbRegion_Dumper::Convert(const drawing::Entity& entity, qenList* created) {
    return ConvertModeler(drawing::cast<drawing::Region>(entity), created);
}
