/* A parsed display format as numbers that do not depend on where its area
 * lies, so that two parses can be compared: the tests and the fuzz target
 * check with it that a format written back parses into the same FMT. */
#ifndef FRONT_BASE_TESTS_FORMAT_IMAGE_H
#define FRONT_BASE_TESTS_FORMAT_IMAGE_H

#include <cstdint>
#include <vector>

#include "fe_formats.h"

/* The parsed format as bytes that do not depend on where its area lies:
 * the header with its pointers as offsets from the area, the template text,
 * codes and attributes, and the class table as offsets. */
inline std::vector<int64_t> format_image(const FMT *f)
{
    const auto *base = reinterpret_cast<const unsigned char *>(f);
    auto offset = [base](const void *p) -> int64_t {
        return p == nullptr ? -1 : static_cast<const unsigned char *>(p) - base;
    };
    const bool has_template = f->fmt_type == FMT_NUMERIC_TEMPLATE ||
                              f->fmt_type == FMT_DATE_TEMPLATE ||
                              f->fmt_type == FMT_STRING_TEMPLATE;
    std::vector<int64_t> image = {f->fmt_type, f->fmt_width, f->fmt_prec, f->fmt_sign,
                                  has_template ? offset(f->fmt_var.fmt_template)
                                               : static_cast<int64_t>(f->fmt_var.fmt_value),
                                  offset(f->fmt_attrs), offset(f->fmt_codes),
                                  offset(f->fmt_classes), f->fmt_aux};
    if (!has_template || f->fmt_var.fmt_template == nullptr)
        return image;
    for (const char *t = f->fmt_var.fmt_template; *t != '\0'; ++t)
        image.push_back(static_cast<unsigned char>(*t));
    const bool positions = f->fmt_codes != nullptr;
    for (int32_t i = 0; positions && i < f->fmt_width; ++i)
        image.insert(image.end(), {f->fmt_codes[2 * i], f->fmt_codes[2 * i + 1], f->fmt_attrs[i]});
    for (int32_t i = 0; f->fmt_classes != nullptr && i < f->fmt_aux; ++i)
        image.push_back(offset(f->fmt_classes[i]));
    return image;
}

#endif
