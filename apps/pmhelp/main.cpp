// pmhelp: the sprite editor's detailed help viewer. A menu of eight topics on page 2 of
// the 640x480 256-colour screen; the digit keys of the main keyboard open the pages,
// 8 ends the program.
#include <string>
#include <vector>

#include "dospc/machine.h"
#include "help.h"
#include "library.h"

namespace pmhelp {

void HelpViewer() {
  Set640x480();
  for (int k = 0; k <= 63; ++k) ChangePal(kRampFirst + k, 0, 0, k);
  Setpage(2);
  ViewPage(2);
  HelpMenu();

  // Scan codes 2-8 are the keys 1-7 of the main keyboard, 9 is the key 8; each test
  // reads the latest scan code afresh.
  for (bool done = false; !done;) {
    for (int code = 2; code <= 9; ++code) {
      if (KeyScan() != code) continue;
      if (code == 9) {
        done = true;
        break;
      }
      TopicPage(kTopics[size_t(code - 2)]);
    }
  }
  Palette::FadeOut();
  ResetScreen();
}

}  // namespace pmhelp

// What --help prints.
constexpr const char* kHelp =
    "Usage: pmhelp [--help] [--version]\n"
    "\n"
    "pmhelp is the sprite editor's detailed help: a menu of topics on a 640x480 screen.\n"
    "Keys: 1 to 7 open a topic's page, Esc on a page returns to the menu, 8 ends.\n"
    "\n"
    "The virtual PC (window or headless, drives, video, EMS, mouse) is set with DOSPC_\n"
    "environment variables: see \"Machine settings\" in README.md.";

int main(int argc, char** argv) {
  return dospc::run_program({"pmhelp", SUITE_DATA_DIR, kHelp}, argc, argv,
                            [](dospc::Machine&, const std::vector<std::string>&) { pmhelp::HelpViewer(); });
}
