// Structure images: DSstore writes a graph of records in memory as one
// image of stored records (little-endian, 32-bit words and offsets), and
// DSload reads an image back into new records. A template table says for
// each record kind where its pointers lie in the stored record and how its
// members lie in memory. An offset hash (256 buckets of sorted chains,
// nodes taken 20 at a time) maps record addresses to offsets while storing
// and offsets to addresses while loading, so a shared record or string is
// written and read once. Images come from files and catalog rows: every
// offset, count, string and trailer word is checked against the image
// before it is followed, and a damaged image fails the load.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <portlayer/lo.h>
#include <portlayer/sifile.h>

#include "fe_errors.h"
#include "fe_images.h"
#include "fe_memory.h"

namespace {

constexpr const char *kFailureLines[] = {
    "",
    "cycling reference data structure\n",
    "shared data region open error\n",
    "data structure id not found\n",
    "insert offset err\n",
    "damaged data structure image\n",
};

// A failure unwinds to the routine's entry, where the handler reports it.
struct Failure {
    int32_t code;
};

[[noreturn]] void fail(int32_t code) { throw Failure{code}; }

// The failure handler: one line on standard error, and the result 1.
int32_t ZRFSexhandl(int32_t code)
{
    ZRFSretstat = 1;
    std::fputs(kFailureLines[code], stderr);
    return 1;
}

// ------------------------------------------------------------------
// The offset hash.

// What a node names, so that one offset read as two kinds of block (only
// in a damaged image) is refused.
struct Node {
    uintptr_t key;
    uintptr_t value;   // 0: reserved
    Node *next;
    int32_t what;      // loading: the template id, or a marker of strings and arrays
    int64_t length;    // loading: the bytes of the block
};

constexpr std::size_t kBuckets = 256;
constexpr std::size_t kNodesPerBlock = 20;

std::array<Node *, kBuckets> buckets;
std::vector<std::unique_ptr<Node[]>> node_blocks;
std::size_t nodes_free = 0;

void ZRFSndinit()
{
    node_blocks.clear();
    nodes_free = 0;
}

std::size_t bucket_of(uintptr_t key)
{
    const auto k = static_cast<int64_t>(key);
    return static_cast<std::size_t>((k ^ (k >> 16)) & 0xFF);
}

Node *new_node(uintptr_t key, Node *next)
{
    if (nodes_free == 0) {
        node_blocks.push_back(std::make_unique<Node[]>(kNodesPerBlock));
        nodes_free = kNodesPerBlock;
    }
    Node *node = &node_blocks.back()[kNodesPerBlock - nodes_free--];
    *node = Node{key, 0, next, 0, 0};
    return node;
}

// The node of `key`, or null; `link` receives the link that points (or
// would point) to it, in the chain's ascending order.
Node *find_node(uintptr_t key, Node ***link)
{
    Node **at = &buckets[bucket_of(key)];
    while (*at != nullptr && (*at)->key < key)
        at = &(*at)->next;
    *link = at;
    return *at != nullptr && (*at)->key == key ? *at : nullptr;
}

// The value of `key`; a key not yet seen is reserved and gives 0; a key
// that is reserved still is a cycle.
uintptr_t ZRFSfindoff(uintptr_t key)
{
    if (key == 0)
        return 0;
    Node **link = nullptr;
    if (Node *node = find_node(key, &link); node != nullptr) {
        if (node->value == 0)
            fail(DS_FAIL_CYCLE);
        return node->value;
    }
    *link = new_node(key, *link);
    return 0;
}

Node *ZRFSinsert(uintptr_t key, uintptr_t value)
{
    Node **link = nullptr;
    Node *node = find_node(key, &link);
    if (node == nullptr)
        fail(DS_FAIL_INSERT);
    node->value = value;
    return node;
}

// A reservation that wrote nothing (an empty block) is taken back, so
// that another pointer to it is not taken for a cycle.
void release(uintptr_t key)
{
    Node **link = nullptr;
    if (find_node(key, &link) != nullptr)
        *link = (*link)->next;
}

// The state of the call: the template table, the hash and the scratch
// node pool, cleared at both ends of the call.
struct Call {
    explicit Call(const DSTEMPTAB *table)
    {
        ZRFSretstat = ZRFSretstat != 0 ? 1 : 0;
        ZRFStabsize = table != nullptr ? table->ds_number : 0;
        ZRFStemptab = table != nullptr ? table->ds_templates : nullptr;
        buckets.fill(nullptr);
        ZRFShashtab = buckets.data();
        ZRFSndinit();
    }
    ~Call()
    {
        buckets.fill(nullptr);
        ZRFSndinit();
        ZRFShashtab = nullptr;
        ZRFSbase = nullptr;
        ZRFSfp = nullptr;
    }
    Call(const Call &) = delete;
    Call &operator=(const Call &) = delete;
};

// What an unknown template id is: a fault of the caller's table when
// storing, damage when it comes from an image.
int32_t unknown_template = DS_FAIL_TEMPLATE;

const DSTEMPLATE &template_of(int32_t id)
{
    const DSTEMPLATE *found = ZRFStplget(id);
    if (found == nullptr)
        fail(unknown_template);
    if (found->ds_size <= 0 || (found->ds_count > 0 && found->ds_entries == nullptr) ||
        (found->ds_mcount > 0 && found->ds_members == nullptr))
        fail(DS_FAIL_TEMPLATE);
    return *found;
}

const DSMEMBER &member_at(const DSTEMPLATE &tpl, int32_t stored)
{
    for (int32_t i = 0; i < tpl.ds_mcount; ++i)
        if (tpl.ds_members[i].dm_stored == stored)
            return tpl.ds_members[i];
    fail(DS_FAIL_TEMPLATE);
}

bool names_strings(int32_t id) { return id == 6 || id == 8; }

uint32_t get32(const uint8_t *at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
           static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

void put32(uint8_t *at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

int64_t native_integer(const uint8_t *at, uint32_t width)
{
    switch (width) {
    case 1: return static_cast<int8_t>(*at);
    case 2: { int16_t v; std::memcpy(&v, at, 2); return v; }
    case 4: { int32_t v; std::memcpy(&v, at, 4); return v; }
    case 8: { int64_t v; std::memcpy(&v, at, 8); return v; }
    default: fail(DS_FAIL_TEMPLATE);
    }
}

void set_native_integer(uint8_t *at, uint32_t width, int64_t value)
{
    switch (width) {
    case 1: { const auto v = static_cast<int8_t>(value); std::memcpy(at, &v, 1); break; }
    case 2: { const auto v = static_cast<int16_t>(value); std::memcpy(at, &v, 2); break; }
    case 4: { const auto v = static_cast<int32_t>(value); std::memcpy(at, &v, 4); break; }
    case 8: std::memcpy(at, &value, 8); break;
    default: fail(DS_FAIL_TEMPLATE);
    }
}

int64_t stored_integer(const uint8_t *at, int32_t width)
{
    uint64_t value = 0;
    for (int32_t i = 0; i < width; ++i)
        value |= static_cast<uint64_t>(at[i]) << (8 * i);
    if (width < 8 && (value >> (8 * width - 1)) != 0)
        value |= ~uint64_t{0} << (8 * width);   // sign-extend
    return static_cast<int64_t>(value);
}

bool member_fits(const DSMEMBER &m, const DSTEMPLATE &tpl)
{
    return m.dm_stored >= 0 && m.dm_width > 0 && m.dm_stored + m.dm_width <= tpl.ds_size &&
           uint64_t{m.dm_native} + m.dm_nwidth <= tpl.ds_nsize;
}

// The i32 of a record in memory at the member stored at `stored`.
int32_t native_count(const uint8_t *native, const DSTEMPLATE &tpl, int32_t stored)
{
    const DSMEMBER &m = member_at(tpl, stored);
    if (m.dm_kind != DS_MEMBER_WORD || !member_fits(m, tpl))
        fail(DS_FAIL_TEMPLATE);
    return static_cast<int32_t>(native_integer(native + m.dm_native, m.dm_nwidth));
}

void *native_pointer(const uint8_t *at)
{
    void *pointer = nullptr;
    std::memcpy(&pointer, at, sizeof pointer);
    return pointer;
}

// The member an entry names, which must fit its record both ways; for a
// run of pointers, the whole run must.
const DSMEMBER &entry_member(const DSTEMPLATE &tpl, const DSFIELDDESC &e)
{
    const DSMEMBER &m = member_at(tpl, e.ds_offset);
    if (!member_fits(m, tpl))
        fail(DS_FAIL_TEMPLATE);
    if (e.ds_kind == DS_POINTERS && (e.ds_aux < 0 || int64_t{e.ds_aux} * 4 > m.dm_width ||
                                     uint64_t(e.ds_aux) * sizeof(void *) > m.dm_nwidth))
        fail(DS_FAIL_TEMPLATE);
    return m;
}

// The embedded record a kind-4 entry names must fit its member both ways.
const DSTEMPLATE &embedded_template(const DSTEMPLATE &outer, const DSMEMBER &m, int32_t id)
{
    const DSTEMPLATE &inner = template_of(id);
    if (inner.ds_size > m.dm_width || inner.ds_nsize > m.dm_nwidth || !member_fits(m, outer))
        fail(DS_FAIL_TEMPLATE);
    return inner;
}

// ------------------------------------------------------------------
// Storing.

class Writer {
public:
    std::vector<uint8_t> image;   // the bytes from offset 1

    // Writes a block keyed by `key` and returns its offset; an empty block
    // writes nothing and gives 0.
    uint32_t write_block(const uint8_t *data, std::size_t length, uintptr_t key)
    {
        if (data == nullptr || length == 0) {
            release(key);
            return 0;
        }
        image.resize((image.size() + 3) / 4 * 4, 0);
        if (image.size() + length > 0x7FFFFFF0u)
            fail(DS_FAIL_DAMAGED);
        const auto offset = static_cast<uint32_t>(image.size() + 1);
        image.insert(image.end(), data, data + length);
        ZRFSinsert(key, offset);
        return offset;
    }

    // A record not inline: its children, then the record.
    uint32_t store(const void *address, const DSTEMPLATE &tpl)
    {
        if (address == nullptr)
            return 0;
        std::vector<uint8_t> bytes(static_cast<std::size_t>(tpl.ds_size), 0);
        encode(static_cast<const uint8_t *>(address), tpl, bytes.data());
        return write_block(bytes.data(), bytes.size(), reinterpret_cast<uintptr_t>(address));
    }

    // The offset of what one pointer element names: a string or a record.
    uint32_t element(const void *address, int32_t id)
    {
        if (address == nullptr)
            return 0;
        const auto key = reinterpret_cast<uintptr_t>(address);
        if (const uintptr_t done = ZRFSfindoff(key); done != 0)
            return static_cast<uint32_t>(done);
        if (names_strings(id)) {
            const auto *text = static_cast<const uint8_t *>(address);
            return write_block(text, std::strlen(static_cast<const char *>(address)) + 1, key);
        }
        return store(address, template_of(id));
    }

    // Rewrites the record at `native` into its stored bytes at `out`.
    void encode(const uint8_t *native, const DSTEMPLATE &tpl, uint8_t *out)
    {
        for (int32_t i = 0; i < tpl.ds_mcount; ++i) {
            const DSMEMBER &m = tpl.ds_members[i];
            if (!member_fits(m, tpl))
                fail(DS_FAIL_TEMPLATE);
            if (m.dm_kind == DS_MEMBER_WORD) {
                const int64_t value = native_integer(native + m.dm_native, m.dm_nwidth);
                for (int32_t b = 0; b < m.dm_width; ++b)
                    out[m.dm_stored + b] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * b));
            } else if (m.dm_kind == DS_MEMBER_BYTES) {
                std::memcpy(out + m.dm_stored, native + m.dm_native,
                            std::min<std::size_t>(static_cast<std::size_t>(m.dm_width), m.dm_nwidth));
            }
        }
        for (int32_t i = 0; i < tpl.ds_count; ++i)
            encode_entry(native, tpl, tpl.ds_entries[i], out);
    }

    void encode_entry(const uint8_t *native, const DSTEMPLATE &tpl, const DSFIELDDESC &e, uint8_t *out)
    {
        if (e.ds_kind == DS_TAIL_I32 || e.ds_kind == DS_TAIL_U16)
            return;
        const DSMEMBER &m = entry_member(tpl, e);
        const uint8_t *field = native + m.dm_native;
        if (e.ds_kind == DS_EMBEDDED) {
            const DSTEMPLATE &inner = embedded_template(tpl, m, native_count(native, tpl, e.ds_aux));
            encode(field, inner, out + e.ds_offset);
            return;
        }
        if (e.ds_kind == DS_POINTERS) {
            for (int32_t k = 0; k < e.ds_aux; ++k)
                put32(out + e.ds_offset + 4 * k,
                      element(native_pointer(field + k * sizeof(void *)), e.ds_sub));
            return;
        }
        void *pointer = native_pointer(field);
        if (pointer == nullptr)
            return;
        const auto key = reinterpret_cast<uintptr_t>(pointer);
        uint32_t offset = static_cast<uint32_t>(ZRFSfindoff(key));
        if (offset == 0) {
            switch (e.ds_kind) {
            case DS_RECORD:
                offset = store(pointer, template_of(e.ds_sub));
                break;
            case DS_STRING:
                offset = write_block(static_cast<const uint8_t *>(pointer),
                                     std::strlen(static_cast<const char *>(pointer)) + 1, key);
                break;
            case DS_ARRAY:
                offset = store_array(static_cast<const uint8_t *>(pointer),
                                     native_count(native, tpl, e.ds_aux), e.ds_sub, key);
                break;
            default:
                fail(DS_FAIL_TEMPLATE);
            }
        }
        put32(out + e.ds_offset, offset);
    }

    uint32_t store_array(const uint8_t *elements, int32_t count, int32_t sub, uintptr_t key)
    {
        if (count <= 0) {
            release(key);
            return 0;
        }
        std::vector<uint8_t> block;
        if (sub >= 0) {
            const DSTEMPLATE &inner = template_of(sub);
            block.assign(static_cast<std::size_t>(count) * static_cast<std::size_t>(inner.ds_size), 0);
            for (int32_t i = 0; i < count; ++i)
                encode(elements + std::size_t(i) * inner.ds_nsize, inner,
                       block.data() + std::size_t(i) * static_cast<std::size_t>(inner.ds_size));
        } else {
            block.assign(static_cast<std::size_t>(count) * 4, 0);
            for (int32_t i = 0; i < count; ++i)
                put32(block.data() + 4 * i, element(native_pointer(elements + i * sizeof(void *)), -sub));
        }
        return write_block(block.data(), block.size(), key);
    }
};

// ------------------------------------------------------------------
// Loading.

constexpr int32_t kStringBlock = -1'000'000;   // node marker of a string
constexpr int32_t kArrayBlock = -2'000'000;    // node marker of an array (plus its template)

class Reader {
public:
    Reader(std::span<const uint8_t> image, FE_TAG tag) : image_(image), tag_(tag) {}

