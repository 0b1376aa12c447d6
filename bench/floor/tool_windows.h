/*
 * Holds the five tool windows as constant tables that the floor benchmark turns into Qt widgets.
 * Each window's widgets and menus are arrays of plain aggregates, tied to a ToolWindow entry
 * through spans. kToolWindows lists the windows in the order they are built. Widgets nest only by
 * naming a frame in parent, and menu items by naming their menu, so the builder must create frames
 * and menus before the entries that name them. kDefault in any colour field leaves that colour to
 * the style.
 */
#pragma once
// The five tool windows as plain data for the floor: the same widgets, in
// pixels (twips / 15, rounded), with their fonts resolved to point sizes.
// Copied once from the windows' definitions; the floor builds them with
// plain Qt calls and none of milvane3's layers.

#include <cstdint>
#include <span>

namespace floor_bench {

// Image makes an empty label. Frame is the only kind the builder records by name, so it is the
// only kind that can be named as a parent.
enum Kind { Label, TextBox, Option, Button, Frame, Image };
// Bold and BoldItalic are both bold, and only BoldItalic adds italic; there is no plain italic.
enum Style { Regular, Bold, BoldItalic };
// Its top byte is set, which no 0xRRGGBB colour in these tables has. So it never clashes with a
// real colour, even black 0x000000 as Frame2 uses.
inline constexpr std::uint32_t kDefault = 0xFF000000u;  // the style's own colour

// One child widget: geometry in pixels, font size and style, two colours and two flags.
struct Widget {
  const char* name;
  Kind kind;
  const char* caption;
  // The builder tests only the first character for emptiness. A non-empty value must name a Frame
  // entry of the same window.
  const char* parent;  // a frame, or ""
  // Relative to the parent. For example, optfwd at (16, 16) sits 16 pixels inside Frame1, which is
  // itself at (16, 208) in the client area.
  int x, y, width, height;
  // Applied to each widget on its own, apart from the window's font.
  double points;
  Style style;
  // Each is 0xRRGGBB or kDefault. Background is set as the palette's Base role and foreground as
  // its Text role.
  std::uint32_t background, foreground;
  // centred aligns a text box's contents to the centre, and selected checks an option button; each
  // is read only for its own kind.
  bool centred, selected;
};

// One entry on the menu bar, or one item under it. The list is flat, and each item names its menu.
struct Menu {
  const char* name;
  const char* caption;
  // The builder tests only the first character for emptiness. A non-empty parent must name a menu
  // listed earlier in the same array.
  const char* parent;  // "" for a menu on the menu bar
};

// frmdyno
inline constexpr Widget k_frmdyno[] = {
    {"Frame2", Frame, "", "", 8, 24, 129, 129, 7.8, Regular, kDefault, 0x000000, false, false},
    {"Label6", Label, "Wendral   Tuning      1/4-mile       Dyno", "Frame2", 8, 24, 113, 97, 13.8, BoldItalic, kDefault, kDefault, false, false},
    {"Label1", Label, "Car Weight (lbs.)", "", 200, 16, 105, 17, 9.6, Regular, kDefault, kDefault, false, false},
    {"txtcarwt", TextBox, "", "", 328, 8, 81, 25, 9.6, Regular, kDefault, kDefault, false, false},
    {"Label2", Label, "Passenger Weight (lbs.)", "", 176, 48, 145, 17, 9.6, Regular, kDefault, kDefault, false, false},
    {"txtpasswt", TextBox, "", "", 328, 40, 81, 24, 9.6, Regular, kDefault, kDefault, false, false},
    {"Label3", Label, "Elapsed Time (ET sec.)", "", 176, 80, 145, 17, 9.6, Regular, kDefault, kDefault, false, false},
    {"txtet", TextBox, "", "", 328, 72, 81, 24, 9.6, Regular, kDefault, kDefault, false, false},
    {"Label4", Label, "60 ft. time (sec.)", "", 208, 112, 97, 17, 9.6, Regular, kDefault, kDefault, false, false},
    {"txt60ft", TextBox, "", "", 328, 104, 81, 24, 9.6, Regular, kDefault, kDefault, false, false},
    {"Label5", Label, "MPH", "", 248, 144, 65, 17, 9.6, Regular, kDefault, kDefault, false, false},
    {"txtmph", TextBox, "", "", 328, 136, 81, 24, 9.6, Regular, kDefault, kDefault, false, false},
    {"Label13", Label, "Bar Pressure (in. Hg)", "", 168, 168, 73, 57, 9.6, Regular, kDefault, kDefault, false, false},
    {"txtbar", TextBox, "", "", 232, 176, 73, 25, 9.6, Regular, kDefault, kDefault, false, false},
    {"Label12", Label, "Temp (F.)", "", 328, 176, 65, 17, 9.6, Regular, kDefault, kDefault, false, false},
    {"txttemp", TextBox, "", "", 392, 176, 73, 25, 9.6, Regular, kDefault, kDefault, false, false},
    {"Frame1", Frame, "Drive Selection", "", 16, 208, 121, 65, 7.8, Regular, kDefault, kDefault, false, false},
    {"optfwd", Option, "Front Wheel", "Frame1", 16, 16, 89, 17, 7.8, Regular, kDefault, kDefault, false, true},
    {"optrwd", Option, "Rear Wheel", "Frame1", 16, 40, 97, 17, 7.8, Regular, kDefault, kDefault, false, false},
    {"Label10", Label, "       Dyno Results", "", 256, 216, 177, 25, 12, Bold, kDefault, kDefault, false, false},
    {"Label7", Label, "ET HP", "", 216, 248, 49, 17, 9.6, Regular, kDefault, kDefault, false, false},
    {"txtethp", TextBox, "", "", 296, 248, 113, 24, 9.6, Regular, 0xE0E0E0, kDefault, true, false},
    {"Label8", Label, "MPH HP", "", 216, 280, 57, 17, 9.6, Regular, kDefault, kDefault, false, false},
    {"txtmphhp", TextBox, "", "", 296, 280, 113, 24, 9.6, Regular, 0xE0E0E0, kDefault, true, false},
    {"Label11", Label, "PWR to WT", "", 200, 320, 81, 25, 9.6, Regular, kDefault, kDefault, false, false},
    {"txtwtpwr", TextBox, "", "", 296, 320, 73, 25, 9.6, Regular, 0xE0E0E0, kDefault, false, false},
    {"Label14", Label, " : 1", "", 376, 320, 41, 17, 9.6, Bold, kDefault, kDefault, false, false},
    {"Label9", Label, "Average        HP", "", 200, 360, 57, 33, 9.6, Regular, kDefault, kDefault, false, false},
    {"txtavghp", TextBox, "", "", 288, 360, 129, 37, 18, Regular, 0xE0E0E0, 0xC00000, true, false},
    {"cmdrun", Button, "Run Dyno", "", 16, 296, 121, 73, 9.6, Regular, kDefault, kDefault, false, false},
};
// Three of the windows have only a File menu with Close; the two transmission windows also add a
// Help menu.
inline constexpr Menu k_frmdyno_menus[] = {
    {"mnuFile", "&File", ""},
    {"mnuClose", "&Close", "mnuFile"},
};
// frmtrans
inline constexpr Widget k_frmtrans[] = {
    {"Frame1", Frame, "", "", 16, 48, 169, 105, 9.6, Regular, kDefault, kDefault, false, false},
    {"Label1", Label, "KV RPM to MPH", "Frame1", 32, 24, 121, 65, 18, BoldItalic, kDefault, kDefault, false, false},
    {"Label2", Label, "RPM", "", 208, 64, 65, 25, 9.6, Regular, kDefault, kDefault, false, false},
    {"txtrpm1", TextBox, "", "", 304, 56, 97, 24, 9.6, Regular, kDefault, kDefault, false, false},
    {"Label3", Label, "Tire Diameter (in.)", "", 200, 104, 89, 41, 9.6, Regular, kDefault, kDefault, false, false},
    {"txttire1", TextBox, "", "", 304, 104, 97, 24, 9.6, Regular, kDefault, kDefault, false, false},
    {"Label4", Label, "Gear Ratio", "", 200, 160, 89, 25, 9.6, Regular, kDefault, kDefault, false, false},
    {"txtgear1", TextBox, "", "", 304, 152, 97, 24, 9.6, Regular, kDefault, kDefault, false, false},
    {"Label5", Label, "Final Drive Ratio", "", 200, 200, 89, 41, 9.6, Regular, kDefault, kDefault, false, false},
    {"txtrp1", TextBox, "", "", 304, 200, 97, 24, 9.6, Regular, kDefault, kDefault, false, false},
    {"cmdCalc", Button, "Calculate", "", 40, 280, 129, 57, 9.6, Regular, kDefault, kDefault, false, false},
    {"Label6", Label, "MPH", "", 216, 304, 57, 33, 9.6, Regular, kDefault, kDefault, false, false},
    {"txtmph1", TextBox, "", "", 288, 288, 129, 41, 18, Regular, 0xE0E0E0, 0xFF0000, false, false},
};
// Six table items sit under Help. The & marks each access key, giving each table its own
// character, and \" puts a literal quote into the caption.
inline constexpr Menu k_frmtrans_menus[] = {
    {"mnuFile", "&File", ""},
    {"mnuClose", "&Close", "mnuFile"},
    {"mnuHelp", "&Help", ""},
    {"mnuTranny", "Tranny Table \"02&0\"", "mnuHelp"},
    {"mnutran02a", "Tranny Table \"02&A\"", "mnuHelp"},
    {"mnutran02c", "Tranny Table \"02&C\"", "mnuHelp"},
    {"mnutran096", "Tranny Table \"09&6\"", "mnuHelp"},
    {"mnutrandf", "Tranny Table \"&Dasher/Fox\"", "mnuHelp"},
    {"mnutranb", "Tranny Table \"&Van\"", "mnuHelp"},
};
// frmdisplace
inline constexpr Widget k_frmdisplace[] = {
    {"Frame2", Frame, "", "", 8, 16, 193, 113, 18, Regular, kDefault, kDefault, false, false},
    {"Label5", Label, "KV Displacement", "Frame2", 16, 32, 169, 57, 18, BoldItalic, kDefault, kDefault, false, false},
    {"Frame1", Frame, "Units", "", 24, 144, 129, 89, 9.6, Regular, kDefault, kDefault, false, false},
    {"optmm", Option, "Milimeters (mm.)", "Frame1", 16, 24, 105, 25, 7.8, Regular, kDefault, kDefault, false, true},
    {"optin", Option, "Inches (in.)", "Frame1", 16, 48, 105, 29, 7.8, Regular, kDefault, kDefault, false, false},
    {"Label1", Label, "Bore", "", 216, 80, 49, 25, 9.6, Regular, kDefault, kDefault, false, false},
    {"txtbore", TextBox, "", "", 288, 80, 97, 24, 9.6, Regular, kDefault, kDefault, false, false},
    {"Label2", Label, "Stroke", "", 216, 128, 57, 25, 9.6, Regular, kDefault, kDefault, false, false},
    {"txtstroke", TextBox, "", "", 288, 128, 97, 24, 9.6, Regular, kDefault, kDefault, false, false},
    {"Label3", Label, "Number of Cylinders", "", 208, 176, 73, 33, 9.6, Regular, kDefault, kDefault, false, false},
    {"txtcyls", TextBox, "", "", 288, 176, 57, 24, 9.6, Regular, kDefault, kDefault, false, false},
    {"cmdcalc", Button, "Calculate", "", 32, 256, 105, 81, 9.6, Regular, kDefault, kDefault, false, false},
    {"Label4", Label, "Displacement (cc)", "", 160, 248, 97, 33, 9.6, Regular, kDefault, kDefault, false, false},
    {"txtcc", TextBox, "", "", 272, 240, 145, 41, 18, Regular, 0xE0E0E0, 0xFF0000, false, false},
    {"Label6", Label, "Displacement (C.I.D.)", "", 160, 304, 105, 33, 9.6, Regular, kDefault, kDefault, false, false},
    {"txtin", TextBox, "", "", 272, 304, 145, 37, 18, Regular, 0xE0E0E0, 0xFF0000, false, false},
};
inline constexpr Menu k_frmdisplace_menus[] = {
    {"mnuFile", "&File", ""},
    {"mnuClose", "&Close", "mnuFile"},
};
// frmcr
inline constexpr Widget k_frmcr[] = {
    {"Frame1", Frame, "", "", 8, 0, 193, 137, 9.6, Regular, kDefault, kDefault, false, false},
    {"Label9", Label, "KV Compression Ratio", "Frame1", 16, 24, 169, 105, 18, BoldItalic, kDefault, kDefault, false, false},
    {"Frame2", Frame, "Units (bore/stroke)", "", 16, 152, 177, 81, 9.6, Regular, kDefault, kDefault, false, false},
    {"optmm", Option, "  Milimeters (mm.)", "Frame2", 16, 16, 137, 25, 9.6, Regular, kDefault, kDefault, false, true},
    {"optin", Option, "  Inches (in.)", "Frame2", 16, 40, 137, 25, 9.6, Regular, kDefault, kDefault, false, false},
    {"Label4", Label, "Bore ", "", 224, 8, 73, 25, 9.6, Regular, kDefault, kDefault, false, false},
    {"txtbore1", TextBox, "", "", 312, 8, 105, 25, 9.6, Regular, kDefault, kDefault, false, false},
    {"Label5", Label, "Stroke", "", 224, 64, 65, 17, 9.6, Regular, kDefault, kDefault, false, false},
    {"txtstroke1", TextBox, "", "", 312, 64, 105, 24, 9.6, Regular, kDefault, kDefault, false, false},
    {"Label6", Label, "Combustion Chamber Volume (cc)", "", 216, 112, 81, 57, 9.6, Regular, kDefault, kDefault, false, false},
    {"txtccv", TextBox, "", "", 312, 120, 105, 25, 9.6, Regular, kDefault, kDefault, false, false},
    {"Label7", Label, "Head Gasket Volume (cc)", "", 216, 176, 89, 49, 9.6, Regular, kDefault, kDefault, false, false},
    {"txthgv", TextBox, "", "", 312, 176, 105, 25, 9.6, Regular, kDefault, kDefault, false, false},
    {"Label8", Label, "Deck Height Volume (cc)", "", 216, 232, 89, 41, 9.6, Regular, kDefault, kDefault, false, false},
    {"txtdhv", TextBox, "", "", 312, 232, 105, 25, 9.6, Regular, kDefault, kDefault, false, false},
    {"cmdcalc", Button, "Calculate", "", 24, 248, 169, 49, 9.6, Regular, kDefault, kDefault, false, false},
    {"Label2", Label, "Compression        Ratio", "", 48, 312, 81, 41, 9.6, Regular, kDefault, kDefault, false, false},
    {"txtcr", TextBox, "", "", 160, 312, 161, 49, 18, Regular, 0xE0E0E0, 0xFF0000, false, false},
    {"Label1", Label, " : 1", "", 344, 312, 49, 41, 24, Bold, kDefault, kDefault, false, false},
};
inline constexpr Menu k_frmcr_menus[] = {
    {"mnuFile", "&File", ""},
    {"mnuClose", "&Close", "mnuFile"},
};
// frmtrn2
inline constexpr Widget k_frmtrn2[] = {
    {"Frame1", Frame, "", "", 16, 48, 169, 105, 9.6, Regular, kDefault, kDefault, false, false},
    {"Label6", Label, "KV MPH to RPM", "Frame1", 32, 24, 121, 65, 18, BoldItalic, kDefault, kDefault, false, false},
    {"Label1", Label, "MPH", "", 224, 56, 49, 25, 9.6, Regular, kDefault, kDefault, false, false},
    {"txtmph", TextBox, "", "", 304, 56, 97, 24, 9.6, Regular, kDefault, kDefault, false, false},
    {"Label2", Label, "Tire Diameter (in.)", "", 208, 96, 89, 41, 9.6, Regular, kDefault, kDefault, false, false},
    {"txttire", TextBox, "", "", 304, 104, 97, 24, 9.6, Regular, kDefault, kDefault, false, false},
    {"Label3", Label, "Gear Ratio", "", 208, 160, 81, 17, 9.6, Regular, kDefault, kDefault, false, false},
    {"txtgear", TextBox, "", "", 304, 152, 97, 25, 9.6, Regular, kDefault, kDefault, false, false},
    {"Label4", Label, "Final Drive Ratio", "", 208, 200, 81, 33, 9.6, Regular, kDefault, kDefault, false, false},
    {"txtrp", TextBox, "", "", 304, 200, 97, 25, 9.6, Regular, kDefault, kDefault, false, false},
    {"cmdcalc", Button, "Calculate", "", 40, 280, 121, 57, 9.6, Regular, kDefault, kDefault, false, false},
    {"Label5", Label, "RPM", "", 216, 296, 33, 25, 9.6, Regular, kDefault, kDefault, false, false},
    {"txtrpm", TextBox, "", "", 280, 288, 137, 41, 18, Regular, 0xE0E0E0, 0xFF0000, false, false},
};
// The same File and Help lists as the RPM to MPH window.
inline constexpr Menu k_frmtrn2_menus[] = {
    {"mnuFile", "&File", ""},
    {"mnuClose", "&Close", "mnuFile"},
    {"mnuHelp", "&Help", ""},
    {"mnuTranny", "Tranny Table \"02&0\"", "mnuHelp"},
    {"mnutran02a", "Tranny Table \"02&A\"", "mnuHelp"},
    {"mnutran02c", "Tranny Table \"02&C\"", "mnuHelp"},
    {"mnutran096", "Tranny Table \"09&6\"", "mnuHelp"},
    {"mnutrandf", "Tranny Table \"&Dasher/Fox\"", "mnuHelp"},
    {"mnutranb", "Tranny Table \"&Van\"", "mnuHelp"},
};

// One window: object name, title, client size, client background or kDefault, the window font's
// points, and its two tables.
struct ToolWindow {
  const char* name;
  const char* caption;
  // The builder adds the menu bar's preferred height when sizing the window, so frmdyno's 409
  // becomes 409 plus that height.
  int width, height;  // client area
  std::uint32_t background;
  double points;      // window font
  // The spans view the constexpr arrays above, which last for the whole program.
  std::span<const Widget> widgets;
  std::span<const Menu> menus;
};

// Order matters: the countup builds only the first entry and looks up its four result boxes by
// name, so it must stay the dyno window. The memory mode builds all five in this order.
inline constexpr ToolWindow kToolWindows[] = {
    {"frmdyno", "KV Dyno", 475, 409, 0xC0C0C0, 9.6, k_frmdyno, k_frmdyno_menus},
    {"frmtrans", "KV RPM to MPH", 449, 364, kDefault, 9.6, k_frmtrans, k_frmtrans_menus},
    {"frmdisplace", "KV Displacement", 446, 376, 0xC0C0C0, 18, k_frmdisplace, k_frmdisplace_menus},
    {"frmcr", "KV Compression Ratio", 446, 376, kDefault, 9.6, k_frmcr, k_frmcr_menus},
    {"frmtrn2", "KV MPH to RPM", 442, 366, kDefault, 9.6, k_frmtrn2, k_frmtrn2_menus},
};

}  // namespace floor_bench
