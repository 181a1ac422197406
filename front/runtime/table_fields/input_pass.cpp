// The display loop's input pass over table fields: passes of the form
// layer run until one ends in a result for the display loop. Between
// passes, input that ran past the bottom or the top of a table field
// scrolls its data set (or delivers the table's scroll activation), the
// delete-row key deletes the current row, and a character typed for
// finding moves to the next row whose current column starts with it. When
// a scroll finds no more rows, the end of the data is signalled once for a
// run of attempts, as the out-of-data option says.
#include <cctype>
#include <cstring>

#include "embed_host_values.h"
#include "fe_catalog.h"
#include "fe_errors.h"
#include "fe_fieldedit.h"
#include "fe_formsterm.h"
#include "fe_session.h"
#include "forms_codes.h"
#include "portlayer/er.h"
#include "runtime/field_values.h"
#include "runtime/runtime_state.h"
#include "runtime/table_fields/table_window.h"

namespace {

// Results of a pass of the form layer that the wrapper acts on.
constexpr int32_t kDeleteRow = -56;
constexpr int32_t kPastBottom = -32;
constexpr int32_t kPastTop = -33;
constexpr int32_t kFindCharacter = -12;

// The largest value a row search compares, as text.
constexpr int32_t kFindTextSize = 4096;

// The out-of-data tracker: the last direction that found no more rows
// (1 up, 2 down, 3 none) for which table, and the data set and window top
// at the end of the last pass.
struct Tracker {
    int32_t direction = 3;
    TBSTRUCT *table = nullptr;
    TBDATASET *dataset = nullptr;
    TBROW *top = nullptr;
};
Tracker tracker;

void reset_tracker()
{
    tracker.direction = 3;
    tracker.table = nullptr;
}

void window_message(int32_t text) { swinerr(ERget(text), 1); }

// The cursor that moved off a table field without a data set, more than
// one row below or above its rows, goes back to its first row; true when
// that happened.
bool off_rows_without_dataset(TBSTRUCT *table)
{
    TABLEFLD *descriptor = table->tb_descriptor;
    if (table->tb_dataset != nullptr)
        return false;
    int32_t text = 0;
    if (descriptor->tfstate == FD_TBL_DOWN_PENDING && descriptor->tfcurrow > descriptor->tfrows)
        text = T_TB_BELOW_ROWS;
    else if (descriptor->tfstate == FD_TBL_UP_PENDING && descriptor->tfcurrow < FD_ROW_FIRST)
        text = T_TB_ABOVE_ROWS;
    if (text == 0)
        return false;
    descriptor->tfcurrow = 0;
    FTbell();
    window_message(text);
    return true;
}

// Acts on the current table field's pending-movement word before a pass:
// a code the pass returns at once, or 0.
int32_t pending_movement(FRAME *frame)
{
    TBSTRUCT *table = frs::tb::current_field_table(frame);
    if (table == nullptr)
        return 0;
    TABLEFLD *descriptor = table->tb_descriptor;
    int32_t code = 0;
    if (!off_rows_without_dataset(table))
        code = FDfixstate(frame, frame->frcurfld);
    if (code == 0 && descriptor->tfstate != FD_TBL_IDLE) {
        FTmarkfield(frame, frame->frcurfld, 1, 1, -1, -1);
        descriptor->tfstate = FD_TBL_IDLE;
    }
    return code;
}

// The end of the data reached by a scroll the user asked for.
void signal_out_of_data()
{
    const FRS_GLCB *options = frs::global_options();
    const int32_t bits = options != nullptr ? options->options : 0;
    if ((bits & FRS_GL_OUT_OF_DATA_2) != 0)
        FTbell();
    else if ((bits & FRS_GL_OUT_OF_DATA_0) == 0)
        swinerr(ERget(T_TB_OUT_OF_DATA), 0);
}

// The outcome of a scroll asked for by input past an end.
struct Scrolled {
    bool deliver = false;   // true: `code` is the wrapper's result
    int32_t code = 0;
};

Scrolled scroll_for_input(FRAME *frame, int32_t direction, const char *word, int32_t tracker_code)
{
    TBSTRUCT *table = frs::tb::current_field_table(frame);
    if (table == nullptr)
        return {};
    TABLEFLD *descriptor = table->tb_descriptor;
    table->tb_state = TB_STATE_DISPLAY;
    const int32_t activation = direction == 0 ? table->tb_scroll_up : table->tb_scroll_down;
    if (activation != 0) {
        reset_tracker();
        if (direction == 0 && tracker.dataset != nullptr && tracker.top == nullptr) {
            descriptor->tfcurrow = descriptor->tflastrow;
            descriptor->tfstate = FD_TBL_IDLE;
            window_message(T_TB_SCROLL_EMPTY);
            return {};
        }
        return {true, activation};
    }
    ZRcurtbl = table;
    ZRfrmio = ZRstkfrm;
    ZRtbsmode(word);
    if (ZRtscroll(0, -3) != 0) {
        reset_tracker();
        return {};
    }
    if (descriptor->tfstate == FD_TBL_DOWN_PENDING)
        descriptor->tfcurrow = descriptor->tflastrow;
    else if (descriptor->tfstate == FD_TBL_UP_PENDING)
        descriptor->tfcurrow = 0;
    descriptor->tfstate = FD_TBL_IDLE;
    if (tracker.direction == tracker_code && tracker.table == table)
        return {};
    tracker.direction = tracker_code;
    tracker.table = table;
    if (table->tb_dataset == nullptr)
        reset_tracker();
    else if (table->tb_dataset == tracker.dataset && table->tb_dataset->ds_top == tracker.top)
        signal_out_of_data();
    return {};
}

// The first character of a row's value in the column, as text: true with
// it in *first, false for a null or blank value; a failed conversion is
// reported and stops the search (*failed).
bool first_character(const TBCOLDESC &column, TBROW *row, char *text, char *first, bool *failed)
{
    DB_DATA_VALUE value = column.cd_dbv;
    value.db_data = row->rw_data + column.cd_value;
    short indicator = 0;
    ZR_HOST_VALUE host{};
    if (!frs::host_value(&indicator, ZR_HT_CSTRING, kFindTextSize, text, host) ||
        !frs::value_into_host(value, host)) {
        FEafeerr(FEadfcb());
        *failed = true;
        return false;
    }
    if (indicator == -1)
        return false;
    const char *at = text;
    while (*at != '\0' && std::isspace(static_cast<unsigned char>(*at)))
        ++at;
    *first = *at;
    return *at != '\0';
}

}  // namespace

