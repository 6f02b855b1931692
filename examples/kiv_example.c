/* A small program that uses libkiv.so through its C interface. */
#include <stdio.h>

#include "kiv.h"

int main(void) {
  printf("libkiv %s (revision %s, built %s)\n", version(), git_short_hash(), build_timestamp());
  return 0;
}
