// The activate queue of the display blocks: a stack of levels, one per
// open block, each a list of activations (menu items, frs keys, fields,
// columns, scrolling, time-out, database events) that begins with a mark of
// the queue's string pool. When the block's activations are read, the
// level is turned into the calls that register them with the forms run
// time, and its strings go back to the mark.
#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include <portlayer/si.h>

#include "codegen/arguments.h"
#include "codegen/codegen.h"
#include "codegen/labels.h"
#include "diagnostics.h"
#include "esq_state.h"
#include "pools.h"
#include "statements/forms_vocabulary.h"

namespace {

// A string pool block of the queue.
constexpr int32_t kStringBlock = 300;

// The label kind of a block's end: "ZRfdE".
constexpr int32_t kEndLabel = 4;

// The validate and activate options' texts when none is given.
constexpr const char *kDefaultOption = "2";

// One slot of the level stack. The slot outlives its block: act_close empties the list but leaves
// made set, so a later block at the same depth reuses the list without another q_init.
struct ACT_LEVEL {
    int32_t in_use;
    int32_t made;     // the list is initialised
    Q_DESC list;
};

std::array<ACT_LEVEL, ACT_LEVELS> act_queue{};
int32_t act_level = -1;       // the current level; -1 when none is open
STR_TABLE *act_strings = nullptr;
// Options read so far for the next activation. act_add copies them into its element and then
// resets them, so they never carry over from one stored activation to the next.
ACT_OPTIONS act_options{};

// Both flags fall back to "2", a value integer_option refuses as a written constant, so the run
// time can tell an option left out from an explicit 0 or 1.
void reset_options()
{
    act_options = ACT_OPTIONS{};
    act_options.valid = kDefaultOption;
    act_options.activ = kDefaultOption;
}

ACT_LEVEL *current_level() { return act_level >= 0 ? &act_queue[static_cast<std::size_t>(act_level)] : nullptr; }

// Names and option texts are copied into the queue's pool because they are needed until act_close
// generates the calls; the copies end when that level closes.
const char *copy(const char *text) { return text != nullptr ? str_add(act_strings, text) : nullptr; }

ACT_ELEM *new_element()
{
    ACT_LEVEL *level = current_level();
    if (level == nullptr)
        return nullptr;
    // The cast needs ACT_ELEM to begin with the same link as Q_ELM, and q_init was given
    // sizeof(ACT_ELEM) so that the whole element fits. The element belongs to the level's list but
    // is not linked until q_append.
    auto *element = reinterpret_cast<ACT_ELEM *>(q_newelm(&level->list));
    *element = ACT_ELEM{};
    return element;
}

std::string as_text(int32_t n) { return std::to_string(n); }

// A text option as its variable, its text as a string constant, or null.
void push_text(const char *text, SYM *sym)
{
    if (sym != nullptr)
        arg_var_add(sym, text);
    else
        arg_str_add(ARG_CHAR, text);
}

// A validate or activate option as its variable, else its text as written.
void push_flag(const char *text, SYM *sym)
{
    if (sym != nullptr)
        arg_var_add(sym, text);
    else
        arg_str_add(ARG_RAW, text != nullptr ? text : kDefaultOption);
}

void push_name(const ACT_ELEM &element) { push_text(element.name, element.var); }

// Writes "if (call(...) == 0) goto ZRfdE<label>;" with the pushed arguments.
void registration(int32_t call, int32_t label) { gen_if_goto(call, C_EQ, 0, kEndLabel, label); }

// Passed to q_free by act_close; wiping the element leaves no pointer into strings that have
// already been released.
int32_t clear_element(Q_ELM *element)
{
    auto *act = reinterpret_cast<ACT_ELEM *>(element);
    *act = ACT_ELEM{};
    return 0;
}

// An option's value must be an integer: a variable, or the constant 0 or 1.
bool integer_option(const char *word, const char *value, int32_t type, SYM *sym, const char **text, SYM **var)
{
    if (type != T_INT) {
        er_write(E_EQ0059_NOT_INTEGER, EQ_ERROR, 1, value);
        return false;
    }
    // Only constants are checked by value: "1" passes and "2" is refused, while an integer
    // variable is accepted whatever its name, since its value is known only at run time. A refused
    // option leaves the earlier or default setting in place.
    if (sym == nullptr && std::strcmp(value, "0") != 0 && std::strcmp(value, "1") != 0) {
        er_write(E_EQ0306_ACT_OPTION, EQ_ERROR, 2, word, value);
        return false;
    }
    *text = copy(value);
    *var = sym;
    return true;
}


}  // namespace

