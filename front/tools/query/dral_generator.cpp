// The older DRAL form of the query generator: "retrieve(" target ")where "
// qualification, built from texts with value markers, its rows delivered
// straight into the caller's variables, or first spilled to a temporary
// file when a detail query runs once per master row.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <portlayer/cv.h>
#include <portlayer/lo.h>
#include <portlayer/me.h>

#include "fe_catalog.h"
#include "fe_session.h"
#include "fe_tools.h"
#include "tools/query/query_internal.h"

namespace {

using namespace qg;

constexpr int kFloatType = 31;
constexpr int kIntegerType = 30;

QDESC_DRAL *dral(QDESC *d) { return reinterpret_cast<QDESC_DRAL *>(d); }

// Falls back to a point when there is no control block or when it holds no decimal character.
char decimal_character()
{
    const ADF_CB *cb = FEadfcb();
    return cb != nullptr && cb->adf_decimal_char != 0 ? static_cast<char>(cb->adf_decimal_char) : '.';
}

// A value marker's number: a float or an integer of `digit` bytes as text.
bool number(char letter, char digit, const void *value, std::string &out)
{
    // The size is the digit itself, so the marker "f8" reads an 8-byte float and "i2" a 2-byte
    // integer. ZRconvert widens either one to the single size the formatting call below takes.
    const int size = digit - '0';
    if (letter == 'f') {
        double converted = 0;
        if (ZRconvert(const_cast<void *>(value), &converted, kFloatType, size, kFloatType, 8) != 0)
            return false;
        char text[40];
        int16_t length = 0;
        CVfa(converted, 28, 10, 'e', decimal_character(), text, &length);
        out += text;
        return true;
    }
    int32_t converted = 0;
    if (ZRconvert(const_cast<void *>(value), &converted, kIntegerType, size, kIntegerType, 4) != 0)
        return false;
    char text[16];
    CVla(converted, text);
    out += text;
    return true;
}

// Only trailing blanks go; leading and inner ones stay. A null pointer counts as an empty string,
// so the quoting functions need no null check of their own.
std::string trimmed(const char *text)
{
    std::string s = text != nullptr ? text : "";
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// A "%c" value of the qualification as a quoted string: a double quote
// gets a backslash; a backslash before a quote of the value, or last, is
// doubled so that it cannot end the string; other backslashes (escapes of
// pattern characters) stay.
void quote_qualification(const char *text, std::string &out)
{
    const std::string s = trimmed(text);
    out += '"';
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"')
            out += "\\\"";
        else if (c == '\\' && (i + 1 == s.size() || s[i + 1] == '"'))
            out += "\\\\";
        else
            out += c;
    }
    out += '"';
}

// A "$c" value of the target: quotes and backslashes escaped, "%" doubled.
void quote_target(const char *text, std::string &out)
{
    const std::string s = trimmed(text);
    out += '"';
    for (const char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
        // The finished target is handed to ZRparret, which takes a "%" as the start of a result
        // directive, so a literal one has to be doubled: the value 5% is written as "5%%".
        if (c == '%')
            out += '%';
    }
    out += '"';
}

// A text with its value markers replaced: `marker` followed by "c" takes
// the next value as a string through `quote`, followed by "f" or "i" and a
// size from 1 to 8 as a number; anything else stays as written, as does the
// whole text without values. False when a number cannot be written.
bool replace_markers(const char *text, char marker, void *const *values, void (*quote)(const char *, std::string &),
                     std::string &out)
{
    // Without values even the markers pass through unchanged, as there is nothing to put in their
    // place.
    if (values == nullptr) {
        out += text;
        return true;
    }
    // Index of the next unused value. The array carries no count, so the caller must supply one
    // pointer for each marker, in the order of the text.
    std::size_t next = 0;
    for (const char *p = text; *p != '\0'; ++p) {
        // A marker character that ends the text is copied as it stands; this test also keeps p[1]
        // and p[2] below within the string.
        if (*p != marker || p[1] == '\0') {
            out += *p;
            continue;
        }
        const char letter = p[1];
        if (letter == 'c') {
            quote(static_cast<const char *>(values[next++]), out);
            ++p;
        } else if ((letter == 'f' || letter == 'i') && p[2] >= '1' && p[2] <= '8') {
            // A marker such as "%i4" is three characters long: two are skipped here and the third
            // by the loop. "%i9" fails the size test, so it is copied as written and uses up no
            // value.
            if (!number(letter, p[2], values[next++], out))
                return false;
            p += 2;
        } else {
            // Both characters are copied at once, so the second of a doubled marker cannot begin a
            // marker of its own.
            out += *p;
            out += letter;
            ++p;
        }
    }
    return true;
}

// The qualification with its markers replaced, and the sort clause.
bool build_qualification(const QDESC_DRAL *d, std::string &out)
{
    const char *text = d->qd_qual;
    // send_query always writes ")where ", so a missing qualification becomes a condition that
    // holds for every row.
    if (text == nullptr || *text == '\0')
        out = "1 = 1";
    else if (!replace_markers(text, '%', d->qd_qualvalues, quote_qualification, out))
        return false;
    // The names end with a null pointer. The names "name" and "id" with the directions "a" and
    // null give " sort by RET_VARname:a,RET_VARid:"; a missing direction leaves nothing after the
    // colon.
    if (d->qd_sortnames != nullptr && d->qd_sortnames[0] != nullptr) {
        out += " sort by ";
        for (int i = 0; d->qd_sortnames[i] != nullptr; ++i) {
            if (i > 0)
                out += ",";
            out += "RET_VAR";
            out += d->qd_sortnames[i];
            out += ":";
            out += d->qd_sortdirs != nullptr && d->qd_sortdirs[i] != nullptr ? d->qd_sortdirs[i] : "";
        }
    }
    return true;
}

bool build_target(const QDESC_DRAL *d, std::string &out)
{
    return replace_markers(d->qd_target, '$', d->qd_targetvalues, quote_target, out);
}

// Sends "retrieve(" target ")where " qualification and starts the loop;
// false when the texts could not be built (nothing sent).
int32_t send_query(QDESC_DRAL *d, bool unique)
{
    // Both texts are built before the first write, so a value that cannot be converted returns an
    // error while no part of the query has been sent.
    std::string target;
    std::string qualification;
    if (!build_target(d, target) || !build_qualification(d, qualification))
        return QG_BAD_ELEMENT;
    write_text(unique ? "retrieve unique(" : "retrieve(");
    // qd_results decides where the rows land: the caller's variables in direct mode, the row
    // buffer once set_up_buffer has swapped the pointers.
    ZRparret(target.c_str(), d->qd_results);
    write_text(")where ");
    write_text(qualification.c_str());
    // The 0 returned below only says that the query was sent. Both callers test ZRerrtest before
    // they fetch.
    ZRretinit(nullptr, 0);
    return 0;
}

// One result directive of the target text.
struct Directive {
    char letter;       // 'a', 'c', 'f' or 'i'
    int32_t size;      // bytes in the row buffer
};

// The directives of the target text with their row-buffer sizes.
std::vector<Directive> directives(const QDESC_DRAL *d)
{
    std::vector<Directive> all;
    // Sizes and results are counted apart, because a directive takes one result but a varying
    // number of sizes: none for "%a", one for "%c", two for "%f" and "%i".
    std::size_t size_at = 0;
    std::size_t value_at = 0;
    for (const char *p = d->qd_target; *p != '\0'; ++p) {
        if (*p != '%')
            continue;
        const char letter = p[1];
        if (letter == '%') {
            ++p;
        } else if (letter == 'a') {
            // The length comes from the caller's own data value, so this must run while qd_results
            // still holds the caller's pointers; set_up_buffer calls it before the swap.
            const auto *dv = static_cast<const DB_DATA_VALUE *>(d->qd_results[value_at]);
            all.push_back({'a', dv->db_length});
            ++value_at;
            ++p;
        } else if (letter == 'c') {
            // One byte more than the size given, for the terminating null: a size of 20 takes 21
            // bytes of the row.
            all.push_back({'c', d->qd_sizes[size_at] + 1});
            ++size_at;
            ++value_at;
            ++p;
        } else if (letter == 'f' || letter == 'i') {
            // The second of the two sizes is the width in bytes. For "%c,%i4" with the sizes {20,
            // n, 4}, the string takes index 0 and the integer reads index 2.
            all.push_back({letter, d->qd_sizes[size_at + 1]});
            size_at += 2;
            ++value_at;
            // Steps over the letter and the digit after it, but not over the end of the text when
            // the digit is absent.
            p += p[2] != '\0' ? 2 : 1;
        }
    }
    return all;
}

// Makes the row buffer and puts the generator's result pointers into the
// descriptor: 0, or QG_BAD_BUFFER when "%a" is mixed with other
// directives, QG_NO_MEMORY.
int32_t set_up_buffer(QDESC_DRAL *d)
{
    QG_STATE *s = d->qd_state;
    const std::vector<Directive> all = directives(d);
    std::size_t values = 0;
    for (const Directive &dir : all)
        values += dir.letter == 'a';
    // All or none may be "%a", since copy_row picks one way of copying for the whole row by
    // whether qgs_values is set.
    if (values != 0 && values != all.size())
        return QG_BAD_BUFFER;
    int32_t size = 0;
    std::vector<int32_t> offsets;
    for (const Directive &dir : all) {
        // Each column starts at a multiple of 4. Columns of 21 and 4 bytes get the offsets 0 and
        // 24, and the row is 28 bytes long.
        size = (size + 3) & ~3;
        offsets.push_back(size);
        size += dir.size;
    }
    // At least one element, so that a target without directives does not ask for blocks of no
    // bytes.
    const std::size_t count = all.empty() ? 1 : all.size();
    s->qgs_rowbuf = static_cast<char *>(ZRMEreqmem(0, static_cast<uint32_t>(size > 0 ? size : 1), 1, nullptr));
    s->qgs_sizes = static_cast<int32_t *>(ZRMEreqmem(0, static_cast<uint32_t>(sizeof(int32_t) * count), 1, nullptr));
    auto **pointers = static_cast<void **>(ZRMEreqmem(0, static_cast<uint32_t>(sizeof(void *) * count), 1, nullptr));
    if (values != 0)
        s->qgs_values = static_cast<DB_DATA_VALUE *>(
            ZRMEreqmem(0, static_cast<uint32_t>(sizeof(DB_DATA_VALUE) * count), 1, nullptr));
    if (s->qgs_rowbuf == nullptr || s->qgs_sizes == nullptr || pointers == nullptr ||
        (values != 0 && s->qgs_values == nullptr)) {
        // Only the pointer array is freed here, as nothing else refers to it yet. The other blocks
        // are already recorded in the state, and the caller must run release_buffer to free them.
        if (pointers != nullptr)
            MEfree(pointers);
        return QG_NO_MEMORY;
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        s->qgs_sizes[i] = all[i].size;
        if (all[i].letter == 'a') {
            const auto *caller = static_cast<const DB_DATA_VALUE *>(d->qd_results[i]);
            // The copy keeps the caller's description of the value, its length included; only its
            // data pointer is turned to the row buffer.
            s->qgs_values[i] = *caller;
            s->qgs_values[i].db_data = s->qgs_rowbuf + offsets[i];
            pointers[i] = &s->qgs_values[i];
        } else {
            pointers[i] = s->qgs_rowbuf + offsets[i];
        }
    }
    s->qgs_rowsize = size;
    s->qgs_count = static_cast<int32_t>(all.size());
    // The swap comes last, after every step that can fail. From here on a non-null qgs_columns
    // means that qd_results is the generator's own array.
    s->qgs_columns = d->qd_results;
    d->qd_results = pointers;
    return 0;
}

// Frees the row buffer and gives the descriptor back the caller's result
// pointers.
void release_buffer(QDESC_DRAL *d)
{
    QG_STATE *s = d->qd_state;
    // Without a swap qd_results belongs to the caller and must not be freed.
    if (s->qgs_columns != nullptr) {
        MEfree(d->qd_results);
        d->qd_results = s->qgs_columns;
        s->qgs_columns = nullptr;
    }
    for (void *block : {static_cast<void *>(s->qgs_rowbuf), static_cast<void *>(s->qgs_sizes),
                        static_cast<void *>(s->qgs_values)})
        if (block != nullptr)
            MEfree(block);
    // Clearing the pointers makes a second call harmless, and a null qgs_rowbuf tells
    // spilled_start to build the buffer again.
    s->qgs_rowbuf = nullptr;
    s->qgs_sizes = nullptr;
    s->qgs_values = nullptr;
    s->qgs_rowsize = 0;
    s->qgs_count = 0;
}

// Copies the row in the buffer into the caller's variables.
void copy_row(QDESC_DRAL *d)
{
    QG_STATE *s = d->qd_state;
    void **pointers = d->qd_results;
    for (int32_t i = 0; i < s->qgs_count; ++i) {
        if (s->qgs_values != nullptr) {
            auto *caller = static_cast<DB_DATA_VALUE *>(s->qgs_columns[i]);
            // Only the data bytes are copied; the caller's DB_DATA_VALUE itself is left as it is.
            std::memcpy(caller->db_data, s->qgs_values[i].db_data, static_cast<std::size_t>(caller->db_length));
        } else {
            std::memcpy(s->qgs_columns[i], pointers[i], static_cast<std::size_t>(s->qgs_sizes[i]));
        }
    }
}

void set_rowcount(int32_t count) { ZReqstio("rowcount", nullptr, 1, kIntegerType, 4, &count); }

// The spill file's stream and its location.
FILE *&spill_file(QG_STATE *s) { return reinterpret_cast<FILE *&>(s->qgs_stream); }

void close_spill(QG_STATE *s)
{
    if (spill_file(s) != nullptr)
        std::fclose(spill_file(s));
    spill_file(s) = nullptr;
}

// --- direct mode -----------------------------------------------------

int32_t direct_finish(QDESC_DRAL *d, int32_t *status)
{
    QG_STATE *s = d->qd_state;
    // QGS_UNIQUE has to be cleared at the end of a run, because QG_generate sets it for the
    // actions F and G but does not clear it for C and E.
    s->qgs_flags &= ~(QGS_RUNNING | QGS_UNIQUE);
    *status = QG_STATUS_END;
    // The error is read before set_rowcount makes another run-time call. The row count is set only
    // when the query ended without one.
    const int32_t error = FEinqerr();
    if (error == 0)
        set_rowcount(s->qgs_rows);
    s->qgs_rows = 0;
    return error;
}

int32_t direct_fetch(QDESC_DRAL *d, int32_t *status)
{
    QG_STATE *s = d->qd_state;
    // Returns after one good row and leaves the retrieve loop open, so the next call goes on where
    // this one stopped. Rows that arrive with an error are passed over and not counted.
    while (ZRtupget() != 0) {
        if (ZRerrtest() != 0)
            continue;
        ++s->qgs_rows;
        s->qgs_flags |= QGS_RUNNING;
        *status = QG_STATUS_ROW;
        return 0;
    }
    ZRflush(nullptr, 0);
    return direct_finish(d, status);
}

int32_t direct(QDESC_DRAL *d, int action, int32_t *status)
{
    QG_STATE *s = d->qd_state;
    switch (action) {
    // Direct mode has no detail query, so "next row" and "next master row" are the same thing.
    case 'B':
    case 'D':
        if ((s->qgs_flags & QGS_RUNNING) == 0) {
            *status = QG_STATUS_END;
            return 0;
        }
        return direct_fetch(d, status);
    case 'A':
        if ((s->qgs_flags & QGS_RUNNING) == 0) {
            *status = QG_STATUS_END;
            return 0;
        }
        // Ends the retrieve loop early; direct_finish then sets the row count to the rows
        // delivered so far.
        ZRbreak();
        return direct_finish(d, status);
    default: {
        // Rows go straight to the caller's variables.
        s->qgs_flags &= ~QGS_BUFFERED;
        // An earlier spilled run may have left row-buffer pointers in qd_results. The caller's
        // must be back before send_query passes them on.
        release_buffer(d);
        if (const int32_t error = send_query(d, (s->qgs_flags & QGS_UNIQUE) != 0); error != 0) {
            *status = QG_STATUS_END;
            return error;
        }
        if (ZRerrtest() != 0) {
            ZRflush(nullptr, 0);
            return direct_finish(d, status);
        }
        return direct_fetch(d, status);
    }
    }
}

// --- spilled mode ----------------------------------------------------

int32_t spilled_finish(QDESC_DRAL *d, int32_t error, int32_t *status)
{
    QG_STATE *s = d->qd_state;
    // The count must be set before qgs_rows is cleared below. Unlike direct_finish, this sets it
    // after an error too, and the error is the one handed in.
    set_rowcount(s->qgs_rows);
    close_spill(s);
    s->qgs_rows = 0;
    s->qgs_flags &= ~(QGS_RUNNING | QGS_UNIQUE);
    *status = QG_STATUS_END;
    return error;
}

int32_t read_row(QDESC_DRAL *d, int32_t *status)
{
    QG_STATE *s = d->qd_state;
    FILE *file = spill_file(s);
    // A short read is the normal end of the spilled rows, so it finishes with error 0.
    if (file == nullptr ||
        std::fread(s->qgs_rowbuf, 1, static_cast<std::size_t>(s->qgs_rowsize), file) !=
            static_cast<std::size_t>(s->qgs_rowsize))
        return spilled_finish(d, 0, status);
    ++s->qgs_rows;
    // The master row must reach the caller's variables before the detail starts: a detail whose
    // qualification values point at those variables is then built from this row.
    copy_row(d);
    s->qgs_flags |= QGS_RUNNING | QGS_DETAIL_OPEN;
    *status = QG_STATUS_ROW;
    if (d->qd_detail == nullptr)
        return 0;
    int32_t detail_status = 0;
    // The detail runs once for each master row and inherits "unique" from it. Its first row is
    // fetched by this same call.
    const int32_t error = QG_generate(reinterpret_cast<QDESC *>(d->qd_detail),
                                      (s->qgs_flags & QGS_UNIQUE) != 0 ? 'F' : 'C', &detail_status);
    if (error != 0)
        return spilled_finish(d, error, status);
    // A master row without detail rows is reported as QG_STATUS_DETAIL instead of QG_STATUS_ROW;
    // its columns are in the caller's variables all the same.
    if (detail_status == QG_STATUS_END) {
        s->qgs_flags &= ~QGS_DETAIL_OPEN;
        *status = QG_STATUS_DETAIL;
    }
    return 0;
}

int32_t spilled_start(QDESC_DRAL *d, int32_t *status)
{
    QG_STATE *s = d->qd_state;
    *status = QG_STATUS_END;
    LOCATION location{};
    FILE *file = nullptr;
    if (FEt_open_bin("w+", "qg", "", &location, &file) != 0 || file == nullptr)
        return QG_SPILL_OPEN;
    // The name is removed while the stream stays open, so on a POSIX system the file vanishes when
    // close_spill closes it.
    LOdelete(&location);
    spill_file(s) = file;
    // Spilled rows always pass through the row buffer, also after the
    // descriptor ran direct.
    s->qgs_flags |= QGS_BUFFERED;
    // The buffer is kept from one run to the next and built only when there is none.
    if (s->qgs_rowbuf == nullptr) {
        if (set_up_buffer(d) != 0) {
            release_buffer(d);
            close_spill(s);
            return QG_NO_MEMORY;
        }
    }
    if (const int32_t error = send_query(d, (s->qgs_flags & QGS_UNIQUE) != 0); error != 0) {
        close_spill(s);
        return error;
    }
    int32_t error = 0;
    if (ZRerrtest() == 0) {
        const std::size_t size = static_cast<std::size_t>(s->qgs_rowsize);
        // All master rows are fetched before read_row starts a detail, so the master's retrieve
        // loop is over by the time the detail sends its own query.
        while (ZRtupget() != 0) {
            if (ZRerrtest() != 0)
                continue;
            // Flushing after each row makes a failed write show at once, so the retrieve can be
            // broken off at that row.
            if (error == 0 && (std::fwrite(s->qgs_rowbuf, 1, size, file) != size || std::fflush(file) != 0))
                error = QG_SPILL_WRITE;
            if (error != 0) {
                ZRbreak();
                break;
            }
        }
    }
    if (error == 0)
        ZRflush(nullptr, 0);
    if (error == 0)
        error = FEinqerr();
    // C requires a repositioning between writing and reading the same stream; this one also
    // returns to the first row.
    if (error == 0 && std::fseek(file, 0, SEEK_SET) != 0)
        error = QG_SPILL_OPEN;
    if (error != 0) {
        close_spill(s);
        s->qgs_flags &= ~(QGS_RUNNING | QGS_UNIQUE);
        return error;
    }
    return read_row(d, status);
}

int32_t spilled(QDESC_DRAL *d, int action, int32_t *status)
{
    QG_STATE *s = d->qd_state;
    QDESC *detail = reinterpret_cast<QDESC *>(d->qd_detail);
    switch (action) {
    case 'C':
    case 'E':
    case 'F':
    case 'G':
        return spilled_start(d, status);
    case 'B':
        // Take a master M1 with two detail rows and M2 with none. The start gives ROW (M1, first
        // detail), then B gives ROW (second detail), DETAIL (M1 done), DETAIL (M2, no details) and
        // END.
        if (detail != nullptr && (s->qgs_flags & QGS_DETAIL_OPEN) != 0) {
            int32_t detail_status = 0;
            const int32_t error = QG_generate(detail, 'B', &detail_status);
            if (error != 0)
                return spilled_finish(d, error, status);
            *status = QG_STATUS_ROW;
            if (detail_status == QG_STATUS_END) {
                s->qgs_flags &= ~QGS_DETAIL_OPEN;
                *status = QG_STATUS_DETAIL;
            }
            return 0;
        }
        return read_row(d, status);
    case 'D':
        // Here D without a running query is an error, while direct mode answers it with a plain
        // end.
        if ((s->qgs_flags & QGS_RUNNING) == 0) {
            *status = QG_STATUS_END;
            return QG_NOT_RUNNING;
        }
        // Drops the detail rows still left for this master row before moving to the next one.
        // Action A does no harm to a detail that has already ended.
        if (detail != nullptr) {
            int32_t detail_status = 0;
            if (const int32_t error = QG_generate(detail, 'A', &detail_status); error != 0) {
                s->qgs_flags &= ~(QGS_RUNNING | QGS_UNIQUE);
                *status = QG_STATUS_END;
                return error;
            }
        }
        return read_row(d, status);
    case 'A': {
        int32_t error = 0;
        if ((s->qgs_flags & QGS_RUNNING) != 0) {
            // The detail is ended first, and only when it is still open.
            if (detail != nullptr && (s->qgs_flags & QGS_DETAIL_OPEN) != 0) {
                int32_t detail_status = 0;
                error = QG_generate(detail, 'A', &detail_status);
            }
            close_spill(s);
            if (error != 0) {
                *status = QG_STATUS_END;
                return error;
            }
        }
        return spilled_finish(d, 0, status);
    }
    default:
        return read_row(d, status);
    }
}

}  // namespace

