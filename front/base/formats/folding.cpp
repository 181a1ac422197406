// Folding a value over several display lines: set-up, the next line, and
// the engine that cuts one line at word boundaries, justifies it and keeps
// quoted strings whole. The work texts, the scratch line and the quote
// state are process-wide (the front end calls these from one thread).
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <portlayer/me.h>

#include "base/datatypes/afe_shared.h"
#include "base/formats/display_shared.h"
#include "base/formats/format_shared.h"

namespace {

// Cuts a long value into display lines, one for each call. ZRfmt_init points a workspace at the
// value's text, and each fmt_multi call then has f_colfmt cut one line and move the workspace past
// what it used, until more comes back 0. fmt_workspace tells beforehand how large the workspace
// must be. Dates and labels are first converted into static texts that the workspace points into,
// and F_inquote and open_quote carry an unfinished quoted string from line to line. Folds that
// depend on this shared state must therefore run one after the other, not interleaved.
constexpr int32_t kLabelTextBytes = 2002;      // the security label work text
constexpr int32_t kFirstScratchCapacity = 2002;
constexpr int64_t kMostScratchCapacity = int64_t{1} << 30;

// Static because the workspace keeps pointing into this text after ZRfmt_init returns; the next
// date folded overwrites it.
unsigned char date_text[display::kDateTextBytes];
unsigned char label_text[kLabelTextBytes];

char *scratch = nullptr;          // count and text of the scratch line
int32_t scratch_capacity = 0;     // characters it holds
// Compared with later quotes while F_inquote is 1, to tell whether one of them ends the string.
char open_quote = '\0';           // the quote of the string left open

bool is_folding_kind(int32_t kind)
{
    return kind == FMT_CF || kind == FMT_CFE || kind == FMT_CJ || kind == FMT_CJE || kind == FMT_CU;
}

/* The buffer a line of w characters is built in: the scratch line, grown
 * when needed, or the caller's line when it cannot grow. */
char *line_buffer(char *line, int32_t w)
{
    if (scratch == nullptr || scratch_capacity < w + 2) {
        // Growth nearly doubles the room: for w = 3000 a capacity of 2002 becomes 4002. The old
        // buffer is freed only once the new one exists, and its content is not copied because each
        // line is built afresh.
        int64_t capacity = scratch == nullptr ? kFirstScratchCapacity : 2 * int64_t{scratch_capacity} - 2;
        capacity = std::max(capacity, int64_t{w} + 2);
        void *grown = capacity > kMostScratchCapacity
                          ? nullptr
                          : ZRMEreqmem(0, static_cast<uint32_t>(capacity + 2), 0, nullptr);
        if (grown != nullptr) {
            if (scratch != nullptr)
                MEfree(scratch);
            scratch = static_cast<char *>(grown);
            scratch_capacity = static_cast<int32_t>(capacity);
        }
    }
    return scratch != nullptr && scratch_capacity >= w + 2 ? scratch : line;
}

bool is_word_end(char c) { return c == ' ' || c == ')' || c == ','; }

/* Spreads s more blanks over the gaps between the words of the first len
 * characters of out (w positions): each gap s / g, the last s mod g one
 * more. */
void justify(char *out, int32_t len, int32_t w)
{
    int32_t words = 0;
    for (int32_t i = 0; i < len; ++i)
        if (!is_word_end(out[i]) && (i == 0 || is_word_end(out[i - 1])))
            ++words;
    const int32_t gaps = words - 1;
    const int32_t s = w - len;
    if (gaps <= 0 || s <= 0)
        return;
    char built[kFirstScratchCapacity];
    char *target = w <= kFirstScratchCapacity ? built : nullptr;
    if (target == nullptr)
        return;   // a line this wide stays as it is
    int32_t at = 0, gap = 0;
    for (int32_t i = 0; i < len; ++i) {
        const bool starts_word = !is_word_end(out[i]) && (i == 0 || is_word_end(out[i - 1]));
        // When the line begins with blanks even the first word starts at i > 0, one start more
        // than there are gaps. Without gap < gaps that extra share would run past w.
        if (starts_word && i > 0 && gap < gaps) {
            ++gap;
            const int32_t extra = s / gaps + (gap > gaps - s % gaps ? 1 : 0);
            std::memset(target + at, ' ', static_cast<std::size_t>(extra));
            at += extra;
        }
        target[at++] = out[i];
    }
    std::memset(target + at, ' ', static_cast<std::size_t>(w - at));
    std::memcpy(out, target, static_cast<std::size_t>(w));
}

/* The line width of a multi-row format; E_FM6009 for one row. */
DB_STATUS folded_size(ADF_CB *cb, FMT *fmt, DB_DATA_VALUE *value, int32_t *columns)
{
    int32_t rows = 0;
    // Goes by fmt_size, so a format is judged here by the same rows and columns as in fmt_format.
    const DB_STATUS sized = fmt_size(cb, fmt, value, &rows, columns);
    if (sized != E_DB_OK)
        return sized;
    if (rows == 1)
        return afe_error(cb, E_FM6009_ONE_ROW, 6, 4, &fmt->fmt_type, 4, &fmt->fmt_width, 4,
                         &fmt->fmt_prec);
    return E_DB_OK;
}

}  // namespace

