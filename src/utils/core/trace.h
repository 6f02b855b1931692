#pragma once
// The structured tracing facility of the library.
//
// Code reports what it does through events and spans:
//
//   NPU_INFO("kiv::capi", "session {} created", id);
//   NPU_EVENT(Level::Trace, "telemetry", {{"pe_index", 3}, {"cat", "NPU"}}, "{}", name);
//
//   Span span = trace::span(Level::Info, "telemetry", "create_sync_model",
//                           {{"name", "CreateSyncModel"}, {"cat", "Kiv"}});
//   auto entered = span.enter();  // the thread's current span until `entered` goes
//   span.record("batch_size", 4);
//
// An event has a target, a level, a formatted message and fields; a span has a
// name, a target, a level and fields, is entered and exited, has the span that
// was current on the opening thread as its parent, and closes when the last
// copy of its handle goes (copies share the span; any thread may drop them).
//
// Everything goes to one subscriber: the thread's scoped default (installed
// with `ScopedDefault`) or else the process-wide one, which can be installed
// once per process (`set_global_default`). The subscriber of the library is a
// `Registry`: it owns the spans (ids, parents, per-span storage of the layers,
// each thread's stack of entered spans) and hands every call to its `Layer`s,
// which do the actual work (printing, exporting, routing).
//
// Cost: until a subscriber is installed, and for levels more verbose than every
// installed subscriber wants, an event or span costs one relaxed atomic load and
// formats nothing. Beyond that, each callsite caches the subscribers' interest
// in it, so a callsite nobody wants is dropped before any formatting.
//
// Events and spans made on a thread while it hands one to its subscriber (by a
// layer that itself logs) are dropped, so a layer can neither recurse nor
// dead-lock through the facility.
//
// Field values are views: text values and the field lists themselves must stay
// alive for the call they are passed to (temporaries in the call expression
// do). Layers copy what they keep.

#include <fmt/core.h>

#include <atomic>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <ranges>
#include <source_location>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "utils/core/index.h"
#include "utils/core/record.h"

namespace npu::trace {

// ---- levels -----------------------------------------------------------------

// The verbosity of an event or span, from the most verbose to the least.
enum class Level : std::uint8_t { Trace, Debug, Info, Warn, Error };
NPU_ENUM(Level, Trace, Debug, Info, Warn, Error)

// A maximum level on the filter scale: 0 is trace (everything passes) and 5 is
// off (nothing passes).
enum class LevelFilter : std::uint8_t { Trace, Debug, Info, Warn, Error, Off };
NPU_ENUM(LevelFilter, Trace, Debug, Info, Warn, Error, Off)

// Whether `level` is at or below the maximum level `filter`.
constexpr bool level_passes(Level level, LevelFilter filter) {
  return static_cast<std::uint8_t>(level) >= static_cast<std::uint8_t>(filter);
}

// ---- metadata ----------------------------------------------------------------

enum class Kind : std::uint8_t { Span, Event };
NPU_ENUM(Kind, Span, Event)

// What a callsite is. Lives until the process ends, so layers may keep the
// pointer. The name of an event is "event <file>:<line>".
struct Metadata {
  std::string_view name;
  std::string_view target;
  Level level = Level::Trace;
  Kind kind = Kind::Event;
  // The names of the fields given where the callsite is, in order.
  std::span<const std::string_view> fields;
  std::string_view file;
  std::uint32_t line = 0;

