// The arguments of a connect as the run time takes them apart: each string
// in a slot of its own, the flags the run time acts on itself (no exit on
// failure, an inherited association, the datatype output settings, the
// user and password pairs of the request), the database name, and the list
// that goes on to the protocol client. Private to the connect.
#ifndef EMBED_RUNTIME_CONNECT_ARGUMENTS_H
#define EMBED_RUNTIME_CONNECT_ARGUMENTS_H

#include <array>
#include <cstddef>
#include <cstdint>

#include "adf.h"

namespace embed::connect {

// A connect takes at most this many strings; each has a slot of this size.
constexpr std::size_t kMaxStrings = 16;
constexpr std::size_t kSlotSize = 128;
// "-P" and a password of a whole slot.
constexpr std::size_t kPasswordFlagSize = kSlotSize + 2;

// The strings of one connect. The slots, the "-P" flag made from
// "-dbms_password" and the passwords in them are wiped when the arguments
// go; a password is never cut to fit.
class Arguments {
public:
    Arguments() = default;
    Arguments(const Arguments &) = delete;
    Arguments &operator=(const Arguments &) = delete;
    ~Arguments();

    // Takes the strings apart (a null ends them, except the first) and
    // writes the datatype settings of -c, -t, -i and -f into both blocks
    // (either may be null). Flags the run time refuses are reported on the
    // current block: 31000 with E_LQ0005 and the flag.
    void parse(const char *const (&strings)[kMaxStrings], ADF_CB *session, ADF_CB *fallback);

    // A password flag could not be taken whole: the connect must not go on.
    bool refused() const { return refused_; }
    bool no_exit() const { return no_exit_; }      // -$ or -E
    bool inherited() const { return inherited_; }  // -X and a saved name
    bool e_flag() const { return e_flag_; }        // -e
    const char *database() const { return database_; }

    // What goes on to the protocol client, in the order given.
    int32_t count() const { return count_; }
    char **flags() { return passed_.data(); }

    // The request's pairs; null when the pair is not given whole.
    const char *local_user() const { return local_user_; }
    const char *local_password() const { return local_password_; }
    const char *remote_user() const { return remote_user_; }
    const char *remote_password() const { return remote_password_; }

private:
    struct Slot {
        std::array<char, kSlotSize> text{};
        bool cut = false;   // the string was longer than the slot
    };

    void pass_on(char *text);
    bool datatype_flag(const char *flag, ADF_CB *session, ADF_CB *fallback);
    // Takes the value after a named flag; false when it is a password that
    // did not fit its slot.
    bool take_value(std::size_t &i, const char *&value, bool password, const char *flag);

    std::array<Slot, kMaxStrings> slots_{};
    std::size_t used_ = 0;
    std::array<char, kPasswordFlagSize> password_flag_{};
    std::array<char *, kMaxStrings + 1> passed_{};
    int32_t count_ = 0;
    const char *database_ = nullptr;
    const char *local_user_ = nullptr;
    const char *local_password_ = nullptr;
    const char *remote_user_ = nullptr;
    const char *remote_password_ = nullptr;
    bool refused_ = false;
    bool no_exit_ = false;
    bool inherited_ = false;
    bool e_flag_ = false;
};

}  // namespace embed::connect

#endif
