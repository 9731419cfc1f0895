// The bill-of-materials attribute that copies take from their source.
#include "drafting/bom_attribute.h"

void BOM_LinkAttribute(EntData* /*source*/, EntData* /*copy*/) {
    // No entity of this program carries a bill-of-materials attribute: nothing to link.
}