// Cuts the next line of width characters from the workspace, then leaves fw_text and fw_length at
// the rest. Characters are copied until the line is full, the text ends or a line break is met;
// only a full line needs the choice of where to break. The line is built in the buffer from
// line_buffer and copied to the caller's at the end when the two differ.
extern "C" void f_colfmt(FMT_WORKSPACE *ws, char *line, int32_t width, int32_t kind, int32_t,
                         int32_t ctlflag)
{
    const int32_t w = std::max(width, 0);
    char *buffer = line_buffer(line, w);
    char *out = buffer + 2;
    display::set_count(buffer, w);
    display::set_count(line, w);
    std::memset(out, ' ', static_cast<std::size_t>(w));
    // Each line uses w of the budget even after the text has run out, so a budget of 100 with
    // lines of 25 lasts for four lines.
    ws->fw_budget -= w;
    if (kind == FMT_T) {
        std::memset(line + 2, ' ', static_cast<std::size_t>(w));
        f_strT(&ws->fw_text, &ws->fw_length, line + 2, w);
        return;
    }
    const bool cu = kind == FMT_CU;
    // Under FMT_CU column 0 stays blank and text starts at column 1.
    const int32_t first = cu ? 1 : 0;
    char *p = ws->fw_text;
    char *const end = p + std::max(ws->fw_length, 0);
    char *const line_start = p;
    if (w <= first) {
        // No room for any text: the rest is dropped, so folding ends.
        ws->fw_text = end;
        ws->fw_length = 0;
        if (buffer != line)
            std::memcpy(line + 2, out, static_cast<std::size_t>(w));
        return;
    }
    // brk is the column just after the last place where the line may be broken, 0 while there is
    // none.
    int32_t col = first, brk = 0;
    bool open_here = false;      // a string opened in this line
    char here_quote = '\0';
    char *quote_text = nullptr;  // where it opened, in the text and the line
    int32_t quote_col = 0;
    while (p < end && col < w) {
        const char c = *p;
        if (c == '\t') {
            // Tab stops lie every 8 columns, counted from the first text column: column 3 goes to
            // 8, or to 9 under FMT_CU. The columns skipped are already blank.
            int32_t next = cu ? col - 1 : col;
            next = std::min((next / 8 + 1) * 8, w);
            if (cu && next < w)
                ++next;
            col = next;
            brk = col;
            ++p;
        } else if (c == '\n' || c == '\r') {
            ++p;
            break;
        } else if (fmt::is_white(c) || (ctlflag && fmt::is_control(c))) {
            out[col++] = ' ';
            brk = col;
            ++p;
        } else if (c == ')' || c == ',') {
            out[col++] = c;
            brk = col;
            ++p;
        } else {
            // A double quote after a backslash does not count as a quote; a single quote does in
            // either case.
            const bool quote = c == '\'' || (c == '"' && !(col > first && out[col - 1] == '\\'));
            if (cu && quote) {
                // Two single quotes inside a single-quoted string stand for one and do not end it.
                // They are copied as a pair, which needs two free columns.
                if (open_here && here_quote == '\'' && c == '\'' && p + 1 < end && p[1] == '\'' &&
                    col < w - 1) {
                    out[col++] = c;
                    out[col++] = c;
                    p += 2;
                    goto reached;
                }
                // The line before may have stopped just ahead of this quote and set F_inquote; the
                // quote then opens the string on this line.
                if (col == first && F_inquote == 1) {
                    if (c == open_quote) {
                        open_here = true;
                        here_quote = c;
                        quote_text = p;
                        quote_col = col;
                    }
                } else if (!open_here && F_inquote == 1 && c == open_quote) {
                    // Ends a string that was opened on an earlier line.
                    F_inquote = 0;
                } else if (open_here && c == here_quote) {
                    open_here = false;
                    F_inquote = 0;
                } else {
                    open_here = true;
                    here_quote = open_quote = c;
                    quote_text = p;
                    quote_col = col;
                }
            }
            out[col++] = c;
            ++p;
        }
    reached:
        if (col < w)
            continue;
        // Other kinds are cut at exactly w characters, with no regard for words.
        if (!is_folding_kind(kind))
            break;
        // A string opened in this line and still open at its end is moved whole to the next line:
        // its part here is blanked and p goes back to its quote. A string that already begins at
        // the first column cannot gain room by moving, so it is cut instead.
        if (cu && open_here && quote_col != first && F_inquote == 0) {
            const bool hex = here_quote == '\'' && quote_text > line_start &&
                             (quote_text[-1] == 'x' || quote_text[-1] == 'X');
            // The x of a hex string moves with its quote. If the x already stands in the first
            // column the string stays and is cut, otherwise the same text would be put off again
            // on every line.
            if (hex && quote_col - 1 == first) {
                F_inquote = 1;
            } else if (hex) {
                std::memset(out + quote_col - 1, ' ', static_cast<std::size_t>(w - quote_col + 1));
                p = quote_text - 1;
                // The next line will begin with the x, so its quote must be taken as a fresh
                // opening, not as one carried over.
                F_inquote = 0;
            } else {
                std::memset(out + quote_col, ' ', static_cast<std::size_t>(w - quote_col));
                p = quote_text;
                F_inquote = 1;
            }
            break;
        }
        if (cu && open_here && quote_col == first)
            F_inquote = 1;
        const char last = out[w - 1];
        const bool may_break_back = brk > 0 && !is_word_end(last);
        bool broke_back = false;
        if (p < end && !fmt::is_white(*p)) {
            if (may_break_back) {
                // Past brk each character took one column, so stepping back w - brk characters
                // finds the start of the cut word. "hello world" in w = 10 has brk = 6 and p = 10,
                // so p returns to 6 and the next line starts with "world". A word with no break
                // before it is cut at w.
                p -= w - brk;
                std::memset(out + brk, ' ', static_cast<std::size_t>(w - brk));
                broke_back = true;
            }
        } else if (kind == FMT_CF || kind == FMT_CJ || kind == FMT_CU) {
            // Blanks at the break are swallowed so the next line does not start with them; FMT_CFE
            // and FMT_CJE keep them.
            while (p < end && fmt::is_white(*p))
                ++p;
        }
        // Only full lines get here, so a last short line, or one ended by a line break, is not
        // spread. FMT_CJE spreads a line only when a word was moved down.
        if (kind == FMT_CJ)
            justify(out, f_lentrmwhite(out, w), w);
        else if (kind == FMT_CJE && broke_back)
            justify(out, brk, w);
        break;
    }
    ws->fw_length = static_cast<int32_t>(end - p);
    ws->fw_text = p;
    if (buffer != line)
        std::memcpy(line + 2, out, static_cast<std::size_t>(w));
}

