// Form definitions read line by line into the run-time builder's frames:
// the builder lays out titles, data areas and table columns; the type, the
// format and the checks of each field or column are then set from the
// definition. A wrong line stops the build with its file and line.
#include "form_definitions.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <vector>

#include "fe_built_forms.h"
#include "fe_datatypes.h"
#include "fe_formats.h"
#include "fe_memory.h"
#include "fe_session.h"
#include "forms_control.h"

namespace form_definitions {
namespace {

// A definition error: its message, the line's number added by the reader.
struct Wrong {
    // The text alone, without file or line: build_form catches this type and puts "path:line: " in
    // front, so code that throws it need not know where it is.
    std::string what;
};

using Words = std::vector<std::string>;

// The words of a line: blanks separate them, a double-quoted run is one
// word (a backslash takes the next character as it is), "#" outside
// quotes ends the line.
Words split(const std::string &line)
{
    // An unquoted word also ends where a quote or "#" begins, so size 10#wide gives "size" and
    // "10", and a"b" gives two words. An empty pair of quotes gives an empty word, which later
    // checks such as checked_name and number must handle.
    Words words;
    std::size_t at = 0;
    while (at < line.size()) {
        const char c = line[at];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++at;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            std::string word;
            ++at;
            while (at < line.size() && line[at] != '"') {
                // Stepping over the backslash lets the next character in unexamined, so \" does
                // not end the text. A backslash that ends the line has nothing after it and is
                // kept; the text then counts as not closed.
                if (line[at] == '\\' && at + 1 < line.size())
                    ++at;
                word += line[at++];
            }
            // The loop stops either at the closing quote or at the end of the line, and only the
            // second is an error. A quoted text therefore cannot run on to the next line.
            if (at == line.size())
                throw Wrong{"a quoted text is not closed"};
            words.push_back(word);
            ++at;
        } else {
            std::size_t end = at;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' &&
                   line[end] != '"' && line[end] != '#')
                ++end;
            words.push_back(line.substr(at, end - at));
            at = end;
        }
    }
    return words;
}

// Reads the words of one statement, after its keyword and (when it has
// one) its name, option by option.
class Options {
public:
    // Keeps a reference to the words, so they must outlive this object. first is 2 for statements
    // with a name and 1 for size, trim and box.
    Options(const Words &words, std::size_t first) : words_(words), at_(first) {}

    bool more() const { return at_ < words_.size(); }
    // Does not check the end itself: call it only after more() has returned true, as text() does.
    std::string next() { return words_[at_++]; }

    // Takes the following word whatever it is, even one that is also an option's name: title null
    // sets the title to "null". The option is passed in just for the message.
    std::string text(const std::string &option)
    {
        if (!more())
            throw Wrong{option + " needs a value"};
        return next();
    }

    int32_t number(const std::string &option)
    {
        const std::string word = text(option);
        // strtol sets errno on overflow but does not clear it on success, so an old value would
        // make a good number look wrong.
        errno = 0;
        char *end = nullptr;
        // Base 0 takes the base from the prefix: 0x80 is 128, 010 is 8 and 10 is 10.
        const long value = std::strtol(word.c_str(), &end, 0);
        // An empty word needs its own test, because strtol leaves end on the terminator there,
        // just as after a full number. The limits matter where long is wider than 32 bits; where
        // it is not, errno reports the overflow.
        if (word.empty() || *end != '\0' || errno != 0 || value < INT32_MIN || value > INT32_MAX)
            throw Wrong{option + " takes a number, not \"" + word + "\""};
        return static_cast<int32_t>(value);
    }

    // A number from 0 to 1000, both included. As a negative one is refused, -1 can stand for "not
    // given" in data_line and in table().
    int32_t position(const std::string &option)
    {
        const int32_t value = number(option);
        if (value < 0 || value > 1000)
            throw Wrong{option + " is out of range"};
        return value;
    }

private:
    const Words &words_;
    std::size_t at_;
};

