// The terminal descriptions of the machine (see machine_terminals.h): one
// shell loop writes every description out, each after a line of 0x1E and
// its name.
#include "machine_terminals.h"

#include <cstdio>

namespace machine_terminals {

std::string output_of(const std::string &command)
{
    std::string output;
    FILE *pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return output;
    char chunk[65536];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        output.append(chunk, got);
    pclose(pipe);
    return output;
}

std::vector<std::string> listed_terminals()
{
    std::vector<std::string> names;
    const std::string listing = output_of("toe -a 2>/dev/null | cut -f1 | sort -u");
    for (std::size_t at = 0; at < listing.size();) {
        std::size_t end = listing.find('\n', at);
        if (end == std::string::npos)
            end = listing.size();
        std::string name = listing.substr(at, end - at);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
            name.pop_back();
        if (!name.empty())
            names.push_back(name);
        at = end + 1;
    }
    return names;
}

// infocmp -C of each name, from one shell loop: each entry follows a line
// of 0x1E and its name.
std::map<std::string, std::string> written_out(const ScratchFiles &files,
                                               const std::vector<std::string> &names)
{
    std::string list;
    for (const std::string &name : names)
        list += name + "\n";
    const std::string names_file = files.write("names", list);
    const std::string output = output_of(
        "while IFS= read -r n; do printf '\\036%s\\n' \"$n\"; infocmp -C \"$n\" 2>/dev/null; "
        "done < '" + names_file + "'");
    std::map<std::string, std::string> entries;
    for (std::size_t at = output.find('\036'); at != std::string::npos;) {
        const std::size_t name_end = output.find('\n', at);
        const std::size_t next = output.find('\036', name_end);
        const std::string name = output.substr(at + 1, name_end - at - 1);
        entries[name] = output.substr(name_end + 1, next == std::string::npos ? std::string::npos
                                                                             : next - name_end - 1);
        at = next;
    }
    return entries;
}

}  // namespace machine_terminals
