// The hatch entity: a region filled with the lines of a hatch pattern, bounded by the entities
// it is linked to (kind LINK_HATCH), regenerated whenever they change; its document record.
#pragma once

#include <cstdint>
#include <vector>

#include "document/ent_data.h"
#include "drafting/hatch_pattern.h"

class HatchClass : public EntData {
public:
    // Subtypes: where the boundaries come from.
    static constexpr uint8_t kLinked = 1;       // every LINK_HATCH parent
    static constexpr uint8_t kViewMembers = 2;  // the members of the drawing view it is linked to
    static constexpr uint8_t kDetached = 3;     // none: the lines frozen in the points
    static constexpr uint8_t kSection = 4;      // as kLinked
    // A stored layer count above this is damage: the record ends there.
    static constexpr int32_t kMaxStoredLayers = 4096;

    // An empty pattern (no name, no layers): the reader's form.
    HatchClass();
    explicit HatchClass(const HatchPattern& pattern);

    HatchPattern& Pattern() { return pattern_; }
    const HatchPattern& Pattern() const { return pattern_; }

    const char* GetPatternName(char* buffer, int32_t length) const;
    // The pattern scale; without unscaled, times the drawing scale of the entity's view.
    double GetScale(bool unscaled);
    void SetScale(double value, bool unscaled);
    double GetRotation() const { return pattern_.rotation; }
    void SetRotation(double degrees) { pattern_.rotation = degrees; }

    bool AddBoundary(EntData* entity);
    bool GetBoundaries(std::vector<EntData*>* out);
    // The current boundaries are unlinked and marked deleted; the list's entities become the
    // boundaries through the kind given.
    bool ReplaceBoundaries(const std::vector<EntData*>& entities, uint8_t kind);
    // The segments' end points in pairs (generated first when the hatch has none): the frozen
    // lines of a detached hatch, else the display segments. The curves folder makes lines of
    // them (HATCH_ExplodeToLines).
    std::vector<Pt3D> SegmentPoints();
    // Regenerates the segments from the boundaries (the display points, in pairs).
    void Regenerate();

    int16_t WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) override;
    int16_t ReadData(DocumentStream* s, uint8_t type) override;
    int16_t UndoAction(int16_t kind, int32_t argument) override;
    int16_t Tessellate(int16_t mode, int32_t a, int32_t b) override;
    int16_t Changed() override;
    void DrawGeometry(int16_t mode) override;
    int16_t DetachLinks(int16_t saveUndo, int16_t demote) override;
    int16_t ScaleLineWeight(double a, double b) override;
    EntData* CloneTransformed(const Matrix3D* transform) override;

private:
    HatchPattern pattern_;
};

// Curves, polygons, and groups holding any of them can bound a hatch.
bool HATCH_IsHatchable(EntData* entity);
// A hatch of the pattern bounded by the entities, in the document, linked, drawn, in one undo
// step named by text 2195; null (and nothing recorded) without entities.
HatchClass* HATCH_MakeHatch(const std::vector<EntData*>& boundaries, const HatchPattern& pattern);
