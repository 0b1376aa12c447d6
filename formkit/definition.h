#pragma once
// Window definitions: each window of the system is declared as data (a
// table of controls, a table of menus, a focus order) and built from it by
// the toolkit binding. Positions and sizes are in twips (1/1440 inch);
// only a binding turns them into pixels.

#include <cstdint>
#include <span>
#include <string_view>

namespace milvane::formkit {

enum class ControlKind { Label, TextBox, OptionButton, PushButton, Frame, Image };

// A colour as 0xRRGGBB, or the toolkit's own.
using Colour = std::uint32_t;
inline constexpr Colour kToolkitColour = 0xFF000000u;

enum class FontStyle { Regular, Bold, BoldItalic };

// MS Sans Serif at a point size; the binding maps it to the desktop's
// sans-serif font. A size of 0 means the window's font.
struct Font {
  float points = 0;
  FontStyle style = FontStyle::Regular;
};

struct Rect {
  int left, top, width, height;
};

struct ControlDef {
  std::string_view name;
  ControlKind kind;
  std::string_view caption;  // a caption, or the text a text box starts with
  Rect rect;                 // relative to the client area, or to the parent frame
  std::string_view parent{};  // the frame that holds the control, if any
  Font font{};
  Colour background = kToolkitColour;
  Colour foreground = kToolkitColour;
  bool centred = false;        // text boxes: text centred
  bool selected = false;       // option buttons: selected when the window opens
  std::string_view names{};    // labels: the text box this label names
  std::string_view picture{};  // images: the picture shown, scaled to the rectangle
  std::string_view role{};     // what the control is for, for assistive technology

  constexpr ControlDef in(std::string_view frame) const { auto c = *this; c.parent = frame; return c; }
  constexpr ControlDef withFont(float points, FontStyle style = FontStyle::Regular) const {
    auto c = *this; c.font = {points, style}; return c;
  }
  constexpr ControlDef withColours(Colour back, Colour fore = kToolkitColour) const {
    auto c = *this; c.background = back; c.foreground = fore; return c;
  }
  constexpr ControlDef textCentred() const { auto c = *this; c.centred = true; return c; }
  constexpr ControlDef selectedAtStart() const { auto c = *this; c.selected = true; return c; }
  constexpr ControlDef naming(std::string_view box) const { auto c = *this; c.names = box; return c; }
  constexpr ControlDef describedAs(std::string_view text) const { auto c = *this; c.role = text; return c; }
};

constexpr ControlDef label(std::string_view name, std::string_view caption, Rect r) {
  return {name, ControlKind::Label, caption, r};
}
constexpr ControlDef textBox(std::string_view name, Rect r) {
  return {name, ControlKind::TextBox, {}, r};
}
constexpr ControlDef pushButton(std::string_view name, std::string_view caption, Rect r) {
  return {name, ControlKind::PushButton, caption, r};
}
constexpr ControlDef optionButton(std::string_view name, std::string_view caption, Rect r) {
  return {name, ControlKind::OptionButton, caption, r};
}
constexpr ControlDef frame(std::string_view name, std::string_view caption, Rect r) {
  return {name, ControlKind::Frame, caption, r};
}
constexpr ControlDef image(std::string_view name, std::string_view picture, Rect r) {
  ControlDef c{name, ControlKind::Image, {}, r};
  c.picture = picture;
  return c;
}

// A menu of the menu bar (no parent) or an item of one; '&' marks the access key.
struct MenuDef {
  std::string_view name;
  std::string_view caption;
  std::string_view parent{};
};

struct WindowDef {
  std::string_view name;
  std::string_view caption;
  Rect design;    // designed position and client-area size
  Font font{};    // the window font; size 0 is the toolkit's default
  Colour background = kToolkitColour;
  Colour foreground = kToolkitColour;
  std::span<const ControlDef> controls{};
  std::span<const MenuDef> menus{};
  // Keyboard focus order; the first control takes the focus when the window opens.
  std::span<const std::string_view> focusOrder{};
};

// Lookup helpers over a definition; nullptr when there is no such name.
constexpr const ControlDef* findControl(const WindowDef& w, std::string_view name) {
  for (const auto& c : w.controls)
    if (c.name == name) return &c;
  return nullptr;
}
constexpr const MenuDef* findMenu(const WindowDef& w, std::string_view name) {
  for (const auto& m : w.menus)
    if (m.name == name) return &m;
  return nullptr;
}

}  // namespace milvane::formkit
