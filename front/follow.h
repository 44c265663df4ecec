// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_FRONT_FOLLOW_H
#define TORVANE_FRONT_FOLLOW_H

// Following a source: the log kept up to date while a logging program adds
// to its ADIF file, and the QSOs of WSJT-X's datagrams beside it. Each
// program waits in its own way (adif2lxt on the system's notices, the
// windows on a timer) and calls look(); what to do and what to say is
// decided here (front/follow_session.h puts it together).

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/follow.h"
#include "engine/os_files.h"
#include "engine/os_network.h"
#include "engine/progress_display.h"
#include "engine/wsjtx_message.h"

namespace front {

using FollowClock = std::chrono::steady_clock;

/// What one look at the followed source, or one write of datagrams' QSOs,
/// came to.
struct FollowEvent {
  enum class Kind {
    None,     ///< nothing to tell: nothing changed, or a change added nothing
    Added,    ///< QSOs were added to the log: `outcome` tells them, `text` is the summary
    Failed,   ///< a run failed (told once until it succeeds): `text`
    Waiting,  ///< the source is not there (told once until it is): `text`
    Outcome,  ///< the first run's outcome, told as appending tells it
    Note,     ///< a note ("Uwaga: "): `text`
  };
  Kind kind = Kind::None;
  engine::Outcome outcome;
  std::string text;
  /// The QSOs came by datagrams (from `sender`), not from the file.
  bool datagrams = false;
  std::string sender;
  /// The source whose run it was (empty for datagrams' and notes).
  std::string source;
};

/// How often a source is looked at without a notice, a failed run tried
/// again, and how long a last record without its end waits to be taken.
inline constexpr std::chrono::milliseconds kLookEvery{2000};
inline constexpr std::chrono::seconds kRetryAfter{10};
inline constexpr std::chrono::seconds kUnendedRecordAfter{10};
/// How many datagrams' QSOs (and how many bytes of their texts) wait in
/// memory for the log at most; more are not kept, and that is told.
inline constexpr std::size_t kMostWaiting = 10000;
inline constexpr std::size_t kMostWaitingBytes = 8 * 1024 * 1024;

/// The display of a follower's later runs (the looks after the first, the
/// datagrams): no progress shown; a wait for another writer's lock told
/// through `waiting` (once a wait), `pause` called between two tries of the
/// lock (where a window keeps its events going). Either may be empty.
class QuietDisplay : public engine::ProgressDisplay {
 public:
  std::function<void(const std::string& path)> waiting;
  std::function<void()> pause;

  void create_progress() override {}
  void show_progress() override {}
  void set_progress_maximum(std::uint64_t) override {}
  void set_progress_position(std::uint64_t) override {}
  void repaint_progress() override {
    if (pause) pause();
  }
  void close_progress() noexcept override {}
  void waiting_for(const std::string& path) override {
    if (waiting) waiting(path);
  }
};

/// Follows its sources, each from its own point, into their logs: into
/// `options.log` when it is given, else each into the log beside it (the
/// sources whose logs have one name share that log). Each log's state is
/// shared by the sources that write it, so that a change of one source
/// never makes another read whole, and a log found other than left makes
/// every source of it read whole. Datagrams' QSOs go to the first source's
/// log (a caller with datagrams follows into one log: logs() is 1).
class Follower {
 public:
  /// `options.append` is implied; `options.stop` is asked while a run waits
  /// for another writer's lock (a run given up tells nothing: the caller
  /// ends following; datagrams' QSOs it was to write still wait).
  Follower(std::vector<std::string> sources, engine::Options options);
  Follower(std::string source, engine::Options options);

  /// What the later runs tell of a wait for the lock.
  QuietDisplay& quiet() { return quiet_; }

  /// The first run of every source in the order given, through `display`:
  /// what appending does, its outcome told as appending tells it (Outcome),
  /// but for a source that is not there yet (Waiting) or a failure (Failed:
  /// tried again later, unless it ends_following()). One event a source.
  std::vector<FollowEvent> first(engine::ProgressDisplay& display, FollowClock::time_point now);
  /// Looks at every source now, and runs on each that changed since the
  /// last look, whose failed run is to be tried again, or whose last record
  /// without its end has stayed as it is for kUnendedRecordAfter; after a
  /// run that read on, the next look makes sure the part taken before is as
  /// it was (an edit anywhere in it makes the source read whole). A run
  /// that finds its log other than left makes every other source of that
  /// log run at once, read whole. Datagrams' QSOs waiting for a log that could not be written are tried
  /// again with its runs, or kRetryAfter after the last try. The events to
  /// tell, in order.
  std::vector<FollowEvent> look(FollowClock::time_point now);
  /// How long to wait for a notice before the next look.
  int wait_milliseconds(FollowClock::time_point now) const;

  /// A datagram that reached the socket: the QSO of WSJT-X's "Logged ADIF"
  /// or "QSO Logged" kept to be written (write_waiting()); any other message
  /// of WSJT-X's ignored; anything else ignored and counted. A Note when the
  /// QSOs waiting reach kMostWaiting (told once).
  FollowEvent take_datagram(const unsigned char* data, std::size_t size);
  /// The same for a datagram read already.
  FollowEvent take_message(engine::WsjtxMessage message);
  /// Writes every QSO of the datagrams taken in one run (Added, `text` the
  /// summary naming the sender, the last one's when several sent them);
  /// while the log cannot be written they wait, tried again later.
  FollowEvent write_waiting(FollowClock::time_point now);
  /// QSOs of datagrams not kept (past the bound): a Note the first time.
  FollowEvent refuse(std::uint64_t count);
  /// The datagrams' QSOs not written yet, and those not kept (past the bound).
  std::size_t waiting() const { return waiting_.size(); }
  std::uint64_t not_kept() const { return not_kept_; }
  /// Datagrams ignored that were no messages of WSJT-X's (or held no record).
  void count_ignored(std::uint64_t count) { ignored_ += count; }
  std::uint64_t ignored() const { return ignored_; }

