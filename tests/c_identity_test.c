/* The build identity through the C interface. */
#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include "kiv.h"

static int failures = 0;

static void check(int ok, const char* what, const char* value) {
  if (!ok) {
    fprintf(stderr, "FAILED: %s (\"%s\")\n", what, value);
    ++failures;
  }
}

static int is_version(const char* s) {
  int numbers = 0;
  while (numbers < 3) {
    if (!isdigit((unsigned char)*s)) return 0;
    while (isdigit((unsigned char)*s)) ++s;
    ++numbers;
    if (numbers < 3) {
      if (*s != '.') return 0;
      ++s;
    }
  }
  if (*s == '-') return s[1] != '\0';
  return *s == '\0';
}

static int is_hash(const char* s) {
  size_t i;
  if (strlen(s) != 9) return 0;
  for (i = 0; i < 9; ++i) {
    if (!isdigit((unsigned char)s[i]) && !(s[i] >= 'a' && s[i] <= 'f')) return 0;
  }
  return 1;
}

static int is_timestamp(const char* s) {
  const char* pattern = "dddd-dd-ddTdd:dd:ddZ";
  size_t i;
  if (strlen(s) != 20) return 0;
  for (i = 0; i < 20; ++i) {
    if (pattern[i] == 'd' ? !isdigit((unsigned char)s[i]) : s[i] != pattern[i]) return 0;
  }
  return 1;
}

int main(void) {
  printf("version %s\ngit_short_hash %s\nbuild_timestamp %s\n", version(), git_short_hash(),
         build_timestamp());
  check(is_version(version()), "version is major.minor.patch", version());
  check(is_hash(git_short_hash()), "git_short_hash is 9 hex digits", git_short_hash());
  check(is_timestamp(build_timestamp()), "build_timestamp is ISO-8601 UTC", build_timestamp());
  check(version() == version(), "version returns one pointer", version());
  check(git_short_hash() == git_short_hash(), "git_short_hash returns one pointer", "");
  check(build_timestamp() == build_timestamp(), "build_timestamp returns one pointer", "");
  return failures == 0 ? 0 : 1;
}
