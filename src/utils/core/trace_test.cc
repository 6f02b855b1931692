#include "utils/core/trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "utils/core/catch_panic.h"
#include "utils/core/text.h"

namespace npu::trace {
namespace {

std::string fields_text(Fields fields) {
  std::string out;
  for (const Field& f : fields)
    fmt::format_to(std::back_inserter(out), " {}={}", f.name, disp(f.value));
  return out;
}

// An object a layer hands out through the type query, as an accessor would be.
struct Accessor {
  int tag = 7;
};

// Writes down every call it gets, as text.
class RecordingLayer : public Layer {
 public:
  std::optional<LevelFilter> hint;
  Accessor accessor;

  std::vector<std::string> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(log_, {});
  }

  void on_register_dispatch(const std::shared_ptr<Subscriber>&) override { add("dispatch"); }
  void on_layer(Registry&) override { add("layer"); }
  bool enabled(const Metadata& metadata, Context) override {
    return !hint || level_passes(metadata.level, *hint);
  }
  std::optional<LevelFilter> max_level_hint() override { return hint; }
  void on_new_span(const Attributes& attributes, Id id, Context ctx) override {
    auto parent = ctx.span(id)->parent_id();
    add(fmt::format("new {} {} parent={}{}", attributes.metadata.name, id.value,
                    parent ? parent->value : 0, fields_text(attributes.fields)));
  }
  void on_record(Id span, Fields values, Context) override {
    add(fmt::format("record {}{}", span.value, fields_text(values)));
  }
  void on_follows_from(Id span, Id follows, Context) override {
    add(fmt::format("follows {} {}", span.value, follows.value));
  }
  void on_event(const Event& event, Context ctx) override {
    auto current = ctx.lookup_current();
    add(fmt::format("event {} in={}{}", event.message, current ? current->id().value : 0,
                    fields_text(event.fields)));
  }
  void on_enter(Id span, Context) override { add(fmt::format("enter {}", span.value)); }
  void on_exit(Id span, Context) override { add(fmt::format("exit {}", span.value)); }
  void on_close(Id span, Context ctx) override {
    // The span's data is still there while the layers hear of the close.
    add(fmt::format("close {} {}", span.value, ctx.span(span)->name()));
    closed_on = current_thread_id();
  }
  void* downcast_raw(const std::type_info& type) override {
    if (type == typeid(Accessor)) return &accessor;
    return Layer::downcast_raw(type);
  }

  std::atomic<std::uint64_t> closed_on{0};

 private:
  void add(std::string line) {
    std::lock_guard lock(mutex_);
    log_.push_back(std::move(line));
  }
  std::mutex mutex_;
  std::vector<std::string> log_;
};

class OtherLayer : public Layer {};

// A registry with one recording layer, the default of the calling thread.
struct Scope {
  std::shared_ptr<RecordingLayer> layer;
  std::shared_ptr<Registry> registry;
  ScopedDefault scoped;

