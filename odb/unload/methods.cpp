/* Methods with their arguments and sources, and triggers with their
 * sources: gathered from the class's method lists and own triggers and
 * the method and trigger objects' values, then written as the method,
 * argument, source, trigger and trigger source sections. */
#include "classinfo.h"

#include <odb/utillib.h>

#include <cstring>
#include <string>
#include <string_view>

namespace {

using namespace uld;

// Value numbers of method and trigger objects.
constexpr int32_t value_name = 3;
constexpr int32_t value_comment = 7;
constexpr int32_t value_language = 8;
constexpr int32_t value_selector_flags = 12;
constexpr int32_t value_source = 15;
constexpr int32_t value_library = 17;
constexpr int32_t value_names = 20;
constexpr int32_t value_trigger_flags = 23;
constexpr int32_t value_24 = 24;
constexpr int32_t value_related = 25;

constexpr uint32_t name_list_flags = 0xA100;   // a collection of class identifiers, data inline
constexpr int32_t unmappable = 0x1212F8;
constexpr int32_t deleted = 0x1212F9;
constexpr int32_t name_unmappable = 0x12138D;
constexpr int32_t name_deleted = 0x12138E;
constexpr int32_t corrupt = 0x121002;

// read_trigger masks the trigger flags with these three bits and compares the whole result, so
// only a single bit standing alone matches: 0x40000 does, while 0x60000 matches neither case.
constexpr uint32_t kept_trigger_events = 0xE0000;

// Either library option makes read_method and read_trigger fetch the library index and the name
// list. In other runs those fields keep what they were set to before, -1 for the index. The put
// routines test ULD_OPT_LIBRARY_NIL on its own, since that option alone also blanks the sources.
bool library_file()
{
    return (uld_optflag & (ULD_OPT_LIBRARY | ULD_OPT_LIBRARY_NIL)) != 0;
}

/* A stored text value of an object, or nothing for NIL, not set or absent. */
int32_t object_text(const ODB_OBJVALUE &object, int32_t number, std::string *text, bool *present)
{
    *present = false;
    // Value numbers index the slots directly, so an object that holds fewer values is treated as
    // not having this one, which is a success. The text is then left as it was, and callers that
    // reuse one string must test present before they read it.
    if (number >= object.ov_count) return 0;
    const ODB_XDESLOT &slot = object.ov_slots[number];
    if (slot.xs_flag != ODB_XDE_STORED || slot.xs_bytes == nullptr) return 0;
    ULD_STORED stored{};
    if (int32_t status = locate(slot, ULD_TYPE_STRING, 0, &stored)) return status;
    const char *bytes = reinterpret_cast<const char *>(stored.bytes);
    // The copy ends at the first zero byte or at the stored length, whichever comes first, so a
    // text without a terminator is not read past its end. A stored text of length 0 gives an empty
    // string that still counts as present.
    text->assign(bytes, stored.length == 0 ? 0 : strnlen(bytes, static_cast<std::size_t>(stored.length)));
    *present = true;
    return 0;
}

/* A stored integer value of an object, or `fallback` for NIL or absent. */
int32_t object_integer(const ODB_OBJVALUE &object, int32_t number, int32_t fallback, int32_t *value)
{
    *value = fallback;
    if (number >= object.ov_count) return 0;
    const ODB_XDESLOT &slot = object.ov_slots[number];
    if (slot.xs_flag != ODB_XDE_STORED || slot.xs_bytes == nullptr) return 0;
    // The copy below takes exactly four bytes, so a shorter stored value is logged as corrupt and
    // the logging call's result is handed on as the status.
    if (slot.xs_length < 4) return odb_StatusLog(omt_getodbcb(), corrupt, "uld_SetMethod", ODB_KIND_END);
    // The bytes are copied rather than read through an integer pointer because nothing here
    // promises that they are aligned.
    std::memcpy(value, slot.xs_bytes, 4);
    return 0;
}

/* The name list of a method or trigger (value 20): one entry per class
 * identifier. An identifier that cannot be named ends the unload. */
int32_t name_list(const ODB_OBJVALUE &object, const char *owner, int32_t *count, ULD_NAMELIST **list)
{
    *count = 0;
    *list = nullptr;
    // No name list is a normal case: the count stays 0, the list stays null and the status is 0.
    if (value_names >= object.ov_count) return 0;
    const ODB_XDESLOT &slot = object.ov_slots[value_names];
    if (slot.xs_flag != ODB_XDE_STORED || slot.xs_bytes == nullptr) return 0;
    ULD_STORED stored{};
    if (int32_t status = locate(slot, ULD_TYPE_OID, name_list_flags, &stored)) return status;
    uld_value names{};
    const ODB_CLASS *cls = current_class();
    // The conversion depends on which class is current, both through the area passed here and
    // through the class that read_trigger swaps in around its call.
    int32_t status = uld_Byte2Value(&stored, &names, ULD_TYPE_OID, name_list_flags, 0,
                                    cls != nullptr ? cls->cl_oid.oid_area : 0, 0);
    // The two naming failures are turned into messages that carry the owner's name, 0x1212F8
    // becoming 0x12138D and 0x1212F9 becoming 0x12138E. The new number is also what the caller
    // gets. Other failures skip both loops below and are returned unchanged.
    if (status == unmappable || status == deleted) {
        const int32_t message = status == unmappable ? name_unmappable : name_deleted;
        odb_StatusLog(omt_getodbcb(), message, "setMtdProcInfo", ODB_KIND_NAME, owner, ODB_KIND_END);
        odb_UtyError(message, 0, ODB_KIND_NAME, owner, ODB_KIND_END);
        uld_ClearUldValue(&names, 0);
        return message;
    }
    // The chain is walked twice, first to count it so that the list can be one allocation, then to
    // fill that allocation.
    int32_t entries = 0;
    for (uld_value *item = static_cast<uld_value *>(names.value.pointer); status == 0 && item != nullptr; item = item->next)
        ++entries;
    if (status == 0 && entries > 0) {
        void *memory = nullptr;
        status = get_memory(sizeof(ULD_NAMELIST) * static_cast<std::size_t>(entries), "for ULD_NAMELIST area", &memory);
        if (status == 0) {
            *list = static_cast<ULD_NAMELIST *>(memory);
            ULD_NAMELIST *entry = *list;
            for (uld_value *item = static_cast<uld_value *>(names.value.pointer); item != nullptr; item = item->next, ++entry) {
                // A NIL, zero or void identifier is not named but keeps its place: the entry
                // pointer moves on in the loop header, so the count still equals the number of
                // identifiers.
                if ((item->flags & (ULD_VAL_NIL | ULD_VAL_ZEROOID | ULD_VAL_VOIDOID)) != 0) continue;
                const auto *oid = static_cast<const ULD_OID *>(item->value.pointer);
                copy_name(entry->cfname, sizeof entry->cfname, oid->family);
                // An identifier of a class holds the wanted name in its name field; for the other
                // kinds the name comes from the cls field.
                copy_name(entry->name, sizeof entry->name, oid->kind == ULD_OID_CLASS ? oid->name : oid->cls);
            }
            *count = entries;
        }
    }
    // The converted chain is released on success and failure alike. The list built above holds
    // copied names and does not depend on it.
    uld_ClearUldValue(&names, 0);
    return status;
}

// The arguments are read by asking for the class property list of the method's own object, as if
// that object were a class. The records form one allocation that is also linked through next: it
// is indexed as an array here, while free_methods_and_triggers walks the links and then frees the
// block once.
int32_t uld_SetMtdArg(const ODB_SELECTOR &method, ULD_METHOD &record)
{
    ODB_SELLIST arguments{};
    if (int32_t status = odb_OmsClGetSetInfo(omt_getodbcb(), &method.sl_object, ODB_SET_CLASS_PROPS, &arguments))
        return reported(status);
    const int32_t count = arguments.sl_count;
    int32_t status = allocate_chain(count, "for ULD_MTDARG area", &record.args);
    for (int32_t i = 0; status == 0 && i < count; ++i) {
        const ODB_SELECTOR &argument = arguments.sl_items[i];
        ULD_MTDARG &arg = record.args[i];
        take_selector(argument, arg);
        // Bit 0x200 marks an argument that comes with a stored value; a NIL value leaves the bit
        // as take_selector set it.
        if (argument.sl_value.xs_flag == ODB_XDE_STORED && argument.sl_value.xs_bytes != nullptr) arg.flags |= 0x200;
        status = selector_value(argument, true, &arg.value);
    }
    odb_OmsFreeSelList(&arguments);
    // The count is published only when every argument was read. After a failure it is 0, but the
    // block stays attached to the record so that the values already read can still be released.
    record.argc = status == 0 ? count : 0;
    return status;
}

/* One method of a method list into its record. */
int32_t read_method(const ODB_SELECTOR &method, ULD_METHOD &record)
{
    // The name is cut at its last colon, so "a:b:c" becomes "a:b" and a name without a colon is
    // kept whole.
    const char *cut = std::strrchr(method.sl_name, ':');
    const std::string name = cut != nullptr ? std::string(method.sl_name, cut) : std::string(method.sl_name);
    copy_name(record.name, sizeof record.name, name.c_str());
    record.flags = static_cast<uint32_t>(method.sl_flags);
    value_class_names(method.sl_valclass, record.retcf, record.retcls);
    record.typeword = method.sl_type;
    record.length = method.sl_size;
    record.elemnum = method.sl_size;
    record.retclass = method.sl_valclass;
    record.rettype = method.sl_valtype;
    // -1 stands for no library index. It remains when no library file is written and is also the
    // fallback when the object has no such value.
    record.libindex = -1;
    if (int32_t status = copy_text(method.sl_comment, &record.comment)) return status;
    ODB_OBJVALUE object{};
    if (int32_t status = odb_OmsObRef(omt_getodbcb(), &method.sl_object, &object)) return reported(status);
    std::string text;
    bool present = false;
    if (int32_t status = object_text(object, value_source, &text, &present)) return status;
    if (present)
        if (int32_t status = copy_text(text.c_str(), &record.source)) return status;
    if (int32_t status = object_text(object, value_language, &text, &present)) return status;
    // A method without a stored language gets "kc", which uld_PutMethod writes as "c". The text is
    // copied even for this default because free_methods_and_triggers frees the language of a
    // method.
    if (int32_t status = copy_text(present ? text.c_str() : "kc", &record.lang)) return status;
    if (library_file()) {
        if (int32_t status = object_integer(object, value_library, -1, &record.libindex)) return status;
        if (int32_t status = name_list(object, record.name, &record.names, &record.namelist)) return status;
    }
    return uld_SetMtdArg(method, record);
}

/* The language text written for a trigger's stored language. */
const char *trigger_language(bool present, const std::string &stored)
{
    // The results are string literals, so a trigger's language must not be freed, unlike a
    // method's. An unknown language gives null, which uld_PutTrigger passes on just as it does in
    // a run with ULD_OPT_LIBRARY_NIL.
    if (!present || stored == "kc") return "c";
    if (stored == "kcc") return "c++";
    if (stored == "odxl") return "odxl";
    return nullptr;
}

// Fills one trigger record from the values of the trigger's object. The record is already linked
// into the class's chain, so an early return on failure leaves the texts copied so far for
// free_methods_and_triggers to release.
int32_t read_trigger(const ODB_OID &object_oid, ULD_TRIGGER &record)
{
    ODB_OBJVALUE object{};
    if (int32_t status = odb_OmsObRef(omt_getodbcb(), &object_oid, &object)) return reported(status);
    record.object = object_oid;
    record.libindex = -1;
    std::string text;
    bool present = false;
    if (int32_t status = object_text(object, value_name, &text, &present)) return status;
    // No test of present is needed here: the string has not been used yet, so a missing name gives
    // an empty one.
    copy_name(record.name, sizeof record.name, text.c_str());
    int32_t word = 0;
    if (int32_t status = object_integer(object, value_trigger_flags, 0, &word)) return status;
    record.trflags = static_cast<uint32_t>(word);
    if (int32_t status = object_integer(object, value_selector_flags, 0, &word)) return status;
    record.flags = static_cast<uint32_t>(word);
    // The event bits add to the selector flags just loaded, so this must come after the assignment
    // above. Trigger flags of 0x40000 add 0x20 and 0x20000 add 0x30; a mix such as 0x60000 adds
    // nothing.
    if ((record.trflags & kept_trigger_events) == 0x40000) record.flags |= 0x20;
    if ((record.trflags & kept_trigger_events) == 0x20000) record.flags |= 0x30;
    if (int32_t status = object_text(object, value_related, &text, &present)) return status;
    if (present)
        if (int32_t status = copy_text(text.c_str(), &record.related)) return status;
    if (int32_t status = object_text(object, value_comment, &text, &present)) return status;
    if (present)
        if (int32_t status = copy_text(text.c_str(), &record.comment)) return status;
    if (int32_t status = object_text(object, value_source, &text, &present)) return status;
    if (present)
        if (int32_t status = copy_text(text.c_str(), &record.source)) return status;
    if (int32_t status = object_text(object, value_language, &text, &present)) return status;
    record.lang = trigger_language(present, text);
    if (int32_t status = object_integer(object, value_24, 0, &record.value24)) return status;
    if (library_file()) {
        if (int32_t status = object_integer(object, value_library, -1, &record.libindex)) return status;
        // The trigger's name list is named as if no class were being unloaded.
        const ODB_CLASS *cls = current_class();
        // The change is made on a copy because the current class is shared and const. Only the
        // class number is cleared, so name_list still passes the same area. The copy is made
        // without a null test, so a current class must be set before triggers are read.
        ODB_CLASS unnumbered = *cls;
        unnumbered.cl_oid.oid_class = 0;
        set_current_class(&unnumbered);
        const int32_t status = name_list(object, record.name, &record.names, &record.namelist);
        // The real class is put back before the status is looked at. Otherwise a failure would
        // leave the current class pointing at a local variable that is gone.
        set_current_class(cls);
        if (status != 0) return status;
    }
    return 0;
}

// Fills the six leading cells that method and argument records have in common; uld_PutMethod and
// uld_PutMtdArg add their own from cell 6 on.
void set_method_cells(ULD_HEAD &head, uint32_t flags, const char *name, const char *retcf, const char *retcls,
                      int32_t type, int32_t typeword, int32_t length, int32_t elemnum)
{
    uld::set_integer(head.cell[0], static_cast<int32_t>(flags));
    set_text(head.cell[1], name);
    set_text(head.cell[2], optional(retcf));
    set_text(head.cell[3], optional(retcls));
    set_length_cell(head.cell[4], type, typeword, length);
    set_elemnum_cell(head.cell[5], flags, elemnum);
}

}  // namespace

