#include "utils/core/trace.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <functional>
#include <shared_mutex>
#include <unordered_map>

#include "utils/core/error.h"
#include "utils/core/real_format.h"
#include "utils/core/text.h"

namespace npu::trace {

namespace detail {

std::atomic<std::uint8_t> g_max_level{static_cast<std::uint8_t>(LevelFilter::Off)};

// The metadata of one callsite with the storage of its texts, and the cached
// interest of the installed subscribers in it. Never freed.
class Callsite {
 public:
  Callsite(Kind kind, Level level, std::string_view target, std::string_view name,
           std::string_view file, std::uint32_t line, Fields fields) {
    std::size_t size = target.size() + name.size() + file.size();
    for (const Field& f : fields) size += f.name.size();
    text_.reserve(size);  // the views below point into text_, which never grows again
    auto keep = [&](std::string_view s) {
      std::size_t at = text_.size();
      text_.append(s);
      return std::string_view(text_).substr(at, s.size());
    };
    metadata.target = keep(target);
    metadata.name = keep(name);
    metadata.file = keep(file);
    field_names_.reserve(fields.size());
    for (const Field& f : fields) field_names_.push_back(keep(f.name));
    metadata.level = level;
    metadata.kind = kind;
    metadata.line = line;
    metadata.fields = field_names_;
  }

  bool matches(Kind kind, Level level, std::string_view target, std::string_view name,
               std::string_view file, std::uint32_t line, Fields fields) const {
    if (metadata.kind != kind || metadata.level != level || metadata.line != line ||
        metadata.target != target || metadata.name != name || metadata.file != file ||
        field_names_.size() != fields.size())
      return false;
    for (std::size_t i = 0; i < fields.size(); ++i)
      if (field_names_[i] != fields[i].name) return false;
    return true;
  }

  Interest interest() const {
    return static_cast<Interest>(interest_.load(std::memory_order_acquire));
  }
  void set_interest(Interest i) {
    interest_.store(static_cast<std::uint8_t>(i), std::memory_order_release);
  }

  Metadata metadata;

 private:
  std::string text_;
  std::vector<std::string_view> field_names_;
  std::atomic<std::uint8_t> interest_{static_cast<std::uint8_t>(Interest::Never)};
};

// One slot of a registry's span table. Slots are never freed while the
// registry lives; a closed span's slot is reset and reused.
struct SpanSlot {
  std::atomic<std::uint64_t> refs{0};
  // Set from the span's opening until its layers have seen it close.
  std::atomic<bool> open{false};
  std::atomic<std::uint32_t> next_free{0};
  const Metadata* metadata = nullptr;
  Id parent;
  std::uint64_t thread_id = 0;
  std::shared_ptr<const std::string> thread_name;
  std::mutex extensions_mutex;
  Extensions extensions;
};

}  // namespace detail

using detail::Callsite;
using detail::SpanSlot;

namespace {

// ---- per-thread state -------------------------------------------------------

// Set while the thread hands an event or a new span to a subscriber, or asks
// subscribers for their interest: events and spans made meanwhile (by a layer
// that logs) are dropped instead of recursing or dead-locking.
thread_local bool t_busy = false;

class BusyGuard {
 public:
  BusyGuard() : previous_(t_busy) { t_busy = true; }
  ~BusyGuard() { t_busy = previous_; }
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;

