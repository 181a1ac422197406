/* The item codes of the run-time settings and state that INQUIRE_SQL and
 * SET_SQL read and change, with the value type of each item. The
 * translator writes these codes into its generated calls and the embedded
 * run time acts on them; both take them from here. */
#ifndef EMBED_ITEMS_H
#define EMBED_ITEMS_H

/* Value types of the items. */
#define ZR_ITEM_HANDLER     0    /* a handler routine */
#define ZR_ITEM_OBJECT_KEY  11   /* a 16-byte logical key */
#define ZR_ITEM_TABLE_KEY   12   /* an 8-byte table key */
#define ZR_ITEM_INTEGER     30
#define ZR_ITEM_STRING      32

/* Item codes. */
#define ZR_ITEM_DBMSERROR         0
#define ZR_ITEM_ERRORHANDLER      1
#define ZR_ITEM_ERRORNO           2
#define ZR_ITEM_ERRORTYPE         3
#define ZR_ITEM_DBEVENTHANDLER    4
#define ZR_ITEM_MESSAGEHANDLER    5
#define ZR_ITEM_PREFETCHROWS      6
#define ZR_ITEM_PROGRAMQUIT       7
#define ZR_ITEM_ROWCOUNT          8
#define ZR_ITEM_SAVEQUERY         9
#define ZR_ITEM_SAVESTATE         10
#define ZR_ITEM_SESSION           11
#define ZR_ITEM_COPYHANDLER       12
#define ZR_ITEM_CONNECTION_NAME   13
#define ZR_ITEM_DBPROMPTHANDLER   14
#define ZR_ITEM_SAVEPASSWORD      15
#define ZR_ITEM_ERRORDISP         40
#define ZR_ITEM_ERRORMODE         41
#define ZR_ITEM_DBEVENTDISPLAY    42
#define ZR_ITEM_GCAFILE           43
#define ZR_ITEM_PRINTCSR          44
#define ZR_ITEM_PRINTGCA          45
#define ZR_ITEM_PRINTTRACE        46
#define ZR_ITEM_PRINTQRY          47
#define ZR_ITEM_QRYFILE           48
#define ZR_ITEM_TRACEFILE         49
#define ZR_ITEM_DIFFARCH          60
#define ZR_ITEM_ENDQUERY          61
#define ZR_ITEM_ERRORSEVERITY     62
#define ZR_ITEM_ERRORTEXT         63
#define ZR_ITEM_DBEVENTASYNC      64
#define ZR_ITEM_HIGHSTAMP         65
#define ZR_ITEM_ZRRET             66
#define ZR_ITEM_LOWSTAMP          67
#define ZR_ITEM_MESSAGENUMBER     68
#define ZR_ITEM_MESSAGETEXT       69
#define ZR_ITEM_OBJECT_KEY_VALUE  70   /* object_key */
#define ZR_ITEM_QUERYTEXT         71
#define ZR_ITEM_TABLE_KEY_VALUE   72   /* table_key */
#define ZR_ITEM_TRANSACTION       73
#define ZR_ITEM_DBEVENTNAME       74
#define ZR_ITEM_DBEVENTOWNER      75
#define ZR_ITEM_DBEVENTDATABASE   76
#define ZR_ITEM_DBEVENTTIME       77
#define ZR_ITEM_DBEVENTTEXT       78
#define ZR_ITEM_COLUMNNAME        79
#define ZR_ITEM_COLUMNTYPE        80
#define ZR_ITEM_CONNECTION_TARGET 81

/* The highest codes that INQUIRE and SET act on. */
#define ZR_ITEM_INQUIRE_LAST  ZR_ITEM_CONNECTION_TARGET
#define ZR_ITEM_SET_LAST      ZR_ITEM_COLUMNTYPE

/* The two item tables, entry by entry in their fixed order, as
 * X(name, code, value type): SET_SQL's 27 items (printtrace stands before
 * programquit and printcsr) and INQUIRE_SQL's 32. A user of the header
 * builds its own table or check from them. */
#define ZR_SET_ITEMS(X) \
    X("columntype", ZR_ITEM_COLUMNTYPE, ZR_ITEM_INTEGER) \
    X("connection_name", ZR_ITEM_CONNECTION_NAME, ZR_ITEM_STRING) \
    X("copyhandler", ZR_ITEM_COPYHANDLER, ZR_ITEM_HANDLER) \
    X("dbeventdisplay", ZR_ITEM_DBEVENTDISPLAY, ZR_ITEM_INTEGER) \
    X("dbeventhandler", ZR_ITEM_DBEVENTHANDLER, ZR_ITEM_HANDLER) \
    X("dbmserror", ZR_ITEM_DBMSERROR, ZR_ITEM_INTEGER) \
    X("dbprompthandler", ZR_ITEM_DBPROMPTHANDLER, ZR_ITEM_HANDLER) \
    X("errordisp", ZR_ITEM_ERRORDISP, ZR_ITEM_INTEGER) \
    X("errorhandler", ZR_ITEM_ERRORHANDLER, ZR_ITEM_HANDLER) \
    X("errormode", ZR_ITEM_ERRORMODE, ZR_ITEM_INTEGER) \
    X("errorno", ZR_ITEM_ERRORNO, ZR_ITEM_INTEGER) \
    X("errortype", ZR_ITEM_ERRORTYPE, ZR_ITEM_STRING) \
    X("gcafile", ZR_ITEM_GCAFILE, ZR_ITEM_STRING) \
    X("messagehandler", ZR_ITEM_MESSAGEHANDLER, ZR_ITEM_HANDLER) \
    X("prefetchrows", ZR_ITEM_PREFETCHROWS, ZR_ITEM_INTEGER) \
    X("printtrace", ZR_ITEM_PRINTTRACE, ZR_ITEM_INTEGER) \
    X("programquit", ZR_ITEM_PROGRAMQUIT, ZR_ITEM_INTEGER) \
    X("printcsr", ZR_ITEM_PRINTCSR, ZR_ITEM_INTEGER) \
    X("printgca", ZR_ITEM_PRINTGCA, ZR_ITEM_INTEGER) \
    X("printqry", ZR_ITEM_PRINTQRY, ZR_ITEM_INTEGER) \
    X("qryfile", ZR_ITEM_QRYFILE, ZR_ITEM_STRING) \
    X("rowcount", ZR_ITEM_ROWCOUNT, ZR_ITEM_INTEGER) \
    X("savequery", ZR_ITEM_SAVEQUERY, ZR_ITEM_INTEGER) \
    X("savepassword", ZR_ITEM_SAVEPASSWORD, ZR_ITEM_INTEGER) \
    X("savestate", ZR_ITEM_SAVESTATE, ZR_ITEM_STRING) \
    X("session", ZR_ITEM_SESSION, ZR_ITEM_INTEGER) \
    X("tracefile", ZR_ITEM_TRACEFILE, ZR_ITEM_STRING)

