// The datatype picker of the front-end tools: the datatypes in a pop-up
// list, then, when the chosen type takes one, its length or its precision
// and scale in a second small pop-up; the finished type text ("char(20)",
// "decimal(10,2)") goes into the caller's field or table-field column.
// The three forms are built for each use and deleted again.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <portlayer/er.h>

#include "adf.h"
#include "adf_errors.h"
#include "embed_host_values.h"
#include "eqdefc.h"
#include "fe_built_forms.h"
#include "fe_errors.h"
#include "fe_memory.h"
#include "fe_session.h"
#include "fe_catalog.h"
#include "fe_tools.h"
#include "forms_codes.h"
#include "forms_control.h"
#include "tools/field_text.h"
#include "tools/inquiry.h"
#include "tools/prompts/field_target.h"

namespace {

constexpr int32_t kSetting = 2;
constexpr int32_t kDefault = -1;
constexpr int32_t kMostPrecision = 31;
constexpr int32_t kTypeText = 64;

// One datatype of the list.
struct Datatype {
    const char *name;
    // Not unique: integer and smallint share 30, so a caller's list with 30 in it offers both.
    int16_t id;
    // Whether the type text needs a number after it, which opens the second pop-up when the caller
    // asks for lengths.
    bool length_required;
    // The message number of the text shown beside the name.
    int32_t description;
};

// The list shows the types in this order. The array size must match the rows, since an entry left
// without one would have a null name, which ZRUFhlpType measures.
constexpr std::array<Datatype, 12> kDatatypes{{
    {"char", 20, true, 0x10880070},
    {"date", 3, false, 0x10880071},
    {"decimal", 10, true, 0x10880072},
    {"integer", 30, false, 0x10880073},
    {"float", 31, false, 0x10880074},
    {"money", 5, false, 0x10880075},
    {"none", 0, false, 0x10880076},
    {"object_key", 11, false, 0x10880077},
    {"security_label", 60, false, 0x1088007F},
    {"smallint", 30, false, 0x10880078},
    {"table_key", 12, false, 0x10880079},
    {"varchar", 21, true, 0x1088007A},
}};
constexpr int16_t kDecimal = 10;
constexpr int16_t kObjectKey = 11;
constexpr int16_t kTableKey = 12;

// The list's column widths: they only grow, for the process.
int32_t type_width = 8;
// Starts at 0 and is set from the message texts when the list is built; type_width goes from 8 to
// 14 once "security_label" has been offered.
int32_t description_width = 0;

// Without a caller's list every type but the two key types is offered. With one, the ids in it
// decide, and a count of 0 or less offers nothing.
bool offered(const Datatype &type, const int16_t *types, int32_t count)
{
    if (types == nullptr)
        return type.id != kObjectKey && type.id != kTableKey;
    return std::find(types, types + std::max(count, 0), type.id) != types + std::max(count, 0);
}

// A default form (ZRFRmdfMakeDefaultForm) added to the forms system: 0,
// the builder's status, or 1 when it could not be added; a form that is
// not added gives its memory back.
int32_t add_default_form(const char *heading, const char *name, int32_t with_titles, int32_t count,
                         FR_ATTR_DESC *attributes, int32_t rows)
{
    FRAME *frame = nullptr;
    const int32_t status = ZRFRmdfMakeDefaultForm(heading, name, with_titles, count, attributes, rows, &frame);
    if (status != 0) {
        // The builder can fail with a frame already begun, so its memory is given back here too.
        if (frame != nullptr)
            ZRUGtagFree(static_cast<FE_TAG>(frame->frtag2));
        return status;
    }
    if (ZRaddform(frame) == 0) {
        ZRUGtagFree(static_cast<FE_TAG>(frame->frtag2));
        return 1;
    }
    return 0;
}

// A one-row pop-up table field named like its form, of nullable integer
// columns: 0 with the form added, or its builder's status.
int32_t add_number_form(const char *name, int32_t count, const char *const *columns, const int32_t *titles)
{
    // Room for two columns, so count must be 1 or 2. The attributes point into values and texts,
    // which therefore have to live until the form is made.
    std::array<DB_DATA_VALUE, 2> values{};
    std::array<FR_ATTR_DESC, 2> attributes{};
    std::array<std::string, 2> texts;
    for (int32_t i = 0; i < count; ++i) {
        // The negative type makes the column nullable, and the fifth byte is for the null
        // indicator after a 4-byte integer. An empty cell can thus be told from a typed 0.
        values[i] = {nullptr, 5, -DB_INT_TYPE, 0};
        texts[i] = ERget(titles[i]);
        attributes[i] = {const_cast<char *>(columns[i]), texts[i].data(), &values[i], 0};
    }
    return add_default_form(nullptr, name, 1, count, attributes.data(), 1);
}

// The forms system as a whole takes no selection names, so the defaults of Inquired serve. A
// failed inquiry gives 0.
int32_t inquire_frs(int32_t attribute) { return tools::inquired_number({tools::Object::frs}, attribute); }

// A nullable integer of the current row: false when it is empty.
bool read_cell(const char *table, const char *column, int32_t &value)
{
    // The indicator is -1 for a null cell. The value is set to 0 beforehand, so a row that cannot
    // be read gives 0 along with false.
    short indicator = 0;
    value = 0;
    if (ZRtbsetio(FRS_TBROW_GET, table, table, FRS_ROW_CURRENT) == 0)
        return false;
    ZRtcogetio(&indicator, 1, ZR_HT_INTEGER, sizeof value, &value, column);
    ZRTBceColEnd();
    return indicator != -1;
}

// The pop-up's table field has the name of its form, so one name serves for both here and in
// read_cell.
void put_cell(const char *table, const char *column, int32_t value)
{
    if (ZRtbsetio(FRS_TBROW_PUT, table, table, FRS_ROW_CURRENT) == 0)
        return;
    tools::put_cell_number(column, value);
    ZRTBceColEnd();
}

// Whether the datatype facility takes the length (or the decimal's
// precision and scale); its own message is shown when it does not.
bool length_accepted(int16_t id, int32_t length, int32_t scale)
{
    DB_DATA_VALUE value{nullptr, length, id, 0};
    // A decimal is checked by its packed size, two digits to a byte with the sign: precision 10
    // gives 10 / 2 + 1 = 6 bytes and 31 gives 16. Precision and scale travel together in the last
    // member. Other types pass the length as typed and ignore the scale.
    if (id == kDecimal)
        value = {nullptr, length / 2 + 1, id, DB_PREC_WORD(length, scale)};
    DB_DATA_VALUE result{};
    ADF_CB *cb = FEadfcb();
    if (adc_lenchk(cb, 1, &value, &result) == E_DB_OK)
        return true;
    FEafeerr(cb);
    return false;
}

// The pop-up's codes.
constexpr int32_t kScroll = 1;
// Shared by both columns of the precision pop-up; the handler asks the forms system which one is
// being left.
constexpr int32_t kLeaveColumn = 2;
constexpr int32_t kAccept = 3;
constexpr int32_t kCancel = 4;
constexpr int32_t kHelp = 5;

// Shows the length or precision pop-up 3 rows above and 8 columns right
// of the cursor and runs it: 0 after appending the answer to `text`, 1
// when it was cancelled or could not be shown.
int32_t run_number_popup(int16_t id, std::string &text)
{
    const bool decimal = id == kDecimal;
    // Names the form and its table field alike. The length pop-up's column is called "length" as
    // well.
    const char *form = decimal ? "prec" : "length";
    static const char *const kLengthColumns[] = {"length"};
    static const char *const kPrecisionColumns[] = {"prec", "scale"};
    static const int32_t kLengthTitles[] = {0x10880062};
    static const int32_t kPrecisionTitles[] = {0x10880063, 0x10880064};
    if (add_number_form(form, decimal ? 2 : 1, decimal ? kPrecisionColumns : kLengthColumns,
                        decimal ? kPrecisionTitles : kLengthTitles)
        != 0)
        return 1;
    // Asked before the pop-up is displayed, while the cursor is still in the type list. A cursor
    // at row 12, column 20 puts the pop-up at row 9, column 28.
    const int32_t row = inquire_frs(FRS_ATTR_CURSORROW) - 3;
    const int32_t column = inquire_frs(FRS_ATTR_CURSORCOLUMN) + 8;
    const int32_t style = FRS_STYLE_POPUP;
    const int32_t border = 1;
    ZRFRgpcontrol(FRS_WITH_OPEN, 0);
    ZRFRgpsetio(FRS_WITH_STYLE, nullptr, 1, ZR_HT_INTEGER, sizeof style, &style);
    ZRFRgpsetio(FRS_WITH_STARTROW, nullptr, 1, ZR_HT_INTEGER, sizeof row, &row);
    ZRFRgpsetio(FRS_WITH_STARTCOLUMN, nullptr, 1, ZR_HT_INTEGER, sizeof column, &column);
    ZRFRgpsetio(FRS_WITH_BORDER, nullptr, 1, ZR_HT_INTEGER, sizeof border, &border);
    ZRFRgpcontrol(FRS_WITH_CLOSE, 0);
    // Stays 1 unless the accept item is reached, so a pop-up that cannot be displayed counts as
    // cancelled.
    int32_t result = 1;
    if (ZRdispfrm(form, "f") != 0) {
        // Scrolling either way gives the same code, which just resumes on the field, so the user
        // stays on the single row.
        ZRactscrl(form, 0, kScroll);
        ZRactscrl(form, 1, kScroll);
        if (decimal) {
            ZRTBcaClmAct(form, "prec", 0, kLeaveColumn);
            ZRTBcaClmAct(form, "scale", 0, kLeaveColumn);
        } else {
            ZRTBcaClmAct(form, "length", 0, kLeaveColumn);
        }
        if (ZRinitmu() != 0) {
            const char *accept = ERget(0x10A10108);
            const char *cancel = ERget(0x10A10103);
            const char *help = ERget(0x10A10100);
            ZRnmuact(ERget(0x10A10066), accept, kSetting, kSetting, kAccept);
            ZRnfrskact(4, accept, kSetting, kSetting, kAccept);
            ZRnmuact(ERget(0x10A10025), cancel, 0, 0, kCancel);
            ZRnfrskact(9, cancel, 0, 0, kCancel);
            ZRnmuact(ERget(0x10A1002B), help, 0, 0, kHelp);
            ZRnfrskact(1, help, 0, 0, kHelp);
            ZRendmu();
        }
        ZRtbinit(form, form, "u");
        ZRtfill();
        // Adds the one row the user types into, with no values set.
        if (ZRtbact(form, form, 1) != 0)
            ZRTBceColEnd();
        // The last length the datatype facility took, or -1 while there is none.
        int32_t last_valid = -1;
        for (;;) {
            if (ZRrunform() == 0) {
                if (ZRchkfrm() != 0)
                    break;
                continue;
            }
            const int32_t code = ZRretval();
            if (code == kScroll) {
                ZRresfld(form);
            } else if (code == kLeaveColumn && !decimal) {
                int32_t length = 0;
                if (!read_cell(form, "length", length)) {
                    ZRUGerr(E_AD2008_LENGTH_REQUIRED, UG_ERR_ERROR, 0);
                    // An emptied column gets its last good length back: after 20 was accepted,
                    // clearing it shows the message and puts 20 in again.
                    if (last_valid >= 0)
                        put_cell(form, "length", last_valid);
                    ZRrescol(form, "length");
                } else if (length_accepted(id, length, 0)) {
                    last_valid = length;
                    ZRresnext();
                } else {
                    ZRrescol(form, "length");
                }
            } else if (code == kLeaveColumn) {
                int32_t precision = 0;
                int32_t scale = 0;
                const bool has_precision = read_cell(form, "prec", precision);
                const bool has_scale = read_cell(form, "scale", scale);
                int32_t most = kMostPrecision;
                // Both columns activate with the same code, so the current column tells which
                // rules apply.
                const std::string current =
                    tools::inquired_text({tools::Object::table, form, "", 0, form}, FRS_ATTR_COLUMN);
                // Checked first whichever column is left, so the scale tests below can count on a
                // precision from 1 to 31. Both 0 and 32 send the user back to "prec".
                if (!has_precision || precision <= 0 || precision > kMostPrecision) {
                    ZRUGerr(E_FE005B_BAD_PRECISION, UG_ERR_ERROR, 1, &most);
                    ZRrescol(form, "prec");
                } else if (current == "prec") {
                    const int32_t command = inquire_frs(FRS_ATTR_COMMAND);
                    // An empty scale is no error yet when the user leaves "prec", except for these
                    // two commands, which send the cursor to "scale" instead of going on.
                    if ((command == 2 || command == 3) && !has_scale) {
                        ZRUGerr(E_FE005C_BAD_SCALE, UG_ERR_ERROR, 1, &most);
                        ZRrescol(form, "scale");
                    } else {
                        ZRresnext();
                    }
                } else if (!has_scale || scale < 0 || scale > precision) {
                    ZRUGerr(E_FE005C_BAD_SCALE, UG_ERR_ERROR, 1, &most);
                    ZRrescol(form, "scale");
                } else if (length_accepted(id, precision, scale)) {
                    ZRresnext();
                } else {
                    ZRrescol(form, "scale");
                }
            } else if (code == kAccept) {
                // Holds the widest case: two numbers of 11 characters, three marks and the NUL
                // make 26.
                char appended[32];
                int32_t first = 0;
                int32_t second = 0;
                if (decimal) {
                    // The checks belong to the column activations above; this step formats what
                    // the row holds, so 10 and 2 give "(10,2)". The result is appended to the type
                    // name already in text.
                    read_cell(form, "prec", first);
                    read_cell(form, "scale", second);
                    std::snprintf(appended, sizeof appended, "(%d,%d)", first, second);
                } else {
                    read_cell(form, "length", first);
                    std::snprintf(appended, sizeof appended, "(%d)", first);
                }
                text += appended;
                result = 0;
                break;
            } else if (code == kHelp) {
                FEhelp(decimal ? "ufdatprc.hlp" : "ufdatlen.hlp", ERget(0x10880065));
            } else {
                // Cancel leaves text as it came, with the bare type name.
                break;
            }
        }
        ZRendfrm();
    }
    // Done even when the form was never displayed, because the next use builds a form of the same
    // name.
    ZRdelfrm(form);
    return result;
}

// What the selection routine works on.
struct Picking {
    std::string text;   // the type text chosen
};

// Called by the list pick with the chosen row. A negative row, when nothing was chosen, is passed
// straight back and the text is left alone.
int32_t select_type(void *data, int32_t row, int32_t *keep_running, int32_t)
{
    if (row < 0)
        return row;
    auto *picking = static_cast<Picking *>(data);
    // The same Picking serves for every choice in one run of the list, so the name kept from a
    // cancelled length pop-up is dropped first.
    picking->text.clear();
    // If the current row cannot be read, both stay 0: the text remains empty and no pop-up opens.
    int32_t id = 0;
    int32_t length_flag = 0;
    if (ZRtbsetio(FRS_TBROW_GET, "types", "types", FRS_ROW_CURRENT) != 0) {
        picking->text = tools::cell_text("type", kTypeText);
        id = tools::cell_number("dt_type");
        length_flag = tools::cell_number("len_req");
        ZRTBceColEnd();
    }
    // A cancelled pop-up returns the user to the type list, not to the caller.
    if (length_flag != 0 && run_number_popup(static_cast<int16_t>(id), picking->text) == 1)
        *keep_running = 1;
    return row;
}

}  // namespace

