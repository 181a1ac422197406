// Names: the layer's settings, which are environment variables. Every
// component that reads a setting (installation root, language, terminal
// type, block sizes) asks here.
#include <cstdlib>

#include <portlayer/nm.h>

extern "C" void NMgtAt(const char *name, char **value)
{
    if (value == nullptr)
        return;
    *value = name != nullptr ? std::getenv(name) : nullptr;
}