 private:
  bool previous_;
};

thread_local ScopedDefault* t_scoped = nullptr;

std::atomic<std::uint64_t> g_next_thread_id{1};

struct ThreadInfo {
  std::uint64_t id = g_next_thread_id.fetch_add(1, std::memory_order_relaxed);
  std::shared_ptr<const std::string> name =
      gettid() == getpid() ? std::make_shared<const std::string>("main") : nullptr;
};
thread_local ThreadInfo t_thread;

// ---- the dispatchers --------------------------------------------------------

std::atomic<Subscriber*> g_global{nullptr};
std::atomic<bool> g_global_taken{false};
// The owner of the process-wide subscriber. Never destroyed: the subscriber
// stays installed until the process ends, also while static objects go.
std::shared_ptr<Subscriber>* g_global_owner = nullptr;

Subscriber* current_raw() {
  if (ScopedDefault* s = t_scoped) return s->subscriber().get();
  return g_global.load(std::memory_order_acquire);
}

// The installed defaults (process-wide and scoped) and every callsite, with
// the interest of the defaults in each.
struct Callsites {
  std::shared_mutex mutex;
  std::vector<Subscriber*> dispatchers;
  std::unordered_multimap<std::size_t, std::unique_ptr<Callsite>> sites;
};

Callsites& callsites() {
  static Callsites* c = new Callsites;  // never destroyed, like the process-wide subscriber
  return *c;
}

// Under the exclusive lock.
Interest combined_interest(const Callsites& c, const Metadata& metadata) {
  if (c.dispatchers.empty()) return Interest::Never;
  std::optional<Interest> result;
  for (Subscriber* d : c.dispatchers) {
    Interest i = d->register_callsite(metadata);
    if (!result) {
      result = i;
    } else if (*result != i) {
      result = Interest::Sometimes;
    }
  }
  return *result;
}

// Under the exclusive lock.
void rebuild_locked(Callsites& c) {
  BusyGuard busy;
  for (auto& [hash, site] : c.sites) site->set_interest(combined_interest(c, site->metadata));
  auto max = static_cast<std::uint8_t>(LevelFilter::Off);
  for (Subscriber* d : c.dispatchers) {
    LevelFilter hint = d->max_level_hint().value_or(LevelFilter::Trace);
    max = std::min(max, static_cast<std::uint8_t>(hint));
  }
  detail::g_max_level.store(max, std::memory_order_relaxed);
}

void add_dispatcher(const std::shared_ptr<Subscriber>& subscriber) {
  subscriber->on_register_dispatch(subscriber);
  Callsites& c = callsites();
  std::unique_lock lock(c.mutex);
  c.dispatchers.push_back(subscriber.get());
  rebuild_locked(c);
}

void remove_dispatcher(Subscriber* subscriber) {
  Callsites& c = callsites();
  std::unique_lock lock(c.mutex);
  auto it = std::find(c.dispatchers.begin(), c.dispatchers.end(), subscriber);
  if (it != c.dispatchers.end()) c.dispatchers.erase(it);
  rebuild_locked(c);
}

std::size_t callsite_hash(Kind kind, Level level, std::string_view target, std::string_view name,
                          std::string_view file, std::uint32_t line, Fields fields) {
  std::hash<std::string_view> h;
  std::size_t seed = h(target) ^ (h(name) * 31) ^ (h(file) * 131) ^ (std::size_t{line} << 8) ^
                     (static_cast<std::size_t>(kind) << 4) ^ static_cast<std::size_t>(level);
  for (const Field& f : fields) seed = seed * 1000003 ^ h(f.name);
  return seed;
}

// The one callsite with this description, made on first use.
const Callsite* intern(Kind kind, Level level, std::string_view target, std::string_view name,
                       std::string_view file, std::uint32_t line, Fields fields) {
  Callsites& c = callsites();
  std::size_t hash = callsite_hash(kind, level, target, name, file, line, fields);
  auto find = [&]() -> const Callsite* {
    auto [first, last] = c.sites.equal_range(hash);
    for (auto it = first; it != last; ++it)
      if (it->second->matches(kind, level, target, name, file, line, fields))
        return it->second.get();
    return nullptr;
  };
  {
    std::shared_lock lock(c.mutex);
    if (const Callsite* site = find()) return site;
  }
  std::unique_lock lock(c.mutex);
  if (const Callsite* site = find()) return site;
  auto site = std::make_unique<Callsite>(kind, level, target, name, file, line, fields);
  {
    BusyGuard busy;
    site->set_interest(combined_interest(c, site->metadata));
  }
  return c.sites.emplace(hash, std::move(site))->second.get();
}

// ---- each thread's entered spans, per registry ----------------------------------

struct StackEntry {
  Id id;
  bool duplicate;  // the span was already on the stack
};
struct ThreadStack {
  std::uint64_t registry;
  std::vector<StackEntry> entries;
};
thread_local std::vector<ThreadStack> t_stacks;

std::vector<StackEntry>* find_stack(std::uint64_t registry) {
  for (ThreadStack& s : t_stacks)
    if (s.registry == registry) return &s.entries;
  return nullptr;
}

std::atomic<std::uint64_t> g_next_registry{1};

}  // namespace

// ---- field values ---------------------------------------------------------------

void npu_display(std::string& out, const FieldValue& value) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string_view>) {
          out += v;
        } else if constexpr (std::is_same_v<T, double>) {
          append_real_display(out, v);
        } else if constexpr (std::is_same_v<T, bool>) {
          out += v ? "true" : "false";
        } else {
          fmt::format_to(std::back_inserter(out), "{}", v);
        }
      },
      value.variant());
}

