// The object system's process-wide variables, its procedure table and the
// selector and column-name strings that senders pass (so that dispatch
// finds most methods by address). The static records are in
// object_records.cpp.
#include "fe_objects.h"

extern "C" {

OO_OBJECT *zrOOtable[OO_TABLE_SIZE] = {};
int32_t zrOOsize = 0;

// Both start at the nil record instead of null, so code that reads through them before the first
// send still finds a whole record. The address is a constant, so it is in place before any
// constructor runs.
OO_OBJECT *Self = &zrOOnil;
OO_OBJECT *_CurMeth = &zrOOnil;

// Entry n: 2 to the power n + 1, minus 1.
uint32_t LevelMask[32] = {
    0x1,       0x3,       0x7,       0xF,       0x1F,       0x3F,       0x7F,       0xFF,
    0x1FF,     0x3FF,     0x7FF,     0xFFF,     0x1FFF,     0x3FFF,     0x7FFF,     0xFFFF,
    0x1FFFF,   0x3FFFF,   0x7FFFF,   0xFFFFF,   0x1FFFFF,   0x3FFFFF,   0x7FFFFF,   0xFFFFFF,
    0x1FFFFFF, 0x3FFFFFF, 0x7FFFFFF, 0xFFFFFFF, 0x1FFFFFFF, 0x3FFFFFFF, 0x7FFFFFFF, 0xFFFFFFFF,
};

int32_t TempId = OO_FIRST_TEMPORARY_ID;
int32_t KernelTempId = -10;

char zrOODBA[OO_DBA_SIZE] = "";
// Counts the whole array, terminating zero included, so the text itself can have at most
// OO_DBA_SIZE - 1 characters.
int32_t zrOODBAsize = OO_DBA_SIZE;
int32_t ZRuserIndex = 0;
int32_t DDebug = 0;

// This build's procedure table: one entry that answers no method.
OO_PROCENTRY zrOOProcTable[] = {{0, "", nullptr}};
// One past the last entry, so that a scan can stop on reaching this address. The 1 is written by
// hand: a table of three entries needs zrOOProcTable + 3, or the added ones lie beyond the end.
OO_PROCENTRY *zrOOEndProcTable = zrOOProcTable + 1;

int32_t Pchar = 0;
int32_t Pctr = 0;
int32_t Opcode = 0;
int32_t Newline = 0;

// In C++ a const array at this level is private to its file unless an earlier declaration makes it
// extern, even inside these braces. A string added here therefore needs its extern declaration in
// a header, or other files cannot link to it.
const char _zrOOempty[] = "";
const char _altr_count[] = "alter_count";
const char _altr_date[] = "alter_date";
// The alloc records of both Object and Collection carry this one array, so its address identifies
// the selector but not the class.
const char _zrOOalloc[] = "alloc";
const char zrOOat[] = "at";
const char _atEnd[] = "atEnd";
const char _atPut[] = "atPut";
const char zrOOauthorized[] = "authorized";
const char zrOOconfirmName[] = "confirmName";
const char _class[] = "class";
const char _copy[] = "copy";
const char _copyId[] = "copyId";
const char _create_date[] = "create_date";
const char _currentName[] = "currentName";
const char _decode[] = "decode";
const char _destroy[] = "destroy";
const char _do[] = "do";
const char _edit[] = "edit";
const char _encode[] = "encode";
const char _env[] = "env";
const char _estring[] = "estring";
const char _fetch[] = "fetch";
const char _fetch0[] = "fetch0";
const char _fetchAll[] = "fetchAll";
const char _fetchDb[] = "fetchDb";
const char _first[] = "first";
const char zr_flush[] = "flush";
const char zr_flush0[] = "flush0";
// The text has a prefix that the neighbouring selectors lack. A sender that spells out "flushAll"
// matches neither the address nor the text.
const char zr_flushAll[] = "ZRflushAll";
const char _id[] = "id";
const char _zr_longremarks[] = "zr_longremarks";
const char _zr_objects[] = "zr_objects";
const char _zrOOinit[] = "init";
const char _init0[] = "init0";
const char _initDb[] = "initDb";
const char _isEmpty[] = "isEmpty";
const char _isNil[] = "isNil";
const char _is_current[] = "is_current";
const char _last_altered_by[] = "last_altered_by";
const char _long_remark[] = "long_remark";
const char _markChange[] = "markChange";
const char _mlook[] = "mlook";
const char _name[] = "name";
const char _nameOk[] = "nameOk";
const char zrOOnew[] = "new";
const char _new0[] = "new0";
const char _newDb[] = "newDb";
const char zrOOnext[] = "next";
const char _noMethod[] = "noMethod";
const char _object[] = "object";
const char _owner[] = "owner";
const char _ownercode[] = "ownercode";
const char _perform[] = "perform";
const char _print[] = "print";
const char zrOOreadfile[] = "readfile";
const char zrOOrename[] = "rename";
const char _sequence[] = "sequence";
const char _setPermit[] = "setPermit";
const char _setRefNull[] = "setRefNull";
const char _short_remark[] = "short_remark";
const char _subClass[] = "subClass";
const char _subResp[] = "subResp";
const char zrOOtime[] = "time";
const char _title[] = "title";
const char _chx[] = "chx";
const char _withName[] = "withName";
const char zrOOwritefile[] = "writefile";

}  // extern "C"
