// Forms run-time statements that are not built yet. Each notes its call in
// the forms system's placeholder log and answers as a failed statement: 0,
// and no previous keystroke intercept. A list pick therefore ends at once
// with nothing chosen.
#include "eqdefc.h"
#include "forms/placeholder_log.h"
#include "forms_control.h"

namespace {

std::string pointer_text(const void *pointer) { return pointer == nullptr ? "null" : "set"; }

}  // namespace

extern "C" {

// Until forms are added and displayed.
int ZRaddform(void *frame)
{
    note_placeholder_call("ZRaddform", static_cast<FRAME *>(frame));
    return 0;
}

int ZRdelfrm(const char *form)
{
    note_placeholder_call("ZRdelfrm", form);
    return 0;
}

int ZRdispfrm(const char *form, const char *mode)
{
    note_placeholder_call("ZRdispfrm", form, mode);
    return 0;
}

int ZRrunform(void)
{
    note_placeholder_call("ZRrunform");
    return 0;
}

int ZRretval(void)
{
    note_placeholder_call("ZRretval");
    return 0;
}

int ZRchkfrm(void)
{
    note_placeholder_call("ZRchkfrm");
    return 0;
}

int ZRendfrm(void)
{
    note_placeholder_call("ZRendfrm");
    return 0;
}

FRS_KEYSTROKE_INTERCEPT ZRFRkeystroke(FRS_KEYSTROKE_INTERCEPT intercept)
{
    note_placeholder_call("ZRFRkeystroke", pointer_text(reinterpret_cast<const void *>(intercept)));
    return nullptr;
}

int ZRFRgpcontrol(int operation, int unused)
{
    note_placeholder_call("ZRFRgpcontrol", operation, unused);
    return 0;
}

int ZRFRgpsetio(int option, short *, int by_address, int host_type, int length, const void *)
{
    note_placeholder_call("ZRFRgpsetio", option, by_address, host_type, length);
    return 0;
}

// Until activations, menus and the resume statements.
int ZRactscrl(const char *table, int direction, int code)
{
    note_placeholder_call("ZRactscrl", table, direction, code);
    return 0;
}

int ZRFRInternal(int flag)
{
    note_placeholder_call("ZRFRInternal", flag);
    return 0;
}

int ZRnfrskact(int key, const char *explanation, int validate, int activate, int code)
{
    note_placeholder_call("ZRnfrskact", key, explanation, validate, activate, code);
    return 0;
}

int ZRinitmu(void)
{
    note_placeholder_call("ZRinitmu");
    return 0;
}

int ZRnmuact(const char *text, const char *explanation, int validate, int activate, int code)
{
    note_placeholder_call("ZRnmuact", text, explanation, validate, activate, code);
    return 0;
}

int ZRendmu(void)
{
    note_placeholder_call("ZRendmu");
    return 0;
}

int ZRresfld(const char *field)
{
    note_placeholder_call("ZRresfld", field);
    return 0;
}

// Until field input and output.
int ZRfsetio(const char *form)
{
    note_placeholder_call("ZRfsetio", form);
    return 0;
}

// Until table fields: data sets, row statements, loading and columns.
int ZRtbinit(const char *form, const char *table, const char *mode)
{
    note_placeholder_call("ZRtbinit", form, table, mode);
    return 0;
}

int ZRtfill(void)
{
    note_placeholder_call("ZRtfill");
    return 0;
}

int ZRtbact(const char *form, const char *table, int load)
{
    note_placeholder_call("ZRtbact", form, table, load);
    return 0;
}

int ZRtcoputio(const char *column, short *, int by_address, int host_type, int length, const void *)
{
    note_placeholder_call("ZRtcoputio", column, by_address, host_type, length);
    return 0;
}

int ZRtbsetio(int code, const char *form, const char *table, int row)
{
    note_placeholder_call("ZRtbsetio", code, form, table, row);
    return 0;
}

int ZRtbsmode(const char *mode)
{
    note_placeholder_call("ZRtbsmode", mode);
    return 0;
}

int ZRtscroll(int unused, int record)
{
    note_placeholder_call("ZRtscroll", unused, record);
    return 0;
}

int ZRtcogetio(short *, int by_address, int host_type, int length, void *, const char *column)
{
    note_placeholder_call("ZRtcogetio", by_address, host_type, length, column);
    return 0;
}

int ZRTBceColEnd(void)
{
    note_placeholder_call("ZRTBceColEnd");
    return 0;
}

}  // extern "C"
