// The users file of --users: lines "name:hash" with crypt(3) hashes, read
// once at start and refused when group or others may access it; password
// checks against it, and the hash that --hash-password prints.
#ifndef DBSERVER_USERS_H
#define DBSERVER_USERS_H

#include <map>
#include <string>
#include <string_view>

namespace dbserver {

// Text that is wiped before its memory is given back (passwords).
class Secret {
public:
    Secret() = default;
    ~Secret() { wipe(); }
    Secret(const Secret &) = delete;
    Secret &operator=(const Secret &) = delete;
    // A move leaves no copy behind in the source.
    Secret(Secret &&other) noexcept : text_(std::move(other.text_)) { other.wipe(); }
    Secret &operator=(std::string_view text);
    const char *c_str() const { return text_.c_str(); }
    void wipe();

private:
    std::string text_;
};

class Users {
public:
    // Reads the file; false with the reason. Blank lines and lines starting
    // with '#' are skipped.
    bool load(const std::string &path, std::string &error);
    // Whether `password` matches the user's hash. An unknown user, or one
    // whose hash does not work, is checked against a dummy hash of the
    // file's method and cost, so each refusal takes the same time.
    bool check(std::string_view user, const Secret &password) const;

private:
    std::map<std::string, std::string, std::less<>> hashes_;
    std::string dummy_hash_;
};

// A new crypt(3) hash of `password` in the library's preferred method;
// empty when hashing failed.
std::string hash_password(const Secret &password);

}  // namespace dbserver

#endif
