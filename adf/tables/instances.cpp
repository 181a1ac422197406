// The function-instance table and its lookup table. Every typed variant of an
// operation (comparisons, operators, aggregates, normal functions, copy
// coercions and coercions) has one entry, grouped by kind and, within a kind,
// by operator in operation-table order; the lookup table, indexed by instance
// id, points at each entry and holds the routines that compute it.
#include "adf_tables.h"
#include "adf_routines.h"

namespace {

// Datatype ids, short, for the rows below.
constexpr DB_DT_ID C = DB_CHR_TYPE, CHA = DB_CHA_TYPE, TXT = DB_TXT_TYPE, VCH = DB_VCH_TYPE,
                   LTX = DB_LTXT_TYPE, INT = DB_INT_TYPE, FLT = DB_FLT_TYPE, DEC = DB_DEC_TYPE,
                   MNY = DB_MNY_TYPE, DTE = DB_DTE_TYPE, BOO = DB_BOO_TYPE, OKY = DB_LOGKEY_TYPE,
                   TKY = DB_TABKEY_TYPE, BIT = DB_BIT_TYPE, VBT = DB_VBIT_TYPE, BYT = DB_BYTE_TYPE,
                   VBY = DB_VBYTE_TYPE, LVC = DB_LVCH_TYPE, LBY = DB_LBYTE_TYPE, SEC = DB_SEC_TYPE,
                   SID = DB_SECID_TYPE, ANY = DB_ALL_TYPE;

// Length specifications: a rule computed from the arguments, a fixed length
// and precision (rule 7), or rule 998, which picks its rule by this
// instance's operator and first argument type.
constexpr ADI_LENSPEC rule(int32_t number) { return {number, 0, 0}; }
constexpr ADI_LENSPEC fixed(int32_t length, int32_t precision = 0)
{
    return {ADI_FIXED, length, precision};
}
constexpr ADI_LENSPEC by_op(int16_t id) { return {ADI_BY_OPERATOR, id, 0}; }

constexpr ADI_FI_ENTRY instance(int16_t id, int16_t complement, uint8_t kind, int16_t op,
                                ADI_LENSPEC length, int32_t work, int16_t null_class,
                                DB_DT_ID result, DB_DT_ID first, DB_DT_ID second)
{
    ADI_FI_ENTRY entry{};
    entry.adi_finstid = id;
    entry.adi_cmplmnt = complement;
    entry.adi_fitype = kind;
    entry.adi_fiflags = 0;
    entry.adi_fiopid = op;
    entry.adi_lenspec = length;
    entry.adi_agwsdv_len = work;
    entry.adi_npre_instr = null_class;
    entry.adi_numargs = static_cast<int16_t>((first != DB_NODT) + (second != DB_NODT));
    entry.adi_dtresult = result;
    entry.adi_dt[0] = first;
    entry.adi_dt[1] = second;
    return entry;
}

// A comparison gives a truth value, written as a 4-byte integer.
constexpr ADI_FI_ENTRY cmp(int16_t id, int16_t complement, int16_t op, DB_DT_ID a, DB_DT_ID b)
{
    return instance(id, complement, ADI_COMPARISON, op, fixed(4), 0, ADE_3CXI_CMP_SET_SKIP, BOO,
                    a, b);
}
constexpr ADI_FI_ENTRY null_test(int16_t id, int16_t complement, int16_t op, DB_DT_ID a)
{
    return instance(id, complement, ADI_COMPARISON, op, fixed(4), 0, ADE_0CXI_IGNORE, BOO, a,
                    DB_NODT);
}
constexpr ADI_FI_ENTRY oper(int16_t id, int16_t op, ADI_LENSPEC length, DB_DT_ID result, DB_DT_ID a,
                            DB_DT_ID b = DB_NODT)
{
    return instance(id, -1, ADI_OPERATOR, op, length, 0, ADE_1CXI_SET_SKIP, result, a, b);
}
// An aggregate's work area lies in its ADF_AG_WORK block, not in an operand,
// so the work-area flag stays clear and only the size is given.
constexpr ADI_FI_ENTRY agg(int16_t id, int16_t op, ADI_LENSPEC length, DB_DT_ID result, DB_DT_ID a,
                           int32_t work = 0)
{
    return instance(id, -1, ADI_AGG_FUNC, op, length, work, ADE_2CXI_SKIP, result, a, DB_NODT);
}
constexpr ADI_FI_ENTRY count_star(int16_t id)
{
    return instance(id, -1, ADI_AGG_FUNC, ADI_COUNT_STAR_OP, fixed(4), 0, ADE_0CXI_IGNORE, INT,
                    DB_NODT, DB_NODT);
}
constexpr ADI_FI_ENTRY fn(int16_t id, int16_t op, ADI_LENSPEC length, DB_DT_ID result,
                          DB_DT_ID a = DB_NODT, DB_DT_ID b = DB_NODT)
{
    return instance(id, -1, ADI_NORM_FUNC, op, length, 0, ADE_1CXI_SET_SKIP, result, a, b);
}
// A function that handles null arguments itself, or takes none.
constexpr ADI_FI_ENTRY fn_bare(int16_t id, int16_t op, ADI_LENSPEC length, DB_DT_ID result,
                               DB_DT_ID a = DB_NODT, DB_DT_ID b = DB_NODT)
{
    return instance(id, -1, ADI_NORM_FUNC, op, length, 0, ADE_0CXI_IGNORE, result, a, b);
}
// A function that takes a work area of the given size as an extra operand.
constexpr ADI_FI_ENTRY fn_work(int16_t id, int16_t op, ADI_LENSPEC length, int32_t work,
                               DB_DT_ID result, DB_DT_ID a, DB_DT_ID b = DB_NODT)
{
    ADI_FI_ENTRY entry =
        instance(id, -1, ADI_NORM_FUNC, op, length, work, ADE_1CXI_SET_SKIP, result, a, b);
    entry.adi_fiflags = ADI_F4_WORKSPACE;
    return entry;
}
// Copy coercions write into the column the copy names: its length stays.
constexpr ADI_FI_ENTRY copy(int16_t id, DB_DT_ID from, DB_DT_ID to)
{
    return instance(id, -1, ADI_COPY_COERCION, ADI_NOOP, rule(ADI_RESLEN), 0, ADE_1CXI_SET_SKIP, to,
                    from, DB_NODT);
}
constexpr ADI_FI_ENTRY coerce(int16_t id, DB_DT_ID from, DB_DT_ID to, ADI_LENSPEC length)
{
    return instance(id, -1, ADI_COERCION, ADI_NOOP, length, 0, ADE_1CXI_SET_SKIP, to, from,
                    DB_NODT);
}
constexpr ADI_FI_ENTRY end_of_instances()
{
    ADI_FI_ENTRY entry{};
    entry.adi_finstid = ADI_END_OF_FIS;
    entry.adi_cmplmnt = -1;
    entry.adi_fiopid = ADI_NOOP;
    return entry;
}

}  // namespace

