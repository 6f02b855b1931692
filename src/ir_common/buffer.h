#pragma once
// The byte storage of tensor data.
//
// A `Buffer` is a shared, reference-counted memory record (`BufferMemory`)
// plus the number of bytes in use. Copying a buffer only adds a reference;
// every access that may write first makes the memory the buffer's own
// (`make_unique`: copy-on-write), so a writer never changes bytes that
// another holder sees. A buffer does not know the element type of its bytes:
// sizes and capacities count bytes.
//
// Memory comes from a fresh block (`Buffer::create`: 4096-byte aligned,
// zero-filled), a vector whose storage is adopted without a copy
// (`Buffer::from_vec`), memory lent with its own release function
// (`Buffer::adopt`), or nothing (the empty buffer).
//
// Debug text: the bytes as lines of up to 20 decimal values ("[0, 1, 255]\n"),
// at most BUFFER_TRACE_LINE_LIMIT lines (default 1000000) then "......\n";
// "empty" for no bytes. Stored form: the used bytes as a byte list. Equality
// and hash: the used bytes.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <typeinfo>
#include <variant>
#include <vector>

#include "utils/core/error.h"
#include "utils/core/stored.h"

namespace npu {

template <typename E>
class NdViewOf;
template <typename T>
class NdArray;
struct ShapeWithStride;
struct i4;

// A plain release function: called with the data pointer and the capacity.
using ReleaseFn = void (*)(std::uint8_t* data, std::uint64_t capacity);

// What releases a memory record's storage when its last holder goes.
class Deallocator {
 public:
  using Closure = std::move_only_function<void(std::uint8_t*, std::uint64_t)>;

  // Nothing is released.
  Deallocator() = default;
  static Deallocator from_fn(ReleaseFn fn);
  // Called once, then destroyed.
  static Deallocator from_closure(Closure closure);
  // Owns an adopted vector of T; releasing destroys it.
  template <typename T>
  static Deallocator owning(std::vector<T> vector);

  bool is_none() const { return std::holds_alternative<std::monostate>(kind_); }
  // The adopted vector of T, or nullptr when the storage is not one.
  template <typename T>
  std::vector<T>* vector_of();

  // Runs the release once; afterwards the deallocator is none.
  void run(std::uint8_t* data, std::uint64_t capacity);

 private:
  struct VectorOwner {
    virtual ~VectorOwner() = default;
    virtual const std::type_info& element_type() const = 0;
  };
  template <typename T>
  struct VectorOwnerOf final : VectorOwner {
    std::vector<T> vector;
    explicit VectorOwnerOf(std::vector<T> v) : vector(std::move(v)) {}
    const std::type_info& element_type() const override { return typeid(T); }
  };

  std::variant<std::monostate, ReleaseFn, Closure, std::unique_ptr<VectorOwner>> kind_;
};

// The storage behind buffers; released by its deallocator when the last
// holder goes.
class BufferMemory {
 public:
  BufferMemory(Deallocator deallocator, std::uint8_t* data, std::uint64_t capacity)
      : deallocator_(std::move(deallocator)), data_(data), capacity_(capacity) {}
  BufferMemory(const BufferMemory&) = delete;
  BufferMemory& operator=(const BufferMemory&) = delete;
  ~BufferMemory() { deallocator_.run(data_, capacity_); }

  std::uint8_t* data() const { return data_; }
  std::uint64_t capacity() const { return capacity_; }
  Deallocator& deallocator() { return deallocator_; }
  // Bytes 0 .. capacity.
  std::span<const std::uint8_t> as_slice() const { return {data_, capacity_}; }

  // Gives `holder` memory of its own: the memory itself when `holder` is its
  // only owner, otherwise a 4096-aligned copy of all capacity bytes (the
  // other holders keep the old memory).
  static BufferMemory& make_unique(std::shared_ptr<BufferMemory>& holder);

 private:
  Deallocator deallocator_;
  std::uint8_t* data_;
  std::uint64_t capacity_;
};

class Buffer {
 public:
  // The empty buffer: no bytes, nothing to release.
  Buffer();

  // A new 4096-aligned, zero-filled block of n bytes; size = capacity = n.
  static Buffer create(std::uint64_t n);
  // A new block holding a copy of the bytes.
  static Buffer from_bytes(std::span<const std::uint8_t> bytes);
  // Memory lent by its owner: `length` bytes at `data`, released through
  // `release` when the last buffer that shares it goes.
  static Buffer adopt(std::uint8_t* data, std::uint64_t length, Deallocator release);
  // A buffer over existing memory with `size` bytes in use.
  Buffer(std::shared_ptr<BufferMemory> mem, std::uint64_t size);

  // Typed constructors: a copy of the values, or the vector's own storage
  // (capacity: the vector's capacity; size: its length; no byte copied; the
  // slots beyond the length become zeros). `from_vec` has no bool form.
  template <typename T>
  static Buffer from_slice(std::span<const T> values);
  template <typename T>
  static Buffer from_vec(std::vector<T> values);

