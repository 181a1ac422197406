/* The table engine of the text unload file: the section heads, the cell
 * types with their names and converters, the cell lists of the table
 * kinds and the section sets, the registration that makes one of them
 * current, the writing of a record, the format and comment lines, and the
 * driver that walks the sections once per class. */
#include "sections.h"

#include <odb/utillib.h>

#include <array>
#include <cstring>
#include <span>
#include <vector>

// Until uld_RegistTbl has run, the head pointer is null: head_of finds no section and uld_Control
// has none to walk.
ULD_TABLE uld_table = {-1, -1, -1, -1, nullptr, nullptr, {}, {}, {}};

namespace {

// This key ends each lookup table, and the searches in uld_RegistTbl stop on it without a length
// check, so no real kind, set or variant may use 999.
constexpr int32_t table_end = 999;
constexpr int32_t no_such_section = 0x1212FA;
constexpr int32_t corrupt_value = 0x121002;

constexpr std::array<ULD_NAMEPAIR, ULD_SECTIONS> section_name_pairs{{
    {0, "version"}, {1, "class header"}, {2, "super class"}, {3, "property"}, {4, "method"}, {5, "argument"},
    {6, "source"}, {7, "trigger"}, {8, "trigger source"}, {9, "index"}, {10, "instance header"},
    {11, "instance data"},
}};

constexpr std::array<ULD_NAMEPAIR, ULD_CELL_TYPES> cell_name_pairs{{
    {0, "No name"}, {1, "Integer"}, {2, "Real"}, {3, "String"}, {4, "Bytesequence"}, {5, "Boolean"},
    {6, "Decimal"}, {7, "Oid"}, {8, "Oid"}, {9, "Oid"}, {10, "itemname"}, {11, "cfname"}, {12, "clsname"},
    {13, "cfname"}, {14, "clsname"}, {15, "propnum"}, {16, "comment"}, {17, "value"}, {18, "insnum"},
    {19, "maxsize"}, {20, "mtdnum"}, {21, "trgnum"}, {22, "name"}, {23, "parmnum"},
    {24, "length/precision/timeprec"}, {25, "retcfname"}, {26, "retclsname"}, {27, "slctrflg"},
    {28, "supclsnum"}, {29, "source"}, {30, "idxnum"}, {31, "idxname"}, {32, "idxkey"}, {33, "name"},
    {34, "version"}, {35, "lang"}, {36, "length/precision/timeprec"}, {37, "elemnum"}, {38, "Date"},
    {39, "slctrflg"}, {40, "trgrflg"}, {41, "rltpropname"}, {42, "clsno"}, {43, "Tuple"}, {44, "Time"},
    {45, "TimeStamp"}, {46, "length/precision/timeprec"}, {47, "Short"}, {48, "Long"}, {49, "Float"},
    {50, "Double"}, {51, "No name"}, {52, "No name"},
}};

/* Converter variant 0: the routine of each cell type that has one. */
struct ConverterPair {
    int32_t type;
    ULD_CONVERTER routine;
};
// Types 0, 10, 17, 51 and 52 have no routine and would be written as empty cells. Type 17 only
// reserves the place of a value: uld_PutMtdArg replaces it with the type of the argument at hand.
constexpr ConverterPair variant_0[] = {
    {1, uld_IntToStr},      {2, uld_RealToStr},      {3, uld_StrToStr},       {4, uld_ByteseqToStr},
    {5, uld_BooleanToStr},  {6, uld_DecimalToStr},   {7, uld_OidToStr},       {8, uld_OidToStr},
    {9, uld_OidToStr},      {11, uld_StrToStr},      {12, uld_StrToStr},      {13, uld_StrToStr},
    {14, uld_StrToStr},     {15, uld_IntToStr},      {16, uld_StrToStr},      {18, uld_UIntToStr},
    {19, uld_IntToStr},     {20, uld_IntToStr},      {21, uld_IntToStr},      {22, uld_StrToStr},
    {23, uld_IntToStr},     {24, uld_CnvDectypeToStr}, {25, uld_StrToStr},    {26, uld_StrToStr},
    {27, uld_SlctrToStr},   {28, uld_IntToStr},      {29, uld_StrToStr},      {30, uld_IntToStr},
    {31, uld_StrToStr},     {32, uld_StrToStr},      {33, uld_StrToStr},      {34, uld_CnvVersion},
    {35, uld_StrToStr},     {36, uld_IntToStr},      {37, uld_IntToStr},      {38, uld_DateToStr},
    {39, uld_SlctrToStr},   {40, uld_TrflagToStr},   {41, uld_StrToStr},      {42, uld_IntToStr},
    {43, uld_TupleToStr},   {44, uld_TimeToStr},     {45, uld_TimeStampToStr}, {46, uld_IntToStr},
    {47, uld_ShortToStr},   {48, uld_IntToStr},      {49, uld_FloatToStr},    {50, uld_RealToStr},
};
struct Variant {
    int32_t key;
    std::span<const ConverterPair> pairs;
};
constexpr Variant variants[] = {{0, variant_0}, {table_end, {}}};

/* The cell types of sections 0 to 9 of a table kind. */
using CellList = std::span<const int32_t>;
// The lists are indexed by section id. Sections left out get an empty list and so no cells, as
// with kind 0, which has only the version cell.
struct HeadTable {
    int32_t key;
    std::array<CellList, 10> sections;
};

constexpr int32_t version_cells[] = {34};
constexpr int32_t class_head_cells[] = {11, 12, 19, 28, 15, 20, 21, 30, 18, 16};
// Kind 3 has no trigger sections, so its class header lacks the trigger count, type 21. Its
// property, method and argument lists lack the element number, type 37.
constexpr int32_t class_head_cells_3[] = {11, 12, 19, 28, 15, 20, 30, 18, 16};
constexpr int32_t super_cells[] = {13, 14};
constexpr int32_t property_cells[] = {27, 22, 25, 26, 24, 37, 17, 16};
constexpr int32_t property_cells_3[] = {27, 22, 25, 26, 24, 17, 16};
// The order is a contract with the put routine, which fills cells by position: uld_PutMethod puts
// the language in cell 6, the argument count in cell 7 and the comment in cell 8. A change here
// needs the same change there.
constexpr int32_t method_cells[] = {27, 22, 25, 26, 24, 37, 35, 23, 16};
constexpr int32_t method_cells_3[] = {27, 22, 25, 26, 24, 35, 23, 16};
constexpr int32_t argument_cells[] = {27, 33, 25, 26, 24, 37, 17};
constexpr int32_t argument_cells_3[] = {27, 33, 25, 26, 24, 17};
constexpr int32_t source_cells[] = {29};
constexpr int32_t trigger_cells[] = {39, 40, 22, 41, 35, 16};
constexpr int32_t index_cells[] = {31, 32};

constexpr std::array<CellList, 10> kind_1_sections{version_cells, class_head_cells, super_cells, property_cells,
                                                  method_cells,  argument_cells,   source_cells, trigger_cells,
                                                  source_cells,  index_cells};
constexpr HeadTable head_tables[] = {
    {0, {version_cells}},
    {1, kind_1_sections},
    {2, kind_1_sections},
    {3, {version_cells, class_head_cells_3, super_cells, property_cells_3, method_cells_3, argument_cells_3,
         source_cells, {}, {}, index_cells}},
    {table_end, {}},
};

/* A section of a set: its id, kind, cell count and routines. */
struct HeadTemplate {
    int32_t id;
    int32_t kind;
    int32_t cells;
    ULD_PUT put;
    ULD_PUT post;
};
struct SectionSet {
    int32_t key;
    std::span<const HeadTemplate> heads;
};

// The order is the order in the file and also shapes the groups: 4 opens the method group, 5 is
// repeated inside it and 6 closes it, while 7 and 8 do the same for triggers. The cell counts
// equal the lengths of the kind 1 lists.
constexpr HeadTemplate full_set[] = {
    {0, ULD_KIND_ONCE, 1, uld_LineNop, uld_LineNop},
    {1, ULD_KIND_PLAIN, 10, uld_PutClsHead, uld_LineNop},
    {2, ULD_KIND_PLAIN, 2, uld_PutSupCls, uld_LineNop},
    {3, ULD_KIND_PLAIN, 8, uld_PutProperty, uld_LineNop},
    {4, ULD_KIND_GROUP, 9, uld_PutMethod, uld_LineNop},
    {5, ULD_KIND_PLAIN, 7, uld_PutMtdArg, uld_LineNop},
    {6, ULD_KIND_GROUPEND, 1, uld_PutMethodSource, uld_LineNop},
    {7, ULD_KIND_GROUP, 6, uld_PutTrigger, uld_LineNop},
    {8, ULD_KIND_GROUPEND, 1, uld_PutTriggerSource, uld_LineNop},
    {9, ULD_KIND_PLAIN, 2, uld_PutDefIndex, uld_LineNop},
    {10, ULD_KIND_PLAIN, 0, uld_PutInsHead, uld_LineNop},
    {11, ULD_KIND_PLAIN, 0, uld_PutInsData, uld_PostPutInsData},
};
// The set without trigger sections. Its cell counts equal the lengths of the kind 3 lists, for
// example 9 for the class header.
constexpr HeadTemplate short_set[] = {
    {0, ULD_KIND_ONCE, 1, uld_LineNop, uld_LineNop},
    {1, ULD_KIND_PLAIN, 9, uld_PutClsHead, uld_LineNop},
    {2, ULD_KIND_PLAIN, 2, uld_PutSupCls, uld_LineNop},
    {3, ULD_KIND_PLAIN, 7, uld_PutProperty, uld_LineNop},
    {4, ULD_KIND_GROUP, 8, uld_PutMethod, uld_LineNop},
    {5, ULD_KIND_PLAIN, 6, uld_PutMtdArg, uld_LineNop},
    {6, ULD_KIND_GROUPEND, 1, uld_PutMethodSource, uld_LineNop},
    {9, ULD_KIND_PLAIN, 2, uld_PutDefIndex, uld_LineNop},
    {10, ULD_KIND_PLAIN, 0, uld_PutInsHead, uld_LineNop},
    {11, ULD_KIND_PLAIN, 0, uld_PutInsData, uld_PostPutInsData},
};
constexpr SectionSet section_sets[] = {{1, full_set}, {5, full_set}, {9, short_set}, {table_end, {}}};

/* The registered set: its heads (and the end marker) and their cells. The
 * version and class header sections write one record each; the others
 * get their counts per class. */
std::array<ULD_HEAD, ULD_SECTIONS + 1> registered_heads{};
// The heads point straight into these vectors, so they must not grow once a set is registered.
std::array<std::vector<ULD_CELL>, ULD_SECTIONS> registered_cells;

ULD_BUFFER conversion;   // the shared buffer of every cell
// uld_GetFormat returns a pointer into this string, so its result holds only until the next call.
std::string format_line;

// Sections are searched by id because an id is not a position: in the short set, section 9 stands
// at position 7.
ULD_HEAD *head_of(int32_t section)
{
    for (ULD_HEAD *head = uld_table.set_heads; head != nullptr && head->kind != ULD_KIND_END; ++head)
        if (head->id == section) return head;
    return nullptr;
}

int32_t reported(int32_t status)
{
    odb_UtyError(ULD_FAILED, status, ODB_KIND_END);
    return status;
}

/* Writes record `index` of a head: put routine, the cells, post routine. */
int32_t run_record(ULD_HEAD &head, int32_t index)
{
    // The put routine has to come first: it fills the cells, may change their types, and writes
    // any comment lines that belong above the record.
    if (int32_t status = head.put(&head, index)) return status;
    if (int32_t status = uld::write_record(head)) return status;
    return head.post(&head, index);
}

}  // namespace

