// The forms terminal layer's test support: the hook table, its doubles,
// the forms control block, forms built in code and the golden screens.
#include "formstest.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "fe_forms.h"
#include "fe_memory.h"
#include "screen_oracle.h"

namespace formstest {

namespace {

// The text arrives as a two-byte count with the characters behind it, so it is cut out by that
// count. Field "lines", column "qty" and text "12" are noted as "lines.qty 12"; a null column
// leaves out the dot and the column.
int32_t range_check(FRAME *, const char *field, const char *column, DB_DATA_VALUE *text, int32_t, const char *,
                    const char *, int32_t, int32_t, const char *, FD_QUALIFY_SINK, void *)
{
    uint16_t count = 0;
    std::memcpy(&count, text->db_data, sizeof count);
    const std::string typed(static_cast<const char *>(text->db_data) + 2, count);
    std::string call = field;
    if (column != nullptr)
        call += std::string(".") + column;
    doubles().range_calls.push_back(call + " " + typed);
    // The value's length must be the characters plus the two count bytes. Another length is added
    // to the note, so a test comparing the noted calls sees it: count 2 with length 6 gives
    // "lines.qty 12 (length 6)".
    if (text->db_length != count + 2)
        doubles().range_calls.back() += " (length " + std::to_string(text->db_length) + ")";
    return doubles().range_rule ? doubles().range_rule(typed) : doubles().range_status;
}

// The note is five words parted by blanks, and the table row tests read them back by position, so
// their order must stay.
int32_t validate(FRAME *, int32_t fieldno, int32_t table, int32_t column, int32_t row, int32_t *changed)
{
    doubles().calls.push_back("validate " + std::to_string(fieldno) + " " + std::to_string(table) + " " +
                              std::to_string(column) + " " + std::to_string(row));
    // The caller may pass null here. Otherwise the value is set before the rule runs, whatever the
    // answer will be.
    if (changed != nullptr)
        *changed = doubles().dependents_changed;
    if (doubles().rule)
        return doubles().rule(fieldno, column, row);
    return doubles().valid;
}

// The aggregate doubles write to the same list as validate, so a test can check the order of
// validations and aggregate calls together.
void invalidate_aggregate(FLDHEAD *column, int32_t mode)
{
    doubles().calls.push_back(std::string("invalidate ") + column->fldname + " " + std::to_string(mode));
}

void process_aggregates(FRAME *form) { doubles().calls.push_back(std::string("process ") + form->frname); }

void invalidate_all(FRAME *form, TABLEFLD *table)
{
    doubles().calls.push_back(std::string("invalidate all ") + form->frname + " " + table->tfhdr.fldname);
}

int32_t goto_check(FRAME *, FRS_EVCB *) { return doubles().may_go; }

int32_t last_row(void *) { return doubles().last_row; }

// The hooks differ in signature but the table holds one pointer type. Such a cast is only good for
// a call through the routine's real type, so a double must keep the signature its slot is called
// with.
template <class Routine>
FT_PROC slot(Routine routine)
{
    return reinterpret_cast<FT_PROC>(routine);
}

// Copies the pointers into an array with one slot more, which the caller fills before raising its
// count. With count 0 the old array is not read and may be null.
template <class Element>
Element **grown(Element **array, int32_t count)
{
    auto **bigger = static_cast<Element **>(
        FEreqmem(0, static_cast<uint32_t>((count + 1) * sizeof(Element *)), 1, nullptr));
    for (int32_t i = 0; i < count; ++i)
        bigger[i] = array[i];
    return bigger;
}

// Sets up a bare one-line data area: the line length equals the width. Columns keep this header
// size; add_field replaces it afterwards, so it has to call this first.
void describe(FLDHEAD *header, FLDTYPEINFO *type, const FieldSpec &spec)
{
    type->fldatatype = spec.datatype;
    type->fllength = spec.length;
    type->flwidth = spec.width;
    type->fldataln = spec.width;
    type->flfmtstr = FEsalloc(spec.format);
    header->flmaxx = spec.width;
    header->flmaxy = 1;
}

}  // namespace

// One record serves the whole test program and outlives each test, which is why initfd clears it.
Doubles &doubles()
{
    static Doubles record;
    return record;
}

FT_PROC *initfd()
{
    // Starting the layer through the fixture comes here, so a test must set its rules and answers
    // after start().
    doubles() = {};
    // The form layer's global table is filled in place and returned, not copied; a later call
    // changes it for everyone holding it.
    FT_PROC *table = fdutprocs;
    table[FT_PROC_GETHDR] = slot(FDgethdr);
    table[FT_PROC_GETTYPE] = slot(FDgettype);
    table[FT_PROC_GETVAL] = slot(FDgetval);
    table[FT_PROC_GETERR] = slot(ZRFDerror);
    table[FT_PROC_RNGCHK] = slot(range_check);
    table[FT_PROC_VALFLD] = slot(validate);
    table[FT_PROC_DMPMSG] = slot(FDdmpmsg);
    table[FT_PROC_DMPCUR] = slot(FDdmpcur);
    table[FT_PROC_FIELDVAL] = slot(FDfieldval);
    table[FT_PROC_SQLEXEC] = slot(ZRFDesiExecSqlImm);
    table[FT_PROC_INVALIDATEAGG] = slot(invalidate_aggregate);
    table[FT_PROC_PROCESSAGGDEPS] = slot(process_aggregates);
    table[FT_PROC_INVALIDALLAGGS] = slot(invalidate_all);
    table[FT_PROC_GOTOCHK] = slot(goto_check);
    table[FT_PROC_LASTDSROW] = slot(last_row);
    table[FT_PROC_DSRECORDS] = nullptr;
    return table;
}

FT_PROC *initfd_form_layer()
{
    // This also resets the doubles. The last-row slot keeps its double and the records slot stays
    // null.
    FT_PROC *table = initfd();
    table[FT_PROC_RNGCHK] = slot(FDrngchk);
    table[FT_PROC_VALFLD] = slot(FDvalidate);
    table[FT_PROC_INVALIDATEAGG] = slot(ZRFViaInvalidateAgg);
    table[FT_PROC_PROCESSAGGDEPS] = slot(ZRFDpadProcessAggDeps);
    table[FT_PROC_INVALIDALLAGGS] = slot(ZRFDiaaInvalidAllAggs);
    table[FT_PROC_GOTOCHK] = slot(ZRFDgcGotoChk);
    return table;
}

int32_t recording_intercept(int32_t code, int32_t type, char *characters, int32_t in_menu)
{
    doubles().offered.push_back(std::to_string(code) + " " + std::to_string(type) + " '" + characters + "' " +
                                std::to_string(in_menu));
    return doubles().intercept_answer;
}

// The object owns the stream; the form layer only borrows it.
DumpFile::DumpFile() : file_(std::tmpfile()) { FDdmpinit(file_); }

DumpFile::~DumpFile()
{
    // Cleared before the close, so that no later dump message goes to a closed stream.
    fddmpfile = nullptr;
    if (file_ != nullptr)
        std::fclose(file_);
}

std::vector<std::string> DumpFile::messages() const
{
    // C requires a flush or a reposition between writing a stream and reading it.
    std::fflush(file_);
    std::rewind(file_);
    std::string text;
    for (int c; (c = std::fgetc(file_)) != EOF;)
        text += static_cast<char>(c);
    // Back to the end, so that the next message is appended after those already read.
    std::fseek(file_, 0, SEEK_END);
    static const std::string kStart = "\n%% ";
    std::vector<std::string> found;
    // In "\n%% ab\n%% cd\n" the markers stand at 0 and 6: the first message is 6 - 0 - 4 = 2
    // characters, "ab", and the last runs to the end, "cd\n". Text before the first marker is
    // dropped.
    for (std::size_t at = text.find(kStart); at != std::string::npos;) {
        const std::size_t next = text.find(kStart, at + kStart.size());
        found.push_back(text.substr(at + kStart.size(), next == std::string::npos ? next : next - at - kStart.size()));
        at = next;
    }
    return found;
}

// The blocks are static, so each call returns the same address and resets what earlier callers
// hold. FormsRunning relies on this: its second call yields the very block the layer was started
// with.
FRS_CB *control_block()
{
    static FRS_AVCB activation;
    static FRS_EVCB event;
    static FRS_GLCB global;
    static FRS_CB block;
    activation = {};
    activation.av_switch[FRS_AV_VALIDATE_NEXT] = 1;
    activation.av_switch[FRS_AV_ACTIVATE_NEXT] = 1;
    activation.av_switch[FRS_AV_ACTIVATE_BEFORE] = 1;
    event = {};
    global = {};
    global.options = FRS_GL_EDITOR;
    block = {&activation, &event, &global};
    return &block;
}

FRAME *new_form(const char *name, int32_t lines, int32_t columns)
{
    FRAME *form = FDnewfrm(name);
    form->frmaxy = lines;
    form->frmaxx = columns;
    form->frcurfld = 0;
    auto *extension = static_cast<FRRES2 *>(FEreqmem(0, sizeof(FRRES2), 1, nullptr));
    // Field numbers start at 0, so -1 names no field.
    extension->last_field = -1;
    extension->height = lines;
    form->frres2 = extension;
    return form;
}

TRIM *add_trim(FRAME *form, const char *text, int32_t line, int32_t column, int32_t flags)
{
    form->frtrim = grown(form->frtrim, form->frtrimno);
    TRIM *trim = FDnewtrim(text, line, column);
    trim->trmflags = flags;
    form->frtrim[form->frtrimno++] = trim;
    return trim;
}

// A field's number is its place in its list, so the order of the calls matters to tests that name
// fields by number. Display-only fields have a list and numbering of their own.
FIELD *add_field(FRAME *form, const FieldSpec &spec, int32_t line, int32_t column, const char *title,
                 bool boxed, bool display_only)
{
    // References to the form's own count and array, so the code below updates whichever list was
    // chosen.
    int32_t &count = display_only ? form->frnsno : form->frfldno;
    FIELD **&fields = display_only ? form->frnsfld : form->frfld;
    fields = grown(fields, count);
    FIELD *entry = FDnewfld(spec.name, count, FD_REGULAR);
    SIMPLEFLD *field = entry->fld_var.flregfld;
    describe(&field->flhdr, &field->fltype, spec);
    FLDHEAD *header = &field->flhdr;
    header->flposy = line;
    header->flposx = column;
    const int32_t title_width = title != nullptr ? static_cast<int32_t>(std::strlen(title)) : 0;
    if (title != nullptr)
        header->fltitle = FEsalloc(title);
    if (boxed) {
        header->fldflags |= FD_FLD_BOXED;
        header->flmaxy = 3;
        header->flmaxx = std::max(spec.width, title_width) + 2;
        header->fltity = 0;
        header->fltitx = 1;
        field->fltype.fldatax = 1;
        field->flval.fldatay = 1;
    } else {
        header->flmaxx = title_width + (title_width > 0 ? 1 : 0) + spec.width;
        field->fltype.fldatax = title_width + (title_width > 0 ? 1 : 0);
    }
    fields[count++] = entry;
    return entry;
}

FIELD *add_table(FRAME *form, const char *name, int32_t line, int32_t column, int32_t rows,
                 const std::vector<FieldSpec> &columns, int32_t flags, const char *title)
{
    form->frfld = grown(form->frfld, form->frfldno);
    FIELD *entry = FDnewfld(name, form->frfldno, FD_TABLE);
    TABLEFLD *table = entry->fld_var.fltblfld;
    FLDHEAD *header = &table->tfhdr;
    header->fldflags = flags;
    header->flposy = line;
    header->flposx = column;
    const bool titled = title != nullptr;
    const bool separated = (flags & FD_TBL_NO_ROW_LINES) == 0;
    if (titled) {
        header->fltitle = FEsalloc(title);
        header->fltity = 1;
        header->fltitx = 1;
    }
    // The top border, the title and its line, the column titles and their
    // line, then the rows and the bottom border.
    const int32_t column_top = titled ? 2 : 0;
    table->tfstart = column_top + 3;
    table->tfrowlines = 1;
    table->tfrows = rows;
    table->tfcols = static_cast<int32_t>(columns.size());
    table->tfflds = static_cast<TFCOLUMN **>(
        FEreqmem(0, static_cast<uint32_t>((columns.size() + 1) * sizeof(TFCOLUMN *)), 1, nullptr));
    // Column 0 is the left border, and each column takes its width plus one for the line after it.
    // Widths 4, 6 and 5 start at 1, 6 and 13, and the table is 19 wide.
    int32_t position = 1;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        TFCOLUMN *own = FDnewcol(columns[c].name, static_cast<int32_t>(c));
        describe(&own->flhdr, &own->fltype, columns[c]);
        own->flhdr.flposx = position;
        own->flhdr.flposy = column_top;
        own->flhdr.fltitle = FEsalloc(columns[c].name);
        own->flhdr.fltity = 1;
        own->flhdr.fltitx = 0;
        position += columns[c].width + 1;
        table->tfflds[c] = own;
    }
    header->flmaxx = position;
    // Four rows without a title take 3 + 4 + 3 + 1 = 11 lines, the second 3 being the lines
    // between rows. With FD_TBL_NO_ROW_LINES it is 8.
    header->flmaxy = table->tfstart + rows + (separated ? rows - 1 : 0) + 1;
    form->frfld[form->frfldno++] = entry;
    return entry;
}