// Opens a level for a display block. Each successful call needs one act_close, in reverse order,
// because the levels share one string pool that is cut back like a stack.
void act_open()
{
    if (act_strings == nullptr)
        act_strings = str_new(kStringBlock);
    // Tested before the increment, so act_level stays a valid index: the last usable level is
    // ACT_LEVELS - 1.
    if (act_level + 1 >= ACT_LEVELS) {
        er_write(E_EQ0303_ACT_DEPTH, EQ_FATAL, 1, as_text(ACT_LEVELS).c_str());
        return;
    }
    ++act_level;
    ACT_LEVEL &level = act_queue[static_cast<std::size_t>(act_level)];
    if (level.made == 0) {
        q_init(&level.list, static_cast<int32_t>(sizeof(ACT_ELEM)));
        level.made = 1;
    }
    level.in_use = 1;
    ACT_ELEM *mark = new_element();
    mark->type = ACT_MARK;
    // Here the name is no text but the pool's position before this level adds any string;
    // act_close hands it to str_reset. The mark must therefore be the first element of the list.
    mark->name = act_strings->s_pos;
    q_append(&level.list, reinterpret_cast<Q_ELM *>(mark));
    reset_options();
}

// Makes an element holding a copy of the name, or returns null when no level is open. It joins the
// list only when it is handed to act_add.
ACT_ELEM *act_name(const char *text)
{
    ACT_ELEM *element = new_element();
    if (element != nullptr)
        element->name = copy(text);
    return element;
}

ACT_ELEM *act_namevar(SYM *sym, const char *text)
{
    ACT_ELEM *element = act_name(text);
    if (element != nullptr)
        element->var = sym;
    return element;
}

// Records one option for the next act_add; a zero set drops everything pending. The null test
// comes first because the later checks compare and print the value.
void act_option(int32_t set, const char *word, const char *value, int32_t type, SYM *sym)
{
    if (set == 0) {
        reset_options();
        return;
    }
    if (value == nullptr) {
        er_write(E_EQ0306_ACT_OPTION, EQ_ERROR, 2, word, "?NULL?");
        return;
    }
    if (same_prefix(word, "valid")) {
        integer_option(word, value, type, sym, &act_options.valid, &act_options.vvar);
    } else if (same_prefix(word, "acti")) {
        integer_option(word, value, type, sym, &act_options.activ, &act_options.avar);
    } else if (same_prefix(word, "expl")) {
        if (type != T_CHAR) {
            er_write(E_EQ0066_BAD_DOLLAR_NAME, EQ_ERROR, 1, value);
            return;
        }
        act_options.expl = copy(value);
        act_options.evar = sym;
    } else {
        er_write(E_EQ0306_ACT_OPTION, EQ_ERROR, 2, word, value);
    }
}

// Takes the frs key from an integer variable. When fvar is set, act_close passes the variable
// instead of the number given to act_add.
void act_frskeyvar(const char *word, const char *text, int32_t type, SYM *sym)
{
    if (!same_prefix(word, "frsk") || sym == nullptr) {
        er_write(E_EQ0306_ACT_OPTION, EQ_ERROR, 2, word, text != nullptr ? text : "?NULL?");
        return;
    }
    if (type != T_INT) {
        er_write(E_EQ0059_NOT_INTEGER, EQ_ERROR, 1, text);
        return;
    }
    act_options.frskey = copy(text);
    act_options.fvar = sym;
}