namespace uld {

const ULD_NAMEPAIR *section_names() { return section_name_pairs.data(); }
const ULD_NAMEPAIR *cell_names() { return cell_name_pairs.data(); }

int32_t write_record(ULD_HEAD &head)
{
    for (int32_t i = 0; i < head.cells; ++i) {
        ULD_CELL &cell = head.cell[i];
        uld_table.cell_index = i;
        // Clearing here makes a cell without a converter come out empty instead of repeating the
        // text of the cell before it.
        conversion.text.clear();
        const ULD_CONVERTER converter =
            cell.type >= 0 && cell.type < ULD_CELL_TYPES ? uld_table.converters[cell.type] : nullptr;
        if (converter != nullptr)
            if (int32_t status = converter(&cell.value, &conversion)) return reported(status);
        // The separator goes before each cell except the first, so three cells a, b and c give
        // "a,b,c". A head with no cells writes just the line end.
        if (int32_t status = uld_PutDelimiter(i == 0 ? "" : ",")) return reported(status);
        if (int32_t status = uld_PutValue(conversion.text.c_str())) return reported(status);
    }
    if (int32_t status = uld_PutDelimiter("\n")) return reported(status);
    return 0;
}

int32_t put_comment(const char *text)
{
    if (int32_t status = uld_PutValue(text)) return reported(status);
    return 0;
}

int32_t put_comment_block(const char *title, const ULD_HEAD &head)
{
    if (int32_t status = put_comment(title)) return status;
    return put_comment(uld_GetFormat(&head));
}

ULD_HEAD *section(int32_t id)
{
    return head_of(id);
}

}  // namespace uld

