/* Item statements: the words of SET_SQL, INQUIRE_SQL, GET DATA, PUT DATA
 * and the 4GL attributes with their codes and types, and the collector
 * that checks a statement's items and writes their run-time calls when
 * the statement ends. */
#include "statements/items.h"

#include <algorithm>
#include <array>
#include <string>

#include <embed_items.h>

#include "codegen/arguments.h"
#include "codegen/codegen.h"
#include "diagnostics.h"
#include "pools.h"

int32_t max_attribs = 0;

namespace {

/* SET_SQL and INQUIRE_SQL: the run time's tables, in their order. */
#define ITEM_ROW(word, code, type) {word, code, type},
constexpr ITEM_WORD kSetWords[] = {ZR_SET_ITEMS(ITEM_ROW)};
constexpr ITEM_WORD kInquireWords[] = {ZR_INQUIRE_ITEMS(ITEM_ROW)};
#undef ITEM_ROW

/* Large-object data items: the table order is the order of the call's
 * arguments. */
constexpr int32_t LO_SEGMENT = 0;
constexpr int32_t LO_SEGMENTLENGTH = 1;
constexpr int32_t LO_DATAEND = 2;
constexpr int32_t LO_MAXLENGTH = 3;
constexpr ITEM_WORD kGetDataWords[] = {
    {"segment", LO_SEGMENT, ZR_ITEM_STRING},
    {"maxlength", LO_MAXLENGTH, ZR_ITEM_INTEGER},
    {"segmentlength", LO_SEGMENTLENGTH, ZR_ITEM_INTEGER},
    {"dataend", LO_DATAEND, ZR_ITEM_INTEGER},
};
constexpr ITEM_WORD kPutDataWords[] = {
    {"segment", LO_SEGMENT, ZR_ITEM_STRING},
    {"segmentlength", LO_SEGMENTLENGTH, ZR_ITEM_INTEGER},
    {"dataend", LO_DATAEND, ZR_ITEM_INTEGER},
};

/* Flag-word bits of a large-object data call. */
constexpr int32_t LO_HAS_SEGMENT = 1;
constexpr int32_t LO_HAS_LENGTH = 2;

constexpr ATTR4GL_WORD kInquire4glWords[] = {
    {"allrows", true, 2},   {"classname", true, 6}, {"errorno", false, 1},
    {"errortext", false, 0}, {"firstrow", true, 4}, {"isarray", true, 5},
    {"lastrow", true, 3},   {"recordtypename", true, 6},
};
constexpr ATTR4GL_WORD kSet4glWords[] = {
    {"messages", false, 0},
};

/* Each statement kind with its table and limit. */
struct ITEM_KIND {
    int32_t ik_kind;
    std::span<const ITEM_WORD> ik_words;
    int32_t ik_limit;
};
constexpr std::array<ITEM_KIND, 4> kKinds = {{
    {ITEM_SET_SQL, kSetWords, 26},
    {ITEM_INQUIRE_SQL, kInquireWords, 32},
    {ITEM_GET_DATA, kGetDataWords, 4},
    {ITEM_PUT_DATA, kPutDataWords, 3},
}};

/* Which item types each host type may serve (-1: any). */
constexpr std::array<int32_t, 5> kNumericItems = {0, 5, 30, 31, 39};
constexpr std::array<int32_t, 8> kCharacterItems = {3, 11, 12, 20, 21, 32, 37, 39};

template <std::size_t N>
bool one_of(const std::array<int32_t, N> &set, int32_t value)
{
    for (int32_t member : set)
        if (member == value)
            return true;
    return false;
}

bool suits(int32_t host_type, int32_t item_type)
{
    switch (host_type) {
    case 0:
        return item_type == ZR_ITEM_HANDLER;
    case 10:
    case 30:
    case 31:
        return one_of(kNumericItems, item_type);
    case 20:
    case 21:
    case 24:
    case 32:
        return one_of(kCharacterItems, item_type);
    case 44:
    case 50:
    case 99:
        return true;
    default:
        return false;
    }
}

/* One stored item. */
struct ITEM {
    std::string it_var;
    SYM *it_var_sym;
    bool it_has_ind;
    std::string it_ind;
    SYM *it_ind_sym;
    int32_t it_host_type;
    int32_t it_code;
    int32_t it_item_type;
};

/* The collector of the statement in progress. */
struct COLLECTOR {
    int32_t kind = 0;
    bool not_applicable = true;
    std::span<const ITEM_WORD> words;
    std::array<ITEM, 32> items;
    int32_t count = 0;
};
COLLECTOR collector;

/* Pushes an item's value: a host variable, or a constant by its host
 * type. */
void push_value(const ITEM &item)
{
    if (item.it_var_sym != nullptr) {
        arg_var_add(item.it_var_sym, item.it_var.c_str());
        return;
    }
    int32_t typ = ARG_RAW;
    if (item.it_host_type == T_INT)
        typ = ARG_INT;
    else if (item.it_host_type == T_FLOAT)
        typ = ARG_FLOAT;
    else if (item.it_host_type == T_CHAR)
        typ = ARG_CHAR;
    arg_str_add(typ, item.it_var.c_str());
}

void push_indicator(const ITEM &item)
{
    if (item.it_has_ind)
        arg_var_add(item.it_ind_sym, item.it_ind.c_str());
    else
        arg_int_add(0);
}

/* GET DATA and PUT DATA: every table row's item in table order (absent
 * ones empty), the flag word last, one call. */
void write_lo_data(int32_t kind)
{
    const int32_t length_code = kind == ITEM_GET_DATA ? LO_MAXLENGTH : LO_SEGMENTLENGTH;
    int32_t flags = 0;
    for (const ITEM_WORD &row : collector.words) {
        const ITEM *found = nullptr;
        for (int32_t i = 0; i < collector.count && found == nullptr; ++i)
            if (collector.items[i].it_code == row.iw_code)
                found = &collector.items[i];
        if (found == nullptr) {
            arg_str_add(ARG_RAW, nullptr);
            continue;
        }
        push_value(*found);
        if (row.iw_code == LO_SEGMENT)
            flags |= LO_HAS_SEGMENT;
        else if (row.iw_code == length_code)
            flags |= LO_HAS_LENGTH;
    }
    arg_int_add(flags);
    gen_call(kind);
}

/* SET_SQL and INQUIRE_SQL: one call per item, in statement order. */
void write_item_calls(int32_t kind)
{
    for (int32_t i = 0; i < collector.count; ++i) {
        const ITEM &item = collector.items[i];
        if (kind == ITEM_SET_SQL) {
            arg_int_add(item.it_code);
            if (item.it_item_type == ZR_ITEM_HANDLER) {
                push_value(item);
                gen_call(ZRLQSHSETHANDLER);
            } else {
                push_indicator(item);
                push_value(item);
                gen_call(ZRLQSSSETSQLIO);
            }
        } else {
            push_indicator(item);
            push_value(item);
            arg_int_add(item.it_code);
            gen_call(ZRLQISINQSQLIO);
        }
    }
}

}  // namespace

