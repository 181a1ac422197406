// A text of many lines kept in one column of a table field, one row a
// line: moved to and from files and strings, edited as a whole in the
// system editor, rows broken at the cursor and joined. Lines longer than
// the column are folded into several rows by the display-format engine
// under a folding character format. A tool may register a routine that
// receives a line of trace text at the main steps.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <portlayer/er.h>
#include <portlayer/lo.h>
#include <portlayer/sifile.h>

#include "base/run_time_calls.h"
#include "embed_host_values.h"
#include "eqdefc.h"
#include "fe_errors.h"
#include "fe_formats.h"
#include "fe_formsterm.h"
#include "fe_session.h"
#include "fe_tools.h"
#include "forms_codes.h"
#include "forms_tables.h"
#include "tools/editor_file.h"
#include "tools/field_text.h"
#include "tools/inquiry.h"

namespace {

using tools::Inquired;
using tools::Object;

constexpr int32_t kFileLine = 254;     // the longest piece of a file line taken at once
constexpr int32_t kStringLine = 252;   // and of a string line
constexpr int32_t kErrorText = 80;
constexpr int32_t kTabWidth = 8;

// Process-wide and read once in each Loader::start, so a change affects the loads that start
// later, not one under way. The only conversion must remain a %d for the width.
const char *fold_template = "cf0.%d";   // the folding format; the column's length goes in
// Shared by every error handed out through *error: the pointer is valid until the next one is
// built, and callers must not free it.
char error_text[kErrorText + 1];

// A table field's column, as every routine names it.
struct TextColumn {
    // The three names are borrowed, not copied, and must outlive the object. `column` may be null
    // as long as only table_number and scroll_to are used.
    const char *form;
    const char *table;
    const char *column;

    int32_t table_number(int32_t attribute) const
    {
        return tools::inquired_number({Object::table, form, "", 0, table}, attribute);
    }
    int32_t length() const { return tools::inquired_number({Object::column, form, table, 0, column}, tools::kLength); }

    void scroll_to(int32_t record) const
    {
        if (ZRtbsetio(FRS_TBROW_SCROLL, form, table, FRS_ROW_SCROLL) != 0 && ZRtbsmode("to") != 0)
            ZRtscroll(0, record);
    }
    // The text and record of a display row (FRS_ROW_CURRENT: the cursor's).
    bool row(int32_t display_row, std::string &text, int32_t *record = nullptr) const
    {
        if (ZRtbsetio(FRS_TBROW_GET, form, table, display_row) == 0)
            return false;
        text = tools::cell_text(column, static_cast<size_t>(std::max(length(), 0)));
        if (record != nullptr)
            ZRtcogetio(nullptr, 1, ZR_HT_INTEGER, sizeof *record, record, "_RECORD");
        return true;
    }
    void put(int32_t display_row, const std::string &text) const
    {
        if (ZRtbsetio(FRS_TBROW_PUT, form, table, display_row) == 0)
            return;
        tools::put_cell_text(column, text.c_str());
        ZRTBceColEnd();
    }
    // A new row after display row `after` (0: before the first).
    void insert_after(int32_t after, const std::string &text) const
    {
        if (ZRtbsetio(FRS_TBROW_INSERT, form, table, after) == 0 || ZRtinsert() == 0)
            return;
        tools::put_cell_text(column, text.c_str());
        ZRTBceColEnd();
    }
    void append(const std::string &text) const
    {
        if (ZRtbact(form, table, 1) == 0)
            return;
        tools::put_cell_text(column, text.c_str());
        ZRTBceColEnd();
    }
    // The display row that shows `record` once it is scrolled into view.
    int32_t display_row_of(int32_t record) const
    {
        scroll_to(record);
        const int32_t shown = table_number(tools::kRowsWithData);
        for (int32_t at = 1; at <= shown; ++at) {
            std::string text;
            int32_t found = 0;
            if (row(at, text, &found) && found == record)
                return at;
        }
        return 0;
    }
};

void trace(const char *format, const char *text)
{
    // Tracing costs nothing more than this test until a routine is registered.
    if (zruftfdDiagFunc != nullptr)
        zruftfdDiagFunc(format, text);
}

// The error text of `message` with its arguments, for *error.
char *error_of(int32_t message, const char *name = nullptr, int32_t status = 0)
{
    // With a name the message gets two arguments, name then status. Without one it gets the status
    // alone, as its first argument, and the count of 1 leaves the last pointer unused.
    ZRUGfmt(error_text, sizeof error_text, ERget(message), name != nullptr ? 2 : 1,
            name != nullptr ? static_cast<const void *>(name) : &status, &status);
    return error_text;
}

void show_and_wait(int32_t message, const char *name)
{
    char text[512];
    // The finished text is passed as an argument, not as the format, so a percent sign in a file
    // name is not taken for a conversion.
    FEmsg("%s", 1, ZRUGfmt(text, sizeof text, ERget(message), 1, name));
}

// The white characters at the front of a text, a tab counting 8.
int32_t indentation(std::string_view text)
{
    int32_t count = 0;
    // A tab adds 8 wherever it stands, not up to the next tab stop: a blank and a tab make 9.
    for (const char c : text) {
        if (c == '\t')
            count += kTabWidth;
        else if (c == ' ')
            ++count;
        else
            break;
    }
    return count;
}

// Loads lines into the table field at its current row (appended when it
// holds no rows but its empty one): each line folded to the column's
// length into one row a piece.
class Loader {
public:
    explicit Loader(const TextColumn &target) : target_(target) {}

