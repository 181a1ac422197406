// The object of INQUIRE_FRS and SET_FRS: ZRiqset selects the forms system,
// a form, a field, table field, column, row, row-column or menu into the
// selection globals; each attribute call then maps its own name onto the
// selection (ZRsimobj). Also the lookups the forms statements share.
#include <cctype>
#include <cstring>

#include "portlayer/er.h"
#include "runtime/field_values.h"
#include "runtime/inquire_set/inquire_set.h"
#include "runtime/runtime_state.h"

namespace {

// The position in this list is the object code, and kNamesNeeded runs in the same order, so a new
// object needs an entry at the same place in both.
constexpr const char *kObjectWords[FRS_OBJECT_COUNT] = {"FRS",    "FORM", "FIELD",      "TABLE",
                                                        "COLUMN", "ROW",  "ROW-COLUMN", "MENU"};

// The names an object takes in ZRiqset.
constexpr int32_t kNamesNeeded[FRS_OBJECT_COUNT] = {0, 0, 1, 1, 2, 2, 2, 1};

// The forms system's handlers' target: the statement's integer argument.
int32_t frs_argument = 0;

// A form that is_real rejects gives a null frame, so callers need to test only the frame.
FRAME *frame_of(RUNFRM *form) { return frs::is_real(form) ? form->rf_frame : nullptr; }

// The missing-object message of a lookup that may legitimately find
// nothing is kept quiet while it runs.
class Quiet {
public:
    // The error function is in place for as long as the object lives, and the catch word names the
    // one message it is to look for.
    explicit Quiet(int32_t number) : scope_(ZRFRceCatchError, true) { frs::set_catch_word(number); }
    // This body runs before scope_ is destroyed, so the catch word is cleared while the error
    // function is still the quiet one.
    ~Quiet() { frs::set_catch_word(0); }
    // A copy would clear the catch word when it was destroyed, while the first object still relied
    // on it.
    Quiet(const Quiet &) = delete;
    Quiet &operator=(const Quiet &) = delete;

private:
    frs::ErrorFunctionScope scope_;
};

}  // namespace

