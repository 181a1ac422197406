// The tests' own client (see raw_client.h): byte strings spelt by hand,
// associations through the communication library, raw sockets.
#include "raw_client.h"

#include <commsvc/gca.h>
#include <cmnutil/sqlstate.h>

#include <server_fixture.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace raw {

namespace {

using Clock = std::chrono::steady_clock;

// Funnels the library calls of this file through one signature. The status returned is what
// request, send and read pass on, with 0 taken as success.
int call(int service, void *block, int timeout_ms = -1)
{
    return ZRGCa_call(service, block, 1, nullptr, timeout_ms, nullptr);
}

// Reads a little-endian word from its highest byte down, so the bytes 2C 01 00 00 give 300. The
// cast to unsigned char keeps a byte such as FF from spreading its sign over the other bits.
// Nothing is checked here: the caller must already know that four bytes lie at `at`.
int32_t word_at(std::string_view bytes, size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return static_cast<int32_t>(value);
}

// Turns a deadline into the wait still allowed, rounded down to whole milliseconds. A deadline
// already past gives 0, because poll takes a negative timeout as a wait without end.
int left_ms(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

void initiate()
{
    // The flag is shared by the whole process, so request can call this for each client; threads
    // arriving together wait until the first call is done.
    static std::once_flag once;
    std::call_once(once, [] {
        GCA_INITIATE_BLOCK block{};
        block.level = 61;
        call(GCA_INITIATE, &block);
    });
}

// Keeps the low eight bits only, so -1 is written as FF. Returning the object is what lets the
// pieces be chained.
Bytes &Bytes::i1(int32_t value)
{
    bytes_.push_back(static_cast<char>(value & 0xFF));
    return *this;
}

// Low byte first: 300 (0x012C) is written as 2C 01.
Bytes &Bytes::i2(int32_t value)
{
    return i1(value).i1(value >> 8);
}

// The wide parameter takes container sizes, unsigned flags and negative types alike; the cast then
// reduces them modulo 2^32, so -30 is written as E2 FF FF FF.
Bytes &Bytes::i4(int64_t value)
{
    const auto word = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes_.push_back(static_cast<char>((word >> (8 * i)) & 0xFF));
    return *this;
}

Bytes &Bytes::raw(std::string_view bytes)
{
    bytes_.append(bytes);
    return *this;
}

// The length word is computed from `bytes`, so it agrees with the data, and an empty value is just
// the twelve-byte head. Callers turn the returned reference into a std::string, which copies the
// bytes before the temporary builder dies.
Bytes &Bytes::value(int32_t type, std::string_view bytes, int32_t precision)
{
    return i4(type).i4(precision).i4(static_cast<int64_t>(bytes.size())).raw(bytes);
}

std::string hex(std::string_view text)
{
    std::string out;
    // Holds the first digit of a pair until the second arrives, with -1 for none waiting. Blanks
    // are skipped before this is looked at, so "4 1" gives the same byte as "41".
    int high = -1;
    for (const char c : text) {
        if (c == ' ' || c == '\n' || c == '\t')
            continue;
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0)
            throw std::invalid_argument("not hex");
        if (high < 0) {
            high = digit;
        } else {
            out.push_back(static_cast<char>(high * 16 + digit));
            high = -1;
        }
    }
    return out;
}

// The value is shifted as unsigned, which brings down the two's complement bytes of a negative
// number: -2 at length 2 gives the data FE FF. A number too large for `length` loses its high
// bytes.
std::string integer_value(int64_t value, int length)
{
    Bytes data;
    for (int i = 0; i < length; ++i)
        data.i1(static_cast<int32_t>((static_cast<uint64_t>(value) >> (8 * i)) & 0xFF));
    return Bytes().value(30, data.str());
}

// Length 4 narrows the value to a float first; otherwise the eight bytes of the double are laid
// out. For 1.0 at length 4 the bits are 0x3F800000 and the data is 00 00 80 3F.
std::string float_value(double value, int length)
{
    char data[8];
    if (length == 4) {
        const float narrow = static_cast<float>(value);
        uint32_t bits;
        // Copying the bits into an integer and then shifting them out gives little-endian data
        // whatever the byte order of the host.
        std::memcpy(&bits, &narrow, 4);
        for (int i = 0; i < 4; ++i)
            data[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    } else {
        uint64_t bits;
        std::memcpy(&bits, &value, 8);
        for (int i = 0; i < 8; ++i)
            data[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    }
    return Bytes().value(31, std::string_view(data, static_cast<size_t>(length)));
}

std::string char_value(std::string_view text)
{
    return Bytes().value(20, text);
}

// The text carries its own two-byte count inside the data, and the outer length covers both: "abc"
// becomes 03 00 61 62 63 with length 5. The count keeps 16 bits, so it matches the text only up to
// 65535 bytes.
std::string varchar_value(std::string_view text, int type)
{
    return Bytes().value(type, Bytes().i2(static_cast<int32_t>(text.size())).raw(text).str());
}

// A nullable value is marked by the negated type and one extra byte after the data, whose low bit
// means NULL; text_rows reads cells by the same rule. Type 30 with length 4 is written as type
// -30, length 5, four zero bytes and 01.
std::string null_value(int32_t type, int length)
{
    std::string data(static_cast<size_t>(length), '\0');
    data.push_back('\x01');
    return Bytes().value(-type, data);
}

// The NUL is added before the length is taken, so it is counted: "abc" goes out with length 4.
std::string query_text(std::string_view text)
{
    std::string with_nul(text);
    with_nul.push_back('\0');
    return Bytes().value(51, with_nul);
}

// Values need no separator because each carries its own length. Without any values the body is
// just the two leading words, eight bytes.
std::string query_body(const std::vector<std::string> &values, int32_t language, int32_t modifier)
{
    Bytes body;
    body.i4(language).i4(modifier);
    for (const std::string &value : values)
        body.raw(value);
    return body;
}

// The text goes in last, so the host values stand before it in the body, in the order given.
std::string query_body(std::string_view text, const std::vector<std::string> &values)
{
    std::vector<std::string> all = values;
    all.push_back(query_text(text));
    return query_body(all);
}

std::string define_body(int32_t first, int32_t second, std::string name, std::string_view statement,
                        const std::vector<std::string> &samples, int32_t modifier)
{
    // Fixes the name at exactly 64 characters: a shorter one is filled with blanks, a longer one
    // is cut.
    name.resize(64, ' ');
    std::vector<std::string> values = {integer_value(first), integer_value(second), char_value(name)};
    values.insert(values.end(), samples.begin(), samples.end());
    values.push_back(query_text("define query  ~Q  is " + std::string(statement)));
    return query_body(values, 2, modifier);
}

std::string session_parameters(const std::vector<std::pair<int32_t, std::string>> &parameters)
{
    Bytes body;
    body.i4(static_cast<int64_t>(parameters.size()));
    for (const auto &[code, value] : parameters)
        body.i4(code).raw(value);
    return body;
}

// The extra parameters are appended, not merged: a code already among the three fixed ones is sent
// a second time, and the count covers both. Two extras give a count of 5.
std::string association_parameters(std::string_view database,
                                   const std::vector<std::pair<int32_t, std::string>> &extra)
{
    std::vector<std::pair<int32_t, std::string>> parameters = {
        {257, integer_value(0)}, {259, integer_value(2)}, {513, char_value(database)}};
    parameters.insert(parameters.end(), extra.begin(), extra.end());
    return session_parameters(parameters);
}

// Expects a 16-byte head whose last word is the column count, then for each column 16 bytes and a
// name of the length they state. The head's third word and each column's first word are passed
// over.
std::optional<Description> parse_description(std::string_view body)
{
    if (body.size() < 16)
        return std::nullopt;
    Description description{word_at(body, 0), word_at(body, 4), {}};
    const int32_t count = word_at(body, 12);
    size_t at = 16;
    for (int32_t i = 0; i < count; ++i) {
        // `at` never goes past the end of the body, because each advance is checked first.
        // Comparing what is left, rather than adding to `at`, therefore cannot wrap.
        if (body.size() - at < 16)
            return std::nullopt;
        Column column;
        column.length = word_at(body, at + 4);
        // One word holds both facts: the type in the low half, the precision in the high half. The
        // 16-bit cast restores the sign that marks a nullable column, so 0x0005FFE2 gives type -30
        // and precision 5.
        column.type = static_cast<int16_t>(word_at(body, at + 8) & 0xFFFF);
        column.precision = static_cast<int16_t>(static_cast<uint32_t>(word_at(body, at + 8)) >> 16);
        const auto length = static_cast<size_t>(word_at(body, at + 12));
        at += 16;
        // A negative length word has become a huge size_t by now, so this test turns it away too.
        if (body.size() - at < length)
            return std::nullopt;
        column.name.assign(body.substr(at, length));
        at += length;
        description.columns.push_back(column);
    }
    // Bytes left after the last column mean the body was not laid out as assumed, so the whole
    // parse is refused.
    if (at != body.size())
        return std::nullopt;
    return description;
}

// Tuple data has no separators, so the description's column lengths alone decide where each cell
// and row begins. The cells are cut from the joined bodies, which lets a row run across two
// messages.
std::vector<std::vector<std::string>> text_rows(const Answer &answer)
{
    std::vector<std::vector<std::string>> rows;
    const std::optional<Description> description = parse_description(answer.description);
    if (!description || description->columns.empty())
        return rows;
    const std::string_view data = answer.rows;
    size_t at = 0;
    while (at < data.size()) {
        std::vector<std::string> row;
        for (const Column &column : description->columns) {
            const auto length = static_cast<size_t>(column.length);
            // Data that ends inside a row drops that unfinished row; the complete rows before it
            // are still returned.
            if (data.size() - at < length)
                return rows;
            const std::string_view cell = data.substr(at, length);
            at += length;
            // The column length of a nullable column includes its trailing null byte. That byte is
            // tested first and then stripped, so a nullable integer of length 5 is decoded from
            // four bytes.
            const bool nullable = column.type < 0;
            if (nullable && !cell.empty() && (cell.back() & 1) != 0) {
                row.emplace_back("NULL");
                continue;
            }
            const std::string_view value = nullable ? cell.substr(0, cell.size() - 1) : cell;
            switch (column.type < 0 ? -column.type : column.type) {
            case 20: {
                std::string text(value);
                // For a cell of blanks only, the search returns npos; adding 1 wraps to 0, and the
                // whole text is erased.
                text.erase(text.find_last_not_of(' ') + 1);
                row.push_back(std::move(text));
                break;
            }
            case 21: {
                // The cell has a fixed width, and the count says how much of it is text: 02 00
                // followed by "abxx" gives "ab". A count larger than the room after it is cut to
                // that room.
                const auto count = static_cast<size_t>(static_cast<uint8_t>(value[0]) | static_cast<uint8_t>(value[1]) << 8);
                row.emplace_back(value.substr(2, std::min(count, value.size() - 2)));
                break;
            }
            case 30: {
                uint64_t bits = 0;
                for (size_t i = value.size(); i-- > 0;)
                    bits = bits << 8 | static_cast<uint8_t>(value[i]);
                const size_t width = 8 * value.size();
                // Extends the sign by hand for integers narrower than eight bytes: the single byte
                // FE is 254 with its top bit set, and 254 - 256 gives -2. Full width is left out
                // because the cast already yields the signed value and a shift by 64 is undefined.
                const bool negative = width > 0 && width < 64 && ((bits >> (width - 1)) & 1) != 0;
                row.push_back(std::to_string(negative ? static_cast<int64_t>(bits) - (int64_t{1} << width)
                                                      : static_cast<int64_t>(bits)));
                break;
            }
            default:
                // A placeholder keeps the later columns of the row at their own index.
                row.emplace_back("?");
                break;
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<Response> parse_response(std::string_view body)
{
    if (body.size() != 56)
        return std::nullopt;
    return Response{word_at(body, 4), word_at(body, 8)};
}

// Walks a count, then for each element a 24-byte head and as many parameters as its last word
// states. Each parameter is 12 bytes, the last four being the length, followed by its text. As in
// parse_description, leftover bytes refuse the whole list.
std::optional<std::vector<ErrorElement>> parse_errors(std::string_view body)
{
    if (body.size() < 4)
        return std::nullopt;
    const int32_t count = word_at(body, 0);
    size_t at = 4;
    std::vector<ErrorElement> elements;
    for (int32_t i = 0; i < count; ++i) {
        if (body.size() - at < 24)
            return std::nullopt;
        ErrorElement element;
        element.first = word_at(body, at);
        char sqlstate[5];
        ss_decode(element.first, sqlstate);
        // The explicit length is needed because the array has room for the five characters only,
        // with no NUL to stop at.
        element.sqlstate.assign(sqlstate, 5);
        element.local = word_at(body, at + 16);
        element.parameters = word_at(body, at + 20);
        at += 24;
        for (int32_t p = 0; p < element.parameters; ++p) {
            if (body.size() - at < 12)
                return std::nullopt;
            const auto length = static_cast<size_t>(word_at(body, at + 8));
            // The 12 bytes are known to be there from the test before, so the subtraction cannot
            // wrap.
            if (body.size() - at - 12 < length)
                return std::nullopt;
            // Each parameter overwrites the one before, so an element with several keeps the last
            // text, and one with none keeps an empty text.
            element.text.assign(body.substr(at + 12, length));
            at += 12 + length;
        }
        elements.push_back(element);
    }
    if (at != body.size())
        return std::nullopt;
    return elements;
}

Client::~Client()
{
    // The id is -1 when no request succeeded or when release already ended the association, so it
    // is not ended a second time here.
    if (association_ >= 0) {
        GCA_DISASSOC_BLOCK block{};
        block.assoc_id = association_;
        call(GCA_DISASSOC, &block);
    }
}

// The block only borrows the strings' pointers, which stay valid for the call. The members are set
// on success alone, so after a failure they keep their earlier values.
int Client::request(const std::string &address, const std::string &user, const char *password,
                    int32_t level)
{
    initiate();
    GCA_REQUEST_BLOCK block{};
    block.partner = address.c_str();
    block.user = user.c_str();
    block.password = password;
    // The password flag follows the pointer, not the text: an empty password still counts as
    // given, a null one does not.
    block.flags = GCA_RQ_DIRECT | (password != nullptr ? GCA_RQ_PASSWORD : 0);
    block.level = level;
    const int status = call(GCA_REQUEST, &block, 10000);
    if (status == 0) {
        association_ = block.assoc_id;
        agreed_level_ = block.agreed_level;
        buffer_size_ = block.buffer_size;
    }
    return status;
}

// The steps depend on each other: the parameters go out only after the first ACCEPT has been read.
// Any failure before that, including a REJECT or silence as the first message, comes back as
// `dropped` with no errors parsed.
Answer Client::open(const std::string &address, std::string_view database,
                    const std::vector<std::pair<int32_t, std::string>> &extra, const std::string &user,
                    const char *password)
{
    Answer answer;
    if (request(address, user, password) != 0) {
        answer.dropped = true;
        return answer;
    }
    const Message first = read();
    if (first.status != 0 || first.type != ACCEPT) {
        answer.dropped = true;
        return answer;
    }
    send(MD_ASSOC, association_parameters(database, extra));
    return read_answer();
}

int Client::send(int32_t type, std::string_view body, bool end_of_message)
{
    GCA_SEND_BLOCK block{};
    block.assoc_id = association_;
    block.message_type = type;
    block.data = body.data();
    block.data_length = static_cast<int32_t>(body.size());
    block.end_of_message = end_of_message ? 1 : 0;
    return call(GCA_SEND, &block);
}

// The loop body runs before its test, so an empty body still sends one frame, marked as the end.
// Ten bytes with a frame of 4 go out as 4, 4 and 2, and only the last carries the end mark. The
// first failing send stops the rest.
int Client::send_frames(int32_t type, std::string_view body, size_t frame)
{
    size_t at = 0;
    do {
        const std::string_view part = body.substr(at, frame);
        at += part.size();
        if (const int status = send(type, part, at == body.size()))
            return status;
    } while (at < body.size());
    return 0;
}

Message Client::read(int timeout_ms)
{
    // One buffer per thread serves all the clients used on it; that works because each piece is
    // appended to the message before the next receive fills the buffer again.
    static thread_local std::vector<char> buffer(GCA_FRAME_HEADER_SIZE + 65536);
    Message message;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        GCA_RECEIVE_BLOCK receive{};
        receive.assoc_id = association_;
        receive.channel = GCA_CHANNEL_NORMAL;
        receive.buffer = buffer.data();
        receive.buffer_size = static_cast<int32_t>(buffer.size());
        // The deadline covers the whole message, so many small pieces cannot stretch the wait. If
        // a later piece fails, the message returned still holds the body gathered so far.
        message.status = call(GCA_RECEIVE, &receive, left_ms(deadline));
        if (message.status != 0)
            return message;
        GCA_INTERPRET_BLOCK interpret{};
        interpret.buffer = buffer.data();
        call(GCA_INTERPRET, &interpret);
        message.type = interpret.message_type;
        message.body.append(static_cast<const char *>(interpret.data),
                            static_cast<size_t>(interpret.data_length));
        if (interpret.end_of_data != 0)
            return message;
    }
}

Answer Client::read_answer(int timeout_ms)
{
    Answer answer;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        // Each read gets only what remains of one common deadline, so the timeout bounds the whole
        // answer.
        const Message message = read(left_ms(deadline));
        if (message.status == GC_TIME_OUT) {
            answer.timed_out = true;
            return answer;
        }
        if (message.status != 0) {
            answer.dropped = true;
            return answer;
        }
        answer.types.push_back(message.type);
        if (message.type == ERROR || message.type == REJECT) {
            // A list that does not parse is recorded as an element of its own, so that `errors`
            // does not look empty to a test.
            if (auto elements = parse_errors(message.body))
                answer.errors.insert(answer.errors.end(), elements->begin(), elements->end());
            else
                answer.errors.push_back({"unparsable", 0, 0, 0, {}});
        }
        if (message.type == RESPONSE)
            answer.response = parse_response(message.body);
        if (message.type == TDESCR)
            answer.description = message.body;
        if (message.type == TUPLES) {
            // The joined bytes are for decoding, while the sizes keep the message boundaries:
            // bodies of 100 and 40 bytes give 140 bytes of rows and the sizes 100 and 40.
            answer.rows += message.body;
            answer.row_messages.push_back(message.body.size());
        }
        if (message.type == QC_ID)
            answer.query_id = message.body;
        // These four types come before the closing message, so reading goes on after them. A
        // REJECT has its errors parsed above and still ends the answer here.
        if (message.type != ERROR && message.type != TDESCR && message.type != TUPLES &&
            message.type != QC_ID)
            return answer;
    }
}

Answer Client::query(std::string_view text, const std::vector<std::string> &values)
{
    if (send(QUERY, query_body(text, values)) != 0) {
        Answer answer;
        answer.dropped = true;
        return answer;
    }
    return read_answer();
}

// Any failing status other than the timeout counts as the end of the association. Messages that
// arrive meanwhile are thrown away, so an answer still wanted must be read before this call.
bool Client::dropped_within(int timeout_ms)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        const Message message = read(left_ms(deadline));
        if (message.status == GC_TIME_OUT)
            return false;
        if (message.status != 0)
            return true;
    }
}

// The RELEASE message needs the association, so it goes before the disassociation. Setting the id
// to -1 afterwards keeps the destructor from ending it again.
void Client::release()
{
    send(RELEASE, Bytes().i4(0).str());
    GCA_DISASSOC_BLOCK block{};
    block.assoc_id = association_;
    call(GCA_DISASSOC, &block);
    association_ = -1;
}

// A leading slash selects a Unix socket path; anything else is read as a numeric IPv4 address and
// a port after the last colon. A failed connect closes the descriptor, so connected() answers
// false. A port that is not a number makes std::stoi throw.
Socket::Socket(const std::string &address)
{
    if (address.starts_with('/')) {
        sockaddr_un target{};
        target.sun_family = AF_UNIX;
        // Copying at most one byte less than the array leaves its zeroed last byte in place, so
        // the path is terminated; a longer path is cut.
        std::strncpy(target.sun_path, address.c_str(), sizeof target.sun_path - 1);
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr *>(&target), sizeof target) != 0)
            close();
        return;
    }
    const size_t colon = address.rfind(':');
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<uint16_t>(std::stoi(address.substr(colon + 1))));
    ::inet_pton(AF_INET, address.substr(0, colon).c_str(), &target.sin_addr);
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr *>(&target), sizeof target) != 0)
        close();
}

