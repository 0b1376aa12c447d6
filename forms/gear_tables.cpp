#include "forms/gear_tables.h"

#include <string>

namespace milvane::forms {
namespace {

// The full path of a gear table file: the application directory, '/', and
// the file name, joined as they are.
std::string gearTablePath(const toolkit::Toolkit& toolkit, std::string_view file) {
  std::string path = toolkit.applicationDirectory();
  path += '/';
  path += file;
  return path;
}

}  // namespace

void openGearTable(toolkit::Toolkit& toolkit, std::string_view file) {
  const std::string path = gearTablePath(toolkit, file);
  if (toolkit.startProgram(kEditorProgram, {path})) return;
  toolkit.messageBox("The gear table " + path + " could not be opened: no text editor could be started (" +
                         std::string(kEditorProgram) + ").",
                     toolkit::MessageStyle::Exclamation);
}

std::map<std::string, toolkit::Handler, std::less<>> gearTableClicks() {
  std::map<std::string, toolkit::Handler, std::less<>> clicks;
  for (const GearTable& table : kGearTables)
    clicks.emplace(table.item,
                   [file = table.file](toolkit::Toolkit& tk, toolkit::Window&) { openGearTable(tk, file); });
  return clicks;
}

}  // namespace milvane::forms
