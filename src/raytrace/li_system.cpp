// The renderer's system: handle table, start and stop, modules, controls, callbacks, the
// journal and files.
#include "raytrace/li_system.h"

#include "raytrace/li_render_device.h"
#include "raytrace/li_state.h"

#include "base/log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace rt {
namespace detail {

// Keeps the renderer's one System and the functions that start, configure and stop it. Objects
// reach callers as handles from HandleTable, which either owns the object or, through Lend, only
// watches it. LiSystemInitialise must come before LiSystemStart and LiInstallModule, and
// LiSystemStart takes the device configuration from a control set earlier. The journal leans on
// the same state: its switch and file are controls, and the file is a handle. LiSystemTerminate
// clears all this through ResetSystem.
LiHandle HandleTable::Lend(Kind kind, const std::shared_ptr<Object>& object) {
    if (!object)
        return 0;
    const LiHandle handle = Add(kind, object);
    if (handle) {
        Slot& s = slots_[(handle & 0xFFFFF) - 1];
        // The weak reference must be taken before the owning one is dropped. From here the
        // caller's own pointer keeps the object alive. Each call takes a new slot, even for an
        // object already lent.
        s.lent = s.object;
        s.object.reset();
    }
    return handle;
}

LiHandle HandleTable::Add(Kind kind, std::shared_ptr<Object> object) {
    uint32_t slot;
    // A freed slot waits behind many others before it is used again, so that its generation
    // takes long to come round to a stale handle's.
    if (free_.size() > kReuseDelay) {
        // The oldest freed slot comes back only after at least 4096 later removals. The 8-bit
        // generation repeats after 256 reuses, so a stale handle could match again only after more
        // than a million removals.
        slot = free_.front();
        free_.pop_front();
    } else {
        // slot + 1 has to fit in 20 bits, hence the limit; a full table answers 0, which is no
        // valid handle.
        if (slots_.size() >= 0xFFFFF)
            return 0;
        slot = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& s = slots_[slot];
    s.kind = kind;
    s.object = std::move(object);
    // The first shader in a new table, kind 6, gets 0x60000001; once it is destroyed and the slot
    // reused, the next shader there gets 0x60100001.
    return (static_cast<uint32_t>(kind) << 28) | (static_cast<uint32_t>(s.generation) << 20) |
           (slot + 1);
}

std::shared_ptr<Object> HandleTable::Find(LiHandle handle, Kind kind) const {
    if (handle == 0 || (handle >> 28) != static_cast<uint32_t>(kind))
        return nullptr;
    // Slot bits of 0 wrap round to a huge index, which the size test refuses.
    uint32_t slot = (handle & 0xFFFFF) - 1;
    if (slot >= slots_.size())
        return nullptr;
    const Slot& s = slots_[slot];
    std::shared_ptr<Object> held = Held(s);
    if (!held || s.kind != kind || s.generation != ((handle >> 20) & 0xFF))
        return nullptr;
    return held;
}

bool HandleTable::Remove(LiHandle handle, Kind kind) {
    if (!Find(handle, kind))
        return false;
    uint32_t slot = (handle & 0xFFFFF) - 1;
    Slot& s = slots_[slot];
    std::shared_ptr<Object> keep = std::move(s.object);  // freed after the slot is consistent
    s.object.reset();
    s.lent.reset();
    ++s.generation;
    free_.push_back(slot);
    return true;
}

LiHandle HandleTable::HandleOf(const Object* object) const {
    // Walks the slots in order, so the cost grows with the table, and an object with several
    // handles answers with the lowest slot. Without the null test a null pointer would match an
    // empty slot.
    for (size_t i = 0; i < slots_.size(); ++i)
        if (object && (slots_[i].object.get() == object || (!slots_[i].object && Held(slots_[i]).get() == object)))
            return (static_cast<uint32_t>(slots_[i].kind) << 28) |
                   (static_cast<uint32_t>(slots_[i].generation) << 20) |
                   static_cast<uint32_t>(i + 1);
    return 0;
}

void HandleTable::Clear() {
    std::vector<Slot> old;
    old.swap(slots_);
    free_.clear();
    old.clear();
}

size_t HandleTable::Count() const {
    size_t n = 0;
    for (const Slot& s : slots_)
        if (Held(s))
            ++n;
    return n;
}

System& Sys() {
    static System system;
    return system;
}

// The prototypes stay, as shaders point at them without owning them. The current driver is cleared
// before the drivers are freed, so it never dangles. Files held by nothing but the table are
// closed by their destructors.
void ResetSystem() {
    System& s = Sys();
    s.primitives.reset();
    s.lights.reset();
    s.background.reset();
    s.foreground.reset();
    s.current = nullptr;
    s.handles.Clear();
    s.drivers.clear();
    s.controls.clear();
    s.unknownLogged.clear();
    s.callbacks.clear();
    s.modules.clear();
    s.view = View{};
    s.lineThickness = 1.0f;
    s.iir.reset();
    s.environment.reset();
    s.lastScene.reset();
    s.tones.reset();
    s.initialised = false;
    s.started = false;
    s.executing = false;
    ReleaseDevice();
}

const ControlEntry* Control(uint32_t id) {
    auto it = Sys().controls.find(id);
    return it == Sys().controls.end() ? nullptr : &it->second;
}

int32_t ControlInt(uint32_t id, int32_t fallback) {
    const ControlEntry* c = Control(id);
    if (!c)
        return fallback;
    switch (c->value.type) {
    case kLiBoolean: return c->value.b;
    case kLiFloat: return static_cast<int32_t>(c->value.f);
    case kLiDouble: return static_cast<int32_t>(c->value.d);
    default: return c->value.i;
    }
}

float ControlFloat(uint32_t id, float fallback) {
    const ControlEntry* c = Control(id);
    if (!c)
        return fallback;
    if (c->value.type == kLiFloat)
        return c->value.f;
    if (c->value.type == kLiDouble)
        return static_cast<float>(c->value.d);
    return static_cast<float>(c->value.i);
}

LiHandle ControlHandle(uint32_t id) {
    const ControlEntry* c = Control(id);
    return c && c->value.type == kLiPointer ? c->value.h : 0;
}

void* ControlPointer(uint32_t id) {
    const ControlEntry* c = Control(id);
    return c && c->value.type == kLiPointer ? c->value.p : nullptr;
}

void Diagnose(uint32_t flags, uint32_t code, uint32_t module) {
    auto it = Sys().callbacks.find(kLiCallbackDiagnostics);
    if (it != Sys().callbacks.end() && it->second.diag)
        it->second.diag(flags, code, module);
}

void Journal(const std::string& line) {
    // Needs both the switch and an open file among the controls; without either the line is
    // dropped. Flushing after each line keeps earlier calls on record if the program dies.
    if (ControlInt(kLiControlJournalOn, 0) == 0)
        return;
    auto file = Sys().handles.Get<FileObject>(ControlHandle(kLiControlJournalFile), Kind::File);
    if (!file || !file->stream)
        return;
    std::fputs(line.c_str(), file->stream);
    std::fputc('\n', file->stream);
    std::fflush(file->stream);
}

LiStatus StoreValue(ArgumentValue& into, const LiValue& value) {
    // Built apart from the target, so a bad shader handle leaves the old argument untouched.
    ArgumentValue next;
    next.value = value;
    if (value.type == kLiString) {
        next.text = value.s ? value.s : "";
    } else if (value.type == kLiShader || (value.type == kLiPointer && value.h != 0 &&
                                           (value.h >> 28) == static_cast<uint32_t>(Kind::Shader))) {
        next.shader = Sys().handles.Get<ShaderObject>(value.h, Kind::Shader);
        if (!next.shader && value.h != 0)
            return kLiBadHandle;
    } else if (value.type == kLiPointer && value.h != 0) {
        uint32_t kind = value.h >> 28;
        if (kind >= static_cast<uint32_t>(Kind::File) && kind <= static_cast<uint32_t>(Kind::IIRObject))
            next.held = Sys().handles.Find(value.h, static_cast<Kind>(kind));
    }
    into = std::move(next);
    // Done after the move: a short string may live inside the string object itself, so a pointer
    // taken earlier could point into next, which is about to die.
    if (into.value.type == kLiString)
        into.value.s = into.text.c_str();
    return kLiOk;
}

}  // namespace detail

using namespace detail;

namespace {

std::string Hex(uint32_t v) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%X", v);
    return buffer;
}

#define RT_LI_MODULE_RECORD(name, number) {number, #name},
const LiModule kModules[] = {RT_LI_MODULES(RT_LI_MODULE_RECORD)};
#undef RT_LI_MODULE_RECORD

bool IntegerKind(uint32_t type) { return type == kLiInt32 || type == kLiUInt32 || type == kLiEnum; }

}  // namespace