// Stops at the first field that fails, leaving the ones after it uncompleted.
bool complete(FRAME *form)
{
    for (int32_t i = 0; i < form->frfldno; ++i)
        if (FDcrfld(form, form->frfld[i]) != 1)
            return false;
    for (int32_t i = 0; i < form->frnsno; ++i)
        if (FDcrfld(form, form->frnsfld[i]) != 1)
            return false;
    return true;
}

// Only the count and the characters are written; the buffer behind them keeps its old content. The
// text must fit the buffer, as its size is not checked here.
void show(FLDVALUE *value, const std::string &text)
{
    const auto count = static_cast<uint16_t>(text.size());
    std::memcpy(value->fldisp->db_data, &count, sizeof count);
    std::memcpy(value->flbufr, text.data(), text.size());
}

// Cells are stored row after row: with three columns, row 3, column 1 is entry 10.
FLDVALUE *cell(FIELD *table, int32_t row, int32_t column)
{
    TABLEFLD *tf = table->fld_var.fltblfld;
    return &tf->tfvalues[row * tf->tfcols + column];
}

// Returns a reference, so a test can set the flags as well as read them.
int32_t &cell_flags(FIELD *table, int32_t row, int32_t column)
{
    TABLEFLD *tf = table->fld_var.fltblfld;
    return tf->tfflags[row * tf->tfcols + column];
}

