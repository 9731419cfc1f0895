// Display side of the solid: display quality, faceting into the facet cache, extents from the
// body, and the on-demand body that display queries ask for first.
#include <new>

#include "model/entity_facets.h"
#include "model/gei_entity.h"
#include "solids/facet_cache.h"
#include "solids/solid_class.h"

void SolidClass::SetDisplayQuality(int16_t q) {
    const uint8_t before = Header.displayQuality;
    EntData::SetDisplayQuality(q);
    if (Header.displayQuality != before)
        ClearFacets();
}

bool SolidClass::Facet() {
    if (FacetsStale == 0 && FaceList && FaceList->GetFaceCount() > 0)
        return false;
    if (!Body)
        return false;
    FacetParams params;
    int16_t refine = 0;
    GetFacetParams(this, &params, &refine);
    if (FacetsStale == 2)
        params.surfaceTolerance = -1.0;
    if (FacetsStale == 3) {
        params.spare = 1.0;
        refine = 1;
    }
    FreeShadedData();  // the shaded arrays are made from the facets being replaced
    if (GEI_FacetEntity(this, &params, false, refine != 0, nullptr) <= 0) {
        ClearFacets();
        return false;
    }
    FacetsStale = 0;
    EntData::UpdateExtents(17);
    return true;
}

int16_t SolidClass::Tessellate(int16_t /*mode*/, int32_t /*a*/, int32_t /*b*/) {
    if (!Body)
        return 0;
    Facet();
    RebuildGuard = SOLID_GUARD_DISPLAY_BUILT;
    return FacetsStale == 0 ? 1 : 0;
}

void SolidClass::UpdateExtents(int16_t flags) {
    if (FeatureState != SOLID_FEATURE_FAILED)
        EnsureBody();
    EntData::UpdateExtents(flags);
}

void SolidClass::GetExtents(int16_t mode, Pt3D* min, Pt3D* max) {
    if (!min || !max)
        return;
    if (FeatureState != SOLID_FEATURE_FAILED)
        EnsureBody();
    if (Body)
        GEI_GetBoundingBox(this, 0, min, max);
    else
        EntData::GetExtents(mode, min, max);
}

int16_t SolidClass::HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) {
    if (FeatureState != SOLID_FEATURE_FAILED)
        EnsureBody();
    return EntData::HitTest(filter, pickBox, hit);
}

void SolidClass::DrawGeometry(int16_t mode) {
    if (FeatureState != SOLID_FEATURE_FAILED)
        EnsureBody();
    EntData::DrawGeometry(mode);
}

FaceListClass* SolidClass::GetFaceList() {
    if (!FaceList)
        return nullptr;
    return FaceListClass::FaceListClassCopy(*FaceList);
}
