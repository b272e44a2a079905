// Expanded-memory module, variant G2b (linked with the G2b SVGA module): the basic
// services, release of all buffers, image arrays, region moves and file transfers.
#pragma once

#include <string_view>

#include "tarvik/ems_common.h"

namespace g2b {
TARVIK_EMS_BASIC_SERVICES
void GetMappableArray(uint16_t Offset, uint16_t Segment);
// Releases every handle that AllExpMem allocated (every open handle with a recorded
// image size), for the end of a program.
void FreeEMSBuffers();
// Bytes from offset 0 of logical page 0 of one handle to the same place of another, or
// to conventional memory at Segment:Offset (function 5700h; the status is not examined).
void MoveEMSToEMS(uint16_t SourceHandle, uint16_t DestHandle, int32_t Bytes);
void MoveEMSToMemory(uint16_t handle, uint16_t Segment, uint16_t Offset, int32_t Bytes);

namespace Tarvik {
// Images of X x Y pixels kept side by side in one handle; image Index starts at pixel
// Index x X x Y of the handle's memory.
void DefineEMSArray(int16_t X, int16_t Y, uint16_t handle);
void EMSArrayGet(int16_t X, int16_t Y, uint16_t handle, int16_t Index);
void EMSArrayPut(int16_t X, int16_t Y, uint16_t handle, int16_t Index);
// Bytes bytes between byte EMSOffset of the handle's memory and byte FilePos of the file,
// page by page through physical page 0. EMSToFile creates a missing file and ends the
// file after the data written.
void EMSToFile(std::string_view Filename, uint16_t handle, int32_t FilePos, int32_t EMSOffset, int32_t Bytes);
void FileToEMS(std::string_view Filename, uint16_t handle, int32_t FilePos, int32_t EMSOffset, int32_t Bytes);
}  // namespace Tarvik
}  // namespace g2b
