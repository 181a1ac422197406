// The attribute calls of INQUIRE_FRS and SET_FRS: each converts between
// the program's value and the attribute's own value kind and hands it to
// the handler of the selected object; also the old mode statement and the
// key names of map.
#include <cctype>
#include <cstring>
#include <string>

#include "runtime/field_values.h"
#include "runtime/inquire_set/inquire_set.h"
#include "runtime/runtime_state.h"

namespace {

using frs::inquire::attribute_name;
using frs::inquire::host_into_text;
using frs::inquire::value_address;

// The set handler of each object, and the inquire handler; the menu's
// are the menu statements' own.
constexpr FRS_ATTR_HANDLER kSetHandlers[FRS_OBJECT_COUNT] = {RTsetsys, RTsetfrm, RTsetfld, RTsettbl,
                                                             RTsetcol, RTsetrow, RTsetrc,  nullptr};
// Indexed by object code, so the order must follow the FRS_OBJ_ values. The menu's slot is null,
// and callers must branch to the menu handler before using the table.
constexpr FRS_ATTR_HANDLER kInquireHandlers[FRS_OBJECT_COUNT] = {RTinqsys, RTinqfrm, RTinqfld, RTinqtbl,
                                                                 RTinqcol, RTinqrow, RTinqrc,  nullptr};

// Both integer kinds travel through the same int32_t in the set and inquire calls.
bool is_integer_kind(int16_t kind) { return kind == FSI_KIND_INTEGER || kind == FSI_KIND_INTEGER2; }

// Set strings keep their case for these handler codes.
bool keeps_case(int32_t code)
{
    return code == RT_H_MAPFILE || code == RT_H_LABEL || code == RT_H_FORMAT || code == RT_H_RENAME ||
           code == RT_H_ACTIVE;
}

// Tells whether a value for the map attribute is a key name to look up or already a key number.
bool is_character_host(int32_t type)
{
    return type == ZR_HT_CSTRING || type == ZR_HT_CHAR || type == ZR_HT_VARCHAR || type == ZR_HT_TEXT ||
           type == ZR_HT_LONGTEXT;
}

// The name an attribute call maps: menu rename and active keep the case
// of the item's name.
std::string mapped_name(int32_t attribute, const char *name)
{
    // Indexes the attribute table directly, so the attribute must have been range-checked, as both
    // ZRstfsio and ZRiqfsio do first.
    const int32_t code = ZRfsiinfo[attribute].fsi_code;
    return frs::inquire::name(name, code != RT_H_RENAME && code != RT_H_ACTIVE);
}

// What one attribute call maps onto the selection.
struct Mapping {
    // Owned here rather than held in a temporary, because ZRsimobj is given a pointer to its
    // characters. That pointer stays good for as long as the Mapping lives and its name is not
    // changed.
    std::string name;
    int32_t code = 0;
    void *target = nullptr;
    void *subtarget = nullptr;
};

// Maps the attribute onto the object; false after E_FR_BAD_ATTRIBUTE.
bool map_attribute(int32_t object, int32_t attribute, const char *name, int32_t row, Mapping &mapping)
{
    mapping.name = mapped_name(attribute, name);
    // ZRsimobj returns nonzero on success and fills in the handler code and the one or two objects
    // the handler will act on.
    if (ZRsimobj(object, attribute, mapping.name.c_str(), row, &mapping.code, &mapping.target,
                 &mapping.subtarget) != 0)
        return true;
    frs::report(E_FR_BAD_ATTRIBUTE, attribute_name(attribute));
    return false;
}

}  // namespace

