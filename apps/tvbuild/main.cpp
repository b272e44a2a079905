// tvbuild's entry point: the virtual PC runs the builder with the command tail.
#include <string>
#include <vector>

#include "dospc/machine.h"
#include "tvbuild.h"

int main(int argc, char** argv) {
  return dospc::run_program({"tvbuild", SUITE_DATA_DIR}, argc, argv,
                            [](dospc::Machine&, const std::vector<std::string>& args) {
                              std::string tail;
                              for (const auto& a : args) tail += (tail.empty() ? "" : " ") + a;
                              tvbuild::Start(tail);
                            });
}