// Indexes by number - 1, so the numbers in RT_LI_MODULES must run 1, 2, 3 in table order without
// gaps.
#define RT_LI_DEFINE_ENTRY(name, number) \
    const LiModule* LiEntry##name() { return &kModules[(number) - 1]; }
RT_LI_MODULES(RT_LI_DEFINE_ENTRY)
#undef RT_LI_DEFINE_ENTRY

uint32_t LiSystemInitialise() {
    System& s = Sys();
    if (!s.initialised) {
        s.initialised = true;
        Journal("LiSystemInitialise()");
    }
    return 0;
}

LiStatus LiSystemStart() {
    System& s = Sys();
    if (!s.initialised)
        return kLiNotStarted;
    if (!s.started) {
        // A device that can't be made leaves started false, so the caller can change the control
        // and start again.
        const ControlEntry* c = Control(kLiControlDeviceConfig);
        if (!CreateDevice(c ? c->text : std::string()))
            return kLiBadArgument;
        s.started = true;
        CreateDrivers();
    }
    Journal("LiSystemStart()");
    return kLiOk;
}

LiStatus LiSystemTerminate() {
    if (Sys().executing)
        return kLiNestedExecute;  // from a callback of a running render: it keeps its system
    // Journalled first, because the reset clears the controls and the handle that Journal needs.
    Journal("LiSystemTerminate()");
    ResetSystem();
    return kLiOk;
}