  explicit Scope(std::optional<LevelFilter> hint = std::nullopt)
      : layer(make_layer(hint)),
        registry(std::make_shared<Registry>(std::vector<std::shared_ptr<Layer>>{layer})),
        scoped(registry) {
    layer->take();
  }
  static std::shared_ptr<RecordingLayer> make_layer(std::optional<LevelFilter> hint) {
    auto layer = std::make_shared<RecordingLayer>();
    layer->hint = hint;
    return layer;
  }
};

using Log = std::vector<std::string>;

TEST(Trace, LayersHearEverythingInOrder) {
  auto layer = std::make_shared<RecordingLayer>();
  auto registry = std::make_shared<Registry>(std::vector<std::shared_ptr<Layer>>{layer});
  EXPECT_EQ(layer->take(), Log{"layer"});
  ScopedDefault scoped(registry);
  EXPECT_EQ(layer->take(), Log{"dispatch"});

  {
    Span outer = span(Level::Info, "telemetry", "outer", {{"name", "Outer"}, {"cat", "Kiv"}});
    auto entered = outer.enter();
    Span inner = span(Level::Debug, "kiv", "inner");
    {
      auto inner_entered = inner.enter();
      NPU_EVENT(Level::Warn, "kiv::capi", {{"pe_index", 3}, {"ok", true}}, "hello {}", 42);
      inner.record("answer", 42u);
    }
    inner.follows_from(outer);
    NPU_INFO("kiv", "back in {}", "outer");
  }
  EXPECT_EQ(layer->take(), (Log{
                               "new outer 1 parent=0 name=Outer cat=Kiv",
                               "enter 1",
                               "new inner 2 parent=1",
                               "enter 2",
                               "event hello 42 in=2 pe_index=3 ok=true",
                               "record 2 answer=42",
                               "exit 2",
                               "follows 2 1",
                               "event back in outer in=1",
                               "close 2 inner",
                               "exit 1",
                               "close 1 outer",
                           }));
}

// Metadata seen by a layer: the callsite's description.
class MetadataLayer : public Layer {
 public:
  std::vector<const Metadata*> seen;
  void on_new_span(const Attributes& attributes, Id, Context) override {
    seen.push_back(&attributes.metadata);
  }
  void on_event(const Event& event, Context) override { seen.push_back(&event.metadata); }
};

TEST(Trace, CallsitesDescribeThemselves) {
  auto layer = std::make_shared<MetadataLayer>();
  ScopedDefault scoped(std::make_shared<Registry>(std::vector<std::shared_ptr<Layer>>{layer}));
  std::uint32_t line = __LINE__ + 1;
  NPU_EVENT(Level::Warn, "kiv::capi", {{"pe_index", 3}}, "x");
  {
    std::string name = "runtime name";  // span names need not outlive the call
    span(Level::Trace, "telemetry", name, {{"name", "a"}, {"cat", "NPU"}});
  }
  for (int i = 0; i < 2; ++i) span(Level::Trace, "telemetry", "loop");
  ASSERT_EQ(layer->seen.size(), 4u);

  const Metadata& event = *layer->seen[0];
  EXPECT_TRUE(event.is_event());
  EXPECT_EQ(event.level, Level::Warn);
  EXPECT_EQ(event.target, "kiv::capi");
  EXPECT_TRUE(event.file.ends_with("trace_test.cc"));
  EXPECT_EQ(event.line, line);
  EXPECT_EQ(event.name, fmt::format("event {}:{}", event.file, line));
  EXPECT_EQ(std::vector<std::string_view>(event.fields.begin(), event.fields.end()),
            std::vector<std::string_view>{"pe_index"});

  const Metadata& span_md = *layer->seen[1];
  EXPECT_TRUE(span_md.is_span());
  EXPECT_EQ(span_md.name, "runtime name");
  EXPECT_EQ(span_md.level, Level::Trace);
  EXPECT_EQ(span_md.line, line + 3);
  EXPECT_EQ(std::vector<std::string_view>(span_md.fields.begin(), span_md.fields.end()),
            (std::vector<std::string_view>{"name", "cat"}));
  // One callsite, one metadata.
  EXPECT_EQ(layer->seen[2], layer->seen[3]);
}

TEST(Trace, ClosedSpanIdsAreReusedMostRecentFirst) {
  Scope scope;
  auto open = [](const char* name) { return span(Level::Info, "t", name); };
  Span a = open("a");
  Span b = open("b");
  EXPECT_EQ(a.id()->value, 1u);
  EXPECT_EQ(b.id()->value, 2u);
  a = Span();
  Span c = open("c");
  EXPECT_EQ(c.id()->value, 1u);
  b = Span();
  c = Span();
  Span d = open("d");
  Span e = open("e");
  Span f = open("f");
  EXPECT_EQ(d.id()->value, 1u);
  EXPECT_EQ(e.id()->value, 2u);
  EXPECT_EQ(f.id()->value, 3u);
}

TEST(Trace, SpanClosesWhenItsLastReferenceGoes) {
  Scope scope;
  Span a = span(Level::Info, "telemetry", "span", {{"name", "mine"}});
  {
    // Opened, entered and left at once: it is not the thread's span afterwards.
    auto entered = a.enter();
  }
  EXPECT_TRUE(current_span().is_disabled());
  Span copy = a;
  { Span third(copy); }
  a = Span();
  EXPECT_EQ(scope.layer->take(), (Log{"new span 1 parent=0 name=mine", "enter 1", "exit 1"}));

  // The last copy goes on another thread, which closes the span.
  std::uint64_t other = 0;
  std::thread([&, s = std::move(copy)]() mutable {
    other = current_thread_id();
    s = Span();
  }).join();
  EXPECT_EQ(scope.layer->take(), Log{"close 1 span"});
  EXPECT_EQ(scope.layer->closed_on, other);
}

TEST(Trace, ParentsOutliveChildrenAndEnteredSpansOutliveHandles) {
  Scope scope;
  Span parent = span(Level::Info, "t", "parent");
  Span child;
  {
    auto entered = parent.enter();
    child = span(Level::Info, "t", "child");
    EXPECT_EQ(current_span().id(), parent.id());
    parent = Span();  // the thread's stack still holds it
  }
  EXPECT_EQ(child.id()->value, 2u);
  child = Span();
  EXPECT_EQ(scope.layer->take(), (Log{"new parent 1 parent=0", "enter 1", "new child 2 parent=1",
                                      "exit 1", "close 2 child", "close 1 parent"}));

  Span lone = span(Level::Info, "t", "lone");
  {
    auto entered = lone.enter();
    lone = Span();
    EXPECT_EQ(current_span().metadata()->name, "lone");
  }
  EXPECT_EQ(scope.layer->take(), (Log{"new lone 1 parent=0", "enter 1", "exit 1", "close 1 lone"}));
}

TEST(Trace, SpanReentryNeedsAsManyExits) {
  Scope scope;
  Span a = span(Level::Info, "t", "a");
  Span b = span(Level::Info, "t", "b");
  auto e1 = a.enter();
  {
    auto e2 = b.enter();
    {
      auto e3 = a.enter();
      EXPECT_EQ(current_span().id(), a.id());
    }
    EXPECT_EQ(current_span().id(), b.id());
  }
  EXPECT_EQ(current_span().id(), a.id());
}

TEST(Trace, TypeQueryReachesTheLayers) {
  Scope scope;
  std::shared_ptr<Subscriber> current = current_default();
  ASSERT_EQ(current, scope.registry);
  EXPECT_EQ(current->downcast<Registry>(), scope.registry.get());
  EXPECT_EQ(current->downcast<RecordingLayer>(), scope.layer.get());
  EXPECT_EQ(current->downcast<Accessor>()->tag, 7);
  EXPECT_EQ(current->downcast<OtherLayer>(), nullptr);
  EXPECT_EQ(current->downcast<int>(), nullptr);
}

// The one test that installs the process-wide subscriber. It leaves it wanting
// nothing, so that the other tests behave alike in whatever order they run.
TEST(Trace, ScopedDefaultTakesPrecedenceOverTheProcessWideOne) {
  auto global_layer = std::make_shared<RecordingLayer>();
  auto global = std::make_shared<Registry>(std::vector<std::shared_ptr<Layer>>{global_layer});
  ASSERT_TRUE(set_global_default(global));
  EXPECT_FALSE(set_global_default(std::make_shared<Registry>()));
  EXPECT_EQ(global_default(), global);
  EXPECT_EQ(current_default(), global);
  global_layer->take();

  NPU_INFO("t", "to the global one");
  {
    Scope scope;
    EXPECT_EQ(current_default(), scope.registry);
    NPU_INFO("t", "to the scoped one");
    std::thread([] { NPU_INFO("t", "from another thread"); }).join();
    {
      Scope inner;
      NPU_INFO("t", "to the inner one");
      EXPECT_EQ(inner.layer->take(), Log{"event to the inner one in=0"});
    }
    NPU_INFO("t", "to the scoped one again");
    EXPECT_EQ(scope.layer->take(),
              (Log{"event to the scoped one in=0", "event to the scoped one again in=0"}));
  }
  NPU_INFO("t", "to the global one again");
  EXPECT_EQ(global_layer->take(),
            (Log{"event to the global one in=0", "event from another thread in=0",
                 "event to the global one again in=0"}));

  global_layer->hint = LevelFilter::Off;
  rebuild_interest_cache();
  EXPECT_EQ(max_level(), LevelFilter::Off);
  NPU_ERROR("t", "dropped");
  EXPECT_TRUE(global_layer->take().empty());
}

struct Counted {
  int* formatted;
};

}  // namespace
}  // namespace npu::trace