extern "C" DB_STATUS fmt_workspace(ADF_CB *cb, FMT *fmt, DB_DATA_VALUE *value, int32_t *size)
{
    if (fmt == nullptr || size == nullptr)
        return afe_error(cb, E_FM6000_NULL_ARGUMENT, 0);
    int32_t columns = 0;
    const DB_STATUS sized = folded_size(cb, fmt, value, &columns);
    if (sized != E_DB_OK)
        return sized;
    *size = static_cast<int32_t>(sizeof(FMT_WORKSPACE));
    return E_DB_OK;
}

// Must run before the first fmt_multi of a value. It resets the quote state before anything is
// checked, so even a refused call clears it. The workspace keeps a pointer to the text, so that
// text must stay in place until the fold is done.
extern "C" DB_STATUS ZRfmt_init(ADF_CB *cb, FMT *fmt, DB_DATA_VALUE *value, FMT_WORKSPACE *ws)
{
    F_inquote = 0;
    if (fmt == nullptr || value == nullptr || ws == nullptr)
        return afe_error(cb, E_FM6000_NULL_ARGUMENT, 0);
    int32_t columns = 0;
    const DB_STATUS sized = folded_size(cb, fmt, value, &columns);
    if (sized != E_DB_OK)
        return sized;
    ws->fw_budget = fmt->fmt_width;
    ws->fw_length = 0;
    ws->fw_text = nullptr;
    int32_t is_null = 0;
    const DB_STATUS checked = adc_isnull(cb, value, &is_null);
    if (checked != E_DB_OK)
        return checked;
    if (is_null) {
        const int32_t m = cb->adf_nullstr == nullptr ? 0 : cb->adf_nullstr_len;
        // A null string longer than the format's width leaves the workspace empty, and fmt_multi
        // then gives blank lines until the budget is used up.
        if (fmt->fmt_width <= 0 || fmt->fmt_width >= m) {
            ws->fw_length = m;
            ws->fw_text = cb->adf_nullstr;
        }
        return E_DB_OK;
    }
    DB_DATA_VALUE work = {};
    const int32_t type = std::abs(value->db_datatype);
    if (type == DB_DTE_TYPE || type == DB_SEC_TYPE) {
        const bool date = type == DB_DTE_TYPE;
        work = {date ? date_text : label_text, date ? display::kDateTextBytes : kLabelTextBytes,
                DB_LTXT_TYPE, 0};
        const DB_STATUS converted =
            date ? f_fmtdate(cb, value, fmt, &work) : afe_cvinto(cb, value, &work);
        if (converted != E_DB_OK)
            return converted;
        // work is gone after this call, but only its text pointer is kept, and that leads into the
        // static buffer.
        value = &work;
    }
    char *text = nullptr;
    int32_t length = 0;
    f_strlen(value, &text, &length);
    ws->fw_text = text;
    // Trailing blanks are dropped so that they do not cause further lines when the format has no
    // width; FMT_T keeps them.
    ws->fw_length = fmt->fmt_type == FMT_T ? length : f_lentrmwhite(text, length);
    return E_DB_OK;
}