namespace uld {

// Appends one record per method, list by list, so a record's index is its position across all the
// lists together. The put routines find it again by that index. The chain must be empty on entry,
// because the first record overwrites the chain's head.
int32_t uld_SetMethod(const ODB_CLASS *cls)
{
    ClassInfo &info = class_info();
    ULD_METHOD **tail = &info.methods;
    for (int32_t list = ODB_SET_METHODS_FIRST; list <= ODB_SET_METHODS_LAST; ++list) {
        ODB_SELLIST methods{};
        if (int32_t status = odb_OmsClGetSetInfo(omt_getodbcb(), &cls->cl_oid, list, &methods)) return reported(status);
        int32_t status = 0;
        for (int32_t i = 0; status == 0 && i < methods.sl_count; ++i) {
            ULD_METHOD *record = nullptr;
            if ((status = allocate_chain(1, "for ULD_METHOD area", &record)) != 0) break;
            *tail = record;
            // The record is linked and counted before it is read, so one that fails half way is
            // still reached by free_methods_and_triggers.
            tail = &record->next;
            ++info.head->methods;
            status = read_method(methods.sl_items[i], *record);
        }
        // The list is released before the status is tested, so a failed method does not leak it.
        odb_OmsFreeSelList(&methods);
        if (status != 0) return status;
    }
    return 0;
}

// Builds the trigger chain in the way uld_SetMethod builds the method chain, but from a single
// list of object identifiers. Here too the chain must be empty on entry.
int32_t uld_SetTrigger(const ODB_CLASS *cls)
{
    ClassInfo &info = class_info();
    ODB_OIDLIST triggers{};
    if (int32_t status = odb_OmsClGetOwnTriggers(omt_getodbcb(), cls, &triggers)) return reported(status);
    ULD_TRIGGER **tail = &info.triggers;
    int32_t status = 0;
    for (int32_t i = 0; status == 0 && i < triggers.ol_count; ++i) {
        ULD_TRIGGER *record = nullptr;
        if ((status = allocate_chain(1, "for ULD_TRIGGER area", &record)) != 0) break;
        *tail = record;
        tail = &record->next;
        ++info.head->triggers;
        status = read_trigger(triggers.ol_oids[i], *record);
    }
    odb_OmsFreeOidList(&triggers);
    return status;
}

// Releases everything the two chains own and leaves them empty, which the next class needs before
// uld_SetMethod and uld_SetTrigger run again. The counts in the class's head are not touched.
void free_methods_and_triggers()
{
    ClassInfo &info = class_info();
    for (ULD_METHOD *method = info.methods; method != nullptr;) {
        ULD_METHOD *next = method->next;
        // The values are cleared first, since they can only be reached through the argument block
        // that is freed next.
        for (ULD_MTDARG *arg = method->args; arg != nullptr; arg = arg->next) uld_ClearUldValue(&arg->value, 0);
        free_memory(method->args);
        for (char *text : {method->comment, method->lang, method->source}) free_memory(text);
        free_memory(method->namelist);
        free_memory(method);
        method = next;
    }
    for (ULD_TRIGGER *trigger = info.triggers; trigger != nullptr;) {
        ULD_TRIGGER *next = trigger->next;
        // The language is left out because it points at a literal from trigger_language.
        for (char *text : {trigger->related, trigger->comment, trigger->source}) free_memory(text);
        free_memory(trigger->namelist);
        free_memory(trigger);
        trigger = next;
    }
    info.methods = nullptr;
    info.triggers = nullptr;
}

}  // namespace uld

