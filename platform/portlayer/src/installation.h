// Inside the portability layer: the installation root under which the
// layer finds its files and the installation's programs.
#ifndef PORTLAYER_INSTALLATION_H
#define PORTLAYER_INSTALLATION_H

#include <cstdlib>
#include <string>

namespace portlayer {

// ZR_INSTALLATION when set and not empty, else the build's installation
// prefix.
inline std::string installation_root()
{
    const char *value = std::getenv("ZR_INSTALLATION");
    return value != nullptr && *value != '\0' ? value : ZR_DEFAULT_INSTALLATION;
}

}  // namespace portlayer

#endif
