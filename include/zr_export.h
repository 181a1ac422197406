/* The exported interface of the shipped libraries. Each library is built
 * with hidden visibility: a routine or global is exported when, and only
 * when, a public header declares it between ZR_EXPORT_BEGIN and
 * ZR_EXPORT_END, which every public header puts around its declarations,
 * inside its extern "C" block. A declaration added to a public header is
 * exported with no list to keep elsewhere; one in a library's private
 * header stays inside the library. For the programs that include the
 * headers the two marks change nothing. */
#ifndef ZR_EXPORT_H
#define ZR_EXPORT_H

#if defined(__GNUC__)
#define ZR_EXPORT_BEGIN _Pragma("GCC visibility push(default)")
#define ZR_EXPORT_END _Pragma("GCC visibility pop")
#else
#define ZR_EXPORT_BEGIN
#define ZR_EXPORT_END
#endif

#endif
