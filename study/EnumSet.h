#pragma once

#include <array>
#include <cstddef>

// Which of an enum's `Count` values, 0..Count-1, were asked for.
template <typename Enum, std::size_t Count>
struct EnumSet {
  std::array<bool, Count> Asked{};

  bool Has(Enum value) const { return Asked[static_cast<std::size_t>(value)]; }
  void Add(Enum value) { Asked[static_cast<std::size_t>(value)] = true; }
  bool Any() const { return Asked != decltype(Asked){}; }
  friend bool operator==(const EnumSet&, const EnumSet&) = default;
};
