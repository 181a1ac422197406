// The tables of INQUIRE_FRS and SET_FRS: the attribute table by attribute
// code, the older interface's object words and attribute tables, and the
// selection the attribute calls work on.
#include "forms_inquire.h"

namespace {

// Shorthand for the rows of ZRfsiinfo. One 16-bit word carries both the permitted operations and
// the permitted objects, so a row reads as operation | objects. S alone stands only on the rename
// row, which can therefore be set but not inquired.
constexpr uint16_t S = FSI_SET;
constexpr uint16_t I = FSI_INQUIRE;
// Both operation bits together. A row that has only I, such as errorno, does not offer the set
// operation.
constexpr uint16_t IS = FSI_INQUIRE | FSI_SET;
// Each object is turned into a flag that is ORed with the operations and with other objects, so
// the flags must not share bits. They must also fit in 16 bits: a higher bit would be cut off by
// the conversion to uint16_t without a compile error.
constexpr uint16_t Frs = FSI_OBJECT(FRS_OBJ_FRS);
constexpr uint16_t Form = FSI_OBJECT(FRS_OBJ_FORM);
constexpr uint16_t Field = FSI_OBJECT(FRS_OBJ_FIELD);
constexpr uint16_t Table = FSI_OBJECT(FRS_OBJ_TABLE);
constexpr uint16_t Column = FSI_OBJECT(FRS_OBJ_COLUMN);
constexpr uint16_t Row = FSI_OBJECT(FRS_OBJ_ROW);
// An object of its own, not the union of Row and Column; that is why Cells has to name all three.
constexpr uint16_t RowColumn = FSI_OBJECT(FRS_OBJ_ROW_COLUMN);
// Only the rename and active rows use this object.
constexpr uint16_t Menu = FSI_OBJECT(FRS_OBJ_MENU);
// Form and Table are left out, so reverse, for example, can be asked of a field, a column, a row
// or a row's column but not of a whole form. An object added here gains all six attributes that
// use Cells: normal, reverse, blink, underline, intensity and colour.
constexpr uint16_t Cells = Field | Column | Row | RowColumn;   // the display attributes
// N and C fill the two kind columns of a ZRfsiinfo row. The two agree on every row except map,
// which has N first and C second, so one column cannot stand in for the other.
constexpr int16_t N = FSI_KIND_INTEGER;
constexpr int16_t C = FSI_KIND_CHARACTER;

}  // namespace

