// The renderer's shader database: prototypes, shaders and their arguments, enquiries,
// reference lists and materials.
#include "raytrace/li_shader.h"

#include "raytrace/li_state.h"

#include <cmath>
#include <cstring>

namespace rt {
using namespace detail;

namespace detail {

// The answer indexes args, argNames, constraints and a shader's own args alike, so these lists
// must keep the same length and order. With two equal names the first wins.
int Prototype::FindArg(const std::string& argName) const {
    for (size_t i = 0; i < args.size(); ++i)
        if (argName == args[i].name)
            return static_cast<int>(i);
    return -1;
}

// The specs are moved in, but their names are kept as bare pointers, so the text a spec names must
// outlive the prototype.
void AddPrototype(uint32_t classCode, const char* name, std::vector<ArgumentSpec> args) {
    auto p = std::make_shared<Prototype>();
    p->classCode = classCode;
    p->name = name;
    p->args = std::move(args);
    // Reads p->args, since the parameter was moved from on the line before.
    for (const ArgumentSpec& a : p->args)
        p->argNames.push_back(a.name);
    // One empty slot per argument; ConstraintOf fills a slot when it is first asked for.
    p->constraints.resize(p->args.size());
    Sys().prototypes.push_back(p);
}

// The pointer answered is owned by the system's prototype list, not by the caller.
// EnsurePrototypes has to run before the list is searched.
const Prototype* FindPrototype(uint32_t classCode, const std::string& name) {
    EnsurePrototypes();
    for (const auto& p : Sys().prototypes)
        if (p->classCode == classCode && p->name == name)
            return p.get();
    return nullptr;
}

// A spec keeps its default as up to three numbers: colours, vectors and points take all three,
// scalars only the first. Texts start empty and handles at 0, whatever the spec's numbers say.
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
    // The integer kinds land here and drop any fraction: a default of 2.0 becomes 2.
    default: v.i = static_cast<int32_t>(spec.value[0]); break;
    }
    return v;
}

namespace {

bool IntegerKind(uint32_t t) { return t == kLiInt32 || t == kLiUInt32 || t == kLiEnum; }

// The pointer rule runs one way: a shader argument takes a pointer value, but a pointer argument
// refuses a shader value.
bool TypeFits(uint32_t argType, uint32_t valueType) {
    return argType == valueType || (IntegerKind(argType) && IntegerKind(valueType)) ||
           (argType == kLiShader && valueType == kLiPointer);
}

// An opaque shader's own prototype, copied with names of its own.
std::shared_ptr<Prototype> CopyOwnPrototype(const Prototype& from) {
    // Every name pointer of the copy must lead into its own ownNames, or it would dangle once the
    // source shader dies. This also needs the strings in ownNames to stay in place while the list
    // grows.
    auto p = std::make_shared<Prototype>();
    p->classCode = from.classCode;
    p->name = from.name;
    for (const ArgumentSpec& a : from.args) {
        p->ownNames.push_back(a.name);
        // The copied spec still names the source's text until the next line points it at the
        // copy's.
        ArgumentSpec spec = a;
        spec.name = p->ownNames.back().c_str();
        p->args.push_back(spec);
        p->argNames.push_back(spec.name);
    }
    // Constraints are not carried over; the copy builds its own when asked.
    p->constraints.resize(p->args.size());
    return p;
}

// The member-wise copy leaves pointers that lead back into the source; the steps below replace
// them for the own prototype, the held shaders and the texts. The recursion ends because
// LiShaderSetArg refuses cycles. A shader without an own prototype goes on pointing at the
// registered one.
std::shared_ptr<ShaderObject> CopyShader(const ShaderObject& from) {
    auto copy = std::make_shared<ShaderObject>(from);
    // Two shaders sharing one own prototype would break on the next new argument: LiShaderSetArg
    // would lengthen the shared argument list but the values of only one shader, and the other
    // would be indexed past its end.
    if (from.own) {
        copy->own = CopyOwnPrototype(*from.own);
        copy->prototype = copy->own.get();
    }
    for (ArgumentValue& a : copy->args) {
        if (a.shader)
            a.shader = CopyShader(*a.shader);
        // The copied pointer still leads to the source's text, so it is taken again from the
        // copy's.
        if (a.value.type == kLiString)
            a.value.s = a.text.c_str();
    }
    return copy;
}

// Whether the shader is held, directly or through its shader arguments, by root (or is root).
bool Holds(const ShaderObject& holder, const ShaderObject* wanted, int depth = 0) {
    // Compares identity, not content: an equal copy of the wanted shader does not count.
    if (&holder == wanted)
        return true;
    // The first shader has depth 0, so a chain is followed through 65 shaders and the 66th is
    // answered as a cycle. This also bounds the recursion.
    if (depth > 64)
        return true;  // deeper than any sound chain: count it as a cycle
    for (const ArgumentValue& a : holder.args)
        if (a.shader && Holds(*a.shader, wanted, depth + 1))
            return true;
    return false;
}

// Whether a number lies within an argument's limits.
bool WithinLimits(const ArgumentSpec& spec, double v) {
    // Only a single pair of limits is tested; per-component limits and choice lists pass.
    if (spec.range != Range::Limits)
        return true;
    // A closed end admits the limit itself, an open one does not: with lo 0 open and hi 1 closed,
    // 0 fails while 0.5 and 1 pass. A NaN fails both comparisons and so is outside.
    const bool aboveLo = spec.loClosed ? v >= spec.lo : v > spec.lo;
    const bool belowHi = spec.hiClosed ? v <= spec.hi : v < spec.hi;
    return aboveLo && belowHi;
}

}  // namespace

