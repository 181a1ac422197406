// Forms run-time statements that are not built yet. Each notes its call in
// the forms system's placeholder log and answers as a failed statement: 0,
// and a get stores nothing. The routines the display loop reaches inside
// the library answer as for a table field without a data set.
#include "eqdefc.h"
#include "forms/placeholder_log.h"
#include "forms_control.h"
#include "runtime/runtime_state.h"

extern "C" {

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

// Until table fields: data sets, row statements, loading, unloading and columns.
// Until table fields: data sets, row statements, loading, unloading and columns.
int32_t ZRTBtclr(TBSTRUCT *, FRAME *)
{
    note_placeholder_call("ZRTBtclr");
    return 1;
}

int32_t ZRTBcieColIsEmpty(const char *column)
{
    note_placeholder_call("ZRTBcieColIsEmpty", column);
    return 0;
}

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
