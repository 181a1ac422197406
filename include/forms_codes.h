/* The codes that generated code passes to the forms run time and that the
 * translator and the forms run time therefore share: the object codes and
 * attribute codes of INQUIRE_FRS and SET_FRS, the key codes of map and
 * label, the display-mode letters, the row statements' selection codes and
 * row numbers, and the WITH clause's parameter ids and style values. The translator's word tables map its words to these codes;
 * the forms run time dispatches on them. */
#ifndef FORMS_CODES_H
#define FORMS_CODES_H

/* Object codes: the first argument of ZRiqset. */
#define FRS_OBJ_FRS 0
#define FRS_OBJ_FORM 1
#define FRS_OBJ_FIELD 2
#define FRS_OBJ_TABLE 3
#define FRS_OBJ_COLUMN 4
#define FRS_OBJ_ROW 5
#define FRS_OBJ_ROW_COLUMN 6
#define FRS_OBJ_MENU 7

/* Attribute codes: the code argument of ZRiqfsio and ZRstfsio. */
#define FRS_ATTR_TERMINAL 0
#define FRS_ATTR_ERRORNO 1
#define FRS_ATTR_VALIDATE_NEXTFIELD 2
#define FRS_ATTR_VALIDATE_PREVIOUSFIELD 3
#define FRS_ATTR_VALIDATE_MENU 4
#define FRS_ATTR_VALIDATE_KEYS 5
#define FRS_ATTR_VALIDATE_MENUITEM 6
#define FRS_ATTR_MENUMAP 7
#define FRS_ATTR_MAP 8
#define FRS_ATTR_LABEL 9
#define FRS_ATTR_MAPFILE 10
#define FRS_ATTR_PCSTYLE 11
#define FRS_ATTR_STATUSLINE 12
#define FRS_ATTR_VALIDATE_FRSKEY 13
#define FRS_ATTR_NORMAL 14
#define FRS_ATTR_REVERSE 15
#define FRS_ATTR_BLINK 16
#define FRS_ATTR_UNDERLINE 17
#define FRS_ATTR_INTENSITY 18
#define FRS_ATTR_NAME 19
#define FRS_ATTR_CHANGE 20
#define FRS_ATTR_MODE 21
#define FRS_ATTR_FIELD 22
#define FRS_ATTR_NUMBER 23
#define FRS_ATTR_LENGTH 24
#define FRS_ATTR_TYPE 25
#define FRS_ATTR_FORMAT 26
#define FRS_ATTR_VALID 27
#define FRS_ATTR_TABLE 28
#define FRS_ATTR_ROWNO 29
#define FRS_ATTR_MAXROW 30
#define FRS_ATTR_LASTROW 31
#define FRS_ATTR_DATAROWS 32
#define FRS_ATTR_MAXCOL 33
#define FRS_ATTR_COLUMN 34
#define FRS_ATTR_COLOR 35
#define FRS_ATTR_ACTIVATE_NEXTFIELD 36
#define FRS_ATTR_ACTIVATE_PREVIOUSFIELD 37
#define FRS_ATTR_COMMAND 38
#define FRS_ATTR_ACTIVATE_MENU 39
#define FRS_ATTR_ACTIVATE_MENUITEM 40
#define FRS_ATTR_ACTIVATE_KEYS 41
#define FRS_ATTR_DATATYPE 42
#define FRS_ATTR_ERRORTEXT 43
#define FRS_ATTR_ROWS 44
#define FRS_ATTR_COLUMNS 45
#define FRS_ATTR_STARTROW 46
#define FRS_ATTR_STARTCOLUMN 47
#define FRS_ATTR_CURSORROW 48
#define FRS_ATTR_CURSORCOLUMN 49
#define FRS_ATTR_TIMEOUT 50
#define FRS_ATTR_ACTIVATE_BEFORE 51
#define FRS_ATTR_DISPLAYONLY 53
#define FRS_ATTR_INVISIBLE 54
#define FRS_ATTR_SHELL 55
#define FRS_ATTR_LAST_FRSKEY 56
#define FRS_ATTR_EDITOR 57
#define FRS_ATTR_DERIVED 58
#define FRS_ATTR_DERIVATION_STRING 59
#define FRS_ATTR_DECIMAL_PRECISION 60
#define FRS_ATTR_DECIMAL_SCALE 61
#define FRS_ATTR_DECIMAL_FORMAT 62
#define FRS_ATTR_GETMESSAGES 63
#define FRS_ATTR_EXISTS 65
#define FRS_ATTR_RENAME 66
#define FRS_ATTR_ACTIVE 67
#define FRS_ATTR_OUTOFDATAMESSAGE 68
#define FRS_ATTR_INPUTMASKING 69

/* Key codes: the number argument of map and label items and the value of
 * a map item. A numbered key is its base plus its number. */
