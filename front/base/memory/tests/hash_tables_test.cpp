// Hash tables of both families through one set of typed tests: sizes,
// buckets, newest-first entries, scans (with deletion of the pending entry),
// null keys, memory failures through the error routine, and the exception
// every operation raises once a table is released.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <portlayer/ex.h>
#include <portlayer/me.h>

#include "fe_hash.h"
#include "base/tests/internal_failures.h"

namespace {

// Runs one suite over string-keyed and integer-keyed tables. Each family struct adapts its own
// functions to common names and plain int data, so a typed test is written once and the fixture
// supplies the table and releases it afterwards. Failures reach the tests by two paths:
// record_error collects the routine names given to the error routine in this shared list, which
// SetUp empties, while calls on a released table raise exceptions that the guarded test notes in
// raised. Tests at the end cover what has no integer counterpart, null keys and a caller's
// compare, and then the prime search.
std::vector<std::string> error_calls;

void record_error(const char *routine) { error_calls.emplace_back(routine); }

// The string family, with keys made from numbers ("k17") kept alive here.
struct StringFamily {
    using Table = UG_HTAB;
    using Key = const char *;
    // The routine names the table's exceptions and error calls carry.
    static constexpr const char *init_name = "ZRUGhiHtabInit";
    static constexpr const char *enter_name = "ZRUGheHtabEnter";
    // The order matters: it matches the order in which the test of released tables makes its
    // calls, and the two lists are compared whole.
    static std::vector<std::string> operation_names()
    {
        return {"ZRUGhfHtabFind", "ZRUGheHtabEnter", "ZRUGhdHtabDel", "ZRUGhsHtabScan",
                "ZRUGhrHtabRelease"};
    }

    // The map's nodes never move and try_emplace keeps an existing text, so a number gives the
    // same pointer for the whole run. Tests rely on that when they look up scanned keys by
    // address.
    static Key key(int n)
    {
        static std::map<int, std::string> texts;
        return texts.try_emplace(n, "k" + std::to_string(n)).first->second.c_str();
    }
    static Key bucket_91_key() { return "ab"; }
    static int32_t constant_hash(Key, int32_t) { return 0; }
    // Lies outside every table's buckets, to show that the table itself brings a caller's result
    // into range.
    static int32_t wild_hash(Key, int32_t) { return -7; }

    // Without own_hash the table gets a null hash and uses its default; wild has an effect only
    // together with own_hash. The compare routine is null in either case.
    static int32_t init(int32_t size, UG_HERR_FUNC error, bool own_hash, Table **table,
                        bool wild = false)
    {
        return ZRUGhiHtabInit(size, error, nullptr,
                              own_hash ? (wild ? wild_hash : constant_hash) : nullptr, table);
    }
    static int32_t enter(Table *t, Key key, int32_t data)
    {
        // The number travels inside the pointer itself and is never dereferenced; find and scan
        // turn it back the same way.
        return ZRUGheHtabEnter(t, key, reinterpret_cast<void *>(static_cast<intptr_t>(data)));
    }
    static int32_t find(Table *t, Key key, int32_t *data)
    {
        // Starts as null so that a miss that writes nothing still leaves a defined value, read as
        // 0.
        void *found = nullptr;
        const int32_t status = ZRUGhfHtabFind(t, key, &found);
        *data = static_cast<int32_t>(reinterpret_cast<intptr_t>(found));
        return status;
    }
    static int32_t del(Table *t, Key key) { return ZRUGhdHtabDel(t, key); }
    static int32_t release(Table *t) { return ZRUGhrHtabRelease(t); }
    static int32_t scan(Table *t, int32_t flag, Key *key, int32_t *data)
    {
        void *found = nullptr;
        const int32_t bucket = ZRUGhsHtabScan(t, flag, key, &found);
        *data = static_cast<int32_t>(reinterpret_cast<intptr_t>(found));
        return bucket;
    }
};

// Same shape as StringFamily, as the typed tests need, but the data is an int32_t already and
// passes straight through.
struct IntegerFamily {
    using Table = UG_INTHTAB;
    using Key = int32_t;
    static constexpr const char *init_name = "ZRUGihiIntHtabInit";
    static constexpr const char *enter_name = "ZRUGiheIntHtabEnter";
    static std::vector<std::string> operation_names()
    {
        return {"ZRUGihfIntHtabFind", "ZRUGiheIntHtabEnter", "ZRUGihdIntHtabDel",
                "ZRUGihsIntHtabScan", "ZRUGihrIntHtabRelease"};
    }

