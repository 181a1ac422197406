// The converters of the text unload file, one table of values and their
// literals, and the symbols that collections and tuples are written in.
#include "unload_fixture.h"

#include "unload.h"

#include <cstring>
#include <functional>

namespace {

// The value is taken by copy, so a converter gets the address of a private one. The status check
// does not stop the test: the text is returned even after a failure and then compared as well.
std::string text_of(ULD_CONVERTER converter, uld_value value)
{
    ULD_BUFFER buffer;
    EXPECT_EQ(converter(&value, &buffer), 0);
    return buffer.text;
}

uld_value word(int32_t type, int32_t word)
{
    uld_value value{};
    value.type = type;
    value.value.word = word;
    return value;
}

uld_value pointing(int32_t type, const void *pointer)
{
    // The braces zero the whole value, so flags and next are 0 and null unless a test sets them.
    uld_value value{};
    value.type = type;
    // Only the address is stored, so the record must outlive the value. The cast is needed because
    // the member is not const; the records themselves are.
    value.value.pointer = const_cast<void *>(pointer);
    return value;
}

// Neither a type nor a pointer is set, so a converter given such a value has to act on the flags
// before it looks at the contents.
uld_value flagged(uint32_t flags)
{
    uld_value value{};
    value.flags = flags;
    return value;
}

struct ConverterCase {
    const char *name;
    ULD_CONVERTER converter;
    // A function rather than a finished value: it runs when the test asks for it, not while the
    // table is being set up.
    std::function<uld_value()> value;
    const char *text;
};

// Records the literals point to; they live for the whole test.
const double one_double = 1.0;
const char quoted[] = "\"\\\t";
// The year is a two-byte little-endian number, 0xE8 0x07 being 0x07E8 = 2024, followed by month
// and day. The second byte is 1 for AD and 0 for BC, as the next record shows with 0x012C = 300.
const uint8_t date_bytes[8] = {0, 1, 0xE8, 0x07, 3, 7, 0, 0};                         // 2024-3-7 AD
const uint8_t bc_date[8] = {0, 0, 0x2C, 0x01, 12, 31, 0, 0};                           // 300-12-31 BC
// Hour, minute and second are bytes 4, 6 and 7. The last four bytes are millionths of a second:
// 0x0007A120 = 500000 is written as .5.
const uint8_t time_bytes[16] = {0, 0, 0, 0, 14, 0, 5, 9, 0, 0, 0, 0, 0x20, 0xA1, 0x07, 0};   // 14:05:09.5
// 0x05DC = 1500 millionths make .001500, written .0015: leading zeros must stay and trailing ones
// go. The 120 of the next record becomes .00012 in the same way.
const uint8_t time_1500[16] = {0, 0, 0, 0, 1, 0, 2, 3, 0, 0, 0, 0, 0xDC, 0x05, 0, 0};
const uint8_t time_120[16] = {0, 0, 0, 0, 1, 0, 2, 3, 0, 0, 0, 0, 120, 0, 0, 0};
// The date sits four bytes further on than the time's hour would suggest: year at byte 6, month
// and day at 8 and 9, then hour, minute and second at 12, 14 and 15. The last eight bytes are 0,
// so no fraction is written.
const uint8_t stamp_bytes[24] = {0, 0, 0, 0, 0, 1, 0xE8, 0x07, 3, 7, 0, 0, 14, 0, 5, 9};
const uint8_t packed[3] = {0x12, 0x34, 0x5C};
// Three bytes hold five digits, two of them after the point: 0x12 0x34 0x5C gives 1 2 3 4 5 with
// the plus sign C, hence 123.45.
const ULD_DECIMAL decimal{{0, 3, 5, 2}, packed};
const uint8_t raw[3] = {0x01, 0x9E, 0x42};
const ULD_BYTES bytes{3, raw};
const ULD_OID own{ULD_OID_INSTANCE, "", "", 1234, ""};
const ULD_OID other_class{ULD_OID_INSTANCE, "", "Class", 1234, ""};
const ULD_OID other_family{ULD_OID_INSTANCE, "fam", "Class", 1234, ""};
// For a class object the last name, Person, is written where an instance would have its number.
const ULD_OID class_object{ULD_OID_CLASS, "fam", "class", 0, "Person"};

float float_one()
{
    return 1.0f;
}

int32_t float_bits()
{
    const float value = float_one();
    int32_t bits;
    // The bits are copied, not converted; an assignment would store the integer 1. For 1.0f they
    // are 0x3F800000, which the converter writes byte by byte from the lowest as 0000803f.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Some words carry more than is written. For a short only the low 16 bits count, so 0x1FFFF is -1.
// For a boolean 0x101 is TRUE but 2 is FALSE, so being nonzero is not enough. The decimal type
// writes 10 from bit 16 and 2 from bit 24 and leaves out the 6 at bit 8. A count is unsigned, so
// -1 is 4294967295, and it is written even with the NIL flag set. In the trigger flags 1 << 23
// gives INSTANCE in one case, but next to 1 alone only NEW is written.
const ConverterCase converter_cases[] = {
    {"escaped", uld_StrToStr, [] { return pointing(ULD_TYPE_STRING, quoted); }, "\"\\\"\\\\\\t\""},
    {"nil_string", uld_StrToStr, [] { return flagged(ULD_VAL_NIL); }, "NIL"},
    {"double", uld_RealToStr, [] { return pointing(ULD_TYPE_REAL, &one_double); }, "X\"000000000000f03f\""},
    {"float", uld_FloatToStr, [] { return word(ULD_TYPE_FLOAT, float_bits()); }, "X\"0000803f\""},
    {"integer", uld_IntToStr, [] { return word(ULD_TYPE_INTEGER, -42); }, "-42"},
    {"short", uld_ShortToStr, [] { return word(ULD_TYPE_SHORT, 0x1FFFF); }, "-1"},
    {"true", uld_BooleanToStr, [] { return word(ULD_TYPE_BOOLEAN, 0x101); }, "TRUE"},
    {"false", uld_BooleanToStr, [] { return word(ULD_TYPE_BOOLEAN, 2); }, "FALSE"},
    {"bytes", uld_ByteseqToStr, [] { return pointing(ULD_TYPE_BYTES, &bytes); }, "X\"019e42\""},
    {"date", uld_DateToStr, [] { return pointing(ULD_TYPE_DATE, date_bytes); }, "date\"2024-3-7-AD\""},
    {"bc_date", uld_DateToStr, [] { return pointing(ULD_TYPE_DATE, bc_date); }, "date\"300-12-31-BC\""},
    {"time", uld_TimeToStr, [] { return pointing(ULD_TYPE_TIME, time_bytes); }, "time\"14:05:09.5\""},
    {"time_1500", uld_TimeToStr, [] { return pointing(ULD_TYPE_TIME, time_1500); }, "time\"1:02:03.0015\""},
    {"time_120", uld_TimeToStr, [] { return pointing(ULD_TYPE_TIME, time_120); }, "time\"1:02:03.00012\""},
    {"stamp", uld_TimeStampToStr, [] { return pointing(ULD_TYPE_TIMESTAMP, stamp_bytes); },
     "timeStamp\"2024-3-7-AD:14:05:09\""},
    {"zero_oid", uld_OidToStr, [] { return flagged(ULD_VAL_ZEROOID); }, "ZEROOID"},
    {"void_oid", uld_OidToStr, [] { return flagged(ULD_VAL_VOIDOID); }, "VOIDOID"},
    {"own_oid", uld_OidToStr, [] { return pointing(ULD_TYPE_OID, &own); }, "<1234>"},
    {"class_oid", uld_OidToStr, [] { return pointing(ULD_TYPE_OID, &other_class); }, "<Class::1234>"},
    {"family_oid", uld_OidToStr, [] { return pointing(ULD_TYPE_OID, &other_family); }, "<fam::Class::1234>"},
    {"class_object", uld_OidToStr, [] { return pointing(ULD_TYPE_OID, &class_object); }, "<fam::class::Person>"},
    {"decimal_type", uld_CnvDectypeToStr, [] { return word(0, (10 << 16) | (2 << 24) | (6 << 8)); }, "{10,2}"},
    {"decimal", uld_DecimalToStr, [] { return pointing(ULD_TYPE_DECIMAL, &decimal); }, "123.45"},
    {"count", uld_UIntToStr, [] { return word(0, -1); }, "4294967295"},
    {"count_nil", uld_UIntToStr, [] { uld_value v = flagged(ULD_VAL_NIL); v.value.word = 3; return v; }, "3"},
    {"single", uld_SlctrToStr, [] { return word(0, 0x30); }, "ISPROP|SINGLETYPE"},
    {"set", uld_SlctrToStr, [] { return word(0, 0x30 | 0x100 | 0x800000 | 0x400); }, "ISPROP|SETTYPE|MANDATORY"},
    {"list", uld_SlctrToStr, [] { return word(0, 0x50 | 0x100 | 0x1800000 | 0x8000 | 0x200 | 0x4000 | 0x800); },
     "ISMETHOD|LISTTYPE|CLTYPE|DEFAULT|UNIQUE|TUPLETYPE"},
    {"trigger", uld_TrflagToStr, [] { return word(0, 3 | 0x200 | 0x800 | 0x8000 | (2 << 23)); },
     "UPDATE|AFTER|FOREACHINSTANCE|SERVERSITE|CLASS"},
    {"version_trigger", uld_TrflagToStr, [] { return word(0, 5 | 0x100 | 0x1000 | 0x4000 | (1 << 23)); },
     "VERSIONUP|BEFORE|FOREACHSTATEMENT|APPLISITE|INSTANCE"},
    {"instance_level", uld_TrflagToStr, [] { return word(0, 1 | (1 << 23)); }, "NEW"},
};

class Converters : public ::testing::TestWithParam<ConverterCase> {};

TEST_P(Converters, WriteTheirLiteral)
{
    EXPECT_EQ(text_of(GetParam().converter, GetParam().value()), GetParam().text);
}

// The generator uses the case name as the end of the test name, so names in the table must be
// unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Values, Converters, ::testing::ValuesIn(converter_cases),
                         [](const ::testing::TestParamInfo<ConverterCase> &info) { return info.param.name; });

TEST(Collections, AreWrittenInTheirSymbolsAndTheSymbolsChangeOnce)
{
    // The elements are made from last to first, so that each next can point to one that already
    // exists. They are locals and must stay alive while set is in use.
    uld_value second = word(ULD_TYPE_INTEGER, 2);
    uld_value nil_element = flagged(ULD_VAL_NIL);
    nil_element.next = &second;
    uld_value first = word(ULD_TYPE_INTEGER, 1);
    first.next = &nil_element;
    uld_value set = pointing(ULD_TYPE_INTEGER, &first);
    set.flags = ULD_VAL_COLLECTION;
    EXPECT_EQ(text_of(uld_IntToStr, set), "{1,NIL,2}");
    // The flags settle these three texts without any element: NIL and EMPTY are words, while
    // ULD_VAL_SYMBOLS gives the bare pair of braces.
    EXPECT_EQ(text_of(uld_IntToStr, flagged(ULD_VAL_COLLECTION | ULD_VAL_NIL)), "NIL");
    EXPECT_EQ(text_of(uld_IntToStr, flagged(ULD_VAL_COLLECTION | ULD_VAL_EMPTY)), "EMPTY");
    EXPECT_EQ(text_of(uld_StrToStr, flagged(ULD_VAL_COLLECTION | ULD_VAL_SYMBOLS)), "{}");

    // The fields of a tuple have types of their own, so uld_TupleToStr must pick the literal by
    // each field's type: a quoted string, then a number.
    uld_value name = pointing(ULD_TYPE_STRING, "a");
    uld_value count = word(ULD_TYPE_INTEGER, 7);
    name.next = &count;
    uld_value tuple = pointing(ULD_TYPE_TUPLE, &name);
    tuple.flags = ULD_VAL_TUPLE;
    EXPECT_EQ(text_of(uld_TupleToStr, tuple), "[\"a\",7]");

    // The symbols are global to the program. They are saved here and put back at the end, or tests
    // that run later would write collections in round brackets.
    char saved[7];
    std::memcpy(saved, uld_symbol, sizeof saved);
    // The first change takes effect and returns its last argument. The second call returns 1 and
    // changes nothing, which the text after it confirms.
    EXPECT_EQ(uld_ChangeSymbol('(', ')', '(', ')', '<', '>'), '>');
    EXPECT_EQ(text_of(uld_IntToStr, set), "(1,NIL,2)");
    EXPECT_EQ(text_of(uld_TupleToStr, tuple), "(\"a\",7)");
    EXPECT_EQ(uld_ChangeSymbol('{', '}', '[', ']', '<', '>'), 1);
    EXPECT_EQ(text_of(uld_IntToStr, set), "(1,NIL,2)");
    std::memcpy(uld_symbol, saved, sizeof saved);
}

TEST(Sorting, InstanceIdentifiersCompareByAreaClassAndNumber)
{
    struct Case {
        ULD_SORTREC record;
        int32_t kind, answer;
    };
    // Area, class and number are compared in that order, so {1, 3, 0} comes after {1, 2, 9}.
    // Numbers are unsigned: 0xFFFFFFFF is greater than 1. With 0 as the record's last field the
    // answer is -1 although area 2 is greater than 1. Kinds other than 1 shown here give 0
    // whatever the identifiers are.
    const Case cases[] = {
        {{{1, 2, 3}, {1, 2, 4}, 1}, 1, -1},   {{{1, 2, 5}, {1, 2, 4}, 1}, 1, 1},
        {{{1, 2, 4}, {1, 2, 4}, 1}, 1, 0},    {{{1, 3, 0}, {1, 2, 9}, 1}, 1, 1},
        {{{2, 0, 0}, {1, 9, 9}, 0}, 1, -1},   {{{1, 2, 0xFFFFFFFF}, {1, 2, 1}, 1}, 1, 1},
        {{{1, 2, 3}, {1, 2, 4}, 1}, 0, 0},    {{{1, 2, 3}, {1, 2, 4}, 1}, 2, 0},
        {{{1, 2, 3}, {1, 2, 4}, 1}, 7, 0},
    };
    for (const Case &c : cases) EXPECT_EQ(uld_Order(c.kind, &c.record), c.answer);
}

}  // namespace