    void *record(uint32_t offset, const DSTEMPLATE &tpl)
    {
        return convert(offset, tpl.ds_id, tpl.ds_size, [&](void *native) {
            decode(at(offset), tpl, static_cast<uint8_t *>(native));
        }, tpl.ds_nsize);
    }

    void *element(uint32_t offset, int32_t id)
    {
        if (offset == 0)
            return nullptr;
        if (!names_strings(id))
            return record(offset, template_of(id));
        check(offset, 1);
        const auto *start = at(offset);
        const auto *end = static_cast<const uint8_t *>(
            std::memchr(start, 0, image_.size() - (offset - 1)));
        if (end == nullptr)
            fail(DS_FAIL_DAMAGED);
        const auto length = static_cast<std::size_t>(end - start) + 1;
        // A string may be the name at the start of a record written before
        // it; it is then a copy of its own.
        Node **link = nullptr;
        if (Node *node = find_node(uintptr_t{offset}, &link); node != nullptr && node->what != kStringBlock) {
            void *copy = allocate(length);
            std::memcpy(copy, start, length);
            return copy;
        }
        return convert(offset, kStringBlock, static_cast<int64_t>(length), [&](void *native) {
            std::memcpy(native, start, length);
        }, length);
    }

private:
    std::span<const uint8_t> image_;
    FE_TAG tag_;

