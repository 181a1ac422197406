/* What the display routines share: the count and text of a longtext
 * display (the count is read and written bytewise, the data may sit at any
 * address), its capacity and its checks, the session's decimal character
 * and the size of the work text a date is formatted into. Private to libformsrt. */
#ifndef FRONT_BASE_DISPLAY_SHARED_H
#define FRONT_BASE_DISPLAY_SHARED_H

#include <cstdint>
#include <cstring>

#include "fe_formats.h"

namespace display {

constexpr int32_t kDateTextBytes = 258;   // the date work text: count and 256 characters

inline char *text(DB_DATA_VALUE *d) { return static_cast<char *>(d->db_data) + 2; }
inline int32_t capacity(const DB_DATA_VALUE *d) { return d->db_length - 2; }

inline void set_count(void *data, int32_t n)
{
    const auto count = static_cast<uint16_t>(n);
    std::memcpy(data, &count, sizeof count);
}
inline void set_count(DB_DATA_VALUE *d, int32_t n) { set_count(d->db_data, n); }

/* The session's decimal character: '.' unless one is given. */
char decimal_char(const ADF_CB *cb);

/* E_FM6003 unless the display is a longtext; E_FM6004 when it holds fewer
 * than `columns` characters. */
DB_STATUS check_kind(ADF_CB *cb, const DB_DATA_VALUE *d);
DB_STATUS check_capacity(ADF_CB *cb, const DB_DATA_VALUE *d, int32_t columns);

/* The checks of a call that shows a value in a display or reads it back:
 * E_FM6000 for a null format, value or display (or one without bytes),
 * check_kind, then fmt_size's rows and columns of the format for the value. */
DB_STATUS check_call(ADF_CB *cb, FMT *fmt, DB_DATA_VALUE *value, const DB_DATA_VALUE *display,
                     int32_t *rows, int32_t *columns);

}  // namespace display

#endif
