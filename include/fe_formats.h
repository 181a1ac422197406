/* Display formats of the front end (libformsrt): the parsed form FMT of a
 * format string such as "-f10.2", "cf40.20", a quoted numeric template,
 * d"03/02/1901" or s"\(NNN\) NNN\-NNNN", the parser, questions about a parsed
 * format (display size, datatypes it shows, picture, text form), the default
 * format of each datatype, the text helpers the formats build on, and the
 * date keyword table. Every routine that takes the session block first
 * returns a status word; failures are recorded through afe_error with the
 * E_FM numbers below. The routines that show values and read display text
 * back treat an arithmetic exception as afe_cvinto does ("fe_datatypes.h"):
 * the caller's handler takes it, or, with none in force, the call ends with
 * the facility's error instead of the process. */
#ifndef FE_FORMATS_H
#define FE_FORMATS_H

#include <stdint.h>

#include "adf.h"

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* ------------------------------------------------------------------ */
/* The parsed format.                                                  */

/* Kind codes of fmt_type. */
#define FMT_C                1    /* c: character, cut into lines of the line width */
#define FMT_F                2    /* f: number in style f */
#define FMT_E                3    /* e: number in style e */
#define FMT_G                4    /* g: number in style g */
#define FMT_N                5    /* n: number in style n */
#define FMT_B                6    /* b: blank */
#define FMT_I                7    /* i: integer */
#define FMT_NUMERIC_TEMPLATE 10   /* a quoted numeric template */
#define FMT_DATE_TEMPLATE    11   /* d or di and a quoted date or interval template */
#define FMT_CF               21   /* cf: folded at word boundaries */
#define FMT_CFE              22   /* cfe: cf keeping blanks at line ends */
#define FMT_CJ               23   /* cj: cf with justified lines */
#define FMT_CJE              24   /* cje: cj keeping blanks as cfe does */
#define FMT_CU               25   /* cu: cf with the first position of each line blank */
#define FMT_T                26   /* t: control characters as backslash sequences */
#define FMT_Q                27   /* q0: one line, cut at the value's length */
#define FMT_STRING_TEMPLATE  28   /* s and a quoted string template */

/* Bit numbers of a date template's flags in fmt_prec (zrBTset, zrBTtest). */
#define FMT_DATE_ABSOLUTE 0   /* an element only an absolute date has */
#define FMT_DATE_YEAR     1
#define FMT_DATE_MONTH    2
#define FMT_DATE_DAY      3
#define FMT_DATE_HOUR     4
#define FMT_DATE_MINUTE   5
#define FMT_DATE_SECOND   6
#define FMT_DATE_INTERVAL 8   /* the format began "di" */

/* fmt_var: by kind, the template text in the template area (null when the
 * format string held no quote), the reversed flag of c, cf, cfe, cj, cje
 * and cu (0 or 1), or the kind letter of f, e, g, n and i as typed in its
 * low byte; 0 for b, t and q. */
typedef union FMT_VAR {
    char    *fmt_template;
    intptr_t fmt_value;
} FMT_VAR;

/* A parsed display format. The template area follows the header in the
 * same block: the template text and its terminator, then for date and
 * string templates one 2-byte code per position (its first byte names a
 * class or is a literal; read it bytewise, it may sit at an odd address)
 * and one attribute byte per position, then for string templates, at the
 * next pointer boundary, the class-pointer table. Fields a kind does not
 * set are 0. */
typedef struct FMT {
    int32_t        fmt_type;      /* kind code; -1 while parsing */
    int32_t        fmt_width;     /* display width; a template's positions */
    int32_t        fmt_prec;      /* precision, line width or date flags */
    int32_t        fmt_sign;      /* 0 none, 1 '+' right, 2 '-' left, 3 '*' centre */
    FMT_VAR        fmt_var;
    unsigned char *fmt_attrs;     /* date and string templates: a byte per position */
    unsigned char *fmt_codes;     /* date and string templates: 2 bytes per position */
    char         **fmt_classes;   /* string templates: the class texts */
    int32_t        fmt_aux;       /* classes; decimal point of f; precision x 256 + scale */
} FMT;