    // Gives distinct keys for distinct numbers, including a negative one: 0 gives -3. The largest
    // used, 999, gives 7911078, well within int32_t.
    static Key key(int n) { return n * 7919 - 3; }
    // 192 leaves 91 when divided by 101, the bucket count that a request for 100 is raised to.
    static Key bucket_91_key() { return 192; }
    static int32_t constant_hash(Key, int32_t) { return 0; }
    static int32_t wild_hash(Key, int32_t) { return -7; }

    static int32_t init(int32_t size, UG_HERR_FUNC error, bool own_hash, Table **table,
                        bool wild = false)
    {
        return ZRUGihiIntHtabInit(size, error, nullptr,
                                  own_hash ? (wild ? wild_hash : constant_hash) : nullptr, table);
    }
    static int32_t enter(Table *t, Key key, int32_t data) { return ZRUGiheIntHtabEnter(t, key, data); }
    static int32_t find(Table *t, Key key, int32_t *data) { return ZRUGihfIntHtabFind(t, key, data); }
    static int32_t del(Table *t, Key key) { return ZRUGihdIntHtabDel(t, key); }
    static int32_t release(Table *t) { return ZRUGihrIntHtabRelease(t); }
    static int32_t scan(Table *t, int32_t flag, Key *key, int32_t *data)
    {
        return ZRUGihsIntHtabScan(t, flag, key, data);
    }
};

template <class Family>
class HashTables : public testing::Test {
protected:
    using Table = typename Family::Table;
    using Key = typename Family::Key;

    void SetUp() override { error_calls.clear(); }
    // Releases only what is in table_ and expects success, so a test that releases its own table
    // must keep it in a local variable, or this second release would fail.
    void TearDown() override
    {
        if (table_ != nullptr) {
            EXPECT_EQ(Family::release(table_), 0);
        }
    }

    // Leaves the table in table_ for TearDown. The hash is constant when own_hash is set, which
    // puts every entry in one bucket.
    Table *make(int32_t size, bool own_hash = false)
    {
        EXPECT_EQ(Family::init(size, record_error, own_hash, &table_), 0);
        return table_;
    }

    // Every entry a full scan gives, by key.
    std::map<Key, std::vector<int32_t>> scan_all(int32_t *scans = nullptr)
    {
        std::map<Key, std::vector<int32_t>> given;
        Key key{};
        int32_t data = 0;
        int32_t count = 0;
        // Flag 0 starts the scan and 1 continues it; a result of 0 ends it. Entries with equal
        // keys are kept in the order given. For strings the map orders by address, not by text.
        for (int32_t flag = 0; Family::scan(table_, flag, &key, &data) != 0; flag = 1, ++count)
            given[key].push_back(data);
        if (scans != nullptr)
            *scans = count;
        return given;
    }

    Table *table_ = nullptr;
};

using Families = testing::Types<StringFamily, IntegerFamily>;
TYPED_TEST_SUITE(HashTables, Families);

TYPED_TEST(HashTables, TheDefaultHashRaisesTheSizeToAPrime)
{
    const struct {
        int32_t asked;
        bool own_hash;
        int32_t buckets;
    } cases[] = {{100, false, 101}, {100, true, 100}, {137, false, 137}, {0, false, 2}, {1, true, 1}};
    // 100 rises to the prime 101 under the default hash, but a caller's hash keeps the size asked
    // for, even 1. A prime such as 137 stays, and 0 becomes 2.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.asked << (c.own_hash ? " own hash" : ""));
        typename TypeParam::Table *table = nullptr;
        ASSERT_EQ(TypeParam::init(c.asked, record_error, c.own_hash, &table), 0);
        EXPECT_EQ(table->ht_size, c.buckets);
        EXPECT_EQ(table->ht_state, UG_HTAB_VALID);
        EXPECT_EQ(TypeParam::release(table), 0);
    }
}

TYPED_TEST(HashTables, AKeyLandsInItsBucketAndTheScanNamesIt)
{
    auto *table = this->make(100);
    ASSERT_EQ(TypeParam::enter(table, TypeParam::bucket_91_key(), 5), 0);
    typename TypeParam::Key key{};
    int32_t data = 0;
    // The result is the bucket number plus one, so that bucket 0 can be told from the 0 that ends
    // a scan.
    EXPECT_EQ(TypeParam::scan(table, 0, &key, &data), 92);   // bucket 91 of 101, plus one
    EXPECT_EQ(key, TypeParam::bucket_91_key());
    EXPECT_EQ(data, 5);
    EXPECT_EQ(TypeParam::scan(table, 1, &key, &data), 0);
}

