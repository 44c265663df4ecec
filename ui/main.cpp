// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
// The program torvane: the main window and its message loop. A file given on
// the command line (as a file manager's "Open with" does) waits in the edit
// box; --follow starts following at once, --tray puts the window into the
// notification area; --help and --version answer on the console without a
// window. One Torvane a user: a second start brings the first one's window
// forward and ends.
#include <QLocalServer>
#include <QLocalSocket>
#include <csignal>
#include <iostream>

#include "front/settings.h"
#include "front/window_call.h"
#include "front/window_start.h"
#include "ui/Unit1.h"
#include "ui/application.h"

int main(int argc, char** argv) {
  std::signal(SIGXFSZ, SIG_IGN);  // a file size limit fails the write with a message instead
  // Read before Qt starts, so that --help, --version and a wrong call need
  // no display.
  front::WindowCall call = front::read_window_call({argv + 1, argv + argc});
  if (const auto status = front::answer_on_console(call, std::cout, std::cerr)) return *status;
  ui::TApplication Application(argc, argv);
  const std::string folder = front::settings_folder();
  const QString name = QString::fromStdString(front::instance_name(folder));
  // A Torvane that listens already brings its window forward; a name left
  // by one that did not end (nobody answers) is taken over; two starting at
  // once: the one that could not listen asks the other.
  const auto ask_first = [&name](QLocalSocket::LocalSocketError& error) {
    QLocalSocket first;
    first.connectToServer(name);
    if (!first.waitForConnected(2000)) {
      error = first.error();
      return false;
    }
    first.write(front::kShowRequest);
    first.waitForBytesWritten(2000);
    first.disconnectFromServer();
    return true;
  };
  QLocalSocket::LocalSocketError error = QLocalSocket::UnknownSocketError;
  if (ask_first(error)) return 0;
  if (error == QLocalSocket::ConnectionRefusedError) QLocalServer::removeServer(name);
  QLocalServer server;
  server.setSocketOptions(QLocalServer::UserAccessOption);
  if (!server.listen(name) && server.serverError() == QAbstractSocket::AddressInUseError && ask_first(error)) return 0;
  // The window lives on in the tray: the program ends by Koniec, not with its last window.
  Application.setQuitOnLastWindowClosed(false);
  const auto full = [](std::string& path) {
    if (!path.empty()) path = ui::path_bytes(ui::full_source_path(path));
  };
  full(call.file);
  full(call.log);
  for (std::string& source : call.sources) full(source);
  ui::TForm1 Form1;
  QObject::connect(&server, &QLocalServer::newConnection, &Form1, [&server, &Form1] {
    while (QLocalSocket* second = server.nextPendingConnection()) {
      QObject::connect(second, &QLocalSocket::disconnected, second, &QObject::deleteLater);
      Form1.bring_forward();
    }
  });
  Form1.use_settings(front::settings_path(folder));
  Form1.begin(front::window_start(call, front::load_settings(front::settings_path(folder))));
  return Application.exec();
}
