#include "utils/algo/scalar.h"

#include <cmath>

namespace npu::utils {

double sigmoid(double x) {
  double e = std::exp(x);
  double q = e / (e + 1.0);
  if (std::isnan(q)) return std::copysign(1.0, x);
  return q;
}

double silu(double x) {
  return x * sigmoid(x);
}

double softplus(double x) {
  return std::log(std::exp(x) + 1.0);
}

double power(double base, double exponent) {
  return std::pow(base, exponent);
}

double tanh(double x) {
  double e = std::exp(x + x);
  // inf / inf would be NaN: the limit is 1.
  if (std::isinf(e)) return 1.0;
  return (e - 1.0) / (e + 1.0);
}

double erf(double x) {
  // The C library's erf is the fdlibm algorithm with its published
  // coefficients.
  return std::erf(x);
}

float erf32(float x) {
  return static_cast<float>(erf(static_cast<double>(x)));
}

double gelu(double x) {
  double h = 0.5 * x;
  return (erf(x * 0.7071067811865476) + 1.0) * h;
}

float gelu32(float x) {
  float a = 0.5f * x;
  float b = x * 0.70710677f;
  return (erf32(b) + 1.0f) * a;
}

double elu(double x, float alpha) {
  if (x >= 0.0 || std::isnan(x)) return x;
  return (std::exp(x) - 1.0) * static_cast<double>(alpha);
}

}  // namespace npu::utils
