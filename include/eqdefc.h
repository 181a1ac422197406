/* The calls that translated programs make: every routine of the
 * translator's two generated-call tables, in the shapes its argument
 * emitters write, and the constant cells and SQLSTATE set-up that generated
 * code names in text. The run times (embedded statements, forms, help and
 * the 4GL interface) define them. Texts and values passed in are const; a
 * host value is the five arguments (indicator, by-address flag, host type,
 * length, address). This one list serves C through "eqdef.h" or
 * "eqpname.h" + "eqdefc.h", and C++ through "eqdefcc.h". */
#ifndef EQDEFC_H
#define EQDEFC_H

struct ZRSQLCA;
struct SQLDA;

#ifdef __cplusplus
extern "C" {
#endif

/* Handlers are passed as routines returning int; the run time calls each
 * with the arguments its kind defines. */
typedef int (*ZR_HANDLER_ROUTINE)();

/* Constant cells: the address of a cell holding the value (a ring of 16
 * cells, so several constants of one call keep their own). */
int *ZRLQint(int value);
double *ZRLQdbl(double value);

/* The program's SQLSTATE variable (host type 32) for the next statement. */
int ZRsqGdInit(short host_type, void *address);

/* Statement cycle, retrieve loops and repeat queries. */
int ZRf_(void);
int ZRflush(const char *file, int line);
int ZRnexec(void);
int ZRnextget(void);
int ZRputdomio(short *indicator, int by_address, int host_type, int length, const void *address);
int ZRparret(const char *format, void *addresses);
int ZRparset(const char *format, void *addresses);
/* A C-string variable (host type 32) given with length 0 is a variable of
 * unknown size: it receives the whole column and its terminator, so it must
 * hold the column's declared length plus one byte. No read goes past the
 * column's declared length, and none past ZR_GET_WORK_SIZE bytes when the
 * value needs converting. */
#define ZR_GET_WORK_SIZE 4100   /* the longest column read to be converted */
int ZRgetdomio(short *indicator, int by_address, int host_type, int length, void *address);
int ZRretinit(const char *file, int line);
int ZRsexec(void);
int ZRsyncup(const char *file, int line);
int ZRtupget(void);
int ZRwritio(int trim, short *indicator, int by_address, int host_type, int length,
             const void *address);
int ZRxact(int code);
int ZRvarstrio(short *indicator, int by_address, int host_type, int length, const void *address);
int ZRbreak(void);
int ZRerrtest(void);
int ZRexit(void);
int ZRexExec(int kind, const char *name, int id1, int id2);
int ZRexDefine(int kind, const char *name, int id1, int id2);
int ZRutsys(int operation, const char *name, const char *value);
int ZRtmzopen(int host_language, ...);

/* Run-time items, handlers and events. */
int ZRLQssSetSqlio(int item, short *indicator, int by_address, int host_type, int length,
                   const void *address);
int ZRLQisInqSqlio(short *indicator, int by_address, int host_type, int length, void *address,
                   int item);
int ZRLQshSetHandler(int kind, ZR_HANDLER_ROUTINE routine);
int ZReqiqio(short *indicator, int by_address, int host_type, int length, void *address,
             const char *item);
int ZReqstio(const char *item, short *indicator, int by_address, int host_type, int length,
             const void *address);
int ZRLQesEvStat(int mode, int wait);

/* Database procedures and large objects. */
int ZRLQpriProcInit(int kind, const char *name);
int ZRLQprvProcValio(const char *name, int by_reference, short *indicator, int by_address,
                     int host_type, int length, const void *address);
int ZRLQprsProcStatus(void);
int ZRLQprvProcGTTParm(const char *name, const char *table);
int ZRLQldh_LoDataHandler(int mode, short *indicator, ZR_HANDLER_ROUTINE handler,
                          void *user_data);
int ZRLQlgd_LoGetData(int flags, int host_type, int length, void *address, int max_length,
                      int *segment_length, int *data_end);
int ZRLQlpd_LoPutData(int flags, int host_type, int length, const void *address,
                      int segment_length, int data_end);
int ZRLQled_LoEndData(void);

/* Cursors. */
int ZRcsRetrieve(const char *name, int id1, int id2);
int ZRcsOpen(const char *name, int id1, int id2);
int ZRcsQuery(const char *name, int id1, int id2);
int ZRcsGetio(short *indicator, int by_address, int host_type, int length, void *address);
int ZRcsClose(const char *name, int id1, int id2);
int ZRcsDelete(const char *table, const char *name, int id1, int id2);
int ZRcsReplace(const char *name, int id1, int id2);
int ZRcsERetrieve(void);
int ZRcsParGet(const char *format, void *arguments);
int ZRcsERplace(const char *name, int id1, int id2);
int ZRcsRdO(int mode, const char *text);

/* SQL statements of the second table. */
int ZRcsDaGet(int language, struct SQLDA *sqlda);
int ZRsqConnect(int host_language, const char *target, const char *s1, const char *s2,
                const char *s3, const char *s4, const char *s5, const char *s6,
                const char *s7, const char *s8, const char *s9, const char *s10,
                const char *s11, const char *s12, const char *s13);
int ZRsqDisconnect(void);
int ZRsqFlush(const char *file, int line);
int ZRsqInit(void *sqlca);
int ZRsqStop(struct ZRSQLCA *sqlca);
int ZRsqUser(const char *user);
int ZRsqPrint(struct ZRSQLCA *sqlca);
int ZRsqMods(int code);
int ZRsqParms(int operation, const char *name, int type, const char *text, int value);
int ZRsqTPC(int high, int low);
void ZRLQsidSessID(int id);
int ZRsqlcdInit(void *sqlca, void *sqlcode);
void ZRLQcnConName(const char *name);
int ZRsqExImmed(const char *text);
int ZRsqExStmt(const char *name, int using_descriptor);
int ZRsqDaIn(int language, struct SQLDA *sqlda);
int ZRsqPrepare(int language, const char *name, void *sqlda, int using_names, const char *text);
int ZRsqDescribe(int language, const char *name, void *sqlda, int using_names);

/* Forms: start, forms, display loops, menus and activations. */
int ZRTBcaClmAct(const char *table, const char *column, int entry, int code);
int ZRactcomm(int command, int code);
int ZRFRafActFld(const char *field, int entry, int code);
int ZRnmuact(const char *text, const char *explanation, int validate, int activate, int code);
int ZRactscrl(const char *table, int direction, int code);
int ZRaddform(void *frame);
int ZRchkfrm(void);
int ZRclrflds(void);
int ZRclrscr(void);
int ZRdispfrm(const char *form, const char *mode);
int ZRprmptio(int no_echo, const char *prompt, short *indicator, int by_address, int host_type,
              int length, void *answer);
int ZRendforms(void);
int ZRendfrm(void);
int ZRendmu(void);
int ZRfmdatio(short *indicator, int by_address, int host_type, int length, void *address,
              const char *name);
int ZRfldclear(const char *field);
int ZRfnames(void);
int ZRforminit(const char *form);
int ZRforms(int language);
int ZRfsinqio(short *indicator, int by_address, int host_type, int length, void *address,
              const char *attribute);
int ZRfssetio(const char *attribute, short *indicator, int by_address, int host_type, int length,
              const void *address);
int ZRfsetio(const char *form);
int ZRgetoper(int flag);
int ZRgtqryio(short *indicator, int by_address, int host_type, int length, void *address,
              const char *field);
int ZRhelpfile(const char *subject, const char *file);
int ZRinitmu(void);
int ZRinqset(const char *object, ...);
int ZRmessage(const char *text);
int ZRmuonly(void);
int ZRputoper(int flag);
int ZRredisp(void);
int ZRrescol(const char *table, const char *column);
int ZRresfld(const char *field);
int ZRresnext(void);
int ZRgetfldio(short *indicator, int by_address, int host_type, int length, void *address,
               const char *field);
int ZRretval(void);
int ZRrf_param(const char *format, void *arguments);
int ZRrunform(void);
int ZRrunmu(int on_form);
int ZRputfldio(const char *field, short *indicator, int by_address, int host_type, int length,
               const void *address);
int ZRsf_param(const char *format, void *arguments);
int ZRsleep(int seconds);
int ZRvalfld(const char *field);
int ZRnfrskact(int key, const char *explanation, int validate, int activate, int code);
int ZRprnscr(const char *file);
int ZRiqset(int object, int row, const char *name1, const char *name2, const char *name3);
int ZRiqfsio(short *indicator, int by_address, int host_type, int length, void *address,
             int attribute, const char *name, int row);
int ZRstfsio(int attribute, const char *name, int row, short *indicator, int by_address,
             int host_type, int length, const void *address);
int ZRresmu(void);
int ZRfrshelp(int ignored, const char *subject, const char *file);
int ZRnestmu(void);
int ZRrunnest(void);
int ZRendnest(void);
int ZRFRtoact(int timeout, int code);
int ZRFRitIsTimeout(void);
int ZRFRgpcontrol(int operation, int unused);
int ZRFRgpsetio(int option, short *indicator, int by_address, int host_type, int length,
                const void *address);
int ZRFRreResEntry(void);
int ZRFRInternal(int flag);
int ZRFRsaSetAttrio(int attribute, const char *column, short *indicator, int by_address,
                    int host_type, int length, const void *address);
int ZRFRaeAlerterEvent(int code);
int ZRFRgotofld(int direction);
int ZRputctrl(int code);
int ZRFRsqDescribe(int language, int is_form, const char *form, const char *table,
                   const char *mode, struct SQLDA *sqlda);
int ZRFRsqExecute(int fixed_char, int is_form, int is_put, struct SQLDA *sqlda);

/* Table fields. */
int ZRtbact(const char *form, const char *table, int load);
int ZRtbinit(const char *form, const char *table, const char *mode);
int ZRtbsetio(int code, const char *form, const char *table, int row);
int ZRtbsmode(const char *mode);
int ZRtclrcol(const char *column);
int ZRtclrrow(void);
int ZRtcogetio(short *indicator, int by_address, int host_type, int length, void *address,
               const char *column);
int ZRtcoputio(const char *column, short *indicator, int by_address, int host_type, int length,
               const void *address);
int ZRtcolval(const char *column);
int ZRtdata(void);
int ZRtdatend(void);
int ZRtdelrow(int in_data_set);
int ZRtfill(void);
int ZRthidecol(const char *column, const char *type);
int ZRtinsert(void);
int ZRtrc_param(const char *format, void *variables);
int ZRtsc_param(const char *format, void *variables);
int ZRtscroll(int unused, int record);
int ZRtunend(void);
int ZRtunload(void);
int ZRtvalrow(void);
int ZRtvalval(int flag);
int ZRTBceColEnd(void);

/* The 4GL interface: objects are 4-byte handles. */
int ZRG4acArrayClear(int object);
int ZRG4rrRemRow(int object, int row);
int ZRG4irInsRow(int object, int row, int row_object, int row_state, int flags);
int ZRG4drDelRow(int object, int row);
int ZRG4srSetRow(int object, int row, int row_object);
int ZRG4grGetRow(short *indicator, int by_address, int host_type, int length, void *address,
                 int object, int row);
int ZRG4ggGetGlobal(short *indicator, int by_address, int host_type, int length, void *address,
                    const char *name, int kind);
int ZRG4sgSetGlobal(const char *name, short *indicator, int by_address, int host_type,
                    int length, const void *address);
int ZRG4gaGetAttr(short *indicator, int by_address, int host_type, int length, void *address,
                  const char *name);
int ZRG4saSetAttr(const char *name, short *indicator, int by_address, int host_type, int length,
                  const void *address);
int ZRG4chkobj(int object, int kind, int row, int access);
int ZRG4udUseDscr(int language, int direction, struct SQLDA *sqlda);
int ZRG4fdFillDscr(int object, int language, struct SQLDA *sqlda);
int ZRG4icInitCall(const char *name, int kind);
int ZRG4vpValParam(const char *name, short *indicator, int by_address, int host_type, int length,
                   const void *address);
int ZRG4bpByrefParam(short *indicator, int by_address, int host_type, int length, void *address,
                     const char *name);
int ZRG4rvRetVal(short *indicator, int by_address, int host_type, int length, void *address);
int ZRG4ccCallComp(void);
int ZRG4i4Inq4GL(short *indicator, int by_address, int host_type, int length, void *address,
                 int object, int code);
int ZRG4s4Set4GL(int object, int code, short *indicator, int by_address, int host_type,
                 int length, const void *address);
int ZRG4seSendEvent(int object);

/* The ZRMESSAGE, ZRPROMPT and ZRPRINTF statements: a text (for ZRPRINTF a
 * format of %d, %s, %f and %%) and further values, padded with null
 * pointers to 13 arguments. */
int QAmessage(const char *text, ...);
int QAprintf(const char *format, ...);
int QAprompt(const char *text, ...);

#ifdef __cplusplus
}
#endif

#endif
