// Fuzz target of the display-format parser: any text is sized and parsed
// into exactly the bytes fmt_areasize gives; a format that parses is asked
// its size, class and picture (into exactly its columns + 1 bytes), written
// back and parsed again, which must give the same FMT. The sanitizers catch
// any access outside the buffers; a written-back format that parses
// differently ends the process.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "fe_formats.h"
#include "fe_session.h"
#include "format_image.h"

namespace {

[[noreturn]] void fail(const char *what, const char *text)
{
    std::fprintf(stderr, "fmt_parse: %s: [%s]\n", what, text);
    std::abort();
}

// The text in a heap buffer of exactly its bytes, parsed into an area of
// exactly its size.
struct Parse {
    std::unique_ptr<char[]> text;
    std::unique_ptr<unsigned char[]> area;
    FMT *fmt = nullptr;
    DB_STATUS status = 0;
    int32_t consumed = -1;
};

Parse parse(ADF_CB *cb, const char *data, size_t size)
{
    Parse p;
    p.text = std::make_unique<char[]>(size + 1);
    std::memcpy(p.text.get(), data, size);
    p.text[size] = '\0';
    int32_t area_size = 0;
    if (fmt_areasize(cb, p.text.get(), &area_size) != E_DB_OK || area_size < (int32_t)sizeof(FMT))
        fail("no area size", p.text.get());
    p.area = std::make_unique<unsigned char[]>(static_cast<size_t>(area_size));
    p.status = fmt_setfmt(cb, p.text.get(), p.area.get(), &p.fmt, &p.consumed);
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ADF_CB *cb = FEadfcb();
    if (cb == nullptr)
        return 0;
    const Parse first = parse(cb, reinterpret_cast<const char *>(data), size);
    if (first.status != E_DB_OK)
        return 0;
    if (first.consumed < 0 || static_cast<size_t>(first.consumed) > std::strlen(first.text.get()))
        fail("consumed outside the text", first.text.get());

    int32_t rows = 0, columns = 0, class_ = 0, valid = 0;
    unsigned char ten[10] = {};
    DB_DATA_VALUE char10 = {ten, sizeof ten, DB_CHA_TYPE, 0};
    fmt_size(cb, first.fmt, &char10, &rows, &columns);
    fmt_kind(cb, first.fmt, &class_);
    fmt_isvalid(cb, first.fmt, &char10, &valid);
    if (fmt_size(cb, first.fmt, nullptr, &rows, &columns) != E_DB_OK || columns < 0)
        fail("no size", first.text.get());
    const auto picture = std::make_unique<char[]>(static_cast<size_t>(columns) + 1);
    fmt_dispinfo(cb, first.fmt, '_', picture.get());

    const auto written = std::make_unique<char[]>(FMT_FMTSTR_MAX);
    if (fmt_fmtstr(cb, first.fmt, written.get()) != E_DB_OK)
        fail("not written back", first.text.get());
    const Parse second = parse(cb, written.get(), std::strlen(written.get()));
    if (second.status != E_DB_OK)
        fail("written back as a format that does not parse", written.get());
    if (format_image(second.fmt) != format_image(first.fmt))
        fail("written back as a different format", written.get());
    return 0;
}
