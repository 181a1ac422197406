// The child program of the hand-over test: RESTOREs the association named by
// its first argument, checks the text against its second, and sends one
// frame "from the child" on the association. Exits 0 when all went well.
#include <commsvc/gca.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Takes over an association that was saved under a name and shows that it works in this process by
// sending on it. main calls INITIATE, RESTORE, SEND and TERMINATE in that order, with the checks
// of the hand-over between RESTORE and SEND. The first step that goes wrong ends the program
// through fail, whose return value becomes the exit code 1.
int fail(const char *what, int status)
{
    std::fprintf(stderr, "restore child: %s (status 0x%x)\n", what, static_cast<unsigned>(status));
    return 1;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 3)
        return fail("usage: commsvc_restore_child name text", 0);
    GCA_INITIATE_BLOCK initiate{};
    if (int status = ZRGCa_call(GCA_INITIATE, &initiate, 1, nullptr, -1, nullptr))
        return fail("INITIATE", status);

    GCA_RESTORE_BLOCK restore{};
    restore.name = argv[1];
    if (int status = ZRGCa_call(GCA_RESTORE, &restore, 1, nullptr, -1, nullptr))
        return fail("RESTORE", status);
    // The text is copied first, because the block's own copy is freed two lines on and is compared
    // after that.
    const std::string text = restore.text;
    const int length = restore.text_length;
    std::free(restore.text);
    // The length counts the final zero, so the text "abc" has to come back with length 4.
    if (text != argv[2] || length != static_cast<int>(text.size()) + 1)
        return fail("the restored text differs", 0);
    // The association's id serves here as a file descriptor.
    if ((::fcntl(restore.assoc_id, F_GETFD) & FD_CLOEXEC) == 0)
        return fail("the restored association is not close-on-exec", 0);

    // The hand-over file is used up.
    const char *temporary = std::getenv("TMPDIR");
    const std::string file = std::string(temporary ? temporary : "/tmp") + "/" +
                             GCA_SAVE_DIRECTORY_PREFIX + std::to_string(::geteuid()) + "/" +
                             argv[1];
    if (::access(file.c_str(), F_OK) == 0)
        return fail("the hand-over file is still there", 0);
    // The file being gone is one half of the check; the service itself must also refuse the used
    // name, with GC_RESTORE_FAIL and no other status.
    GCA_RESTORE_BLOCK again{};
    again.name = argv[1];
    if (ZRGCa_call(GCA_RESTORE, &again, 1, nullptr, -1, nullptr) != GC_RESTORE_FAIL)
        return fail("a second RESTORE of the name did not fail", 0);

    static const char data[] = "from the child";
    GCA_SEND_BLOCK send{};
    send.assoc_id = restore.assoc_id;
    send.message_type = 22;
    send.data = data;
    // The final zero of the array is not sent, which leaves 14 bytes.
    send.data_length = sizeof data - 1;
    send.end_of_message = 1;
    if (int status = ZRGCa_call(GCA_SEND, &send, 1, nullptr, -1, nullptr))
        return fail("SEND", status);

    GCA_TERMINATE_BLOCK terminate{};
    if (int status = ZRGCa_call(GCA_TERMINATE, &terminate, 1, nullptr, -1, nullptr))
        return fail("TERMINATE", status);
    return 0;
}
