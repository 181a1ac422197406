// Process control: a pause that resumes after signals until its time has
// passed, and the process id, for the connection log and the client
// identification of the embedded run time and for the forms' timed pauses.
#include <cerrno>
#include <ctime>

#include <unistd.h>

#include <portlayer/pcproc.h>

extern "C" void PCsleep(uint32_t milliseconds)
{
    timespec left{static_cast<time_t>(milliseconds / 1000),
                  static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

extern "C" int32_t PCpid(void)
{
    return static_cast<int32_t>(::getpid());
}
