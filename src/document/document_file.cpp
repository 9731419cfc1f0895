// Reading a native document file. The entity records are read by the document reader, which
// comes with the native file format; until then no document can be read.
#include "document/document_file.h"

#include "base/file_spec.h"
#include "base/log.h"

int16_t FILE_ReadDocument(FileSpec* spec, uint8_t /*streamKind*/, DocReadResult* /*result*/,
                          double /*version*/, int16_t /*mode*/, int16_t /*flag*/) {
    if (!spec)
        return 0;
    LOGGER_Error("Native documents cannot be read yet.", __FILE__, __LINE__);
    return 0;
}
