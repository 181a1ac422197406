// The resume statements: after an activation the program says where the
// next pass of the display loop starts: on a named field or column, on
// the next or previous field, or as the event that ended the pass asks.
#include "fe_forms.h"
#include "runtime/runtime_state.h"

extern "C" {

int ZRresfld(const char *field)
{
    char name[FRS_NAME_SIZE + 1];
    const bool named = frs::form_name(field, name);
    if (RTchkfrs(ZRstkfrm) == 0)
        return 0;
    if (named && FDgotofld(ZRstkfrm->rf_frame, name) == 1)
        return 1;
    frs::report(E_FR_NO_RESUME_FIELD, named ? name : (field != nullptr ? field : ""));
    return 0;
}

int ZRrescol(const char *table, const char *column)
{
    if (RTchkfrs(ZRstkfrm) == 0)
        return 0;
    char name[FRS_NAME_SIZE + 1], column_name[FRS_NAME_SIZE + 1];
    const bool named = frs::form_name(table, name);
    TBSTRUCT *found = named ? ZRtfind(ZRstkfrm, name) : nullptr;
    if (found == nullptr) {
        frs::report(E_FR_NO_TABLE, named ? name : (table != nullptr ? table : ""), ZRstkfrm->rf_name);
        return 0;
    }
    if (frs::form_name(column, column_name) && FDgotocol(ZRstkfrm->rf_frame, found->tb_descriptor, column_name) != 0)
        return 1;
    frs::report(E_FR_NO_RESUME_COLUMN, name, column != nullptr ? column : "");
    return 0;
}

int ZRresnext(void)
{
    if (RTchkfrs(ZRstkfrm) == 0)
        return 0;
    FRS_EVCB *event = frs::event();
    if (event->event == FRS_EV_TIMEOUT || event->entry_activation != 0)
        return 1;
    if (event->delivered == 0 &&
        (event->event == FRS_EV_FRS_KEY || event->event == FRS_EV_MENU_ITEM || event->event == FRS_EV_MENU_KEY))
        event->pending = 1;
    if (event->pending == 0)
        FDgotonext(ZRstkfrm->rf_frame, event);
    return 1;
}

int ZRFRgotofld(int direction)
{
    RUNFRM *form = frs::top_form();
    if (form == nullptr || (direction != 0 && direction != 1))
        return 0;
    FRS_EVCB *event = frs::event();
    event->event = direction == 0 ? FRS_EV_NEXT_FIELD : FRS_EV_PREV_FIELD;
    FDgotonext(form->rf_frame, event);
    return 1;
}

}  // extern "C"
