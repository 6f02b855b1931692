#pragma once
// Starting external tools and turning their end into a success or an error
// report that carries what the tool printed on its standard error.
//
// Programs are started with an argument vector (posix_spawn), never through a
// shell, so arguments reach the program exactly as given.

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "utils/core/error.h"

namespace npu::utils {

// Where a standard stream of the child goes.
struct Stdio {
  enum class Kind { Inherit, Piped, Null, File };
  Kind kind = Kind::Inherit;
  // For File: created or truncated.
  std::string path;

  static Stdio inherit() { return {Kind::Inherit, {}}; }
  static Stdio piped() { return {Kind::Piped, {}}; }
  static Stdio null() { return {Kind::Null, {}}; }
  static Stdio file(std::string path) { return {Kind::File, std::move(path)}; }
};

struct Command {
  // Looked up in PATH when it holds no slash.
  std::string program;
  std::vector<std::string> args;
  Stdio stdin_ = Stdio::inherit();
  Stdio stdout_ = Stdio::inherit();
  Stdio stderr_ = Stdio::inherit();
};

// A started child process and the parent's ends of its piped streams.
// Dropping it closes the pipes; it does not wait for the child.
class Child {
 public:
  Child() = default;
  Child(Child&& other) noexcept;
  Child& operator=(Child&& other) noexcept;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child();

  pid_t pid() const { return pid_; }
  int stdin_fd() const { return stdin_fd_; }
  int stdout_fd() const { return stdout_fd_; }
  int stderr_fd() const { return stderr_fd_; }

 private:
  friend Result<Child> spawn(const Command& command);
  friend Result<void> run_command(std::string_view name, Child child,
                                  std::optional<std::string> details);
  void close_all();

  pid_t pid_ = -1;
  int stdin_fd_ = -1;
  int stdout_fd_ = -1;
  int stderr_fd_ = -1;
};

// Starts the program; an operating-system error is "<text> (os error <n>)".
Result<Child> spawn(const Command& command);

// Takes over a started child: closes its input, reads its piped output and
// error streams while it runs (output is discarded, error text kept, invalid
// UTF-8 replaced), and waits for it. Success when it exits with status 0;
// otherwise a report whose text is the error text ("see <details> for
// details" when the error stream was not piped, empty without details) and
// whose cause is "failed to run <name>: ExitStatus(unix_wait_status(<raw>))".
Result<void> run_command(std::string_view name, Child child,
                         std::optional<std::string> details = std::nullopt);

}  // namespace npu::utils
