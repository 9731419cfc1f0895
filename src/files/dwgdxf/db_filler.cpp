// The database filler: tables, symbol blocks, the entity loop and the layout.
#include "files/dwgdxf/db_filler.h"

#include "document/ent_data.h"
#include "files/drawing/database.h"

DbFiller::DbFiller(int32_t versionCode) : versionCode_(versionCode) {}

DbFiller::~DbFiller() = default;

void DbFiller::fillDatabase(drawing::Database& db, int16_t /*mode*/) { db_ = &db; }
