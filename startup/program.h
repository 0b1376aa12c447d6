#pragma once
// How each of the Qt programs starts: the same steps in every main, around
// the making of its application.
//
//   if (!startup::beforeApplication(startup::kMilvane3)) return 1;
//   QApplication application(argc, argv);
//   startup::afterApplication(startup::kMilvane3);

#include <string_view>

namespace milvane::startup {

// A program as the desktop knows it.
struct Program {
  // Its executable's name: Qt's application name, which names its settings
  // and, under X, its windows' class.
  std::string_view name;
  // Its desktop entry's name without ".desktop" (packaging/): the desktop
  // finds the entry, and so the program's name and icon, by it.
  std::string_view desktopId;
  // The drawing of its window icon, a resource of the program, and a
  // drawing made for 16 pixels (empty: the one drawing at that size too).
  std::string_view icon;
  std::string_view smallIcon;
};

inline constexpr Program kMilvane3{
    .name = "milvane3",
    .desktopId = "com.wendraltuning.milvane3",
    .icon = ":/pictures/milvane3.svg",
    .smallIcon = ":/pictures/milvane3-16.svg",
};

inline constexpr Program kLogbook{
    .name = "milvane3-logbook",
    .desktopId = "com.wendraltuning.milvane3.logbook",
    .icon = ":/logbook/milvane3-logbook.svg",
    .smallIcon = {},
};

// The version the programs report, "1.0.0.4": the project's.
std::string_view version();

// Before the application is made: X or Wayland, as the session suits the
// windows (chooseDisplay), and the UTF-8 character type Qt depends on,
// quietly (useUtf8CharacterType). False where no display is set at all,
// having said so on standard error under the program's name.
bool beforeApplication(const Program& program);

// Once the application is made: the program's name, the organization
// "Wendral Tuning" and the version, its desktop entry, and the icon of its
// windows (drawn from SVG by QtSvg itself, so no icon engine plugin is
// needed: the small drawing at 16 pixels, the icon's drawing at 32 pixels
// and every larger size).
void afterApplication(const Program& program);

}  // namespace milvane::startup
