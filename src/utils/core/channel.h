#pragma once
// Channels between threads.
//
// A one-shot channel carries one value from one sender to one receiver:
//
//   auto [tx, rx] = npu::channel::oneshot<Reply>();
//   std::jthread worker([tx = std::move(tx)]() mutable { (void)tx.send(compute()); });
//   auto reply = rx.recv();  // the value, or RecvError when tx went without sending
//
// A multi-producer multi-consumer channel is `bounded<T>(capacity)` or
// `unbounded<T>()`. Both ends are copyable; copies share the channel. Values
// leave in the order they were queued and each is taken by exactly one
// receiver. A bounded channel holds at most `capacity` values and a send waits
// while it is full; capacity 0 makes a rendezvous channel, where a send
// completes only when a receiver takes the value. When every sender is gone
// (or a sender closed the channel) receivers still get what is queued, then
// fail; when every receiver is gone senders fail and queued values are dropped
// at once, so whatever they hold (a reply sender, say) is released.
//
// Failures are values: every operation returns an `std::expected` whose error
// tells why it failed and, for sends, hands the value back. Waiting uses a
// mutex and condition variables; nothing spins. Values must move without
// throwing, so that no hand-over can lose or duplicate one.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "utils/core/error.h"
#include "utils/core/record.h"

namespace npu::channel {

// ---- errors ----------------------------------------------------------------
//
// Display texts are the messages below; debug texts name the error and hide a
// value handed back: "SendError(..)", "Full(..)", "RecvError(())", "Empty".

// A send on a channel without receivers; carries the value back.
// "sending on a disconnected channel"
template <typename T>
struct SendError {
  T value;
  NPU_TUPLE(SendError, value)
};

enum class TrySendErrorKind { Full, Disconnected };
NPU_ENUM(TrySendErrorKind, Full, Disconnected)

// A send that could not complete at once: "sending on a full channel" or
// "sending on a disconnected channel"; carries the value back.
template <typename T>
struct TrySendError {
  TrySendErrorKind kind;
  T value;
  NPU_RECORD(TrySendError, kind, value)
};

enum class SendTimeoutErrorKind { Timeout, Disconnected };
NPU_ENUM(SendTimeoutErrorKind, Timeout, Disconnected)

// A send that could not complete in time: "timed out waiting on send
// operation" or "sending on a disconnected channel"; carries the value back.
template <typename T>
struct SendTimeoutError {
  SendTimeoutErrorKind kind;
  T value;
  NPU_RECORD(SendTimeoutError, kind, value)
};

// A receive on an empty channel without senders (for a one-shot channel: the
// sender went without sending). "receiving on an empty and disconnected channel"
struct RecvError {
  NPU_RECORD(RecvError)
};

// "receiving on an empty channel" / "receiving on an empty and disconnected channel"
enum class TryRecvError { Empty, Disconnected };
NPU_ENUM(TryRecvError, Empty, Disconnected)

// "timed out waiting on receive operation" / "receiving on an empty and
// disconnected channel"
enum class RecvTimeoutError { Timeout, Disconnected };
NPU_ENUM(RecvTimeoutError, Timeout, Disconnected)

void npu_display(std::string& out, const RecvError& error);
void npu_debug(std::string& out, const RecvError& error);
void npu_display(std::string& out, const TryRecvError& error);
void npu_display(std::string& out, const RecvTimeoutError& error);
void npu_display(std::string& out, const TrySendErrorKind& kind);
void npu_display(std::string& out, const SendTimeoutErrorKind& kind);

namespace detail {
void write_send_error_display(std::string& out);
void write_value_error_debug(std::string& out, std::string_view name);
}  // namespace detail

template <typename T>
void npu_display(std::string& out, const SendError<T>&) {
  detail::write_send_error_display(out);
}
template <typename T>
void npu_debug(std::string& out, const SendError<T>&) {
  detail::write_value_error_debug(out, "SendError");
}
template <typename T>
void npu_display(std::string& out, const TrySendError<T>& error) {
  npu_display(out, error.kind);
}
template <typename T>
void npu_debug(std::string& out, const TrySendError<T>& error) {
  detail::write_value_error_debug(out, record::enum_name(error.kind));
}
template <typename T>
void npu_display(std::string& out, const SendTimeoutError<T>& error) {
  npu_display(out, error.kind);
}
template <typename T>
void npu_debug(std::string& out, const SendTimeoutError<T>& error) {
  detail::write_value_error_debug(out, record::enum_name(error.kind));
}

// ---- shared state ----------------------------------------------------------

namespace detail {

using Clock = std::chrono::steady_clock;

// The moment `timeout` from now; none when that lies beyond what the clock can
// hold (the wait then has no end). A timeout of zero or less is now.
template <typename Rep, typename Period>
std::optional<Clock::time_point> deadline_after(std::chrono::duration<Rep, Period> timeout) {
  const auto now = Clock::now();
  if (!(timeout > timeout.zero())) return now;
  const std::chrono::duration<double> room = Clock::time_point::max() - now;
  if (std::chrono::duration<double>(timeout) >= room / 2) return std::nullopt;
  return now + std::chrono::ceil<Clock::duration>(timeout);
}

[[noreturn]] void panic_moved_from();
[[noreturn]] void panic_spent_oneshot();

// How an operation ended: done, would have to wait (full, empty, timed out),
// or the other side is gone.
enum class Status { Done, WouldBlock, Disconnected };

// Waits on `cv` until `done()` holds or `deadline` has passed (none: without
// end).
template <typename Done>
void wait_until(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                std::optional<Clock::time_point> deadline, Done done) {
  if (deadline) {
    cv.wait_until(lock, *deadline, done);
  } else {
    cv.wait(lock, done);
  }
}

// The outcome of a send as the error of one send form, which hands the value
// back: `would_block` when the send would have to wait, `disconnected` when
// no receiver is left.
template <typename Error, typename T, typename Kind>
std::expected<void, Error> send_result(Status status, T& value, Kind would_block,
                                       Kind disconnected) {
  if (status == Status::Done) return {};
  Kind kind = status == Status::WouldBlock ? would_block : disconnected;
  return std::unexpected(Error{kind, std::move(value)});
}

// The outcome of a receive as the error of one receive form: `would_block`
// when the receive would have to wait, `disconnected` when the channel is
// empty and no sender is left.
template <typename T, typename Error>
std::expected<T, Error> receive_result(std::expected<T, Status> value, Error would_block,
                                       Error disconnected) {
  if (!value) {
    return std::unexpected(value.error() == Status::WouldBlock ? would_block : disconnected);
  }
  return std::move(*value);
}

// A thread waiting in a channel, linked into its channel's list of waiters.
// Whoever unlinks the node settles the wait (fills or takes the value, or
// gives up on a disconnection) and notifies it while holding the channel's
// lock: the node lives on the waiting thread's stack.
struct Waiter {
  Waiter* prev = nullptr;
  Waiter* next = nullptr;
  bool linked = false;
  std::condition_variable cv;
};

// A first-in first-out list of waiters of type W (derived from Waiter).
template <typename W>
class WaitList {
 public:
  bool empty() const { return head_ == nullptr; }
  W* front() const { return static_cast<W*>(head_); }

