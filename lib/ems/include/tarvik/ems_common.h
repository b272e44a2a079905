// The expanded-memory module's services that every form has (declared per form in
// ems_g1.h, ems_g2a.h, ems_g2b.h). A failing service ends the program with the form's
// message; only IsEMMInstalled tests for the manager, and the others must not be called
// without one.
#pragma once

#include <cstdint>

#define TARVIK_EMS_BASIC_SERVICES                                         \
  /* -1 when an expanded-memory manager is present, else 0. */            \
  int IsEMMInstalled();                                                   \
  /* The version as a number: 4.0, 3.2. */                                \
  float GetEMMVersion();                                                  \
  uint16_t PageFrameAddr();                                               \
  int TotalPages();                                                       \
  int UnallocatedPages();                                                 \
  int MappablePages();                                                    \
  /* A handle with room for Bytes bytes (32-bit); 0 when refused. */      \
  uint16_t AllExpMem(int32_t Bytes);                                      \
  void DeallExpMem(uint16_t handle);                                      \
  void MapLogicalPages(uint16_t handle, int physicalpage, int logicalpage);
