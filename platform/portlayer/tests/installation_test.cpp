// Where the layer finds the installation when ZR_INSTALLATION is unset: a
// program and the layer's library, copied into layouts of the test's own,
// name the files directory above the library's lib/, else above the
// program's bin/, else under the configured prefix; ZR_INSTALLATION, when
// set, wins over all of them.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs `command` through the shell; its standard output without the last
// newline, or "exit N" when it fails.
std::string output_of(const std::string &command)
{
    std::unique_ptr<FILE, int (*)(FILE *)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return "popen failed";
    std::string text;
    std::array<char, 512> chunk;
    for (size_t count; (count = std::fread(chunk.data(), 1, chunk.size(), pipe.get())) > 0;)
        text.append(chunk.data(), count);
    const int status = pclose(pipe.release());
    if (status != 0)
        return "exit " + std::to_string(status);
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

TEST(Installation, IsFoundFromWhereTheLibraryAndTheProgramLie)
{
    std::string pattern = (fs::temp_directory_path() / "installation-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path scratch = fs::canonical(pattern);
    struct Case {
        const char *what;
        const char *library_directory;   // under the scratch directory
        const char *program_directory;
        const char *installation;        // ZR_INSTALLATION, or null for unset
        std::string files;               // what the program prints
    };
    const std::string prefix_files = ZR_DEFAULT_INSTALLATION "/files";
    const Case cases[] = {
        {"an installation", "a/" ZR_INSTALL_LIBDIR, "a/" ZR_INSTALL_BINDIR, nullptr,
         (scratch / "a/files").string()},
        {"the library's place wins", "b/" ZR_INSTALL_LIBDIR, "c/" ZR_INSTALL_BINDIR, nullptr,
         (scratch / "b/files").string()},
        {"then the program's", "d/other", "d/" ZR_INSTALL_BINDIR, nullptr,
         (scratch / "d/files").string()},
        {"else the prefix", "e/other", "e/tools", nullptr, prefix_files},
        {"the setting wins", "f/" ZR_INSTALL_LIBDIR, "f/" ZR_INSTALL_BINDIR, "/chosen",
         "/chosen/files"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path library = scratch / c.library_directory;
        const fs::path program = scratch / c.program_directory;
        fs::create_directories(library);
        fs::create_directories(program);
        fs::copy_file(PORTLAYER_LIBRARY, library / fs::path(PORTLAYER_LIBRARY).filename(),
                      fs::copy_options::overwrite_existing);
        fs::copy_file(FILES_DIRECTORY_PROGRAM, program / "files_directory",
                      fs::copy_options::overwrite_existing);
        const std::string setting = c.installation != nullptr
                                        ? std::string("ZR_INSTALLATION=") + c.installation
                                        : "-u ZR_INSTALLATION";
        EXPECT_EQ(output_of("env " + setting + " LD_LIBRARY_PATH=" + library.string() + " " +
                            (program / "files_directory").string()),
                  c.files);
    }

    // A library reached through a symbolic link lies where the link leads.
    fs::create_directory_symlink(scratch / "a" / ZR_INSTALL_LIBDIR, scratch / "link");
    EXPECT_EQ(output_of("env -u ZR_INSTALLATION LD_LIBRARY_PATH=" + (scratch / "link").string() +
                        " " + (scratch / "e/tools/files_directory").string()),
              (scratch / "a/files").string());
    fs::remove_all(scratch);
}

}  // namespace
