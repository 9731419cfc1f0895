// Tests of qenList: growth, fixed-size and pointer items, removal, copies, sorting and the
// failure paths of its storage.
#include "base/memory.h"
#include "base/qen_list.h"
#include "base/run_state.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

// Deleting a derived list through a qenList pointer is only defined while the destructor is
// virtual, so dropping the keyword stops the build here.
static_assert(std::has_virtual_destructor_v<qenList>);

namespace {

struct Item24 {
    int32_t a;
    int32_t b;
    double c;
    int64_t d;
};
// Members of 4 + 4 + 8 + 8 bytes leave no padding, so the memcmp checks and the list's own byte
// comparison see nothing but member values. The tests also rely on this when they pass a plain 24
// as item size.
static_assert(sizeof(Item24) == 24);

// Used plus free slots. Before the first allocation this is the planned size, not memory held: a
// new default list reads 0 + 10 while its storage is still null.
int32_t Capacity(const qenList& list) { return list.GetCount() + list.GetFreeSlots(); }

class QenListTest : public ::testing::Test {
protected:
    // The allocation failure switch and the run state are global. A test that stops at an ASSERT
    // while failures are switched on would otherwise pass them on to the next one, so both are
    // reset before and after.
    void SetUp() override {
        MemSetFailAfter(-1);
        RunState_Reset();
    }
    void TearDown() override {
        MemSetFailAfter(-1);
        RunState_Reset();
    }
};

TEST_F(QenListTest, DefaultPointerListAllocatesTenThenGrowsToTwenty) {
    qenList list;
    EXPECT_EQ(list.IsPointerList(), 1);
    EXPECT_EQ(list.GetItemSize(), static_cast<int32_t>(sizeof(void*)));
    EXPECT_EQ(list.GetGrowBy(), 10);
    EXPECT_EQ(list.GetFreeSlots(), 10);
    // The free slots only announce the first allocation. Storage appears with the first item, so a
    // list that stays empty costs no memory.
    EXPECT_EQ(list.GetStorage(), nullptr);

    std::array<int, 11> values{};
    for (int i = 0; i < 11; ++i) {
        int32_t index = -1;
        ASSERT_EQ(list.Append(&values[i], &index), 1);
        EXPECT_EQ(index, i);
        // The eleventh append (i = 10) finds no free slot and grows by the step of 10: 10 + 10 =
        // 20, of which 9 stay free.
        EXPECT_EQ(Capacity(list), i < 10 ? 10 : 20) << "after append " << i + 1;
    }
    EXPECT_EQ(list.GetCount(), 11);
    EXPECT_EQ(list.GetFreeSlots(), 9);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(list.GetItem(i), &values[i]);
}

TEST_F(QenListTest, GrowthFollowsGrowStep) {
    // A positive step is both the first capacity and the amount added later: 5, 10, 15. A step of
    // 0 acts as 10. A negative step starts with 10 and then adds that multiple of the present
    // capacity: with -2, 10 + 2 * 10 = 30 and 30 + 2 * 30 = 90.
    struct Case {
        int32_t growStep;
        int appends;
        std::vector<int32_t> capacities;  // each capacity the storage takes, in order
    };
    const Case cases[] = {
        {-1, 80, {10, 20, 40, 80}},
        {-2, 90, {10, 30, 90}},
        {0, 21, {10, 20, 30}},
        {5, 11, {5, 10, 15}},
        {1, 3, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        qenList list(24, c.growStep);
        std::vector<int32_t> seen;
        for (int i = 0; i < c.appends; ++i) {
            // A null item is stored as zero bytes in a fixed-size list, which is all that is
            // needed to use up slots.
            ASSERT_EQ(list.Append(nullptr), 1);
            // Only changes are recorded, so a growth that came too early or too late shows up as a
            // different sequence. The append counts reach into the last capacity listed, as 21
            // items do for 30.
            if (seen.empty() || seen.back() != Capacity(list))
                seen.push_back(Capacity(list));
        }
        EXPECT_EQ(seen, c.capacities) << "grow step " << c.growStep;
    }
}

TEST_F(QenListTest, SetGrowBy) {
    qenList list(sizeof(Item24), 0);
    // Zero is refused and reported with 0. The step in force, here the default 10 that the
    // constructor put in for its own 0, stays.
    EXPECT_EQ(list.SetGrowBy(0), 0);
    EXPECT_EQ(list.GetGrowBy(), 10);
    EXPECT_EQ(list.GetFreeSlots(), 10);

    EXPECT_EQ(list.SetGrowBy(-3), 1);  // a negative step leaves the first allocation alone
    EXPECT_EQ(list.GetFreeSlots(), 10);
    // While there is no storage, a positive step also replaces the planned first size, so the free
    // slots follow it from 10 to 25.
    EXPECT_EQ(list.SetGrowBy(25), 1);
    EXPECT_EQ(list.GetFreeSlots(), 25);
    ASSERT_EQ(list.Append(nullptr), 1);
    EXPECT_EQ(Capacity(list), 25);

    // With storage, the step only changes later growth.
    EXPECT_EQ(list.SetGrowBy(7), 1);
    EXPECT_EQ(Capacity(list), 25);
    // One item is already in, so these 25 make 26. The last one finds the 25 slots full and grows
    // by the new step: 25 + 7 = 32.
    for (int i = 0; i < 25; ++i)
        ASSERT_EQ(list.Append(nullptr), 1);
    EXPECT_EQ(Capacity(list), 32);
    EXPECT_EQ(list.SetGrowBy(0), 0);
    EXPECT_EQ(list.GetGrowBy(), 7);
}

TEST_F(QenListTest, FixedSizeItemsAreCopied) {
    qenList list(sizeof(Item24), 4);
    Item24 first{1, 2, 3.5, 4};
    ASSERT_EQ(list.Append(&first), 1);
    first.a = 99;  // the list holds its own copy
    ASSERT_EQ(list.Append(nullptr), 1);

    auto* stored = static_cast<Item24*>(list.GetItem(0));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->a, 1);
    EXPECT_EQ(stored->c, 3.5);
    // Appending null must clear the slot, since freshly allocated memory could hold anything. The
    // check goes byte by byte so that no member escapes it.
    auto* zero = static_cast<const unsigned char*>(list.GetItem(1));
    for (size_t i = 0; i < sizeof(Item24); ++i)
        EXPECT_EQ(zero[i], 0);

    EXPECT_EQ(list.SetAt(1, &first), 1);
    EXPECT_EQ(static_cast<Item24*>(list.GetItem(1))->a, 99);
    // Null as the new value zeroes an existing slot, just as it does in Append. It neither removes
    // the item nor fails.
    EXPECT_EQ(list.SetAt(0, nullptr), 1);
    EXPECT_EQ(static_cast<Item24*>(list.GetItem(0))->d, 0);

    int32_t itemSize = 0;
    // The storage begins with item 0, without any header, and the optional output receives the
    // item size needed to step through it.
    EXPECT_EQ(list.GetStorage(&itemSize), list.GetItem(0));
    EXPECT_EQ(itemSize, 24);
}

TEST_F(QenListTest, BadIndicesChangeNothing) {
    qenList empty;
    EXPECT_EQ(empty.GetItem(0), nullptr);
    // The address only serves as some non-null value. The call has to fail on the index, as an
    // empty list has no slot 0 to set.
    EXPECT_EQ(empty.SetAt(0, &empty), 0);
    EXPECT_EQ(empty.RemoveAt(0), 0);

    qenList list(sizeof(int32_t), 0);
    int32_t v = 5;
    ASSERT_EQ(list.Append(&v), 1);
    // Index 1 equals the count and lies inside the ten allocated slots, so the limit has to be the
    // count and not the capacity. 10 is the first index past the storage, and the negative values
    // must not slip through a check of the upper limit alone.
    for (int32_t bad : {-1, 1, 10, std::numeric_limits<int32_t>::min()}) {
        EXPECT_EQ(list.GetItem(bad), nullptr) << bad;
        EXPECT_EQ(list.SetAt(bad, nullptr), 0) << bad;
        EXPECT_EQ(list.RemoveAt(bad), 0) << bad;
    }
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(*static_cast<int32_t*>(list.GetItem(0)), 5);
}

TEST_F(QenListTest, FindComparesBytesAndFindsFirst) {
    qenList list(sizeof(Item24), 0);
    // c differs from a only in the last member, so a comparison that stops before the end of the
    // item would find a at index 0 instead of c at 2.
    const Item24 a{1, 1, 1.0, 1}, b{2, 2, 2.0, 2}, c{1, 1, 1.0, 2};
    // b goes in twice, at 1 and 3, which lets the search below show that the lowest index wins.
    for (const Item24* item : {&a, &b, &c, &b})
        ASSERT_EQ(list.Append(item), 1);

    int32_t index = -1;
    Item24 probe = b;  // equal bytes at another address
    EXPECT_EQ(list.Find(&probe, &index), 1);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(list.Find(&c, &index), 1);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(list.Find(&c), 1);

    // The preset value shows that a failed search leaves the caller's index untouched. Callers
    // must therefore test the return value before they use the index.
    index = -7;
    const Item24 absent{3, 3, 3.0, 3};
    EXPECT_EQ(list.Find(&absent, &index), 0);
    EXPECT_EQ(index, -7);
    // In a fixed-size list null is no item to compare with and finds nothing, although a null
    // append stores zeros.
    EXPECT_EQ(list.Find(nullptr, &index), 0);
    EXPECT_EQ(index, -7);
}

TEST_F(QenListTest, PointerListFindsByIdentity) {
    qenList list;
    // Equal values at different addresses: if the search looked at the integers, it would return 0
    // for y instead of 2.
    int x = 1, y = 1;
    ASSERT_EQ(list.Append(&x), 1);
    ASSERT_EQ(list.Append(nullptr), 1);
    ASSERT_EQ(list.Append(&y), 1);
    int32_t index = -1;
    EXPECT_EQ(list.Find(&y, &index), 1);
    EXPECT_EQ(index, 2);
    // A null pointer is an ordinary item of a pointer list, so it can be stored and found again.
    EXPECT_EQ(list.Find(nullptr, &index), 1);
    EXPECT_EQ(index, 1);
    int z = 1;
    EXPECT_EQ(list.Find(&z), 0);
}

TEST_F(QenListTest, RemoveMovesLaterItemsDown) {
    qenList list;
    std::array<int, 5> v{};
    for (int& item : v)
        ASSERT_EQ(list.Append(&item), 1);

    EXPECT_EQ(list.RemoveAt(1), 1);
    EXPECT_EQ(list.GetCount(), 4);
    // The freed slot goes back to the free ones, 10 - 4 = 6, and the storage does not shrink.
    EXPECT_EQ(list.GetFreeSlots(), 6);
    const std::vector<void*> afterRemoveAt{&v[0], &v[2], &v[3], &v[4]};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list.GetItem(i), afterRemoveAt[i]);

