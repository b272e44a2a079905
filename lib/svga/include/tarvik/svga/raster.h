// Shaded and textured triangles and rotated images over the drawing kernel's target.
//
// Triangles are sampled at pixel centres (pixel (x, y) covers x..x+1, y..y+1) with the
// top-left rule, so two triangles that share an edge store each pixel of it once: a
// rotated rectangle drawn as two triangles has no seam and no pixel mixed twice. Colours
// and texture coordinates are interpolated linearly (affine) across the triangle.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include "tarvik/svga/sprites.h"

namespace svgacore {

// An image's pixels in host memory: w x h pixels of the stored format, row after row.
struct Texture {
  const uint8_t* pixels = nullptr;
  int w = 0, h = 0;
  size_t size = 0;  // bytes that exist; pixels past them read as 0
};

// The image of an image array (header, then pixels).
inline Texture ArrayTexture(std::span<const uint8_t> a) {
  if (a.size() < 4) return {};
  return {a.data() + 4, ArrayWord(a, 0) + 1, ArrayWord(a, 2) + 1, a.size() - 4};
}

template <class T, class Px>
struct Raster {
  using K = Draw<T, Px>;
  static constexpr unsigned B = Px::kBytes;

  // Calls f(x, y, w0, w1, w2) for every pixel whose centre lies inside the triangle, the
  // weights being the barycentric coordinates of that centre (summing to 1).
  template <class F>
  static void Cover(const double vx[3], const double vy[3], F&& f) {
    const double area = (vx[1] - vx[0]) * (vy[2] - vy[0]) - (vy[1] - vy[0]) * (vx[2] - vx[0]);
    if (area == 0 || !std::isfinite(area)) return;
    // Edge i is opposite vertex i; with a negative area the vertices run the other way.
    const double s = area > 0 ? 1.0 : -1.0;
    auto edge = [&](int a, int b, double px, double py) {
      return s * ((vx[b] - vx[a]) * (py - vy[a]) - (vy[b] - vy[a]) * (px - vx[a]));
    };
    // Top-left rule: a centre exactly on an edge belongs to the triangle only when the
    // edge is a top or a left edge.
    auto owns = [&](int a, int b) {
      const double dx = s * (vx[b] - vx[a]), dy = s * (vy[b] - vy[a]);
      return dy < 0 || (dy == 0 && dx > 0);
    };
    const bool own0 = owns(1, 2), own1 = owns(2, 0), own2 = owns(0, 1);
    const double lo_x = std::min({vx[0], vx[1], vx[2]}), hi_x = std::max({vx[0], vx[1], vx[2]});
    const double lo_y = std::min({vy[0], vy[1], vy[2]}), hi_y = std::max({vy[0], vy[1], vy[2]});
    const int x0 = int(std::max<double>(T::ClipX1(), std::floor(lo_x)));
    const int x1 = int(std::min<double>(T::ClipX2() - 1, std::ceil(hi_x)));
    const int y0 = int(std::max<double>(T::ClipY1(), std::floor(lo_y)));
    const int y1 = int(std::min<double>(T::ClipY2() - 1, std::ceil(hi_y)));
    const double inv = 1.0 / std::fabs(area);
    for (int y = y0; y <= y1; ++y) {
      const double py = y + 0.5;
      for (int x = x0; x <= x1; ++x) {
        const double px = x + 0.5;
        const double e0 = edge(1, 2, px, py), e1 = edge(2, 0, px, py), e2 = edge(0, 1, px, py);
        if (e0 < 0 || e1 < 0 || e2 < 0) continue;
        if ((e0 == 0 && !own0) || (e1 == 0 && !own1) || (e2 == 0 && !own2)) continue;
        f(x, y, e0 * inv, e1 * inv, e2 * inv);
      }
    }
  }

  template <class F>
  static void WithPen(F&& f) {
    Pen pen = K::MakePen(0);
    WithMix<Px>(MixOf(pen), [&](auto m) { f(m, pen); });
  }
  static Mix MixOf(const Pen& pen) { return MixFor(StoreKind::Span, Px::kBits, pen.level, pen.map != nullptr); }

  // Colours interpolated between the corners: the palette index in 8-bit modes, each of
  // the three components of the colour value in direct-colour modes.
  static void Gouraud(const int x[3], const int y[3], const uint32_t c[3]) {
    const double vx[3] = {double(x[0]), double(x[1]), double(x[2])};
    const double vy[3] = {double(y[0]), double(y[1]), double(y[2])};
    Window<T> w;
    WithPen([&](auto m, Pen pen) {
      constexpr Mix M = decltype(m)::value;
      Cover(vx, vy, [&](int px, int py, double w0, double w1, double w2) {
        auto lerp = [&](unsigned shift, uint32_t mask) {
          const double v = w0 * double((c[0] >> shift) & mask) + w1 * double((c[1] >> shift) & mask) +
                           w2 * double((c[2] >> shift) & mask);
          return uint32_t(std::lround(v)) & mask;
        };
        const uint32_t color =
            Px::kBytes == 1 ? lerp(0, 0xFF) : (lerp(16, 0xFF) << 16) | (lerp(8, 0xFF) << 8) | lerp(0, 0xFF);
        pen.raw = Px::pack(color);
        K::template Store<M>(w, K::Address(px, py), pen);
      });
    });
  }