std::string checked_name(const Words &words, const char *what)
{
    if (words.size() < 2)
        throw Wrong{std::string(what) + " needs a name"};
    const std::string &name = words[1];
    // Names are looked up, and forms listed in the form file, by at most
    // this many characters.
    if (name.empty() || name.size() > FRS_NAME_SIZE)
        throw Wrong{std::string(what) + " name \"" + name + "\" must have 1 to " +
                    std::to_string(FRS_NAME_SIZE) + " characters"};
    return name;
}

// The frame holds plain char pointers, while the strings of an Entry go when its statement ends,
// so each text put in the frame has to be a copy of its own.
char *copy(const std::string &text)
{
    char *copied = FEsalloc(text.c_str());
    if (copied == nullptr)
        throw Wrong{"out of memory"};
    return copied;
}

// What a field or column line gives.
struct Entry {
    // read_entry fills the members down to flags2 from the words; work_out_type fills the rest and
    // replaces an empty format with the default one.
    std::string name;
    std::string title;
    std::string type;
    std::string format;
    std::string default_text;
    std::string check;
    std::string message;
    bool nullable = false;
    int32_t title_line = 0;
    int32_t title_column = 0;
    int32_t data_line = -1;      // -1: after the title
    int32_t data_column = -1;
    int32_t flags = 0;
    int32_t flags2 = 0;
    // Worked out from the type and the format.
    DB_DATA_VALUE value{};
    int32_t width = 0;           // display width over all lines
    int32_t lines = 1;
};

// Options may come in any order. When one is repeated the last value counts, except for flags and
// flags2, whose values are combined. With simple false, "at" and "data" are unknown options, since
// a column takes its place from its table.
Entry read_entry(const Words &words, bool simple)
{
    Entry entry;
    entry.name = checked_name(words, simple ? "field" : "column");
    Options options(words, 2);
    while (options.more()) {
        const std::string option = options.next();
        if (option == "title") {
            entry.title = options.text(option);
        } else if (option == "type") {
            entry.type = options.text(option);
        } else if (option == "null") {
            entry.nullable = true;
        } else if (option == "format") {
            entry.format = options.text(option);
        } else if (option == "flags") {
            entry.flags |= options.number(option);
        } else if (option == "flags2") {
            entry.flags2 |= options.number(option);
        } else if (option == "default") {
            entry.default_text = options.text(option);
        } else if (option == "check") {
            entry.check = options.text(option);
        } else if (option == "message") {
            entry.message = options.text(option);
        } else if (simple && option == "at") {
            entry.title_line = options.position(option);
            entry.title_column = options.position(option);
        } else if (simple && option == "data") {
            entry.data_line = options.position(option);
            entry.data_column = options.position(option);
        } else {
            throw Wrong{"unknown option \"" + option + "\""};
        }
    }
    if (entry.type.empty())
        throw Wrong{entry.name + " has no type"};
    // The limit is strict to leave room for the terminator in afe_type_text, so work_out_type
    // copies the type whole.
    if (entry.type.size() >= AFE_TYPE_TEXT_SIZE)
        throw Wrong{"type \"" + entry.type + "\" is too long"};
    // The data starts one blank after the title: "Name:" at column 2 has 5 characters, so the data
    // goes to 2 + 5 + 1 = 8. Without a title it takes the title's own place.
    if (entry.data_line < 0) {
        entry.data_line = entry.title_line;
        entry.data_column = entry.title_column +
                            (entry.title.empty() ? 0 : static_cast<int32_t>(entry.title.size()) + 1);
    }
    return entry;
}

