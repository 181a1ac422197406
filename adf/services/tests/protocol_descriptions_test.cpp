// Type templates, object descriptions and the template table of all
// datatypes, checked byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "adf.h"
#include "adf_errors.h"
#include "tests/started_facility.h"

namespace {

// An allocator that counts its calls and can be told to fail.
struct Allocations {
    int calls = 0;
    // Status the allocator hands back; anything but 0 makes it return no block.
    int32_t fail_with = 0;
    // The blocks belong to the test, which frees them when the fixture goes away.
    std::vector<void *> blocks;
    ~Allocations()
    {
        for (void *b : blocks)
            std::free(b);
    }
};
// The allocator is a plain function with no context argument, so it reaches the current test's
// counters through this pointer, which is set in SetUp and cleared in TearDown.
Allocations *allocations = nullptr;

void *allocate(int32_t zero, int32_t size, int32_t one, int32_t *status)
{
    EXPECT_EQ(zero, 0);
    EXPECT_EQ(one, 1);
    ++allocations->calls;
    *status = allocations->fail_with;
    if (*status != 0)
        return nullptr;
    void *block = std::malloc(static_cast<size_t>(size));
    // Filled with a nonzero pattern so that bytes the description fails to write cannot pass for
    // zeros.
    std::memset(block, 0xEE, static_cast<size_t>(size));
    allocations->blocks.push_back(block);
    return block;
}

int32_t word(const void *block, int32_t at)
{
    int32_t v;
    // Copied out rather than read through a cast pointer, so the offset needs no alignment.
    std::memcpy(&v, static_cast<const char *>(block) + at, 4);
    return v;
}

struct Elem {
    int32_t type, length, zero, repeat;
    bool operator==(const Elem &) const = default;
};

std::vector<Elem> elements(const void *block)
{
    std::vector<Elem> out;
    // The block's own count drives the loop, so a wrong count shows up as a list of another size.
    for (int32_t i = 0; i < word(block, ADC_DESC_COUNT); ++i) {
        const int32_t at = ADC_DESC_ELEMENTS + ADC_DESC_ELEMENT * i;
        out.push_back({word(block, at), word(block, at + 4), word(block, at + 8),
                       word(block, at + 12)});
    }
    return out;
}

int32_t last_size = 0;

// Records only the requested size. The block is not kept in Allocations, so the caller has to free
// it.
void *sized_allocate(int32_t, int32_t size, int32_t, int32_t *status)
{
    last_size = size;
    *status = 0;
    return std::calloc(1, static_cast<size_t>(size));
}

class Protocol : public StartedFacility {
protected:
    void SetUp() override
    {
        StartedFacility::SetUp();
        allocations = &allocs;
    }
    void TearDown() override { allocations = nullptr; }