/* Most bytes fmt_fmtstr writes, its terminator included. */
#define FMT_FMTSTR_MAX 264

/* Most bytes fmt_ideffmt writes, its terminator included. */
#define FMT_DEFFMT_MAX 32

/* Attribute bits of a string template's positions. */
#define FMT_ST_MANDATORY 0x01
#define FMT_ST_LITERAL   0x02

/* Attribute bytes of a positional date template's positions. */
#define FMT_DT_DIGIT   0
#define FMT_DT_LETTER  1
#define FMT_DT_LITERAL 2

#define FMT_ST_MAX_POSITIONS 100   /* positions of a string template */
#define FMT_ST_MAX_CLASSES   12    /* classes a string template defines */
#define FMT_ST_FIRST_CLASS   30    /* code of a template's first class */

/* Bits f_chkclass returns. */
#define FMT_CLASS_MEMBER 0x01   /* the character belongs to the class */
#define FMT_CLASS_FILL   0x02   /* it is the class's fill character */
#define FMT_CLASS_ERROR  0x40   /* the class text is in error */

/* ------------------------------------------------------------------ */
/* Messages (facility 0x21). The low 16 bits give class and status, as */
/* afe_error reads them.                                               */

#define W_FM1000_NO_ROOM            0x211000  /* a value needs more template positions */
#define E_FM2000_EXPECTED_CHAR      0x212000  /* args: expected, found */
#define E_FM2001_NUMBER_MISSING     0x212001  /* arg: the rest of the text */
#define E_FM2002_WORD_MISSING       0x212002  /* arg: the template word */
#define E_FM2003_NOT_KEYWORD        0x212003  /* arg: the word */
#define E_FM2004_PART_MISSING       0x212004  /* arg: the unit word */
#define E_FM2005_DAY_PAST_YEAR      0x212005  /* args: day, year */
#define E_FM2006_BAD_TEMPLATE_CHAR  0x212006  /* arg: the character */
#define E_FM2007_BAD_KIND           0x212007  /* arg: the character */
#define E_FM2008_ESCAPE_AT_END      0x212008
#define E_FM2009_BAD_PAIR           0x212009  /* args: expected letter, found */
#define E_FM200A_TOO_WIDE           0x21200a  /* arg: the width */
#define E_FM200B_ELEMENT_TWICE      0x21200b  /* arg: the element's name */
#define E_FM200C_NOT_INTERVAL       0x21200c  /* arg: the text */
#define E_FM200D_NOT_REFERENCE      0x21200d  /* args: the word, the element's name */
#define E_FM200E_WRONG_ORDINAL      0x21200e  /* args: the word, the digit */
#define E_FM200F_ORDINAL_ALONE      0x21200f  /* arg: the word */
#define E_FM2010_AMPM_WITH_24       0x212010
#define E_FM2011_PRECISION_ON_I     0x212011
#define E_FM2012_PRECISION_TOO_BIG  0x212012  /* args: precision, width */
#define E_FM2013_WORD_DIFFERS       0x212013  /* args: template word, text word */
#define E_FM2014_TWO_SIGNS          0x212014
#define E_FM2015_NO_ELEMENT         0x212015
#define E_FM2016_BAD_QUOTE          0x212016  /* arg: none, or the template */
#define E_FM2017_SIGN_BEFORE_Q      0x212017
#define E_FM2018_Q_NOT_0            0x212018
#define E_FM3000_TOO_MANY_POSITIONS 0x213000  /* arg: the most positions */
#define E_FM3001_BAD_CLASS_NAME     0x213001  /* arg: the letter */
#define E_FM3002_NO_CLASS_END       0x213002
#define E_FM3003_UPPER_TWICE        0x213003
#define E_FM3004_LOWER_TWICE        0x213004
#define E_FM3005_UPPER_AND_LOWER    0x213005
#define E_FM3006_FILL_TWICE         0x213006
#define E_FM3007_BAD_FILL           0x213007
#define E_FM3008_BAD_MODIFIER       0x213008
#define E_FM3009_CONTROL_MEMBER     0x213009
#define E_FM300A_BAD_CLASS_CHAR     0x21300a
#define E_FM300B_BAD_RANGE          0x21300b
#define E_FM300C_EMPTY_CLASS        0x21300c
#define E_FM300D_TOO_MANY_CLASSES   0x21300d  /* arg: the most classes */
#define E_FM300E_CLASS_UNDEFINED    0x21300e  /* arg: the letter */
#define E_FM300F_BAD_ST_CHAR        0x21300f  /* arg: the character */
#define E_FM3010_ONLY_LITERALS      0x213010
#define E_FM6000_NULL_ARGUMENT      0x216000
#define E_FM6001_NO_TEMPLATE        0x216001
#define E_FM6002_BAD_LINE_WIDTH     0x216002
#define E_FM6003_NOT_LONGTEXT       0x216003  /* arg: the display's datatype */
#define E_FM6004_DISPLAY_TOO_SMALL  0x216004  /* args: display length, columns */
#define E_FM6005_NO_DEFAULT         0x216005  /* args: length, datatype */
#define E_FM6007_BAD_KIND           0x216007  /* arg: the kind */
#define E_FM6008_NOT_ONE_ROW        0x216008  /* args: kind, width, precision */
#define E_FM6009_ONE_ROW            0x216009  /* args: kind, width, precision */
#define E_FM600A_BAD_TEMPLATE       0x21600a
#define E_FM600B_CANNOT_SHOW        0x21600b  /* args: kind, datatype */
#define E_FM600C_BLANK_FORMAT       0x21600c
#define E_FM600D_BAD_LENGTH         0x21600d  /* args: type name, length */

