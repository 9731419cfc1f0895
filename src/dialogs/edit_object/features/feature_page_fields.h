// What the solid feature pages share: making their labels and number fields, finding a field
// again, the units of a length field and the refusal of a field whose text is no number.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "shell/rect16.h"

class EntData;
class SolidClass;
class qenControl;
class qenCtlPage;
class qenEntEditCtlPage;
class qenFloatControl;

// Adds a control to the page's dialog and to the page.
void FeaturePage_Put(qenCtlPage* page, qenControl* control);
// A static text with a language text (id -1: none).
void FeaturePage_Label(qenCtlPage* page, int32_t id, uint32_t text, const Rect16& rect);
// A number field holding 0; angle format when angle is set.
qenFloatControl* FeaturePage_Float(qenCtlPage* page, int32_t id, const Rect16& rect,
                                   bool angle = false);
qenFloatControl* FeaturePage_FloatOf(qenCtlPage* page, int32_t id);
// The solid when the entity is a solid of the kind (255: any kind); null otherwise.
SolidClass* FeaturePage_SolidOfKind(EntData* entity, int32_t kind);
// Lengths between the stored inches and the document unit.
double FeaturePage_ToUnits(double inches);
double FeaturePage_ToInches(double units);
// Tells the user about the first of the fields that holds text that is no number (message
// 5805 over title 2388); true when one does, and the page then writes nothing.
bool FeaturePage_RefuseBadText(qenEntEditCtlPage* page, std::initializer_list<int32_t> ids);