  // The texel at (u, v), clamped to the image.
  static uint32_t Texel(const Texture& t, double u, double v) {
    const int iu = std::clamp(int(std::floor(u)), 0, t.w - 1), iv = std::clamp(int(std::floor(v)), 0, t.h - 1);
    const size_t at = (size_t(iv) * size_t(t.w) + size_t(iu)) * B;
    return at + B <= t.size ? LoadPixel<Px>(t.pixels + at) : 0;
  }

  // A triangle textured from t; (u, v) are image pixel coordinates at the corners.
  // Texels equal to the mask colour are not drawn.
  static void Textured(const double vx[3], const double vy[3], const double u[3], const double v[3],
                       const Texture& t, Mask mask) {
    if (t.w <= 0 || t.h <= 0 || !t.pixels) return;
    Window<T> w;
    WithPen([&](auto m, Pen pen) {
      constexpr Mix M = decltype(m)::value;
      Cover(vx, vy, [&](int px, int py, double w0, double w1, double w2) {
        const uint32_t texel = Texel(t, w0 * u[0] + w1 * u[1] + w2 * u[2], w0 * v[0] + w1 * v[1] + w2 * v[2]);
        if (mask.on && texel == mask.raw) return;
        pen.raw = texel;
        K::template Store<M>(w, K::Address(px, py), pen);
      });
    });
  }

  // The image's rectangle centred on (cx, cy), turned by `degrees` (counter-clockwise on
  // the screen) and scaled, as two textured triangles.
  static void Rotate(int cx, int cy, double degrees, double scale, const Texture& t, Mask mask) {
    if (t.w <= 0 || t.h <= 0) return;
    const double a = degrees * M_PI / 180.0, ca = std::cos(a), sa = std::sin(a);
    const double hw = t.w * scale / 2.0, hh = t.h * scale / 2.0;
    double px[4], py[4];
    const double cornx[4] = {-hw, hw, hw, -hw}, corny[4] = {-hh, -hh, hh, hh};
    for (int i = 0; i < 4; ++i) {
      px[i] = cx + cornx[i] * ca + corny[i] * sa;
      py[i] = cy - cornx[i] * sa + corny[i] * ca;
    }
    const double u[4] = {0, double(t.w), double(t.w), 0}, v[4] = {0, 0, double(t.h), double(t.h)};
    const double x1[3] = {px[0], px[1], px[2]}, y1[3] = {py[0], py[1], py[2]};
    const double u1[3] = {u[0], u[1], u[2]}, v1[3] = {v[0], v[1], v[2]};
    const double x2[3] = {px[0], px[2], px[3]}, y2[3] = {py[0], py[2], py[3]};
    const double u2[3] = {u[0], u[2], u[3]}, v2[3] = {v[0], v[2], v[3]};
    Textured(x1, y1, u1, v1, t, mask);
    Textured(x2, y2, u2, v2, t, mask);
  }

  // The w x h rectangle at top-left (x, y): each pixel shows the image point that the
  // inverse turn about the centre and the division by `scale` lead to; pixels that lead
  // outside the image (and mask-coloured texels) are left as they are.
  static void RotateInPlace(int x, int y, double degrees, double scale, const Texture& t, Mask mask) {
    if (!(scale > 0.008) || t.w <= 0 || t.h <= 0) return;
    const double a = degrees * M_PI / 180.0, ca = std::cos(a), sa = std::sin(a);
    const double hw = t.w / 2.0, hh = t.h / 2.0;
    const int l = std::max(x, T::ClipX1()), r = std::min(x + t.w - 1, T::ClipX2() - 1);
    const int top = std::max(y, T::ClipY1()), bottom = std::min(y + t.h - 1, T::ClipY2() - 1);
    Window<T> w;
    WithPen([&](auto m, Pen pen) {
      constexpr Mix M = decltype(m)::value;
      for (int py = top; py <= bottom; ++py) {
        for (int px = l; px <= r; ++px) {
          const double dx = px + 0.5 - x - hw, dy = py + 0.5 - y - hh;
          // The inverse of the screen turn used by Rotate.
          const double u = hw + (dx * ca - dy * sa) / scale, v = hh + (dx * sa + dy * ca) / scale;
          if (u < 0 || v < 0 || u >= t.w || v >= t.h) continue;
          const uint32_t texel = Texel(t, u, v);
          if (mask.on && texel == mask.raw) continue;
          pen.raw = texel;
          K::template Store<M>(w, K::Address(px, py), pen);
        }
      }
    });
  }
};

}  // namespace svgacore
