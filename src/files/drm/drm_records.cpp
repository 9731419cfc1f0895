// The common part of the drawable records of the older Dorrin 3D file: its header forms by
// the version of class "gobject", the attribute list and block, and the attributes (colour,
// pattern, weight, flags, layer, group, list) that every converter gives what it made.
#include "files/drm/drm_records.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "base/document_units.h"
#include "base/qen_list.h"
#include "document/ent_data.h"
#include "document/links/link_mgr.h"
#include "drafting/line_pattern_table.h"
#include "files/drm/drm_codec.h"
#include "files/drm/drm_process.h"
#include "files/import_extras.h"

const float DrmColorTable[65][3] = {
    {0, 0, 0},          {1, 0, 0},          {1, 1, 0},          {0, 1, 0},
    {0, 1, 1},          {0, 0, 1},          {1, 0, 0.61f},      {1, 1, 1},
    {1, 0.76f, 0.65f},  {0, 0.95f, 0.84f},  {0.81f, 0.04f, 0},  {0, 0.71f, 0.66f},
    {0.16f, 0.46f, 0.65f}, {0.1f, 0, 0.25f}, {0.64f, 0.01f, 0}, {0.71f, 0.31f, 0},
    {0.56f, 0.1f, 0.05f}, {0.31f, 0.31f, 0.56f}, {1, 0.35f, 0.52f}, {0.42f, 0.42f, 1},
    {0, 0.36f, 0.09f},  {0.68f, 0.37f, 0},  {1, 0.36f, 0},      {0.5f, 0.5f, 0.5f},
    {0, 0.58f, 0.8f},   {0.9f, 1, 0},       {0.5f, 0, 0},       {1, 0.56f, 0.78f},
    {1, 0.86f, 0.04f},  {1, 0.67f, 0},      {0.5f, 0, 0.23f},   {0.96f, 0.37f, 0.3f},
    {0, 0, 0.36f},      {0.2f, 0.032f, 0},  {0.76f, 0, 0.47f},  {0, 0, 0.48f},
    {0.49f, 0.49f, 0},  {0.75f, 0.03f, 0},  {1, 0.5f, 0},       {1, 0.12f, 0},
    {0.95f, 0.22f, 0.81f}, {1, 0.64f, 0.49f}, {0.68f, 0.75f, 1}, {0, 0.36f, 0.27f},
    {0.58f, 0.22f, 0.01f}, {0.32f, 0.15f, 0}, {1, 0.04f, 0},    {0.62f, 0, 0.55f},
    {1, 0.49f, 0.37f},  {0.16f, 1, 0.16f},  {0.16f, 0.032f, 0}, {0.72f, 0.72f, 0.72f},
    {0.44f, 0.85f, 1},  {0.74f, 1, 0.26f},  {0.71f, 0.16f, 0},  {0.82f, 0.04f, 0.66f},
    {0, 0.56f, 0.64f},  {0.04f, 0, 0.16f},  {0.64f, 0, 0.25f},  {0.09f, 0, 0.12f},
    {0.49f, 1, 0},      {1, 0.23f, 0},      {0.8f, 0, 0.2f},    {1, 0.4f, 0},
    {0, 0, 0},
};

const char* const DrmPatternNames[13] = {
    "SOLID", "DOT", "", "", "CENTER", "DASHED", "HIDDEN", "PHANTOM", "DASHDOT", "BORDER",
    "DIVIDE", "CUTTING", "STITCH",
};

const double DrmWeightTable[8] = {-0.002, -0.005, -0.01, -0.016, -0.02, -0.032, -0.04, -0.05};
const double DrmWeightTableMM[8] = {-0.18, -0.25, -0.35, -0.5, -0.7, -1.0, -1.4, -2.0};

namespace {

// A pattern name compared without letter case and blanks.
std::string PatternKey(const char* name) {
    std::string key;
    for (const char* c = name; c && *c; ++c)
        if (*c != ' ')
            key.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(*c))));
    return key;
}