// The result tells how building and deleting the list went, not whether a type was chosen; a
// caller sees a choice by the target having been filled. With a null target the list is shown and
// the choice dropped.
extern "C" int32_t ZRUFhlpType(const int16_t *types, int32_t count, int32_t withLength, UF_TYPE_TARGET *target)
{
    // Both arrays are filled by the same row index, so they stay in step when a type is left out.
    std::array<const Datatype *, kDatatypes.size()> listed{};
    std::array<std::string, kDatatypes.size()> descriptions;
    std::size_t rows = 0;
    for (const Datatype &type : kDatatypes) {
        if (!offered(type, types, count))
            continue;
        descriptions[rows] = ERget(type.description);
        type_width = std::max(type_width, static_cast<int32_t>(std::strlen(type.name)));
        description_width = std::max(description_width, static_cast<int32_t>(descriptions[rows].size()));
        listed[rows++] = &type;
    }
    // Made after the loop because it settles the widths. The floor of 1 keeps the column from
    // having no width when there are no descriptions.
    DB_DATA_VALUE values[2] = {{nullptr, type_width, DB_CHA_TYPE, 0},
                               {nullptr, std::max(description_width, 1), DB_CHA_TYPE, 0}};
    FR_ATTR_DESC attributes[2] = {{const_cast<char *>("type"), nullptr, &values[0], 0},
                                  {const_cast<char *>("desc"), nullptr, &values[1], 0}};
    const std::string heading = ERget(0x10880060);
    const int32_t status = add_default_form(heading.c_str(), "types", 0, 2, attributes, static_cast<int32_t>(rows));
    if (status != 0)
        return status;
    ZRtbinit("types", "types", "r");
    // The hidden columns carry the id and the length flag with each row, where select_type reads
    // them back. They are declared after ZRtbinit and before ZRtfill.
    ZRthidecol("dt_type", "i2");
    ZRthidecol("len_req", "i1");
    ZRtfill();
    for (std::size_t r = 0; r < rows; ++r) {
        if (ZRtbact("types", "types", 1) == 0)
            continue;
        tools::put_cell_text("type", listed[r]->name);
        tools::put_cell_text("desc", descriptions[r].c_str());
        tools::put_cell_number("dt_type", listed[r]->id);
        // The flag needs both the caller's wish and the type: with withLength 0, "varchar" is
        // returned bare, without a second pop-up.
        tools::put_cell_number("len_req", withLength != 0 && listed[r]->length_required ? 1 : 0);
        ZRTBceColEnd();
    }
    Picking picking;
    const std::string subject = ERget(0x10880065);
    const int32_t chosen = ZRFRrlpRunListPick("types", "types", kDefault, kDefault, subject.c_str(),
                                              "ufdatype.hlp", select_type, &picking);
    if (chosen >= 0 && target != nullptr)
        prompts::put_into_target(*target, ZR_HT_CSTRING, 0, picking.text.c_str());
    return ZRdelfrm("types");
}
