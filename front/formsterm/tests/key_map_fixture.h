// What the tests of the key maps share: the key input's fixture in a
// scratch directory, with the key map, the menu items' labels, the frs
// keys and the character operations as built in at the start and end of
// each test, and the state of reading files put back after it; key-map files written and read; the error file's lines;
// an installation of the scratch directory's own whose frs.map a test
// writes (the build's message files and termcap file beside it).
#ifndef FRONT_FORMSTERM_TESTS_KEY_MAP_FIXTURE_H
#define FRONT_FORMSTERM_TESTS_KEY_MAP_FIXTURE_H

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "fe_keys.h"
#include "fe_memory.h"
#include "key_fixture.h"

namespace key_map_test {

// The key map, the menu items' labels, the frs keys and the character
// operations as the program has them before any test changes them.
struct Tables {
    std::array<KEYMAPENT, FK_KEYMAP_SIZE> keys{};
    std::array<char *, FK_MENU_ITEMS> menu_items{};
    std::array<KEYMAPENT, FK_FRSKEYS> frs_keys{};
    std::array<int16_t, FK_CHARACTERS> operations{};
    std::array<unsigned char, FK_CHARACTERS> operation_flags{};

    static Tables taken()
    {
        Tables tables;
        std::copy(std::begin(keymap), std::end(keymap), tables.keys.begin());
        std::copy(std::begin(menumap), std::end(menumap), tables.menu_items.begin());
        std::copy(std::begin(frsoper), std::end(frsoper), tables.frs_keys.begin());
        std::copy(std::begin(froperation), std::end(froperation), tables.operations.begin());
        std::copy(std::begin(fropflg), std::end(fropflg), tables.operation_flags.begin());
        return tables;
    }

    void put_back() const
    {
        std::copy(keys.begin(), keys.end(), keymap);
        std::copy(menu_items.begin(), menu_items.end(), menumap);
        std::copy(frs_keys.begin(), frs_keys.end(), frsoper);
        std::copy(operations.begin(), operations.end(), froperation);
        std::copy(operation_flags.begin(), operation_flags.end(), fropflg);
    }
};
inline const Tables built_in_tables = Tables::taken();

class KeyMapTest : public key_test::KeyFileTest {
protected:
    void SetUp() override
    {
        KeyFileTest::SetUp();
        // Whatever a test of another kind left, each test starts from the
        // built-in tables.
        built_in_tables.put_back();
        if (ZRFTltLabelTag == 0)
            ZRFTltLabelTag = FEgettag();
    }

    void TearDown() override
    {
        close_error_file();
        built_in_tables.put_back();
        std::snprintf(FKerfnm, sizeof FKerfnm, "tmzkey.err");
        keyerrcnt = 0;
        no_errfile = 0;
        beingdef = 0;
        FKdebug = 0;
        FEfree(static_cast<FE_TAG>(ZRFTltLabelTag));
        installation_.reset();
        KeyFileTest::TearDown();
    }

    // A file of the scratch directory with `text`; its path.
    std::string write(const std::string &name, const std::string &text)
    {
        const std::filesystem::path path = directory() / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    // Reads `text` as a key-map file at `level`, its errors into the
    // error file, which is closed again.
    void read(const std::string &text, int32_t level)
    {
        FILE *file = std::fopen(write("keys.map", text).c_str(), "r");
        ASSERT_NE(file, nullptr);
        FK40parse(file, level);
        std::fclose(file);
        close_error_file();
    }

    // What the error file `name` holds, the file then removed and the count
    // of its lines started afresh.
    std::string error_lines(const char *name = "tmzkey.err")
    {
        const std::filesystem::path path = directory() / name;
        const std::string lines = key_test::contents(path);
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        keyerrcnt = 0;
        return lines;
    }

    // The errors `body` reports while a file would be read, as the error
    // file's lines.
    template <class Body>
    std::string errors_of(Body body)
    {
        parsing = 1;
        body();
        close_error_file();
        return error_lines();
    }

    // An installation root in the scratch directory: the build's files
    // but frs.map, which holds `frs_map` (none: no frs.map).
    void installation(const std::optional<std::string> &frs_map)
    {
        const std::filesystem::path root = directory() / "root";
        const std::filesystem::path files = root / "files";
        std::filesystem::create_directories(files);
        for (const auto &entry : std::filesystem::directory_iterator(ZR_BUILD_ROOT "/files"))
            if (entry.path().filename() != "frs.map")
                std::filesystem::create_symlink(entry.path(), files / entry.path().filename());
        if (frs_map)
            std::ofstream(files / "frs.map") << *frs_map;
        installation_.emplace("ZR_INSTALLATION", root.c_str());
    }

    static void close_error_file()
    {
        if (erfile != nullptr)
            std::fclose(erfile);
        erfile = nullptr;
        parsing = 0;
    }

private:
    std::optional<terminal_test::ScopedVariable> installation_;
};

// An entry as a test states it.
struct Entry {
    int32_t code;
    int32_t mode;
    int32_t level;
    std::string label;   // "-" for none
};

inline Entry entry(int32_t index)
{
    const KEYMAPENT &e = keymap[index];
    return {e.code, e.mode, e.level, e.label != nullptr ? e.label : "-"};
}

inline bool operator==(const Entry &a, const Entry &b)
{
    return a.code == b.code && a.mode == b.mode && a.level == b.level && a.label == b.label;
}

inline std::ostream &operator<<(std::ostream &out, const Entry &e)
{
    return out << "{" << e.code << ", " << e.mode << ", " << e.level << ", " << e.label << "}";
}

}  // namespace key_map_test

#endif