  void push_back(W* w) {
    w->prev = tail_;
    w->next = nullptr;
    (tail_ ? tail_->next : head_) = w;
    tail_ = w;
    w->linked = true;
  }

  void remove(W* w) {
    (w->prev ? w->prev->next : head_) = w->next;
    (w->next ? w->next->prev : tail_) = w->prev;
    w->prev = w->next = nullptr;
    w->linked = false;
  }

  // Unlinks and notifies every waiter, leaving their values untouched: each
  // sees that nobody settled its wait and fails.
  void release_all() {
    while (!empty()) {
      W* w = front();
      remove(w);
      w->cv.notify_one();
    }
  }

 private:
  Waiter* head_ = nullptr;
  Waiter* tail_ = nullptr;
};

template <typename T>
struct ReceiveWaiter : Waiter {
  std::optional<T> slot;  // filled by the sender that settles the wait
};

template <typename T>
struct SendWaiter : Waiter {
  T* value = nullptr;  // the sender's value, moved out by the receiver that takes it
  bool taken = false;
};

// The state of one multi-producer multi-consumer channel. Receivers wait only
// while nothing is queued and no sender waits; senders wait only while the
// queue is full and no receiver waits. A value therefore goes straight to a
// waiting receiver, and a receiver that frees a slot moves the oldest waiting
// sender's value into it, which keeps the order first-in first-out.
template <typename T>
class Channel {
 public:
  explicit Channel(std::optional<std::size_t> capacity) : capacity_(capacity) {}

  std::optional<std::size_t> capacity() const { return capacity_; }

  std::size_t len() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
  }

  void add_sender() {
    std::lock_guard lock(mutex_);
    ++senders_;
  }
  void add_receiver() {
    std::lock_guard lock(mutex_);
    ++receivers_;
  }

  void drop_sender() {
    std::lock_guard lock(mutex_);
    // Receivers wait only on an empty queue, so none is left with anything to take.
    if (--senders_ == 0) receive_waiters_.release_all();
  }

