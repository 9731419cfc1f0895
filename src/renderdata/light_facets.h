// The facet lists of area lights: the facets that may be used and the merge of a source's faces
// into the one face an area light keeps.
#pragma once

class FaceListClass;
class FaceRecord;
struct FacetRec;

// Whether every corner's vertex and normal index lies inside its face.
bool LIGHT_FacetUsable(const FaceRecord& face, const FacetRec& facet);
// A new list with one face (id 0) holding the vertices, normals and usable facets of every face
// of the source, indices offset per face; null when memory runs out.
FaceListClass* LIGHT_MergeFaces(const FaceListClass& source);
