// ptredit: the editor of 16x16 mouse-pointer images (.CUR files).
#include "dospc/machine.h"
#include "ptredit.h"

namespace {

// What --help prints.
constexpr const char* kHelp =
    "Usage: ptredit [--help] [--version]\n"
    "\n"
    "ptredit edits the 16x16 mouse-pointer images that the Tarvik.Library's SVGA mouse\n"
    "support draws, on a 640x480 screen: paint the grid with the mouse, shift, turn and\n"
    "mirror the image with the eight buttons, try it as the live pointer, and save it as\n"
    "a .CUR text file in the current folder.\n"
    "\n"
    "Left button: paint a cell in the current colour (pick colours from the palette strip\n"
    "or anywhere on the screen with the right button). T: the image as the live pointer,\n"
    "R: the editor's own pointer back. S save, L load (a name of one to eight characters;\n"
    "\".CUR\" is added). C clears the grid, ? and / turn the tips on and off, Esc ends.\n"
    "\n"
    "The virtual PC (window or headless, drives, video, EMS, mouse) is set with DOSPC_\n"
    "environment variables: see \"Machine settings\" in README.md.";

}  // namespace

// Hands the program's name, data folder and help text, with the raw command line, to run_program,
// and returns its result as the exit status.
int main(int argc, char** argv) {
  // The editor runs inside the callback, so it starts only when run_program calls it with a
  // Machine. Both parameters are left unnamed because Editor() takes nothing: command-line words
  // passed here have no effect on it. The callback returns no value, so the exit status is
  // run_program's own.
  return dospc::run_program({"ptredit", SUITE_DATA_DIR, kHelp}, argc, argv,
                            [](dospc::Machine&, const std::vector<std::string>&) { ptredit::Editor(); });
}