template <>
struct fmt::formatter<npu::trace::Counted> : npu::fmt_detail::TextFormatter {
  auto format(const npu::trace::Counted& c, fmt::format_context& ctx) const {
    ++*c.formatted;
    return write("counted", ctx);
  }
};

namespace npu::trace {
namespace {

TEST(Trace, LevelsAboveEveryHintCostOneCheck) {
  int formatted = 0;
  Counted counted{&formatted};
  // Nothing (or nothing that wants anything) is installed.
  EXPECT_EQ(max_level(), LevelFilter::Off);
  EXPECT_FALSE(level_enabled(Level::Error));
  NPU_ERROR("t", "{}", counted);
  EXPECT_TRUE(span(Level::Error, "t", "s").is_disabled());
  EXPECT_FALSE(enabled(Kind::Span, Level::Error, "t"));
  EXPECT_EQ(formatted, 0);
  {
    Scope scope(LevelFilter::Info);
    EXPECT_EQ(max_level(), LevelFilter::Info);
    EXPECT_FALSE(level_enabled(Level::Debug));
    EXPECT_TRUE(level_enabled(Level::Warn));
    NPU_DEBUG("t", "{}", counted);
    EXPECT_TRUE(span(Level::Debug, "t", "s").is_disabled());
    EXPECT_FALSE(enabled(Kind::Span, Level::Debug, "telemetry"));
    EXPECT_TRUE(enabled(Kind::Span, Level::Info, "telemetry"));
    EXPECT_EQ(formatted, 0);
    NPU_WARN("t", "{}", counted);
    EXPECT_EQ(formatted, 1);
    EXPECT_EQ(scope.layer->take(), Log{"event counted in=0"});
    {
      Scope verbose;  // a second default widens the hint while it lives
      EXPECT_EQ(max_level(), LevelFilter::Trace);
    }
    EXPECT_EQ(max_level(), LevelFilter::Info);
  }
  EXPECT_EQ(max_level(), LevelFilter::Off);
}

// Decides by target: "never" callsites are never wanted, the others sometimes,
// and "no" is refused when asked.
class InterestLayer : public Layer {
 public:
  Interest register_callsite(const Metadata& metadata) override {
    return metadata.target == "never" ? Interest::Never : Interest::Sometimes;
  }
  bool enabled(const Metadata& metadata, Context) override {
    ++asked;
    return metadata.target != "no";
  }
  void on_event(const Event& event, Context) override { events.emplace_back(event.message); }
  void on_new_span(const Attributes&, Id, Context) override { ++spans; }
  int asked = 0;
  int spans = 0;
  std::vector<std::string> events;
};

TEST(Trace, InterestDecidesWhetherEnabledIsAsked) {
  auto layer = std::make_shared<InterestLayer>();
  ScopedDefault scoped(std::make_shared<Registry>(std::vector<std::shared_ptr<Layer>>{layer}));
  for (int i = 0; i < 3; ++i) NPU_INFO("never", "n");
  EXPECT_EQ(layer->asked, 0);
  for (int i = 0; i < 3; ++i) NPU_INFO("yes", "y");
  EXPECT_EQ(layer->asked, 3);
  for (int i = 0; i < 2; ++i) NPU_INFO("no", "x");
  EXPECT_TRUE(span(Level::Info, "no", "refused").is_disabled());
  EXPECT_EQ(layer->asked, 6);
  EXPECT_FALSE(enabled(Kind::Span, Level::Info, "no"));
  EXPECT_TRUE(enabled(Kind::Span, Level::Info, "yes"));
  EXPECT_FALSE(enabled(Kind::Event, Level::Error, "never"));
  EXPECT_EQ(layer->asked, 8);
  EXPECT_EQ(layer->events, (std::vector<std::string>{"y", "y", "y"}));
  EXPECT_EQ(layer->spans, 0);
}

TEST(Trace, FieldValuesKeepTheirKind) {
  std::string owned = "owned";
  unsigned __int128 big = static_cast<unsigned __int128>(1) << 100;
  struct Case {
    FieldValue value;
    std::size_t kind;  // index in FieldValue::Variant: u64 u128 i64 f64 bool text
    std::string display;
    std::string debug;
  };
  const Case cases[] = {
      {std::uint64_t{7}, 0, "7", "7"},
      {std::uint8_t{7}, 0, "7", "7"},
      {7u, 0, "7", "7"},
      {big, 1, "1267650600228229401496703205376", "1267650600228229401496703205376"},
      {static_cast<unsigned __int128>(3), 1, "3", "3"},
      {-3, 2, "-3", "-3"},
      {std::int64_t{-3}, 2, "-3", "-3"},
      {1.5, 3, "1.5", "1.5"},
      {2.0f, 3, "2", "2.0"},
      {true, 4, "true", "true"},
      {"Kiv", 5, "Kiv", "\"Kiv\""},
      {owned, 5, "owned", "\"owned\""},
      {std::string_view("a\"b"), 5, "a\"b", "\"a\\\"b\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    EXPECT_EQ(c.value.variant().index(), c.kind);
    EXPECT_EQ(to_display(c.value), c.display);
    EXPECT_EQ(to_debug(c.value), c.debug);
  }
  EXPECT_EQ(*FieldValue(big).get_if<unsigned __int128>(), big);
  EXPECT_EQ(FieldValue(std::uint64_t{3}).get_if<unsigned __int128>(), nullptr);

  std::vector<Field> list{{"target_layers", std::uint64_t{1}}, {"cat", "Kiv"}, {"cat", "NPU"}};
  Fields fields(list);
  EXPECT_EQ(fields.size(), 3u);
  EXPECT_EQ(*fields.find("cat"), FieldValue("Kiv"));
  EXPECT_EQ(fields.find("name"), nullptr);
}

// Keeps a count per span in the span's extensions.
class ExtensionLayer : public Layer {
 public:
  struct Count {
    int records = 0;
  };
  void on_new_span(const Attributes&, Id id, Context ctx) override {
    auto ext = ctx.span(id)->extensions();
    fresh.push_back(ext->empty());
    ext->emplace<Count>();
    ext->emplace<std::unique_ptr<int>>(std::make_unique<int>(5));
  }
  void on_record(Id id, Fields, Context ctx) override {
    ++ctx.span(id)->extensions()->get<Count>()->records;
  }
  void on_close(Id id, Context ctx) override {
    auto ext = ctx.span(id)->extensions();
    records.push_back(ext->get<Count>()->records);
    std::optional<Count> taken = ext->remove<Count>();
    EXPECT_TRUE(taken && !ext->get<Count>());
  }
  std::vector<bool> fresh;
  std::vector<int> records;
};

TEST(Trace, ExtensionsLiveAsLongAsTheirSpan) {
  auto layer = std::make_shared<ExtensionLayer>();
  ScopedDefault scoped(std::make_shared<Registry>(std::vector<std::shared_ptr<Layer>>{layer}));
  {
    Span a = span(Level::Info, "t", "a");
    a.record("x", 1);
    a.record("x", 2);
  }
  {
    Span b = span(Level::Info, "t", "b");  // same id, new storage
    b.record("x", 1);
  }
  EXPECT_EQ(layer->fresh, (std::vector<bool>{true, true}));
  EXPECT_EQ(layer->records, (std::vector<int>{2, 1}));
}

// Notes the opening thread of every span.
class ThreadLayer : public Layer {
 public:
  void on_new_span(const Attributes&, Id id, Context ctx) override {
    auto span = ctx.span(id);
    const std::string* name = span->thread_name();
    seen.emplace_back(span->thread_id(), name ? *name : "-");
  }
  std::vector<std::pair<std::uint64_t, std::string>> seen;
};

TEST(Trace, SpansNoteTheirThread) {
  auto layer = std::make_shared<ThreadLayer>();
  auto registry = std::make_shared<Registry>(std::vector<std::shared_ptr<Layer>>{layer});
  std::uint64_t worker = 0;
  std::thread([&] {
    ScopedDefault scoped(registry);
    worker = current_thread_id();
    span(Level::Info, "t", "unnamed");
    set_thread_name("worker");
    span(Level::Info, "t", "named");
  }).join();
  ASSERT_EQ(layer->seen.size(), 2u);
  EXPECT_NE(worker, current_thread_id());
  EXPECT_EQ(layer->seen[0], std::make_pair(worker, std::string("-")));
  EXPECT_EQ(layer->seen[1], std::make_pair(worker, std::string("worker")));
  // The test runner's own thread is the process's main thread.
  EXPECT_EQ(*current_thread_name(), "main");
}

TEST(Trace, DisabledSpansDoNothing) {
  Span none;
  EXPECT_TRUE(none.is_disabled());
  EXPECT_EQ(none.id(), std::nullopt);
  none.record("x", 1);
  { auto entered = none.enter(); }
  Span copy = none;
  copy.follows_from(none);
  EXPECT_TRUE(copy.is_disabled());
  EXPECT_TRUE(current_span().is_disabled());
}

// Logs from inside its own callbacks, as a careless writer might.
class ChattyLayer : public Layer {
 public:
  void on_event(const Event& event, Context) override {
    ++events;
    NPU_INFO("t", "while handling {}", event.message);
    Span inner = span(Level::Info, "t", "inner");
    EXPECT_TRUE(inner.is_disabled());
  }
  int events = 0;
};

TEST(Trace, EventsFromInsideASubscriberAreDropped) {
  auto layer = std::make_shared<ChattyLayer>();
  ScopedDefault scoped(std::make_shared<Registry>(std::vector<std::shared_ptr<Layer>>{layer}));
  NPU_INFO("t", "outer");
  NPU_INFO("t", "outer");
  EXPECT_EQ(layer->events, 2);
}

// Checks that no two open spans share an id.
class UniqueIdLayer : public Layer {
 public:
  void on_new_span(const Attributes&, Id id, Context) override {
    std::lock_guard lock(mutex);
    if (!open.insert(id.value).second) ++clashes;
    ++opened;
  }
  void on_close(Id id, Context) override {
    std::lock_guard lock(mutex);
    open.erase(id.value);
    ++closed;
  }
  std::mutex mutex;
  std::set<std::uint64_t> open;
  int clashes = 0;
  int opened = 0;
  int closed = 0;
};

TEST(Trace, ManyThreadsOpenAndCloseSpansAtOnce) {
  auto layer = std::make_shared<UniqueIdLayer>();
  auto registry = std::make_shared<Registry>(std::vector<std::shared_ptr<Layer>>{layer});
  constexpr int kThreads = 8;
  constexpr int kRounds = 300;
  std::mutex handoff_mutex;
  std::vector<Span> handoff;  // spans one thread opens and another closes
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      ScopedDefault scoped(registry);
      std::mt19937 rng(t);
      for (int r = 0; r < kRounds; ++r) {
        std::vector<Span> mine;
        Span root = span(Level::Info, "t", "root");
        auto entered = root.enter();
        for (int i = 0; i < 8; ++i) mine.push_back(span(Level::Info, "t", "child"));
        std::shuffle(mine.begin(), mine.end(), rng);
        std::lock_guard lock(handoff_mutex);
        handoff.push_back(mine.back());
        mine.pop_back();
        if (handoff.size() > 4) handoff.erase(handoff.begin());
      }
    });
  }
  for (auto& t : threads) t.join();
  handoff.clear();
  EXPECT_EQ(layer->clashes, 0);
  EXPECT_EQ(layer->opened, kThreads * kRounds * 9);
  EXPECT_EQ(layer->closed, layer->opened);
  EXPECT_TRUE(layer->open.empty());
}

