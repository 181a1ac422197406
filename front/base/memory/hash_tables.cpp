// Chained hash tables of the front end, keyed by strings or by 32-bit
// integers. One template carries both families; the exported C routines
// below only name the family. A table's header and buckets live under a tag
// of their own and its entries in a block pool; the registry of live objects
// tells a live table from a released one without reading freed memory.
#include <cstring>
#include <new>

#include <portlayer/ex.h>

#include "fe_errors.h"
#include "fe_hash.h"
#include "base/memory/tagged_memory.h"

namespace {

// The names go to the error routine and into the exception's argument, where only the pointer is
// passed on, so they must stay string literals that outlive the call.
struct RoutineNames {
    const char *init, *find, *enter, *del, *release, *scan;
};

// What the templates below need to know about string tables. Entries keep the caller's key pointer
// and not a copy, so the string must stay alive and unchanged while it is in the table; if
// altered, it would hash to another bucket and no longer be found.
struct StringKeys {
    using Table = UG_HTAB;
    using Key = const char *;
    using Data = void *;
    static constexpr fe::LiveKind kind = fe::LiveKind::string_table;
    static constexpr RoutineNames names{"ZRUGhiHtabInit", "ZRUGhfHtabFind", "ZRUGheHtabEnter",
                                        "ZRUGhdHtabDel",  "ZRUGhrHtabRelease", "ZRUGhsHtabScan"};

    static Key &key(UG_HENTRY &entry) { return entry.he_key.he_string; }
    static Data &data(UG_HENTRY &entry) { return entry.he_data.he_pointer; }

    // Null is a valid key: it equals only another null and sorts before other strings, and strcmp
    // is never given a null.
    static int32_t compare(const char *a, const char *b)
    {
        if (a == nullptr || b == nullptr)
            return a == b ? 0 : a == nullptr ? -1 : 1;
        return std::strcmp(a, b);
    }

    // Takes the string as a number in base 128 and reduces it at each step. With a size of 101,
    // "ab" gives 97, then 97 * 128 + 98 = 12514, which leaves 91. Null and the empty string both
    // give 0, and the comparison tells them apart.
    static int32_t hash(const char *key, int32_t size)
    {
        uint32_t h = 0;
        for (const char *c = key; c != nullptr && *c != '\0'; ++c)
            h = (h * 128 + static_cast<unsigned char>(*c)) % static_cast<uint32_t>(size);
        return static_cast<int32_t>(h);
    }
};

// The same set of members for integer tables, where key and data are stored in the entry by value
// and the caller has nothing to keep alive.
struct IntegerKeys {
    using Table = UG_INTHTAB;
    using Key = int32_t;
    using Data = int32_t;
    static constexpr fe::LiveKind kind = fe::LiveKind::integer_table;
    static constexpr RoutineNames names{"ZRUGihiIntHtabInit",   "ZRUGihfIntHtabFind",
                                        "ZRUGiheIntHtabEnter",  "ZRUGihdIntHtabDel",
                                        "ZRUGihrIntHtabRelease", "ZRUGihsIntHtabScan"};

    static Key &key(UG_HENTRY &entry) { return entry.he_key.he_integer; }
    static Data &data(UG_HENTRY &entry) { return entry.he_data.he_integer; }

    // Gives no order, only equal or not, which is enough because the tables test the result
    // against 0 alone.
    static int32_t compare(int32_t a, int32_t b) { return a == b ? 0 : -1; }