// Rows: instance id, (a comparison's complement,) operator, length, result
// type, argument types (, work-area size).
constexpr ADI_FI_ENTRY Adi_fis[] = {
    // ==== Comparisons, from position 0; null handling CMP_SET_SKIP, null tests IGNORE.
    // "<>", "!="
    cmp(  8,   0, ADI_NE_OP, C, C),
    cmp(  9,   1, ADI_NE_OP, TXT, TXT),
    cmp(236, 234, ADI_NE_OP, CHA, CHA),
    cmp(237, 235, ADI_NE_OP, VCH, VCH),
    cmp( 10,   2, ADI_NE_OP, DTE, DTE),
    cmp( 11,   3, ADI_NE_OP, FLT, FLT),
    cmp( 12,   4, ADI_NE_OP, FLT, INT),
    cmp(511, 510, ADI_NE_OP, DEC, DEC),
    cmp( 13,   5, ADI_NE_OP, INT, FLT),
    cmp( 14,   6, ADI_NE_OP, INT, INT),
    cmp( 15,   7, ADI_NE_OP, MNY, MNY),
    cmp(466, 503, ADI_NE_OP, OKY, OKY),
    cmp(485, 484, ADI_NE_OP, TKY, TKY),
    cmp(576, 577, ADI_NE_OP, SEC, SEC),
    cmp(627, 639, ADI_NE_OP, BIT, BIT),
    cmp(628, 640, ADI_NE_OP, BIT, VBT),
    cmp(629, 641, ADI_NE_OP, VBT, VBT),
    cmp(630, 642, ADI_NE_OP, VBT, BIT),
    cmp(715, 721, ADI_NE_OP, BYT, BYT),
    cmp(716, 722, ADI_NE_OP, VBY, VBY),
    cmp(939, 937, ADI_NE_OP, SID, SEC),
    cmp(940, 938, ADI_NE_OP, SEC, SID),
    cmp(914, 917, ADI_NE_OP, SID, SID),
    // "<"
    cmp( 40,  32, ADI_LT_OP, C, C),
    cmp( 41,  33, ADI_LT_OP, TXT, TXT),
    cmp(244, 242, ADI_LT_OP, CHA, CHA),
    cmp(245, 243, ADI_LT_OP, VCH, VCH),
    cmp( 42,  34, ADI_LT_OP, DTE, DTE),
    cmp( 43,  35, ADI_LT_OP, FLT, FLT),
    cmp( 44,  36, ADI_LT_OP, FLT, INT),
    cmp(515, 514, ADI_LT_OP, DEC, DEC),
    cmp( 45,  37, ADI_LT_OP, INT, FLT),
    cmp( 46,  38, ADI_LT_OP, INT, INT),
    cmp( 47,  39, ADI_LT_OP, MNY, MNY),
    cmp(470, 469, ADI_LT_OP, OKY, OKY),
    cmp(489, 488, ADI_LT_OP, TKY, TKY),
    cmp(578, 581, ADI_LT_OP, SEC, SEC),
    cmp(631, 647, ADI_LT_OP, BIT, BIT),
    cmp(632, 648, ADI_LT_OP, BIT, VBT),
    cmp(633, 649, ADI_LT_OP, VBT, VBT),
    cmp(634, 650, ADI_LT_OP, VBT, BIT),
    cmp(717, 725, ADI_LT_OP, BYT, BYT),
    cmp(718, 726, ADI_LT_OP, VBY, VBY),
    cmp(945, 941, ADI_LT_OP, SID, SEC),
    cmp(946, 942, ADI_LT_OP, SEC, SID),
    cmp(915, 919, ADI_LT_OP, SID, SID),
    // "<="
    cmp( 16,  24, ADI_LE_OP, C, C),
    cmp( 17,  25, ADI_LE_OP, TXT, TXT),
    cmp(238, 240, ADI_LE_OP, CHA, CHA),
    cmp(239, 241, ADI_LE_OP, VCH, VCH),
    cmp( 18,  26, ADI_LE_OP, DTE, DTE),
    cmp( 19,  27, ADI_LE_OP, FLT, FLT),
    cmp( 20,  28, ADI_LE_OP, FLT, INT),
    cmp(512, 513, ADI_LE_OP, DEC, DEC),
    cmp( 21,  29, ADI_LE_OP, INT, FLT),
    cmp( 22,  30, ADI_LE_OP, INT, INT),
    cmp( 23,  31, ADI_LE_OP, MNY, MNY),
    cmp(467, 468, ADI_LE_OP, OKY, OKY),
    cmp(486, 487, ADI_LE_OP, TKY, TKY),
    cmp(580, 579, ADI_LE_OP, SEC, SEC),
    cmp(635, 643, ADI_LE_OP, BIT, BIT),
    cmp(636, 644, ADI_LE_OP, BIT, VBT),
    cmp(637, 645, ADI_LE_OP, VBT, VBT),
    cmp(638, 646, ADI_LE_OP, VBT, BIT),
    cmp(719, 723, ADI_LE_OP, BYT, BYT),
    cmp(720, 724, ADI_LE_OP, VBY, VBY),
    cmp(943, 947, ADI_LE_OP, SID, SEC),
    cmp(944, 948, ADI_LE_OP, SEC, SID),
    cmp(916, 918, ADI_LE_OP, SID, SID),
    // "="
    cmp(  0,   8, ADI_EQ_OP, C, C),
    cmp(  1,   9, ADI_EQ_OP, TXT, TXT),
    cmp(234, 236, ADI_EQ_OP, CHA, CHA),
    cmp(235, 237, ADI_EQ_OP, VCH, VCH),
    cmp(  2,  10, ADI_EQ_OP, DTE, DTE),
    cmp(  3,  11, ADI_EQ_OP, FLT, FLT),
    cmp(  4,  12, ADI_EQ_OP, FLT, INT),
    cmp(510, 511, ADI_EQ_OP, DEC, DEC),
    cmp(  5,  13, ADI_EQ_OP, INT, FLT),
    cmp(  6,  14, ADI_EQ_OP, INT, INT),
    cmp(  7,  15, ADI_EQ_OP, MNY, MNY),
    cmp(503, 466, ADI_EQ_OP, OKY, OKY),
    cmp(484, 485, ADI_EQ_OP, TKY, TKY),
    cmp(577, 576, ADI_EQ_OP, SEC, SEC),
    cmp(639, 627, ADI_EQ_OP, BIT, BIT),
    cmp(640, 628, ADI_EQ_OP, BIT, VBT),
    cmp(641, 629, ADI_EQ_OP, VBT, VBT),
    cmp(642, 630, ADI_EQ_OP, VBT, BIT),
    cmp(721, 715, ADI_EQ_OP, BYT, BYT),
    cmp(722, 716, ADI_EQ_OP, VBY, VBY),
    cmp(937, 939, ADI_EQ_OP, SID, SEC),
    cmp(938, 940, ADI_EQ_OP, SEC, SID),
    cmp(917, 914, ADI_EQ_OP, SID, SID),
    // ">"
    cmp( 24,  16, ADI_GT_OP, C, C),
    cmp( 25,  17, ADI_GT_OP, TXT, TXT),
    cmp(240, 238, ADI_GT_OP, CHA, CHA),
    cmp(241, 239, ADI_GT_OP, VCH, VCH),
    cmp( 26,  18, ADI_GT_OP, DTE, DTE),
    cmp( 27,  19, ADI_GT_OP, FLT, FLT),
    cmp( 28,  20, ADI_GT_OP, FLT, INT),
    cmp(513, 512, ADI_GT_OP, DEC, DEC),
    cmp( 29,  21, ADI_GT_OP, INT, FLT),
    cmp( 30,  22, ADI_GT_OP, INT, INT),
    cmp( 31,  23, ADI_GT_OP, MNY, MNY),
    cmp(468, 467, ADI_GT_OP, OKY, OKY),
    cmp(487, 486, ADI_GT_OP, TKY, TKY),
    cmp(579, 580, ADI_GT_OP, SEC, SEC),
    cmp(643, 635, ADI_GT_OP, BIT, BIT),
    cmp(644, 636, ADI_GT_OP, BIT, VBT),
    cmp(645, 637, ADI_GT_OP, VBT, VBT),
    cmp(646, 638, ADI_GT_OP, VBT, BIT),
    cmp(723, 719, ADI_GT_OP, BYT, BYT),
    cmp(724, 720, ADI_GT_OP, VBY, VBY),
    cmp(947, 943, ADI_GT_OP, SID, SEC),
    cmp(948, 944, ADI_GT_OP, SEC, SID),
    cmp(918, 916, ADI_GT_OP, SID, SID),
    // ">="
    cmp( 32,  40, ADI_GE_OP, C, C),
    cmp( 33,  41, ADI_GE_OP, TXT, TXT),
    cmp(242, 244, ADI_GE_OP, CHA, CHA),
    cmp(243, 245, ADI_GE_OP, VCH, VCH),
    cmp( 34,  42, ADI_GE_OP, DTE, DTE),
    cmp( 35,  43, ADI_GE_OP, FLT, FLT),
    cmp( 36,  44, ADI_GE_OP, FLT, INT),
    cmp(514, 515, ADI_GE_OP, DEC, DEC),
    cmp( 37,  45, ADI_GE_OP, INT, FLT),
    cmp( 38,  46, ADI_GE_OP, INT, INT),
    cmp( 39,  47, ADI_GE_OP, MNY, MNY),
    cmp(469, 470, ADI_GE_OP, OKY, OKY),
    cmp(488, 489, ADI_GE_OP, TKY, TKY),
    cmp(581, 578, ADI_GE_OP, SEC, SEC),
    cmp(647, 631, ADI_GE_OP, BIT, BIT),
    cmp(648, 632, ADI_GE_OP, BIT, VBT),
    cmp(649, 633, ADI_GE_OP, VBT, VBT),
    cmp(650, 634, ADI_GE_OP, VBT, BIT),
    cmp(725, 717, ADI_GE_OP, BYT, BYT),
    cmp(726, 718, ADI_GE_OP, VBY, VBY),
    cmp(941, 945, ADI_GE_OP, SID, SEC),
    cmp(942, 946, ADI_GE_OP, SEC, SID),
    cmp(919, 915, ADI_GE_OP, SID, SID),
    // "is not null"
    null_test(517, 516, ADI_IS_NOT_NULL_OP, ANY),
    null_test(388, 380, ADI_IS_NOT_NULL_OP, INT),
    null_test(389, 381, ADI_IS_NOT_NULL_OP, FLT),
    null_test(390, 382, ADI_IS_NOT_NULL_OP, MNY),
    null_test(391, 383, ADI_IS_NOT_NULL_OP, DTE),
    null_test(392, 384, ADI_IS_NOT_NULL_OP, C),
    null_test(393, 385, ADI_IS_NOT_NULL_OP, CHA),
    null_test(394, 386, ADI_IS_NOT_NULL_OP, TXT),
    null_test(395, 387, ADI_IS_NOT_NULL_OP, VCH),
    null_test(472, 471, ADI_IS_NOT_NULL_OP, OKY),
    null_test(491, 490, ADI_IS_NOT_NULL_OP, TKY),
    // "is null"
    null_test(516, 517, ADI_IS_NULL_OP, ANY),
    null_test(380, 388, ADI_IS_NULL_OP, INT),
    null_test(381, 389, ADI_IS_NULL_OP, FLT),
    null_test(382, 390, ADI_IS_NULL_OP, MNY),
    null_test(383, 391, ADI_IS_NULL_OP, DTE),
    null_test(384, 392, ADI_IS_NULL_OP, C),
    null_test(385, 393, ADI_IS_NULL_OP, CHA),
    null_test(386, 394, ADI_IS_NULL_OP, TXT),
    null_test(387, 395, ADI_IS_NULL_OP, VCH),
    null_test(490, 491, ADI_IS_NULL_OP, TKY),
    null_test(471, 472, ADI_IS_NULL_OP, OKY),
    // "like"
    cmp(246, 250, ADI_LIKE_OP, C, C),
    cmp(247, 251, ADI_LIKE_OP, CHA, CHA),
    cmp(248, 252, ADI_LIKE_OP, TXT, TXT),
    cmp(249, 253, ADI_LIKE_OP, VCH, VCH),
    // "not like"
    cmp(250, 246, ADI_NOT_LIKE_OP, C, C),
    cmp(251, 247, ADI_NOT_LIKE_OP, CHA, CHA),
    cmp(252, 248, ADI_NOT_LIKE_OP, TXT, TXT),
    cmp(253, 249, ADI_NOT_LIKE_OP, VCH, VCH),

    // ==== Operators, from position 168; null handling SET_SKIP.
    // "*"
    oper( 59, ADI_MUL_OP, rule(4), FLT, FLT, FLT),
    oper(521, ADI_MUL_OP, rule(1), FLT, FLT, DEC),
    oper(410, ADI_MUL_OP, rule(1), FLT, FLT, INT),
    oper(520, ADI_MUL_OP, rule(27), DEC, DEC, DEC),
    oper(522, ADI_MUL_OP, rule(2), FLT, DEC, FLT),
    oper(524, ADI_MUL_OP, rule(28), DEC, DEC, INT),
    oper(411, ADI_MUL_OP, rule(2), FLT, INT, FLT),
    oper(523, ADI_MUL_OP, rule(29), DEC, INT, DEC),
    oper( 60, ADI_MUL_OP, rule(3), INT, INT, INT),
    oper( 65, ADI_MUL_OP, fixed(8), MNY, MNY, MNY),
    oper( 61, ADI_MUL_OP, fixed(8), MNY, FLT, MNY),
    oper( 62, ADI_MUL_OP, fixed(8), MNY, INT, MNY),
    oper(784, ADI_MUL_OP, fixed(8), MNY, DEC, MNY),
    oper( 63, ADI_MUL_OP, fixed(8), MNY, MNY, FLT),
    oper( 64, ADI_MUL_OP, fixed(8), MNY, MNY, INT),
    oper(785, ADI_MUL_OP, fixed(8), MNY, MNY, DEC),
    // "**"
    oper( 73, ADI_POW_OP, rule(3), FLT, FLT, FLT),
    oper( 74, ADI_POW_OP, rule(1), FLT, FLT, INT),
    // "+"
    oper( 48, ADI_ADD_OP, fixed(12), DTE, DTE, DTE),
    oper( 49, ADI_ADD_OP, rule(4), FLT, FLT, FLT),
    oper(518, ADI_ADD_OP, rule(26), DEC, DEC, DEC),
    oper( 50, ADI_ADD_OP, rule(3), INT, INT, INT),
    oper( 51, ADI_ADD_OP, fixed(8), MNY, MNY, MNY),
    oper( 52, ADI_ADD_OP, rule(6), C, C, C),
    oper( 53, ADI_ADD_OP, rule(23), C, TXT, C),
    oper( 54, ADI_ADD_OP, rule(12), TXT, TXT, TXT),
    oper(448, ADI_ADD_OP, rule(24), TXT, TXT, CHA),
    oper(449, ADI_ADD_OP, rule(12), TXT, TXT, VCH),
    oper(254, ADI_ADD_OP, rule(6), CHA, CHA, CHA),
    oper(452, ADI_ADD_OP, rule(23), CHA, CHA, VCH),
    oper(255, ADI_ADD_OP, rule(23), C, VCH, C),
    oper(453, ADI_ADD_OP, rule(12), TXT, VCH, TXT),
    oper(256, ADI_ADD_OP, rule(23), CHA, VCH, CHA),
    oper(257, ADI_ADD_OP, rule(12), VCH, VCH, VCH),
    oper(655, ADI_ADD_OP, rule(6), BIT, BIT, BIT),
    oper(714, ADI_ADD_OP, fixed(32), LVC, LVC, LVC),
    oper(658, ADI_ADD_OP, rule(6), VBT, VBT, VBT),
    oper(727, ADI_ADD_OP, rule(6), BYT, BYT, BYT),
    oper(728, ADI_ADD_OP, rule(12), VBY, VBY, VBY),
    oper(729, ADI_ADD_OP, fixed(32), LBY, LBY, LBY),
    oper(764, ADI_ADD_OP, rule(23), BYT, BYT, VBY),
    oper(765, ADI_ADD_OP, rule(23), BYT, VBY, BYT),
    // "-"
    oper( 55, ADI_SUB_OP, fixed(12), DTE, DTE, DTE),
    oper( 56, ADI_SUB_OP, rule(4), FLT, FLT, FLT),
    oper(519, ADI_SUB_OP, rule(26), DEC, DEC, DEC),
    oper( 57, ADI_SUB_OP, rule(3), INT, INT, INT),
    oper( 58, ADI_SUB_OP, fixed(8), MNY, MNY, MNY),
    // " +"
    oper( 75, ADI_PLUS_OP, rule(1), FLT, FLT),
    oper(530, ADI_PLUS_OP, rule(1), DEC, DEC),
    oper( 76, ADI_PLUS_OP, rule(1), INT, INT),
    oper( 77, ADI_PLUS_OP, rule(1), MNY, MNY),
    // " -"
    oper( 78, ADI_MINUS_OP, rule(1), FLT, FLT),
    oper(531, ADI_MINUS_OP, rule(1), DEC, DEC),
    oper( 79, ADI_MINUS_OP, rule(1), INT, INT),
    oper( 80, ADI_MINUS_OP, rule(1), MNY, MNY),
    // "/"
    oper( 66, ADI_DIV_OP, rule(4), FLT, FLT, FLT),
    oper(526, ADI_DIV_OP, rule(1), FLT, FLT, DEC),
    oper(412, ADI_DIV_OP, rule(1), FLT, FLT, INT),
    oper(413, ADI_DIV_OP, rule(2), FLT, INT, FLT),
    oper(527, ADI_DIV_OP, rule(2), FLT, DEC, FLT),
    oper(525, ADI_DIV_OP, rule(30), DEC, DEC, DEC),
    oper(529, ADI_DIV_OP, rule(31), DEC, DEC, INT),
    oper(528, ADI_DIV_OP, rule(32), DEC, INT, DEC),
    oper( 67, ADI_DIV_OP, rule(3), INT, INT, INT),
    oper( 72, ADI_DIV_OP, fixed(8), MNY, MNY, MNY),
    oper( 68, ADI_DIV_OP, fixed(8), FLT, FLT, MNY),
    oper( 69, ADI_DIV_OP, fixed(8), FLT, INT, MNY),
    oper(786, ADI_DIV_OP, fixed(8), FLT, DEC, MNY),
    oper( 70, ADI_DIV_OP, fixed(8), MNY, MNY, FLT),
    oper( 71, ADI_DIV_OP, fixed(8), MNY, MNY, INT),
    oper(787, ADI_DIV_OP, fixed(8), MNY, MNY, DEC),

    // ==== Aggregates, from position 239; null handling SKIP, "count(*)" IGNORE.
    // "any"
    agg( 81, ADI_ANY_OP, fixed(4), INT, C),
    agg(258, ADI_ANY_OP, fixed(4), INT, CHA),
    agg( 82, ADI_ANY_OP, fixed(4), INT, DTE),
    agg( 83, ADI_ANY_OP, fixed(4), INT, FLT),
    agg(532, ADI_ANY_OP, fixed(4), INT, DEC),
    agg( 84, ADI_ANY_OP, fixed(4), INT, INT),
    agg( 85, ADI_ANY_OP, fixed(4), INT, MNY),
    agg( 86, ADI_ANY_OP, fixed(4), INT, TXT),
    agg(259, ADI_ANY_OP, fixed(4), INT, VCH),
    agg(479, ADI_ANY_OP, fixed(4), INT, OKY),
    agg(498, ADI_ANY_OP, fixed(4), INT, TKY),
    agg(582, ADI_ANY_OP, fixed(4), INT, SEC),
    agg(920, ADI_ANY_OP, fixed(4), INT, SID),
    // "avg", "average", "avgu", "averageu"
    agg( 87, ADI_AVG_OP, fixed(8), FLT, FLT),
    agg(533, ADI_AVG_OP, rule(33), DEC, DEC, 16),
    agg( 88, ADI_AVG_OP, fixed(8), FLT, INT),
    agg( 89, ADI_AVG_OP, fixed(8), MNY, MNY),
    agg(464, ADI_AVG_OP, fixed(12), DTE, DTE),
    // "count", "cnt", "countu", "cntu"
    agg( 90, ADI_COUNT_OP, fixed(4), INT, C),
    agg(260, ADI_COUNT_OP, fixed(4), INT, CHA),
    agg( 91, ADI_COUNT_OP, fixed(4), INT, DTE),
    agg( 92, ADI_COUNT_OP, fixed(4), INT, FLT),
    agg(534, ADI_COUNT_OP, fixed(4), INT, DEC),
    agg( 93, ADI_COUNT_OP, fixed(4), INT, INT),
    agg( 94, ADI_COUNT_OP, fixed(4), INT, MNY),
    agg( 95, ADI_COUNT_OP, fixed(4), INT, TXT),
    agg(261, ADI_COUNT_OP, fixed(4), INT, VCH),
    agg(480, ADI_COUNT_OP, fixed(4), INT, OKY),
    agg(499, ADI_COUNT_OP, fixed(4), INT, TKY),
    agg(583, ADI_COUNT_OP, fixed(4), INT, SEC),
    agg(921, ADI_COUNT_OP, fixed(4), INT, SID),
    // "count(*)"
    count_star(396),
    // "max"
    agg( 96, ADI_MAX_OP, rule(1), C, C, 4098),
    agg(262, ADI_MAX_OP, rule(1), CHA, CHA, 4098),
    agg( 97, ADI_MAX_OP, rule(1), DTE, DTE, 12),
    agg( 98, ADI_MAX_OP, rule(1), FLT, FLT),
    agg(535, ADI_MAX_OP, rule(1), DEC, DEC, 16),
    agg( 99, ADI_MAX_OP, rule(1), INT, INT),
    agg(100, ADI_MAX_OP, rule(1), MNY, MNY),
    agg(101, ADI_MAX_OP, rule(1), TXT, TXT, 4098),
    agg(263, ADI_MAX_OP, rule(1), VCH, VCH, 4098),
    agg(481, ADI_MAX_OP, rule(1), OKY, OKY, 16),
    agg(500, ADI_MAX_OP, rule(1), TKY, TKY, 16),
    agg(584, ADI_MAX_OP, rule(1), SEC, SEC, 24),
    agg(968, ADI_MAX_OP, rule(1), SID, SID, 24),
    // "min"
    agg(102, ADI_MIN_OP, rule(1), C, C, 4098),
    agg(264, ADI_MIN_OP, rule(1), CHA, CHA, 4098),
    agg(103, ADI_MIN_OP, rule(1), DTE, DTE, 12),
    agg(104, ADI_MIN_OP, rule(1), FLT, FLT),
    agg(536, ADI_MIN_OP, rule(1), DEC, DEC, 16),
    agg(105, ADI_MIN_OP, rule(1), INT, INT),
    agg(106, ADI_MIN_OP, rule(1), MNY, MNY),
    agg(107, ADI_MIN_OP, rule(1), TXT, TXT, 4098),
    agg(482, ADI_MIN_OP, rule(1), OKY, OKY, 16),
    agg(501, ADI_MIN_OP, rule(1), TKY, TKY, 16),
    agg(585, ADI_MIN_OP, rule(1), SEC, SEC, 24),
    agg(265, ADI_MIN_OP, rule(1), VCH, VCH, 4098),
    // "sum", "sumu"
    agg(108, ADI_SUM_OP, rule(1), FLT, FLT),
    agg(537, ADI_SUM_OP, rule(34), DEC, DEC, 16),
    agg(109, ADI_SUM_OP, fixed(4), INT, INT),
    agg(110, ADI_SUM_OP, fixed(8), MNY, MNY),
    agg(465, ADI_SUM_OP, fixed(12), DTE, DTE),

    // ==== Normal functions, from position 301; null handling SET_SKIP, fn_bare IGNORE.
    // "_bintim"
    fn_bare(194, ADI_BINTIM_OP, fixed(4), INT),
    fn(442, ADI_BINTIM_OP, fixed(4), INT, INT),
    // "_bio_cnt"
    fn_bare(200, ADI_BIO_CNT_OP, fixed(4), INT),
    // "_cache_read"
    fn_bare(205, ADI_CACHE_READ_OP, fixed(4), INT),
    // "_cache_req"
    fn_bare(204, ADI_CACHE_REQ_OP, fixed(4), INT),
    // "_cache_rread"
    fn_bare(207, ADI_CACHE_RREAD_OP, fixed(4), INT),
    // "_cache_size"
    fn_bare(208, ADI_CACHE_SIZE_OP, fixed(4), INT),
    // "_cache_used"
    fn_bare(209, ADI_CACHE_USED_OP, fixed(4), INT),
    // "_cache_write"
    fn_bare(206, ADI_CACHE_WRITE_OP, fixed(4), INT),
    // "_cpu_ms"
    fn_bare(197, ADI_CPU_MS_OP, fixed(4), INT),
    // "_date"
    fn(114, ADI_BINDATE_OP, fixed(9), C, INT),
    // "_dio_cnt"
    fn_bare(199, ADI_DIO_CNT_OP, fixed(4), INT),
    // "_et_sec"
    fn_bare(198, ADI_ET_SEC_OP, fixed(4), INT),
    // "_pfault_cnt"
    fn_bare(201, ADI_PFAULT_CNT_OP, fixed(4), INT),
    // "_phys_page"
    fn_bare(203, ADI_PHYS_PAGE_OP, fixed(4), INT),
    // "_time"
    fn(115, ADI_BINTIME_OP, fixed(5), C, INT),
    // "_version"
    fn_bare(210, ADI_VERSION_OP, fixed(32), C),
    // "_ws_page"
    fn_bare(202, ADI_WS_PAGE_OP, fixed(4), INT),
    // "abs"
    fn(111, ADI_ABS_OP, rule(1), FLT, FLT),
    fn(538, ADI_ABS_OP, rule(1), DEC, DEC),
    fn(112, ADI_ABS_OP, rule(1), INT, INT),
    fn(113, ADI_ABS_OP, rule(1), MNY, MNY),
    // "atan"
    fn(120, ADI_ATAN_OP, rule(1), FLT, FLT),
    // "bit"
    fn(116, ADI_BIT_OP, rule(39), BIT, VCH),
    fn(117, ADI_BIT_OP, rule(39), BIT, CHA),
    fn(121, ADI_BIT_OP, rule(1), BIT, BIT),
    fn(122, ADI_BIT_OP, rule(1), BIT, VBT),
    // "c", "ascii"
    fn(123, ADI_ASCII_OP, by_op(123), C, ANY),
    fn(160, ADI_ASCII_OP, rule(10), C, LTX),
    fn(161, ADI_ASCII_OP, rule(1), C, C),
    fn(162, ADI_ASCII_OP, rule(1), C, CHA),
    fn(118, ADI_ASCII_OP, fixed(25), C, DTE),
    fn(163, ADI_ASCII_OP, rule(8), C, FLT),
    fn(164, ADI_ASCII_OP, rule(8), C, INT),
    fn(119, ADI_ASCII_OP, fixed(20), C, MNY),
    fn(165, ADI_ASCII_OP, rule(10), C, TXT),
    fn(167, ADI_ASCII_OP, rule(10), C, VCH),
    fn(483, ADI_ASCII_OP, fixed(16), C, OKY),
    fn(502, ADI_ASCII_OP, fixed(8), C, TKY),
    fn(168, ADI_ASCII_OP, by_op(168), C, ANY, INT),
    // "char"
    fn(175, ADI_CHAR_OP, by_op(175), CHA, ANY),
    fn(176, ADI_CHAR_OP, rule(10), CHA, LTX),
    fn(177, ADI_CHAR_OP, rule(1), CHA, C),
    fn(178, ADI_CHAR_OP, rule(1), CHA, CHA),
    fn(270, ADI_CHAR_OP, fixed(25), CHA, DTE),
    fn(180, ADI_CHAR_OP, rule(8), CHA, FLT),
    fn(181, ADI_CHAR_OP, rule(8), CHA, INT),
    fn(273, ADI_CHAR_OP, fixed(20), CHA, MNY),
    fn(184, ADI_CHAR_OP, rule(10), CHA, TXT),
    fn(185, ADI_CHAR_OP, rule(10), CHA, VCH),
    fn(473, ADI_CHAR_OP, fixed(16), CHA, OKY),
    fn(492, ADI_CHAR_OP, fixed(8), CHA, TKY),
    fn(186, ADI_CHAR_OP, by_op(186), CHA, ANY, INT),
    // "charextract"
    fn(187, ADI_CHAREXTRACT_OP, fixed(1), CHA, C, INT),
    fn(192, ADI_CHAREXTRACT_OP, fixed(1), CHA, TXT, INT),
    fn(193, ADI_CHAREXTRACT_OP, fixed(1), CHA, CHA, INT),
    fn(195, ADI_CHAREXTRACT_OP, fixed(1), CHA, VCH, INT),
    // "concat"
    fn(196, ADI_CONCAT_OP, rule(6), C, C, C),
    fn(226, ADI_CONCAT_OP, rule(23), C, TXT, C),
    fn(227, ADI_CONCAT_OP, rule(12), TXT, TXT, TXT),
    fn(228, ADI_CONCAT_OP, rule(24), TXT, TXT, CHA),
    fn(229, ADI_CONCAT_OP, rule(12), TXT, TXT, VCH),
    fn(266, ADI_CONCAT_OP, rule(6), CHA, CHA, CHA),
    fn(267, ADI_CONCAT_OP, rule(23), CHA, CHA, VCH),
    fn(268, ADI_CONCAT_OP, rule(23), C, VCH, C),
    fn(269, ADI_CONCAT_OP, rule(12), TXT, VCH, TXT),
    fn(271, ADI_CONCAT_OP, rule(23), CHA, VCH, CHA),
    fn(272, ADI_CONCAT_OP, rule(12), VCH, VCH, VCH),
    fn(274, ADI_CONCAT_OP, rule(6), BIT, BIT, BIT),
    fn(275, ADI_CONCAT_OP, rule(6), VBT, VBT, VBT),
    fn_work(276, ADI_CONCAT_OP, fixed(32), 4016, LVC, LVC, LVC),
    fn(277, ADI_CONCAT_OP, rule(6), BYT, BYT, BYT),
    fn(278, ADI_CONCAT_OP, rule(12), VBY, VBY, VBY),
    fn_work(279, ADI_CONCAT_OP, fixed(32), 4016, LBY, LBY, LBY),
    fn(298, ADI_CONCAT_OP, rule(23), BYT, BYT, VBY),
    fn(299, ADI_CONCAT_OP, rule(23), BYT, VBY, BYT),
    // "cos"
    fn(124, ADI_COS_OP, rule(1), FLT, FLT),
    // "date"
    fn(125, ADI_DATE_OP, fixed(12), DTE, C),
    fn(280, ADI_DATE_OP, fixed(12), DTE, CHA),
    fn(126, ADI_DATE_OP, fixed(12), DTE, TXT),
    fn(281, ADI_DATE_OP, fixed(12), DTE, VCH),
    fn(441, ADI_DATE_OP, fixed(12), DTE, DTE),
    // "date_gmt"
    fn(401, ADI_DATE_GMT_OP, fixed(25), CHA, DTE),
    // "date_part"
    fn(128, ADI_DATE_PART_OP, fixed(2), INT, C, DTE),
    fn(282, ADI_DATE_PART_OP, fixed(2), INT, CHA, DTE),
    fn(129, ADI_DATE_PART_OP, fixed(2), INT, TXT, DTE),
    fn(283, ADI_DATE_PART_OP, fixed(2), INT, VCH, DTE),
    // "date_trunc"
    fn(132, ADI_DATE_TRUNC_OP, fixed(12), DTE, C, DTE),
    fn(286, ADI_DATE_TRUNC_OP, fixed(12), DTE, CHA, DTE),
    fn(133, ADI_DATE_TRUNC_OP, fixed(12), DTE, TXT, DTE),
    fn(287, ADI_DATE_TRUNC_OP, fixed(12), DTE, VCH, DTE),
    // "dba", "_dba"
    fn_bare(211, ADI_DBA_OP, fixed(32), C),
    // "dbmsinfo"
    fn(397, ADI_DBMSINFO_OP, fixed(34), VCH, VCH),
    // "decimal", "dec", "numeric"
    fn(541, ADI_DECIMAL_OP, rule(36), DEC, C, INT),
    fn(542, ADI_DECIMAL_OP, rule(36), DEC, CHA, INT),
    fn(543, ADI_DECIMAL_OP, rule(36), DEC, DEC, INT),
    fn(544, ADI_DECIMAL_OP, rule(36), DEC, FLT, INT),
    fn(545, ADI_DECIMAL_OP, rule(36), DEC, INT, INT),
    fn(546, ADI_DECIMAL_OP, rule(36), DEC, MNY, INT),
    fn(547, ADI_DECIMAL_OP, rule(36), DEC, TXT, INT),
    fn(548, ADI_DECIMAL_OP, rule(36), DEC, VCH, INT),
    // "dow"
    fn(127, ADI_DOW_OP, fixed(3), C, DTE),
    // "exp"
    fn(134, ADI_EXP_OP, rule(1), FLT, FLT),
    // "float4"
    fn(135, ADI_FLOAT4_OP, fixed(4), FLT, C),
    fn(288, ADI_FLOAT4_OP, fixed(4), FLT, CHA),
    fn(136, ADI_FLOAT4_OP, fixed(4), FLT, FLT),
    fn(549, ADI_FLOAT4_OP, fixed(4), FLT, DEC),
    fn(137, ADI_FLOAT4_OP, fixed(4), FLT, INT),
    fn(139, ADI_FLOAT4_OP, fixed(4), FLT, MNY),
    fn(138, ADI_FLOAT4_OP, fixed(4), FLT, TXT),
    fn(289, ADI_FLOAT4_OP, fixed(4), FLT, VCH),
    // "float8"
    fn(140, ADI_FLOAT8_OP, fixed(8), FLT, C),
    fn(290, ADI_FLOAT8_OP, fixed(8), FLT, CHA),
    fn(141, ADI_FLOAT8_OP, fixed(8), FLT, FLT),
    fn(550, ADI_FLOAT8_OP, fixed(8), FLT, DEC),
    fn(142, ADI_FLOAT8_OP, fixed(8), FLT, INT),
    fn(144, ADI_FLOAT8_OP, fixed(8), FLT, MNY),
    fn(143, ADI_FLOAT8_OP, fixed(8), FLT, TXT),
    fn(291, ADI_FLOAT8_OP, fixed(8), FLT, VCH),
    // "hex"
    fn(900, ADI_HEX_OP, rule(21), VCH, SEC),
    fn(901, ADI_HEX_OP, fixed(50), VCH, SID),
    fn(368, ADI_HEX_OP, rule(21), VCH, ANY),
    fn(369, ADI_HEX_OP, rule(21), VCH, CHA),
    fn(370, ADI_HEX_OP, rule(22), VCH, TXT),
    fn(371, ADI_HEX_OP, rule(22), VCH, VCH),
    // "ifnull"
    fn_bare(372, ADI_IFNULL_OP, rule(3), C, C, C),
    fn_bare(373, ADI_IFNULL_OP, rule(3), CHA, CHA, CHA),
    fn_bare(374, ADI_IFNULL_OP, fixed(12), DTE, DTE, DTE),
    fn_bare(375, ADI_IFNULL_OP, rule(3), FLT, FLT, FLT),
    fn_bare(551, ADI_IFNULL_OP, rule(37), DEC, DEC, DEC),
    fn_bare(376, ADI_IFNULL_OP, rule(3), INT, INT, INT),
    fn_bare(377, ADI_IFNULL_OP, fixed(8), MNY, MNY, MNY),
    fn_bare(378, ADI_IFNULL_OP, rule(3), TXT, TXT, TXT),
    fn_bare(379, ADI_IFNULL_OP, rule(3), VCH, VCH, VCH),
    fn_bare(913, ADI_IFNULL_OP, fixed(8), SID, SID, SID),
    fn_bare(950, ADI_IFNULL_OP, fixed(24), SEC, SEC, SEC),
    // "zr_cpn_dump"
    fn(300, ADI_ZR_CPN_DUMP_OP, fixed(100), VCH, LVC),
    // "zr_di_tabid"
    fn(444, ADI_ZR_DI_TABID_OP, fixed(4), INT, CHA),
    // "zr_dv_desc"
    fn_bare(654, ADI_ZR_DV_DESC_OP, fixed(32), VCH, ANY),
    fn_bare(456, ADI_ZR_DV_DESC_OP, fixed(32), VCH, DTE),
    fn_bare(457, ADI_ZR_DV_DESC_OP, fixed(32), VCH, MNY),
    fn_bare(458, ADI_ZR_DV_DESC_OP, fixed(32), VCH, FLT),
    fn_bare(552, ADI_ZR_DV_DESC_OP, fixed(32), VCH, DEC),
    fn_bare(459, ADI_ZR_DV_DESC_OP, fixed(32), VCH, INT),
    fn_bare(460, ADI_ZR_DV_DESC_OP, fixed(32), VCH, C),
    fn_bare(461, ADI_ZR_DV_DESC_OP, fixed(32), VCH, TXT),
    fn_bare(462, ADI_ZR_DV_DESC_OP, fixed(32), VCH, CHA),
    fn_bare(463, ADI_ZR_DV_DESC_OP, fixed(32), VCH, VCH),
    // "zr_iftrue"
    fn_bare(604, ADI_ZR_IFTRUE_OP, rule(2), ANY, INT, ANY),
    // "zr_notrm_txt"
    fn(301, ADI_ZR_NOTRM_TXT_OP, rule(25), TXT, CHA),
    // "zr_notrm_vch"
    fn(302, ADI_ZR_NOTRM_VCH_OP, rule(25), VCH, CHA),
    // "zr_tabid_di"
    fn(443, ADI_ZR_TABID_DI_OP, fixed(8), CHA, INT, INT),
    // "zrchar12"
    fn(303, ADI_ZRCHAR12_OP, fixed(12), CHA, C),
    fn(304, ADI_ZRCHAR12_OP, fixed(12), CHA, TXT),
    fn(305, ADI_ZRCHAR12_OP, fixed(12), CHA, CHA),
    fn(309, ADI_ZRCHAR12_OP, fixed(12), CHA, VCH),
    // "zrhexint"
    fn(438, ADI_ZRHEXINT_OP, fixed(4), INT, TXT),
    fn(439, ADI_ZRHEXINT_OP, fixed(4), INT, VCH),
    // "zrstructure"
    fn(310, ADI_ZRSTRUCTURE_OP, fixed(16), CHA, INT),
    // "zrtotal_allocated_pages"
    fn(652, ADI_ZRTOTAL_ALLOCATED_PAGES_OP, fixed(4), INT, INT, INT),
    // "zrtotal_overflow_pages"
    fn(653, ADI_ZRTOTAL_OVERFLOW_PAGES_OP, fixed(4), INT, INT, INT),
    // "zrtypename"
    fn(398, ADI_ZRTYPENAME_OP, fixed(32), CHA, INT),
    // "zruserlen"
    fn(400, ADI_ZRUSERLEN_OP, fixed(4), INT, INT, INT),
    // "int1"
    fn(145, ADI_INT1_OP, fixed(1), INT, C),
    fn(292, ADI_INT1_OP, fixed(1), INT, CHA),
    fn(146, ADI_INT1_OP, fixed(1), INT, FLT),
    fn(553, ADI_INT1_OP, fixed(1), INT, DEC),
    fn(147, ADI_INT1_OP, fixed(1), INT, INT),
    fn(148, ADI_INT1_OP, fixed(1), INT, MNY),
    fn(149, ADI_INT1_OP, fixed(1), INT, TXT),
    fn(293, ADI_INT1_OP, fixed(1), INT, VCH),
    // "int2"
    fn(150, ADI_INT2_OP, fixed(2), INT, C),
    fn(294, ADI_INT2_OP, fixed(2), INT, CHA),
    fn(151, ADI_INT2_OP, fixed(2), INT, FLT),
    fn(554, ADI_INT2_OP, fixed(2), INT, DEC),
    fn(152, ADI_INT2_OP, fixed(2), INT, INT),
    fn(153, ADI_INT2_OP, fixed(2), INT, MNY),
    fn(154, ADI_INT2_OP, fixed(2), INT, TXT),
    fn(295, ADI_INT2_OP, fixed(2), INT, VCH),
    // "int4"
    fn(155, ADI_INT4_OP, fixed(4), INT, C),
    fn(296, ADI_INT4_OP, fixed(4), INT, CHA),
    fn(156, ADI_INT4_OP, fixed(4), INT, FLT),
    fn(555, ADI_INT4_OP, fixed(4), INT, DEC),
    fn(157, ADI_INT4_OP, fixed(4), INT, INT),
    fn(158, ADI_INT4_OP, fixed(4), INT, MNY),
    fn(159, ADI_INT4_OP, fixed(4), INT, TXT),
    fn(297, ADI_INT4_OP, fixed(4), INT, VCH),
    // "interval"
    fn(130, ADI_INTERVAL_OP, fixed(8), FLT, C, DTE),
    fn(284, ADI_INTERVAL_OP, fixed(8), FLT, CHA, DTE),
    fn(131, ADI_INTERVAL_OP, fixed(8), FLT, TXT, DTE),
    fn(285, ADI_INTERVAL_OP, fixed(8), FLT, VCH, DTE),
    // "left"
    fn(311, ADI_LEFT_OP, rule(1), C, C, INT),
    fn(312, ADI_LEFT_OP, rule(1), CHA, CHA, INT),
    fn(313, ADI_LEFT_OP, rule(1), TXT, TXT, INT),
    fn(314, ADI_LEFT_OP, rule(1), VCH, VCH, INT),
    fn(317, ADI_LEFT_OP, rule(1), BIT, BIT, INT),
    fn(318, ADI_LEFT_OP, rule(1), VBT, VBT, INT),
    fn_work(321, ADI_LEFT_OP, fixed(32), 4016, LVC, LVC, INT),
    fn(322, ADI_LEFT_OP, rule(1), BYT, BYT, INT),
    fn(323, ADI_LEFT_OP, rule(1), VBY, VBY, INT),
    fn_work(324, ADI_LEFT_OP, fixed(32), 4016, LBY, LBY, INT),
    // "length"
    fn(326, ADI_LENGTH_OP, fixed(2), INT, C),
    fn(327, ADI_LENGTH_OP, fixed(2), INT, CHA),
    fn(329, ADI_LENGTH_OP, fixed(2), INT, TXT),
    fn(330, ADI_LENGTH_OP, fixed(2), INT, VCH),
    fn(331, ADI_LENGTH_OP, fixed(2), INT, BIT),
    fn(332, ADI_LENGTH_OP, fixed(2), INT, VBT),
    fn(333, ADI_LENGTH_OP, fixed(4), INT, LVC),
    fn(334, ADI_LENGTH_OP, fixed(2), INT, BYT),
    fn(335, ADI_LENGTH_OP, fixed(2), INT, VBY),
    fn(337, ADI_LENGTH_OP, fixed(4), INT, LBY),
    fn(902, ADI_LENGTH_OP, fixed(4), INT, SEC),
    fn(903, ADI_LENGTH_OP, fixed(4), INT, SID),
    // "locate"
    fn(339, ADI_LOCATE_OP, fixed(2), INT, ANY, ANY),
    fn(340, ADI_LOCATE_OP, fixed(2), INT, C, C),
    fn(344, ADI_LOCATE_OP, fixed(2), INT, TXT, TXT),
    fn(345, ADI_LOCATE_OP, fixed(2), INT, CHA, CHA),
    fn(346, ADI_LOCATE_OP, fixed(2), INT, VCH, VCH),
    // "log"
    fn(166, ADI_LOG_OP, rule(1), FLT, FLT),
    // "lowercase"
    fn(347, ADI_LOWERCASE_OP, rule(1), C, C),
    fn(351, ADI_LOWERCASE_OP, rule(1), CHA, CHA),
    fn(353, ADI_LOWERCASE_OP, rule(1), TXT, TXT),
    fn(354, ADI_LOWERCASE_OP, rule(1), VCH, VCH),
    fn_work(358, ADI_LOWERCASE_OP, fixed(32), 4016, LVC, LVC),
    // "mod"
    fn(169, ADI_MOD_OP, rule(2), INT, INT, INT),
    // "money"
    fn(170, ADI_MONEY_OP, fixed(8), MNY, FLT),
    fn(556, ADI_MONEY_OP, fixed(8), MNY, DEC),
    fn(171, ADI_MONEY_OP, fixed(8), MNY, INT),
    fn(172, ADI_MONEY_OP, fixed(8), MNY, C),
    fn(173, ADI_MONEY_OP, fixed(8), MNY, TXT),
    fn(306, ADI_MONEY_OP, fixed(8), MNY, CHA),
    fn(307, ADI_MONEY_OP, fixed(8), MNY, VCH),
    fn(440, ADI_MONEY_OP, fixed(8), MNY, MNY),
    // "pad"
    fn(446, ADI_PAD_OP, rule(9), TXT, C),
    fn(447, ADI_PAD_OP, rule(9), VCH, CHA),
    fn(174, ADI_PAD_OP, rule(1), TXT, TXT),
    fn(308, ADI_PAD_OP, rule(1), VCH, VCH),
    // "resolve_table"
    fn(605, ADI_RESOLVE_TABLE_OP, fixed(66), VCH, TXT, TXT),
    fn(606, ADI_RESOLVE_TABLE_OP, fixed(66), VCH, VCH, VCH),
    // "right"
    fn(359, ADI_RIGHT_OP, rule(1), C, C, INT),
    fn(360, ADI_RIGHT_OP, rule(1), CHA, CHA, INT),
    fn(361, ADI_RIGHT_OP, rule(1), TXT, TXT, INT),
    fn(362, ADI_RIGHT_OP, rule(1), VCH, VCH, INT),
    fn_work(364, ADI_RIGHT_OP, fixed(32), 4016, LVC, LVC, INT),
    fn(366, ADI_RIGHT_OP, rule(1), BYT, BYT, INT),
    fn(367, ADI_RIGHT_OP, rule(1), VBY, VBY, INT),
    fn_work(399, ADI_RIGHT_OP, fixed(32), 4016, LBY, LBY, INT),
    // "shift"
    fn(402, ADI_SHIFT_OP, rule(1), C, C, INT),
    fn(403, ADI_SHIFT_OP, rule(1), CHA, CHA, INT),
    fn(404, ADI_SHIFT_OP, rule(1), TXT, TXT, INT),
    fn(405, ADI_SHIFT_OP, rule(1), VCH, VCH, INT),
    fn(406, ADI_SHIFT_OP, rule(1), BYT, BYT, INT),
    fn(407, ADI_SHIFT_OP, rule(1), VBY, VBY, INT),
    fn(408, ADI_SHIFT_OP, rule(1), LBY, LBY, INT),
    // "sin"
    fn(179, ADI_SIN_OP, rule(1), FLT, FLT),
    // "size"
    fn(409, ADI_SIZE_OP, fixed(2), INT, C),
    fn(414, ADI_SIZE_OP, fixed(2), INT, CHA),
    fn(415, ADI_SIZE_OP, fixed(2), INT, TXT),
    fn(416, ADI_SIZE_OP, fixed(2), INT, VCH),
    fn(417, ADI_SIZE_OP, fixed(2), INT, BIT),
    fn(418, ADI_SIZE_OP, fixed(2), INT, VBT),
    fn(419, ADI_SIZE_OP, fixed(4), INT, LVC),
    fn(420, ADI_SIZE_OP, fixed(2), INT, BYT),
    fn(421, ADI_SIZE_OP, fixed(2), INT, VBY),
    fn(422, ADI_SIZE_OP, fixed(4), INT, LBY),
    // "soundex"
    fn(423, ADI_SOUNDEX_OP, fixed(4), CHA, C),
    fn(450, ADI_SOUNDEX_OP, fixed(4), CHA, CHA),
    fn(451, ADI_SOUNDEX_OP, fixed(4), CHA, TXT),
    fn(454, ADI_SOUNDEX_OP, fixed(4), CHA, VCH),
    fn(455, ADI_SOUNDEX_OP, fixed(4), CHA, BYT),
    fn(539, ADI_SOUNDEX_OP, fixed(4), CHA, VBY),
    // "sqrt"
    fn(182, ADI_SQRT_OP, rule(1), FLT, FLT),
    // "squeeze"
    fn(445, ADI_SQUEEZE_OP, rule(9), TXT, C),
    fn(315, ADI_SQUEEZE_OP, rule(9), VCH, CHA),
    fn(183, ADI_SQUEEZE_OP, rule(1), TXT, TXT),
    fn(316, ADI_SQUEEZE_OP, rule(1), VCH, VCH),
    // "text", "vchar"
    fn(540, ADI_TEXT_OP, by_op(540), TXT, ANY),
    fn(557, ADI_TEXT_OP, rule(1), TXT, LTX),
    fn(558, ADI_TEXT_OP, rule(9), TXT, C),
    fn(559, ADI_TEXT_OP, rule(9), TXT, CHA),
    fn(188, ADI_TEXT_OP, fixed(27), TXT, DTE),
    fn(560, ADI_TEXT_OP, rule(15), TXT, FLT),
    fn(561, ADI_TEXT_OP, rule(15), TXT, INT),
    fn(189, ADI_TEXT_OP, fixed(22), TXT, MNY),
    fn(562, ADI_TEXT_OP, rule(1), TXT, TXT),
    fn(571, ADI_TEXT_OP, rule(1), TXT, VCH),
    fn(586, ADI_TEXT_OP, by_op(586), TXT, ANY, INT),
    // "trim"
    fn(190, ADI_TRIM_OP, rule(9), TXT, C),
    fn(319, ADI_TRIM_OP, rule(9), VCH, CHA),
    fn(191, ADI_TRIM_OP, rule(1), TXT, TXT),
    fn(320, ADI_TRIM_OP, rule(1), VCH, VCH),
    // "uppercase"
    fn(587, ADI_UPPERCASE_OP, rule(1), C, C),
    fn(588, ADI_UPPERCASE_OP, rule(1), CHA, CHA),
    fn(589, ADI_UPPERCASE_OP, rule(1), TXT, TXT),
    fn(590, ADI_UPPERCASE_OP, rule(1), VCH, VCH),
    fn_work(591, ADI_UPPERCASE_OP, fixed(32), 4016, LVC, LVC),
    // "user", "current_user", "username", "usercode", "_username", "_usercode"
    fn_bare(212, ADI_USER_OP, fixed(32), C),
    // "session_user"
    fn_bare(618, ADI_SESSION_USER_OP, fixed(32), CHA),
    // "system_user"
    fn_bare(596, ADI_SYSTEM_USER_OP, fixed(32), CHA),
    // "initial_user"
    fn_bare(651, ADI_INITIAL_USER_OP, fixed(32), CHA),
    // "varbit"
    fn(592, ADI_VARBIT_OP, rule(39), VBT, VCH),
    fn(593, ADI_VARBIT_OP, rule(39), VBT, CHA),
    fn(594, ADI_VARBIT_OP, fixed(2008, 0x0008), VBT, BIT),
    fn(597, ADI_VARBIT_OP, rule(1), VBT, VBT),
    // "varchar"
    fn(598, ADI_VARCHAR_OP, by_op(598), VCH, ANY),
    fn(599, ADI_VARCHAR_OP, rule(1), VCH, LTX),
    fn(600, ADI_VARCHAR_OP, rule(9), VCH, C),
    fn(601, ADI_VARCHAR_OP, rule(9), VCH, CHA),
    fn(325, ADI_VARCHAR_OP, fixed(27), VCH, DTE),
    fn(602, ADI_VARCHAR_OP, rule(15), VCH, FLT),
    fn(603, ADI_VARCHAR_OP, rule(15), VCH, INT),
    fn(328, ADI_VARCHAR_OP, fixed(22), VCH, MNY),
    fn(615, ADI_VARCHAR_OP, rule(1), VCH, TXT),
    fn(616, ADI_VARCHAR_OP, rule(1), VCH, VCH),
    fn(617, ADI_VARCHAR_OP, by_op(617), VCH, ANY, INT),
    // "zrxyzzy"
    fn_bare(433, ADI_ZRXYZZY_OP, fixed(18), VCH, VCH),
    // "zr_ext_type"
    fn(504, ADI_ZR_EXT_TYPE_OP, fixed(4), INT, INT, INT),
    // "zr_ext_length"
    fn(505, ADI_ZR_EXT_LENGTH_OP, fixed(4), INT, INT, INT),
    // "table_key"
    fn(493, ADI_TABLE_KEY_OP, fixed(8), TKY, CHA),
    fn(494, ADI_TABLE_KEY_OP, fixed(8), TKY, TKY),
    // "object_key"
    fn(474, ADI_OBJECT_KEY_OP, fixed(16), OKY, CHA),
    fn(475, ADI_OBJECT_KEY_OP, fixed(16), OKY, OKY),
    // "security_label"
    fn(619, ADI_SECURITY_LABEL_OP, fixed(24), SEC, SEC),
    fn(620, ADI_SECURITY_LABEL_OP, fixed(24), SEC, CHA),
    fn(621, ADI_SECURITY_LABEL_OP, fixed(24), SEC, VCH),
    fn(622, ADI_SECURITY_LABEL_OP, fixed(24), SEC, SID),
    fn(623, ADI_SECURITY_LABEL_OP, fixed(24), SEC, BYT),
    // "gmt_timestamp"
    fn(624, ADI_GMT_TIMESTAMP_OP, fixed(25), CHA, INT),
    // "zr_row_count"
    fn(595, ADI_ZR_ROW_COUNT_OP, rule(1), INT, INT, INT),
    // "byte"
    fn(625, ADI_BYTE_OP, rule(1), BYT, CHA),
    fn(626, ADI_BYTE_OP, rule(10), BYT, VCH),
    fn(656, ADI_BYTE_OP, rule(1), BYT, BYT),
    fn(657, ADI_BYTE_OP, rule(10), BYT, VBY),
    fn(659, ADI_BYTE_OP, by_op(659), BYT, CHA, INT),
    fn(660, ADI_BYTE_OP, by_op(660), BYT, VCH, INT),
    fn(661, ADI_BYTE_OP, by_op(661), BYT, BYT, INT),
    fn(662, ADI_BYTE_OP, by_op(662), BYT, VBY, INT),
    fn(663, ADI_BYTE_OP, fixed(24), BYT, SEC),
    fn(664, ADI_BYTE_OP, fixed(24), BYT, SID),
    // "varbyte"
    fn(665, ADI_VARBYTE_OP, rule(1), VBY, VCH),
    fn(666, ADI_VARBYTE_OP, rule(9), VBY, CHA),
    fn(667, ADI_VARBYTE_OP, rule(9), VBY, BYT),
    fn(668, ADI_VARBYTE_OP, rule(1), VBY, VBY),
    fn(669, ADI_VARBYTE_OP, by_op(669), VBY, CHA, INT),
    fn(670, ADI_VARBYTE_OP, by_op(670), VBY, VCH, INT),
    fn(671, ADI_VARBYTE_OP, by_op(671), VBY, BYT, INT),
    fn(672, ADI_VARBYTE_OP, by_op(672), VBY, VBY, INT),
    // "zr_lolk"
    fn(750, ADI_ZR_LOLK_OP, fixed(8), TKY, ANY),
    fn(751, ADI_ZR_LOLK_OP, fixed(8), TKY, LBY),
    // "seclabel_internal"
    fn(673, ADI_SECLABEL_INTERNAL_OP, fixed(24), CHA, SEC),
    fn(674, ADI_SECLABEL_INTERNAL_OP, fixed(24), CHA, SID),
    // "seclabel_external"
    fn(675, ADI_SECLABEL_EXTERNAL_OP, fixed(2002), VCH, SEC),
    fn(676, ADI_SECLABEL_EXTERNAL_OP, fixed(2002), VCH, SID),
    // "seclabel_lub"
    fn(908, ADI_SECLABEL_LUB_OP, fixed(24), SEC, ANY, ANY),
    // "session_seclabel"
    fn_bare(949, ADI_SESSION_SECLABEL_OP, fixed(24), SEC),
    // "short_seclabel", "seclabel_id"
    fn(677, ADI_SHORT_SECLABEL_OP, fixed(8), SID, BYT),
    fn(678, ADI_SHORT_SECLABEL_OP, fixed(8), SID, VCH),
    fn(679, ADI_SHORT_SECLABEL_OP, fixed(8), SID, SEC),
    fn(680, ADI_SHORT_SECLABEL_OP, fixed(8), SID, SID),
    // "zrmacaccess"
    fn(952, ADI_ZRMACACCESS_OP, fixed(4), INT, SEC, INT),
    fn(953, ADI_ZRMACACCESS_OP, fixed(4), INT, SID, INT),
    // "session_priv"
    fn(954, ADI_SESSION_PRIV_OP, fixed(32), CHA, ANY),
    // "zrtblstat"
    fn(955, ADI_ZRTBLSTAT_OP, fixed(4), INT, INT),
    // "seclabel_disjoint"
    fn(909, ADI_SECLABEL_DISJOINT_OP, fixed(4), INT, SEC, SEC),
    // "zrpermittype"
    fn(789, ADI_ZRPERMITTYPE_OP, fixed(64), CHA, INT, INT),

    // ==== Copy coercions, from position 666; null handling SET_SKIP.
    // from integer
    copy(681, INT, CHA),
    copy(682, INT, VCH),
    copy(683, INT, C),
    copy(684, INT, TXT),
    // from decimal
    copy(685, DEC, CHA),
    copy(686, DEC, VCH),
    copy(687, DEC, C),
    copy(688, DEC, TXT),
    // from float
    copy(689, FLT, CHA),
    copy(690, FLT, VCH),
    copy(691, FLT, C),
    copy(692, FLT, TXT),
    // from money
    copy(424, MNY, INT),
    copy(434, MNY, C),
    copy(435, MNY, CHA),
    copy(436, MNY, TXT),
    copy(437, MNY, VCH),
    // from char
    copy(425, CHA, INT),
    copy(563, CHA, DEC),
    copy(429, CHA, FLT),
    // from varchar
    copy(426, VCH, INT),
    copy(564, VCH, DEC),
    copy(430, VCH, FLT),
    // from c
    copy(427, C, INT),
    copy(565, C, DEC),
    copy(431, C, FLT),
    // from text
    copy(428, TXT, INT),
    copy(566, TXT, DEC),
    copy(432, TXT, FLT),
    // from security_label
    copy(693, SEC, VCH),
    copy(694, SEC, CHA),

    // ==== Coercions, from position 697; null handling SET_SKIP.
    // from integer
    coerce(213, INT, FLT, fixed(8)),
    coerce(570, INT, DEC, rule(35)),
    coerce(223, INT, MNY, fixed(8)),
    coerce(695, INT, LTX, rule(15)),
    coerce(231, INT, INT, fixed(4)),
    // from decimal
    coerce(568, DEC, FLT, fixed(8)),
    coerce(569, DEC, INT, fixed(4)),
    coerce(567, DEC, MNY, fixed(8)),
    coerce(696, DEC, LTX, rule(15)),
    coerce(575, DEC, DEC, rule(1)),
    // from float
    coerce(572, FLT, DEC, fixed(16, 0x1f0f)),
    coerce(214, FLT, INT, fixed(4)),
    coerce(224, FLT, MNY, fixed(8)),
    coerce(697, FLT, LTX, rule(15)),
    coerce(230, FLT, FLT, fixed(8)),
    // from c
    coerce(215, C, DTE, fixed(12)),
    coerce(221, C, MNY, fixed(8)),
    coerce(698, C, TXT, rule(9)),
    coerce(699, C, CHA, rule(1)),
    coerce(700, C, LTX, rule(9)),
    coerce(701, C, VCH, rule(9)),
    coerce(702, C, SEC, fixed(24)),
    coerce(703, C, C, rule(1)),
    coerce(704, C, LVC, fixed(32)),
    coerce(705, C, BYT, rule(1)),
    coerce(706, C, VBY, rule(9)),
    coerce(707, C, LBY, fixed(32)),
    // from text
    coerce(216, TXT, DTE, fixed(12)),
    coerce(222, TXT, MNY, fixed(8)),
    coerce(708, TXT, C, rule(10)),
    coerce(612, TXT, OKY, fixed(16)),
    coerce(709, TXT, SEC, fixed(24)),
    coerce(710, TXT, SID, fixed(8)),
    coerce(614, TXT, TKY, fixed(8)),
    coerce(711, TXT, CHA, rule(10)),
    coerce(712, TXT, LTX, rule(1)),
    coerce(713, TXT, VCH, rule(1)),
    coerce(730, TXT, TXT, rule(1)),
    coerce(731, TXT, LVC, fixed(32)),
    coerce(732, TXT, BYT, rule(10)),
    coerce(733, TXT, VBY, rule(1)),
    coerce(734, TXT, LBY, fixed(32)),
    // from date
    coerce(217, DTE, C, fixed(25)),
    coerce(218, DTE, TXT, fixed(27)),
    coerce(341, DTE, CHA, fixed(25)),
    coerce(342, DTE, LTX, fixed(27)),
    coerce(343, DTE, VCH, fixed(27)),
    coerce(233, DTE, DTE, fixed(12)),
    // from money
    coerce(219, MNY, C, fixed(20)),
    coerce(220, MNY, TXT, fixed(22)),
    coerce(225, MNY, FLT, fixed(8)),
    coerce(573, MNY, DEC, fixed(8, 0x0f02)),
    coerce(355, MNY, CHA, fixed(20)),
    coerce(356, MNY, LTX, fixed(22)),
    coerce(357, MNY, VCH, fixed(22)),
    coerce(232, MNY, MNY, fixed(8)),
    // from char
    coerce(735, CHA, C, rule(1)),
    coerce(736, CHA, CHA, rule(1)),
    coerce(336, CHA, DTE, fixed(12)),
    coerce(737, CHA, LTX, rule(9)),
    coerce(338, CHA, MNY, fixed(8)),
    coerce(738, CHA, TXT, rule(9)),
    coerce(739, CHA, VCH, rule(9)),
    coerce(476, CHA, OKY, fixed(16)),
    coerce(495, CHA, TKY, fixed(8)),
    coerce(740, CHA, SEC, fixed(24)),
    coerce(741, CHA, SID, fixed(8)),
    coerce(742, CHA, LVC, fixed(32)),
    coerce(743, CHA, BIT, rule(39)),
    coerce(744, CHA, VBT, rule(39)),
    coerce(745, CHA, BYT, rule(1)),
    coerce(746, CHA, VBY, rule(9)),
    coerce(747, CHA, LBY, fixed(32)),
    // from longtext
    coerce(748, LTX, C, rule(10)),
    coerce(749, LTX, CHA, rule(10)),
    coerce(348, LTX, DTE, fixed(12)),
    coerce(349, LTX, FLT, fixed(8)),
    coerce(574, LTX, DEC, fixed(16, 0x1f0f)),
    coerce(350, LTX, INT, fixed(4)),
    coerce(507, LTX, OKY, fixed(16)),
    coerce(752, LTX, SEC, fixed(24)),
    coerce(753, LTX, SID, fixed(8)),
    coerce(754, LTX, LTX, rule(1)),
    coerce(352, LTX, MNY, fixed(8)),
    coerce(509, LTX, TKY, fixed(8)),
    coerce(755, LTX, TXT, rule(1)),
    coerce(756, LTX, VCH, rule(1)),
    coerce(757, LTX, LVC, fixed(32)),
    coerce(758, LTX, VBT, rule(39)),
    coerce(759, LTX, BIT, rule(39)),
    coerce(760, LTX, BYT, rule(10)),
    coerce(761, LTX, VBY, rule(1)),
    coerce(762, LTX, LBY, fixed(32)),
    // from varchar
    coerce(608, VCH, OKY, fixed(16)),
    coerce(763, VCH, SID, fixed(8)),
    coerce(610, VCH, TKY, fixed(8)),
    coerce(766, VCH, C, rule(10)),
    coerce(767, VCH, CHA, rule(10)),
    coerce(363, VCH, DTE, fixed(12)),
    coerce(768, VCH, LTX, rule(1)),
    coerce(365, VCH, MNY, fixed(8)),
    coerce(769, VCH, TXT, rule(1)),
    coerce(770, VCH, SEC, fixed(24)),
    coerce(771, VCH, VCH, rule(1)),
    coerce(772, VCH, LVC, fixed(32)),
    coerce(773, VCH, BIT, rule(39)),
    coerce(774, VCH, VBT, rule(39)),
    coerce(775, VCH, BYT, rule(10)),
    coerce(776, VCH, VBY, rule(1)),
    coerce(777, VCH, LBY, fixed(32)),
    // from byte
    coerce(778, BYT, SEC, fixed(24)),
    coerce(779, BYT, SID, fixed(8)),
    coerce(780, BYT, BYT, rule(1)),
    coerce(781, BYT, VBY, rule(9)),
    coerce(782, BYT, LBY, fixed(32)),
    coerce(783, BYT, CHA, rule(1)),
    coerce(788, BYT, VCH, rule(9)),
    coerce(790, BYT, LTX, rule(9)),
    // from security_label
    coerce(791, SEC, BYT, fixed(24)),
    coerce(792, SEC, TXT, fixed(130)),
    coerce(793, SEC, SID, fixed(8)),
    coerce(794, SEC, C, fixed(128)),
    coerce(795, SEC, VCH, fixed(130)),
    coerce(796, SEC, CHA, fixed(128)),
    coerce(797, SEC, LTX, fixed(130)),
    coerce(798, SEC, SEC, fixed(24)),
    // from short security_label
    coerce(799, SID, BYT, fixed(24)),
    coerce(800, SID, TXT, fixed(130)),
    coerce(801, SID, CHA, fixed(128)),
    coerce(802, SID, SID, fixed(8)),
    coerce(803, SID, C, fixed(128)),
    coerce(804, SID, LTX, fixed(130)),
    coerce(805, SID, VCH, fixed(130)),
    coerce(806, SID, SEC, fixed(24)),
    // from object_key
    coerce(477, OKY, CHA, fixed(16)),
    coerce(607, OKY, VCH, fixed(18)),
    coerce(611, OKY, TXT, fixed(18)),
    coerce(506, OKY, LTX, fixed(18)),
    coerce(478, OKY, OKY, fixed(16)),
    // from table_key
    coerce(496, TKY, CHA, fixed(8)),
    coerce(609, TKY, VCH, fixed(10)),
    coerce(613, TKY, TXT, fixed(10)),
    coerce(508, TKY, LTX, fixed(10)),
    coerce(497, TKY, TKY, fixed(8)),
    // from long varchar
    coerce(807, LVC, LVC, fixed(32)),
    coerce(808, LVC, LTX, fixed(4098)),
    coerce(809, LVC, LBY, fixed(32)),
    // from bit
    coerce(810, BIT, BIT, rule(1)),
    coerce(811, BIT, VBT, fixed(2008, 0x0008)),
    coerce(812, BIT, VCH, rule(38)),
    coerce(813, BIT, CHA, rule(38)),
    coerce(814, BIT, LTX, rule(38)),
    // from bit varying
    coerce(815, VBT, VBT, rule(1)),
    coerce(816, VBT, VCH, rule(38)),
    coerce(817, VBT, CHA, rule(38)),
    coerce(818, VBT, LTX, rule(38)),
    coerce(819, VBT, VBT, rule(1)),
    // from byte varying
    coerce(820, VBY, BYT, rule(10)),
    coerce(821, VBY, VBY, rule(1)),
    coerce(822, VBY, LBY, fixed(32)),
    coerce(823, VBY, SEC, fixed(24)),
    coerce(824, VBY, SID, fixed(8)),
    coerce(825, VBY, CHA, rule(10)),
    coerce(826, VBY, VCH, rule(1)),
    coerce(827, VBY, LTX, rule(1)),
    // from long byte
    coerce(828, LBY, LBY, fixed(32)),
    coerce(829, LBY, LVC, fixed(32)),

    // ==== End of the table.
    end_of_instances(),
};
static_assert(sizeof Adi_fis / sizeof(ADI_FI_ENTRY) == 865);

