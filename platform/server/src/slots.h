// The association slots: at most DBS_MAX_ASSOCIATIONS sessions admitted at
// once. A session takes its slot when its GCA_MD_ASSOC is admitted, so a
// peer that never finishes its handshake holds none.
#ifndef DBSERVER_SLOTS_H
#define DBSERVER_SLOTS_H

#include <atomic>
#include <mutex>
#include <string>

namespace dbserver {

class Slots {
public:
    explicit Slots(const std::atomic<bool> &stopping) : stopping_(stopping) {}

    // Takes a slot; false with the refusal's text when all are taken or the
    // server is stopping.
    bool take(std::string &why);
    void give_back();

private:
    const std::atomic<bool> &stopping_;
    std::mutex mutex_;
    int taken_ = 0;
};

}  // namespace dbserver

#endif
