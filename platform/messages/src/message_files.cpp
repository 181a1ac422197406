/* The message files: where the file of a number lives, how a file parses
 * into messages, and the process-wide cache that parses each file once
 * (a failed parse included). Serves the lookups of lookup.cpp. */
#include "message_reader.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace message_reader {

namespace {

/* A parsed file: its messages by number, or `parsed` false when a line is
 * malformed (the whole file is then unusable). */
struct MessageFile {
    bool parsed = false;
    std::unordered_map<uint32_t, Message> messages;
};

/* The files parsed so far, by full path. Never destroyed, so texts that
 * ERget handed out stay valid in exit handlers. */
struct Cache {
    std::mutex mutex;
    std::unordered_map<std::string, MessageFile> files;
};

Cache &cache() {
    static Cache *instance = new Cache;
    return *instance;
}

constexpr std::string_view blanks = " \t";

/* The next word of `line` (up to a blank), removed from `line`. */
std::string_view take_word(std::string_view &line) {
    std::size_t end = std::min(line.find_first_of(blanks), line.size());
    std::string_view word = line.substr(0, end);
    line.remove_prefix(end);
    return word;
}

/* `line` without its leading blanks. */
std::string_view skip_blanks(std::string_view line) {
    std::size_t start = line.find_first_not_of(blanks);
    return start == std::string_view::npos ? std::string_view() : line.substr(start);
}

/* A message number in C syntax: 0x... hex, or decimal without a leading
 * zero (octal is not read, so "017" is refused rather than misread). */
std::optional<uint32_t> parse_number(std::string_view word) {
    int base = 10;
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        base = 16;
        word.remove_prefix(2);
    } else if (word.size() > 1 && word[0] == '0') {
        return std::nullopt;
    }
    uint32_t value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, base);
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

/* A SQLSTATE: five digits or upper-case letters. */
bool is_sqlstate(std::string_view word) {
    return word.size() == 5 && word.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ") ==
                                   std::string_view::npos;
}

/* Splits a text into literal runs and markers, decoding \n, \t, \\ and %%.
 * Returns why the text is malformed, or null. */
const char *parse_text(std::string_view text, Message &message) {
    auto literal = [&message]() -> std::string & {
        if (message.pieces.empty() || message.pieces.back().conversion != Conversion::none)
            message.pieces.emplace_back();
        return message.pieces.back().written;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\\') {
            if (i + 1 == text.size()) return "backslash at the end of the text";
            switch (text[++i]) {
                case 'n': literal() += '\n'; break;
                case 't': literal() += '\t'; break;
                case '\\': literal() += '\\'; break;
                default: return "unknown escape";
            }
        } else if (c == '%') {
            if (i + 1 < text.size() && text[i + 1] == '%') {
                literal() += '%';
                ++i;
                continue;
            }
            if (i + 2 >= text.size() || text[i + 1] < '0' || text[i + 1] > '9' ||
                std::string_view("cdxf").find(text[i + 2]) == std::string_view::npos)
                return "bad marker";
            message.pieces.push_back(Piece{static_cast<Conversion>(text[i + 2]), text[i + 1] - '0',
                                           std::string(text.substr(i, 3))});
            i += 2;
        } else {
            literal() += c;
        }
    }
    for (const Piece &piece : message.pieces) message.unexpanded += piece.written;
    return nullptr;
}

/* Adds one message line to `file`. Returns why it is malformed, or null. */
const char *parse_line(std::string_view line, MessageFile &file) {
    std::optional<uint32_t> number = parse_number(take_word(line));
    if (!number) return "bad message number";
    line = skip_blanks(line);
    std::string_view sqlstate = take_word(line);
    bool plain = (*number & ER_PLAIN_TEXT) != 0;
    if (plain ? sqlstate != "-" : !is_sqlstate(sqlstate))
        return plain ? "a plain text needs \"-\" for its SQLSTATE" : "bad SQLSTATE";
    std::string_view text = skip_blanks(line);
    if (text.empty()) return "no text";

    Message message;
    std::memcpy(message.sqlstate.data(), plain ? "00000" : sqlstate.data(),
                message.sqlstate.size());
    if (const char *reason = parse_text(text, message)) return reason;
    if (!file.messages.emplace(*number, std::move(message)).second) return "duplicate number";
    return nullptr;
}

/* Parses the contents of the file at `path`. The first malformed line is
 * named on standard error and makes the file unusable. */
MessageFile parse_file(const std::string &path, std::string_view contents) {
    MessageFile file;
    std::size_t line_number = 0;
    while (!contents.empty()) {
        std::size_t end = std::min(contents.find('\n'), contents.size());
        std::string_view line = contents.substr(0, end);
        contents.remove_prefix(std::min(end + 1, contents.size()));
        ++line_number;
        std::string_view content = skip_blanks(line);
        if (content.empty() || content.front() == '#') continue;
        if (const char *reason = parse_line(content, file)) {
            std::fprintf(stderr, "%s:%zu: malformed message line: %s\n", path.c_str(), line_number,
                         reason);
            file.messages.clear();
            return file;
        }
    }
    file.parsed = true;
    return file;
}

/* The whole file at `path`, or the errno of the failing call. */
std::optional<std::string> read_file(const std::string &path, int &error_number) {
    std::unique_ptr<FILE, int (*)(FILE *)> stream(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!stream) {
        error_number = errno;
        return std::nullopt;
    }
    std::string contents;
    std::array<char, 4096> chunk;
    std::size_t count;
    while ((count = std::fread(chunk.data(), 1, chunk.size(), stream.get())) > 0)
        contents.append(chunk.data(), count);
    if (std::ferror(stream.get())) {
        error_number = errno;
        return std::nullopt;
    }
    return contents;
}

}  // namespace

Found find_message(int32_t number, int32_t language) {
    Found found;
    const char *name = language_name(language);
    if (name == nullptr) {
        found.status = ER_BAD_LANGUAGE;
        return found;
    }
    std::array<char, 16> file_name;
    std::snprintf(file_name.data(), file_name.size(), "/fac%03x.msg",
                  (static_cast<uint32_t>(number) >> 16) & 0xfff);
    found.path = portlayer::installation_root() + "/files/" + name + "/messages" + file_name.data();

    Cache &files = cache();
    std::lock_guard lock(files.mutex);
    auto entry = files.files.find(found.path);
    if (entry == files.files.end()) {
        std::optional<std::string> contents = read_file(found.path, found.error_number);
        if (!contents) {
            // A file that is not there, under a directory that is not there
            // or cannot be searched, or that may not be read, is missing;
            // one that fails while it is read is unusable.
            const int error = found.error_number;
            found.status = error == ENOENT || error == ENOTDIR || error == EACCES ? ER_NO_FACILITY
                                                                                  : ER_BAD_FILE;
            return found;
        }
        entry = files.files.emplace(found.path, parse_file(found.path, *contents)).first;
    }
    if (!entry->second.parsed) {
        found.status = ER_BAD_FILE;
        return found;
    }
    auto message = entry->second.messages.find(static_cast<uint32_t>(number));
    if (message == entry->second.messages.end()) {
        found.status = ER_NOT_FOUND;
        return found;
    }
    found.message = &message->second;
    return found;
}

}  // namespace message_reader
