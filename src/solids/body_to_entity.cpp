// New entities for kernel bodies, and one body read from SAT or SAB data (a file or bytes).
#include "solids/body_to_entity.h"

#include <exception>
#include <new>
#include <string>
#include <vector>

#include "curves/acurve_class.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "kernel/sat/sat_body.h"
#include "model/body_draw.h"
#include "model/gei_entity.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"

namespace {

// One entity of the bodies a reader gave: made when there is exactly one body; every body not
// taken is deleted.
int16_t EntityOfBodies(bool read, const std::string& error, std::vector<SatReadBody>& bodies,
                       SolidClass** solid, ASurfClass** surface, ACurveClass** curve,
                       std::string* message) {
    int16_t made = 0;
    if (!read) {
        if (message)
            *message = error;
    } else if (bodies.size() != 1) {
        // Three bodies give "the data holds 3 bodies, not one"; none is turned into an entity and
        // the loop at the end deletes all three.
        if (message)
            *message = "the data holds " + std::to_string(bodies.size()) + " bodies, not one";
    } else if (!bodies[0].body) {
        if (message)
            *message = bodies[0].message;
    } else {
        made = GEI_BodyToEntity(bodies[0].body, solid, surface, curve);
        // Clearing the pointer keeps the loop below from deleting the body under its new owner.
        if (made)
            bodies[0].body = nullptr;  // the new entity holds it
        else if (message)
            *message = "the body makes no entity";
    }
    // Runs on every path, also after a failed read, which may have left some bodies in the list.
    for (SatReadBody& one : bodies)
        GEI_DeleteAcisEntity(one.body);
    return made;
}

// The outputs are cleared before any reading, so a caller finds null in them after a failure. Each
// pointer may be null when that kind is not wanted.
void ClearOuts(SolidClass** solid, ASurfClass** surface, ACurveClass** curve) {
    if (solid)
        *solid = nullptr;
    if (surface)
        *surface = nullptr;
    if (curve)
        *curve = nullptr;
}

}  // namespace

int16_t GEI_ReadSatBody(const char* path, SolidClass** solid, ASurfClass** surface,
                        ACurveClass** curve, std::string* message) {
    ClearOuts(solid, surface, curve);
    std::vector<SatReadBody> bodies;
    std::string error;
    const bool read = SatImportFile(path, bodies, error);
    return EntityOfBodies(read, error, bodies, solid, surface, curve, message);
}

int16_t GEI_ReadSatBodyFromBytes(const char* data, size_t size, SolidClass** solid,
                                 ASurfClass** surface, ACurveClass** curve, std::string* message) {
    ClearOuts(solid, surface, curve);
    std::vector<SatReadBody> bodies;
    // This text stays as the message when the data is null or its size is 0, as the reader is then
    // not called.
    std::string error = "no data";
    bool read = false;
    if (data && size > 0) {
        try {
            read = SatLoadBodies(data, size, bodies, error);
        } catch (const std::exception& e) {
            // An exception counts as a failed read with its text as the message; bodies read
            // before it are still deleted by EntityOfBodies.
            read = false;
            error = e.what();
        }
    }
    return EntityOfBodies(read, error, bodies, solid, surface, curve, message);
}

// Chooses the entity by the body's shape: no faces make a curve, a closed body a solid, anything
// else a surface. A box with its six faces becomes a solid; with one face missing it is open and
// becomes a surface. On 0 the body remains the caller's, and EntityOfBodies relies on that when it
// deletes it.
int16_t GEI_BodyToEntity(BodyData* body, SolidClass** solid, ASurfClass** surface,
                         ACurveClass** curve) {
    if (solid)
        *solid = nullptr;
    if (surface)
        *surface = nullptr;
    if (curve)
        *curve = nullptr;
    if (!KernelIsBody(body))
        return 0;
    if (KernelCount(body, KernelKind::Face) == 0)
        return curve ? GEI_BodyToCurve(body, curve) : 0;
    if (GEI_IsClosedBody(body, 0)) {
        // A closed body is not offered as a surface instead when the caller wants no solid.
        if (solid == nullptr)
            return 0;
        auto* s = new (std::nothrow) SolidClass();
        if (s == nullptr)
            return 0;
        GEI_SetEntity(s, body, 0);
        s->SetSubType(16);
        s->Changed();
        *solid = s;
        return 1;
    }
    return surface ? GEI_BodyToSurface(body, surface) : 0;
}