  bool is_span() const { return kind == Kind::Span; }
  bool is_event() const { return kind == Kind::Event; }
};

// A subscriber's standing answer for a callsite: never wanted (dropped before
// anything is built), wanted sometimes (`enabled` is asked on every use), or
// always wanted.
enum class Interest : std::uint8_t { Never, Sometimes, Always };
NPU_ENUM(Interest, Never, Sometimes, Always)

// The id of an open span within its subscriber; never 0. A registry hands the
// ids of closed spans out again.
struct IdTag {
  static constexpr std::string_view name = "Id";
};
using Id = Index<IdTag, std::uint64_t>;

// ---- fields --------------------------------------------------------------------

// The value of a field: unsigned 64-bit, unsigned 128-bit, signed 64-bit, real,
// boolean or text. Signed integers become i64, unsigned ones u64 (u128 for
// `unsigned __int128`), reals f64. Text is a view (see the top of this file).
class FieldValue {
 public:
  using Variant =
      std::variant<std::uint64_t, unsigned __int128, std::int64_t, double, bool, std::string_view>;

  template <std::unsigned_integral T>
  requires(!std::same_as<T, bool>) FieldValue(T value)
      : value_(static_cast<std::uint64_t>(value)) {}
  FieldValue(unsigned __int128 value) : value_(value) {}
  template <std::signed_integral T>
  FieldValue(T value) : value_(static_cast<std::int64_t>(value)) {}
  template <std::floating_point T>
  FieldValue(T value) : value_(static_cast<double>(value)) {}
  template <std::same_as<bool> T>
  FieldValue(T value) : value_(value) {}
  FieldValue(const char* text) : value_(std::string_view(text)) {}
  FieldValue(std::string_view text) : value_(text) {}
  FieldValue(const std::string& text) : value_(std::string_view(text)) {}

  const Variant& variant() const { return value_; }
  // The value when it is of kind T (one of the Variant's types), else null.
  template <typename T>
  const T* get_if() const {
    return std::get_if<T>(&value_);
  }

  friend bool operator==(const FieldValue&, const FieldValue&) = default;

 private:
  Variant value_;
};

// Text forms: numbers in decimal (reals as in real_format.h), booleans as
// true/false; text as it is (display) or quoted (debug).
void npu_display(std::string& out, const FieldValue& value);
void npu_debug(std::string& out, const FieldValue& value);

struct Field {
  std::string_view name;
  FieldValue value;
};

// An ordered list of fields, viewed: built from a braced list in the call
// (`{{"pe_index", 3}, {"cat", "Kiv"}}`) or from any contiguous list of Field.
// It is a parameter type: a braced list lives until the end of the call
// expression, so a Fields made from one must not be kept beyond it.
class Fields {
 public:
  Fields() = default;
  Fields(std::initializer_list<Field> list) { fields_ = std::span(list.begin(), list.size()); }
  template <std::ranges::contiguous_range R>
  requires std::same_as<std::ranges::range_value_t<R>, Field> Fields(const R& list)
      : fields_(std::ranges::data(list), std::ranges::size(list)) {}

  const Field* begin() const { return fields_.data(); }
  const Field* end() const { return fields_.data() + fields_.size(); }
  std::size_t size() const { return fields_.size(); }
  bool empty() const { return fields_.empty(); }
  const Field& operator[](std::size_t i) const { return fields_[i]; }
  // The value of the first field named `name`, or null.
  const FieldValue* find(std::string_view name) const;

 private:
  std::span<const Field> fields_;
};

// What a new span is opened with.
struct Attributes {
  const Metadata& metadata;
  Fields fields;
};

// One event. Its span is the span current on the emitting thread.
struct Event {
  const Metadata& metadata;
  std::string_view message;
  Fields fields;
};

struct CurrentSpan {
  Id id;
  const Metadata* metadata = nullptr;
};

// ---- subscribers ---------------------------------------------------------------

// Receives every event and span of the threads it is the default of. All
// methods may be called from many threads at once.
class Subscriber {
 public:
  virtual ~Subscriber() = default;

