/* Option parsing of the object database's utilities: letters grouped in
 * arguments beginning with "-", values in the argument that follows. */
#include <odb/toolopts.h>

namespace {

struct Parser {
    int index = 1;      // the argument being read
    int letter = 0;     // the position of the next letter in it, 0 between arguments
    bool last_letter_ended_argument = false;
};

Parser &parser()
{
    thread_local Parser state;
    return state;
}

bool is_option(const char *argument)
{
    return argument != nullptr && argument[0] == '-' && argument[1] != '\0';
}

}  // namespace

extern "C" void odb_UtyInitOpt(int, char **)
{
    parser() = Parser{};
}

extern "C" int odb_UtyGetOpt(int argc, char **argv)
{
    Parser &state = parser();
    if (argv == nullptr) return 0;
    if (state.letter == 0) {
        if (state.index >= argc || !is_option(argv[state.index])) return 0;
        if (argv[state.index][1] == '-' && argv[state.index][2] == '\0') {
            ++state.index;   // "--" ends the options
            return 0;
        }
        state.letter = 1;
    }
    const char *argument = argv[state.index];
    const int found = static_cast<unsigned char>(argument[state.letter++]);
    state.last_letter_ended_argument = argument[state.letter] == '\0';
    if (state.last_letter_ended_argument) {
        ++state.index;
        state.letter = 0;
    }
    return found;
}

extern "C" int odb_UtyGetOptVal(int argc, char **argv, int wants)
{
    Parser &state = parser();
    if (argv == nullptr || state.index >= argc) return argc;
    if (wants == 0) return state.letter == 0 ? state.index : argc;
    if (!state.last_letter_ended_argument || state.letter != 0) return argc;
    return state.index++;
}

extern "C" void odb_UtyTermOpt(void)
{
    parser() = Parser{};
}