    EXPECT_EQ(list.RemoveAt(3), 1);  // the last one
    // The list now holds the addresses of v[0], v[2] and v[3]. Remove looks the item up by address
    // and takes out one entry, so the second call finds none and returns 0.
    EXPECT_EQ(list.Remove(&v[2]), 1);
    EXPECT_EQ(list.Remove(&v[2]), 0);
    EXPECT_EQ(list.Remove(nullptr), 0);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetItem(0), &v[0]);
    EXPECT_EQ(list.GetItem(1), &v[3]);
    EXPECT_EQ(Capacity(list), 10);
}

TEST_F(QenListTest, RemoveAllKeepsStorageAndClearsOnRequest) {
    qenList list(sizeof(int32_t), 0);
    for (int32_t i = 1; i <= 4; ++i)
        ASSERT_EQ(list.Append(&i), 1);
    void* storage = list.GetStorage();
    const size_t bytes = 10 * sizeof(int32_t);

    // The first argument says whether to overwrite the storage and the second gives the fill byte.
    // With 0 the items are only forgotten.
    list.RemoveAll(0, 0);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetFreeSlots(), 10);
    EXPECT_EQ(list.GetStorage(), storage);
    // This reads through the raw storage because GetItem returns null for an index at or past the
    // count, which is now 0.
    EXPECT_EQ(static_cast<int32_t*>(storage)[3], 4);  // old bytes kept

    // The count is already 0 here, so a fill measured by the count would write nothing. It has to
    // cover the capacity of 10 * 4 = 40 bytes.
    list.RemoveAll(1, 0xAB);
    const auto* raw = static_cast<const unsigned char*>(list.GetStorage());
    for (size_t i = 0; i < bytes; ++i)
        ASSERT_EQ(raw[i], 0xAB) << i;

    int32_t one = 1;
    ASSERT_EQ(list.Append(&one), 1);
    list.RemoveAll(1, 0);
    EXPECT_EQ(list.GetStorage(), storage);
    for (size_t i = 0; i < bytes; ++i)
        ASSERT_EQ(raw[i], 0) << i;  // the free slots too

    qenList never;
    // Without storage there is nothing to fill. The request must not allocate or write through the
    // null pointer, and the planned 10 slots remain.
    never.RemoveAll(1, 0xFF);
    EXPECT_EQ(never.GetStorage(), nullptr);
    EXPECT_EQ(never.GetFreeSlots(), 10);
}