Socket::~Socket()
{
    close();
}

// Resetting the descriptor makes a second call harmless: the destructor after an explicit close
// would otherwise close a number the process may have reused.
void Socket::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool Socket::write(std::string_view bytes)
{
    while (!bytes.empty()) {
        // The kernel may take only part of the bytes, hence the loop. MSG_NOSIGNAL makes a
        // vanished peer an error return instead of a SIGPIPE that would kill the test process.
        const ssize_t count = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(count));
    }
    return true;
}

size_t Socket::write_some(std::string_view bytes)
{
    // A result of 0 covers both a full send buffer and a failed connection; the caller cannot tell
    // them apart from it.
    const ssize_t count = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    return count > 0 ? static_cast<size_t>(count) : 0;
}

// Looks in `pending_` before touching the socket, since one recv may bring several frames or part
// of one. Bytes beyond the frame returned stay there for the next call, and so does an incomplete
// frame when the time runs out.
std::optional<std::pair<int32_t, std::string>> Socket::read_frame(int timeout_ms)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (pending_.size() >= 16) {
            const auto length = static_cast<size_t>(word_at(pending_, 0));
            // The length word counts the data only, so a frame with 5 data bytes is complete at
            // 21.
            if (pending_.size() >= 16 + length) {
                std::pair<int32_t, std::string> result{word_at(pending_, 4), pending_.substr(16, length)};
                pending_.erase(0, 16 + length);
                return result;
            }
        }
        pollfd entry{fd_, POLLIN, 0};
        if (::poll(&entry, 1, left_ms(deadline)) <= 0)
            return std::nullopt;
        char chunk[65536];
        const ssize_t count = ::recv(fd_, chunk, sizeof chunk, 0);
        if (count <= 0)
            return std::nullopt;
        pending_.append(chunk, static_cast<size_t>(count));
    }
}

