// The terminal's device name (ttyname_r) of the first standard stream that
// is a terminal; a program run without one (a job, a pipe) has none. And the
// terminal type the process started with.
#include <array>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include <portlayer/st.h>
#include <portlayer/te.h>

namespace {

// Kept for the life of the process, past the destructors that run at its
// end, since messages may name it then.
const char *starting_term_type()
{
    const char *term = std::getenv("TERM");
    static const std::string *type =
        new std::string(term != nullptr && term[0] != '\0' ? term : "unknown");
    return type->c_str();
}

}  // namespace

extern "C" {
const char *SystemTermType = starting_term_type();
}

extern "C" void TEname(char *name, int32_t size)
{
    if (name == nullptr || size < 1)
        return;
    name[0] = '\0';
    std::array<char, 256> device{};
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::isatty(descriptor) == 1 && ::ttyname_r(descriptor, device.data(), device.size()) == 0) {
            device.back() = '\0';
            STlcopy(device.data(), name, static_cast<size_t>(size) - 1);
            return;
        }
    }
}
