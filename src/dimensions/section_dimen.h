// SectionDimen and AlignedSectionDimen: the section lines (kinds 99 to 101, and 106 along a
// polyline): the cut line with its legs, arrowheads and letters, the option that reverses the
// direction of view, the caption the letters give the linked section view, and the explode.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "dimensions/dimen_class.h"

class SectionDimen : public DimenClass {
public:
    // Kind 100 with the option 0, taking the given settings record whole.
    explicit SectionDimen(const DimStdDef* settings = nullptr);
    using DimenClass::Explode;
    using DimenClass::Transform;

    // The routines work on any dimension of kinds 99 to 101 and 106, whatever its class.
    // The option (kept in the tolerance display mode): 1 for any non-zero flag, else 0.
    static void SetOption(DimenClass& d, int16_t flag);
    static int16_t GetOption(const DimenClass& d);
    // Whether the dimension has the defining points its kind needs (three; four for 106).
    static bool HasPoints(const DimenClass& d);
    // The display list: six points (four for 106); nothing without the points.
    static void Regenerate(DimenClass& d);
    // The letters by kind, then the linked section view named after them (three characters
    // at most). Answers 1.
    static int16_t Rebuild(DimenClass& d);
    static void PlaceLettersX(DimenClass& d);
    static void PlaceLettersY(DimenClass& d);
    static void PlaceLettersFree(DimenClass& d);
    static void PlaceLettersAligned(DimenClass& d);
    static void Draw(DimenClass& d, int16_t mode);
    // Drags slide an end along the cut line; a drag of the middle point, and other transforms,
    // take the whole line.
    static int16_t Transform(DimenClass& d, int16_t mode, const Matrix3D* matrix);
    // The two legs of the arrows-on-the-line convention and the cut line as plain lines.
    static void Explode(DimenClass& d, std::vector<std::unique_ptr<EntData>>* list);
};

class AlignedSectionDimen : public DimenClass {
public:
    // Kind 100 with the option 1 (a document's kind 106 is set by its reader).
    explicit AlignedSectionDimen(const DimStdDef* settings = nullptr);
};
