// An environment variable set for one test and put back after it.
#ifndef COMMSVC_TESTS_SCOPED_VARIABLE_H
#define COMMSVC_TESTS_SCOPED_VARIABLE_H

#include <cstdlib>
#include <optional>
#include <string>

// Changes the variable in the constructor and undoes that in the destructor, so the change also
// ends when a failed assertion leaves the test early.
class ScopedVariable {
public:
    ScopedVariable(const char *name, const std::string &value) : name_(name)
    {
        // The old value is copied because setenv may invalidate getenv's pointer. An empty saved_
        // means the variable was unset, which differs from an empty value.
        if (const char *old = std::getenv(name))
            saved_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable()
    {
        if (saved_)
            ::setenv(name_, saved_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable &) = delete;
    ScopedVariable &operator=(const ScopedVariable &) = delete;

private:
    // Just the pointer is kept, so the name must outlive this object; a string literal does.
    const char *name_;
    std::optional<std::string> saved_;
};

#endif