extern "C" {

// Maps the attribute onto the selected object (ZRsiobj), converts the program's value to the kind
// listed in ZRfsiinfo, calls the object's set handler and, for display attributes, refreshes what
// is on the screen. A failure before the handler call returns 0 with the object unchanged by any
// handler.
int ZRstfsio(int attribute, const char *name, int row, short *indicator, int by_address, int host_type,
             int length, const void *value)
{
    // Must come first, since the attribute indexes ZRfsiinfo from here on.
    if (attribute < 0 || attribute >= FRS_ATTRIBUTE_COUNT) {
        frs::inquire::report_integer(E_FR_BAD_SET_CODE, attribute);
        return 0;
    }
    if (!frs::forms_on()) {
        frs::report(E_FR_NOT_STARTED);
        return 0;
    }
    Mapping mapping;
    if (!map_attribute(ZRsiobj, attribute, name, row, mapping))
        return 0;
    const int32_t code = mapping.code;
    void *target = mapping.target;
    void *subtarget = mapping.subtarget;
    ZR_HOST_VALUE host{};
    if (!frs::host_value(indicator, host_type, length, value_address(by_address, host_type, value), host)) {
        frs::report(E_FR_NOT_CONVERTED);
        return 0;
    }
    int32_t key = 0;
    // A key given by name is turned into its number, and the host record is then rebuilt to
    // describe that number. The integer conversion below thus serves both forms: "pf3" arrives
    // there as FRS_KEY_PF_BASE + 3.
    if (code == RT_H_MAP && is_character_host(host_type)) {
        char key_name[64];
        // One byte less than the buffer is offered, which leaves room for the terminator.
        if (!host_into_text(host, sizeof key_name - 1, key_name)) {
            frs::report(E_FR_BAD_KEY_NAME, "");
            return 0;
        }
        frs::inquire::lower_case(key_name);
        if (ZRsicpfcnv(key_name, &key) == 0) {
            frs::report(E_FR_BAD_KEY_NAME, key_name);
            return 0;
        }
        // Clears the whole record so that nothing of the program's string remains, the indicator
        // included. The record now points at the local key, which must outlive the conversion
        // below.
        host = ZR_HOST_VALUE{};
        frs::host_value(nullptr, ZR_HT_INTEGER, sizeof key, &key, host);
    }
    const FSI_INFO &info = ZRfsiinfo[attribute];
    int32_t integer = 0;
    char text[FSI_SET_TEXT + 1] = "";
    void *converted_value = nullptr;
    // The kind comes from the table, not from the program's variable, so a handler gets the type
    // it expects whatever the host type was.
    if (is_integer_kind(info.fsi_set_kind)) {
        DB_DATA_VALUE target_value{&integer, sizeof integer, DB_INT_TYPE, 0};
        if (!frs::host_into_value(host, target_value)) {
            frs::report(E_FR_NOT_CONVERTED);
            return 0;
        }
        converted_value = &integer;
    } else if (info.fsi_set_kind == FSI_KIND_CHARACTER) {
        if (!host_into_text(host, FSI_SET_TEXT, text)) {
            frs::report(E_FR_NOT_CONVERTED);
            return 0;
        }
        // Other text is lowered so that handlers can compare it in one case; file names, labels,
        // formats and the like must keep the case the program gave.
        if (!keeps_case(code))
            frs::inquire::lower_case(text);
        converted_value = text;
    } else {
        // An attribute with no set kind cannot be set; the call ends with no message.
        return 0;
    }
    if (ZRsiobj == FRS_OBJ_MENU)
        ZRRTsetmu(static_cast<RUNFRM *>(target), static_cast<const char *>(subtarget), code, converted_value);
    else
        kSetHandlers[ZRsiobj](target, subtarget, code, converted_value);
    // A range test, so it relies on the display codes lying together between RT_H_NORMAL and
    // RT_H_COLOUR.
    const bool display_attribute = code >= RT_H_NORMAL && code <= RT_H_COLOUR;
    // Only the form on top of the stack is refreshed here; a change to another form is left with
    // its handler.
    if (display_attribute && ZRsirfrm == ZRstkfrm && frs::is_real(ZRsirfrm)) {
        if (ZRsiobj == FRS_OBJ_FIELD) {
            auto *entry = static_cast<FIELD *>(target);
            // The header is reached through flregfld, which only a regular field has.
            if (entry->fltag == FD_REGULAR)
                RTfldda(ZRsifrm, entry, &entry->fld_var.flregfld->flhdr);
        } else if (ZRsiobj == FRS_OBJ_COLUMN && subtarget != nullptr) {
            RTcolda(ZRsifrm, ZRsitbl, static_cast<TFCOLUMN *>(subtarget));
        }
    }
    return 1;
}

int ZRstfrs(int attribute, const char *name, int row, int by_address, int host_type, int length,
            const void *value)
{
    return ZRstfsio(attribute, name, row, nullptr, by_address, host_type, length, value);
}

// The mirror of ZRstfsio: the handler writes into a local integer or text of the attribute's kind,
// and only then is the result converted into the program's variable. The variable is therefore not
// touched when the mapping fails.
int ZRiqfsio(short *indicator, int, int host_type, int length, void *variable, int attribute,
             const char *name, int row)
{
    if (attribute < 0 || attribute >= FRS_ATTRIBUTE_COUNT) {
        frs::report(E_FR_BAD_ATTRIBUTE, "UNKNOWN");
        return 0;
    }
    // The error number and error text can be asked for even before the forms system starts, so
    // that a program can learn about a failed start.
    if (!frs::forms_on() && attribute != FRS_ATTR_ERRORNO && attribute != FRS_ATTR_ERRORTEXT) {
        frs::report(E_FR_NOT_STARTED);
        return 0;
    }
    // The forms system's own attributes need no selection while it is off.
    const int32_t object = frs::forms_on() ? ZRsiobj : FRS_OBJ_FRS;
    Mapping mapping;
    if (!map_attribute(object, attribute, name, row, mapping))
        return 0;
    const int32_t code = mapping.code;
    void *target = mapping.target;
    void *subtarget = mapping.subtarget;
    const FSI_INFO &info = ZRfsiinfo[attribute];
    int32_t integer = 0;
    char text[FSI_INQ_TEXT + 1] = "";
    void *result = nullptr;
    // The pointer also serves as a marker: the code after the handler compares it with the address
    // of the integer to choose the conversion and the message.
    if (is_integer_kind(info.fsi_inq_kind))
        result = &integer;
    else if (info.fsi_inq_kind == FSI_KIND_CHARACTER)
        result = text;
    else
        return 0;
    if (object == FRS_OBJ_MENU)
        ZRRTinqmu(static_cast<RUNFRM *>(target), static_cast<const char *>(subtarget), code, &integer);
    else
        kInquireHandlers[object](target, subtarget, code, result);
    // Ends the text at the last byte of the buffer, whatever the handler stored, before it is read
    // as a string.
    text[FSI_INQ_TEXT] = '\0';
    ZR_HOST_VALUE host{};
    // The record must be filled before either conversion reads it; the short circuit also turns a
    // length that does not fit into a failure.
    const bool stored = frs::host_value(indicator, host_type, length, variable, host) &&
                        (result == &integer ? frs::inquire::integer_into_host(integer, host)
                                            : frs::inquire::text_into_host(text, FSI_INQ_TEXT, host));
    if (!stored) {
        frs::report(result == &integer ? E_FR_INTEGER_NOT_KEPT : E_FR_TEXT_NOT_KEPT, attribute_name(attribute));
        return 0;
    }
    return 1;
}

int ZRiqfrs(int by_address, int host_type, int length, void *variable, int attribute, const char *name,
            int row)
{
    return ZRiqfsio(nullptr, by_address, host_type, length, variable, attribute, name, row);
}

int32_t ZRgetrtcode(int32_t attribute)
{
    if (attribute < 0 || attribute >= FRS_ATTRIBUTE_COUNT) {
        frs::report(E_FR_BAD_ATTRIBUTE, "UNKNOWN");
        return 0;
    }
    return ZRfsiinfo[attribute].fsi_code;
}

// Makes the form the selected object and leaves it so. The mode is set first, and a mode that
// RTsetmode refuses ends the call before any field bits change.
int ZRset30mode(const char *mode)
{
    ZRsiobj = FRS_OBJ_FORM;
    RUNFRM *form = RTgetfrm(nullptr);
    if (!frs::is_real(form)) {
        frs::report(E_FR_NO_FORM, "");
        return 0;
    }
    if (RTsetmode(0, form, mode) == 0)
        return 0;
    // Only the first letter is looked at, in either case, so "QUERY" and "q" act alike. A null
    // mode yields a NUL and takes the second branch.
    const char first = mode != nullptr ? static_cast<char>(std::tolower(static_cast<unsigned char>(mode[0]))) : '\0';
    if (first == 'f' || first == 'q')
        FDschgbit(form->rf_frame, 1, 0);
    else
        ZRFDcvbClearValidBit(form->rf_frame);
    return 1;
}

// Turns a key name into its number. The output is written only on success, so a refused name
// leaves it as it was.
int32_t ZRsicpfcnv(const char *name, int32_t *code)
{
    const std::string key = frs::inquire::name(name);
    constexpr std::string_view kControl = "control";
    // Admits "pf" with one or two more characters, which keeps the number under 100. For "pf12"
    // the loop gives 1, then 1 * 10 + 2 = 12. Longer names such as "pf123" fall through and are
    // refused by the "control" test.
    if (key.size() > 2 && key.compare(0, 2, "pf") == 0 && key.size() <= 4) {
        int32_t number = 0;
        for (std::size_t at = 2; at < key.size(); ++at) {
            if (!std::isdigit(static_cast<unsigned char>(key[at])))
                return 0;
            number = number * 10 + (key[at] - '0');
        }
        // Refuses "pf0" and numbers beyond the last function key.
        if (number < 1 || number > FRS_KEY_PF_MAX)
            return 0;
        *code = FRS_KEY_PF_BASE + number;
        return 1;
    }
    if (key.compare(0, kControl.size(), kControl) != 0)
        return 0;
    const std::string rest = key.substr(kControl.size());
    // Letters count from 0, so "controlc" gives FRS_KEY_CONTROL_BASE + 2.
    if (rest.size() == 1 && rest[0] >= 'a' && rest[0] <= 'z') {
        *code = FRS_KEY_CONTROL_BASE + (rest[0] - 'a');
        return 1;
    }
    // These two have codes of their own outside the letter range. Anything else after "control",
    // including nothing at all, is refused.
    if (rest == "esc" || rest == "del") {
        *code = rest == "esc" ? FRS_KEY_CONTROL_ESC : FRS_KEY_CONTROL_DEL;
        return 1;
    }
    return 0;
}

}  // extern "C"