#define FRS_KEY_MENU_BASE 2999      /* menu1 .. menu25: 3000 .. 3024 */
#define FRS_KEY_FRSKEY_BASE 3999    /* frskey1 .. frskey40: 4000 .. 4039 */
#define FRS_KEY_CONTROL_BASE 5000   /* control a .. z: 5000 .. 5025 */
#define FRS_KEY_CONTROL_ESC 5026
#define FRS_KEY_CONTROL_DEL 5027
#define FRS_KEY_PF_BASE 5999        /* pf1 .. pf40: 6000 .. 6039 */
#define FRS_KEY_UPARROW 7000
#define FRS_KEY_DOWNARROW 7001
#define FRS_KEY_RIGHTARROW 7002
#define FRS_KEY_LEFTARROW 7003
#define FRS_KEY_FRSKEY_MAX 40
#define FRS_KEY_MENU_MAX 25
#define FRS_KEY_PF_MAX 40

/* Key function codes. */
#define FRS_KEY_NEXTFIELD 2000
#define FRS_KEY_PREVIOUSFIELD 2001
#define FRS_KEY_NEXTWORD 2002
#define FRS_KEY_PREVIOUSWORD 2003
#define FRS_KEY_MODE 2004
#define FRS_KEY_REDRAW 2005
#define FRS_KEY_DELETECHAR 2006
#define FRS_KEY_RUBOUT 2007
#define FRS_KEY_EDITOR 2008
#define FRS_KEY_LEFTCHAR 2009
#define FRS_KEY_RIGHTCHAR 2010
#define FRS_KEY_DOWNLINE 2011
#define FRS_KEY_UPLINE 2012
#define FRS_KEY_NEWROW 2013
#define FRS_KEY_CLEAR 2014
#define FRS_KEY_CLEARREST 2015
#define FRS_KEY_MENU 2016
#define FRS_KEY_SCROLLUP 2017
#define FRS_KEY_SCROLLDOWN 2018
#define FRS_KEY_SCROLLLEFT 2019
#define FRS_KEY_SCROLLRIGHT 2020
#define FRS_KEY_DUPLICATE 2021
#define FRS_KEY_PRINTSCREEN 2022
#define FRS_KEY_SKIPFIELD 2023
#define FRS_KEY_SHELL 2028
#define FRS_KEY_NEXTITEM 2029

/* Special values of SET_FRS: the words off and bell and the keyword ON. */
#define FRS_VALUE_OFF 0
#define FRS_VALUE_ON 1
#define FRS_VALUE_BELL 2

/* Display modes: the one-letter strings of DISPLAY, INITTABLE and the mode
 * attribute. */
#define FRS_MODE_READ "r"
#define FRS_MODE_UPDATE "u"
#define FRS_MODE_FILL "f"
#define FRS_MODE_QUERY "q"
#define FRS_MODE_ALL "a"

/* Row statements: the selection code, the first argument of ZRtbsetio. */
#define FRS_TBROW_SCROLL 1
#define FRS_TBROW_GET 2
#define FRS_TBROW_PUT 3
#define FRS_TBROW_DELETE 4
#define FRS_TBROW_INSERT 5
#define FRS_TBROW_CLEAR 6
#define FRS_TBROW_VALID 7
#define FRS_TBROW_PURGE 8

/* Row numbers of ZRtbsetio that stand for a row: the last one (the end of
 * the table field's rows), the current row and the row SCROLL names. */
#define FRS_ROW_END (-1)
#define FRS_ROW_CURRENT (-2)
#define FRS_ROW_SCROLL (-3)

/* WITH clause parameter ids: the first argument of ZRFRgpsetio. */
#define FRS_WITH_STARTROW 1
#define FRS_WITH_STARTCOLUMN 2
#define FRS_WITH_ROWS 3
#define FRS_WITH_COLUMNS 4
#define FRS_WITH_BORDER 5
#define FRS_WITH_STYLE 6
#define FRS_WITH_SCREENWIDTH 7

/* Style values (the style parameter), border and screen-width values. */
#define FRS_STYLE_DEFAULT 300
#define FRS_STYLE_POPUP 301
#define FRS_STYLE_FULLSCREEN 302
#define FRS_BORDER_NONE 1
#define FRS_BORDER_SINGLE 2
#define FRS_BORDER_DEFAULT 203
#define FRS_BORDER_UNSET 200     /* what a display sees without a border option; also the default */
#define FRS_POSITION_FLOATING (-1)
#define FRS_SCREENWIDTH_CURRENT 1
#define FRS_SCREENWIDTH_NARROW 2
#define FRS_SCREENWIDTH_WIDE 3

/* ZRFRgpcontrol operations: a parameter list opens and closes. */
#define FRS_WITH_OPEN 1
#define FRS_WITH_CLOSE 2

#endif
