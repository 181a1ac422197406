/* The release of the installation: its date as text. */
#ifndef PORTLAYER_RELEASE_H
#define PORTLAYER_RELEASE_H

#ifdef __cplusplus
extern "C" {
#endif

/* The release date, "dd-mmm-yyyy" with the month in lower case
 * ("05-jan-2026"): the day the build was configured. */
extern const char Reldate[];

#ifdef __cplusplus
}
#endif

#endif
