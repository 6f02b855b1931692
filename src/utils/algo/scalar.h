#pragma once
// The scalar activation functions that every host evaluation shares (lookup
// tables, reference kernels, vector-engine passes, tensor kernels), in IEEE
// binary64 unless the name says 32. Each is evaluated in the stated order so
// that every caller gets the same bits.

namespace npu::utils {

// e / (e + 1) with e = exp(x); 1 carrying the sign of x when that is NaN
// (exp overflowed, or x is NaN).
double sigmoid(double x);
// sigmoid(x) * x, with the same rule.
double silu(double x);
// log(exp(x) + 1).
double softplus(double x);
// pow(base, exponent).
double power(double base, double exponent);
// (e - 1) / (e + 1) with e = exp(x + x); 1 once e overflows.
double tanh(double x);
// The error function (the fdlibm rational approximations).
double erf(double x);
// erf of x widened to binary64, narrowed back.
float erf32(float x);
// (erf(x * 0.7071067811865476) + 1) * (0.5 * x).
double gelu(double x);
// (erf32(x * 0.70710677f) + 1) * (0.5f * x), in binary32 except erf.
float gelu32(float x);
// x when x >= 0 or NaN, else (exp(x) - 1) * alpha.
double elu(double x, float alpha);

}  // namespace npu::utils