    // Makes the folding format: 0, or the failing status.
    int32_t start()
    {
        width_ = target_.length();
        if (width_ < 1)
            return 1;
        char format[32];
        std::snprintf(format, sizeof format, fold_template, width_);
        cb_ = FEadfcb();
        int32_t size = 0;
        DB_STATUS status = fmt_areasize(cb_, format, &size);
        if (status != E_DB_OK)
            return status;
        area_.assign(static_cast<size_t>(size), '\0');
        int32_t consumed = 0;
        status = fmt_setfmt(cb_, format, area_.data(), &fmt_, &consumed);
        if (status != E_DB_OK)
            return status;
        int32_t space = 0;
        status = fmt_workspace(cb_, fmt_, nullptr, &space);
        if (status != E_DB_OK)
            return status;
        workspace_.assign(std::max(static_cast<size_t>(space), sizeof(FMT_WORKSPACE)), '\0');

        const int32_t rows = target_.table_number(tools::kDataRows);
        std::string text;
        int32_t record = 0;
        int32_t state = FE_ROW_UNDEFINED;
        if (rows > 0 && target_.row(FRS_ROW_CURRENT, text, &record)) {
            ZRtcogetio(nullptr, 1, ZR_HT_INTEGER, sizeof state, &state, "_STATE");
        }
        appending_ = rows == 0 || (rows == 1 && state == FE_ROW_UNDEFINED) || record < 1;
        if (!appending_) {
            record_ = record;
            after_ = target_.table_number(tools::kRowNumber) - 1;
        }
        return 0;
    }

