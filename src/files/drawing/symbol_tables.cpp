// Symbol tables: the names of their records and the records' own queries.
#include "files/drawing/symbol_tables.h"

#include <cmath>

#include "files/drawing/database.h"
#include "files/drawing/text_codec.h"

namespace drawing {

const char* tableName(TableKind kind) {
    switch (kind) {
    case TableKind::Block: return "BLOCK_RECORD";
    case TableKind::Layer: return "LAYER";
    case TableKind::Linetype: return "LTYPE";
    case TableKind::TextStyle: return "STYLE";
    case TableKind::DimStyle: return "DIMSTYLE";
    case TableKind::RegApp: return "APPID";
    case TableKind::Viewport: return "VPORT";
    case TableKind::View: return "VIEW";
    case TableKind::Ucs: return "UCS";
    }
    return "";
}

void SymbolTableRecord::setName(std::string name) {
    if (table_) {
        table_->rename(*this, std::move(name));
        return;
    }
    name_ = std::move(name);
}

// ---- SymbolTable ----------------------------------------------------------------------------

Handle SymbolTable::find(std::string_view name) const {
    const auto it = byName_.find(foldCase(name));
    return it == byName_.end() ? kNullHandle : it->second;
}

bool SymbolTable::mayBeNameless(const SymbolTableRecord& record) const {
    // The text styles that stand for shape files have no names of their own.
    const auto* style = tryCast<TextStyle>(&record);
    return kind_ == TableKind::TextStyle && style && style->isShapeFile();
}

void SymbolTable::checkNewName(std::string_view name, bool namelessAllowed) const {
    if (name.empty()) {
        if (namelessAllowed)
            return;
        throw Error(ErrorCode::InvalidName, std::string("A record of the table ") + tableName(kind_) +
                                                " needs a name");
    }
    if (byName_.count(foldCase(name)))
        throw Error(ErrorCode::DuplicateRecordName, std::string("The table ") + tableName(kind_) +
                                                        " already holds \"" + std::string(name) + "\"");
}

void SymbolTable::insert(SymbolTableRecord& record) {
    checkNewName(record.name(), mayBeNameless(record));
    records_.push_back(record.handle());
    if (!record.name().empty())
        byName_[foldCase(record.name())] = record.handle();
    record.table_ = this;
}

void SymbolTable::rename(SymbolTableRecord& record, std::string name) {
    const std::string oldKey = foldCase(record.name()), newKey = foldCase(name);
    if (record.isErased()) {
        record.name_ = std::move(name);
        return;
    }
    if (oldKey != newKey || name.empty())
        checkNewName(name, mayBeNameless(record));
    const auto it = byName_.find(oldKey);
    if (it != byName_.end() && it->second == record.handle())
        byName_.erase(it);
    if (!name.empty())
        byName_[newKey] = record.handle();
    record.name_ = std::move(name);
}

void SymbolTable::setErased(SymbolTableRecord& record, bool erased) {
    if (record.name().empty())
        return;
    const std::string key = foldCase(record.name());
    if (erased) {
        const auto it = byName_.find(key);
        if (it != byName_.end() && it->second == record.handle())
            byName_.erase(it);
    } else {
        checkNewName(record.name(), false);
        byName_[key] = record.handle();
    }
}

size_t SymbolTable::count() const {
    size_t n = 0;
    for (Handle h : records_) {
        const Object* o = database() ? database()->getObject(h) : nullptr;
        if (o && !o->isErased())
            ++n;
    }
    return n;
}

// ---- records -------------------------------------------------------------------------------

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

bool BlockRecord::isModelSpace() const { return equalsNoCase(name(), "*Model_Space"); }

bool BlockRecord::isPaperSpace() const { return StartsWithNoCase(name(), "*Paper_Space"); }

bool BlockRecord::isLayout() const { return isModelSpace() || isPaperSpace() || layout != kNullHandle; }

bool BlockRecord::isAnonymous() const {
    return (blockFlags & kAnonymous) || (!name().empty() && name()[0] == '*' && !isLayout());
}

void Layer::setFrozen(bool on) {
    flags = static_cast<int16_t>(on ? (flags | kFrozen) : (flags & ~kFrozen));
}

void Layer::setLocked(bool on) {
    flags = static_cast<int16_t>(on ? (flags | kLocked) : (flags & ~kLocked));
}

double Linetype::computedPatternLength() const {
    double total = 0.0;
    for (const Dash& d : dashes)
        total += std::fabs(d.length);
    return total;
}

bool Linetype::isByLayer() const { return equalsNoCase(name(), "ByLayer"); }

bool Linetype::isByBlock() const { return equalsNoCase(name(), "ByBlock"); }

void TextStyle::setShapeFile(bool on) {
    flags = static_cast<int16_t>(on ? (flags | kShapeFile) : (flags & ~kShapeFile));
}

}  // namespace drawing