std::string LocalPatternKey(int32_t index) {
    const LinePatternEntry* e = LinePattern_GetEntry(index);
    return e ? PatternKey(e->name) : std::string();
}

}  // namespace

int32_t DrmPatternCode(int32_t patternIndex) {
    if (patternIndex <= 0)
        return 0;
    const std::string key = LocalPatternKey(patternIndex);
    if (key.empty())
        return 0;
    for (int32_t code = 0; code < 13; ++code)
        if (*DrmPatternNames[code] && key == DrmPatternNames[code])
            return code;
    for (int32_t code = 1; code < 13; ++code)
        if (*DrmPatternNames[code] && key.rfind(DrmPatternNames[code], 0) == 0)
            return code;
    return 0;
}

int32_t DrmPatternIndex(int32_t code) {
    if (code <= 0)
        return 0;
    if (code >= 13 || !*DrmPatternNames[code])
        return -1;
    const std::string name = DrmPatternNames[code];
    const int32_t count = LinePattern_GetCount();
    for (int32_t i = 1; i < count; ++i)
        if (LocalPatternKey(i) == name)
            return i;
    for (int32_t i = 1; i < count; ++i)
        if (LocalPatternKey(i).rfind(name, 0) == 0)
            return i;
    return -1;
}

int32_t DrmWeightCode(double weight, int16_t unit) {
    const bool mm = unit == kUnitMillimeters;
    for (int32_t k = 0; k < 8; ++k)
        if (std::fabs((mm ? DrmWeightTableMM[k] : DrmWeightTable[k]) - (mm ? weight * 25.4 : weight)) < 1e-6)
            return k;
    return 0;
}

double DrmWeightOf(int32_t code, int16_t unit) {
    const int32_t k = std::clamp(code, 0, 7);
    return unit == kUnitMillimeters ? DrmWeightTableMM[k] / 25.4 : DrmWeightTable[k];
}

namespace {

// A colour component: the fraction times 255, truncated (0.61 gives 155).
uint8_t Component(float fraction) {
    const double v = static_cast<double>(fraction) * 255.0;
    return v <= 0.0 ? 0 : v >= 255.0 ? 255 : static_cast<uint8_t>(v);
}

}  // namespace

void DrmAttrBlock_Grow(std::unique_ptr<DrmAttrBlock>* block, int32_t pairs, int32_t textBytes,
                       int16_t* error) {
    if (error)
        *error = 0;
    const int32_t havePairs = *block ? (*block)->pairCount : 0;
    const int32_t haveText = *block ? (*block)->textUsed : 0;
    int32_t needPairs = havePairs + std::max(pairs, 0);
    int32_t needText = haveText + std::max(textBytes, 0);
    if (*block && (*block)->pairCapacity >= needPairs && (*block)->textCapacity >= needText)
        return;
    needPairs = (needPairs + 1) & ~1;
    needText = (needText + 7) & ~7;
    if (needPairs > 0xFFFF || needText > 0xFFFF ||
        DrmAttrBlock::Bytes(needPairs, needText) >= kDrmAttrBlockLimit) {
        if (error)
            *error = -1;
        return;
    }
    auto grown = std::make_unique<DrmAttrBlock>();
    if (*block) {
        grown->pairCount = (*block)->pairCount;
        grown->textUsed = (*block)->textUsed;
        grown->nameLengths = (*block)->nameLengths;
        grown->valueLengths = (*block)->valueLengths;
        grown->text = (*block)->text;
    }
    grown->pairCapacity = static_cast<uint16_t>(needPairs);
    grown->textCapacity = static_cast<uint16_t>(needText);
    grown->nameLengths.resize(static_cast<size_t>(needPairs));
    grown->valueLengths.resize(static_cast<size_t>(needPairs));
    grown->text.resize(static_cast<size_t>(needText));
    *block = std::move(grown);
}

