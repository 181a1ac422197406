// The association slots: at most DBS_MAX_ASSOCIATIONS sessions admitted at
// once. A session takes its slot when its GCA_MD_ASSOC is admitted, so a
// peer that never finishes its handshake holds none; the handshakes (peer
// info given, GCA_MD_ASSOC not yet) are counted apart, at most
// DBS_MAX_HANDSHAKES.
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

    // Begins a handshake; false with the refusal's text when too many are
    // in progress.
    bool begin_handshake(std::string &why);
    void end_handshake();

private:
    const std::atomic<bool> &stopping_;
    std::mutex mutex_;
    int taken_ = 0;
    int handshakes_ = 0;
};

}  // namespace dbserver

#endif
