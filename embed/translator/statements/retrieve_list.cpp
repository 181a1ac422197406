// The retrieve list: the INTO targets of a SELECT in a queue of small
// records, kept until the row-moving calls are written. The texts are
// copied into the current local string table, which outlives the
// statement.
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include <portlayer/si.h>

#include "codegen/arguments.h"
#include "codegen/codegen.h"
#include "codegen/query_text.h"
#include "codegen/statement_modes.h"
#include "diagnostics.h"
#include "esq_state.h"
#include "statements/records.h"
#include "statements/retrieve_list.h"

namespace {

// Stands in ret_ind for a missing indicator, so the field is never null: has_indicator compares
// the text and the dump prints it as it is.
constexpr char kNoIndicator[] = "$";

// One queue serves every statement; it is set up by the first ret_add, and targets_made guards
// each use before that.
Q_DESC targets{};
bool targets_made = false;

// Valid only while ret_link is the first field of RET_ENTRY.
RET_ENTRY *entry_of(Q_ELM *elem) { return reinterpret_cast<RET_ENTRY *>(elem); }

uintptr_t address(const void *p) { return reinterpret_cast<uintptr_t>(p); }

bool has_indicator(const RET_ENTRY &entry) { return std::strcmp(entry.ret_ind, kNoIndicator) != 0; }

// A target without an indicator still passes 0, so the arguments after it keep their positions.
void push_indicator(const RET_ENTRY &entry)
{
    if (has_indicator(entry))
        arg_var_add(entry.ret_indptr, entry.ret_ind);
    else
        arg_int_add(0);
}

void emit_handler(const RET_ENTRY &entry)
{
    // Tested once for both switches, so padding turned off before the handler call is turned on
    // again after it.
    const bool blank_pad = (eq->eq_flags & EQ_BLANK_PAD) != 0;
    if (blank_pad)
        sqmods(SQ_BLANK_PAD_OFF);
    arg_sub_start();
    arg_int_add(1);
    push_indicator(entry);
    arg_str_add(ARG_RAW, entry.ret_name);
    arg_str_add(ARG_RAW, entry.ret_dims);
    gen_call(ZRLQLDH_LODATAHANDLER);
    if (blank_pad)
        sqmods(SQ_BLANK_PAD_ON);
}

void emit_target(const RET_ENTRY &entry)
{
    arg_sub_start();
    // The indicator goes before the variable; the order of these calls is the order of the
    // arguments.
    push_indicator(entry);
    arg_var_add(entry.ret_varptr, entry.ret_name);
    gen_call(ZRGETDOMIO);
}

}  // namespace

void ret_add(SYM *varsym, const char *name, SYM *indsym, const char *indname, const char *dims,
             int32_t type)
{
    // Refused before the queue is touched, so emit_target never meets an entry with a null symbol.
    if (varsym == nullptr && type != T_DATAHANDLER) {
        er_write(E_EQ0386_NO_TARGET, EQ_ERROR, 1, name != nullptr ? name : "");
        db_key("ZRretv");
        return;
    }
    if (!targets_made) {
        q_init(&targets, static_cast<int32_t>(sizeof(RET_ENTRY)));
        targets_made = true;
    }
    RET_ENTRY *entry = entry_of(q_newelm(&targets));
    *entry = RET_ENTRY{};
    entry->ret_name = str_add(nullptr, name != nullptr ? name : "");
    entry->ret_varptr = varsym;
    entry->ret_ind = indname != nullptr ? str_add(nullptr, indname) : kNoIndicator;
    // A symbol that comes without an indicator text is dropped, in step with the "$" stored above.
    entry->ret_indptr = indname != nullptr ? indsym : nullptr;
    entry->ret_dims = dims != nullptr ? str_add(nullptr, dims) : nullptr;
    entry->ret_type = type;
    q_append(&targets, &entry->ret_link);
}

void ret_emit()
{
    if (!targets_made)
        return;
    // Queue order is the order of the ret_add calls, so each target lines up with its result
    // column only if the targets were added in select-list order.
    for (Q_ELM *elem = targets.q_head; elem != nullptr; elem = elem->q_next) {
        const RET_ENTRY &entry = *entry_of(elem);
        if (entry.ret_type == T_DATAHANDLER)
            emit_handler(entry);
        else
            emit_target(entry);
    }
    // Without this the next SELECT would write these targets again ahead of its own.
    q_free(&targets, nullptr);
}

void ret_free()
{
    // Error recovery can come before any target was added, when the queue is not yet initialised.
    if (targets_made)
        q_free(&targets, nullptr);
}

void ret_dump(const char *title)
{
    FILE *dump = eq->dumpfile;
    SIfprintf(dump, "RET_DUMP: %s\n", title != nullptr ? title : "Retrieve_list");
    int32_t index = 0;
    for (Q_ELM *elem = targets_made ? targets.q_head : nullptr; elem != nullptr;
         elem = elem->q_next, ++index) {
        const RET_ENTRY &entry = *entry_of(elem);
        SIfprintf(dump, " ret[%3d]: addr=0x%" PRIxPTR ", name=%s, varptr=0x%" PRIxPTR
                        ", ind=%s, indptr=0x%" PRIxPTR " ",
                  static_cast<int>(index), address(&entry), entry.ret_name,
                  address(entry.ret_varptr), entry.ret_ind, address(entry.ret_indptr));
        // The symbol's own base type wins over the type the caller gave; a DATAHANDLER without a
        // symbol prints 46.
        const int32_t type = entry.ret_varptr != nullptr ? entry.ret_varptr->st_btype : entry.ret_type;
        SIfprintf(dump, "type = %d\n", static_cast<int>(type));
    }
    SIflush(dump);
}