namespace {

// The work of fmt_multi.
DB_STATUS format_folded(ADF_CB *cb, FMT *fmt, DB_DATA_VALUE *value, FMT_WORKSPACE *ws, DB_DATA_VALUE *display, int32_t *more, int32_t spare, int32_t ctlflag)
{
    if (fmt == nullptr || value == nullptr || ws == nullptr || display == nullptr ||
        more == nullptr || display->db_data == nullptr)
        return afe_error(cb, E_FM6000_NULL_ARGUMENT, 0);
    const DB_STATUS kind = display::check_kind(cb, display);
    if (kind != E_DB_OK)
        return kind;
    int32_t columns = 0;
    const DB_STATUS sized = folded_size(cb, fmt, value, &columns);
    if (sized != E_DB_OK)
        return sized;
    const DB_STATUS room = display::check_capacity(cb, display, columns);
    if (room != E_DB_OK)
        return room;
    // A line without columns would take nothing from fw_budget, so a caller looping on more would
    // not come to an end.
    if (columns <= 0)
        return afe_error(cb, E_FM6002_BAD_LINE_WIDTH, 0);
    // With a format width of 0 lines go on while text is left; otherwise the budget decides, and
    // blank lines follow a text that ends early. When more is 0 the display has not been written.
    const bool left = fmt->fmt_width == 0 ? ws->fw_length > 0 : ws->fw_budget > 0;
    *more = left ? 1 : 0;
    if (!left)
        return E_DB_OK;
    f_colfmt(ws, static_cast<char *>(display->db_data), columns, fmt->fmt_type, spare, ctlflag);
    char *out = display::text(display);
    // The finished line is placed within its own bytes; without a sign it stays as f_colfmt laid
    // it out. Mirroring follows, since it must act on the placed line.
    if (fmt->fmt_sign == 1)
        f_strrgt(out, columns, out, columns);
    else if (fmt->fmt_sign == 2)
        f_strlft(out, columns, out, columns);
    else if (fmt->fmt_sign == 3)
        f_strctr(out, columns, out, columns);
    int32_t reversed = 0;
    fmt_isreversed(cb, fmt, &reversed);
    if (reversed)
        f_revrsbuf(columns, 1, out);
    return E_DB_OK;
}

}  // namespace

extern "C" DB_STATUS fmt_multi(ADF_CB *cb, FMT *fmt, DB_DATA_VALUE *value, FMT_WORKSPACE *ws,
                               DB_DATA_VALUE *display, int32_t *more, int32_t spare,
                               int32_t ctlflag)
{
    return afe::entry_guarded(cb, [&] { return format_folded(cb, fmt, value, ws, display, more, spare, ctlflag); });
}
