// The workstation line: messages framed with their sequence letter and
// checksum, small outgoing ones batched into one frame, long ones split
// into X050/X051 frames; incoming frames checked and read, long incoming
// messages (X350 and its X351 pieces) put together; the field readers of a
// received message; and the error and message logs.
//
// Every frame read comes from another program: each check failure is a
// logged refusal and a failed read, and no length read from the line is
// trusted beyond the message buffer.
#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <string>
#include <string_view>

#include <portlayer/cv.h>
#include <portlayer/nm.h>
#include <portlayer/sifile.h>
#include <portlayer/te.h>

#include "terminal/workstation/workstation.h"

namespace {

// One byte less than the buffer, because fill() puts a '\0' after the text.
constexpr std::size_t kMostMessage = QW_MSG_SIZE - 1;
constexpr std::size_t kLeastFree = 10;   // a batch with less room left goes out

char out_letter = 'A';   // of the next frame sent
char in_letter = 'A';    // expected on the next frame received
std::string batch;       // the payload waiting, empty when none

QWMSG received{};        // the reader's message

char next_letter(char letter) { return letter == 'Z' ? 'A' : static_cast<char>(letter + 1); }

// Adds the bytes as unsigned, so that one above 127 counts the same whether char is signed or not,
// then folds the sum into 0x20 to 0x5F. For "X011A" the sum is 299; its low byte 43, shifted right
// by two, is 10, and 10 + 0x20 gives '*'.
char checksum(std::string_view bytes)
{
    unsigned sum = 0;
    for (const char byte : bytes)
        sum += static_cast<unsigned char>(byte);
    return static_cast<char>(((sum & 0xFFu) >> 2) + 0x20u);
}

// One frame; sending never fails.
void send_frame(std::string_view payload, bool resync)
{
    const char letter = resync ? QW_RESYNC_LETTER : out_letter;
    std::string framed;
    // The five are the start byte, sequence letter, checksum, QW_SOH and QW_CR.
    framed.reserve(payload.size() + 5);
    framed += static_cast<char>(QW_STX);
    framed += payload;
    framed += letter;
    // The checksum covers payload and letter but not the start byte, just as read_frame() computes
    // it on the way in.
    framed += checksum(std::string_view(framed).substr(1));
    qw::log_record(QW_LOG_SENT, std::string_view(framed).substr(1));
    framed += static_cast<char>(QW_SOH);
    framed += static_cast<char>(QW_CR);
    // A resync frame carries its own letter in place of out_letter and restarts both directions,
    // so the next frame sent and the next one expected are both 'A'.
    if (resync)
        out_letter = in_letter = 'A';
    else
        out_letter = next_letter(out_letter);
    TEcmdwrite(framed.data(), static_cast<int32_t>(framed.size()));
}

// An empty batch sends no frame and uses up no sequence letter, so callers may flush without
// looking first.
void send_batch(bool resync)
{
    if (batch.empty())
        return;
    send_frame(batch, resync);
    batch.clear();
}

// A message that goes out at once: one frame, or X050 and X051 pieces.
int32_t send_message(std::string_view message, bool resync)
{
    if (message.size() <= QW_MOST_PAYLOAD) {
        send_frame(message, resync);
        return 0;
    }
    // The announcement gives the total length in decimal, without the identifiers of the pieces.
    // Only this frame may carry the resync: it sets the letters back to 'A', and the pieces then
    // count on from there.
    send_frame("X050" + std::to_string(message.size()), resync);
    for (std::size_t at = 0; at < message.size(); at += QW_LONG_CHUNK)
        send_frame("X051" + std::string(message.substr(at, QW_LONG_CHUNK)), false);
    return 0;
}

void frame_error(const char *text) { qw::error_record(QW_ERR_GENERAL, text); }

// Reads one frame's payload: false when the line ends or the frame is
// refused (logged).
bool read_frame(std::string &payload)
{
    int32_t byte = 0;
    // Skips whatever lies between frames, such as the tail of a frame refused by an earlier call.
    do {
        byte = TEget(0);
        if (byte < 0)
            return false;
    } while (byte != QW_STX);
    std::string collected;
    for (;;) {
        byte = TEget(0);
        if (byte < 0)
            return false;
        if (byte == QW_SOH)
            break;
        // Checked after the test for QW_SOH, so a frame of exactly QW_MOST_FRAME_IN bytes still
        // passes when its end comes next.
        if (collected.size() == QW_MOST_FRAME_IN) {
            frame_error("Stop char. missing in msg");
            return false;
        }
        collected += static_cast<char>(byte);
    }
    // Logged ahead of the checks, so that a refused frame can be seen in the log too: first as hex
    // bytes, then as text.
    qw::log_record(QW_LOG_READ, collected);
    qw::log_record(QW_LOG_RECEIVED, collected);
    // Letter and checksum are the least a frame can hold. With just these two the payload is
    // empty, and it is identifier() that turns it down later.
    if (collected.size() < 2) {
        frame_error("Msg too short");
        return false;
    }
    const std::string_view body(collected.data(), collected.size() - 1);
    if (collected.back() != checksum(body)) {
        frame_error("Checksum error in msg");
        return false;
    }
    const char letter = body.back();
    // The other side starts afresh, so both letters go back to 'A', as send_frame() does for a
    // resync of our own. It is tested first because such a frame is accepted whatever letter was
    // expected.
    if (letter == QW_RESYNC_LETTER) {
        in_letter = out_letter = 'A';
    } else if (letter == in_letter) {
        in_letter = next_letter(in_letter);
    } else {
        // in_letter stays as it was, so the same letter is still expected after the refusal.
        frame_error("Sequence No. error in msg");
        return false;
    }
    payload.assign(body.substr(0, body.size() - 1));
    return true;
}

// Takes one capital letter and then digits up to QW_ID_SIZE, ignoring what follows: "X351abc"
// gives 'X' and 351. The results are written only on success, and neither pointer may be null.
bool identifier(std::string_view text, int32_t *letter, int32_t *number)
{
    if (text.size() < QW_ID_SIZE || text[0] < 'A' || text[0] > 'Z')
        return false;
    int32_t value = 0;
    for (std::size_t i = 1; i < QW_ID_SIZE; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    *letter = text[0];
    *number = value;
    return true;
}

// The text must be no longer than kMostMessage, which is not checked here. Position 0 matters:
// ZRQWmgiMsgGetId() accepts a message only there.
void fill(QWMSG &message, std::string_view text)
{
    std::memcpy(message.text, text.data(), text.size());
    message.text[text.size()] = '\0';
    message.length = static_cast<int32_t>(text.size());
    message.position = 0;
}

// The long message X350 announces, put together from X351 pieces into
// `received`: false (logged) when it is refused or aborted.
bool read_long_message()
{
    int32_t total = 0;
    // ZRQWmgiMsgGetId() has left the position just past X350, and separator 0 takes all the rest
    // as the number: "X3505000" announces 5000 bytes.
    if (ZRQWmgdMsgGetDec(&received, &total, 0) != 0 || total <= 0) {
        frame_error("Msg length not found in X350");
        return false;
    }
    // Refused before any piece is read; this bound is what lets fill() copy the whole text at the
    // end.
    if (static_cast<std::size_t>(total) > kMostMessage) {
        frame_error("Extended msg length error");
        return false;
    }
    std::string collected;
    std::string piece;
    while (collected.size() < static_cast<std::size_t>(total)) {
        if (!read_frame(piece))
            return false;
        int32_t letter = 0;
        int32_t number = 0;
        if (!identifier(piece, &letter, &number)) {
            frame_error("Parse error in X351");
            return false;
        }
        if (letter == 'X' && number == 352) {
            qw::log_record(QW_LOG_GENERAL, "Extended msg aborted");
            return false;
        }
        if (letter != 'X' || number != 351) {
            frame_error("Expected X351 missing");
            return false;
        }
        // identifier() has made sure the piece holds at least QW_ID_SIZE bytes, so the sum cannot
        // drop below zero. With 5000 announced and 4000 collected, a piece may add 1000 bytes
        // after its identifier but not 1001. The loop therefore ends with exactly the announced
        // length.
        if (collected.size() + piece.size() - QW_ID_SIZE > static_cast<std::size_t>(total)) {
            frame_error("Extended msg length error");
            return false;
        }
        collected.append(piece, QW_ID_SIZE);
    }
    // Overwrites the X350 message itself and rewinds it, so the caller can read the identifier of
    // the assembled message.
    fill(received, collected);
    return true;
}

// The field at the read position up to the separator: false when there is
// none; the position moves past it.
bool field(QWMSG *message, char separator, std::string_view &text)
{
    // The message belongs to the caller and its numbers may be anything, so they are checked
    // before a view is built from them.
    if (message == nullptr || message->position < 0 || message->length < 0 ||
        message->length > static_cast<int32_t>(kMostMessage) || message->position > message->length)
        return false;
    const std::string_view all(message->text, static_cast<std::size_t>(message->length));
    const auto start = static_cast<std::size_t>(message->position);
    // Separator 0 means all that is left; this succeeds even when nothing is.
    if (separator == '\0') {
        text = all.substr(start);
        message->position = message->length;
        return true;
    }
    // From position 4 of "X3412;7fffff" with ';' the field is "2" and the position becomes 6, just
    // past the separator. When no separator follows, the position does not move. The view points
    // into the message and holds only until its text is replaced.
    const std::size_t end = all.find(separator, start);
    if (end == std::string_view::npos)
        return false;
    text = all.substr(start, end - start);
    message->position = static_cast<int32_t>(end + 1);
    return true;
}

// The kind serves twice: it picks the row here, and it is the bit tested against the masks of the
// logs.
struct Format {
    int32_t kind;
    const char *before;
    const char *after;
};

constexpr Format kErrorFormats[] = {
    {QW_ERR_GENERAL, "GErr: ", "\n"},
    {QW_ERR_SYSTEM, "SErr: ", "\n"},
    {QW_ERR_ALIAS, "AlEr: Alias error in ", "\n"},
    {QW_ERR_LOG_FILE, "LogF: Can't open log ", "\n"},
    {QW_ERR_SYNTAX, "OSyn: ", "\n"},
    {QW_ERR_BAD_CALL, "BMCl: ", "\n"},
    {QW_ERR_IDENTIFIER, "MsgI: Bad message identifier in ", "\n"},
};

// QW_LOG_READ has no row, since log_record() writes that kind itself, in hex.
constexpr Format kMessageFormats[] = {
    {QW_LOG_GENERAL, "GLog: ", "\n"},
    {QW_LOG_UNEXPECTED, "EMsg: Unexpected message in ", "\n"},
    {QW_LOG_DROPPED, "DMsg: ", "\n"},
    {QW_LOG_RECEIVED, "RCVD: ", "\n"},
    {QW_LOG_SENT, "SENT: ", "\n"},
};

template <std::size_t N>
const Format *format_of(const Format (&table)[N], int32_t kind)
{
    const auto found = std::find_if(std::begin(table), std::end(table),
                                    [kind](const Format &format) { return format.kind == kind; });
    return found != std::end(table) ? found : nullptr;
}

// Written by length, as a string_view need not end in '\0'. The flush after each record hands it
// on at once instead of leaving it in the stream's buffer.
void write_record(FILE *log, const Format &format, std::string_view text)
{
    std::fputs(format.before, log);
    std::fwrite(text.data(), 1, text.size(), log);
    std::fputs(format.after, log);
    std::fflush(log);
}

}  // namespace

namespace qw {

Logs &logs()
{
    static Logs kept;
    return kept;
}

void open_logs()
{
    // The error log is opened first, so that a failure to open the message log can be recorded in
    // it. Kind 0 keeps a failure of the error log itself from being recorded.
    Logs &open = logs();
    ZRQWofOpenFile("QW_ERR_FILE", "a", &open.errors, 0);
    ZRQWofOpenFile("QW_LOG_FILE", "w", &open.messages, QW_ERR_LOG_FILE);
}

void close_logs()
{
    Logs &open = logs();
    for (FILE **log : {&open.errors, &open.messages}) {
        if (*log != nullptr)
            SIclose(*log);
        *log = nullptr;
    }
}

// One error can go to both logs, each deciding by its own mask. A kind without a row in
// kErrorFormats is dropped silently.
void error_record(int32_t kind, std::string_view text)
{
    const Format *format = format_of(kErrorFormats, kind);
    const Logs &open = logs();
    if (format == nullptr)
        return;
    if (open.errors != nullptr && (open.error_mask & kind) != 0)
        write_record(open.errors, *format, text);
    if (open.messages != nullptr && (open.message_mask & kind) != 0)
        write_record(open.messages, *format, text);
}

void log_record(int32_t kind, std::string_view text)
{
    const Logs &open = logs();
    if (open.messages == nullptr || (open.message_mask & kind) == 0)
        return;
    if (kind == QW_LOG_READ) {
        std::fputs("READ:", open.messages);
        for (const char byte : text)
            std::fprintf(open.messages, " %x", static_cast<unsigned char>(byte));
        std::fputs("\n", open.messages);
        std::fflush(open.messages);
        return;
    }
    if (const Format *format = format_of(kMessageFormats, kind))
        write_record(open.messages, *format, text);
}

// Formats twice: the first pass only measures, the second writes into a string of that size. The
// first pass uses up the argument list, hence the copy. A formatting error gives an empty string.
std::string fields(const char *format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list again;
    va_copy(again, arguments);
    const int needed = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    std::string text(needed > 0 ? static_cast<std::size_t>(needed) : 0, '\0');
    if (needed > 0)
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

// Returns 1 only for a message over kMostMessage. A 0 may mean that the message just waits in the
// batch, until a later put() or ZRQWpcPutCmd() sends it or ZRQWgeGetEvent() is about to read.
int32_t put(std::string_view identifier, std::string_view fields, int32_t flags)
{
    std::string message(identifier);
    message += fields;
    if (message.size() > kMostMessage)
        return 1;
    const bool resync = (flags & QW_SEND_RESYNC) != 0;
    const bool now = (flags & QW_SEND_NOW) != 0;
    if (!batch.empty()) {
        // The extra byte is the QW_STX between two messages of a batch: 40 bytes waiting and a
        // message of 12 make 53.
        if (batch.size() + message.size() + 1 <= QW_MOST_PAYLOAD) {
            batch += static_cast<char>(QW_STX);
            batch += message;
            if (now || QW_MOST_PAYLOAD - batch.size() < kLeastFree)
                send_batch(resync);
            return 0;
        }
        // The new message does not fit, so the waiting ones leave first and the order is kept.
        send_batch(resync);
    }
    // A message is held only if at least kLeastFree bytes stay free beside it, the same limit at
    // which a growing batch goes out.
    if (!now && message.size() < QW_MOST_PAYLOAD - (kLeastFree - 1)) {
        batch = message;
        return 0;
    }
    return send_message(message, resync);
}

// Returns a copy, which outlives the message. An unreadable message and one with nothing left both
// give an empty string.
std::string rest(QWMSG *message)
{
    std::string_view text;
    return field(message, '\0', text) ? std::string(text) : std::string();
}

}  // namespace qw

extern "C" {

int32_t ZRQWpxcPutXCmd(const char *identifier, const char *fields, int32_t flags)
{
    if (identifier == nullptr)
        return 1;
    return qw::put(identifier, fields != nullptr ? fields : "", flags);
}

int32_t ZRQWpcPutCmd(const char *identifier, const char *fields)
{
    if (identifier == nullptr)
        return 1;
    std::string message(identifier);
    message += fields != nullptr ? fields : "";
    if (message.size() > kMostMessage)
        return 1;
    // Older messages must reach the workstation before this one. The length is checked above, so a
    // refused message leaves the batch waiting.
    send_batch(false);
    return send_message(message, false);
}

// Returns the one shared message, with the position past its identifier; the next call overwrites
// it. On failure the result is null and the letter is -1.
QWMSG *ZRQWgeGetEvent(int32_t *letter, int32_t *number)
{
    int32_t ignored_letter = 0;
    int32_t ignored_number = 0;
    if (letter == nullptr)
        letter = &ignored_letter;
    if (number == nullptr)
        number = &ignored_number;
    *letter = -1;
    send_batch(false);   // what waits in the batch may be what the workstation is to answer
    std::string payload;
    if (!read_frame(payload))
        return nullptr;
    fill(received, payload);
    // The first pass identifies the frame's message. After an X350 the assembled text has taken
    // its place in `received`, and another pass reads the identifier of that.
    for (;;) {
        int32_t found_letter = 0;
        int32_t found_number = 0;
        if (ZRQWmgiMsgGetId(&received, &found_letter, &found_number) != 0) {
            qw::error_record(QW_ERR_IDENTIFIER,
                             std::string_view(received.text, static_cast<std::size_t>(received.length)));
            return nullptr;
        }
        if (found_letter != 'X' || found_number != 350) {
            *letter = found_letter;
            *number = found_number;
            return &received;
        }
        if (!read_long_message())
            return nullptr;
    }
}

QWMSG *ZRQWgseGetSpecificEvent(int32_t letter, int32_t number)
{
    for (;;) {
        int32_t found_letter = 0;
        int32_t found_number = 0;
        QWMSG *message = ZRQWgeGetEvent(&found_letter, &found_number);
        if (message == nullptr || (found_letter == letter && found_number == number))
            return message;
        // Messages of another kind are logged and lost to the caller; the wait ends only with the
        // one asked for or a failed read.
        qw::log_record(QW_LOG_UNEXPECTED, "GetSpecificEvent");
    }
}

int32_t ZRQWmgiMsgGetId(QWMSG *message, int32_t *letter, int32_t *number)
{
    if (message == nullptr || message->position != 0 || message->length < QW_ID_SIZE ||
        message->length > static_cast<int32_t>(kMostMessage) ||
        !identifier(std::string_view(message->text, QW_ID_SIZE), letter, number))
        return 1;
    // From here on the field readers start behind the identifier, and a second call on the same
    // message fails.
    message->position = QW_ID_SIZE;
    return 0;
}

int32_t ZRQWmgdMsgGetDec(QWMSG *message, int32_t *number, char separator)
{
    if (message == nullptr || message->position >= message->length)
        return 1;
    std::string_view text;
    const int32_t position = message->position;
    if (!field(message, separator, text))
        return 1;
    const std::string digits(text);
    int32_t value = 0;
    // CVan() reads up to the first '\0', so a field with one inside would pass for the number
    // before it. On failure the position goes back, and the field can still be read in another
    // way.
    if (digits.find('\0') != std::string::npos || CVan(digits.c_str(), &value) != 0) {
        message->position = position;
        return 1;
    }
    *number = value;
    return 0;
}

int32_t ZRQWmgsMsgGetStr(QWMSG *message, char *text, int32_t size, char separator)
{
    std::string_view found;
    if (text == nullptr || size <= 0)
        return 1;
    const int32_t position = message != nullptr ? message->position : 0;
    if (!field(message, separator, found))
        return 1;
    // The terminator needs a byte of its own: a size of 16 takes at most 15 characters. A field
    // too long is left unread rather than cut. An empty field, unlike in ZRQWmgdMsgGetDec(),
    // succeeds.
    if (found.size() >= static_cast<std::size_t>(size)) {
        message->position = position;
        return 1;
    }
    std::memcpy(text, found.data(), found.size());
    text[found.size()] = '\0';
    return 0;
}

int32_t ZRQWofOpenFile(const char *variable, const char *mode, FILE **stream, int32_t kind)
{
    *stream = nullptr;
    char *name = nullptr;
    NMgtAt(variable, &name);
    // An unset or empty variable means that no such file is wanted: the stream stays null and the
    // result is still 0.
    if (name == nullptr || name[0] == '\0')
        return 0;
    const bool append = mode != nullptr && mode[0] == 'a';
    if (SIopen_private(name, append ? 1 : 0, stream) == 0 && *stream != nullptr)
        return 0;
    *stream = nullptr;
    if (kind != 0)
        qw::error_record(kind, name);
    return 1;
}

// A null text becomes an empty one, because a string_view must not be built from a null pointer.
void ZRQWpelPrintErrLog(int32_t kind, const char *text) { qw::error_record(kind, text != nullptr ? text : ""); }

void ZRQWplPrintLog(int32_t kind, const char *text) { qw::log_record(kind, text != nullptr ? text : ""); }

}  // extern "C"