TEST_F(QenListTest, AssignFromListWithoutStorageKeepsFreeSlots) {
    // The planned first size has to travel with the copy: 25 for step 25, and 10 for both -1 and
    // 0.
    for (int32_t growStep : {25, -1, 0}) {
        qenList source(sizeof(Item24), growStep);
        qenList copy;
        int x = 0;
        // The target starts as a pointer list with storage and one item, so the assignment has to
        // drop all three and not just fill in an untouched list.
        ASSERT_EQ(copy.Append(&x), 1);
        copy.Assign(source);
        EXPECT_EQ(copy.GetStorage(), nullptr);
        EXPECT_EQ(copy.GetCount(), 0);
        EXPECT_EQ(copy.GetFreeSlots(), source.GetFreeSlots());
        EXPECT_EQ(copy.GetGrowBy(), source.GetGrowBy());
        EXPECT_EQ(copy.GetItemSize(), 24);
        EXPECT_EQ(copy.IsPointerList(), 0);
    }
}

TEST_F(QenListTest, CopyDuplicatesStorageAndSharesPointers) {
    qenList source;
    std::array<int, 3> v{};
    for (int& item : v)
        ASSERT_EQ(source.Append(&item), 1);

    qenList copy(source);
    // The block of slots is duplicated, but the pointers in it are copied as they are. Both lists
    // refer to the same integers, and removing an entry from one does not affect the other.
    EXPECT_NE(copy.GetStorage(), source.GetStorage());
    EXPECT_EQ(copy.GetCount(), 3);
    EXPECT_EQ(copy.GetFreeSlots(), 7);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(copy.GetItem(i), &v[i]);
    EXPECT_EQ(copy.RemoveAt(0), 1);  // the copies are independent
    EXPECT_EQ(source.GetItem(0), &v[0]);

    qenList fixed(sizeof(int32_t), -1);
    int32_t n = 42;
    ASSERT_EQ(fixed.Append(&n), 1);
    // Assignment takes over the kind of list too. The former pointer list must now treat its slots
    // as 4-byte values, or the read below would go wrong.
    copy = fixed;
    EXPECT_EQ(copy.IsPointerList(), 0);
    EXPECT_EQ(*static_cast<int32_t*>(copy.GetItem(0)), 42);
    EXPECT_EQ(copy.GetGrowBy(), -1);

    qenList& self = copy;
    // Releasing the target's storage before copying would destroy the source here, as both are the
    // same list. The 42 has to survive.
    copy = self;
    EXPECT_EQ(*static_cast<int32_t*>(copy.GetItem(0)), 42);
}

