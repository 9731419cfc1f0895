// The commands that change every selected entity in one undo step: the current pen or fill
// applied to the selection, the selection moved to another layer, directions reversed, the
// defining points switched on or off, and the eyedropper's filter. The parts that need entity
// classes (simplify, the eyedropper's copy) live in the model layer, and the parts that ask
// the user (dialogs, messages) in the interface.
#pragma once

#include <cstdint>
#include <vector>

class EntData;

// Attribute kinds of ApplyPenToSelection.
constexpr int16_t kApplyPenColor = 0;     // the current pen's colour, to every entity
constexpr int16_t kApplyFillPattern = 1;  // the current fill pattern, to polygons
constexpr int16_t kApplyPenAttributes = 2;  // weight, pattern, scale as the selector asks
constexpr int16_t kApplyFillColor = 3;    // the current fill colour, to polygons
constexpr int16_t kApplyArrows = 4;       // arrow styles and sizes, to every non-polygon

// Which of the pen's attributes kind 2 applies (each non-zero flag applies its attribute).
struct PenAttributeSelector {
    int16_t pattern = 0;
    int16_t weight = 0;
    int16_t scale = 0;
};

// 0 and nothing recorded when no entity of the document is selected. Otherwise one undo
// command named by text 893 + kind over every selected, displayable entity: each has its
// attributes recorded, is erased, takes the attribute when it carries it and is drawn again;
// answers how many took it (the command stays even when none did). Kind 2 without a selector
// applies nothing.
int32_t ApplyPenToSelection(int16_t kind, const PenAttributeSelector* selector = nullptr);

// Moves every selected entity that is on another layer to the layer, in one undo command
// (text 2121) that records each entity's attributes; entities moved to a hidden layer are
// deselected and erased. Nothing (0) without a document or layer tree, for a number that is
// not a layer of the tree, or when every selected entity is on it already. After a change the
// layer change is notified once and the extents are brought up to date. Answers the count.
int32_t ChangeLayerOfSelection(int16_t layer);
// The same for a given list of entities (deleted ones passed over), whatever their selection:
// the layer number written into each header, each entity's attributes recorded so that one
// Undo puts it back. Answers the count.
int32_t ChangeLayerOfEntities(const std::vector<EntData*>& entities, int16_t layer);
// The layer proposed for a change: the first selected entity's, else the current layer.
int16_t ChangeLayer_ProposedLayer();

// Reverses every displayable selected entity through its reverse operation, each recorded
// (attributes and the reverse action) in the open undo command: curves, plane surfaces,
// meshes, polygons and kernel surfaces reverse; other entities are only recorded. A light
// linked to parents by kind 127 is not reversed itself: when askLinked answers true (it is
// asked once per such light) the parents are. Answers how many entities were recorded.
int32_t ChangeDirection_Pass(bool (*askLinked)() = nullptr);

// The default state of the defining points (used when nothing is selected).
uint8_t& ShowPoints_Default();
// The state the Show Points check mark shows: the first displayable selected entity's
// defining-points bit when fromSelection is 1 and one exists, else the default.
uint8_t ShowPoints_State(int16_t fromSelection);
// Switches the defining points of every displayable selected entity to the opposite of the
// first one's state in one undo command (text 3237); with nothing selected inverts the
// default instead. Answers how many entities changed.
int32_t ShowPoints_Apply();

// The eyedropper's filter: what the eyedropper copies. One instance, all on at start.
struct EyedropperFilter {
    int16_t lineStyle = 1;  // the pen record without its colour
    int16_t colour = 1;
    int16_t material = 1;
    int16_t layer = 1;
    bool AllOff() const { return !lineStyle && !colour && !material && !layer; }
};
EyedropperFilter& Eyedropper_Filter();
void Eyedropper_ResetFilter();
