#include "StudentT.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

// log(Gamma(a + 1/2) / Gamma(a)). From lgamma where the values are small;
// for large a the difference of two large logarithms would lose digits, so
// its asymptotic series instead (terms below 1e-17 from a = 40).
double LogHalfRatio(double a) {
  if (a < 40) {
    return std::lgamma(a + 0.5) - std::lgamma(a);
  }
  const double inverse = 1 / a;
  const double squared = inverse * inverse;
  return 0.5 * std::log(a) +
         inverse * (-1.0 / 8 +
                    squared * (1.0 / 192 + squared * (-1.0 / 640 +
                                                      squared * 17.0 / 14336)));
}

// The continued fraction of the regularised incomplete beta function
// I_x(a, b), by the modified Lentz method: for x < 1/2 and a >= 1/2, where
// it converges in a few terms.
double BetaFraction(double a, double b, double x) {
  constexpr double tiny = 1e-300;
  constexpr double epsilon = 1e-16;
  double c = 1;
  double d = 1 - (a + b) * x / (a + 1);
  d = 1 / (std::fabs(d) < tiny ? tiny : d);
  double fraction = d;
  for (int m = 1; m < 100000; ++m) {
    const double m2 = 2.0 * m;
    for (int odd = 0; odd < 2; ++odd) {
      const double term =
          odd == 0 ? m * (b - m) * x / ((a + m2 - 1) * (a + m2))
                   : -(a + m) * (a + b + m) * x / ((a + m2) * (a + m2 + 1));
      d = 1 + term * d;
      d = 1 / (std::fabs(d) < tiny ? tiny : d);
      c = 1 + term / c;
      c = std::fabs(c) < tiny ? tiny : c;
      fraction *= d * c;
      if (odd == 1 && std::fabs(d * c - 1) < epsilon) {
        return fraction;
      }
    }
  }
  return fraction;
}

// The hypergeometric series 2F1(a + b, 1; a + 1; x), of which
// I_x(a, b) = x^a (1 - x)^b / (a B(a, b)) times it: terms all positive, so
// without cancellation, and few for x below 1/2 unless a is large.
double BetaSeries(double a, double b, double x) {
  double sum = 1;
  double term = 1;
  for (int n = 0; n < 10000000; ++n) {
    term *= (a + b + n) / (a + 1 + n) * x;
    sum += term;
    if (term < 1e-17 * sum) {
      break;
    }
  }
  return sum;
}

// P(T > t) for t >= 0: I_x(dof / 2, 1 / 2) / 2 with x = dof / (dof + t^2).
double UpperTail(double t, double dof) {
  const double a = dof / 2;
  const double b = 0.5;
  const double ratio = t * t / dof;
  // log x and log(1 - x), each without cancellation.
  const double logX = -std::log1p(ratio);
  const double logY = std::log(ratio) + logX;
  // log B(a, 1/2) = log Gamma(1/2) - log(Gamma(a + 1/2) / Gamma(a)).
  const double logBeta = 0.5 * std::log(std::numbers::pi) - LogHalfRatio(a);
  const double front = std::exp(a * logX + b * logY - logBeta);
  // Near the centre (t^2 < dof) the series of
  // I_{1-x}(1/2, dof / 2) = 1 - I_x(dof / 2, 1/2), unless the tail is so
  // small that the difference would lose digits; else the fraction of x.
  if (ratio < 1) {
    const double tail =
        (1 - front * BetaSeries(b, a, -std::expm1(logX)) / b) / 2;
    if (tail > 1e-3) {
      return tail;
    }
  }
  return front * BetaFraction(a, b, std::exp(logX)) / a / 2;
}

// The density at t.
double Density(double t, double dof) {
  return std::exp(LogHalfRatio(dof / 2) -
                  0.5 * std::log(dof * std::numbers::pi) -
                  (dof + 1) / 2 * std::log1p(t * t / dof));
}

// The standard normal's quantile at p, to about 1e-9 (Acklam's rational
// approximation): a start only.
double NormalQuantile(double p) {
  constexpr double a[] = {-3.969683028665376e+01, 2.209460984245205e+02,
                          -2.759285104469687e+02, 1.383577518672690e+02,
                          -3.066479806614716e+01, 2.506628277459239e+00};
  constexpr double b[] = {-5.447609879822406e+01, 1.615858368580409e+02,
                          -1.556989798598866e+02, 6.680131188771972e+01,
                          -1.328068155288572e+01};
  constexpr double c[] = {-7.784894002430293e-03, -3.223964580411365e-01,
                          -2.400758277161838e+00, -2.549732539343734e+00,
                          4.374664141464968e+00,  2.938163982698783e+00};
  constexpr double d[] = {7.784695709041462e-03, 3.224671290700398e-01,
                          2.445134137142996e+00, 3.754408661907416e+00};
  const auto tail = [&](double q) {
    const double s = std::sqrt(-2 * std::log(q));
    return (((((c[0] * s + c[1]) * s + c[2]) * s + c[3]) * s + c[4]) * s +
            c[5]) /
           ((((d[0] * s + d[1]) * s + d[2]) * s + d[3]) * s + 1);
  };
  if (p < 0.02425) {
    return tail(p);
  }
  if (p > 1 - 0.02425) {
    return -tail(1 - p);
  }
  const double q = p - 0.5;
  const double r = q * q;
  return (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) *
         q / (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
}

// The upper quantile t > 0 with P(T > t) = q, q < 1/2.
double UpperQuantile(double q, double dof) {
  // Cornish-Fisher from the normal quantile (Abramowitz and Stegun 26.7.5).
  const double z = -NormalQuantile(q);
  const double z2 = z * z;
  const double g1 = (z2 + 1) * z / 4;
  const double g2 = ((5 * z2 + 16) * z2 + 3) * z / 96;
  const double g3 = (((3 * z2 + 19) * z2 + 17) * z2 - 15) * z / 384;
  double t = z + (g1 + (g2 + g3 / dof) / dof) / dof;
  // Newton within [low, high], which holds the root: P(T > t) falls in t.
  double low = 0;
  double high = std::numeric_limits<double>::infinity();
  for (int step = 0; step < 200; ++step) {
    if (!(t > low && t < high)) {
      t = std::isinf(high) ? 2 * low + 1 : (low + high) / 2;
    }
    const double excess = UpperTail(t, dof) - q;
    if (excess > 0) {
      low = t;
    } else {
      high = t;
    }
    const double next = t + excess / Density(t, dof);
    if (std::fabs(next - t) <= 1e-15 * t) {
      return next;
    }
    t = next;
  }
  return t;
}

}  // namespace

double StudentTQuantile(double p, double dof) {
  if (p == 0.5) {
    return 0;
  }
  const double q = p < 0.5 ? p : 1 - p;
  const double sign = p < 0.5 ? -1 : 1;
  if (dof == 1) {
    return sign / std::tan(std::numbers::pi * q);
  }
  if (dof == 2) {
    return sign * (1 - 2 * q) / std::sqrt(2 * q * (1 - q));
  }
  return sign * UpperQuantile(q, dof);
}
