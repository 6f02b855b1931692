#pragma once
// The compile error: failures of the compiler classified by kind. It travels
// inside an error report, as the report's own error (`to_error`) or as the
// context of an underlying cause (`context`); its display text is what the
// user reads.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "utils/core/error.h"
#include "utils/core/record.h"

namespace npu::utils {

struct CompileError {
  struct CompileFailure {
    std::string message;
    std::string debug;
    NPU_RECORD(CompileFailure, message, debug)
  };
  struct FileIo {
    std::string message;
    NPU_RECORD(FileIo, message)
  };
  struct ConfigurationMismatch {
    std::string message;
    NPU_RECORD(ConfigurationMismatch, message)
  };
  struct InvalidFormat {
    std::string message;
    NPU_RECORD(InvalidFormat, message)
  };
  struct InvalidModel {
    std::string message;
    NPU_RECORD(InvalidModel, message)
  };
  struct InvalidNpuId {
    std::string npuid;
    NPU_RECORD(InvalidNpuId, npuid)
  };
  struct OutOfDram {
    std::uint64_t required = 0;
    std::uint64_t available = 0;
    NPU_RECORD(OutOfDram, required, available)
  };
  struct OutOfSram {
    std::uint64_t required = 0;
    std::uint64_t available = 0;
    NPU_RECORD(OutOfSram, required, available)
  };
  struct OutOfInstructionMemory {
    std::uint64_t required = 0;
    std::uint64_t available = 0;
    NPU_RECORD(OutOfInstructionMemory, required, available)
  };
  struct Other {
    std::string message;
    NPU_RECORD(Other, message)
  };
  struct TfliteToDfg {
    std::string message;
    NPU_RECORD(TfliteToDfg, message)
  };
  struct UserCommand {
    std::string message;
    std::optional<std::string> hint;
    NPU_RECORD(UserCommand, message, hint)
  };

  std::variant<CompileFailure, FileIo, ConfigurationMismatch, InvalidFormat, InvalidModel,
               InvalidNpuId, OutOfDram, OutOfSram, OutOfInstructionMemory, Other, TfliteToDfg,
               UserCommand>
      value;
  NPU_TRANSPARENT(CompileError, value)

  // "insufficient SRAM (required: 10 bytes, available: 4 bytes)", ...
  std::string display() const;
  // An error report whose message is the display text.
  Error to_error() const { return Error(display()); }
  // The display text as the context of `cause`, which stays reachable.
  Error context(Error cause) const { return Error(display(), std::move(cause)); }
};
void npu_display(std::string& out, const CompileError& e);

// An error report under shared ownership: one failure handed out to several
// holders.
struct ArcReport {
  std::shared_ptr<const Error> inner;

  explicit ArcReport(Error e) : inner(std::make_shared<const Error>(std::move(e))) {}

  const std::string& display() const { return inner->display(); }
  const Error* cause() const { return inner->cause(); }
  // The report again, for the ordinary error path.
  Error to_error() const { return *inner; }
};
// "ArcReport(<the report's debug text>)".
void npu_debug(std::string& out, const ArcReport& r);
void npu_display(std::string& out, const ArcReport& r);

}  // namespace npu::utils