  void drop_receiver() {
    std::deque<T> dropped;
    {
      std::lock_guard lock(mutex_);
      if (--receivers_ != 0) return;
      send_waiters_.release_all();
      dropped.swap(queue_);
    }
    // The values nobody can take any more are destroyed outside the lock.
  }

  void close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    receive_waiters_.release_all();
    send_waiters_.release_all();
  }

  // Sends `value`; on failure `value` is left as it was. Without `block` it
  // gives up at once, else it waits until `deadline` (none: without end).
  Status send(T& value, bool block, std::optional<Clock::time_point> deadline) {
    std::unique_lock lock(mutex_);
    if (receivers_ == 0 || closed_) return Status::Disconnected;
    if (!receive_waiters_.empty()) {
      ReceiveWaiter<T>* receiver = receive_waiters_.front();
      receiver->slot.emplace(std::move(value));
      receive_waiters_.remove(receiver);
      receiver->cv.notify_one();
      return Status::Done;
    }
    if (!capacity_ || queue_.size() < *capacity_) {
      queue_.push_back(std::move(value));
      return Status::Done;
    }
    if (!block) return Status::WouldBlock;

    SendWaiter<T> self;
    self.value = &value;
    send_waiters_.push_back(&self);
    wait_until(self.cv, lock, deadline, [&] { return !self.linked; });
    if (self.taken) return Status::Done;
    if (!self.linked) return Status::Disconnected;
    send_waiters_.remove(&self);
    return Status::WouldBlock;
  }

  // Takes the oldest value; without `block` gives up at once, else waits
  // until `deadline` (none: without end).
  std::expected<T, Status> receive(bool block, std::optional<Clock::time_point> deadline) {
    std::unique_lock lock(mutex_);
    if (!queue_.empty()) {
      if (!send_waiters_.empty()) {
        // The queue is full: the oldest waiting sender's value joins it.
        // Appending first keeps every step after it free of failure.
        SendWaiter<T>* sender = send_waiters_.front();
        queue_.push_back(std::move(*sender->value));
        settle(sender);
      }
      T value = std::move(queue_.front());
      queue_.pop_front();
      return value;
    }
    if (!send_waiters_.empty()) {
      SendWaiter<T>* sender = send_waiters_.front();
      T value = std::move(*sender->value);
      settle(sender);
      return value;
    }
    if (senders_ == 0 || closed_) return std::unexpected(Status::Disconnected);
    if (!block) return std::unexpected(Status::WouldBlock);

    ReceiveWaiter<T> self;
    receive_waiters_.push_back(&self);
    wait_until(self.cv, lock, deadline, [&] { return !self.linked; });
    if (self.slot) return std::move(*self.slot);
    if (!self.linked) return std::unexpected(Status::Disconnected);
    receive_waiters_.remove(&self);
    return std::unexpected(Status::WouldBlock);
  }

 private:
  void settle(SendWaiter<T>* sender) {
    sender->taken = true;
    send_waiters_.remove(sender);
    sender->cv.notify_one();
  }

  mutable std::mutex mutex_;
  const std::optional<std::size_t> capacity_;  // none: unbounded
  std::deque<T> queue_;
  WaitList<ReceiveWaiter<T>> receive_waiters_;
  WaitList<SendWaiter<T>> send_waiters_;
  std::size_t senders_ = 1;
  std::size_t receivers_ = 1;
  bool closed_ = false;
};

// The state of one one-shot channel.
template <typename T>
struct OneshotState {
  std::mutex mutex;
  std::condition_variable cv;
  std::optional<T> value;
  bool sender_done = false;  // the value was sent, or the sender went without sending
  bool receiver_gone = false;
};

}  // namespace detail

// ---- multi-producer multi-consumer channel -----------------------------------

template <typename T>
class Sender;
template <typename T>
class Receiver;

// A channel holding at most `capacity` values; 0 makes a rendezvous channel.
template <typename T>
std::pair<Sender<T>, Receiver<T>> bounded(std::size_t capacity);
// A channel without a limit; sends never wait.
template <typename T>
std::pair<Sender<T>, Receiver<T>> unbounded();

// The sending end. Copies share the channel; it stays connected for receivers
// while any copy lives and nobody closed it.
template <typename T>
class Sender {
  static_assert(std::is_nothrow_move_constructible_v<T>,
                "channel values must move without throwing");

 public:
  Sender(const Sender& other) : channel_(other.channel_) { channel().add_sender(); }
  Sender(Sender&& other) noexcept = default;
  Sender& operator=(Sender other) noexcept {
    std::swap(channel_, other.channel_);
    return *this;
  }
  ~Sender() {
    if (channel_) channel_->drop_sender();
  }