    // The key is taken as unsigned so that a negative one still gives a valid bucket: -1 becomes
    // 4294967295, which leaves 67 for a size of 101.
    static int32_t hash(int32_t key, int32_t size)
    {
        return static_cast<int32_t>(static_cast<uint32_t>(key) % static_cast<uint32_t>(size));
    }
};

template <class Family>
using Compare = decltype(Family::Table::ht_compare);
template <class Family>
using Hash = decltype(Family::Table::ht_hash);

// The table when it lives; otherwise raises the internal-failure exception
// with the routine's name and gives null.
template <class Family>
typename Family::Table *live(typename Family::Table *table, const char *routine)
{
    if (fe::is_live(table, Family::kind))
        return table;
    // If the signal returns, the null below lets the calling routine give up without touching the
    // table.
    EXsignal(EXFEBUG, 1, reinterpret_cast<intptr_t>(routine));
    return nullptr;
}

// Gives a reference to the bucket's head pointer and not its value, so that enter can put an entry
// in front and remove can unlink the first one.
template <class Family>
UG_HENTRY *&chain_of(typename Family::Table &table, typename Family::Key key)
{
    // Reduced once more because a caller's own hash function may return a negative number or one
    // beyond the size.
    const uint32_t bucket = static_cast<uint32_t>(table.ht_hash(key, table.ht_size)) %
                            static_cast<uint32_t>(table.ht_size);
    return table.ht_buckets[bucket];
}

// Makes a table and returns 0, or calls the error routine and returns 1 with *made set to null.
// Defaults are filled in first, since the error routine is already needed for a bad size.
template <class Family>
int32_t create(int32_t size, UG_HERR_FUNC error, Compare<Family> compare, Hash<Family> hash,
               typename Family::Table **made)
{
    using Table = typename Family::Table;
    if (made != nullptr)
        *made = nullptr;
    if (error == nullptr)
        error = ZRUGbmaBadMemoryAllocation;
    if (compare == nullptr)
        compare = Family::compare;
    // Only the built-in hash gets a prime size. With 64 buckets the factor 128 would cancel out
    // and only the last character would count. A caller's own hash keeps the size it asked for,
    // and there a size of 0 or less is refused, whereas here rounding lifts it to 2.
    if (hash == nullptr) {
        hash = Family::hash;
        size = ZRUGnpNextPrime(size);
    }
    const uint64_t bucket_bytes = uint64_t{sizeof(UG_HENTRY *)} * static_cast<uint64_t>(size);
    // The bucket array is requested with a 32-bit byte count, so a larger one is refused before
    // the cast could shorten it.
    if (made == nullptr || size <= 0 || bucket_bytes > UINT32_MAX) {
        error(Family::names.init);
        return 1;
    }

    // Header and buckets under a fresh tag, the entries in a pool of their own.
    const FE_TAG tag = FEbegintag();
    // The header and buckets are requested between FEbegintag and FEendtag and so belong to the
    // new tag. The pool is created after that and gets a tag of its own.
    Table *table = nullptr;
    UG_HENTRY **buckets = nullptr;
    if (void *header = tag != 0 ? FEreqmem(0, sizeof(Table), 1, nullptr) : nullptr) {
        table = new (header) Table{};
        table->ht_state = UG_HTAB_BUILDING;
        buckets = static_cast<UG_HENTRY **>(
            FEreqmem(0, static_cast<uint32_t>(bucket_bytes), 1, nullptr));
    }
    FEendtag();
    FE_LPOOL *pool = buckets != nullptr ? FElpcreate(sizeof(UG_HENTRY)) : nullptr;
    // The table is registered last, when its parts exist. On failure the pool is destroyed
    // separately, because freeing the table's tag does not reach it, and the tag then takes the
    // header and buckets along.
    if (pool == nullptr || !fe::remember_live(table, Family::kind, tag)) {
        if (pool != nullptr)
            FElpdestroy(pool);
        if (tag != 0)
            ZRUGtagFree(tag);
        error(Family::names.init);
        return 1;
    }
    *table = Table{buckets, pool, error, compare, hash, nullptr, size, size, tag, UG_HTAB_VALID};
    *made = table;
    return 0;
}

// Walks the chain from its head, so of several entries with one key the latest is found. Data may
// be null when only the presence matters, and it is left untouched when the key is missing.
template <class Family>
int32_t find(typename Family::Table *table, typename Family::Key key, typename Family::Data *data)
{
    if (live<Family>(table, Family::names.find) == nullptr)
        return 1;
    for (UG_HENTRY *entry = chain_of<Family>(*table, key); entry != nullptr; entry = entry->he_next)
        if (table->ht_compare(Family::key(*entry), key) == 0) {
            if (data != nullptr)
                *data = Family::data(*entry);
            return 0;
        }
    return 1;
}

// Puts the entry at the head of its chain without looking for the key, so a duplicate hides the
// older entry until it is removed. During a scan, an entry added to the current bucket or an
// earlier one is not visited.
template <class Family>
int32_t enter(typename Family::Table *table, typename Family::Key key, typename Family::Data data)
{
    if (live<Family>(table, Family::names.enter) == nullptr)
        return 1;
    // Taken from the pool before anything is linked, so the table is unchanged if memory runs out.
    auto *entry = static_cast<UG_HENTRY *>(FElpget(table->ht_pool));
    if (entry == nullptr) {
        table->ht_error(Family::names.enter);
        return 1;
    }
    UG_HENTRY *&head = chain_of<Family>(*table, key);
    entry->he_next = head;
    Family::key(*entry) = key;
    Family::data(*entry) = data;
    head = entry;
    return 0;
}

template <class Family>
int32_t remove(typename Family::Table *table, typename Family::Key key)
{
    if (live<Family>(table, Family::names.del) == nullptr)
        return 1;
    // Follows the address of each link, so the head and a later entry are unlinked in the same
    // way. Only the first match goes, and an older duplicate becomes visible again.
    for (UG_HENTRY **link = &chain_of<Family>(*table, key); *link != nullptr; link = &(*link)->he_next) {
        UG_HENTRY *entry = *link;
        if (table->ht_compare(Family::key(*entry), key) != 0)
            continue;
        // Must come before the entry goes back to the pool, which overwrites its first bytes with
        // the free list's link.
        if (table->ht_scan_entry == entry)
            table->ht_scan_entry = entry->he_next;   // the scan goes on from the successor
        *link = entry->he_next;
        FElpret(table->ht_pool, entry);
        return 0;
    }
    return 1;
}

template <class Family>
int32_t release(typename Family::Table *table)
{
    if (live<Family>(table, Family::names.release) == nullptr)
        return 1;
    // Forgotten first, so that any later call with this pointer is caught by live. The tag is
    // freed last because the header being read here lies in that memory.
    fe::forget_live(table);
    const FE_TAG tag = table->ht_tag;
    table->ht_state = UG_HTAB_RELEASED;
    FElpdestroy(table->ht_pool);
    return ZRUGtagFree(tag);
}

// Hands out one entry per call and returns its bucket number plus 1, or 0 at the end. Flag 0
// starts over and other values go on. The position is kept in the table, so two scans of one table
// would disturb each other. A new table has its position at the end, and a scan must therefore
// begin with flag 0.
template <class Family>
int32_t scan(typename Family::Table *table, int32_t flag, typename Family::Key *key,
             typename Family::Data *data)
{
    if (live<Family>(table, Family::names.scan) == nullptr)
        return 0;
    if (flag == 0) {
        table->ht_scan_bucket = 0;
        table->ht_scan_entry = table->ht_buckets[0];
    }
    while (table->ht_scan_bucket < table->ht_size) {
        if (UG_HENTRY *entry = table->ht_scan_entry; entry != nullptr) {
            if (key != nullptr)
                *key = Family::key(*entry);
            if (data != nullptr)
                *data = Family::data(*entry);
            // Moves on before returning, so the caller may delete the entry it has just been
            // given.
            table->ht_scan_entry = entry->he_next;
            return table->ht_scan_bucket + 1;
        }
        // Once past the last bucket the position stays there, and further calls give 0 until a
        // scan starts over.
        if (++table->ht_scan_bucket < table->ht_size)
            table->ht_scan_entry = table->ht_buckets[table->ht_scan_bucket];
    }
    return 0;
}

bool is_prime(int32_t n)
{
    if (n == 2 || n == 3)
        return true;
    if (n < 2 || n % 2 == 0 || n % 3 == 0)
        return false;
    // Primes above 3 lie one below or one above a multiple of 6, so only b and b + 2 are tried: 49
    // fails at b = 5 through 7. The 64-bit type keeps b * b from overflowing for n near the 32-bit
    // limit.
    for (int64_t b = 5; b * b <= n; b += 6)
        if (n % b == 0 || n % (b + 2) == 0)
            return false;
    return true;
}

}  // namespace