extern "C" int32_t uld_PutMethod(ULD_HEAD *head, int32_t index)
{
    // The argument section is numbered from 0 for each method, so uld_PutMtdArg needs this index
    // to know whose arguments it writes.
    class_info().method_record = index;
    const ULD_METHOD *method = record_at(class_info().methods, index);
    set_method_cells(*head, method->flags, method->name, method->retcf, method->retcls, method->rettype,
                     method->typeword, method->length, method->elemnum);
    const std::string_view lang = method->lang != nullptr ? method->lang : "";
    // A missing language or "kc" is written as "c", "nel" as "odxl", and anything else as "c++".
    set_text(head->cell[6], lang.empty() || lang == "kc" ? "c" : (lang == "nel" ? "odxl" : "c++"));
    uld::set_integer(head->cell[7], method->argc);
    set_text(head->cell[8], method->comment);
    // uld_Control reaches the argument section right after this record and repeats it as often as
    // set here. A method without arguments must set 0 too, or the count of the method before it
    // would apply. The -1 keeps the cell count.
    uld_InitTblHead(5, method->argc, -1);
    // The title and format line go out now, ahead of the record, because the cells are written
    // only after the put routine returns.
    if ((uld_optflag & ULD_OPT_COMMENT) != 0) return put_comment_block("\n#\tMethod Information\n", *head);
    return 0;
}

