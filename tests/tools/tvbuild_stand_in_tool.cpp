// A stand-in for the librarian and the linker in the builder's tests. Copied into a test's
// compiler folder as LIB.EXE and LINK.EXE, it is started by the command processor with
// the command tail as arguments. It appends its name and arguments to TOOLS.LOG, copies
// each response file it is given ("@name", a trailing ";" dropped) byte for byte to
// <NAME>.RSP, and prints one line, which the linker's redirection puts into the log.
// With STAND_IN_COPY="FROM TO" in its environment it first copies the file FROM over TO,
// as another program might change a file while the builder waits.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
  std::string tool = std::filesystem::path(argv[0]).stem().string();
  for (char& c : tool) c = char(std::toupper(static_cast<unsigned char>(c)));
  std::ofstream log("TOOLS.LOG", std::ios::app | std::ios::binary);
  log << tool;
  for (int i = 1; i < argc; ++i) log << ' ' << argv[i];
  log << '\n';
  if (const char* copy = std::getenv("STAND_IN_COPY")) {
    std::istringstream names(copy);
    std::string from, to;
    if (names >> from >> to) std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
  }
  size_t bytes = 0;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.empty() || arg[0] != '@') continue;
    std::string name = arg.substr(1);
    if (!name.empty() && name.back() == ';') name.pop_back();
    std::ifstream in(name, std::ios::binary);
    if (!in) {
      std::cout << tool << ": cannot open response file " << name << "\n";
      return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::ofstream(tool + ".RSP", std::ios::binary) << text.str();
    bytes += text.str().size();
  }
  std::cout << tool << " stand-in: " << bytes << " response bytes\n";
  return 0;
}
