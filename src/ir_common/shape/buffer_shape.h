#pragma once
// How a tensor lies in the on-chip memories: partitioning axes spread it over
// the slices, in-slice axes are walked inside one slice, and the tail axes are
// the innermost run whose volume is padded up to `tail_shape_alignment`.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "ir_common/access/projection.h"
#include "ir_common/axis/axis_desc.h"
#include "ir_common/axis_index.h"
#include "ir_common/element_type.h"
#include "utils/core/error.h"
#include "utils/core/record.h"

namespace npu {

struct ProjectionShape;

struct BufferShape {
  std::vector<AxisTagSize> partitioning_shape;
  std::vector<AxisTagSize> in_slice_shape;
  std::vector<AxisTagSize> tail_shape;
  std::uint64_t tail_shape_alignment = 0;
  NPU_RECORD(BufferShape, partitioning_shape, in_slice_shape, tail_shape, tail_shape_alignment)

  // "invalid partitioning shape volume" unless the partition count (sizes
  // rounded up to powers of two) equals the number of slices.
  static Result<void> validate_partitioning_shape(std::span<const AxisTagSize> partitioning);
  static Result<BufferShape> new_checked(std::vector<AxisTagSize> partitioning,
                                         std::vector<AxisTagSize> in_slice,
                                         std::vector<AxisTagSize> tail, std::uint64_t alignment);

  // ---- volumes ----
  std::uint64_t tail_volume() const;
  // The tail volume rounded up to the alignment (unrounded for alignment 0).
  std::uint64_t aligned_tail_shape_volume() const;
  std::uint64_t tail_padding() const;
  // Error for an alignment of 0.
  Result<bool> has_tail_padding() const;
  std::uint64_t slice_volume() const;
  // The product of the partition sizes each rounded up to a power of two.
  std::uint64_t partition_count() const;
  std::uint64_t aligned_volume() const;

  // ---- axes ----
  std::array<const std::vector<AxisTagSize>*, 3> axis_lists() const {
    return {&partitioning_shape, &in_slice_shape, &tail_shape};
  }
  std::size_t ndim() const;
  const AxisTagSize* axis(std::uint64_t position) const;
  AxisTagSize* axis_mut(std::uint64_t position);
  const AxisTagSize* axis_by_tag(const AxisTag& tag) const;
  // The position of the first axis carrying the tag.
  std::optional<std::size_t> find_axis(const AxisTag& tag) const;
  const AxisTagSize* outermost_inner_axis() const;
  // Axes of size 2 or more grouped by label text, each list by stride
  // (largest first).
  std::map<std::string, std::vector<AxisTagSize>> axes_by_label() const;
  // All axes with row-major strides and unrounded partitions.
  ProjectionShape to_projection_shape() const;
  // The in-slice axes with contiguous strides starting at the aligned tail
  // volume.
  Projection in_slice_projection() const;

  // ---- edits ----
  void remove_axis(AxisIndex position);
  // Splits the first axis carrying the tag inside its list, or "unknown
  // axis(shape: {}, tag: {})".
  Result<void> split_axis_by_tag(const AxisTag& tag, std::uint64_t inner_size);
  // Moves the tail axes beyond the first aligned inner run to the in-slice list.
  Result<void> tail_alignment_split();
  // Whether the whole tail is needed to reach the first aligned inner run.
  Result<bool> tail_is_single_run() const;
  void move_in_slice_to_tail(std::size_t n);
  void move_tail_to_in_slice(std::size_t n);
  void widen_tail(std::uint64_t factor);
  Result<void> scale_down_tail(std::uint64_t factor, bool allow_round_up);
  Result<void> normalize();
  Result<BufferShape> normalized() const;
  // Re-cuts in-slice and tail at `words`-element strides and sets the
  // alignment to `words`.
  Result<void> split_tail_to_words(std::uint64_t words);

  // ---- fixed buffers of the tensor-unit and vector-engine models ----
  // The register file written by a second-generation command, in elements of
  // `type`.
  static Result<BufferShape> register_file(const ElementType& type);
  // The buffer of a vector-engine pass with `height` rows per slice.
  static Result<BufferShape> vector_engine_pass(std::uint64_t height);
  // The per-slice tensor of the fetch sequencer: its partition axis carries a
  // fresh label of 10 alphanumeric characters drawn from `rng`, a seeded
  // generator, so that equal generator states give equal shapes.
  static Result<BufferShape> fetch_sequencer(std::mt19937_64& rng);

  // The plain debug form or, when the partitioning is valid, the table form.
  std::string pretty() const;
};

// "partitioning_shape: [p=8], in_slice_shape: [], tail_shape: [c_1=32],
// tail_shape_alignment: 32".
void npu_display(std::string& out, const BufferShape& s);

// The error of an operation that divides by a zero tail alignment.
Error zero_tail_alignment_error();

}  // namespace npu