// Names are stored under their ids, not their positions, and ids out of range are skipped. Both
// arrays must be full length, as the loops look for no end marker.
extern "C" void uld_InitTbl(const ULD_NAMEPAIR *sections, const ULD_NAMEPAIR *cells)
{
    for (int32_t i = 0; i < ULD_SECTIONS; ++i)
        if (sections[i].id >= 0 && sections[i].id < ULD_SECTIONS) uld_table.section_names[sections[i].id] = sections[i].name;
    for (int32_t i = 0; i < ULD_CELL_TYPES; ++i)
        if (cells[i].id >= 0 && cells[i].id < ULD_CELL_TYPES) uld_table.cell_names[cells[i].id] = cells[i].name;
}

// Makes one combination of cell lists, sections and converters current. All three keys are looked
// up before anything changes, so an unknown key leaves the registered set as it was.
extern "C" int32_t uld_RegistTbl(int32_t kind, int32_t set, int32_t variant)
{
    const HeadTable *heads = head_tables;
    while (heads->key != table_end && heads->key != kind) ++heads;
    const SectionSet *sections = section_sets;
    while (sections->key != table_end && sections->key != set) ++sections;
    const Variant *converters = variants;
    while (converters->key != table_end && converters->key != variant) ++converters;
    if (heads->key == table_end || sections->key == table_end || converters->key == table_end) return no_such_section;

    std::size_t count = 0;
    for (const HeadTemplate &templ : sections->heads) {
        std::vector<ULD_CELL> &cells = registered_cells[static_cast<std::size_t>(templ.id)];
        cells.clear();
        // Sections 10 and 11 have no fixed list. They are registered with no cells and a null cell
        // pointer, and need both before they can write data.
        if (templ.id < static_cast<int32_t>(heads->sections.size()))
            for (int32_t type : heads->sections[static_cast<std::size_t>(templ.id)]) cells.push_back(ULD_CELL{type, {}});
        // The smaller of the two counts wins, so a head never claims cells its list does not have.
        // Kind 0 with set 1 asks for 10 class header cells, finds none and gets 0.
        const int32_t cell_count =
            templ.id < 10 ? std::min<int32_t>(templ.cells, static_cast<int32_t>(cells.size())) : 0;
        // The cell pointer is taken only after the list is filled, since adding cells can move a
        // vector's storage. Sections above 1 start with repeat 0 and write nothing until
        // uld_InitTblHead gives them a count.
        registered_heads[count++] = ULD_HEAD{templ.id, templ.id <= 1 ? 1 : 0, cell_count, templ.kind,
                                             cells.empty() ? nullptr : cells.data(), templ.put, templ.post};
    }
    // The end marker is a default head, which relies on ULD_KIND_END being the kind of a zeroed
    // head.
    registered_heads[count] = ULD_HEAD{};
    // The converters are rebuilt from nothing and the heads were rebuilt above, so replacements
    // made through uld_ReplaceCellFunc or uld_ReplaceHeadFunc are lost and must be made after
    // registration.
    for (ULD_CONVERTER &routine : uld_table.converters) routine = nullptr;
    for (const ConverterPair &pair : converters->pairs) uld_table.converters[pair.type] = pair.routine;
    uld_table.kind = kind;
    uld_table.set = set;
    uld_table.variant = variant;
    uld_table.heads = heads;
    uld_table.set_heads = registered_heads.data();
    return 0;
}

