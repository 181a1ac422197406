// Forms run-time statements that are not built yet. Each notes its call in
// the forms system's placeholder log and answers as a failed statement: 0,
// and a get stores nothing. The routines the display loop reaches inside
// the library answer as for a form without a menu and a table field
// without a data set.
#include "eqdefc.h"
#include "forms/placeholder_log.h"
#include "forms_control.h"
#include "portlayer/si.h"
#include "runtime/runtime_state.h"

extern "C" {

// Until the forms test flags and files.
void ZRtestfrs(int32_t start) { note_placeholder_call("ZRtestfrs", start); }

// Until menus: no item is found, and no menu is reformatted.
int32_t ZRmumatch(MENUHDR *, FRS_EVCB *, int32_t *)
{
    note_placeholder_call("ZRmumatch");
    ZRFDerror(E_TB_INTERNAL, 1, "ZRmumatch");
    return 0;
}

int32_t ZRFRmrMenuReformat(void) { return 0; }

void ZRFRrmReformatMenu(int32_t on) { note_placeholder_call("ZRFRrmReformatMenu", on); }

// Until table-field data sets: a table field has none.
int32_t ZRTBldrLastDsRow(TABLEFLD *) { return 0; }

void ZRTBdsrDSRecords(TABLEFLD *, int32_t *count, int32_t *position)
{
    *count = 0;
    *position = 0;
}

void *ZRTBgdcGetDsCur(void) { return nullptr; }

int32_t ZRTBeaEntAct(void) { return 0; }

int32_t ZRTBgrGetRow(FRAME *) { return 0; }

int32_t *ZRTBgfGetFlags(FRAME *, FIELD *, int32_t) { return nullptr; }

DB_DATA_VALUE *ZRTBgidGetIDBV(FRAME *, FIELD *, int32_t) { return nullptr; }

int32_t ZRTBasAggSetup(FRAME *, FIELD *, int32_t) { return 0; }

void ZRTBanvAggNxVal(DB_DATA_VALUE **slot) { *slot = nullptr; }

// Until messages and prompts: the text goes to standard output.
int ZRmessage(const char *text)
{
    note_placeholder_call("ZRmessage", text);
    if (text == nullptr)
        return 0;
    SIprintf("%s\n", text);
    SIflush(stdout);
    return 0;
}

// Until activations, menus and the resume statements.
int ZRFRaeAlerterEvent(int code)
{
    note_placeholder_call("ZRFRaeAlerterEvent", code);
    return 0;
}

int ZRFRafActFld(const char *field, int entry, int code)
{
    note_placeholder_call("ZRFRafActFld", field, entry, code);
    return 0;
}

int ZRFRgotofld(int direction)
{
    note_placeholder_call("ZRFRgotofld", direction);
    return 0;
}

int ZRFRreResEntry(void)
{
    note_placeholder_call("ZRFRreResEntry");
    return 0;
}

int ZRFRtoact(int timeout, int code)
{
    note_placeholder_call("ZRFRtoact", timeout, code);
    return 0;
}

int ZRactcomm(int command, int code)
{
    note_placeholder_call("ZRactcomm", command, code);
    return 0;
}

int ZRendnest(void)
{
    note_placeholder_call("ZRendnest");
    return 0;
}

int ZRmuonly(void)
{
    note_placeholder_call("ZRmuonly");
    return 0;
}

int ZRnestmu(void)
{
    note_placeholder_call("ZRnestmu");
    return 0;
}

int ZRrescol(const char *table, const char *column)
{
    note_placeholder_call("ZRrescol", table, column);
    return 0;
}

int ZRresmu(void)
{
    note_placeholder_call("ZRresmu");
    return 0;
}

int ZRresnext(void)
{
    note_placeholder_call("ZRresnext");
    return 0;
}

int ZRrunmu(int on_form)
{
    note_placeholder_call("ZRrunmu", on_form);
    return 0;
}

int ZRrunnest(void)
{
    note_placeholder_call("ZRrunnest");
    return 0;
}

// Until field input and output, query mode, parameter lists, messages and prompts.
int ZRclrflds(void)
{
    note_placeholder_call("ZRclrflds");
    return 0;
}

int ZRfldclear(const char *field)
{
    note_placeholder_call("ZRfldclear", field);
    return 0;
}

int ZRgetfldio(short *, int by_address, int host_type, int length, void *, const char *field)
{
    note_placeholder_call("ZRgetfldio", by_address, host_type, length, field);
    return 0;
}

int ZRgetoper(int flag)
{
    note_placeholder_call("ZRgetoper", flag);
    return 0;
}

int ZRgtqryio(short *, int by_address, int host_type, int length, void *, const char *field)
{
    note_placeholder_call("ZRgtqryio", by_address, host_type, length, field);
    return 0;
}

int ZRprmptio(int no_echo, const char *prompt, short *, int by_address, int host_type, int length, void *)
{
    note_placeholder_call("ZRprmptio", no_echo, prompt, by_address, host_type, length);
    return 0;
}

int ZRprnscr(const char *file)
{
    note_placeholder_call("ZRprnscr", file);
    return 0;
}

int ZRputfldio(const char *field, short *, int by_address, int host_type, int length, const void *)
{
    note_placeholder_call("ZRputfldio", field, by_address, host_type, length);
    return 0;
}

int ZRputoper(int flag)
{
    note_placeholder_call("ZRputoper", flag);
    return 0;
}

int ZRrf_param(const char *format, void *)
{
    note_placeholder_call("ZRrf_param", format);
    return 0;
}

int ZRsf_param(const char *format, void *)
{
    note_placeholder_call("ZRsf_param", format);
    return 0;
}

int ZRsleep(int seconds)
{
    note_placeholder_call("ZRsleep", seconds);
    return 0;
}

int ZRvalfld(const char *field)
{
    note_placeholder_call("ZRvalfld", field);
    return 0;
}

// Until table fields: data sets, row statements, loading, unloading and columns.
int ZRFRsaSetAttrio(int attribute, const char *column, short *, int by_address, int host_type, int length, const void *)
{
    note_placeholder_call("ZRFRsaSetAttrio", attribute, column, by_address, host_type, length);
    return 0;
}

int ZRTBcaClmAct(const char *table, const char *column, int entry, int code)
{
    note_placeholder_call("ZRTBcaClmAct", table, column, entry, code);
    return 0;
}

int ZRtclrcol(const char *column)
{
    note_placeholder_call("ZRtclrcol", column);
    return 0;
}

int ZRtclrrow(void)
{
    note_placeholder_call("ZRtclrrow");
    return 0;
}

int ZRtcolval(const char *column)
{
    note_placeholder_call("ZRtcolval", column);
    return 0;
}

int ZRtdata(void)
{
    note_placeholder_call("ZRtdata");
    return 0;
}

int ZRtdatend(void)
{
    note_placeholder_call("ZRtdatend");
    return 0;
}

int ZRtdelrow(int in_data_set)
{
    note_placeholder_call("ZRtdelrow", in_data_set);
    return 0;
}

int ZRthidecol(const char *column, const char *type)
{
    note_placeholder_call("ZRthidecol", column, type);
    return 0;
}

int ZRtinsert(void)
{
    note_placeholder_call("ZRtinsert");
    return 0;
}

int ZRtrc_param(const char *format, void *)
{
    note_placeholder_call("ZRtrc_param", format);
    return 0;
}

int ZRtsc_param(const char *format, void *)
{
    note_placeholder_call("ZRtsc_param", format);
    return 0;
}

int ZRtunend(void)
{
    note_placeholder_call("ZRtunend");
    return 0;
}

int ZRtunload(void)
{
    note_placeholder_call("ZRtunload");
    return 0;
}

int ZRtvalrow(void)
{
    note_placeholder_call("ZRtvalrow");
    return 0;
}

int ZRtvalval(int flag)
{
    note_placeholder_call("ZRtvalval", flag);
    return 0;
}

// Until inquire and set, forms test flags, row search, describe through an SQLDA and the alternate entry points.
int ZRFRsqDescribe(int language, int is_form, const char *form, const char *table, const char *mode, struct SQLDA *)
{
    note_placeholder_call("ZRFRsqDescribe", language, is_form, form, table, mode);
    return 0;
}

int ZRFRsqExecute(int fixed_char, int is_form, int is_put, struct SQLDA *)
{
    note_placeholder_call("ZRFRsqExecute", fixed_char, is_form, is_put);
    return 0;
}

int ZRfsinqio(short *, int by_address, int host_type, int length, void *, const char *attribute)
{
    note_placeholder_call("ZRfsinqio", by_address, host_type, length, attribute);
    return 0;
}

int ZRfssetio(const char *attribute, short *, int by_address, int host_type, int length, const void *)
{
    note_placeholder_call("ZRfssetio", attribute, by_address, host_type, length);
    return 0;
}

int ZRinqset(const char *object, ...)
{
    note_placeholder_call("ZRinqset", object);
    return 0;
}

int ZRstfsio(int attribute, const char *name, int row, short *, int by_address, int host_type, int length, const void *)
{
    note_placeholder_call("ZRstfsio", attribute, name, row, by_address, host_type, length);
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
