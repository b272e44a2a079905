// The window front end (SDL2). Private to dospc: the machine knows it only as a FrontEnd
// made by make_sdl_frontend(); tests and benchmarks include this header for the window's
// own figures. No SDL type appears here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dospc/frontend.h"

namespace dospc {

class SdlWindow final : public FrontEnd {
 public:
  // Opens the window and chooses how frames reach it (DOSPC_RENDER): SDL's accelerated
  // renderer with a streaming texture, or, where OpenGL would be a software rasterizer
  // or is missing, the window surface without OpenGL. nullptr with `error` set when no
  // window can be opened. `m` must outlive the window.
  static std::unique_ptr<SdlWindow> open(Machine& m, const std::string& title,
                                         std::string& error);
  ~SdlWindow() override;

  bool realtime() const override { return true; }
  void pump(Machine& m) override;
  micros next_event(const Machine& m) const override;
  void idle(Machine& m, micros until) override;
  void program_ended(Machine& m) override;

  // Renders what the screen shows and, when it differs from the last frame shown (or
  // `force`), uploads and presents it. Returns true when it presented.
  bool show_frame(Machine& m, bool force = false);

  struct Stats {
    uint64_t frames_rendered = 0;   // frame times at which the picture was rendered
    uint64_t frames_presented = 0;  // of those, the ones uploaded and presented
    double last_present_wall_s = 0; // steady clock, when the last present returned
    int picture_width = 0, picture_height = 0;
    bool fullscreen = false;
    bool surface = false;           // frames go through the window surface, not a renderer
    std::string renderer;           // SDL render driver in use, or "window surface"
    std::string gl_renderer;        // the OpenGL renderer the automatic choice found
                                    // ("" when it did not look or there was none)
  };
  const Stats& stats() const;
  // The X11 window id (0 on other video drivers), for tests that drive the window.
  unsigned long x11_window() const;

 private:
  struct Impl;
  explicit SdlWindow(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace dospc