const int32_t Adi_fis_size = sizeof Adi_fis;

namespace {

// The entry of an instance id; a missing id stops the compilation.
constexpr const ADI_FI_ENTRY *entry_of(int16_t id)
{
    for (const ADI_FI_ENTRY &entry : Adi_fis)
        if (entry.adi_finstid == id)
            return &entry;
    throw "no function instance has this id";
}

// Routine values, one per signature (see ADI_ROUTINE).
constexpr ADI_ROUTINE dv1(decltype(ADI_ROUTINE::dv1) f) { return {.dv1 = f}; }
constexpr ADI_ROUTINE dv2(decltype(ADI_ROUTINE::dv2) f) { return {.dv2 = f}; }
constexpr ADI_ROUTINE dv3(decltype(ADI_ROUTINE::dv3) f) { return {.dv3 = f}; }
constexpr ADI_ROUTINE dv4(decltype(ADI_ROUTINE::dv4) f) { return {.dv4 = f}; }
constexpr ADI_ROUTINE compare(decltype(ADI_ROUTINE::compare) f) { return {.compare = f}; }

constexpr ADI_FI_LKUP_ENTRY no_instance() { return {}; }
// The executor computes the instance itself: no routine.
constexpr ADI_FI_LKUP_ENTRY computed(int16_t id) { return {entry_of(id), {}, {}, {}}; }
constexpr ADI_FI_LKUP_ENTRY routine(int16_t id, ADI_ROUTINE routine)
{
    return {entry_of(id), routine, {}, {}};
}
constexpr ADI_FI_LKUP_ENTRY aggregate(int16_t id, decltype(ADI_ROUTINE::agbegin) begin,
                                      decltype(ADI_ROUTINE::agnext) next,
                                      decltype(ADI_ROUTINE::agend) end)
{
    return {entry_of(id), {.agnext = next}, {.agbegin = begin}, {.agend = end}};
}

}  // namespace

