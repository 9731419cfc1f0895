// The record classes behind the model's settings kinds (environment map, sun, wireframe), held
// by the model render properties and stored with them.
#include "renderdata/render_props_records.h"

// Puts the three settings classes behind the ModelSettingsRecord interface, so the model render
// properties can hold them without knowing their types. Each specialisation forwards to its
// value's own reader or writer: a read result of 100 becomes 0 and every other result 1, while a
// write returns 1 without looking at the value. The factory chooses the holder by kind, and the
// accessors lead back from the base pointer to the value.
template <>
int16_t HeldSettings<EnvMapSettings>::WriteRecord(DocumentStream* s, uint8_t type, int32_t) {
    value.WriteRecord(s, type);
    return 1;
}
template <>
int16_t HeldSettings<EnvMapSettings>::ReadRecord(DocumentStream* s, uint8_t type) {
    return value.ReadRecord(s, type) == 100 ? 0 : 1;
}
template <>
int16_t HeldSettings<SunSettings>::WriteRecord(DocumentStream* s, uint8_t type, int32_t) {
    value.Write(s, type);
    return 1;
}
template <>
int16_t HeldSettings<SunSettings>::ReadRecord(DocumentStream* s, uint8_t type) {
    return value.Read(s, type) == 100 ? 0 : 1;
}
template <>
int16_t HeldSettings<WireframeSettings>::WriteRecord(DocumentStream* s, uint8_t type, int32_t) {
    value.Write(s, type);
    return 1;
}
template <>
int16_t HeldSettings<WireframeSettings>::ReadRecord(DocumentStream* s, uint8_t type) {
    return value.Read(s, type) == 100 ? 0 : 1;
}

// A kind outside the three enumerators, such as a cast number, drops out of the switch to null.
std::unique_ptr<ModelSettingsRecord> RENDERPROPS_NewSettingsRecord(ModelSettingsKind kind) {
    switch (kind) {
    case ModelSettingsKind::EnvMap: return std::make_unique<HeldSettings<EnvMapSettings>>();
    case ModelSettingsKind::Sun: return std::make_unique<HeldSettings<SunSettings>>();
    case ModelSettingsKind::Wireframe: return std::make_unique<HeldSettings<WireframeSettings>>();
    }
    return nullptr;
}

// The result points into the holder and dies with it. A null record also gives null.
EnvMapSettings* RENDERPROPS_EnvMapOf(ModelSettingsRecord* record) {
    auto* held = dynamic_cast<HeldSettings<EnvMapSettings>*>(record);
    return held ? &held->value : nullptr;
}
SunSettings* RENDERPROPS_SunOf(ModelSettingsRecord* record) {
    auto* held = dynamic_cast<HeldSettings<SunSettings>*>(record);
    return held ? &held->value : nullptr;
}
WireframeSettings* RENDERPROPS_WireframeOf(ModelSettingsRecord* record) {
    auto* held = dynamic_cast<HeldSettings<WireframeSettings>*>(record);
    return held ? &held->value : nullptr;
}
