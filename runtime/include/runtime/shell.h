// SHELL: a command through the machine's command processor.
#pragma once

#include <string>

#include "dospc/types.h"

namespace runtime {

// Runs `command` ("MEM", "dir/o/b >dir.pmd", "COPY PMII_1.DAT CODE.BAS" ...) and waits
// for it; returns the exit status the command processor keeps, which callers may ignore.
// Each call first loads the command processor, which takes the machine time it took on
// the PCs of the time (kCommandProcessorLoadUs).
int shell(const std::string& command);
inline constexpr dospc::micros kCommandProcessorLoadUs = 60'000;

}  // namespace runtime