/* Plain texts of the formats. */
#define F_TEXT_DAY_NAME 0x210001   /* the day-name element's name */

/* ------------------------------------------------------------------ */
/* Parsing.                                                            */

/* *size = the bytes an FMT of fmtstr needs with its template area; 0, or
 * E_FM6000 for a null argument. Never less than fmt_setfmt writes. */
DB_STATUS fmt_areasize(ADF_CB *cb, char *fmtstr, int32_t *size);

/* Parses fmtstr into area (at least fmt_areasize bytes) and stores area in
 * *fmt; fmtstr loses its trailing white space. *consumed (consumed may be
 * null) receives the characters the format took (see f_setfmt). E_FM6000
 * for a null fmtstr, area or fmt; otherwise f_setfmt's status. */
DB_STATUS fmt_setfmt(ADF_CB *cb, char *fmtstr, void *area, FMT **fmt, int32_t *consumed);

/* The parser: fills *fmt from fmtstr, whose trailing white space it removes
 * in place. On success *consumed = the characters the format took (the
 * caller decides about any that follow); on failure the offset where the
 * error was found, left unchanged for E_FM2016, E_FM2015 and E_FM2012 of
 * the character kinds. A template is stored at fmt_var.fmt_template. */
DB_STATUS f_setfmt(ADF_CB *cb, FMT *fmt, char *fmtstr, int32_t *consumed);

/* Reads decimal digits at p into *n (at most 2,147,483,647) and returns
 * the pointer behind them; no digit: *n = -1 and p. */
char *f_gnum(char *p, int32_t *n);

/* ------------------------------------------------------------------ */
/* Questions about a parsed format, and default formats.               */

/* The rows and columns the format shows (value may be null; its datatype
 * then fills the columns of a width-0 character format). E_FM600B when the
 * format cannot show the value. */
DB_STATUS fmt_size(ADF_CB *cb, FMT *fmt, DB_DATA_VALUE *value, int32_t *rows, int32_t *columns);

/* *class = 1 for a character kind of width 0, 2 for b, 3 for q, 0 for the
 * other kinds; E_FM6007 for an unknown kind. */
DB_STATUS fmt_kind(ADF_CB *cb, FMT *fmt, int32_t *class_);

