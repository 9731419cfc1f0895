// The selection marks of selected entities.
#include "select/select_marks.h"

void Select_DrawMarks(EntData* /*entity*/, int16_t /*mode*/) {}