    void check(uint32_t offset, int64_t length)
    {
        if (offset == 0 || length <= 0 || int64_t{offset} - 1 + length > static_cast<int64_t>(image_.size()))
            fail(DS_FAIL_DAMAGED);
    }

    const uint8_t *at(uint32_t offset) const { return image_.data() + (offset - 1); }

    void *allocate(std::size_t size)
    {
        int32_t status = 0;
        void *block = FEreqmem(tag_, static_cast<uint32_t>(size), 1, &status);
        if (block == nullptr)
            ZRUGbmaBadMemoryAllocation("DSload");
        return block;
    }

    // The address of the block at `offset`: converted before, or made now
    // and filled by `fill` after the hash knows it.
    template <typename Fill>
    void *convert(uint32_t offset, int32_t what, int64_t length, Fill fill, std::size_t native_size)
    {
        check(offset, length);
        const auto key = uintptr_t{offset};
        Node **link = nullptr;
        if (Node *node = find_node(key, &link); node != nullptr) {
            if (node->what != what || node->length != length)
                fail(DS_FAIL_DAMAGED);
            return reinterpret_cast<void *>(node->value);
        }
        void *native = allocate(native_size);
        *link = new_node(key, *link);
        (*link)->value = reinterpret_cast<uintptr_t>(native);
        (*link)->what = what;
        (*link)->length = length;
        fill(native);
        return native;
    }

