// The server tests' own client: message bodies built byte by byte from the
// protocol's layouts (never with the server's codec), an association through
// the communication library's REQUEST, SEND and RECEIVE, and a raw socket
// for frames that SEND would refuse to produce.
#ifndef DBSERVER_TESTS_RAW_CLIENT_H
#define DBSERVER_TESTS_RAW_CLIENT_H

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace raw {

// Message types and datatypes the tests use.
enum : int32_t {
    MD_ASSOC = 2, ACCEPT = 3, REJECT = 4, RELEASE = 5, Q_BTRAN = 6, ABORT = 8, SECURE = 9,
    COMMIT = 12, QUERY = 13, DEFINE = 14, INVOKE = 15, FETCH = 16, ATTENTION = 19, QC_ID = 20,
    TDESCR = 21, TUPLES = 22, RESPONSE = 27, ERROR = 28, Q_ETRAN = 30, IACK = 32, ROLLBACK = 34,
    XA_SECURE = 44,
};

// A byte string spelt piece by piece, little-endian.
class Bytes {
public:
    Bytes &i1(int32_t value);
    Bytes &i2(int32_t value);
    Bytes &i4(int64_t value);
    Bytes &raw(std::string_view bytes);
    // A data value: type, precision, length, then the bytes.
    Bytes &value(int32_t type, std::string_view bytes, int32_t precision = 0);
    const std::string &str() const { return bytes_; }
    operator std::string() const { return bytes_; }

private:
    std::string bytes_;
};

// The bytes of hex pairs, blanks between them allowed.
std::string hex(std::string_view text);

// Data values.
std::string integer_value(int64_t value, int length = 4);
std::string float_value(double value, int length = 8);
std::string char_value(std::string_view text);                   // 20
std::string varchar_value(std::string_view text, int type = 21);   // 21, or 37 text
std::string null_value(int32_t type, int length);                 // nullable, null byte set
std::string query_text(std::string_view text);                    // 51, with the NUL

// A GCA_Q_DATA body: language, modifier, then the values as given.
std::string query_body(const std::vector<std::string> &values, int32_t language = 2,
                       int32_t modifier = 0);
// The body of one text (with its NUL) and host values after it.
std::string query_body(std::string_view text, const std::vector<std::string> &values = {});

// A GCA_DEFINE body of a repeat query: the id's two numbers and its name
// (blank-padded to 64), the sample values as the text's markers met them,
// then "define query ~Q is STATEMENT" with its NUL.
std::string define_body(int32_t first, int32_t second, std::string name, std::string_view statement,
                        const std::vector<std::string> &samples = {}, int32_t modifier = 0);

// GCA_SESSION_PARMS: the count, then code and value per parameter.
std::string session_parameters(const std::vector<std::pair<int32_t, std::string>> &parameters);
// 257=0, 259=2, 513=database, then the extra parameters.
std::string association_parameters(std::string_view database,
                                   const std::vector<std::pair<int32_t, std::string>> &extra = {});

struct Response {
    int32_t status = 0;
    int32_t row_count = 0;
};
struct ErrorElement {
    std::string sqlstate;   // decoded from the first word
    int32_t first = 0;
    int32_t local = 0;
    int32_t parameters = 0;
    std::string text;
};
// One column of a row description.
struct Column {
    int32_t type = 0;
    int32_t length = 0;
    std::string name;
    int32_t precision = 0;   // of a decimal
    bool operator==(const Column &) const = default;
};
struct Description {
    int32_t row_size = 0;
    int32_t modifier = 0;
    std::vector<Column> columns;
};
// Parses a GCA_TDESCR body; none when it is not one.
std::optional<Description> parse_description(std::string_view body);

// Parses a 56-byte response; none when the size is wrong.
std::optional<Response> parse_response(std::string_view body);
// Parses an error list; none when it is not one.
std::optional<std::vector<ErrorElement>> parse_errors(std::string_view body);

// Everything the server sent for one request.
struct Answer {
    std::vector<ErrorElement> errors;
    std::optional<Response> response;
    std::vector<int32_t> types;      // every message type in order
    std::string description;         // the GCA_TDESCR body
    std::string rows;                // the GCA_TUPLES bodies joined
    std::vector<size_t> row_messages;   // the size of each GCA_TUPLES body
    std::string query_id;            // the GCA_QC_ID body
    bool dropped = false;            // the association ended
    bool timed_out = false;          // nothing came in time
};

// The rows of an answer, each value as text: char blanks cut, varchar
// by its count, integers as decimal numbers, and "NULL" for a NULL of a
// nullable column. Values of other types come as "?". An answer without a
// description has no rows.
std::vector<std::vector<std::string>> text_rows(const Answer &answer);

struct Message {
    int status = 0;   // 0, or the failing RECEIVE status
    int32_t type = 0;
    std::string body;
};

// One association through the communication library.
class Client {
public:
    Client() = default;
    ~Client();
    Client(const Client &) = delete;
    Client &operator=(const Client &) = delete;

    // REQUEST at `level` to the server's address; the status (0 accepted).
    int request(const std::string &address, const std::string &user = "tester",
                const char *password = nullptr, int32_t level = 61);
    int32_t agreed_level() const { return agreed_level_; }
    int32_t buffer_size() const { return buffer_size_; }

    // REQUEST, the first GCA_ACCEPT, GCA_MD_ASSOC with the parameters, and
    // the answer: the type read (ACCEPT, REJECT) or 0 with the answer's
    // other facts.
    Answer open(const std::string &address, std::string_view database,
                const std::vector<std::pair<int32_t, std::string>> &extra = {},
                const std::string &user = "tester", const char *password = nullptr);

    int send(int32_t type, std::string_view body, bool end_of_message = true);
    // A message cut into frames of `frame` bytes.
    int send_frames(int32_t type, std::string_view body, size_t frame);
    // One whole message, or the status that ended the wait.
    Message read(int timeout_ms = 10000);
    // Messages up to one that is not GCA_ERROR, GCA_TDESCR, GCA_TUPLES or
    // GCA_QC_ID (a GCA_RESPONSE, GCA_IACK, GCA_ACCEPT or GCA_REJECT).
    Answer read_answer(int timeout_ms = 10000);
    // A query message and its answer.
    Answer query(std::string_view text, const std::vector<std::string> &values = {});
    // Whether the server ends the association within the time, reading
    // past anything it still sends.
    bool dropped_within(int timeout_ms);
    void release();

private:
    int association_ = -1;
    int32_t agreed_level_ = 0;
    int32_t buffer_size_ = 0;
};

// A plain socket to the server's address, for raw frames.
class Socket {
public:
    explicit Socket(const std::string &address);
    ~Socket();
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;
    bool connected() const { return fd_ >= 0; }
    int fd() const { return fd_; }

    // Writes all the bytes; false when the peer is gone.
    bool write(std::string_view bytes);
    // Writes without waiting; the bytes taken.
    size_t write_some(std::string_view bytes);
    // The next frame's type and data; none when none came whole in time or
    // the server closed.
    std::optional<std::pair<int32_t, std::string>> read_frame(int timeout_ms = 10000);
    // Whether the server closes within the time, reading past what comes.
    bool closed_within(int timeout_ms);
    void close();

private:
    int fd_ = -1;
    std::string pending_;
};

// A frame header and data: length, type, flags, reserved.
std::string frame(int32_t type, std::string_view data, uint32_t flags = 1, uint32_t reserved = 0);
// The peer-info frame of a REQUEST: level, flags, partner, user.
std::string peer_info(int32_t level = 61, std::string_view user = "tester");

// Starts the communication library once per process.
void initiate();

// The rows of `sql` in the database file (read as database_rows reads
// them, waiting for the server's locks), each row's columns joined by '|'.
std::vector<std::string> rows_of(const std::filesystem::path &file, const std::string &sql);

}  // namespace raw

#endif