bool Socket::closed_within(int timeout_ms)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        pollfd entry{fd_, POLLIN, 0};
        if (::poll(&entry, 1, left_ms(deadline)) <= 0)
            return false;
        char chunk[65536];
        const ssize_t count = ::recv(fd_, chunk, sizeof chunk, 0);
        // Zero is an orderly close, and errors such as a reset count as closed too; an interrupted
        // or empty read just goes round again. What is read here is discarded and never reaches
        // `pending_`.
        if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN))
            return true;
    }
}

std::string frame(int32_t type, std::string_view data, uint32_t flags, uint32_t reserved)
{
    return Bytes()
        .i4(static_cast<int64_t>(data.size()))
        .i4(type)
        .i4(flags)
        .i4(reserved)
        .raw(data)
        .str();
}

// Each string is preceded by its length. With the defaults the data is 4 + 4 + 4 + 3 + 4 + 6 = 25
// bytes, and the frame 41.
std::string peer_info(int32_t level, std::string_view user)
{
    const std::string_view partner = "raw";
    return frame(GCA_PEER_INFO_TYPE, Bytes()
                                         .i4(level)
                                         .i4(GCA_RQ_DIRECT)
                                         .i4(static_cast<int64_t>(partner.size()))
                                         .raw(partner)
                                         .i4(static_cast<int64_t>(user.size()))
                                         .raw(user)
                                         .str());
}

std::vector<std::string> rows_of(const std::filesystem::path &file, const std::string &sql)
{
    std::vector<std::string> rows;
    for (const dbserver_testing::DatabaseRow &columns : dbserver_testing::database_rows(file, sql)) {
        std::string row;
        // The bar is put before each column except the first, so "a", NULL and "b" give
        // "a|NULL|b". A NULL reads the same as the text NULL.
        for (size_t i = 0; i < columns.size(); ++i)
            row += (i > 0 ? "|" : "") + columns[i].value_or("NULL");
        rows.push_back(row);
    }
    return rows;
}

}  // namespace raw
