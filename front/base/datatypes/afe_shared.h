/* What the units of the front end's datatype layer share: views of values
 * (the value proper of a nullable value, the text of a string value),
 * errors recorded without text, the facility's conversion under the
 * layer's exception handler, and the guard of the exported entries that
 * convert or compute values (the display formats' as well). Private to libformsrt; callers use
 * "fe_datatypes.h". */
#ifndef FRONT_BASE_AFE_SHARED_H
#define FRONT_BASE_AFE_SHARED_H

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "adf.h"

struct EX_ARGS;

namespace afe {

/* The value proper: the positive id and, for a nullable value, one byte
 * less. */
inline DB_DATA_VALUE base_view(const DB_DATA_VALUE &dv)
{
    DB_DATA_VALUE view = dv;
    if (dv.db_datatype < 0) {
        view.db_datatype = static_cast<DB_DT_ID>(-dv.db_datatype);
        view.db_length = std::max(dv.db_length - 1, 0);
    }
    return view;
}

/* Fixed strings (char, c) are padded to their length; varying ones
 * (varchar, text, the counted display string) hold a 2-byte count first. */
constexpr bool is_fixed_string(int32_t type) { return type == DB_CHA_TYPE || type == DB_CHR_TYPE; }
constexpr bool is_varying_string(int32_t type)
{
    return type == DB_VCH_TYPE || type == DB_TXT_TYPE || type == DB_LTXT_TYPE;
}
constexpr bool is_string(int32_t type) { return is_fixed_string(type) || is_varying_string(type); }

constexpr int32_t kCountBytes = 2;   // the count of a varying string

/* The characters of a string value proper (see base_view): all its bytes
 * for a fixed string; for a varying one the text behind the count, the
 * count kept within the buffer. */
struct StringText {
    unsigned char *text = nullptr;
    int32_t length = 0;
};

inline StringText string_text(const DB_DATA_VALUE &proper)
{
    auto *bytes = static_cast<unsigned char *>(proper.db_data);
    if (bytes == nullptr || proper.db_length <= 0)
        return {};
    if (is_fixed_string(proper.db_datatype))
        return {bytes, proper.db_length};
    if (proper.db_length < kCountBytes)
        return {bytes, 0};
    uint16_t count;
    std::memcpy(&count, bytes, sizeof count);
    return {bytes + kCountBytes, std::min<int32_t>(count, proper.db_length - kCountBytes)};
}

/* Stores the count of a varying string. */
inline void store_count(unsigned char *bytes, int32_t count)
{
    const auto word = static_cast<uint16_t>(count);
    std::memcpy(bytes, &word, sizeof word);
}

/* Moves n bytes (none when n is 0 or less, whatever the pointers). */
inline void move_bytes(void *target, const void *source, int64_t n)
{
    if (n > 0)
        std::memmove(target, source, static_cast<std::size_t>(n));
}

/* Puts a value back when the scope ends, on every path. */
template <class T>
class Restore {
public:
    explicit Restore(T &slot) : slot_(slot), saved_(slot) {}
    ~Restore() { slot_ = saved_; }
    Restore(const Restore &) = delete;
    Restore &operator=(const Restore &) = delete;

private:
    T &slot_;
    T saved_;
};

/* The user's wildcards, read once per process from ZR_PATTERN_MATCH:
 * kSqlWildcards ('%' and '_') when it names SQL, else kDralWildcards ('*'
 * and '?'). */
constexpr int32_t kDralWildcards = 1;
constexpr int32_t kSqlWildcards = 2;
int32_t wildcard_style();

/* Records an error code in the block without looking a text up (the text
 * is made when afe_errtostr asks for it); returns 5. */
DB_STATUS record_without_text(ADF_CB *cb, int32_t code);

/* adc_cvinto guarded by ZRAFadfxhdlr: an arithmetic exception raised
 * inside it ends the call with the status the facility's adx_handler gave. */
DB_STATUS guarded_cvinto(ADF_CB *cb, DB_DATA_VALUE *from, DB_DATA_VALUE *into);

/* A conversion run under one of the guards' handlers (ZRAFadfxhdlr or
 * ZRAFcehConversionErrorHandler), for the session block `cb`: its status,
 * or the handler's when the handler ended it. */
using Conversion = DB_STATUS (*)(ADF_CB *cb, DB_DATA_VALUE *from, DB_DATA_VALUE *into);
DB_STATUS guarded_conversion(ADF_CB *cb, int32_t (*handler)(EX_ARGS *), Conversion convert,
                             DB_DATA_VALUE *from, DB_DATA_VALUE *into);

/* call(context), the work of an exported entry that converts or computes
 * values. With a handler of the caller's in force, the call is all; with
 * none, it runs in a frame of its own, whose handler lets the facility
 * settle an arithmetic exception by the session's math-exception mode:
 * ignored or counted, the work goes on; as an error, the entry returns
 * its status with the error recorded, where the process would have ended. */
DB_STATUS entry_guarded(ADF_CB *cb, DB_STATUS (*call)(void *context), void *context);

template <class Call>
DB_STATUS entry_guarded(ADF_CB *cb, Call call)
{
    return entry_guarded(cb, [](void *context) { return (*static_cast<Call *>(context))(); }, &call);
}

}  // namespace afe

#endif