extern "C" {

// Rows ascend by code, but a code cannot be turned into an index by subtraction throughout. From
// 0x390004 to 0x39002E the codes run without a gap, so datatype is row 0x2A (42); errortext,
// 0x39004C, follows at row 43 although its distance from the first code is 72. The table has no
// closing row, so its length is FRS_ATTRIBUTE_COUNT: a new row needs a larger count, and a count
// that is too large leaves zero-filled rows at the end. The unused row keeps its code with no
// operation, no object and -1 as its handler.
const FSI_INFO ZRfsiinfo[FRS_ATTRIBUTE_COUNT] = {
    /* terminal */                {0x390004, I | Frs, C, C, RT_H_NAME},
    /* errorno */                 {0x390005, I | Frs, N, N, RT_H_NUMBER},
    /* validate(nextfield) */     {0x390006, IS | Frs, N, N, RT_H_VALIDATE_NEXT},
    /* validate(previousfield) */ {0x390007, IS | Frs, N, N, RT_H_VALIDATE_PREVIOUS},
    /* validate(menu) */          {0x390008, IS | Frs, N, N, RT_H_VALIDATE_MENU},
    /* validate(keys) */          {0x390009, IS | Frs, N, N, RT_H_VALIDATE_KEYS},
    /* validate(menuitem) */      {0x39000A, IS | Frs, N, N, RT_H_VALIDATE_MENUITEM},
    /* menumap */                 {0x39000B, IS | Frs, N, N, RT_H_MENUMAP},
    /* map */                     {0x39000C, IS | Frs, N, C, RT_H_MAP},
    /* label */                   {0x39000D, IS | Frs, C, C, RT_H_LABEL},
    /* mapfile */                 {0x39000E, IS | Frs, C, C, RT_H_MAPFILE},
    /* pcstyle */                 {0x39000F, IS | Frs, N, N, RT_H_PCSTYLE},
    /* statusline */              {0x390010, IS | Frs, N, N, RT_H_STATUSLINE},
    /* validate(frskeyN) */       {0x390011, IS | Frs, N, N, RT_H_VALIDATE_FRSKEY},
    /* normal */                  {0x390012, IS | Cells, N, N, RT_H_NORMAL},
    /* reverse */                 {0x390013, IS | Cells, N, N, RT_H_REVERSE},
    /* blink */                   {0x390014, IS | Cells, N, N, RT_H_BLINK},
    /* underline */               {0x390015, IS | Cells, N, N, RT_H_UNDERLINE},
    /* intensity */               {0x390016, IS | Cells, N, N, RT_H_INTENSITY},
    /* name */                    {0x390017, I | Form | Field | Table | Column, C, C, RT_H_NAME},
    /* change */                  {0x390018, IS | Form | Field | Row, N, N, RT_H_CHANGE},
    /* mode */                    {0x390019, IS | Form | Field | Table | Column, C, C, RT_H_MODE},
    /* field */                   {0x39001A, I | Form, C, C, RT_H_FIELD},
    /* number */                  {0x39001B, I | Field | Column, N, N, RT_H_NUMBER},
    /* length */                  {0x39001C, I | Field | Column, N, N, RT_H_LENGTH},
    /* type */                    {0x39001D, I | Field | Column, N, N, RT_H_TYPE},
    /* format */                  {0x39001E, IS | Field | Column, C, C, RT_H_FORMAT},
    /* valid */                   {0x39001F, I | Field | Column, C, C, RT_H_VALID},
    /* table */                   {0x390020, I | Field, N, N, RT_H_TABLE},
    /* rowno */                   {0x390021, I | Table, N, N, RT_H_ROWNO},
    /* maxrow */                  {0x390022, IS | Table, N, N, RT_H_MAXROW},
    /* lastrow */                 {0x390023, I | Table, N, N, RT_H_LASTROW},
    /* datarows */                {0x390024, I | Table, N, N, RT_H_DATAROWS},
    /* maxcol */                  {0x390025, I | Table, N, N, RT_H_MAXCOL},
    /* column */                  {0x390026, I | Table, C, C, RT_H_COLUMN},
    /* colour */                  {0x390027, IS | Cells, N, N, RT_H_COLOUR},
    /* activate(nextfield) */     {0x390028, IS | Frs, N, N, RT_H_ACTIVATE_NEXT},
    /* activate(previousfield) */ {0x390029, IS | Frs, N, N, RT_H_ACTIVATE_PREVIOUS},
    /* command */                 {0x39002A, I | Frs, N, N, RT_H_COMMAND},
    /* activate(menu) */          {0x39002B, IS | Frs, N, N, RT_H_ACTIVATE_MENU},
    /* activate(menuitem) */      {0x39002C, IS | Frs, N, N, RT_H_ACTIVATE_MENUITEM},
    /* activate(keys) */          {0x39002D, IS | Frs, N, N, RT_H_ACTIVATE_KEYS},
    /* datatype */                {0x39002E, I | Field | Column, N, N, RT_H_DATATYPE},
    /* errortext */               {0x39004C, I | Frs, C, C, RT_H_ERRORTEXT},
    /* rows */                    {0x39005A, I | Frs | Form | Field | Column, N, N, RT_H_ROWS},
    /* columns */                 {0x39005B, I | Frs | Form | Field | Column, N, N, RT_H_COLUMNS},
    /* startrow */                {0x39005C, I | Form | Field | Row, N, N, RT_H_STARTROW},
    /* startcolumn */             {0x39005D, I | Form | Field | Row, N, N, RT_H_STARTCOLUMN},
    /* cursorrow */               {0x39005E, I | Frs, N, N, RT_H_CURSORROW},
    /* cursorcolumn */            {0x39005F, I | Frs, N, N, RT_H_CURSORCOLUMN},
    /* timeout */                 {0x390060, IS | Frs, N, N, RT_H_TIMEOUT},
    /* activate(before) */        {0x390061, IS | Frs, N, N, RT_H_ACTIVATE_BEFORE},
    /* unused */                  {0x390062, 0, N, N, -1},
    /* displayonly */             {0x390159, IS | Field | Column, N, N, RT_H_DISPLAYONLY},
    /* invisible */               {0x39015A, IS | Field | Column, N, N, RT_H_INVISIBLE},
    /* shell */                   {0x39015B, IS | Frs, N, N, RT_H_SHELL},
    /* last_frskey */             {0x39015F, I | Frs, N, N, RT_H_LAST_FRSKEY},
    /* editor */                  {0x390160, IS | Frs, N, N, RT_H_EDITOR},
    /* derived */                 {0x390161, I | Field | Column, N, N, RT_H_DERIVED},
    /* derivation_string */       {0x390162, I | Field | Column, C, C, RT_H_DERIVATION},
    /* decimal_precision */       {0x39016C, I | Field | Column, N, N, RT_H_DEC_PRECISION},
    /* decimal_scale */           {0x39016D, I | Field | Column, N, N, RT_H_DEC_SCALE},
    /* decimal_format */          {0x39016E, I | Field | Column, N, N, RT_H_DEC_FORMAT},
    /* getmessages */             {0x39016F, IS | Frs, N, N, RT_H_GETMESSAGES},
    /* (no word) */               {0x390170, IS | Frs, N, N, RT_H_NO_EFFECT},
    /* exists */                  {0x390171, I | Form | Field | Column, N, N, RT_H_EXISTS},
    /* rename */                  {0x390172, S | Menu, C, C, RT_H_RENAME},
    /* active */                  {0x390173, IS | Menu, N, N, RT_H_ACTIVE},
    /* outofdatamessage */        {0x390174, IS | Frs, N, N, RT_H_OUT_OF_DATA},
    /* inputmasking */            {0x390175, IS | Field | Column, N, N, RT_H_INPUTMASKING},
};

// Rows pair a word and an operation with a handler code and the routine that takes it. The null
// word closes the table, so new rows go above it. The words errorno and error are synonyms: their
// rows are otherwise equal.
const FRS_OLD_ATTR ZRattfrs[] = {
    {"errorno", FRS_OLD_INQUIRE, 30, RT_H_NUMBER, RTinqsys},
    {"error", FRS_OLD_INQUIRE, 30, RT_H_NUMBER, RTinqsys},
    {"terminal", FRS_OLD_INQUIRE, 32, RT_H_NAME, RTinqsys},
    {nullptr, 0, 0, 0, nullptr},
};

// The words change and mode stand here twice, once to inquire and once to set, with different
// routines. A lookup must compare the operation as well as the word; by word alone, setting mode
// would stop at the inquire row and reach RTinqfrm instead of RTsetfrm.
const FRS_OLD_ATTR ZRattform[] = {
    {"change", FRS_OLD_INQUIRE, 30, RT_H_CHANGE, RTinqfrm},
    {"mode", FRS_OLD_INQUIRE, 32, RT_H_MODE, RTinqfrm},
    {"field", FRS_OLD_INQUIRE, 32, RT_H_FIELD, RTinqfrm},
    {"name", FRS_OLD_INQUIRE, 32, RT_H_NAME, RTinqfrm},
    {"change", FRS_OLD_SET, 30, RT_H_CHANGE, RTsetfrm},
    {"mode", FRS_OLD_SET, 32, RT_H_MODE, RTsetfrm},
    {nullptr, 0, 0, 0, nullptr},
};

// The name row uses RT_H_TABLE_NAME where the form, field and column tables use RT_H_NAME. There
// are no set rows, although ZRfsiinfo lets both mode and maxrow be set for a table.
const FRS_OLD_ATTR ZRatttbl[] = {
    {"name", FRS_OLD_INQUIRE, 32, RT_H_TABLE_NAME, RTinqtbl},
    {"rowno", FRS_OLD_INQUIRE, 30, RT_H_ROWNO, RTinqtbl},
    {"column", FRS_OLD_INQUIRE, 32, RT_H_COLUMN, RTinqtbl},
    {"lastrow", FRS_OLD_INQUIRE, 30, RT_H_LASTROW, RTinqtbl},
    {"mode", FRS_OLD_INQUIRE, 32, RT_H_MODE, RTinqtbl},
    {"datarows", FRS_OLD_INQUIRE, 30, RT_H_DATAROWS, RTinqtbl},
    {"maxrow", FRS_OLD_INQUIRE, 30, RT_H_MAXROW, RTinqtbl},
    {"maxcol", FRS_OLD_INQUIRE, 30, RT_H_MAXCOL, RTinqtbl},
    {nullptr, 0, 0, 0, nullptr},
};

// Only mode can be set through this table; format is inquire-only here, while ZRfsiinfo also
// allows it to be set.
const FRS_OLD_ATTR ZRattfld[] = {
    {"name", FRS_OLD_INQUIRE, 32, RT_H_NAME, RTinqfld},
    {"number", FRS_OLD_INQUIRE, 30, RT_H_NUMBER, RTinqfld},
    {"length", FRS_OLD_INQUIRE, 30, RT_H_LENGTH, RTinqfld},
    {"type", FRS_OLD_INQUIRE, 30, RT_H_TYPE, RTinqfld},
    {"format", FRS_OLD_INQUIRE, 32, RT_H_FORMAT, RTinqfld},
    {"valid", FRS_OLD_INQUIRE, 32, RT_H_VALID, RTinqfld},
    {"table", FRS_OLD_INQUIRE, 30, RT_H_TABLE, RTinqfld},
    {"mode", FRS_OLD_INQUIRE, 32, RT_H_MODE, RTinqfld},
    {"mode", FRS_OLD_SET, 32, RT_H_MODE, RTsetfld},
    {nullptr, 0, 0, 0, nullptr},
};

// The same words and handler codes as ZRattfld, without the table row, but answered by the column
// routines. A word added for fields is not picked up here by itself.
const FRS_OLD_ATTR ZRattcol[] = {
    {"name", FRS_OLD_INQUIRE, 32, RT_H_NAME, RTinqcol},
    {"number", FRS_OLD_INQUIRE, 30, RT_H_NUMBER, RTinqcol},
    {"length", FRS_OLD_INQUIRE, 30, RT_H_LENGTH, RTinqcol},
    {"type", FRS_OLD_INQUIRE, 30, RT_H_TYPE, RTinqcol},
    {"format", FRS_OLD_INQUIRE, 32, RT_H_FORMAT, RTinqcol},
    {"valid", FRS_OLD_INQUIRE, 32, RT_H_VALID, RTinqcol},
    {"mode", FRS_OLD_INQUIRE, 32, RT_H_MODE, RTinqcol},
    {"mode", FRS_OLD_SET, 32, RT_H_MODE, RTsetcol},
    {nullptr, 0, 0, 0, nullptr},
};

// First step of the older interface's lookup: the object word leads to the attribute table in
// which the attribute word is then sought. The words form and frame share one code and one table,
// so they behave alike. The size of 7 is six words and the closing null row, and must grow with
// each added word.
const FRS_OLD_OBJECT ZRfrsobjs[7] = {
    {"frs", FRS_OLD_FRS, ZRattfrs},      {"form", FRS_OLD_FORM, ZRattform},
    {"frame", FRS_OLD_FORM, ZRattform},  {"table", FRS_OLD_TABLE, ZRatttbl},
    {"field", FRS_OLD_FIELD, ZRattfld},  {"column", FRS_OLD_COLUMN, ZRattcol},
    {nullptr, 0, nullptr},
};

// The pointer may be moved to another object, but the row it points to is const. It is null until
// an object has been chosen.
const FRS_OLD_OBJECT *ZRcurobj = nullptr;

// From here to ZRsirow the selection is held in plain globals, so there is one at a time and
// storing another replaces it.
int32_t ZRsiobj = 0;
// This and the four pointers below start null, so code that follows one depends on a selection
// having been stored first.
RUNFRM *ZRsirfrm = nullptr;
FRAME *ZRsifrm = nullptr;
TABLEFLD *ZRsitbl = nullptr;
TBSTRUCT *ZRsitbs = nullptr;
FIELD *ZRsifld = nullptr;
int32_t ZRsirow = 0;

}
