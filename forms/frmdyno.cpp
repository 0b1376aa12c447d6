#include "forms/frmdyno.h"

#include "calc/number.h"
#include "forms/calculate.h"
#include "shell/placement.h"
#include "shell/tool_window.h"

namespace milvane::forms {
namespace {

using namespace toolkit;

constexpr Colour kResultBackground = 0xE0E0E0;

constexpr ControlDef kControls[] = {
    frame("Frame2", "", {120, 360, 1932, 1932})
        .withFont(7.8f)
        .withColours(kToolkitColour, 0x000000)
        .describedAs("Title"),
    label("Label6", "Wendral   Tuning      1/4-mile       Dyno", {120, 360, 1692, 1452})
        .in("Frame2")
        .withFont(13.8f, FontStyle::BoldItalic),
    label("Label1", "Car Weight (lbs.)", {3000, 240, 1572, 252}).naming("txtcarwt"),
    textBox("txtcarwt", {4920, 120, 1215, 375}).describedAs("Car weight in pounds"),
    label("Label2", "Passenger Weight (lbs.)", {2640, 720, 2172, 252}).naming("txtpasswt"),
    textBox("txtpasswt", {4920, 600, 1212, 360})
        .describedAs("Weight of driver and passengers in pounds"),
    label("Label3", "Elapsed Time (ET sec.)", {2640, 1200, 2172, 252}).naming("txtet"),
    textBox("txtet", {4920, 1080, 1212, 360}).describedAs("Quarter-mile elapsed time in seconds"),
    label("Label4", "60 ft. time (sec.)", {3120, 1680, 1452, 252}).naming("txt60ft"),
    textBox("txt60ft", {4920, 1560, 1212, 360}).describedAs("60-ft time in seconds"),
    label("Label5", "MPH", {3720, 2160, 972, 252}).naming("txtmph"),
    textBox("txtmph", {4920, 2040, 1212, 360}).describedAs("Trap speed in miles per hour"),
    label("Label13", "Bar Pressure (in. Hg)", {2520, 2520, 1092, 852}).naming("txtbar"),
    textBox("txtbar", {3480, 2640, 1095, 375})
        .describedAs("Barometric pressure in inches of mercury"),
    label("Label12", "Temp (F.)", {4920, 2640, 972, 252}).naming("txttemp"),
    textBox("txttemp", {5880, 2640, 1095, 375})
        .describedAs("Air temperature in degrees Fahrenheit"),
    frame("Frame1", "Drive Selection", {240, 3120, 1815, 975}).withFont(7.8f),
    optionButton("optfwd", "Front Wheel", {240, 240, 1332, 252})
        .in("Frame1")
        .withFont(7.8f)
        .selectedAtStart(),
    optionButton("optrwd", "Rear Wheel", {240, 600, 1452, 252}).in("Frame1").withFont(7.8f),
    label("Label10", "       Dyno Results", {3840, 3240, 2652, 372}).withFont(12, FontStyle::Bold),
    label("Label7", "ET HP", {3240, 3720, 732, 252}).naming("txtethp"),
    textBox("txtethp", {4440, 3720, 1692, 360})
        .textCentred()
        .withColours(kResultBackground)
        .describedAs("Result: horsepower estimated from the elapsed time"),
    label("Label8", "MPH HP", {3240, 4200, 852, 252}).naming("txtmphhp"),
    textBox("txtmphhp", {4440, 4200, 1692, 360})
        .textCentred()
        .withColours(kResultBackground)
        .describedAs("Result: horsepower estimated from the trap speed"),
    label("Label11", "PWR to WT", {3000, 4800, 1212, 372}).naming("txtwtpwr"),
    textBox("txtwtpwr", {4440, 4800, 1095, 375})
        .withColours(kResultBackground)
        .describedAs("Result: pounds of car weight per horsepower"),
    label("Label14", " : 1", {5640, 4800, 612, 252}).withFont(9.6f, FontStyle::Bold),
    label("Label9", "Average        HP", {3000, 5400, 852, 492}).naming("txtavghp"),
    textBox("txtavghp", {4320, 5400, 1932, 552})
        .textCentred()
        .withColours(kResultBackground, 0xC00000)
        .withFont(18)
        .describedAs("Result: average horsepower"),
    pushButton("cmdrun", "Run Dyno", {240, 4440, 1815, 1095}),
};

constexpr MenuDef kMenus[] = {shell::kFileMenu, shell::kCloseItem};

constexpr std::string_view kFocusOrder[] = {
    "txtcarwt", "txtpasswt", "txtet",    "txt60ft",  "txtmph", "cmdrun",  "optfwd",
    "optrwd",   "txtethp",   "txtmphhp", "txtavghp", "txtwtpwr", "txtbar", "txttemp",
};

void frmdyno_Load(Toolkit& tk, Window& w) {
  // The defaults are the text forms of the constants 2.2, 75 and 29.92, in
  // the user's decimal notation; they are set before the placement rule.
  const calc::NumberLocale locale = tk.numberLocale();
  for (std::string_view box : {"txt60ft", "txttemp", "txtbar"}) w.setText(box, *kDynoTexts.startText(box, locale));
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
  const Outcome run = calculateFromWindow(kDynoTexts, tk, w);
  const calc::NumberLocale locale = tk.numberLocale();
  for (int i = 1; i <= run.countUpTo; ++i) {
    tk.processEvents();
    // Closed (or the application ended) while events were processed: the
    // window is gone, and with it the reason to go on.
    if (!w.loaded()) return;
    w.setText("txtethp", "");
    w.setText("txtmphhp", "");
    w.setText("txtwtpwr", "");
    w.setText("txtavghp", calc::wholeText(static_cast<calc::Whole>(i), locale));
  }
  // Power to weight, average, ET HP, MPH HP; or the message alone.
  writeOutcome(tk, w, run);
}

}  // namespace

const WindowDef kDynoWindow{
    .name = "frmdyno",
    .caption = "KV Dyno",
    .design = {2112, 1884, 7128, 6132},
    .font = {9.6f},
    .background = 0xC0C0C0,
    .controls = kControls,
    .menus = kMenus,
    .focusOrder = kFocusOrder,
};

Form dynoForm() {
  return shell::toolForm(
      kDynoWindow, frmdyno_Load,
      {{"cmdrun", cmdrun_Click}});
}

}  // namespace milvane::forms
