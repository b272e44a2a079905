// The builder's widget set: immediate-mode routines over state the caller owns, drawn
// with the SVGA module on the 640x480x8 screen in the default VGA palette.
//
// A dialog draws every widget once in draw mode (kDrawMode, 1), then runs a polling
// loop calling the same widgets in press mode (kPressMode, 0), Tarvik::Updatemouse and a
// key read. In press mode a widget returns at once, drawing nothing, unless the left
// button is down over it. Every widget that draws, except BevelFrame and TitleText,
// hides the mouse cursor while it draws and shows it again afterwards; a widget that
// waits for the button's release keeps calling Tarvik::Updatemouse so the cursor moves.
// Text is in the 8x16 ROM font (SetROMFont 1), which is the builder's default.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tvbuild {

constexpr int kPressMode = 0;
constexpr int kDrawMode = 1;

// -1 when X1 <= MouseX <= X2 and Y1 <= MouseY <= Y2 (edges included), else 0.
int MouseInBox(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2);

// The 3-D frame: left and top lines in colour 7, right and bottom in 19. Does not hide
// the cursor: call it while the cursor is hidden or before it is shown.
void BevelFrame(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2);

// Appends "\" to a path that is not empty and does not end with one.
void AddBackslash(std::string& Path);

// Text outlined in colour 0, each letter i in colour 32 + i / 1.6 (rounded), background
// transparent. Does not hide the cursor.
void TitleText(int16_t X, int16_t Y, std::string_view Text);

// A button whose caption (8x16 font, colour 0) starts at (X, Y). Draw mode draws it
// raised and returns 0. Press mode: 0 at once unless the left button is down in the hit
// area (X-3, Y-3)-(X+w+3, Y+18), w = 8 x characters - 1; then it shows the pressed look
// until the button is released, draws it raised again, and returns 1 when the pointer is
// still in the hit area (a click), else 0.
int PushButton(int16_t X, int16_t Y, std::string_view Caption, int Mode);

// The same in the 8x8 font, with the caption in TextColour; hit area
// (X-3, Y-3)-(X+w+3, Y+9) for the press, (X-3, Y-3)-(X+w+3, Y+10) for the release.
// Leaves the 8x16 font selected.
int SmallButton(int16_t X, int16_t Y, std::string_view Caption, int32_t TextColour, int Mode);

// An 11x11 box at (X, Y), its caption at (X+16, Y-2) in TextColour on Background (-1:
// transparent). State is reduced to its lowest bit; 1 shows the mark, 0 greys the caption
// with a checkerboard stipple. Draw mode draws. Press mode does nothing unless the left
// button is down inside the box; then it waits for the release, inverts State when the
// pointer is still inside the box, and redraws the box either way.
void CheckBox(int16_t X, int16_t Y, int16_t& State, std::string_view Caption, int32_t TextColour,
              int32_t Background, int Mode);

// A one-line field (X, Y)-(X+138, Y+17) showing the last 15 characters of Text. Draw
// mode draws it and returns Text. Press mode returns Text unless the left button is down
// on the field; then it edits until Enter (the edited text) or Escape (Text as it was)
// with a blinking caret, storing letters in lower case, taking no blank, "!" to "-",
// "/", ";", "<", "=", ">", "?", "`", "|" or character past "~", and at most 128
// characters. The caller stores the result back.
std::string TextField(int16_t X, int16_t Y, const std::string& Text, int Mode);

// Modal: a box centred on X with Title and Message and an "Ok" button, until "Ok" is
// clicked or Escape is pressed; then the box is erased with the desktop colour.
void MessageBox(int16_t X, int16_t Y, std::string_view Message, std::string_view Title);

// A view (X1, Y1)-(X2, Y2) onto a picture in the EMS buffer Handle (drawn beforehand, at
// least X2 - X1 pixels wide and ContentHeight rows high), a scroll bar right of it when
// the picture is taller than the view, and a close button "x" in its top right corner
// unless NoClose is nonzero. Call once per pass of a polling loop with FirstDraw 1 on the
// first pass; the caller keeps FirstDraw, Offset (first picture row shown) and ThumbY
// (the thumb's centre) between calls. ContentHeight is raised to the view's height when
// smaller. Returns 1 when the close button was clicked, else 0.
int ScrollView(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, int16_t& ContentHeight, uint16_t Handle,
               int16_t& FirstDraw, int32_t TrackColour, int16_t NoClose, int16_t& Offset, int16_t& ThumbY);

// ---- Helpers for the dialogs' polling loops ----

// Asks the mouse driver for its status (INT 33h function 03h), which lets machine time
// and input pass; for loops that otherwise read only the handler's mouse state.
void PollMouse();
// Waits while the left button is down, letting the machine run and the cursor follow.
void WaitForRelease();
// The time-of-day clock in seconds (TIMER).
double TimerSeconds();
// Reads one key without waiting; true when it was Escape.
bool EscapePressed();
// The colour of letter i (from 0) of a TitleText.
int TitleLetterColour(int i);

}  // namespace tvbuild