TEST_F(QenListTest, FailedCopyLeavesEmptyList) {
    qenList source(sizeof(int32_t), 0);
    for (int32_t i = 0; i < 12; ++i)
        ASSERT_EQ(source.Append(&i), 1);
    // Zero makes the very next allocation fail, and -1 switches failures off again.
    MemSetFailAfter(0);
    // A constructor has no return value, so the failure can only be seen in the global error code
    // and in the empty result.
    qenList copy(source);
    MemSetFailAfter(-1);
    EXPECT_EQ(gRunState.errorCode, -100);
    EXPECT_EQ(copy.GetStorage(), nullptr);
    EXPECT_EQ(copy.GetCount(), 0);
    EXPECT_EQ(copy.GetItem(0), nullptr);
    int32_t seven = 7;
    // The failed copy must still be a working list. It kept the item size, so the value reads back
    // as a 4-byte integer.
    ASSERT_EQ(copy.Append(&seven), 1);
    EXPECT_EQ(*static_cast<int32_t*>(copy.GetItem(0)), 7);
}

TEST_F(QenListTest, FailedGrowLeavesListAsItWas) {
    qenList list(sizeof(int32_t), 0);

    MemSetFailAfter(0);  // the first allocation fails
    int32_t value = 1;
    int32_t index = -5;
    EXPECT_EQ(list.Append(&value, &index), 0);
    EXPECT_EQ(list.GetStorage(), nullptr);
    EXPECT_EQ(list.GetCount(), 0);
    // The planned size must survive the failure. If it were used up, the next append would take a
    // slot in storage that does not exist.
    EXPECT_EQ(list.GetFreeSlots(), 10);
    EXPECT_EQ(index, -5);
    EXPECT_EQ(gRunState.errorCode, -100);

    MemSetFailAfter(-1);
    // Clearing the code proves that the second failure below reports itself and that the check
    // does not see the first one's value.
    gRunState.errorCode = 0;
    // Ten items fill the first allocation exactly, so the next append has to resize a block that
    // holds data.
    for (int32_t i = 0; i < 10; ++i)
        ASSERT_EQ(list.Append(&i), 1);
    void* storage = list.GetStorage();

    MemSetFailAfter(0);  // now the resize fails
    EXPECT_EQ(list.Append(&value, &index), 0);
    // The old block may be given up only after the new one exists. On failure its address, count
    // and items stay as they were.
    EXPECT_EQ(list.GetStorage(), storage);
    EXPECT_EQ(list.GetCount(), 10);
    EXPECT_EQ(list.GetFreeSlots(), 0);
    EXPECT_EQ(index, -5);
    EXPECT_EQ(gRunState.errorCode, -100);
    for (int32_t i = 0; i < 10; ++i)
        EXPECT_EQ(*static_cast<int32_t*>(list.GetItem(i)), i);

    MemSetFailAfter(-1);
    EXPECT_EQ(list.Append(&value, &index), 1);
    EXPECT_EQ(index, 10);
    EXPECT_EQ(Capacity(list), 20);
}

