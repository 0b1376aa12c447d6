#pragma once
// The menu window "KV Menu": the start-up window, from which the five tool
// windows open.

#include <string_view>

#include "formkit/toolkit.h"

namespace milvane::shell {

inline constexpr std::string_view kApplicationTitle = "Milvane v1.04";
inline constexpr std::string_view kAboutText =
    "Milvane3 ver. 1.04 32 bit.  Copyright (c) Wendral Tuning. All rights reserved.";

extern const formkit::WindowDef kChoiceWindow;

// The tool windows the menu window opens, by name.
struct ToolWindows {
  std::string_view dyno;
  std::string_view rpmToMph;
  std::string_view mphToRpm;
  std::string_view displacement;
  std::string_view compression;
};

// The menu window's form: Load runs the placement rule; no Unload handler.
// Its buttons and Tools items open the windows named; the names must
// outlive the form.
formkit::Form choiceForm(const ToolWindows& windows);

}  // namespace milvane::shell
