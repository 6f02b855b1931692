#include "utils/core/channel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "utils/core/text.h"

namespace npu::channel {
namespace {

using namespace std::chrono_literals;

// Long enough for a thread that is not held up to have finished its step; a
// check that a thread is still waiting after it can only miss a fault, never
// report one that is not there.
constexpr auto kSettle = 20ms;

using Box = std::unique_ptr<int>;

std::pair<Sender<int>, Receiver<int>> make(std::optional<std::size_t> capacity) {
  return capacity ? bounded<int>(*capacity) : unbounded<int>();
}

std::string name(std::optional<std::size_t> capacity) {
  return capacity ? fmt::format("bounded({})", *capacity) : "unbounded";
}

// ---- errors ----------------------------------------------------------------

TEST(ChannelErrors, DisplayAndDebugTexts) {
  struct Case {
    std::string display;
    std::string debug;
    const char* want_display;
    const char* want_debug;
  };
  auto texts = [](const auto& e, const char* want_display, const char* want_debug) {
    return Case{to_display(e), to_debug(e), want_display, want_debug};
  };
  const Case cases[] = {
      texts(SendError<int>{1}, "sending on a disconnected channel", "SendError(..)"),
      texts(TrySendError<int>{TrySendErrorKind::Full, 1}, "sending on a full channel", "Full(..)"),
      texts(TrySendError<int>{TrySendErrorKind::Disconnected, 1},
            "sending on a disconnected channel", "Disconnected(..)"),
      texts(SendTimeoutError<int>{SendTimeoutErrorKind::Timeout, 1},
            "timed out waiting on send operation", "Timeout(..)"),
      texts(SendTimeoutError<int>{SendTimeoutErrorKind::Disconnected, 1},
            "sending on a disconnected channel", "Disconnected(..)"),
      texts(RecvError{}, "receiving on an empty and disconnected channel", "RecvError(())"),
      texts(TryRecvError::Empty, "receiving on an empty channel", "Empty"),
      texts(TryRecvError::Disconnected, "receiving on an empty and disconnected channel",
            "Disconnected"),
      texts(RecvTimeoutError::Timeout, "timed out waiting on receive operation", "Timeout"),
      texts(RecvTimeoutError::Disconnected, "receiving on an empty and disconnected channel",
            "Disconnected"),
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.display, c.want_display);
    EXPECT_EQ(c.debug, c.want_debug);
  }
}

TEST(ChannelErrors, MisuseStops) {
  auto [tx, rx] = oneshot<int>();
  ASSERT_TRUE(tx.send(1));
  try {
    (void)tx.send(2);
    FAIL();
  } catch (const Panic& p) {
    EXPECT_EQ(p.message(), "one-shot sender used after its send");
  }

  auto [s, r] = unbounded<int>();
  auto moved = std::move(s);
  try {
    (void)s.send(1);  // NOLINT(bugprone-use-after-move): the stop is what is tested
    FAIL();
  } catch (const Panic& p) {
    EXPECT_EQ(p.message(), "use of a moved-from channel end");
  }
}

// ---- one-shot channel ---------------------------------------------------------

TEST(Oneshot, DeliversOneValueAcrossThreads) {
  auto [tx, rx] = oneshot<Box>();
  EXPECT_EQ(rx.try_recv().error(), TryRecvError::Empty);
  EXPECT_EQ(rx.recv_timeout(1ms).error(), RecvTimeoutError::Timeout);

  std::jthread sender([tx = std::move(tx)]() mutable {
    std::this_thread::sleep_for(kSettle);
    EXPECT_TRUE(tx.send(std::make_unique<int>(7)));
  });
  auto value = rx.recv();
  ASSERT_TRUE(value);
  EXPECT_EQ(**value, 7);

  // The one value is taken and the sender is spent.
  EXPECT_EQ(rx.recv().error(), RecvError{});
  EXPECT_EQ(rx.try_recv().error(), TryRecvError::Disconnected);
}

TEST(Oneshot, SenderDroppedUnsentFailsTheWaitingReceiver) {
  auto [tx, rx] = oneshot<int>();
  std::jthread dropper([tx = std::move(tx)]() mutable {
    std::this_thread::sleep_for(kSettle);
    auto gone = std::move(tx);
  });
  EXPECT_EQ(rx.recv().error(), RecvError{});
  EXPECT_EQ(rx.recv_timeout(1h).error(), RecvTimeoutError::Disconnected);
}

TEST(Oneshot, SendToADroppedReceiverHandsTheValueBack) {
  auto [tx, rx] = oneshot<Box>();
  { auto gone = std::move(rx); }
  auto sent = tx.send(std::make_unique<int>(5));
  ASSERT_FALSE(sent);
  ASSERT_TRUE(sent.error().value);
  EXPECT_EQ(*sent.error().value, 5);
}

TEST(Oneshot, ValueSentBeforeTheWaitIsReceivedAtOnce) {
  auto [tx, rx] = oneshot<int>();
  ASSERT_TRUE(tx.send(3));
  EXPECT_EQ(rx.recv_timeout(0s), 3);
}

// ---- multi-producer multi-consumer channel -----------------------------------

const std::optional<std::size_t> kCapacities[] = {std::nullopt, 0, 1, 3, 256};

TEST(Channel, FifoForEveryCapacity) {
  for (auto capacity : kCapacities) {
    SCOPED_TRACE(name(capacity));
    auto [tx, rx] = make(capacity);
    EXPECT_EQ(tx.capacity(), capacity);
    EXPECT_EQ(rx.capacity(), capacity);
    std::jthread producer([tx = std::move(tx)] {
      for (int i = 0; i < 1000; ++i) ASSERT_TRUE(tx.send(i));
    });
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(rx.recv(), i);
    EXPECT_EQ(rx.recv().error(), RecvError{});
  }
}

TEST(Channel, ReceiversDrainQueuedValuesAfterTheLastSenderGoes) {
  for (std::optional<std::size_t> capacity : {std::optional<std::size_t>{}, {3}}) {
    SCOPED_TRACE(name(capacity));
    auto [tx, rx] = make(capacity);
    for (int i = 1; i <= 3; ++i) ASSERT_TRUE(tx.send(i));
    EXPECT_EQ(rx.len(), 3u);
    EXPECT_FALSE(rx.is_empty());

    std::optional<Sender<int>> clone(tx);
    { auto gone = std::move(tx); }
    EXPECT_EQ(rx.try_recv(), 1);  // the clone keeps the channel connected
    EXPECT_EQ(rx.try_recv(), 2);
    clone.reset();
    EXPECT_EQ(rx.recv_timeout(1h), 3);
    EXPECT_TRUE(rx.is_empty());
    EXPECT_EQ(rx.recv().error(), RecvError{});
    EXPECT_EQ(rx.try_recv().error(), TryRecvError::Disconnected);
    EXPECT_EQ(rx.recv_timeout(1h).error(), RecvTimeoutError::Disconnected);
  }
}

TEST(Channel, SendsFailWithTheirValueOnceEveryReceiverIsGone) {
  for (std::optional<std::size_t> capacity : {std::optional<std::size_t>{}, {0}, {2}}) {
    SCOPED_TRACE(name(capacity));
    auto [tx, rx] = capacity ? bounded<Box>(*capacity) : unbounded<Box>();
    std::optional<Receiver<Box>> clone(rx);
    { auto gone = std::move(rx); }
    if (capacity != 0u) {
      EXPECT_TRUE(tx.send(std::make_unique<int>(0)));  // the clone still reads
    }
    clone.reset();

    auto sent = tx.send(std::make_unique<int>(1));
    ASSERT_FALSE(sent);
    EXPECT_EQ(*sent.error().value, 1);
    auto tried = tx.try_send(std::make_unique<int>(2));
    ASSERT_FALSE(tried);
    EXPECT_EQ(tried.error().kind, TrySendErrorKind::Disconnected);
    EXPECT_EQ(*tried.error().value, 2);
    auto timed = tx.send_timeout(std::make_unique<int>(3), 1h);
    ASSERT_FALSE(timed);
    EXPECT_EQ(timed.error().kind, SendTimeoutErrorKind::Disconnected);
    EXPECT_EQ(*timed.error().value, 3);
  }
}

// Values nobody can take any more are released when the last receiver goes,
// not when the last sender does: a reply sender queued in a request ends the
// wait of whoever holds its receiver.
TEST(Channel, QueuedValuesAreReleasedWithTheLastReceiver) {
  auto [tx, rx] = bounded<OneshotSender<int>>(4);
  auto [reply_tx, reply_rx] = oneshot<int>();
  ASSERT_TRUE(tx.send(std::move(reply_tx)));
  EXPECT_EQ(reply_rx.try_recv().error(), TryRecvError::Empty);
  { auto gone = std::move(rx); }
  EXPECT_EQ(reply_rx.try_recv().error(), TryRecvError::Disconnected);
}

TEST(Channel, CloseDisconnectsEveryEnd) {
  auto [tx, rx] = bounded<int>(4);
  ASSERT_TRUE(tx.send(1));
  const Sender<int> other = tx;
  other.close();
  EXPECT_FALSE(tx.send(2));
  EXPECT_EQ(tx.try_send(2).error().kind, TrySendErrorKind::Disconnected);
  EXPECT_EQ(rx.recv(), 1);  // what was queued is still delivered
  EXPECT_EQ(rx.recv().error(), RecvError{});
  EXPECT_EQ(rx.try_recv().error(), TryRecvError::Disconnected);
}

// A thread waiting on either side wakes with an error when the other side goes.
TEST(Channel, WaitingEndsWakeOnDisconnection) {
  struct Case {
    const char* name;
    std::optional<std::size_t> capacity;
    bool sender_waits;
    std::function<void(std::optional<Sender<Box>>&, std::optional<Receiver<Box>>&)> disconnect;
  };
  auto drop_senders = [](auto& tx, auto&) { tx.reset(); };
  auto drop_receivers = [](auto&, auto& rx) { rx.reset(); };
  auto close = [](auto& tx, auto&) { tx->close(); };
  const Case cases[] = {
      {"receiver, last sender dropped", std::nullopt, false, drop_senders},
      {"receiver, closed", 2, false, close},
      {"receiver on rendezvous, closed", 0, false, close},
      {"sender on full channel, last receiver dropped", 1, true, drop_receivers},
      {"sender on full channel, closed", 1, true, close},
      {"sender on rendezvous, last receiver dropped", 0, true, drop_receivers},
      {"sender on rendezvous, closed", 0, true, close},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto channel = c.capacity ? bounded<Box>(*c.capacity) : unbounded<Box>();
    std::optional<Sender<Box>> tx(std::move(channel.first));
    std::optional<Receiver<Box>> rx(std::move(channel.second));
    if (c.capacity == 1u) {
      ASSERT_TRUE(tx->send(std::make_unique<int>(0)));  // now full
    }

    std::atomic<bool> woke = false;
    std::jthread waiter;
    if (c.sender_waits) {
      waiter = std::jthread([&, tx = *tx] {
        auto sent = tx.send(std::make_unique<int>(9));
        ASSERT_FALSE(sent);
        ASSERT_TRUE(sent.error().value);
        EXPECT_EQ(*sent.error().value, 9);
        woke = true;
      });
    } else {
      waiter = std::jthread([&, rx = *rx] {
        EXPECT_EQ(rx.recv().error(), RecvError{});
        woke = true;
      });
    }
    std::this_thread::sleep_for(kSettle);
    EXPECT_FALSE(woke);
    c.disconnect(tx, rx);
    waiter.join();
    EXPECT_TRUE(woke);
  }
}

TEST(BoundedChannel, SendWaitsWhileFull) {
  auto [tx, rx] = bounded<Box>(2);
  ASSERT_TRUE(tx.try_send(std::make_unique<int>(1)));
  ASSERT_TRUE(tx.send(std::make_unique<int>(2)));
  auto refused = tx.try_send(std::make_unique<int>(3));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, TrySendErrorKind::Full);
  EXPECT_EQ(*refused.error().value, 3);
  EXPECT_EQ(tx.len(), 2u);