    void decode(const uint8_t *stored, const DSTEMPLATE &tpl, uint8_t *native)
    {
        for (int32_t i = 0; i < tpl.ds_mcount; ++i) {
            const DSMEMBER &m = tpl.ds_members[i];
            if (!member_fits(m, tpl))
                fail(DS_FAIL_TEMPLATE);
            if (m.dm_kind == DS_MEMBER_WORD)
                set_native_integer(native + m.dm_native, m.dm_nwidth,
                                   stored_integer(stored + m.dm_stored, m.dm_width));
            else if (m.dm_kind == DS_MEMBER_BYTES)
                std::memcpy(native + m.dm_native, stored + m.dm_stored,
                            std::min<std::size_t>(static_cast<std::size_t>(m.dm_width), m.dm_nwidth));
        }
        for (int32_t i = 0; i < tpl.ds_count; ++i)
            decode_entry(stored, tpl, tpl.ds_entries[i], native);
    }

    void set_pointer(uint8_t *at, void *pointer) { std::memcpy(at, &pointer, sizeof pointer); }

    void decode_entry(const uint8_t *stored, const DSTEMPLATE &tpl, const DSFIELDDESC &e, uint8_t *native)
    {
        if (e.ds_kind == DS_TAIL_I32 || e.ds_kind == DS_TAIL_U16)
            return;
        const DSMEMBER &m = entry_member(tpl, e);
        uint8_t *field = native + m.dm_native;
        if (e.ds_kind == DS_EMBEDDED) {
            const DSTEMPLATE &inner = embedded_template(tpl, m, native_count(native, tpl, e.ds_aux));
            decode(stored + e.ds_offset, inner, field);
            return;
        }
        if (e.ds_kind == DS_POINTERS) {
            for (int32_t k = 0; k < e.ds_aux; ++k)
                set_pointer(field + k * sizeof(void *), element(get32(stored + e.ds_offset + 4 * k), e.ds_sub));
            return;
        }
        const uint32_t offset = get32(stored + e.ds_offset);
        void *pointer = nullptr;
        switch (e.ds_kind) {
        case DS_RECORD:
            pointer = offset == 0 ? nullptr : record(offset, template_of(e.ds_sub));
            break;
        case DS_STRING:
            pointer = element(offset, 8);
            break;
        case DS_ARRAY:
            pointer = array(offset, native_count(native, tpl, e.ds_aux), e.ds_sub);
            break;
        default:
            fail(DS_FAIL_TEMPLATE);
        }
        set_pointer(field, pointer);
    }