#define ZR_INQUIRE_ITEMS(X) \
    X("columnname", ZR_ITEM_COLUMNNAME, ZR_ITEM_STRING) \
    X("columntype", ZR_ITEM_COLUMNTYPE, ZR_ITEM_INTEGER) \
    X("connection_name", ZR_ITEM_CONNECTION_NAME, ZR_ITEM_STRING) \
    X("connection_target", ZR_ITEM_CONNECTION_TARGET, ZR_ITEM_STRING) \
    X("dbeventasync", ZR_ITEM_DBEVENTASYNC, ZR_ITEM_INTEGER) \
    X("dbeventdatabase", ZR_ITEM_DBEVENTDATABASE, ZR_ITEM_STRING) \
    X("dbeventname", ZR_ITEM_DBEVENTNAME, ZR_ITEM_STRING) \
    X("dbeventowner", ZR_ITEM_DBEVENTOWNER, ZR_ITEM_STRING) \
    X("dbeventtext", ZR_ITEM_DBEVENTTEXT, ZR_ITEM_STRING) \
    X("dbeventtime", ZR_ITEM_DBEVENTTIME, ZR_ITEM_STRING) \
    X("dbmserror", ZR_ITEM_DBMSERROR, ZR_ITEM_INTEGER) \
    X("diffarch", ZR_ITEM_DIFFARCH, ZR_ITEM_INTEGER) \
    X("endquery", ZR_ITEM_ENDQUERY, ZR_ITEM_INTEGER) \
    X("errorno", ZR_ITEM_ERRORNO, ZR_ITEM_INTEGER) \
    X("errorseverity", ZR_ITEM_ERRORSEVERITY, ZR_ITEM_INTEGER) \
    X("errortext", ZR_ITEM_ERRORTEXT, ZR_ITEM_STRING) \
    X("errortype", ZR_ITEM_ERRORTYPE, ZR_ITEM_STRING) \
    X("highstamp", ZR_ITEM_HIGHSTAMP, ZR_ITEM_INTEGER) \
    X("zrret", ZR_ITEM_ZRRET, ZR_ITEM_INTEGER) \
    X("lowstamp", ZR_ITEM_LOWSTAMP, ZR_ITEM_INTEGER) \
    X("messagenumber", ZR_ITEM_MESSAGENUMBER, ZR_ITEM_INTEGER) \
    X("messagetext", ZR_ITEM_MESSAGETEXT, ZR_ITEM_STRING) \
    X("object_key", ZR_ITEM_OBJECT_KEY_VALUE, ZR_ITEM_OBJECT_KEY) \
    X("prefetchrows", ZR_ITEM_PREFETCHROWS, ZR_ITEM_INTEGER) \
    X("programquit", ZR_ITEM_PROGRAMQUIT, ZR_ITEM_INTEGER) \
    X("querytext", ZR_ITEM_QUERYTEXT, ZR_ITEM_STRING) \
    X("rowcount", ZR_ITEM_ROWCOUNT, ZR_ITEM_INTEGER) \
    X("savequery", ZR_ITEM_SAVEQUERY, ZR_ITEM_INTEGER) \
    X("savestate", ZR_ITEM_SAVESTATE, ZR_ITEM_STRING) \
    X("session", ZR_ITEM_SESSION, ZR_ITEM_INTEGER) \
    X("table_key", ZR_ITEM_TABLE_KEY_VALUE, ZR_ITEM_TABLE_KEY) \
    X("transaction", ZR_ITEM_TRANSACTION, ZR_ITEM_INTEGER)

/* The two tables as libembedrt keeps them: {name, code, value type} per
 * item in the order above, ended by an entry of zeros. */
#include <stdint.h>

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

typedef struct ZR_ITEM_ENTRY {
    const char *it_name;
    int32_t     it_code;
    int32_t     it_type;
} ZR_ITEM_ENTRY;

extern const ZR_ITEM_ENTRY ZRLQsetItems[];
extern const ZR_ITEM_ENTRY ZRLQinquireItems[];

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