  std::atomic<bool> sent = false;
  std::jthread producer([&, tx = tx] {
    ASSERT_TRUE(tx.send(std::make_unique<int>(3)));
    sent = true;
  });
  std::this_thread::sleep_for(kSettle);
  EXPECT_FALSE(sent);
  EXPECT_EQ(tx.len(), 2u);
  EXPECT_EQ(*rx.recv().value(), 1);
  producer.join();
  EXPECT_TRUE(sent);
  EXPECT_EQ(*rx.recv().value(), 2);
  EXPECT_EQ(*rx.recv().value(), 3);
}

TEST(RendezvousChannel, SendCompletesOnlyWhenAReceiverTakesTheValue) {
  auto [tx, rx] = bounded<int>(0);
  EXPECT_EQ(tx.try_send(1).error().kind, TrySendErrorKind::Full);  // nobody waits to receive
  EXPECT_EQ(rx.try_recv().error(), TryRecvError::Empty);

  std::atomic<bool> sent = false;
  {
    std::jthread producer([&, tx = tx] {
      ASSERT_TRUE(tx.send(2));
      sent = true;
    });
    std::this_thread::sleep_for(kSettle);
    EXPECT_FALSE(sent);
    EXPECT_TRUE(rx.is_empty());
    EXPECT_EQ(rx.try_recv(), 2);  // takes the value of the waiting sender
  }
  EXPECT_TRUE(sent);

  // A try_send succeeds once a receiver waits.
  {
    std::jthread consumer([rx = rx] { EXPECT_EQ(rx.recv(), 3); });
    bool handed = false;
    for (int attempt = 0; attempt < 5000 && !handed; ++attempt) {
      handed = tx.try_send(3).has_value();
      if (!handed) std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(handed);
  }

  // A send that timed out leaves nothing behind for a receiver.
  auto timed = tx.send_timeout(4, 5ms);
  ASSERT_FALSE(timed);
  EXPECT_EQ(timed.error().kind, SendTimeoutErrorKind::Timeout);
  EXPECT_EQ(timed.error().value, 4);
  EXPECT_EQ(rx.try_recv().error(), TryRecvError::Empty);
}

TEST(Channel, Timeouts) {
  auto [tx, rx] = bounded<int>(1);
  EXPECT_EQ(rx.recv_timeout(5ms).error(), RecvTimeoutError::Timeout);
  EXPECT_EQ(rx.recv_timeout(0s).error(), RecvTimeoutError::Timeout);

  ASSERT_TRUE(tx.send_timeout(1, -1s));  // room now: no waiting needed
  auto timed = tx.send_timeout(2, 5ms);
  ASSERT_FALSE(timed);
  EXPECT_EQ(timed.error().kind, SendTimeoutErrorKind::Timeout);
  EXPECT_EQ(timed.error().value, 2);
  EXPECT_EQ(rx.len(), 1u);  // the timed-out value was not queued
  EXPECT_EQ(rx.recv_timeout(-1s), 1);

  // A wait longer than the clock can express has no end rather than overflowing.
  std::jthread late_sender([tx = tx] {
    std::this_thread::sleep_for(kSettle);
    ASSERT_TRUE(tx.send_timeout(3, std::chrono::hours::max()));
  });
  EXPECT_EQ(rx.recv_timeout(std::chrono::hours::max()), 3);
  late_sender.join();
  tx.close();
  EXPECT_EQ(rx.recv_timeout(std::chrono::duration<double>(1e300)).error(),
            RecvTimeoutError::Disconnected);
}

// Four producers and four consumers, mixing blocking and timed operations:
// every value arrives exactly once, and each consumer sees each producer's
// values in the order they were sent.
TEST(Channel, ManyProducersAndConsumersDeliverEveryValueOnce) {
  constexpr int kProducers = 4;
  constexpr int kConsumers = 4;
  constexpr int kPerProducer = 2000;
  for (std::optional<std::size_t> capacity : {std::optional<std::size_t>{}, {0}, {1}, {16}}) {
    SCOPED_TRACE(name(capacity));
    auto [tx, rx] = make(capacity);
    std::vector<std::vector<int>> received(kConsumers);
    {
      std::vector<std::jthread> threads;
      for (int c = 0; c < kConsumers; ++c) {
        threads.emplace_back([&out = received[c], rx = rx, timed = c % 2 == 1] {
          while (true) {
            if (timed) {
              auto v = rx.recv_timeout(100us);
              if (v) out.push_back(*v);
              if (!v && v.error() == RecvTimeoutError::Disconnected) return;
            } else {
              auto v = rx.recv();
              if (!v) return;
              out.push_back(*v);
            }
          }
        });
      }
      for (int p = 0; p < kProducers; ++p) {
        threads.emplace_back([tx = tx, p, timed = p % 2 == 1] {
          for (int i = 0; i < kPerProducer; ++i) {
            int value = p * kPerProducer + i;
            if (!timed) {
              ASSERT_TRUE(tx.send(value));
              continue;
            }
            while (true) {
              auto sent = tx.send_timeout(value, 100us);
              if (sent) break;
              ASSERT_EQ(sent.error().kind, SendTimeoutErrorKind::Timeout);
              value = sent.error().value;
            }
          }
        });
      }
      { auto gone = std::move(tx); }
      { auto gone = std::move(rx); }
    }

    std::vector<int> all;
    for (const auto& values : received) {
      std::vector<int> last(kProducers, -1);
      for (int v : values) {
        EXPECT_GT(v, last[v / kPerProducer]) << "out of order";
        last[v / kPerProducer] = v;
      }
      all.insert(all.end(), values.begin(), values.end());
    }
    std::sort(all.begin(), all.end());
    ASSERT_EQ(all.size(), std::size_t{kProducers * kPerProducer});
    for (int i = 0; i < kProducers * kPerProducer; ++i) ASSERT_EQ(all[i], i);
  }
}

}  // namespace
}  // namespace npu::channel