std::span<const ITEM_WORD> item_table(int32_t kind)
{
    for (const ITEM_KIND &entry : kKinds)
        if (entry.ik_kind == kind)
            return entry.ik_words;
    return {};
}

std::span<const ATTR4GL_WORD> attr4gl_table(int32_t kind)
{
    if (kind == ITEM_INQUIRE_4GL)
        return kInquire4glWords;
    return kSet4glWords;
}

void item_start(int32_t kind)
{
    collector.kind = kind;
    collector.count = 0;
    collector.not_applicable = true;
    collector.words = {};
    for (const ITEM_KIND &entry : kKinds) {
        if (entry.ik_kind == kind) {
            collector.not_applicable = false;
            collector.words = entry.ik_words;
            max_attribs = entry.ik_limit;
        }
    }
}

void item_add(const char *variable, SYM *var_sym, const char *indicator, SYM *ind_sym,
              int32_t host_type, const char *word)
{
    if (collector.not_applicable)
        return;
    const char *name = word != nullptr ? word : "";
    const auto row = std::find_if(collector.words.begin(), collector.words.end(),
                                  [name](const ITEM_WORD &candidate) { return same_word(candidate.iw_word, name); });
    if (row == collector.words.end()) {
        er_write(E_EQ0081_ITEM_WORD, EQ_ERROR, 1, name);
        return;
    }
    // The collector holds at most the largest limit, whatever max_attribs says.
    const int32_t limit = std::min<int32_t>(max_attribs, static_cast<int32_t>(collector.items.size()));
    if (collector.count >= limit) {
        er_write(E_EQ0316_TOO_MANY_ARGS, EQ_ERROR, 1, &limit);
        return;
    }
    if (!suits(host_type, row->iw_type)) {
        er_write(E_EQ0083_ITEM_TYPE, EQ_ERROR, 1, name);
        return;
    }
    ITEM &item = collector.items[collector.count++];
    item.it_var = variable != nullptr ? variable : "";
    item.it_var_sym = var_sym;
    item.it_has_ind = indicator != nullptr;
    item.it_ind = indicator != nullptr ? indicator : "";
    item.it_ind_sym = ind_sym;
    item.it_host_type = host_type;
    item.it_code = row->iw_code;
    item.it_item_type = row->iw_type;
}

void item_end(int32_t kind)
{
    if (collector.not_applicable || collector.kind != kind) {
        er_write(E_EQ0080_ITEM_KIND, EQ_ERROR, 0);
        return;
    }
    if (kind == ITEM_GET_DATA || kind == ITEM_PUT_DATA) {
        write_lo_data(kind);
    } else {
        write_item_calls(kind);
    }
    // A second end without a new start is a fault of the caller.
    collector.not_applicable = true;
}

int32_t attr4gl_code(int32_t kind, const char *word, int32_t has_object)
{
    const char *name = word != nullptr ? word : "";
    for (const ATTR4GL_WORD &row : attr4gl_table(kind)) {
        if (!same_word(row.aw_word, name))
            continue;
        if (row.aw_object && has_object == 0) {
            er_write(E_EQ0153_NEEDS_OBJECT, EQ_ERROR, 1, name);
            return -1;
        }
        if (!row.aw_object && has_object != 0) {
            er_write(E_EQ0154_NO_OBJECT, EQ_ERROR, 1, name);
            return -1;
        }
        return row.aw_code;
    }
    er_write(E_EQ0081_ITEM_WORD, EQ_ERROR, 1, name);
    return -1;
}
