#include "utils/process/command.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include "utils/core/file_output.h"
#include "utils/core/utf8.h"

extern char** environ;

namespace npu::utils {
namespace {

void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Pipes are created close-on-exec so that no child inherits another's ends.
Result<std::array<int, 2>> make_pipe() {
  std::array<int, 2> fds{-1, -1};
  if (::pipe2(fds.data(), O_CLOEXEC) != 0) return fail(os_error(errno));
  return fds;
}

// Sets up one standard stream of the child; `parent_end` receives the
// parent's end of a pipe.
Result<void> plan_stream(posix_spawn_file_actions_t& actions, const Stdio& stdio, int target,
                         bool child_reads, int& parent_end, std::vector<int>& child_ends) {
  switch (stdio.kind) {
    case Stdio::Kind::Inherit:
      return {};
    case Stdio::Kind::Null: {
      int flags = child_reads ? O_RDONLY : O_WRONLY;
      if (int err = posix_spawn_file_actions_addopen(&actions, target, "/dev/null", flags, 0))
        return fail(os_error(err));
      return {};
    }
    case Stdio::Kind::File: {
      int flags = child_reads ? O_RDONLY : (O_WRONLY | O_CREAT | O_TRUNC);
      if (int err =
              posix_spawn_file_actions_addopen(&actions, target, stdio.path.c_str(), flags, 0644))
        return fail(os_error(err));
      return {};
    }
    case Stdio::Kind::Piped: {
      auto fds = NPU_TRY(make_pipe());
      int child_end = child_reads ? fds[0] : fds[1];
      parent_end = child_reads ? fds[1] : fds[0];
      child_ends.push_back(child_end);
      if (int err = posix_spawn_file_actions_adddup2(&actions, child_end, target))
        return fail(os_error(err));
      return {};
    }
  }
  return {};
}

}  // namespace

Child::Child(Child&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      stdin_fd_(std::exchange(other.stdin_fd_, -1)),
      stdout_fd_(std::exchange(other.stdout_fd_, -1)),
      stderr_fd_(std::exchange(other.stderr_fd_, -1)) {}

Child& Child::operator=(Child&& other) noexcept {
  if (this != &other) {
    close_all();
    pid_ = std::exchange(other.pid_, -1);
    stdin_fd_ = std::exchange(other.stdin_fd_, -1);
    stdout_fd_ = std::exchange(other.stdout_fd_, -1);
    stderr_fd_ = std::exchange(other.stderr_fd_, -1);
  }
  return *this;
}

Child::~Child() {
  close_all();
}

void Child::close_all() {
  close_fd(stdin_fd_);
  close_fd(stdout_fd_);
  close_fd(stderr_fd_);
}

Result<Child> spawn(const Command& command) {
  posix_spawn_file_actions_t actions;
  if (int err = posix_spawn_file_actions_init(&actions)) return fail(os_error(err));
  Child child;
  std::vector<int> child_ends;
  auto cleanup = [&] {
    posix_spawn_file_actions_destroy(&actions);
    for (int& fd : child_ends) close_fd(fd);
  };
  for (auto [stdio, target, reads, parent_end] :
       {std::tuple{&command.stdin_, 0, true, &child.stdin_fd_},
        std::tuple{&command.stdout_, 1, false, &child.stdout_fd_},
        std::tuple{&command.stderr_, 2, false, &child.stderr_fd_}}) {
    if (auto r = plan_stream(actions, *stdio, target, reads, *parent_end, child_ends); !r) {
      cleanup();
      return fail(std::move(r).error());
    }
  }

  std::vector<std::string> args;
  args.reserve(command.args.size() + 1);
  args.push_back(command.program);
  args.insert(args.end(), command.args.begin(), command.args.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = -1;
  int err = posix_spawnp(&pid, command.program.c_str(), &actions, nullptr, argv.data(), environ);
  cleanup();
  if (err != 0) return fail(os_error(err));
  child.pid_ = pid;
  return child;
}

Result<void> run_command(std::string_view name, Child child, std::optional<std::string> details) {
  close_fd(child.stdin_fd_);
  bool stderr_piped = child.stderr_fd_ >= 0;

  // Read both pipes until they end, so that a child that writes much is
  // never blocked on a full pipe while we wait.
  std::string error_bytes;
  std::array<char, 65536> buffer;
  while (child.stdout_fd_ >= 0 || child.stderr_fd_ >= 0) {
    std::array<pollfd, 2> fds{pollfd{child.stdout_fd_, POLLIN, 0},
                              pollfd{child.stderr_fd_, POLLIN, 0}};
    int ready = ::poll(fds.data(), fds.size(), -1);
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      ssize_t n = ::read(fds[i].fd, buffer.data(), buffer.size());
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      int& fd = i == 0 ? child.stdout_fd_ : child.stderr_fd_;
      if (n <= 0) {
        // End of the stream, or a read error that leaves what was read.
        close_fd(fd);
        continue;
      }
      if (i == 1) error_bytes.append(buffer.data(), static_cast<std::size_t>(n));
    }
  }
  child.close_all();

  int status = 0;
  while (::waitpid(child.pid_, &status, 0) < 0) {
    if (errno != EINTR) return fail(os_error(errno));
  }
  child.pid_ = -1;

  std::string text;
  if (stderr_piped) {
    text = utf8_lossy(error_bytes);
  } else if (details) {
    text = fmt::format("see {} for details", *details);
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  Error cause(fmt::format("failed to run {}: ExitStatus(unix_wait_status({}))", name, status));
  return fail(Error(std::move(text), std::move(cause)));
}

}  // namespace npu::utils
