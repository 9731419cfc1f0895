// The product edition table.
#include "base/product_table.h"

#include "base/text_utils.h"

char* ProductRecord::GetStem(char* buffer, size_t size) const {
    if (buffer && size > 0)
        StrCopyN(buffer, stem_, static_cast<uint32_t>(size));
    return buffer;
}

const ProductRecord& ProductTable::Current() {
    static const ProductRecord kThisProduct(13, "zd");
    return kThisProduct;
}
