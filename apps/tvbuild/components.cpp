// The component dialogs: the library components with their descriptions and the extra
// objects (Setup > "Library     "), the SVGA sub-components, and the description viewer.
#include "components.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "descriptions.h"
#include "tvbuild.h"
#include "widgets.h"

namespace tvbuild {
namespace {

// One row of a dialog: a check box bound to a switch, with its description's "i" button
// on the same row.
struct ComponentRow {
  Component Switch;
  const char* Caption;
  int Description;
};

// The components dialog's rows, top to bottom: check boxes at (210, 110 + 16 row),
// "i" buttons at (364, 113 + 16 row).
constexpr std::array<ComponentRow, 7> kLibraryRows = {{
    {kStandard, "Standard Library", 1},
    {kEMS, "EMS Library", 2},
    {kSound, "Sound Library", 3},
    {kSVGA, "SVGA Library", 4},
    {kKeyboard, "Keyboard Library", 5},
    {kXMS, "XMS Library", 6},
    {kTimer, "Timer Library", 7},
}};

// The sub-components dialog's rows: check boxes at (411, 184 + 16 row), "i" buttons at
// (555, 186 + 16 row).
constexpr std::array<ComponentRow, 7> kSubComponentRows = {{
    {k3D, "3d", 41},
    {kMouse, "Mouse", 42},
    {kScrolling, "Scrolling", 43},
    {kImport, "Import Graphics", 44},
    {kExport, "Export Graphics", 45},
    {kBlending, "Color Blending", 46},
    {kFonts, "Font loading", 47},
}};

constexpr int32_t kCaptionColour = 7, kBodyColour = 8, kOutlineColour = 15, kWhite = 15;
constexpr int32_t kInfoTextColour = 1, kViewerBackground = 1;
constexpr int32_t kTransparent = -1;

// The bytes of one 640x480 screen at 8 bits per pixel: room for any window saved behind
// a description.
constexpr int32_t kScreenBytes = 640 * 480;

int16_t& Switch(Component c) { return BuilderSettings.ComponentSwitch[c]; }

// Switching SVGA on turns all its sub-components on; switching it off turns them off.
void CoupleSubComponents(int16_t svga_before) {
  if (Switch(kSVGA) == svga_before) return;
  const int16_t state = Switch(kSVGA) ? 1 : 0;
  for (const ComponentRow& row : kSubComponentRows) Switch(row.Switch) = state;
}

void DialogBody(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2) {
  Tarvik::FILLBOX(X1, Y1, X2, Y2, kBodyColour);
  Tarvik::BOX(X1, Y1, X2, Y2, kOutlineColour);
}

void EraseDialog(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2) {
  Tarvik::MouseOff();
  Tarvik::FILLBOX(X1, Y1, X2, Y2, kDesktopColour);
  Tarvik::MouseOn();
}

// A message box at (320, 100) over an open dialog. The box erases itself with the desktop
// colour, which would cut a hole into the dialog under it, so the screen it covers is
// saved first and put back after it.
void ShowMessageOverDialog(std::string_view Message, std::string_view Title) {
  // The rectangle MessageBox (320, 100, ...) outlines and erases.
  const int16_t half = int16_t(std::max(Message.size(), Title.size()) * 8 + 3) / 2;
  const int16_t x1 = int16_t(320 - half - 1), y1 = 99, x2 = int16_t(320 + half + 1), y2 = 201;
  std::vector<uint8_t> behind(size_t(svga::GetArraySize(x2 - x1 + 1, y2 - y1 + 1)));
  Tarvik::MouseOff();
  Tarvik::GET(x1, y1, x2, y2, behind);
  Tarvik::MouseOn();
  MessageBox(320, 100, Message, Title);
  Tarvik::MouseOff();
  Tarvik::PUT(x1, y1, behind);
  Tarvik::MouseOn();
}

// The description in the window the table gives it.
void OpenDescription(int Number) {
  if (const Description* d = FindDescription(Number)) ShowDescription(Number, d->X1, d->Y1, d->X2, d->Y2);
}

}  // namespace

void ComponentsDialog() {
  // The pointer is hidden while the body is drawn so that moving it later cannot put
  // back a stale piece of the desktop over the dialog.
  Tarvik::MouseOff();
  DialogBody(200, 84, 400, 386);
  Tarvik::PRINT(204, 86, "Library Components:", kCaptionColour, kTransparent);
  Tarvik::PRINT(203, 226, "Extra OBJs/LIBs:", kCaptionColour, kTransparent);
  Tarvik::PRINT(210, 248, "Paths", kCaptionColour, kTransparent);
  BevelFrame(206, 244, 390, 351);
  BevelFrame(206, 104, 390, 223);
  Tarvik::MouseOn();

  const std::string sub_components_caption(1, char(175));
  for (int mode = kDrawMode;; mode = kPressMode) {
    Tarvik::Updatemouse();
    const int16_t svga_before = Switch(kSVGA);
    for (size_t i = 0; i < kLibraryRows.size(); ++i)
      CheckBox(210, int16_t(110 + 16 * i), Switch(kLibraryRows[i].Switch), kLibraryRows[i].Caption, kWhite,
               kTransparent, mode);
    CoupleSubComponents(svga_before);
    if (PushButton(290, 361, "Ok", mode)) break;
    if (SmallButton(377, 161, sub_components_caption, kInfoTextColour, mode)) SubComponentsDialog();
    for (size_t i = 0; i < kLibraryRows.size(); ++i)
      if (SmallButton(364, int16_t(113 + 16 * i), "i", kInfoTextColour, mode))
        OpenDescription(kLibraryRows[i].Description);
    for (size_t i = 0; i < BuilderSettings.ExtraObject.size(); ++i)
      BuilderSettings.ExtraObject[i] = TextField(220, int16_t(266 + 20 * i), BuilderSettings.ExtraObject[i], mode);
    if (EscapePressed()) break;
  }

  EraseDialog(200, 84, 400, 386);
  SaveSettings();
}

void SubComponentsDialog() {
  Tarvik::MouseOff();
  DialogBody(401, 157, 590, 334);
  BevelFrame(407, 178, 580, 297);
  Tarvik::PRINT(404, 160, "Sub Components:", kCaptionColour, kTransparent);
  Tarvik::MouseOn();

  for (int mode = kDrawMode;; mode = kPressMode) {
    Tarvik::Updatemouse();
    // With SVGA off the boxes are drawn on the first pass only, so clicks on them do
    // nothing.
    if (Switch(kSVGA) == 1 || mode == kDrawMode)
      for (size_t i = 0; i < kSubComponentRows.size(); ++i)
        CheckBox(411, int16_t(184 + 16 * i), Switch(kSubComponentRows[i].Switch), kSubComponentRows[i].Caption, kWhite,
                 kTransparent, mode);
    if (PushButton(485, 306, "Ok", mode)) break;
    for (size_t i = 0; i < kSubComponentRows.size(); ++i)
      if (SmallButton(555, int16_t(186 + 16 * i), "i", kInfoTextColour, mode))
        OpenDescription(kSubComponentRows[i].Description);
    if (EscapePressed()) break;
  }

  EraseDialog(401, 157, 590, 334);
}

void ShowDescription(int Number, int16_t X1, int16_t Y1, int16_t X2, int16_t Y2) {
  if (svga::IsEMMInstalled() != -1) {
    ShowMessageOverDialog("EMM: No EMS memory found", "Error");
    return;
  }
  const Description* description = FindDescription(Number);
  if (!description) return;
  const int16_t lines = int16_t(description->Lines.size());
  int16_t content_height = int16_t(8 * lines);
  const int16_t width = int16_t(X2 - X1 + 1);

  Tarvik::MouseOff();
  // DefineEMSbufferSize takes the largest coordinates, so the buffer it selects is one
  // column and one row larger than the picture; the allocation covers the whole buffer
  // (for every description this is the same number of 16 KB pages as the picture alone).
  const uint16_t picture = svga::AllExpMem(int32_t(content_height + 5) * (width + 1));
  const uint16_t behind = svga::AllExpMem(kScreenBytes);
  // The window with its frame and the scroll bar right of it.
  Tarvik::EMSGet(int16_t(X1 - 1), int16_t(Y1 - 1), int16_t(X2 + 17), int16_t(Y2 + 1), behind);

  svga::DefineEMSbufferSize(picture, width, content_height + 4, 0);
  Tarvik::CLS(kViewerBackground);
  svga::SetROMFont(0);
  for (int16_t i = 0; i < lines; ++i)
    Tarvik::PRINT(0, int16_t(8 * i), description->Lines[size_t(i)], kWhite, kViewerBackground);
  svga::Setpage(0);

  int16_t first_draw = 1, offset = 0, thumb_y = 0;
  for (;;) {
    Tarvik::Updatemouse();
    const int closed =
        ScrollView(X1, Y1, X2, Y2, content_height, picture, first_draw, kViewerBackground, 0, offset, thumb_y);
    if (EscapePressed() || closed) break;
  }

  Tarvik::MouseOff();
  Tarvik::EMSput(int16_t(X1 - 1), int16_t(Y1 - 1), behind);
  Tarvik::MouseOn();
  svga::DeallExpMem(picture);
  svga::DeallExpMem(behind);
  svga::SetROMFont(1);
}

}  // namespace tvbuild
