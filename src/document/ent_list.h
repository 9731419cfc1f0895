// EntListClass: the ordered, doubly linked list of entities. A document is one such list: its
// order is the drawing, storing and pass order (the first entity lies at the back). Deleted
// entities stay in it, marked, until a purge takes them out.
#pragma once

#include <cstdint>

class EntData;
class EntListClass;

// One node: its list, its entity and its neighbours.
class EntListElement {
public:
    explicit EntListElement(EntListClass* owner);
    // Must not be used: reports the misuse and leaves an all-null node.
    EntListElement();

    EntListElement* GetNext() const { return next; }
    EntListElement* GetPrev() const { return prev; }
    EntData* GetEnt() const { return entity; }
    // The entity when the node holds exactly that non-null entity, else null.
    EntData* Holds(const EntData* e) const { return e && entity == e ? entity : nullptr; }
    // True when list is null or owns the node.
    bool IsOwner(const EntListClass* list) const { return !list || list == owner; }
    // A non-null entity is stored (the old one untouched); null with deleteOld destroys the
    // entity held, then stores null.
    void SetEnt(EntData* e, bool deleteOld);

    EntListClass* owner = nullptr;
    EntData* entity = nullptr;
    EntListElement* next = nullptr;
    EntListElement* prev = nullptr;
};

class EntListClass {
public:
    EntListClass() = default;
    ~EntListClass();  // frees the nodes, not the entities
    EntListClass(const EntListClass&) = delete;
    EntListClass& operator=(const EntListClass&) = delete;

    EntListElement* GetFirst() const { return first; }
    EntListElement* GetLast() const { return last; }
    // The same on a list that may be null (null then).
    static EntListElement* GetFirst(const EntListClass* list) { return list ? list->first : nullptr; }
    static EntListElement* GetLast(const EntListClass* list) { return list ? list->last : nullptr; }
    EntData* GetFirstEnt() const { return first ? first->entity : nullptr; }
    EntData* GetLastEnt() const { return last ? last->entity : nullptr; }
    // Null: the first node; else the node behind the one holding the entity (null when it is
    // last or absent).
    EntListElement* GetNextAfter(const EntData* entity) const;
    // The first node holding the entity, null when absent.
    EntListElement* Find(const EntData* entity) const;
    int32_t Count() const;

    // Appends a node holding the entity; nothing for null, for type code 0 or without memory.
    void Add(EntData* entity);
    // A node holding the entity in front of the node that holds reference (the first node
    // when reference was first); Add when reference is absent. The type code is not tested.
    void InsertBefore(const EntData* reference, EntData* entity);
    // A node holding the entity behind the node that holds reference (the last node when
    // reference was last); Add when reference is absent.
    void InsertAfter(const EntData* reference, EntData* entity);
    // Unlinks and frees the node (not the entity) and answers its predecessor. A null node or
    // one of another list is reported and answered unchanged.
    EntListElement* Remove(EntListElement* node);
    // Removes the first node holding the entity; its predecessor, null when absent.
    EntListElement* RemoveEnt(const EntData* entity);
    // Forgets every node without freeing anything.
    void Reset() { first = last = nullptr; }
    // Frees every node, destroying the entities when asked.
    void Clear(bool deleteEntities);

    // Relinks a node of this list at the end or as the first node.
    void MoveNodeToEnd(EntListElement* node);
    void MoveNodeToFront(EntListElement* node);

    EntListElement* first = nullptr;
    EntListElement* last = nullptr;
    // Set on the program's own clipboard list (copies of some entities are not made into it).
    bool isClipboard = false;
};

// Clear(true) on a non-null list.
void FreeEntList(EntListClass* list);

// The entity list of the active document; null without one.

// Drawing order on the document's list (nothing when the entity is not in it).
void EntList_MoveToEnd(EntData* entity);
void EntList_MoveToFront(EntData* entity);
void EntList_MoveBackward(EntData* entity);
void EntList_MoveForward(EntData* entity);

// Purges of the document's list over the nodes behind start (all of them when start is null).
// Entities whose deleted byte is exactly 1 lose their links, leave the list and the selection
// and are destroyed.
void EntList_PurgeMarked(EntData* start);
// Solids and kernel surfaces without links that another entity used up are marked 1.
void EntList_MarkUnusedMembers(EntData* start);
// MarkUnusedMembers; with mode 1 every deleted byte becomes 1 (and history results without
// links are marked); then PurgeMarked.
void EntList_PurgeDeleted(int16_t mode, EntData* start);

// The Arrange items of menu 183 (1 Move Forward, 2 Move To Front, 3 Move Backward, 4 Move To
// Back): with a selection, Arrange_Selection; without one, text 696 on the message line.
void Arrange_MenuCommand(int16_t item);
void Arrange_Selection(int16_t item);

// The flag by which the entity list's drag loop learns that windows were closed: set after
// every window close, taken (read and cleared) by the loop.
void EntList_SetWindowsChanged();
bool EntList_TakeWindowsChanged();
