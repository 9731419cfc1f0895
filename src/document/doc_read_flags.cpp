// The flags of the document read in progress.
#include "document/doc_read_flags.h"

bool gDocIsVersion805or806 = false;
