// Server prompts: a question the server asks while a statement runs (a
// password, say). The answer comes from the saved password, the program's
// prompt handler or the terminal, and a reply is sent in every case, since
// the server waits for it. Answers are secrets: every copy is wiped before
// its memory goes back, and none is traced or logged.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include <unistd.h>

#include <portlayer/me.h>
#include <portlayer/si.h>
#include <portlayer/te.h>

#include "embed_protocol.h"
#include "fe_errors.h"
#include "errors/message_fields.h"
#include "runtime_calls.h"

namespace {

namespace wire = embed::wire;

// Prompt flags (gca_prflags) and the reply's.
constexpr int32_t kNoEcho = 0x1;
constexpr int32_t kPassword = 0x4;
constexpr int32_t kReplyNoEcho = 0x2;

// Bounds of what a prompt may ask for; past them the prompt is malformed.
constexpr int32_t kMostAnswer = 4096;
constexpr int32_t kMostText = 4096;
// A question wider than this starts on a line of its own.
constexpr std::size_t kQuestionWidth = 78;
constexpr int32_t kEndOfFileKey = 0x04;

// Frees a secret's memory, wiped first.
void free_wiped(char *secret, std::size_t size)
{
    if (secret == nullptr)
        return;
    explicit_bzero(secret, size);
    MEfree(secret);
}

// A copy of `text` in memory of no tag, or null without memory.
char *copy_of(std::string_view text)
{
    auto *copy = static_cast<char *>(
        ZRMEreqmem(0, static_cast<uint32_t>(text.size() + 1), 0, nullptr));
    if (copy != nullptr) {
        std::memcpy(copy, text.data(), text.size());
        copy[text.size()] = '\0';
    }
    return copy;
}

// The last answer to a password prompt, while savepassword is on, with the
// target of the session it was given for: only a password prompt of a
// session with the same target takes it.
struct SavedPassword {
    char *password = nullptr;
    char *target = nullptr;

    void forget()
    {
        if (password != nullptr)
            free_wiped(password, std::strlen(password));
        if (target != nullptr)
            MEfree(target);
        password = nullptr;
        target = nullptr;
    }
    bool for_target(const char *session_target) const
    {
        return password != nullptr && session_target != nullptr &&
               std::strcmp(target, session_target) == 0;
    }
};

SavedPassword saved;

// One prompt of the server.
struct Prompt {
    int32_t flags = 0;
    int32_t timeout = 0;   // read and kept; no question is timed
    int32_t max_length = 0;
    char *text = nullptr;  // owned, NUL-ended; null when the prompt had no text
    int32_t text_length = 0;
    char *answer = nullptr;   // max_length + 1 bytes
    int32_t answer_length = 0;

