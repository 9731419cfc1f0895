// The sheets of an older Dorrin 3D file and the views placed on them: each view becomes a
// drawing view on the sheet, its own view the file's camera, showing copies of the model
// entities of its model.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DrmFile;
class qenList;

// A view placed on a sheet: its frame on the sheet, the model (0-based) and view id whose
// entities it shows, and its camera as the eye's offset from the reference point.
struct DrmSheetView {
    std::string name;
    double frame[4] = {};        // x0, y0, x1, y1 on the sheet
    int32_t model = 0;           // 0-based
    int32_t viewId = 0;
    // Carried by newer files and not used.
    int16_t shorts[3] = {};
    double points[2][3] = {};
    double extra[2] = {1.0, 50.0};
    double scale = 1.0;
    double pan[2] = {};
    double eyeOffset[3] = {0, 0, 1};
    double reference[3] = {};
    double up[3] = {0, 1, 0};
    // Orientation, its inverse, scale and pan, its inverse.
    double matrices[4][16] = {};
};

struct DrmSheetRecord {
    std::string name;
    uint8_t flag = 0;
    int16_t values[4] = {};
    std::vector<DrmSheetView> views;
    int32_t viewCount = 0;       // the count as read
    double origin[3] = {};
    int32_t longs[2] = {};
    double scale = 1.0;          // held divided by 72
    double matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double inverse[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double four[4] = {};
    double one = 0.0;
    uint8_t bytes[3] = {};
};

// The view transform: scale, pan, eye, reference and up, then the four matrices. On read the
// scale and pan are taken from the third matrix; on write the third matrix is built from them
// when it is all zero (with its inverse).
int32_t DrmViewTransform(DrmFile* file, DrmSheetView* view);
// A view record of a file of content version content, either direction; -1 when it failed.
int32_t DrmViewRead(DrmFile* file, int16_t content, DrmSheetView* view);
// A sheet record with its views, either direction. The view count of the last sheet is one
// more than the views it holds, as files of this format have it. -1 when it failed.
int32_t DrmSheetRead(DrmFile* file, int16_t content, bool last, DrmSheetRecord* sheet);

// Reads the sheet count and every sheet after the model list. Each drawing view joins the
// import list; the copies of model entities it shows go to viewCopies. Answers the number of
// views read; a damaged sheet ends the reading.
int32_t DrmSheets_Read(DrmFile* file, qenList* viewCopies);