// The datatype of the entry's type text, its format (given, else the
// type's default) and the width and lines the format shows.
void work_out_type(Entry &entry)
{
    ADF_CB *cb = FEadfcb();
    if (cb == nullptr)
        throw Wrong{"the datatype facility cannot start"};
    AFE_TYPEDESC desc{};
    desc.afe_nullability = entry.nullable ? AFE_NULLABLE : AFE_NOT_NULLABLE;
    // desc starts as zeros and at most one character less than its size is copied, so the text
    // stays terminated.
    std::strncpy(desc.afe_type_text, entry.type.c_str(), sizeof desc.afe_type_text - 1);
    if (afe_tychk(cb, &desc, &entry.value) != E_DB_OK)
        throw Wrong{"\"" + entry.type + "\" is not a datatype"};
    if (entry.format.empty()) {
        char text[FMT_DEFFMT_MAX] = "";
        if (fmt_deffmt(cb, &entry.value, 0, 0, text) != E_DB_OK)
            throw Wrong{entry.name + " has no default format; give one"};
        entry.format = text;
    }
    // The format calls work on this copy; entry.format stays as it is for the messages and for
    // describe.
    std::string format = entry.format;
    int32_t size = 0;
    // A format's working area varies in size, so the size is asked for first and fmt_setfmt then
    // builds the format in memory of that size.
    if (fmt_areasize(cb, format.data(), &size) != E_DB_OK || size <= 0)
        throw Wrong{"format \"" + entry.format + "\" cannot be read"};
    void *area = FEreqmem(0, static_cast<uint32_t>(size), 1, nullptr);
    FMT *fmt = nullptr;
    int32_t consumed = 0;
    // A successful call is not enough: the format must have been used up to its last character, or
    // a good beginning with something left over would pass.
    if (area == nullptr || fmt_setfmt(cb, format.data(), area, &fmt, &consumed) != E_DB_OK ||
        consumed != static_cast<int32_t>(format.size()))
        throw Wrong{"format \"" + entry.format + "\" cannot be read"};
    int32_t valid = 0;
    // The status tells whether the check could be made and valid tells its answer, so both are
    // tested. f8.2 is a readable format, for example, but cannot show c10.
    if (fmt_isvalid(cb, fmt, &entry.value, &valid) != E_DB_OK || valid != 1)
        throw Wrong{"format \"" + entry.format + "\" cannot show " + entry.type};
    int32_t rows = 0;
    int32_t columns = 0;
    if (fmt_size(cb, fmt, &entry.value, &rows, &columns) != E_DB_OK || rows < 1 || columns < 1)
        throw Wrong{"format \"" + entry.format + "\" cannot show " + entry.type};
    entry.lines = rows;
    entry.width = rows * columns;
}

// Sets what the builder made (a character field of the entry's line
// width) to the entry's width, datatype, format and checks.
void describe(const Entry &entry, FLDHEAD &header, FLDTYPEINFO &type)
{
    // The builder lays the entry out one line wide; the field shows its
    // width over its lines.
    type.flwidth = entry.width;
    type.fldataln = entry.width / entry.lines;
    // These three come from the checked type and replace those of the character field the builder
    // made. A nullable type has a negative datatype code here.
    type.fldatatype = entry.value.db_datatype;
    type.fllength = entry.value.db_length;
    type.flprec = entry.value.db_prec;
    type.flfmtstr = copy(entry.format);
    // An option that was not given leaves the builder's own value in place.
    if (!entry.default_text.empty())
        type.fldefault = copy(entry.default_text);
    if (!entry.check.empty())
        type.flvalstr = copy(entry.check);
    if (!entry.message.empty())
        type.flvalmsg = copy(entry.message);
    // Combined, not assigned, so flags the builder has already set are kept.
    header.fldflags |= entry.flags;
    header.fld2flags |= entry.flags2;
}

// Builds the frame statement by statement while it is open.
class Builder {
public:
    // Closes the frame when a wrong line ends the build early. finish() clears open_ before its
    // own close, so a frame is not closed twice.
    ~Builder()
    {
        if (frame_ != nullptr && open_)
            ZRFDcfCloseFrame(frame_);
    }

    // Needs at least one word; build_form skips lines that split to none. "form" is handled before
    // the test for a frame, because it is the statement that opens one.
    void statement(const Words &words)
    {
        const std::string &keyword = words[0];
        if (keyword == "form") {
            form(words);
            return;
        }
        if (frame_ == nullptr)
            throw Wrong{"the definition must begin with \"form NAME\""};
        if (keyword == "size")
            size(words);
        else if (keyword == "trim")
            trim(words);
        else if (keyword == "box")
            box(words);
        else if (keyword == "field")
            field(words);
        else if (keyword == "table")
            table(words);
        else if (keyword == "column")
            column(words);
        else
            throw Wrong{"unknown statement \"" + keyword + "\""};
    }

