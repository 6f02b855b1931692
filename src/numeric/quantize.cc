#include "numeric/quantize.h"

#include "utils/core/text.h"

namespace npu::quantize_detail {

void abnormal_scale(double scale) {
  panic("abnormal scale: {}", disp(scale));
}

}  // namespace npu::quantize_detail
