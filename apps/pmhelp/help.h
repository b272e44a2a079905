// pmhelp, the sprite editor's detailed help: a topic menu and seven pages of fixed text
// on page 2 of the 640x480 256-colour screen.
#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace pmhelp {

// One topic page: its title bar, its lines (from y 40, 15 pixels apart) and the closing
// line at a height of its own.
struct Topic {
  std::string_view Title;
  std::vector<std::string_view> Lines;
  std::string_view ClosingLine;
  int ClosingY;
};

inline constexpr int kTopicCount = 7;
inline constexpr int kTextX = 5;
inline constexpr int kFirstLineY = 40;
inline constexpr int kLineStep = 15;

// The menu lines with their heights, and the seven pages.
struct MenuItem {
  std::string_view Text;
  int Y;
};
extern const std::array<MenuItem, 8> kMenuItems;
extern const std::array<Topic, kTopicCount> kTopics;
inline constexpr std::string_view kMenuTitle = "PMII Advanced Detailed Help";

// Palette entries 100-163: black to bright blue.
inline constexpr int kRampFirst = 100;
inline constexpr int kRampLast = 163;

// The text in light grey over a dark grey shadow one pixel down and right.
void ShadowText(int X, int Y, std::string_view Text);
// A framed window of colour 24 with a black-to-blue title bar, on the current page.
void GradientWindow(int X, int Y, int W, int H, std::string_view Title);
// Fades out, draws the menu, fades in.
void HelpMenu();
// Shows a topic page and returns when Esc is pressed, with the menu drawn again.
void TopicPage(const Topic& topic);
// Start-up, the menu's key loop and the exit through a fade to text mode.
void HelpViewer();

}  // namespace pmhelp