  // Consumes a buffer and gives its used bytes as a vector of T (uint8_t,
  // float or int32_t). No byte is copied when the buffer alone holds memory
  // adopted from a vector of T; otherwise the used bytes are copied.
  template <typename T>
  static std::vector<T> into_vec(Buffer buffer);

  // Packs 4-bit codes held one per byte two to a byte: code 2k in bits 0-3 of
  // byte k, code 2k+1 in bits 4-7 (0 after an odd last code); only the low
  // four bits of each code count. The second form packs `count` copies of
  // one code.
  static Buffer pack_i4(std::span<const std::uint8_t> codes);
  static Buffer pack_i4(std::uint64_t count, std::uint8_t code);
  // The packed 4-bit values of the used bytes, one sign-extended value per
  // byte, low half first: 2 x size values.
  std::vector<std::int8_t> unpack_i4() const;

  std::uint64_t size() const { return size_; }
  std::uint64_t capacity() const { return mem_->capacity(); }
  bool empty() const { return size_ == 0; }
  const BufferMemory& mem() const { return *mem_; }
  // Whether other buffers share this buffer's memory.
  bool is_shared() const { return mem_.use_count() > 1; }

  // The used bytes; size > capacity stops.
  std::span<const std::uint8_t> as_slice() const;
  // The used bytes, writable; makes the memory the buffer's own first.
  std::span<std::uint8_t> as_mut_slice();

  // The used bytes as values of T; a size or capacity that is not a multiple
  // of sizeof(T) stops.
  template <typename T>
  std::span<const T> as_slice_of() const;
  template <typename T>
  std::span<T> as_mut_slice_of();

  // n-dimensional views of the bytes as values of T: the sizes and element
  // strides of `layout`, the first element `offset` elements from the start.
  // A view that reaches past the used bytes is the error "shape range exceeds
  // the buffer(<size>):\n<layout>". The writable view first makes the memory
  // the buffer's own, and only when the range check has passed.
  template <typename T>
  Result<NdViewOf<const T>> array_view(ShapeWithStride layout, std::uint64_t offset) const&;
  template <typename T>
  Result<NdViewOf<T>> array_view_mut(ShapeWithStride layout, std::uint64_t offset) &;
  // A view of a temporary buffer's memory would dangle.
  template <typename T>
  void array_view(ShapeWithStride, std::uint64_t) const&& = delete;
  template <typename T>
  void array_view_mut(ShapeWithStride, std::uint64_t) && = delete;
  // The packed 4-bit values (see unpack_i4) viewed through `layout` from value
  // `offset` on, copied into a new array; "shape range exceeds the buffer"
  // when the view reaches past them.
  Result<NdArray<i4>> unpack_i4_array(ShapeWithStride layout, std::uint64_t offset) const;

  // Gives the buffer memory of its own (see BufferMemory::make_unique).
  BufferMemory& make_unique() { return BufferMemory::make_unique(mem_); }

  // Drops the memory and becomes empty; other holders are not affected.
  void reset();
  // Sets the bytes in use (up to the capacity; more stops). No byte changes.
  void set_size(std::uint64_t n);

  // The bytes as `rows` rows whose length is raised to a multiple of
  // `alignment`; the same memory when no row grows.
  Buffer align_rows(std::uint64_t rows, std::uint64_t alignment) const;

  friend bool operator==(const Buffer& a, const Buffer& b);

 private:
  // Stops unless `data` is a multiple of `alignment`, before it is read as
  // values that need that alignment.
  static void check_alignment(const void* data, std::size_t alignment);

  std::shared_ptr<BufferMemory> mem_;
  std::uint64_t size_ = 0;
};

// The text dump (also the debug text).
void npu_debug(std::string& out, const Buffer& b);
void npu_display(std::string& out, const Buffer& b);
std::uint64_t npu_hash(const Buffer& b);
std::uint64_t npu_stored_size(const Buffer& b);
void npu_stored_write(stored::Writer& w, const Buffer& b);
void npu_stored_read(stored::Reader& r, Buffer& b);

// ---- templates -----------------------------------------------------------------

template <typename T>
Deallocator Deallocator::owning(std::vector<T> vector) {
  Deallocator d;
  d.kind_ = std::unique_ptr<VectorOwner>(new VectorOwnerOf<T>(std::move(vector)));
  return d;
}

template <typename T>
std::vector<T>* Deallocator::vector_of() {
  auto* owner = std::get_if<std::unique_ptr<VectorOwner>>(&kind_);
  if (owner == nullptr || (*owner)->element_type() != typeid(T)) return nullptr;
  return &static_cast<VectorOwnerOf<T>&>(**owner).vector;
}

}  // namespace npu