TYPED_TEST(HashTables, TheNewestEntryOfAKeyHidesTheOlderOne)
{
    auto *table = this->make(10);
    const auto k = TypeParam::key(1);
    ASSERT_EQ(TypeParam::enter(table, k, 1), 0);
    ASSERT_EQ(TypeParam::enter(table, k, 2), 0);
    int32_t data = 0;
    EXPECT_EQ(TypeParam::find(table, k, &data), 0);
    EXPECT_EQ(data, 2);
    // Removes only the newest entry of the key, which uncovers the older one; the second deletion
    // empties the key and the third finds nothing and returns 1.
    EXPECT_EQ(TypeParam::del(table, k), 0);
    EXPECT_EQ(TypeParam::find(table, k, &data), 0);
    EXPECT_EQ(data, 1);
    EXPECT_EQ(TypeParam::del(table, k), 0);
    EXPECT_EQ(TypeParam::find(table, k, &data), 1);
    EXPECT_EQ(TypeParam::del(table, k), 1);
}

TYPED_TEST(HashTables, AScanGivesEveryEntryOnce)
{
    // With 1000 entries in 97 buckets some chains must be long, so the scan has to go on within a
    // bucket as well as from one bucket to the next.
    auto *table = this->make(97);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(TypeParam::enter(table, TypeParam::key(i), i), 0);
    int32_t scans = 0;
    const auto given = this->scan_all(&scans);
    EXPECT_EQ(scans, 1000);
    ASSERT_EQ(given.size(), 1000u);
    for (int i = 0; i < 1000; ++i) {
        const auto found = given.find(TypeParam::key(i));
        ASSERT_NE(found, given.end()) << i;
        EXPECT_EQ(found->second, std::vector<int32_t>{i});
    }
    for (int i = 0; i < 1000; ++i) {
        int32_t data = -1;
        ASSERT_EQ(TypeParam::find(table, TypeParam::key(i), &data), 0);
        EXPECT_EQ(data, i);
    }
}

TYPED_TEST(HashTables, DeletingTheEntryAScanGivesNextDoesNotDisturbIt)
{
    // A single chain makes the scan order certain: 4, 3, 2, 1, 0.
    auto *table = this->make(4, true);   // every key in bucket 0
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(TypeParam::enter(table, TypeParam::key(i), i), 0);
    typename TypeParam::Key key{};
    int32_t data = 0;
    ASSERT_EQ(TypeParam::scan(table, 0, &key, &data), 1);
    EXPECT_EQ(data, 4);   // newest first
    // The scan has given 4 and has 3 lined up. Deleting 3 must move the scan on to 2, or it would
    // go on from an entry that is no longer in the table.
    ASSERT_EQ(TypeParam::del(table, TypeParam::key(3)), 0);   // the one pending
    std::vector<int32_t> rest;
    while (TypeParam::scan(table, 1, &key, &data) != 0)
        rest.push_back(data);
    EXPECT_EQ(rest, (std::vector<int32_t>{2, 1, 0}));

    // The chain is now 4, 2, 1, 0, and the entry deleted here is the one the scan has already left
    // behind.
    ASSERT_EQ(TypeParam::scan(table, 0, &key, &data), 1);
    ASSERT_EQ(TypeParam::del(table, key), 0);   // the one just given
    rest.clear();
    while (TypeParam::scan(table, 1, &key, &data) != 0)
        rest.push_back(data);
    EXPECT_EQ(rest, (std::vector<int32_t>{2, 1, 0}));
}

TYPED_TEST(HashTables, ScansOfAnEmptyOrFreshTableGiveNothing)
{
    auto *table = this->make(50);
    typename TypeParam::Key key{};
    int32_t data = 0;
    EXPECT_EQ(TypeParam::scan(table, 1, &key, &data), 0);   // no scan started
    EXPECT_EQ(TypeParam::scan(table, 0, &key, &data), 0);
    ASSERT_EQ(TypeParam::enter(table, TypeParam::key(1), 1), 0);
    EXPECT_EQ(TypeParam::scan(table, 1, &key, &data), 0);   // the ended scan stays ended
    EXPECT_NE(TypeParam::scan(table, 0, &key, &data), 0);
}

