#include "utils/process/command.h"

#include <gtest/gtest.h>

namespace npu::utils {
namespace {

Command shell(std::string script, std::vector<std::string> extra = {}) {
  Command c{.program = "sh", .args = {"-c", std::move(script), "sh"}};
  c.args.insert(c.args.end(), extra.begin(), extra.end());
  c.stdout_ = Stdio::piped();
  c.stderr_ = Stdio::piped();
  return c;
}

TEST(Command, SuccessWithoutOutput) {
  auto child = spawn(shell("exit 0"));
  ASSERT_TRUE(child) << child.error().display();
  EXPECT_TRUE(run_command("cc", std::move(*child)));
}

TEST(Command, FailureCarriesTheErrorText) {
  auto child = spawn(shell("printf 'bad thing' >&2; echo ignored; exit 1"));
  ASSERT_TRUE(child);
  auto r = run_command("objcopy", std::move(*child));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().display(), "bad thing");
  ASSERT_NE(r.error().cause(), nullptr);
  EXPECT_EQ(r.error().cause()->display(),
            "failed to run objcopy: ExitStatus(unix_wait_status(256))");
}

TEST(Command, DetailsWhenTheErrorStreamIsNotPiped) {
  Command c{.program = "sh", .args = {"-c", "exit 1"}};
  c.stderr_ = Stdio::null();
  auto r = run_command("cc", *spawn(c), "build/cc.log");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().display(), "see build/cc.log for details");
  EXPECT_EQ(r.error().cause()->display(), "failed to run cc: ExitStatus(unix_wait_status(256))");
  auto bare = run_command("cc", *spawn(c));
  EXPECT_EQ(bare.error().display(), "");
}

TEST(Command, LargeErrorStreamDoesNotBlock) {
  // 10 MiB on the error stream and 1 MiB on the output stream, far more than
  // a pipe holds.
  auto child = spawn(
      shell("head -c 1048576 /dev/zero; head -c 10485760 /dev/zero | tr '\\0' x >&2; exit 3"));
  ASSERT_TRUE(child);
  auto r = run_command("cc", std::move(*child));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().display().size(), 10u * 1024 * 1024);
  EXPECT_EQ(r.error().display().find_first_not_of('x'), std::string::npos);
  EXPECT_EQ(r.error().cause()->display(), "failed to run cc: ExitStatus(unix_wait_status(768))");
}

TEST(Command, ArgumentsReachTheProgramVerbatim) {
  std::string arg = "a b; echo injected $(id) `id` \"q\" '\\";
  auto r = run_command("cc", *spawn(shell("printf %s \"$1\" >&2; exit 1", {arg})));
  EXPECT_EQ(r.error().display(), arg);
}

TEST(Command, InvalidUtf8IsReplaced) {
  auto r = run_command("cc", *spawn(shell("printf 'a\\377b' >&2; exit 1")));
  EXPECT_EQ(r.error().display(),
            "a\xEF\xBF\xBD"
            "b");
}

TEST(Command, SignalledChildAndMissingProgram) {
  auto r = run_command("cc", *spawn(shell("kill -9 $$")));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().cause()->display(), "failed to run cc: ExitStatus(unix_wait_status(9))");
  auto missing = spawn(Command{.program = "/nonexistent/tool", .args = {}});
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().display(), "No such file or directory (os error 2)");
}

}  // namespace
}  // namespace npu::utils