    void *array(uint32_t offset, int32_t count, int32_t sub)
    {
        if (count < 0)
            fail(DS_FAIL_DAMAGED);
        if (offset == 0 || count == 0)
            return nullptr;
        if (sub >= 0) {
            const DSTEMPLATE &inner = template_of(sub);
            const int64_t length = int64_t{count} * inner.ds_size;
            check(offset, length);
            return convert(offset, kArrayBlock - sub, length, [&](void *native) {
                for (int32_t i = 0; i < count; ++i)
                    decode(at(offset) + std::size_t(i) * static_cast<std::size_t>(inner.ds_size), inner,
                           static_cast<uint8_t *>(native) + std::size_t(i) * inner.ds_nsize);
            }, std::size_t(count) * inner.ds_nsize);
        }
        const int64_t length = int64_t{count} * 4;
        check(offset, length);
        return convert(offset, kArrayBlock + sub, length, [&](void *native) {
            auto *slots = static_cast<uint8_t *>(native);
            for (int32_t i = 0; i < count; ++i)
                set_pointer(slots + i * sizeof(void *), element(get32(at(offset) + 4 * i), -sub));
        }, std::size_t(count) * sizeof(void *));
    }
};

// ------------------------------------------------------------------
// Files.

struct FileCloser {
    void operator()(FILE *file) const { std::fclose(file); }
};

bool read_exact(FILE *file, void *buffer, std::size_t length)
{
    return length == 0 || std::fread(buffer, 1, length, file) == length;
}

bool read_word(FILE *file, int32_t &word)
{
    uint8_t bytes[4];
    if (!read_exact(file, bytes, 4))
        return false;
    word = static_cast<int32_t>(get32(bytes));
    return true;
}

bool write_word(FILE *file, uint32_t word)
{
    uint8_t bytes[4];
    put32(bytes, word);
    return std::fwrite(bytes, 1, 4, file) == 4;
}

// Reads `length` bytes of an image unit; a length the file cannot hold is
// damage, not a reason to allocate.
std::vector<uint8_t> read_block(FILE *file, int64_t length)
{
    struct stat facts {};
    if (length < 0 || fstat(fileno(file), &facts) != 0)
        fail(DS_FAIL_DAMAGED);
    const long here = std::ftell(file);
    if (here < 0 || (S_ISREG(facts.st_mode) && length > facts.st_size - here))
        fail(DS_FAIL_DAMAGED);
    std::vector<uint8_t> bytes(static_cast<std::size_t>(length));
    if (!read_exact(file, bytes.data(), bytes.size()))
        fail(DS_FAIL_DAMAGED);
    return bytes;
}

// The image and trailer of a mode-4 unit where the file stands.
std::vector<uint8_t> read_unit(FILE *file)
{
    int32_t length = 0;
    if (!read_word(file, length))
        fail(DS_FAIL_DAMAGED);
    if (length > 0) {
        if (length < 12)
            fail(DS_FAIL_DAMAGED);
        return read_block(file, int64_t{length} - 4);
    }
    if (length < 0)
        fail(DS_FAIL_DAMAGED);
    // Segmented: {0, W, W image bytes, root, id, N, N segment sizes}. The
    // segments are consecutive pieces of the image, so the image read whole
    // puts every offset where the segments would.
    int32_t whole = 0;
    if (!read_word(file, whole) || whole < 0)
        fail(DS_FAIL_DAMAGED);
    std::vector<uint8_t> unit = read_block(file, int64_t{whole} + 8);
    int32_t segments = 0;
    if (!read_word(file, segments) || segments < 0)
        fail(DS_FAIL_DAMAGED);
    int64_t used = 0;
    bool ended = false;
    for (int32_t i = 0; i < segments; ++i) {
        int32_t size = 0;
        if (!read_word(file, size))
            fail(DS_FAIL_DAMAGED);
        if (size <= 0)
            ended = true;
        else if (!ended)
            used += size;
    }
    if (used > whole)
        fail(DS_FAIL_DAMAGED);
    // Bytes beyond the last segment are not part of the image.
    std::vector<uint8_t> image(unit.begin(), unit.begin() + used);
    image.insert(image.end(), unit.end() - 8, unit.end());
    return image;
}

// Loads the image (with its trailer) into records.
void *load_image(std::span<const uint8_t> whole, FE_TAG tag)
{
    if (whole.size() < 8 || whole.size() > 0x7FFFFFFFu)
        fail(DS_FAIL_DAMAGED);
    const std::span<const uint8_t> image = whole.first(whole.size() - 8);
    const uint32_t root = get32(whole.data() + image.size());
    const auto id = static_cast<int32_t>(get32(whole.data() + image.size() + 4));
    ZRFSbase = const_cast<uint8_t *>(image.data());
    const DSTEMPLATE &tpl = template_of(id);
    if (root == 0)
        fail(DS_FAIL_DAMAGED);
    Reader reader(image, tag);
    return reader.record(root, tpl);
}

int32_t store(DSDESC *desc, int32_t id, void *root)
{
    if (desc == nullptr || (desc->ds_mode != DS_MODE_FILE && desc->ds_mode != DS_MODE_APPEND))
        fail(DS_FAIL_FILE);
    if (desc->ds_fp == nullptr) {
        LOCATION location{};
        FILE *file = nullptr;
        if (NMt_open("w", "ds", "ds", &location, &file) != 0)
            fail(DS_FAIL_FILE);
        desc->ds_fp = file;
        desc->ds_file = FEsalloc(location.lo_string);
        if (desc->ds_file == nullptr)
            ZRUGbmaBadMemoryAllocation("DSstore");
    }
    FILE *file = desc->ds_fp;
    ZRFSfp = file;
    long start = 0;
    if (desc->ds_mode == DS_MODE_APPEND) {
        start = std::ftell(file);
        if (start < 0 || !write_word(file, 0))
            return 1;
    }
    Writer writer;
    ZRFSfindoff(reinterpret_cast<uintptr_t>(root));
    const uint32_t offset = writer.store(root, template_of(id));
    std::vector<uint8_t> &image = writer.image;
    const std::size_t length = image.size();
    image.resize(length + 8);
    put32(image.data() + length, offset);
    put32(image.data() + length + 4, static_cast<uint32_t>(id));
    if (std::fwrite(image.data(), 1, image.size(), file) != image.size())
        fail(DS_FAIL_FILE);
    if (desc->ds_mode == DS_MODE_APPEND) {
        const long end = std::ftell(file);
        if (end < 0 || std::fseek(file, start, SEEK_SET) != 0 ||
            !write_word(file, static_cast<uint32_t>(end - start)) || std::fseek(file, end, SEEK_SET) != 0)
            return 1;
        desc->ds_size = static_cast<int32_t>(end - start);
    } else {
        const bool closed = std::fclose(file) == 0;
        desc->ds_fp = nullptr;
        if (!closed)
            fail(DS_FAIL_FILE);
        desc->ds_size = static_cast<int32_t>(image.size());
    }
    return 0;
}

int32_t load(DSDESC *desc, void **root)
{
    if (desc == nullptr || root == nullptr)
        fail(DS_FAIL_FILE);
    switch (desc->ds_mode) {
    case DS_MODE_FILE: {
        if (desc->ds_fp != nullptr || desc->ds_file == nullptr)
            fail(DS_FAIL_FILE);
        std::unique_ptr<FILE, FileCloser> file(std::fopen(desc->ds_file, "rb"));
        if (file == nullptr)
            fail(DS_FAIL_FILE);
        const int64_t size = ZRFSfsize(desc->ds_file);
        if (size < 8 || size > 0x7FFFFFFF)
            fail(DS_FAIL_DAMAGED);
        std::vector<uint8_t> whole = read_block(file.get(), size);
        file.reset();
        desc->ds_size = static_cast<int32_t>(whole.size()) - 8;
        if (desc->ds_keep != 1) {
            LOCATION location{};
            if (LOfroms(LO_PATH_FILE, desc->ds_file, &location) == 0)
                LOdelete(&location);
        }
        *root = load_image(whole, 0);
        return 0;
    }
    case DS_MODE_MEMORY:
        if (*root == nullptr || desc->ds_size < 8)
            fail(DS_FAIL_DAMAGED);
        *root = load_image({static_cast<const uint8_t *>(*root), static_cast<std::size_t>(desc->ds_size)}, 0);
        return 0;
    case DS_MODE_APPEND: {
        if (desc->ds_fp == nullptr)
            fail(DS_FAIL_FILE);
        ZRFSfp = desc->ds_fp;
        const std::vector<uint8_t> whole = read_unit(desc->ds_fp);
        *root = load_image(whole, desc->ds_tag > 0 ? static_cast<FE_TAG>(desc->ds_tag) : 0);
        return 0;
    }
    default:
        fail(DS_FAIL_FILE);
    }
}

}  // namespace

