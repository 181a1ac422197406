/* The front end's datatype layer (libformsrt): how forms, tools and the
 * embedded run time use the datatype facility. Conversions with fast paths
 * and a guard against arithmetic exceptions, front-end errors and their
 * texts, type texts such as "varchar(20)" or "decimal(10,2)", datatype
 * classes, query-language names, query-mode wildcards, coercion tests and a
 * few value routines. Most routines take the session block first (usually
 * FEadfcb()) and return a status word. The routines that convert or compute
 * values (afe_cvinto, afe_dpvalue, afe_clinstd, afe_clfunc) take an
 * arithmetic exception to the caller's handler when one is in force;
 * called with none, they settle it by the session's math-exception mode,
 * an error ending the call with its status and the error block filled. */
#ifndef FE_DATATYPES_H
#define FE_DATATYPES_H

#include <stdint.h>

#include "adf.h"
#include "adf_tables.h"

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

struct EX_ARGS;

/* ------------------------------------------------------------------ */
/* Messages of the datatype layer (facility 0x20). The low 16 bits give */
/* the class and status (see afe_error).                               */

#define E_AF2000_BAD_QUERY_LANGUAGE  0x202000  /* not a query-language name; argument: the text */
#define E_AF2001_CANNOT_CONVERT      0x202001  /* arguments: source and target type texts */
#define E_AF5000_DISPLAY_CUT         0x205000  /* warning: the display value holds only part of the text */
#define E_AF6001_OPERAND_COUNT       0x206001  /* an operand count outside 0 to 2, or lists that differ */
#define E_AF6004_NOT_DISPLAY_TYPE    0x206004  /* a display value that is not a counted string */
#define E_AF6005_ERROR_TEXT_CUT      0x206005  /* the error text did not fit the caller's buffer */
#define E_AF6006_NO_INSTANCE         0x206006  /* arguments: operator and the two type names */
#define E_AF6008_AMBIGUOUS_INSTANCE  0x206008  /* arguments: operator and the two type names */
#define E_AF600A_NAME_TOO_LONG       0x20600A  /* an operator name over 32 characters; argument: it */
#define E_AF600B_NEGATIVE_LENGTH     0x20600B  /* a negative text length */
#define E_AF600E_TEXT_TOO_LONG       0x20600E  /* a text longer than the room for it */
#define E_AF600F_NO_CLOSING_PAREN    0x20600F  /* a type text without its ')' */
#define E_AF6010_TEXT_AFTER_PAREN    0x206010  /* a type text with more after its ')' */
#define E_AF6012_BAD_TYPE_TEXT       0x206012  /* a type name followed by neither '(' nor the end */
#define E_AF6013_BAD_TYPE_NUMBER     0x206013  /* a length, precision or scale that is not usable */
#define E_AF6014_BAD_WORD_COUNT      0x206014  /* an error recorded with a bad parameter count */
#define E_AF6019_ARGUMENT_COUNT      0x206019  /* arguments: operator and the two type names */
#define E_AF601A_NOT_AGGREGATE       0x20601A  /* argument: the operator name */
#define E_AF601B_TOO_MANY_AGGREGATES 0x20601B  /* arguments: count, capacity, operand type or -1 */
#define E_AF601C_NO_AGGREGATE_TABLE  0x20601C  /* argument: the facility's status */
#define E_AF601E_NOT_VARCHAR         0x20601E  /* a varchar constant into another datatype */
#define E_AF601F_LENGTH_NOT_ALLOWED  0x20601F  /* a length where a variable's type takes none */

/* Plain texts naming, in a conversion error, a datatype without a type text. */
#define AFE_TEXT_TYPE_45      0x200000   /* datatype 45 */
#define AFE_TEXT_NO_TYPE_TEXT 0x200001   /* any other */
#define AFE_PLAIN_TYPE_LENGTH 24         /* at most this many characters of either */

/* ------------------------------------------------------------------ */
/* Type descriptions.                                                  */