    // One line (without its newline); `skip_leading_empty` drops empty
    // lines until the first that is not. 0, or the failing status.
    int32_t line(std::string_view text, bool skip_leading_empty)
    {
        std::string line(text);
        // Only blanks are cut from the end; a line of blanks becomes empty, while trailing tabs
        // stay.
        line.erase(line.find_last_not_of(' ') == std::string::npos ? 0 : line.find_last_not_of(' ') + 1);
        if (line.empty() && skip_leading_empty && !seen_text_)
            return 0;
        seen_text_ = true;
        const int32_t indent = indentation(line);
        // The engine takes counted text: a 16-bit length, then the characters without a
        // terminator, hence the two extra bytes. Callers pass pieces of at most 254 characters, so
        // the count fits.
        std::vector<char> input(line.size() + 2);
        const uint16_t count = static_cast<uint16_t>(line.size());
        std::memcpy(input.data(), &count, sizeof count);
        std::memcpy(input.data() + 2, line.data(), line.size());
        // `value` and `display` only point at the vectors, which must stay in place and unresized
        // until the folding loop ends.
        DB_DATA_VALUE value{input.data(), static_cast<int32_t>(input.size()), DB_TXT_TYPE, 0};
        std::vector<char> output(static_cast<size_t>(width_) + 2);
        DB_DATA_VALUE display{output.data(), static_cast<int32_t>(output.size()), DB_LTXT_TYPE, 0};
        auto *workspace = reinterpret_cast<FMT_WORKSPACE *>(workspace_.data());
        DB_STATUS status = ZRfmt_init(cb_, fmt_, &value, workspace);
        if (status != E_DB_OK)
            return status;
        bool pieces = false;
        for (int32_t more = 1;;) {
            status = fmt_multi(cb_, fmt_, &value, workspace, &display, &more, 0, 0);
            if (status != E_DB_OK)
                return status;
            // Tested before the output is used: when `more` comes back 0 this call delivered no
            // piece, and the buffer still holds the previous one.
            if (more == 0)
                break;
            uint16_t shown = 0;
            std::memcpy(&shown, output.data(), sizeof shown);
            std::string piece(output.data() + 2, std::min<size_t>(shown, static_cast<size_t>(width_)));
            // A piece indented one place deeper than its line begins with the blank at which the
            // line was broken. That blank moves to the end, so the length stays the same: for "abc
            // def", a second piece " def" becomes "def ".
            if (indentation(piece) == indent + 1) {
                piece.erase(0, 1);
                piece += ' ';
            }
            row(piece);
            pieces = true;
        }
        // An empty line may fold into no piece at all; a row with one blank keeps its place in the
        // text.
        if (!pieces)
            row(" ");
        return 0;
    }

    // After appending, the table shows its first record. After inserting, record_ has moved on
    // once a row and names the row that was current at the start: from record 12, three rows lead
    // to 15.
    void finish() const { target_.scroll_to(std::max(appending_ ? 1 : record_, 1)); }

private:
    void row(const std::string &piece)
    {
        if (appending_) {
            target_.append(piece);
            return;
        }
        // Once after_ reaches the last display row it stays there, and further rows go in after
        // that row. With 5 display rows and after_ starting at 3, it runs 3, 4, 5, 5.
        target_.insert_after(after_, piece);
        ++record_;
        after_ = std::min(after_ + 1, target_.table_number(tools::kDisplayRows));
    }

    const TextColumn target_;
    ADF_CB *cb_ = nullptr;
    int32_t width_ = 0;
    // Storage given to the engine for fmt_; it must not be resized while fmt_ is in use.
    std::vector<char> area_;
    FMT *fmt_ = nullptr;
    std::vector<char> workspace_;
    bool appending_ = true;
    // Set by the first line that is not skipped; from then on empty lines are kept even when
    // leading ones are dropped.
    bool seen_text_ = false;
    int32_t record_ = 1;    // the record the insertion row has
    int32_t after_ = 0;     // the display row the next row goes after
};

// The lines of a file into the table field: 0 or the failing status.
int32_t load_file(FILE *file, const TextColumn &target)
{
    Loader loader(target);
    int32_t status = loader.start();
    if (status != 0)
        return status;
    std::string line;
    while (tools::read_line(file, line)) {
        // The test for at == 0 gives an empty line its one pass. A line of 600 characters goes in
        // as pieces of 254, 254 and 92, each folded as a line of its own.
        for (size_t at = 0; status == 0 && (at == 0 || at < line.size()); at += kFileLine)
            status = loader.line(std::string_view(line).substr(at, kFileLine), true);
        // Rows loaded before the failure stay in the table field, and the view is not scrolled.
        if (status != 0)
            return status;
    }
    loader.finish();
    return 0;
}

// The column's text of each row that is not deleted, in order.
std::vector<std::string> rows_of(const TextColumn &target)
{
    std::vector<std::string> rows;
    if (ZRtbact(target.form, target.table, 0) == 0)
        return rows;
    const auto length = static_cast<size_t>(std::max(target.length(), 0));
    while (ZRtunload() != 0) {
        if (tools::cell_number("_STATE") == FE_ROW_DELETED)
            continue;
        rows.push_back(tools::cell_text(target.column, length));
    }
    ZRtunend();
    return rows;
}

// Asks for a file name with the prompt `message`: empty when none.
std::string asked_file(int32_t message)
{
    char answer[261] = "";
    ZRprmptio(0, ERget(message), nullptr, 1, ZR_HT_CSTRING, sizeof answer - 1, answer);
    return tools::without_trailing_white(answer);
}

}  // namespace

