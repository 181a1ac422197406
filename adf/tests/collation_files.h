// Collation files for tests: written field by field (little-endian) under a
// temporary installation root that stands in for the process's root while
// the object lives (the root's other files linked into it), and loaded
// with aducolinit.
#ifndef ADF_TESTS_COLLATION_FILES_H
#define ADF_TESTS_COLLATION_FILES_H

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adf_routines.h"
#include <portlayer/compat.h>

struct CollationFile {
    std::array<int16_t, 256> weights{};
    std::vector<ADU_COLL_ENTRY> entries;
    std::optional<int16_t> count;        // N; none: the number of entries
    uint16_t magic = ADU_COLL_MAGIC;
    int32_t size = -1;                   // bytes written; -1: 522 + 6 N in whole blocks

    // Every byte weighs byte x 16.
    static CollationFile identity()
    {
        CollationFile f;
        for (int32_t b = 0; b < 256; ++b)
            f.weights[static_cast<std::size_t>(b)] = static_cast<int16_t>(b * 16);
        return f;
    }

    // The weight that names entry `number`.
    static int16_t entry_ref(int32_t number)
    {
        return static_cast<int16_t>(ADU_COLL_ENTRY_REF | number);
    }

    std::vector<unsigned char> image() const
    {
        const int32_t n = count.value_or(static_cast<int16_t>(entries.size()));
        const int32_t whole = (522 + 6 * std::max(n, 0) + ADU_COLL_BLOCK - 1) / ADU_COLL_BLOCK *
                              ADU_COLL_BLOCK;
        std::vector<unsigned char> out;
        const auto put16 = [&out](int32_t v) {
            out.push_back(static_cast<unsigned char>(v & 0xFF));
            out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
        };
        for (const int16_t w : weights)
            put16(w);
        put16(n);
        put16(magic);
        for (const ADU_COLL_ENTRY &e : entries) {
            out.push_back(e.ce_char);
            out.push_back(e.ce_flags);
            put16(e.ce_first);
            put16(e.ce_second);
        }
        out.resize(static_cast<std::size_t>(size >= 0 ? size : whole), 0);
        return out;
    }
};

// What a load gives. The loader never frees; its memory stays reachable
// from the allocator's list until the process ends.
struct LoadedTable {
    ADU_COLL_TABLE *table = nullptr;
    int32_t status = 0;
};

inline std::vector<std::unique_ptr<char[]>> test_allocations;

inline void *test_allocator(int32_t, int32_t size, int32_t, int32_t *)
{
    test_allocations.push_back(std::make_unique<char[]>(static_cast<std::size_t>(size)));
    return test_allocations.back().get();
}

class CollationRoot {
public:
    CollationRoot()
    {
        char pattern[] = "/tmp/collation_root_XXXXXX";
        root_ = mkdtemp(pattern);
        std::filesystem::create_directories(root_ / "files" / "collation");
        const char *saved = std::getenv("ZR_INSTALLATION");
        had_saved_ = saved != nullptr;
        if (had_saved_) {
            saved_ = saved;
            // The rest of the installation's files (messages) stay reachable.
            std::error_code ignored;
            for (const auto &entry :
                 std::filesystem::directory_iterator(saved_ + "/files", ignored))
                if (entry.path().filename() != "collation")
                    std::filesystem::create_symlink(entry.path(),
                                                    root_ / "files" / entry.path().filename());
        }
        setenv("ZR_INSTALLATION", root_.c_str(), 1);
    }
    ~CollationRoot()
    {
        if (had_saved_)
            setenv("ZR_INSTALLATION", saved_.c_str(), 1);
        else
            unsetenv("ZR_INSTALLATION");
        std::filesystem::remove_all(root_);
    }
    CollationRoot(const CollationRoot &) = delete;
    CollationRoot &operator=(const CollationRoot &) = delete;

    void write(const std::string &name, const CollationFile &file) const
    {
        const std::vector<unsigned char> bytes = file.image();
        std::ofstream(root_ / "files" / "collation" / name, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    LoadedTable load(const std::string &name) const
    {
        LoadedTable loaded;
        CL_ERR_DESC error{};
        loaded.status = aducolinit(name.c_str(), test_allocator, &loaded.table, &error);
        return loaded;
    }

    LoadedTable write_and_load(const std::string &name, const CollationFile &file) const
    {
        write(name, file);
        return load(name);
    }

private:
    std::filesystem::path root_;
    std::string saved_;
    bool had_saved_ = false;
};

#endif
