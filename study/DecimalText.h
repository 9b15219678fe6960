#pragma once

#include <string>

// A double as the shortest decimal that reads back as the same double
// ("0.1", "5000", "1.5e-07"): what the tables write.
std::string DecimalText(double value);
