/* The numbers of the generated calls that the translator writes: indices
 * of the generator's call tables (call_tables.cpp), each named after the
 * routine at its index in upper case. Numbers with GEN_SECOND_TABLE set
 * index the ESQL dialect's second table. */
#ifndef EMBED_TRANSLATOR_CALL_NUMBERS_H
#define EMBED_TRANSLATOR_CALL_NUMBERS_H

#include <cstdint>

/* Selects, by number, the row that the call writers turn into a generated call. A constant goes to
   gen_call, gen_func, gen_if or a related writer, and call_row splits it: with the 0x8000 bit
   clear it indexes gen_calls, and with the bit set the remaining bits index dml->dml_calls. The
   row then supplies the routine name to write and the emitter for the arguments, so a constant and
   the position of its row have to change together. No constant is 0, which gen_else takes to mean
   a plain block without a call. */
constexpr int32_t GEN_SECOND_TABLE = 0x8000;

/* The first table. */
constexpr int32_t ZRFLUSH = 1;
constexpr int32_t ZRNEXEC = 2;
constexpr int32_t ZRNEXTGET = 3;
/* Row 9 holds the same routine name, but every row has its own emitter, flags and argument count.
   Swapping 4 for 9 therefore keeps the name and can still change how the arguments are written. */
constexpr int32_t ZRPUTDOMIO = 4;
/* The sequence has gaps, here from 4 to 7. A new constant takes the index of its row, not the next
   free number, because call_row does no search by name. */
constexpr int32_t ZRGETDOMIO = 7;
constexpr int32_t ZRRETINIT = 8;
/* The table holds ZRputdomio a second time; repeat-query parameters and
 * the values db_var writes for no named kind go through this row. */
constexpr int32_t ZRPUTDOMIO_SECOND = 9;
constexpr int32_t ZRSEXEC = 10;
constexpr int32_t ZRSYNCUP = 11;
constexpr int32_t ZRWRITIO = 13;
constexpr int32_t ZRXACT = 14;
constexpr int32_t ZRVARSTRIO = 15;
constexpr int32_t ZRLQSSSETSQLIO = 16;
constexpr int32_t ZRLQISINQSQLIO = 17;
constexpr int32_t ZRLQSHSETHANDLER = 18;
constexpr int32_t ZRBREAK = 21;
constexpr int32_t ZREQIQIO = 22;
constexpr int32_t ZRERRTEST = 24;
constexpr int32_t ZRUTSYS = 27;
constexpr int32_t ZREXEXEC = 28;
constexpr int32_t ZREXDEFINE = 29;
constexpr int32_t ZRTBCACLMACT = 31;
constexpr int32_t ZRFRAFACTFLD = 33;
constexpr int32_t ZRNMUACT = 34;
constexpr int32_t ZRACTSCRL = 35;
constexpr int32_t ZRADDFORM = 36;
constexpr int32_t ZRCHKFRM = 37;
constexpr int32_t ZRCLRFLDS = 38;
constexpr int32_t ZRCLRSCR = 39;
constexpr int32_t ZRDISPFRM = 40;
constexpr int32_t ZRPRMPTIO = 41;
constexpr int32_t ZRENDFORMS = 42;
constexpr int32_t ZRENDFRM = 43;
constexpr int32_t ZRENDMU = 44;
constexpr int32_t ZRFLDCLEAR = 46;
constexpr int32_t ZRFNAMES = 47;
constexpr int32_t ZRFORMINIT = 48;
constexpr int32_t ZRFORMS = 49;
constexpr int32_t ZRFSETIO = 52;
constexpr int32_t ZRGETOPER = 53;
constexpr int32_t ZRHELPFILE = 55;
constexpr int32_t ZRINITMU = 56;
constexpr int32_t ZRINQSET = 57;
constexpr int32_t ZRMESSAGE = 58;
constexpr int32_t ZRMUONLY = 59;
constexpr int32_t ZRPUTOPER = 60;
constexpr int32_t ZRREDISP = 61;
constexpr int32_t ZRRESCOL = 62;
constexpr int32_t ZRRESFLD = 63;
constexpr int32_t ZRRESNEXT = 64;
constexpr int32_t ZRGETFLDIO = 65;
constexpr int32_t ZRRETVAL = 66;
constexpr int32_t ZRRUNFORM = 68;
constexpr int32_t ZRRUNMU = 69;
constexpr int32_t ZRPUTFLDIO = 70;
constexpr int32_t ZRSLEEP = 72;
constexpr int32_t ZRVALFLD = 73;
constexpr int32_t ZRNFRSKACT = 74;
constexpr int32_t ZRPRNSCR = 75;
constexpr int32_t ZRIQSET = 76;
constexpr int32_t ZRIQFSIO = 77;
constexpr int32_t ZRSTFSIO = 78;
constexpr int32_t ZRRESMU = 79;
constexpr int32_t ZRFRSHELP = 80;
constexpr int32_t ZRNESTMU = 81;
constexpr int32_t ZRRUNNEST = 82;
constexpr int32_t ZRENDNEST = 83;
constexpr int32_t ZRFRTOACT = 84;
constexpr int32_t ZRFRITISTIMEOUT = 85;
constexpr int32_t ZRTBACT = 86;
constexpr int32_t ZRTBINIT = 87;
constexpr int32_t ZRTBSETIO = 88;
constexpr int32_t ZRTBSMODE = 89;
constexpr int32_t ZRTCLRCOL = 90;
constexpr int32_t ZRTCLRROW = 91;
constexpr int32_t ZRTCOGETIO = 92;
constexpr int32_t ZRTCOPUTIO = 93;
constexpr int32_t ZRTCOLVAL = 94;
constexpr int32_t ZRTDATA = 95;
constexpr int32_t ZRTDATEND = 96;
constexpr int32_t ZRTDELROW = 97;
constexpr int32_t ZRTFILL = 98;
constexpr int32_t ZRTHIDECOL = 99;
constexpr int32_t ZRTINSERT = 100;
constexpr int32_t ZRTSCROLL = 103;
constexpr int32_t ZRTUNEND = 104;
constexpr int32_t ZRTUNLOAD = 105;
constexpr int32_t ZRTVALROW = 106;
constexpr int32_t ZRTVALVAL = 107;
constexpr int32_t ZRTBCECOLEND = 108;
/* The spelling of a constant never reaches the generated program. gen_func writes the g_name of
   the row, so renaming a constant is harmless while renumbering it calls another routine. */