/* *valid = 1 when the format can show values of the value's datatype. */
DB_STATUS fmt_isvalid(ADF_CB *cb, FMT *fmt, DB_DATA_VALUE *value, int32_t *valid);

/* Checks the format against a field's datatype and sets the value's length
 * (and a decimal's precision) from it: 0 when set or nothing was needed
 * (*length_set 1 when a string length was set), 1 when the format cannot
 * show the datatype, else the error's status (E_FM600D naming the type and
 * the rejected length). */
DB_STATUS fmt_vfvalid(ADF_CB *cb, FMT *fmt, DB_DATA_VALUE *value, int32_t *valid,
                      int32_t *length_set);

/* 1 when the format justifies (a sign was given), else 0. */
int32_t fmt_justify(ADF_CB *cb, FMT *fmt);

/* *reversed = 1 for a reversed character format, else 0. */
DB_STATUS fmt_isreversed(ADF_CB *cb, FMT *fmt, int32_t *reversed);

/* A picture of the format's display, of fmt_size's columns, into buf,
 * which holds those columns + 1 bytes (the terminator). */
DB_STATUS fmt_dispinfo(ADF_CB *cb, FMT *fmt, char fill, char *buf);

/* The format as a format string into buf, which holds FMT_FMTSTR_MAX
 * bytes; parsed again it gives the same FMT (but for "cfer" and "cjer").
 * E_FM6007 for an unknown kind. */
DB_STATUS fmt_fmtstr(ADF_CB *cb, FMT *fmt, char *buf);

/* The default format string of the value's datatype and length into buf
 * (FMT_DEFFMT_MAX bytes). maxwidth is the widest display (below 1: no
 * limit); fold asks for a folding format rather than several rows. width
 * and rows may be null; each is written when given. E_FM6005 for an
 * integer or float of a length without a default. The decimal case leaves
 * its width and scale in ZRprecision and ZRscale. */
DB_STATUS fmt_ideffmt(ADF_CB *cb, DB_DATA_VALUE *value, int32_t maxwidth, int32_t fold, char *buf,
                      int32_t *width, int32_t *rows);
DB_STATUS fmt_sdeffmt(ADF_CB *cb, DB_DATA_VALUE *value, int32_t maxwidth, int32_t fold, char *buf,
                      int32_t *width, int32_t *rows);
DB_STATUS fmt_deffmt(ADF_CB *cb, DB_DATA_VALUE *value, int32_t maxwidth, int32_t fold, char *buf);

/* ------------------------------------------------------------------ */
/* Text helpers.                                                       */

/* The text and length of a char, c, varchar, text or longtext value (a
 * varying count is kept within the buffer); other datatypes leave both. */
void f_strlen(DB_DATA_VALUE *value, char **text, int32_t *len);

/* The length of the first len characters without their trailing white. */
int32_t f_lentrmwhite(char *text, int32_t len);

/* Writes *src as t-format text into at most outlen positions; advances
 * *src and lowers *srclen by what it took; returns the positions written. */
int32_t f_strT(char **src, int32_t *srclen, char *out, int32_t outlen);

/* Turns t-format text back into at most outmax bytes; returns the bytes. */
int32_t f_Tstr(char *src, int32_t srclen, char *out, int32_t outmax);

/* One line of a c format into at most width positions (tabs to multiples
 * of 8, a line end taken, control characters as '.' when ctlflag is set);
 * advances the source; returns the positions written. */
int32_t f_strCformat(char **src, int32_t *srclen, char *out, int32_t width, int32_t ctlflag);

/* Copies a NUL-terminated text without its NUL. */
void f_stcopy(char *src, char *out);

/* Reverses len characters in place; with mirror set, then swaps the
 * brackets ( ), [ ], { } and < > among them. */
void f_revrsbuf(int32_t len, int32_t mirror, char *buf);

/* ------------------------------------------------------------------ */
/* Date keywords and date and string template analysis.                */

/* A row of the date keyword table: its text (filled by f_initlen), its
 * class ('m' month, 'o' ordinal suffix, 'd' day, 'p' am/pm, 'u' unit) and
 * its value. */
