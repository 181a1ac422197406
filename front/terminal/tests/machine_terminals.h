// The terminal descriptions of the machine, as the tests that compare with
// ncurses take them: the names toe lists, each written out in termcap form
// by infocmp -C.
#ifndef FRONT_TERMINAL_TESTS_MACHINE_TERMINALS_H
#define FRONT_TERMINAL_TESTS_MACHINE_TERMINALS_H

#include <map>
#include <string>
#include <vector>

#include "termcap_files.h"

namespace machine_terminals {

// What a command writes on standard output; empty when it cannot run.
std::string output_of(const std::string &command);

// The names toe lists, each once.
std::vector<std::string> listed_terminals();

// infocmp -C of each name, by name; the scratch files hold the list.
std::map<std::string, std::string> written_out(const ScratchFiles &files,
                                               const std::vector<std::string> &names);

}  // namespace machine_terminals

#endif
