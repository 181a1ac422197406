// The copy utility's static tables: the record types of copy files with
// their names and class-name texts, the record descriptor of each type
// (the catalog table its detail lines fill, each column's source and
// template, and the routines of libformsrt that write, finish and delete
// its objects), the pairing of codes with descriptors, and the extension
// catalogs of the visual application generator.
#include "fe_copyutil.h"

namespace {

// Builds a row of the name table. The name must not be null, so the closing row of the table is
// written out by hand instead.
constexpr CU_RECTYPE_NAME rectype(int32_t code, const char *name, int32_t message)
{
    // The length is counted while compiling and leaves out the terminator: "CUC_FIELD" gives 9.
    int32_t length = 0;
    while (name[length] != '\0')
        ++length;
    return {code, name, length, message};
}

// Column templates: a token of the line of a datatype and length (int(2)
// columns have length 2 and are filled as 4-byte integers), or the id of
// the object at `level`, which id-stack slot level + 1 holds.
constexpr CU_COLUMN token(int32_t index, const char *name, DB_DT_ID datatype, int32_t length,
                          int32_t source = CU_SRC_TOKEN)
{
    // The template holds no value yet, only its length and type. For example, text(2, "fldname",
    // 32) becomes source CU_SRC_TOKEN, index 2, the name, and a null pointer with length 32 and
    // DB_CHR_TYPE.
    return {source, index, name, {nullptr, length, datatype, 0}};
}
constexpr CU_COLUMN integer(int32_t index, const char *name) { return token(index, name, DB_INT_TYPE, 4); }
constexpr CU_COLUMN small(int32_t index, const char *name) { return token(index, name, DB_INT_TYPE, 2); }
constexpr CU_COLUMN real(int32_t index, const char *name) { return token(index, name, DB_FLT_TYPE, 8); }
constexpr CU_COLUMN text(int32_t index, const char *name, int32_t length)
{
    return token(index, name, DB_CHR_TYPE, length);
}
// The length goes into the template as given; nothing is added to it for a count.
constexpr CU_COLUMN varying(int32_t index, const char *name, int32_t length)
{
    return token(index, name, DB_VCH_TYPE, length);
}
constexpr CU_COLUMN id_of_level(int32_t level, const char *name)
{
    // Level 0 reads slot 1, level 1 slot 2 and level 2 slot 3. For this source the index is a slot
    // of the id stack, not the number of a token.
    return {CU_SRC_ID, level + 1, name, {nullptr, 4, DB_INT_TYPE, 0}};
}

// Describes a record with columns. N is deduced from the array, so the column count follows when a
// column is added or removed. The record keeps a pointer to the array and copies nothing, so the
// array must live as long as the record, as the static ones below do.
template <int32_t N>
constexpr CURECORD record(CU_COLUMN (&columns)[N], const char *table, CU_POSTADD postadd = nullptr,
                          CU_DELETE deleter = nullptr, const CU_CLEAR *clear = nullptr, CU_WRITER writer = nullptr)
{
    // The member between postadd and deleter and the last two stay null, and the 0 after the table
    // name is fixed as well; no caller can set them here.
    return {N, columns, table, 0, postadd, nullptr, deleter, clear, writer, nullptr, nullptr};
}
// Describes a record type that fills no table: no columns and an empty, not null, table name. The
// writer comes before the clear list, the reverse of record(); the two pointer types differ, so
// swapped arguments do not compile.
constexpr CURECORD empty_record(CU_WRITER writer = nullptr, const CU_CLEAR *clear = nullptr)
{
    return {0, nullptr, "", 0, nullptr, nullptr, nullptr, clear, writer, nullptr, nullptr};
}

// The columns of application objects and of their components; they
// differ in the level whose id goes into object_id.
#define ZR_KZPOBJECT_COLUMNS(object_level)                                                             \
    text(1, "kzp_source", 180), text(2, "kzp_symbol", 32), integer(3, "retadf_type"),                 \
        text(4, "rettype", 32), integer(5, "retlength"), integer(6, "retscale"),                       \
        integer(7, "kzp_version"), text(8, "kzp_arg1", 48), text(9, "kzp_arg2", 48),                   \
        text(10, "kzp_arg3", 48), text(11, "kzp_arg4", 48), text(12, "kzp_arg5", 48),                  \
        text(13, "kzp_arg6", 48), token(14, "kzp_flags", DB_INT_TYPE, 4, CU_SRC_TOKEN5),               \
        id_of_level(0, "applid"), id_of_level(object_level, "object_id")
// As with the objects above, only object_id depends on the level; kzpdef_applid is taken from
// level 0 in both uses. Tokens 5 and 6 need token() spelled out, because the short forms cannot
// pass CU_SRC_TOKEN5. A change here alters the columns of both dependency records.
#define ZR_KZPDEPEND_COLUMNS(object_level)                                                             \
    text(1, "kzpdef_name", 32), text(2, "kzpdef_owner", 32), integer(3, "object_class"),               \
        integer(4, "kzpdef_deptype"), token(5, "kzp_linkname", DB_CHR_TYPE, 32, CU_SRC_TOKEN5),        \
        token(6, "kzp_deporder", DB_INT_TYPE, 4, CU_SRC_TOKEN5), id_of_level(object_level, "object_id"), \
        id_of_level(0, "kzpdef_applid")

// At level 0 the object is the application itself, so applid and object_id both come from slot 1.
CU_COLUMN appl_columns[] = {ZR_KZPOBJECT_COLUMNS(0)};
// For a component, applid still comes from slot 1 but object_id from slot 2, the id one level
// down. The 14 tokens and the 2 ids make 16 columns, as for the application.
CU_COLUMN kzpobject_columns[] = {ZR_KZPOBJECT_COLUMNS(1)};
CU_COLUMN appl_depend_columns[] = {ZR_KZPDEPEND_COLUMNS(0)};
// The dependency belongs to the component in slot 2, within the application in slot 1.
CU_COLUMN kzpdepend_columns[] = {ZR_KZPDEPEND_COLUMNS(1)};
#undef ZR_KZPOBJECT_COLUMNS
#undef ZR_KZPDEPEND_COLUMNS

// The same id, from slot 2, fills both encode_object and object_id. graph_clear relies on the
// first of these when it names the rows of a graph.
CU_COLUMN escape_columns[] = {
    small(1, "encode_sequence"), varying(2, "encode_estring", 1990), id_of_level(1, "encode_object"),
    id_of_level(1, "object_id"),
};
CU_COLUMN framevar_columns[] = {
    small(1, "fr_seq"), text(2, "var_field", 32), text(3, "var_column", 32), text(4, "var_datatype", 105),
    text(5, "var_comment", 60), id_of_level(1, "object_id"),
};
// mu_seq is the last token here, while framevar_columns has its sequence first. It is written with
// token() because small() takes no source.
CU_COLUMN menuarg_columns[] = {
    text(1, "mu_text", 32), text(2, "mu_field", 32), text(3, "mu_column", 32), text(4, "mu_expr", 240),
    token(5, "mu_seq", DB_INT_TYPE, 2, CU_SRC_TOKEN5), id_of_level(1, "object_id"),
};
// Lengths follow each column and not its name: adf_type has length 2 here, but 4 in
// ZRCUattATtributeTlist.
CU_COLUMN vqcol_columns[] = {
    small(1, "vq_seq"), small(2, "tvq_seq"), text(3, "col_name", 32), text(4, "ref_name", 32),
    small(5, "adf_type"), integer(6, "adf_length"), integer(7, "adf_scale"), integer(8, "col_flags"),
    small(9, "col_sortorder"), text(10, "col_info", 240), id_of_level(1, "object_id"),
};
CU_COLUMN vqtab_columns[] = {
    small(1, "vq_seq"), small(2, "vq_mode"), text(3, "tab_name", 32), text(4, "tab_owner", 32),
    small(5, "tab_section"), small(6, "tab_usage"), integer(7, "tab_flags"), id_of_level(1, "object_id"),
};
// The two sides of a join are given by number, first both tables and then both columns; all six
// tokens have length 2.
CU_COLUMN vqjoin_columns[] = {
    small(1, "vq_seq"), small(2, "join_type"), small(3, "join_tab1"), small(4, "join_tab2"),
    small(5, "join_col1"), small(6, "join_col2"), id_of_level(1, "object_id"),
};

// Each clear list pairs a table with the column holding the object's id and ends with a null pair.
// This one also names the tables of fields and trim, whose own records have no clear list, and
// zr_encoded_forms, which no record here fills.
constexpr CU_CLEAR form_clear[] = {{"zr_forms", "object_id"},
                                   {"zr_fields", "object_id"},
                                   {"zr_trim", "object_id"},
                                   {"zr_encoded_forms", "object_id"},
                                   {nullptr, nullptr}};
constexpr CU_CLEAR joindef_clear[] = {{"zr_joindefs", "object_id"}, {nullptr, nullptr}};
constexpr CU_CLEAR vzkname_clear[] = {{"zr_vzknames", "object_id"}, {nullptr, nullptr}};
// The rows of zr_rcommands are listed with the report, since their own record carries no clear
// list.
constexpr CU_CLEAR report_clear[] = {{"zr_reports", "object_id"}, {"zr_rcommands", "object_id"}, {nullptr, nullptr}};
// The only list that goes by encode_object instead of object_id.
constexpr CU_CLEAR graph_clear[] = {{"zr_encodings", "encode_object"}, {nullptr, nullptr}};

}  // namespace

