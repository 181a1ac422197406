// The editor command of the field editor: a field's whole text goes to a
// private temporary file, one window line a line (a scrolling field's
// buffer as one line; in query ranges the head and tail in pieces of the
// window's width around the window lines), the user's text editor runs on
// it with the forms stepped aside, and the lines come back into the field.
// The file is removed however the edit ends.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <portlayer/cm.h>
#include <portlayer/lo.h>
#include <portlayer/si.h>
#include <portlayer/sifile.h>
#include <portlayer/st.h>
#include <portlayer/te.h>
#include <portlayer/utexe.h>

#include "fe_errors.h"
#include "fe_fieldedit.h"
#include "fe_formsterm.h"
#include "fe_screen.h"
#include "fe_terminal.h"
#include "formsterm/fields/range_buffers.h"
#include "formsterm/keys/key_map.h"
#include "formsterm/message_line.h"

namespace {

constexpr int32_t kWidestField = 500;      // columns, or characters of a scroll buffer
constexpr int32_t kLongestLine = 511;      // characters of a line read back
constexpr std::size_t kOverflowRoom = 2047;   // characters of a query range's new tail

// The field being edited.
struct Target {
    TDWINDOW *window;
    int32_t right_to_left;
    int32_t flags;        // the header's fldflags
    SCROLLFLD *scroll;    // a scrolling field's record, else null
    RNGFLD *range;        // its range record in query ranges, else null
};

// The temporary file: closed and removed on every way out of the edit.
class EditFile {
public:
    EditFile() = default;
    EditFile(const EditFile &) = delete;
    EditFile &operator=(const EditFile &) = delete;
    ~EditFile()
    {
        SIclose(stream_);
        if (created_)
            LOpurge(&location_);
    }

    bool create()
    {
        created_ = NMt_open("w", "frs", "edt", &location_, &stream_) == OK;
        return created_;
    }
    bool reopen() { return SIopen(&location_, "r", &stream_) == OK; }
    // Closes the stream: false when what it held could not be written.
    bool close()
    {
        FILE *stream = stream_;
        stream_ = nullptr;
        return SIclose(stream) == OK;
    }
    FILE *stream() const { return stream_; }
    const LOCATION *location() const { return &location_; }

private:
    LOCATION location_{};
    FILE *stream_ = nullptr;
    bool created_ = false;
};

// Shows an error while the message line is saved, then puts the line back.
void report(const formsterm::SavedMessageLine &saved, int32_t message)
{
    ZRUGerr(message, UG_ERR_ERROR, 0);
    formsterm::restore_message_line(saved);
}

// The text in `count`-character pieces (the last may be shorter).
void add_pieces(std::vector<std::string> &lines, const char *text, int32_t length, int32_t count)
{
    for (int32_t at = 0; at < length; at += count)
        lines.emplace_back(text + at, static_cast<std::size_t>(std::min(count, length - at)));
}

// The lines the file gets, in reading order, before trailing blanks go.
std::vector<std::string> lines_of(const Target &target)
{
    TDWINDOW *window = target.window;
    std::vector<std::string> lines;
    if (target.scroll != nullptr) {
        std::string buffer(target.scroll->left, target.scroll->right + 1);
        if (target.right_to_left != 0)
            buffer.assign(buffer.rbegin(), buffer.rend());
        lines.push_back(buffer);
        return lines;
    }
    if (target.range != nullptr)
        add_pieces(lines, target.range->head_start, ftrange::head_length(target.range), window->columns);
    std::string line(static_cast<std::size_t>(window->columns) + 1, '\0');
    for (int32_t row = 0; row < window->lines; ++row) {
        FTvicopyline(window->text[row], window->columns, target.right_to_left, line.data());
        lines.emplace_back(line.c_str());
    }
    if (target.range != nullptr)
        add_pieces(lines, target.range->tail_cursor, ftrange::tail_length(target.range), window->columns);
    return lines;
}

// Writes the field's text to the file: false when it could not be.
bool write_text(const Target &target, EditFile &file)
{
    for (std::string line : lines_of(target)) {
        line.resize(ZRSTtrmwhite(line.data()));
        line += '\n';
        if (SIputrec(line.c_str(), file.stream()) != OK)
            return false;
    }
    return file.close();
}

// The next line of the file without its newline and trailing blanks, cut
// to its first kLongestLine characters (*cut set then); false at the end.
bool read_line(FILE *stream, std::string &line, bool &cut)
{
    char piece[kLongestLine + 2];
    if (SIgetrec(piece, sizeof piece, stream) != OK)
        return false;
    line = piece;
    if (!line.empty() && line.back() == '\n') {
        line.pop_back();
    } else if (line.size() > static_cast<std::size_t>(kLongestLine)) {
        line.resize(kLongestLine);
        cut = true;
        while (SIgetrec(piece, sizeof piece, stream) == OK && std::strchr(piece, '\n') == nullptr) {
        }
    }
    // A control character would reach the terminal as it is: it is a blank.
    for (char &character : line)
        if (static_cast<unsigned char>(character) < 0x20 || character == 0x7f)
            character = ' ';
    line.resize(ZRSTtrmwhite(line.data()));
    return true;
}

// Where the lines read back go: the window's cells in reading order and,
// in query ranges, further lines of the window's width past its last one,
// which become the range's tail.
class Placement {
public:
    explicit Placement(const Target &target) : target_(target), window_(target.window) {}

