// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
// The main window's settings, its start from the command line and its life
// in the notification area; what each does is decided in front/.
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>

#include "front/autostart.h"
#include "front/layout.h"
#include "front/texts.h"
#include "front/window_request.h"
#include "ui/Unit1.h"
#include "ui/application.h"

namespace ui {
namespace {

void place(QWidget* widget, const front::Box& box) { widget->setGeometry(box.left, box.top, box.width, box.height); }

// The program's icon with the mark of `state` in its corner.
QIcon tray_icon(front::TrayState state) {
  // Each size is drawn separately, so that the mark stays sharp instead of being scaled with the
  // icon.
  QIcon icon;
  for (const int size : {16, 22, 24, 32, 48, 64}) {
    QPixmap pixmap = QApplication::windowIcon().pixmap(size, size);
    // Without a window icon the mark is drawn alone on a transparent ground.
    if (pixmap.isNull()) {
      pixmap = QPixmap(size, size);
      pixmap.fill(Qt::transparent);
    }
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The mark fills about the lower right quarter. At size 16 it is 8 wide and starts at 7,
    // leaving one pixel for the outline; at 64 it is 32 wide, starts at 31 and has an outline of
    // 4.
    const int mark = size / 2;
    painter.setPen(QPen(Qt::white, std::max(1, size / 16)));
    painter.setBrush(QColor::fromRgb(front::tray_colour(state)));
    painter.drawEllipse(size - mark - 1, size - mark - 1, mark, mark);
    // Painting must end before the pixmap is handed to the icon.
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace

// Edit3 and Button1 must exist before this runs, because the new controls are put between them in
// the tab order.
void TForm1::make_tray_controls() {
  CheckBox4 = new QCheckBox(window_text(front::kAutostartCaption), this);
  CheckBox4->setObjectName(QStringLiteral("CheckBox4"));
  place(CheckBox4, front::kCheckBox4);
  Button5 = new QPushButton(window_text(front::kToTrayCaption), this);
  Button5->setObjectName(QStringLiteral("Button5"));
  Button5->setAutoDefault(false);
  place(Button5, front::kButton5);
  CheckBox5 = new QCheckBox(window_text(front::kNotificationsCaption), this);
  CheckBox5->setObjectName(QStringLiteral("CheckBox5"));
  place(CheckBox5, front::kCheckBox5);
  CheckBox5->setChecked(true);
  setTabOrder(Edit3, CheckBox4);
  setTabOrder(CheckBox4, Button5);
  setTabOrder(Button5, CheckBox5);
  setTabOrder(CheckBox5, Button1);

  // Every question about the tray goes through this function object, so replacing it changes the
  // answer for the whole window.
  tray_available = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
  TrayIcon1 = new QSystemTrayIcon(this);
  TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  TrayIcon1->setContextMenu(PopupMenu1);
  Timer2 = new QTimer(this);
  Timer2->setObjectName(QStringLiteral("Timer2"));
  Timer2->setInterval(2000);
  // Runs every two seconds once begin() has started it, until a tray appears. The window goes into
  // the tray only if it is still minimised; if the user has restored it meanwhile, show_tray()
  // just brings the button and icon up to date.
  connect(Timer2, &QTimer::timeout, this, [this] {
    if (!tray_available()) return;
    Timer2->stop();
    if (wants_tray_ && isMinimized()) to_tray();
    show_tray();
  });
  following_.on_event = [this](const front::FollowEvent& event) { take_follow_event(event); };
  connect(Button5, &QPushButton::clicked, this, [this] { run_handler([this] { Button5Click(); }); });
  connect(CheckBox4, &QCheckBox::clicked, this, [this] { run_handler([this] { CheckBox4Click(); }); });
  connect(TrayIcon1, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    // Other reasons are left alone; a request for the context menu is served by the menu set
    // above.
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
      run_handler([this] { TrayIcon1Click(); });
  });
}

// Works everything out afresh from following_, in_tray_ and tray_available(), so it must be called
// after any of them changes. The button is updated even when the icon stays hidden.
void TForm1::show_tray() {
  const bool following = following_.following();
  Button5->setEnabled(front::minimise_to_tray(following, tray_available()));
  const bool shown = front::tray_icon_shown(following, in_tray_) && tray_available();
  if (!shown) {
    TrayIcon1->hide();
    return;
  }
  TrayIcon1->setIcon(tray_icon(tray_state()));
  TrayIcon1->setToolTip(window_text(front::tray_tooltip(following_.status(), following)));
  PopupMenu1->clear();
  for (const front::TrayMenuEntry& entry : front::tray_menu(following)) {
    // A copy for the lambda, which runs long after `entry` has gone.
    const front::TrayCommand command = entry.command;
    PopupMenu1->addAction(window_text(entry.caption), this,
                          [this, command] { run_handler([this, command] { PopupMenu1Click(command); }); });
  }
  TrayIcon1->show();
}

// tray_watch_ sees each event, even when it yields no notification, since tray_state() is read
// from it. It is also told whether notifications are ticked and whether this is a quiet start.
void TForm1::take_follow_event(const front::FollowEvent& event) {
  const std::optional<front::Notification> note = tray_watch_.take(event, CheckBox5->isChecked(), quiet_start_);
  if (!note) return;
  // Recorded whether or not an icon is there to show it.
  notifications_.push_back(*note);
  // Comes before the message, so that the icon already carries the new state and its visibility
  // can be tested.
  show_tray();
  if (TrayIcon1->isVisible())
    TrayIcon1->showMessage(window_text(note->title), window_text(note->text),
                           note->failure ? QSystemTrayIcon::Critical : QSystemTrayIcon::Information, 10000);
}

void TForm1::to_tray() {
  if (!tray_available()) {  // never an invisible window
    showMinimized();
    return;
  }
  // Set before show_tray(), which reads it to decide on the icon; the window is hidden last, when
  // the icon is already up.
  in_tray_ = true;
  show_tray();
  hide();
}

// Also serves a window that is merely minimised or behind others. The flag is cleared first, so
// that the closing show_tray() decides whether the icon stays.
void TForm1::from_tray() {
  in_tray_ = false;
  showNormal();
  raise();
  activateWindow();
  show_tray();
}

void TForm1::bring_forward() { from_tray(); }

void TForm1::Button5Click() { to_tray(); }

void TForm1::TrayIcon1Click() { from_tray(); }

void TForm1::PopupMenu1Click(front::TrayCommand command) {
  switch (command) {
    case front::TrayCommand::Show: return from_tray();
    case front::TrayCommand::Stop:
    case front::TrayCommand::Follow:
      // Follow and Stop both go through Button1click(); Follow must tick the box first, because
      // the click works from the controls.
      if (command == front::TrayCommand::Follow) CheckBox2->setChecked(true);
      // take_follow_event() passes this flag on while the click runs; it is cleared straight
      // afterwards, so that later clicks in the window are not quiet.
      quiet_start_ = in_tray_;  // no box from the tray
      Button1click();
      quiet_start_ = false;
      return show_tray();
    case front::TrayCommand::End: return Button3click();
  }
}

void TForm1::CheckBox4Click() {
  const bool on = CheckBox4->isChecked();
  // The box has already changed when this runs. If the system's setting cannot be changed, the box
  // goes back to what is really set; setChecked() does not emit clicked, so this handler is not
  // entered again.
  if (!front::set_autostart(on, path_bytes(QCoreApplication::applicationFilePath()))) {
    CheckBox4->setChecked(front::autostart_on());
    show_message_box(this, window_text(front::kAutostartFailedText), window_text(front::kErrorCaption), true);
  }
  save_settings();
}

void TForm1::use_settings(const std::string& path) {
  settings_path_ = path;
  settings_ = front::load_settings(path);
  front::WindowCall none;
  // An empty call, so that the controls come from the settings alone.
  begin_controls(front::window_start(none, settings_));
  // Taken from the system and not from the settings file, as autostart may have been changed
  // outside the program.
  CheckBox4->setChecked(front::autostart_on());
  if (const QScreen* screen = QApplication::primaryScreen()) {
    // The area spans all the screens of the desktop, so a place on a second monitor can be kept.
    // When window_place() gives none, the window is not moved.
    const QRect area = screen->availableVirtualGeometry();
    if (const auto at = front::window_place(settings_, area.left(), area.top(), area.width(), area.height()))
      move(at->first, at->second);
  }
}

void TForm1::begin_controls(const front::WindowStart& start) {
  // What is followed at once, every source in Edit1 (several in quotes).
  const std::string edit1 = start.follow_sources.empty() ? start.edit1 : front::join_sources(start.follow_sources);
  // Paths are decoded as file names, while the address and the day are read as UTF-8.
  Edit1->setText(QFile::decodeName(QByteArray::fromStdString(edit1)));
  CheckBox1->setChecked(start.append);
  CheckBox2->setChecked(start.follow);
  CheckBox3->setChecked(start.udp);
  Edit3->setText(QString::fromStdString(start.udp_address));
  Edit2->setText(QString::fromStdString(start.since));
  Edit4->setText(QFile::decodeName(QByteArray::fromStdString(start.log)));
  CheckBox5->setChecked(start.notifications);
  // Kept in settings_ as well, because save_settings() builds the new settings on top of the old
  // ones.
  settings_.sources = start.sources;
  settings_.log = start.log;
  show_states();
}

void TForm1::begin(const front::WindowStart& start) {
  begin_controls(start);
  if (start.start_following) {
    // Quiet only during this click: the outcome of a start from the command line must not open a
    // box.
    quiet_start_ = true;
    Button1click();
    quiet_start_ = false;
  }
  // Asked after the click, since following may have failed to start; the window is then shown
  // normally rather than hidden with nothing running.
  if (start.to_tray && following_.following()) {
    wants_tray_ = true;
    if (tray_available()) return to_tray();
    showMinimized();  // a tray may come up after the program at login
    Timer2->start();
    return;
  }
  show();
}

void TForm1::save_settings() {
  if (settings_path_.empty()) return;
  std::optional<std::pair<int, int>> at;
  // A hidden or minimised window has no useful position, so `at` stays empty then.
  if (isVisible() && !isMinimized()) at = std::make_pair(pos().x(), pos().y());
  settings_ = front::window_settings(settings_, path_bytes(Edit1->text()), CheckBox1->isChecked(),
                                     CheckBox2->isChecked(), CheckBox3->isChecked(), Edit3->text().toStdString(),
                                     Edit2->text().toStdString(), CheckBox4->isChecked(), CheckBox5->isChecked(), at);
  // Set separately, as the log's path is not among the values given to window_settings().
  settings_.log = front::log_path(path_bytes(Edit4->text()));
  (void)front::save_settings(settings_path_, settings_);
}

// Following, autostart and the tray together decide. With ToTray or Minimise nothing is saved here
// and the program runs on.
bool TForm1::close_ends() {
  switch (front::close_action(following_.following(), CheckBox4->isChecked(), tray_available())) {
    case front::CloseAction::ToTray: to_tray(); return false;
    case front::CloseAction::Minimise: showMinimized(); return false;
    case front::CloseAction::End: break;
  }
  save_settings();
  TrayIcon1->hide();
  // main() turns quitting with the last window off, so the end must be asked for here; when it is
  // on, Qt sees to it.
  if (!QApplication::quitOnLastWindowClosed()) QApplication::quit();
  return true;
}

void TForm1::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Restoring the window is also a state change, hence the second test.
  if (event->type() != QEvent::WindowStateChange || !isMinimized()) return;
  // Hiding waits for the next turn of the event loop, when this state change has been dealt with.
  if (front::minimise_to_tray(following_.following(), tray_available()))
    QTimer::singleShot(0, this, [this] {
      // The window may have been restored in between.
      if (isMinimized()) to_tray();
    });
}

}  // namespace ui