void npu_debug(std::string& out, const FieldValue& value) {
  if (const auto* text = value.get_if<std::string_view>()) {
    write_debug(out, *text);
  } else if (const auto* real = value.get_if<double>()) {
    append_real_debug(out, *real);
  } else {
    npu_display(out, value);
  }
}

const FieldValue* Fields::find(std::string_view name) const {
  for (const Field& f : *this)
    if (f.name == name) return &f.value;
  return nullptr;
}

// ---- subscribers and layers -----------------------------------------------------

Interest Subscriber::register_callsite(const Metadata& metadata) {
  return enabled(metadata) ? Interest::Always : Interest::Never;
}

void* Subscriber::downcast_raw(const std::type_info& type) {
  return typeid(*this) == type ? dynamic_cast<void*>(this) : nullptr;
}

Interest Layer::register_callsite(const Metadata& metadata) {
  return enabled(metadata, Context()) ? Interest::Always : Interest::Never;
}

void* Layer::downcast_raw(const std::type_info& type) {
  return typeid(*this) == type ? dynamic_cast<void*>(this) : nullptr;
}

bool set_global_default(std::shared_ptr<Subscriber> subscriber) {
  NPU_ASSERT(subscriber != nullptr);
  if (g_global_taken.exchange(true, std::memory_order_acq_rel)) return false;
  g_global_owner = new std::shared_ptr<Subscriber>(std::move(subscriber));
  g_global.store(g_global_owner->get(), std::memory_order_release);
  add_dispatcher(*g_global_owner);
  return true;
}

std::shared_ptr<Subscriber> global_default() {
  if (g_global.load(std::memory_order_acquire) == nullptr) return nullptr;
  return *g_global_owner;
}

std::shared_ptr<Subscriber> current_default() {
  if (ScopedDefault* s = t_scoped) return s->subscriber();
  return global_default();
}

ScopedDefault::ScopedDefault(std::shared_ptr<Subscriber> subscriber)
    : subscriber_(std::move(subscriber)), previous_(t_scoped) {
  NPU_ASSERT(subscriber_ != nullptr);
  add_dispatcher(subscriber_);
  t_scoped = this;
}

ScopedDefault::~ScopedDefault() {
  t_scoped = previous_;
  remove_dispatcher(subscriber_.get());
}

void rebuild_interest_cache() {
  Callsites& c = callsites();
  std::unique_lock lock(c.mutex);
  rebuild_locked(c);
}

LevelFilter max_level() {
  return static_cast<LevelFilter>(detail::g_max_level.load(std::memory_order_relaxed));
}

std::uint64_t current_thread_id() {
  return t_thread.id;
}

void set_thread_name(std::string name) {
  t_thread.name = std::make_shared<const std::string>(std::move(name));
}

std::shared_ptr<const std::string> current_thread_name() {
  return t_thread.name;
}

// ---- span table -------------------------------------------------------------------

