// A slot given a value for a scope, the one before put back at its end:
// marks the server's own statements, which a computed catalog runs while a
// client's statement steps.
#ifndef DBSERVER_RESTORING_H
#define DBSERVER_RESTORING_H

namespace dbserver {

template <class T>
class Restoring {
public:
    Restoring(T &slot, T value) : slot_(slot), before_(slot) { slot_ = value; }
    ~Restoring() { slot_ = before_; }
    Restoring(const Restoring &) = delete;
    Restoring &operator=(const Restoring &) = delete;

private:
    T &slot_;
    const T before_;
};

}  // namespace dbserver

#endif
