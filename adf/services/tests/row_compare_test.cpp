// Rows and keys compared attribute by attribute, by sort keys, and the
// change between two versions of a row.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "adf.h"
#include "adf_errors.h"
#include "adf_routines.h"
#include "adf_rows.h"
#include "tests/security_object_service.h"
#include "tests/started_facility.h"

namespace {

// A row layout: attributes 1 to n placed one after another; rows are byte
// vectors of exactly the layout's width.
struct Layout {
    // The unread entry at index 0 makes a vector index equal to its attribute number, so the first
    // add returns 1. The routines under test get atts.data() and count from 1 as well.
    std::vector<ADT_ATTRIBUTE> atts = std::vector<ADT_ATTRIBUTE>(1);   // number 0 unread
    // Bytes used so far, which is also the offset the next attribute gets and the size of the
    // vector row() returns.
    int16_t width = 0;

    // Places the attribute at the current width and returns its number. Adding a 5-byte nullable
    // integer and then an 8-byte varchar gives offsets 0 and 5 and a width of 13. The length must
    // include the null byte of a nullable type and the 2-byte count of a varying one.
    int add(DB_DT_ID type, int16_t length, int16_t key_seq = 0, int16_t prec = 0)
    {
        ADT_ATTRIBUTE a{};
        // The fill has to come before the assignments below, since it overwrites the whole struct.
        // A routine that read a field left unset here would see 0x5A5A rather than a harmless
        // zero.
        std::memset(&a, 0x5A, sizeof a);   // the owner's fields, not read
        a.att_offset = width;
        // Keys start out laid out like rows. A test that stores keys elsewhere changes this field
        // after the call.
        a.att_key_offset = width;
        a.att_type = type;
        a.att_length = length;
        a.att_prec = prec;
        a.att_key_seq = key_seq;
        a.att_skip = 0;
        atts.push_back(a);
        width = static_cast<int16_t>(width + length);
        return static_cast<int>(atts.size()) - 1;
    }
    // Leaves out the unread entry 0, so the result is the highest valid attribute number.
    int32_t count() const { return static_cast<int32_t>(atts.size()) - 1; }
    // All zero bytes, so nullable attributes start as not null, counts as 0 and labels as the
    // bottom label.
    std::vector<unsigned char> row() const { return std::vector<unsigned char>(width, 0); }
    // The pointers lead into atts, so later edits to an attribute show through them, but another
    // add may reallocate the vector and leave them dangling. Call it once the layout is complete.
    // Every attribute is included, whatever its att_key_seq.
    std::vector<ADT_ATTRIBUTE *> keys()
    {
        std::vector<ADT_ATTRIBUTE *> k;
        for (size_t i = 1; i < atts.size(); ++i)
            k.push_back(&atts[i]);
        return k;
    }
};

// Stores a 4-byte integer. For a nullable type, whose number is negative, it also clears the null
// byte at offset 4 of the attribute, so the length must be 5 there.
void put_int(std::vector<unsigned char> &row, const ADT_ATTRIBUTE &a, int32_t v)
{
    std::memcpy(row.data() + a.att_offset, &v, 4);
    if (a.att_type < 0)
        row[a.att_offset + 4] = 0;
}

// Sets the attribute's last byte, which is the null indicator in nullable types only; in any other
// type it would overwrite data. The value bytes stay as they were.
void put_null(std::vector<unsigned char> &row, const ADT_ATTRIBUTE &a)
{
    row[a.att_offset + a.att_length - 1] = 1;
}

// The count is passed apart from the text so that a test can store one that disagrees with it.
// Nothing checks the room: text.size() + 2 must not exceed the attribute's length. Bytes after the
// text are left alone.
void put_varying(std::vector<unsigned char> &row, const ADT_ATTRIBUTE &a, std::string_view text,
                 uint16_t count)
{
    std::memcpy(row.data() + a.att_offset, &count, 2);
    std::memcpy(row.data() + a.att_offset + 2, text.data(), text.size());
}

void put_varying(std::vector<unsigned char> &row, const ADT_ATTRIBUTE &a, std::string_view text)
{
    put_varying(row, a, text, static_cast<uint16_t>(text.size()));
}

// Takes a plain offset rather than an attribute because a label sits at att_offset in a row but at
// att_key_offset in a key.
void put_label(std::vector<unsigned char> &record, int16_t offset, const Label &label)
{
    std::memcpy(record.data() + offset, label.data(), label.size());
}

// Shared by the counting routine and the test that installs it; that test must set it to zero
// before the calls it measures.
int g_label_slot_calls = 0;

// Stands in for the label datatype's comparison slot. It passes the work on to adu_1seclbl_cmp, so
// results match a direct call to that routine and only the count is added.
DB_STATUS counting_label_compare(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b, int32_t *result)
{
    ++g_label_slot_calls;
    return adu_1seclbl_cmp(cb, a, b, result);
}

// The bits and change codes adt_compute_change writes.
struct Change {
    // One bit per attribute number, set when the stored bytes differ: attribute 2 sets 1 << 2, and
    // bit 0 has no attribute.
    uint32_t bytes = 0;
    // Same numbering as bytes, but for attributes whose values differ, so a mere change of
    // representation leaves its bit clear.
    uint32_t values = 0;
    // Codes for key attributes: 0 for no change, 1 for a change of representation, 2 for a change
    // of value, combined as bits.
    int32_t key = 0;
    int32_t other = 0;
};

class RowCompare : public StartedFacility {
protected:
    // adt_compute_change over attributes 1 to count, into a cleared change.
    DB_STATUS compute_change(Layout &l, int32_t count, std::vector<unsigned char> &a,
                             std::vector<unsigned char> &b, Change &c)
    {
        // Clears what an earlier call left, so one Change can serve several calls in a test.
        c = {};
        return adt_compute_change(cb(), count, l.atts.data(), a.data(), b.data(), &c.bytes,
                                  &c.values, &c.key, &c.other);
    }
    int32_t tupcmp(Layout &l, std::vector<unsigned char> &a, std::vector<unsigned char> &b)
    {
        // 99 is no comparison result, so a call that never writes its result shows up. The check
        // below is an EXPECT because ASSERT cannot be used in a function that returns a value.
        int32_t r = 99;
        EXPECT_EQ(adt_tupcmp(cb(), l.count(), l.atts.data(), a.data(), b.data(), &r), E_DB_OK)
            << s.text();
        return r;
    }
};

TEST_F(RowCompare, FirstDifferingAttributeDecides)
{
    Layout l;
    // Four bytes of integer plus the null byte.
    const int n = l.add(-DB_INT_TYPE, 5);
    const int v = l.add(DB_VCH_TYPE, 8);
    auto a = l.row(), b = l.row();
    put_int(a, l.atts[n], 3);
    put_int(b, l.atts[n], 3);
    put_varying(a, l.atts[v], "ab");
    put_varying(b, l.atts[v], "ab");
    EXPECT_EQ(tupcmp(l, a, b), 0);

    put_varying(b, l.atts[v], "ac");
    EXPECT_EQ(tupcmp(l, a, b), -1);
    EXPECT_EQ(tupcmp(l, b, a), 1);

    // NULL sorts after every value and decides before the varchar.
    put_null(a, l.atts[n]);
    // The integer bytes under the null are still 3, equal to b's, and the varchar alone would give
    // -1. A result of 1 therefore comes from the null indicator.
    EXPECT_EQ(tupcmp(l, a, b), 1);
    EXPECT_EQ(tupcmp(l, b, a), -1);
    put_null(b, l.atts[n]);
    EXPECT_EQ(tupcmp(l, a, b), -1);   // two NULLs are equal: the varchar decides
}

TEST_F(RowCompare, StringsByType)
{
    struct Case {
        DB_DT_ID type;
        std::string_view a;
        std::string_view b;
        int32_t expected;
    };
    // Varchar compares as if the shorter value were padded with blanks: "ab" against "ab\x01" sets
    // 0x20 against 0x01 and is greater. Text has no padding, so a value that is a prefix of the
    // other sorts first.
    const Case cases[] = {
        {DB_VCH_TYPE, "ab", "ab  ", 0},
        {DB_VCH_TYPE, "ab", "ab\x01", 1},
        {DB_TXT_TYPE, "ab", "ab ", -1},
        {DB_TXT_TYPE, "b", "ab", 1},
        {DB_CHA_TYPE, "ab", "ab", 0},
        {DB_CHA_TYPE, "a\xE0", "a\x20", 1},   // unsigned bytes
        {DB_CHR_TYPE, "a b", "ab ", 0},       // blanks are not significant in c
    };
    for (const Case &c : cases) {
        Layout l;
        const bool counted = c.type != DB_CHA_TYPE && c.type != DB_CHR_TYPE;
        // Varying types get a 2-byte count and room for 6 characters; the fixed ones get exactly 3
        // characters.
        const int x = l.add(c.type, counted ? 8 : 3);
        auto a = l.row(), b = l.row();
        if (counted) {
            put_varying(a, l.atts[x], c.a);
            put_varying(b, l.atts[x], c.b);
        } else {
            std::memcpy(a.data(), c.a.data(), c.a.size());
            std::memcpy(b.data(), c.b.data(), c.b.size());
            // Rows start as zero bytes, so a 2-character value needs its third byte blanked to be
            // a properly padded string.
            if (c.a.size() < 3)
                a[2] = ' ';
            if (c.b.size() < 3)
                b[2] = ' ';
        }
        EXPECT_EQ(tupcmp(l, a, b), c.expected) << c.type << " " << c.a << "|" << c.b;
    }
}

TEST_F(RowCompare, CountBeyondTheBufferComparesTheBufferOnly)
{
    Layout l;
    const int v = l.add(DB_VCH_TYPE, 5);   // room for 3 characters
    auto a = l.row(), b = l.row();
    put_varying(a, l.atts[v], "abc", 3);
    // The length of 5 less the 2-byte count leaves 3 characters. Trusting the count of 60000 would
    // read far past the end of the row vector, so the comparison has to stop at the attribute's
    // length.
    put_varying(b, l.atts[v], "abc", 60000);
    EXPECT_EQ(tupcmp(l, a, b), 0);
}

TEST_F(RowCompare, NumbersAndTheGeneralComparison)
{
    Layout l;
    const int f4 = l.add(DB_FLT_TYPE, 4);
    const int m = l.add(DB_MNY_TYPE, 8);
    // Precision 3 takes three digits and a sign, four half bytes in all, hence a length of 2.
    const int d = l.add(DB_DEC_TYPE, 2, 0, DB_PREC_WORD(3, 0));
    const int dt = l.add(DB_DTE_TYPE, 12);
    auto a = l.row(), b = l.row();
    const float fa = -1.5f, fb = 2.0f;
    std::memcpy(a.data() + l.atts[f4].att_offset, &fa, 4);
    std::memcpy(b.data() + l.atts[f4].att_offset, &fb, 4);
    EXPECT_EQ(tupcmp(l, a, b), -1);
    // Makes the attribute equal again so that the next one decides. The money and decimal steps
    // end the same way.
    std::memcpy(b.data() + l.atts[f4].att_offset, &fa, 4);

    const double ma = 100, mb = 50;
    std::memcpy(a.data() + l.atts[m].att_offset, &ma, 8);
    std::memcpy(b.data() + l.atts[m].att_offset, &mb, 8);
    EXPECT_EQ(tupcmp(l, a, b), 1);
    std::memcpy(b.data() + l.atts[m].att_offset, &ma, 8);

    // decimal 12 against -5
    a[l.atts[d].att_offset] = 0x01;
    // 0x01 0x2C reads as digits 0, 1, 2 and sign C, plus 12; 0x00 0x5D reads as digits 0, 0, 5 and
    // sign D, minus 5.
    a[l.atts[d].att_offset + 1] = 0x2C;
    b[l.atts[d].att_offset] = 0x00;
    b[l.atts[d].att_offset + 1] = 0x5D;
    EXPECT_EQ(tupcmp(l, a, b), 1);
    b[l.atts[d].att_offset] = 0x01;
    b[l.atts[d].att_offset + 1] = 0x2C;

    // A date goes through the general comparison: an empty date against an
    // absolute one.
    b[l.atts[dt].att_offset] = AD_DN_ABSOLUTE;
    const int16_t year = 2000, month = 1;
    const uint16_t day = 1;
    std::memcpy(b.data() + l.atts[dt].att_offset + 2, &year, 2);
    std::memcpy(b.data() + l.atts[dt].att_offset + 4, &month, 2);
    std::memcpy(b.data() + l.atts[dt].att_offset + 6, &day, 2);
    const int32_t general = tupcmp(l, a, b);
    // The same bytes described as single values, so that adc_compare can be called directly and
    // serve as the reference.
    DB_DATA_VALUE va{a.data() + l.atts[dt].att_offset, 12, DB_DTE_TYPE, 0};
    DB_DATA_VALUE vb{b.data() + l.atts[dt].att_offset, 12, DB_DTE_TYPE, 0};
    int32_t direct = 0;
    ASSERT_EQ(adc_compare(cb(), &va, &vb, &direct), E_DB_OK);
    // Only the sign of the direct result is used, as the row comparison is expected to give -1, 0
    // or 1.
    EXPECT_EQ(general, direct < 0 ? -1 : direct > 0 ? 1 : 0);
    // Without this the test would also pass if both routines called the two dates equal.
    EXPECT_NE(general, 0);
}

TEST_F(RowCompare, KeysAtTheirOffsets)
{
    Layout l;
    const int i = l.add(DB_INT_TYPE, 4, 1);
    l.atts[i].att_key_offset = 2;   // keys keep the integer 2 bytes in
    auto keys = l.keys();
    // A key here is 6 bytes, 2 unused and then the integer, while the row is 4 bytes. Swapping the
    // two offsets would read past the row's end or take the wrong bytes of the key.
    std::vector<unsigned char> row = l.row(), key1(6, 0), key2(6, 0);
    put_int(row, l.atts[i], 7);
    const int32_t seven = 7, eight = 8;
    std::memcpy(key1.data() + 2, &seven, 4);
    std::memcpy(key2.data() + 2, &eight, 4);
    int32_t r = 99;
    ASSERT_EQ(adt_keytupcmp(cb(), 1, key1.data(), keys.data(), row.data(), &r), E_DB_OK);
    EXPECT_EQ(r, 0);
    ASSERT_EQ(adt_keytupcmp(cb(), 1, key2.data(), keys.data(), row.data(), &r), E_DB_OK);
    // The key is the first operand: 8 in the key against 7 in the row gives 1.
    EXPECT_EQ(r, 1);
    // Both operands are keys, so the key offset applies to each; the next call compares two rows
    // and uses the row offset for each.
    ASSERT_EQ(adt_kkcmp(cb(), 1, keys.data(), key1.data(), key2.data(), &r), E_DB_OK);
    EXPECT_EQ(r, -1);
    auto row2 = l.row();
    put_int(row2, l.atts[i], 6);
    ASSERT_EQ(adt_ktktcmp(cb(), 1, keys.data(), row.data(), row2.data(), &r), E_DB_OK);
    EXPECT_EQ(r, 1);
}

TEST_F(RowCompare, GeneralComparisonFailureIsReturnedAndResultUnwritten)
{
    Layout l;
    l.add(DB_DIF_TYPE, 4);   // no comparison routine
    auto a = l.row(), b = l.row();
    b[0] = 1;
    int32_t r = 99;
    EXPECT_EQ(adt_tupcmp(cb(), l.count(), l.atts.data(), a.data(), b.data(), &r), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD2050_NO_ROUTINE);
    // On failure the caller's variable keeps its old content, so the status has to be checked
    // before the result is used.
    EXPECT_EQ(r, 99);
}

TEST_F(RowCompare, SortKeysNumberTheDifferingKey)
{
    // Three integers; the rows differ first in the second.
    std::vector<ADT_SORT_KEY> keys(3);
    for (int k = 0; k < 3; ++k)
        keys[k] = {static_cast<int16_t>(4 * k), DB_INT_TYPE, 4, 0, 0, {}};
    std::vector<unsigned char> a(12, 0), b(12, 0);
    a[4] = 2;
    b[4] = 1;
    // The third key is set to disagree with the second. A comparison that ran on past the first
    // difference would answer -3 instead of 2.
    a[8] = 0;
    b[8] = 9;
    // The size of the result is the position of the deciding key counted from 1, and its sign is
    // the order. The last argument is a code of the caller's own for keys that cannot be compared.
    EXPECT_EQ(adt_sortcmp(cb(), keys.data(), 3, a.data(), b.data(), 77), 2);
    EXPECT_EQ(adt_sortcmp(cb(), keys.data(), 3, b.data(), a.data(), 77), -2);
    // Direction 1 reverses this key, so the same pair changes from 2 to -2.
    keys[1].key_direction = 1;
    EXPECT_EQ(adt_sortcmp(cb(), keys.data(), 3, a.data(), b.data(), 77), -2);
    EXPECT_EQ(adt_sortcmp(cb(), keys.data(), 3, a.data(), a.data(), 77), 0);

    // A differing key of type 2 gives the caller's code.
    keys[1].key_type = DB_DIF_TYPE;
    // The key is still descending here, yet 77 comes back with its sign unchanged.
    EXPECT_EQ(adt_sortcmp(cb(), keys.data(), 3, a.data(), b.data(), 77), 77);

    // NULL ordering follows the direction.
    std::vector<ADT_SORT_KEY> nullable = {{0, -DB_INT_TYPE, 5, 0, 0, {}}};
    std::vector<unsigned char> n(5, 0), v(5, 0);
    // Byte 4 follows the four integer bytes and is the null indicator.
    n[4] = 1;
    EXPECT_EQ(adt_sortcmp(cb(), nullable.data(), 1, n.data(), v.data(), 77), 1);
    nullable[0].key_direction = 1;
    EXPECT_EQ(adt_sortcmp(cb(), nullable.data(), 1, n.data(), v.data(), 77), -1);
}

TEST_F(RowCompare, ChangeCodesAreABitSet)
{
    Layout l;
    l.add(DB_INT_TYPE, 4, 1);
    const int name = l.add(DB_VCH_TYPE, 6);
    const int qty = l.add(-DB_INT_TYPE, 5);
    // Left all zero in both rows, so it appears in neither bit set. A long varchar counts as
    // changed only once its bytes differ, as in the last part of this test.
    l.add(DB_LVCH_TYPE, 32);
    const int skipped = l.add(DB_INT_TYPE, 4);
    l.atts[skipped].att_skip = 1;
    auto old_row = l.row(), new_row = l.row();
    put_varying(old_row, l.atts[name], "ab");
    put_varying(new_row, l.atts[name], "ab ");
    put_null(old_row, l.atts[qty]);
    put_int(new_row, l.atts[qty], 4);
    // The values do differ here; att_skip is what keeps the attribute out of the results.
    new_row[l.atts[skipped].att_offset] = 9;

    Change c;
    ASSERT_EQ(compute_change(l, l.count(), old_row, new_row, c), E_DB_OK);
    // The attributes are numbers 2 and 3, so the bits are 4 and 8, 12 together. Only the second is
    // a change of value, because the added blank is not significant in a varchar.
    EXPECT_EQ(c.bytes, (1u << name) | (1u << qty));
    EXPECT_EQ(c.values, 1u << qty);
    EXPECT_EQ(c.key, 0);
    // Code 1 from the varchar and code 2 from the integer that was null, joined by OR.
    EXPECT_EQ(c.other, 3);   // a representation change and a value change, in either order

    // Representation only: "ab" to "ab ".
    Layout only;
    const int v = only.add(DB_VCH_TYPE, 6);
    auto a = only.row(), b = only.row();
    put_varying(a, only.atts[v], "ab");
    put_varying(b, only.atts[v], "ab ");
    ASSERT_EQ(compute_change(only, 1, a, b, c), E_DB_OK);
    EXPECT_EQ(c.bytes, 1u << v);
    EXPECT_EQ(c.values, 0u);
    EXPECT_EQ(c.other, 1);

    // A long varchar always counts as changed; a key attribute changes the
    // key code.
    Layout longs;
    const int k = longs.add(DB_INT_TYPE, 4, 1);
    const int lv = longs.add(DB_LVCH_TYPE, 32);
    a = longs.row();
    b = longs.row();
    put_int(b, longs.atts[k], 1);
    // A single differing byte inside the 32-byte stored form is enough to report a changed value.
    b[longs.atts[lv].att_offset + 20] = 1;
    ASSERT_EQ(compute_change(longs, 2, a, b, c), E_DB_OK);
    EXPECT_EQ(c.values, (1u << k) | (1u << lv));
    EXPECT_EQ(c.key, 2);
    EXPECT_EQ(c.other, 2);
}

// Labels whose bytes the label model refuses.
Label refused_label()
{
    Label l = make_label(3, {1});
    l[20] = 1;
    return l;
}

TEST_F(RowCompare, LabelKeysInTheLabelOrder)
{
    // Disjoint labels still order (level, then compartments); the top and
    // bottom labels order without the label layer.
    struct Case {
        Label a;
        Label b;
        int32_t expected;
    };
    const Label bottom{};
    // The level outranks the compartments: level 4 with none is above level 3 with two. In the
    // last case the top label decides the order before the refused label would be checked, so no
    // error comes back.
    const Case cases[] = {
        {make_label(3, {1}), make_label(3, {5}), -1},
        {make_label(4), make_label(3, {1, 5}), 1},
        {make_label(3, {1, 5}), make_label(3, {1}), 1},
        {top_label(), make_label(254, {0, 127}), 1},
        {make_label(1), bottom, 1},
        {bottom, top_label(), -1},
        {top_label(), refused_label(), 1},
    };
    Layout l;
    const int i = l.add(DB_INT_TYPE, 4, 1);
    // The label starts at byte 4 of the row and at byte 8 of a key. Keys are therefore 8 + 24 = 32
    // bytes, against a row of 28.
    const int lb = l.add(DB_SEC_TYPE, 24, 2);
    l.atts[lb].att_key_offset = 8;   // keys hold the label 4 bytes further in
    auto keys = l.keys();
    for (const Case &c : cases) {
        std::vector<unsigned char> key1(32, 0), key2(32, 0), row = l.row();
        put_label(key1, 8, c.a);
        put_label(key2, 8, c.b);
        // The row holds the second label of the case, so the key-to-row call below must give the
        // same answer as the key-to-key call.
        put_label(row, l.atts[lb].att_offset, c.b);
        put_int(row, l.atts[i], 0);
        int32_t r = 99;
        ASSERT_EQ(adt_kkcmp(cb(), 2, keys.data(), key1.data(), key2.data(), &r), E_DB_OK);
        EXPECT_EQ(r, c.expected) << static_cast<int>(c.a[0]) << " " << static_cast<int>(c.b[0]);
        // Reset so that the result of the first call cannot pass for that of the second.
        r = 99;
        ASSERT_EQ(adt_keytupcmp(cb(), 2, key1.data(), keys.data(), row.data(), &r), E_DB_OK);
        EXPECT_EQ(r, c.expected) << static_cast<int>(c.a[0]) << " " << static_cast<int>(c.b[0]);
    }

    // Two ordinary labels, one refused: the label error, the result unwritten.
    std::vector<unsigned char> key1(32, 0), key2(32, 0);
    // Neither label is top or bottom, so the order has to come from the label comparison, which
    // refuses the second one.
    put_label(key1, 8, make_label(3));
    put_label(key2, 8, refused_label());
    int32_t r = 99;
    EXPECT_EQ(adt_kkcmp(cb(), 2, keys.data(), key1.data(), key2.data(), &r), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD1095_BAD_SECLABEL);
    EXPECT_EQ(r, 99);
}

TEST_F(RowCompare, LabelSortKeys)
{
    // An equal integer, then the label.
    std::vector<ADT_SORT_KEY> keys = {{0, DB_INT_TYPE, 4, 0, 0, {}},
                                      {4, DB_SEC_TYPE, 24, 0, 0, {}}};
    std::vector<unsigned char> a(28, 0), b(28, 0);
    put_label(a, 4, make_label(3, {1}));
    put_label(b, 4, make_label(3, {5}));
    // The integers are equal, so the label decides as key 2; the sign shows a sorting before b.
    EXPECT_EQ(adt_sortcmp(cb(), keys.data(), 2, a.data(), b.data(), 77), -2);
    put_label(a, 4, top_label());
    EXPECT_EQ(adt_sortcmp(cb(), keys.data(), 2, a.data(), b.data(), 77), 2);
    keys[1].key_direction = 1;
    EXPECT_EQ(adt_sortcmp(cb(), keys.data(), 2, a.data(), b.data(), 77), -2);
    put_label(a, 4, refused_label());
    // A refused label gives the error status itself in place of a key number, and not the caller's
    // 77.
    EXPECT_EQ(adt_sortcmp(cb(), keys.data(), 2, a.data(), b.data(), 77), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD1095_BAD_SECLABEL);
}

TEST_F(RowCompare, ChangedLabels)
{
    Layout l;
    const int key = l.add(DB_SEC_TYPE, 24, 1);
    // 24 bytes of label and the null byte. Both rows leave that byte zero, so this is a change
    // between two values and not from null.
    const int other = l.add(-DB_SEC_TYPE, 25);
    auto old_row = l.row(), new_row = l.row();
    // Disjoint labels are different values; the bottom label replaced by the
    // lowest ordinary one is a value change too.
    put_label(old_row, l.atts[key].att_offset, make_label(3, {1}));
    put_label(new_row, l.atts[key].att_offset, make_label(3, {5}));
    put_label(new_row, l.atts[other].att_offset, make_label(1));
    Change c;
    ASSERT_EQ(compute_change(l, l.count(), old_row, new_row, c), E_DB_OK);
    EXPECT_EQ(c.bytes, (1u << key) | (1u << other));
    EXPECT_EQ(c.values, (1u << key) | (1u << other));
    EXPECT_EQ(c.key, 2);
    // The old label here is the row's initial zero bytes, the bottom label.
    EXPECT_EQ(c.other, 2);

    put_label(new_row, l.atts[key].att_offset, refused_label());
    // Attribute 1 now holds a refused label in the new row, and the whole call fails instead of
    // reporting a change.
    EXPECT_EQ(compute_change(l, l.count(), old_row, new_row, c), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD1095_BAD_SECLABEL);
}

TEST_F(RowCompare, OnlyKeySortAndChangeRoutinesOrderLabelsDirectly)
{
    // Replaces the comparison slot in the datatype's entry, so that any routine which reaches
    // labels through the slot is counted.
    entry(DB_SEC_TYPE).adi_dt_func[ADI_SLOT_COMPARE].compare = counting_label_compare;
    Layout l;
    const int lb = l.add(DB_SEC_TYPE, 24, 1);
    auto keys = l.keys();
    auto a = l.row(), b = l.row();
    put_label(a, l.atts[lb].att_offset, make_label(3, {1}));
    put_label(b, l.atts[lb].att_offset, make_label(3, {5}));
    ADT_SORT_KEY sort_key{0, DB_SEC_TYPE, 24, 0, 0, {}};
    Change c;
    int32_t r = 0;

    g_label_slot_calls = 0;
    // The layout keeps the same offset for rows and keys, so a and b can be passed as either.
    ASSERT_EQ(adt_kkcmp(cb(), 1, keys.data(), a.data(), b.data(), &r), E_DB_OK);
    ASSERT_EQ(adt_keytupcmp(cb(), 1, a.data(), keys.data(), b.data(), &r), E_DB_OK);
    EXPECT_EQ(adt_sortcmp(cb(), &sort_key, 1, a.data(), b.data(), 77), -1);
    ASSERT_EQ(compute_change(l, 1, a, b, c), E_DB_OK);
    EXPECT_EQ(g_label_slot_calls, 0);

    r = 99;
    ASSERT_EQ(adt_tupcmp(cb(), 1, l.atts.data(), a.data(), b.data(), &r), E_DB_OK);
    EXPECT_EQ(r, -1);
    ASSERT_EQ(adt_ktktcmp(cb(), 1, keys.data(), a.data(), b.data(), &r), E_DB_OK);
    // One call each from adt_tupcmp and adt_ktktcmp, which compare labels through the datatype's
    // slot.
    EXPECT_EQ(g_label_slot_calls, 2);
}

// A collation whose weights are the bytes themselves orders as the bytes do.
TEST_F(RowCompare, IdentityCollationEqualsTheByteOrder)
{
    ADU_COLL_TABLE table{};
    for (int i = 0; i < 256; ++i)
        table.ct_weight[i] = static_cast<int16_t>(i);
    table.ct_count = 0;
    table.ct_magic = ADU_COLL_MAGIC;
    const std::string_view texts[] = {"", "a", "ab", "ab ", "b", "a\x7F", "A"};
    for (DB_DT_ID type : {DB_VCH_TYPE, DB_TXT_TYPE, DB_CHA_TYPE, DB_CHR_TYPE}) {
        for (std::string_view x : texts)
            for (std::string_view y : texts) {
                Layout l;
                const bool counted = type == DB_VCH_TYPE || type == DB_TXT_TYPE;
                // Room for 4 characters in both forms; the longest text has 3, so the fixed types
                // get at least one padding blank.
                const int i = l.add(type, counted ? 6 : 4);
                auto a = l.row(), b = l.row();
                if (counted) {
                    put_varying(a, l.atts[i], x);
                    put_varying(b, l.atts[i], y);
                } else {
                    std::memset(a.data(), ' ', 4);
                    std::memset(b.data(), ' ', 4);
                    std::memcpy(a.data(), x.data(), x.size());
                    std::memcpy(b.data(), y.data(), y.size());
                }
                // The byte order is taken first, with no collation set, as the reference for the
                // same pair of rows under the table.
                cb()->adf_collation = nullptr;
                const int32_t bytes = tupcmp(l, a, b);
                cb()->adf_collation = &table;
                EXPECT_EQ(tupcmp(l, a, b), bytes) << type << " [" << x << "] [" << y << "]";
                // The table is local to this test, so the control block must not keep pointing to
                // it once the test returns.
                cb()->adf_collation = nullptr;
            }
    }
}

}  // namespace
