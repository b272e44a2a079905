// The builder's widget set (see widgets.h): hit test, frames, title text, buttons with
// one press cycle, check boxes, the text field, the message box and the scrolling view.
#include "widgets.h"

#include <algorithm>
#include <cctype>

#include "dospc/machine.h"
#include "runtime/keys.h"
#include "runtime/number.h"
#include "tvbuild.h"

namespace tvbuild {

namespace {

constexpr int16_t kDashes = int16_t(0xAAAA);  // every other pixel of a line
constexpr int16_t kSolid = -1;

bool LeftButtonDown() { return Tarvik::MouseB() & 1; }

int16_t CaptionWidth(std::string_view Caption) { return int16_t(8 * int(Caption.size()) - 1); }

// The look of a push or small button: its frame's height below Y, the font and colour of
// its caption, and its hit areas for the press and for the release.
struct ButtonLook {
  int16_t FrameBottom;   // Y + this is the bottom frame line
  int Font;              // ROM font of the caption (the 8x16 font is restored after)
  int32_t TextColour;
  int16_t PressBottom;   // bottom of the hit area when the button goes down
  int16_t ReleaseBottom; // ... and when it is released
};

void DrawButton(int16_t X, int16_t Y, std::string_view Caption, const ButtonLook& look, bool pressed) {
  const int16_t w = CaptionWidth(Caption);
  const int16_t bottom = int16_t(Y + look.FrameBottom);
  const int32_t lightEdge = pressed ? 23 : 28;  // left and top
  const int32_t darkEdge = pressed ? 28 : 23;   // right and bottom
  Tarvik::MouseOff();
  Tarvik::LINE(int16_t(X - 1), int16_t(Y - 1), int16_t(X - 1), bottom, lightEdge, kSolid);
  Tarvik::LINE(int16_t(X - 1), int16_t(Y - 1), int16_t(X + w + 1), int16_t(Y - 1), lightEdge, kSolid);
  Tarvik::LINE(int16_t(X + w + 1), int16_t(Y - 1), int16_t(X + w + 1), bottom, darkEdge, kSolid);
  Tarvik::LINE(int16_t(X - 1), bottom, int16_t(X + w + 1), bottom, darkEdge, kSolid);
  if (look.Font != 1) svga::SetROMFont(look.Font);
  Tarvik::PRINT(X, Y, Caption, look.TextColour, pressed ? 24 : 26);
  if (look.Font != 1) svga::SetROMFont(1);
  Tarvik::MouseOn();
}

// Draw mode draws the raised button; press mode runs the press cycle: the pressed look
// while the button is held, the raised look again, and a click only when the pointer is
// still on the button at the release.
int Button(int16_t X, int16_t Y, std::string_view Caption, const ButtonLook& look, int Mode) {
  const int16_t w = CaptionWidth(Caption);
  if (Mode != kPressMode) {
    DrawButton(X, Y, Caption, look, false);
    return 0;
  }
  if (!LeftButtonDown() || !MouseInBox(int16_t(X - 3), int16_t(Y - 3), int16_t(X + w + 3), int16_t(Y + look.PressBottom)))
    return 0;
  DrawButton(X, Y, Caption, look, true);
  WaitForRelease();
  DrawButton(X, Y, Caption, look, false);
  return MouseInBox(int16_t(X - 3), int16_t(Y - 3), int16_t(X + w + 3), int16_t(Y + look.ReleaseBottom)) ? 1 : 0;
}

void DrawCheckBox(int16_t X, int16_t Y, int16_t State, std::string_view Caption, int32_t TextColour,
                  int32_t Background) {
  Tarvik::MouseOff();
  Tarvik::LINE(X, Y, X, int16_t(Y + 10), 20, kSolid);
  Tarvik::LINE(X, Y, int16_t(X + 10), Y, 20, kSolid);
  Tarvik::LINE(int16_t(X + 10), Y, int16_t(X + 10), int16_t(Y + 10), 26, kSolid);
  Tarvik::LINE(X, int16_t(Y + 10), int16_t(X + 10), int16_t(Y + 10), 26, kSolid);
  Tarvik::FILLBOX(int16_t(X + 1), int16_t(Y + 1), int16_t(X + 9), int16_t(Y + 9), 29);
  Tarvik::PRINT(int16_t(X + 16), int16_t(Y - 2), Caption, TextColour, Background);
  if (State == 1) {
    Tarvik::FILLBOX(int16_t(X + 3), int16_t(Y + 3), int16_t(X + 7), int16_t(Y + 7), 1);
  } else {
    // Dots on alternate columns, shifted by one on every other row: a checkerboard.
    const int16_t right = int16_t(X + 16 + 8 * int(Caption.size()));
    for (int16_t t = 0; t <= 12; ++t)
      Tarvik::LINE(int16_t(X + 12 + (t & 1)), int16_t(Y + t), right, int16_t(Y + t), 8, kDashes);
  }
  Tarvik::MouseOn();
}

// The part of a field's text that shows: its last 15 characters.
std::string VisiblePart(const std::string& Text) {
  return Text.size() > 14 ? Text.substr(Text.size() - 15) : Text;
}

void DrawFieldBox(int16_t X, int16_t Y) {
  Tarvik::LINE(X, Y, X, int16_t(Y + 17), 20, kSolid);
  Tarvik::LINE(X, Y, int16_t(X + 138), Y, 20, kSolid);
  Tarvik::LINE(int16_t(X + 138), Y, int16_t(X + 138), int16_t(Y + 17), 26, kSolid);
  Tarvik::LINE(X, int16_t(Y + 17), int16_t(X + 138), int16_t(Y + 17), 26, kSolid);
  Tarvik::FILLBOX(int16_t(X + 1), int16_t(Y + 1), int16_t(X + 137), int16_t(Y + 16), 29);
}

void FieldText(int16_t X, int16_t Y, std::string_view shown) { Tarvik::PRINT(int16_t(X + 1), int16_t(Y + 1), shown, 0, 29); }

constexpr size_t kFieldLimit = 128;

// Keys the field never takes, besides everything below "." and above "~".
bool RefusedKey(int code) {
  static constexpr int kRefused[] = {47, 59, 60, 61, 62, 63, 96, 124};
  return code < 46 || code > 126 || std::find(std::begin(kRefused), std::end(kRefused), code) != std::end(kRefused);
}

// The field's editing loop; the cursor is hidden throughout.
std::string EditField(int16_t X, int16_t Y, const std::string& Text) {
  std::string edited = Text;
  bool caret = true;  // the first switch comes at once and shows the phase without caret
  double lastSwitch = -1;
  for (;;) {
    const double now = TimerSeconds();
    if (lastSwitch < 0 || now - lastSwitch > 0.5 || now < lastSwitch) {
      caret = !caret;
      lastSwitch = now;
      if (caret)
        FieldText(X, Y, edited.empty() ? std::string(1, char(22)) + std::string(13, ' ')
                                       : VisiblePart(edited) + char(22) + " ");
      else
        FieldText(X, Y, edited.empty() ? std::string(13, ' ') : VisiblePart(edited) + "  ");
    }
    const std::string key = runtime::inkey();
    const int code = key.empty() ? ' ' : std::toupper(static_cast<unsigned char>(key[0]));
    if (code == 8) {
      if (!edited.empty()) {
        edited.pop_back();
        FieldText(X, Y, edited.empty() ? " " : VisiblePart(edited) + "  ");
      }
    } else if (code == 13) {
      return edited;
    } else if (code == 27) {
      return Text;
    } else if (!RefusedKey(code) && edited.size() < kFieldLimit) {
      edited += char(std::tolower(code));
      FieldText(X, Y, VisiblePart(edited) + "  ");
    }
  }
}

}  // namespace

// ---- Polling helpers ----

void PollMouse() {
  dospc::Regs r{};
  r.ax = 0x0003;
  dospc::pc().raise(0x33, r);
}

void WaitForRelease() {
  while (LeftButtonDown()) {
    PollMouse();
    Tarvik::Updatemouse();
  }
}

double TimerSeconds() {
  dospc::pc().poll(dospc::Poll::Timer);
  return dospc::pc().ticks() / (1193182.0 / 65536.0);
}

bool EscapePressed() {
  const std::string key = runtime::inkey();
  return key.size() == 1 && key[0] == 27;
}

// ---- The widgets ----

int MouseInBox(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2) {
  const int x = Tarvik::MouseX(), y = Tarvik::MouseY();
  return X1 <= x && x <= X2 && Y1 <= y && y <= Y2 ? -1 : 0;
}

void BevelFrame(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2) {
  Tarvik::LINE(X1, Y1, X1, Y2, 7, kSolid);
  Tarvik::LINE(X1, Y1, X2, Y1, 7, kSolid);
  Tarvik::LINE(X2, Y1, X2, Y2, 19, kSolid);
  Tarvik::LINE(X1, Y2, X2, Y2, 19, kSolid);
}

void AddBackslash(std::string& Path) {
  if (!Path.empty() && Path.back() != '\\') Path += '\\';
}

int TitleLetterColour(int i) {
  // 32 + i / 1.6 rounded, i / 1.6 = 5i / 8. The binary 1.6 is a little above 1.6, so
  // the exact halves (i = 4, 12, 20 ...) come out just below and round down.
  const int quotient = 5 * i / 8, remainder = 5 * i % 8;
  return 32 + quotient + (remainder > 4 ? 1 : 0);
}

void TitleText(int16_t X, int16_t Y, std::string_view Text) {
  Tarvik::PRINT(int16_t(X - 1), Y, Text, 0, -1);
  Tarvik::PRINT(int16_t(X + 1), Y, Text, 0, -1);
  Tarvik::PRINT(X, int16_t(Y - 1), Text, 0, -1);
  Tarvik::PRINT(X, int16_t(Y + 1), Text, 0, -1);
  for (size_t i = 0; i < Text.size(); ++i)
    Tarvik::PRINT(int16_t(X + 8 * int(i)), Y, Text.substr(i, 1), TitleLetterColour(int(i)), -1);
}

int PushButton(int16_t X, int16_t Y, std::string_view Caption, int Mode) {
  return Button(X, Y, Caption, ButtonLook{16, 1, 0, 18, 18}, Mode);
}

int SmallButton(int16_t X, int16_t Y, std::string_view Caption, int32_t TextColour, int Mode) {
  return Button(X, Y, Caption, ButtonLook{8, 0, TextColour, 9, 10}, Mode);
}

void CheckBox(int16_t X, int16_t Y, int16_t& State, std::string_view Caption, int32_t TextColour,
              int32_t Background, int Mode) {
  if (Mode == kPressMode) {
    if (!LeftButtonDown() || !MouseInBox(X, Y, int16_t(X + 10), int16_t(Y + 10))) return;
    WaitForRelease();
    if (MouseInBox(X, Y, int16_t(X + 10), int16_t(Y + 10))) State ^= 1;
  }
  State &= 1;
  DrawCheckBox(X, Y, State, Caption, TextColour, Background);
}

std::string TextField(int16_t X, int16_t Y, const std::string& Text, int Mode) {
  if (Mode != kPressMode) {
    Tarvik::MouseOff();
    DrawFieldBox(X, Y);
    if (!Text.empty()) FieldText(X, Y, VisiblePart(Text) + "  ");
    Tarvik::MouseOn();
    return Text;
  }
  if (!LeftButtonDown() || !MouseInBox(X, Y, int16_t(X + 138), int16_t(Y + 17))) return Text;
  Tarvik::MouseOff();
  std::string result = EditField(X, Y, Text);
  if (result.size() < kFieldLimit) FieldText(X, Y, VisiblePart(result) + "  ");
  Tarvik::MouseOn();
  return result;
}

void MessageBox(int16_t X, int16_t Y, std::string_view Message, std::string_view Title) {
  const int w = std::max(8 * int(Title.size()) + 3, 8 * int(Message.size()) + 3);
  const int16_t h = int16_t(w / 2);
  Tarvik::MouseOff();
  Tarvik::BOX(int16_t(X - h - 1), int16_t(Y - 1), int16_t(X + h + 1), int16_t(Y + 101), 15);
  Tarvik::FILLBOX(int16_t(X - h), Y, int16_t(X + h), int16_t(Y + 100), 8);
  Tarvik::PRINT(int16_t(X - h + 2), int16_t(Y + 2), Title, 0, 8);
  Tarvik::PRINT(int16_t(X - h + 2), int16_t(Y + 40), Message, 15, 1);
  PushButton(int16_t(X - 8), int16_t(Y + 70), "Ok", kDrawMode);
  Tarvik::MouseOn();
  for (;;) {
    Tarvik::Updatemouse();
    if (LeftButtonDown() && PushButton(int16_t(X - 8), int16_t(Y + 70), "Ok", kPressMode) == 1) break;
    if (EscapePressed()) break;
  }
  Tarvik::MouseOff();
  Tarvik::FILLBOX(int16_t(X - h - 1), int16_t(Y - 1), int16_t(X + h + 1), int16_t(Y + 101), kDesktopColour);
  Tarvik::MouseOn();
}

namespace {

struct ViewGeometry {
  int16_t X1, Y1, X2, Y2;
  int16_t V;  // the view's height
  int16_t I;  // half the thumb's length
};

void ClampThumb(const ViewGeometry& g, int16_t& ThumbY) {
  if (ThumbY - g.I <= g.Y1) ThumbY = int16_t(g.Y1 + g.I);
  if (ThumbY + g.I >= g.Y2) ThumbY = int16_t(g.Y2 - g.I);
}

void RedrawView(const ViewGeometry& g, int16_t ContentHeight, uint16_t Handle, int32_t TrackColour, int16_t NoClose,
                int16_t& Offset, int16_t ThumbY) {
  const int16_t X2 = g.X2, Y1 = g.Y1, Y2 = g.Y2, I = g.I;
  Tarvik::MouseOff();
  if (ContentHeight != g.V) {
    Tarvik::FILLBOX(int16_t(X2 + 3), Y1, int16_t(X2 + 16), int16_t(ThumbY - I), TrackColour);
    Tarvik::FILLBOX(int16_t(X2 + 3), int16_t(ThumbY + I), int16_t(X2 + 16), Y2, TrackColour);
    Tarvik::BOX(int16_t(X2 + 3), int16_t(ThumbY - I), int16_t(X2 + 16), int16_t(ThumbY + I), 21);
    Tarvik::FILLBOX(int16_t(X2 + 4), int16_t(ThumbY - I + 1), int16_t(X2 + 15), int16_t(ThumbY + I - 1), 7);
    Tarvik::PRINT(int16_t(X2 + 6), int16_t(ThumbY - 6), "=", 8, -1);
    BevelFrame(int16_t(X2 + 2), int16_t(Y1 - 1), int16_t(X2 + 17), int16_t(Y2 + 1));
  }
  Offset = g.V == 0 ? 0
                    : runtime::cint(ContentHeight - double(ContentHeight) * (ThumbY - Y2 - I) / double(Y1 - Y2));
  Tarvik::EMSPutx(g.X1, Y1, Handle, 0, Offset, int16_t(X2 - g.X1), int16_t(g.V + Offset));
  if (!NoClose) SmallButton(int16_t(X2 - 8), int16_t(Y1 + 1), "x", 0, kDrawMode);
  Tarvik::MouseOn();
}

}  // namespace

int ScrollView(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, int16_t& ContentHeight, uint16_t Handle,
               int16_t& FirstDraw, int32_t TrackColour, int16_t NoClose, int16_t& Offset, int16_t& ThumbY) {
  const int16_t V = int16_t(Y2 - Y1);
  if (ContentHeight < V) ContentHeight = V;
  const int16_t I = ContentHeight == 0 ? 0 : int16_t(runtime::cint(V * (double(V) / ContentHeight)) / 2);
  const ViewGeometry g{X1, Y1, X2, Y2, V, I};
  if (FirstDraw) {
    FirstDraw = 0;
    Tarvik::MouseOff();
    BevelFrame(int16_t(X1 - 1), int16_t(Y1 - 1), int16_t(X2 + 1), int16_t(Y2 + 1));
    if (!NoClose) SmallButton(int16_t(X2 - 8), int16_t(Y1 + 1), "x", 0, kDrawMode);
    Tarvik::MouseOn();
    ClampThumb(g, ThumbY);
    RedrawView(g, ContentHeight, Handle, TrackColour, NoClose, Offset, ThumbY);
    return 0;
  }
  if (!LeftButtonDown()) return 0;
  if (!NoClose && SmallButton(int16_t(X2 - 8), int16_t(Y1 + 1), "x", 0, kPressMode) == 1) return 1;
  if (MouseInBox(X2, Y1, int16_t(X2 + 14), Y2) && ContentHeight != V) {
    const int grabX = Tarvik::MouseX();
    while (LeftButtonDown()) {
      PollMouse();
      if (Tarvik::MouseY() != ThumbY) {
        ThumbY = int16_t(Tarvik::MouseY());
        ClampThumb(g, ThumbY);
        RedrawView(g, ContentHeight, Handle, TrackColour, NoClose, Offset, ThumbY);
        svga::SetLocation(grabX, ThumbY);
      }
      Tarvik::Updatemouse();
    }
  }
  return 0;
}

}  // namespace tvbuild
