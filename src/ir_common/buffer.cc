#include "ir_common/buffer.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <new>

#include "ir_common/element_type.h"
#include "numeric/int4.h"
#include "utils/core/checked.h"
#include "utils/core/error.h"
#include "utils/core/hash.h"
#include "utils/core/integer.h"
#include "utils/core/utf8.h"

namespace npu {
namespace {

constexpr std::uint64_t kAlignment = 4096;
// The largest size that a 4096-aligned allocation admits.
constexpr std::uint64_t kMaxAligned = (std::uint64_t{1} << 63) - kAlignment;

// A zero-filled block aligned to 4096 bytes. The block is taken from calloc
// (which leaves large fresh pages untouched) with room to align it; the
// pointer to free sits just before the aligned start.
std::uint8_t* allocate_aligned(std::uint64_t n) {
  if (n > kMaxAligned) panic_failed("LayoutError");
  void* raw = std::calloc(1, static_cast<std::size_t>(n + kAlignment));
  if (raw == nullptr) throw std::bad_alloc();
  auto address = reinterpret_cast<std::uintptr_t>(raw);
  std::uintptr_t aligned = utils::align_up(address + sizeof(void*), kAlignment);
  reinterpret_cast<void**>(aligned)[-1] = raw;
  return reinterpret_cast<std::uint8_t*>(aligned);
}

void release_aligned(std::uint8_t* data, std::uint64_t capacity) {
  if (capacity > kMaxAligned) panic_failed("LayoutError");
  std::free(reinterpret_cast<void**>(data)[-1]);
}

std::shared_ptr<BufferMemory> aligned_memory(std::uint64_t n) {
  std::uint8_t* data = allocate_aligned(n);
  return std::make_shared<BufferMemory>(Deallocator::from_fn(&release_aligned), data, n);
}

// One memory record shared by all empty buffers: a non-null, 4096-aligned
// address that is never written, capacity 0, nothing to release.
const std::shared_ptr<BufferMemory>& empty_memory() {
  alignas(kAlignment) static std::uint8_t block[1];
  static const std::shared_ptr<BufferMemory> memory =
      std::make_shared<BufferMemory>(Deallocator(), block, 0);
  return memory;
}

[[noreturn]] void range_end_out_of_range(std::uint64_t end, std::uint64_t length) {
  panic("range end index {} out of range for slice of length {}", end, length);
}

// BUFFER_TRACE_LINE_LIMIT, read at every dump.
std::uint64_t trace_line_limit() {
  static constexpr const char* kName = "BUFFER_TRACE_LINE_LIMIT";
  const char* raw = std::getenv(kName);
  if (raw == nullptr) return 1000000;
  std::string_view text(raw);
  if (check_utf8(text)) panic("value of {} is not a string", kName);
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  const char* problem = nullptr;
  std::uint64_t value = 0;
  if (text.empty()) {
    problem = "cannot parse integer from empty string";
  } else if (digits.empty() || !std::all_of(digits.begin(), digits.end(),
                                            [](char c) { return c >= '0' && c <= '9'; })) {
    problem = "invalid digit found in string";
  } else if (std::from_chars(digits.data(), digits.data() + digits.size(), value).ec !=
             std::errc()) {
    problem = "number too large to fit in target type";
  }
  if (problem != nullptr) panic("{}:{} cannot be parsed: {}", kName, text, problem);
  return value;
}

}  // namespace

// ---- Deallocator ------------------------------------------------------------------

Deallocator Deallocator::from_fn(ReleaseFn fn) {
  Deallocator d;
  d.kind_ = fn;
  return d;
}

Deallocator Deallocator::from_closure(Closure closure) {
  Deallocator d;
  d.kind_ = std::move(closure);
  return d;
}

void Deallocator::run(std::uint8_t* data, std::uint64_t capacity) {
  auto kind = std::exchange(kind_, std::monostate{});
  if (auto* fn = std::get_if<ReleaseFn>(&kind)) {
    (*fn)(data, capacity);
  } else if (auto* closure = std::get_if<Closure>(&kind)) {
    (*closure)(data, capacity);
  }
  // An adopted vector is released when `kind` goes out of scope.
}

// ---- BufferMemory ---------------------------------------------------------------------

namespace {

// Called once `holder` is seen to be the only holder of its memory: makes the
// writes that former holders on other threads made before letting go of the
// memory visible to this thread, before it writes or takes the memory.
void acquire_sole_holder([[maybe_unused]] const std::shared_ptr<BufferMemory>& holder) {
#if defined(__SANITIZE_THREAD__)
  // ThreadSanitizer does not model fences. Taking and dropping one more
  // reference is a read-modify-write of the count with acquire-release order,
  // which synchronises with the former holders' releases just as the fence
  // does, and which it does model.
  std::shared_ptr<BufferMemory> probe = holder;
#else
  std::atomic_thread_fence(std::memory_order_acquire);
#endif
}

}  // namespace

BufferMemory& BufferMemory::make_unique(std::shared_ptr<BufferMemory>& holder) {
  if (holder.use_count() == 1) {
    acquire_sole_holder(holder);
    return *holder;
  }
  std::uint64_t capacity = holder->capacity();
  if (capacity > kMaxAligned) panic_failed("LayoutError");
  auto copy = aligned_memory(capacity);
  if (capacity != 0) std::memcpy(copy->data(), holder->data(), capacity);
  holder = std::move(copy);
  return *holder;
}

// ---- Buffer ---------------------------------------------------------------------------------

Buffer::Buffer() : mem_(empty_memory()) {}

Buffer::Buffer(std::shared_ptr<BufferMemory> mem, std::uint64_t size)
    : mem_(std::move(mem)), size_(size) {}

Buffer Buffer::create(std::uint64_t n) {
  return Buffer(aligned_memory(n), n);
}

Buffer Buffer::from_bytes(std::span<const std::uint8_t> bytes) {
  Buffer b = create(bytes.size());
  if (!bytes.empty()) std::memcpy(b.mem_->data(), bytes.data(), bytes.size());
  return b;
}

Buffer Buffer::adopt(std::uint8_t* data, std::uint64_t length, Deallocator release) {
  return Buffer(std::make_shared<BufferMemory>(std::move(release), data, length), length);
}

std::span<const std::uint8_t> Buffer::as_slice() const {
  if (size_ > mem_->capacity()) range_end_out_of_range(size_, mem_->capacity());
  return {mem_->data(), static_cast<std::size_t>(size_)};
}

std::span<std::uint8_t> Buffer::as_mut_slice() {
  BufferMemory& mem = make_unique();
  if (size_ > mem.capacity()) range_end_out_of_range(size_, mem.capacity());
  return {mem.data(), static_cast<std::size_t>(size_)};
}

void Buffer::reset() {
  mem_ = empty_memory();
  size_ = 0;
}

void Buffer::set_size(std::uint64_t n) {
  if (n > mem_->capacity()) panic("assertion failed: size <= self.mem.capacity");
  size_ = n;
}

Buffer Buffer::align_rows(std::uint64_t rows, std::uint64_t alignment) const {
  auto bytes = as_slice();
  if (checked_rem<std::uint64_t>(size_, rows) != 0) panic_missing();
  std::uint64_t width = size_ / rows;
  std::uint64_t padded = utils::align_up(width, alignment);
  if (padded == width) return *this;
  Buffer out = create(checked_mul(rows, padded));
  std::uint8_t* dst = out.mem_->data();
  for (std::uint64_t i = 0; i < rows; ++i) {
    std::memcpy(dst + i * padded, bytes.data() + i * width, static_cast<std::size_t>(width));
  }
  return out;
}

bool operator==(const Buffer& a, const Buffer& b) {
  auto x = a.as_slice();
  auto y = b.as_slice();
  return x.size() == y.size() && (x.empty() || std::memcmp(x.data(), y.data(), x.size()) == 0);
}

template <typename T>
Buffer Buffer::from_slice(std::span<const T> values) {
  Buffer b = create(checked_mul<std::uint64_t>(values.size(), sizeof(T)));
  if (!values.empty()) std::memcpy(b.mem_->data(), values.data(), values.size_bytes());
  return b;
}

template <typename T>
Buffer Buffer::from_vec(std::vector<T> values) {
  std::uint64_t capacity = checked_mul<std::uint64_t>(values.capacity(), sizeof(T));
  std::uint64_t size = checked_mul<std::uint64_t>(values.size(), sizeof(T));
  // Every slot of the storage becomes a value (zero), so that the buffer may
  // later use its whole capacity.
  values.resize(values.capacity());
  auto* data = reinterpret_cast<std::uint8_t*>(values.data());
  auto mem = std::make_shared<BufferMemory>(Deallocator::owning(std::move(values)), data, capacity);
  return Buffer(std::move(mem), size);
}

void Buffer::check_alignment(const void* data, std::size_t alignment) {
  if (reinterpret_cast<std::uintptr_t>(data) % alignment != 0) {
    panic("buffer data is not aligned to {} bytes", alignment);
  }
}

template <typename T>
std::span<const T> Buffer::as_slice_of() const {
  constexpr std::uint64_t s = sizeof(T);
  if (size_ % s != 0) panic_not_equal(size_ % s, 0);
  if (mem_->capacity() % s != 0) panic_not_equal(mem_->capacity() % s, 0);
  if (size_ / s > mem_->capacity() / s) range_end_out_of_range(size_ / s, mem_->capacity() / s);
  if (size_ != 0) check_alignment(mem_->data(), alignof(T));
  return {reinterpret_cast<const T*>(mem_->data()), static_cast<std::size_t>(size_ / s)};
}

template <typename T>
std::span<T> Buffer::as_mut_slice_of() {
  constexpr std::uint64_t s = sizeof(T);
  if (size_ % s != 0) panic_not_equal(size_ % s, 0);
  BufferMemory& mem = make_unique();
  if (mem.capacity() % s != 0) panic_not_equal(mem.capacity() % s, 0);
  if (size_ / s > mem.capacity() / s) range_end_out_of_range(size_ / s, mem.capacity() / s);
  if (size_ != 0) check_alignment(mem.data(), alignof(T));
  return {reinterpret_cast<T*>(mem.data()), static_cast<std::size_t>(size_ / s)};
}

#define NPU_SCALAR_TYPE(T, name)                              \
  template Buffer Buffer::from_slice<T>(std::span<const T>);  \
  template std::span<const T> Buffer::as_slice_of<T>() const; \
  template std::span<T> Buffer::as_mut_slice_of<T>();
#include "ir_common/scalar_types.def"
#undef NPU_SCALAR_TYPE
// Vectors of bool have no contiguous storage of bool values to adopt.
#define NPU_SCALAR_TYPE(T, name) template Buffer Buffer::from_vec<T>(std::vector<T>);
#define NPU_SCALAR_TYPE_NOT_BOOL
#include "ir_common/scalar_types.def"
#undef NPU_SCALAR_TYPE_NOT_BOOL
#undef NPU_SCALAR_TYPE

template <typename T>
std::vector<T> Buffer::into_vec(Buffer buffer) {
  constexpr std::uint64_t s = sizeof(T);
  std::uint64_t size = buffer.size_;
  if (size % s != 0) panic_not_equal(size % s, 0);
  auto n = static_cast<std::size_t>(size / s);
  std::shared_ptr<BufferMemory> mem = std::move(buffer.mem_);
  if (mem.use_count() == 1) {
    acquire_sole_holder(mem);
    if (std::vector<T>* adopted = mem->deallocator().template vector_of<T>()) {
      std::vector<T> out = std::move(*adopted);
      out.resize(n);
      return out;
    }
  }
  if (size > mem->capacity()) range_end_out_of_range(size, mem->capacity());
  if (mem->capacity() % s != 0) panic_not_equal(mem->capacity() % s, 0);
  std::vector<T> out(n);
  if (size != 0) std::memcpy(out.data(), mem->data(), static_cast<std::size_t>(size));
  return out;
}

template std::vector<std::uint8_t> Buffer::into_vec<std::uint8_t>(Buffer);
template std::vector<float> Buffer::into_vec<float>(Buffer);
template std::vector<std::int32_t> Buffer::into_vec<std::int32_t>(Buffer);

Buffer Buffer::pack_i4(std::span<const std::uint8_t> codes) {
  std::vector<std::uint8_t> packed;
  packed.reserve(utils::div_ceil(codes.size(), 2));
  std::size_t i = 0;
  for (; i + 1 < codes.size(); i += 2) packed.push_back(pack_i4_pair(codes[i], codes[i + 1]));
  if (i < codes.size()) packed.push_back(pack_i4_pair(codes[i]));
  return from_vec(std::move(packed));
}

Buffer Buffer::pack_i4(std::uint64_t count, std::uint8_t code) {
  std::vector<std::uint8_t> packed(static_cast<std::size_t>(count / 2), pack_i4_pair(code, code));
  if (count % 2 != 0) packed.push_back(pack_i4_pair(code));
  return from_vec(std::move(packed));
}

std::vector<std::int8_t> Buffer::unpack_i4() const {
  auto bytes = as_slice();
  std::vector<std::int8_t> out;
  out.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    auto [low, high] = unpack_i4_pair(b);
    out.push_back(low);
    out.push_back(high);
  }
  return out;
}