typedef struct DATE_KEYWORD {
    const char *dk_text;
    char        dk_class;
    int32_t     dk_value;
} DATE_KEYWORD;

#define F_KEYWORD_ROWS   161
#define F_KEYWORD_TEXTS  0x10210001   /* plain text of row 0; row i is this + i */
#define F_WORD_MAX       100          /* letters a word buffer holds (and its NUL) */

/* Fills the keyword texts and widths once per process. */
void f_initlen(void);

/* 1 with the class and value of the first row the word (lower-cased)
 * equals, else 0. */
int32_t f_dkeyword(char *word, char *class_, int32_t *value);

/* Skips white space and reads a word of letters at *p, looking at no more
 * than n characters (0: 2,000); stores at most F_WORD_MAX letters and a NUL
 * in word, advances *p over the whole word and returns its length. */
int32_t f_getword(char **p, int32_t n, char *word);

/* Copies the word to *p and advances *p. */
void f_copyword(char *word, char **p);

/* 1 with its positions when the date template (the text behind its opening
 * quote) is positional, else 0. */
int32_t f_dtcheck(char *template_, int32_t *positions);

/* For a positional date template, writes its codes and attributes into
 * area, sets fmt_codes, fmt_attrs, fmt_width (the positions), fmt_classes
 * and fmt_aux and returns 1; else 0 with nothing changed. */
int32_t f_dtsetup(FMT *fmt, void *area);

/* Analyses fmt's string template into area: codes, attributes, the class
 * table; sets fmt_width, fmt_codes, fmt_attrs, fmt_classes and fmt_aux.
 * Errors are recorded on cb (none when cb is null); returns the status. */
DB_STATUS f_stsetup(ADF_CB *cb, FMT *fmt, void *area);

/* The same analysis of a template text (behind its opening quote) without
 * writing it: 0 with its positions and classes, or the error status. */
DB_STATUS f_stcheck(ADF_CB *cb, char *template_, int32_t *positions, int32_t *classes);

/* Checks the character at c against class code (built-in below 30, else
 * classes[code - 30]), perhaps replacing it; returns FMT_CLASS_ bits. */
int32_t f_chkclass(char *c, int32_t code, char **classes);

/* ------------------------------------------------------------------ */
/* Date templates: the calendar, the scanners, showing and reading.    */
/* Not reentrant: the keyword table and the conversion instance that   */
/* reads a date with time are process-wide.                            */

/* Within n characters at *p (0: 2,000): skips white space, takes one '+'
 * or '-', white space again, then digits; with at least one digit *value
 * is their number. Advances *p and returns the digits; 0 with *p and
 * *value unchanged when there is no digit or the number passes 32 bits. */
int32_t f_getnumber(char **p, int32_t n, int32_t *value);

/* Writes the decimal text of value so that it ends at *p when it is at
 * most width long (over up to width - 1 positions before *p, which the
 * caller owns), else from *p on; advances *p behind it and returns its
 * length. */
int32_t f_formnumber(int64_t value, int32_t width, char **p);

/* Writes table[index]'s text at *p, each letter upper case where the
 * template word pattern has an upper-case letter (past its end, as its
 * last letter); advances *p and returns the length. */
int32_t f_formword(DATE_KEYWORD *table, int32_t index, char *pattern, char **p);

/* The day of the year of a date (the Gregorian calendar's leap years). */
int32_t f_dayofyear(int32_t year, int32_t month, int32_t day);

/* The day number of a date: 1 January 1582 is day 1; mod 7, 0 is Thursday. */
int32_t f_daysince1582(int32_t year, int32_t month, int32_t day);

/* Month and day of a day of the year: 0, or 1 when the day passes the
 * year's end. */
int32_t f_monthdayofmonth(int32_t dayofyear, int32_t year, int32_t *month, int32_t *day);

/* Year, month and day of a day number (see f_daysince1582): 0, or 1 as
 * f_monthdayofmonth. */
