// Field-value help: for a field or table-field column checked against a
// list of values, the values in the pop-up form "helpvmax", from which the
// user chooses one into the field; for any other field, a pop-up message
// that names it, its datatype and its check.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include <portlayer/er.h>

#include "adf.h"
#include "eqdefc.h"
#include "embed_host_values.h"
#include "fe_datatypes.h"
#include "fe_errors.h"
#include "fe_formats.h"
#include "fe_forms.h"
#include "fe_session.h"
#include "fe_tools.h"
#include "forms_codes.h"
#include "forms_control.h"
#include "forms/built/menu_line_keys.h"
#include "tools/field_text.h"
#include "tools/help/help_screens.h"
#include "tools/prompts/field_target.h"

namespace {

constexpr int32_t kSetting = 2;
constexpr int32_t kWidest = 78;
constexpr int32_t kMostRows = 8;
constexpr std::size_t kTextSize = 80;
constexpr std::size_t kDescriptionSize = 512;
constexpr std::size_t kBindingSize = 79;
constexpr int32_t kDefaultFormatWidth = 10000;

constexpr char kForm[] = "helpvmax";
constexpr char kTable[] = "helptable";
constexpr char kTextColumn[] = "text";
constexpr char kPositionColumn[] = "ptrfld";

// The menu codes of the value list.
constexpr int32_t kPastFirst = 1;
constexpr int32_t kPastLast = 2;
constexpr int32_t kChoose = 3;
constexpr help::PagingCodes kPaging{4, 5, 6, 7, 8};
constexpr int32_t kCancel = 9;
constexpr int32_t kHelp = 10;

// Kept for the process once made.
bool form_loaded = false;
ADF_CB *datatypes = nullptr;
std::vector<char> c78_area;
FMT *c78 = nullptr;

// Where the user types while a value list runs.
fd::MenuLineKeys key_state;

// Return (or the locator on a row) outside the menu chooses the current
// value as function key 0.
int32_t return_chooses(int32_t event, int32_t key_type, char *characters, int32_t)
{
    const char key = characters != nullptr ? characters[0] : '\0';
    return key_state.chooses_row(event, key_type, key) ? FRS_KS_FUNCTION_KEY_0 : 0;
}

// A display format made from its text, with the area it lives in.
struct Format {
    std::vector<char> area;
    FMT *fmt = nullptr;

