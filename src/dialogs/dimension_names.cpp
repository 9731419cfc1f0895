// A dimension renamed with its equation.
#include "dialogs/dimension_names.h"

#include "constraints/equation_record.h"
#include "dialogs/explorer/design_explorer.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "document/ent_data.h"

void RenameDimensionInEquations(EntData* dimension, const char* newName, int16_t source) {
    if (!dimension || !newName || !dimension->IsType(QEN_DIMENSION))
        return;
    EquationList* list = EquationList_Current();
    char name[256] = {};
    dimension->GetName(name, sizeof name);
    Equation* record = list ? list->FindNoCase(name) : nullptr;
    if (!record)
        return;
    dimension->SetName(newName);
    record->name = std::string(newName).substr(0, kEquationNameMax);
    if (source != RENAME_FROM_FEATURE_TREE)
        DesignExplorer_RefreshAll();
    if (source != RENAME_FROM_EDIT_OBJECT)
        EntEditDlg_Update(0);
    EquationDlg_Update(1);
}
