// Query mode's values: a field's or cell's text may begin with a
// comparison operator ("<", ">", "<=", ">=", "!=", "="); FDqrydata takes it
// off into the field's query operator, converts the rest into the value
// and puts the text back as it was. Also here: putting an operator's text
// in front of a field, the raw text of a field, storing a value into a
// cell, and the keystroke recovery file. A right-to-left field keeps its
// text mirrored, so its operator stands mirrored at the end.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <portlayer/ex.h>

#include "fe_datatypes.h"
#include "fe_fieldedit.h"
#include "fe_keys.h"
#include "fe_forms.h"
#include "fe_session.h"
#include "forms/field_parts.h"
#include "forms/validation/validation_shared.h"

namespace {

// Whether FDqrydata converts the operand too.
int32_t converting = 1;

constexpr std::array<const char *, 7> kOperatorTexts = {"", "", "!=", "<", ">", "<=", ">="};

// The operator at the start of `op` (the text's first two bytes in
// reading order; `both` when there are two) and how many bytes it takes.
int32_t operator_of(const char op[2], bool both, int32_t *taken)
{
    *taken = 1;
    switch (op[0]) {
    case '<':
        if (both && op[1] == '=') {
            *taken = 2;
            return FD_OP_LE;
        }
        return FD_OP_LT;
    case '>':
        if (both && op[1] == '=') {
            *taken = 2;
            return FD_OP_GE;
        }
        return FD_OP_GT;
    case '!':
        if (both && op[1] == '=') {
            *taken = 2;
            return FD_OP_NE;
        }
        break;
    case '=':
        return FD_OP_EQ;
    default:
        break;
    }
    *taken = 0;
    return FD_OP_EQ;
}

// Converts the operand into the value; a refused text leaves the value.
bool convert_operand(FRAME *frame, const fd::Parts &parts)
{
    DB_DATA_VALUE *data = parts.value->fldata;
    ADF_CB *cb = fd::session();
    // Nothing but blanks is no operand (a right-to-left field keeps
    // blanks where its operator stood).
    const std::string_view operand(parts.value->flbufr, static_cast<std::size_t>(fd::display_count(parts.value)));
    if (operand.find_first_not_of(' ') == std::string_view::npos)
        return adc_getempty(cb, data) == E_DB_OK;
    fdv::note_field(parts.header);
    FMT *format = parts.type->flfmt;
    if ((parts.header->fld2flags & FD_FLD2_SCROLLING) != 0 && parts.value->flscroll != nullptr)
        ZRFDssfSetScrollFmt(parts.type->flfmtstr, static_cast<FE_TAG>(frame != nullptr ? frame->frtag : 0),
                            parts.value->flscroll, &format);
    std::vector<unsigned char> converted(static_cast<std::size_t>(std::max(data->db_length, 1)));
    DB_DATA_VALUE copy = *data;
    copy.db_data = converted.data();
    DB_STATUS status = E_DB_ERROR;
    const int32_t raised = EXguard(FDadfxhdlr, [&] {
        if (format != nullptr)
            status = fmt_cvt(cb, format, parts.value->fldisp, &copy, 0, 0);
    });
    if (raised != 0)
        return false;
    if (status != E_DB_OK) {
        ZRFDfdeFldDataError(fdv::refusal_of(data->db_datatype), 0, nullptr);
        return false;
    }
    std::memcpy(data->db_data, converted.data(), static_cast<std::size_t>(data->db_length));
    return true;
}

// The entry, its list and the row and column of a table field's row-0
// cell of `column`, for the raw text.
struct RawTarget {
    FLDHEAD *header = nullptr;
    FLDVALUE *value = nullptr;
    int32_t index = 0;
    int32_t mode = 1;
};

RawTarget raw_target(FRAME *frame, FIELD *entry, int32_t column)
{
    RawTarget target;
    if (entry == nullptr)
        return target;
    if (entry->fltag == FD_TABLE) {
        TABLEFLD *table = entry->fld_var.fltblfld;
        target.header = &table->tfhdr;
        target.value = fd::cell_value(table, 0, column);
    } else {
        target.header = &entry->fld_var.flregfld->flhdr;
        target.value = &entry->fld_var.flregfld->flval;
    }
    fd::position_of(frame, entry, &target.index, &target.mode);
    return target;
}

// Makes room for `length` operator bytes at the logical start of a
// field's display text, as the terminal layer inserts them: a
// left-to-right text moves right and loses what passes its capacity, so
// the blanks it ends with go first, then those it begins with (a
// right-aligned number keeps its place and its digits); a right-to-left
// text loses its first bytes, which must be blanks. None, changing
// nothing, when the text has no such room; made when leading blanks went.
enum class Room { ready, made, none };

Room make_room(const fd::Parts &parts, int32_t length)
{
    FLDVALUE *value = parts.value;
    char *buffer = value->flbufr;
    const int32_t capacity = fd::display_capacity(value);
    const int32_t count = std::min(fd::display_count(value), capacity);
    const std::string_view text(buffer, static_cast<std::size_t>(count));
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return length <= capacity ? Room::ready : Room::none;
    if ((parts.header->fldflags & FD_FLD_RIGHT_TO_LEFT) != 0)
        return static_cast<int32_t>(first) >= length ? Room::ready : Room::none;
    const auto trailing = static_cast<int32_t>(count - 1 - text.find_last_not_of(' '));
    const int32_t excess = count + length - capacity;
    if (excess <= trailing)
        return Room::ready;
    const int32_t leading = excess - trailing;
    if (leading > static_cast<int32_t>(first))
        return Room::none;
    std::memmove(buffer, buffer + leading, static_cast<std::size_t>(count - leading));
    fd::set_display_count(value, count - leading);
    return Room::made;
}

}  // namespace

