// The older INQUIRE and SET interface that earlier translators wrote: an
// object word and its names select the object (ZRinqset), and each
// attribute is named by its word in the object's own small table.
#include <cstdarg>
#include <cstring>
#include <string>

#include "runtime/field_values.h"
#include "runtime/inquire_set/inquire_set.h"
#include "runtime/runtime_state.h"

namespace {

// What the last ZRinqset chose for the handlers.
void *chosen_object = nullptr;
// The handlers' second argument: the frame for a form, the header for a field, the descriptor for
// a table field, the column for a column, and null for the FRS itself. Like chosen_object it is
// kept between calls, so attribute calls depend on the selection made before them.
void *chosen_subobject = nullptr;

// The deepest selection needs three names: form, table field and column.
constexpr int32_t kMostNames = 3;
// Inquired text passed on to the program: at most this many characters.
constexpr int32_t kOldText = 256;

// The caller must have checked ZRcurobj. Direction and word must both match, so one word can have
// separate rows for inquiring and setting; a row without a name ends the table.
const FRS_OLD_ATTR *attribute_row(const char *attribute, int32_t direction, std::string &converted)
{
    converted = frs::inquire::name(attribute);
    for (const FRS_OLD_ATTR *row = ZRcurobj->oo_attributes; row->oa_name != nullptr; ++row)
        if (row->oa_direction == direction && converted == row->oa_name)
            return row;
    frs::report(E_FR_BAD_ATTRIBUTE, converted.c_str());
    return nullptr;
}

// Selects by kind; false after the selection's message.
bool select(int32_t kind, int32_t count, const char *word, const std::string *names)
{
    // All three texts can be read, since names not given are empty strings; count tells ZRget_stkf
    // how many were. The pointers hold only while the caller's names live.
    const char *const texts[] = {names[0].c_str(), names[1].c_str(), names[2].c_str()};
    if (kind == FRS_OLD_FRS) {
        chosen_object = chosen_subobject = nullptr;
        return true;
    }
    // A form needs 1 name, a column 3, and a field or table field 2.
    const int32_t needed = kind == FRS_OLD_FORM ? 1 : kind == FRS_OLD_COLUMN ? 3 : 2;
    RUNFRM *form = ZRget_stkf(count, needed, word, texts);
    if (form == nullptr)
        return false;
    if (kind == FRS_OLD_FORM) {
        chosen_object = form;
        chosen_subobject = form->rf_frame;
        return true;
    }
    // The field handlers read these two for the form's version, position and change marks and for
    // finding run-time tables, so they are set before anything is looked up in the form.
    ZRsirfrm = form;
    ZRsifrm = form->rf_frame;
    if (kind == FRS_OLD_FIELD) {
        FIELD *entry = RTgetfld(form, texts[1]);
        if (entry == nullptr) {
            frs::report(E_FR_NO_SUCH_FIELD, texts[1]);
            return false;
        }
        chosen_object = entry;
        chosen_subobject = ZRFDgfhGetFldHdr(entry);
        return true;
    }
    TBSTRUCT *table = RTgettbl(form, texts[1]);
    if (table == nullptr) {
        frs::report(E_FR_NO_TABLE_FIELD, texts[1]);
        return false;
    }
    if (kind == FRS_OLD_TABLE) {
        chosen_object = table;
        chosen_subobject = table->tb_descriptor;
        return true;
    }
    TFCOLUMN *column = RTgetcol(table->tb_descriptor, texts[2]);
    if (column == nullptr) {
        frs::report(E_FR_NO_COLUMN, texts[2]);
        return false;
    }
    // FDfndfld needs this variable for its output, but the value is not used. ZRsitbl serves the
    // column's format and visibility, and ZRsifld its position and size.
    int32_t display_only = 0;
    ZRsitbl = table->tb_descriptor;
    ZRsitbs = table;
    ZRsifld = FDfndfld(form->rf_frame, table->tb_name, &display_only);
    chosen_object = table->tb_descriptor;
    chosen_subobject = column;
    return true;
}

}  // namespace