namespace {

// A table of span slots that grows in chunks of 64, 128, 256, ... slots, so
// that a slot never moves and lookups need no lock. Free slots form a stack
// (the most recently freed on top), whose head carries a change count against
// the ABA problem.
class SpanTable {
 public:
  SpanTable() = default;
  SpanTable(const SpanTable&) = delete;
  SpanTable& operator=(const SpanTable&) = delete;
  ~SpanTable() {
    for (auto& chunk : chunks_) delete[] chunk.load(std::memory_order_relaxed);
  }

  // The slot of an index handed out before, or null.
  SpanSlot* find(std::uint64_t index) const {
    if (index >= kMaxSlots) return nullptr;
    auto [chunk, offset] = locate(index);
    SpanSlot* slots = chunks_[chunk].load(std::memory_order_acquire);
    return slots ? &slots[offset] : nullptr;
  }

  std::uint32_t allocate() {
    std::uint64_t head = free_.load(std::memory_order_acquire);
    while (static_cast<std::uint32_t>(head) != 0) {
      std::uint32_t index = static_cast<std::uint32_t>(head) - 1;
      SpanSlot* top = find(index);
      if (top == nullptr) panic("span table: free slot {} has no storage", index);
      std::uint32_t next = top->next_free.load(std::memory_order_relaxed);
      std::uint64_t new_head = (((head >> 32) + 1) << 32) | next;
      if (free_.compare_exchange_weak(head, new_head, std::memory_order_acq_rel,
                                      std::memory_order_acquire))
        return index;
    }
    std::uint64_t index = next_.fetch_add(1, std::memory_order_relaxed);
    if (index >= kMaxSlots) panic("more than {} spans are open at once", kMaxSlots);
    auto [chunk, offset] = locate(index);
    if (chunks_[chunk].load(std::memory_order_acquire) == nullptr) {
      auto* fresh = new SpanSlot[kFirstChunk << chunk];
      SpanSlot* expected = nullptr;
      if (!chunks_[chunk].compare_exchange_strong(expected, fresh, std::memory_order_acq_rel))
        delete[] fresh;
    }
    return static_cast<std::uint32_t>(index);
  }

  void free(std::uint32_t index) {
    SpanSlot* slot = find(index);
    std::uint64_t head = free_.load(std::memory_order_relaxed);
    std::uint64_t new_head;
    do {
      slot->next_free.store(static_cast<std::uint32_t>(head), std::memory_order_relaxed);
      new_head = (((head >> 32) + 1) << 32) | (std::uint64_t{index} + 1);
    } while (!free_.compare_exchange_weak(head, new_head, std::memory_order_release,
                                          std::memory_order_relaxed));
  }

 private:
  static constexpr std::uint64_t kFirstChunk = 64;
  static constexpr std::size_t kChunks = 27;
  // Indexes fit 32 bits with one value to spare, for the free-stack links.
  static constexpr std::uint64_t kMaxSlots = (std::uint64_t{1} << 32) - 1;

  static std::pair<std::size_t, std::uint64_t> locate(std::uint64_t index) {
    std::uint64_t n = index / kFirstChunk + 1;
    std::size_t chunk = std::bit_width(n) - 1;
    return {chunk, index - kFirstChunk * ((std::uint64_t{1} << chunk) - 1)};
  }

  std::atomic<SpanSlot*> chunks_[kChunks] = {};
  std::atomic<std::uint64_t> next_{0};
  // Low 32 bits: index + 1 of the top free slot (0: none); high: change count.
  std::atomic<std::uint64_t> free_{0};
};

}  // namespace

struct Registry::Impl {
  SpanTable table;
  std::uint64_t serial = g_next_registry.fetch_add(1, std::memory_order_relaxed);

  std::vector<StackEntry>& stack() {
    if (auto* s = find_stack(serial)) return *s;
    return t_stacks.emplace_back(ThreadStack{serial, {}}).entries;
  }
  std::optional<Id> current() const {
    auto* s = find_stack(serial);
    if (!s || s->empty()) return std::nullopt;
    return s->back().id;
  }
};

