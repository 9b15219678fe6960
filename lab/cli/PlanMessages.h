#pragma once

#include <string>

#include "PlanError.h"

// The lab's words for a plan the engine refuses: the field named by its
// option, the problem as the lab has always said it.
std::string PlanMessage(const PlanError& error);