// Keeps only a plain pointer to the prototype, which must therefore outlive the shader; registered
// ones are held by the system's list. The own member stays empty, which marks the shader as not
// opaque.
std::shared_ptr<ShaderObject> NewShader(const Prototype* prototype) {
    auto shader = std::make_shared<ShaderObject>();
    shader->classCode = prototype->classCode;
    shader->prototype = prototype;
    shader->args.resize(prototype->args.size());
    // Defaults go through StoreValue, the same way in as values set later, so both are held alike.
    for (size_t i = 0; i < prototype->args.size(); ++i)
        StoreValue(shader->args[i], DefaultValue(prototype->args[i]));
    return shader;
}

// The pointer leads into the shader's argument list, so it must not be kept across a
// LiShaderSetArg that may add an argument to an opaque shader.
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

LiHandle LiShaderCreateOpaque(uint32_t classCode, const char* prototype) {
    // The light class is the upper bound, so interface shaders (0x8C0001) are refused too. A name
    // the class already has is refused, so an opaque shader cannot stand in for a known prototype
    // when it is made.
    if (!prototype || classCode < kLiClassColour || classCode > kLiClassLight ||
        FindPrototype(classCode, prototype))
        return 0;
    auto own = std::make_shared<Prototype>();
    own->classCode = classCode;
    own->name = prototype;
    auto shader = std::make_shared<ShaderObject>();
    shader->classCode = classCode;
    // own keeps the prototype alive and marks the shader as opaque; prototype points at the same
    // object, so code that reads arguments needs no special case.
    shader->own = own;
    shader->prototype = own.get();
    return Sys().handles.Add(Kind::Shader, shader);
}

// A handle that finds no shader answers 0 as well, so 0 does not prove that the shader exists.
int32_t LiShaderIsOpaque(LiHandle shader) {
    auto s = Sys().handles.Get<ShaderObject>(shader, Kind::Shader);
    return s && s->own ? 1 : 0;
}

LiHandle LiShaderCopy(LiHandle shader) {
    auto s = Sys().handles.Get<ShaderObject>(shader, Kind::Shader);
    if (!s)
        return 0;
    // Only the outermost copy gets a handle here; the shaders copied inside it have none until
    // LiShaderGetArg lends one.
    return Sys().handles.Add(Kind::Shader, CopyShader(*s));
}

