// The print runner: a file printed with the user's print command. The
// command is cut into words at blanks and started without a shell; the
// printer, the copies and the title follow as options of their own and the
// file's path is the last argument, so neither the command's text, the
// printer's name nor the file's name can run anything else.
#include <string>
#include <vector>

#include <portlayer/utexe.h>
#include <portlayer/utprint.h>

#include "child_process.h"

namespace {

// The file is removed when printing ends, however it ends.
class RemovedAtEnd {
public:
    RemovedAtEnd(const LOCATION *file, bool on) : file_(file), on_(on) {}
    RemovedAtEnd(const RemovedAtEnd &) = delete;
    RemovedAtEnd &operator=(const RemovedAtEnd &) = delete;
    ~RemovedAtEnd()
    {
        if (on_ && file_ != nullptr)
            LOdelete(file_);
    }

private:
    const LOCATION *file_;
    bool on_;
};

}  // namespace

extern "C" int32_t UTprint(const char *command, const LOCATION *file, int32_t delete_after, int32_t copies,
                           const char *title, const char *printer, CL_ERR_DESC *error)
{
    const RemovedAtEnd removed(file, delete_after != 0);
    if (error != nullptr) {
        error->intern = 0;
        error->errnum = 0;
        error->moreinfo[0] = '\0';
    }
    std::vector<std::string> arguments = portlayer::words_of(command != nullptr ? command : "");
    if (arguments.empty())
        arguments.emplace_back(UT_PRINT_COMMAND);
    const std::string program = arguments.front();
    if (file == nullptr || LOtos(file)[0] == '\0' || copies < 1) {
        portlayer::describe_error(error, UT_NOT_STARTED, 0, program + ": no file to print");
        return UT_NOT_STARTED;
    }
    const std::string name = title != nullptr && title[0] != '\0' ? title : LOtos(file);
    const auto option = [&](const char *flag, const std::string &value) {
        arguments.emplace_back(flag);
        arguments.push_back(value);
    };
    if (printer != nullptr && printer[0] != '\0')
        option("-P", printer);
    if (copies > 1)
        option("-#", std::to_string(copies));
    if (title != nullptr && title[0] != '\0')
        option("-T", title);
    arguments.emplace_back(LOtos(file));
    const portlayer::ChildOutcome outcome = portlayer::run_and_wait(program, arguments, portlayer::Start::searched);
    if (!outcome.succeeded()) {
        const int32_t status = outcome.started ? UT_FAILED : UT_NOT_STARTED;
        portlayer::describe_error(error, status, outcome.errnum, program + " printing " + name + " " + outcome.describe());
        return status;
    }
    return 0;
}
