#pragma once

#include <QJsonObject>
#include <string>

#include "Output.h"

// Where an output came from, beside it: for a file FILE the lab writes
// FILE.json with the tool's version, the exact command line, the date, the
// option the file answers and what the runs were (`runs`, the command's
// own), so that any output can be traced and made again. Standard output,
// devices and FIFOs get none.

// The command line, as the process was started: RunLab records it first.
void RecordCommandLine(int argc, char** argv);

// The sidecar of the output for `option`, for Output::SetSidecar. Besides
// the above it says what the file holds: `file` has its `bytes`, its SHA-256
// `sha256` and, for the CSV outputs, its `rows` below the header.
// `facts` are the output's own, each a key of the sidecar (a picture's
// "generation").
Output::SidecarMaker Sidecar(const std::string& option, const QJsonObject& runs,
                             const QJsonObject& facts = {});

// The sidecar of a partial file, for Output::KeepWhenInterrupted: the same
// but for `file`, with "partial": true.
std::string PartialSidecar(const std::string& option, const QJsonObject& runs,
                           const QJsonObject& facts = {});

// What `file` holds, as a sidecar's `file` says it; throws InputError when it
// cannot be read. `csv` counts its rows.
QJsonObject FileFacts(const std::string& path, bool csv);

// A sidecar at `sidecarPath` itself, for outputs that are many files.
void WriteSidecarAt(const std::string& sidecarPath, const std::string& option,
                    const QJsonObject& runs);

// A sidecar as it was written; throws InputError when it cannot be read.
QJsonObject ReadSidecar(const std::string& path);
