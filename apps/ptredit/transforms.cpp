// The eight transforms of the pointer image: rotations, wrapping shifts and mirrors.
// Each fills a temporary grid completely from CursorGrid and then copies it back, so no
// cell is read after it has been overwritten.
#include "ptredit.h"

namespace ptredit {
namespace {

constexpr int kLast = kSide - 1;

// CursorGrid(x, y) = T(from(x, y)) for every cell, T a copy of `source`.
template <class From>
void Remap(const Grid& source, From from) {
  const Grid T = source;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const auto [sx, sy] = from(x, y);
      State.CursorGrid[x][y] = T[sx][sy];
    }
}

Grid Transposed(const Grid& g) {
  Grid t;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) t[x][y] = g[y][x];
  return t;
}

struct Cell {
  int x, y;
};

}  // namespace

// A quarter turn anticlockwise: new (x, y) = old (15 - y, x).
void RotateCursorLeft() {
  Remap(Transposed(State.CursorGrid), [](int x, int y) { return Cell{x, kLast - y}; });
}
// A quarter turn clockwise: new (x, y) = old (y, 15 - x).
void RotateCursorRight() {
  Remap(Transposed(State.CursorGrid), [](int x, int y) { return Cell{kLast - x, y}; });
}
void MoveCursorUp() {
  Remap(State.CursorGrid, [](int x, int y) { return Cell{x, (y + 1) % kSide}; });
}
void MoveCursorDown() {
  Remap(State.CursorGrid, [](int x, int y) { return Cell{x, (y + kLast) % kSide}; });
}
void MoveCursorLeft() {
  Remap(State.CursorGrid, [](int x, int y) { return Cell{(x + 1) % kSide, y}; });
}
void MoveCursorRight() {
  Remap(State.CursorGrid, [](int x, int y) { return Cell{(x + kLast) % kSide, y}; });
}
void FlipCursorOnXAxis() {
  Remap(State.CursorGrid, [](int x, int y) { return Cell{kLast - x, y}; });
}
void FlipCursorOnYAxis() {
  Remap(State.CursorGrid, [](int x, int y) { return Cell{x, kLast - y}; });
}

cursorfile::Values GridValues(const Grid& g) {
  cursorfile::Values v{};
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) v[size_t(y * kSide + x)] = g[x][y];
  return v;
}

Grid GridOf(const cursorfile::Values& v) {
  Grid g{};
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) g[x][y] = v[size_t(y * kSide + x)];
  return g;
}

}  // namespace ptredit
