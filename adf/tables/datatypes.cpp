// The built-in datatype table: one entry per datatype name, with the
// datatype's properties and its 25 routine slots. Start-up copies it into the
// server block; the first entry of an id is the one the id stands for, later
// ones serve name lookup. The first entry with id 0 ends every walk.
#include <cstddef>

#include "adf_tables.h"
#include "adf_routines.h"

namespace {

// The routine slots of one datatype, in slot order.
struct Services {
    // A slot's position fixes which member of ADI_ROUTINE it holds, for example lenchk at
    // ADI_SLOT_LENCHK and dv2 at ADI_SLOT_HMIN. An empty value means the datatype has no routine
    // for that service.
    ADI_ROUTINE slot[ADI_NUM_DT_SLOTS];
};

// The parameter takes its type from the member itself, so a routine with another signature is
// refused by the compiler instead of being stored in the wrong slot.
constexpr ADI_ROUTINE compare(decltype(ADI_ROUTINE::compare) f) { return {.compare = f}; }
constexpr ADI_ROUTINE keybld(decltype(ADI_ROUTINE::keybld) f) { return {.keybld = f}; }
// Named after its slot, not its signature: an export-type routine is stored through the general
// dv2 member, as the histogram routines are.
constexpr ADI_ROUTINE dbtoev(decltype(ADI_ROUTINE::dv2) f) { return {.dv2 = f}; }
// Serves both as an argument for a class that lacks a routine and as the value that without()
// writes into a slot.
constexpr ADI_ROUTINE none() { return {}; }

// Attribute bits, short for the table's column.
constexpr int32_t IMP = AD_IMPLICIT_COERCE, VIS = AD_VISIBLE, CNV = AD_NEEDS_CONVERT,
                  LBL = AD_SHORT_SECLABEL;
// A long type: outside the row, without keys, comparison or histograms.
constexpr int32_t LONG = AD_PERIPHERAL | AD_NO_KEYS | AD_NO_COMPARE | AD_NO_HISTOGRAM;

// Underlying types of the long types.
constexpr DB_DT_ID VCH = DB_VCH_TYPE, VBY = DB_VBYTE_TYPE;

// The slots most built-in datatypes share, with the class's compare, key
// builder and export-type routines.
constexpr Services standard(ADI_ROUTINE compare_routine, ADI_ROUTINE keybld_routine,
                            ADI_ROUTINE dbtoev_routine = none())
{
    // Value initialisation empties the slots first, so those not assigned below, such as
    // ADI_SLOT_XFORM, stay empty and need no line of their own.
    Services s{};
    // The qmx routines are the same for every class built here, numbers and strings alike. Only
    // the compare, key builder and export slots come from the caller.
    s.slot[ADI_SLOT_LENCHK] = {.lenchk = adc_1lenchk_qmx};
    s.slot[ADI_SLOT_COMPARE] = compare_routine;
    s.slot[ADI_SLOT_KEYBLD] = keybld_routine;
    s.slot[ADI_SLOT_GETEMPTY] = {.dv1 = adc_1getempty_qmx};
    s.slot[ADI_SLOT_KLEN] = {.klen = adc_1klen_qmx};
    s.slot[ADI_SLOT_KCVT] = {.kcvt = adc_2kcvt_qmx};
    s.slot[ADI_SLOT_VALCHK] = {.dv1 = adc_1valchk_qmx};
    s.slot[ADI_SLOT_HASHPREP] = {.dv2 = adc_1hashprep_qmx};
    s.slot[ADI_SLOT_HELEM] = {.dv2 = adc_1helem_qmx};
    s.slot[ADI_SLOT_HMIN] = {.dv2 = adc_1hmin_qmx};
    s.slot[ADI_SLOT_HMAX] = {.dv2 = adc_1hmax_qmx};
    s.slot[ADI_SLOT_DHMIN] = {.dv2 = adc_2dhmin_qmx};
    s.slot[ADI_SLOT_DHMAX] = {.dv2 = adc_1dhmax_qmx};
    // Goes in through dv1, unlike the slots around it, which use dv2. The member has to match the
    // one the slot is called through.
    s.slot[ADI_SLOT_ISMINMAX] = {.dv1 = adc_1isminmax_qmx};
    s.slot[ADI_SLOT_HG_DTLN] = {.dv2 = adc_1hg_dtln_qmx};
    s.slot[ADI_SLOT_MINMAXDV] = {.dv2 = adc_1minmaxdv_qmx};
    s.slot[ADI_SLOT_TPLS] = {.tpls = adc_1tpls_qmx};
    s.slot[ADI_SLOT_DECOMPOSE] = {.decompose = adc_1decompose_qmx};
    s.slot[ADI_SLOT_TMLEN] = {.tmlen = adc_1tmlen_qmx};
    s.slot[ADI_SLOT_TMCVT] = {.tmcvt = adc_2tmcvt_qmx};
    // Stays empty unless the class passes a third argument, as dates, numbers, money and the
    // character strings do not.
    s.slot[ADI_SLOT_DBTOEV] = dbtoev_routine;
    return s;
}

// Works on its own copy of the slots, so a class can be derived from another, as kLongtext is from
// kText, without changing it. N is deduced from a named array or from a list in braces.
template <std::size_t N>
constexpr Services without(Services s, const int (&slots)[N])
{
    // Clearing a slot that is already empty changes nothing. The class constants are evaluated
    // during compilation, so a slot number outside the array stops the build.
    for (int slot : slots)
        s.slot[slot] = none();
    return s;
}

// Used by long_type(). kLongtext spells out these same nine slots together with ADI_SLOT_VALCHK,
// so a slot added here has to be added there by hand.
constexpr int kHistogramSlots[] = {ADI_SLOT_HASHPREP, ADI_SLOT_HELEM,   ADI_SLOT_HMIN,
                                   ADI_SLOT_HMAX,     ADI_SLOT_DHMIN,   ADI_SLOT_DHMAX,
                                   ADI_SLOT_HG_DTLN,  ADI_SLOT_MINMAXDV, ADI_SLOT_ISMINMAX};

// Starts from the standard slots without a key builder and takes more away. For long varchar this
// leaves nine: length check, compare, empty value, value check, tpls, decompose, tmlen, tmcvt and
// xform.
constexpr Services long_type(ADI_ROUTINE compare_routine, ADI_ROUTINE dbtoev_routine)
{
    Services s = without(standard(compare_routine, none(), dbtoev_routine), kHistogramSlots);
    // The key length and key conversion slots go as well, in step with the AD_NO_KEYS bit that the
    // LONG attributes give these types.
    s = without(s, {ADI_SLOT_KLEN, ADI_SLOT_KCVT});
    // No other class fills this slot. Long varchar and long byte share the routine, although their
    // underlying types differ.
    s.slot[ADI_SLOT_XFORM] = {.xform = adc_lvch_xform};
    return s;
}

// Built from empty slots instead of from standard(), since only three services apply. Compare, key
// and histogram slots stay empty, so code that walks the slots of all datatypes must expect that.
constexpr Services boolean()
{
    Services s{};
    s.slot[ADI_SLOT_LENCHK] = {.lenchk = adc_2lenchk_bool};
    s.slot[ADI_SLOT_TPLS] = {.tpls = adc_1tpls_qmx};
    s.slot[ADI_SLOT_DECOMPOSE] = {.decompose = adc_1decompose_qmx};
    return s;
}

// For rows that only give a name to an id, such as fe_query, and for the two closing rows with id
// 0.
constexpr Services kNone{};
// The c, char and text classes share one key builder and differ in how they compare. kChar serves
// varchar as well as char.
constexpr Services kC = standard(compare(adu_ccmp), keybld(adu_cbldkey));
constexpr Services kChar = standard(compare(adu_varcharcmp), keybld(adu_cbldkey));
constexpr Services kText = standard(compare(adu_textcmp), keybld(adu_cbldkey));
constexpr Services kLongtext = without(kText, {ADI_SLOT_VALCHK, ADI_SLOT_HASHPREP, ADI_SLOT_HELEM,
                                               ADI_SLOT_HMIN, ADI_SLOT_HMAX, ADI_SLOT_DHMIN,
                                               ADI_SLOT_DHMAX, ADI_SLOT_HG_DTLN,
                                               ADI_SLOT_MINMAXDV, ADI_SLOT_ISMINMAX});
constexpr Services kDate = standard(compare(adu_4date_cmp), keybld(adu_dbldkey));
constexpr Services kFloat = standard(compare(adc_float_compare), keybld(adu_fbldkey));
constexpr Services kInteger = standard(compare(adc_int_compare), keybld(adu_ibldkey));
// Decimal loses only the ISMINMAX slot and keeps the other histogram routines. Both security label
// classes below do the same.
constexpr Services kDecimal =
    without(standard(compare(adc_dec_compare), keybld(adu_decbldkey)), {ADI_SLOT_ISMINMAX});
constexpr Services kMoney = standard(compare(adu_6mny_cmp), keybld(adu_mbldkey));
// One class for table_key and object_key, so its routines have to handle both key lengths.
constexpr Services kLogicalKey =
    standard(compare(adu_1logkey_cmp), keybld(adu_bbldkey), dbtoev(adu_5logkey_exp));
constexpr Services kSecurityLabel =
    without(standard(compare(adu_1seclbl_cmp), keybld(adu_secbldkey), dbtoev(adu_5seclbl_exp)),
            {ADI_SLOT_ISMINMAX});
constexpr Services kShortLabel =
    without(standard(compare(adu_1secid_cmp), keybld(adu_secbldkey), dbtoev(adu_5secid_exp)),
            {ADI_SLOT_ISMINMAX});
// Bit and byte types share the key builder and the export routine. Only the comparison differs,
// and each class covers the fixed and the varying type.
constexpr Services kBit =
    standard(compare(adc_bit_compare), keybld(adu_bitbldkey), dbtoev(adc_1dbtoev_tamris));
constexpr Services kByte =
    standard(compare(adc_byte_compare), keybld(adu_bitbldkey), dbtoev(adc_1dbtoev_tamris));
constexpr Services kLongVarchar = long_type(compare(adu_lvarcharcmp), none());
// Has an export routine but no comparison, the reverse of kLongVarchar.
constexpr Services kLongByte = long_type(none(), dbtoev(adc_1dbtoev_tamris));
constexpr Services kBoolean = boolean();

// Builds one table row during compilation. The many adjacent integer arguments convert to each
// other silently, so a swapped pair compiles: check a new row against the column list at the head
// of the table.
template <std::size_t N>
constexpr ADI_DT_ENTRY dt(const char (&name)[N], DB_DT_ID id, int32_t attributes,
                          int32_t elements, int32_t suffix, int32_t params, int32_t length,
                          int32_t precision, int32_t scale, DB_DT_ID under,
                          const Services &services)
{
    // N counts the closing NUL, so the name and its NUL both have to fit. The longest name here,
    // "short security_label", has 20 characters and needs 21 bytes.
    static_assert(N <= ADI_MAXNAME, "datatype name too long");
    ADI_DT_ENTRY entry{};
    // Copies the NUL too: "c" has N = 2. The bytes after it are zero already, because the entry
    // was value-initialised.
    for (std::size_t i = 0; i < N; ++i)
        entry.adi_dtname[i] = name[i];
    entry.adi_dtid = id;
    entry.adi_dtstat_bits = attributes;
    entry.adi_dt_nelems = elements;
    entry.adi_dtsuffix = suffix;
    entry.adi_dtparams = params;
    // Default lengths belong to the name, not the id: "float" gives 8 and "real" gives 4, though
    // both have DB_FLT_TYPE.
    entry.adi_dtdeflen = length;
    entry.adi_dtdefprec = precision;
    entry.adi_dtdefscale = scale;
    // Zero except for the long types, which name the type of their pieces: varchar for long
    // varchar, byte varying for long byte.
    entry.adi_dtunder = under;
    for (int i = 0; i < ADI_NUM_DT_SLOTS; ++i)
        entry.adi_dt_func[i] = services.slot[i];
    return entry;
}

}  // namespace