  // Told when this subscriber is installed as a default (process-wide or scoped).
  virtual void on_register_dispatch(const std::shared_ptr<Subscriber>& /*dispatch*/) {}
  // The standing interest in a callsite; asked again after
  // `rebuild_interest_cache`.
  virtual Interest register_callsite(const Metadata& metadata);
  virtual bool enabled(const Metadata& metadata) = 0;
  // The most verbose level this subscriber may want; none: no limit. A hint
  // must agree with `enabled`: nothing more verbose is enabled.
  virtual std::optional<LevelFilter> max_level_hint() { return std::nullopt; }
  virtual Id new_span(const Attributes& attributes) = 0;
  virtual void record(Id span, Fields values) = 0;
  virtual void record_follows_from(Id span, Id follows) = 0;
  virtual bool event_enabled(const Event& /*event*/) { return true; }
  virtual void event(const Event& event) = 0;
  virtual void enter(Id span) = 0;
  virtual void exit(Id span) = 0;
  // A new reference to a span; the id of the new reference.
  virtual Id clone_span(Id span) { return span; }
  // Gives back a reference; true when it was the last one and the span closed.
  virtual bool try_close(Id /*span*/) { return false; }
  // The span the calling thread is in, if any.
  virtual std::optional<CurrentSpan> current_span() { return std::nullopt; }
  // Type query: a pointer to an object of the given type that this subscriber
  // is or holds, or null. By default the subscriber answers for its own type.
  virtual void* downcast_raw(const std::type_info& type);

  template <typename T>
  T* downcast() {
    return static_cast<T*>(downcast_raw(typeid(T)));
  }
};

// Installs the process-wide subscriber. Only the first call in a process
// succeeds; later calls return false and change nothing. The subscriber stays
// installed until the process ends.
bool set_global_default(std::shared_ptr<Subscriber> subscriber);
// The process-wide subscriber, or null.
std::shared_ptr<Subscriber> global_default();
// The calling thread's default: its innermost scoped default, else the
// process-wide subscriber, else null.
std::shared_ptr<Subscriber> current_default();

// Makes a subscriber the default of the calling thread for the lifetime of this
// object, in front of the process-wide one. Scopes nest; destroy on the thread
// that created it, in reverse order.
class ScopedDefault {
 public:
  explicit ScopedDefault(std::shared_ptr<Subscriber> subscriber);
  ~ScopedDefault();
  ScopedDefault(const ScopedDefault&) = delete;
  ScopedDefault& operator=(const ScopedDefault&) = delete;

  const std::shared_ptr<Subscriber>& subscriber() const { return subscriber_; }

 private:
  std::shared_ptr<Subscriber> subscriber_;
  ScopedDefault* previous_;
};

// Asks every installed subscriber again for its interest in every callsite and
// for its level hint. Called by a subscriber whose answers changed.
void rebuild_interest_cache();

// The most verbose level any installed subscriber may want (Off while none is).
LevelFilter max_level();

// The sequential number of the calling thread (1, 2, ... in order of first use).
std::uint64_t current_thread_id();
// Names the calling thread for the spans it opens from now on. The main thread
// is named "main" until renamed; other threads have no name until named.
void set_thread_name(std::string name);
// The calling thread's name, or null.
std::shared_ptr<const std::string> current_thread_name();

// ---- registry and layers -------------------------------------------------------

// Per-span storage of the layers: at most one value per type.
class Extensions {
 public:
  template <typename T>
  T* get() {
    for (auto& e : entries_)
      if (*e.type == typeid(T)) return static_cast<T*>(e.value.get());
    return nullptr;
  }
  template <typename T>
  const T* get() const {
    return const_cast<Extensions*>(this)->get<T>();
  }
  // Stores a T, replacing the one stored before.
  template <typename T, typename... Args>
  T& emplace(Args&&... args) {
    Value value(new T(std::forward<Args>(args)...), [](void* p) { delete static_cast<T*>(p); });
    T& result = *static_cast<T*>(value.get());
    for (auto& e : entries_) {
      if (*e.type == typeid(T)) {
        e.value = std::move(value);
        return result;
      }
    }
    entries_.push_back({&typeid(T), std::move(value)});
    return result;
  }
  // Takes the T out.
  template <typename T>
  std::optional<T> remove() {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (*it->type == typeid(T)) {
        std::optional<T> result(std::move(*static_cast<T*>(it->value.get())));
        entries_.erase(it);
        return result;
      }
    }
    return std::nullopt;
  }
  bool empty() const { return entries_.empty(); }