extern "C" {

int32_t ZRtputfrm(FRAME *frame)
{
    for (;;) {
        int32_t result = FDchkscroll();
        if (result == 0)
            result = pending_movement(frame);
        if (result == 0) {
            frame->frmflags &= ~FD_FRM_SCROLL_PENDING;
            if ((frame->frmflags & FD_FRM_NOTHING_CHOSEN) != 0)
                frame->frmflags &= ~FD_FRM_NOTHING_CHOSEN;
            else if (frs::is_real(ZRstkfrm) && ZRstkfrm->rf_dbevent_code != 0 && ZRFDaeAlerterEvent() != 0)
                return FRS_EV_DB_EVENT;
            tracker.dataset = nullptr;
            result = FDputfrm(frame, ZRfrscb);
            if (auto *extension = static_cast<FRRES2 *>(frame->frres2); extension != nullptr) {
                if (extension->keep_entry == 0)
                    extension->entry_dsrow = ZRTBgdcGetDsCur();
                extension->keep_entry = 0;
            }
        }
        if (tracker.dataset == nullptr && (result == kPastBottom || result == kPastTop)) {
            if (const TBSTRUCT *table = frs::tb::current_field_table(frame); table != nullptr && table->tb_dataset != nullptr) {
                tracker.dataset = table->tb_dataset;
                tracker.top = table->tb_dataset->ds_top;
            }
        }
        Scrolled scrolled;
        switch (result) {
        case kDeleteRow:
            if (const TBSTRUCT *table = frs::tb::current_field_table(frame); table != nullptr &&
                ZRtbsetio(FRS_TBROW_DELETE, ZRstkfrm->rf_name, table->tb_name, FRS_ROW_CURRENT) != 0)
                ZRtdelrow(0);
            reset_tracker();
            continue;
        case kPastBottom:
            scrolled = scroll_for_input(frame, 0, "UP", 1);
            break;
        case kPastTop:
            scrolled = scroll_for_input(frame, 1, "DOWN", 2);
            break;
        case kFindCharacter:
            reset_tracker();
            ZRTBscfSingleChrFind(frame, frs::event()->key_find[0]);
            continue;
        default:
            reset_tracker();
            return result;
        }
        if (scrolled.deliver)
            return scrolled.code;
    }
}

void ZRTBscfSingleChrFind(FRAME *frame, int32_t key)
{
    TBSTRUCT *table = frs::tb::current_field_table(frame);
    if (table == nullptr || table->tb_rows_shown == 0 || table->tb_dataset == nullptr ||
        ZRtbsetio(FRS_TBROW_GET, ZRstkfrm->rf_name, table->tb_name, FRS_ROW_CURRENT) == 0) {
        FTbell();
        return;
    }
    TBDATASET *set = table->tb_dataset;
    TBROW *current = set->ds_current;
    int32_t record = 1;
    for (TBROW *row = set->ds_first; row != nullptr && row != current; row = row->rw_next)
        ++record;
    TABLEFLD *descriptor = table->tb_descriptor;
    const int32_t column_number = descriptor->tfcurcol;
    if (current == nullptr || column_number < 0 || column_number >= set->ds_rowdesc->rd_columns) {
        FTbell();
        return;
    }
    const TBCOLDESC &column = set->ds_rowdesc->rd_columndesc[column_number];
    const int wanted = std::tolower(static_cast<unsigned char>(key));
    static char text[kFindTextSize + 1];
    bool failed = false;
    auto matches = [&](TBROW *row) {
        char first = 0;
        return first_character(column, row, text, &first, &failed) &&
               std::tolower(static_cast<unsigned char>(first)) == wanted;
    };
    int32_t at = record + 1;
    for (TBROW *row = current->rw_next; row != nullptr && !failed; row = row->rw_next, ++at)
        if (matches(row)) {
            ZRscr_scan(table, at);
            descriptor->tfcurcol = column_number;
            return;
        }
    at = 1;
    for (TBROW *row = set->ds_first; row != nullptr && row != current && !failed; row = row->rw_next, ++at)
        if (matches(row)) {
            ZRscr_scan(table, at);
            descriptor->tfcurcol = column_number;
            return;
        }
    if (failed || !matches(current))
        FTbell();
}

}  // extern "C"
