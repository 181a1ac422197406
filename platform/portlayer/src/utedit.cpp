// The user's text editor on a file: the editor setting is split into words
// and run directly with the file as one more argument, so no character of
// the setting or of the file's name reaches a shell.
#include <cstdlib>
#include <string>
#include <vector>

#include <portlayer/utexe.h>

#include "child_process.h"

namespace {

// The editor's command words: the first setting that has any.
std::vector<std::string> editor_command()
{
    for (const char *name : {"VISUAL", "EDITOR"}) {
        const char *setting = std::getenv(name);
        std::vector<std::string> words = portlayer::words_of(setting != nullptr ? setting : "");
        if (!words.empty())
            return words;
    }
    return {"vi"};
}

}  // namespace

extern "C" int32_t UTedit(const LOCATION *file)
{
    if (file == nullptr || file->lo_string[0] == '\0')
        return UT_NOT_STARTED;
    std::vector<std::string> arguments = editor_command();
    const std::string path = file->lo_string;
    arguments.push_back(path[0] == '/' ? path : "./" + path);
    const portlayer::ChildOutcome outcome =
        portlayer::run_and_wait(arguments[0], arguments, portlayer::Start::interactive);
    if (!outcome.started)
        return UT_NOT_STARTED;
    return outcome.succeeded() ? UT_RAN : UT_FAILED;
}