std::string screen_text(const std::string &bytes, int lines, int columns)
{
    // Each call replays the bytes on a new screen, so they must hold everything sent since the
    // start, not just the latest part.
    ScreenOracle oracle(lines, columns);
    oracle.feed(bytes);
    std::string rows;
    for (int row = 0; row < lines; ++row) {
        std::string text = oracle.row(row);
        // In a blank row nothing is found, and npos + 1 wraps to 0, so the whole row is erased and
        // only its newline remains.
        text.erase(text.find_last_not_of(' ') + 1);
        rows += text + "\n";
    }
    return rows;
}

std::string screen_attributes(const std::string &bytes, int lines, int columns)
{
    ScreenOracle oracle(lines, columns);
    oracle.feed(bytes);
    std::string rows;
    for (int row = 0; row < lines; ++row) {
        std::string text;
        for (int column = 0; column < columns; ++column) {
            const ScreenOracle::Cell cell = oracle.cell(row, column);
            text += cell.reverse ? 'r' : cell.bold ? 'b' : cell.underline ? 'u' : cell.blink ? 'k' : '.';
        }
        // Trailing dots are cut, so a reader who wants a fixed column must pad the row first.
        text.erase(text.find_last_not_of('.') + 1);
        rows += text + "\n";
    }
    return rows;
}

std::string golden(const std::string &name, const std::string &actual)
{
    const std::string path = std::string(FORMSTERM_GOLDEN_DIR) + "/" + name;
    // Being set is enough, even to an empty value. The comparison then passes, since the file read
    // back was just written from the same text.
    if (std::getenv("ZR_UPDATE_GOLDEN") != nullptr) {
        // The stream closes at the end of this block, so the text is in the file before it is read
        // below.
        std::ofstream out(path);
        out << actual;
    }
    // A file that cannot be opened reads as an empty string, so a missing golden screen shows up
    // as a difference from any non-empty text.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace formstest