// Appends an activation to the current level, in the order read. The number becomes intrp, the
// last argument of the registering call; val is passed only for fields, columns, scrolling and frs
// keys. Without an open level nothing is stored.
void act_add(int32_t type, int32_t number, int32_t val, ACT_ELEM *element)
{
    ACT_LEVEL *level = current_level();
    if (level == nullptr)
        return;
    switch (type) {
    case ACT_COMMAND:
    case ACT_TIMEOUT:
    case ACT_DBEVENT:
        break;
    case ACT_FIELD:
    case ACT_MENUITEM:
    case ACT_COLUMN:
    case ACT_SCROLL:
        if (element == nullptr) {
            er_write(E_EQ0304_ACT_NAME, EQ_ERROR, 1, as_text(type).c_str());
            return;
        }
        break;
    case ACT_FRSKEY:
        // Keys run from 1 to 40, and 0 is also allowed with EQ_COMPATLIB. A key of 41 is reported
        // and stored as 1, so translation goes on with a usable number.
        if (!(val >= 1 && val <= 40) && !(val == 0 && (eq->eq_flags & EQ_COMPATLIB) != 0)) {
            er_write(E_EQ015A_FRSKEY_RANGE, EQ_ERROR, 4, "FRSKEY", "ACTIVATE", "40", "FRSKEY1");
            val = 1;
        }
        break;
    default:
        er_write(E_EQ0301_ACT_TYPE, EQ_ERROR, 1, as_text(type).c_str());
        type = ACT_NONE;
        break;
    }
    if (element == nullptr)
        element = new_element();
    // An unknown type does not overwrite the element's own, but ACT_MARK may not remain: only the
    // head of a list is a mark.
    if (type != ACT_NONE)
        element->type = type;
    else if (element->type == ACT_MARK)
        element->type = ACT_NONE;
    element->intrp = number;
    element->val = val;
    element->options = act_options;
    q_append(&level->list, reinterpret_cast<Q_ELM *>(element));
    reset_options();
}

// Turns the current level into registration calls, each jumping to the block's end label when it
// returns 0, then releases the level's strings and elements and makes the enclosing level current
// again.
void act_close(int32_t label)
{
    ACT_LEVEL *level = current_level();
    if (level == nullptr || level->in_use == 0)
        return;
    auto *mark = reinterpret_cast<ACT_ELEM *>(level->list.q_head);
    bool menu = false;
    bool events_only = true;
    bool timeout = false;
    int32_t elements = 0;
    for (ACT_ELEM *element = mark->next; element != nullptr; element = element->next) {
        ++elements;
        if (element->type != ACT_DBEVENT)
            events_only = false;
        const ACT_OPTIONS &options = element->options;
        bool stop = false;
        switch (element->type) {
        case ACT_FIELD:
            push_name(*element);
            arg_int_add(element->val);
            arg_int_add(element->intrp);
            registration(ZRFRAFACTFLD, label);
            break;
        case ACT_MENUITEM:
            // The menu is started once, just before its first item, since items may be mixed with
            // other kinds of activation; the matching end call waits until the loop is over.
            if (!menu) {
                registration(ZRINITMU, label);
                menu = true;
            }
            push_name(*element);
            push_text(options.expl, options.evar);
            push_flag(options.valid, options.vvar);
            push_flag(options.activ, options.avar);
            arg_int_add(element->intrp);
            registration(ZRNMUACT, label);
            break;
        case ACT_COLUMN: {
            push_name(*element);
            ACT_ELEM *column = element->next;
            // A column activation takes two neighbouring elements, whose names are pushed in list
            // order; val and intrp come from the second. With three in a row, the first two form
            // one call and the third is reported as incomplete.
            if (column != nullptr && column->type == ACT_COLUMN) {
                push_name(*column);
                element = column;
            } else {
                er_write(E_EQ0302_ACT_COLUMN, EQ_ERROR, 1, element->name != nullptr ? element->name : "");
                // The constant fills the missing name, so the arguments already pushed are still
                // used up by a complete call before the loop stops.
                arg_str_add(ARG_CHAR, "ZRcol");
                stop = true;
            }
            arg_int_add(element->val);
            arg_int_add(element->intrp);
            registration(ZRTBCACLMACT, label);
            break;
        }
        case ACT_SCROLL:
            push_name(*element);
            arg_int_add(element->val);
            arg_int_add(element->intrp);
            registration(ZRACTSCRL, label);
            break;
        case ACT_FRSKEY:
            if ((eq->eq_flags & EQ_COMPATLIB) != 0) {
                arg_int_add(0);
                gen_call(ZRFRINTERNAL);
            }
            if (options.fvar != nullptr)
                arg_var_add(options.fvar, options.frskey);
            else
                arg_int_add(element->val);
            push_text(options.expl, options.evar);
            push_flag(options.valid, options.vvar);
            push_flag(options.activ, options.avar);
            arg_int_add(element->intrp);
            registration(ZRNFRSKACT, label);
            break;
        case ACT_TIMEOUT:
            // A second time-out is an error, yet its call is still written and the loop continues.
            if (timeout)
                er_write(E_EQ0308_ACT_TIMEOUT, EQ_ERROR, 0);
            timeout = true;
            arg_int_add(0);
            arg_int_add(element->intrp);
            registration(ZRFRTOACT, label);
            break;
        case ACT_DBEVENT:
            arg_int_add(element->intrp);
            registration(ZRFRAEALERTEREVENT, label);
            break;
        default:
            er_write(E_EQ0301_ACT_TYPE, EQ_ERROR, 1, as_text(element->type).c_str());
            stop = true;
            break;
        }
        // A break inside the switch ends only its case, so the flag is what leaves the loop; the
        // menu end and the cleanup below still run.
        if (stop)
            break;
    }
    if (menu)
        registration(ZRENDMU, label);
    // Database events alone cannot make up a block's activations; an empty block is not reported
    // here.
    if (elements > 0 && events_only)
        er_write(E_EQ0311_ACT_EVENTS_ONLY, EQ_ERROR, 0);

    // The pool is cut back before q_free, which wipes the mark that holds the position. Strings of
    // the enclosing levels lie before that position and survive.
    str_reset(act_strings, const_cast<char *>(mark->name));
    q_free(&level->list, clear_element);
    level->in_use = 0;
    --act_level;
    // Pending options may still point into the strings just released.
    reset_options();
}