extern "C" {

int32_t ZRUGhiHtabInit(int32_t size, UG_HERR_FUNC error, UG_HCMP_FUNC compare, UG_HHASH_FUNC hash,
                       UG_HTAB **table)
{
    return create<StringKeys>(size, error, compare, hash, table);
}

int32_t ZRUGhfHtabFind(UG_HTAB *table, const char *key, void **data)
{
    return find<StringKeys>(table, key, data);
}

int32_t ZRUGheHtabEnter(UG_HTAB *table, const char *key, void *data)
{
    return enter<StringKeys>(table, key, data);
}

int32_t ZRUGhdHtabDel(UG_HTAB *table, const char *key) { return remove<StringKeys>(table, key); }

int32_t ZRUGhrHtabRelease(UG_HTAB *table) { return release<StringKeys>(table); }

int32_t ZRUGhsHtabScan(UG_HTAB *table, int32_t flag, const char **key, void **data)
{
    return scan<StringKeys>(table, flag, key, data);
}

int32_t ZRUGihiIntHtabInit(int32_t size, UG_HERR_FUNC error, UG_IHCMP_FUNC compare,
                           UG_IHHASH_FUNC hash, UG_INTHTAB **table)
{
    return create<IntegerKeys>(size, error, compare, hash, table);
}

int32_t ZRUGihfIntHtabFind(UG_INTHTAB *table, int32_t key, int32_t *data)
{
    return find<IntegerKeys>(table, key, data);
}

int32_t ZRUGiheIntHtabEnter(UG_INTHTAB *table, int32_t key, int32_t data)
{
    return enter<IntegerKeys>(table, key, data);
}

int32_t ZRUGihdIntHtabDel(UG_INTHTAB *table, int32_t key) { return remove<IntegerKeys>(table, key); }

int32_t ZRUGihrIntHtabRelease(UG_INTHTAB *table) { return release<IntegerKeys>(table); }

int32_t ZRUGihsIntHtabScan(UG_INTHTAB *table, int32_t flag, int32_t *key, int32_t *data)
{
    return scan<IntegerKeys>(table, flag, key, data);
}

// Gives n itself when it is prime, otherwise the next prime above it, and 2 for anything up to 2.
// Even numbers are made odd first so that steps of 2 suffice: 90 tries 91, 93 and 95 and ends at
// 97.
int32_t ZRUGnpNextPrime(int32_t n)
{
    if (n <= 2)
        return 2;
    if (n % 2 == 0)
        ++n;
    while (!is_prime(n))
        n += 2;
    return n;
}

}