// A value of -1 leaves that count alone, while 0 is a real count that silences the section or
// empties its records. Raising the cell count allocates nothing: the head's cell array must
// already be that long.
extern "C" int32_t uld_InitTblHead(int32_t section, int32_t repeat, int32_t cells)
{
    ULD_HEAD *head = head_of(section);
    if (head == nullptr) return no_such_section;
    if (repeat != -1) head->repeat = repeat;
    if (cells != -1) head->cells = cells;
    return 0;
}

// The type is returned whether or not it was in range, so the result does not show that a routine
// was replaced.
extern "C" int32_t uld_ReplaceCellFunc(int32_t type, ULD_CONVERTER routine)
{
    if (type >= 0 && type < ULD_CELL_TYPES) uld_table.converters[type] = routine;
    return type;
}

// Both routines are replaced together and run_record calls them without a null test, so pass
// uld_LineNop for a step that has nothing to do. An unknown section is ignored.
extern "C" void uld_ReplaceHeadFunc(int32_t section, ULD_PUT put, ULD_PUT post)
{
    if (ULD_HEAD *head = head_of(section)) {
        head->put = put;
        head->post = post;
    }
}

extern "C" const char *uld_GetFormat(const ULD_HEAD *head)
{
    format_line = "# ";
    for (int32_t i = 0; i < head->cells; ++i) {
        if (i > 0) format_line += ',';
        const int32_t type = head->cell[i].type;
        // By the time the line is built, uld_PutMtdArg has put the argument's data type into cell
        // 6, and its name would vary from one argument to the next. The fixed word keeps the line
        // the same; for kind 1 arguments it ends in "elemnum,value".
        const bool value_cell = (head->id == 3 || head->id == 5) && i == 6;
        const char *name = type >= 0 && type < ULD_CELL_TYPES ? uld_table.cell_names[type] : nullptr;
        format_line += value_cell ? "value" : (name != nullptr ? name : "");
    }
    format_line += '\n';
    return format_line.c_str();
}

