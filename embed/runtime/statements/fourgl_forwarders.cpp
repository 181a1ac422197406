// The 4GL interface entry points: each passes its arguments to its slot of
// the table a 4GL run time registered and returns the slot's result, or
// -1 without calling anything while no table is registered.
#include <atomic>

#include "embed_4gl.h"

namespace {

// Holds the caller's pointer, not a copy, so the table must stay valid and in place for as long as
// it is registered. Null, the starting value, makes forward give -1.
std::atomic<const ZRG4_XFERS *> registered{nullptr};

// Calls slot `slot` of the registered table with `arguments`, or gives -1.
template <class Slot, class... Arguments>
int forward(Slot ZRG4_XFERS::*slot, Arguments... arguments)
{
    // The pointer is read once, so the null tests and the call below use the same table even if
    // another thread registers a different one in between. The acquire pairs with the release in
    // ZRG4xfers_proto.
    const ZRG4_XFERS *table = registered.load(std::memory_order_acquire);
    // A table may leave slots empty: an empty slot gives the same -1 as a missing table, and a
    // caller cannot tell either from a slot that itself returns -1.
    if (table == nullptr || table->*slot == nullptr)
        return -1;
    // Arguments go by value, so pointers such as the indicator and the address reach the slot as
    // the caller gave them, and whatever the slot writes through them lands directly in the
    // caller's variables.
    return (table->*slot)(arguments...);
}

}  // namespace

extern "C" {

// Replaces the registered table and hands back the same pointer, not the previous one. Passing
// null unregisters: later entry calls then return -1.
const ZRG4_XFERS *ZRG4xfers_proto(const ZRG4_XFERS *table)
{
    // The release makes the slots filled in before this call visible to a thread whose forward
    // loads the new pointer.
    registered.store(table, std::memory_order_release);
    return table;
}

int ZRG4acArrayClear(int object) { return forward(&ZRG4_XFERS::acArrayClear, object); }

int ZRG4bpByrefParam(short *indicator, int by_address, int host_type, int length, void *address,
                     const char *name)
{
    return forward(&ZRG4_XFERS::bpByrefParam, indicator, by_address, host_type, length, address,
                   name);
}

int ZRG4ccCallComp(void) { return forward(&ZRG4_XFERS::ccCallComp); }

int ZRG4chkobj(int object, int kind, int row, int access)
{
    return forward(&ZRG4_XFERS::chkobj, object, kind, row, access);
}

int ZRG4drDelRow(int object, int row) { return forward(&ZRG4_XFERS::drDelRow, object, row); }

int ZRG4fdFillDscr(int object, int language, struct SQLDA *sqlda)
{
    return forward(&ZRG4_XFERS::fdFillDscr, object, language, sqlda);
}

int ZRG4gaGetAttr(short *indicator, int by_address, int host_type, int length, void *address,
                  const char *name)
{
    return forward(&ZRG4_XFERS::gaGetAttr, indicator, by_address, host_type, length, address, name);
}

int ZRG4ggGetGlobal(short *indicator, int by_address, int host_type, int length, void *address,
                    const char *name, int kind)
{
    return forward(&ZRG4_XFERS::ggGetGlobal, indicator, by_address, host_type, length, address,
                   name, kind);
}

int ZRG4grGetRow(short *indicator, int by_address, int host_type, int length, void *address,
                 int object, int row)
{
    return forward(&ZRG4_XFERS::grGetRow, indicator, by_address, host_type, length, address,
                   object, row);
}

// The object and code follow the host variable here, while ZRG4s4Set4GL takes them first. Both are
// plain integers like their neighbours, so a swapped order would still compile.
int ZRG4i4Inq4GL(short *indicator, int by_address, int host_type, int length, void *address,
                 int object, int code)
{
    return forward(&ZRG4_XFERS::i4Inq4GL, indicator, by_address, host_type, length, address,
                   object, code);
}

int ZRG4icInitCall(const char *name, int kind)
{
    return forward(&ZRG4_XFERS::icInitCall, name, kind);
}

int ZRG4irInsRow(int object, int row, int row_object, int row_state, int flags)
{
    return forward(&ZRG4_XFERS::irInsRow, object, row, row_object, row_state, flags);
}

int ZRG4rrRemRow(int object, int row) { return forward(&ZRG4_XFERS::rrRemRow, object, row); }

int ZRG4rvRetVal(short *indicator, int by_address, int host_type, int length, void *address)
{
    return forward(&ZRG4_XFERS::rvRetVal, indicator, by_address, host_type, length, address);
}

// The value is an input here, hence the const address; the reading entries, such as ZRG4i4Inq4GL,
// take a writable one.
int ZRG4s4Set4GL(int object, int code, short *indicator, int by_address, int host_type,
                 int length, const void *address)
{
    return forward(&ZRG4_XFERS::s4Set4GL, object, code, indicator, by_address, host_type, length,
                   address);
}

int ZRG4saSetAttr(const char *name, short *indicator, int by_address, int host_type, int length,
                  const void *address)
{
    return forward(&ZRG4_XFERS::saSetAttr, name, indicator, by_address, host_type, length, address);
}

int ZRG4seSendEvent(int object) { return forward(&ZRG4_XFERS::seSendEvent, object); }

int ZRG4sgSetGlobal(const char *name, short *indicator, int by_address, int host_type, int length,
                    const void *address)
{
    return forward(&ZRG4_XFERS::sgSetGlobal, name, indicator, by_address, host_type, length,
                   address);
}

int ZRG4srSetRow(int object, int row, int row_object)
{
    return forward(&ZRG4_XFERS::srSetRow, object, row, row_object);
}

int ZRG4udUseDscr(int language, int direction, struct SQLDA *sqlda)
{
    return forward(&ZRG4_XFERS::udUseDscr, language, direction, sqlda);
}

int ZRG4vpValParam(const char *name, short *indicator, int by_address, int host_type, int length,
                   const void *address)
{
    return forward(&ZRG4_XFERS::vpValParam, name, indicator, by_address, host_type, length,
                   address);
}

}  // extern "C"
