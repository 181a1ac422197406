// The modes of the terminal on standard input: TEopen keeps the modes the
// terminal had and switches it to raw input without echo; TErestore moves
// between the two sets; TEclose gives the kept modes back. Interrupt keys
// keep working in raw input, so a user can still stop the program.
#include <optional>

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <portlayer/te.h>

namespace {

std::optional<termios> kept_modes;

// Tenths of a millisecond one character (10 bits) takes at a line speed.
int32_t delay_of(speed_t speed)
{
    struct Rate {
        speed_t code;
        int32_t bits_per_second;
    };
    static constexpr Rate rates[] = {
        {B300, 300},     {B1200, 1200},   {B2400, 2400},   {B4800, 4800},
        {B9600, 9600},   {B19200, 19200}, {B38400, 38400}, {B115200, 115200},
    };
    for (const Rate &rate : rates)
        if (rate.code == speed)
            return 100000 / rate.bits_per_second;
    return 0;
}

termios forms_modes(termios modes)
{
    modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
    modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHOE | ECHOK | ECHONL | IEXTEN);
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    return modes;
}

int32_t apply(const termios &modes)
{
    return tcsetattr(STDIN_FILENO, TCSADRAIN, &modes) == 0 ? OK : TE_CANT_SET;
}

}  // namespace

extern "C" int32_t TEopen(TEENV_INFO *info)
{
    termios modes{};
    if (isatty(STDIN_FILENO) != 1 || tcgetattr(STDIN_FILENO, &modes) != 0)
        return TE_NOT_TERMINAL;
    if (!kept_modes)
        kept_modes = modes;
    winsize window{};
    const bool sized = ioctl(STDIN_FILENO, TIOCGWINSZ, &window) == 0;
    if (info != nullptr) {
        info->delay_constant = delay_of(cfgetospeed(&modes));
        info->lines = sized ? window.ws_row : 0;
        info->cols = sized ? window.ws_col : 0;
    }
    return apply(forms_modes(*kept_modes));
}

extern "C" int32_t TErestore(int32_t mode)
{
    if (mode != TE_NORMAL && mode != TE_FORMS)
        return 1;
    if (!kept_modes)
        return TE_NOT_OPEN;
    return apply(mode == TE_NORMAL ? *kept_modes : forms_modes(*kept_modes));
}

extern "C" int32_t TEclose(void)
{
    if (!kept_modes)
        return TE_NOT_OPEN;
    const int32_t status = apply(*kept_modes);
    kept_modes.reset();
    return status;
}
