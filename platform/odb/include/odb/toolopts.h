/* Option parsing of the object database's utilities, for the stand-in.
 * Options are arguments that begin with "-" and one or more letters; "--"
 * ends them, and so does the first argument that does not begin with "-".
 * A letter that takes a value takes the next argument. The state is the
 * calling thread's. */
#ifndef ODB_TOOLOPTS_H
#define ODB_TOOLOPTS_H

#ifdef __cplusplus
extern "C" {
#endif

/* Starts parsing at argv[1]. */
void odb_UtyInitOpt(int argc, char **argv);

/* The next option letter, or 0 at the first operand or the end. */
int odb_UtyGetOpt(int argc, char **argv);

/* With `wants` 1: the index of the value of the option letter just read
 * (the next argument, which is taken), or argc when there is none or the
 * letter was not the last of its argument. With 0: the index of the next
 * operand, or argc when there is none. */
int odb_UtyGetOptVal(int argc, char **argv, int wants);

/* Ends parsing. */
void odb_UtyTermOpt(void);

#ifdef __cplusplus
}
#endif

#endif