  // Waits while a bounded channel is full (on a rendezvous channel: until a
  // receiver takes the value); fails once no receiver is left.
  [[nodiscard]] std::expected<void, SendError<T>> send(T value) const {
    if (channel().send(value, true, std::nullopt) == detail::Status::Done) return {};
    return std::unexpected(SendError<T>{std::move(value)});
  }

  // Sends without waiting: Full when there is no room (on a rendezvous
  // channel: when no receiver waits), Disconnected when no receiver is left.
  [[nodiscard]] std::expected<void, TrySendError<T>> try_send(T value) const {
    return detail::send_result<TrySendError<T>>(channel().send(value, false, std::nullopt), value,
                                                TrySendErrorKind::Full,
                                                TrySendErrorKind::Disconnected);
  }

  // Like `send`, giving up with Timeout once `timeout` has passed.
  template <typename Rep, typename Period>
  [[nodiscard]] std::expected<void, SendTimeoutError<T>> send_timeout(
      T value, std::chrono::duration<Rep, Period> timeout) const {
    return detail::send_result<SendTimeoutError<T>>(
        channel().send(value, true, detail::deadline_after(timeout)), value,
        SendTimeoutErrorKind::Timeout, SendTimeoutErrorKind::Disconnected);
  }

  // Disconnects the channel for every end: sends fail from now on, senders
  // waiting get their values back, receivers take what is queued and then fail.
  void close() const { channel().close(); }

  // The number of queued values (always 0 on a rendezvous channel).
  std::size_t len() const { return channel().len(); }
  bool is_empty() const { return len() == 0; }
  // The capacity of a bounded channel; none for an unbounded one.
  std::optional<std::size_t> capacity() const { return channel().capacity(); }

 private:
  explicit Sender(std::shared_ptr<detail::Channel<T>> channel) : channel_(std::move(channel)) {}

  detail::Channel<T>& channel() const {
    if (!channel_) [[unlikely]]
      detail::panic_moved_from();
    return *channel_;
  }

  std::shared_ptr<detail::Channel<T>> channel_;

  friend std::pair<Sender<T>, Receiver<T>> bounded<T>(std::size_t);
  friend std::pair<Sender<T>, Receiver<T>> unbounded<T>();
};

// The receiving end. Copies share the channel; each value goes to one of them.
template <typename T>
class Receiver {
  static_assert(std::is_nothrow_move_constructible_v<T>,
                "channel values must move without throwing");

 public:
  Receiver(const Receiver& other) : channel_(other.channel_) { channel().add_receiver(); }
  Receiver(Receiver&& other) noexcept = default;
  Receiver& operator=(Receiver other) noexcept {
    std::swap(channel_, other.channel_);
    return *this;
  }
  ~Receiver() {
    if (channel_) channel_->drop_receiver();
  }

  // Waits for the next value; fails once the channel is empty and disconnected.
  [[nodiscard]] std::expected<T, RecvError> recv() const {
    return detail::receive_result(channel().receive(true, std::nullopt), RecvError{}, RecvError{});
  }

  [[nodiscard]] std::expected<T, TryRecvError> try_recv() const {
    return detail::receive_result(channel().receive(false, std::nullopt), TryRecvError::Empty,
                                  TryRecvError::Disconnected);
  }

  template <typename Rep, typename Period>
  [[nodiscard]] std::expected<T, RecvTimeoutError> recv_timeout(
      std::chrono::duration<Rep, Period> timeout) const {
    return detail::receive_result(channel().receive(true, detail::deadline_after(timeout)),
                                  RecvTimeoutError::Timeout, RecvTimeoutError::Disconnected);
  }

  std::size_t len() const { return channel().len(); }
  bool is_empty() const { return len() == 0; }
  std::optional<std::size_t> capacity() const { return channel().capacity(); }

 private:
  explicit Receiver(std::shared_ptr<detail::Channel<T>> channel) : channel_(std::move(channel)) {}

  detail::Channel<T>& channel() const {
    if (!channel_) [[unlikely]]
      detail::panic_moved_from();
    return *channel_;
  }

  std::shared_ptr<detail::Channel<T>> channel_;

  friend std::pair<Sender<T>, Receiver<T>> bounded<T>(std::size_t);
  friend std::pair<Sender<T>, Receiver<T>> unbounded<T>();
};

template <typename T>
std::pair<Sender<T>, Receiver<T>> bounded(std::size_t capacity) {
  auto channel = std::make_shared<detail::Channel<T>>(capacity);
  return {Sender<T>(channel), Receiver<T>(channel)};
}