  /// Whether the first run's outcome ends following: an earlier log that is
  /// refused, or a source that is no file to follow.
  static bool ends_following(const engine::Outcome& outcome);

  /// The first source, and every one in the order given (each once).
  const std::string& source() const { return sources_.front().path; }
  std::vector<std::string> sources() const;
  /// The names of the logs written, each once, in the order of the sources.
  std::vector<std::string> logs() const;
  /// The QSOs added since following began, and the local time of the last.
  std::uint64_t added() const { return added_; }
  const std::string& last_added_at() const { return last_added_at_; }
  /// The sender of the last QSO added, when a datagram brought it.
  const std::string& last_sender() const { return last_sender_; }
  /// The source of the last QSO added, when a file brought it.
  const std::string& last_source() const { return last_source_; }
  /// Whether the last run on the `index`th source read it on from its point
  /// (not whole), and whether it took its log's QSOs as the runs left them.
  bool read_on(std::size_t index) const { return sources_.at(index).read_on; }
  bool kept_log(std::size_t index) const { return sources_.at(index).kept_log; }

 private:
  // What is kept of each source between looks.
  struct Source {
    std::string path;
    std::size_t log = 0;  // its log in logs_
    engine::SourcePoint point;
    engine::platform::FileState seen;  // the source at the last look
    FollowClock::time_point changed_at{}, tried_at{};
    bool failing = false, waiting_told = false, unended = false, unended_taken = false, check_taken = false;
    bool read_on = false, kept_log = false;  // the last run's
    bool due = false;  // to run at once: its log was found other than left
    std::string failure_told;
  };
  struct Log {
    std::string name;
    engine::FollowedLog state;
    std::string failure_told;  // the words of a failure told of a run into it
  };
  // A run's failure, told once until a run succeeds: the event to tell, or
  // none when these words were told already.
  struct Failing {
    bool& failing;
    std::string& told, & log_told;
  };
  FollowEvent first_of(Source& source, engine::ProgressDisplay& display, FollowClock::time_point now);
  FollowEvent look_at(Source& source, FollowClock::time_point now, bool& ran, bool retry_log);
  FollowEvent run(Source& source, engine::ProgressDisplay& display, FollowClock::time_point now, bool whole);
  static FollowEvent told_failure(FollowEvent event, Failing failing);
  // The summary's part that names the source, when there are several.
  std::vector<std::string> named(const std::string& path) const;

  struct WaitingQso {
    std::string text, sender;
  };
  std::vector<Source> sources_;
  std::vector<Log> logs_;
  engine::Options options_;
  QuietDisplay quiet_;
  std::deque<WaitingQso> waiting_;
  std::size_t waiting_bytes_ = 0;
  FollowClock::time_point datagrams_tried_at_{};
  bool datagrams_failing_ = false;
  std::string datagrams_failure_told_;
  std::uint64_t added_ = 0, ignored_ = 0, not_kept_ = 0;
  std::string last_added_at_, last_sender_, last_source_;
};

/// Where WSJT-X's datagrams are listened for: `given` ("ADRES:PORT") as read.
struct UdpListening {
  std::string given;
  std::uint32_t address = 0;
  std::uint16_t port = 0;
  bool lan = false;
};
/// Opens `socket` to listen as `udp` says. Returns the failure in words
/// (empty: listening); `note` gets what to tell of a multicast group that
/// could be joined on no interface (then `socket` is left closed).
std::string listen_for_datagrams(engine::platform::DatagramSocket& socket, const UdpListening& udp,
                                 std::string& note);
/// Whether `address` (host order) is a multicast group's.
constexpr bool is_multicast(std::uint32_t address) { return (address >> 28) == 0xe; }

/// Whether `a` and `b` name one file: the same text, or two names (a link,
/// another path to it) of one file that exists. A file given twice is read
/// and followed once.
bool same_file(const std::string& a, const std::string& b);

/// "Śledzę plik "PATH"; log NAME. Ctrl+C kończy." (NAME: `log`, or beside
/// the source); for several sources "Śledzę pliki "A", "B"; log NAME.
/// Ctrl+C kończy." ("logi A, B" when they go into logs of several names).
std::string following_text(const std::string& source, const std::string& log = {});
std::string following_text(const std::vector<std::string>& sources, const std::string& log = {});
/// The windows' status line: "Śledzę plik NAME." (several: "Śledzę pliki
/// A, B.") and, once QSOs were added, " Dopisane QSO: N, ostatnie o
/// HH:MM:SS." (" (od SENDER przez UDP)" before the point when a datagram
/// brought the last; with several sources " (z pliku NAME)" when a file did).
std::string follow_status(const Follower& follower);
/// "Pominięto N datagramów UDP, które nie są komunikatami WSJT-X." (the
/// number's Polish plural).
std::string ignored_text(std::uint64_t count);
/// "Nie zapisano do logu N QSO z UDP." (following ended with them waiting).
std::string not_written_text(std::uint64_t count);
/// What the "Uwaga:" lines of a datagram's QSOs name: "datagram UDP od SENDER".
std::string datagram_name(const std::string& sender);
/// The local time now, "HH:MM:SS".
std::string local_time_text();

}  // namespace front

#endif  // TORVANE_FRONT_FOLLOW_H
