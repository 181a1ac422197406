// The record list: the members of structure host variables, in
// declaration order, each with its indicator, kept in a queue until the
// statement hands them on; and the pending descriptor of a dynamic SELECT
// loop. The member texts live in the current local string table, which
// outlives the statement.
#include <cinttypes>
#include <cstdio>
#include <string>

#include <portlayer/si.h>

#include "codegen/arguments.h"
#include "codegen/codegen.h"
#include "codegen/query_text.h"
#include "esq_state.h"
#include "statements/cursor_table.h"
#include "statements/records.h"
#include "statements/retrieve_list.h"
#include "symbols/symbols.h"

// Counts the members of the variable being built, not of the whole list: rec_reset(0) sets it back
// to 0 while earlier variables stay queued. After a variable of two members, rec_reset(0) and one
// of three, it is 3 and the queue holds five entries.
int32_t rec_vars = 0;

namespace {

Q_DESC records{};
bool records_made = false;
// This and last_added point at elements inside the queue, so freeing the queue has to clear both,
// as rec_reset does.
REC_ENTRY *variable_first = nullptr;   // the first entry of the variable being built
REC_ENTRY *last_added = nullptr;
std::string pending_descriptor;

// The cast holds only while rec_link is the first field of REC_ENTRY.
REC_ENTRY *entry_of(Q_ELM *elem) { return reinterpret_cast<REC_ENTRY *>(elem); }

REC_ENTRY *next_of(const REC_ENTRY *entry) { return entry_of(entry->rec_link.q_next); }

uintptr_t address(const void *p) { return reinterpret_cast<uintptr_t>(p); }

// A member as a host value in the query text, after the separator; a
// handler entry's member text names the handler and its argument text is
// the value.
void query_value(const REC_ENTRY &entry, const char *separator, int32_t repeat)
{
    // Null for the first member, so three members get two separators.
    if (separator != nullptr)
        db_op(separator);
    const bool handler = entry.rec_typ == T_DATAHANDLER;
    const char *value = handler ? entry.rec_dims : entry.rec_member;
    const char *routine = handler ? entry.rec_member : nullptr;
    if (repeat != 0)
        rep_param(value, entry.rec_memsym, entry.rec_ind, entry.rec_indsym, routine);
    else
        db_var(handler ? DB_VAR_HANDLER : DB_VAR_VALUE, value, entry.rec_memsym, entry.rec_ind,
               entry.rec_indsym, routine);
}

}  // namespace

void rec_reset(int32_t free)
{
    // The first call only sets the queue up, whatever `free` says; q_free is kept for a queue that
    // has been initialised.
    if (!records_made) {
        q_init(&records, static_cast<int32_t>(sizeof(REC_ENTRY)));
        records_made = true;
    } else if (free != 0) {
        q_free(&records, nullptr);
    }
    rec_vars = 0;
    // With no first entry, the next rec_add starts a new variable.
    variable_first = nullptr;
    last_added = nullptr;
}

void rec_add(const char *member, SYM *member_sym, int32_t typ)
{
    // An entry without text, or without a symbol when it is not a DATAHANDLER, is dropped without
    // a message and is not counted.
    if (member == nullptr || (member_sym == nullptr && typ != T_DATAHANDLER))
        return;
    if (!records_made)
        rec_reset(1);
    REC_ENTRY *entry = entry_of(q_newelm(&records));
    *entry = REC_ENTRY{};
    entry->rec_member = str_add(nullptr, member);
    entry->rec_memsym = member_sym;
    entry->rec_typ = typ;
    if (variable_first == nullptr) {
        variable_first = entry;
        entry->rec_first = 1;
    }
    ++rec_vars;
    // Rewritten on each addition, so the first entry's count is right at any moment; the
    // variable's other entries keep 0.
    variable_first->rec_count = rec_vars;
    q_append(&records, &entry->rec_link);
    last_added = entry;
}