TYPED_TEST(HashTables, ACallersHashIsKeptWithinTheBuckets)
{
    typename TypeParam::Table *table = nullptr;
    // A size of 10 stays 10, because the caller's hash is used.
    ASSERT_EQ(TypeParam::init(10, record_error, true, &table, true), 0);
    ASSERT_EQ(TypeParam::enter(table, TypeParam::key(1), 1), 0);
    int32_t data = 0;
    EXPECT_EQ(TypeParam::find(table, TypeParam::key(1), &data), 0);
    typename TypeParam::Key key{};
    // Taken as unsigned, -7 is 4294967289, which leaves 9 when divided by 10, so the scan names
    // 10. A signed remainder would be negative and no bucket at all.
    EXPECT_EQ(TypeParam::scan(table, 0, &key, &data), static_cast<int32_t>(uint32_t(-7) % 10) + 1);
    EXPECT_EQ(TypeParam::release(table), 0);
}

TYPED_TEST(HashTables, RunningOutOfEntriesCallsTheErrorRoutine)
{
    auto *table = this->make(10);
    int entered = 0;
    for (; entered < 1000; ++entered) {
        // Set again before each entry. Entries served from blocks the pool already has make no
        // request, so the failure waits for the entry that needs a new batch.
        MEfailRequestForTest(1);   // the first growth of the entry pool fails
        if (TypeParam::enter(table, TypeParam::key(entered), entered) != 0)
            break;
    }
    MEfailRequestForTest(0);
    ASSERT_LT(entered, 1000);
    EXPECT_EQ(error_calls, std::vector<std::string>{TypeParam::enter_name});
    // The key that was refused can be entered once memory is back, so the failed attempt leaves
    // the table usable.
    EXPECT_EQ(TypeParam::enter(table, TypeParam::key(entered), entered), 0);   // memory again
}

TYPED_TEST(HashTables, AFailedCreationGivesItsTagsBackAndEndsItsTag)
{
    // Whichever request fails, the creation reports and leaves nothing.
    const std::string name = TypeParam::init_name;
    // Opened before any failure is set, so that push already has its area of 32 nodes. A refusal
    // there would go to ZRUGbmaBadMemoryAllocation and not come back as a status.
    const FE_TAG current = FEbegintag();   // also provides the tag stack
    ASSERT_NE(current, 0);
    // Makes the first request fail, then the second, and so on, until the number exceeds the
    // requests a creation makes and it succeeds. The limit of 20 stops a creation that never does.
    for (int32_t failing = 1;; ++failing) {
        SCOPED_TRACE(failing);
        error_calls.clear();
        const int32_t live = MEliveTagCountForTest();
        MEfailRequestForTest(failing);
        // Starts as a non-null value, so the null seen after a failure must have been written by
        // the creation.
        typename TypeParam::Table *table = reinterpret_cast<typename TypeParam::Table *>(1);
        const int32_t status = TypeParam::init(50, record_error, false, &table);
        MEfailRequestForTest(0);
        EXPECT_EQ(zrUGcurTag, current);
        if (status == 0) {
            EXPECT_TRUE(error_calls.empty());
            EXPECT_EQ(TypeParam::release(table), 0);
            break;
        }
        EXPECT_EQ(status, 1);
        EXPECT_EQ(table, nullptr);
        EXPECT_EQ(error_calls, std::vector<std::string>{name});
        EXPECT_EQ(MEliveTagCountForTest(), live);
        ASSERT_LT(failing, 20);
    }
    // Popped before it is freed, so the current tag is never one whose memory is gone.
    EXPECT_EQ(FEendtag(), current);
    ZRUGtagFree(current);
}

