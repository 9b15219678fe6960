#pragma once

// The quantile at `p` (0 < p < 1) of Student's t distribution with `dof`
// (> 0) degrees of freedom: the t with P(T <= t) = p. Exact formulas for 1
// and 2 degrees of freedom; otherwise a Cornish-Fisher start polished by
// Newton's method on the distribution function (the regularised incomplete
// beta function, by its continued fraction), within a bracket it never
// leaves, to about 1e-14 relative.
double StudentTQuantile(double p, double dof);