#define AFE_NULLABLE     1   /* nullability of a type description */
#define AFE_NOT_NULLABLE 3

#define AFE_TYPE_TEXT_SIZE 64   /* a 31-character name and two 10-digit numbers fit */
#define AFE_MAXNAME        32   /* a datatype name: 31 characters and the NUL */

/* A type description: nullability and a type text. The text is read up to
 * its NUL or the end of the field; routines that write it always end it
 * with a NUL within the field. */
typedef struct AFE_TYPEDESC {
    int32_t afe_nullability;                 /* AFE_NULLABLE, else not nullable */
    char    afe_type_text[AFE_TYPE_TEXT_SIZE];
} AFE_TYPEDESC;

/* ------------------------------------------------------------------ */
/* Conversion.                                                         */

/* Converts `source` into the datatype, length and precision of `target`:
 * numbers, strings and dates by fast paths, decimals under an arithmetic
 * exception handler, the rest through the facility's adc_cvinto. A null makes
 * a nullable target null when the facility could coerce or copy the source's
 * type into the target's (E_AD1012_NULL_TO_NONNULL for a target that is not
 * nullable). A conversion the facility refuses with an internal-class error
 * becomes E_AF2001 naming both type texts. On failure a nullable target keeps
 * its null flag. Returns the status. */
DB_STATUS afe_cvinto(ADF_CB *cb, DB_DATA_VALUE *source, DB_DATA_VALUE *target);

/* Converts between 1-, 2- and 4-byte integers and 4- and 8-byte floats; the
 * target is written only on success. Errors are recorded without text:
 * E_AD2005_BAD_LENGTH for a length that is not one of those,
 * E_AD0121_INTOVF_WARN for a value outside the target's range (status 5 for
 * either). */
DB_STATUS zrafCvtNum(ADF_CB *cb, DB_DT_ID source_type, int32_t source_length,
                     const void *source_data, DB_DT_ID target_type, int32_t target_length,
                     void *target_data);

/* afe_cvinto under ZRAFcehConversionErrorHandler: a float overflow, float
 * underflow or integer overflow raised inside it becomes the error
 * E_AD1123_FLTOVF_ERROR, E_AD1124_FLTUND_ERROR or E_AD1121_INTOVF_ERROR and
 * its status is returned. */
DB_STATUS ZRAFcwhConvertWithHandler(ADF_CB *cb, DB_DATA_VALUE *source, DB_DATA_VALUE *target);

/* Exception handler of ZRAFcwhConvertWithHandler: records the error of the
 * three exceptions above on the guarded call's session block and unwinds to
 * the guarded call (EX_DECLARE); passes every other exception on. */
int32_t ZRAFcehConversionErrorHandler(struct EX_ARGS *args);

/* Exception handler around the facility's conversions inside afe_cvinto:
 * decimal overflow, float overflow, float underflow and integer overflow go
 * to the facility's adx_handler with the guarded call's session block, whose
 * status the guarded call returns (EX_DECLARE); every other exception is
 * passed on. */
int32_t ZRAFadfxhdlr(struct EX_ARGS *args);

/* ------------------------------------------------------------------ */
/* Errors.                                                             */

/* Records error `number` with `count` words of parameters: (int size,
 * pointer) pairs, at most three. An odd count or one above 6 records E_AF6014
 * instead. A code of the datatype facility (0x2xxxx) is recorded through
 * adu_error. Otherwise the low 16 bits n give class 2 from 0x4000 up (n less
 * 0x4000 then counts) and the status: 0 below 0x1000, 4 below 0x2000, 5 below
 * 0x3000, else 9; a block with a message buffer gets the text, and a number
 * without one becomes E_AD1020_ERLOOKUP_FAILED naming it (status 5). Returns
 * the status. */
DB_STATUS afe_error(ADF_CB *cb, int32_t number, int32_t count, ...);

