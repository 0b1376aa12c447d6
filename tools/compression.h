/*
 * Declares the frmcr window's five input boxes, its one result box and its millimetre-or-inch
 * option as constant data, which kTool in the matching source wires to the run function.
 */
#pragma once
// The compression ratio calculator, frmcr.

#include "tools/tool.h"

namespace milvane::tools::compression {

// Bore and stroke carry no unit string because their unit follows kUnits, while the three volumes
// are fixed in cc.
inline constexpr Box kBore{"txtbore1", "bore", "Bore ", "Cylinder bore, in the chosen units", "", {}, "bore size"};
inline constexpr Box kStroke{"txtstroke1", "stroke", "Stroke", "Piston stroke, in the chosen units", "", {}, "stroke length"};
inline constexpr Box kChamber{"txtccv", "chamber", "Combustion Chamber Volume (cc)",
                              "Combustion chamber volume in cc", "cc", {},
                              "chamber volume, combustion chamber, head cc, chamber cc"};
inline constexpr Box kGasket{"txthgv", "gasket", "Head Gasket Volume (cc)", "Head gasket volume in cc", "cc", {},
                             "gasket volume, head gasket, gasket cc"};
inline constexpr Box kDeck{"txtdhv", "deck", "Deck Height Volume (cc)", "Deck height volume in cc", "cc", {},
                           "deck volume, deck height, deck cc"};
// kTool passes this array as its inputs, so a box left out here is not among the tool's inputs.
inline constexpr Box kInputs[] = {kBore, kStroke, kChamber, kGasket, kDeck};

inline constexpr Box kRatio{"txtcr", "compression-ratio", "Compression        Ratio",
                            "Result: compression ratio, to one", ""};
inline constexpr Box kResults[] = {kRatio};

// Millimetres, selected when the window opens, or inches.
inline constexpr OptionPair kUnits{"optmm", "optin", "units", "mm", "in", "unit"};

inline constexpr std::string_view kWindow = "frmcr";
extern const Tool kTool;

}  // namespace milvane::tools::compression