TYPED_TEST(HashTables, AfterReleaseEveryOperationRaisesWithItsName)
{
    // Without this request the table's creation could obtain the process's first tag too, and the
    // count below would be one higher than live + 2.
    FEreqmem(0, 1, 0, nullptr);   // the process's first tag is not the table's
    const int32_t live = MEliveTagCountForTest();
    typename TypeParam::Table *table = nullptr;
    ASSERT_EQ(TypeParam::init(10, record_error, false, &table), 0);
    ASSERT_EQ(TypeParam::enter(table, TypeParam::key(1), 1), 0);
    EXPECT_EQ(MEliveTagCountForTest(), live + 2);   // the table's tag and its pool's
    EXPECT_EQ(TypeParam::release(table), 0);
    EXPECT_EQ(MEliveTagCountForTest(), live);

    raised.clear();
    const auto k = TypeParam::key(1);
    int32_t results[5] = {};
    // This handler lets each call go on after its exception, so all five run and return their
    // failure values: 0 for the scan, where 0 means nothing given, and 1 for the others.
    EXPECT_EQ(EXguard(note_and_continue, [&] {
                  int32_t data = 0;
                  typename TypeParam::Key key{};
                  results[0] = TypeParam::find(table, k, &data);
                  results[1] = TypeParam::enter(table, k, 2);
                  results[2] = TypeParam::del(table, k);
                  results[3] = TypeParam::scan(table, 0, &key, &data);
                  results[4] = TypeParam::release(table);
              }),
              0);
    const std::vector<std::string> names = TypeParam::operation_names();
    EXPECT_EQ(raised, names);
    EXPECT_EQ(std::vector<int32_t>(results, results + 5), (std::vector<int32_t>{1, 1, 1, 0, 1}));

    raised.clear();
    // With this handler the guard leaves its body at the exception and returns EXFEBUG itself.
    EXPECT_EQ(EXguard(note_and_unwind, [&] { TypeParam::del(table, k); }), EXFEBUG);
    EXPECT_EQ(raised, std::vector<std::string>{names[2]});
}

TEST(StringHashTable, ANullKeyEntersFindsAndDeletes)
{
    UG_HTAB *table = nullptr;
    ASSERT_EQ(ZRUGhiHtabInit(10, record_error, nullptr, nullptr, &table), 0);
    int marker = 0;
    ASSERT_EQ(ZRUGheHtabEnter(table, nullptr, &marker), 0);
    // Its data is null, so the lookups below tell a found key from a missing one by status, not by
    // data.
    ASSERT_EQ(ZRUGheHtabEnter(table, "", nullptr), 0);
    void *data = nullptr;
    EXPECT_EQ(ZRUGhfHtabFind(table, nullptr, &data), 0);
    EXPECT_EQ(data, &marker);
    EXPECT_EQ(ZRUGhdHtabDel(table, nullptr), 0);
    EXPECT_EQ(ZRUGhfHtabFind(table, nullptr, &data), 1);
    EXPECT_EQ(ZRUGhfHtabFind(table, "", &data), 0);   // the empty key is another key
    EXPECT_EQ(ZRUGhrHtabRelease(table), 0);
}

TEST(StringHashTable, ACallersCompareDecidesEquality)
{
    UG_HTAB *table = nullptr;
    const UG_HCMP_FUNC first_letter = [](const char *a, const char *b) -> int32_t {
        return a[0] == b[0] ? 0 : 1;
    };
    // Keys that compare equal must share a bucket, so the hash reads only the letter that the
    // compare reads: 'a' is 97 and gives bucket 6 of 7, for "apple" and "avocado" alike.
    const UG_HHASH_FUNC by_first_letter = [](const char *key, int32_t size) -> int32_t {
        return static_cast<unsigned char>(key[0]) % size;
    };
    ASSERT_EQ(ZRUGhiHtabInit(7, record_error, first_letter, by_first_letter, &table), 0);
    ASSERT_EQ(ZRUGheHtabEnter(table, "apple", nullptr), 0);
    void *data = &data;
    EXPECT_EQ(ZRUGhfHtabFind(table, "avocado", &data), 0);
    EXPECT_EQ(ZRUGhfHtabFind(table, "banana", &data), 1);
    EXPECT_EQ(ZRUGhrHtabRelease(table), 0);
}

TEST(NextPrime, TheSmallestPrimeNotBelow)
{
    // 9, 25, 49 and 121 are squares of primes, which a search for divisors that stops short of the
    // root would take for primes. The last case ends at the largest int32_t, where one step more
    // would overflow.
    const std::pair<int32_t, int32_t> cases[] = {
        {-5, 2}, {0, 2}, {1, 2}, {2, 2}, {3, 3}, {4, 5}, {9, 11}, {25, 29}, {49, 53},
        {121, 127}, {137, 137}, {138, 139}, {1000, 1009}, {2147483646, 2147483647},
    };
    for (const auto &[n, prime] : cases)
        EXPECT_EQ(ZRUGnpNextPrime(n), prime) << n;
}

}  // namespace