extern "C" int32_t uld_LineNop(ULD_HEAD *, int32_t) { return 0; }
extern "C" int32_t uld_EvalValCondition(void) { return 0; }
extern "C" int32_t uld_VMSetClsMgrOid(void) { return 0; }
extern "C" int32_t uld_VMSetDataObject(void) { return 0; }
extern "C" int32_t uld_VMPutInsData(void) { return 0; }
extern "C" int32_t uld_VMAddClassList(void) { return 0; }
extern "C" int32_t uld_VMMakeVerInsList(void) { return 0; }
extern "C" int32_t uld_VMSetVerInsList(void) { return 0; }
extern "C" int32_t uld_VMMakeDeltaInsList(void) { return 0; }
extern "C" int32_t uld_VMSetDeltaInsList(void) { return 0; }
extern "C" int32_t uld_VMSetPcVerInsList(void) { return 0; }

// Handles one class per round: class_routine moves to the next class or reports the end of the
// list, the sections are written, and clear_routine runs last. A failure returns at once, before
// clear_routine has run for that class.
extern "C" int32_t uld_Control(int32_t (*class_routine)(void), int32_t (*clear_routine)(void))
{
    for (;;) {
        const int32_t next = class_routine();
        if (next == ULD_END_OF_LIST) return 0;
        if (next != 0) return next;
        ULD_HEAD *heads = uld_table.set_heads;
        int32_t group_count = -1;   // -1: no group open
        int32_t group_record = 0;
        std::size_t group_start = 0;
        for (std::size_t h = 0; heads != nullptr && heads[h].kind != ULD_KIND_END; ++h) {
            ULD_HEAD &head = heads[h];
            switch (head.kind) {
            case ULD_KIND_PLAIN:
            case ULD_KIND_ONCE:
                for (int32_t i = 0; i < head.repeat; ++i)
                    if (int32_t status = run_record(head, i)) return status;
                // The count is dropped to 0 after the first class, so this section is not written
                // again for later ones.
                if (head.kind == ULD_KIND_ONCE) head.repeat = 0;
                break;
            case ULD_KIND_GROUP:
                // The group head is reached once per record. The first time it opens the group and
                // fixes the record count; later, after the jump back from the group end, it only
                // writes the next record. With no records the group stays closed and its end is
                // skipped too.
                if (group_count < 0) {
                    if (head.repeat == 0) break;
                    group_count = head.repeat;
                    group_record = 0;
                    group_start = h;
                }
                if (int32_t status = run_record(head, group_record)) return status;
                break;
            case ULD_KIND_GROUPEND:
                if (group_count < 0) break;
                if (int32_t status = run_record(head, group_record)) return status;
                // The loop's own increment follows, so stepping to one before the start lands on
                // the group head. Two methods with one and no arguments run the sections as 4, 5,
                // 6, 4, 6.
                if (++group_record < group_count) h = group_start - 1;
                else group_count = -1;
                break;
            default:
                odb_UtyError(corrupt_value, no_such_section, ODB_KIND_END);
                return no_such_section;
            }
        }
        if (int32_t status = clear_routine()) return status;
    }
}