/* The text of the block's last error into `buffer` of *size bytes, formatted
 * first when the block holds none. A text that fits is ended with a NUL, its
 * length goes into *size and 0 is returned; a longer one is cut to *size - 1
 * characters and a NUL, *size becomes the characters copied, and E_AF6005 is
 * recorded and its status returned. */
DB_STATUS afe_errtostr(ADF_CB *cb, char *buffer, int32_t *size);

/* ------------------------------------------------------------------ */
/* Type texts.                                                         */

/* Sets the value's datatype, length and precision from a type description:
 * a type text such as "varchar(20)", "decimal(10,2)", "i4" or "c12", its
 * length checked and made internal by the facility; AFE_NULLABLE makes it
 * the nullable form. Returns the status. */
DB_STATUS afe_tychk(ADF_CB *cb, const AFE_TYPEDESC *desc, DB_DATA_VALUE *value);

/* afe_tychk with the length and the scale as texts of their own (null or
 * empty when absent); the type text is the name alone, folded to lower case. */
DB_STATUS afe_ctychk(ADF_CB *cb, const AFE_TYPEDESC *desc, const char *length_text,
                     const char *scale_text, DB_DATA_VALUE *value);

/* afe_tychk for the types a front-end variable may have: 1 for any other
 * type; for text, varchar, c, char and decimal the length stays open (length
 * and precision 0), and a length written for them (other than a decimal's in
 * parentheses) gives E_AF601F, returned but not recorded. */
DB_STATUS afe_vtychk(ADF_CB *cb, const AFE_TYPEDESC *desc, DB_DATA_VALUE *value);

/* Writes the value's type as a type text ("varchar(20)", "decimal(10,2)",
 * "i4", "f8", "c12", "date") with its nullability; the text that afe_tychk
 * reads back into the same type. Returns the status. */
DB_STATUS afe_tyoutput(ADF_CB *cb, const DB_DATA_VALUE *value, AFE_TYPEDESC *desc);

/* Writes a variable's type text: integers and floats as "i4", "f8", every
 * other type by its name alone. Returns the status. */
DB_STATUS afe_vtyoutput(ADF_CB *cb, const DB_DATA_VALUE *value, AFE_TYPEDESC *desc);

/* The type text of a value for a gateway server: "integer", "smallint",
 * "float" (0), "float4" (written, but 1), dates, char and varchar as
 * afe_tyoutput writes them; 1 for any other type or a null argument. */
int32_t ZRAFgtm_gtwTypeMap(const DB_DATA_VALUE *value, AFE_TYPEDESC *desc);

/* Parses a type text: name words joined by single blanks and folded to lower
 * case into `name` (AFE_MAXNAME bytes), then nothing (the name's defaults,
 * see zrafTypeHack) or a length, or a precision and scale, in parentheses,
 * into the value's length and precision. Errors: E_AF6013 a number, E_AF600F
 * no ')', E_AF6010 text after it, E_AF6012 anything else after the name,
 * E_AD2003_BAD_DTNAME a name longer than a datatype name can be. */
DB_STATUS zrafParseType(ADF_CB *cb, const char *text, char *name, DB_DATA_VALUE *value);

/* Reads a number of at most 11 digits at *cursor, white space around it
 * skipped; 0, or the portability layer's status (CV_SYNTAX for no digits or
 * a twelfth digit). */
int32_t zrafScanNum(const char **cursor, int32_t *number);

/* The defaults of a type name given without a length: "c" and "c" with
 * digits give c of that length (the name becomes "c"); the names of the
 * type-name table give their length and precision and perhaps a short
 * name; other names stay as they are. 0, or E_AF6013 for digits that do
 * not convert. */
DB_STATUS zrafTypeHack(ADF_CB *cb, char *name, DB_DATA_VALUE *value);

/* ------------------------------------------------------------------ */
/* Classes and languages.                                              */

/* The class of a datatype (either sign): 3 date; 2 money, integer and
 * float; 1 char, varchar, c and text; 0 any other. */