int32_t f_yearmonthdayofmonth(int32_t daynumber, int32_t *year, int32_t *month, int32_t *day);

/* The year of "today"; 0 when the conversion fails (its error is then in
 * the error block). */
int32_t f_getcurryear(ADF_CB *cb);

/* A date (nullable or not) as text in the longtext result, under fmt's
 * date template: at most fmt_width characters, all '*' with W_FM1000 when
 * the date needs more; the empty date as fmt_width blanks. Without a date
 * template (fmt may be null), or an interval under an absolute template or
 * the reverse, the session's date format through afe_cvinto. */
DB_STATUS f_fmtdate(ADF_CB *cb, DB_DATA_VALUE *value, FMT *fmt, DB_DATA_VALUE *result);

/* Reads the longtext typed under fmt's date template into the date result:
 * 0, or the status of the error recorded (E_FM2000 to E_FM2005, E_FM2013,
 * E_FM2015, E_FM6001, or the date conversion's own). */
DB_STATUS f_indate(ADF_CB *cb, FMT *fmt, DB_DATA_VALUE *text, DB_DATA_VALUE *result);

/* ------------------------------------------------------------------ */
/* String templates in fields.                                         */

/* Checks len characters of text placed from template position pos on:
 * literal positions take their literal, the others pass the class check
 * (which may change them); *changed = 1 when any character changed.
 * Returns the characters that belong to their classes; 0 with nothing done
 * when pos < 0, len < 1 or the format has no attribute bytes. */
int32_t fmt_stvalid(FMT *fmt, char *text, int32_t len, int32_t pos, int32_t *changed);

/* The position nearest pos, moving by dir, that is not a literal; one
 * outside 0 to fmt_width - 1 when every position reachable is a literal. */
int32_t fmt_stposition(FMT *fmt, int32_t pos, int32_t dir);

/* 1 when the template has at most n mandatory positions and each holds a
 * character of its class in text (fmt_width characters; the check may
 * change them), or the format has no attribute bytes; else 0. */
int32_t fmt_stmand(FMT *fmt, char *text, int32_t n);

/* Reads the longtext typed under fmt's string template into the varchar
 * result (literal positions dropped, trailing blanks too): a nullable
 * result without any character given gets its empty value and *empty = 1.
 * A date result is only checked for emptiness; any other datatype gets its
 * empty value. Returns the status. */
DB_STATUS f_inst(ADF_CB *cb, FMT *fmt, DB_DATA_VALUE *text, DB_DATA_VALUE *result, int32_t *empty);

/* ------------------------------------------------------------------ */
/* Reading display text back.                                          */

/* The datatype, length and precision (0) that text entered under the
 * format takes, nullable when the session's query language is SQL:
 * E_FM600C for b, E_FM6001 for a template kind without its text, E_FM6007
 * for an unknown kind. */
DB_STATUS fmt_ftot(ADF_CB *cb, FMT *fmt, DB_DATA_VALUE *value);

/* The flags of fcvt_sql. */
#define FCVT_WILDCARD_MODE 0x03   /* 0 none, 1 brackets escaped, 2 brackets kept */
#define FCVT_EMPTY_DATE    0x40   /* an empty date-template text is null */

/* fcvt_sql without wildcard rewriting (flags 0). */
DB_STATUS fmt_cvt(ADF_CB *cb, FMT *fmt, DB_DATA_VALUE *display, DB_DATA_VALUE *value,
                  int32_t qmode, int32_t qlang);

/* Converts the longtext display into value under fmt: the session's null
 * string (or, without one, the empty text) gives a nullable value's empty
 * value; mirrored and justified text is undone; templates are read by their
 * own routines with the plain conversion as fallback. With qmode set the
 * wildcards are rewritten for qlang (1 DRAL, any other SQL) by the wildcard
 * mode in the low two bits of flags (0 none, 1 brackets escaped, 2 brackets
 * kept) and *wild says what came out (see f_wildcard); flag
 * FCVT_EMPTY_DATE makes an empty date-template text null. E_FM6000 for a
 * null fmt, display or value, E_FM6003 for a display that is not a
 * longtext. Returns the status. */
