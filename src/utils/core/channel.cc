#include "utils/core/channel.h"

namespace npu::channel {

namespace {

constexpr std::string_view kSendDisconnected = "sending on a disconnected channel";
constexpr std::string_view kRecvDisconnected = "receiving on an empty and disconnected channel";

}  // namespace

void npu_display(std::string& out, const RecvError&) {
  out += kRecvDisconnected;
}

// The error carries no payload; its debug form shows the empty one.
void npu_debug(std::string& out, const RecvError&) {
  out += "RecvError(())";
}

void npu_display(std::string& out, const TryRecvError& error) {
  out += error == TryRecvError::Empty ? "receiving on an empty channel" : kRecvDisconnected;
}

void npu_display(std::string& out, const RecvTimeoutError& error) {
  out += error == RecvTimeoutError::Timeout ? "timed out waiting on receive operation"
                                            : kRecvDisconnected;
}

void npu_display(std::string& out, const TrySendErrorKind& kind) {
  out += kind == TrySendErrorKind::Full ? "sending on a full channel" : kSendDisconnected;
}

void npu_display(std::string& out, const SendTimeoutErrorKind& kind) {
  out += kind == SendTimeoutErrorKind::Timeout ? "timed out waiting on send operation"
                                               : kSendDisconnected;
}

namespace detail {

void write_send_error_display(std::string& out) {
  out += kSendDisconnected;
}

// The value handed back is not shown: it may be large or have no text at all.
void write_value_error_debug(std::string& out, std::string_view name) {
  out += name;
  out += "(..)";
}

void panic_moved_from() {
  panic("use of a moved-from channel end");
}

void panic_spent_oneshot() {
  panic("one-shot sender used after its send");
}

}  // namespace detail

}  // namespace npu::channel
