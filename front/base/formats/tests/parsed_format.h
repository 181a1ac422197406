/* What the display-format tests share: a format string parsed the way
 * callers do it, the text in a writable buffer of exactly its size and the
 * FMT in exactly fmt_areasize heap bytes (so that the sanitizer build
 * catches any access beyond either). */
#ifndef FRONT_BASE_TESTS_PARSED_FORMAT_H
#define FRONT_BASE_TESTS_PARSED_FORMAT_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "adf.h"
#include "fe_formats.h"
#include "format_image.h"

struct ParsedFormat {
    std::unique_ptr<char[]> text;
    std::unique_ptr<unsigned char[]> area;
    int32_t size = 0;
    FMT *fmt = nullptr;
    DB_STATUS status = 0;
    int32_t consumed = -7;   // left so when the parser does not set it
    int32_t error = 0;       // the error block's code after the parse

    std::string stored_template() const { return fmt->fmt_var.fmt_template; }
};

inline ParsedFormat parse_format(ADF_CB *cb, const std::string &format)
{
    ParsedFormat parsed;
    parsed.text = std::make_unique<char[]>(format.size() + 1);
    std::memcpy(parsed.text.get(), format.c_str(), format.size() + 1);
    cb->adf_errcb.ad_errcode = 0;
    EXPECT_EQ(fmt_areasize(cb, parsed.text.get(), &parsed.size), E_DB_OK) << format;
    parsed.area = std::make_unique<unsigned char[]>(static_cast<std::size_t>(parsed.size));
    parsed.status =
        fmt_setfmt(cb, parsed.text.get(), parsed.area.get(), &parsed.fmt, &parsed.consumed);
    parsed.error = cb->adf_errcb.ad_errcode;
    return parsed;
}

#endif