// ---- spans as layers see them ---------------------------------------------------

const Metadata& SpanRef::metadata() const {
  return *slot_->metadata;
}

std::optional<Id> SpanRef::parent_id() const {
  if (slot_->parent.value == 0) return std::nullopt;
  return slot_->parent;
}

std::optional<SpanRef> SpanRef::parent() const {
  if (slot_->parent.value == 0) return std::nullopt;
  return registry_->span(slot_->parent);
}

std::uint64_t SpanRef::thread_id() const {
  return slot_->thread_id;
}

const std::string* SpanRef::thread_name() const {
  return slot_->thread_name.get();
}

ExtensionsGuard SpanRef::extensions() const {
  return ExtensionsGuard(slot_->extensions_mutex, slot_->extensions);
}

std::optional<SpanRef> Context::span(Id id) const {
  if (!registry_) return std::nullopt;
  return registry_->span(id);
}

std::optional<SpanRef> Context::lookup_current() const {
  if (!registry_) return std::nullopt;
  return registry_->lookup_current();
}

// ---- registry ------------------------------------------------------------------

Registry::Registry(std::vector<std::shared_ptr<Layer>> layers)
    : impl_(std::make_unique<Impl>()), layers_(std::move(layers)) {
  for (const auto& layer : layers_) {
    NPU_ASSERT(layer != nullptr);
    layer->on_layer(*this);
  }
}

Registry::~Registry() = default;

SpanSlot* Registry::slot(Id id) const {
  if (id.value == 0) return nullptr;
  return impl_->table.find(id.value - 1);
}

std::optional<SpanRef> Registry::span(Id id) const {
  SpanSlot* s = slot(id);
  if (!s || !s->open.load(std::memory_order_acquire)) return std::nullopt;
  return SpanRef(this, s, id);
}

std::optional<SpanRef> Registry::lookup_current() const {
  if (auto id = impl_->current()) return span(*id);
  return std::nullopt;
}

void Registry::on_register_dispatch(const std::shared_ptr<Subscriber>& dispatch) {
  for (const auto& layer : layers_) layer->on_register_dispatch(dispatch);
}

Interest Registry::register_callsite(const Metadata& metadata) {
  Interest result = Interest::Always;
  for (const auto& layer : layers_) {
    Interest i = layer->register_callsite(metadata);
    if (i == Interest::Never) return i;
    if (i == Interest::Sometimes) result = i;
  }
  return result;
}

bool Registry::enabled(const Metadata& metadata) {
  Context ctx(this);
  for (const auto& layer : layers_)
    if (!layer->enabled(metadata, ctx)) return false;
  return true;
}

std::optional<LevelFilter> Registry::max_level_hint() {
  std::optional<LevelFilter> result;
  for (const auto& layer : layers_) {
    if (auto hint = layer->max_level_hint()) result = result ? std::max(*result, *hint) : *hint;
  }
  return result;
}

Id Registry::new_span(const Attributes& attributes) {
  std::optional<Id> parent = impl_->current();
  if (parent) clone_span(*parent);
  std::uint32_t index = impl_->table.allocate();
  SpanSlot& s = *impl_->table.find(index);
  s.metadata = &attributes.metadata;
  s.parent = parent.value_or(Id{});
  s.thread_id = t_thread.id;
  s.thread_name = t_thread.name;
  s.refs.store(1, std::memory_order_relaxed);
  s.open.store(true, std::memory_order_release);
  Id id{std::uint64_t{index} + 1};
  try {
    Context ctx(this);
    for (const auto& layer : layers_) layer->on_new_span(attributes, id, ctx);
  } catch (...) {
    // The span never reached its caller: free it without telling the layers.
    s.refs.store(0, std::memory_order_relaxed);
    release(id);
    if (parent) try_close(*parent);
    throw;
  }
  return id;
}

void Registry::record(Id span, Fields values) {
  Context ctx(this);
  for (const auto& layer : layers_) layer->on_record(span, values, ctx);
}

