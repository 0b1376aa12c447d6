/*
 * Turns the gear table list into menu handlers. Each item's handler joins the application
 * directory and the table's file name into a path, then asks the toolkit to start the editor
 * program on it. It also hands over the message to show if no editor opens the file.
 */
#include "milvane3/windows/gear_tables.h"

#include <string>

namespace milvane::windows {
namespace {

// The full path of a gear table file: the application directory, '/', and
// the file name, joined as they are.
std::string gearTablePath(const formkit::Toolkit& toolkit, std::string_view file) {
  std::string path = toolkit.applicationDirectory();
  path += '/';
  path += file;
  return path;
}

}  // namespace

std::string gearTableNotOpened(std::string_view path) {
  return "The gear table " + std::string(path) +
         " could not be opened: no text editor opened it.\n\n"
         "Set a default text editor for plain text files in the desktop's settings, or with a command "
         "such as\n    xdg-mime default org.gnome.TextEditor.desktop text/plain\n"
         "then choose the table again. (The editor is started by " +
         std::string(kEditorProgram) + ", from the package xdg-utils.)";
}

void openGearTable(formkit::Toolkit& toolkit, std::string_view file) {
  const std::string path = gearTablePath(toolkit, file);
  toolkit.startProgram(kEditorProgram, {path}, gearTableNotOpened(path));
}

std::map<std::string, formkit::Handler, std::less<>> gearTableClicks() {
  std::map<std::string, formkit::Handler, std::less<>> clicks;
  // The lambda copies the table's string_view, which views a constant in kGearTables, so the view
  // stays valid for the whole program; emplace keeps the first handler if an item name repeats.
  for (const GearTable& table : kGearTables)
    clicks.emplace(table.item,
                   [file = table.file](formkit::Toolkit& tk, formkit::Window&) { openGearTable(tk, file); });
  return clicks;
}

}  // namespace milvane::windows
