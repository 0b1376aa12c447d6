/*
 * Describes the "KV RPM to MPH" tool window and builds its form. Four input boxes feed
 * kRpmToMphTexts, which reads no option, and cmdCalc writes the road speed into txtmph1. The form
 * also takes the gear table clicks, each of which opens its table's file in a text editor,
 * alongside the calculate handler.
 */
#include "forms/frmtrans.h"

#include "forms/calculate.h"
#include "forms/gear_tables.h"
#include "shell/placement.h"
#include "shell/tool_window.h"

namespace milvane::forms {
namespace {

using namespace toolkit;

// Colours of the single result box.
constexpr Colour kResultBack = 0xE0E0E0;
constexpr Colour kResultFore = 0xFF0000;

// Input and result names must match kTransInputs and kTransResults, because the text level reads
// and writes boxes by name.
constexpr ControlDef kControls[] = {
    frame("Frame1", "", {240, 720, 2535, 1575}).describedAs("Title"),
    label("Label1", "KV RPM to MPH", {480, 360, 1812, 972}).in("Frame1").withFont(18, FontStyle::BoldItalic),
    label("Label2", "RPM", {3120, 960, 975, 375}).withFont(9.6f).naming("txtrpm1"),
    textBox("txtrpm1", {4560, 840, 1455, 360}).withFont(9.6f)
        .describedAs("Engine speed in revolutions per minute"),
    label("Label3", "Tire Diameter (in.)", {3000, 1560, 1332, 612}).withFont(9.6f).naming("txttire1"),
    textBox("txttire1", {4560, 1560, 1455, 360}).withFont(9.6f).describedAs("Tire diameter in inches"),
    label("Label4", "Gear Ratio", {3000, 2400, 1332, 372}).withFont(9.6f).naming("txtgear1"),
    textBox("txtgear1", {4560, 2280, 1455, 360}).withFont(9.6f)
        .describedAs("Gear ratio, the transmission gear's ratio to one"),
    label("Label5", "Final Drive Ratio", {3000, 3000, 1335, 615}).withFont(9.6f).naming("txtrp1"),
    textBox("txtrp1", {4560, 3000, 1455, 360}).withFont(9.6f)
        .describedAs("Final drive ratio, the axle's ratio to one"),
    pushButton("cmdCalc", "Calculate", {600, 4200, 1935, 855})
        .withFont(9.6f)
        .describedAs("Road speed from engine speed"),
    label("Label6", "MPH", {3240, 4560, 855, 495}).withFont(9.6f).naming("txtmph1"),
    textBox("txtmph1", {4320, 4320, 1935, 615})
        .withFont(18)
        .withColours(kResultBack, kResultFore)
        .describedAs("Result: road speed in miles per hour"),
};

// There are no option buttons here, so the tab order is the four inputs, the button and the
// result.
constexpr std::string_view kFocusOrder[] = {"txtrpm1", "txttire1", "txtgear1",
                                            "txtrp1",  "cmdCalc",  "txtmph1"};

// Every box starts empty: Load only places the window.
void frmtrans_Load(Toolkit& tk, Window& w) { shell::placeWindow(tk, w); }

// Road speed from engine speed. The result box is the only box written, and
// only once everything has been read and computed, so a failure leaves it
// as it was.
void cmdCalc_Click(Toolkit& tk, Window& w) { writeOutcome(tk, w, calculateFromWindow(kRpmToMphTexts, tk, w)); }

}  // namespace

// The menus come from the gear table header rather than the File and Close pair used by the other
// windows.
const WindowDef kTransWindow{
    .name = "frmtrans",
    .caption = "KV RPM to MPH",
    .design = {2196, 2232, 6732, 5460},
    .font = {9.6f},
    .background = kToolkitColour,
    .controls = kControls,
    .menus = kConverterMenus,
    .focusOrder = kFocusOrder,
};

Form transForm() {
  auto clicks = gearTableClicks();
  // emplace leaves an existing entry alone, so a gear table item keyed "cmdCalc" would keep its
  // own handler. The capital C matches this window's button name.
  clicks.emplace("cmdCalc", cmdCalc_Click);
  return shell::toolForm(kTransWindow, frmtrans_Load, std::move(clicks));
}

}  // namespace milvane::forms