TEST_F(QenListTest, OversizedGrowthIsRefused) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        int32_t growStep;
        int32_t laterStep;  // set once the first 10 slots are full
    };
    // With 10 slots in use, -kMax asks for 10 * 2147483647 more, the minimum has no positive
    // counterpart in 32 bits, and kMax makes 10 + 2147483647 overflow. A wrapped result could look
    // like a small size that is easy to allocate.
    for (const Case& c : {Case{0, -kMax}, Case{0, std::numeric_limits<int32_t>::min()},
                          Case{-1, kMax}}) {
        qenList list(sizeof(int64_t), c.growStep);
        for (int64_t i = 0; i < 10; ++i)
            ASSERT_EQ(list.Append(&i), 1);
        // The step is changed only once storage exists. Set earlier, kMax would already be the
        // size of the first allocation, and the growth from 10 would not be reached.
        ASSERT_EQ(list.SetGrowBy(c.laterStep), 1);
        void* storage = list.GetStorage();
        int64_t extra = 99;
        EXPECT_EQ(list.Append(&extra), 0) << c.laterStep;
        EXPECT_EQ(list.GetStorage(), storage);
        EXPECT_EQ(list.GetCount(), 10);
        EXPECT_EQ(list.GetFreeSlots(), 0);
        EXPECT_EQ(*static_cast<int64_t*>(list.GetItem(9)), 9);
    }

    // A negative item size would give a negative byte count. The append refuses it before any
    // storage or count changes.
    qenList negativeSize(-8, 0);
    EXPECT_EQ(negativeSize.Append(nullptr), 0);
    EXPECT_EQ(negativeSize.GetStorage(), nullptr);
    EXPECT_EQ(negativeSize.GetCount(), 0);
}

