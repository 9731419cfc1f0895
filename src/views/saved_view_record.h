// Views as native documents store them: the view entity's record (header, name, camera, view
// box, pixel rectangle, scales, history and perspective), the document's list of saved views,
// and the group of saved views and main view that documents carry after their entities.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/ent_data.h"
#include "math/matrix3d.h"
#include "math/pt3d.h"

class DocumentStream;
class ViewClass;

// Subtype of a view the user saved under a name (and of every clone).
constexpr uint8_t VIEW_SUBTYPE_NAMED = 20;
// Longest view name stored, its terminator included.
constexpr int32_t VIEW_NAME_FIELD = 255;
// Most view records a saved-view group may announce.
constexpr int16_t VIEW_GROUP_MAX_COUNT = 10000;

// The fields of a view after its entity header, in their stored order.
struct ViewFields {
    ViewFields();

    std::string name;  // at most VIEW_NAME_FIELD - 1 characters
    Matrix3D viewMatrix;
    Matrix3D viewInverse;
    int16_t reservedWord1 = 1;
    int16_t reservedWord2 = 0;
    Pt3D eyePt = Pt3D(0, 0, 0);
    Pt3D refPt = Pt3D(0, 0, 0);
    Pt3D upPt = Pt3D(0, 0, 0);
    Pt3D viewNorm = Pt3D(0, 0, 0);
    Pt3D viewMin = Pt3D(0, 0, -1000);
    Pt3D viewMax = Pt3D(1000, 1000, 1000);
    int16_t sMinX = 0, sMaxX = 0, sMinY = 0, sMaxY = 0;
    double xScale = 1.0, yScale = 1.0, depth = 0.0;
    double oldViewMin[3][8];  // [x, y, z][history slot]
    double oldViewMax[3][8];
    double windowMinZ = -1.0, windowMaxZ = 1.0;
    double fieldAngle = 60.0;
    double perspDistance = -100.0;  // positive: perspective on
    int16_t viewKind = 0;           // not stored
    uint8_t historyIndex = 0;       // not stored
    int16_t drawingViewFlag = 0;    // not stored
};

// A view entity with every field its document record holds. The window's own view
// (ViewClass) keeps only the camera, the view box, the pixel rectangle and the perspective
// distance; the record keeps the rest so that a read followed by a write gives the same bytes.
class SavedViewRecord : public EntData, public ViewFields {
public:
    // A new view: type 23, subtype 0, never displayable, the fields at their first values; the
    // name is the program's text for a new view (empty without a language table).
    SavedViewRecord();
    // Field-by-field copy with a header copied from this one (new id, no highlight), subtype
    // 20; null when no memory is left. The transform is not used.
    EntData* CloneTransformed(const Matrix3D* transform) override;

    // The record after the entity frame: 101 when done; the read answers 100 for a raw stream
    // or a record version other than 1 (the rest of its block is stepped over), and 102 for a
    // damaged record (the view is then unchanged).
    int16_t WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) override;
    int16_t ReadData(DocumentStream* s, uint8_t type) override;

    // 1 when perspDistance is above 0.
    int16_t IsPerspective() const { return perspDistance > 0.0 ? 1 : 0; }
    void SetPerspective(int16_t on);
    // |perspDistance|; a distance of exactly 0 first becomes -100.
    double GetPerspectiveDistance();
    void SetPerspectiveDistance(double d);
    void SetPixelRect(int16_t left, int16_t top, int16_t right, int16_t bottom);

    // Takes over what the window's view holds (camera matrices, view box, pixel rectangle,
    // perspective distance, subtype); the other fields stay.
    void TakeFrom(const ViewClass& view);
    // Gives the window's view what it can hold of this record.
    void ApplyTo(ViewClass* view) const;
};

// The saved views of the active document, in list order; the list owns its views.
using SavedViewList = std::vector<std::unique_ptr<SavedViewRecord>>;
extern SavedViewList gSavedViews;

// The record of the window's main view as last read or written (made on first use): what the
// window's view cannot hold is kept here between a read and the next write.
SavedViewRecord* View_MainViewRecord();
// Empties the list of saved views and forgets the main view's record (closing a document, tests).
void View_ResetSavedViews();

// Saved user views in the list: subtype 20, not deleted, shown.
int32_t View_CountSavedViews();
// 1 when no undeleted saved view has exactly this name (case-sensitive), else 0.
int16_t View_IsSavedViewNameFree(const char* name);
// Makes the saved view with this name (no case, first 200 characters) the window's view: its
// camera and view box go to gMainView. Answers whether it was found. The refresh flag is for
// the window layer; nothing is redrawn here.
bool View_ActivateByName(const char* name, int16_t refresh);

// The group: a 16-bit count (saved views + 1), the saved user views' records, the main view's
// record, each record written with the given format version. Answers 1, 0 without a stream.
int16_t View_WriteSavedViews(DocumentStream* s, uint8_t type, int16_t formatVersion);
// Reads the group: 1 on success, 0 for an invalid count or a damaged record (the list then
// stays as it was), 100 for a raw stream (nothing read). Saved views whose name is taken are
// dropped. With applyMain the main view's record selects the current saved view by name and
// its view window goes to gMainView.
int16_t View_ReadSavedViews(DocumentStream* s, uint8_t type, int16_t applyMain);