extern "C" {

int32_t DSstore(DSDESC *desc, int32_t id, void *root, const DSTEMPTAB *table)
{
    Call call(table);
    unknown_template = DS_FAIL_TEMPLATE;
    try {
        return store(desc, id, root);
    } catch (const Failure &failure) {
        return ZRFSexhandl(failure.code);
    }
}

int32_t DSload(DSDESC *desc, void **root, const DSTEMPTAB *table)
{
    Call call(table);
    unknown_template = DS_FAIL_DAMAGED;
    try {
        void *loaded = root != nullptr ? *root : nullptr;
        const int32_t status = load(desc, &loaded);
        if (status == 0)
            *root = loaded;
        return status;
    } catch (const Failure &failure) {
        return ZRFSexhandl(failure.code);
    }
}

const DSTEMPLATE *ZRFStplget(int32_t id)
{
    if (ZRFStemptab == nullptr)
        return nullptr;
    for (int32_t i = ZRFStabsize - 1; i >= 0; --i)
        if (ZRFStemptab[i] != nullptr && ZRFStemptab[i]->ds_id == id)
            return ZRFStemptab[i];
    return nullptr;
}

int64_t ZRFSfsize(const char *location)
{
    struct stat facts {};
    if (location == nullptr || stat(location, &facts) != 0)
        return -1;
    return facts.st_size;
}

const DSTEMPTAB *ZRFDgfdGetFdDstab(void) { return &FdDStab; }

}  // extern "C"
