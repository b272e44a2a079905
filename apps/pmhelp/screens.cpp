// The help viewer's screens: the gradient window, the menu and the topic pages. Every
// screen is built on page 2 while the palette is faded out and shown by fading it in.
#include "help.h"
#include "library.h"

namespace pmhelp {

void ShadowText(int X, int Y, std::string_view Text) {
  Tarvik::PRINT(int16_t(X + 1), int16_t(Y + 1), Text, 8, -1);
  Tarvik::PRINT(int16_t(X), int16_t(Y), Text, 7, -1);
}

void GradientWindow(int X, int Y, int W, int H, std::string_view Title) {
  const int16_t x = int16_t(X), y = int16_t(Y), x2 = int16_t(X + W), y2 = int16_t(Y + H);
  Tarvik::FILLBOX(x, y, x2, y2, 24);
  Tarvik::BOX(x, y, x2, y2, 22);
  Tarvik::LINE(x, y, x2, y, 27, -1);
  Tarvik::LINE(x, y, x, y2, 27, -1);

  // Title bar: nine columns of the ramp's first colour, then ten of each next one,
  // stopping at its last.
  int colour = kRampFirst, run = 0;
  for (int a = X + 2; a <= X + W - 2; ++a) {
    if (++run == 10) {
      if (colour < kRampLast) ++colour;
      run = 0;
    }
    Tarvik::LINE(int16_t(a), int16_t(y + 2), int16_t(a), int16_t(y + 18), int16_t(colour), -1);
  }
  Tarvik::BOX(int16_t(x + 2), int16_t(y + 2), int16_t(x2 - 2), int16_t(y + 18), 27);
  Tarvik::LINE(int16_t(x + 2), int16_t(y + 2), int16_t(x2 - 2), int16_t(y + 2), 22, -1);
  Tarvik::LINE(int16_t(x + 2), int16_t(y + 2), int16_t(x + 2), int16_t(y + 18), 22, -1);
  Tarvik::PRINT(int16_t(x + 4), int16_t(y + 3), Title, 15, -1);
}

void HelpMenu() {
  Palette::FadeOut();
  GradientWindow(1, 1, 637, 477, kMenuTitle);
  for (const MenuItem& item : kMenuItems) ShadowText(kTextX, item.Y, item.Text);
  Palette::FadeIn();
}

void TopicPage(const Topic& topic) {
  Palette::FadeOut();
  Tarvik::CLS(0);
  GradientWindow(1, 1, 637, 477, topic.Title);
  int y = kFirstLineY;
  for (std::string_view line : topic.Lines) {
    ShadowText(kTextX, y, line);
    y += kLineStep;
  }
  ShadowText(kTextX, topic.ClosingY, topic.ClosingLine);
  Palette::FadeIn();

  // Only Esc leaves the page.
  while (KeyScan() != 1) {
  }
  HelpMenu();
}

}  // namespace pmhelp
