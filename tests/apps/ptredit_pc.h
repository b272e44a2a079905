// The pointer editor's library forms on a virtual PC in this process: module state reset,
// 640x480 set and the loaded font read, as the editor starts.
#pragma once

#include <memory>

#include "dospc/machine.h"
#include "ptredit.h"

namespace ptreditest {

class EditorPc {
 public:
  EditorPc() {
    g2a::Screen = {};
    g2a::Mouse = {};
    g2a::Offscreen = {};
    stdmod::PaletteState = {};
    ptredit::State = {};
    dospc::Settings s;
    s.data_dir = SUITE_DATA_DIR;
    machine_ = std::make_unique<dospc::Machine>(s);
    previous_ = dospc::set_current_machine(machine_.get());
    ptredit::svga::Set640x480();
    ptredit::Tarvik::LoadFONT("Tarvik.Fnt");
  }
  ~EditorPc() { dospc::set_current_machine(previous_); }
  EditorPc(const EditorPc&) = delete;
  EditorPc& operator=(const EditorPc&) = delete;

  dospc::Machine& m() { return *machine_; }
  // The shown page, 640 bytes a row.
  uint8_t pixel(int x, int y) const { return machine_->vga.memory()[y * 640 + x]; }

 private:
  std::unique_ptr<dospc::Machine> machine_;
  dospc::Machine* previous_ = nullptr;
};

}  // namespace ptreditest
