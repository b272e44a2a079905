// SHELL: a command through the machine's command processor.
#pragma once

#include <string>

namespace runtime {

// Runs `command` ("MEM", "dir/o/b >dir.pmd", "COPY PMII_1.DAT CODE.BAS" ...) and waits
// for it; returns the exit status the command processor keeps, which callers may ignore.
int shell(const std::string& command);

}  // namespace runtime