LiStatus LiShaderDestroy(LiHandle shader) {
    // Journalled before the removal, so a destroy that fails is recorded too.
    Journal("LiShaderDestroy(" + std::to_string(shader) + ")");
    return Sys().handles.Remove(shader, Kind::Shader) ? kLiOk : kLiBadHandle;
}

// The checks run from handle to name to type to value, and StoreValue comes last, so a value
// refused by a check never replaces the one stored.
LiStatus LiShaderSetArg(LiHandle shader, const char* name, const LiValue& value) {
    auto s = Sys().handles.Get<ShaderObject>(shader, Kind::Shader);
    if (!s)
        return kLiBadHandle;
    if (!name)
        return kLiBadArgument;
    int i = s->prototype->FindArg(name);
    if (i < 0 && s->own) {
        // An opaque shader keeps whatever it is given, in the order given.
        Prototype& own = *s->own;
        // The name is copied first because the caller's text may not last, and the spec then
        // points at the copy. All the parallel lists grow by one together. The first value fixes
        // the type: an argument first given as a float later answers kLiWrongType to a string.
        own.ownNames.push_back(name);
        own.args.push_back({own.ownNames.back().c_str(), value.type, {0, 0, 0}});
        own.argNames.push_back(own.args.back().name);
        own.constraints.emplace_back();
        s->args.emplace_back();
        // The new argument is the last one: the third added gets index 2.
        i = static_cast<int>(own.args.size()) - 1;
    }
    if (i < 0)
        return kLiNotFound;
    const ArgumentSpec& spec = s->prototype->args[static_cast<size_t>(i)];
    if (!TypeFits(spec.type, value.type))
        return kLiWrongType;
    LiValue stored = value;
    // The value takes the argument's type, so a pointer given to a shader argument is stored as a
    // shader, and an INT32 given to an ENUM argument as an ENUM.
    stored.type = spec.type;
    if (spec.type == kLiShader) {
        // Handle 0 passes and means no shader; any other number must find a live shader.
        auto held = Sys().handles.Get<ShaderObject>(value.h, Kind::Shader);
        if (value.h != 0 && !held)
            return kLiBadHandle;
        // The search starts at the shader about to be held, before the link exists. If A holds B,
        // giving A to B asks whether A holds B, finds it and refuses. Giving a shader to itself
        // matches at once.
        if (held && Holds(*held, s.get()))
            return kLiBadArgument;  // shader arguments may not form a cycle
    }
    // Limits are enforced only for float arguments marked strict; for others they are not checked
    // here and serve the enquiries.
    if (spec.strict && spec.type == kLiFloat && !WithinLimits(spec, value.f))
        return kLiBadArgument;  // a scale of 0 and the like
    // Besides 0 this turns away infinities and NaN.
    if (spec.nonZero && value.type == kLiFloat && (value.f == 0 || !std::isfinite(value.f)))
        return kLiBadArgument;  // a texture scale divides
    // Reached only after all checks, so refused calls leave no journal entry.
    Journal(std::string("LiShaderSetArg(") + std::to_string(shader) + ", \"" + name + "\")");
    return StoreValue(s->args[static_cast<size_t>(i)], stored);
}

LiStatus LiShaderGetArg(LiHandle shader, const char* name, LiValue* value) {
    auto s = Sys().handles.Get<ShaderObject>(shader, Kind::Shader);
    if (!s)
        return kLiBadHandle;
    if (!name || !value)
        return kLiBadArgument;
    // Unlike setting, asking an opaque shader for an unknown name adds nothing and answers
    // kLiNotFound.
    const ArgumentValue* a = ShaderArg(*s, name);
    if (!a)
        return kLiNotFound;
    *value = a->value;
    // The stored text moves with its argument (an opaque shader's arguments grow), so the
    // pointer is taken from it now.
    if (value->type == kLiString)
        value->s = a->text.c_str();
    if (a->shader) {
        // The held shader's live handle; one that has none (a copy's, or one whose handle was
        // let go) is lent one, which stays valid while the shader is held.
        value->h = Sys().handles.HandleOf(a->shader.get());
        if (!value->h)
            value->h = Sys().handles.Lend(Kind::Shader, a->shader);
    }
    return kLiOk;
}

