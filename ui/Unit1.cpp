// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "ui/Unit1.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include "engine/conversion.h"
#include "front/keys.h"
#include "front/layout.h"
#include "front/outcome.h"
#include "front/texts.h"
#include "front/window_request.h"
#include "ui/application.h"
#include "ui/window_font.h"

namespace ui {
namespace {

// The dialog's entries, the first the one it starts with; the last lists every name.
QStringList dialog_filters() {
  // Button4Click takes both first() and last() of this list, so kFileFilters must hold at least
  // one entry and its order matters.
  QStringList filters;
  for (const front::FileFilter& entry : front::kFileFilters) filters << window_text(entry.name);
  return filters;
}

void place(QWidget* widget, const front::Box& box) { widget->setGeometry(box.left, box.top, box.width, box.height); }

// The parent owns the button, so nothing here deletes it. The object name is read as Latin-1,
// while the caption goes through window_text.
QPushButton* make_button(QWidget* parent, const char* name, const char* caption, const front::Box& box) {
  auto* button = new QPushButton(window_text(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  place(button, box);
  button->setAutoDefault(false);
  return button;
}

// The local file a drag brings, if it brings one.
QString dropped_file(const QMimeData* data) {
  // Only the first URL counts: of two files dropped together the second is ignored. No data, no
  // URL or a URL that is not local gives an empty string, which both drag handlers read as nothing
  // to take.
  if (data == nullptr || !data->hasUrls() || data->urls().isEmpty()) return {};
  const QUrl url = data->urls().first();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

// The order of steps matters here: the widgets are made first, then the signals that lead to
// show_states are connected, and then show_states is called once, because it reads and writes
// nearly all of them.
TForm1::TForm1(const QString& source, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint), display_(this) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(window_text(front::kMainTitle));
  setFont(window_font());
  setFixedSize(front::kMainClient.width, front::kMainClient.height);
  setAcceptDrops(true);

  Label1 = new QLabel(window_text(front::kSourceLabel), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->move(front::kLabel1.left, front::kLabel1.top);
  Label1->adjustSize();  // as wide as its caption, which must not be clipped

  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  place(Edit1, front::kEdit1);
  Edit1->setAcceptDrops(false);  // a dropped file goes to the window, which takes its path
  Edit1->installEventFilter(this);
  // Set while textChanged is still unconnected: show_states would otherwise run now and use check
  // boxes, buttons and a label that are not made yet.
  Edit1->setText(source);

  Button4 = make_button(this, "Button4", front::kChooseCaption, front::kButton4);
  CheckBox1 = new QCheckBox(window_text(front::kAppendCaption), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  place(CheckBox1, front::kCheckBox1);
  Label2 = new QLabel(window_text(front::kSinceLabel), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->move(front::kLabel2.left, front::kLabel2.top);
  Label2->adjustSize();
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  place(Edit2, front::kEdit2);
  Edit2->setPlaceholderText(window_text(front::kSinceHint));
  Edit2->installEventFilter(this);  // Enter starts here too
  Label2->setBuddy(Edit2);
  CheckBox2 = new QCheckBox(window_text(front::kFollowCaption), this);
  CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
  place(CheckBox2, front::kCheckBox2);
  CheckBox3 = new QCheckBox(window_text(front::kUdpCaption), this);
  CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
  place(CheckBox3, front::kCheckBox3);
  Edit3 = new QLineEdit(this);
  Edit3->setObjectName(QStringLiteral("Edit3"));
  place(Edit3, front::kEdit3);
  Edit3->setPlaceholderText(window_text(front::kUdpDefault));
  Edit3->installEventFilter(this);  // Enter starts here too
  Button1 = make_button(this, "Button1", front::kStartCaption, front::kButton1);
  Button3 = make_button(this, "Button3", front::kEndCaption, front::kButton3);
  Button2 = make_button(this, "Button2", front::kInfoCaption, front::kButton2);
  // Each call puts its second widget right after its first, so the calls form one chain from Edit1
  // to Button2. A new control has to be linked to both of its neighbours, in chain order.
  setTabOrder(Edit1, Button4);
  setTabOrder(Button4, CheckBox1);
  setTabOrder(CheckBox1, Edit2);
  setTabOrder(Edit2, CheckBox2);
  setTabOrder(CheckBox2, CheckBox3);
  setTabOrder(CheckBox3, Edit3);
  setTabOrder(Edit3, Button1);
  setTabOrder(Button1, Button3);
  setTabOrder(Button3, Button2);

  OpenDialog1 = new QFileDialog(this);
  OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
  // Button4Click looks inside the dialog for its file model and its type list, which exist only in
  // Qt's own dialog, not in the platform's.
  OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
  Label3 = new QLabel(this);
  Label3->setObjectName(QStringLiteral("Label3"));
  place(Label3, front::kLabel3);
  Label3->setWordWrap(true);
  Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(front::kWindowLookMilliseconds);
  // The timer is only prepared here; Button1click starts it once a following has really begun.
  connect(Timer1, &QTimer::timeout, this, [this] { run_handler([this] { Timer1Timer(); }); });
  // A look that waits for another writer's lock: the status line says so,
  // and the window's events go on (Zatrzymaj gives the wait up).
  following_.while_waiting = [this] {
    show_states();
    // This runs in the middle of following_.tick(), so handlers can be entered again from here: a
    // click on Button1 may end the following before control returns to the tick, and Timer1 may
    // fire, in which case the inner tick returns false and does nothing.
    QApplication::processEvents();
  };
  // Made before the first show_states, which ends by calling show_tray.
  make_tray_controls();

  // The check boxes append to a log: for a log converted back into ADIF they have nothing to do.
  connect(Edit1, &QLineEdit::textChanged, this, [this] { show_states(); });
  connect(CheckBox1, &QCheckBox::toggled, this, [this] { show_states(); });
  connect(CheckBox2, &QCheckBox::toggled, this, [this] { show_states(); });
  connect(CheckBox3, &QCheckBox::toggled, this, [this] { show_states(); });
  // Nothing set so far has reached show_states, so this call gives the controls their first
  // states, those for the source passed in included.
  show_states();
  connect(Button4, &QPushButton::clicked, this, [this] { run_handler([this] { Button4Click(); }); });
  connect(Button1, &QPushButton::clicked, this, [this] { run_handler([this] { Button1click(); }); });
  connect(Button2, &QPushButton::clicked, this, [this] { run_handler([this] { Button2Click(); }); });
  connect(Button3, &QPushButton::clicked, this, [this] { run_handler([this] { Button3click(); }); });

  // Centres the window in the part of the screen that panels leave free. With a free area of 1920
  // by 1040 at 0,0 and a window of 400 by 200, the centres are 959,519 and 199,99, so the window
  // moves to 760,420.
  if (const QScreen* screen = QApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - rect().center());
  }
  Edit1->setFocus();
}

QString TForm1::info_text() { return window_text(front::info_text()); }

// The dialog is made once and reused, so its filters are set anew at each opening. Cancelling
// leaves Edit1 as it was; accepting changes its text, which brings show_states through
// textChanged.
void TForm1::Button4Click() {
  const QStringList filters = dialog_filters();
  const QString all_files = filters.last();
  OpenDialog1->setNameFilters(filters);
  OpenDialog1->selectNameFilter(filters.first());
  // Where the source in Edit1 lies; with none, WSJT-X's or JTDX's log folder.
  const std::string folder = front::dialog_folder(
      path_bytes(Edit1->text()), path_bytes(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)));
  // With no folder found the dialog stays in the directory it already has.
  if (!folder.empty()) OpenDialog1->setDirectory(QString::fromUtf8(folder.c_str()));
  // Names here differ in case, and not every name has a point: the first
  // entry lists moj.adi and moj.adif as well as MOJ.ADI, the last every
  // name (the dialog would take "*.*" literally, so the pattern is widened
  // once the dialog has applied it).
  OpenDialog1->setFilter(OpenDialog1->filter() & ~QDir::CaseSensitive);
  auto* model = OpenDialog1->findChild<QFileSystemModel*>();
  auto* types = OpenDialog1->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  // The dialog outlives each opening, so the connection is made only once; without the flag every
  // opening would add another. If either child is not found, the widening is left out and the
  // dialog still opens.
  if (model != nullptr && types != nullptr && !filter_hooked_) {
    filter_hooked_ = true;
    connect(
        types, &QComboBox::currentIndexChanged, this,
        [model, types, all_files] {
          if (types->currentText() == all_files) model->setNameFilters({QStringLiteral("*")});
        },
        Qt::QueuedConnection);
  }
  if (OpenDialog1->exec() == QDialog::Accepted && !OpenDialog1->selectedFiles().isEmpty())
    Edit1->setText(OpenDialog1->selectedFiles().first());
}

// Works out every control's state afresh from the path, the ticks and following_, so it can be
// called after any change and in any number. For moj.adi with CheckBox2 ticked, CheckBox1 comes
// out ticked but disabled, CheckBox3 enabled, and Edit3 enabled only if CheckBox3 is ticked too.
void TForm1::show_states() {
  const front::ControlStates states =
      front::control_states(path_bytes(Edit1->text()), CheckBox1->isChecked(), CheckBox2->isChecked(),
                            following_.following(), CheckBox3->isChecked());
  Edit1->setEnabled(states.edit1);
  Button4->setEnabled(states.choose);
  Edit2->setEnabled(states.since);
  Label2->setEnabled(states.since);
  CheckBox1->setEnabled(states.append_enabled);
  // The tick is written back into the box that it was computed from. The blocker keeps toggled
  // from calling show_states again halfway through this call. A tick set because of following
  // stays when CheckBox2 is unticked, since the next call reads it as the box's own.
  if (states.append_checked != CheckBox1->isChecked()) {
    const QSignalBlocker quiet(CheckBox1);
    CheckBox1->setChecked(states.append_checked);
  }
  CheckBox2->setEnabled(states.follow_enabled);
  CheckBox3->setEnabled(states.udp_enabled);
  Edit3->setEnabled(states.address_enabled);
  Button1->setText(window_text(states.start_caption));
  Label3->setText(window_text(following_.following() ? following_.status() : start_note_));
  show_tray();
}

// One button both starts and stops; following_.following() decides which, and the same value goes
// into control_states for the caption.
void TForm1::Button1click() {
  if (following_.following()) {  // Zatrzymaj
    Timer1->stop();
    const std::optional<front::Message> left = following_.stop();
    // Before the box, so that the window already shows the stopped state while the message is
    // read.
    show_states();
    if (left) show_message_box(this, window_text(left->text), window_text(left->caption), left->error);
    return;
  }
  start_note_.clear();
  save_settings();
  // A disabled box keeps its tick, so the tick alone is not enough: with moj.lxt in Edit1 a ticked
  // CheckBox2 is disabled, and the run must go on to the plain conversion below. CheckBox3 is
  // tested in the same way.
  if (CheckBox2->isChecked() && CheckBox2->isEnabled()) {
    // The empty second argument names no log, so the log follows from the source: w.adi is
    // followed into w.lxt beside it.
    const std::optional<front::Message> message =
        following_.start({path_bytes(Edit1->text())}, {}, Edit2->text().toStdString(), display_,
                         CheckBox3->isChecked() && CheckBox3->isEnabled(), Edit3->text().toStdString());
    // A quiet start shows no box; its result becomes the note that show_states puts into Label3
    // when no following runs, so it must be set before that call.
    if (quiet_start_) start_note_ = front::start_status(message, following_.following(), following_.status());
    show_states();
    if (following_.following()) Timer1->start();  // before the box: following goes on while it is shown
    if (message && !quiet_start_)
      show_message_box(this, window_text(message->text), window_text(message->caption), message->error,
                       window_text(message->details));
    return;
  }
  const front::Message message = front::start_message(path_bytes(Edit1->text()), CheckBox1->isChecked(),
                                                      Edit2->text().toStdString(), display_);
  show_message_box(this, window_text(message.text), window_text(message.caption), message.error,
                   window_text(message.details));
}

void TForm1::Edit1KeyPress(char key) {
  // While following, Button1click would take Enter as a request to stop, hence the test.
  if (key == front::kEnterKey && !following_.following()) Button1click();
}

void TForm1::Edit2KeyPress(char key) {
  if (key == front::kEnterKey && !following_.following()) Button1click();
}

void TForm1::Timer1Timer() {
  // tick() returns false when there is nothing to show anew, as for a tick that comes while
  // another one waits. left_box() is asked in either case, since QSOs left unwritten by a stop
  // during the wait are told only once the tick has ended.
  if (following_.tick()) show_states();
  // Zatrzymaj clicked while the tick waited: following ended with it.
  if (const std::optional<front::Message> left = following_.left_box())
    show_message_box(this, window_text(left->text), window_text(left->caption), left->error);
}

void TForm1::Button2Click() {
  show_message_box(this, info_text(), window_text(front::kInfoBoxCaption), false);
}

// Shared by the two ways out, Button3click and closeEvent. The timer stops first so that no
// further tick starts, and QSOs that could not be written are told before the program goes on to
// end.
void TForm1::stop_following() {
  Timer1->stop();
  if (const std::optional<front::Message> left = following_.stop())
    show_message_box(this, window_text(left->text), window_text(left->caption), left->error);
}

void TForm1::Button3click() {
  save_settings();
  stop_following();
  QApplication::quit();
}

void TForm1::closeEvent(QCloseEvent* event) {
  // An ignored close event leaves the window open and the following untouched; only a close that
  // really ends reaches stop_following.
  if (!close_ends()) return event->ignore();
  stop_following();
  QWidget::closeEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == Edit1 || watched == Edit2 || watched == Edit3) && event->type() == QEvent::KeyPress) {
    const auto* key_event = static_cast<QKeyEvent*>(event);
    // Key_Return is the main Enter key and Key_Enter the one on the keypad; both count. Other keys
    // go on to the field as usual.
    if (key_event->key() == Qt::Key_Return || key_event->key() == Qt::Key_Enter) {
      run_handler([&] { watched == Edit1 ? Edit1KeyPress(front::kEnterKey) : Edit2KeyPress(front::kEnterKey); });  // Edit3 as Edit2
      return true;  // consumed, even when the run failed: the box never sees it
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  // Qt delivers a drop only after the drag was accepted on entering, so a refusal here already
  // shows the user that the file will not be taken.
  if (!following_.following() && !dropped_file(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  const QString file = dropped_file(event->mimeData());
  // Tested again because a following may have begun between the drag's entry and the drop.
  if (file.isEmpty() || following_.following()) return;
  Edit1->setText(file);
  event->acceptProposedAction();
}

}  // namespace ui
