/* The object database's trace entries, for the stand-in: trace classes
 * switched in Dtrc, and ntrace, which writes a trace line of a switched-on
 * class into a capture buffer. */
#ifndef ODB_DATAMGR_H
#define ODB_DATAMGR_H

#ifdef __cplusplus
extern "C" {
#endif

#define ODB_TRACE_CLASSES  128
#define ODB_TRACE_SECURITY 68

/* Trace switches, one byte per class: nonzero is on. */
extern unsigned char Dtrc[ODB_TRACE_CLASSES];

/* Formats a trace line (printf style) of class `traceclass` into the
 * capture buffer when that class is switched on. */
void ntrace(int traceclass, const char *format, ...);

/* The captured trace text since the last clear. */
const char *odb_TraceCaptured(void);
void odb_TraceClear(void);

#ifdef __cplusplus
}
#endif

#endif
