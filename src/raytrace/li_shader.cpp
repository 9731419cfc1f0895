// The renderer's shader database: prototypes, shaders and their arguments, enquiries,
// reference lists and materials.
#include "raytrace/li_shader.h"

#include "raytrace/li_state.h"

#include <cstring>

namespace rt {
using namespace detail;

namespace detail {

int Prototype::FindArg(const std::string& argName) const {
    for (size_t i = 0; i < args.size(); ++i)
        if (argName == args[i].name)
            return static_cast<int>(i);
    return -1;
}

namespace {

struct PrototypeWithNames : Prototype {
    std::vector<const char*> argNames;
};

void AddPrototype(uint32_t classCode, const char* name, std::vector<ArgumentSpec> args) {
    auto p = std::make_shared<PrototypeWithNames>();
    p->classCode = classCode;
    p->name = name;
    p->args = std::move(args);
    for (const ArgumentSpec& a : p->args)
        p->argNames.push_back(a.name);
    Sys().prototypes.push_back(p);
}

}  // namespace

void EnsurePrototypes() {
    if (!Sys().prototypes.empty())
        return;
    const ArgumentSpec colourWhite{"colour", kLiColour, {1, 1, 1}};
    AddPrototype(kLiClassColour, "plain", {colourWhite});
    AddPrototype(kLiClassReflectance, "constant", {{"ambient factor", kLiFloat, {1, 0, 0}}});
    AddPrototype(kLiClassReflectance, "matte", {{"ambient factor", kLiFloat, {1, 0, 0}},
                                                {"diffuse factor", kLiFloat, {1, 0, 0}}});
    AddPrototype(kLiClassTransparency, "plain", {colourWhite});
    AddPrototype(kLiClassBackground, "none", {});
    AddPrototype(kLiClassBackground, "plain", {{"colour", kLiColour, {0, 0, 0}}});
    AddPrototype(kLiClassForeground, "none", {});
    const ArgumentSpec intensity{"intensity", kLiFloat, {1, 0, 0}};
    const ArgumentSpec location{"location", kLiPoint, {0, 0, 1}};
    const ArgumentSpec to{"to", kLiPoint, {0, 0, 0}};
    const ArgumentSpec shadows{"shadows", kLiBoolean, {0, 0, 0}};
    AddPrototype(kLiClassLight, "ambient", {intensity, colourWhite});
    AddPrototype(kLiClassLight, "distant", {intensity, colourWhite, location, to, shadows});
    AddPrototype(kLiClassLight, "point", {intensity, colourWhite, location, shadows});
    AddPrototype(kLiClassLight, "spot", {intensity, colourWhite, location, to,
                                         {"cone angle", kLiFloat, {45, 0, 0}},
                                         {"cone delta angle", kLiFloat, {5, 0, 0}}, shadows});
    AddPrototype(kLiClassInterface, "simple shaded", {{"smoothing effect", kLiUInt32, {1, 0, 0}}});
}

const Prototype* FindPrototype(uint32_t classCode, const std::string& name) {
    EnsurePrototypes();
    for (const auto& p : Sys().prototypes)
        if (p->classCode == classCode && p->name == name)
            return p.get();
    return nullptr;
}

namespace {

LiValue DefaultValue(const ArgumentSpec& spec) {
    LiValue v;
    v.type = spec.type;
    switch (spec.type) {
    case kLiColour:
    case kLiVector:
    case kLiPoint:
        for (int i = 0; i < 3; ++i)
            v.v[i] = spec.value[i];
        break;
    case kLiFloat: v.f = spec.value[0]; break;
    case kLiDouble: v.d = spec.value[0]; break;
    case kLiBoolean: v.b = spec.value[0] != 0 ? 1 : 0; break;
    case kLiString: v.s = ""; break;
    case kLiPointer:
    case kLiShader: v.h = 0; break;
    default: v.i = static_cast<int32_t>(spec.value[0]); break;
    }
    return v;
}

bool IntegerKind(uint32_t t) { return t == kLiInt32 || t == kLiUInt32 || t == kLiEnum; }

bool TypeFits(uint32_t argType, uint32_t valueType) {
    return argType == valueType || (IntegerKind(argType) && IntegerKind(valueType)) ||
           (argType == kLiShader && valueType == kLiPointer);
}

std::shared_ptr<ShaderObject> CopyShader(const ShaderObject& from) {
    auto copy = std::make_shared<ShaderObject>(from);
    for (ArgumentValue& a : copy->args) {
        if (a.shader)
            a.shader = CopyShader(*a.shader);
        if (a.value.type == kLiString)
            a.value.s = a.text.c_str();
    }
    return copy;
}

const PrototypeWithNames* ProtoOf(const ShaderObject& s) {
    return static_cast<const PrototypeWithNames*>(s.prototype);
}

}  // namespace

std::shared_ptr<ShaderObject> NewShader(const Prototype* prototype) {
    auto shader = std::make_shared<ShaderObject>();
    shader->classCode = prototype->classCode;
    shader->prototype = prototype;
    shader->args.resize(prototype->args.size());
    for (size_t i = 0; i < prototype->args.size(); ++i)
        StoreValue(shader->args[i], DefaultValue(prototype->args[i]));
    return shader;
}

const ArgumentValue* ShaderArg(const ShaderObject& shader, const char* name) {
    int i = shader.prototype ? shader.prototype->FindArg(name) : -1;
    return i < 0 ? nullptr : &shader.args[static_cast<size_t>(i)];
}

}  // namespace detail

LiHandle LiShaderCreate(uint32_t classCode, const char* prototype) {
    if (!prototype)
        return 0;
    const Prototype* p = FindPrototype(classCode, prototype);
    if (!p)
        return 0;
    Journal(std::string("LiShaderCreate(") + std::to_string(classCode) + ", \"" + prototype + "\")");
    return Sys().handles.Add(Kind::Shader, NewShader(p));
}

LiHandle LiShaderCopy(LiHandle shader) {
    auto s = Sys().handles.Get<ShaderObject>(shader, Kind::Shader);
    if (!s)
        return 0;
    return Sys().handles.Add(Kind::Shader, CopyShader(*s));
}

LiStatus LiShaderDestroy(LiHandle shader) {
    Journal("LiShaderDestroy(" + std::to_string(shader) + ")");
    return Sys().handles.Remove(shader, Kind::Shader) ? kLiOk : kLiBadHandle;
}

LiStatus LiShaderSetArg(LiHandle shader, const char* name, const LiValue& value) {
    auto s = Sys().handles.Get<ShaderObject>(shader, Kind::Shader);
    if (!s)
        return kLiBadHandle;
    if (!name)
        return kLiBadArgument;
    int i = s->prototype->FindArg(name);
    if (i < 0)
        return kLiNotFound;
    const ArgumentSpec& spec = s->prototype->args[static_cast<size_t>(i)];
    if (!TypeFits(spec.type, value.type))
        return kLiWrongType;
    LiValue stored = value;
    stored.type = spec.type;
    if (spec.type == kLiShader) {
        auto held = Sys().handles.Get<ShaderObject>(value.h, Kind::Shader);
        if (value.h != 0 && !held)
            return kLiBadHandle;
        if (held && held == s)
            return kLiBadArgument;  // a shader cannot hold itself
    }
    Journal(std::string("LiShaderSetArg(") + std::to_string(shader) + ", \"" + name + "\")");
    return StoreValue(s->args[static_cast<size_t>(i)], stored);
}

LiStatus LiShaderGetArg(LiHandle shader, const char* name, LiValue* value) {
    auto s = Sys().handles.Get<ShaderObject>(shader, Kind::Shader);
    if (!s)
        return kLiBadHandle;
    if (!name || !value)
        return kLiBadArgument;
    const ArgumentValue* a = ShaderArg(*s, name);
    if (!a)
        return kLiNotFound;
    *value = a->value;
    if (a->shader)  // the held shader's live handle (0 when it has none any more)
        value->h = Sys().handles.HandleOf(a->shader.get());
    return kLiOk;
}

LiStatus LiShaderEnquire(LiHandle shader, uint32_t* classCode, const char** prototype,
                         int32_t* argCount, const char* const** argNames) {
    auto s = Sys().handles.Get<ShaderObject>(shader, Kind::Shader);
    if (!s)
        return kLiBadHandle;
    const PrototypeWithNames* p = ProtoOf(*s);
    if (classCode)
        *classCode = s->classCode;
    if (prototype)
        *prototype = p->name.c_str();
    if (argCount)
        *argCount = static_cast<int32_t>(p->argNames.size());
    if (argNames)
        *argNames = p->argNames.data();
    return kLiOk;
}

LiStatus LiShaderGetPrototypes(uint32_t classCode, int32_t* count, const char* const** names) {
    EnsurePrototypes();
    static std::map<uint32_t, std::vector<const char*>> lists;
    std::vector<const char*>& list = lists[classCode];
    list.clear();
    for (const auto& p : Sys().prototypes)
        if (p->classCode == classCode)
            list.push_back(p->name.c_str());
    if (list.empty() && classCode != kLiClassForeground)
        return kLiNotFound;
    if (count)
        *count = static_cast<int32_t>(list.size());
    if (names)
        *names = list.data();
    return kLiOk;
}

LiHandle LiShaderPrototypeFindFromName(uint32_t classCode, const char* name) {
    if (!name)
        return 0;
    const Prototype* p = FindPrototype(classCode, name);
    if (!p)
        return 0;
    for (const auto& q : Sys().prototypes)
        if (q.get() == p) {
            LiHandle h = Sys().handles.HandleOf(p);
            return h ? h : Sys().handles.Add(Kind::Prototype, q);
        }
    return 0;
}

LiHandle LiShaderArgFindFromName(LiHandle prototype, const char* name) {
    auto p = Sys().handles.Get<Prototype>(prototype, Kind::Prototype);
    if (!p || !name)
        return 0;
    int i = p->FindArg(name);
    if (i < 0)
        return 0;
    auto arg = std::make_shared<ArgumentObject>();
    arg->prototype = p.get();
    arg->index = i;
    return Sys().handles.Add(Kind::Argument, arg);
}

namespace {

LiStatus Enquire(const ArgumentSpec& spec, const ArgumentValue* current, uint32_t code,
                 LiValue* value) {
    if (!value)
        return kLiBadArgument;
    switch (code) {
    case kLiEnquireType: *value = LiValue::Int(static_cast<int32_t>(spec.type)); return kLiOk;
    case kLiEnquireDefault: *value = DefaultValue(spec); return kLiOk;
    case kLiEnquireRange:
    case kLiEnquireRangeOpen: *value = LiValue::Handle(0); return kLiOk;
    case kLiEnquireValue:
        if (!current)
            return kLiBadArgument;
        *value = current->value;
        return kLiOk;
    default: return kLiBadArgument;
    }
}

}  // namespace

LiStatus LiParameterEnquire(LiHandle argument, uint32_t code, LiValue* value) {
    auto a = Sys().handles.Get<ArgumentObject>(argument, Kind::Argument);
    if (!a)
        return kLiBadHandle;
    return Enquire(a->prototype->args[static_cast<size_t>(a->index)], nullptr, code, value);
}

LiStatus LiShaderParameterEnquire(LiHandle shader, const char* name, uint32_t code,
                                  LiValue* value) {
    auto s = Sys().handles.Get<ShaderObject>(shader, Kind::Shader);
    if (!s)
        return kLiBadHandle;
    if (!name)
        return kLiBadArgument;
    int i = s->prototype->FindArg(name);
    if (i < 0)
        return kLiNotFound;
    return Enquire(s->prototype->args[static_cast<size_t>(i)], &s->args[static_cast<size_t>(i)],
                   code, value);
}

LiHandle LiShaderReferenceCreate(LiHandle shader) {
    auto s = Sys().handles.Get<ShaderObject>(shader, Kind::Shader);
    if (!s)
        return 0;
    auto list = std::make_shared<ShaderListObject>();
    list->shaders.push_back(s);
    return Sys().handles.Add(Kind::ShaderList, list);
}

LiHandle LiShaderReferenceAppend(LiHandle list, LiHandle appended) {
    auto second = Sys().handles.Get<ShaderListObject>(appended, Kind::ShaderList);
    if (list == 0)
        return second ? appended : 0;
    auto first = Sys().handles.Get<ShaderListObject>(list, Kind::ShaderList);
    if (!first || !second || first == second)
        return 0;
    first->shaders.insert(first->shaders.end(), second->shaders.begin(), second->shaders.end());
    Sys().handles.Remove(appended, Kind::ShaderList);
    return list;
}

LiStatus LiShaderReferenceDestroy(LiHandle list, int32_t destroyShaders) {
    auto l = Sys().handles.Get<ShaderListObject>(list, Kind::ShaderList);
    if (!l)
        return kLiBadHandle;
    if (destroyShaders)
        for (const auto& s : l->shaders)
            if (LiHandle h = Sys().handles.HandleOf(s.get()))
                Sys().handles.Remove(h, Kind::Shader);
    Sys().handles.Remove(list, Kind::ShaderList);
    return kLiOk;
}

LiHandle LiMaterialCreate() {
    auto m = std::make_shared<MaterialObject>();
    return Sys().handles.Add(Kind::Material, m);
}

LiStatus LiMaterialDestroy(LiHandle material) {
    return Sys().handles.Remove(material, Kind::Material) ? kLiOk : kLiBadHandle;
}

LiStatus LiMaterialSetShader(LiHandle material, LiHandle shader) {
    auto m = Sys().handles.Get<MaterialObject>(material, Kind::Material);
    auto s = Sys().handles.Get<ShaderObject>(shader, Kind::Shader);
    if (!m || !s)
        return kLiBadHandle;
    if (s->classCode < kLiClassColour || s->classCode > kLiClassTextureSpace)
        return kLiWrongType;
    m->slots[s->classCode - kLiClassColour] = s;
    return kLiOk;
}

LiHandle LiMaterialGetShader(LiHandle material, uint32_t classCode) {
    auto m = Sys().handles.Get<MaterialObject>(material, Kind::Material);
    if (!m || classCode < kLiClassColour || classCode > kLiClassTextureSpace)
        return 0;
    const auto& s = m->slots[classCode - kLiClassColour];
    return s ? Sys().handles.HandleOf(s.get()) : 0;
}

}  // namespace rt
