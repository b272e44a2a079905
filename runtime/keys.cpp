// INKEY$ and SHELL over the machine's keyboard and command processor.
#include "runtime/keys.h"
#include "runtime/shell.h"

#include "dospc/machine.h"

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

int shell(const std::string& command) { return dospc::pc().dos.Exec(command); }

}  // namespace runtime