bool DrmAttrBlock_Add(std::unique_ptr<DrmAttrBlock>* block, const std::string& name,
                      const std::string& value) {
    if (name.size() > 0xFF || value.size() > 0xFFFF)
        return false;
    int16_t error = 0;
    DrmAttrBlock_Grow(block, 1, static_cast<int32_t>(name.size() + value.size()), &error);
    if (error || !*block)
        return false;
    DrmAttrBlock& b = **block;
    b.nameLengths[b.pairCount] = static_cast<uint8_t>(name.size());
    b.valueLengths[b.pairCount] = static_cast<uint16_t>(value.size());
    // An empty pair copies nothing (the text area may not be made yet).
    if (!name.empty())
        std::memcpy(b.text.data() + b.textUsed, name.data(), name.size());
    if (!value.empty())
        std::memcpy(b.text.data() + b.textUsed + name.size(), value.data(), value.size());
    b.textUsed = static_cast<uint16_t>(b.textUsed + name.size() + value.size());
    ++b.pairCount;
    return true;
}

void DrmGeomRecord_Init(int16_t classIndex, DrmGeomRecord* record) {
    *record = DrmGeomRecord{};
    record->classIndex = classIndex;
}

uint16_t DrmClassVersionOr(DrmFile* file, int16_t classIndex, uint16_t defaultVersion) {
    if (file->mode == 'w')
        return DrmFile_ClassVersion(file, classIndex, defaultVersion);
    const int32_t at = DrmFile_FindClass(file, classIndex, false);
    return at < 0 ? defaultVersion : file->classes[static_cast<size_t>(at)].version;
}

int32_t DrmAttrList(std::unique_ptr<DrmAttrBlock>* list, DrmFile* file) {
    int32_t first = 0, second = 0;
    int16_t pairs = 0, textBytes = 0;
    if (file->mode == 'w') {
        if (*list) {
            pairs = static_cast<int16_t>((*list)->pairCount);
            textBytes = static_cast<int16_t>((*list)->textUsed);
        }
        int32_t total = DrmRecord(file, "iiss", &first, &second, &pairs, &textBytes);
        if (*list) {
            const DrmAttrBlock& b = **list;
            size_t at = 0;
            for (int32_t i = 0; i < b.pairCount; ++i) {
                uint16_t nameLength = b.nameLengths[static_cast<size_t>(i)];
                uint16_t valueLength = b.valueLengths[static_cast<size_t>(i)];
                std::vector<char> name(b.text.begin() + static_cast<long>(at),
                                       b.text.begin() + static_cast<long>(at + nameLength));
                at += nameLength;
                std::vector<char> value(b.text.begin() + static_cast<long>(at),
                                        b.text.begin() + static_cast<long>(at + valueLength));
                at += valueLength;
                name.push_back(0);
                value.push_back(0);
                total += DrmRecord(file, "CC", &nameLength, name.data(), &valueLength, value.data());
            }
        }
        return total;
    }
    list->reset();
    if (DrmRecord(file, "i", &first) < 0 || first != 0)
        return -1;
    if (DrmRecord(file, "iss", &second, &pairs, &textBytes) < 0)
        return -1;
    if (pairs == 0 && textBytes == 0)
        return 0;
    // Each pair takes at least its two length bytes in the file.
    if (pairs < 0 || textBytes < 0 || 2 * static_cast<int64_t>(pairs) > DrmBytesLeft(file))
        return -1;
    int16_t error = 0;
    std::unique_ptr<DrmAttrBlock> block;
    DrmAttrBlock_Grow(&block, pairs, textBytes, &error);
    const bool keep = error == 0;   // a list too large for a block is read and dropped
    std::vector<char> name(256), value(0x10000);
    for (int32_t i = 0; i < pairs; ++i) {
        uint16_t nameLength = 255, valueLength = 0xFFFF;
        if (DrmRecord(file, "CC", &nameLength, name.data(), &valueLength, value.data()) < 0)
            return -1;
        if (keep && !DrmAttrBlock_Add(&block, std::string(name.data(), nameLength),
                                      std::string(value.data(), valueLength)))
            return -1;
    }
    if (keep)
        *list = std::move(block);
    return 0;
}