TEST_F(QenListTest, AppendOfOwnItemSurvivesGrowth) {
    // A step of 2 makes the two items fill the storage, so the third append has to grow while its
    // source lies in the old block.
    qenList list(sizeof(Item24), 2);
    const Item24 a{1, 2, 3.0, 4}, b{5, 6, 7.0, 8};
    ASSERT_EQ(list.Append(&a), 1);
    ASSERT_EQ(list.Append(&b), 1);
    ASSERT_EQ(list.GetFreeSlots(), 0);
    ASSERT_EQ(list.Append(list.GetItem(1)), 1);  // the storage moves while the item is read
    const auto* copy = static_cast<const Item24*>(list.GetItem(2));
    EXPECT_EQ(std::memcmp(copy, &b, sizeof b), 0);
    // Source and target are the same bytes here, so clearing the slot before copying would lose
    // the item.
    ASSERT_EQ(list.SetAt(0, list.GetItem(0)), 1);
    EXPECT_EQ(std::memcmp(list.GetItem(0), &a, sizeof a), 0);
}

int CompareInt32(const void* l, const void* r) {
    int32_t a, b;
    std::memcpy(&a, l, sizeof a);
    std::memcpy(&b, r, sizeof b);
    // Two comparisons yield 1, 0 or -1 without the overflow that a - b could have for values far
    // apart. For 5 and -3 this is 1 - 0 = 1.
    return (a > b) - (a < b);
}

// Sort hands over the addresses of slots, and in a pointer list a slot holds a pointer. One step
// leads to the pointer and a second to the integer.
int ComparePointedInts(const void* l, const void* r) {
    const int* a = *static_cast<const int* const*>(l);
    const int* b = *static_cast<const int* const*>(r);
    return (*a > *b) - (*a < *b);
}

TEST_F(QenListTest, SortsFixedItemsAndPointers) {
    qenList numbers(sizeof(int32_t), 0);
    for (int32_t v : {5, -3, 12, 0, 7, -3})
        ASSERT_EQ(numbers.Append(&v), 1);
    numbers.Sort(CompareInt32);
    std::vector<int32_t> sorted;
    for (int i = 0; i < numbers.GetCount(); ++i)
        sorted.push_back(*static_cast<int32_t*>(numbers.GetItem(i)));
    EXPECT_EQ(sorted, (std::vector<int32_t>{-3, -3, 0, 5, 7, 12}));

    std::array<int, 4> values{30, 10, 40, 20};
    qenList pointers;
    for (int& v : values)
        ASSERT_EQ(pointers.Append(&v), 1);
    pointers.Sort(ComparePointedInts);
    // The order 10, 20, 30, 40 corresponds to the addresses of elements 1, 3, 0 and 2. Only the
    // pointers move, while the array keeps its order.
    EXPECT_EQ(pointers.GetItem(0), &values[1]);
    EXPECT_EQ(pointers.GetItem(1), &values[3]);
    EXPECT_EQ(pointers.GetItem(2), &values[0]);
    EXPECT_EQ(pointers.GetItem(3), &values[2]);

    qenList empty;
    empty.Sort(ComparePointedInts);  // nothing to sort, no storage
    EXPECT_EQ(empty.GetStorage(), nullptr);
}

} // namespace