    bool make(char *text)
    {
        int32_t size = 0;
        if (fmt_areasize(datatypes, text, &size) != E_DB_OK || size <= 0)
            return false;
        area.assign(static_cast<std::size_t>(size), '\0');
        return fmt_setfmt(datatypes, text, area.data(), &fmt, nullptr) == E_DB_OK;
    }
};

// The field or column help is asked for, as the form holds it.
struct Target {
    const FLDHEAD *header = nullptr;
    const FLDTYPEINFO *type = nullptr;
    bool column = false;
};

Target find_target(const char *form, const char *field, const char *column)
{
    Target target;
    FRAME *frame = form != nullptr ? ZRfindfrm(form) : nullptr;
    int32_t nonsequenced = 0;
    FIELD *entry = frame != nullptr && field != nullptr ? FDfndfld(frame, field, &nonsequenced) : nullptr;
    if (entry == nullptr)
        return target;
    if (entry->fltag == FD_TABLE) {
        TFCOLUMN *found = column != nullptr && column[0] != '\0' ? FDfndcol(entry->fld_var.fltblfld, column) : nullptr;
        if (found != nullptr)
            target = {&found->flhdr, &found->fltype, true};
    } else if (entry->fltag == FD_REGULAR) {
        target = {&entry->fld_var.flregfld->flhdr, &entry->fld_var.flregfld->fltype, false};
    }
    return target;
}

// The value's text in the format, at most 80 characters; false when it
// does not format.
bool format_value(FMT *format, DB_DATA_VALUE &value, std::string &text)
{
    char buffer[2 + kTextSize] = {};
    DB_DATA_VALUE display{buffer, static_cast<int32_t>(sizeof buffer), DB_LTXT_TYPE, 0};
    if (fmt_format(datatypes, format, &value, &display, 0) != E_DB_OK)
        return false;
    uint16_t count = 0;
    std::memcpy(&count, buffer, sizeof count);
    if (count > kTextSize)
        return false;
    text = tools::without_trailing_white(std::string(buffer + 2, count));
    return true;
}

// The text a value is listed with: through the field's own format when it
// suits the value on one line, else through the default format of the
// value's type when it converts to a float, else through "c78".
bool value_text(const FLDTYPEINFO &type, DB_DATA_VALUE &value, std::string &text)
{
    if (type.flfmt != nullptr) {
        int32_t valid = 0, rows = 0, columns = 0;
        if (fmt_isvalid(datatypes, type.flfmt, &value, &valid) == E_DB_OK && valid != 0 &&
            fmt_size(datatypes, type.flfmt, &value, &rows, &columns) == E_DB_OK && rows == 1)
            return format_value(type.flfmt, value, text);
    }
    DB_DATA_VALUE real{nullptr, 8, DB_FLT_TYPE, 0};
    int32_t converts = 0;
    if (afe_cancoerce(datatypes, &value, &real, &converts) == E_DB_OK && converts != 0) {
        char format_text[64] = "";
        Format own;
        if (fmt_deffmt(datatypes, &value, kDefaultFormatWidth, 0, format_text) != E_DB_OK || !own.make(format_text))
            return false;
        return format_value(own.fmt, value, text);
    }
    return format_value(c78, value, text);
}

// Sizes "helpvmax" to the field's width (at most 78) and up to eight
// values, and loads them: false, with nothing to
// show, when one is a pattern or does not format, or there are none.
bool load_values(const Target &target, VL_LIST *list, std::vector<DB_DATA_VALUE *> &values)
{
    int32_t count = 0;
    for (VL_ELEMENT *element = list->vl_first; element != nullptr; element = element->vle_next)
        ++count;
    if (count == 0)
        return false;
    FRAME *frame = ZRfindfrm(kForm);
    int32_t nonsequenced = 0;
    FIELD *entry = frame != nullptr ? FDfndfld(frame, kTable, &nonsequenced) : nullptr;
    if (entry == nullptr || entry->fltag != FD_TABLE)
        return false;
    TABLEFLD *table = entry->fld_var.fltblfld;
    TFCOLUMN *text_column = FDfndcol(table, kTextColumn);
    const int32_t width = std::min(target.type->flwidth, kWidest);
    frame->frmaxx = width + 2;
    table->tfhdr.flmaxx = width + 2;
    if (text_column != nullptr) {
        text_column->flhdr.flmaxx = width;
        text_column->fltype.flwidth = width;
        text_column->fltype.fldataln = width;
    }
    if (ZRUFatsAdjustTfSize(kForm, kTable, count, kMostRows) == 0)
        return false;
    ZRtbinit(kForm, kTable, FRS_MODE_READ);
    ZRthidecol(kPositionColumn, "i4");
    ZRtfill();
    int32_t position = 0;
    for (VL_ELEMENT *element = list->vl_first; element != nullptr; element = element->vle_next, ++position) {
        DB_DATA_VALUE &value = element->vle_value;
        std::string text;
        if (ZRAFfpcFindPatternChars(&value) != 0 || !value_text(*target.type, value, text))
            return false;
        if (ZRtbact(kForm, kTable, 1) != 0) {
            tools::put_cell_text(kTextColumn, text.c_str());
            tools::put_cell_number(kPositionColumn, position);
            ZRTBceColEnd();
        }
        values.push_back(&value);
    }
    return true;
}

// The current row's position in the list and record number.
void current_row(int32_t &position, int32_t &record)
{
    position = -1;
    record = 0;
    if (ZRtbsetio(FRS_TBROW_GET, kForm, kTable, FRS_ROW_CURRENT) != 0) {
        ZRtcogetio(nullptr, 1, ZR_HT_INTEGER, sizeof position, &position, kPositionColumn);
        ZRtcogetio(nullptr, 1, ZR_HT_INTEGER, sizeof record, &record, "_RECORD");
        ZRTBceColEnd();
    }
}

void declare_menu(bool paging)
{
    ZRactscrl(kTable, 1, kPastFirst);
    ZRactscrl(kTable, 0, kPastLast);
    if (ZRinitmu() == 0)
        return;
    const char *choose = ERget(0x10A10108);
    ZRnmuact(ERget(0x10A10061), choose, kSetting, kSetting, kChoose);
    ZRFRInternal(0);
    ZRnfrskact(0, choose, kSetting, kSetting, kChoose);
    ZRFRInternal(0);
    ZRnfrskact(4, choose, kSetting, kSetting, kChoose);
    help::declare_paging(kPaging, paging);
    const char *cancel = ERget(0x10A10103);
    ZRnmuact(ERget(0x10A10025), cancel, kSetting, kSetting, kCancel);
    ZRFRInternal(0);
    ZRnfrskact(9, cancel, kSetting, kSetting, kCancel);
    const char *helping = ERget(0x10A10100);
    ZRnmuact(ERget(0x10A1002B), helping, kSetting, kSetting, kHelp);
    ZRFRInternal(0);
    ZRnfrskact(1, helping, kSetting, kSetting, kHelp);
    ZRendmu();
}

// Runs the loaded list: the record number of the value chosen into the
// target, or 0.
int32_t run_values(const UF_TYPE_TARGET &names, const std::vector<DB_DATA_VALUE *> &values)
{
    const int32_t count = static_cast<int32_t>(values.size());
    const bool paging = count > kMostRows;
    const help::KeyBindings saved(paging ? 2 : 0, kBindingSize, kBindingSize, 1);
    if (paging)
        saved.move(1);
    key_state = fd::MenuLineKeys{};
    const FRS_KEYSTROKE_INTERCEPT previous = ZRFRkeystroke(return_chooses);
    const int32_t style = FRS_STYLE_POPUP;
    const int32_t border = 1;
    ZRFRgpcontrol(FRS_WITH_OPEN, 0);
    ZRFRgpsetio(FRS_WITH_STYLE, nullptr, 1, ZR_HT_INTEGER, sizeof style, &style);
    ZRFRgpsetio(FRS_WITH_BORDER, nullptr, 1, ZR_HT_INTEGER, sizeof border, &border);
    ZRFRgpcontrol(FRS_WITH_CLOSE, 0);
    int32_t result = 0;
    if (ZRdispfrm(kForm, FRS_MODE_READ) != 0) {
        declare_menu(paging);
        for (bool running = true; running;) {
            if (ZRrunform() == 0) {
                running = ZRchkfrm() == 0;
                continue;
            }
            const int32_t code = ZRretval();
            int32_t position = 0, record = 0;
            switch (code) {
            case kPastFirst:
                current_row(position, record);
                if (record == 1)
                    help::scroll_to(kTable, -1);
                else
                    help::scroll_row(kTable, "down");
                break;
            case kPastLast:
                current_row(position, record);
                if (record >= help::table_count(kForm, kTable, FRS_ATTR_DATAROWS))
                    help::scroll_to(kTable, 1);
                else
                    help::scroll_row(kTable, "up");
                break;
            case kChoose:
                current_row(position, record);
                if (position >= 0 && position < count) {
                    prompts::put_into_target(names, ZR_HT_DBV, sizeof(DB_DATA_VALUE), values[static_cast<std::size_t>(position)]);
                    result = record;
                }
                help::scroll_to(kTable, 1);
                running = false;
                break;
            case kCancel:
                help::scroll_to(kTable, 1);
                running = false;
                break;
            case kHelp:
                if (names.form != nullptr && names.field != nullptr && paging)
                    saved.restore();
                // Return is the help frame's own while it shows.
                ZRFRkeystroke(previous);
                FEhhelp("helpvals.hlp", ERget(E_FE003E_VALUES_HELP));
                ZRFRkeystroke(return_chooses);
                if (paging)
                    saved.move(1);
                break;
            default:
                running = help::page(kPaging, code, kForm, kTable);
                break;
            }
        }
    }
    ZRendfrm();
    if (paging)
        saved.restore();
    ZRtbinit(kForm, kTable, FRS_MODE_READ);
    ZRtfill();
    ZRFRkeystroke(previous);
    return result;
}

// The pop-up message that describes the target.
void describe(const Target &target)
{
    DB_DATA_VALUE value{nullptr, target.type->fllength, static_cast<DB_DT_ID>(target.type->fldatatype),
                        static_cast<int16_t>(target.type->flprec)};
    AFE_TYPEDESC desc{};
    std::string type_name = "Unknown";
    bool nullable = false;
    if (afe_tyoutput(datatypes, &value, &desc) == E_DB_OK) {
        type_name = desc.afe_type_text;
        nullable = desc.afe_nullability == AFE_NULLABLE;
    }
    const char *check = target.type->flvalstr;
    const bool checked = check != nullptr && check[0] != '\0';
    static constexpr int32_t kMessages[2][2][2] = {
        {{E_FE004E_FIELD, E_FE004D_FIELD_NULL}, {E_FE0050_FIELD_CHECK, E_FE004F_FIELD_CHECK_NULL}},
        {{E_FE004A_COLUMN, E_FE0049_COLUMN_NULL}, {E_FE004C_COLUMN_CHECK, E_FE004B_COLUMN_CHECK_NULL}},
    };
    const std::string kind = ERget(target.column ? E_FE_KIND_COLUMN : E_FE_KIND_FIELD);
    const char *failure = target.type->flvalmsg != nullptr ? target.type->flvalmsg : "";
    char text[kDescriptionSize];
    ZRUGfmt(text, sizeof text, ERget(kMessages[target.column][checked][nullable]), 5, target.header->fldname,
            type_name.c_str(), failure, checked ? check : kind.c_str(), kind.c_str());
    const int32_t style = FRS_STYLE_POPUP;
    ZRFRgpcontrol(FRS_WITH_OPEN, 0);
    ZRFRgpsetio(FRS_WITH_STYLE, nullptr, 1, ZR_HT_INTEGER, sizeof style, &style);
    ZRFRgpcontrol(FRS_WITH_CLOSE, 0);
    ZRmessage(text);
}

// The form and the kept format, made on the first use; a form that cannot
// be loaded ends the process.
void start_once()
{
    if (!form_loaded) {
        LOCATION *location = ZRUFlcfLocateForm();
        if (location == nullptr || ZRUFgtfGetForm(location, kForm) != 0)
            ZRUGerr(E_FE0026_NO_HELP_FORM, UG_ERR_FATAL, 1, kForm);
        form_loaded = true;
        datatypes = FEadfcb();
    }
    if (c78 == nullptr) {
        char text[] = "c78";
        int32_t size = 0;
        if (fmt_areasize(datatypes, text, &size) == E_DB_OK && size > 0) {
            c78_area.assign(static_cast<std::size_t>(size), '\0');
            if (fmt_setfmt(datatypes, text, c78_area.data(), &c78, nullptr) != E_DB_OK)
                c78 = nullptr;
        }
    }
}

}  // namespace

extern "C" {

int32_t ZRUFfldHelp(UF_TYPE_TARGET *names)
{
    if (names == nullptr)
        return 0;
    start_once();
    const Target target = find_target(names->form, names->field, names->column);
    if (target.type == nullptr)
        return 0;
    const char *check = target.type->flvalstr;
    const auto *root = static_cast<const VL_NODE *>(target.type->flvalchk);
    if (check != nullptr && check[0] != '\0' && root != nullptr && root->vl_kind == VL_INLIST &&
        root->vl_right.list != nullptr && c78 != nullptr) {
        std::vector<DB_DATA_VALUE *> values;
        if (load_values(target, root->vl_right.list, values))
            return run_values(*names, values);
        ZRtbinit(kForm, kTable, FRS_MODE_READ);
        ZRtfill();
    }
    describe(target);
    return 0;
}

int32_t FEhvals(const char *form, const char *field, const char *column)
{
    UF_TYPE_TARGET names{form, field, column != nullptr ? column : ""};
    return ZRUFfldHelp(&names);
}

}  // extern "C"