extern "C" {

int ZRinqset(const char *object, ...)
{
    std::string names[kMostNames];
    int32_t count = 0;
    va_list arguments;
    va_start(arguments, object);
    // Reading stops at a null or after three names. A call with fewer names must therefore end its
    // list with a null pointer, while after three names nothing more is read.
    while (count < kMostNames) {
        const char *name = va_arg(arguments, const char *);
        if (name == nullptr)
            break;
        names[count++] = frs::inquire::name(name);
    }
    va_end(arguments);
    const std::string word = frs::inquire::name(object);
    const FRS_OLD_OBJECT *row = ZRfrsobjs;
    while (row->oo_name != nullptr && word != row->oo_name)
        ++row;
    if (row->oo_name == nullptr) {
        frs::report(E_FR_BAD_OBJECT_WORD, word.c_str());
        return 0;
    }
    ZRcurobj = row;
    return select(row->oo_kind, count, word.c_str(), names) ? 1 : 0;
}

int ZRfssetio(const char *attribute, short *indicator, int by_address, int host_type, int length,
              const void *value)
{
    if (ZRcurobj == nullptr)
        return 0;
    std::string converted;
    const FRS_OLD_ATTR *row = attribute_row(attribute, FRS_OLD_SET, converted);
    if (row == nullptr)
        return 0;
    // Integer and float attributes both pass through the handler as an int32_t; only DB_CHR_TYPE
    // uses the text buffer.
    const bool is_integer = row->oa_datatype == DB_INT_TYPE || row->oa_datatype == DB_FLT_TYPE;
    if (!is_integer && row->oa_datatype != DB_CHR_TYPE)
        return 0;
    ZR_HOST_VALUE host{};
    int32_t integer = 0;
    char text[FSI_SET_TEXT + 1] = "";
    DB_DATA_VALUE integer_value{&integer, sizeof integer, DB_INT_TYPE, 0};
    const bool converted_ok =
        frs::host_value(indicator, host_type, length, frs::inquire::value_address(by_address, host_type, value), host) &&
        (is_integer ? frs::host_into_value(host, integer_value) : frs::inquire::host_into_text(host, FSI_SET_TEXT, text));
    if (!converted_ok) {
        frs::report(E_FR_NOT_CONVERTED);
        return 0;
    }
    void *converted_value = &integer;
    if (!is_integer) {
        // The handlers compare mode letters in lower case: "FILL" becomes "fill", and its first
        // letter then matches 'f'.
        frs::inquire::lower_case(text);
        converted_value = text;
    }
    row->oa_handler(chosen_object, chosen_subobject, row->oa_code, converted_value);
    return 1;
}

int ZRfsinqio(short *indicator, int, int host_type, int length, void *variable, const char *attribute)
{
    if (ZRcurobj == nullptr)
        return 0;
    std::string converted;
    const FRS_OLD_ATTR *row = attribute_row(attribute, FRS_OLD_INQUIRE, converted);
    if (row == nullptr)
        return 0;
    // These starting values are what the program receives when the handler stores nothing: 0 or an
    // empty text.
    int32_t integer = 0;
    char text[FSI_INQ_TEXT + 1] = "";
    const bool is_integer = row->oa_datatype == DB_INT_TYPE || row->oa_datatype == DB_FLT_TYPE;
    if (!is_integer && row->oa_datatype != DB_CHR_TYPE)
        return 0;
    row->oa_handler(chosen_object, chosen_subobject, row->oa_code, is_integer ? static_cast<void *>(&integer) : text);
    ZR_HOST_VALUE host{};
    // The host variable is described first and filled only if that worked. Text is cut to kOldText
    // characters on its way out.
    const bool stored = frs::host_value(indicator, host_type, length, variable, host) &&
                        (is_integer ? frs::inquire::integer_into_host(integer, host)
                                    : frs::inquire::text_into_host(text, kOldText, host));
    if (!stored) {
        frs::report(E_FR_NOT_CONVERTED);
        return 0;
    }
    return 1;
}

int ZRfrsset(const char *attribute, int by_address, int host_type, int length, const void *value)
{
    // The null indicator stands for a variable without one; the rest is passed on unchanged.
    return ZRfssetio(attribute, nullptr, by_address, host_type, length, value);
}

int ZRfrsinq(int by_address, int host_type, int length, void *variable, const char *attribute)
{
    return ZRfsinqio(nullptr, by_address, host_type, length, variable, attribute);
}

}  // extern "C"
