// Inside the portability layer: the installation root under which the
// layer finds its files and the installation's programs, and the plain names
// that can only name a file of the directory they are looked up in.
#ifndef PORTLAYER_INSTALLATION_H
#define PORTLAYER_INSTALLATION_H

#include <algorithm>
#include <string>
#include <string_view>

namespace portlayer {

// ZR_INSTALLATION when set and not empty (read at each call); else the
// installation the layer finds itself in (installation.cpp).
std::string installation_root();

// A name of letters, digits, '_' and '-', 1 to `longest` characters.
inline bool plain_name(std::string_view name, size_t longest)
{
    return !name.empty() && name.size() <= longest &&
           std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '-';
           });
}

}  // namespace portlayer

#endif
