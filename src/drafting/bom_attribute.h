// The bill-of-materials attribute of an entity as copies hand it on. The program keeps no
// bill-of-materials attributes yet, so a copy has none to take.
#pragma once

class EntData;

// Gives the copy the bill-of-materials attribute link of its source; with no such attribute in
// the program there is none to link, and nothing changes.
void BOM_LinkAttribute(EntData* source, EntData* copy);
