// COPY of tables with long columns against the stand-in server: binary
// files read back whatever their segment sizes and written in segments of
// at most 4096 bytes, NULLs in binary files, formatted files whose long
// values fail, formatted rows that skip table columns, file columns out
// of table order, and a program copy, which moves no long objects.
#include <server_fixture.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include <portlayer/er.h>

#include "embed_statements.h"
#include "server_program_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kFormattedLong = 0xB80047;
constexpr int32_t kLongOrder = 0xB80044;

std::string pattern(std::size_t size)
{
    std::string text(size, ' ');
    for (std::size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>('a' + i % 26);
    return text;
}

void put_i4(std::string &out, int32_t value) { out.append(reinterpret_cast<const char *>(&value), 4); }
void put_i2(std::string &out, uint16_t value) { out.append(reinterpret_cast<const char *>(&value), 2); }

// A long value of a binary file: each segment after its length, the 0,
// and the null byte.
std::string binary_long(const std::string &text, const std::vector<std::size_t> &sizes, bool nullable)
{
    std::string out;
    std::size_t at = 0;
    for (const std::size_t size : sizes) {
        put_i2(out, static_cast<uint16_t>(size));
        out += text.substr(at, size);
        at += size;
    }
    put_i2(out, 0);
    if (nullable)
        out.push_back('\0');
    return out;
}

class CopyLongObjects : public ServerProgram {
protected:
    void SetUp() override
    {
        ServerProgram::SetUp();
        char pattern_path[] = "/tmp/copy_long_XXXXXX";
        ASSERT_NE(mkdtemp(pattern_path), nullptr);
        directory_ = pattern_path;
        ZRLQsidSessID(1);
        ASSERT_NO_FATAL_FAILURE(connect("db"));
        sql("create table docs (id integer not null, body long varchar)");
        ASSERT_EQ(sqlca_.sqlcode, 0) << message_text();
    }
    void TearDown() override
    {
        fs::remove_all(directory_);
        ServerProgram::TearDown();
    }
    std::string path(const char *name) const { return (directory_ / name).string(); }
    void write(const char *name, const std::string &bytes) const
    {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string read(const char *name) const
    {
        std::ifstream file(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    // A COPY statement with F standing for the file's path.
    void copy(std::string text, const char *file)
    {
        text.replace(text.find('F'), 1, path(file));
        sql(text.c_str());
    }
    // The first column of each row of `text` as text ("NULL" for a NULL).
    std::vector<std::string> column(const char *text)
    {
        std::vector<std::string> values;
        std::string value(20001, '\0');
        short indicator = 0;
        ZRsqInit(&sqlca_);
        ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, text);
        ZRretinit(nullptr, 0);
        while (ZRnextget() != 0) {
            ZRgetdomio(&indicator, 1, ZR_HT_CSTRING, 20000, value.data());
            values.push_back(indicator == -1 ? "NULL" : value.c_str());
        }
        ZRflush(nullptr, 0);
        return values;
    }
    fs::path directory_;
};

TEST_F(CopyLongObjects, ABinaryFileReadsBackAndIsWrittenInSegmentsOf4096)
{
    const std::string body = pattern(10000);
    std::string file;
    put_i4(file, 1);
    file += binary_long(body, {1, 4999, 3000, 2000}, true);
    put_i4(file, 2);
    put_i2(file, 0);
    file.push_back('\1');   // NULL
    write("in.dat", file);
    copy("copy table docs () from 'F'", "in.dat");
    ASSERT_EQ(sqlca_.sqlcode, 0) << message_text();
    EXPECT_EQ(sqlca_.sqlerrd[2], 2);
    EXPECT_TRUE(column("select body from docs order by id") == (std::vector<std::string>{body, "NULL"}));

    copy("copy table docs () into 'F'", "out.dat");
    ASSERT_EQ(sqlca_.sqlcode, 0) << message_text();
    EXPECT_EQ(sqlca_.sqlerrd[2], 2);
    std::string expected;
    put_i4(expected, 1);
    expected += binary_long(body, {4096, 4096, 1808}, true);
    put_i4(expected, 2);
    put_i2(expected, 0);
    expected.push_back('\1');
    EXPECT_TRUE(read("out.dat") == expected);

    // A long column the file does not take is passed over.
    copy("copy table docs (id = c0nl) into 'F'", "ids.txt");
    ASSERT_EQ(sqlca_.sqlcode, 0) << message_text();
    EXPECT_EQ(read("ids.txt"), "          1\n          2\n");
}

TEST_F(CopyLongObjects, BadFormattedLongValuesFailTheCopy)
{
    struct Case {
        const char *name;
        std::string line;
        int32_t text;   // the message whose text the report carries
    };
    const Case cases[] = {
        {"a null text followed by more segments", "1\t3 nul3 abc0 \n", 0xB80065},
        {"a segment length of 40000", "1\t40000 abc0 \n", 0xB8005F},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        write("in.txt", c.line);
        copy("copy table docs (id = c0tab, body = 'long varchar(0)' with null ('nul'), nl = d1) from 'F'",
             "in.txt");
        EXPECT_EQ(sqlca_.sqlcode, -33000);
        EXPECT_EQ(sqlca_.sqlerrd[0], kFormattedLong);
        // The text's code word (the area holds the start of the message).
        const std::string word = std::string(ERget(c.text)).substr(0, 8);
        EXPECT_NE(message_text().find(word), std::string::npos) << message_text();
        EXPECT_EQ(column("select '' || count(*) from docs"), std::vector<std::string>{"0"});
    }
}

TEST_F(CopyLongObjects, FormattedRowsThatSkipColumnsFillTheGaps)
{
    sql("create table wide (a integer not null, b varchar(10) not null, c long varchar, "
        "d long varchar not null, e integer)");
    write("in.txt", "5\t7\n");
    copy("copy table wide (a = c0tab, e = c0nl) from 'F'", "in.txt");
    ASSERT_EQ(sqlca_.sqlcode, 0) << message_text();
    EXPECT_EQ(sqlca_.sqlerrd[2], 1);
    EXPECT_EQ(column("select a || '/' || b || '/' || coalesce(c, 'NULL') || '/' || d || '/' || e from wide"),
              std::vector<std::string>{"5//NULL//7"});

    write("in.txt", "7\t5\n");
    copy("copy table wide (e = c0tab, a = c0nl) from 'F'", "in.txt");
    EXPECT_EQ(sqlca_.sqlerrd[0], kLongOrder);
    EXPECT_NE(message_text().find("e"), std::string::npos);
}

TEST_F(CopyLongObjects, AProgramCopyMovesNoRows)
{
    sql("insert into docs values (1, 'one')");
    ZRsqInit(&sqlca_);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "copy table docs () into program");
    ZRsyncup(nullptr, 0);
    EXPECT_EQ(sqlca_.sqlerrd[2], 0);
}

}  // namespace
