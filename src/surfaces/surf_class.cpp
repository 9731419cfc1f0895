// The plane entity's header: type 2, plane subtype.
#include "surfaces/surf_class.h"

SurfClass::SurfClass() {
    SetType(QEN_SURFACE);
    SetSubType(kSurfPlaneSubtype);
}
