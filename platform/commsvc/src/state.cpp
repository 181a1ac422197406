// The library's process-wide state: whether it is initiated, the
// associations it holds by id, the hand-overs it saved and the registered
// listener. One lock guards it; sockets are closed outside the lock when
// the last holder lets go.
#include "library.h"

#include <utility>

#include <unistd.h>

namespace commsvc {

Listener::Listener(int fd, std::string address, bool unix_path)
    : fd_(fd), address_(std::move(address)), unix_path_(unix_path), owner_(::getpid())
{
}

Listener::~Listener()
{
    ::close(fd_);
    // A forked child that inherited the state must not remove the parent's socket.
    if (unix_path_ && ::getpid() == owner_)
        ::unlink(address_.c_str());
}

Library &Library::instance()
{
    static Library *library = new Library;   // never destroyed: exit handlers may still call
    return *library;
}

void Library::initiate()
{
    std::lock_guard lock(mutex_);
    initiated_ = true;
}

void Library::terminate()
{
    std::map<int, std::shared_ptr<Association>> associations;
    std::shared_ptr<Listener> listener;
    {
        std::lock_guard lock(mutex_);
        initiated_ = false;
        associations.swap(associations_);
        hand_overs_.clear();
        listener.swap(listener_);
    }
}

bool Library::initiated()
{
    return initiated_;
}

void Library::add(std::shared_ptr<Association> association)
{
    std::lock_guard lock(mutex_);
    std::shared_ptr<Association> &entry = associations_[association->fd()];
    // An entry with this number is stale (its socket was closed behind the
    // library's back): it must not close the socket now carrying the number.
    if (entry)
        entry->release();
    entry = std::move(association);
}

std::shared_ptr<Association> Library::adopt(int fd)
{
    std::lock_guard lock(mutex_);
    std::shared_ptr<Association> &entry = associations_[fd];
    if (!entry)
        entry = std::make_shared<Association>(fd);
    entry->forget_receive_timeout();   // as the process that handed it over left it
    return entry;
}

std::shared_ptr<Association> Library::find(int id)
{
    std::lock_guard lock(mutex_);
    auto found = associations_.find(id);
    return found == associations_.end() ? nullptr : found->second;
}

std::shared_ptr<Association> Library::remove(int id)
{
    std::lock_guard lock(mutex_);
    auto found = associations_.find(id);
    if (found == associations_.end())
        return nullptr;
    std::shared_ptr<Association> association = std::move(found->second);
    associations_.erase(found);
    return association;
}

void Library::note_hand_over(const std::string &name,
                             const std::shared_ptr<Association> &association)
{
    std::lock_guard lock(mutex_);
    hand_overs_[name] = association;
}

std::shared_ptr<Association> Library::take_hand_over(const std::string &name)
{
    std::lock_guard lock(mutex_);
    auto found = hand_overs_.find(name);
    if (found == hand_overs_.end())
        return nullptr;
    std::shared_ptr<Association> association = found->second.lock();
    hand_overs_.erase(found);
    return association;
}

bool Library::set_listener(std::shared_ptr<Listener> listener)
{
    std::lock_guard lock(mutex_);
    if (listener_)
        return false;
    listener_ = std::move(listener);
    return true;
}

std::shared_ptr<Listener> Library::listener()
{
    std::lock_guard lock(mutex_);
    return listener_;
}

}  // namespace commsvc
