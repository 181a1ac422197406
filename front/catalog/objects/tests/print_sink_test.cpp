// The print sink: pieces in file mode each end with a newline, in buffer
// mode they join; the buffer starts at 2048 bytes, doubles into a new
// block once fewer than 1024 bytes remain (the caller's pointer follows),
// and grows before formatting a piece that would not fit.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "fe_memory.h"
#include "fe_objects.h"

namespace {

std::string read_file(const std::filesystem::path &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(PrintSink, FilePiecesEndWithANewlineAndBufferPiecesJoin)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("print_sink_" + std::to_string(::getpid()) + ".txt");
    Psetfile(path.c_str());
    P("one %d", 1);
    P("two");
    Psetfile(stdout);
    EXPECT_EQ(read_file(path), "one 1\ntwo\n");
    std::filesystem::remove(path);

    const FE_TAG tag = FEgettag();
    char *text = nullptr;
    Psetbuf(0, tag, &text);
    P("one %d", 1);
    P("two");
    Pfile("%s", "");   // the file writer does not touch the buffer
    EXPECT_STREQ(text, "one 1two");
    Psetfile(stdout);
    FEfree(tag);
}

TEST(PrintSink, TheBufferDoublesOnceLessThan1024BytesRemain)
{
    const FE_TAG tag = FEgettag();
    char *text = nullptr;
    Psetbuf(100, tag, &text);
    const char *first = text;
    std::string expected;
    int moves = 0;
    const char *last = text;
    for (int piece = 1; piece <= 308; ++piece) {
        P("%09d|", piece);
        expected += std::to_string(1000000000 + piece).substr(1) + "|";
        if (text != last) {
            ++moves;
            last = text;
            // 2048 bytes hold 1030 before fewer than 1024 remain; 4096 hold 3080.
            EXPECT_EQ(piece, moves == 1 ? 103 : 308);
        }
        if (piece == 110) {
            EXPECT_EQ(moves, 1);
            EXPECT_NE(text, first);
        }
    }
    EXPECT_EQ(moves, 2);
    EXPECT_EQ(text, expected);
    Psetfile(stdout);
    FEfree(tag);
}

TEST(PrintSink, APieceLongerThanTheRoomLeftGrowsTheBufferFirst)
{
    const FE_TAG tag = FEgettag();
    char *text = nullptr;
    Psetbuf(0, tag, &text);
    P("ab");
    const std::string long_piece(5000, 'x');
    P("%s", long_piece.c_str());
    P("cd");
    EXPECT_EQ(text, "ab" + long_piece + "cd");
    Psetfile(stdout);
    FEfree(tag);
}

}  // namespace
