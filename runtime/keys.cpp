// INKEY$ and SHELL over the machine's keyboard and command processor.
#include "runtime/keys.h"
#include "runtime/shell.h"

#include "dospc/machine.h"
#include "runtime/console.h"

namespace runtime {

std::string inkey() {
  dospc::Machine& m = dospc::pc();
  if (!m.keyboard.PeekKey()) return {};  // the peek is an input poll
  uint16_t key = m.keyboard.ReadKey();
  uint8_t ascii = uint8_t(key), scan = uint8_t(key >> 8);
  // Extended keys carry 0 (or E0h for the separate cursor block) and the scan code.
  if (ascii == 0 || (ascii == 0xE0 && scan != 0)) return std::string{'\0', char(scan)};
  return std::string(1, char(ascii));
}

std::string line_input() {
  dospc::Machine& m = dospc::pc();
  auto& bios = m.video_bios;
  std::string line;
  auto rub_out = [&] {
    uint8_t row = 0, col = 0;
    bios.GetCursor(row, col);
    if (col > 0) {
      --col;
    } else if (row > 0) {
      --row;
      col = 79;
    }
    bios.SetCursor(row, col);
    console::print(" ");
    bios.SetCursor(row, col);
    line.pop_back();
  };
  for (;;) {
    uint16_t key = m.keyboard.ReadKey();
    uint8_t ascii = uint8_t(key), scan = uint8_t(key >> 8);
    if (ascii == 0 || (ascii == 0xE0 && scan != 0)) continue;
    if (ascii == '\r') {
      console::print_line();
      return line;
    }
    if (ascii == 8) {
      if (!line.empty()) rub_out();
    } else if (ascii == 27) {
      while (!line.empty()) rub_out();
    } else if (line.size() < 255) {
      line += char(ascii);
      console::print(std::string_view(line).substr(line.size() - 1));
    }
  }
}

int shell(const std::string& command) {
  // Loading COMMAND.COM from disk: so a key held for a moment runs a command about once,
  // as it did there, instead of a hundred times.
  dospc::Machine& m = dospc::pc();
  m.wait_for(kCommandProcessorLoadUs);
  return m.dos.Exec(command);
}

}  // namespace runtime