void Registry::record_follows_from(Id span, Id follows) {
  Context ctx(this);
  for (const auto& layer : layers_) layer->on_follows_from(span, follows, ctx);
}

bool Registry::event_enabled(const Event& event) {
  Context ctx(this);
  for (const auto& layer : layers_)
    if (!layer->event_enabled(event, ctx)) return false;
  return true;
}

void Registry::event(const Event& event) {
  Context ctx(this);
  for (const auto& layer : layers_) layer->on_event(event, ctx);
}

void Registry::enter(Id span) {
  std::vector<StackEntry>& stack = impl_->stack();
  bool duplicate =
      std::any_of(stack.begin(), stack.end(), [&](const StackEntry& e) { return e.id == span; });
  // The stack holds a reference, so an entered span stays open until exited.
  if (!duplicate) clone_span(span);
  stack.push_back({span, duplicate});
  Context ctx(this);
  for (const auto& layer : layers_) layer->on_enter(span, ctx);
}

void Registry::exit(Id span) {
  bool drop_reference = false;
  if (std::vector<StackEntry>* stack = find_stack(impl_->serial)) {
    auto it = std::find_if(stack->rbegin(), stack->rend(),
                           [&](const StackEntry& e) { return e.id == span; });
    if (it != stack->rend()) {
      drop_reference = !it->duplicate;
      stack->erase(std::next(it).base());
      if (stack->empty()) {
        std::erase_if(t_stacks, [&](const ThreadStack& s) { return s.registry == impl_->serial; });
      }
    }
  }
  Context ctx(this);
  for (const auto& layer : layers_) layer->on_exit(span, ctx);
  if (drop_reference) try_close(span);
}

Id Registry::clone_span(Id span) {
  SpanSlot* s = slot(span);
  std::uint64_t refs = s ? s->refs.load(std::memory_order_relaxed) : 0;
  do {
    if (refs == 0) panic("tried to clone span {}, but no such span is open", span.value);
  } while (!s->refs.compare_exchange_weak(refs, refs + 1, std::memory_order_relaxed));
  return span;
}

bool Registry::try_close(Id span) {
  bool closed = false;
  // Closing a span gives back its reference to its parent, which may close
  // the parent in turn.
  for (Id id = span; id.value != 0;) {
    SpanSlot* s = slot(id);
    std::uint64_t refs = s ? s->refs.load(std::memory_order_relaxed) : 0;
    do {
      if (refs == 0) panic("tried to close span {}, but no such span is open", id.value);
    } while (!s->refs.compare_exchange_weak(refs, refs - 1, std::memory_order_acq_rel,
                                            std::memory_order_relaxed));
    if (refs != 1) break;
    // The last reference is gone; the data stays until the layers are done.
    Context ctx(this);
    for (const auto& layer : layers_) layer->on_close(id, ctx);
    Id parent = s->parent;
    release(id);
    closed = closed || id == span;
    id = parent;
  }
  return closed;
}

void Registry::release(Id id) {
  SpanSlot& s = *slot(id);
  s.open.store(false, std::memory_order_relaxed);
  Extensions dropped;
  {
    std::lock_guard lock(s.extensions_mutex);
    std::swap(dropped, s.extensions);
  }
  s.metadata = nullptr;
  s.parent = Id{};
  s.thread_id = 0;
  s.thread_name.reset();
  impl_->table.free(static_cast<std::uint32_t>(id.value - 1));
  // `dropped` goes now, outside the lock: its values may close other spans.
}

std::optional<CurrentSpan> Registry::current_span() {
  auto id = impl_->current();
  if (!id) return std::nullopt;
  return CurrentSpan{*id, slot(*id)->metadata};
}

void* Registry::downcast_raw(const std::type_info& type) {
  if (type == typeid(Registry)) return this;
  for (const auto& layer : layers_)
    if (void* p = layer->downcast_raw(type)) return p;
  return nullptr;
}

// ---- span handles ------------------------------------------------------------------

