#include "milvane3/windows/dyno_window.h"

#include <string_view>

#include "calc/number.h"
#include "milvane3/windows/boxes.h"
#include "milvane3/windows/calculate.h"
#include "tools/dyno.h"
#include "milvane3/shell/placement.h"
#include "milvane3/shell/tool_window.h"

namespace milvane::windows {
namespace {

using namespace formkit;
using namespace tools::dyno;

constexpr ControlDef kControls[] = {
    frame("Frame2", "", {120, 360, 1932, 1932})
        .withFont(7.8f)
        .withColours(kToolkitColour, 0x000000)
        .describedAs("Title"),
    label("Label6", "Wendral   Tuning      1/4-mile       Dyno", {120, 360, 1692, 1452})
        .in("Frame2")
        .withFont(13.8f, FontStyle::BoldItalic),
    labelFor("Label1", kCarWeight, {3000, 240, 1572, 252}),
    inputBox(kCarWeight, {4920, 120, 1215, 375}),
    labelFor("Label2", kPassengerWeight, {2640, 720, 2172, 252}),
    inputBox(kPassengerWeight, {4920, 600, 1212, 360}),
    labelFor("Label3", kEt, {2640, 1200, 2172, 252}),
    inputBox(kEt, {4920, 1080, 1212, 360}),
    labelFor("Label4", kSixtyFoot, {3120, 1680, 1452, 252}),
    inputBox(kSixtyFoot, {4920, 1560, 1212, 360}),
    labelFor("Label5", kMph, {3720, 2160, 972, 252}),
    inputBox(kMph, {4920, 2040, 1212, 360}),
    labelFor("Label13", kPressure, {2520, 2520, 1092, 852}),
    inputBox(kPressure, {3480, 2640, 1095, 375}),
    labelFor("Label12", kTemperature, {4920, 2640, 972, 252}),
    inputBox(kTemperature, {5880, 2640, 1095, 375}),
    frame("Frame1", "Drive Selection", {240, 3120, 1815, 975}).withFont(7.8f),
    optionButton(kDrive.name, "Front Wheel", {240, 240, 1332, 252})
        .in("Frame1")
        .withFont(7.8f)
        .selectedAtStart(),
    optionButton(kDrive.otherButton, "Rear Wheel", {240, 600, 1452, 252}).in("Frame1").withFont(7.8f),
    label("Label10", "       Dyno Results", {3840, 3240, 2652, 372}).withFont(12, FontStyle::Bold),
    labelFor("Label7", kEtHp, {3240, 3720, 732, 252}),
    resultBox(kEtHp, {4440, 3720, 1692, 360}).textCentred(),
    labelFor("Label8", kMphHp, {3240, 4200, 852, 252}),
    resultBox(kMphHp, {4440, 4200, 1692, 360}).textCentred(),
    labelFor("Label11", kPowerToWeight, {3000, 4800, 1212, 372}),
    resultBox(kPowerToWeight, {4440, 4800, 1095, 375}),
    label("Label14", " : 1", {5640, 4800, 612, 252}).withFont(9.6f, FontStyle::Bold),
    labelFor("Label9", kAverageHp, {3000, 5400, 852, 492}),
    resultBox(kAverageHp, {4320, 5400, 1932, 552}, 0xC00000).textCentred().withFont(18),
    pushButton("cmdrun", "Run Dyno", {240, 4440, 1815, 1095}),
};

constexpr std::string_view kFocusOrder[] = {
    kCarWeight.name, kPassengerWeight.name, kEt.name,           kSixtyFoot.name,   kMph.name,
    "cmdrun",        kDrive.name,           kDrive.otherButton, kEtHp.name,        kMphHp.name,
    kAverageHp.name, kPowerToWeight.name,   kPressure.name,     kTemperature.name,
};

void frmdyno_Load(Toolkit& tk, Window& w) {
  // The defaults are the text forms of the constants 2.2, 75 and 29.92, in
  // the user's decimal notation; they are set before the placement rule.
  setStartTexts(kTool, tk, w);
  shell::placeWindow(tk, w);
}

// The run. Everything that can fail, the power-to-weight ratio included, is
// computed before the first write, so a bad entry leaves all four result
// boxes as they were. The count-up then yields to the event loop once per
// step; what runs there may press "Run Dyno" again (a complete nested run,
// whose results this run overwrites when it resumes), or close the window,
// after which this run stops without touching it. All state is local, so
// nested runs do not disturb each other.
void cmdrun_Click(Toolkit& tk, Window& w) {
  const tools::Outcome run = calculateFromWindow(kTool, tk, w);
  const calc::NumberLocale locale = tk.numberLocale();
  for (int i = 1; i <= run.countUpTo; ++i) {
    tk.processEvents();
    // Closed (or the application ended) while events were processed: the
    // window is gone, and with it the reason to go on.
    if (!w.loaded()) return;
    w.setText(kEtHp.name, "");
    w.setText(kMphHp.name, "");
    w.setText(kPowerToWeight.name, "");
    w.setText(kAverageHp.name, calc::wholeText(static_cast<calc::Whole>(i), locale));
  }
  // Power to weight, average, ET HP, MPH HP; or the message alone.
  writeOutcome(tk, w, run);
}

}  // namespace

const WindowDef kDynoWindow{
    .name = kWindow,
    .caption = "KV Dyno",
    .design = {2112, 1884, 7128, 6132},
    .font = {9.6f},
    .background = 0xC0C0C0,
    .controls = kControls,
    .menus = shell::kToolMenus,
    .focusOrder = kFocusOrder,
};

Form dynoForm() {
  return shell::toolForm(
      kDynoWindow, frmdyno_Load,
      {{"cmdrun", cmdrun_Click}});
}

}  // namespace milvane::windows
