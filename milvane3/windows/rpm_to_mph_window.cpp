/*
 * Declares the "KV RPM to MPH" tool window as data: a table of labels, input boxes, a Calculate
 * button and a result box, the order that focus moves through them, and the window around them.
 * transForm passes that window to calculatorForm along with the tool's converter (kTool) and the
 * button's name. The inputs and the result take their names from the rpm_to_mph converter's
 * fields. The labels, the boxes and the focus order all use those same names.
 */
#include "milvane3/windows/rpm_to_mph_window.h"

#include <string_view>

#include "milvane3/windows/boxes.h"
#include "milvane3/windows/calculate.h"
#include "milvane3/windows/gear_tables.h"
#include "tools/converters.h"

namespace milvane::windows {
namespace {

using namespace formkit;
using namespace tools::rpm_to_mph;

// Foreground colour passed to the result box only; every other control keeps the toolkit's default
// text colour.
constexpr Colour kResultFore = 0xFF0000;

// Label1 sits inside Frame1, so its position is measured from the frame. Each labelFor is bound to
// the converter field whose input or result box it names.
constexpr ControlDef kControls[] = {
    frame("Frame1", "", {240, 720, 2535, 1575}).describedAs("Title"),
    label("Label1", "KV RPM to MPH", {480, 360, 1812, 972}).in("Frame1").withFont(18, FontStyle::BoldItalic),
    labelFor("Label2", kRpm, {3120, 960, 975, 375}).withFont(9.6f),
    inputBox(kRpm, {4560, 840, 1455, 360}).withFont(9.6f),
    labelFor("Label3", kTire, {3000, 1560, 1332, 612}).withFont(9.6f),
    inputBox(kTire, {4560, 1560, 1455, 360}).withFont(9.6f),
    labelFor("Label4", kGear, {3000, 2400, 1332, 372}).withFont(9.6f),
    inputBox(kGear, {4560, 2280, 1455, 360}).withFont(9.6f),
    labelFor("Label5", kFinalDrive, {3000, 3000, 1335, 615}).withFont(9.6f),
    inputBox(kFinalDrive, {4560, 3000, 1455, 360}).withFont(9.6f),
    pushButton("cmdCalc", "Calculate", {600, 4200, 1935, 855})
        .withFont(9.6f)
        .describedAs(kSummary),
    labelFor("Label6", kMph, {3240, 4560, 855, 495}).withFont(9.6f),
    resultBox(kMph, {4320, 4320, 1935, 615}, kResultFore).withFont(18),
};

// Tab order runs through the four inputs, then the button, then the result box. Each entry must
// equal a control's name; "cmdCalc" is also the name passed to calculatorForm.
constexpr std::string_view kFocusOrder[] = {kRpm.name,        kTire.name, kGear.name,
                                            kFinalDrive.name, "cmdCalc",  kMph.name};

}  // namespace

// The kWindow name, the menus and the background colour come from the converter and toolkit
// headers.
const WindowDef kTransWindow{
    .name = kWindow,
    .caption = "KV RPM to MPH",
    .design = {2196, 2232, 6732, 5460},
    .font = {9.6f},
    .background = kToolkitColour,
    .controls = kControls,
    .menus = kConverterMenus,
    .focusOrder = kFocusOrder,
};

// Every box starts empty. The result box is the only box written, and only
// once everything has been read and computed, so a failure leaves it as it
// was.
Form transForm() { return calculatorForm(kTool, kTransWindow, "cmdCalc", gearTableClicks()); }

}  // namespace milvane::windows