    FRAME *finish()
    {
        if (frame_ == nullptr)
            throw Wrong{"no form is defined"};
        // The last table has no later statement to check it, so it is checked here.
        if (table_ != nullptr && table_->tfcols == 0)
            throw Wrong{std::string("table ") + table_->tfhdr.fldname + " has no column"};
        open_ = false;
        if (ZRFDcfCloseFrame(frame_) != 1)
            throw Wrong{"out of memory"};
        // The stored form is an ordinary one: the loader gives it its tag.
        frame_->frmflags = (frame_->frmflags & ~FD_FRM_BUILT) | form_flags_;
        frame_->frtag2 = 0;
        // The size statement can only enlarge the form: with size 60 12, a frame reaching column
        // 75 keeps its width. Without the statement both values are 0 and change nothing.
        frame_->frmaxx = std::max(frame_->frmaxx, columns_);
        frame_->frmaxy = std::max(frame_->frmaxy, lines_);
        return frame_;
    }

private:
    void form(const Words &words)
    {
        if (frame_ != nullptr)
            throw Wrong{"a definition holds one form"};
        const std::string name = checked_name(words, "form");
        Options options(words, 2);
        while (options.more()) {
            const std::string option = options.next();
            if (option != "flags")
                throw Wrong{"unknown option \"" + option + "\""};
            form_flags_ |= options.number(option);
        }
        // Opened only after the name and the options have passed, so a wrong form line leaves no
        // frame behind.
        frame_ = ZRFDofOpenFrame(name.c_str());
        if (frame_ == nullptr)
            throw Wrong{"out of memory"};
        open_ = true;
    }

    void size(const Words &words)
    {
        Options options(words, 1);
        columns_ = options.position("size");
        lines_ = options.position("size");
        if (options.more())
            throw Wrong{"size takes the columns and the lines"};
    }

    // For statements whose fixed values come first: reads what is left of the line, where only
    // "flags N" may stand, any number of times.
    static int32_t trailing_flags(Options &options)
    {
        int32_t flags = 0;
        while (options.more()) {
            const std::string option = options.next();
            if (option != "flags")
                throw Wrong{"unknown option \"" + option + "\""};
            flags |= options.number(option);
        }
        return flags;
    }

    void trim(const Words &words)
    {
        Options options(words, 1);
        // The values are read in statements of their own because each read moves on to the next
        // word, and C++ does not fix the order in which a call's arguments are evaluated.
        const int32_t line = options.position("trim");
        const int32_t column = options.position("trim");
        const std::string text = options.text("trim");
        if (ZRFDattAddTextTrim(frame_, line, column, trailing_flags(options), text.c_str()) == nullptr)
            throw Wrong{"out of memory"};
    }

    void box(const Words &words)
    {
        Options options(words, 1);
        const int32_t top = options.position("box");
        const int32_t left = options.position("box");
        const int32_t bottom = options.position("box");
        const int32_t right = options.position("box");
        // Equal edges are refused as well, so a box spans at least two lines and two columns.
        if (bottom <= top || right <= left)
            throw Wrong{"a box needs its bottom below its top and its right beyond its left"};
        if (ZRFDabtAddBoxTrim(frame_, top, left, bottom, right, trailing_flags(options)) == nullptr)
            throw Wrong{"out of memory"};
    }

    // Fields and tables share one set of names, so a table cannot take the name of a field. Column
    // names are kept apart from these.
    void named(const std::string &name)
    {
        if (!names_.insert(name).second)
            throw Wrong{"\"" + name + "\" is defined twice"};
    }

    void field(const Words &words)
    {
        Entry entry = read_entry(words, true);
        named(entry.name);
        work_out_type(entry);
        // A field ends the table above it: a column line after this one is refused until another
        // table is defined.
        table_ = nullptr;
        // The builder needs the columns per line, the lines and the full width, so the type is
        // worked out first. For c40.20 it gets 20, 2 and 40.
        SIMPLEFLD *field = ZRFDacfAddCharFld(frame_, entry.name.c_str(), entry.title_line, entry.title_column,
                                             entry.title.c_str(), entry.data_line, entry.data_column,
                                             entry.width / entry.lines, entry.lines, entry.width, 0);
        if (field == nullptr)
            throw Wrong{"out of memory"};
        describe_entry(entry, field->flhdr, field->fltype);
    }