void ZRAFddcDetermineDatatypeClass(int32_t datatype, int32_t *dtclass);

/* 1 when the value's datatype (either sign) is one the forms handle: date,
 * money, decimal, char, varchar, integer, float, c, text, security label. */
int32_t ZRAFfedatatype(const DB_DATA_VALUE *value);

/* The query language a name gives (its first 15 characters, case ignored):
 * "SQL" 2, "DRAL" 1; any other records E_AF2000 with the text and gives 0. */
int32_t ZRAFstrDml(ADF_CB *cb, const char *text);

/* The name of query language 1 or 2; any other reports
 * E_AD1007_BAD_QUERY_LANG through ZRUGerr and gives "none". */
const char *ZRAFdmlStr(int32_t language);

/* Sets the query language of the FEadfcb block; returns the previous one. */
int32_t ZRAFdsDmlSet(int32_t language);

/* ------------------------------------------------------------------ */
/* Wildcards and pattern characters.                                   */

/* Rewrites the wildcards of a string value in place: into the DRAL pattern
 * form for language 1 (*result 3), else into LIKE form (*result 1 for
 * pattern characters, 2 when an escape character is also needed, 0 for
 * none). Whether '*' and '?' or '%' and '_' are the user's wildcards comes
 * once from ZR_PATTERN_MATCH. Mode 0 does nothing, mode 2 leaves brackets
 * alone, mode 3 rewrites into pattern form whatever the style. Returns 0,
 * or 5 with E_AF600E recorded on the FEadfcb block when the rewritten text
 * does not fit the value (which is then unchanged and *result 0). */
DB_STATUS ZRAFcvWildCard(DB_DATA_VALUE *value, int32_t language, int32_t mode, int32_t *result);

/* Marks the pattern characters of a string value through the facility's
 * adi_pm_encode on the FEadfcb block (patterns and escapes when `flag` is
 * set, escapes only otherwise); *found tells whether any were marked.
 * Returns the facility's status. */
DB_STATUS ZRAFpmEncode(DB_DATA_VALUE *value, int32_t flag, int32_t *found);

/* 1 when a non-null string value holds a marked pattern character (the
 * bytes 1 to 4), else 0. */
int32_t ZRAFfpcFindPatternChars(const DB_DATA_VALUE *value);

/* ------------------------------------------------------------------ */
/* Coercions.                                                          */

/* 1 when a value of type a (either sign) can be coerced into type b: the
 * front end's own rules for dates, strings and numbers, else the facility's
 * coercion table (adi_ficoerce, which records its error when there is
 * none); 0 otherwise. */
int32_t afe_tycoerce(ADF_CB *cb, DB_DT_ID a, DB_DT_ID b);

/* *yes = afe_tycoerce of the two values' types; returns 0. */
DB_STATUS afe_cancoerce(ADF_CB *cb, const DB_DATA_VALUE *a, const DB_DATA_VALUE *b,
                        int32_t *yes);

/* The coercion instance from `from`'s datatype into `to`'s (which must be
 * set), and `to`'s length and precision after that coercion. Returns the
 * facility's status. */
DB_STATUS afe_ficoerce(ADF_CB *cb, DB_DATA_VALUE *from, DB_DATA_VALUE *to, int16_t *fiid);

/* 1 when type b (either sign) ranks above type a: nothing, float, other
 * types, decimal, integer, c, text, char, varchar, counted string. */
int32_t afe_preftype(DB_DT_ID a, DB_DT_ID b);

/* ------------------------------------------------------------------ */
/* Value routines.                                                     */

/* Checks a decimal literal: blanks, a sign, digits, `decimal_char` and more
 * digits, blanks; 1 to 31 digits in all. 0 with its length, precision and
 * scale; else 1 with all three 0. */
int32_t afe_dec_info(const char *text, char decimal_char, int32_t *length, int32_t *precision,
                     int32_t *scale);

/* *length = the display length of the value: the length of the longtext
 * its value proper is coerced into. Returns the facility's status. */