// Indexed by instance id, 0 to 971. Type names in the comments: c, char, text,
// vch (varchar), ltext (longtext), int, flt (float), dec (decimal), money, date,
// bool, okey (object_key), tkey (table_key), bit, vbit (bit varying), byte,
// vbyte (byte varying), lvch (long varchar), lbyte (long byte), sl
// (security_label), ssl (short security_label), any.
constexpr ADI_FI_LKUP_ENTRY Adi_fi_lkup[] = {
    computed(0),                                     // "=" (c, c) bool
    computed(1),                                     // "=" (text, text) bool
    routine(2, compare(adu_4date_cmp)),              // "=" (date, date) bool
    computed(3),                                     // "=" (flt, flt) bool
    computed(4),                                     // "=" (flt, int) bool
    computed(5),                                     // "=" (int, flt) bool
    computed(6),                                     // "=" (int, int) bool
    routine(7, compare(adu_6mny_cmp)),               // "=" (money, money) bool
    computed(8),                                     // "<>" (c, c) bool
    computed(9),                                     // "<>" (text, text) bool
    routine(10, compare(adu_4date_cmp)),             // "<>" (date, date) bool
    computed(11),                                    // "<>" (flt, flt) bool
    computed(12),                                    // "<>" (flt, int) bool
    computed(13),                                    // "<>" (int, flt) bool
    computed(14),                                    // "<>" (int, int) bool
    routine(15, compare(adu_6mny_cmp)),              // "<>" (money, money) bool
    computed(16),                                    // "<=" (c, c) bool
    computed(17),                                    // "<=" (text, text) bool
    routine(18, compare(adu_4date_cmp)),             // "<=" (date, date) bool
    computed(19),                                    // "<=" (flt, flt) bool
    computed(20),                                    // "<=" (flt, int) bool
    computed(21),                                    // "<=" (int, flt) bool
    computed(22),                                    // "<=" (int, int) bool
    routine(23, compare(adu_6mny_cmp)),              // "<=" (money, money) bool
    computed(24),                                    // ">" (c, c) bool
    computed(25),                                    // ">" (text, text) bool
    routine(26, compare(adu_4date_cmp)),             // ">" (date, date) bool
    computed(27),                                    // ">" (flt, flt) bool
    computed(28),                                    // ">" (flt, int) bool
    computed(29),                                    // ">" (int, flt) bool
    computed(30),                                    // ">" (int, int) bool
    routine(31, compare(adu_6mny_cmp)),              // ">" (money, money) bool
    computed(32),                                    // ">=" (c, c) bool
    computed(33),                                    // ">=" (text, text) bool
    routine(34, compare(adu_4date_cmp)),             // ">=" (date, date) bool
    computed(35),                                    // ">=" (flt, flt) bool
    computed(36),                                    // ">=" (flt, int) bool
    computed(37),                                    // ">=" (int, flt) bool
    computed(38),                                    // ">=" (int, int) bool
    routine(39, compare(adu_6mny_cmp)),              // ">=" (money, money) bool
    computed(40),                                    // "<" (c, c) bool
    computed(41),                                    // "<" (text, text) bool
    routine(42, compare(adu_4date_cmp)),             // "<" (date, date) bool
    computed(43),                                    // "<" (flt, flt) bool
    computed(44),                                    // "<" (flt, int) bool
    computed(45),                                    // "<" (int, flt) bool
    computed(46),                                    // "<" (int, int) bool
    routine(47, compare(adu_6mny_cmp)),              // "<" (money, money) bool
    routine(48, dv3(adu_1date_addu)),                // "+" (date, date) date
    computed(49),                                    // "+" (flt, flt) flt
    computed(50),                                    // "+" (int, int) int
    routine(51, dv3(adu_4mny_addu)),                 // "+" (money, money) money
    routine(52, dv3(adu_4strconcat)),                // "+" (c, c) c
    routine(53, dv3(adu_4strconcat)),                // "+" (text, c) c
    routine(54, dv3(adu_4strconcat)),                // "+" (text, text) text
    routine(55, dv3(adu_7date_subu)),                // "-" (date, date) date
    computed(56),                                    // "-" (flt, flt) flt
    computed(57),                                    // "-" (int, int) int
    routine(58, dv3(adu_12mny_subu)),                // "-" (money, money) money
    computed(59),                                    // "*" (flt, flt) flt
    computed(60),                                    // "*" (int, int) int
    routine(61, dv3(adu_10mny_multu)),               // "*" (flt, money) money
    routine(62, dv3(adu_10mny_multu)),               // "*" (int, money) money
    routine(63, dv3(adu_10mny_multu)),               // "*" (money, flt) money
    routine(64, dv3(adu_10mny_multu)),               // "*" (money, int) money
    routine(65, dv3(adu_10mny_multu)),               // "*" (money, money) money
    computed(66),                                    // "/" (flt, flt) flt
    computed(67),                                    // "/" (int, int) int
    routine(68, dv3(adu_7mny_divf)),                 // "/" (flt, money) flt
    routine(69, dv3(adu_7mny_divf)),                 // "/" (int, money) flt
    routine(70, dv3(adu_8mny_divu)),                 // "/" (money, flt) money
    routine(71, dv3(adu_8mny_divu)),                 // "/" (money, int) money
    routine(72, dv3(adu_8mny_divu)),                 // "/" (money, money) money
    computed(73),                                    // "**" (flt, flt) flt
    routine(74, dv3(adu_2int_pow)),                  // "**" (flt, int) flt
    computed(75),                                    // " +" (flt) flt
    computed(76),                                    // " +" (int) int
    routine(77, dv2(adu_posmny)),                    // " +" (money) money
    computed(78),                                    // " -" (flt) flt
    computed(79),                                    // " -" (int) int
    routine(80, dv2(adu_negmny)),                    // " -" (money) money
    aggregate(81, adu_B0a_noagwork, adu_N1a_any, adu_E0a_anycount), // "any" (c) int
    aggregate(82, adu_B0a_noagwork, adu_N1a_any, adu_E0a_anycount), // "any" (date) int
    aggregate(83, adu_B0a_noagwork, adu_N1a_any, adu_E0a_anycount), // "any" (flt) int
    aggregate(84, adu_B0a_noagwork, adu_N1a_any, adu_E0a_anycount), // "any" (int) int
    aggregate(85, adu_B0a_noagwork, adu_N1a_any, adu_E0a_anycount), // "any" (money) int
    aggregate(86, adu_B0a_noagwork, adu_N1a_any, adu_E0a_anycount), // "any" (text) int
    aggregate(87, adu_B0a_noagwork, adu_N3f_avg_f, adu_E3f_avg_f), // "avg" (flt) flt
    aggregate(88, adu_B0a_noagwork, adu_N3i_avg_i, adu_E3i_avg_i), // "avg" (int) flt
    aggregate(89, adu_B0a_noagwork, adu_N3m_avg_mny, adu_E3m_avg_mny), // "avg" (money) money
    aggregate(90, adu_B0a_noagwork, adu_N2a_count, adu_E0a_anycount), // "count" (c) int
    aggregate(91, adu_B0a_noagwork, adu_N2a_count, adu_E0a_anycount), // "count" (date) int
    aggregate(92, adu_B0a_noagwork, adu_N2a_count, adu_E0a_anycount), // "count" (flt) int
    aggregate(93, adu_B0a_noagwork, adu_N2a_count, adu_E0a_anycount), // "count" (int) int
    aggregate(94, adu_B0a_noagwork, adu_N2a_count, adu_E0a_anycount), // "count" (money) int
    aggregate(95, adu_B0a_noagwork, adu_N2a_count, adu_E0a_anycount), // "count" (text) int
    aggregate(96, adu_B0s_minmax_str, adu_N6s_max_str, adu_E0s_minmax_str), // "max" (c) c
    aggregate(97, adu_B0d_minmax_date, adu_N6d_max_date, adu_E0d_minmax_date), // "max" (date) date
    aggregate(98, adu_B0a_noagwork, adu_N6f_max_f, adu_E0f_minmax_f), // "max" (flt) flt
    aggregate(99, adu_B0a_noagwork, adu_N6i_max_i, adu_E0i_minmax_i), // "max" (int) int
    aggregate(100, adu_B0a_noagwork, adu_N6m_max_mny, adu_E0m_minmax_mny), // "max" (money) money
    aggregate(101, adu_B0s_minmax_str, adu_N6s_max_str, adu_E0s_minmax_str), // "max" (text) text
    aggregate(102, adu_B0s_minmax_str, adu_N5s_min_str, adu_E0s_minmax_str), // "min" (c) c
    aggregate(103, adu_B0d_minmax_date, adu_N5d_min_date, adu_E0d_minmax_date), // "min" (date) date
    aggregate(104, adu_B0a_noagwork, adu_N5f_min_f, adu_E0f_minmax_f), // "min" (flt) flt
    aggregate(105, adu_B0a_noagwork, adu_N5i_min_i, adu_E0i_minmax_i), // "min" (int) int
    aggregate(106, adu_B0a_noagwork, adu_N5m_min_mny, adu_E0m_minmax_mny), // "min" (money) money
    aggregate(107, adu_B0s_minmax_str, adu_N5s_min_str, adu_E0s_minmax_str), // "min" (text) text
    aggregate(108, adu_B0a_noagwork, adu_N4f_sum_f, adu_E4f_sum_f), // "sum" (flt) flt
    aggregate(109, adu_B0a_noagwork, adu_N4i_sum_i, adu_E4i_sum_i), // "sum" (int) int
    aggregate(110, adu_B0a_noagwork, adu_N4m_sum_mny, adu_E4m_sum_mny), // "sum" (money) money
    computed(111),                                   // "abs" (flt) flt
    computed(112),                                   // "abs" (int) int
    routine(113, dv2(adu_3mny_absu)),                // "abs" (money) money
    routine(114, dv2(adu_1cvrt_date)),               // "_date" (int) c
    routine(115, dv2(adu_2cvrt_time)),               // "_time" (int) c
    routine(116, dv2(adu_str2bit)),                  // "bit" (vch) bit
    routine(117, dv2(adu_str2bit)),                  // "bit" (char) bit
    routine(118, dv2(adu_6datetostr)),               // "c" (date) c
    routine(119, dv2(adu_9mnytostr)),                // "c" (money) c
    computed(120),                                   // "atan" (flt) flt
    routine(121, dv2(adu_mb_move_bits)),             // "bit" (bit) bit
    routine(122, dv2(adu_mb_move_bits)),             // "bit" (vbit) bit
    routine(123, dv2(adu_ascii)),                    // "c" (any) c
    computed(124),                                   // "cos" (flt) flt
    routine(125, dv2(adu_14strtodate)),              // "date" (c) date
    routine(126, dv2(adu_14strtodate)),              // "date" (text) date
    routine(127, dv2(adu_1dayofweek)),               // "dow" (date) c
    routine(128, dv3(adu_dextract)),                 // "date_part" (c, date) int
    routine(129, dv3(adu_dextract)),                 // "date_part" (text, date) int
    routine(130, dv3(adu_intrvl_in)),                // "interval" (c, date) flt
    routine(131, dv3(adu_intrvl_in)),                // "interval" (text, date) flt
    routine(132, dv3(adu_dtruncate)),                // "date_trunc" (c, date) date
    routine(133, dv3(adu_dtruncate)),                // "date_trunc" (text, date) date
    computed(134),                                   // "exp" (flt) flt
    routine(135, dv2(adu_1flt_coerce)),              // "float4" (c) flt
    routine(136, dv2(adu_1flt_coerce)),              // "float4" (flt) flt
    routine(137, dv2(adu_1flt_coerce)),              // "float4" (int) flt
    routine(138, dv2(adu_1flt_coerce)),              // "float4" (text) flt
    routine(139, dv2(adu_1mnytonum)),                // "float4" (money) flt
    routine(140, dv2(adu_1flt_coerce)),              // "float8" (c) flt
    routine(141, dv2(adu_1flt_coerce)),              // "float8" (flt) flt
    routine(142, dv2(adu_1flt_coerce)),              // "float8" (int) flt
    routine(143, dv2(adu_1flt_coerce)),              // "float8" (text) flt
    routine(144, dv2(adu_1mnytonum)),                // "float8" (money) flt
    routine(145, dv2(adu_1int_coerce)),              // "int1" (c) int
    routine(146, dv2(adu_1int_coerce)),              // "int1" (flt) int
    routine(147, dv2(adu_1int_coerce)),              // "int1" (int) int
    routine(148, dv2(adu_1int_coerce)),              // "int1" (money) int
    routine(149, dv2(adu_1int_coerce)),              // "int1" (text) int
    routine(150, dv2(adu_1int_coerce)),              // "int2" (c) int
    routine(151, dv2(adu_1int_coerce)),              // "int2" (flt) int
    routine(152, dv2(adu_1int_coerce)),              // "int2" (int) int
    routine(153, dv2(adu_1int_coerce)),              // "int2" (money) int
    routine(154, dv2(adu_1int_coerce)),              // "int2" (text) int
    routine(155, dv2(adu_1int_coerce)),              // "int4" (c) int
    routine(156, dv2(adu_1int_coerce)),              // "int4" (flt) int
    routine(157, dv2(adu_1int_coerce)),              // "int4" (int) int
    routine(158, dv2(adu_1int_coerce)),              // "int4" (money) int
    routine(159, dv2(adu_1int_coerce)),              // "int4" (text) int
    routine(160, dv2(adu_ascii)),                    // "c" (ltext) c
    routine(161, dv2(adu_ascii)),                    // "c" (c) c
    routine(162, dv2(adu_ascii)),                    // "c" (char) c
    routine(163, dv2(adu_ascii)),                    // "c" (flt) c
    routine(164, dv2(adu_ascii)),                    // "c" (int) c
    routine(165, dv2(adu_ascii)),                    // "c" (text) c
    computed(166),                                   // "log" (flt) flt
    routine(167, dv2(adu_ascii)),                    // "c" (vch) c
    routine(168, dv3(adu_ascii_2arg)),               // "c" (any, int) c
    computed(169),                                   // "mod" (int, int) int
    routine(170, dv2(adu_numtomny)),                 // "money" (flt) money
    routine(171, dv2(adu_numtomny)),                 // "money" (int) money
    routine(172, dv2(adu_2strtomny)),                // "money" (c) money
    routine(173, dv2(adu_2strtomny)),                // "money" (text) money
    routine(174, dv2(adu_pad)),                      // "pad" (text) text
    routine(175, dv2(adu_ascii)),                    // "char" (any) char
    routine(176, dv2(adu_ascii)),                    // "char" (ltext) char
    routine(177, dv2(adu_ascii)),                    // "char" (c) char
    routine(178, dv2(adu_ascii)),                    // "char" (char) char
    computed(179),                                   // "sin" (flt) flt
    routine(180, dv2(adu_ascii)),                    // "char" (flt) char
    routine(181, dv2(adu_ascii)),                    // "char" (int) char
    computed(182),                                   // "sqrt" (flt) flt
    routine(183, dv2(adu_squeezewhite)),             // "squeeze" (text) text
    routine(184, dv2(adu_ascii)),                    // "char" (text) char
    routine(185, dv2(adu_ascii)),                    // "char" (vch) char
    routine(186, dv3(adu_ascii_2arg)),               // "char" (any, int) char
    routine(187, dv3(adu_16strindex)),               // "charextract" (c, int) char
    routine(188, dv2(adu_6datetostr)),               // "text" (date) text
    routine(189, dv2(adu_9mnytostr)),                // "text" (money) text
    routine(190, dv2(adu_trim)),                     // "trim" (c) text
    routine(191, dv2(adu_trim)),                     // "trim" (text) text
    routine(192, dv3(adu_16strindex)),               // "charextract" (text, int) char
    routine(193, dv3(adu_16strindex)),               // "charextract" (char, int) char
    computed(194),                                   // "_bintim" () int
    routine(195, dv3(adu_16strindex)),               // "charextract" (vch, int) char
    routine(196, dv3(adu_4strconcat)),               // "concat" (c, c) c
    computed(197),                                   // "_cpu_ms" () int
    computed(198),                                   // "_et_sec" () int
    computed(199),                                   // "_dio_cnt" () int
    computed(200),                                   // "_bio_cnt" () int
    computed(201),                                   // "_pfault_cnt" () int
    computed(202),                                   // "_ws_page" () int
    computed(203),                                   // "_phys_page" () int
    computed(204),                                   // "_cache_req" () int
    computed(205),                                   // "_cache_read" () int
    computed(206),                                   // "_cache_write" () int
    computed(207),                                   // "_cache_rread" () int
    computed(208),                                   // "_cache_size" () int
    computed(209),                                   // "_cache_used" () int
    computed(210),                                   // "_version" () c
    computed(211),                                   // "dba" () c
    computed(212),                                   // "user" () c
    routine(213, dv2(adu_1flt_coerce)),              // int -> flt
    routine(214, dv2(adu_1int_coerce)),              // flt -> int
    routine(215, dv2(adu_14strtodate)),              // c -> date
    routine(216, dv2(adu_14strtodate)),              // text -> date
    routine(217, dv2(adu_6datetostr)),               // date -> c
    routine(218, dv2(adu_6datetostr)),               // date -> text
    routine(219, dv2(adu_9mnytostr)),                // money -> c
    routine(220, dv2(adu_9mnytostr)),                // money -> text
    routine(221, dv2(adu_2strtomny)),                // c -> money
    routine(222, dv2(adu_2strtomny)),                // text -> money
    routine(223, dv2(adu_numtomny)),                 // int -> money
    routine(224, dv2(adu_numtomny)),                 // flt -> money
    routine(225, dv2(adu_1mnytonum)),                // money -> flt
    routine(226, dv3(adu_4strconcat)),               // "concat" (text, c) c
    routine(227, dv3(adu_4strconcat)),               // "concat" (text, text) text
    routine(228, dv3(adu_4strconcat)),               // "concat" (text, char) text
    routine(229, dv3(adu_4strconcat)),               // "concat" (text, vch) text
    routine(230, dv2(adu_1flt_coerce)),              // flt -> flt
    routine(231, dv2(adu_1int_coerce)),              // int -> int
    routine(232, dv2(adu_2mnytomny)),                // money -> money
    routine(233, dv2(adu_2datetodate)),              // date -> date
    computed(234),                                   // "=" (char, char) bool
    computed(235),                                   // "=" (vch, vch) bool
    computed(236),                                   // "<>" (char, char) bool
    computed(237),                                   // "<>" (vch, vch) bool
    computed(238),                                   // "<=" (char, char) bool
    computed(239),                                   // "<=" (vch, vch) bool
    computed(240),                                   // ">" (char, char) bool
    computed(241),                                   // ">" (vch, vch) bool
    computed(242),                                   // ">=" (char, char) bool
    computed(243),                                   // ">=" (vch, vch) bool
    computed(244),                                   // "<" (char, char) bool
    computed(245),                                   // "<" (vch, vch) bool
    computed(246),                                   // "like" (c, c) bool
    computed(247),                                   // "like" (char, char) bool
    computed(248),                                   // "like" (text, text) bool
    computed(249),                                   // "like" (vch, vch) bool
    computed(250),                                   // "not like" (c, c) bool
    computed(251),                                   // "not like" (char, char) bool
    computed(252),                                   // "not like" (text, text) bool
    computed(253),                                   // "not like" (vch, vch) bool
    routine(254, dv3(adu_4strconcat)),               // "+" (char, char) char
    routine(255, dv3(adu_4strconcat)),               // "+" (vch, c) c
    routine(256, dv3(adu_4strconcat)),               // "+" (vch, char) char
    routine(257, dv3(adu_4strconcat)),               // "+" (vch, vch) vch
    aggregate(258, adu_B0a_noagwork, adu_N1a_any, adu_E0a_anycount), // "any" (char) int
    aggregate(259, adu_B0a_noagwork, adu_N1a_any, adu_E0a_anycount), // "any" (vch) int
    aggregate(260, adu_B0a_noagwork, adu_N2a_count, adu_E0a_anycount), // "count" (char) int
    aggregate(261, adu_B0a_noagwork, adu_N2a_count, adu_E0a_anycount), // "count" (vch) int
    aggregate(262, adu_B0s_minmax_str, adu_N6s_max_str, adu_E0s_minmax_str), // "max" (char) char
    aggregate(263, adu_B0s_minmax_str, adu_N6s_max_str, adu_E0s_minmax_str), // "max" (vch) vch
    aggregate(264, adu_B0s_minmax_str, adu_N5s_min_str, adu_E0s_minmax_str), // "min" (char) char
    aggregate(265, adu_B0s_minmax_str, adu_N5s_min_str, adu_E0s_minmax_str), // "min" (vch) vch
    routine(266, dv3(adu_4strconcat)),               // "concat" (char, char) char
    routine(267, dv3(adu_4strconcat)),               // "concat" (char, vch) char
    routine(268, dv3(adu_4strconcat)),               // "concat" (vch, c) c
    routine(269, dv3(adu_4strconcat)),               // "concat" (vch, text) text
    routine(270, dv2(adu_6datetostr)),               // "char" (date) char
    routine(271, dv3(adu_4strconcat)),               // "concat" (vch, char) char
    routine(272, dv3(adu_4strconcat)),               // "concat" (vch, vch) vch
    routine(273, dv2(adu_9mnytostr)),                // "char" (money) char
    computed(274),                                   // "concat" (bit, bit) bit
    computed(275),                                   // "concat" (vbit, vbit) vbit
    routine(276, dv4(adu_11lvch_concat)),            // "concat" (lvch, lvch) lvch
    routine(277, dv3(adu_4strconcat)),               // "concat" (byte, byte) byte
    routine(278, dv3(adu_4strconcat)),               // "concat" (vbyte, vbyte) vbyte
    routine(279, dv4(adu_11lvch_concat)),            // "concat" (lbyte, lbyte) lbyte
    routine(280, dv2(adu_14strtodate)),              // "date" (char) date
    routine(281, dv2(adu_14strtodate)),              // "date" (vch) date
    routine(282, dv3(adu_dextract)),                 // "date_part" (char, date) int
    routine(283, dv3(adu_dextract)),                 // "date_part" (vch, date) int
    routine(284, dv3(adu_intrvl_in)),                // "interval" (char, date) flt
    routine(285, dv3(adu_intrvl_in)),                // "interval" (vch, date) flt
    routine(286, dv3(adu_dtruncate)),                // "date_trunc" (char, date) date
    routine(287, dv3(adu_dtruncate)),                // "date_trunc" (vch, date) date
    routine(288, dv2(adu_1flt_coerce)),              // "float4" (char) flt
    routine(289, dv2(adu_1flt_coerce)),              // "float4" (vch) flt
    routine(290, dv2(adu_1flt_coerce)),              // "float8" (char) flt
    routine(291, dv2(adu_1flt_coerce)),              // "float8" (vch) flt
    routine(292, dv2(adu_1int_coerce)),              // "int1" (char) int
    routine(293, dv2(adu_1int_coerce)),              // "int1" (vch) int
    routine(294, dv2(adu_1int_coerce)),              // "int2" (char) int
    routine(295, dv2(adu_1int_coerce)),              // "int2" (vch) int
    routine(296, dv2(adu_1int_coerce)),              // "int4" (char) int
    routine(297, dv2(adu_1int_coerce)),              // "int4" (vch) int
    routine(298, dv3(adu_4strconcat)),               // "concat" (byte, vbyte) byte
    routine(299, dv3(adu_4strconcat)),               // "concat" (vbyte, byte) byte
    routine(300, dv2(adu_cpn_dump)),                 // "zr_cpn_dump" (lvch) vch
    routine(301, dv2(adu_notrm)),                    // "zr_notrm_txt" (char) text
    routine(302, dv2(adu_notrm)),                    // "zr_notrm_vch" (char) vch
    routine(303, dv2(adu_1strtostr)),                // "zrchar12" (c) char
    routine(304, dv2(adu_1strtostr)),                // "zrchar12" (text) char
    routine(305, dv2(adu_1strtostr)),                // "zrchar12" (char) char
    routine(306, dv2(adu_2strtomny)),                // "money" (char) money
    routine(307, dv2(adu_2strtomny)),                // "money" (vch) money
    routine(308, dv2(adu_pad)),                      // "pad" (vch) vch
    routine(309, dv2(adu_1strtostr)),                // "zrchar12" (vch) char
    routine(310, dv2(adu_17structure)),              // "zrstructure" (int) char
    routine(311, dv3(adu_6strleft)),                 // "left" (c, int) c
    routine(312, dv3(adu_6strleft)),                 // "left" (char, int) char
    routine(313, dv3(adu_6strleft)),                 // "left" (text, int) text
    routine(314, dv3(adu_6strleft)),                 // "left" (vch, int) vch
    routine(315, dv2(adu_squeezewhite)),             // "squeeze" (char) vch
    routine(316, dv2(adu_squeezewhite)),             // "squeeze" (vch) vch
    computed(317),                                   // "left" (bit, int) bit
    computed(318),                                   // "left" (vbit, int) vbit
    routine(319, dv2(adu_trim)),                     // "trim" (char) vch
    routine(320, dv2(adu_trim)),                     // "trim" (vch) vch
    routine(321, dv4(adu_7lvch_left)),               // "left" (lvch, int) lvch
    routine(322, dv3(adu_6strleft)),                 // "left" (byte, int) byte
    routine(323, dv3(adu_6strleft)),                 // "left" (vbyte, int) vbyte
    routine(324, dv4(adu_7lvch_left)),               // "left" (lbyte, int) lbyte
    routine(325, dv2(adu_6datetostr)),               // "varchar" (date) vch
    routine(326, dv2(adu_7strlength)),               // "length" (c) int
    routine(327, dv2(adu_7strlength)),               // "length" (char) int
    routine(328, dv2(adu_9mnytostr)),                // "varchar" (money) vch
    routine(329, dv2(adu_7strlength)),               // "length" (text) int
    routine(330, dv2(adu_7strlength)),               // "length" (vch) int
    routine(331, dv2(adu_bitlength)),                // "length" (bit) int
    routine(332, dv2(adu_bitlength)),                // "length" (vbit) int
    routine(333, dv2(adu_7strlength)),               // "length" (lvch) int
    routine(334, dv2(adu_7strlength)),               // "length" (byte) int
    routine(335, dv2(adu_7strlength)),               // "length" (vbyte) int
    routine(336, dv2(adu_14strtodate)),              // char -> date
    routine(337, dv2(adu_7strlength)),               // "length" (lbyte) int
    routine(338, dv2(adu_2strtomny)),                // char -> money
    routine(339, dv3(adu_8strlocate)),               // "locate" (any, any) int
    routine(340, dv3(adu_8strlocate)),               // "locate" (c, c) int
    routine(341, dv2(adu_6datetostr)),               // date -> char
    routine(342, dv2(adu_6datetostr)),               // date -> ltext
    routine(343, dv2(adu_6datetostr)),               // date -> vch
    routine(344, dv3(adu_8strlocate)),               // "locate" (text, text) int
    routine(345, dv3(adu_8strlocate)),               // "locate" (char, char) int
    routine(346, dv3(adu_8strlocate)),               // "locate" (vch, vch) int
    routine(347, dv2(adu_9strlower)),                // "lowercase" (c) c
    routine(348, dv2(adu_14strtodate)),              // ltext -> date
    routine(349, dv2(adu_1flt_coerce)),              // ltext -> flt
    routine(350, dv2(adu_1int_coerce)),              // ltext -> int
    routine(351, dv2(adu_9strlower)),                // "lowercase" (char) char
    routine(352, dv2(adu_2strtomny)),                // ltext -> money
    routine(353, dv2(adu_9strlower)),                // "lowercase" (text) text
    routine(354, dv2(adu_9strlower)),                // "lowercase" (vch) vch
    routine(355, dv2(adu_9mnytostr)),                // money -> char
    routine(356, dv2(adu_9mnytostr)),                // money -> ltext
    routine(357, dv2(adu_9mnytostr)),                // money -> vch
    routine(358, dv3(adu_5lvch_lower)),              // "lowercase" (lvch) lvch
    routine(359, dv3(adu_10strright)),               // "right" (c, int) c
    routine(360, dv3(adu_10strright)),               // "right" (char, int) char
    routine(361, dv3(adu_10strright)),               // "right" (text, int) text
    routine(362, dv3(adu_10strright)),               // "right" (vch, int) vch
    routine(363, dv2(adu_14strtodate)),              // vch -> date
    routine(364, dv4(adu_9lvch_right)),              // "right" (lvch, int) lvch
    routine(365, dv2(adu_2strtomny)),                // vch -> money
    routine(366, dv3(adu_10strright)),               // "right" (byte, int) byte
    routine(367, dv3(adu_10strright)),               // "right" (vbyte, int) vbyte
    routine(368, dv2(adu_hex)),                      // "hex" (any) vch
    routine(369, dv2(adu_hex)),                      // "hex" (char) vch
    routine(370, dv2(adu_hex)),                      // "hex" (text) vch
    routine(371, dv2(adu_hex)),                      // "hex" (vch) vch
    routine(372, dv3(adu_ifnull)),                   // "ifnull" (c, c) c
    routine(373, dv3(adu_ifnull)),                   // "ifnull" (char, char) char
    routine(374, dv3(adu_ifnull)),                   // "ifnull" (date, date) date
    routine(375, dv3(adu_ifnull)),                   // "ifnull" (flt, flt) flt
    routine(376, dv3(adu_ifnull)),                   // "ifnull" (int, int) int
    routine(377, dv3(adu_ifnull)),                   // "ifnull" (money, money) money
    routine(378, dv3(adu_ifnull)),                   // "ifnull" (text, text) text
    routine(379, dv3(adu_ifnull)),                   // "ifnull" (vch, vch) vch
    computed(380),                                   // "is null" (int) bool
    computed(381),                                   // "is null" (flt) bool
    computed(382),                                   // "is null" (money) bool
    computed(383),                                   // "is null" (date) bool
    computed(384),                                   // "is null" (c) bool
    computed(385),                                   // "is null" (char) bool
    computed(386),                                   // "is null" (text) bool
    computed(387),                                   // "is null" (vch) bool
    computed(388),                                   // "is not null" (int) bool
    computed(389),                                   // "is not null" (flt) bool
    computed(390),                                   // "is not null" (money) bool
    computed(391),                                   // "is not null" (date) bool
    computed(392),                                   // "is not null" (c) bool
    computed(393),                                   // "is not null" (char) bool
    computed(394),                                   // "is not null" (text) bool
    computed(395),                                   // "is not null" (vch) bool
    aggregate(396, adu_B0a_noagwork, adu_N2a_count, adu_E0a_anycount), // "count(*)" () int
    routine(397, dv2(adu_dbmsinfo)),                 // "dbmsinfo" (vch) vch
    routine(398, dv2(adu_typename)),                 // "zrtypename" (int) char
    routine(399, dv4(adu_9lvch_right)),              // "right" (lbyte, int) lbyte
    routine(400, dv3(adu_userlen)),                  // "zruserlen" (int, int) int
    routine(401, dv2(adu_dgmt)),                     // "date_gmt" (date) char
    routine(402, dv3(adu_11strshift)),               // "shift" (c, int) c
    routine(403, dv3(adu_11strshift)),               // "shift" (char, int) char
    routine(404, dv3(adu_11strshift)),               // "shift" (text, int) text
    routine(405, dv3(adu_11strshift)),               // "shift" (vch, int) vch
    routine(406, dv3(adu_11strshift)),               // "shift" (byte, int) byte
    routine(407, dv3(adu_11strshift)),               // "shift" (vbyte, int) vbyte
    computed(408),                                   // "shift" (lbyte, int) lbyte
    routine(409, dv2(adu_12strsize)),                // "size" (c) int
    computed(410),                                   // "*" (flt, int) flt
    computed(411),                                   // "*" (int, flt) flt
    computed(412),                                   // "/" (flt, int) flt
    computed(413),                                   // "/" (int, flt) flt
    routine(414, dv2(adu_12strsize)),                // "size" (char) int
    routine(415, dv2(adu_12strsize)),                // "size" (text) int
    routine(416, dv2(adu_12strsize)),                // "size" (vch) int
    routine(417, dv2(adu_bitsize)),                  // "size" (bit) int
    routine(418, dv2(adu_bitsize)),                  // "size" (vbit) int
    routine(419, dv2(adu_12strsize)),                // "size" (lvch) int
    routine(420, dv2(adu_12strsize)),                // "size" (byte) int
    routine(421, dv2(adu_12strsize)),                // "size" (vbyte) int
    routine(422, dv2(adu_12strsize)),                // "size" (lbyte) int
    routine(423, dv2(adu_19strsoundex)),             // "soundex" (c) char
    routine(424, dv2(adu_1int_coerce)),              // money -> int (copy)
    routine(425, dv2(adu_1int_coerce)),              // char -> int (copy)
    routine(426, dv2(adu_1int_coerce)),              // vch -> int (copy)
    routine(427, dv2(adu_1int_coerce)),              // c -> int (copy)
    routine(428, dv2(adu_1int_coerce)),              // text -> int (copy)
    routine(429, dv2(adu_1flt_coerce)),              // char -> flt (copy)
    routine(430, dv2(adu_1flt_coerce)),              // vch -> flt (copy)
    routine(431, dv2(adu_1flt_coerce)),              // c -> flt (copy)
    routine(432, dv2(adu_1flt_coerce)),              // text -> flt (copy)
    no_instance(),                                   // 433 "zrxyzzy" (vch) vch: no lookup
    routine(434, dv2(adu_cpmnytostr)),               // money -> c (copy)
    routine(435, dv2(adu_cpmnytostr)),               // money -> char (copy)
    routine(436, dv2(adu_cpmnytostr)),               // money -> text (copy)
    routine(437, dv2(adu_cpmnytostr)),               // money -> vch (copy)
    routine(438, dv2(adu_hxnum)),                    // "zrhexint" (text) int
    routine(439, dv2(adu_hxnum)),                    // "zrhexint" (vch) int
    routine(440, dv2(adu_2mnytomny)),                // "money" (money) money
    routine(441, dv2(adu_2datetodate)),              // "date" (date) date
    computed(442),                                   // "_bintim" (int) int
    routine(443, dv3(adu_tb2di)),                    // "zr_tabid_di" (int, int) char
    routine(444, dv2(adu_di2tb)),                    // "zr_di_tabid" (char) int
    routine(445, dv2(adu_squeezewhite)),             // "squeeze" (c) text
    routine(446, dv2(adu_pad)),                      // "pad" (c) text
    routine(447, dv2(adu_pad)),                      // "pad" (char) vch
    routine(448, dv3(adu_4strconcat)),               // "+" (text, char) text
    routine(449, dv3(adu_4strconcat)),               // "+" (text, vch) text
    routine(450, dv2(adu_19strsoundex)),             // "soundex" (char) char
    routine(451, dv2(adu_19strsoundex)),             // "soundex" (text) char
    routine(452, dv3(adu_4strconcat)),               // "+" (char, vch) char
    routine(453, dv3(adu_4strconcat)),               // "+" (vch, text) text
    routine(454, dv2(adu_19strsoundex)),             // "soundex" (vch) char
    routine(455, dv2(adu_19strsoundex)),             // "soundex" (byte) char
    routine(456, dv2(adu_dvdsc)),                    // "zr_dv_desc" (date) vch
    routine(457, dv2(adu_dvdsc)),                    // "zr_dv_desc" (money) vch
    routine(458, dv2(adu_dvdsc)),                    // "zr_dv_desc" (flt) vch
    routine(459, dv2(adu_dvdsc)),                    // "zr_dv_desc" (int) vch
    routine(460, dv2(adu_dvdsc)),                    // "zr_dv_desc" (c) vch
    routine(461, dv2(adu_dvdsc)),                    // "zr_dv_desc" (text) vch
    routine(462, dv2(adu_dvdsc)),                    // "zr_dv_desc" (char) vch
    routine(463, dv2(adu_dvdsc)),                    // "zr_dv_desc" (vch) vch
    aggregate(464, adu_B0a_noagwork, adu_N0d_tot_date, adu_E3d_avg_date), // "avg" (date) date
    aggregate(465, adu_B0a_noagwork, adu_N0d_tot_date, adu_E4d_sum_date), // "sum" (date) date
    routine(466, compare(adu_1logkey_cmp)),          // "<>" (okey, okey) bool
    routine(467, compare(adu_1logkey_cmp)),          // "<=" (okey, okey) bool
    routine(468, compare(adu_1logkey_cmp)),          // ">" (okey, okey) bool
    routine(469, compare(adu_1logkey_cmp)),          // ">=" (okey, okey) bool
    routine(470, compare(adu_1logkey_cmp)),          // "<" (okey, okey) bool
    computed(471),                                   // "is null" (okey) bool
    computed(472),                                   // "is not null" (okey) bool
    routine(473, dv2(adu_3logkeytostr)),             // "char" (okey) char
    routine(474, dv2(adu_4strtologkey)),             // "object_key" (char) okey
    routine(475, dv2(adu_2logkeytologkey)),          // "object_key" (okey) okey
    routine(476, dv2(adu_4strtologkey)),             // char -> okey
    routine(477, dv2(adu_3logkeytostr)),             // okey -> char
    routine(478, dv2(adu_2logkeytologkey)),          // okey -> okey
    aggregate(479, adu_B0a_noagwork, adu_N1a_any, adu_E0a_anycount), // "any" (okey) int
    aggregate(480, adu_B0a_noagwork, adu_N2a_count, adu_E0a_anycount), // "count" (okey) int
    aggregate(481, adu_B0l_minmax_logk, adu_N6l_max_logk, adu_E0l_minmax_logk), // "max" (okey) okey
    aggregate(482, adu_B0l_minmax_logk, adu_N5l_min_logk, adu_E0l_minmax_logk), // "min" (okey) okey
    routine(483, dv2(adu_3logkeytostr)),             // "c" (okey) c
    routine(484, compare(adu_1logkey_cmp)),          // "=" (tkey, tkey) bool
    routine(485, compare(adu_1logkey_cmp)),          // "<>" (tkey, tkey) bool
    routine(486, compare(adu_1logkey_cmp)),          // "<=" (tkey, tkey) bool
    routine(487, compare(adu_1logkey_cmp)),          // ">" (tkey, tkey) bool
    routine(488, compare(adu_1logkey_cmp)),          // ">=" (tkey, tkey) bool
    routine(489, compare(adu_1logkey_cmp)),          // "<" (tkey, tkey) bool
    computed(490),                                   // "is null" (tkey) bool
    computed(491),                                   // "is not null" (tkey) bool
    routine(492, dv2(adu_3logkeytostr)),             // "char" (tkey) char
    routine(493, dv2(adu_4strtologkey)),             // "table_key" (char) tkey
    routine(494, dv2(adu_2logkeytologkey)),          // "table_key" (tkey) tkey
    routine(495, dv2(adu_4strtologkey)),             // char -> tkey
    routine(496, dv2(adu_3logkeytostr)),             // tkey -> char
    routine(497, dv2(adu_2logkeytologkey)),          // tkey -> tkey
    aggregate(498, adu_B0a_noagwork, adu_N1a_any, adu_E0a_anycount), // "any" (tkey) int
    aggregate(499, adu_B0a_noagwork, adu_N2a_count, adu_E0a_anycount), // "count" (tkey) int
    aggregate(500, adu_B0l_minmax_logk, adu_N6l_max_logk, adu_E0l_minmax_logk), // "max" (tkey) tkey
    aggregate(501, adu_B0l_minmax_logk, adu_N5l_min_logk, adu_E0l_minmax_logk), // "min" (tkey) tkey
    routine(502, dv2(adu_3logkeytostr)),             // "c" (tkey) c
    routine(503, compare(adu_1logkey_cmp)),          // "=" (okey, okey) bool
    routine(504, dv3(adu_exttype)),                  // "zr_ext_type" (int, int) int
    routine(505, dv3(adu_extlength)),                // "zr_ext_length" (int, int) int
    routine(506, dv2(adu_3logkeytostr)),             // okey -> ltext
    routine(507, dv2(adu_4strtologkey)),             // ltext -> okey
    routine(508, dv2(adu_3logkeytostr)),             // tkey -> ltext
    routine(509, dv2(adu_4strtologkey)),             // ltext -> tkey
    computed(510),                                   // "=" (dec, dec) bool
    computed(511),                                   // "<>" (dec, dec) bool
    computed(512),                                   // "<=" (dec, dec) bool
    computed(513),                                   // ">" (dec, dec) bool
    computed(514),                                   // ">=" (dec, dec) bool
    computed(515),                                   // "<" (dec, dec) bool
    computed(516),                                   // "is null" (any) bool
    computed(517),                                   // "is not null" (any) bool
    computed(518),                                   // "+" (dec, dec) dec
    computed(519),                                   // "-" (dec, dec) dec
    computed(520),                                   // "*" (dec, dec) dec
    computed(521),                                   // "*" (flt, dec) flt
    computed(522),                                   // "*" (dec, flt) flt
    computed(523),                                   // "*" (int, dec) dec
    computed(524),                                   // "*" (dec, int) dec
    computed(525),                                   // "/" (dec, dec) dec
    computed(526),                                   // "/" (flt, dec) flt
    computed(527),                                   // "/" (dec, flt) flt
    computed(528),                                   // "/" (int, dec) dec
    computed(529),                                   // "/" (dec, int) dec
    computed(530),                                   // " +" (dec) dec
    computed(531),                                   // " -" (dec) dec
    aggregate(532, adu_B0a_noagwork, adu_N1a_any, adu_E0a_anycount), // "any" (dec) int
    aggregate(533, adu_B0n_agg_dec, adu_N3n_avg_dec, adu_E3n_avg_dec), // "avg" (dec) dec
    aggregate(534, adu_B0a_noagwork, adu_N2a_count, adu_E0a_anycount), // "count" (dec) int
    aggregate(535, adu_B0n_agg_dec, adu_N6n_max_dec, adu_E0n_minmax_dec), // "max" (dec) dec
    aggregate(536, adu_B0n_agg_dec, adu_N5n_min_dec, adu_E0n_minmax_dec), // "min" (dec) dec
    aggregate(537, adu_B0n_agg_dec, adu_N4n_sum_dec, adu_E4n_sum_dec), // "sum" (dec) dec
    computed(538),                                   // "abs" (dec) dec
    routine(539, dv2(adu_19strsoundex)),             // "soundex" (vbyte) char
    routine(540, dv2(adu_ascii)),                    // "text" (any) text
    routine(541, dv3(adu_2dec_convert)),             // "decimal" (c, int) dec
    routine(542, dv3(adu_2dec_convert)),             // "decimal" (char, int) dec
    routine(543, dv3(adu_2dec_convert)),             // "decimal" (dec, int) dec
    routine(544, dv3(adu_2dec_convert)),             // "decimal" (flt, int) dec
    routine(545, dv3(adu_2dec_convert)),             // "decimal" (int, int) dec
    routine(546, dv3(adu_2dec_convert)),             // "decimal" (money, int) dec
    routine(547, dv3(adu_2dec_convert)),             // "decimal" (text, int) dec
    routine(548, dv3(adu_2dec_convert)),             // "decimal" (vch, int) dec
    routine(549, dv2(adu_1flt_coerce)),              // "float4" (dec) flt
    routine(550, dv2(adu_1flt_coerce)),              // "float8" (dec) flt
    routine(551, dv3(adu_ifnull)),                   // "ifnull" (dec, dec) dec
    routine(552, dv2(adu_dvdsc)),                    // "zr_dv_desc" (dec) vch
    routine(553, dv2(adu_1int_coerce)),              // "int1" (dec) int
    routine(554, dv2(adu_1int_coerce)),              // "int2" (dec) int
    routine(555, dv2(adu_1int_coerce)),              // "int4" (dec) int
    routine(556, dv2(adu_numtomny)),                 // "money" (dec) money
    routine(557, dv2(adu_ascii)),                    // "text" (ltext) text
    routine(558, dv2(adu_ascii)),                    // "text" (c) text
    routine(559, dv2(adu_ascii)),                    // "text" (char) text
    routine(560, dv2(adu_ascii)),                    // "text" (flt) text
    routine(561, dv2(adu_ascii)),                    // "text" (int) text
    routine(562, dv2(adu_ascii)),                    // "text" (text) text
    routine(563, dv2(adu_1dec_coerce)),              // char -> dec (copy)
    routine(564, dv2(adu_1dec_coerce)),              // vch -> dec (copy)
    routine(565, dv2(adu_1dec_coerce)),              // c -> dec (copy)
    routine(566, dv2(adu_1dec_coerce)),              // text -> dec (copy)
    routine(567, dv2(adu_numtomny)),                 // dec -> money
    routine(568, dv2(adu_1flt_coerce)),              // dec -> flt
    routine(569, dv2(adu_1int_coerce)),              // dec -> int
    routine(570, dv2(adu_1dec_coerce)),              // int -> dec
    routine(571, dv2(adu_ascii)),                    // "text" (vch) text
    routine(572, dv2(adu_1dec_coerce)),              // flt -> dec
    routine(573, dv2(adu_1mnytonum)),                // money -> dec
    routine(574, dv2(adu_1dec_coerce)),              // ltext -> dec
    routine(575, dv2(adu_1dec_coerce)),              // dec -> dec
    routine(576, compare(adu_1seclbl_cmp)),          // "<>" (sl, sl) bool
    routine(577, compare(adu_1seclbl_cmp)),          // "=" (sl, sl) bool
    routine(578, compare(adu_1seclbl_cmp)),          // "<" (sl, sl) bool
    routine(579, compare(adu_1seclbl_cmp)),          // ">" (sl, sl) bool
    routine(580, compare(adu_1seclbl_cmp)),          // "<=" (sl, sl) bool
    routine(581, compare(adu_1seclbl_cmp)),          // ">=" (sl, sl) bool
    aggregate(582, adu_B0a_noagwork, adu_N1a_any, adu_E0a_anycount), // "any" (sl) int
    aggregate(583, adu_B0a_noagwork, adu_N2a_count, adu_E0a_anycount), // "count" (sl) int
    aggregate(584, adu_B0o_minmax_sec, adu_N6o_max_sec, adu_E0o_minmax_sec), // "max" (sl) sl
    aggregate(585, adu_B0o_minmax_sec, adu_N5o_min_sec, adu_E0o_minmax_sec), // "min" (sl) sl
    routine(586, dv3(adu_ascii_2arg)),               // "text" (any, int) text
    routine(587, dv2(adu_15strupper)),               // "uppercase" (c) c
    routine(588, dv2(adu_15strupper)),               // "uppercase" (char) char
    routine(589, dv2(adu_15strupper)),               // "uppercase" (text) text
    routine(590, dv2(adu_15strupper)),               // "uppercase" (vch) vch
    routine(591, dv3(adu_3lvch_upper)),              // "uppercase" (lvch) lvch
    routine(592, dv2(adu_str2bit)),                  // "varbit" (vch) vbit
    routine(593, dv2(adu_str2bit)),                  // "varbit" (char) vbit
    routine(594, dv2(adu_mb_move_bits)),             // "varbit" (bit) vbit
    computed(595),                                   // "zr_row_count" (int, int) int
    computed(596),                                   // "system_user" () char
    routine(597, dv2(adu_mb_move_bits)),             // "varbit" (vbit) vbit
    routine(598, dv2(adu_ascii)),                    // "varchar" (any) vch
    routine(599, dv2(adu_ascii)),                    // "varchar" (ltext) vch
    routine(600, dv2(adu_ascii)),                    // "varchar" (c) vch
    routine(601, dv2(adu_ascii)),                    // "varchar" (char) vch
    routine(602, dv2(adu_ascii)),                    // "varchar" (flt) vch
    routine(603, dv2(adu_ascii)),                    // "varchar" (int) vch
    routine(604, dv3(adu_iftrue)),                   // "zr_iftrue" (int, any) any
    routine(605, dv3(adu_restab)),                   // "resolve_table" (text, text) vch
    routine(606, dv3(adu_restab)),                   // "resolve_table" (vch, vch) vch
    routine(607, dv2(adu_3logkeytostr)),             // okey -> vch
    routine(608, dv2(adu_4strtologkey)),             // vch -> okey
    routine(609, dv2(adu_3logkeytostr)),             // tkey -> vch
    routine(610, dv2(adu_4strtologkey)),             // vch -> tkey
    routine(611, dv2(adu_3logkeytostr)),             // okey -> text
    routine(612, dv2(adu_4strtologkey)),             // text -> okey
    routine(613, dv2(adu_3logkeytostr)),             // tkey -> text
    routine(614, dv2(adu_4strtologkey)),             // text -> tkey
    routine(615, dv2(adu_ascii)),                    // "varchar" (text) vch
    routine(616, dv2(adu_ascii)),                    // "varchar" (vch) vch
    routine(617, dv3(adu_ascii_2arg)),               // "varchar" (any, int) vch
    computed(618),                                   // "session_user" () char
    routine(619, dv2(adu_2seclbltoseclbl)),          // "security_label" (sl) sl
    routine(620, dv2(adu_4strtoseclbl)),             // "security_label" (char) sl
    routine(621, dv2(adu_4strtoseclbl)),             // "security_label" (vch) sl
    routine(622, dv2(adu_11secidtolbl)),             // "security_label" (ssl) sl
    routine(623, dv2(adu_12byte_seclbl)),            // "security_label" (byte) sl
    routine(624, dv2(adu_18cvrt_gmt)),               // "gmt_timestamp" (int) char
    routine(625, dv2(adu_1strtostr)),                // "byte" (char) byte
    routine(626, dv2(adu_1strtostr)),                // "byte" (vch) byte
    routine(627, compare(adc_bit_compare)),          // "<>" (bit, bit) bool
    routine(628, compare(adc_bit_compare)),          // "<>" (bit, vbit) bool
    routine(629, compare(adc_bit_compare)),          // "<>" (vbit, vbit) bool
    routine(630, compare(adc_bit_compare)),          // "<>" (vbit, bit) bool
    routine(631, compare(adc_bit_compare)),          // "<" (bit, bit) bool
    routine(632, compare(adc_bit_compare)),          // "<" (bit, vbit) bool
    routine(633, compare(adc_bit_compare)),          // "<" (vbit, vbit) bool
    routine(634, compare(adc_bit_compare)),          // "<" (vbit, bit) bool
    routine(635, compare(adc_bit_compare)),          // "<=" (bit, bit) bool
    routine(636, compare(adc_bit_compare)),          // "<=" (bit, vbit) bool
    routine(637, compare(adc_bit_compare)),          // "<=" (vbit, vbit) bool
    routine(638, compare(adc_bit_compare)),          // "<=" (vbit, bit) bool
    routine(639, compare(adc_bit_compare)),          // "=" (bit, bit) bool
    routine(640, compare(adc_bit_compare)),          // "=" (bit, vbit) bool
    routine(641, compare(adc_bit_compare)),          // "=" (vbit, vbit) bool
    routine(642, compare(adc_bit_compare)),          // "=" (vbit, bit) bool
    routine(643, compare(adc_bit_compare)),          // ">" (bit, bit) bool
    routine(644, compare(adc_bit_compare)),          // ">" (bit, vbit) bool
    routine(645, compare(adc_bit_compare)),          // ">" (vbit, vbit) bool
    routine(646, compare(adc_bit_compare)),          // ">" (vbit, bit) bool
    routine(647, compare(adc_bit_compare)),          // ">=" (bit, bit) bool
    routine(648, compare(adc_bit_compare)),          // ">=" (bit, vbit) bool
    routine(649, compare(adc_bit_compare)),          // ">=" (vbit, vbit) bool
    routine(650, compare(adc_bit_compare)),          // ">=" (vbit, bit) bool
    computed(651),                                   // "initial_user" () char
    routine(652, dv3(adu_allocated_pages)),          // "zrtotal_allocated_pages" (int, int) int
    routine(653, dv3(adu_overflow_pages)),           // "zrtotal_overflow_pages" (int, int) int
    routine(654, dv2(adu_dvdsc)),                    // "zr_dv_desc" (any) vch
    computed(655),                                   // "+" (bit, bit) bit
    routine(656, dv2(adu_1strtostr)),                // "byte" (byte) byte
    routine(657, dv2(adu_1strtostr)),                // "byte" (vbyte) byte
    computed(658),                                   // "+" (vbit, vbit) vbit
    routine(659, dv3(adu_ascii_2arg)),               // "byte" (char, int) byte
    routine(660, dv3(adu_ascii_2arg)),               // "byte" (vch, int) byte
    routine(661, dv3(adu_ascii_2arg)),               // "byte" (byte, int) byte
    routine(662, dv3(adu_ascii_2arg)),               // "byte" (vbyte, int) byte
    routine(663, dv2(adu_11seclbl_byte)),            // "byte" (sl) byte
    routine(664, dv2(adu_14secid_byte)),             // "byte" (ssl) byte
    routine(665, dv2(adu_1strtostr)),                // "varbyte" (vch) vbyte
    routine(666, dv2(adu_1strtostr)),                // "varbyte" (char) vbyte
    routine(667, dv2(adu_1strtostr)),                // "varbyte" (byte) vbyte
    routine(668, dv2(adu_1strtostr)),                // "varbyte" (vbyte) vbyte
    routine(669, dv3(adu_ascii_2arg)),               // "varbyte" (char, int) vbyte
    routine(670, dv3(adu_ascii_2arg)),               // "varbyte" (vch, int) vbyte
    routine(671, dv3(adu_ascii_2arg)),               // "varbyte" (byte, int) vbyte
    routine(672, dv3(adu_ascii_2arg)),               // "varbyte" (vbyte, int) vbyte
    routine(673, dv2(adu_3seclbltostr)),             // "seclabel_internal" (sl) char
    routine(674, dv2(adu_3secidtostr)),              // "seclabel_internal" (ssl) char
    routine(675, dv2(adu_3seclbltostr)),             // "seclabel_external" (sl) vch
    routine(676, dv2(adu_3secidtostr)),              // "seclabel_external" (ssl) vch
    routine(677, dv2(adu_15byte_secid)),             // "short_seclabel" (byte) ssl
    routine(678, dv2(adu_4strtosecid)),              // "short_seclabel" (vch) ssl
    routine(679, dv2(adu_12seclbltoid)),             // "short_seclabel" (sl) ssl
    routine(680, dv2(adu_2secidtosecid)),            // "short_seclabel" (ssl) ssl
    routine(681, dv2(adu_copascii)),                 // int -> char (copy)
    routine(682, dv2(adu_copascii)),                 // int -> vch (copy)
    routine(683, dv2(adu_copascii)),                 // int -> c (copy)
    routine(684, dv2(adu_copascii)),                 // int -> text (copy)
    routine(685, dv2(adu_copascii)),                 // dec -> char (copy)
    routine(686, dv2(adu_copascii)),                 // dec -> vch (copy)
    routine(687, dv2(adu_copascii)),                 // dec -> c (copy)
    routine(688, dv2(adu_copascii)),                 // dec -> text (copy)
    routine(689, dv2(adu_copascii)),                 // flt -> char (copy)
    routine(690, dv2(adu_copascii)),                 // flt -> vch (copy)
    routine(691, dv2(adu_copascii)),                 // flt -> c (copy)
    routine(692, dv2(adu_copascii)),                 // flt -> text (copy)
    routine(693, dv2(adu_3seclbltostr)),             // sl -> vch (copy)
    routine(694, dv2(adu_3seclbltostr)),             // sl -> char (copy)
    routine(695, dv2(adu_ascii)),                    // int -> ltext
    routine(696, dv2(adu_ascii)),                    // dec -> ltext
    routine(697, dv2(adu_ascii)),                    // flt -> ltext
    routine(698, dv2(adu_1strtostr)),                // c -> text
    routine(699, dv2(adu_1strtostr)),                // c -> char
    routine(700, dv2(adu_1strtostr)),                // c -> ltext
    routine(701, dv2(adu_1strtostr)),                // c -> vch
    routine(702, dv2(adu_4strtoseclbl)),             // c -> sl
    routine(703, dv2(adu_1strtostr)),                // c -> c
    routine(704, dv2(adu_lvch_move)),                // c -> lvch
    routine(705, dv2(adu_1strtostr)),                // c -> byte
    routine(706, dv2(adu_1strtostr)),                // c -> vbyte
    routine(707, dv2(adu_lvch_move)),                // c -> lbyte
    routine(708, dv2(adu_1strtostr)),                // text -> c
    routine(709, dv2(adu_4strtoseclbl)),             // text -> sl
    routine(710, dv2(adu_4strtosecid)),              // text -> ssl
    routine(711, dv2(adu_1strtostr)),                // text -> char
    routine(712, dv2(adu_1strtostr)),                // text -> ltext
    routine(713, dv2(adu_1strtostr)),                // text -> vch
    routine(714, dv4(adu_11lvch_concat)),            // "+" (lvch, lvch) lvch
    routine(715, compare(adc_byte_compare)),         // "<>" (byte, byte) bool
    routine(716, compare(adc_byte_compare)),         // "<>" (vbyte, vbyte) bool
    routine(717, compare(adc_byte_compare)),         // "<" (byte, byte) bool
    routine(718, compare(adc_byte_compare)),         // "<" (vbyte, vbyte) bool
    routine(719, compare(adc_byte_compare)),         // "<=" (byte, byte) bool
    routine(720, compare(adc_byte_compare)),         // "<=" (vbyte, vbyte) bool
    routine(721, compare(adc_byte_compare)),         // "=" (byte, byte) bool
    routine(722, compare(adc_byte_compare)),         // "=" (vbyte, vbyte) bool
    routine(723, compare(adc_byte_compare)),         // ">" (byte, byte) bool
    routine(724, compare(adc_byte_compare)),         // ">" (vbyte, vbyte) bool
    routine(725, compare(adc_byte_compare)),         // ">=" (byte, byte) bool
    routine(726, compare(adc_byte_compare)),         // ">=" (vbyte, vbyte) bool
    routine(727, dv3(adu_4strconcat)),               // "+" (byte, byte) byte
    routine(728, dv3(adu_4strconcat)),               // "+" (vbyte, vbyte) vbyte
    routine(729, dv4(adu_11lvch_concat)),            // "+" (lbyte, lbyte) lbyte
    routine(730, dv2(adu_1strtostr)),                // text -> text
    routine(731, dv2(adu_lvch_move)),                // text -> lvch
    routine(732, dv2(adu_1strtostr)),                // text -> byte
    routine(733, dv2(adu_1strtostr)),                // text -> vbyte
    routine(734, dv2(adu_lvch_move)),                // text -> lbyte
    routine(735, dv2(adu_1strtostr)),                // char -> c
    routine(736, dv2(adu_1strtostr)),                // char -> char
    routine(737, dv2(adu_1strtostr)),                // char -> ltext
    routine(738, dv2(adu_1strtostr)),                // char -> text
    routine(739, dv2(adu_1strtostr)),                // char -> vch
    routine(740, dv2(adu_4strtoseclbl)),             // char -> sl
    routine(741, dv2(adu_4strtosecid)),              // char -> ssl
    routine(742, dv2(adu_lvch_move)),                // char -> lvch
    routine(743, dv2(adu_str2bit)),                  // char -> bit
    routine(744, dv2(adu_str2bit)),                  // char -> vbit
    routine(745, dv2(adu_1strtostr)),                // char -> byte
    routine(746, dv2(adu_1strtostr)),                // char -> vbyte
    routine(747, dv2(adu_lvch_move)),                // char -> lbyte
    routine(748, dv2(adu_1strtostr)),                // ltext -> c
    routine(749, dv2(adu_1strtostr)),                // ltext -> char
    routine(750, dv2(adu_lolk)),                     // "zr_lolk" (any) tkey
    routine(751, dv2(adu_lolk)),                     // "zr_lolk" (lbyte) tkey
    routine(752, dv2(adu_4strtoseclbl)),             // ltext -> sl
    routine(753, dv2(adu_4strtosecid)),              // ltext -> ssl
    routine(754, dv2(adu_1strtostr)),                // ltext -> ltext
    routine(755, dv2(adu_1strtostr)),                // ltext -> text
    routine(756, dv2(adu_1strtostr)),                // ltext -> vch
    routine(757, dv2(adu_lvch_move)),                // ltext -> lvch
    routine(758, dv2(adu_str2bit)),                  // ltext -> vbit
    routine(759, dv2(adu_str2bit)),                  // ltext -> bit
    routine(760, dv2(adu_1strtostr)),                // ltext -> byte
    routine(761, dv2(adu_1strtostr)),                // ltext -> vbyte
    routine(762, dv2(adu_lvch_move)),                // ltext -> lbyte
    routine(763, dv2(adu_4strtosecid)),              // vch -> ssl
    routine(764, dv3(adu_4strconcat)),               // "+" (byte, vbyte) byte
    routine(765, dv3(adu_4strconcat)),               // "+" (vbyte, byte) byte
    routine(766, dv2(adu_1strtostr)),                // vch -> c
    routine(767, dv2(adu_1strtostr)),                // vch -> char
    routine(768, dv2(adu_1strtostr)),                // vch -> ltext
    routine(769, dv2(adu_1strtostr)),                // vch -> text
    routine(770, dv2(adu_4strtoseclbl)),             // vch -> sl
    routine(771, dv2(adu_1strtostr)),                // vch -> vch
    routine(772, dv2(adu_lvch_move)),                // vch -> lvch
    routine(773, dv2(adu_str2bit)),                  // vch -> bit
    routine(774, dv2(adu_str2bit)),                  // vch -> vbit
    routine(775, dv2(adu_1strtostr)),                // vch -> byte
    routine(776, dv2(adu_1strtostr)),                // vch -> vbyte
    routine(777, dv2(adu_lvch_move)),                // vch -> lbyte
    routine(778, dv2(adu_12byte_seclbl)),            // byte -> sl
    routine(779, dv2(adu_15byte_secid)),             // byte -> ssl
    routine(780, dv2(adu_1strtostr)),                // byte -> byte
    routine(781, dv2(adu_1strtostr)),                // byte -> vbyte
    routine(782, dv2(adu_lvch_move)),                // byte -> lbyte
    routine(783, dv2(adu_1strtostr)),                // byte -> char
    routine(784, dv3(adu_10mny_multu)),              // "*" (dec, money) money
    routine(785, dv3(adu_10mny_multu)),              // "*" (money, dec) money
    routine(786, dv3(adu_7mny_divf)),                // "/" (dec, money) flt
    routine(787, dv3(adu_8mny_divu)),                // "/" (money, dec) money
    routine(788, dv2(adu_1strtostr)),                // byte -> vch
    routine(789, dv3(adu_perm_type)),                // "zrpermittype" (int, int) char
    routine(790, dv2(adu_1strtostr)),                // byte -> ltext
    routine(791, dv2(adu_11seclbl_byte)),            // sl -> byte
    routine(792, dv2(adu_3seclbltostr)),             // sl -> text
    routine(793, dv2(adu_12seclbltoid)),             // sl -> ssl
    routine(794, dv2(adu_3seclbltostr)),             // sl -> c
    routine(795, dv2(adu_3seclbltostr)),             // sl -> vch
    routine(796, dv2(adu_3seclbltostr)),             // sl -> char
    routine(797, dv2(adu_3seclbltostr)),             // sl -> ltext
    routine(798, dv2(adu_2seclbltoseclbl)),          // sl -> sl
    routine(799, dv2(adu_14secid_byte)),             // ssl -> byte
    routine(800, dv2(adu_3secidtostr)),              // ssl -> text
    routine(801, dv2(adu_3secidtostr)),              // ssl -> char
    routine(802, dv2(adu_2secidtosecid)),            // ssl -> ssl
    routine(803, dv2(adu_3secidtostr)),              // ssl -> c
    routine(804, dv2(adu_3secidtostr)),              // ssl -> ltext
    routine(805, dv2(adu_3secidtostr)),              // ssl -> vch
    routine(806, dv2(adu_11secidtolbl)),             // ssl -> sl
    routine(807, dv2(adu_lvch_move)),                // lvch -> lvch
    routine(808, dv2(adu_lvch_move)),                // lvch -> ltext
    routine(809, dv2(adu_lvch_move)),                // lvch -> lbyte
    routine(810, dv2(adu_mb_move_bits)),             // bit -> bit
    routine(811, dv2(adu_mb_move_bits)),             // bit -> vbit
    routine(812, dv2(adu_bit2str)),                  // bit -> vch
    routine(813, dv2(adu_bit2str)),                  // bit -> char
    routine(814, dv2(adu_bit2str)),                  // bit -> ltext
    routine(815, dv2(adu_mb_move_bits)),             // vbit -> vbit
    routine(816, dv2(adu_bit2str)),                  // vbit -> vch
    routine(817, dv2(adu_bit2str)),                  // vbit -> char
    routine(818, dv2(adu_bit2str)),                  // vbit -> ltext
    routine(819, dv2(adu_mb_move_bits)),             // vbit -> vbit
    routine(820, dv2(adu_1strtostr)),                // vbyte -> byte
    routine(821, dv2(adu_1strtostr)),                // vbyte -> vbyte
    routine(822, dv2(adu_lvch_move)),                // vbyte -> lbyte
    routine(823, dv2(adu_12byte_seclbl)),            // vbyte -> sl
    routine(824, dv2(adu_15byte_secid)),             // vbyte -> ssl
    routine(825, dv2(adu_1strtostr)),                // vbyte -> char
    routine(826, dv2(adu_1strtostr)),                // vbyte -> vch
    routine(827, dv2(adu_1strtostr)),                // vbyte -> ltext
    routine(828, dv2(adu_lvch_move)),                // lbyte -> lbyte
    routine(829, dv2(adu_lvch_move)),                // lbyte -> lvch
    no_instance(),                                   // 830
    no_instance(),                                   // 831
    no_instance(),                                   // 832
    no_instance(),                                   // 833
    no_instance(),                                   // 834
    no_instance(),                                   // 835
    no_instance(),                                   // 836
    no_instance(),                                   // 837
    no_instance(),                                   // 838
    no_instance(),                                   // 839
    no_instance(),                                   // 840
    no_instance(),                                   // 841
    no_instance(),                                   // 842
    no_instance(),                                   // 843
    no_instance(),                                   // 844
    no_instance(),                                   // 845
    no_instance(),                                   // 846
    no_instance(),                                   // 847
    no_instance(),                                   // 848
    no_instance(),                                   // 849
    no_instance(),                                   // 850
    no_instance(),                                   // 851
    no_instance(),                                   // 852
    no_instance(),                                   // 853
    no_instance(),                                   // 854
    no_instance(),                                   // 855
    no_instance(),                                   // 856
    no_instance(),                                   // 857
    no_instance(),                                   // 858
    no_instance(),                                   // 859
    no_instance(),                                   // 860
    no_instance(),                                   // 861
    no_instance(),                                   // 862
    no_instance(),                                   // 863
    no_instance(),                                   // 864
    no_instance(),                                   // 865
    no_instance(),                                   // 866
    no_instance(),                                   // 867
    no_instance(),                                   // 868
    no_instance(),                                   // 869
    no_instance(),                                   // 870
    no_instance(),                                   // 871
    no_instance(),                                   // 872
    no_instance(),                                   // 873
    no_instance(),                                   // 874
    no_instance(),                                   // 875
    no_instance(),                                   // 876
    no_instance(),                                   // 877
    no_instance(),                                   // 878
    no_instance(),                                   // 879
    no_instance(),                                   // 880
    no_instance(),                                   // 881
    no_instance(),                                   // 882
    no_instance(),                                   // 883
    no_instance(),                                   // 884
    no_instance(),                                   // 885
    no_instance(),                                   // 886
    no_instance(),                                   // 887
    no_instance(),                                   // 888
    no_instance(),                                   // 889
    no_instance(),                                   // 890
    no_instance(),                                   // 891
    no_instance(),                                   // 892
    no_instance(),                                   // 893
    no_instance(),                                   // 894
    no_instance(),                                   // 895
    no_instance(),                                   // 896
    no_instance(),                                   // 897
    no_instance(),                                   // 898
    no_instance(),                                   // 899
    routine(900, dv2(adu_6seclbl_hex)),              // "hex" (sl) vch
    routine(901, dv2(adu_6secid_hex)),               // "hex" (ssl) vch
    routine(902, dv2(adu_7seclbl_extlen)),           // "length" (sl) int
    routine(903, dv2(adu_7secid_extlen)),            // "length" (ssl) int
    no_instance(),                                   // 904
    no_instance(),                                   // 905
    no_instance(),                                   // 906
    no_instance(),                                   // 907
    routine(908, dv3(adu_8seclbl_lub)),              // "seclabel_lub" (any, any) sl
    routine(909, dv3(adu_13seclbl_disjoint)),        // "seclabel_disjoint" (sl, sl) int
    no_instance(),                                   // 910
    no_instance(),                                   // 911
    no_instance(),                                   // 912
    routine(913, dv3(adu_ifnull)),                   // "ifnull" (ssl, ssl) ssl
    computed(914),                                   // "<>" (ssl, ssl) bool
    computed(915),                                   // "<" (ssl, ssl) bool
    computed(916),                                   // "<=" (ssl, ssl) bool
    computed(917),                                   // "=" (ssl, ssl) bool
    computed(918),                                   // ">" (ssl, ssl) bool
    computed(919),                                   // ">=" (ssl, ssl) bool
    aggregate(920, adu_B0a_noagwork, adu_N1a_any, adu_E0a_anycount), // "any" (ssl) int
    aggregate(921, adu_B0a_noagwork, adu_N2a_count, adu_E0a_anycount), // "count" (ssl) int
    no_instance(),                                   // 922
    no_instance(),                                   // 923
    no_instance(),                                   // 924
    no_instance(),                                   // 925
    no_instance(),                                   // 926
    no_instance(),                                   // 927
    no_instance(),                                   // 928
    no_instance(),                                   // 929
    no_instance(),                                   // 930
    no_instance(),                                   // 931
    no_instance(),                                   // 932
    no_instance(),                                   // 933
    no_instance(),                                   // 934
    no_instance(),                                   // 935
    no_instance(),                                   // 936
    computed(937),                                   // "=" (ssl, sl) bool
    computed(938),                                   // "=" (sl, ssl) bool
    computed(939),                                   // "<>" (ssl, sl) bool
    computed(940),                                   // "<>" (sl, ssl) bool
    computed(941),                                   // ">=" (ssl, sl) bool
    computed(942),                                   // ">=" (sl, ssl) bool
    computed(943),                                   // "<=" (ssl, sl) bool
    computed(944),                                   // "<=" (sl, ssl) bool
    computed(945),                                   // "<" (ssl, sl) bool
    computed(946),                                   // "<" (sl, ssl) bool
    computed(947),                                   // ">" (ssl, sl) bool
    computed(948),                                   // ">" (sl, ssl) bool
    routine(949, dv1(adu_9seclbl_sess)),             // "session_seclabel" () sl
    routine(950, dv3(adu_ifnull)),                   // "ifnull" (sl, sl) sl
    no_instance(),                                   // 951
    routine(952, dv3(adu_13secid_mac)),              // "zrmacaccess" (sl, int) int
    routine(953, dv3(adu_13secid_mac)),              // "zrmacaccess" (ssl, int) int
    routine(954, dv2(adu_sesspriv)),                 // "session_priv" (any) char
    routine(955, dv2(adu_zrtblstat)),                // "zrtblstat" (int) int
    no_instance(),                                   // 956
    no_instance(),                                   // 957
    no_instance(),                                   // 958
    no_instance(),                                   // 959
    no_instance(),                                   // 960
    no_instance(),                                   // 961
    no_instance(),                                   // 962
    no_instance(),                                   // 963
    no_instance(),                                   // 964
    no_instance(),                                   // 965
    no_instance(),                                   // 966
    no_instance(),                                   // 967
    aggregate(968, adu_B0o_minmax_sec, adu_N6o_max_sec, adu_E0o_minmax_sec), // "max" (ssl) ssl
    no_instance(),                                   // 969
    no_instance(),                                   // 970
    no_instance(),                                   // 971
};
static_assert(sizeof Adi_fi_lkup / sizeof(ADI_FI_LKUP_ENTRY) == 972);

const int32_t Adi_fil_size = sizeof Adi_fi_lkup;

namespace {

constexpr bool lookup_matches_ids()
{
    for (int id = 0; id < 972; ++id)
        if (Adi_fi_lkup[id].adi_fi != nullptr && Adi_fi_lkup[id].adi_fi->adi_finstid != id)
            return false;
    return true;
}
static_assert(lookup_matches_ids(), "a lookup entry sits at another id than its instance");

}  // namespace
