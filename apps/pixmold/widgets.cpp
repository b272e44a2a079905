// pixmold's dialog widgets: pop-up and pane windows, shadowed text, the text field, the
// button face, closing a pop-up, the two-button choice, and the key waits.
#include "dospc/machine.h"
#include "pixmold.h"
#include "runtime/keys.h"

namespace pixmold {
namespace {

// The frame both windows share: body, raised edges, the title bar in colour T.
void WindowFrame(int16_t X, int16_t Y, int16_t W, int16_t H, const std::string& Title, int16_t T) {
  // W and H are distances to the far corner: X 10 and W 350 give X2 = 360. The casts are needed
  // because int16_t sums are computed as int.
  const int16_t X2 = int16_t(X + W), Y2 = int16_t(Y + H);
  Tarvik::FILLBOX(X, Y, X2, Y2, 24);
  Tarvik::BOX(X, Y, X2, Y2, 22);
  // Drawn after the BOX so that the top and left sides become lighter than the other two. The
  // title bar below reverses the two colours and looks sunken.
  Tarvik::LINE(X, Y, X2, Y, 27, -1);
  Tarvik::LINE(X, Y, X, Y2, 27, -1);
  Tarvik::FILLBOX(int16_t(X + 2), int16_t(Y + 2), int16_t(X2 - 2), int16_t(Y + 18), T);
  Tarvik::BOX(int16_t(X + 2), int16_t(Y + 2), int16_t(X2 - 2), int16_t(Y + 18), 27);
  Tarvik::LINE(int16_t(X + 2), int16_t(Y + 2), int16_t(X2 - 2), int16_t(Y + 2), 22, -1);
  Tarvik::LINE(int16_t(X + 2), int16_t(Y + 2), int16_t(X + 2), int16_t(Y + 18), 22, -1);
  Tarvik::PRINT(int16_t(X + 4), int16_t(Y + 3), Title, 15, -1);
}

}  // namespace

// Page 2 stays current afterwards, so the caller's texts and buttons land in the visible window
// until ClosePopup. The page is not cleared first; whatever it held outside the window remains.
void PopupWindow(int16_t X, int16_t Y, int16_t W, int16_t H, const std::string& Title) {
  svga::Setpage(2);
  WindowFrame(X, Y, W, H, Title, 4);
  Palette::FadeOut();
  svga::ViewPage(2);
  Palette::FadeIn();
}

// Draws on the current page without fading or changing pages, so the caller chooses where and when
// it shows. For (1, 1, 790, 590) the black inside spans x 3 to 789 and y 21 to 589.
void PaneWindow(int16_t X, int16_t Y, int16_t W, int16_t H, const std::string& Title) {
  WindowFrame(X, Y, W, H, Title, 1);
  const int16_t X2 = int16_t(X + W), Y2 = int16_t(Y + H);
  Tarvik::FILLBOX(int16_t(X + 2), int16_t(Y + 20), int16_t(X2 - 2), int16_t(Y2 - 2), 0);
  Tarvik::BOX(int16_t(X + 2), int16_t(Y + 20), int16_t(X2 - 2), int16_t(Y2 - 2), 27);
  Tarvik::LINE(int16_t(X + 2), int16_t(Y + 20), int16_t(X2 - 2), int16_t(Y + 20), 22, -1);
  Tarvik::LINE(int16_t(X + 2), int16_t(Y + 20), int16_t(X + 2), int16_t(Y2 - 2), 22, -1);
}

void ShadowText(int16_t X, int16_t Y, const std::string& Text) {
  // The shadow goes first; drawn second it would cover parts of the text.
  Tarvik::PRINT(int16_t(X + 1), int16_t(Y + 1), Text, 8, -1);
  Tarvik::PRINT(X, Y, Text, 7, -1);
}

void InputField(int16_t X, int16_t Y, const std::string& Prompt, int MaxLen) {
  ShadowText(X, int16_t(Y + 1), Prompt);
  // Characters are 8 pixels wide, so a 6-letter prompt at X 20 puts the field at 68. The field
  // allows 9 pixels per character, which leaves room for the 2-pixel inset.
  const int16_t FX = int16_t(X + 8 * int(Prompt.size())), FW = int16_t(9 * MaxLen);
  Tarvik::FILLBOX(FX, Y, int16_t(FX + FW), int16_t(Y + 18), 15);
  Tarvik::BOX(FX, Y, int16_t(FX + FW), int16_t(Y + 18), 27);
  Tarvik::LINE(FX, Y, int16_t(FX + FW), Y, 24, -1);
  Tarvik::LINE(FX, Y, FX, int16_t(Y + 18), 24, -1);
  std::string Text;
  int Count = 0;
  ClearKeyBuffer();
  std::string K;
  do {
    K = runtime::inkey();
    if (K == "\x08") {
      if (Count > 0) {
        --Count;
        Text.pop_back();
        // The added space paints over the character just removed.
        Tarvik::PRINT(int16_t(FX + 2), int16_t(Y + 2), Text + " ", 0, 15);
      }
    } else if (!K.empty() && uint8_t(K[0]) >= ' ' && Count < MaxLen) {
      // Keys without a character (extended keys give 0) and control characters (Esc,
      // Tab, Enter) are not typed: they would be invisible bytes in the text.
      Text += K;
      ++Count;
      Tarvik::PRINT(int16_t(FX + 2), int16_t(Y + 2), Text, 0, 15);
    }
  } while (K != "\r");
  // Only Enter gets here, and the text may be empty. Until then EntryText keeps its former value.
  State.EntryText = Text;
}

void DialogButton(int16_t X, int16_t Y, const std::string& Caption, int16_t CaptionColour) {
  // Leaves 8 pixels on either side of the caption: 4 letters give 32 + 16 = 48.
  const int16_t BW = int16_t(8 * int(Caption.size()) + 16);
  Tarvik::FILLBOX(X, Y, int16_t(X + BW), int16_t(Y + 18), 27);
  Tarvik::BOX(X, Y, int16_t(X + BW), int16_t(Y + 18), 22);
  Tarvik::LINE(X, Y, int16_t(X + BW), Y, 29, -1);
  Tarvik::LINE(X, Y, X, int16_t(Y + 18), 29, -1);
  Tarvik::PRINT(int16_t(X + 8), int16_t(Y + 2), Caption, CaptionColour, -1);
}

void ClosePopup() {
  Palette::FadeOut();
  // Clears the pop-up's page before page 0 becomes current; the other way round, page 0 would be
  // wiped.
  Tarvik::CLS(0);
  svga::Setpage(0);
  svga::ViewPage(0);
  Palette::FadeIn();
}

int TwoButtonChoice(const ButtonPair& b, int Choice, ChoiceForm form) {
  // Without this wait, an Enter that KeyScan still reports on entry would confirm the choice at
  // once.
  if (form == ChoiceForm::NewSprite) WaitSecondOrKey();
  for (;;) {
    if (form == ChoiceForm::NewSprite) ClearKeyBuffer();
    // Choice must start as 1 or 2, matching the buttons as drawn. Testing it too means that a held
    // arrow key redraws nothing.
    if (KeyScan() == kRight && Choice == 1) {
      Choice = 2;
      DialogButton(b.LeftX, b.LeftY, b.LeftCaption, 8);
      DialogButton(b.RightX, b.RightY, b.RightCaption, 4);
    }
    if (KeyScan() == kLeft && Choice == 2) {
      Choice = 1;
      DialogButton(b.LeftX, b.LeftY, b.LeftCaption, 4);
      DialogButton(b.RightX, b.RightY, b.RightCaption, 8);
    }
    if (KeyScan() == kEnter) return Choice;
  }
}

void WaitForKeyPress() {
  // Drops keys typed earlier, which would end the wait at once. WaitSecondOrKey does not do this,
  // so a waiting key ends it immediately.
  ClearKeyBuffer();
  while (runtime::inkey().empty()) {
  }
}

void WaitSecondOrKey() {
  dospc::Machine& m = dospc::pc();
  const dospc::micros until = m.now() + 1'000'000;
  while (m.now() < until && runtime::inkey().empty()) {
  }
}

}  // namespace pixmold
