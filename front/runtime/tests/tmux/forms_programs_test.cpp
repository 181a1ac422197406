// Forms programs as a user writes them: each case of programs/ is
// translated by the build's esql, compiled warning-free, linked with the
// shipped libraries and run in a real terminal (tmux, 80 x 24) against
// the stand-in server, its forms stored as catalog rows of the server's
// database (forms.sql) or in a form image file. The case's steps type keys
// and compare the screens with golden captures, the program's log, the
// files it wrote and how it ended; the terminal's modes must be those it
// started with. The case's other programs (NAME.sc) are built beside it
// and run to their end by a step, as a second user of the database would
// run them. A case with forms test flags (frsflags) runs under them, and
// its keystroke recovery file can be typed back into a second run.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "screen_files.h"
#include "server_fixture.h"
#include "tmux_session.h"

namespace {

namespace fs = std::filesystem;

std::string first_line(const fs::path &path)
{
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

// Bytes as tmux's send-keys -H takes them.
std::string as_hex(std::string_view bytes)
{
    std::string hex;
    char pair[4];
    for (const unsigned char byte : bytes) {
        std::snprintf(pair, sizeof pair, "%02x ", byte);
        hex += pair;
    }
    return hex;
}

std::string user_name()
{
    const passwd *entry = getpwuid(getuid());
    return entry != nullptr ? entry->pw_name : "";
}

// Runs the program ($2) in its directory ($3) under a shell that writes
// `stty -g` into the file $1 before and after it, then reads a line and
// echoes it, so that a test sees the terminal as the shell has it again.
const char kMeasured[] = "cd \"$3\"; stty -g > \"$1\"; \"$2\"; status=$?; stty -g >> \"$1\"; "
                         "echo \"ended $status\"; read line; echo \"shell read $line\"; exit $status";

// Whether `holds` comes true within 15 s, looked at every 0.1 s.
template <typename Condition> bool eventually(Condition holds)
{
    for (int tries = 0; tries < 150; ++tries) {
        if (holds())
            return true;
        usleep(100000);
    }
    return holds();
}

class FormsProgram : public dbserver_testing::ServerTest, public testing::WithParamInterface<std::string> {
protected:
    // The server logs what it sends, so that a step can wait for it.
    dbserver_testing::ServerOptions server_options() override
    {
        dbserver_testing::ServerOptions options;
        options.log_file = (scratch() / "server.log").string();
        return options;
    }

    fs::path case_file(const std::string &name) const { return fs::path(FORMS_PROGRAMS_DIR) / GetParam() / name; }

    // Translates and builds NAME.sc of the case into scratch()/NAME.
    void build_program(const std::string &name)
    {
        fs::copy_file(case_file(name + ".sc"), scratch() / (name + ".sc"));
        const std::string directory = scratch().string();
        const std::string translate = "cd '" + directory + "' && ZR_INSTALLATION='" ZR_BUILD_ROOT "' '" ESQL_PROGRAM
                                      "' -q " + name + " > translate.out 2>&1";
        ASSERT_EQ(std::system(translate.c_str()), 0) << contents(scratch() / "translate.out");
        const std::string compile = "cd '" + directory + "' && " C_COMPILER " " SANITIZER_FLAGS
                                    " -Wall -Wextra -Werror -I'" ZR_INCLUDE_DIR "' -I'" FORMS_TESTS_DIR "' -o " +
                                    name + " " + name + ".c -L'" LIBRARY_DIR "' -Wl,-rpath,'" LIBRARY_DIR
                                    "' -lembedrt -lformsrt -lformsrtdata > compile.out 2>&1";
        ASSERT_EQ(std::system(compile.c_str()), 0) << contents(scratch() / "compile.out");
    }

    // The case's programs: prog and the others; its help files (NAME.hlp)
    // go beside them.
    void build()
    {
        ASSERT_NO_FATAL_FAILURE(build_program("prog"));
        for (const auto &entry : fs::directory_iterator(case_file(""))) {
            if (entry.path().extension() == ".sc" && entry.path().stem() != "prog") {
                ASSERT_NO_FATAL_FAILURE(build_program(entry.path().stem().string()));
            } else if (entry.path().extension() == ".hlp") {
                fs::copy_file(entry.path(), scratch() / entry.path().filename());
            }
        }
    }

    // The catalog rows of the case's forms, and the form image file.
    void store_forms()
    {
        ASSERT_TRUE(dbserver_testing::create_database(server(), "db"));
        const std::string rows = std::regex_replace(contents(case_file("forms.sql")), std::regex("\\{user\\}"), user_name());
        ASSERT_TRUE(dbserver_testing::run_sql(server().database_file("db"), rows));
        const std::string image = std::string(ORDERFORM_PROGRAM) + " '" + (scratch() / "forms.fnx").string() + "'";
        ASSERT_EQ(std::system(image.c_str()), 0);
    }

    // Starts the program; with `flags`, under the case's forms test flags
    // (the file frsflags), when it has them.
    void run(bool flags = true)
    {
        auto variable = [](const char *name) {
            const char *value = std::getenv(name);
            return std::string(name) + "=" + (value != nullptr ? value : "");
        };
        std::vector<std::string> environment{"ZR_INSTALLATION=" ZR_BUILD_ROOT, "TERM_TAMRIS=zr-tmux",
                                             variable("ZR_DBMS_SERVER"), variable("ZR_TIMEZONE_NAME"),
                                             "ZR_FORMFILE=" + (scratch() / "forms.fnx").string(),
                                             // The user's own key map, when the case has one.
                                             fs::exists(case_file("keys.map"))
                                                 ? "TAMRIS_KEYS=" + case_file("keys.map").string()
                                                 : "TAMRIS_KEYS=",
                                             flags && fs::exists(case_file("frsflags"))
                                                 ? "ZR_FRSFLAGS=" + first_line(case_file("frsflags"))
                                                 : "ZR_FRSFLAGS="};
        // The case's own settings, one NAME=value a line, each in place of
        // the one above of that name; {root} and {scratch} stand for the
        // installation and the case's directory. A TMPDIR named there is
        // created.
        std::istringstream settings(fs::exists(case_file("environment")) ? contents(case_file("environment")) : "");
        for (std::string line; std::getline(settings, line);) {
            line = std::regex_replace(line, std::regex("\\{root\\}"), ZR_BUILD_ROOT);
            line = std::regex_replace(line, std::regex("\\{scratch\\}"), scratch().string());
            if (line.rfind("TMPDIR=", 0) == 0)
                fs::create_directories(line.substr(7));
            if (line.empty())
                continue;
            const std::string name = line.substr(0, line.find('=') + 1);
            std::erase_if(environment, [&](const std::string &setting) { return setting.rfind(name, 0) == 0; });
            environment.push_back(line);
        }
        session_ = std::make_unique<TmuxSession>(
            std::vector<std::string>{"/bin/sh", "-c", kMeasured, "measured", (scratch() / "stty").string(),
                                     (scratch() / "prog").string(), scratch().string()},
            environment);
        ASSERT_TRUE(session_->started());
    }

    // One step of the case; false when the rest cannot follow.
    bool step(const std::string &line)
    {
        const std::size_t blank = line.find(' ');
        const std::string word = line.substr(0, blank);
        const std::string rest = blank == std::string::npos ? "" : line.substr(blank + 1);
        SCOPED_TRACE(line);
        if (word == "text") {
            session_->text(rest);
        } else if (word == "keys") {
            std::istringstream names(rest);
            for (std::string name; names >> name;)
                session_->keys({name});
        } else if (word == "wait") {
            return session_->waitFor(rest);
        } else if (word == "screen") {
            expect_golden(session_->screen(), case_file(rest + ".txt"));
        } else if (word == "reversed") {
            // The text is shown in reverse video: after an SGR sequence that
            // turns reverse on, with no other sequence in between.
            const std::regex reversed("\x1b\\[(?:[0-9;]*;)?7(?:;[0-9;]*)?m[^\x1b\n]*" + rest);
            EXPECT_TRUE(std::regex_search(session_->screenWithAttributes(), reversed))
                << session_->screenWithAttributes();
        } else if (word == "cursor") {
            // Where the cursor stands once the program has put it there.
            auto where = [this] {
                return session_->tmux({"display-message", "-p", "-t", "zr", "#{cursor_x},#{cursor_y}"});
            };
            eventually([&] { return where() == rest + "\n"; });
            EXPECT_EQ(where(), rest + "\n");
        } else if (word == "end") {
            if (!session_->waitFor("ended " + rest))
                return false;
        } else if (word == "logged") {
            // The log, its words as the program writes them, once it reads so.
            auto words = [this] {
                std::istringstream in(contents(scratch() / "prog.log"));
                std::string all, word;
                while (in >> word)
                    all += (all.empty() ? "" : " ") + word;
                return all;
            };
            eventually([&] { return words() == rest; });
            EXPECT_EQ(words(), rest);
        } else if (word == "run") {
            // Another of the case's programs, run to its end.
            const std::string command = "cd '" + scratch().string() + "' && ZR_INSTALLATION='" ZR_BUILD_ROOT "' ./" +
                                        rest + " > " + rest + ".out 2>&1";
            EXPECT_EQ(std::system(command.c_str()), 0) << contents(scratch() / (rest + ".out"));
        } else if (word == "served") {
            // What the server's log holds once the server has sent it.
            if (!eventually([&] { return contents(scratch() / "server.log").find(rest) != std::string::npos; })) {
                ADD_FAILURE() << "the server did not send it";
                return false;
            }
        } else if (word == "file") {
            // "file NAME has TEXT" or "file NAME lacks TEXT": a file the
            // program wrote.
            std::istringstream words(rest);
            std::string name, how, what;
            words >> name >> how >> what;
            EXPECT_TRUE(fs::exists(scratch() / name)) << name;
            const std::string text = contents(scratch() / name);
            if (how == "has") {
                EXPECT_NE(text.find(what), std::string::npos) << text;
            } else {
                EXPECT_EQ(text.find(what), std::string::npos) << text;
            }
        } else if (word == "replay") {
            // The program again, without test flags, once it shows the
            // text: the keys of the recovery file typed into it but for
            // the last, which the steps type themselves.
            const std::size_t space = rest.find(' ');
            std::string keys = contents(scratch() / rest.substr(0, space));
            if (!keys.empty() && keys.back() == '\n')
                keys.pop_back();
            keys.erase(std::min(keys.rfind('\x1b'), keys.size()));
            session_.reset();
            fs::remove(scratch() / "prog.log");
            run(false);
            if (!session_->waitFor(rest.substr(space + 1)))
                return false;
            session_->hex(as_hex(keys));
        } else if (word == "log") {
            EXPECT_EQ(contents(scratch() / "prog.log"), rest + "\n");
        } else if (word == "shell") {
            session_->text(rest);
            session_->keys({"Enter"});
            if (!session_->waitFor("shell read " + rest))
                return false;
            const auto end = session_->waitForEnd();
            if (!end.has_value())
                return false;
            EXPECT_EQ(end->status, 0);
            expect_terminal_restored(scratch() / "stty");
        } else {
            ADD_FAILURE() << "unknown step";
            return false;
        }
        return true;
    }

    std::unique_ptr<TmuxSession> session_;
};

TEST_P(FormsProgram, RunsInATerminalAsItsStepsSay)
{
    ASSERT_NO_FATAL_FAILURE(build());
    ASSERT_NO_FATAL_FAILURE(store_forms());
    ASSERT_NO_FATAL_FAILURE(run());
    std::istringstream steps(contents(case_file("steps")));
    for (std::string line; std::getline(steps, line);)
        if (!line.empty() && line[0] != '#' && !step(line))
            break;
    session_.reset();
}

std::vector<std::string> cases()
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(FORMS_PROGRAMS_DIR))
        if (entry.is_directory())
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Programs, FormsProgram, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<std::string> &info) { return info.param; });

}  // namespace
