// The sheets of an older Dorrin 3D file and the views placed on them: each view becomes a
// drawing view on the sheet, its own view the file's camera, showing copies of the model
// entities of its model.
#pragma once

#include <cstdint>

struct DrmFile;
class qenList;

// Reads the sheet count and every sheet after the model list. Each drawing view joins the
// import list; the copies of model entities it shows go to viewCopies. Answers the number of
// views read; a damaged sheet ends the reading.
int32_t DrmSheets_Read(DrmFile* file, qenList* viewCopies);