// Where nothing may escape, a failure is a warning of "npu::cleanup".
TEST(Cleanup, FailuresThatCannotEscapeAreReported) {
  class Warnings : public Layer {
   public:
    std::vector<std::string> seen;
    void on_event(const Event& event, Context) override {
      seen.push_back(fmt::format("{} {} {}", record::enum_name(event.metadata.level),
                                 event.metadata.target, event.message));
    }
  };
  auto layer = std::make_shared<Warnings>();
  ScopedDefault scoped(std::make_shared<Registry>(std::vector<std::shared_ptr<Layer>>{layer}));

  utils::run_cleanup("flushing", [] {});
  utils::run_cleanup("flushing", []() -> Result<void> { return {}; });
  EXPECT_TRUE(layer->seen.empty());

  utils::run_cleanup("writing the log",
                     []() -> Result<void> { return fail(Error("disk full").context("log.dot")); });
  utils::run_cleanup("flushing", [] { panic("axis({}) not found", 3); });
  utils::run_cleanup("flushing", [] { throw 5; });
  EXPECT_EQ(layer->seen, (std::vector<std::string>{
                             "Warn npu::cleanup writing the log failed: log.dot: disk full",
                             "Warn npu::cleanup flushing failed: axis(3) not found",
                             "Warn npu::cleanup flushing failed: unknown panic!",
                         }));
}

}  // namespace
}  // namespace npu::trace
