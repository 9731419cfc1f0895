// What turns a text's glyph outlines into curve entities for the solid features (the curve
// classes stand above the texts): the program installs the curves' builder at start-up; the
// default builds nothing.
#pragma once

class TextClass;
class qenList;

class TextOutlineCurves {
public:
    virtual ~TextOutlineCurves() = default;
    // Appends the curves of the text's glyph records (built and placed) to curves, each
    // character's curves joined into chains; with groups, one group a character as well. The
    // curves and groups are new, not in the document, the caller's.
    virtual void Build(TextClass* /*text*/, qenList* /*curves*/, qenList* /*groups*/) {}
};

// The installed builder (the default while none is).
TextOutlineCurves& Text_OutlineCurves();
// Installs one (null restores the default); the caller keeps it alive while installed.
// Answers the one installed before.
TextOutlineCurves* Text_InstallOutlineCurves(TextOutlineCurves* builder);