extern "C" {

int32_t FDqrydata(FRAME *frame, int32_t index, int32_t updatable, int32_t table, int32_t column, int32_t row)
{
    const fd::Parts parts = fd::parts_of(frame, index, updatable, table, column, row);
    if (parts.header == nullptr || parts.value == nullptr || parts.value->fldisp == nullptr ||
        parts.value->fldata == nullptr)
        return 0;
    FLDVALUE *value = parts.value;
    char *text = value->flbufr;
    const int32_t count = fd::display_count(value);
    const bool right_to_left = (parts.header->fldflags & FD_FLD_RIGHT_TO_LEFT) != 0;
    char removed[2] = {0, 0};
    int32_t taken = 0;
    if (count == 0) {
        parts.type->floper = FD_OP_NONE;
        if (table != 0)
            *parts.flags |= FD_CELL_QUERY_EMPTY;
    } else {
        if (table != 0)
            *parts.flags &= ~FD_CELL_QUERY_EMPTY;
        char op[3] = {0, 0, 0};
        if (right_to_left) {
            op[0] = text[count - 1];
            op[1] = count > 1 ? text[count - 2] : '\0';
            FTswapparens(op);
        } else {
            op[0] = text[0];
            op[1] = count > 1 ? text[1] : '\0';
        }
        parts.type->floper = operator_of(op, count > 1, &taken);
        if (taken > 0) {
            if (right_to_left) {
                removed[0] = text[count - 1];
                removed[1] = text[count - taken];
                std::memmove(text + taken, text, static_cast<std::size_t>(count - taken));
                std::memset(text, ' ', static_cast<std::size_t>(taken));
            } else {
                std::memcpy(removed, text, static_cast<std::size_t>(taken));
                std::memmove(text, text + taken, static_cast<std::size_t>(count - taken));
                fd::set_display_count(value, count - taken);
            }
        }
    }
    if (converting == 0)
        return 1;
    const int32_t result = convert_operand(frame, parts) ? 1 : 0;
    if (taken > 0) {
        if (right_to_left) {
            std::memmove(text, text + taken, static_cast<std::size_t>(count - taken));
            text[count - 1] = removed[0];
            text[count - taken] = removed[1];
        } else {
            std::memmove(text + taken, text, static_cast<std::size_t>(count - taken));
            std::memcpy(text, removed, static_cast<std::size_t>(taken));
            fd::set_display_count(value, count);
        }
    }
    return result;
}

void FDqrytest(int32_t on) { converting = on; }

SIMPLEFLD *FDqryfdop(FRAME *frame, const char *name)
{
    int32_t display_only = 0;
    FIELD *entry = FDfndfld(frame, name, &display_only);
    if (entry == nullptr) {
        ZRFDerror(E_FD2008_NO_SUCH_FIELD, 1, name != nullptr ? name : "");
        return nullptr;
    }
    if (entry->fltag == FD_TABLE) {
        ZRFDerror(E_FD200C_TABLE_NOT_SIMPLE, 1, name);
        return nullptr;
    }
    FLDHEAD *header = nullptr;
    const int32_t mode = display_only != 0 ? 0 : 1;
    const int32_t index = FDgtfldno(mode, frame, entry, &header);
    return FDqrydata(frame, index, mode, 0, 0, 0) != 0 ? entry->fld_var.flregfld : nullptr;
}

int32_t FDqryfld(FRAME *frame, const char *name, DB_DATA_VALUE **value)
{
    SIMPLEFLD *field = FDqryfdop(frame, name);
    if (field == nullptr)
        return 0;
    if (value != nullptr)
        *value = field->flval.fldata;
    return 1;
}

int32_t FDqryop(FRAME *frame, const char *name, int32_t *oper)
{
    if (oper == nullptr)
        return 0;
    SIMPLEFLD *field = FDqryfdop(frame, name);
    *oper = field != nullptr ? field->fltype.floper : FD_OP_NONE;
    return 1;
}

int32_t FDputoper(int32_t code, FRAME *frame, int32_t index, int32_t mode, int32_t table, int32_t column,
                  int32_t row)
{
    if (code == FD_OP_NONE) {
        FDclr(frame, index, mode, table, column, row);
        ZRFDccb(frame, index, mode, table, column, row);
        return 1;
    }
    if (code < FD_OP_EQ || code > FD_OP_GE)
        return 0;
    const char *text = kOperatorTexts[static_cast<std::size_t>(code)];
    if (text[0] == '\0')
        return 1;
    const fd::Parts parts = fd::parts_of(frame, index, mode, table, column, row);
    Room room = Room::ready;
    if (parts.header != nullptr && parts.value != nullptr && parts.value->fldisp != nullptr)
        room = make_room(parts, static_cast<int32_t>(std::strlen(text)));
    if (room == Room::none) {
        ZRFDerror(E_FD21D1_OPERATOR_NO_ROOM, 2, text, parts.header->fldname);
        return 0;
    }
    FTinsrtstr(frame, index, mode, table, column, row, text);
    // The window took the operator in front of the text as it stood.
    if (room == Room::made)
        FTfldupd(frame, index, mode, table, column, row);
    return 1;
}

char *FDvzkraw(FRAME *frame, FIELD *entry, int32_t column, char *text, int32_t put)
{
    const RawTarget target = raw_target(frame, entry, column);
    if (target.value == nullptr || target.value->fldisp == nullptr || text == nullptr)
        return nullptr;
    char *buffer = target.value->flbufr;
    const int32_t width = target.value->fldisp->db_length - 2;
    const bool right_to_left = (target.header->fldflags & FD_FLD_RIGHT_TO_LEFT) != 0;
    if (put != 0) {
        const auto length = static_cast<int32_t>(strnlen(text, static_cast<std::size_t>(std::max(width, 0))));
        if (right_to_left) {
            for (int32_t i = 0; i < length; ++i)
                buffer[width - 1 - i] = text[i];
            std::memset(buffer, ' ', static_cast<std::size_t>(width - length));
            fd::set_display_count(target.value, width);
        } else {
            std::memcpy(buffer, text, static_cast<std::size_t>(length));
            fd::set_display_count(target.value, length);
        }
        const int32_t table = entry->fltag == FD_TABLE ? 1 : 0;
        FTfldupd(frame, target.index, target.mode, table, table != 0 ? column : 0, 0);
        return text;
    }
    const int32_t count = std::min(fd::display_count(target.value), width);
    for (int32_t i = 0; i < count; ++i)
        text[i] = right_to_left ? buffer[count - 1 - i] : buffer[i];
    text[count] = '\0';
    return text + count;
}

int32_t FDputcol(TABLEFLD *table, int32_t row, const char *column, DB_DATA_VALUE *value)
{
    if (value == nullptr || FDtblOK(table, &row) == 0)
        return 0;
    FRAME *frame = nullptr;
    int32_t index = 0;
    fd::frame_of_table(table, &frame, &index);
    TFCOLUMN *col = FDfndcol(table, column);
    if (col == nullptr) {
        ZRFDerror(E_FD2041_NO_COLUMN, 2, table->tfhdr.fldname, column != nullptr ? column : "");
        return 0;
    }
    const int32_t colno = col->flhdr.flseq;
    table->tflastrow = std::max(table->tflastrow, row);
    DB_DATA_VALUE *cell = fd::cell_value(table, row, colno)->fldata;
    const int32_t length = value->db_length & 0xFFFF;
    if (value->db_datatype == cell->db_datatype && length == cell->db_length)
        std::memcpy(cell->db_data, value->db_data, static_cast<std::size_t>(length));
    else if (afe_cvinto(FEadfcb(), value, cell) != E_DB_OK)
        return 0;
    return FDputdata(frame, index, 1, 1, colno, row);
}

void FDrcvalloc(const char *name) { FTsvinput(name); }

void FDrcvclose(int32_t remove) { FTsvclose(remove); }

int32_t FDcolop(TABLEFLD *table, int32_t row, const char *column, int32_t *oper)
{
    if (table == nullptr || oper == nullptr || !fdv::in_query_mode(table) || FDtblOK(table, &row) == 0)
        return 0;
    TFCOLUMN *col = fdv::column_named(table, column);
    if (col == nullptr)
        return 0;
    FRAME *frame = nullptr;
    int32_t index = 0;
    fd::frame_of_table(table, &frame, &index);
    if (FDqrydata(frame, index, 1, 1, col->flhdr.flseq, row) == 0)
        return 0;
    *oper = col->fltype.floper;
    return 1;
}

int32_t FDinsqcol(TABLEFLD *table, int32_t row, const char *column, int32_t oper, int32_t given,
                  int32_t column_number)
{
    if (table == nullptr)
        return 0;
    if (given == 0) {
        if (FDtblOK(table, &row) == 0)
            return 0;
        TFCOLUMN *col = FDfndcol(table, column);
        if (col == nullptr)
            return 0;
        column_number = col->flhdr.flseq;
    }
    FRAME *frame = nullptr;
    int32_t index = 0;
    fd::frame_of_table(table, &frame, &index);
    return FDputoper(oper, frame, index, 1, 1, column_number, row);
}

}  // extern "C"