extern "C" int32_t uld_PutMtdArg(ULD_HEAD *head, int32_t index)
{
    // The argument section runs inside the method group, for the method
    // that the method put routine wrote last.
    const ULD_METHOD *method = record_at(class_info().methods, class_info().method_record);
    const ULD_MTDARG *arg = record_at(method->args, index);
    set_method_cells(*head, arg->flags, arg->name, arg->valcf, arg->valcls, arg->valtype, arg->typeword, arg->length,
                     arg->elemnum);
    // The type of the value cell changes from argument to argument, and write_record picks the
    // converter by it.
    head->cell[6].type = cell_type_of(arg->valtype, arg->flags);
    // The cell shares whatever the argument's value points to. The argument record remains the
    // owner, so the chains may be freed only after the sections are written.
    head->cell[6].value = arg->value;
    return comment_before(index, "\n#\tMethod Argument Information\n", *head);
}

extern "C" int32_t uld_PutMethodSource(ULD_HEAD *head, int32_t index)
{
    const ULD_METHOD *method = record_at(class_info().methods, index);
    // With ULD_OPT_LIBRARY_NIL the source record is still written, but with no text in its cell.
    set_text(head->cell[0], (uld_optflag & ULD_OPT_LIBRARY_NIL) != 0 ? nullptr : method->source);
    if ((uld_optflag & ULD_OPT_COMMENT) != 0) return put_comment_block("\n#\tMethod Source Information\n", *head);
    return 0;
}