    bool no_echo() const { return (flags & kNoEcho) != 0; }
    bool password() const { return (flags & kPassword) != 0; }
    const char *question() const { return text != nullptr ? text : ""; }
};

enum class Read { done, malformed, no_memory };

Read read_prompt(ZR_CGC_CONN *conn, Prompt &prompt)
{
    embed::MessageFields message(conn, GCA_PROMPT);
    int32_t parts = 0;
    if (!message.word(prompt.flags) || !message.word(prompt.timeout) ||
        !message.word(prompt.max_length) || !message.word(parts) ||
        prompt.max_length < 0 || prompt.max_length > kMostAnswer || parts < 0 || parts > 1)
        return Read::malformed;
    if (parts == 0)
        return Read::done;
    wire::ValueHead text;
    if (!message.head(text) || text.type != DB_CHA_TYPE || text.length < 0 ||
        text.length > kMostText)
        return Read::malformed;
    const int32_t length = text.length;
    prompt.text = static_cast<char *>(ZRMEreqmem(0, static_cast<uint32_t>(length + 1), 1, nullptr));
    if (prompt.text == nullptr)
        return Read::no_memory;
    if (!message.bytes(prompt.text, length))
        return Read::malformed;
    prompt.text[length] = '\0';
    prompt.text_length = length;
    return Read::done;
}

// Puts the terminal back as TEopen found it; also the exit handler while a
// no-echo question runs, so that a program ending then leaves echo on.
void restore_terminal()
{
    TErestore(TE_NORMAL);
    TEclose();
}

// Reads keys without echo into the answer until a line end, the end of
// input or a full buffer; the end-of-file key ends the answer too.
void read_keys(Prompt &prompt)
{
    int32_t used = 0;
    while (used < prompt.max_length) {
        const int32_t key = TEget(0);
        if (key == '\n' || key == '\r' || key == TE_TIMEOUT) {
            std::fputc('\n', stderr);
            break;
        }
        if (key == TE_END_OF_INPUT || key == kEndOfFileKey)
            break;
        prompt.answer[used++] = static_cast<char>(key);
    }
    prompt.answer[used] = '\0';
}

// Reads one line into the answer, its line end and trailing blanks cut.
void read_line(Prompt &prompt)
{
    if (SIgetrec(prompt.answer, prompt.max_length + 1, stdin) != 0) {
        prompt.answer[0] = '\0';
        return;
    }
    std::size_t length = std::strlen(prompt.answer);
    while (length > 0 && (prompt.answer[length - 1] == '\n' || prompt.answer[length - 1] == ' ' ||
                          prompt.answer[length - 1] == '\t'))
        --length;
    prompt.answer[length] = '\0';
}

void ask_terminal(Prompt &prompt)
{
    const bool terminal = isatty(STDIN_FILENO) != 0;
    TEENV_INFO info{};
    const bool keys = prompt.no_echo() && terminal && TEopen(&info) == 0;
    if (keys) {
        TErestore(TE_FORMS);
        FEset_exit(restore_terminal);
    }
    if (terminal) {
        std::fprintf(stderr, "%s ", prompt.question());
        std::fflush(stderr);
    }
    std::memset(prompt.answer, 0, static_cast<std::size_t>(prompt.max_length) + 1);
    if (static_cast<std::size_t>(prompt.max_length) + static_cast<std::size_t>(prompt.text_length) >
        kQuestionWidth)
        std::fputc('\n', stderr);
    if (keys)
        read_keys(prompt);
    else
        read_line(prompt);
    if (keys) {
        FEclr_exit(restore_terminal);
        restore_terminal();
        std::fputc('\r', stderr);
    }
    std::fflush(stderr);
}

// Gets the answer into the prompt's buffer: false without memory.
bool answer(Prompt &prompt)
{
    const auto size = static_cast<uint32_t>(prompt.max_length + 1);
    prompt.answer = static_cast<char *>(ZRMEreqmem(0, size, 1, nullptr));
    if (prompt.answer == nullptr)
        return false;
    const bool keeping = (ZRglbcb->lg_options & ZR_OPT_SAVEPASSWORD) != 0;
    if (!keeping)
        saved.forget();
    const char *target = ZRlbqcb->lq_dbname;
    if (prompt.password() && keeping && saved.for_target(target)) {
        const std::size_t length =
            std::min(std::strlen(saved.password), static_cast<std::size_t>(prompt.max_length));
        std::memcpy(prompt.answer, saved.password, length);
        prompt.answer[length] = '\0';
    } else if (ZR_PROMPT_HANDLER handler = ZRglbcb->lg_prompt_handler; handler != nullptr) {
        embed::run_guarded(ZR_HR_PROMPT, [&prompt, handler] {
            handler(const_cast<char *>(prompt.question()), prompt.no_echo() ? 1 : 0,
                    prompt.answer, prompt.max_length);
        });
        prompt.answer[prompt.max_length] = '\0';
    } else {
        ask_terminal(prompt);
    }
    prompt.answer_length = static_cast<int32_t>(std::strlen(prompt.answer));
    if (prompt.password() && keeping && saved.password == nullptr && target != nullptr) {
        saved.password = copy_of({prompt.answer, static_cast<std::size_t>(prompt.answer_length)});
        saved.target = copy_of(target);
        if (saved.password == nullptr || saved.target == nullptr) {
            saved.forget();
            ZRlocerr(ZR_GE_NO_MEMORY, E_LQ00EA_NO_PROMPT_MEMORY, 0, 0);
        }
    }
    return true;
}

// The reply: its flags and the count 1 as raw words, then the answer as
// one c value (datatype 32), its head written as it stands.
void send_reply(ZR_CGC_CONN *conn, const Prompt &prompt)
{
    const int32_t length = prompt.answer != nullptr ? prompt.answer_length : 0;
    int32_t words[] = {prompt.no_echo() ? kReplyNoEcho : 0, 1, DB_CHR_TYPE, 0, length};
    ZRcgc_init_msg(conn, GCA_PRREPLY, ZR_DML_DRAL, 0);
    for (int32_t &word : words) {
        DB_DATA_VALUE value{&word, sizeof word, DB_INT_TYPE, 0};
        ZRcgc_put_msg(conn, 0, ZR_PUT_RAW, &value);
    }
    if (length > 0) {
        DB_DATA_VALUE answer{prompt.answer, length, DB_CHR_TYPE, 0};
        ZRcgc_put_msg(conn, 0, ZR_PUT_RAW, &answer);
    }
    ZRcgc_end_msg(conn);
    // The send area held the answer.
    if (conn->cg_send_data != nullptr)
        explicit_bzero(conn->cg_send_data, static_cast<std::size_t>(conn->cg_send_size));
}

}  // namespace

extern "C" void ZRLQdbprompt(void)
{
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    ZR_CGC_CONN *conn = block.lq_cgc;
    if ((block.lq_qflags & ZR_QF_ENDING) != 0 || conn == nullptr)
        return;
    Prompt prompt;
    const Read read = read_prompt(conn, prompt);
    if (read == Read::malformed)
        ZRlocerr(ZR_GE_PROTOCOL, E_LQ00EB_BAD_PROMPT, 0, 0);
    else if (read == Read::no_memory || (read == Read::done && !answer(prompt)))
        ZRlocerr(ZR_GE_NO_MEMORY, E_LQ00EA_NO_PROMPT_MEMORY, 0, 0);
    send_reply(conn, prompt);
    if (prompt.text != nullptr)
        MEfree(prompt.text);
    free_wiped(prompt.answer, static_cast<std::size_t>(prompt.max_length) + 1);
}