    void table(const Words &words)
    {
        const std::string name = checked_name(words, "table");
        named(name);
        if (table_ != nullptr && table_->tfcols == 0)
            throw Wrong{std::string("table ") + table_->tfhdr.fldname + " has no column"};
        Options options(words, 2);
        // Stays -1 until "at" is read, because 0 is a valid line. rows can start at 0, since a
        // table with 0 rows is refused anyway.
        int32_t line = -1;
        int32_t column = 0;
        int32_t rows = 0;
        int32_t titles = 1;
        int32_t separators = 1;
        int32_t flags = 0;
        while (options.more()) {
            const std::string option = options.next();
            if (option == "at") {
                line = options.position(option);
                column = options.position(option);
            } else if (option == "rows") {
                rows = options.position(option);
            } else if (option == "notitles") {
                titles = 0;
            } else if (option == "nolines") {
                separators = 0;
            } else if (option == "flags") {
                flags |= options.number(option);
            } else {
                throw Wrong{"unknown option \"" + option + "\""};
            }
        }
        if (line < 0 || rows < 1)
            throw Wrong{"a table needs \"at LINE COLUMN\" and \"rows N\""};
        table_ = ZRFDatfAddTblFld(frame_, name.c_str(), line, column, rows, titles, separators);
        if (table_ == nullptr)
            throw Wrong{"out of memory"};
        table_->tfhdr.fldflags |= flags;
    }

    void column(const Words &words)
    {
        if (table_ == nullptr)
            throw Wrong{"a column belongs under a table"};
        Entry entry = read_entry(words, false);
        work_out_type(entry);
        // The table's name is part of the key, so two tables may each have a column "name", while
        // a second one in the same table is refused.
        if (!columns_of_table_.insert(std::string(table_->tfhdr.fldname) + "." + entry.name).second)
            throw Wrong{"\"" + entry.name + "\" is defined twice"};
        TFCOLUMN *column = ZRFDaccAddCharCol(frame_, table_, entry.name.c_str(), entry.title.c_str(),
                                             entry.width / entry.lines, entry.lines, entry.width, 0);
        if (column == nullptr)
            throw Wrong{"out of memory"};
        describe_entry(entry, column->flhdr, column->fltype);
    }

    // A scrolling field or column turns on the form's scrolling display.
    void describe_entry(const Entry &entry, FLDHEAD &header, FLDTYPEINFO &type)
    {
        describe(entry, header, type);
        // Tested after describe has added the definition's flags2, so that a scrolling flag from
        // the definition counts too.
        if ((header.fld2flags & FD_FLD2_SCROLLING) != 0)
            frame_->frmflags |= FD_FRM_SCROLLING_ON;
    }

    FRAME *frame_ = nullptr;
    // Needed beside frame_, which stays set after the frame has been closed.
    bool open_ = false;
    // The table that column lines add to; null before the first table and after a field.
    TABLEFLD *table_ = nullptr;
    int32_t form_flags_ = 0;
    int32_t columns_ = 0;
    int32_t lines_ = 0;
    std::set<std::string> names_;
    std::set<std::string> columns_of_table_;
};

}  // namespace

FRAME *build_form(const std::string &path, const std::string &text, std::string &error)
{
    // Declared outside the try block, so it still exists in the handler and closes an unfinished
    // frame on return.
    Builder builder;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    try {
        while (std::getline(in, line)) {
            // Blank and comment lines count too, so the number matches the file. Errors from
            // finish() carry the number of the last line read, or 0 for an empty text.
            ++number;
            const Words words = split(line);
            if (!words.empty())
                builder.statement(words);
        }
        return builder.finish();
    } catch (const Wrong &wrong) {
        error = path + ":" + std::to_string(number) + ": " + wrong.what;
        return nullptr;
    }
}

}  // namespace form_definitions
