// tvbuild's entry point: the virtual PC runs the builder with the command tail.
#include <string>
#include <vector>

#include "dospc/machine.h"
#include "tvbuild.h"

namespace {

// What --help prints.
constexpr const char* kHelp =
    "Usage: tvbuild [/C45] [--help] [--version]\n"
    "\n"
    "tvbuild builds the Tarvik.Library for QuickBASIC 4.5 or 7.1: it writes the response\n"
    "file QBresp.tmp and runs the compiler's LIB and LINK through the DOS command processor,\n"
    "giving tarvik45.lib and TARVIK45.QLB (or tarvik71.lib and TARVIK71.QLB) in the current\n"
    "folder. The object modules are read from files\\45\\, files\\71\\ and files\\Shared\\ below it.\n"
    "\n"
    "Setup > Program: the compiler and library folders and the log switch. Setup > Library:\n"
    "the components and up to four extra objects. File: build for 4.5 or 7.1, view the\n"
    "linker's build.log, exit. Esc on the main screen ends. Settings are kept in tvbuild.dat.\n"
    "/C45 (any case) builds for 4.5 in text mode, asking for the compiler folder first.\n"
    "\n"
    "The virtual PC (window or headless, drives, video, EMS, mouse) is set with DOSPC_\n"
    "environment variables: see \"Machine settings\" in README.md.";

}  // namespace

int main(int argc, char** argv) {
  // The lambda leaves the machine parameter unnamed because the builder's code reaches the virtual
  // PC through dospc::pc().
  return dospc::run_program({"tvbuild", SUITE_DATA_DIR, kHelp}, argc, argv,
                            [](dospc::Machine&, const std::vector<std::string>& args) {
                              std::string tail;
                              // Arguments are joined with single blanks and no leading one: "/c45"
                              // and "x" give "/c45 x". The blank depends on tail being non-empty,
                              // not on the argument's position, so empty arguments at the front
                              // add nothing.
                              for (const auto& a : args) tail += (tail.empty() ? "" : " ") + a;
                              // Start only searches the tail for "/C45", so the switch may stand
                              // at any position among the arguments. The call returns once the
                              // text-mode build is done or the user leaves the main screen.
                              tvbuild::Start(tail);
                            });
}