extern "C" {

int32_t QG_generate(QDESC *q, int32_t action, int32_t *status)
{
    QDESC_DRAL *d = dral(q);
    *status = QG_STATUS_END;
    // C is a plain start, F a unique one, E a spilled one and G both. B, D and A continue or end a
    // run that one of these began.
    const bool start = action == 'C' || action == 'E' || action == 'F' || action == 'G';
    if (start) {
        if (!run_time_ready())
            return QG_BAD_ELEMENT;
        // The state is made at the first start and kept until QG_free, which lets later runs reuse
        // the row buffer.
        if (d->qd_state == nullptr) {
            if ((d->qd_state = ZRQG_alloc()) == nullptr)
                return QG_NO_MEMORY;
            d->qd_state->qgs_flags = QGS_STARTED | QGS_BUFFERED;
        } else {
            d->qd_state->qgs_flags &= ~(QGS_RUNNING | QGS_DETAIL_OPEN);
            d->qd_state->qgs_flags |= QGS_STARTED;
        }
        d->qd_state->qgs_rows = 0;
        if (action == 'F' || action == 'G')
            d->qd_state->qgs_flags |= QGS_UNIQUE;
        if (action == 'E' || action == 'G')
            d->qd_state->qgs_flags |= QGS_SPILLED;
        else
            d->qd_state->qgs_flags &= ~QGS_SPILLED;
    }
    // B, D or A before any start ends up here.
    if (d->qd_state == nullptr)
        return QG_NO_STATE;
    if (!run_time_ready())
        return QG_BAD_ELEMENT;
    // The mode is worked out anew on every call, so qd_detail must not be changed between the
    // start and the end of a run. A descriptor with a detail is always spilled.
    if (d->qd_detail == nullptr && (d->qd_state->qgs_flags & QGS_SPILLED) == 0)
        return direct(d, action, status);
    return spilled(d, action, status);
}

int32_t QG_inquery(QDESC *q)
{
    const QDESC_DRAL *d = dral(q);
    // QGS_RUNNING is set when a row is delivered, so this gives 0 after a start that found no
    // rows, and also for a null descriptor.
    return d != nullptr && d->qd_state != nullptr && (d->qd_state->qgs_flags & QGS_RUNNING) != 0;
}

int32_t QG_trmwhite(QDESC *q)
{
    QDESC_DRAL *d = dral(q);
    if (d->qd_state == nullptr)
        return QG_NO_STATE;
    // After a buffered run qd_results points into the row buffer. The strings to trim are the
    // caller's, which are then in qgs_columns.
    void **results = (d->qd_state->qgs_flags & QGS_BUFFERED) != 0 && d->qd_state->qgs_columns != nullptr
                         ? d->qd_state->qgs_columns
                         : d->qd_results;
    std::size_t at = 0;
    for (const char *p = d->qd_target; *p != '\0'; ++p) {
        if (*p != '%')
            continue;
        const char letter = p[1];
        if (letter == '%') {
            ++p;
            continue;
        }
        if (letter == 'c') {
            char *text = static_cast<char *>(results[at]);
            std::size_t length = std::strlen(text);
            while (length > 0 && text[length - 1] == ' ')
                text[--length] = '\0';
        }
        // Every directive moves the index, not just "%c", so that it stays in step with the
        // results: in "%i4,%c" the string is result 1.
        if (letter == 'a' || letter == 'c' || letter == 'f' || letter == 'i')
            ++at;
    }
    return 0;
}

void QG_free(QDESC *q)
{
    // Follows the chain of details and stops at the first descriptor without a state. The
    // descriptors themselves stay with the caller.
    for (QDESC_DRAL *d = dral(q); d != nullptr && d->qd_state != nullptr; d = d->qd_detail) {
        QG_STATE *s = d->qd_state;
        close_spill(s);
        // Must come before the state is freed, since the state holds the caller's result pointers
        // that go back into the descriptor.
        release_buffer(d);
        if (s->qgs_loctext != nullptr)
            MEfree(s->qgs_loctext);
        MEfree(s);
        // A second QG_free then does nothing, and a new start allocates a fresh state.
        d->qd_state = nullptr;
    }
}

}  // extern "C"
