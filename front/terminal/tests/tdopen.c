/* tdopen: a terminal opened the way the forms system opens it. Sets the
 * terminal up from TERM_TAMRIS, else TERM, and the termcap file
 * (ZR_TERMCAP_FILE, else the installation's), moves the cursor to row 5,
 * column 10, writes "hello" there, waits for a key and closes the terminal
 * again. Exits 1 when the terminal cannot be set up, after the error has
 * been reported. */
#include <portlayer/te.h>

#include "fe_terminal.h"

int main(void)
{
    if (TDinitscr() != 0)
        return 1;
    TDrstcur(0, 0, 5, 10);
    TEwrite("hello", 5);
    TEflush();
    TEget(0);
    TDendwin();
    return 0;
}