LiStatus LiInstallModule(LiModuleEntry entry) {
    System& s = Sys();
    if (!s.initialised)
        return kLiNotStarted;
    if (!entry || !entry())
        return kLiBadArgument;
    std::string name = entry()->name;
    Journal("LiInstallModule(" + name + ")");
    for (const std::string& m : s.modules)
        if (m == name)
            return kLiOk;
    s.modules.push_back(name);
    return kLiOk;
}

std::vector<std::string> LiInstalledModules() { return Sys().modules; }

const char* LiModuleString(uint32_t module) {
    for (const LiModule& m : kModules)
        if (m.number == module)
            return m.name;
    if (module == kLiModuleRenderer)
        return "Renderer";
    return "";
}

const char* LiProgressGetProcessString(uint32_t module, uint32_t process) {
    if (module == kLiModuleRenderer && process == kLiProcessRender)
        return "Render";
    return "";
}

const LiControlInfo* LiControlFind(uint32_t id) {
    for (const LiControlInfo& c : kLiControls)
        if (c.id == id)
            return &c;
    return nullptr;
}

LiStatus LiControlSet(uint32_t id, const LiValue& value) {
    System& s = Sys();
    const LiControlInfo* info = LiControlFind(id);
    // Integer types may stand in for one another, and the stored value keeps the caller's type. An
    // unknown control takes any type and is warned of once until the next reset.
    if (info && info->type != value.type && !(IntegerKind(info->type) && IntegerKind(value.type)))
        return kLiWrongType;
    if (!info && s.unknownLogged.insert(id).second)
        Log::Warning("Renderer control " + Hex(id) + " is not one the renderer knows; it is kept");
    ControlEntry& entry = s.controls[id];
    entry.value = value;
    if (value.type == kLiString) {
        entry.text = value.s ? value.s : "";
        // Points at the entry's own copy, so the caller's text may go away. LiControlGet hands out
        // this pointer, which holds until the control is set again or the system is reset.
        entry.value.s = entry.text.c_str();
    }
    Journal("LiControlSet(" + Hex(id) + ", " + std::to_string(value.type) + ")");
    return kLiOk;
}

LiStatus LiControlGet(uint32_t id, LiValue* value) {
    if (!value)
        return kLiBadArgument;
    const ControlEntry* c = Control(id);
    if (!c)
        return kLiNotFound;
    *value = c->value;
    return kLiOk;
}

LiStatus LiCallBackSet(uint32_t id, const LiCallback& handler) {
    Journal("LiCallBackSet(" + Hex(id) + ")");
    if (!handler.diag && !handler.report)
        Sys().callbacks.erase(id);
    else
        Sys().callbacks[id] = handler;
    return kLiOk;
}

LiCallback LiCallBackGet(uint32_t id) {
    auto it = Sys().callbacks.find(id);
    return it == Sys().callbacks.end() ? LiCallback{} : it->second;
}

LiHandle LiFileOpen(const char* name, uint32_t mode) {
    if (!name || !*name)
        return 0;
    // Modes 2 and 34 empty an existing file; a mode other than these and 1 is refused before the
    // disk is touched.
    const char* how = mode == 1 ? "rb" : (mode == 2 || mode == 34) ? "wb" : nullptr;
    if (!how)
        return 0;
    FILE* stream = std::fopen(name, how);
    if (!stream)
        return 0;
    auto file = std::make_shared<FileObject>();
    file->name = name;
    file->mode = mode;
    file->stream = stream;
    // If the table is full, h is 0 and the file object closes the stream as it goes out of scope.
    LiHandle h = Sys().handles.Add(Kind::File, file);
    Journal(std::string("LiFileOpen(\"") + name + "\", " + std::to_string(mode) + ")");
    return h;
}

LiStatus LiFileClose(LiHandle file) {
    auto f = Sys().handles.Get<FileObject>(file, Kind::File);
    if (!f)
        return kLiBadHandle;
    // Closed here and not left to the destructor, since an argument may still hold the object. The
    // null stream stops the destructor closing it twice and makes Journal skip it.
    if (f->stream) {
        std::fclose(f->stream);
        f->stream = nullptr;
    }
    Sys().handles.Remove(file, Kind::File);
    return kLiOk;
}

LiStatus LiFileWriteMarker(LiHandle file, const char* text) {
    auto f = Sys().handles.Get<FileObject>(file, Kind::File);
    if (!f || !f->stream || f->mode == 1 || !text)
        return kLiBadHandle;
    std::fflush(f->stream);
    std::fprintf(f->stream, "\n%s\n", text);
    std::fflush(f->stream);
    return kLiOk;
}

// Takes only memory from malloc and its relatives, or null, which free ignores.
void LiDeallocate(void* memory) { std::free(memory); }

}  // namespace rt