// Each output may be null and is then skipped. The names and their array are the prototype's own
// storage, not copies, so the caller must not free them.
LiStatus LiShaderEnquire(LiHandle shader, uint32_t* classCode, const char** prototype,
                         int32_t* argCount, const char* const** argNames) {
    auto s = Sys().handles.Get<ShaderObject>(shader, Kind::Shader);
    if (!s)
        return kLiBadHandle;
    const Prototype* p = s->prototype;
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
    // One list per class outlives the call, so the array answered stays usable. Asking for the
    // same class again refills that list; asking for another leaves it alone, since map entries do
    // not move.
    static std::map<uint32_t, std::vector<const char*>> lists;
    std::vector<const char*>& list = lists[classCode];
    list.clear();
    for (const auto& p : Sys().prototypes)
        if (p->classCode == classCode)
            list.push_back(p->name.c_str());
    // The foreground class may be empty and then answers kLiOk with a count of 0.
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
    // FindPrototype gives a plain pointer, but the handle table takes shared ownership, so the
    // owning entry is looked up again.
    for (const auto& q : Sys().prototypes)
        if (q.get() == p) {
            // A live handle is reused, so asking twice for a prototype does not pile up handles.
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
    // Each call makes a new object and handle, even for the same argument. It records the
    // prototype by plain pointer and relies on the system's list to keep it alive.
    auto arg = std::make_shared<ArgumentObject>();
    arg->prototype = p.get();
    arg->index = i;
    return Sys().handles.Add(Kind::Argument, arg);
}

namespace detail {

// Builds the constraint on first use and keeps it in the prototype's slot, so later calls answer
// the same object and pointers into its arrays hold as long as the prototype does. Null means that
// the argument has no range.
std::shared_ptr<ConstraintObject> ConstraintOf(const Prototype& prototype, int index) {
    const ArgumentSpec& spec = prototype.args[static_cast<size_t>(index)];
    if (spec.range == Range::None)
        return nullptr;
    // The cast lets a const prototype fill its cache; nothing else in it changes. It relies on
    // prototypes being created as non-const objects, as they are here.
    auto& slot = const_cast<Prototype&>(prototype).constraints[static_cast<size_t>(index)];
    if (slot)
        return slot;
    auto c = std::make_shared<ConstraintObject>();
    c->name = spec.name;
    switch (spec.range) {
    case Range::Limits:
    case Range::PerComponent: {
        c->kind = 1;
        // Counts pairs, not numbers: per-component limits of 0 to 1 give three pairs, stored as 0,
        // 1, 0, 1, 0, 1 with six flags beside them.
        c->count = spec.range == Range::PerComponent ? 3 : 1;
        // Colours, vectors and points hold floats: their limits are floats too.
        const bool real = spec.type == kLiFloat || spec.type == kLiColour || spec.type == kLiDouble ||
                          spec.type == kLiVector || spec.type == kLiPoint;
        // A double argument also reports float limits, matching the array filled below.
        c->valueType = real ? kLiFloat : spec.type;
        for (uint32_t k = 0; k < c->count; ++k) {
            if (real) {
                c->floats.push_back(spec.lo);
                c->floats.push_back(spec.hi);
            } else if (spec.type == 33 || spec.type == 34) {  // 16-bit: held as such
                c->shorts.push_back(static_cast<int16_t>(static_cast<int32_t>(spec.lo)));
                c->shorts.push_back(static_cast<int16_t>(static_cast<int32_t>(spec.hi)));
            } else {
                c->ints.push_back(static_cast<int32_t>(spec.lo));
                c->ints.push_back(static_cast<int32_t>(spec.hi));
            }
            // Flags follow the order of the values, lower end then upper, so entry k of one
            // belongs to entry k of the other.
            c->flags.push_back(spec.loClosed ? 1 : 0);
            c->flags.push_back(spec.hiClosed ? 1 : 0);
        }
        break;
    }
    case Range::Choices:
        // Here the count is the number of values, and no flags are filled, which is why enquiries
        // for flags insist on kind 1.
        c->kind = 2;
        c->count = static_cast<uint32_t>(spec.choices.size());
        c->valueType = kLiEnum;
        c->ints = spec.choices;
        break;
    case Range::None: break;
    }
    slot = c;
    return c;
}

}  // namespace detail

namespace {

// LiParamConstraintEnquire answers its flags with the same type code written as 17; the two must
// stay equal.
constexpr uint32_t kLiPBoolean = 17;

LiHandle ConstraintHandle(const Prototype& prototype, int index) {
    auto c = ConstraintOf(prototype, index);
    if (!c)
        return 0;
    LiHandle h = Sys().handles.HandleOf(c.get());
    return h ? h : Sys().handles.Add(Kind::Constraint, c);
}

// Serves both prototype arguments and shader arguments; current is null for the former. The first
// switch answers codes that need no limits, the second those that read them, so a prototype's
// argument gets kLiNotFound for every code beyond the first switch.
LiStatus Enquire(const Prototype& prototype, int index, const ArgumentValue* current,
                 uint32_t code, LiValue* value) {
    if (!value)
        return kLiBadArgument;
    const ArgumentSpec& spec = prototype.args[static_cast<size_t>(index)];
    switch (code) {
    case kLiEnquireType: *value = LiValue::Int(static_cast<int32_t>(spec.type)); return kLiOk;
    case kLiEnquireDefault: *value = DefaultValue(spec); return kLiOk;
    case kLiEnquireRange:
    // An argument without a range still answers kLiOk, with handle 0 in the value.
    case kLiEnquireRangeOpen: *value = LiValue::Handle(ConstraintHandle(prototype, index)); return kLiOk;
    case kLiEnquireValue:
        if (!current)
            return kLiBadArgument;
        *value = current->value;
        return kLiOk;
    default: break;
    }
    // The range of a shader's argument, piece by piece.
    auto c = current ? ConstraintOf(prototype, index) : nullptr;
    // Runs before the code is looked at, so an unknown code gives kLiNotFound here when there are
    // no limits, and kLiBadArgument only when there are. Choice lists also stop here; they are
    // reached through the constraint handle.
    if (!c || c->kind != 1)
        return kLiNotFound;
    switch (code) {
    case kLiEnquireRangeCount:
        value->type = kLiEnum;
        // Tells the form, not the number: three pairs answer 2 here and 3 under
        // kLiEnquireRangePairs.
        value->i = c->count == 1 ? 1 : 2;
        return kLiOk;
    case kLiEnquireRangeType:
        value->type = kLiEnum;
        value->i = static_cast<int32_t>(c->valueType);
        return kLiOk;
    case kLiEnquireRangePairs:
        *value = LiValue::Int(static_cast<int32_t>(c->count));
        return kLiOk;
    case kLiEnquireRangeFlags:
        value->type = kLiPBoolean;
        // Points into the cached constraint, which keeps ownership; the caller reads and does not
        // free.
        value->p = c->flags.data();
        return kLiOk;
    case kLiEnquireRangeValues:
        *value = LiValue::Pointer(const_cast<void*>(c->Values()));
        return kLiOk;
    default: return kLiBadArgument;
    }
}

}  // namespace

LiStatus LiParameterEnquire(LiHandle argument, uint32_t code, LiValue* value) {
    auto a = Sys().handles.Get<ArgumentObject>(argument, Kind::Argument);
    if (!a)
        return kLiBadHandle;
    return Enquire(*a->prototype, a->index, nullptr, code, value);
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
    // Passing the current value opens the value and limit codes that LiParameterEnquire, passing
    // null, cannot answer.
    return Enquire(*s->prototype, i, &s->args[static_cast<size_t>(i)], code, value);
}

LiStatus LiParamConstraintEnquire(LiHandle constraint, uint32_t code, LiValue* value) {
    auto c = Sys().handles.Get<ConstraintObject>(constraint, Kind::Constraint);
    if (!c)
        return kLiBadHandle;
    if (!value)
        return kLiBadArgument;
    switch (code) {
    case kLiConstraintName: *value = LiValue::Text(c->name.c_str()); return kLiOk;
    case kLiConstraintKind: value->type = kLiEnum; value->i = static_cast<int32_t>(c->kind); return kLiOk;
    // Pairs for limits (1 or 3), but single values for a choice list; limits hold twice as many
    // numbers as this says.
    case kLiConstraintCount: *value = LiValue::Int(static_cast<int32_t>(c->count)); return kLiOk;
    case kLiConstraintValues: *value = LiValue::Pointer(const_cast<void*>(c->Values())); return kLiOk;
    case kLiConstraintValueType:
        value->type = kLiEnum;
        value->i = static_cast<int32_t>(c->valueType);
        return kLiOk;
    case kLiConstraintFlags:
        if (c->kind != 1)
            return kLiNotFound;
        value->type = 17;
        value->p = c->flags.data();
        return kLiOk;
    default: return kLiBadArgument;
    }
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
    // Lets a caller build a list in a loop from 0: the first append hands back the appended handle
    // itself, still live, and later ones add to it.
    if (list == 0)
        return second ? appended : 0;
    auto first = Sys().handles.Get<ShaderListObject>(list, Kind::ShaderList);
    // A list appended to itself is refused: inserting a vector's own range into it is not allowed,
    // and the removal below would drop the list just answered. A refusal leaves both lists as they
    // were.
    if (!first || !second || first == second)
        return 0;
    first->shaders.insert(first->shaders.end(), second->shaders.begin(), second->shaders.end());
    // On success the appended handle is spent and must not be used again. Shaders present in both
    // lists appear twice in the result.
    Sys().handles.Remove(appended, Kind::ShaderList);
    return list;
}

LiStatus LiShaderReferenceDestroy(LiHandle list, int32_t destroyShaders) {
    auto l = Sys().handles.Get<ShaderListObject>(list, Kind::ShaderList);
    if (!l)
        return kLiBadHandle;
    // A shader without a handle is skipped. Only handles are dropped, so a shader that a material
    // or another list holds lives on there.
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
    // Must precede the indexing below, since a class outside 1 to 5 would reach beyond the slots.
    if (s->classCode < kLiClassColour || s->classCode > kLiClassTextureSpace)
        return kLiWrongType;
    // Class 0x50003 goes to slot 2. A shader already there is replaced, and the material shares
    // ownership of the new one.
    m->slots[s->classCode - kLiClassColour] = s;
    return kLiOk;
}

LiHandle LiMaterialGetShader(LiHandle material, uint32_t classCode) {
    auto m = Sys().handles.Get<MaterialObject>(material, Kind::Material);
    // The subtraction below is unsigned, so a code under the first class would wrap to a huge
    // index without this test.
    if (!m || classCode < kLiClassColour || classCode > kLiClassTextureSpace)
        return 0;
    const auto& s = m->slots[classCode - kLiClassColour];
    // Unlike LiShaderGetArg, no handle is lent to a held shader that has none, so 0 alone does not
    // tell an empty slot from a filled one.
    return s ? Sys().handles.HandleOf(s.get()) : 0;
}

}  // namespace rt