template <typename T>
std::pair<Sender<T>, Receiver<T>> unbounded() {
  auto channel = std::make_shared<detail::Channel<T>>(std::nullopt);
  return {Sender<T>(channel), Receiver<T>(channel)};
}

// ---- one-shot channel ---------------------------------------------------------

template <typename T>
class OneshotSender;
template <typename T>
class OneshotReceiver;

template <typename T>
std::pair<OneshotSender<T>, OneshotReceiver<T>> oneshot();

// Sends at most one value. Dropping it unsent makes the receiver fail.
template <typename T>
class OneshotSender {
 public:
  OneshotSender(OneshotSender&& other) noexcept = default;
  OneshotSender& operator=(OneshotSender&& other) noexcept {
    if (this != &other) {
      release();
      state_ = std::move(other.state_);
    }
    return *this;
  }
  ~OneshotSender() { release(); }

  // Hands the value to the receiver, or back when the receiver is gone. The
  // sender is spent either way; a second send stops.
  [[nodiscard]] std::expected<void, SendError<T>> send(T value) {
    if (!state_) detail::panic_spent_oneshot();
    auto state = std::move(state_);
    {
      std::lock_guard lock(state->mutex);
      state->sender_done = true;
      if (state->receiver_gone) return std::unexpected(SendError<T>{std::move(value)});
      state->value.emplace(std::move(value));
    }
    state->cv.notify_one();
    return {};
  }

 private:
  explicit OneshotSender(std::shared_ptr<detail::OneshotState<T>> state)
      : state_(std::move(state)) {}

  void release() {
    if (!state_) return;
    {
      std::lock_guard lock(state_->mutex);
      state_->sender_done = true;
    }
    state_->cv.notify_one();
    state_.reset();
  }

  std::shared_ptr<detail::OneshotState<T>> state_;

  friend std::pair<OneshotSender<T>, OneshotReceiver<T>> oneshot<T>();
};

// Receives the one value. Once it is taken, further receives fail.
template <typename T>
class OneshotReceiver {
 public:
  OneshotReceiver(OneshotReceiver&& other) noexcept = default;
  OneshotReceiver& operator=(OneshotReceiver&& other) noexcept {
    if (this != &other) {
      release();
      state_ = std::move(other.state_);
    }
    return *this;
  }
  ~OneshotReceiver() { release(); }

  // Waits for the value; fails when the sender went without sending.
  [[nodiscard]] std::expected<T, RecvError> recv() {
    return detail::receive_result(receive(true, std::nullopt), RecvError{}, RecvError{});
  }

  [[nodiscard]] std::expected<T, TryRecvError> try_recv() {
    return detail::receive_result(receive(false, std::nullopt), TryRecvError::Empty,
                                  TryRecvError::Disconnected);
  }

  template <typename Rep, typename Period>
  [[nodiscard]] std::expected<T, RecvTimeoutError> recv_timeout(
      std::chrono::duration<Rep, Period> timeout) {
    return detail::receive_result(receive(true, detail::deadline_after(timeout)),
                                  RecvTimeoutError::Timeout, RecvTimeoutError::Disconnected);
  }

 private:
  explicit OneshotReceiver(std::shared_ptr<detail::OneshotState<T>> state)
      : state_(std::move(state)) {}

  std::expected<T, detail::Status> receive(bool block,
                                           std::optional<detail::Clock::time_point> deadline) {
    if (!state_) detail::panic_moved_from();
    auto& state = *state_;
    std::unique_lock lock(state.mutex);
    if (block) {
      detail::wait_until(state.cv, lock, deadline,
                         [&] { return state.value.has_value() || state.sender_done; });
    }
    if (state.value) {
      T value = std::move(*state.value);
      state.value.reset();
      return value;
    }
    return std::unexpected(state.sender_done ? detail::Status::Disconnected
                                             : detail::Status::WouldBlock);
  }

  void release() {
    if (!state_) return;
    std::optional<T> dropped;
    {
      std::lock_guard lock(state_->mutex);
      state_->receiver_gone = true;
      dropped.swap(state_->value);
    }
    state_.reset();
  }

  std::shared_ptr<detail::OneshotState<T>> state_;

  friend std::pair<OneshotSender<T>, OneshotReceiver<T>> oneshot<T>();
};

template <typename T>
std::pair<OneshotSender<T>, OneshotReceiver<T>> oneshot() {
  auto state = std::make_shared<detail::OneshotState<T>>();
  return {OneshotSender<T>(state), OneshotReceiver<T>(state)};
}

}  // namespace npu::channel