DB_STATUS fcvt_sql(ADF_CB *cb, FMT *fmt, DB_DATA_VALUE *display, DB_DATA_VALUE *value,
                   int32_t qmode, int32_t qlang, int32_t flags, int32_t *wild);

/* What f_wildcard gives in *wild. */
#define FMT_WILD_NONE    0   /* no pattern: compare for equality */
#define FMT_WILD_PATTERN 1   /* a pattern without escape characters */
#define FMT_WILD_ESCAPED 2   /* a pattern with '\' as its escape character */
#define FMT_WILD_QUOTED  3   /* a DRAL quoted string */

/* Rewrites the wildcards of the longtext at text (its count, then the
 * characters; capacity characters of room) in place for qlang in mode 1 or
 * 2; mode 0 does nothing. Returns 0, or 1 with the text unchanged (and
 * *wild 0) when the rewritten text would not fit. */
int32_t f_wildcard(uint16_t *text, int32_t capacity, int32_t qlang, int32_t mode, int32_t *wild);

/* '*' gives '%' and '?' gives '_', each setting *found to 1; any other
 * character is returned as it is. */
char dral_patternmatch(char c, int32_t *found);

/* '%' gives '*', '_' gives '?'; any other character is returned as it is. */
char sql_patternmatch(char c);

/* ------------------------------------------------------------------ */
/* Formatting values for display, and folding.                         */
/* A display is a longtext value (datatype 41): a 16-bit count and that */
/* many characters, no terminator; its capacity is db_length - 2.      */
/* Not reentrant: the work texts and the folding state are process-wide. */

/* The state of folding one value over several lines: it points into the
 * value (or the process-wide work texts), which the caller keeps alive. */
typedef struct FMT_WORKSPACE {
    int32_t fw_budget;   /* display positions still available */
    int32_t fw_length;   /* bytes of the text not yet shown */
    char   *fw_text;     /* the next byte of the text to show */
} FMT_WORKSPACE;

/* One line of display text for a single-line format. */
DB_STATUS fmt_format(ADF_CB *cb, FMT *fmt, DB_DATA_VALUE *value, DB_DATA_VALUE *display,
                     int32_t ctlflag);

/* A number under f, e, g, n, i, b or a numeric template: 0, or the status
 * of the failure recorded (the field then shows '*'). */
DB_STATUS f_format(ADF_CB *cb, DB_DATA_VALUE *value, FMT *fmt, DB_DATA_VALUE *display);

/* A number as NUL-terminated text of at most fmt_width (at most 255)
 * characters into text, with the three flags; 0, or 1 when the value is
 * not a number or cannot be converted. */
int32_t f_cvta(ADF_CB *cb, DB_DATA_VALUE *value, FMT *fmt, char *text, int32_t *is_zero,
               int32_t *is_negative, int32_t *is_fraction);

/* A character value under a character kind, t, q, b or a string template;
 * always 0. */
DB_STATUS f_string(ADF_CB *cb, DB_DATA_VALUE *value, FMT *fmt, DB_DATA_VALUE *display,
                   int32_t ctlflag);

/* src justified right, left or centred into exactly dstlen positions of
 * dst; src and dst may be the same area. */
void f_strrgt(char *src, int32_t srclen, char *dst, int32_t dstlen);
void f_strlft(char *src, int32_t srclen, char *dst, int32_t dstlen);
void f_strctr(char *src, int32_t srclen, char *dst, int32_t dstlen);

/* The size of an FMT_WORKSPACE for a multi-row format (value may be null). */
DB_STATUS fmt_workspace(ADF_CB *cb, FMT *fmt, DB_DATA_VALUE *value, int32_t *size);

/* Prepares folding of a value into ws; resets the quote state. */
DB_STATUS ZRfmt_init(ADF_CB *cb, FMT *fmt, DB_DATA_VALUE *value, FMT_WORKSPACE *ws);