// ---- forms ----------------------------------------------------------------------------------

void npu_debug(std::string& out, const Buffer& b) {
  auto bytes = b.as_slice();
  if (bytes.empty()) {
    out += "empty";
    return;
  }
  std::uint64_t limit = trace_line_limit();
  std::uint64_t lines = (bytes.size() + 19) / 20;
  std::uint64_t shown = std::min(lines, limit);
  for (std::uint64_t line = 0; line < shown; ++line) {
    std::size_t begin = static_cast<std::size_t>(line * 20);
    std::size_t end = std::min(bytes.size(), begin + 20);
    out += '[';
    for (std::size_t i = begin; i < end; ++i) {
      if (i != begin) out += ", ";
      fmt::format_to(std::back_inserter(out), "{}", bytes[i]);
    }
    out += "]\n";
  }
  auto reach = try_mul<std::uint64_t>(20, limit);
  if (reach && bytes.size() > *reach) out += "......\n";
}

void npu_display(std::string& out, const Buffer& b) {
  npu_debug(out, b);
}

std::uint64_t npu_hash(const Buffer& b) {
  auto bytes = b.as_slice();
  return hash_detail::hash_bytes(bytes.data(), bytes.size());
}

std::uint64_t npu_stored_size(const Buffer& b) {
  return checked_add<std::uint64_t>(8, b.size());
}

void npu_stored_write(stored::Writer& w, const Buffer& b) {
  auto bytes = b.as_slice();
  w.u64(bytes.size());
  w.bytes(bytes.data(), bytes.size());
}

void npu_stored_read(stored::Reader& r, Buffer& b) {
  std::uint64_t count = r.u64();
  if (count > r.remaining()) stored::Reader::fail_eof();
  b = Buffer::from_bytes(r.take(static_cast<std::size_t>(count)));
}

}  // namespace npu
