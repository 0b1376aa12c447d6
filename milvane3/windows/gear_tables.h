#pragma once
// The Help menu of gear tables that both speed converters carry: six items,
// each of which starts the desktop's text editor on one gear table file. The
// system only names the file; it never opens, reads or checks it, and it
// keeps no record of the editors it starts.
//
// Where the files are: they are shipped beside the executable in the build
// tree, and in <prefix>/share/milvane3 when installed; the toolkit's
// application directory names whichever of the two applies.

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "milvane3/shell/tool_window.h"
#include "formkit/toolkit.h"

namespace milvane::windows {

// The program that opens a file in the user's text editor. It is started
// directly, without a shell, with the file's full path as its one argument,
// so blanks and '&' in the path need no quoting.
inline constexpr std::string_view kEditorProgram = "xdg-open";

struct GearTable {
  std::string_view item;     // the menu item
  std::string_view caption;  // '&' marks the access key; the quotes are shown
  std::string_view file;     // in the application directory; '&' is part of the name
};

// The six tables, in their menu order.
inline constexpr std::array<GearTable, 6> kGearTables{{
    {"mnuTranny", "Tranny Table \"02&0\"", "gears020.txt"},
    {"mnutran02a", "Tranny Table \"02&A\"", "gears02a.txt"},
    {"mnutran02c", "Tranny Table \"02&C\"", "gears02c.txt"},
    {"mnutran096", "Tranny Table \"09&6\"", "gears096.txt"},
    {"mnutrandf", "Tranny Table \"&Dasher/Fox\"", "d&fgear.txt"},
    {"mnutranb", "Tranny Table \"&Van\"", "busgear.txt"},
}};

inline constexpr formkit::MenuDef kHelpMenu{"mnuHelp", "&Help"};

// The menu bar of both converters: File > Close, then Help with the six
// tables, with no separators.
inline constexpr std::array<formkit::MenuDef, 3 + kGearTables.size()> kConverterMenus = [] {
  std::array<formkit::MenuDef, 3 + kGearTables.size()> menus{
      shell::kFileMenu, shell::kCloseItem, kHelpMenu};
  for (std::size_t i = 0; i < kGearTables.size(); ++i)
    menus[3 + i] = {kGearTables[i].item, kGearTables[i].caption, kHelpMenu.name};
  return menus;
}();

// Starts the editor on a gear table and returns at once, without waiting.
// When the editor cannot be started, or xdg-open ends with an error (no
// application for plain text, as on a bare window manager), the toolkit
// shows gearTableNotOpened in a message box; the window stays as it was.
void openGearTable(formkit::Toolkit& toolkit, std::string_view file);

// The message for a gear table that no editor opened: its full path, and
// how to set a default text editor.
std::string gearTableNotOpened(std::string_view path);

// The Click handlers of the six items, keyed by item name; the same item on
// either converter opens the same file.
std::map<std::string, formkit::Handler, std::less<>> gearTableClicks();

}  // namespace milvane::windows
