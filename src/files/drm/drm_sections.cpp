// The layer table, symbol definitions, header variables and standard views of the older
// Dorrin 3D file, read into the open document and written from it.
#include "files/drm/drm_sections.h"

#include <cstring>

#include "base/document_units.h"
#include "base/named_color_table.h"
#include "document/layer_class.h"
#include "drafting/symbol_class.h"
#include "files/drm/drm_codec.h"
#include "files/import_helpers.h"
#include "files/import_views.h"

namespace {

constexpr int16_t kFileColours[7] = {2, 8, 4, 5, 3, 7, 1};
constexpr int16_t kClassFile = 60;
constexpr int16_t kClassLayerTable = 24;
constexpr int16_t kClassSymbolMaster = 47;
constexpr size_t kWriteMapSize = 512;
constexpr size_t kFixedName = 64;

bool StartsWith(const std::string& s, const char* prefix) {
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

int16_t ClassFileVersion(DrmFile* f) {
    if (f->mode == 'w' && f->version > 1)
        return static_cast<int16_t>(DrmFile_ClassVersion(f, kClassFile, 12));
    return DrmImport().fileClassVersion;
}

// The layer's own colour as a program colour number (0 when none or not a named one).
int16_t LayerColourNumber(const LayerItem& item) {
    if (!(item.flags & LAYER_COLOR) || !item.penFollowsLayer || !gNamedColorTable)
        return 0;
    for (int16_t i = 1; i <= 9; ++i) {
        int16_t found = 0;
        const RGB8 c = gNamedColorTable->GetColor(i, &found);
        if (found && c.red == item.color.red && c.green == item.color.green && c.blue == item.color.blue)
            return i;
    }
    return 0;
}

int32_t ReadLayers(DrmFile* f) {
    auto& ctx = DrmImport();
    LayerClass* layers = DocLayers();
    const bool fileChoosesCurrent = !ctx.withFilterOptions;
    int32_t count = 0;
    int32_t total = DrmRecord(f, "i", &count);
    if (total < 0 || count < 0 || count > DrmBytesLeft(f))
        return -2;
    f->layerMap.assign(static_cast<size_t>(count), 0);
    bool madeCurrent = false;
    const int32_t defaultLayer = layers ? layers->FindLayer("Layer1") : -1;
    for (int32_t i = 0; i < count; ++i) {
        char* raw = nullptr;
        uint32_t flags = 0;
        int16_t entities = 0;
        const int32_t r = DrmRecord(f, "Sls", &raw, &flags, &entities);
        std::string name = raw ? raw : "";
        DrmFreeText(&raw);
        if (r < 0)
            return -1;
        total += r;
        if (StartsWith(name, ".tem")) {
            f->layerMap[static_cast<size_t>(i)] = i > 0 ? f->layerMap[static_cast<size_t>(i - 1)] : 0;
            continue;
        }
        uint16_t number = defaultLayer > 0 ? static_cast<uint16_t>(defaultLayer) : 0;
        if (StartsWith(name, "construction"))
            name[0] = 'C';
        else if (StartsWith(name, "dimension"))
            name[0] = 'D';
        name = DrmCutUtf8(name, 255);
        if (!name.empty()) {
            const bool shown = !(flags & 0x01) || ctx.displayAllLayers;
            ImpResult res = 0;
            ImpGetLayer(&res, name.c_str(), shown ? 1 : 0, 0,
                        DrmColorFromFile(static_cast<int32_t>((flags >> 8) & 0xFF)));
            if (fileChoosesCurrent && !madeCurrent && (flags & 0x02)) {
                ImpSetCurrentLayerByName(&res, name.c_str());
                madeCurrent = res == 0;
            }
            int16_t found = -1;
            ImpFindLayer(&res, name.c_str(), &found);
            if (found > 0)
                number = static_cast<uint16_t>(found);
        }
        f->layerMap[static_cast<size_t>(i)] = static_cast<uint16_t>(number & 0xFF);
    }
    if (fileChoosesCurrent && !madeCurrent && layers) {
        for (uint16_t n = layers->GetFirstLayer(LAYER_KIND_DRAWING, 1, -1); n != LAYER_NONE;
             n = layers->GetNextLayer(n, LAYER_KIND_DRAWING, 1, -1)) {
            if (layers->IsVisible(n)) {
                layers->SetCurrentLayer(n);
                break;
            }
        }
    }
    ctx.layerMap = f->layerMap;
    return total;
}

int32_t WriteLayers(DrmFile* f) {
    DrmFile_ClassVersion(f, kClassLayerTable, 1);
    LayerClass* layers = DocLayers();
    int32_t count = layers ? layers->CountLayers(LAYER_KIND_DRAWING, 1, -1) : 0;
    int32_t total = DrmRecord(f, "i", &count);
    int32_t written = 0;
    for (uint16_t n = layers ? layers->GetFirstLayer(LAYER_KIND_DRAWING, 1, -1) : LAYER_NONE;
         n != LAYER_NONE && written < count; n = layers->GetNextLayer(n, LAYER_KIND_DRAWING, 1, -1)) {
        const LayerItem* item = layers->GetLayerItem(n);
        char nameBuffer[256] = {};
        layers->GetLayerName(n, nameBuffer, sizeof nameBuffer);
        char* name = nameBuffer;
        uint32_t flags = 0;
        if (layers->HoldsCurrentLayer(n))
            flags |= 0x02;
        bool own = false;
        layers->IsVisible(n, &own);
        if (!own)
            flags |= 0x01;
        if (item)
            flags |= static_cast<uint32_t>(DrmColorToFile(LayerColourNumber(*item))) << 8;
        auto entities = static_cast<int16_t>(layers->CountEntities(n, nullptr));
        total += DrmRecord(f, "Sls", &name, &flags, &entities);
        ++written;
    }
    return total;
}

void BuildWriteMap(DrmFile* f) {
    f->layerMap.assign(kWriteMapSize, 0);
    LayerClass* layers = DocLayers();
    if (!layers)
        return;
    uint16_t next = 0;
    for (uint16_t n = layers->GetFirstLayer(0xFF, 1, -1); n != LAYER_NONE;
         n = layers->GetNextLayer(n, 0xFF, 1, -1))
        if (n < kWriteMapSize)
            f->layerMap[n] = next++;
}

void FreeSymbols(DrmFile* f) {
    for (DrmSymbolDef* s : f->symbols)
        delete s;
    f->symbols.clear();
}

int32_t ReadSymbols(DrmFile* f) {
    auto& ctx = DrmImport();
    int32_t count = 0;
    int32_t total = DrmRecord(f, "i", &count);
    if (total < 0 || count < 0 || count > DrmBytesLeft(f))
        return -2;
    // The members of a definition are records that only the import's group letter can read.
    if (count > 0 && !ctx.groupLetter)
        return -1;
    FreeSymbols(f);
    f->symbols.assign(static_cast<size_t>(count), nullptr);
    for (int32_t i = count - 1; i >= 0; --i) {
        char* name = nullptr;
        EntData* group = nullptr;
        int32_t value = 0;
        double at[3] = {};
        uint16_t flags = 1;
        ctx.readingSymbol = true;
        const int32_t r = DrmRecord(f, "SGl3d.s", &name, &group, &value, at, int32_t{1}, &flags);
        ctx.readingSymbol = false;
        auto* def = new DrmSymbolDef;
        def->group = group;
        def->name = DrmCutUtf8(DrmSplitPathTail(name ? name : ""), 255);
        def->insertion = Pt3D(at[0], at[1], at[2]);
        // The definition the import made of the members takes the name and base point.
        if (group && group->IsType(QEN_SYMBOL)) {
            auto* symbol = static_cast<SymbolClass*>(group);
            if (!def->name.empty())
                symbol->SetSymbolName(def->name.c_str());
            symbol->AssignPts(&def->insertion, 1);
            symbol->Changed();
        }
        def->value = value;
        def->flags = flags;
        f->symbols[static_cast<size_t>(i)] = def;
        DrmFreeText(&name);
        if (r < 0)
            return -1;
        total += r;
    }
    return total;
}

}  // namespace

void DrmSetImportList(qenList* list) { DrmImport().importList = list; }

int16_t DrmColorFromFile(int32_t code) {
    return code >= 1 && code <= 7 ? kFileColours[code - 1] : 0xFF;
}

int32_t DrmColorToFile(int16_t colour) {
    for (int32_t i = 0; i < 7; ++i)
        if (kFileColours[i] == colour)
            return i + 1;
    return 0;
}

std::string DrmSplitPathTail(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DrmCutUtf8(const std::string& text, size_t maxBytes) {
    if (text.size() <= maxBytes)
        return text;
    size_t end = maxBytes;
    while (end > 0 && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

int32_t DrmRecordName(std::string* name, DrmFile* f) {
    if (ClassFileVersion(f) < 10) {
        char field[kFixedName + 1] = {};
        if (f->mode != 'r') {
            // Cut by Latin-1 characters: each is one byte in the field.
            const std::string latin = DrmUtf8ToLatin1(name->c_str());
            std::memcpy(field, latin.data(), std::min(latin.size(), kFixedName));
        }
        const int32_t r = DrmRecord(f, "64c", field);
        if (f->mode == 'r') {
            field[kFixedName] = 0;
            *name = DrmLatin1ToUtf8(field, std::strlen(field));
        }
        return r;
    }
    if (f->mode == 'r') {
        char* text = nullptr;
        const int32_t r = DrmRecord(f, "S", &text);
        *name = text ? text : "";
        DrmFreeText(&text);
        return r;
    }
    char* text = const_cast<char*>(name->c_str());
    return DrmRecord(f, "S", &text);
}

int32_t DrmReadViews(DrmFile* f, int16_t write) {
    int32_t count = 0;
    int32_t total = DrmRecord(f, "i", &count);
    if (write)
        return total;
    if (total < 0 || count < 0 || count > DrmBytesLeft(f))
        return -2;
    static const char* const kStandard[] = {"Right", "Front", "Top", "Isometric", "Trimetric"};
    for (int32_t i = 0; i < count; ++i) {
        std::string name;
        int32_t value = 0;
        double ref[3] = {}, eye[3] = {}, up[3] = {};
        if (DrmRecordName(&name, f) < 0)
            return -1;
        const int32_t r = DrmRecord(f, "i 3d 3d 3d", &value, ref, eye, up);
        if (r < 0)
            return -1;
        total += r;
        bool standard = false;
        for (const char* s : kStandard)
            standard = standard || name == s;
        if (standard || !DrmImport().importList)
            continue;
        EntData* view = nullptr;
        ImpResult res = 0;
        ImpCreateView(&res, name.c_str(), Pt3D(eye[0], eye[1], eye[2]), Pt3D(ref[0], ref[1], ref[2]),
                      Pt3D(up[0], up[1], up[2]), &view);
        if (res == 0 && view)
            ImpAppendToList(&res, DrmImport().importList, view);
    }
    return total;
}

int32_t DrmSection_Layers(DrmFile* f, int32_t phase) {
    switch (phase) {
    case kDrmPhaseRead: return ReadLayers(f);
    case kDrmPhaseWrite: return WriteLayers(f);
    case kDrmPhaseOpenedWrite: BuildWriteMap(f); return 0;
    case kDrmPhaseCloseRead:
    case kDrmPhaseCloseWrite:
        f->layerMap.clear();
        DrmImport().layerMap.clear();
        return 0;
    default: return 0;
    }
}

int32_t DrmSection_Symbols(DrmFile* f, int32_t phase) {
    switch (phase) {
    case kDrmPhaseRead: return ReadSymbols(f);
    case kDrmPhaseWrite: {
        DrmFile_ClassVersion(f, kClassSymbolMaster, 2);
        int32_t count = 0;
        return DrmRecord(f, "i", &count);
    }
    case kDrmPhaseCloseRead:
    case kDrmPhaseCloseWrite: FreeSymbols(f); return 0;
    default: return 0;
    }
}

int32_t DrmSection_HeaderVars(DrmFile* f, int32_t phase) {
    if (phase != kDrmPhaseWrite)
        return 0;
    static constexpr double kMetric[8] = {0.18, 0.25, 0.35, 0.5, 0.7, 1.0, 1.4, 2.0};
    static constexpr double kInch[8] = {0.002, 0.005, 0.01, 0.016, 0.02, 0.032, 0.04, 0.05};
    double weights[8];
    const bool metric = GetCurrentUnit() == 4;
    for (int32_t i = 0; i < 8; ++i)
        weights[i] = metric ? kMetric[i] / 25.4 : kInch[i];
    int32_t total = 0;
    auto named = [&](const char* text) {
        char buffer[16] = {};
        std::strncpy(buffer, text, sizeof buffer - 1);
        auto length = static_cast<uint16_t>(std::strlen(buffer));
        total += DrmRecord(f, "C", &length, buffer);
    };
    DrmBeginRecord(f, 0);
    named("$PENWEIGHTS");
    int32_t eight = 8;
    total += DrmRecord(f, "i*R", &eight, int32_t{8}, weights);
    DrmEndRecord(f, 1);
    DrmBeginRecord(f, 0);
    named("$INTUNITS");
    int16_t zero = 0;
    total += DrmRecord(f, "s", &zero);
    DrmEndRecord(f, 1);
    DrmBeginRecord(f, 0);
    named("$END");
    DrmEndRecord(f, 1);
    return total;
}

int32_t DrmSection_Views(DrmFile* f, int32_t phase) {
    if (phase != kDrmPhaseRead && phase != kDrmPhaseWrite)
        return 0;
    int32_t zero = 0;
    int32_t total = DrmRecord(f, "i", &zero);
    if (total < 0)
        return -1;
    const int32_t r = DrmReadViews(f, phase == kDrmPhaseWrite ? 1 : 0);
    return r < 0 ? r : total + r;
}