DB_STATUS afe_dplen(ADF_CB *cb, DB_DATA_VALUE *value, int32_t *length);

/* Shortens a char or c value's length past its trailing blanks (nullable
 * values stay as they are); 0. */
DB_STATUS afe_dtrimlen(ADF_CB *cb, DB_DATA_VALUE *value);

/* Makes `text` the session's null string (kept by address; null gives an
 * empty one); 0. */
DB_STATUS afe_nullstring(ADF_CB *cb, char *text);

/* *pad = the bytes (0 to 3) that bring `offset` up to a multiple of 4, where
 * a value of `datatype` would go; 0. */
DB_STATUS afe_pad(ADF_CB *cb, int32_t offset, DB_DT_ID datatype, int32_t *pad);

/* Copies `length` bytes of `source` (up to its NUL for a length below 1)
 * into `target` of *room bytes; *room becomes the bytes copied. Strictly, or
 * for a length below 1, a text longer than the room records E_AF600E (the
 * part that fits is copied); otherwise a longer text is cut silently. */
DB_STATUS afe_sqltrans(ADF_CB *cb, int32_t strict, const char *source, int32_t length,
                       char *target, int32_t *room);

/* Places text (of `length` bytes, 0 up to its NUL) into a varchar value
 * through afe_sqltrans and sets its count: E_AF601E for another datatype,
 * E_AF600B for a negative length. */
DB_STATUS afe_vchconst(ADF_CB *cb, const char *text, int32_t length, DB_DATA_VALUE *value,
                       int32_t strict);

/* Writes the value as display text into a counted-string value (either
 * sign of type 41, else E_AF6004): a null as the session's null string, any
 * other value coerced into display text. Text that does not fit is cut;
 * the count is the characters written and the warning E_AF5000 is
 * returned. Returns the status. */
DB_STATUS afe_dpvalue(ADF_CB *cb, DB_DATA_VALUE *value, DB_DATA_VALUE *display);

/* ------------------------------------------------------------------ */
/* Operators, functions and aggregates.                                */

#define AFE_MAXOPNAME 32   /* characters of an operator name */

/* An operand list: 0 to 2 values. */
typedef struct AFE_OPERS {
    int32_t         afe_opcnt;
    DB_DATA_VALUE **afe_ops;
} AFE_OPERS;

#define AFE_AGNAME_SIZE  32
#define AFE_AGTITLE_SIZE 64
#define AFE_AGTYPE_BYTES 48   /* a bit per datatype id */

/* An aggregate the forms offer. The head (up to ag_types) is what
 * afe_agnames hands out. */
typedef struct AFE_AGINFO {
    int16_t ag_fiid;                         /* the instance for an operand type; -1 in the table */
    int16_t ag_opid;                         /* -1 until the table is filled */
    char    ag_name[AFE_AGNAME_SIZE];
    char    ag_title[AFE_AGTITLE_SIZE];
    int32_t ag_unique;                       /* 1: over distinct values */
    uint8_t ag_types[AFE_AGTYPE_BYTES];      /* first argument types of its instances */
    int32_t ag_ficount;                      /* its instances, as adi_fitab gives them */
    const struct ADI_FI_ENTRY *ag_fifirst;
} AFE_AGINFO;

#define AFE_AGINFO_HEAD_SIZE 104   /* ids, name, title and unique flag */

/* The aggregates of the forms (libformsrtdata): nine rows and an end row
 * with an empty name, filled on first use by afe_numaggs. */
extern AFE_AGINFO Afe_agtab[];

/* *opid = the operator of a name (case ignored): E_AF600A for a name over 32
 * characters, else the facility's status (E_AD2001_BAD_OPNAME for an unknown
 * one, recorded without text). */
DB_STATUS afe_opid(ADF_CB *cb, const char *name, int16_t *opid);