int32_t DrmGeomHeader(DrmGeomRecord* record, DrmFile* file) {
    const uint16_t version = DrmClassVersionOr(file, kDrmClassGObject, 3);
    int16_t pattern = static_cast<int16_t>(record->Pattern());
    int16_t weight = static_cast<int16_t>(record->Weight());
    uint8_t colour = record->colour;
    uint8_t flags = 0;
    uint8_t layer = record->layer;
    int32_t firstTag = record->tagByte;
    int32_t secondTag = static_cast<int32_t>(record->tag & 0xFFFFFF);
    if (file->mode == 'w') {
        if (record->attributes & kDrmAttrFlag5) flags |= 0x01;
        if (record->attributes & kDrmAttrOption) flags |= 0x04;
        if (record->attributes & kDrmAttrFlag0) flags |= 0x08;
    }
    int32_t r = 0;
    if (version == 0)
        r = DrmRecord(file, "ss", &pattern, &weight);
    else if (version == 1)
        r = DrmRecord(file, "ssbbL", &pattern, &weight, &colour, &flags, &layer);
    else if (version == 2)
        r = DrmRecord(file, "ssbbLi", &pattern, &weight, &colour, &flags, &layer, &firstTag);
    else
        r = DrmRecord(file, "ssbbLil", &pattern, &weight, &colour, &flags, &layer, &firstTag,
                      &secondTag);
    if (r < 0)
        return -1;
    if (file->mode == 'r') {
        record->SetPatternWeight(pattern, weight);
        if (version >= 1) {
            record->colour = colour;
            record->layer = layer;
            uint16_t a = record->attributes &
                         static_cast<uint16_t>(~(kDrmAttrFlag5 | kDrmAttrOption | kDrmAttrFlag0));
            if (flags & 0x01) a |= kDrmAttrFlag5;
            if (flags & 0x04) a |= kDrmAttrOption;
            if (flags & 0x08) a |= kDrmAttrFlag0;
            record->attributes = a;
        }
        if (version >= 2)
            record->tagByte = static_cast<uint8_t>(firstTag & 0xFF);
        if (version >= 3)
            record->tag = static_cast<uint32_t>(secondTag) & 0xFFFFFF;
    }
    if (version >= 3 && DrmAttrList(&record->attributeList, file) < 0)
        return -1;
    return r;
}

void DrmApplyAttributes(DrmImportContext& ctx, EntData* entity, const DrmGeomRecord& record) {
    if (!entity)
        return;
    ImpResult res = 0;
    const float* rgb = DrmColorTable[record.colour > 64 ? 0 : record.colour];
    ImpSetPen(&res, entity, RGB8(Component(rgb[0]), Component(rgb[1]), Component(rgb[2])));
    if (record.classIndex != kDrmClassNurbSurface) {
        if (record.Pattern() < 13) {
            const int32_t pattern = DrmPatternIndex(record.Pattern());
            entity->Header.lineStyle.SetPattern(static_cast<uint8_t>(pattern < 0 ? 0 : pattern));
        }
        ImpSetWeightD(&res, entity, DrmWeightOf(record.Weight(), GetCurrentUnit()));
    }
    if (record.attributes & kDrmAttrFlag5)
        ImpSetHeaderFlag5(&res, entity, 1);
    if (record.attributes & kDrmAttrOption)
        ImpSetHeaderOption(&res, entity, 1);
    if (ctx.createLayers) {
        int32_t layer = ctx.forcedLayer;
        if (layer < 0)
            layer = record.layer < ctx.layerMap.size() ? ctx.layerMap[record.layer] : 0;
        // Layer 0 is no drawing layer (a file without a layer table, or an index beyond it):
        // the entity stays on the layer it was made on, the current one.
        if (layer > 0)
            ImpSetLayerNumber(&res, entity, static_cast<int16_t>(layer));
    }
    if (ctx.groupDepth > 0 && ctx.currentGroup && ctx.currentGroup != entity)
        ImpAddToGroup(&res, entity, ctx.currentGroup);
    DrmFileEntity(ctx, entity, record.tagByte);
}
