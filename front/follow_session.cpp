// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "front/follow_session.h"

#include <chrono>

namespace front {

// The thread runs receive() as soon as it is made, and members are initialised in the order the
// class declares them: thread_ has to stay the last there, so that the mutex, the queue, the
// counters and stop_ exist before the thread touches them.
DatagramReceiver::DatagramReceiver(engine::platform::DatagramSocket socket, engine::platform::Wakeup* wakeup)
    : socket_(std::move(socket)), wakeup_(wakeup), thread_([this] { receive(); }) {}

DatagramReceiver::~DatagramReceiver() {
  // receive() looks at stop_ between batches, so the join lasts until its wait of 100 or the batch
  // in hand is over; the socket and the queue are destroyed only after that.
  stop_ = true;
  thread_.join();
}

void DatagramReceiver::receive() {
  // The length field of a UDP datagram has 16 bits, so no datagram is longer than this buffer.
  std::vector<unsigned char> datagram(65536);
  std::vector<engine::WsjtxMessage> got;
  while (!stop_) {
    if (!socket_.wait_for_datagram(100)) continue;  // the stop looked at ten times a second
    // As many as wait, read before the queue is locked once for them all.
    got.clear();
    std::uint64_t malformed = 0;
    // The bound brings the loop back to the queue and to stop_ even when datagrams come without a
    // pause.
    for (int n = 0; n < 1024; ++n) {
      const std::int64_t size = socket_.receive(datagram.data(), datagram.size());
      if (size < 0) break;
      engine::WsjtxMessage message = engine::read_wsjtx_message(datagram.data(), static_cast<std::size_t>(size));
      if (message.kind == engine::WsjtxMessage::Kind::Malformed) ++malformed;
      // Messages of the other kinds are dropped here and counted nowhere.
      if (message.kind == engine::WsjtxMessage::Kind::Qso) got.push_back(std::move(message));
    }
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      malformed_ += malformed;
      for (engine::WsjtxMessage& message : got) {
        // What waits already is never pushed out for a newer QSO: the newer one is counted and
        // dropped. After one too long for the bytes left, a shorter one may still fit.
        if (qsos_.size() >= kMostWaiting || bytes_ + message.adif.size() > kMostWaitingBytes) {
          ++not_kept_;
          continue;
        }
        // The size is added before the move, which may leave the text empty; take() subtracts the
        // same size, also before its move.
        bytes_ += message.adif.size();
        qsos_.push_back(std::move(message));
      }
    }
    if (!got.empty() && wakeup_ != nullptr) wakeup_->notify();
  }
}

DatagramReceiver::Taken DatagramReceiver::take(std::size_t most) {
  Taken taken;
  const std::lock_guard<std::mutex> lock(mutex_);
  while (!qsos_.empty() && taken.qsos.size() < most) {
    bytes_ -= qsos_.front().adif.size();
    taken.qsos.push_back(std::move(qsos_.front()));
    qsos_.pop_front();
  }
  // Handed over and set to zero under one lock, so that each count is told once.
  taken.malformed = std::exchange(malformed_, 0);
  taken.not_kept = std::exchange(not_kept_, 0);
  return taken;
}

bool DatagramReceiver::more() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return !qsos_.empty();
}

// ignored_at_ starts at the present, so the first note of ignored datagrams comes a minute after
// this at the earliest.
FollowSession::FollowSession(std::vector<std::string> sources, engine::Options options)
    : follower_(std::move(sources), options), ignored_at_(FollowClock::now()) {}

FollowSession::FollowSession(std::string source, engine::Options options)
    : FollowSession(std::vector<std::string>{std::move(source)}, std::move(options)) {}

std::string FollowSession::listen(const UdpListening& udp, engine::platform::Wakeup* wakeup, std::string& note) {
  engine::platform::DatagramSocket socket;
  if (std::string failure = listen_for_datagrams(socket, udp, note); !failure.empty()) return failure;
  // A socket left closed without a failure makes no receiver, and step() then only looks at the
  // sources.
  if (socket.open()) receiver_ = std::make_unique<DatagramReceiver>(std::move(socket), wakeup);
  return {};
}

std::vector<FollowEvent> FollowSession::first(engine::ProgressDisplay& display, FollowClock::time_point now) {
  return follower_.first(display, now);
}

std::vector<FollowEvent> FollowSession::step(FollowClock::time_point now) {
  std::vector<FollowEvent> events;
  const auto tell = [&](FollowEvent event) {
    if (event.kind != FollowEvent::Kind::None) events.push_back(std::move(event));
  };
  if (receiver_ != nullptr) {
    DatagramReceiver::Taken taken = receiver_->take(kDatagramBatch);
    follower_.count_ignored(taken.malformed);
    bool any = false;
    for (engine::WsjtxMessage& message : taken.qsos) {
      tell(follower_.take_message(std::move(message)));
      any = true;
    }
    if (taken.not_kept > 0) tell(follower_.refuse(taken.not_kept));
    // One write for the whole batch, after every message is handed over.
    if (any) tell(follower_.write_waiting(now));
  }
  for (FollowEvent& event : follower_.look(now)) tell(std::move(event));
  // The note gives the total, not the growth: 5 told and 8 ignored now gives a note of 8, and none
  // follows until the total passes 8.
  if (follower_.ignored() > ignored_told_ && now - ignored_at_ >= std::chrono::minutes(1)) {  // once a minute at most
    FollowEvent note;
    note.kind = FollowEvent::Kind::Note;
    note.text = ignored_text(follower_.ignored());
    events.push_back(std::move(note));
    ignored_told_ = follower_.ignored();
    ignored_at_ = now;
  }
  return events;
}

int FollowSession::wait_milliseconds(FollowClock::time_point now) const {
  // With 2500 QSOs queued a step takes 2000, and the 500 left make the next step follow at once.
  if (receiver_ != nullptr && receiver_->more()) return 0;
  return follower_.wait_milliseconds(now);
}

std::vector<FollowEvent> FollowSession::finish() {
  std::vector<FollowEvent> events;
  const auto tell = [&](FollowEvent event) {
    if (event.kind != FollowEvent::Kind::None) events.push_back(std::move(event));
  };
  if (receiver_ != nullptr) {  // what came before the end goes in too, in one last run
    // The queue never holds more than kMostWaiting, so this take empties it.
    DatagramReceiver::Taken left = receiver_->take(kMostWaiting);
    receiver_.reset();
    follower_.count_ignored(left.malformed);
    // The events of single messages are dropped here: the closing notes below tell the totals.
    for (engine::WsjtxMessage& message : left.qsos) (void)follower_.take_message(std::move(message));
    (void)follower_.refuse(left.not_kept);
  }
  if (follower_.waiting() > 0) tell(follower_.write_waiting(FollowClock::now()));
  const auto note = [&](std::string text, FollowEvent::Kind kind) {
    FollowEvent event;
    event.kind = kind;
    event.text = std::move(text);
    events.push_back(std::move(event));
  };
  if (follower_.ignored() > 0) note(ignored_text(follower_.ignored()), FollowEvent::Kind::Note);
  if (not_written() > 0) note(not_written_text(not_written()), FollowEvent::Kind::Failed);
  return events;
}

std::uint64_t FollowSession::not_written() const { return follower_.waiting() + follower_.not_kept(); }

}  // namespace front