 private:
  using Value = std::unique_ptr<void, void (*)(void*)>;
  struct Entry {
    const std::type_info* type;
    Value value;
  };
  std::vector<Entry> entries_;
};

// The extensions of one span, locked while this object lives.
class ExtensionsGuard {
 public:
  ExtensionsGuard(std::mutex& mutex, Extensions& extensions) : lock_(mutex), ext_(&extensions) {}
  Extensions& operator*() const { return *ext_; }
  Extensions* operator->() const { return ext_; }

 private:
  std::unique_lock<std::mutex> lock_;
  Extensions* ext_;
};

class Registry;
namespace detail {
struct SpanSlot;
}

// An open span of a registry, as layers see it. Valid while the span is open.
class SpanRef {
 public:
  Id id() const { return id_; }
  const Metadata& metadata() const;
  std::string_view name() const { return metadata().name; }
  std::optional<Id> parent_id() const;
  std::optional<SpanRef> parent() const;
  // The sequential number and the name (or null) of the thread that opened it.
  std::uint64_t thread_id() const;
  const std::string* thread_name() const;
  ExtensionsGuard extensions() const;

 private:
  friend class Registry;
  SpanRef(const Registry* registry, detail::SpanSlot* slot, Id id)
      : registry_(registry), slot_(slot), id_(id) {}
  const Registry* registry_;
  detail::SpanSlot* slot_;
  Id id_;
};

// What a layer can look up while it is called.
class Context {
 public:
  Context() = default;
  explicit Context(Registry* registry) : registry_(registry) {}
  Registry* registry() const { return registry_; }
  std::optional<SpanRef> span(Id id) const;
  // The span the calling thread is in (for an event: the event's span).
  std::optional<SpanRef> lookup_current() const;

 private:
  Registry* registry_ = nullptr;
};

// One part of a registry's work. The registry calls its layers in order; every
// method may be called from many threads at once.
class Layer {
 public:
  virtual ~Layer() = default;

  // Attach notifications: the registry holding this layer was installed as a
  // default; this layer was added to a registry.
  virtual void on_register_dispatch(const std::shared_ptr<Subscriber>& /*dispatch*/) {}
  virtual void on_layer(Registry& /*registry*/) {}
  // By default: always when `enabled` says yes without a context, never else.
  virtual Interest register_callsite(const Metadata& metadata);
  // A no from any layer drops the span or event for the whole registry.
  virtual bool enabled(const Metadata& /*metadata*/, Context /*ctx*/) { return true; }
  virtual void on_new_span(const Attributes& /*attributes*/, Id /*id*/, Context /*ctx*/) {}
  // As for Subscriber::max_level_hint.
  virtual std::optional<LevelFilter> max_level_hint() { return std::nullopt; }
  virtual void on_record(Id /*span*/, Fields /*values*/, Context /*ctx*/) {}
  virtual void on_follows_from(Id /*span*/, Id /*follows*/, Context /*ctx*/) {}
  virtual bool event_enabled(const Event& /*event*/, Context /*ctx*/) { return true; }
  virtual void on_event(const Event& /*event*/, Context /*ctx*/) {}
  virtual void on_enter(Id /*span*/, Context /*ctx*/) {}
  virtual void on_exit(Id /*span*/, Context /*ctx*/) {}
  // The span's last reference is gone; its data is still there during the call.
  virtual void on_close(Id /*span*/, Context /*ctx*/) {}
  virtual void on_id_change(Id /*old_id*/, Id /*new_id*/, Context /*ctx*/) {}
  // Type query, as for Subscriber::downcast_raw.
  virtual void* downcast_raw(const std::type_info& type);