/* The next line into display; *more = 1 when a line was made, 0 when
 * nothing was left. spare is accepted and not used. */
DB_STATUS fmt_multi(ADF_CB *cb, FMT *fmt, DB_DATA_VALUE *value, FMT_WORKSPACE *ws,
                    DB_DATA_VALUE *display, int32_t *more, int32_t spare, int32_t ctlflag);

/* The folding engine: one line of exactly width positions into line (the
 * data of a longtext display: count and text, width + 2 bytes at least);
 * advances ws. */
void f_colfmt(FMT_WORKSPACE *ws, char *line, int32_t width, int32_t kind, int32_t spare,
              int32_t ctlflag);

/* ------------------------------------------------------------------ */
/* Numeric templates.                                                  */

/* Builds the display (16-bit count, then fmt_width characters) of the
 * number text f_cvta wrote, under fmt's template: 0, W_FM1000 (the number
 * does not fit) or E_FM600A (a template character that cannot be shown). */
int32_t f_nt(ADF_CB *cb, char *number, FMT *fmt, uint16_t *display, int32_t is_zero,
             int32_t is_negative, int32_t is_fraction);

/* Reads the longtext text typed under fmt's template into result. */
DB_STATUS f_innt(ADF_CB *cb, FMT *fmt, DB_DATA_VALUE *text, DB_DATA_VALUE *result);

/* 1 when the template holds *c escaped (regardless of case), else 0. */
int32_t f_escchrin(char *template_, char *c);

/* 1 when word occurs in the template at a position that is not escaped
 * (regardless of case), else 0. */
int32_t f_substr(char *template_, char *word);

/* The position nearest pos, moving by dir (1 or -1), where the cursor of a
 * numeric-template field of text (len characters) may stand. */
int32_t fmt_ntposition(char *text, int32_t len, int32_t pos, int32_t dir);

/* Applies ch typed at *pos of the NUL-terminated field text under fmt's
 * template; out (fmt_width + 1 bytes) receives the new text and *pos the
 * new cursor. 1 when out was set, else 0 (out unchanged). */
int32_t fmt_ntmodify(FMT *fmt, int32_t emptyok, char ch, char *text, int32_t *pos, char *out,
                     int32_t *invalid);

/* ------------------------------------------------------------------ */
/* Exported data of libformsrtdata.                                    */

extern int32_t F_inquote;     /* 1: the folded text continues inside a quoted string */
extern int32_t ZRprecision;   /* width of the last decimal default format */
extern int32_t ZRscale;       /* its scale */

extern DATE_KEYWORD F_Keywords[F_KEYWORD_ROWS + 1];   /* the last row's text stays null */
extern DATE_KEYWORD *F_Abbrmon;    /* rows 0-11: abbreviated month names */
extern DATE_KEYWORD *F_Fullmon;    /* rows 12-23: full month names */
extern DATE_KEYWORD *F_Ordinal;    /* rows 24-123: ordinal suffixes of 0 to 99 */
extern DATE_KEYWORD *F_Abdow;      /* rows 124-130: two-letter day names */
extern DATE_KEYWORD *F_Abbrdow;    /* rows 131-137: abbreviated day names */
extern DATE_KEYWORD *F_Fulldow;    /* rows 138-144: full day names */
extern DATE_KEYWORD *F_Abbrpm;     /* rows 145-146: abbreviated am and pm */
extern DATE_KEYWORD *F_Fullpm;     /* rows 147-148: full am and pm */
extern DATE_KEYWORD *F_Fullunit;   /* rows 149-154: unit words, singular */
extern DATE_KEYWORD *F_SFullunit;  /* rows 155-160: unit words, plural */

extern const int32_t monsize[12];   /* days of the months of a common year */

extern int32_t F_monlen;   /* length of the full name of February */
extern int32_t F_monmax;   /* longest full month name */
extern int32_t F_dowlen;   /* length of the full name of Sunday */
extern int32_t F_dowmax;   /* longest full day name */
extern int32_t F_pmlen;    /* length of the full pm word */

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
