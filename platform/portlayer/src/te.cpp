// Terminal input and output: keys one at a time, with a time-out, from the
// test input file, standard input's stream or the terminal; output queued by
// TEput and TEwrite in call order and sent by TEflush, copied to the test
// output file; what a screen-image console is told (the attribute strings,
// the image after each refresh). The terminal in use (real or fake) does the
// reading and writing.
#include <array>
#include <cstdio>
#include <string>

#include "te_backend.h"

namespace te {

namespace {

std::string queued;   // what TEput and TEwrite have queued, not sent yet

// What TEtermcap gave.
struct Description {
    bool given = false;
    int32_t lines = 0;
    int32_t columns = 0;
    std::array<std::string, TE_ATTRIBUTE_STRINGS + TE_COLOUR_STRINGS> strings;
};
Description description;

// glibc's flag of a stream reading from its put-back area; the main area
// then lies between _IO_save_base and _IO_save_end.
constexpr int kInBackup = 0x100;

}  // namespace

Terminal &terminal()
{
    Terminal *fake = fake_terminal();
    return fake != nullptr ? *fake : real_terminal();
}

int32_t image_lines() { return description.lines; }
int32_t image_columns() { return description.columns; }

std::size_t stream_pending()
{
    const FILE *stream = stdin;
    std::size_t count = static_cast<std::size_t>(stream->_IO_read_end - stream->_IO_read_ptr);
    if ((stream->_flags & kInBackup) != 0)
        count += static_cast<std::size_t>(stream->_IO_save_end - stream->_IO_save_base);
    return count;
}

void send_queued()
{
    std::string sending;
    sending.swap(queued);
    copy_to_test_output(sending);
    terminal().send(sending);
}

}  // namespace te

extern "C" int32_t TEopen(TEENV_INFO *info) { return te::terminal().open(info); }

extern "C" int32_t TErestore(int32_t mode)
{
    if (mode != TE_NORMAL && mode != TE_FORMS && mode != TE_QW)
        return 1;
    return te::terminal().restore(mode);
}

extern "C" int32_t TEclose(void)
{
    te::send_queued();
    return te::terminal().close();
}

extern "C" int32_t TEget(int32_t timeout)
{
    const int tested = te::test_input();
    if (tested != te::kNoTestInput)
        return tested == EOF ? TE_END_OF_INPUT : tested;
    return te::terminal().get(timeout > 0 ? timeout : 0);
}

extern "C" void TEinflush(void) { te::terminal().drop_input(); }

extern "C" void TEput(char byte) { te::queued += byte; }

extern "C" void TEwrite(const char *bytes, int32_t count)
{
    if (bytes != nullptr && count > 0)
        te::queued.append(bytes, static_cast<std::size_t>(count));
}

extern "C" void TEflush(void) { te::send_queued(); }

extern "C" void TEcmdwrite(const char *bytes, int32_t count)
{
    TEwrite(bytes, count);
    TEflush();
}

extern "C" void TEtermcap(int32_t lines, int32_t columns, const char *a0, const char *a1,
                          const char *a2, const char *a3, const char *a4, const char *a5,
                          const char *a6, const char *a7, const char *a8, const char *a9,
                          const char *a10, const char *a11, const char *a12, const char *a13,
                          const char *a14, const char *a15, const char *c0, const char *c1,
                          const char *c2, const char *c3, const char *c4, const char *c5,
                          const char *c6, const char *c7)
{
    const char *given[] = {a0, a1, a2,  a3,  a4,  a5,  a6,  a7,  a8, a9, a10, a11,
                           a12, a13, a14, a15, c0, c1, c2, c3, c4, c5, c6, c7};
    te::description.given = true;
    te::description.lines = lines;
    te::description.columns = columns;
    for (std::size_t i = 0; i < te::description.strings.size(); ++i)
        te::description.strings[i] = given[i] != nullptr ? given[i] : "";
}

extern "C" void TEbrefresh(void) {}

extern "C" void TEerefresh(int32_t row, int32_t column, char **text, unsigned char **attributes,
                           int32_t *changes)
{
    te::terminal().image(row, column, text, attributes, changes);
}

extern "C" int32_t TEtermcapForTest(int32_t *lines, int32_t *columns, const char **strings)
{
    if (!te::description.given)
        return 0;
    *lines = te::description.lines;
    *columns = te::description.columns;
    for (std::size_t i = 0; i < te::description.strings.size(); ++i)
        strings[i] = te::description.strings[i].c_str();
    return 1;
}
