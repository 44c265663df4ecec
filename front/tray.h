// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_FRONT_TRAY_H
#define TORVANE_FRONT_TRAY_H

// The window in the notification area while it follows: what its icon shows,
// its tooltip, its menu, the notifications of the QSOs added, and what
// minimising and closing the window do. Each toolkit only draws it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "front/follow.h"

namespace front {

inline constexpr const char* kToTrayCaption = "&Do zasobnika";
inline constexpr const char* kAutostartCaption = "Uruchamiaj przy starcie systemu";
inline constexpr const char* kNotificationsCaption = "Powiadomienia o dopisanych QSO";
inline constexpr const char* kShowCommand = "Pokaż";
inline constexpr const char* kStopCommand = "Zatrzymaj";
inline constexpr const char* kFollowCommand = "Śledź";
inline constexpr const char* kEndCommand = "Koniec";
inline constexpr const char* kAutostartFailedText =
    "Nie udało się zmienić uruchamiania przy starcie systemu (brak dostępu do ustawień użytkownika).";
/// The notifications' title.
inline constexpr const char* kNotificationTitle = "Torvane";

/// What the icon shows.
enum class TrayState {
  Following,  ///< a source is followed and the last run went well (or the source is awaited)
  Failing,    ///< the last run failed (a log held, a disk full): told until a run adds again
  Stopped,    ///< nothing is followed
};
/// The colour of the mark on the program's icon for `state`, 0xRRGGBB.
std::uint32_t tray_colour(TrayState state);

/// The tooltip: the status line, or what tells that nothing is followed;
/// at most `longest` bytes (Windows' notification icon holds 127
/// characters), cut between whole characters.
std::string tray_tooltip(const std::string& status, bool following, std::size_t longest = 127);

/// The tray menu's entries, in their order: Pokaż, Zatrzymaj or Śledź, Koniec.
enum class TrayCommand { Show, Stop, Follow, End };
struct TrayMenuEntry {
  TrayCommand command;
  const char* caption;
};
std::vector<TrayMenuEntry> tray_menu(bool following);

/// A notification to show.
struct Notification {
  std::string title;
  std::string text;
  bool failure = false;
};

/// "SP9XYZ 14.074 FT8": the call, the frequency in MHz to the kHz (ADIF's
/// FREQ cut after three decimals) and the ADIF mode, each left out when the
/// QSO lacks it.
std::string qso_words(const engine::Outcome::LastQso& qso);
/// "Dopisano do moj.lxt: SP9XYZ 14.074 FT8" for one QSO added; for several
/// "Dopisano do moj.lxt 3 QSO, ostatnie: SP9XYZ 14.074 FT8".
std::string added_text(const engine::Outcome& outcome);

/// What the events of following make of the icon and the notifications.
class TrayWatch {
 public:
  /// An event told by following: the notification it makes, if any. A run
  /// that added QSOs makes one (the first run's too when `first_told`: the
  /// window started in the tray shows no box); a failure one, once, until a
  /// run adds again. Nothing when `notify` is off.
  std::optional<Notification> take(const FollowEvent& event, bool notify, bool first_told = false);
  /// Following stopped or started anew.
  void reset() { failing_ = false; }
  TrayState state(bool following) const;

 private:
  bool failing_ = false;
};

/// What the window does when it is minimised while `following`: it goes
/// into the tray where there is one, else it stays a minimised window.
bool minimise_to_tray(bool following, bool tray_available);
/// What closing the window does.
enum class CloseAction {
  End,       ///< following (if any) stops and the program ends
  ToTray,    ///< it goes on following in the tray
  Minimise,  ///< it goes on following as a minimised window (no tray)
};
CloseAction close_action(bool following, bool autostart, bool tray_available);
/// Whether the icon is in the tray: while following, and while the window
/// is hidden there.
bool tray_icon_shown(bool following, bool window_in_tray);

}  // namespace front

#endif  // TORVANE_FRONT_TRAY_H
