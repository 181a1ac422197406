// Routines of the forms terminal layer that are not built yet; each notes
// its call (see the form layer's placeholder log) and answers as for a form
// that is not on the screen.
#include <cstdarg>
#include <cstdio>

#include "fe_forms.h"
#include "forms/placeholder_log.h"
#include "formsterm/key_map.h"

extern "C" {

// Until the field editing: a field's value is not drawn.
int32_t FTfldupd(FRAME *frame, int32_t fieldno, int32_t list, int32_t table, int32_t column,
                 int32_t row)
{
    note_placeholder_call("FTfldupd", frame, fieldno, list, table, column, row);
    return 0;
}

// Until forms are shown: no attributes or changes reach a screen.
void FTsetda(FRAME *frame, int32_t fieldno, int32_t list, int32_t table, int32_t column,
             int32_t row, int32_t attributes)
{
    note_placeholder_call("FTsetda", frame, fieldno, list, table, column, row, attributes);
}

void FTmarkfield(FRAME *frame, int32_t fieldno, int32_t list, int32_t table, int32_t column,
                 int32_t row)
{
    note_placeholder_call("FTmarkfield", frame, fieldno, list, table, column, row);
}

// Until the menu line: no menu is shown.
int32_t FTvismenu(void)
{
    note_placeholder_call("FTvismenu");
    return 0;
}

int32_t ZRFTmiMenuInx(void)
{
    note_placeholder_call("ZRFTmiMenuInx");
    return 0;
}

void FTdmpmu(void) { note_placeholder_call("FTdmpmu"); }

void FTvisclumu(void) { note_placeholder_call("FTvisclumu"); }

// Until messages are shown over forms: the message is noted, formatted,
// and not shown.
void FTmessage(const char *format, int32_t bell, int32_t wait, ...)
{
    char text[200];
    va_list arguments;
    va_start(arguments, wait);
    std::vsnprintf(text, sizeof text, format != nullptr ? format : "", arguments);
    va_end(arguments);
    note_placeholder_call("FTmessage", text, bell, wait);
}

}  // extern "C"
