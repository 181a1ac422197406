// Every text of up to a given number of characters over a small alphabet,
// for tests that try all of them.
#ifndef ADF_TESTS_SHORT_TEXTS_H
#define ADF_TESTS_SHORT_TEXTS_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline std::vector<std::string> all_texts(std::string_view alphabet, std::size_t longest)
{
    std::vector<std::string> out{""};
    for (std::size_t from = 0; from < out.size(); ++from)
        if (out[from].size() < longest)
            for (const char c : alphabet)
                out.push_back(out[from] + c);
    return out;
}

#endif
