// The command runner: a command line of the program's own run through the
// shell, for the CALL of the system. Its exit status is the outcome.
#include <string>

#include <portlayer/pc.h>

#include "child_process.h"

extern "C" int32_t PCcmdline(const char *command, CL_ERR_DESC *error)
{
    const std::string line = command != nullptr ? command : "";
    if (error != nullptr) {
        error->intern = 0;
        error->errnum = 0;
        error->moreinfo[0] = '\0';
    }
    const portlayer::ChildOutcome outcome = portlayer::run_and_wait("/bin/sh", {"sh", "-c", line});
    if (outcome.succeeded())
        return OK;
    const int32_t status = outcome.started ? PC_CMD_FAILED : PC_CMD_NOT_STARTED;
    portlayer::describe_error(error, status, outcome.errnum, "command line " + outcome.describe());
    return status;
}
