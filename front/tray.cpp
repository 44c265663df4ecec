// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "front/tray.h"

#include "engine/file_paths.h"

namespace front {

// Decides what the tray icon, its menu and its notifications show, and what minimising and closing
// do, without drawing anything. Follow events go through TrayWatch::take, which makes the
// notification and keeps the one piece of state, whether following is failing; TrayWatch::state
// turns that into the value coloured here. The other functions work from their arguments alone.
std::uint32_t tray_colour(TrayState state) {
  switch (state) {
    case TrayState::Following: return 0x2E7D32;  // green
    case TrayState::Failing: return 0xC62828;    // red
    case TrayState::Stopped: break;
  }
  return 0x8A8A8A;  // grey
}

std::string tray_tooltip(const std::string& status, bool following, std::size_t longest) {
  std::string tip = following && !status.empty() ? status : std::string("Torvane: nic nie jest śledzone");
  if (tip.size() <= longest) return tip;
  // tip[cut] is the first byte dropped. While it is a UTF-8 continuation byte the cut moves back,
  // so a two-byte letter at bytes 126 and 127 goes whole and 126 bytes stay.
  std::size_t cut = longest;
  while (cut > 0 && (static_cast<unsigned char>(tip[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
  return tip.substr(0, cut);
}

std::vector<TrayMenuEntry> tray_menu(bool following) {
  return {{TrayCommand::Show, kShowCommand},
          following ? TrayMenuEntry{TrayCommand::Stop, kStopCommand} : TrayMenuEntry{TrayCommand::Follow, kFollowCommand},
          {TrayCommand::End, kEndCommand}};
}

std::string qso_words(const engine::Outcome::LastQso& qso) {
  const std::string frequency = [&] {
    std::string text = qso.frequency;
    // Cuts without rounding: in "14.07495" the point is at 2, so 6 characters stay, "14.074".
    if (const std::size_t point = text.find('.'); point != std::string::npos && text.size() > point + 4)
      text.resize(point + 4);
    return text;
  }();
  std::string words;
  for (const std::string* part : {&qso.call, &frequency, &qso.mode}) {
    if (part->empty()) continue;
    if (!words.empty()) words += ' ';
    words += *part;
  }
  return words;
}

std::string added_text(const engine::Outcome& outcome) {
  const std::string log = outcome.output_name.substr(engine::file_name_start(outcome.output_name));
  const std::string qso = qso_words(outcome.last_qso);
  if (outcome.records == 1) return "Dopisano do " + log + ": " + qso;
  return "Dopisano do " + log + " " + std::to_string(outcome.records) + " QSO, ostatnie: " + qso;
}

std::optional<Notification> TrayWatch::take(const FollowEvent& event, bool notify, bool first_told) {
  const bool added = (event.kind == FollowEvent::Kind::Added ||
                      (event.kind == FollowEvent::Kind::Outcome && first_told)) &&
                     event.outcome.status == engine::Outcome::Status::Converted && event.outcome.records > 0;
  // Runs before `notify` is looked at, so the icon's state stays right with notifications off. An
  // Outcome event clears the failure even when it added nothing.
  if (added || event.kind == FollowEvent::Kind::Outcome) failing_ = false;
  if (added) {
    if (!notify) return std::nullopt;
    return Notification{kNotificationTitle, added_text(event.outcome), false};
  }
  // Failed, Failed, Added gives a failure notice, nothing, then a notice of the QSOs.
  if (event.kind != FollowEvent::Kind::Failed || failing_) return std::nullopt;
  failing_ = true;
  if (!notify) return std::nullopt;
  return Notification{kNotificationTitle, event.text, true};
}

TrayState TrayWatch::state(bool following) const {
  if (!following) return TrayState::Stopped;
  return failing_ ? TrayState::Failing : TrayState::Following;
}

bool minimise_to_tray(bool following, bool tray_available) { return following && tray_available; }

CloseAction close_action(bool following, bool autostart, bool tray_available) {
  // Without autostart, closing ends the program even while it follows.
  if (!following || !autostart) return CloseAction::End;
  return tray_available ? CloseAction::ToTray : CloseAction::Minimise;
}

bool tray_icon_shown(bool following, bool window_in_tray) { return following || window_in_tray; }

}  // namespace front
