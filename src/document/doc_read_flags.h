// What the records read from a document may ask of the read in progress: whether the document
// is of file version 8.05 or 8.06, whose records of some kinds carry an extra item.
#pragma once

// Set by the document reader for the whole read; false otherwise.
extern bool gDocIsVersion805or806;
