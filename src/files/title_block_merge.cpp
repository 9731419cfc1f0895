// The title-block merge of the drawing sheet set-up: the name check, the read with the history
// bit held on by a guard, and the replacement of the text fields.
#include "files/title_block_merge.h"

#include <cstring>

#include "base/product_table.h"
#include "drafting/drawing_sheet.h"
#include "entities/text_class.h"
#include "files/doc_save.h"

namespace {

// Holds the product's history bit on while it lives, when it was off before; a failed or
// thrown read leaves it as it found it.
class HistoryBitForRead {
public:
    HistoryBitForRead() : switched_(!ProductTable::HasFeatureBit2()) {
        if (switched_)
            ProductTable::SetFeatureBit2(true);
    }
    ~HistoryBitForRead() {
        if (switched_)
            ProductTable::SetFeatureBit2(false);
    }
    HistoryBitForRead(const HistoryBitForRead&) = delete;
    HistoryBitForRead& operator=(const HistoryBitForRead&) = delete;

private:
    bool switched_;
};

}  // namespace

bool TitleBlock_IsPlainName(const std::string& name) {
    if (name.empty() || name == "." || name.find("..") != std::string::npos)
        return false;
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F)
            return false;
    return true;
}

TitleBlockMerge TitleBlock_Merge(const std::string& name) {
    if (!TitleBlock_IsPlainName(name))
        return TitleBlockMerge::BadName;
    HistoryBitForRead keepViews;
    return FILE_MergeNamedDocument(name) ? TitleBlockMerge::Merged : TitleBlockMerge::Failed;
}

int32_t TitleBlock_ReplaceFieldText(EntData* lastOld, const char* field, const char* text) {
    if (!field || !text)
        return 0;
    int32_t replaced = 0;
    for (EntData* e : DrawingSheet_NewEntities(lastOld)) {
        auto* t = dynamic_cast<TextClass*>(e);
        if (!t || e->IsDeleted(255) || !t->GetText() || std::strcmp(t->GetText(), field) != 0)
            continue;
        t->SetText(text);
        t->Changed();
        ++replaced;
    }
    return replaced;
}
