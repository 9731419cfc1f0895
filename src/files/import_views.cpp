// The import helper that makes a named view entity from a camera read out of a file.
#include "files/import_views.h"

#include "views/view_class.h"

ImpResult ImpCreateView(ImpResult* result, const char* name, const Pt3D& eye, const Pt3D& reference,
                        const Pt3D& up, EntData** viewOut) {
    ImpResult local = 0;
    if (!result)
        result = &local;
    *result = -1;
    if (!viewOut || !name || !*name)
        return *result;
    *viewOut = nullptr;
    const Pt3D d = reference - eye;
    if (d.x * d.x + d.y * d.y + d.z * d.z < 1e-24)
        return *result;
    auto* view = new ViewClass();
    if (!view->SetCamera(eye, reference, up)) {
        delete view;
        return *result;
    }
    view->SetName(name);
    *viewOut = view;
    *result = 0;
    return *result;
}