namespace frs::inquire {

// Null becomes an empty string and trailing blanks go, while leading and inner ones stay: "emp  "
// becomes "emp". The unsigned char cast matters because tolower is undefined for negative
// character values.
std::string name(const char *given, bool lower)
{
    std::string text = given != nullptr ? given : "";
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    if (lower)
        for (char &c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

const char *attribute_name(int32_t attribute)
{
    if (attribute < 0 || attribute >= FRS_ATTRIBUTE_COUNT)
        return "UNKNOWN";
    return ERget(ZRfsiinfo[attribute].fsi_name);
}

// Reads back the integer that ZRsimobj parked in frs_argument for the forms system; a null target
// counts as 0.
int32_t argument_of(const void *target) { return target != nullptr ? *static_cast<const int32_t *>(target) : 0; }

void report_integer(int32_t msgid, int32_t value) { ZRFDerror(msgid, 1, &value); }

}  // namespace frs::inquire

using frs::inquire::report_integer;

extern "C" {

const char *ZRiqobjtype(int32_t object)
{
    return object >= 0 && object < FRS_OBJECT_COUNT ? kObjectWords[object] : "UNKNOWN";
}

// Gives the form named first, or null after a message. The word goes into the too-few-names
// message: COLUMN with a form but no table has count 1 against 2 needed and is refused.
RUNFRM *ZRget_stkf(int32_t count, int32_t needed, const char *word, const char *const *names)
{
    // The second test protects the read of names[0] even when an object needs no names.
    if (count < needed || count < 1) {
        frs::report(E_FR_TOO_FEW_NAMES, word);
        return nullptr;
    }
    RUNFRM *form = RTgetfrm(names[0]);
    if (!frs::is_real(form)) {
        frs::report(E_FR_NO_FORM, names[0]);
        return nullptr;
    }
    return form;
}

// Returns 1 when the selection can be used by the attribute calls that follow, 0 otherwise. A
// table name counts only when a form name came with it.
int ZRiqset(int object, int row, const char *form, const char *table, const char *)
{
    std::string first, second;
    int32_t count = 0;
    if (form != nullptr) {
        first = frs::inquire::name(form);
        count = 1;
        if (table != nullptr) {
            second = frs::inquire::name(table);
            count = 2;
        }
    }
    // These pointers borrow from first and second, which must not change from here on. A name that
    // was not given is an empty string here.
    const char *const names[] = {first.c_str(), second.c_str()};
    ZRsiobj = object;
    if (object < 0 || object >= FRS_OBJECT_COUNT) {
        report_integer(E_FR_BAD_OBJECT, object);
        return 0;
    }
    // Neither object needs a form yet: ZRsimobj looks up the form that an attribute names, and
    // uses ZRstkfrm for the forms system.
    if (object == FRS_OBJ_FRS || object == FRS_OBJ_FORM)
        return 1;
    RUNFRM *found = ZRget_stkf(count, kNamesNeeded[object], ZRiqobjtype(object), names);
    if (found == nullptr)
        return 0;
    // Row-column works only on the form that ZRstkfrm points to, and is refused without a message
    // for others.
    if (object == FRS_OBJ_ROW_COLUMN && found != ZRstkfrm)
        return 0;
    ZRsirfrm = found;
    ZRsifrm = found->rf_frame;
    if (object == FRS_OBJ_FIELD || object == FRS_OBJ_TABLE || object == FRS_OBJ_MENU)
        return 1;
    // An empty table name is not an error in itself, because RTgettbl then falls back on the name
    // FDfldnm gives for the frame.
    TBSTRUCT *tbs = RTgettbl(found, names[1]);
    if (tbs == nullptr) {
        frs::report(E_FR_NO_TABLE_FIELD, names[1]);
        return 0;
    }
    int32_t display_only = 0;
    ZRsitbl = tbs->tb_descriptor;
    // Keeps the field entry of the table field as well, since RTinqrow answers the start row and
    // start column from it.
    ZRsifld = FDfndfld(ZRsifrm, tbs->tb_name, &display_only);
    ZRsitbs = tbs;
    if (object == FRS_OBJ_ROW_COLUMN) {
        // Row 0 means the current row. tfcurrow counts from 0 and ZRsirow from 1, so tfcurrow 2
        // selects row 3. A row given by number must lie in 1 to tfrows.
        if (row == 0)
            row = ZRsitbl->tfcurrow + 1;
        else if (row < 1 || row > ZRsitbl->tfrows) {
            frs::report(E_FR_ROW_OUTSIDE);
            return 0;
        }
    }
    // For a column or a row the number is stored unchecked, and a 0 left here is filled in by
    // ZRsimobj.
    ZRsirow = row;
    return 1;
}

// Finds what a handler works on: code picks the attribute, target and subtarget the objects. It
// must follow ZRiqset, whose globals it reads, and needs an attribute within ZRfsiinfo and a name
// that is not null.
int32_t ZRsimobj(int32_t object, int32_t attribute, const char *name, int32_t row, int32_t *code,
                 void **target, void **subtarget)
{
    const FSI_INFO &info = ZRfsiinfo[attribute];
    // Each attribute lists the objects it applies to as flag bits; a mismatch returns 0 without a
    // message.
    if ((info.fsi_flags & FSI_OBJECT(object)) == 0)
        return 0;
    *code = info.fsi_code;
    // For an existence inquiry a missing form, field or column is an answer, so those cases return
    // 1 with a null object. An empty name is refused there, as it would stand for the current
    // object instead of naming one.
    const bool exists = info.fsi_code == RT_H_EXISTS;
    const bool empty = name[0] == '\0';
    switch (object) {
    case FRS_OBJ_FRS:
        // For the forms system row carries the statement's argument, such as a command code. It is
        // copied to static storage because the handler reads it through target after this call has
        // returned.
        frs_argument = row;
        *target = &frs_argument;
        *subtarget = frame_of(ZRstkfrm);
        return 1;
    case FRS_OBJ_FORM: {
        if (exists && empty) {
            frs::report(E_FR_EXISTS_NO_FORM);
            return 0;
        }
        RUNFRM *form = nullptr;
        {
            // The quiet scope ends with the inner block, so the report further down for a plain
            // missing form is not caught by it.
            const Quiet quiet(E_FR_NO_FORM);
            form = ZRget_stkf(1, 1, ZRiqobjtype(object), &name);
        }
        *target = form;
        *subtarget = frame_of(form);
        if (form != nullptr || exists)
            return 1;
        frs::report(E_FR_NO_FORM, name);
        return 0;
    }
    case FRS_OBJ_FIELD: {
        if (exists && empty) {
            frs::report(E_FR_EXISTS_NO_FIELD);
            return 0;
        }
        FIELD *entry = nullptr;
        // ZRsirfrm is the form ZRiqset selected; without a real one the field simply counts as not
        // found.
        if (frs::is_real(ZRsirfrm)) {
            const Quiet quiet(E_FR_NO_SUCH_FIELD);
            entry = RTgetfld(ZRsirfrm, name);
        }
        *target = entry;
        *subtarget = entry != nullptr ? static_cast<void *>(ZRFDgfhGetFldHdr(entry)) : nullptr;
        if (entry != nullptr || exists)
            return 1;
        frs::report(E_FR_NO_SUCH_FIELD, name);
        return 0;
    }
    case FRS_OBJ_TABLE: {
        // A table field has no exception for existence inquiries: one that is not found is refused
        // with a message.
        TBSTRUCT *table = frs::is_real(ZRsirfrm) ? RTgettbl(ZRsirfrm, name) : nullptr;
        if (table == nullptr) {
            frs::report(E_FR_NO_TABLE_FIELD, name);
            return 0;
        }
        *target = table;
        *subtarget = table->tb_descriptor;
        return 1;
    }
    case FRS_OBJ_COLUMN: {
        if (exists && empty) {
            frs::report(E_FR_EXISTS_NO_COLUMN);
            return 0;
        }
        TFCOLUMN *column = nullptr;
        if (ZRsitbl != nullptr) {
            const Quiet quiet(E_FR_NO_COLUMN);
            column = RTgetcol(ZRsitbl, name);
        }
        *target = ZRsitbl;
        *subtarget = column;
        if (column != nullptr || exists)
            return 1;
        frs::report(E_FR_NO_COLUMN, name);
        return 0;
    }
    case FRS_OBJ_ROW:
    case FRS_OBJ_ROW_COLUMN: {
        TFCOLUMN *column = ZRsitbl != nullptr ? RTgetcol(ZRsitbl, name) : nullptr;
        if (column == nullptr) {
            frs::report(E_FR_NO_ROW_COLUMN, name);
            return 0;
        }
        *target = ZRsitbl;
        *subtarget = column;
        // A row given to ZRiqset wins. With 0 there and 4 here, ZRsirow becomes 4; with 2 there it
        // stays 2.
        if (object == FRS_OBJ_ROW && ZRsirow == 0)
            ZRsirow = row;
        return 1;
    }
    // The item is not looked up here. The subtarget is the caller's own name pointer, so the
    // string has to live until the handler has finished.
    case FRS_OBJ_MENU:
        *target = ZRsirfrm;
        *subtarget = const_cast<char *>(name);
        return 1;
    default:
        return 0;
    }
}

// An empty name stands for the field whose name FDfldnm gives for the frame. Null comes back for a
// missing form or name, without a message from here.
FIELD *RTgetfld(RUNFRM *form, const char *name)
{
    FRAME *frame = frame_of(form);
    if (frame == nullptr || name == nullptr)
        return nullptr;
    if (name[0] == '\0')
        name = FDfldnm(frame);
    int32_t display_only = 0;
    return FDfndfld(frame, name, &display_only);
}

TBSTRUCT *RTgettbl(RUNFRM *form, const char *name)
{
    FRAME *frame = frame_of(form);
    if (frame == nullptr || name == nullptr)
        return nullptr;
    if (name[0] == '\0')
        name = FDfldnm(frame);
    return ZRtfind(form, name);
}

TFCOLUMN *RTgetcol(TABLEFLD *table, const char *name)
{
    if (table == nullptr || name == nullptr)
        return nullptr;
    // The current column is used only when its index is inside the table: with tfcols 4, indexes 0
    // to 3 give a column and 4 or -1 gives null.
    if (name[0] == '\0')
        return table->tfcurcol >= 0 && table->tfcurcol < table->tfcols ? table->tfflds[table->tfcurcol] : nullptr;
    return FDfndcol(table, name);
}

// A form that cannot be found gives 0, the same answer as a form that is not a popup.
int32_t RTispopup(const char *form)
{
    const std::string name = frs::inquire::name(form);
    FRAME *frame = frame_of(RTgetfrm(name.c_str()));
    return frame != nullptr && (frame->frmflags & FD_FRM_POPUP) != 0 ? 1 : 0;
}

}  // extern "C"