    Allocations allocs;
};

bool operator==(const ADC_TYPE_TEMPLATE &a, const ADC_TYPE_TEMPLATE &b)
{
    return a.tpl_type == b.tpl_type && a.tpl_prec == b.tpl_prec && a.tpl_length == b.tpl_length;
}

TEST_F(Protocol, TemplatesNeedRoomForAllAndLeaveTheCapacity)
{
    ADC_TYPE_TEMPLATE out[3] = {};
    // Three templates do not fit in two places, and the call must refuse before writing the first
    // one.
    int32_t capacity = 2;
    EXPECT_EQ(adc_tpls(cb(), DB_INT_TYPE, out, &capacity), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD2041_TPLS_ROOM);
    EXPECT_EQ(out[0].tpl_type, 0);

    capacity = 3;
    ASSERT_EQ(adc_tpls(cb(), DB_INT_TYPE, out, &capacity), E_DB_OK);
    // The capacity is input only; it does not report how many templates were written.
    EXPECT_EQ(capacity, 3);
    // Integers of 1, 2 and 4 bytes, each with its null byte, make 2, 3 and 5.
    const ADC_TYPE_TEMPLATE expected[] = {{-30, 0, 2}, {-30, 0, 3}, {-30, 0, 5}};
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(out[i] == expected[i]) << i;

    ASSERT_EQ(adc_tpls(cb(), DB_BIT_TYPE, out, &capacity), E_DB_OK);
    EXPECT_TRUE(out[0] == (ADC_TYPE_TEMPLATE{14, 0, 0}));
    EXPECT_TRUE(out[1] == (ADC_TYPE_TEMPLATE{-14, 0, 0}));

    // Only the plain id is accepted: the nullable form -30 is refused just like the unknown 99.
    for (DB_DT_ID unknown : {static_cast<DB_DT_ID>(-30), static_cast<DB_DT_ID>(99)}) {
        EXPECT_EQ(adc_tpls(cb(), unknown, out, &capacity), E_DB_ERROR);
        EXPECT_EQ(code(), E_AD200D_BAD_TPLS_DTID);
    }
    // A datatype with no routine.
    EXPECT_EQ(adc_tpls(cb(), DB_QTXT_TYPE, out, &capacity), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD2050_NO_ROUTINE);
}

TEST_F(Protocol, DescriptionsByteForByte)
{
    struct Case {
        DB_DT_ID type;
        int32_t length;
        std::string name;
        int32_t flags;
        std::vector<Elem> elements;
    };
    const Elem nb{2030, 1, 0, 0};
    // The sizes add up to the 12 bytes of a date, 1 + 1 + 2 * 2 + 2 + 4, with the third element
    // repeated twice.
    const std::vector<Elem> date = {
        {2030, 1, 0, 0}, {30, 1, 0, 0}, {30, 2, 0, 2}, {2030, 2, 0, 0}, {30, 4, 0, 0}};
    const std::vector<Elem> vary = {{2030, 2, 0, 1}, {20, 0, 0, -2}, {2051, 0, 0, 0}};
    // Takes the list by value, so the shared date and vary lists stay without the null byte.
    auto plus_null = [&](std::vector<Elem> e) {
        e.push_back(nb);
        return e;
    };
    // Nullable forms end in the one-byte element nb, except decimal, whose single element stands
    // for the whole value. The object key is 16 one-byte integers and the table key 8.
    const Case cases[] = {
        {-30, 5, "nullable i4", 1, {{30, 4, 0, 0}, nb}},
        {-30, 2, "nullable i1", 1, {{30, 1, 0, 0}, nb}},
        {-31, 9, "nullable f8", 1, {{31, 8, 0, 0}, nb}},
        {3, 12, "date", 1, date},
        {-3, 13, "nullable date", 1, plus_null(date)},
        {5, 8, "money", 1, {{31, 8, 0, 0}}},
        {-5, 9, "nullable money", 1, {{31, 8, 0, 0}, nb}},
        {-10, 5, "nullable decimal", 1, {{2030, 1, 0, -2}}},
        {11, 16, "object_key", 1, std::vector<Elem>(16, {30, 1, 0, 0})},
        {-12, 9, "nullable table_key", 1, plus_null(std::vector<Elem>(8, {30, 1, 0, 0}))},
        {21, 10, "varchar", 3, vary},
        {-21, 11, "nullable varchar", 3, plus_null(vary)},
        {-41, 11, "nullable longtext", 3, plus_null(vary)},
        {32, 10, "c", 3, {{20, 0, 0, -2}}},
        {-20, 10, "nullable char", 3, {{20, 0, 0, -3}, nb}},
        {-1, 2, "nullable boolean", 1, {{1, 0, 0, 0}, nb}},
    };
    for (const Case &c : cases) {
        ADC_TYPE_DESC type{c.type, 0, c.length};
        void *desc = nullptr;
        ASSERT_EQ(adc_decompose(cb(), &type, allocate, &desc), E_DB_OK) << c.name;
        ASSERT_EQ(desc, allocs.blocks.back());
        EXPECT_EQ(std::string(static_cast<const char *>(desc)), c.name);
        // The rest of the name field is zeros.
        const std::string field(static_cast<const char *>(desc), ADI_MAXNAME);
        // Compares the full width of the field. The allocator filled the block with 0xEE, so these
        // zeros must have been written.
        EXPECT_EQ(field, c.name + std::string(ADI_MAXNAME - c.name.size(), '\0')) << c.name;
        EXPECT_EQ(word(desc, ADC_DESC_FLAGS), c.flags) << c.name;
        EXPECT_EQ(elements(desc), c.elements) << c.name;
    }
}

TEST_F(Protocol, DescriptionSizesAreTheAllocatorsRequests)
{
    // The allocator is asked for exactly the description's size.
    struct Case {
        DB_DT_ID type;
        int32_t length;
        int32_t size;
    };
    // The sizes are 40 bytes plus 16 for each element slot: a date with 5 elements asks for 40 +
    // 80 = 120, and its null byte makes it 136. The key types 11 and 12 ask for one slot more than
    // they have elements, so 16 elements give 40 + 17 * 16 = 312.
    for (const Case &c : {Case{-30, 5, 72}, Case{3, 12, 120}, Case{-3, 13, 136}, Case{10, 5, 56},
                          Case{11, 16, 312}, Case{12, 8, 184}, Case{-11, 17, 328},
                          Case{-12, 9, 200}, Case{37, 10, 88}, Case{-37, 11, 104},
                          Case{32, 5, 56}, Case{-32, 6, 72}}) {
        ADC_TYPE_DESC type{c.type, 0, c.length};
        void *desc = nullptr;
        ASSERT_EQ(adc_decompose(cb(), &type, sized_allocate, &desc), E_DB_OK) << c.type;
        EXPECT_EQ(last_size, c.size) << c.type;
        std::free(desc);
    }
}

TEST_F(Protocol, RefusalsComeBeforeTheAllocator)
{
    struct Case {
        DB_DT_ID type;
        int32_t length;
        DB_STATUS status;
        int32_t code;
    };
    // Plain i4 and the nullable security label count as atomic and get no description. Type -30
    // with length 4 is malformed, because a nullable integer has 2, 3 or 5 bytes, and -31 with 6
    // fits neither a nullable f4 nor f8.
    const Case cases[] = {
        {30, 4, E_DB_ERROR, E_AD2043_ATOMIC_TYPE},
        {-60, 25, E_DB_ERROR, E_AD2043_ATOMIC_TYPE},
        {-30, 4, E_DB_SEVERE, E_AD9999_INTERNAL_ERROR},
        {-31, 6, E_DB_SEVERE, E_AD9999_INTERNAL_ERROR},
        {14, 2, E_DB_SEVERE, E_AD9999_INTERNAL_ERROR},
        {99, 2, E_DB_ERROR, E_AD2004_BAD_DTID},
    };
    for (const Case &c : cases) {
        ADC_TYPE_DESC type{c.type, 0, c.length};
        void *desc = nullptr;
        EXPECT_EQ(adc_decompose(cb(), &type, allocate, &desc), c.status) << c.type;
        EXPECT_EQ(code(), c.code) << c.type;
        EXPECT_EQ(desc, nullptr);
    }
    EXPECT_EQ(allocs.calls, 0);

    // The status of a failing allocator, 7 here, has to reach the message text.
    allocs.fail_with = 7;
    ADC_TYPE_DESC type{-30, 0, 5};
    void *desc = nullptr;
    EXPECT_EQ(adc_decompose(cb(), &type, allocate, &desc), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD2042_NO_MEMORY);
    EXPECT_NE(s.text().find('7'), std::string::npos) << s.text();
}

TEST_F(Protocol, TemplateTableOfAllDatatypes)
{
    void *table = nullptr;
    // With ADC_GCA_TEMPLATES the table comes back through the last pointer, and the type and
    // description pointers may be null.
    ASSERT_EQ(adc_gca_decompose(cb(), nullptr, ADC_GCA_TEMPLATES, allocate, nullptr, &table),
              E_DB_OK)
        << s.text();
    ASSERT_EQ(allocs.calls, 1);
    int16_t count = 0;
    std::memcpy(&count, table, 2);
    // The expected table: every datatype's templates in index order.
    std::vector<ADC_TYPE_TEMPLATE> expected;
    // The expectation is rebuilt through adc_tpls, skipping ids without an entry and datatypes for
    // which it reports an error.
    for (int id = 1; id <= 127; ++id) {
        ADC_TYPE_TEMPLATE t[3] = {};
        int32_t capacity = 3;
        if (block->adf_dt_ptrs[id] == nullptr ||
            adc_tpls(cb(), static_cast<DB_DT_ID>(id), t, &capacity) != E_DB_OK)
            continue;
        int n = 0;
        // adc_tpls gives no count, so templates are counted up to the first entry that is still
        // zero or belongs to another datatype.
        while (n < 3 && t[n].tpl_type != 0 && adf_base_id(t[n].tpl_type) == id)
            ++n;
        expected.insert(expected.end(), t, t + n);
    }
    ASSERT_EQ(count, static_cast<int16_t>(expected.size()));
    const auto *first = static_cast<const unsigned char *>(table) + ADC_TPLS_FIRST;
    // Entries lie 8 bytes apart: type at 0, precision at 2, length at 4. Copying field by field
    // keeps the check independent of the struct's layout.
    for (int i = 0; i < count; ++i) {
        ADC_TYPE_TEMPLATE t;
        std::memcpy(&t.tpl_type, first + 8 * i, 2);
        std::memcpy(&t.tpl_prec, first + 8 * i + 2, 2);
        std::memcpy(&t.tpl_length, first + 8 * i + 4, 4);
        EXPECT_TRUE(t == expected[static_cast<size_t>(i)]) << i;
    }
    // Fixed ends keep the comparison from resting on adc_tpls alone: a nullable boolean of 4 + 1
    // bytes first and a nullable short security label of 8 + 1 last.
    EXPECT_TRUE(expected.front() == (ADC_TYPE_TEMPLATE{-1, 0, 5}));
    EXPECT_TRUE(expected.back() == (ADC_TYPE_TEMPLATE{-61, 0, 9}));

    // Without the flag it describes one type.
    ADC_TYPE_DESC type{-30, 0, 5};
    void *description = nullptr;
    ASSERT_EQ(adc_gca_decompose(cb(), &type, 0, allocate, &description, nullptr), E_DB_OK);
    EXPECT_EQ(std::string(static_cast<const char *>(description)), "nullable i4");
}

}  // namespace
