// Builds without SDL2 have no window front end.
#ifndef DOSPC_HAVE_SDL
#include "dospc/machine.h"

namespace dospc {

std::unique_ptr<FrontEnd> make_sdl_frontend(Machine&, const std::string&, std::string& error) {
  error = "this build has no window front end (SDL2 was not found when it was built)";
  return nullptr;
}

}  // namespace dospc
#endif
