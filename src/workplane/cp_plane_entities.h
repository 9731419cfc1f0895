// The work-plane entities of a document (the global plane, the scratch plane and the planes the
// user named) and making one of them the current work plane.
#pragma once

#include <cstdint>

#include <string>

class CPClass;
class EntData;

// The first work-plane entity of the document: by entity id (id >= 1; unless kind is 255 its
// subtype must match too), else with no name the first of that subtype, else the first whose
// name equals the name without regard to case (and whose subtype matches unless kind is 255).
// Nothing is found with no name, any kind and no id, nor without a document. With create and
// nothing found, a plane of that subtype (10 for any kind) named by the name (or the next
// default name) is added to the document, which is marked modified.
CPClass* FindWorkPlaneEntity(const char* name, uint8_t kind, int32_t id, int16_t create);
// A plane the user named (subtype 10).
CPClass* FindNamedWorkPlane(const char* name, int16_t create);
// The global plane (subtype 1, language text 4667) and the scratch plane (subtype 0, text 4668).
CPClass* GetGlobalWorkPlane(int16_t create);
CPClass* GetScratchWorkPlane(int16_t create);
// The first default name (language text 4666 and 01 to 99) that no work plane of the document
// has; null when all 99 are taken.
const char* NextWorkPlaneName();
// A plane entity's name (at most 127 characters).
std::string WorkPlaneName(EntData* plane);
// The front and side planes follow the aerospace axes (the AerospaceViewDefs preference).
bool WorkPlane_AerospaceAxes();

// Makes a plane entity the current work plane (null: the document's global plane, when it has
// one): its plane data, entity id, subtype and name are copied, the current plane keeps its own
// shown flag. The interface's hook follows; with refresh the work-plane menu is refreshed.
void SetCurrentWorkPlane(CPClass* plane, int16_t refresh);
// Told the new plane's subtype whenever a plane is made current: the interface sets the
// value-entry bar's coordinate mode by it and, with refresh, draws the main view again. The
// previous hook is answered.
using CurrentPlaneHook = void (*)(uint8_t subtype, int16_t refresh);
CurrentPlaneHook CPClass_SetCurrentPlaneHook(CurrentPlaneHook hook);
