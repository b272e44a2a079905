// The fourteen component descriptions and the windows they are shown in. Every line is
// drawn exactly as it stands here, leading and trailing blanks included; a line wider
// than its window is clipped by the picture's edge.
#include "descriptions.h"

#include <algorithm>

namespace tvbuild {
namespace {

// 1, Standard.
constexpr std::string_view kStandardLines[] = {
    "",
    " The Standard library has most of the routines",
    " that was in the very first library. Is contains",
    " routines for loading graphics, key and mouse",
    " handling and more.",
    "",
    " Sub/function list:",
    "",
    " LockKeys (Nr, State)",
    " DisableBreak",
    " ClearKeyBuffer",
    " StickStatus (JoyX, JoyY, But1, But2, But3)",
    "",
    " MouseInit",
    " MouseDriver (AX, BX, CX, DX)",
    " MouseShow",
    " MouseHide",
    " MousePut (X, Y)",
    " MouseRange (X1, Y1, X2, Y2)",
    " MouseStatus (Lb, Rb, XMouse, Ymouse)",
    "",
    " Font (X, Y, text, Col)",
    "",
    " LoadGIF (Filename)",
    " LoadPCX (Filename)",
    " LoadBMP (Filename)",
    "",
    " Melt",
    " Shake (Duration)",
    "",
    " ChangePal (Color2Change, R, G, B)",
    " Palette.FadeIn",
    " Palette.FadeOut",
    " LoadPal (Filename)",
    " SavePal (Filename)",
    "",
    " LoadScreen (Filename)",
    " SaveScreen (Filename)",
    "",
    " Timer2",
};

// 2, EMS.
constexpr std::string_view kEMSLines[] = {
    "",
    " The EMS library includes routines that combines",
    " EMS and SVGA screens together, it is also possible ",
    " to use EMS as offscreen buffers. It also has ",
    " routines for the basic use of ems, they do not ",
    " necessarily require the SVGA library.",
    "",
    " Sub/function list:",
    "",
    " IsEMMInstalled",
    " GetEMMVersion",
    " PageFrameAddr",
    " MapLogicalPages (handle, physicalpage, logicalpage)",
    " AllExpMem (Bytes)",
    " DeallExpMem (handle)",
    " TotalPages",
    " UnallocatedPages",
    "",
    " DefineEMSbufferSize (handle, Xsize, Ysize, EMSPageNumber)",
    " SetEMSpage (EMSPageNumber)",
    "",
    " Tarvik.EMSput (X, Y, handle)",
    " Tarvik.EMSGet (X, Y, X1, Y1, handle)",
    " Tarvik.EMSPutx (Tx, Ty, handle, Sx, Sy, Sx1, Sy1)",
    " Tarvik.EMSGetx (Tx, Ty, handle, Sx, Sy, Sx1, Sy1)",
    "",
    " Tarvik.EMSTRITEXT (X1,Y1,X2,Y2,X3,Y3,U1,V1,U2,V2,U3,V3,EMShandle)",
    " Tarvik.EMSROTATE (X, Y, Angle, Scale, handle)",
    " Tarvik.EMSROTATEB (X%, Y, Angle, Scale, handle)",
    "",
    " Tarvik.DefineEMSArray (X, Y, handle)",
    " Tarvik.EMSArrayGet (X, Y, handle, Index)",
    " Tarvik.EMSArrayPut (X, Y, handle, Index)",
};

// 3, Sound.
constexpr std::string_view kSoundLines[] = {
    "",
    " The Sound library is a set of routines that is ",
    " able to play wave files using the sound blaster.",
    "",
    " Sub/function list:",
    "",
    " SBSetup (BasePort, Ldma, Hdma, Irq, SBtype)",
    " LoadWAV (Filename, SampleRate)",
    " StopAndReset",
    " WavDone",
    " SetStereo (OnOff)",
    " SetSurround (OnOff)",
    " SpeakerState (OnOff)",
    " DmaState (StopGo)",
    "",
    " Lwavedata",
    " Rwavedata",
    "",
    " GetMasterVolL",
    " GetMasterVolR",
    " SetMasterVolL (Vol)",
    " SetMasterVolR (Vol)",
    " GetWaveVolL",
    " GetWaveVolR",
    " SetWaveVolL (Vol)",
    " SetWaveVolR (Vol)",
};

// 4, SVGA.
constexpr std::string_view kSVGALines[] = {
    "",
    " The SVGA library contains the basic drawing",
    " routines like line drawing, fonts and sprite",
    " handling. The routines can handle 8 bit",
    " screen modes as well as hi and true color modes.",
    "",
    " Sub/function list:",
    "",
    " Set320x200 (B)",
    " Set320x240 (B)",
    " Set320x400 (B)",
    " Set320x480 (B)",
    " Set400x300 (B)",
    " Set512x384 (B)",
    " Set640x350 (B)",
    " Set640x400 (B)",
    " Set640x480 (B)",
    " Set800x600 (B)",
    " Set1024x768 (B)",
    " Set1152x864 (B)",
    " Set1280x1024 (B)",
    " Set1600x1200 (B)",
    " ResetScreen",
    " Pages",
    " IsVESA",
    " Tarvik.ModeList(I)",
    " VideoMemory",
    " SetFrameBuffer (X, Y)",
    " ViewPage (P)",
    " Setpage (P)",
    " SetViewPort (X1, Y1, X2, Y2)",
    "",
    " RGB2Color (R, G, B)",
    " Color2RGB (C, R, G, B)",
    "",
    " Tarvik.POINT (X, Y)",
    " Tarvik.PSET (X, Y, C)",
    " Tarvik.CLS (C)",
    " Tarvik.FILLBOX (X, Y, X1, Y1, C)",
    " Tarvik.BOX (X, Y, X1, Y1, C)",
    " Tarvik.LINE (X, Y, X1, Y1, C, Bitscan)",
    " Tarvik.CIRCLE (CX, CY, Radius, C)",
    " Tarvik.FILLCIRCLE (CX, CY, Radius, C)",
    " Tarvik.HLINE (Y, X1, X2, C)",
    "",
    " Tarvik.PRINT (X, Y, text, C, B)",
    "",
    " SetMaskColor (C)",
    " Tarvik.GET (X, Y, X1, Y1, Array())",
    " Tarvik.PUT (X, Y, Array())",
};

// 5, Keyboard.
constexpr std::string_view kKeyboardLines[] = {
    "",
    " The Keyboard library is a keyboard handler",
    " written by outside authors, with our thanks.",
    " See their notes in the DOC section for its use.",
    "",
    " Sub/function list:",
    "",
    " KBHon",
    " KBHoff",
    " GetKey (KeyCode)",
};

// 6, XMS.
constexpr std::string_view kXMSLines[] = {
    "",
    " The XMS library includes routines that are able to",
    " access extented memory. You can use it to save graphic",
    " data or use the basic routines to move memory to/from ",
    " conventionel memory.",
    "",
    " Sub/function list:",
    "",
    " IsXMSInstalled",
    " AllocateXMS (Bytes)",
    " DeallocateXMS (handle)",
    " FreeXMSmemory",
    "",
    " MoveXMS (SourceHandle, SourceOffset, DestHandle, DestOffset, Bytes)",
    " MoveToXMS (handle, Segment, Offset, Bytes, XMSOffset)",
    " MoveFromXMS (handle, Segment, Offset, Bytes, XMSOffset)",
    "",
    " Tarvik.XMSget (X, Y, X1, Y1, XMShandle)",
    " Tarvik.XMSput (X, Y, XMShandle)",
    "",
    " Tarvik.DefineXMSArray (X, Y, XMShandle)",
    " Tarvik.XMSArrayGet (X, Y, XMShandle, Index)",
    " Tarvik.XMSArrayPut (X, Y, XMShandle, Index)",
};

// 7, Timer.
constexpr std::string_view kTimerLines[] = {
    "",
    " With the Timer library you can set up a time counter.",
    " The library has one main counter plus 8 sub counters.",
    "",
    " Sub/function list:",
    "",
    " StartTIMER",
    " StopTIMER",
    " SetTIMERspeed (Frequency)",
    " ResetCounter",
    " ReadCounter",
    "",
    " StartSubTIMER (TimerNr)",
    " StopSubTIMER (TimerNr)",
    " SetSubTIMERspeed (Frequency, TimerNr)",
    " ResetSubCounter (TimerNr)",
    " ReadSubCounter& (TimerNr)",
};

// 41, 3D.
constexpr std::string_view kThreeDLines[] = {
    "",
    " The 3D library is a sub library to the SVGA",
    " library, therefor it cannot run without it.",
    " It contains basic routines to do 3D graphics",
    " and picture rotation.",
    "",
    " Sub/function list:",
    "",
    " SetTextureWrap (OnOff)",
    "",
    " Tarvik.TRIFILL (X1, Y1, X2, Y2, X3, Y3, C)",
    " Tarvik.TRIGOUR (X1, Y1, X2, Y2, X3, Y3, C1, C2, C3)",
    " Tarvik.TRITEXT (X1, Y1, X2, Y2, X3, Y3, U1, V1, U2, V2, U3, V3, Array())",
    "",
    " Tarvik.ROTATE (X, Y, Angle, Scale, Array())",
    " Tarvik.ROTATEB (X, Y, Angle, Scale, Array())",
};

// 42, Mouse.
constexpr std::string_view kMouseLines[] = {
    "",
    " The Mouse library is a sub library to the SVGA",
    " library, therefor it cannot run without it.",
    " It contains routines for mouse handling",
    " and changing the mouse cursor.",
    "",
    " Sub/function list:",
    "",
    " SetMouseSensitivity (H, V)",
    " SetMouseRange (X1, Y1, X2, Y2)",
    " SetLocation (X, Y)",
    "",
    " SetMouseMaskColor (C)",
    " Tarvik.MouseShape (Offset, Segment)",
    " Tarvik.ResetMouseShape",
    "",
    " Tarvik.Updatemouse",
    " Tarvik.MouseOff",
    " Tarvik.MouseOn",
    " Tarvik.MouseB",
    " Tarvik.MouseY",
    " Tarvik.MouseX",
};

// 43, Scrolling.
constexpr std::string_view kScrollingLines[] = {
    "",
    " The Scroll library is a sub library to the SVGA",
    " library, therefor it cannot run without it.",
    " It contains routines to scroll SVGA screens.",
    "",
    " Sub/function list:",
    "",
    " SetFrameBuffer (X, Y)",
    "",
    " SetScroll (Xpos, Ypos)",
    " Tarvik.ScrollUD (pixels)",
    " Tarvik.ScrollLR (pixels)",
    "",
    " LockPage (Page)",
    " UnLockPage (Page)",
};

// 44, Import.
constexpr std::string_view kImportLines[] = {
    "",
    " The Import library is a sub library to the SVGA",
    " library, therefor it cannot run without it.",
    " It includes routines to load GIF, BMP, PCX",
    " pictures.",
    "",
    " Sub/function list:",
    "",
    " Tarvik.LoadGIF (Filename, XRes, YRes)",
    " Tarvik.LoadBMP (Filename, Xpos, Ypos)",
    " Tarvik.LoadPCX (Filename, Xpos, Ypos)",
};

// 45, Export.
constexpr std::string_view kExportLines[] = {
    "",
    " The Export library is a sub library to the SVGA",
    " library, therefor it cannot run without it.",
    " It includes a routine to store snapshots of screen",
    " data as a BMP file. It will work on screen pages ",
    " aswell as offscreen EMS pages.",
    "",
    " Sub/function list:",
    "",
    " Tarvik.snapshot (Filename)",
};

// 46, Color blending.
constexpr std::string_view kColorBlendingLines[] = {
    "",
    " The Color blending library is a sub library to the SVGA",
    " library, therefor it cannot run without it.",
    " This libray is necessary for the 8 bit blender map only.",
    " (You do not need to include it to do blending in hi/true ",
    " color modes. This librarys function is simply to allocate ",
    " memory for the blender map, 64kb will be allocated.)",
    "",
    " Sub/function list:",
    "",
    " SetBMapColor (FColor, BColor, OutColor)",
};

// 47, Font loading.
constexpr std::string_view kFontLoadingLines[] = {
    "",
    " The Font Loanding library is a sub library to the SVGA ",
    " library, therefor it cannot run without it.",
    " This libray is necessary for loading custom font files.",
    "",
    " Sub/function list:",
    "",
    " Tarvik.LoadFONT (Filename)",
};

}  // namespace

// Each row is a number, the window's corners X1, Y1, X2, Y2 and the text. Numbers must match those
// in the dialogs' rows in components.cpp. Lines are drawn from x = 0 at 8 pixels a character, so
// row 6, 551 pixels wide, just holds its longest line: 68 characters, 544 pixels. Height may be
// smaller than the text, which then scrolls: row 1 has 40 lines, 320 pixels, in 256. The viewer
// also covers one pixel left, above and below and 17 to the right, so corners must leave that room
// on the 640x480 screen; row 41 reaches x = 627.
const std::array<Description, 14> DescriptionTable = {{
    {1, 100, 95, 500, 350, kStandardLines},
    {2, 50, 95, 590, 360, kEMSLines},
    {3, 120, 120, 520, 330, kSoundLines},
    {4, 100, 95, 500, 350, kSVGALines},
    {5, 100, 140, 500, 224, kKeyboardLines},
    {6, 50, 130, 600, 315, kXMSLines},
    {7, 90, 130, 560, 270, kTimerLines},
    {41, 30, 120, 610, 250, kThreeDLines},
    {42, 90, 120, 550, 300, kMouseLines},
    {43, 90, 170, 550, 290, kScrollingLines},
    {44, 90, 180, 550, 270, kImportLines},
    {45, 90, 180, 550, 262, kExportLines},
    {46, 90, 180, 553, 270, kColorBlendingLines},
    {47, 90, 180, 553, 247, kFontLoadingLines},
}};

// Looks a description up by its number and gives a pointer into DescriptionTable, which stays
// valid for the whole run and must not be freed; an unknown number gives null. One click on an "i"
// button comes here twice: OpenDescription needs the window's corners, then ShowDescription, which
// receives only the number and corners, needs the lines. Both test for null, and ShowDescription
// does so before it hides the pointer or allocates EMS, so an unknown number leaves nothing to
// undo.
const Description* FindDescription(int Number) {
  // The numbers are keys, not indexes, as they jump from 7 to 41: number 41 is found at index 7,
  // after seven rows that do not match. The scan stops at the first match, so if two rows shared a
  // number the later one could never be shown. Row order has no other effect on the result, and a
  // new row can go anywhere once the 14 in the table's type is raised with it.
  auto it = std::find_if(DescriptionTable.begin(), DescriptionTable.end(),
                         [Number](const Description& d) { return d.Number == Number; });
  // With no match, for example number 8, the scan has compared all the rows and `it` is end(),
  // which must not be dereferenced, so that case is turned into null first. Otherwise &*it makes a
  // plain pointer of the iterator, since a std::array iterator need not be a pointer type. It
  // refers to the table's own row, not to a copy that would be gone after the return.
  return it == DescriptionTable.end() ? nullptr : &*it;
}

}  // namespace tvbuild