/* *kind = the kind of the operator of a name: 1 comparison, 2 operator,
 * 3 aggregate, 4 normal function; ZRAFfiType also gives its id. Returns the
 * status. */
DB_STATUS afe_fitype(ADF_CB *cb, const char *name, int32_t *kind);
DB_STATUS ZRAFfiType(ADF_CB *cb, const char *name, int16_t *opid, int32_t *kind);

/* 1 when the name is a normal function for the FEadfcb block; the second
 * argument is not used. */
int32_t ZRAFckFuncName(const char *name, int32_t unused);

/* Chooses the operator's instance for the operands: with a coerced list
 * (of as many values) the facility's best fit, each coerced value set to
 * the instance's argument type with its length; without, an instance that
 * takes exactly the operands' types. Sets the result's type and length and
 * copies the instance into *instance. Errors: E_AF6001 a count, E_AF6019
 * an argument count, E_AF6006 no instance, E_AF6008 two that fit; each
 * names the operator and the two types. Returns the status. */
DB_STATUS afe_fdesc(ADF_CB *cb, int16_t opid, AFE_OPERS *operands, AFE_OPERS *coerced,
                    DB_DATA_VALUE *result, ADI_FI_ENTRY *instance);

/* The result length and precision of an instance on 0 to 2 operands
 * (E_AF6001 for another count) by its length rule. Returns the status. */
DB_STATUS zrafComputeLen(ADF_CB *cb, const ADI_FI_ENTRY *instance, AFE_OPERS *operands,
                         DB_DATA_VALUE *result);

/* Applies instance `fiid` to 0 to 2 operands (E_AF6001 for another count)
 * through the facility's adf_func, into `result`, whose length is the room
 * given. Returns the facility's status. */
DB_STATUS afe_clinstd(ADF_CB *cb, int16_t fiid, AFE_OPERS *operands, DB_DATA_VALUE *result);

/* Applies the function of a name to the operands: its instance that takes
 * exactly their types (afe_fdesc without coercion), run by afe_clinstd into
 * `result`: its type set, its length the room the caller gave or the
 * instance's length when smaller. Returns the status. */
DB_STATUS afe_clfunc(ADF_CB *cb, const char *name, AFE_OPERS *operands, DB_DATA_VALUE *result);

/* The instance that converts the operands into the value's type: the
 * function named after the type ("i4", "f8" or the type's name; for an
 * integer or a float that is no operator, "int" or "float" and the length).
 * Its id in the low 16 bits; 0xFFFF there on any failure. */
int32_t ZRAFfifConv(ADF_CB *cb, AFE_OPERS *operands, DB_DATA_VALUE *value);

/* Finds the aggregate of a name for an operand: its instance id, the
 * result's type and length and the bytes of its work area. Returns the
 * status. */
DB_STATUS afe_agfind(ADF_CB *cb, const char *name, DB_DATA_VALUE *operand, int16_t *fiid,
                     DB_DATA_VALUE *result, int32_t *work_size);

/* The instance of aggregate `opid` for an operand (E_AF601A naming the
 * operator when it is not an aggregate) and the result's type and length. */
DB_STATUS ZRAFagFind(ADF_CB *cb, int16_t opid, DB_DATA_VALUE *operand, ADI_FI_ENTRY *instance,
                     DB_DATA_VALUE *result);

/* *count = the aggregates of the forms that take the operand's type, or
 * all of them without an operand. Fills Afe_agtab on first use
 * (E_AF601C with the facility's status when it cannot). */
DB_STATUS afe_numaggs(ADF_CB *cb, DB_DATA_VALUE *operand, int32_t *count);

/* Copies the heads of the aggregates afe_numaggs counts into `array`, each
 * with its instance for the operand's type; *count = those copied. A
 * capacity below the count is E_AF601B. The rest of each element is left
 * as it was. */
DB_STATUS afe_agnames(ADF_CB *cb, DB_DATA_VALUE *operand, AFE_AGINFO *array, int32_t capacity,
                      int32_t *count);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
