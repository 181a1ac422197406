// The command runner: a command line of the program's own run through the
// shell, for the CALL of the system, or with no command the user's own
// interactive shell ($SHELL, else /bin/sh). Its exit status is the outcome.
#include <cstdlib>
#include <string>

#include <portlayer/pc.h>

#include "child_process.h"

extern "C" int32_t PCcmdline(const char *command, CL_ERR_DESC *error)
{
    if (error != nullptr) {
        error->intern = 0;
        error->errnum = 0;
        error->moreinfo[0] = '\0';
    }
    // No command: the user's interactive shell on the terminal.
    const char *shell = std::getenv("SHELL");
    const std::string user_shell = shell != nullptr && *shell != '\0' ? shell : "/bin/sh";
    const portlayer::ChildOutcome outcome =
        command == nullptr ? portlayer::run_and_wait(user_shell, {user_shell}, portlayer::Start::interactive)
                           : portlayer::run_and_wait("/bin/sh", {"sh", "-c", command});
    if (outcome.succeeded())
        return OK;
    const int32_t status = outcome.started ? PC_CMD_FAILED : PC_CMD_NOT_STARTED;
    portlayer::describe_error(error, status, outcome.errnum, "command line " + outcome.describe());
    return status;
}
