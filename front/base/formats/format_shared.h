/* What the units of the display formats share: character classes of the
 * portability layer's table, the quotes that open and close templates, the
 * element digits of date templates, the place of a template area behind its
 * header and recording an error with a text argument. Private to
 * libformsrt; callers use "fe_formats.h". */
#ifndef FRONT_BASE_FORMAT_SHARED_H
#define FRONT_BASE_FORMAT_SHARED_H

#include <cstdint>
#include <cstring>

#include <portlayer/cm.h>

#include "fe_datatypes.h"
#include "fe_formats.h"

namespace fmt {

inline bool has_class(char c, uint16_t classes)
{
    return (CM_AttrTab[static_cast<unsigned char>(c)] & classes) != 0;
}
inline bool is_letter(char c) { return has_class(c, CM_A_ALPHA); }
inline bool is_upper(char c) { return has_class(c, CM_A_UPPER); }
inline bool is_digit(char c) { return has_class(c, CM_A_DIGIT); }
inline bool is_white(char c) { return has_class(c, CM_A_SPACE); }
inline bool is_control(char c) { return has_class(c, CM_A_CONTROL); }

/* A letter in lower case; other characters as they are. */
inline char lower(char c)
{
    return is_upper(c) ? static_cast<char>(CM_CaseTab[static_cast<unsigned char>(c)]) : c;
}

/* A double or a single quote: they open and close templates. */
inline bool is_quote(char c) { return c == '"' || c == '\''; }

/* The end of a template's text: its closing quote or the end of the text. */
inline bool ends_template(char c) { return c == '\0' || is_quote(c); }

/* A date template's elements: the digits 1 to 6 stand for year, month,
 * day, hour, minute and second; "1901" and "16" for the four-digit year
 * and the 24-hour hour. */
inline bool is_element_digit(char c) { return c >= '1' && c <= '6'; }
inline bool is_four_digit_year(const char *p) { return std::strncmp(p, "1901", 4) == 0; }
inline bool is_24_hour(const char *p) { return p[0] == '1' && p[1] == '6'; }

/* Whether a date template's flags (fmt_prec) hold the FMT_DATE_ bit. */
inline bool has_date_flag(const FMT *f, int32_t bit) { return (f->fmt_prec >> bit & 1) != 0; }

/* The letter at `index` of `text` in the case of the template word: upper
 * when the word's letter there (or its last one, past its end) is upper. */
inline char in_case_of(const char *word, int32_t word_length, const char *text, int32_t index)
{
    const char pattern = word[index < word_length ? index : word_length - 1];
    const char c = text[index];
    return is_upper(pattern) && has_class(c, CM_A_LOWER)
               ? static_cast<char>(CM_CaseTab[static_cast<unsigned char>(c)])
               : c;
}

/* The template area: the bytes right behind the header. */
inline char *template_area(FMT *f) { return reinterpret_cast<char *>(f + 1); }

/* Records `number` with one text argument (NUL-terminated). */
inline DB_STATUS error_with_text(ADF_CB *cb, int32_t number, const char *text)
{
    return afe_error(cb, number, 2, -1, text);
}

/* Records `number` with one 4-byte number. */
inline DB_STATUS error_with_number(ADF_CB *cb, int32_t number, int32_t value)
{
    return afe_error(cb, number, 2, static_cast<int>(sizeof value), &value);
}

}  // namespace fmt

#endif
