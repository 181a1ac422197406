/* A test's change to one environment variable, undone when it goes out of
 * scope, so that the message tests leave ZR_INSTALLATION and ZR_LANGUAGE as
 * they found them. */
#ifndef MESSAGES_TESTS_SCOPED_ENVIRONMENT_H
#define MESSAGES_TESTS_SCOPED_ENVIRONMENT_H

#include <cstdlib>
#include <optional>
#include <string>

class ScopedEnvironment {
public:
    /* Sets `name` to `value`, or unsets it when `value` is empty. */
    ScopedEnvironment(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
        if (const char *old = std::getenv(name_.c_str())) saved_ = old;
        apply(value);
    }
    ~ScopedEnvironment() { apply(saved_); }
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

private:
    void apply(const std::optional<std::string> &value) {
        if (value) {
            setenv(name_.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }

    std::string name_;
    std::optional<std::string> saved_;
};

#endif