// Call it after the variable's members are added: members added later get no indicator. With first
// 0, ind "ind" and format "[%d]", three members get ind[0], ind[1] and ind[2].
void rec_ind(int32_t first, const char *ind, const char *format, SYM *ind_sym)
{
    if (ind == nullptr)
        return;
    int32_t k = 0;
    // New entries go to the queue's end, so the walk from variable_first meets the current
    // variable's members and no others.
    for (REC_ENTRY *entry = variable_first; entry != nullptr; entry = next_of(entry), ++k) {
        // Stays empty without a format, and then the members all share one indicator text. A
        // format must take exactly one int.
        char suffix[32] = "";
        if (format != nullptr && format[0] != '\0')
            std::snprintf(suffix, sizeof suffix, format, first + k);
        const std::string text = std::string(ind) + suffix;
        entry->rec_ind = str_add(nullptr, text.c_str());
        entry->rec_indsym = ind_sym;
    }
}

void rec_dims(const char *text)
{
    if (last_added != nullptr && text != nullptr)
        last_added->rec_dims = str_add(nullptr, text);
}

int32_t rec_count() { return rec_vars; }

void rec_emit(int32_t mode, int32_t repeat, const char *separator)
{
    // Any other mode hands nothing on, but the list is still emptied at the end.
    const bool handed_on = mode == REC_RETRIEVE || mode == REC_QUERY || mode == REC_FETCH;
    for (REC_ENTRY *entry = records_made && handed_on ? entry_of(records.q_head) : nullptr;
         entry != nullptr; entry = next_of(entry)) {
        if (mode == REC_RETRIEVE)
            ret_add(entry->rec_memsym, entry->rec_member, entry->rec_indsym, entry->rec_ind,
                    entry->rec_dims, entry->rec_typ);
        else if (mode == REC_FETCH)
            ecs_get(entry->rec_member, entry->rec_memsym, entry->rec_typ, entry->rec_ind,
                    entry->rec_indsym, entry->rec_dims);
        else
            query_value(*entry, entry == entry_of(records.q_head) ? nullptr : separator, repeat);
    }
    rec_reset(1);
}

// Call it with the name first and with null once the rows are to be read. There is one slot, so a
// second name replaces the first, and null with nothing stored writes nothing.
void da_pending(const char *name)
{
    if (name != nullptr) {
        pending_descriptor = name;
        return;
    }
    if (pending_descriptor.empty())
        return;
    arg_int_add(GEN_LANGUAGE_C);
    arg_str_add(ARG_RAW, pending_descriptor.c_str());
    gen_call(ZRCSDAGET);
    // Forgetting the name keeps a later null call from writing the descriptor call again.
    pending_descriptor.clear();
}

void rec_dump()
{
    FILE *dump = eq->dumpfile;
    SIfprintf(dump, "Record List:\n");
    SIfprintf(dump, " rec_vars = %d\n", static_cast<int>(rec_vars));
    int32_t index = 0;
    for (REC_ENTRY *entry = records_made ? entry_of(records.q_head) : nullptr; entry != nullptr;
         entry = next_of(entry), ++index) {
        // "*" marks the first entry of the variable still being built, "+" that of a variable
        // already ended by rec_reset(0), and a blank any other member.
        const char *mark = entry == variable_first ? "*" : entry->rec_first != 0 ? "+" : " ";
        SIfprintf(dump, " %srec[%3d]: member=%s, count=%d, memsym=0x%" PRIxPTR ",\n", mark,
                  static_cast<int>(index), entry->rec_member, static_cast<int>(entry->rec_count),
                  address(entry->rec_memsym));
        // A type without a word is printed as its number.
        const char *word = sym_type_word(entry->rec_typ);
        const std::string type = word != nullptr ? word : std::to_string(entry->rec_typ);
        SIfprintf(dump, "\tind=%s, indsym=0x%" PRIxPTR ", typ=%s\n", entry->rec_ind != nullptr ? entry->rec_ind : "$",
                  address(entry->rec_indsym), type.c_str());
    }
    SIflush(dump);
}