  template <typename T>
  T* downcast() {
    return static_cast<T*>(downcast_raw(typeid(T)));
  }
};

// The subscriber of the library: owns the spans and calls its layers.
//
// Span ids are handed out from 1; the id of a closed span is handed out again
// before a new one, the most recently freed first. A span holds a reference
// to its parent, and an entered span is referenced by the thread's stack, so
// a parent closes after its children and an entered span stays open until it
// is exited. `enabled` is the AND of the layers' answers; the level hint is
// the least verbose of the layers' hints.
class Registry final : public Subscriber {
 public:
  explicit Registry(std::vector<std::shared_ptr<Layer>> layers = {});
  ~Registry() override;
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  const std::vector<std::shared_ptr<Layer>>& layers() const { return layers_; }
  // The open span with this id.
  std::optional<SpanRef> span(Id id) const;
  std::optional<SpanRef> lookup_current() const;

  void on_register_dispatch(const std::shared_ptr<Subscriber>& dispatch) override;
  Interest register_callsite(const Metadata& metadata) override;
  bool enabled(const Metadata& metadata) override;
  std::optional<LevelFilter> max_level_hint() override;
  Id new_span(const Attributes& attributes) override;
  void record(Id span, Fields values) override;
  void record_follows_from(Id span, Id follows) override;
  bool event_enabled(const Event& event) override;
  void event(const Event& event) override;
  void enter(Id span) override;
  void exit(Id span) override;
  Id clone_span(Id span) override;
  bool try_close(Id span) override;
  std::optional<CurrentSpan> current_span() override;
  void* downcast_raw(const std::type_info& type) override;

 private:
  friend class SpanRef;
  struct Impl;
  detail::SpanSlot* slot(Id id) const;
  void release(Id id);

  std::unique_ptr<Impl> impl_;
  std::vector<std::shared_ptr<Layer>> layers_;
};

// ---- spans -----------------------------------------------------------------------

class Entered;

// A handle on a span: copies share the span, the last one to go closes it. A
// default-constructed span (and one that no subscriber wanted) is disabled:
// every operation on it does nothing.
class Span {
 public:
  Span() = default;
  // Takes over one reference to `id` in `subscriber`.
  Span(std::shared_ptr<Subscriber> subscriber, Id id, const Metadata* metadata)
      : subscriber_(std::move(subscriber)), id_(id), metadata_(metadata) {}
  Span(const Span& other);
  Span(Span&& other) noexcept
      : subscriber_(std::move(other.subscriber_)), id_(other.id_), metadata_(other.metadata_) {
    other.id_ = Id{};
  }
  Span& operator=(const Span& other);
  Span& operator=(Span&& other) noexcept;
  ~Span();

  // Makes this span the calling thread's current span until the guard goes.
  [[nodiscard]] Entered enter() const&;
  Entered enter() && = delete;
  void record(std::string_view name, const FieldValue& value) const;
  // Notes that this span follows from `other` (of the same subscriber).
  void follows_from(const Span& other) const;

  bool is_disabled() const { return id_.value == 0; }
  std::optional<Id> id() const { return is_disabled() ? std::nullopt : std::optional<Id>(id_); }
  const Metadata* metadata() const { return metadata_; }
  const std::shared_ptr<Subscriber>& subscriber() const { return subscriber_; }

 private:
  std::shared_ptr<Subscriber> subscriber_;
  Id id_;
  const Metadata* metadata_ = nullptr;
};

// An entered span; exits it when destroyed (on the thread that entered it).
class [[nodiscard]] Entered {
 public:
  Entered(Subscriber* subscriber, Id id) : subscriber_(subscriber), id_(id) {}
  Entered(Entered&& other) noexcept : subscriber_(other.subscriber_), id_(other.id_) {
    other.subscriber_ = nullptr;
  }
  Entered(const Entered&) = delete;
  Entered& operator=(const Entered&) = delete;
  Entered& operator=(Entered&&) = delete;
  ~Entered() {
    if (subscriber_) subscriber_->exit(id_);
  }

