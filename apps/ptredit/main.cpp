// ptredit: the editor of 16x16 mouse-pointer images (.CUR files).
#include "dospc/machine.h"
#include "ptredit.h"

int main(int argc, char** argv) {
  return dospc::run_program({"ptredit", SUITE_DATA_DIR}, argc, argv,
                            [](dospc::Machine&, const std::vector<std::string>&) { ptredit::Editor(); });
}
