/* The built-in hardware configurations through the C interface. */
#define _POSIX_C_SOURCE 200809L

#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "kiv.h"

static int failures = 0;

static void check(int ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "FAILED: %s\n", what);
    ++failures;
  }
}

/* Runs get_npu_spec(name) in a child process; true when the child aborted
 * after reporting `message` on standard error. */
static int faults_with(const char* name, const char* message) {
  int pipe_fds[2];
  pid_t child;
  int status = 0;
  char report[512];
  size_t used = 0;
  ssize_t n;
  if (pipe(pipe_fds) != 0) return 0;
  child = fork();
  if (child < 0) return 0;
  if (child == 0) {
    close(pipe_fds[0]);
    dup2(pipe_fds[1], 2);
    get_npu_spec(name);
    _exit(0);
  }
  close(pipe_fds[1]);
  while (used + 1 < sizeof report &&
         (n = read(pipe_fds[0], report + used, sizeof report - 1 - used)) > 0) {
    used += (size_t)n;
  }
  report[used] = '\0';
  close(pipe_fds[0]);
  if (waitpid(child, &status, 0) != child) return 0;
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT && strstr(report, message) != NULL;
}

int main(void) {
  const kiv_npu_spec_t* sorvan = get_npu_spec("sorvan");
  const kiv_npu_spec_t* two_pe = get_npu_spec("sorvan-2pe");
  const char* not_served[] = {
      "tessaryn", "tessaryn-2pe", "sorvan-b0", "16dpes",      "1dpes",         "1dpe",
      "",         " sorvan",      "sorvan ",   "sorvan.yaml", "sorvan\xc4\xb0"};
  size_t i;

  check(sorvan != NULL, "sorvan is served");
  check(two_pe != NULL, "sorvan-2pe is served");
  if (sorvan == NULL || two_pe == NULL) return 1;

  check(get_npu_spec("SORVAN") == sorvan, "SORVAN is the sorvan record");
  check(get_npu_spec("Sorvan") == sorvan, "Sorvan is the sorvan record");
  check(get_npu_spec("sorvan") == sorvan, "sorvan gives the same pointer every time");
  check(get_npu_spec("SORVAN-2PE") == two_pe, "SORVAN-2PE is the sorvan-2pe record");
  check(two_pe != sorvan, "sorvan-2pe is a record of its own");
  for (i = 0; i < sizeof not_served / sizeof not_served[0]; ++i) {
    if (get_npu_spec(not_served[i]) != NULL) {
      fprintf(stderr, "FAILED: \"%s\" gives NULL\n", not_served[i]);
      ++failures;
    }
  }
  check(get_npu_spec(NULL) == NULL, "a NULL name gives NULL");

  check(sizeof(kiv_npu_spec_t) == 216, "the record has 216 bytes");
  check(sorvan->num_pe == 2 && sorvan->num_slices == 64, "sorvan: 2 PEs, 64 slices");
  check(sorvan->size_dram == 17179869184ULL, "sorvan: size_dram");
  check(sorvan->version[0] == 1 && sorvan->version[1] == 0 && sorvan->version[2] == 0,
        "sorvan: version 1.0.0");
  check(sorvan->valid_length == 184 && sorvan->architecture_id == 0, "sorvan: valid_length, id");
  check(sorvan->max_dram_access_width == 32 && sorvan->int_acc_width == 0,
        "sorvan: defaults of keys its text leaves out");
  check(sorvan->num_slices_per_pe == 64, "sorvan: last field");
  check(two_pe->num_pe == 1 && two_pe->num_slices == 128, "sorvan-2pe: 1 PE, 128 slices");
  check(two_pe->tu_wait_completion_cycles == 300 && two_pe->num_control_networks == 8,
        "sorvan-2pe: values of its own");

  check(faults_with("sorvan\xff", "invalid UTF-8"), "invalid UTF-8 is a fault");
  return failures == 0 ? 0 : 1;
}
