// Every forms call that generated code makes resolves in libformsrt: the
// names are those of the forms and table-field sections of the header of
// generated calls.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

std::set<std::string> forms_calls()
{
    std::ifstream header(CALL_TABLE_HEADER);
    std::stringstream text;
    text << header.rdbuf();
    const std::string all = text.str();
    const std::size_t begin = all.find("---- Forms:");
    const std::size_t end = all.find("---- The 4GL");
    std::set<std::string> names;
    const std::string section = all.substr(begin, end - begin);
    const std::regex declaration(R"(\bint (ZR\w+)\()");
    for (auto match = std::sregex_iterator(section.begin(), section.end(), declaration);
         match != std::sregex_iterator(); ++match)
        names.insert((*match)[1]);
    // Statement text of the embedded run time, written inside display blocks.
    names.erase("ZRputctrl");
    return names;
}

TEST(FormsCalls, EveryFormsCallResolvesInTheShippedLibrary)
{
    const std::set<std::string> names = forms_calls();
    ASSERT_EQ(names.size(), 87u);
    void *library = dlopen(FORMSRT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const std::string &name : names)
        EXPECT_NE(dlsym(library, name.c_str()), nullptr) << name;
    dlclose(library);
}

}  // namespace