extern "C" {

// Writes the rows to a temporary file, runs the editor on it and loads the result back. *error is
// set only when 1 is returned; other failures are shown to the user here and give 0, so 0 does not
// prove that the rows were replaced.
int32_t ZRUFtfeTblFldEdit(const char *form, const char *table, const char *column, char **error)
{
    const TextColumn target{form, table, column};
    tools::EditorFile file;
    int32_t status = file.create("tf");
    if (status != OK) {
        *error = error_of(E_FE0009_NO_TEMPORARY, nullptr, status);
        return 1;
    }
    for (const std::string &text : rows_of(target)) {
        std::fputs(text.empty() ? " " : text.c_str(), file.stream());
        std::fputc('\n', file.stream());
    }
    trace("ZRUFtfeTblFldEdit: closing '%s'\n", file.name());
    // Closing writes out the buffered lines, so the editor finds the whole text.
    status = file.close();
    if (status != OK) {
        *error = error_of(E_FE000A_NOT_CLOSED, file.name(), status);
        return 1;
    }
    file.edit();
    // Up to here the table field is untouched, so a file that vanished in the editor leaves the
    // rows as they were.
    if (!file.exists()) {
        show_and_wait(E_FE000B_TEXT_FILE_GONE, file.name());
        return 0;
    }
    trace("ZRUFtfeTblFldEdit: opening '%s' for input\n", file.name());
    status = file.reopen();
    if (status != OK) {
        ZRUGerr(E_FE000C_NOT_REOPENED, UG_ERR_ERROR, 2, file.name(), &status);
        return 0;
    }
    // Cleared only after the file is open again, so a failed reopening loses no rows. The loader
    // then finds no filled row and appends.
    ZRfldclear(table);
    if (load_file(file.stream(), target) != 0)
        ZRUGerr(E_FE000D_NOT_LOADED, UG_ERR_ERROR, 1, file.name());
    trace("ZRUFtfeTblFldEdit: closing '%s'\n", file.name());
    status = file.close_and_remove();
    if (status != OK) {
        *error = error_of(E_FE000A_NOT_CLOSED, file.name(), status);
        return 1;
    }
    return 0;
}

// Loads a named file without prompts or messages: every failure comes back as a status, and the
// caller must report it.
int32_t ZRUFtfnTblFldNiLoad(const char *name, const char *form, const char *table, const char *column)
{
    LOCATION loc{};
    FILE *file = nullptr;
    int32_t status = LOfroms(LO_PATH_FILE, name, &loc);
    if (status == OK)
        status = SIfopen(&loc, "r", SI_TXT, 512, &file);
    if (status != OK)
        return status;
    status = load_file(file, TextColumn{form, table, column});
    const int32_t closed = SIclose(file);
    // The file is closed whatever the load gave, and a load failure takes precedence over one from
    // closing.
    return status != 0 ? status : closed;
}

// Returns 1 with *error set only when closing fails. A missing name, a file that cannot be opened
// and a failed load all give 0, the last two after a message.
int32_t ZRUFtflTblFldLoad(const char *form, const char *table, const char *column, char **error)
{
    trace("ZRUFtflTblFldLoad: entered\n", "");
    const std::string name = asked_file(E_FE000E_LOAD_PROMPT);
    if (name.empty())
        return 0;
    LOCATION loc{};
    // Existence is tested apart from opening so that a mistyped name gets its own message, without
    // a status.
    if (LOfroms(LO_PATH_FILE, name.c_str(), &loc) != OK || LOexist(&loc) != OK) {
        ZRUGerr(E_FE000F_NO_SUCH_FILE, UG_ERR_ERROR, 1, name.c_str());
        return 0;
    }
    trace("ZRUFtflTblFldLoad: opening '%s' for input\n", name.c_str());
    FILE *file = nullptr;
    int32_t status = SIfopen(&loc, "r", SI_TXT, 512, &file);
    if (status != OK) {
        ZRUGerr(E_FE0010_NOT_OPENED, UG_ERR_ERROR, 2, name.c_str(), &status);
        return 0;
    }
    if (load_file(file, TextColumn{form, table, column}) != 0)
        ZRUGerr(E_FE0011_NOT_LOADED, UG_ERR_ERROR, 1, name.c_str());
    trace("ZRUFtflTblFldLoad: closing '%s'\n", name.c_str());
    status = SIclose(file);
    if (status != OK) {
        *error = error_of(E_FE000A_NOT_CLOSED, name.c_str(), status);
        return 1;
    }
    return 0;
}

// Loads a string as the file routines load a file, except that empty lines at the front are kept.
// A null or empty text adds no row.
int32_t ZRUFtfsTblFldString(const char *text, const char *form, const char *table, const char *column)
{
    Loader loader(TextColumn{form, table, column});
    int32_t status = loader.start();
    if (status != 0)
        return status;
    std::string_view rest = text != nullptr ? text : "";
    while (!rest.empty()) {
        const size_t newline = rest.find('\n');
        // Without a newline `newline` is npos, and substr then takes all that is left.
        const std::string_view line = rest.substr(0, newline);
        for (size_t at = 0; status == 0 && (at == 0 || at < line.size()); at += kStringLine)
            status = loader.line(line.substr(at, kStringLine), false);
        if (status != 0)
            return status;
        // The newline is consumed with its line, so a final one adds no row: "a\nb\n" gives two
        // lines, "a\n\nb" three.
        rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
    }
    loader.finish();
    return 0;
}

// *written tells whether a complete file exists: it turns 1 only after a successful close. A
// return of 0 with *written at 0 means that no name was given or the file could not be created.
int32_t ZRUFtfuTblFldUnload(const char *form, const char *table, const char *column, char **error,
                            int32_t *written)
{
    *written = 0;
    trace("ZRUFtfuTblFldUnload: entered\n", "");
    const std::string name = asked_file(E_FE0012_UNLOAD_PROMPT);
    if (name.empty())
        return 0;
    trace("ZRUFtfuTblFldUnload: opening '%s' for input\n", name.c_str());
    LOCATION loc{};
    FILE *file = nullptr;
    int32_t status = LOfroms(LO_PATH_FILE, name.c_str(), &loc);
    if (status == OK)
        status = SIfopen(&loc, "w", SI_TXT, 512, &file);
    if (status != OK) {
        ZRUGerr(E_FE0013_NOT_CREATED, UG_ERR_ERROR, 2, name.c_str(), &status);
        return 0;
    }
    // rows_of has collected every text and ended the unload before the first line is written, so a
    // write error can return from inside the loop.
    for (const std::string &text : rows_of(TextColumn{form, table, column})) {
        if (SIputrec((text + "\n").c_str(), file) != OK) {
            status = SI_CANT_WRITE;
            SIclose(file);
            *error = error_of(E_FE0014_NOT_WRITTEN, name.c_str(), status);
            return 1;
        }
    }
    trace("ZRUFtfuTblFldUnload: closing '%s'\n", name.c_str());
    status = SIclose(file);
    if (status != OK) {
        *error = error_of(E_FE000A_NOT_CLOSED, name.c_str(), status);
        return 1;
    }
    *written = 1;
    return 0;
}

int32_t ZRUFtfiTblFldInsert(const char *form, const char *table)
{
    const TextColumn target{form, table, nullptr};
    const int32_t row = target.table_number(tools::kRowNumber);
    return ZRtbsetio(FRS_TBROW_INSERT, form, table, std::max(row - 1, 0)) != 0 && ZRtinsert() != 0 ? 0 : 1;
}

int32_t ZRUFtfdTblFldDelete(const char *form, const char *table)
{
    return ZRtbsetio(FRS_TBROW_DELETE, form, table, FRS_ROW_CURRENT) != 0 && ZRtdelrow(0) != 0 ? 0 : 1;
}

int32_t ZRUFtfbTblFldBreak(const char *form, const char *table, const char *column)
{
    const TextColumn target{form, table, column};
    const int32_t cursor = tools::inquired_number({Object::frs}, tools::kCursorColumn);
    const int32_t row = target.table_number(tools::kRowNumber);
    const int32_t start = tools::inquired_number({Object::row, form, table, row, column}, tools::kStartColumn);
    std::string text;
    if (!target.row(FRS_ROW_CURRENT, text))
        return 1;
    const size_t at = static_cast<size_t>(std::clamp<int32_t>(cursor - start, 0, static_cast<int32_t>(text.size())));
    target.put(row, text.substr(0, at));
    target.insert_after(row, text.substr(at));
    return 0;
}

int32_t ZRUFtfjTblFldJoin(const char *form, const char *table, const char *column)
{
    const TextColumn target{form, table, column};
    const int32_t displayed = target.table_number(tools::kDisplayRows);
    const int32_t rows = target.table_number(tools::kDataRows);
    const int32_t row = target.table_number(tools::kRowNumber);
    std::string current;
    int32_t record = 0;
    if (!target.row(FRS_ROW_CURRENT, current, &record) || record >= rows)
        return 0;
    std::string next;
    int32_t next_row = row + 1;
    const bool scrolled = row >= displayed;
    if (scrolled)
        next_row = target.display_row_of(record + 1);
    if (next_row < 1 || !target.row(next_row, next))
        return 0;
    current = tools::without_trailing_white(current);
    next = tools::without_trailing_white(next);
    next.erase(0, std::min(next.find_first_not_of(" \t"), next.size()));
    if (!next.empty() && target.length() < static_cast<int32_t>(current.size() + next.size() + 1)) {
        if (scrolled)
            target.scroll_to(record);
        show_and_wait(E_FE0015_JOIN_TOO_LONG, "");
        return 1;
    }
    if (ZRtbsetio(FRS_TBROW_DELETE, form, table, next_row) != 0)
        ZRtdelrow(0);
    if (!next.empty()) {
        const int32_t current_row = scrolled ? target.display_row_of(record) : row;
        target.put(current_row, current + " " + next);
    } else if (scrolled) {
        target.scroll_to(record);
    }
    return 0;
}

ZRUF_DIAG_FUNC ZRUFtfrTblFldRegister(ZRUF_DIAG_FUNC routine)
{
    // Null switches tracing off. The return value is the routine just set, not the one before it.
    zruftfdDiagFunc = routine;
    return routine;
}

void ZRUFsifSetIntFmt(void) { fold_template = "cu0.%d"; }

void ZRUFsnfSetNormFmt(void) { fold_template = "cf0.%d"; }

void ZRUFrtmRestoreTerminalMode(int32_t mode)
{
    if (!fe::run_time_loaded() || ZRLQgdata()->gd_forms_active == 0)
        return;
    switch (mode) {
    case ZRUF_TO_PROGRAM:
        FTrestore(1);
        break;
    case ZRUF_FROM_PROGRAM:
    case ZRUF_FROM_PROGRAM_QUIETLY:
        FTrestore(0);
        break;
    case ZRUF_AFTER_PRINTING: {
        FTprtrestore();
        ZRclrscr();
        char answer[200] = "";
        ZRprmptio(0, ERget(ZRUF_RETURN_PROMPT), nullptr, 1, ZR_HT_CSTRING, sizeof answer - 1, answer);
        ZRredisp();
        FTrestore(0);
        break;
    }
    default:
        break;
    }
}

}  // extern "C"
