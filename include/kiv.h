/*
 * kiv: run neural-network models on the NPU.
 *
 * The one public header of libkiv.so. Valid C99 and C++.
 */
#ifndef KIV_H_
#define KIV_H_

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define KIV_API __attribute__((visibility("default")))
#else
#define KIV_API
#endif

/* Result code of the C functions: 0 for success. */
typedef uint32_t kiv_error_t;

/* ---- Build identity ------------------------------------------------------
 * Static, NUL-terminated strings that live for the whole process; every call
 * returns the same pointer. Never free them. */

/* The library version: major.minor.patch, optionally followed by "-" and a
 * pre-release suffix. */
KIV_API const char* version(void);
/* The short source revision of the build: 9 lower-case hexadecimal digits
 * ("000000000" when built outside a git checkout). */
KIV_API const char* git_short_hash(void);
/* The build time in UTC, as "YYYY-MM-DDTHH:MM:SSZ". */
KIV_API const char* build_timestamp(void);

#ifdef __cplusplus
}
#endif

#endif /* KIV_H_ */