extern "C" int32_t uld_PutTrigger(ULD_HEAD *head, int32_t index)
{
    const ULD_TRIGGER *trigger = record_at(class_info().triggers, index);
    // The low four bits of the trigger flags hold the event. Only for events 3 and 4 is the
    // selector flags cell written with its value: flags of 0x40003 show it, while 0x40001 make it
    // NIL.
    const uint32_t event = trigger->trflags & 0xF;
    uld::set_integer(head->cell[0], static_cast<int32_t>(trigger->flags));
    if (event != 3 && event != 4) head->cell[0].value.flags = ULD_VAL_NIL;
    uld::set_integer(head->cell[1], static_cast<int32_t>(trigger->trflags));
    set_text(head->cell[2], trigger->name);
    set_text(head->cell[3], trigger->related);
    set_text(head->cell[4], (uld_optflag & ULD_OPT_LIBRARY_NIL) != 0 ? nullptr : trigger->lang);
    set_text(head->cell[5], trigger->comment);
    if ((uld_optflag & ULD_OPT_COMMENT) != 0) return put_comment_block("\n#\tTrigger Information\n", *head);
    return 0;
}

extern "C" int32_t uld_PutTriggerSource(ULD_HEAD *head, int32_t index)
{
    // This section closes the trigger group, so the index is that of the trigger record written
    // just before.
    const ULD_TRIGGER *trigger = record_at(class_info().triggers, index);
    set_text(head->cell[0], (uld_optflag & ULD_OPT_LIBRARY_NIL) != 0 ? nullptr : trigger->source);
    if ((uld_optflag & ULD_OPT_COMMENT) != 0) return put_comment_block("\n#\tTrigger Source Information\n", *head);
    return 0;
}
