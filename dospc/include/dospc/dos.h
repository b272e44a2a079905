// DOS (INT 21h) and the command processor.
#pragma once

#include <cstdint>
#include <string>

#include "dospc/types.h"

namespace dospc {

class Machine;

class Dos {
 public:
  explicit Dos(Machine& m);
  ~Dos();

  // 35h: the interrupt vector `n`.
  FarPtr GetVector(uint8_t n) const;
  // 25h.
  void SetVector(uint8_t n, FarPtr p);

 private:
  Machine& m_;
};

}  // namespace dospc
