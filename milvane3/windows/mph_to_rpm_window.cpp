/*
 * Defines the MPH to RPM converter window and builds its form from calculatorForm with the
 * mph_to_rpm tool, with the calculate handler on cmdcalc. Unlike the compression and displacement
 * windows, it carries kConverterMenus as its menu bar. The six gear table items in that bar get
 * their handlers from gearTableClicks, passed in as the form's other clicks. File > Close and
 * Unload are added by toolForm.
 */
#include "milvane3/windows/mph_to_rpm_window.h"

#include <string_view>

#include "milvane3/windows/boxes.h"
#include "milvane3/windows/calculate.h"
#include "milvane3/windows/gear_tables.h"
#include "tools/converters.h"

namespace milvane::windows {
namespace {

using namespace formkit;
using namespace tools::mph_to_rpm;

constexpr Colour kResultFore = 0xFF0000;

// Only the title label sits inside a frame. The calculate button's description is the tool's
// kSummary, so its wording comes from the tool rather than from this window.
constexpr ControlDef kControls[] = {
    frame("Frame1", "", {240, 720, 2532, 1572}).describedAs("Title"),
    label("Label6", "KV MPH to RPM", {480, 360, 1812, 972}).in("Frame1").withFont(18, FontStyle::BoldItalic),
    labelFor("Label1", kMph, {3360, 840, 732, 372}).withFont(9.6f),
    inputBox(kMph, {4560, 840, 1452, 360}).withFont(9.6f),
    labelFor("Label2", kTire, {3120, 1440, 1332, 612}).withFont(9.6f),
    inputBox(kTire, {4560, 1560, 1452, 360}).withFont(9.6f),
    labelFor("Label3", kGear, {3120, 2400, 1212, 252}).withFont(9.6f),
    inputBox(kGear, {4560, 2280, 1452, 372}).withFont(9.6f),
    labelFor("Label4", kFinalDrive, {3120, 3000, 1212, 492}).withFont(9.6f),
    inputBox(kFinalDrive, {4560, 3000, 1452, 372}).withFont(9.6f),
    pushButton("cmdcalc", "Calculate", {600, 4200, 1812, 852})
        .withFont(9.6f)
        .describedAs(kSummary),
    labelFor("Label5", kRpm, {3240, 4440, 492, 372}).withFont(9.6f),
    resultBox(kRpm, {4200, 4320, 2052, 612}, kResultFore).withFont(18),
};

// The result box comes last in the focus order, after the calculate button.
constexpr std::string_view kFocusOrder[] = {kMph.name,         kTire.name, kGear.name,
                                            kFinalDrive.name, "cmdcalc",  kRpm.name};

}  // namespace

const WindowDef kTrn2Window{
    .name = kWindow,
    .caption = "KV MPH to RPM",
    .design = {2256, 2148, 6636, 5484},
    .font = {9.6f},
    .background = kToolkitColour,
    .controls = kControls,
    .menus = kConverterMenus,
    .focusOrder = kFocusOrder,
};

// Every box starts empty. The result box is the only box written, and only
// once everything has been read and computed, so a failure leaves it as it
// was.
Form trn2Form() { return calculatorForm(kTool, kTrn2Window, "cmdcalc", gearTableClicks()); }

}  // namespace milvane::windows
