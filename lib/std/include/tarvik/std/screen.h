// Standard module: the 320x200 screen saved to and restored from a memory-image file.
//
// The file: byte FDh, then the segment (A000h), offset (0) and length (FA00h) as 16-bit
// little-endian words, then the 64000 bytes of the screen from offset 0 of A000h.
#pragma once

#include <string_view>

namespace stdmod {

// Writes the screen image file, replacing an existing one only once it is whole.
void SaveScreen(std::string_view Filename);
// Copies as many bytes as the header's length word (at most what the file holds) to
// offset 0 of segment A000h, whatever segment and offset the header names.
void LoadScreen(std::string_view Filename);

}  // namespace stdmod
