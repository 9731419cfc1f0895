// The settings dialogs of the curvature and draft-angle plots run over a caller's entities (the
// Edit Object palette's display page): the plot's range and kind are edited while the entities
// keep their own plot switches.
#pragma once

class EntListClass;

// Runs the curvature plot settings dialog over the listed entities until the user closes it,
// then marks the document modified (the dialog keeps the plot's range in the window's analysis
// settings). A null list runs the dialog over no entities.
void CurvaturePlot_RunSettings(EntListClass* entities);
// The same with the draft-angle plot settings dialog.
void DraftAnglePlot_RunSettings(EntListClass* entities);