// Prints the open levels from the outermost to the current one, passing over each mark because its
// name is a pool position.
void act_dump()
{
    if (act_level < 0)
        return;
    FILE *dump = eq->dumpfile;
    static const char *const types[] = {"BAD", "COM", "FLD", "MU", "COL", "SCL(U=0/D=1)", "FRSK"};
    for (int32_t i = 0; i <= act_level; ++i) {
        SIfprintf(dump, "ACT_DUMP: Act Queue[%2d]\n", static_cast<int>(i));
        const auto *mark = reinterpret_cast<const ACT_ELEM *>(act_queue[static_cast<std::size_t>(i)].list.q_head);
        int32_t number = 0;
        for (const ACT_ELEM *e = mark != nullptr ? mark->next : nullptr; e != nullptr; e = e->next) {
            // The table is indexed by type code, so its order must follow the codes up to
            // ACT_FRSKEY; a code outside that range prints as BAD.
            const char *type = e->type >= 0 && e->type <= ACT_FRSKEY ? types[e->type] : "BAD";
            SIfprintf(dump, " act[%2d]: act= 0x%" PRIxPTR ", var= 0x%" PRIxPTR ",", static_cast<int>(++number),
                      reinterpret_cast<uintptr_t>(e), reinterpret_cast<uintptr_t>(e->var));
            SIfprintf(dump, " type= %s,", type);
            SIfprintf(dump, " name= '%s',\n", e->name != nullptr ? e->name : "");
            SIfprintf(dump, "          val= %d, intrp= %d", static_cast<int>(e->val), static_cast<int>(e->intrp));
            // Options are shown only for the two kinds whose calls use them in act_close.
            if (e->type == ACT_MENUITEM || e->type == ACT_FRSKEY) {
                SIfprintf(dump, ", aa_expl= '%s', aa_evar= 0x%" PRIxPTR,
                          e->options.expl != nullptr ? e->options.expl : "",
                          reinterpret_cast<uintptr_t>(e->options.evar));
                SIfprintf(dump, ", aa_val= %s, aa_vvar= 0x%" PRIxPTR "\n",
                          e->options.valid != nullptr ? e->options.valid : "",
                          reinterpret_cast<uintptr_t>(e->options.vvar));
            } else {
                SIfprintf(dump, "\n");
            }
        }
    }
    str_dump(act_strings, "Act Strings");
    SIflush(dump);
}
