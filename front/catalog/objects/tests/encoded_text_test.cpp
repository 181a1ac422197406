// Encoded-object text against the recording stand-in of the run time:
// values written as the text has them and read back, a collection's
// exact text and its decode in a fresh process, a method record with its
// routine field, the reader's limits, and the Encoding's files. Also the
// printed form of an object.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <portlayer/me.h>
#include <portlayer/sifile.h>
#include <unistd.h>

#include "catalog/objects/tests/object_fixture.h"

namespace {

using fe::objects::send;
using fe::objects::word;
using namespace test_classes;

// The object's entry from `level`, with the header when asked.
std::string encoded(OO_OBJECT *record, int32_t level, bool header)
{
    // The printed text belongs to this tag. It is copied into a string before the tag is freed,
    // and output is set back to stdout first so that later prints do not go to the freed buffer.
    const FE_TAG tag = FEgettag();
    char *text = nullptr;
    Psetbuf(0, tag, &text);
    OOsndSelf(record, _encode, level, header ? 1 : 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    std::string out = text;
    Psetfile(stdout);
    FEfree(tag);
    return out;
}

// A new Encoding of the text, not stored.
OO_ENCODING *encoding_of(const std::string &text)
{
    const auto id = static_cast<int32_t>(send(OO_ENCODING_CLASS, zrOOnew, OO_NEW_TEMPORARY, 0, 0, text.c_str()));
    return reinterpret_cast<OO_ENCODING *>(OOp(id));
}

// The answer -1 means that the Encoding itself could not be made. It is kept apart from 0, which
// is what decode answers for text it cannot read.
int32_t decoded(const std::string &text, int32_t relocate = 0)
{
    OO_ENCODING *encoding = encoding_of(text);
    return encoding != nullptr ? static_cast<int32_t>(send(encoding->header.id, _decode, relocate)) : -1;
}

// The cast is unchecked, so the id must belong to a record laid out as a PartRecord.
PartRecord *part(int32_t id) { return reinterpret_cast<PartRecord *>(OOp(id)); }

class EncodedText : public ObjectTest {
protected:
    PartRecord *made_part(int32_t a, const char *s, double w)
    {
        auto *p = reinterpret_cast<PartRecord *>(made(kPart));
        p->a = a;
        // The record points at the caller's text without copying it, so the text must outlive
        // every use of the record.
        p->s = const_cast<char *>(s);
        p->w = w;
        return p;
    }
};

TEST_F(EncodedText, ValuesAreWrittenAsTheTextHasThemAndReadBack)
{
    // Each text holds the fields a, s, w and parts in that order. A null text is written as one
    // double quote, an empty one as two single quotes, and a quote or backslash inside a text gets
    // a backslash before it.
    const struct {
        const char *s;
        double w;
        const char *text;   // Part's level as written
    } cases[] = {
        {"plain", 2.5, "I7'plain'F2.5N;"},
        {"a'b\\c", 2.0, "I7'a\\'b\\\\c'F2N;"},
        {nullptr, 0.0, "I7\"F0N;"},
        {"", -0.125, "I7''F-0.125N;"},
    };
    for (const auto &c : cases) {
        PartRecord *p = made_part(7, c.s, c.w);
        const std::string text = encoded(&p->header, 1, true);
        // Encoding from level 1 leaves out Object's fields, and the slash after the brace stands
        // in their place.
        const std::string entry = "*" + std::to_string(p->header.id) + "{/" + c.text + "}";
        EXPECT_EQ(text, "V60\n" + entry);
        // A new object needs Object's level too, so it is written out here: class 9001, name n,
        // env 0, an empty owner, is_current 1, an empty short remark, and three nulls for the
        // dates and the long remark.
        const int32_t copy = decoded("V60\n*-1000{O9001'n'I0''I1''\"\"\";" + std::string(c.text) + "}");
        ASSERT_LT(copy, 0) << c.text;
        const PartRecord *back = part(copy);
        EXPECT_EQ(back->a, 7);
        if (c.s == nullptr)
            EXPECT_EQ(back->s, nullptr);
        else
            EXPECT_STREQ(back->s, c.s);
        // Exact comparison works because 2.5, 2, 0 and -0.125 all have exact binary forms.
        EXPECT_EQ(back->w, c.w);
        EXPECT_EQ(back->parts, 0);
    }
}

TEST_F(EncodedText, OneValueIsReadIntoAFieldAndIdsAreRelocatedOnce)
{
    relocInit();
    const struct {
        const char *text;
        int32_t relocate;
        // This is the number of bytes put into the field. The slash and the semicolon are consumed
        // but fill nothing, so they give 0.
        int32_t filled;
        int32_t value;   // 1: a new temporary id
        const char *rest;
    } cases[] = {
        {"[]x", 0, 4, 0, "x"},         {"  I-7;", 0, 4, -7, ";"},  {"U", 0, 4, -1, ""},
        {"N", 0, 4, 0, ""},            {"O-1", 1, 4, -1, ""},      {"O0", 1, 4, 0, ""},
        {"O10000", 1, 4, 10000, ""},   {"O10001", 0, 4, 10001, ""}, {"O10001", 1, 4, 1, ""},
        {"/", 0, 0, 0, ""},            {";", 0, 0, 0, ""},
    };
    // Relocation replaces ids above 10000: O10001 stays as it is with relocate 0 and becomes a new
    // temporary id with 1, while O10000 is kept even with 1.
    for (const auto &c : cases) {
        const char *at = c.text;
        int32_t field[OO_DECODE_FIELD_SIZE / 4] = {};
        EXPECT_EQ(zrooValueDecode(&at, field, c.relocate), c.filled) << c.text;
        if (c.value == 1)
            EXPECT_LT(field[0], OO_FIRST_TEMPORARY_ID + 1) << c.text;
        else
            EXPECT_EQ(field[0], c.value) << c.text;
        EXPECT_STREQ(at, c.rest) << c.text;
    }
    // The same temporary id read twice must lead to one new id, or two references to one object
    // would come apart. This holds even with relocate 0.
    const char *twice = "O-60O-60";
    int32_t first = 0, second = 0;
    EXPECT_EQ(zrooValueDecode(&twice, &first, 0), 4);
    EXPECT_EQ(zrooValueDecode(&twice, &second, 0), 4);
    EXPECT_LT(first, OO_FIRST_TEMPORARY_ID + 1);
    EXPECT_EQ(first, second);
    EXPECT_EQ(relocId(-60), first);

    // A bracketed list becomes a new collection and the field receives its id. The null element
    // counts towards the size, so O5 and N give size 2 with 0 at index 1.
    const char *list = "[O5N]";
    int32_t collection = 0;
    EXPECT_EQ(zrooValueDecode(&list, &collection, 0), 4);
    EXPECT_EQ(send(collection, zrOOat, 0), 5);
    EXPECT_EQ(send(collection, zrOOat, 1), 0);
    EXPECT_EQ(fe::objects::as_collection(OOp(collection))->size, 2);

    const char *text = "'a\\'b\\\\c'F2.5";
    char *string = nullptr;
    EXPECT_EQ(zrooValueDecode(&text, &string, 0), static_cast<int32_t>(sizeof string));
    EXPECT_STREQ(string, "a'b\\c");
    // The reader allocates the decoded text, and the caller has to free it. The cursor now stands
    // at the F, where the next read goes on.
    MEfree(string);
    alignas(8) unsigned char real[OO_DECODE_FIELD_SIZE] = {};
    // The target starts at offset 2 of an aligned buffer. Two bytes of padding bring it to offset
    // 4 and the double takes eight, which makes 10. The value is then copied out, since offset 4
    // is not aligned for a double.
    const int32_t filled = zrooValueDecode(&text, real + 2, 0);
    EXPECT_EQ(filled, 10) << "aligned up to 4 bytes";
    double number = 0;
    std::memcpy(&number, real + 4, sizeof number);
    EXPECT_EQ(number, 2.5);
}

TEST_F(EncodedText, ACollectionHasItsExactTextAndDecodesInAFreshProcess)
{
    const auto id = static_cast<int32_t>(send(OO_COLLECTION_CLASS, zrOOnew, -60, 0, 2));
    ASSERT_EQ(id, -60);
    OO_OBJECT *c = OOp(id);
    c->name = const_cast<char *>("c");
    const std::string text = encoded(c, 0, true);
    // After Object's level come size 2, current 0 and atend 0. The two elements themselves do not
    // appear in the text.
    EXPECT_EQ(text, "V60\n*-60{O5'c'I0''I1''\"\"\";I2I0I0;}");

    // In this style the child process runs the test program again from its start, so its object
    // table and temporary ids do not carry over from tests that ran earlier.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The Encoding has a permanent id, so the first temporary id is the
    // collection's.
    EXPECT_EXIT(
        {
            const auto encoding =
                static_cast<int32_t>(send(OO_ENCODING_CLASS, zrOOnew, 20001, 0, 0, text.c_str()));
            const auto made = static_cast<int32_t>(send(encoding, _decode, 0));
            const OO_COLLECTION *back = fe::objects::as_collection(OOp(made));
            const bool same = made == -49 && back != nullptr && back->size == 2 && back->current == 0 &&
                              back->atend == 0 && std::strcmp(back->header.name, "c") == 0 &&
                              std::strcmp(back->header.owner, "") == 0 && back->header.is_current == 1 &&
                              back->header.create_date == nullptr && errors_shown.empty();
            std::exit(same ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(EncodedText, AMethodRecordKeepsEveryFieldAfterItsRoutine)
{
    const auto id = static_cast<int32_t>(send(OO_METHOD_CLASS, zrOOnew, OO_NEW_TEMPORARY, "count", "counts",
                                              kPart, "OBname", 3, 1, 0, 2));
    auto *method = fe::objects::as_method(OOp(id));
    ASSERT_NE(method, nullptr);
    // A real address is set so that the test can show it is not written. The text has N in its
    // place, and the decoded record keeps procname but has a null procedure.
    method->procedure = OBname;
    method->classmeth = 1;
    const std::string text = encoded(&method->header, 0, true);
    // The five numbers after the routine are argcount 3, defaultperm 1, keepstatus 0, fetchlevel 2
    // and classmeth 1.
    EXPECT_NE(text.find(";O9001'OBname'NI3I1I0I2I1;}"), std::string::npos) << text;

    const OO_METHOD *back = fe::objects::as_method(OOp(decoded(text)));
    ASSERT_NE(back, nullptr);
    EXPECT_NE(back->header.id, id);
    EXPECT_STREQ(back->header.name, "count");
    EXPECT_STREQ(back->header.short_remark, "counts");
    EXPECT_EQ(back->mclass, kPart);
    EXPECT_STREQ(back->procname, "OBname");
    EXPECT_EQ(back->procedure, nullptr);
    EXPECT_EQ(back->argcount, 3);
    EXPECT_EQ(back->defaultperm, 1);
    EXPECT_EQ(back->keepstatus, 0);
    EXPECT_EQ(back->fetchlevel, 2);
    EXPECT_EQ(back->classmeth, 1);

    testing::internal::CaptureStdout();
    send(id, _print);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("  /* entrypt\t*/ 0,\n\t /* argcount\t*/ 3,\n\t /* defaultperm\t*/ 1,\n"),
              std::string::npos)
        << printed;
}

TEST_F(EncodedText, TextBeyondTheReadersLimitsFailsTheDecode)
{
    // This is the version line and a complete Object level. The cases that start with it differ
    // only in what follows from Part's level on.
    const std::string object = "V60\n*-70{O9001'n'I0''I1''\"\"\";";
    // The ids are distinct and start at 10001, so with relocate 1 each one needs a new id of its
    // own.
    const auto ids = [](int count) {
        std::string list;
        for (int i = 1; i <= count; ++i)
            list += "O" + std::to_string(10000 + i);
        return list;
    };
    // The limits come in pairs, the last size that is read and the first that fails: 19899 and
    // 19900 characters, 1000 and 1001 elements, and 199 and 200 ids when relocating. The other
    // rows have a value too many, a value of the wrong kind, a missing closing brace or a missing
    // star.
    const struct {
        std::string text;
        int32_t relocate;
        bool read;
    } cases[] = {
        {object + "I1'" + std::string(19899, 'x') + "'F1N;}", 0, true},
        {object + "I1'" + std::string(19900, 'x') + "'F1N;}", 0, false},
        {object + "I1'x'F1[" + ids(1000) + "];}", 0, true},
        {object + "I1'x'F1[" + ids(1001) + "];}", 0, false},
        {object + "I1'x'F1[" + ids(199) + "];}", 1, true},
        {object + "I1'x'F1[" + ids(200) + "];}", 1, false},
        {"V60\n*-70{O5'c'I0''I1''\"\"\";I2I0I0I9;}", 0, false},
        {object + "'one'", 0, false},
        {object + "I1'x'F1N;", 0, false},
        {object + "I1I2", 0, false},
        {"V60\n-70{O5;}", 0, false},
    };
    for (const auto &c : cases) {
        errors_shown.clear();
        const int32_t id = decoded(c.text, c.relocate);
        EXPECT_EQ(id != 0, c.read) << c.text.substr(0, 60);
        EXPECT_EQ(shown("E_OO0056"), !c.read) << c.text.substr(0, 60);
    }
    errors_shown.clear();
    // Without the version line the decode fails with a different report from the one for
    // unreadable contents.
    EXPECT_EQ(decoded("*-70{O5;}"), 0);
    EXPECT_TRUE(shown("E_OO0051"));
}

TEST_F(EncodedText, AnExistingFirstObjectIsFilledFromItsFirstLevelBelowObject)
{
    PartRecord *p = made_part(1, "one", 1.0);
    const int32_t id = p->header.id;
    // The record is entered in the table under id 5 so that the decode finds an object already
    // there and fills it instead of making one. The slash skips Object's level, which is why the
    // name stays "thing".
    p->header.id = 5;
    OOhash(5, &p->header);
    EXPECT_EQ(decoded("V60\n*5{/I9'nine'F9.5N;}"), 5);
    EXPECT_EQ(p->a, 9);
    EXPECT_STREQ(p->s, "nine");
    EXPECT_EQ(p->w, 9.5);
    EXPECT_STREQ(p->header.name, "thing");
    // The borrowed slot is given back and the record gets its own id again, so the table does not
    // keep one record under two ids.
    fe::objects::release_slot(5, &p->header);
    p->header.id = id;
}

TEST_F(EncodedText, AnObjectPrintsAsAnInitialiserWithItsFloatAligned)
{
    PartRecord *p = made_part(7, "seven", 2.5);
    testing::internal::CaptureStdout();
    send(p->header.id, _print);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "{ /* Part\t    */\n"
                       "\t /* id\t*/ " + std::to_string(p->header.id) + "\n"
                       "\t /* class (ID) */ 9001,\n"
                       "  /* name\t*/ \"thing\",\n"
                       "\t /* env\t*/ 0,\n"
                       "  /* owner\t*/ \"fred\",\n"
                       "\t /* is_current\t*/ 1,\n"
                       "  /* short_remark\t*/ \"remark\",\n"
                       "  /* create_date\t*/ \"\",\n"
                       "  /* alter_date\t*/ \"\",\n"
                       "  /* long_remark\t*/ \"\",\n"
                       "\t /* a\t*/ 7,\n"
                       "  /* s\t*/ \"seven\",\n"
                       "  /* w\t*/     2.500000,\n"
                       "\t /* parts (ID)\t*/ 0,\n"
                       "}\n");

    const auto c = static_cast<int32_t>(send(OO_COLLECTION_CLASS, zrOOnew, OO_NEW_TEMPORARY, 0, 3));
    for (int i = 0; i < 3; ++i)
        send(c, _atPut, i, 100 + i);
    testing::internal::CaptureStdout();
    send(c, _print);
    const std::string list = testing::internal::GetCapturedStdout();
    // The first element is printed within the fixed record, and the other two follow in a second
    // pair of braces.
    EXPECT_NE(list.find("\t /* atend\t*/ 0,\n  /* array[0] (ID)\t    */ 100,\n}\n"
                        "{ /* Collection (variable part)\t*/\n"
                        "  /* array[1] (ID)\t*/ 101,\n  /* array[2] (ID)\t*/ 102,\n}\n"),
              std::string::npos)
        << list;
}

// ---- Files ------------------------------------------------------------------

std::filesystem::path scratch_file(const char *name)
{
    // The process id in the name keeps test runs going on at the same time from sharing a file.
    return std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(::getpid()));
}

TEST_F(EncodedText, AnEncodingIsReadFromAWholeFileAndWrittenWithANewline)
{
    const std::filesystem::path in = scratch_file("encoding_in");
    std::string content;
    for (int i = 0; content.size() < 50000; ++i)
        content += "line " + std::to_string(i) + "\n";
    // The last line added may run past 50000 characters, so the text is cut to exactly that
    // length.
    content.resize(50000);
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before it is read.
    std::ofstream(in) << content;
    const auto id = static_cast<int32_t>(send(OO_ENCODING_CLASS, zrOOreadfile, in.c_str()));
    std::filesystem::remove(in);
    const auto *encoding = reinterpret_cast<OO_ENCODING *>(OOp(id));
    ASSERT_NE(encoding, nullptr);
    EXPECT_EQ(std::string(encoding->encode_estring), content);
    EXPECT_STREQ(encoding->header.name, "encoded<0>");
    EXPECT_EQ(encoding->encode_object, 0);
    // Of the two flags only OO_PERSISTENT may be set; OO_ROW must still be clear after the file is
    // read.
    EXPECT_EQ(encoding->header.flags & (OO_ROW | OO_PERSISTENT), OO_PERSISTENT);

    const std::filesystem::path out = scratch_file("encoding_out");
    OO_ENCODING *small = encoding_of("V60\n*1{}");
    EXPECT_EQ(send(small->header.id, zrOOwritefile, out.c_str()), 0);
    std::stringstream written;
    written << std::ifstream(out).rdbuf();
    EXPECT_EQ(written.str(), "V60\n*1{}\n");
    std::filesystem::remove(out);

    EXPECT_EQ(send(OO_ENCODING_CLASS, zrOOreadfile, scratch_file("missing").c_str()), 0);
    // The parent directory does not exist, so the file cannot be opened for writing. The write
    // then answers the open status, where a successful one answers 0.
    const std::filesystem::path unwritable = scratch_file("no_such_directory") / "file";
    EXPECT_EQ(send(small->header.id, zrOOwritefile, unwritable.c_str()), SI_CANT_OPEN_FILE);
}

}  // namespace