// Items appended many at a time land as one by one would land them, whatever room the list
// has; a pointer list, a negative count and storage that cannot grow refuse and change nothing.
TEST_F(QenListTest, AppendManyAddsItemsAsAppendsOneByOne) {
    struct Case {
        const char* name;
        int32_t growStep;
        int32_t before;  // items appended one by one first
        int32_t many;
    };
    // In the third case 3 + 30 items need far more than one step from 4 to 8, so a single growth
    // step is not enough. In the fourth, 5 + 17 = 22 items exceed the first 10 slots.
    const Case cases[] = {{"into an empty list", 4, 0, 9},   {"within its free slots", 20, 3, 5},
                          {"past its free slots", 4, 3, 30}, {"growing by a multiple", -2, 5, 17},
                          {"none", 4, 2, 0}};
    for (const Case& c : cases) {
        qenList one(static_cast<int32_t>(sizeof(Item24)), c.growStep);
        qenList many(static_cast<int32_t>(sizeof(Item24)), c.growStep);
        std::vector<Item24> items;
        // The shift by 33 puts the number into the upper half of the 64-bit member, so a copy that
        // loses those bytes is noticed.
        for (int32_t i = 0; i < c.before + c.many; ++i)
            items.push_back({i, -i, i * 0.5, int64_t(i) << 33});
        for (int32_t i = 0; i < c.before + c.many; ++i)
            ASSERT_TRUE(one.Append(&items[static_cast<size_t>(i)])) << c.name;
        for (int32_t i = 0; i < c.before; ++i)
            ASSERT_TRUE(many.Append(&items[static_cast<size_t>(i)])) << c.name;
        // With a count of 0 the source points just past the last item. The call must succeed
        // without reading from it.
        ASSERT_TRUE(many.AppendMany(items.data() + c.before, c.many)) << c.name;
        ASSERT_EQ(many.GetCount(), one.GetCount()) << c.name;
        // Only a lower limit is checked, since the bulk append may end with another capacity than
        // single appends do.
        EXPECT_GE(Capacity(many), many.GetCount()) << c.name;
        for (int32_t i = 0; i < many.GetCount(); ++i)
            EXPECT_EQ(std::memcmp(many.GetItem(i), one.GetItem(i), sizeof(Item24)), 0) << c.name << " item " << i;
        // Appending afterwards goes on from there.
        const Item24 last{-1, -2, -3.0, -4};
        ASSERT_TRUE(many.Append(&last)) << c.name;
        EXPECT_EQ(std::memcmp(many.GetItem(many.GetCount() - 1), &last, sizeof last), 0) << c.name;
    }

    qenList pointers;
    void* some[2] = {nullptr, nullptr};
    EXPECT_FALSE(pointers.AppendMany(some, 2));
    qenList items(static_cast<int32_t>(sizeof(Item24)), 4);
    const Item24 one{1, 2, 3.0, 4};
    ASSERT_TRUE(items.Append(&one));
    EXPECT_FALSE(items.AppendMany(&one, -1));
    EXPECT_FALSE(items.AppendMany(nullptr, 3));
    // Fifty items do not fit the 4 slots, so the call has to allocate and meets the failure
    // switched on below. The one item stored before must come through.
    std::vector<Item24> lots(50, one);
    MemSetFailAfter(0);
    EXPECT_FALSE(items.AppendMany(lots.data(), 50));
    MemSetFailAfter(-1);
    EXPECT_EQ(items.GetCount(), 1);
    EXPECT_EQ(std::memcmp(items.GetItem(0), &one, sizeof one), 0);
}
