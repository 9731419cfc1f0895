// The base of everything a drawing holds: the object with its handle, owner, reactors,
// extension dictionary, extended data per application, erased flag and the groups of what the
// database does not model; the class descriptors through which objects tell their class and
// their base classes; and the casts, which raise NotThatKindOfClass for an object of another
// class.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/drawing/drawing_types.h"
#include "files/drawing/group.h"

namespace drawing {

class Database;

// The descriptor of a class of the database: its name, its base class, and the record name and
// class name of the exchange format ("LINE", "AcDbLine"; empty for the abstract classes).
struct ClassInfo {
    const char* name;
    const ClassInfo* parent;
    const char* dxfName;
    const char* dxfClass;
    // The class itself or one derived from it.
    bool isDerivedFrom(const ClassInfo& base) const;
};

// The extended data of one registered application (groups 1000 to 1071).
struct XDataEntry {
    std::string application;
    Groups groups;
    bool operator==(const XDataEntry&) const = default;
};

// Declares the descriptor of a class (in the class body); DRAWING_DEFINE_CLASS defines it.
#define DRAWING_ABSTRACT_CLASS(Cls)                                                                \
public:                                                                                            \
    static const ::drawing::ClassInfo& desc();                                                     \
    const ::drawing::ClassInfo& isA() const override { return desc(); }

#define DRAWING_CLASS(Cls)                                                                         \
    DRAWING_ABSTRACT_CLASS(Cls)                                                                    \
    std::unique_ptr<::drawing::Object> clone() const override {                                    \
        return std::make_unique<Cls>(*this);                                                       \
    }                                                                                              \
    void assignFrom(const ::drawing::Object& other) override {                                     \
        *this = ::drawing::cast<Cls>(other);                                                       \
    }

class Object {
public:
    Object() = default;
    virtual ~Object() = default;

    static const ClassInfo& desc();
    virtual const ClassInfo& isA() const { return desc(); }
    bool isKindOf(const ClassInfo& c) const { return isA().isDerivedFrom(c); }
    template <class T> bool isKindOf() const { return isKindOf(T::desc()); }

    // The record name and class name of the exchange format; objects of a kind the database
    // does not model keep the names they were read with.
    virtual std::string dxfName() const { return isA().dxfName; }
    virtual std::string className() const { return isA().dxfClass; }

    // A copy with the same data, handle and owner, outside every database (the database's
    // clone operations give copies their own handles).
    virtual std::unique_ptr<Object> clone() const = 0;
    // Takes every field of another object of the same class (Error NotThatKindOfClass for
    // another class); the database uses it to change an object only once a change succeeded.
    virtual void assignFrom(const Object& other) = 0;

    // Set by the database when the object is added; 0 before.
    Handle handle() const { return handle_; }
    Database* database() const { return database_; }

    Handle owner = kNullHandle;
    // The persistent reactors: the objects that follow this one.
    std::vector<Handle> reactors;
    Handle extensionDictionary = kNullHandle;
    std::vector<XDataEntry> xdata;
    // The groups of the object that the database does not model, in the order they came.
    Groups rawGroups;

    bool isErased() const { return erased_; }

    // The extended data of an application (its name compared without regard to ASCII case);
    // null when there is none.
    const Groups* xdataFor(std::string_view application) const;
    void setXData(std::string_view application, Groups groups);
    void removeXData(std::string_view application);
    void addReactor(Handle h);
    void removeReactor(Handle h);

protected:
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;

private:
    friend class Database;
    Handle handle_ = kNullHandle;
    Database* database_ = nullptr;
    bool erased_ = false;
};

// The object as the class asked for, or null (also for a null object).
template <class T> T* tryCast(Object* o) noexcept {
    return o && o->isKindOf(T::desc()) ? static_cast<T*>(o) : nullptr;
}
template <class T> const T* tryCast(const Object* o) noexcept {
    return o && o->isKindOf(T::desc()) ? static_cast<const T*>(o) : nullptr;
}

[[noreturn]] void throwNotThatKind(const Object& o, const ClassInfo& wanted);

// The object as the class asked for; Error NotThatKindOfClass when it is of another class. A
// null object stays null.
template <class T> T* cast(Object* o) {
    if (!o)
        return nullptr;
    if (!o->isKindOf(T::desc()))
        throwNotThatKind(*o, T::desc());
    return static_cast<T*>(o);
}
template <class T> const T* cast(const Object* o) {
    return cast<T>(const_cast<Object*>(o));
}
template <class T> T& cast(Object& o) { return *cast<T>(&o); }
template <class T> const T& cast(const Object& o) { return *cast<T>(const_cast<Object*>(&o)); }

// A kind the database does not model, with every group it was read with (its common object
// groups aside).
class GenericObject : public Object {
    DRAWING_CLASS(GenericObject)
public:
    GenericObject() = default;
    GenericObject(std::string dxfName, std::string className)
        : dxfName_(std::move(dxfName)), className_(std::move(className)) {}
    std::string dxfName() const override { return dxfName_; }
    std::string className() const override { return className_; }
    void setNames(std::string dxfName, std::string className) {
        dxfName_ = std::move(dxfName);
        className_ = std::move(className);
    }

private:
    std::string dxfName_, className_;
};

}  // namespace drawing
