// Exception frames: a per-thread stack of handler frames that EXsignal offers
// an exception to, newest first. Unwinding to a frame is a C++ exception that
// only the owning guard catches, so the destructors of every frame between run.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <portlayer/ex.h>

namespace {

struct Frame {
    EX_HANDLER handler;
    Frame *older;          // the frame pushed before this one
    Frame *search_next;    // the next frame a signal is offered to after this one
    bool handling;         // this frame's handler is running
};

// The newest frame of the thread, and the newest frame a signal is offered to.
// They differ while a handler runs: a signal it raises goes only to frames
// older than the handler's own (and to frames it pushes itself).
thread_local Frame *newest_frame = nullptr;
thread_local Frame *search_top = nullptr;

// Thrown to unwind to `target`, whose guard returns `number`.
struct Unwind {
    const Frame *target;
    int32_t number;
};

// Runs a frame's handler with the signal search cut below the frame, and
// restores the search on every way out of the handler.
int32_t run_handler(Frame &frame, EX_ARGS &args)
{
    struct Restore {
        Frame &frame;
        Frame *saved_top;
        bool saved_handling;
        ~Restore()
        {
            search_top = saved_top;
            frame.handling = saved_handling;
        }
    } restore{frame, search_top, frame.handling};
    search_top = frame.search_next;
    frame.handling = true;
    return frame.handler(&args);
}

// Tells every frame newer than `target` that it is being unwound, newest
// first; frames whose handler is running are left to learn it from the unwind.
void announce_unwind(Frame &target)
{
    EX_ARGS unwind{0, EX_UNWIND, 0, nullptr};
    for (Frame *frame = newest_frame; frame != nullptr && frame != &target; frame = frame->older)
        if (!frame->handling)
            run_handler(*frame, unwind);
}

[[noreturn]] void unhandled(int32_t number)
{
    std::fprintf(stderr, "unhandled exception 0x%X\n", static_cast<unsigned>(number));
    std::fflush(stderr);
    std::exit(1);
}

}  // namespace

extern "C" int32_t EXguard(EX_HANDLER handler, void (*body)(void *context), void *context)
{
    Frame frame{handler, newest_frame, search_top, false};
    struct Pop {
        Frame &frame;
        ~Pop()
        {
            newest_frame = frame.older;
            search_top = frame.search_next;
        }
    } pop{frame};
    newest_frame = &frame;
    search_top = &frame;
    try {
        body(context);
    } catch (const Unwind &unwind) {
        if (unwind.target != &frame)
            throw;
        return unwind.number;
    }
    return 0;
}

extern "C" int32_t EXhandled(void)
{
    for (const Frame *frame = search_top; frame != nullptr; frame = frame->search_next)
        if (frame->handler != nullptr)
            return 1;
    return 0;
}

extern "C" void EXsignal(int32_t number, int32_t count, ...)
{
    std::vector<intptr_t> arguments(count > 0 ? static_cast<size_t>(count) : 0);
    va_list list;
    va_start(list, count);
    for (intptr_t &argument : arguments)
        argument = va_arg(list, intptr_t);
    va_end(list);

    EX_ARGS args{0, number, static_cast<int32_t>(arguments.size()), arguments.data()};
    for (Frame *frame = search_top; frame != nullptr; frame = frame->search_next) {
        if (frame->handler == nullptr)
            continue;
        switch (run_handler(*frame, args)) {
        case EX_CONTINUES:
            return;
        case EX_DECLARE:
            announce_unwind(*frame);
            throw Unwind{frame, number};
        default:   // EX_RESIGNAL, and any answer the layer does not know
            break;
        }
    }
    unhandled(number);
}

// The computing routines test their own results and signal, so a stretch
// of floating-point work needs nothing of this layer.
extern "C" void EXmath(int32_t) {}
