/*
 * Describes the "KV Displacement" tool window and builds its form. The unit options choose whether
 * bore and stroke are in millimetres or inches. The three input boxes feed kDisplacementTexts, and
 * the two result boxes receive the displacement in cc and in cubic inches. Load places the window
 * and then fills in the cylinder count default. cmdcalc runs the shared read, compute and write
 * chain.
 */
#include "forms/frmdisplace.h"

#include "forms/calculate.h"
#include "shell/placement.h"
#include "shell/tool_window.h"

namespace milvane::forms {
namespace {

using namespace toolkit;

// Shared by both result boxes, so the two results look alike.
constexpr Colour kResultBack = 0xE0E0E0;
constexpr Colour kResultText = 0xFF0000;

// Box names here must match the inputs and results of kDisplacementTexts, which address the boxes
// by name.
constexpr ControlDef kControls[] = {
    frame("Frame2", "", {120, 240, 2895, 1695}).describedAs("Title"),
    label("Label5", "KV Displacement", {240, 480, 2535, 855})
        .in("Frame2")
        .withFont(18, FontStyle::BoldItalic),
    frame("Frame1", "Units", {360, 2160, 1935, 1335}).withFont(9.6f),
    optionButton("optmm", "Milimeters (mm.)", {240, 360, 1575, 375})
        .in("Frame1")
        .withFont(7.8f)
        .selectedAtStart()
        .describedAs("Bore and stroke in millimetres"),
    optionButton("optin", "Inches (in.)", {240, 720, 1575, 435})
        .in("Frame1")
        .withFont(7.8f)
        .describedAs("Bore and stroke in inches"),
    label("Label1", "Bore", {3240, 1200, 735, 375}).withFont(9.6f).naming("txtbore"),
    textBox("txtbore", {4320, 1200, 1455, 360})
        .withFont(9.6f)
        .describedAs("Cylinder bore, in the chosen units"),
    label("Label2", "Stroke", {3240, 1920, 855, 375}).withFont(9.6f).naming("txtstroke"),
    textBox("txtstroke", {4320, 1920, 1455, 360})
        .withFont(9.6f)
        .describedAs("Piston stroke, in the chosen units"),
    label("Label3", "Number of Cylinders", {3120, 2640, 1092, 492}).withFont(9.6f).naming("txtcyls"),
    textBox("txtcyls", {4320, 2640, 855, 360}).withFont(9.6f).describedAs("Number of cylinders"),
    pushButton("cmdcalc", "Calculate", {480, 3840, 1575, 1215})
        .withFont(9.6f)
        .describedAs("Displacement from bore, stroke and cylinders"),
    label("Label4", "Displacement (cc)", {2400, 3720, 1455, 495}).withFont(9.6f).naming("txtcc"),
    // The results, in the window font.
    textBox("txtcc", {4080, 3600, 2175, 615})
        .withColours(kResultBack, kResultText)
        .describedAs("Result: displacement in cc"),
    label("Label6", "Displacement (C.I.D.)", {2400, 4560, 1575, 495}).withFont(9.6f).naming("txtin"),
    textBox("txtin", {4080, 4560, 2175, 555})
        .withColours(kResultBack, kResultText)
        .describedAs("Result: displacement in cubic inches"),
};

constexpr MenuDef kMenus[] = {shell::kFileMenu, shell::kCloseItem};

// Tab order covers the three inputs and the button before the options and the two results.
constexpr std::string_view kFocusOrder[] = {"txtbore", "txtstroke", "txtcyls", "cmdcalc",
                                            "optmm",   "optin",     "txtcc",   "txtin"};

void frmdisplace_Load(Toolkit& tk, Window& w) {
  // The dereference below needs a start text for "txtcyls". displacementStart gives the whole
  // number 4 in the user's notation, so the box name must stay the same in both places.
  shell::placeWindow(tk, w);
  // Set after the placement rule, whichever way it went.
  w.setText("txtcyls", *kDisplacementTexts.startText("txtcyls", tk.numberLocale()));
}

// The first result is written before the second is derived from it, so a
// second result that overflows leaves the first on screen: millimetres write
// txtcc then txtin, inches txtin then txtcc.
void cmdcalc_Click(Toolkit& tk, Window& w) { writeOutcome(tk, w, calculateFromWindow(kDisplacementTexts, tk, w)); }

}  // namespace

// The window font is 18, and the two result boxes inherit it, while most other controls set a
// smaller font of their own.
const WindowDef kDisplaceWindow{
    .name = "frmdisplace",
    .caption = "KV Displacement",
    .design = {1848, 2340, 6696, 5640},
    .font = {18},
    .background = 0xC0C0C0,
    .foreground = 0x000000,
    .controls = kControls,
    .menus = kMenus,
    .focusOrder = kFocusOrder,
};

Form displaceForm() {
  // Only cmdcalc is handled here; Load does the rest.
  return shell::toolForm(
      kDisplaceWindow, frmdisplace_Load,
      {{"cmdcalc", cmdcalc_Click}});
}

}  // namespace milvane::forms