    // Places one line read back: it fills the rest of the current line and
    // the next line starts on the next one, or a longer line goes on over
    // the following lines and the next line follows it directly. 0, or
    // the error that stops the reading when the room ran out.
    int32_t place(std::string_view line)
    {
        if (row_ >= window_->lines && target_.range == nullptr)
            return E_FT001C_TOO_MANY_LINES;
        const auto room = static_cast<std::size_t>(window_->columns - column_);
        if (line.size() <= room) {
            if (!put(line))
                return E_FT001D_EDIT_TOO_LONG;
            next_line();
            return 0;
        }
        for (bool first = true; !line.empty(); first = false) {
            if (row_ >= window_->lines && target_.range == nullptr)
                return E_FT001D_EDIT_TOO_LONG;
            const std::string_view piece = line.substr(0, first ? room : static_cast<std::size_t>(window_->columns));
            if (!put(piece))
                return E_FT001D_EDIT_TOO_LONG;
            line.remove_prefix(piece.size());
            if (first || !line.empty())
                next_line();
            else
                column_ = static_cast<int32_t>(piece.size());
        }
        return 0;
    }

    // What went past the window, its trailing blanks removed.
    std::string overflow()
    {
        overflow_.resize(ZRSTtrmwhite(overflow_.data()));
        return overflow_;
    }

private:
    void next_line()
    {
        ++row_;
        column_ = 0;
    }

    // Puts a piece at the current cell; false when the overflow is full
    // (what fits of the piece is kept).
    bool put(std::string_view piece)
    {
        if (row_ < window_->lines) {
            const int32_t rtl = target_.right_to_left;
            char *text = window_->text[row_] + (rtl != 0 ? 0 : column_);
            unsigned char *flags = window_->cell_flags[row_] + (rtl != 0 ? 0 : column_);
            FTviputline(piece.data(), nullptr, static_cast<int32_t>(piece.size()), window_->columns - column_,
                        rtl, text, flags);
            return true;
        }
        const auto at = static_cast<std::size_t>(row_ - window_->lines) * static_cast<std::size_t>(window_->columns) +
                        static_cast<std::size_t>(column_);
        if (at > kOverflowRoom)
            return false;
        overflow_.resize(at, ' ');
        overflow_.append(piece.substr(0, kOverflowRoom - at));
        return at + piece.size() <= kOverflowRoom;
    }

    const Target &target_;
    TDWINDOW *window_;
    int32_t row_ = 0;
    int32_t column_ = 0;   // in reading order
    std::string overflow_;
};

// Reads the edited lines back into the field. Stops at the first error,
// shown and the message line restored; what was read so far stays.
void read_back(const Target &target, FILE *stream, const formsterm::SavedMessageLine &saved)
{
    TDWINDOW *window = target.window;
    TDerschars(window);
    SCROLLFLD *scroll = target.scroll;
    char *position = nullptr;
    int32_t room = 0;
    if (scroll != nullptr) {
        ZRFTcsfClrScrollFld(scroll, target.right_to_left);
        position = target.right_to_left != 0 ? scroll->right : scroll->left;
        room = static_cast<int32_t>(scroll->right - scroll->left + 1);
    }
    if (target.range != nullptr) {
        target.range->head_cursor = nullptr;
        target.range->tail_cursor = nullptr;
    }
    Placement placement(target);
    std::string line;
    bool cut = false;
    int32_t error = 0;
    while (error == 0 && read_line(stream, line, cut)) {
        if ((target.flags & FD_FLD_LOWER_CASE) != 0)
            CVlower(line.data());
        else if ((target.flags & FD_FLD_UPPER_CASE) != 0)
            CVupper(line.data());
        if (scroll == nullptr) {
            error = placement.place(line);
            continue;
        }
        if (!line.empty() && ZRFTpslPutScrollLine(line.data(), static_cast<int32_t>(line.size()),
                                                  target.right_to_left, &position, &room) != 0)
            break;
    }
    if (error == 0 && cut)
        error = E_FT001D_EDIT_TOO_LONG;
    if (error != 0)
        report(saved, error);
    if (scroll != nullptr)
        ZRFTsfrScrollFldReset(window, scroll, target.right_to_left);
    TDtouchwin(window);
    TDmove(window, 0, target.right_to_left != 0 ? window->columns - 1 : 0);
    if (target.range != nullptr) {
        const std::string tail = placement.overflow();
        if (!tail.empty())
            FTtlxadd(target.range, tail.c_str());
    }
}

// The terminal back from the editor and the whole screen drawn again.
void resume_and_repaint()
{
    TDrestore(2, 0);
    ZRcurscr->clear = 1;
    TDrefresh(ZRcurscr);
}

}  // namespace

