#pragma once
// The operator kinds of variant index 49 (`LowLevelExpand`) to 144
// (`HaloExchange`), one record each in namespace `npu::ir::op`.

#include "ir/operator/kinds_49_144_nested.h"  // IWYU pragma: export
#include "ir/operator/kinds_49_144_plain.h"   // IWYU pragma: export