constexpr int32_t QAMESSAGE = 111;
constexpr int32_t QAPRINTF = 112;
constexpr int32_t QAPROMPT = 113;
constexpr int32_t ZRCSRETRIEVE = 120;
constexpr int32_t ZRCSOPEN = 121;
constexpr int32_t ZRCSQUERY = 122;
constexpr int32_t ZRCSGETIO = 123;
constexpr int32_t ZRCSCLOSE = 124;
constexpr int32_t ZRCSDELETE = 125;
constexpr int32_t ZRCSERETRIEVE = 127;
constexpr int32_t ZRCSERPLACE = 129;
constexpr int32_t ZRCSRDO = 130;
constexpr int32_t ZRFRGPCONTROL = 135;
constexpr int32_t ZRFRGPSETIO = 136;
constexpr int32_t ZRFRRERESENTRY = 137;
constexpr int32_t ZRFRINTERNAL = 138;
constexpr int32_t ZRFRSASETATTRIO = 139;
constexpr int32_t ZRFRAEALERTEREVENT = 140;
constexpr int32_t ZRFRGOTOFLD = 141;
constexpr int32_t ZRPUTCTRL = 145;
constexpr int32_t ZRLQPRIPROCINIT = 146;
constexpr int32_t ZRLQPRVPROCVALIO = 147;
constexpr int32_t ZRLQPRSPROCSTATUS = 148;
constexpr int32_t ZRLQPRVPROCGTTPARM = 149;
constexpr int32_t ZRLQESEVSTAT = 152;
constexpr int32_t ZRLQLDH_LODATAHANDLER = 155;
constexpr int32_t ZRLQLGD_LOGETDATA = 156;
constexpr int32_t ZRLQLPD_LOPUTDATA = 157;
/* The highest number of the first table, below GEN_CALL_ROWS (190). call_row ends the run with a
   fatal error for 190 and above, and for a row that has no name. */
constexpr int32_t ZRLQLED_LOENDDATA = 158;

/* The second table. */
constexpr int32_t ZRCSDAGET = GEN_SECOND_TABLE | 1;
/* The value is 0x8006, or 32774. call_row sees the flag, removes it and reads row 6 of the second
   table, provided the dialect has one. */
constexpr int32_t ZRSQCONNECT = GEN_SECOND_TABLE | 6;
/* The flag is essential: a bare 7 is also a valid number, ZRGETDOMIO in the first table, so
   leaving the flag out would write a different call without an error. */
constexpr int32_t ZRSQDISCONNECT = GEN_SECOND_TABLE | 7;
constexpr int32_t ZRSQFLUSH = GEN_SECOND_TABLE | 8;
constexpr int32_t ZRSQINIT = GEN_SECOND_TABLE | 9;
constexpr int32_t ZRSQSTOP = GEN_SECOND_TABLE | 10;
constexpr int32_t ZRSQUSER = GEN_SECOND_TABLE | 11;
constexpr int32_t ZRSQPRINT = GEN_SECOND_TABLE | 12;
constexpr int32_t ZRSQMODS = GEN_SECOND_TABLE | 13;
constexpr int32_t ZRSQPARMS = GEN_SECOND_TABLE | 14;
constexpr int32_t ZRSQTPC = GEN_SECOND_TABLE | 15;
constexpr int32_t ZRLQSIDSESSID = GEN_SECOND_TABLE | 16;
constexpr int32_t ZRSQLCDINIT = GEN_SECOND_TABLE | 17;
constexpr int32_t ZRLQCNCONNAME = GEN_SECOND_TABLE | 18;
constexpr int32_t ZRSQEXIMMED = GEN_SECOND_TABLE | 21;
constexpr int32_t ZRSQEXSTMT = GEN_SECOND_TABLE | 22;
constexpr int32_t ZRSQDAIN = GEN_SECOND_TABLE | 23;
constexpr int32_t ZRSQPREPARE = GEN_SECOND_TABLE | 24;
constexpr int32_t ZRSQDESCRIBE = GEN_SECOND_TABLE | 25;
constexpr int32_t ZRFRSQDESCRIBE = GEN_SECOND_TABLE | 31;
/* The highest index of the second table, 32, below GEN_SQLCALL_ROWS (34). A larger table needs
   that limit raised too, or call_row rejects the new numbers. */
constexpr int32_t ZRFRSQEXECUTE = GEN_SECOND_TABLE | 32;

#endif