extern "C" {

void FTvicopyline(const char *text, int32_t length, int32_t right_to_left, char *output)
{
    for (int32_t at = 0; at < length; ++at)
        output[at] = right_to_left != 0 ? text[length - 1 - at] : text[at];
    output[length < 0 ? 0 : length] = '\0';
}

void FTviputline(const char *text, const unsigned char *flags, int32_t length, int32_t columns,
                 int32_t right_to_left, char *line_text, unsigned char *line_flags)
{
    const int32_t count = std::min(length, columns);
    for (int32_t at = 0; at < count; ++at) {
        const int32_t cell = right_to_left != 0 ? columns - 1 - at : at;
        line_text[cell] = text[at];
        line_flags[cell] = flags != nullptr ? flags[at] : 0;
    }
}

int32_t ZRFTpslPutScrollLine(const char *text, int32_t length, int32_t right_to_left, char **position,
                             int32_t *room)
{
    int32_t cut = 0;
    if (*room < length) {
        FTwinerr(ft::message_text(E_FT001D_EDIT_TOO_LONG).c_str(), 0);
        length = *room;
        cut = 1;
    }
    for (int32_t at = 0; at < length; ++at) {
        **position = text[at];
        *position += right_to_left != 0 ? -1 : 1;
    }
    *room -= length;
    if (*room > 0) {
        *position += right_to_left != 0 ? -1 : 1;
        --*room;
    }
    return cut;
}

void FTvi(FRAME *form, int32_t fieldno, TDWINDOW *window)
{
    if (form == nullptr || window == nullptr || fieldno < 0 || fieldno >= form->frfldno)
        return;
    FIELD *entry = form->frfld[fieldno];
    const FLDHEAD *header = FTgethdr(entry);
    if (header == nullptr)
        return;
    Target target{window, (header->fldflags & FD_FLD_RIGHT_TO_LEFT) != 0 ? 1 : 0, header->fldflags, nullptr,
                  nullptr};
    if ((header->fld2flags & FD_FLD2_SCROLLING) != 0)
        target.scroll = ZRFTgssGetScrollStruct(entry);
    if ((form->frmflags & FD_FRM_RANGES) != 0 && target.scroll == nullptr)
        target.range = FTgetrg(form, fieldno);

    const formsterm::SavedMessageLine saved = formsterm::save_message_line();
    const int32_t buffer_length =
        target.scroll != nullptr ? static_cast<int32_t>(target.scroll->right - target.scroll->left + 1) : 0;
    if (window->columns > kWidestField || buffer_length > kWidestField) {
        const int32_t shown = target.scroll != nullptr ? buffer_length : kWidestField;
        ZRUGerr(E_FT0017_TOO_WIDE_TO_EDIT, UG_ERR_ERROR, 1, &shown);
        formsterm::restore_message_line(saved);
        return;
    }
    EditFile file;
    if (!file.create() || !write_text(target, file)) {
        report(saved, E_FT0018_NO_EDIT_FILE);
        return;
    }
    if (ZRstdmsg != nullptr)
        TDrefresh(ZRstdmsg);
    TEflush();
    TDrestore(1, 0);
    std::fprintf(stdout, "%s\n", ft::message_text(E_FT0019_STARTING_EDITOR).c_str());
    std::fflush(stdout);
    if (UTedit(file.location()) != UT_RAN) {
        resume_and_repaint();
        report(saved, E_FT001A_EDITOR_FAILED);
        return;
    }
    resume_and_repaint();
    if (!file.reopen()) {
        report(saved, E_FT001B_EDIT_UNREADABLE);
        return;
    }
    read_back(target, file.stream(), saved);
}

}  // extern "C"