// Row order carries meaning. "float" must stay ahead of "f", "real" and "double precision" to
// remain the entry its id stands for, and "integer" ahead of "int", "i" and "smallint". A new name
// for an existing id goes below that id's first row, and every new row goes above "binary", or no
// walk reaches it.
constexpr ADI_DT_ENTRY Adi_1RO_datatypes[] = {
    // Columns: name, id, attributes, protocol elements, length suffix allowed,
    // parameters allowed, default length, precision and scale, underlying
    // type, routines.
    dt("kzrtsstr",             DB_QTXT_TYPE,    0,                0, 0, 0, 0, 0, 0, 0,   kNone),
    dt("c",                    DB_CHR_TYPE,     IMP | VIS,        2, 1, 1, 1, 0, 0, 0,   kC),
    dt("char",                 DB_CHA_TYPE,     IMP | VIS,        1, 0, 1, 1, 0, 0, 0,   kChar),
    dt("date",                 DB_DTE_TYPE,     VIS,              2, 0, 0, 0, 0, 0, 0,   kDate),
    dt("float",                DB_FLT_TYPE,     IMP | VIS,        2, 1, 1, 8, 0, 0, 0,   kFloat),
    dt("integer",              DB_INT_TYPE,     IMP | VIS,        3, 1, 0, 4, 0, 0, 0,   kInteger),
    dt("decimal",              DB_DEC_TYPE,     IMP | VIS | CNV,  2, 0, 1, 3, 5, 0, 0,   kDecimal),
    dt("longtext",             DB_LTXT_TYPE,    IMP,              2, 0, 0, 0, 0, 0, 0,   kLongtext),
    dt("money",                DB_MNY_TYPE,     VIS,              2, 0, 0, 0, 0, 0, 0,   kMoney),
    dt("text",                 DB_TXT_TYPE,     IMP | VIS,        2, 0, 1, 1, 0, 0, 0,   kText),
    dt("varchar",              DB_VCH_TYPE,     IMP | VIS,        2, 0, 1, 1, 0, 0, 0,   kChar),
    dt("boolean",              DB_BOO_TYPE,     IMP,              1, 0, 0, 0, 0, 0, 0,   kBoolean),
    dt("table_key",            DB_TABKEY_TYPE,  VIS | CNV,        2, 0, 0, 0, 0, 0, 0,   kLogicalKey),
    dt("object_key",           DB_LOGKEY_TYPE,  VIS | CNV,        2, 0, 0, 0, 0, 0, 0,   kLogicalKey),
    dt("security_label",       DB_SEC_TYPE,     VIS | CNV,        1, 0, 0, 0, 0, 0, 0,   kSecurityLabel),
    dt("long varchar",         DB_LVCH_TYPE,    VIS | LONG,       2, 0, 1, 0, 0, 0, VCH, kLongVarchar),
    dt("bit",                  DB_BIT_TYPE,     IMP | CNV,        2, 0, 1, 1, 0, 0, 0,   kBit),
    dt("bit varying",          DB_VBIT_TYPE,    IMP | CNV,        2, 0, 1, 1, 0, 0, 0,   kBit),
    dt("byte",                 DB_BYTE_TYPE,    IMP | VIS | CNV,  2, 0, 1, 1, 0, 0, 0,   kByte),
    dt("byte varying",         DB_VBYTE_TYPE,   IMP | VIS | CNV,  2, 0, 1, 1, 0, 0, 0,   kByte),
    dt("long byte",            DB_LBYTE_TYPE,   VIS | CNV | LONG, 2, 0, 1, 0, 0, 0, VBY, kLongByte),
    dt("short security_label", DB_SECID_TYPE,   VIS | LBL,        1, 0, 0, 0, 0, 0, 0,   kShortLabel),
    dt("character",            DB_CHA_TYPE,     IMP | VIS,        1, 0, 1, 1, 0, 0, 0,   kChar),
    dt("vchar",                DB_TXT_TYPE,     IMP | VIS,        2, 0, 1, 1, 0, 0, 0,   kText),
    dt("f",                    DB_FLT_TYPE,     IMP | VIS,        2, 1, 0, 8, 0, 0, 0,   kFloat),
    dt("real",                 DB_FLT_TYPE,     IMP | VIS,        2, 0, 0, 4, 0, 0, 0,   kFloat),
    dt("double precision",     DB_FLT_TYPE,     IMP | VIS,        2, 0, 0, 8, 0, 0, 0,   kFloat),
    dt("int",                  DB_INT_TYPE,     IMP | VIS,        3, 1, 0, 4, 0, 0, 0,   kInteger),
    dt("i",                    DB_INT_TYPE,     IMP | VIS,        3, 1, 0, 4, 0, 0, 0,   kInteger),
    dt("smallint",             DB_INT_TYPE,     IMP | VIS,        3, 0, 0, 2, 0, 0, 0,   kInteger),
    dt("dec",                  DB_DEC_TYPE,     IMP | VIS,        2, 0, 1, 3, 5, 0, 0,   kDecimal),
    dt("numeric",              DB_DEC_TYPE,     IMP | VIS,        2, 0, 1, 3, 5, 0, 0,   kDecimal),
    dt("seclabel_id",          DB_SECID_TYPE,   VIS | LBL,        1, 0, 0, 0, 0, 0, 0,   kShortLabel),
    dt("fe_query",             DB_QUE_TYPE,     0,                0, 0, 0, 0, 0, 0, 0,   kNone),
    dt("ZR_DIFFERENT",         DB_DIF_TYPE,     0,                0, 0, 0, 0, 0, 0, 0,   kNone),
    // The end: the first entry with id 0 stops every walk.
    dt("binary",               DB_NODT,         0,                0, 0, 0, 0, 0, 0, 0,   kNone),
    dt("END_OF_DTs",           DB_NODT,         0,                0, 0, 0, 0, 0, 0, 0,   kNone),
};
// 35 rows that a walk can reach and two with id 0. Adding or removing a row means changing this
// number too.
static_assert(sizeof Adi_1RO_datatypes / sizeof(ADI_DT_ENTRY) == 37);

// In bytes, not rows, and with both closing rows included; divide by sizeof(ADI_DT_ENTRY) for a
// count.
const int32_t Adi_dts_size = sizeof Adi_1RO_datatypes;
