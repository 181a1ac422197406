// The argument array of the next generated call. Grammar actions append
// the arguments of a statement; a call built inside another starts a
// sub-list at the present end; the emitters read arguments 1..n of the
// current sub-list, and reading one that was never pushed is reported when
// the statement ends.
#include <algorithm>
#include <array>
#include <cstdio>

#include <portlayer/si.h>

#include "codegen/arguments.h"
#include "diagnostics.h"
#include "esq_state.h"

namespace {

std::array<ARG_ENTRY, ARG_MAX> arg_array{};
int32_t arg_icnt = 0;   // entries in use
int32_t arg_ierr = 0;   // the overflow was reported
int32_t arg_isub = 0;   // where the current call's arguments begin
int32_t arg_ocnt = 0;   // arguments already taken
int32_t arg_oerr = 0;   // an emitter asked for one that does not exist

// What a read of a missing argument yields when there is not even a first.
char kMissingName[] = "ZRargerr";
const ARG_ENTRY kMissing = {nullptr, ARG_RAW, ARG_TAG_TEXT, {.s = kMissingName}};

void append(const ARG_ENTRY &entry)
{
    if (arg_icnt >= ARG_MAX) {
        if (arg_ierr == 0) {
            int32_t limit = ARG_MAX;
            er_write(E_EQ0316_TOO_MANY_ARGS, EQ_ERROR, 1, &limit);
            arg_ierr = 1;
        }
        return;
    }
    arg_array[static_cast<std::size_t>(arg_icnt++)] = entry;
}

// Argument i (1-based in the current sub-list); out of range is noted and
// argument 1 is read instead.
const ARG_ENTRY &entry(int32_t i)
{
    if (i < 1 || i > arg_icnt - arg_isub) {
        arg_oerr = 1;
        i = 1;
        if (arg_icnt - arg_isub < 1)
            return kMissing;
    }
    return arg_array[static_cast<std::size_t>(arg_isub + i - 1)];
}

}  // namespace

void arg_var_add(SYM *sym, const char *text)
{
    ARG_ENTRY added{sym, ARG_HOSTVAR, ARG_TAG_TEXT, {}};
    added.arg_data.s = const_cast<char *>(text != nullptr ? text : kMissingName);
    append(added);
}

void arg_str_add(int32_t typ, const char *text)
{
    ARG_ENTRY added{nullptr, typ, ARG_TAG_TEXT, {}};
    added.arg_data.s = const_cast<char *>(text);
    append(added);
}

void arg_int_add(int32_t n)
{
    ARG_ENTRY added{nullptr, ARG_INT, ARG_TAG_INT, {}};
    added.arg_data.i = n;
    append(added);
}

void arg_sub_start() { arg_isub = arg_icnt; }

int32_t arg_next()
{
    if (++arg_ocnt > arg_icnt - arg_isub) {
        arg_oerr = 1;
        return 1;
    }
    return arg_ocnt;
}

const char *arg_name(int32_t i)
{
    const ARG_ENTRY &a = entry(i);
    return a.arg_tag == ARG_TAG_TEXT ? a.arg_data.s : kMissingName;
}

int32_t arg_get(int32_t i, int32_t tag, void *out)
{
    const ARG_ENTRY &a = entry(i);
    if (a.arg_tag != tag || out == nullptr)
        return 0;
    if (tag == ARG_TAG_INT)
        *static_cast<int32_t *>(out) = a.arg_data.i;
    else if (tag == ARG_TAG_FLOAT)
        *static_cast<double *>(out) = a.arg_data.f;
    else
        return 0;
    return 1;
}

SYM *arg_sym(int32_t i) { return entry(i).arg_sym; }

int32_t arg_typ(int32_t i) { return entry(i).arg_typ; }

int32_t arg_tag(int32_t i) { return entry(i).arg_tag; }

int32_t arg_count() { return arg_icnt - arg_isub; }

void arg_move(int32_t lo, int32_t hi)
{
    if (lo < 1 || hi < lo || hi > arg_icnt - arg_isub)
        er_write(E_EQ051B_BAD_MOVE, EQ_FATAL, 0);
    auto first = arg_array.begin() + arg_isub + lo - 1;
    auto middle = arg_array.begin() + arg_isub + hi;
    std::rotate(first, middle, arg_array.begin() + arg_icnt);
}

void arg_free()
{
    if (arg_oerr != 0) {
        int32_t count = arg_icnt - arg_isub;
        er_write(E_EQ0317_ARG_MISSING, EQ_ERROR, 1, &count);
    }
    arg_icnt = arg_isub;
    arg_isub = 0;
    arg_ierr = 0;
    arg_ocnt = 0;
    arg_oerr = 0;
}

void arg_dump(const char *title)
{
    FILE *dump = eq->dumpfile;
    SIfprintf(dump, "ARG_DUMP: %s\n", title != nullptr ? title : "Arg_array");
    SIfprintf(dump, "  arg_icnt = %d, arg_ierr = %d, arg_isub = %d, ", static_cast<int>(arg_icnt),
              static_cast<int>(arg_ierr), static_cast<int>(arg_isub));
    SIfprintf(dump, "arg_ocnt = %d, arg_oerr = %d\n", static_cast<int>(arg_ocnt),
              static_cast<int>(arg_oerr));
    for (int32_t i = 0; i < arg_icnt; ++i) {
        const ARG_ENTRY &a = arg_array[static_cast<std::size_t>(i)];
        if (i > 0)
            SIfprintf(dump, ",\n");
        SIfprintf(dump, "  arg[%2d]: sym = %p, typ = %d, tag = %d, data = ", static_cast<int>(i),
                  static_cast<void *>(a.arg_sym), static_cast<int>(a.arg_typ),
                  static_cast<int>(a.arg_tag));
        if (a.arg_tag == ARG_TAG_INT)
            SIfprintf(dump, "(i) %d", static_cast<int>(a.arg_data.i));
        else if (a.arg_tag == ARG_TAG_FLOAT)
            SIfprintf(dump, "(f) %f", a.arg_data.f);
        else
            SIfprintf(dump, "(s) %s", a.arg_data.s != nullptr ? a.arg_data.s : "<null>");
    }
    SIfprintf(dump, "\n");
    SIflush(dump);
}
