#pragma once

#include "GenerationRule.h"

// A vector width's name, for the names of the tests that run at each.
inline const char* NameOf(VectorWidth width) {
  switch (width) {
    case VectorWidth::Baseline:
      return "Baseline";
    case VectorWidth::Avx2:
      return "Avx2";
    case VectorWidth::Avx512:
      return "Avx512";
  }
  return "";
}