 private:
  Subscriber* subscriber_;
  Id id_;
};

// A new handle on the calling thread's current span (disabled when none).
Span current_span();

namespace detail {

class Callsite;

// The most verbose level any installed subscriber may want, as a LevelFilter.
extern std::atomic<std::uint8_t> g_max_level;

// The static part of an event callsite; its metadata is made on first use.
struct EventSite {
  constexpr EventSite(Level level, std::string_view target, std::string_view file,
                      std::uint32_t line)
      : level(level), target(target), file(file), line(line) {}
  Level level;
  std::string_view target;
  std::string_view file;
  std::uint32_t line;
  std::atomic<const Callsite*> callsite{nullptr};
};

void dispatch_event(EventSite& site, Fields fields, fmt::string_view format, fmt::format_args args);
bool callsite_enabled(Kind kind, Level level, std::string_view target,
                      const std::source_location& location);
Span new_span(Level level, std::string_view target, std::string_view name, Fields fields,
              const std::source_location& location);

template <typename... Args>
void emit_event(EventSite& site, Fields fields, fmt::format_string<Args...> format,
                Args&&... args) {
  dispatch_event(site, fields, format, fmt::make_format_args(args...));
}

}  // namespace detail

// Whether any installed subscriber may want this level: one relaxed load.
inline bool level_enabled(Level level) {
  return static_cast<std::uint8_t>(level) >= detail::g_max_level.load(std::memory_order_relaxed);
}

// Whether the calling thread's subscriber would take a span or event of this
// kind, level and target now (before building its fields).
inline bool enabled(Kind kind, Level level, std::string_view target,
                    std::source_location location = std::source_location::current()) {
  if (!level_enabled(level)) [[likely]]
    return false;
  return detail::callsite_enabled(kind, level, target, location);
}

// Opens a span whose parent is the calling thread's current span. Disabled
// when no subscriber wants it. Names, targets and field names are copied into
// the callsite's metadata, which is kept until the process ends: one per
// distinct description and source line.
inline Span span(Level level, std::string_view target, std::string_view name, Fields fields = {},
                 std::source_location location = std::source_location::current()) {
  if (!level_enabled(level)) [[likely]]
    return Span();
  return detail::new_span(level, target, name, fields, location);
}

}  // namespace npu::trace

// NPU_EVENT(level, target, fields, "format {}", args...): an event. The level
// and the target are constants; the field names at one callsite stay the same.
#define NPU_EVENT(level, target, ...)                                                              \
  do {                                                                                             \
    constexpr ::npu::trace::Level npu_trace_level_ = (level);                                      \
    if (::npu::trace::level_enabled(npu_trace_level_)) [[unlikely]] {                              \
      static constinit ::npu::trace::detail::EventSite npu_trace_site_(npu_trace_level_, (target), \
                                                                       __FILE__, __LINE__);        \
      ::npu::trace::detail::emit_event(npu_trace_site_, __VA_ARGS__);                              \
    }                                                                                              \
  } while (false)

#define NPU_TRACE(target, ...) NPU_EVENT(::npu::trace::Level::Trace, target, {}, __VA_ARGS__)
#define NPU_DEBUG(target, ...) NPU_EVENT(::npu::trace::Level::Debug, target, {}, __VA_ARGS__)
#define NPU_INFO(target, ...) NPU_EVENT(::npu::trace::Level::Info, target, {}, __VA_ARGS__)
#define NPU_WARN(target, ...) NPU_EVENT(::npu::trace::Level::Warn, target, {}, __VA_ARGS__)
#define NPU_ERROR(target, ...) NPU_EVENT(::npu::trace::Level::Error, target, {}, __VA_ARGS__)
