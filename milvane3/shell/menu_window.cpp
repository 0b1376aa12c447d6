/*
 * Builds the start-up menu window: a constant definition of its controls, menus and focus order,
 * and a form that wires each tool button and its matching Tools item to one shared handler that
 * opens a tool window by name. The tool names come in through ToolWindows and are captured as
 * string_views by the handlers, not copied. Loading the window runs only the placement rule. Exit
 * ends the toolkit, and About shows the fixed about text. The menu window stays shown when a tool
 * opens, except for the dyno, whose handler also hides it.
 */
#include "milvane3/shell/menu_window.h"

#include "milvane3/shell/placement.h"
#include "milvane3/shell/tool_window.h"

namespace milvane::shell {
namespace {

using namespace formkit;

// Label5 is placed inside Frame1 through .in. Command1 is the MPH to RPM button; its name is
// unlike the other four, and the focus order and the click table below refer to it under that
// name.
constexpr ControlDef kControls[] = {
    frame("Frame1", "", {120, 360, 5175, 1455}).describedAs("Title"),
    label("Label5", "Wendral Tuning Tool Choice Menu", {240, 360, 4695, 855})
        .in("Frame1")
        .withFont(18, FontStyle::BoldItalic),
    pushButton("btndyno", "Dyno", {7200, 1200, 1215, 615}).describedAs("1/4 Mile Horsepower Engine Dyno"),
    pushButton("btntrans", "RPM to MPH", {7200, 2040, 1215, 615}).describedAs("Transmission RPM to MPH"),
    pushButton("Command1", "MPH to RPM", {7200, 2880, 1215, 615}).describedAs("Transmission MPH to RPM"),
    pushButton("btndisplace", "Displacement", {7200, 3720, 1215, 615})
        .describedAs("Engine Displacement Calculator"),
    pushButton("btncratio", "C .R.", {7200, 4560, 1215, 615}).describedAs("Compression Ratio Calculator"),
    label("Label1", "1/4 Mile Horsepower Engine Dyno", {5520, 1200, 1335, 615}),
    label("Label2", "Transmission          RPM  to MPH", {5520, 2160, 1335, 615}),
    label("Label6", "Transmission              MPH to RPM", {5520, 2880, 1455, 615}),
    label("Label3", "Engine Displacement Calculator", {5520, 3720, 1335, 615}),
    label("Label4", "Compression Ratio Calculator", {5520, 4680, 1335, 495}),
    image("Image2", "image2", {120, 2040, 4116, 2400}).describedAs("Two cars"),
    image("Image1", "white", {3720, 1560, 15, 15}).describedAs("Decoration"),
};

// A third field names the entry's parent. File, Tools and Help have none and make up the menu bar;
// the other entries are their items, listed in menu order.
constexpr MenuDef kMenus[] = {
    {"mnuFile", "&File"},
    {"mnuExit", "E&xit", "mnuFile"},
    {"mnutools", "&Tools"},
    {"mnuDyno", "&Dyno", "mnutools"},
    {"mnuRPM", "&RPM to MPH", "mnutools"},
    {"mnuMPH", "&MPH to RPM", "mnutools"},
    {"mnuDisplace", "D&isplacement", "mnutools"},
    {"mnuCompression", "&Compression", "mnutools"},
    {"mnuHelp", "&Help"},
    {"mnuAbout", "&About Milvane3", "mnuHelp"},
};

// Only the five tool buttons take part in the focus order; the labels, the frame and the images
// are left out.
constexpr std::string_view kFocusOrder[] = {"btndyno", "btntrans", "Command1", "btndisplace",
                                            "btncratio"};

Handler opens(std::string_view tool) {
  // The menu window is passed in but not touched, so it stays on screen behind the tool.
  return [tool](Toolkit& tk, Window&) { openTool(tk, tool); };
}

// The dyno's button also hides the menu window.
Handler opensDyno(std::string_view dyno) {
  // The tool opens before the hide. The loaded() test means the hide is skipped, rather than
  // applied to an unloaded window, when the menu is no longer loaded at this point.
  return [dyno](Toolkit& tk, Window& menu) {
    openTool(tk, dyno);
    if (menu.loaded()) tk.hide(menu);
  };
}

}  // namespace

const WindowDef kChoiceWindow{
    .name = kMenuWindow,
    .caption = "KV Menu",
    .design = {1080, 1968, 8700, 5472},
    .font = {},
    .controls = kControls,
    .menus = kMenus,
    .focusOrder = kFocusOrder,
};

Form choiceForm(const ToolWindows& windows) {
  // The form's Unload slot is left empty and its clicks are filled in below; Load does nothing but
  // place the window.
  Form form{&kChoiceWindow, [](Toolkit& tk, Window& w) { placeWindow(tk, w); }, {}, {}};
  // Each handler is built once and shared by a button and its Tools item, so both always open the
  // same window.
  const Handler dyno = opensDyno(windows.dyno);
  const Handler trans = opens(windows.rpmToMph);
  const Handler trn2 = opens(windows.mphToRpm);
  const Handler displace = opens(windows.displacement);
  const Handler cratio = opens(windows.compression);
  form.clicks = {
      {"btndyno", dyno},         {"btntrans", trans},        {"Command1", trn2},
      {"btndisplace", displace}, {"btncratio", cratio},
      // The Tools items run the buttons' handlers.
      {"mnuDyno", dyno},         {"mnuRPM", trans},          {"mnuMPH", trn2},
      {"mnuDisplace", displace}, {"mnuCompression", cratio},
      {"mnuExit", [](Toolkit& tk, Window&) { tk.end(); }},
      {"mnuAbout", [](Toolkit& tk, Window&) { tk.messageBox(kAboutText, MessageStyle::OkOnly); }},
  };
  return form;
}

}  // namespace milvane::shell
