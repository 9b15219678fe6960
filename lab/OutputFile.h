#pragma once

#include <QString>
#include <functional>

// Writes a file whole or not at all: `write` fills a temporary file beside
// the target, which then replaces the target. On any failure nothing is left
// behind and the result is false.
bool WriteWhole(const QString& path,
                const std::function<bool(const QString& temporary)>& write);