Span::Span(const Span& other) : subscriber_(other.subscriber_), metadata_(other.metadata_) {
  if (!other.is_disabled()) id_ = subscriber_->clone_span(other.id_);
}

Span& Span::operator=(const Span& other) {
  if (this != &other) *this = Span(other);
  return *this;
}

Span& Span::operator=(Span&& other) noexcept {
  if (this != &other) {
    Span old(std::move(*this));
    subscriber_ = std::move(other.subscriber_);
    id_ = other.id_;
    metadata_ = other.metadata_;
    other.id_ = Id{};
  }
  return *this;
}

Span::~Span() {
  if (!is_disabled()) subscriber_->try_close(id_);
}

Entered Span::enter() const& {
  if (is_disabled()) return Entered(nullptr, Id{});
  subscriber_->enter(id_);
  return Entered(subscriber_.get(), id_);
}

void Span::record(std::string_view name, const FieldValue& value) const {
  if (is_disabled()) return;
  Field field{name, value};
  subscriber_->record(id_, Fields(std::span<const Field>(&field, 1)));
}

void Span::follows_from(const Span& other) const {
  if (is_disabled() || other.is_disabled() || subscriber_ != other.subscriber_) return;
  subscriber_->record_follows_from(id_, other.id_);
}

Span current_span() {
  std::shared_ptr<Subscriber> subscriber = current_default();
  if (!subscriber) return Span();
  std::optional<CurrentSpan> current = subscriber->current_span();
  if (!current) return Span();
  Id id = subscriber->clone_span(current->id);
  return Span(std::move(subscriber), id, current->metadata);
}

// ---- callsites ---------------------------------------------------------------------

namespace detail {

void dispatch_event(EventSite& site, Fields fields, fmt::string_view format,
                    fmt::format_args args) {
  if (t_busy) return;
  const Callsite* callsite = site.callsite.load(std::memory_order_acquire);
  if (!callsite) {
    std::string name = fmt::format("event {}:{}", site.file, site.line);
    callsite = intern(Kind::Event, site.level, site.target, name, site.file, site.line, fields);
    site.callsite.store(callsite, std::memory_order_release);
  }
  Interest interest = callsite->interest();
  if (interest == Interest::Never) return;
  Subscriber* subscriber = current_raw();
  if (!subscriber) return;
  BusyGuard busy;
  if (interest == Interest::Sometimes && !subscriber->enabled(callsite->metadata)) return;
  fmt::memory_buffer message;
  fmt::vformat_to(std::back_inserter(message), format, args);
  Event event{callsite->metadata, std::string_view(message.data(), message.size()), fields};
  if (!subscriber->event_enabled(event)) return;
  subscriber->event(event);
}

bool callsite_enabled(Kind kind, Level level, std::string_view target,
                      const std::source_location& location) {
  if (t_busy) return false;
  const Callsite* callsite =
      intern(kind, level, target, "enabled", location.file_name(), location.line(), {});
  Interest interest = callsite->interest();
  if (interest == Interest::Never) return false;
  Subscriber* subscriber = current_raw();
  if (!subscriber) return false;
  if (interest == Interest::Always) return true;
  BusyGuard busy;
  return subscriber->enabled(callsite->metadata);
}

Span new_span(Level level, std::string_view target, std::string_view name, Fields fields,
              const std::source_location& location) {
  if (t_busy) return Span();
  const Callsite* callsite =
      intern(Kind::Span, level, target, name, location.file_name(), location.line(), fields);
  Interest interest = callsite->interest();
  if (interest == Interest::Never) return Span();
  std::shared_ptr<Subscriber> subscriber = current_default();
  if (!subscriber) return Span();
  BusyGuard busy;
  if (interest == Interest::Sometimes && !subscriber->enabled(callsite->metadata)) return Span();
  Id id = subscriber->new_span(Attributes{callsite->metadata, fields});
  return Span(std::move(subscriber), id, &callsite->metadata);
}

}  // namespace detail

}  // namespace npu::trace
