#pragma once
// One step of a processing element's execution in the low-level IR: an
// operator to run, a load or a store between two tensors, or a barrier.
//
// Debug texts: "Operator { operator: Operator { name: .., option: .. } }",
// "Load { input: TensorIndex(1), output: TensorIndex(2) }",
// "Store { input: .., output: .., offset: [..] }", "Barrier". Stored form: the
// u32 variant index (0 Operator, 1 Load, 2 Store, 3 Barrier), then the
// variant's fields in order.
//
// The variant's members, hash, debug text and stored form are compiled once,
// in gir_instruction.cc.

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "ir/operator/operator.h"
#include "ir_common/tensor/tensor_index.h"
#include "utils/core/record.h"
#include "utils/core/traits.h"

namespace npu::stored {
class Writer;
class Reader;
}  // namespace npu::stored

namespace npu::ir::gir {

// Runs an operator. Its one field prints as "operator".
struct InstructionOperator {
  Operator op;

  static constexpr std::string_view npu_record_name = "Operator";
  static constexpr record::Kind npu_record_kind = record::Kind::Named;
  static constexpr auto npu_record_fields() {
    return std::tuple{
        record::Field<InstructionOperator, Operator>{"operator", &InstructionOperator::op}};
  }
  friend bool operator==(const InstructionOperator&, const InstructionOperator&) = default;
};

// Copies a tensor into another.
struct InstructionLoad {
  TensorIndex input;
  TensorIndex output;
  NPU_RECORD_NAMED(InstructionLoad, "Load", input, output)
};

// Writes a tensor into another at an offset along each axis.
struct InstructionStore {
  TensorIndex input;
  TensorIndex output;
  std::vector<std::uint64_t> offset;
  NPU_RECORD_NAMED(InstructionStore, "Store", input, output, offset)
};

struct InstructionBarrier {
  NPU_RECORD_NAMED(InstructionBarrier, "Barrier")
};

class Instruction {
 public:
  using Operator = InstructionOperator;
  using Load = InstructionLoad;
  using Store = InstructionStore;
  using Barrier = InstructionBarrier;
  using Variant = std::variant<Operator, Load, Store, Barrier>;

  Variant value;
  NPU_TRANSPARENT(Instruction, value)

  // A barrier.
  Instruction();
  // One of the four variant records. Explicit: an implicit conversion would
  // let the hooks below take a variant record for an Instruction.
  template <typename V>
  requires traits::VariantAlternative<Variant, std::remove_cvref_t<V>>
  explicit Instruction(V&& v) : value(std::forward<V>(v)) {}

  Instruction(const Instruction& other);
  Instruction(Instruction&& other) noexcept;
  Instruction& operator=(const Instruction& other);
  Instruction& operator=(Instruction&& other) noexcept;
  ~Instruction();

  friend std::uint64_t npu_hash(const Instruction& i);
  friend void npu_debug(std::string& out, const Instruction& i);
  friend std::uint64_t npu_stored_size(const Instruction& i);
  friend void npu_stored_write(stored::Writer& w, const Instruction& i);
  friend void npu_stored_read(stored::Reader& r, Instruction& i);
};

}  // namespace npu::ir::gir
