// Standard module: GIF87a, 8-bit PCX and 8-bit BMP files shown on the 320x200 screen
// (mode 13h), with their palettes loaded into the DAC.
//
// A damaged or unsupported file ends the program with the loader's message; a missing
// GIF or BMP file ends it with the run-time error "File not found".
#pragma once

#include <string>
#include <string_view>

namespace stdmod {

// Sets mode 13h itself. ".GIF" is appended when the name holds no ".".
void LoadGIF(std::string_view Filename);
// Expects mode 13h. ".PCX" is appended when the name holds no "."; a missing or empty
// file draws nothing.
void LoadPCX(std::string_view Filename);
// Expects mode 13h. An empty name does nothing; ".bmp" is appended (after trailing
// blanks are removed) when the name holds no ".".
void LoadBMP(std::string_view Filename);

// The names the loaders open.
std::string GifFileName(std::string_view name);
std::string PcxFileName(std::string_view name);
std::string BmpFileName(std::string_view name);

}  // namespace stdmod
