// The terminal's size: asked of the terminal itself with wg, its answer
// read against the template wr ("\E[8;%d;%dt": %d the lines, then the
// columns), each byte waited for at most a few seconds so that a terminal
// that never answers cannot hold set-up; or read from the termcap entry.
#include <string>

#include <portlayer/cv.h>
#include <portlayer/lo.h>
#include <portlayer/te.h>

#include "fe_termcap.h"
#include "terminal/driver.h"

namespace {

constexpr int32_t kReplySeconds = 2;   // the wait for each byte of an answer
constexpr std::size_t kMostDigits = 11;
constexpr int32_t kNothingRead = -100;

// The bytes of the answer, with one read ahead.
class Answer {
public:
    int32_t next()
    {
        const int32_t byte = ahead_ != kNothingRead ? ahead_ : TEget(kReplySeconds);
        ahead_ = kNothingRead;
        return byte;
    }
    void put_back(int32_t byte) { ahead_ = byte; }

private:
    int32_t ahead_ = kNothingRead;
};

bool is_digit(int32_t byte) { return byte >= '0' && byte <= '9'; }

}  // namespace

extern "C" {

int32_t ZRTDwinsize(void)
{
    if (ZRWG == nullptr || ZRWR == nullptr)
        return 1;
    if (ZRWG[0] == '\0' || ZRWR[0] == '\0')
        return 0;
    TEinflush();
    for (const char *at = ZRWG; *at != '\0'; ++at)
        TEput(*at);
    TEflush();

    Answer answer;
    std::string numbers[2];
    std::size_t numbers_read = 0;
    // Ends the reading: a time-out or the end of input (negative), or the
    // byte that did not match; what else the terminal sent is dropped.
    const auto give_up = [](int32_t byte) {
        TEinflush();
        return byte;
    };
    for (const char *at = ZRWR; *at != '\0'; ++at) {
        if (at[0] == '%' && at[1] == 'd') {
            ++at;
            std::string digits;
            int32_t byte;
            while (is_digit(byte = answer.next())) {
                if (digits.size() == kMostDigits)
                    return give_up(byte);
                digits += static_cast<char>(byte);
            }
            if (byte < 0)
                return give_up(byte);
            answer.put_back(byte);
            if (numbers_read < 2)
                numbers[numbers_read++] = digits;
            continue;
        }
        const int32_t byte = answer.next();
        if (byte < 0 || byte != static_cast<unsigned char>(*at))
            return give_up(byte);
    }
    if (numbers_read < 2 || numbers[0].empty() || numbers[1].empty())
        return 0;
    int32_t lines = 0;
    int32_t columns = 0;
    int32_t status = CVan(numbers[0].c_str(), &lines);
    if (status == 0)
        status = CVan(numbers[1].c_str(), &columns);
    if (status != 0)
        return status;
    ZRLINES = lines;
    ZRCOLS = ZRTDcur_size = columns;
    return 0;
}

int32_t TDfsize(int32_t *columns, int32_t *lines, char **init, char *area)
{
    const int32_t co = TDtgetnum("co");
    const int32_t li = TDtgetnum("li");
    if (co > 0)
        *columns = co;
    if (li > 0)
        *lines = li;
    char *next = area;
    *init = TDtgetstr("is", &next);
    return 0;
}

int32_t TDtermsize(int32_t *columns, int32_t *lines, char **init, char *area)
{
    *columns = 80;
    *lines = 24;
    *init = nullptr;
    const std::string type = td::terminal_type(true);
    LOCATION location;
    char path[LO_MAX_PATH];
    if (type.empty() || TDtcaploc(&location, path) != 0 || TDtgetent(nullptr, type.c_str(), path) != 1)
        return 1;
    return TDfsize(columns, lines, init, area);
}

}  // extern "C"