extern "C" {

// Rows are in no numeric order and end with CU_NOTYPE and a null name, so a search has to walk
// them. A message of 0 means the type has no class-name text. Texts are shared, as by the four
// procedure codes, so a text does not lead back to one code. A new type needs a row here and one
// in zrCUrtcRectypeToCurecord, which lists the same codes in a different order.
const CU_RECTYPE_NAME zrCUntrNameToRectype[] = {
    rectype(-774, "CUC_ADEPEND", 0),
    rectype(-769, "CUC_AODEPEND", 0),
    rectype(CU_FIELD, "CUC_FIELD", 0),
    rectype(CU_TRIM, "CUC_TRIM", 0),
    rectype(CU_RCOMMANDS, "CUC_RCOMMANDS", 0),
    rectype(CU_MZW, "CUO_MZW", CU_MZW_NAME),
    rectype(CU_GCOMMANDS, "CUC_GCOMMANDS", 0),
    rectype(-776, "CUC_VQTAB", 0),
    rectype(-777, "CUC_VQTCOL", 0),
    rectype(-775, "CUC_VQJOIN", 0),
    rectype(-778, "CUC_MENUARG", 0),
    rectype(-779, "CUC_FRMVAR", 0),
    rectype(2001, "OC_APPL", CU_APPL_NAME),
    rectype(2021, "OC_HLPROC", CU_PROC_NAME),
    rectype(2050, "OC_KWLPROC", CU_PROC_NAME),
    rectype(2075, "OC_DBPROC", CU_PROC_NAME),
    rectype(2190, "OC_UNPROC", CU_PROC_NAME),
    rectype(2201, "OC_VZKNAME", CU_VZKNAME_NAME),
    rectype(2210, "OC_KWLFRAME", CU_FRAME_NAME),
    rectype(2220, "OC_LWFRAME", CU_FRAME_NAME),
    rectype(2230, "OC_VZKFRAME", CU_FRAME_NAME),
    rectype(2240, "OC_GRFRAME", CU_FRAME_NAME),
    rectype(2249, "OC_MZWFRAME", CU_FRAME_NAME),
    rectype(2260, "OC_MUFRAME", CU_FRAME_NAME),
    rectype(2261, "OC_APPFRAME", CU_FRAME_NAME),
    rectype(2262, "OC_UPDFRAME", CU_FRAME_NAME),
    rectype(2264, "OC_BRWFRAME", CU_FRAME_NAME),
    rectype(2250, "OC_UNFRAME", CU_FRAME_NAME),
    rectype(3001, "OC_AFORMREF", 0),
    rectype(1601, "OC_FORM", CU_FORM_NAME),
    rectype(1002, "OC_JOINDEF", CU_JOINDEF_NAME),
    rectype(1501, "OC_REPORT", CU_REPORT_NAME),
    rectype(1502, "OC_LWREP", CU_REPORT_NAME),
    rectype(1511, "OC_TZLREP", CU_REPORT_NAME),
    rectype(123, "OC_GRAPH", CU_GRAPH_NAME),
    rectype(2130, "OC_RECORD", CU_RECORD_NAME),
    rectype(CU_RECMEM, "OC_RECMEM", CU_RECMEM_NAME),
    rectype(2110, "OC_GLOBAL", CU_GLOBAL_NAME),
    rectype(2120, "OC_CONST", CU_CONST_NAME),
    rectype(CU_ENCGRAPH, "CUE_GRAPH", CU_GRAPH_NAME),
    rectype(-780, "CUC_ESCAPE", 0),
    {CU_NOTYPE, nullptr, 0, 0},
};

// The only list that reaches level 2: application, class and attribute ids come from slots 1, 2
// and 3. A column's place in the array is not its token number; class_order is the fourth column
// but takes token 1.
CU_COLUMN ZRCUattATtributeTlist[] = {
    id_of_level(0, "appl_id"), id_of_level(1, "class_id"), id_of_level(2, "catt_id"), small(1, "class_order"),
    integer(2, "adf_type"), text(3, "type_name", 32), integer(4, "adf_length"), integer(5, "adf_scale"),
};
// The form's own id is at level 0, so slot 1 fills object_id, unlike the application components
// above, which take theirs from slot 2. The 16 tokens and the id make 17 columns.
CU_COLUMN ZRCUfotFOrmTlist[] = {
    integer(1, "frmaxcol"),  integer(2, "frmaxlin"),   integer(3, "frposx"),     integer(4, "frposy"),
    integer(5, "frfldno"),   integer(6, "frnsno"),     integer(7, "frtrimno"),   integer(8, "frversion"),
    integer(9, "frscrtype"), integer(10, "frscrmaxx"), integer(11, "frscrmaxy"), integer(12, "frscrdpix"),
    integer(13, "frscrdpiy"), integer(14, "frflags"),  integer(15, "fr2flags"),  integer(16, "frtotflds"),
    id_of_level(0, "object_id"),
};
// object_id comes from the same slot 1 as in the form's list, which ties each field to its form.
// The 27 token numbers give the order of values on the line, so a number left out or used twice
// would put values into the wrong columns.
CU_COLUMN ZRCUfitFIeldTlist[] = {
    integer(1, "flseq"),        text(2, "fldname", 32),    integer(3, "fldatatype"),  integer(4, "fllength"),
    integer(5, "flprec"),       integer(6, "flwidth"),     integer(7, "flmaxlin"),    integer(8, "flmaxcol"),
    integer(9, "flposy"),       integer(10, "flposx"),     integer(11, "fldatawidth"), integer(12, "fldatalin"),
    integer(13, "fldatacol"),   text(14, "fltitle", 50),   integer(15, "fltitcol"),   integer(16, "fltitlin"),
    integer(17, "flintrp"),     integer(18, "fldflags"),   integer(19, "fld2flags"),  integer(20, "fldfont"),
    integer(21, "fldptsz"),     text(22, "fldefault", 50), text(23, "flformat", 50),  text(24, "flvalmsg", 100),
    text(25, "flvalchk", 255),  integer(26, "fltype"),     integer(27, "flsubseq"),   id_of_level(0, "object_id"),
};
CU_COLUMN ZRCUtrtTRimTlist[] = {
    integer(1, "trim_col"), integer(2, "trim_lin"),  text(3, "trim_trim", 150), integer(4, "trim_flags"),
    integer(5, "trim2_flags"), integer(6, "trim_font"), integer(7, "trim_ptsz"), id_of_level(0, "object_id"),
};
// There is no id column: all twelve values come from the line, and the graph is known by graphid
// and gowner.
CU_COLUMN ZRCUmztMZwTlist[] = {
    text(1, "graphid", 32), text(2, "gowner", 32), integer(3, "gdate"),   integer(4, "gtupcnt"),
    integer(5, "gvalcnt"),  integer(6, "gseries"), integer(7, "gserlen"), integer(8, "glabels"),
    integer(9, "glbllen"),  integer(10, "xtype"),  integer(11, "ytype"),  integer(12, "ztype"),
};
// Each command repeats graphid and gowner as its first two tokens, which join it to its graph
// without an id. gflt is the only floating-point column in these tables.
CU_COLUMN ZRCUgctGCommandsTlist[] = {
    text(1, "graphid", 32),  text(2, "gowner", 32),   integer(3, "gseqno"), integer(4, "gcontinue"),
    text(5, "gmodule", 12),  text(6, "gcommand", 12), integer(7, "gint"),   real(8, "gflt"),
    text(9, "gstr", 255),
};
CU_COLUMN ZRCUjdtJoinDefTlist[] = {
    integer(1, "qtype"), text(2, "qinfo1", 32), text(3, "qinfo2", 32), text(4, "qinfo3", 32),
    text(5, "qinfo4", 32), id_of_level(0, "object_id"),
};
CU_COLUMN ZRCUvntVzkNameTlist[] = {
    text(1, "relname", 32), text(2, "frname", 32), integer(3, "vzktype"), id_of_level(0, "object_id"),
};
CU_COLUMN ZRCUlwtListwrightTlist[] = {
    text(1, "reptype", 1), integer(2, "repacount"), integer(3, "repscount"), integer(4, "repqcount"),
    integer(5, "repbcount"), id_of_level(0, "object_id"),
};
// Lines belong to the report through object_id, from the same slot 1 that ZRCUlwtListwrightTlist
// uses.
CU_COLUMN ZRCUrctRCommandsTlist[] = {
    text(1, "rcotype", 2), integer(2, "rcosequence"), text(3, "rcosection", 12), text(4, "rcoattid", 32),
    text(5, "rcocommand", 12), text(6, "rcotext", 100), id_of_level(0, "object_id"),
};

// The only record with a delete routine; it has no clear list. It fills the same table as the
// components' record below, but takes object_id from level 0.
CURECORD ZRCUaprAPplRecord = record(appl_columns, "zr_kzpobjects", nullptr, ZRCUdaDeleteAppl);
CURECORD ZRCUapdAPplDepend = record(appl_depend_columns, "zr_kzpdependencies");
// Shared by procedures, frames, globals, constants and other components, so a change to its
// columns or its post-add routine reaches all of those types.
CURECORD ZRCUkorKzpObjectRecord = record(kzpobject_columns, "zr_kzpobjects", ZRCUpkaPostKzpobjectAdd);
CURECORD ZRCUkdrKzpDependRecord = record(kzpdepend_columns, "zr_kzpdependencies");
CURECORD ZRCUecrEscapeCodeRecord = record(escape_columns, "zr_encodings");
CURECORD ZRCUfvFrameVarRecord = record(framevar_columns, "zr_framevars");
CURECORD ZRCUmaMenuArgRecord = record(menuarg_columns, "zr_menuargs");
CURECORD ZRCUvqcVQColRecord = record(vqcol_columns, "zr_vqtabcols");
CURECORD ZRCUvqtVQTabRecord = record(vqtab_columns, "zr_vqtables");
CURECORD ZRCUvqjVQJoinRecord = record(vqjoin_columns, "zr_vqjoins");
CURECORD ZRCUatrATtributeRecord = record(ZRCUattATtributeTlist, "zr_kzpclasses");
// Gives CU_ENCGRAPH a descriptor that does nothing, so its entry in the pairing table is not null.
CURECORD ZRCUenrENcodedRecord = empty_record();
// Null stands in the deleter's place because the arguments go by position: a form is cleared
// through its list, and the post-add routine and the writer are its own.
CURECORD ZRCUforFOrmRecord =
    record(ZRCUfotFOrmTlist, "zr_forms", ZRCUpfaPostFormAdd, nullptr, form_clear, ZRCUcfoCopyFormOut);
CURECORD ZRCUfirFIeldRecord = record(ZRCUfitFIeldTlist, "zr_fields");
CURECORD ZRCUtrrTRimRecord = record(ZRCUtrtTRimTlist, "zr_trim");
// Has a writer but no clear list, in keeping with its columns, which hold no object id.
CURECORD ZRCUmzrMZwRecord = record(ZRCUmztMZwTlist, "graphs", nullptr, nullptr, nullptr, ZRCUcmoCopyMzwgraphOut);
CURECORD ZRCUgcrGCommandsRecord = record(ZRCUgctGCommandsTlist, "gcommands");
CURECORD ZRCUjdrJoinDefRecord =
    record(ZRCUjdtJoinDefTlist, "zr_joindefs", nullptr, nullptr, joindef_clear, ZRCUcjoCopyJoindefOut);
CURECORD ZRCUvnrVzkNameRecord =
    record(ZRCUvntVzkNameTlist, "zr_vzknames", nullptr, nullptr, vzkname_clear, ZRCUcvoCopyVzknameOut);
CURECORD ZRCUlwrListwrightRecord =
    record(ZRCUlwtListwrightTlist, "zr_reports", nullptr, nullptr, report_clear, ZRCUcroCopyReportOut);
CURECORD ZRCUrcrRCommandsRecord = record(ZRCUrctRCommandsTlist, "zr_rcommands");
// A graph fills no columns of its own; the rows that graph_clear names, in zr_encodings, are
// filled through ZRCUecrEscapeCodeRecord.
CURECORD ZRCUchrCHartixRecord = empty_record(ZRCUccoCopyChartixOut, graph_clear);

// Pairs each code with its descriptor; look up by code, since positions do not match those of the
// name table. Several codes may share one descriptor, as 1501, 1502 and 1511 share the report's.
// The null pointer stands only in the closing row.
const CU_RECTYPE_RECORD zrCUrtcRectypeToCurecord[] = {
    {-774, &ZRCUapdAPplDepend},
    {-769, &ZRCUkdrKzpDependRecord},
    {CU_FIELD, &ZRCUfirFIeldRecord},
    {CU_TRIM, &ZRCUtrrTRimRecord},
    {CU_RCOMMANDS, &ZRCUrcrRCommandsRecord},
    {CU_MZW, &ZRCUmzrMZwRecord},
    {CU_GCOMMANDS, &ZRCUgcrGCommandsRecord},
    {-775, &ZRCUvqjVQJoinRecord},
    {-776, &ZRCUvqtVQTabRecord},
    {-777, &ZRCUvqcVQColRecord},
    {-778, &ZRCUmaMenuArgRecord},
    {-779, &ZRCUfvFrameVarRecord},
    {2001, &ZRCUaprAPplRecord},
    {2021, &ZRCUkorKzpObjectRecord},
    {2050, &ZRCUkorKzpObjectRecord},
    {2075, &ZRCUkorKzpObjectRecord},
    {2190, &ZRCUkorKzpObjectRecord},
    {2210, &ZRCUkorKzpObjectRecord},
    {2220, &ZRCUkorKzpObjectRecord},
    {2230, &ZRCUkorKzpObjectRecord},
    {2240, &ZRCUkorKzpObjectRecord},
    {2249, &ZRCUkorKzpObjectRecord},
    {2260, &ZRCUkorKzpObjectRecord},
    {2261, &ZRCUkorKzpObjectRecord},
    {2264, &ZRCUkorKzpObjectRecord},
    {2262, &ZRCUkorKzpObjectRecord},
    {2250, &ZRCUkorKzpObjectRecord},
    {3001, &ZRCUkorKzpObjectRecord},
    {2130, &ZRCUkorKzpObjectRecord},
    {2110, &ZRCUkorKzpObjectRecord},
    {2120, &ZRCUkorKzpObjectRecord},
    {CU_RECMEM, &ZRCUatrATtributeRecord},
    {2201, &ZRCUvnrVzkNameRecord},
    {1601, &ZRCUforFOrmRecord},
    {1002, &ZRCUjdrJoinDefRecord},
    {1501, &ZRCUlwrListwrightRecord},
    {1502, &ZRCUlwrListwrightRecord},
    {1511, &ZRCUlwrListwrightRecord},
    {123, &ZRCUchrCHartixRecord},
    {CU_ENCGRAPH, &ZRCUenrENcodedRecord},
    {-780, &ZRCUecrEscapeCodeRecord},
    {CU_NOTYPE, nullptr},
};

// The codes are separate bits, so one number can stand for several tables: 5 would be zr_framevars
// and zr_vqjoins. They are not the record types of the tables above, although the same five tables
// are filled by types -775 to -779. The CU_NOTYPE row ends the list.
const CU_EXTCATALOG zrCUescExtSysCatalogs[] = {
    {1, "zr_framevars", E_CU0014_EXTENSION_SKIPPED}, {2, "zr_menuargs", E_CU0014_EXTENSION_SKIPPED},
    {4, "zr_vqjoins", E_CU0014_EXTENSION_SKIPPED},   {8, "zr_vqtabcols", E_CU0014_EXTENSION_SKIPPED},
    {16, "zr_vqtables", E_CU0014_EXTENSION_SKIPPED}, {CU_NOTYPE, nullptr, 0},
};

}  // extern "C"
