// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
// Drives the real windows on Qt's offscreen platform.
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QLocalSocket>
#include <QProcess>
#include <QProgressBar>
#include <QMenu>
#include <QAction>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

#include "front/layout.h"
#include "front/settings.h"
#include "front/window_call.h"
#include "front/window_request.h"
#include "front/window_start.h"
#include "engine/version.h"
#include "tests/test_support.h"
#include "engine/os_network.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/application.h"

// QStrings in failures as text.
void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

using test_support::make_directory;
using test_support::read_file;
using test_support::TempDir;
using test_support::write_file;

// What one message box held, copied before the box is dismissed, so that a test can look at it
// once the box is gone. `text` and `shown` come from the same QMessageBox::text(): `text` has its
// U+200B characters removed, so that expectations can be written with plain paths, and `shown`
// keeps them.
struct Box {
  QString caption;
  QString text;
  QMessageBox::Icon icon;
  QString details;
  QString shown;  // the text as the box lays it out
};

// Answers the modal boxes and dialogs a command opens: every message box is
// noted and dismissed with OK; a file dialog is handed to `on_dialog`.
class ModalWatcher {
 public:
  // A modal box runs an event loop of its own inside the click that opened it, so the test's next
  // line is reached only after the box has closed. This timer fires within that inner loop, finds
  // the active modal widget and answers it; that is why a test can click Start and read `boxes`
  // right after.
  ModalWatcher() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      // Asked at each tick that finds a message box open, so the function may act as well as
      // answer. While it returns true the box is neither noted nor clicked; the next tick asks
      // again. An empty `hold` holds nothing.
      if (auto* box = qobject_cast<QMessageBox*>(modal); box != nullptr && hold && hold()) return;
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        // The text without the invisible spaces after a path's separators.
        boxes.push_back({box->windowTitle(), QString(box->text()).remove(QChar(0x200B)), box->icon(),
                         box->detailedText(), box->text()});
        // Clicked last, after everything wanted has been copied: the click ends the box's loop,
        // and the box may be gone afterwards. The box must have an OK button, since button() gives
        // null for one it does not have.
        box->button(QMessageBox::Ok)->click();
      } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
        // Called again at every tick for as long as the dialog stays open, so a handler that needs
        // several steps keeps its state in captured variables. It has to end in accept() or
        // reject(); without a handler the dialog stays open and the click that opened it does not
        // return.
        if (on_dialog) on_dialog(dialog);
      }
    });
    // A repeating timer, as one test may open several boxes in turn, and a held box or an open
    // dialog has to be looked at again.
    timer_.start(5);
  }

  // In the order they were dismissed. The watcher never empties it, so the second box of a test is
  // boxes[1], whichever command opened it.
  std::vector<Box> boxes;
  std::function<void(QFileDialog*)> on_dialog;
  /// While it says so, a message box is left open.
  std::function<bool()> hold;

 private:
  // A member, so the ticks end with the watcher and the `this` held by the connected function is
  // not used after that.
  QTimer timer_;
};

// Notes the bar of every progress window when it is shown, and lets a test
// act at that moment, during the run.
class ProgressSpy : public QObject {
 public:
  // A filter on the application object sees the events of all its widgets, so the spy can be in
  // place before a progress window exists.
  ProgressSpy() { qApp->installEventFilter(this); }
  ~ProgressSpy() override { qApp->removeEventFilter(this); }

  // One entry for each time a progress window is shown. Its size therefore tells how many runs got
  // as far as showing one, and tests use that to prove that a refused Start began no run.
  std::vector<int> values_at_show;
  std::vector<int> values_at_close;
  std::vector<int> maximums;
  std::function<void()> during_run;

 protected:
  // Qt calls this before the watched object gets the event, so the values noted are those the bar
  // has before the window handles its Show or Close. Returning false passes the event on; true
  // would keep the window from handling it.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      if (auto* form = qobject_cast<ui::TForm2*>(watched)) {
        values_at_show.push_back(form->ProgressBar1->value());
        maximums.push_back(form->ProgressBar1->maximum());
        // Runs inside the delivery of the Show event, so whatever the test does here is done
        // before the code that showed the window goes on.
        if (during_run) during_run();
      }
    }
    if (event->type() == QEvent::Close)
      if (auto* form = qobject_cast<ui::TForm2*>(watched)) values_at_close.push_back(form->ProgressBar1->value());
    return false;
  }
};

// A widget given up with deleteLater() stays among the top-level widgets until its deletion event
// is delivered, and a test body has no event loop running to do that. The deferred deletions are
// therefore delivered first; otherwise a window already closed could still be counted.
int progress_windows_left() {
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<ui::TForm2*>(w) != nullptr) ++n;
  return n;
}

// Two QSOs without a date, one on each line. The text is 33 + 20 = 53 bytes long, which is the
// maximum the progress bar is expected to get; the log made of it has two lines of 90 bytes.
const char* const kLog = "<CALL:5>Q1XYZ <BAND:3>20M <EOR>\r\n<CALL:4>Q2AB <EOR>\r\n";

// Each test gets a folder, the main window shown, and the watchers of its
// boxes and progress windows.
class MainWindowTest : public testing::Test {
 protected:
  // The members are built before this body runs, so the watcher and the spy are already at work
  // when the window is first shown.
  MainWindowTest() { form.show(); }

  // Declared first and so destroyed last: a test may end while the window still follows a file in
  // this folder, and the window has to go before the folder does.
  TempDir dir;
  ui::TForm1 form;
  ModalWatcher watcher;
  ProgressSpy spy;
};

// availableSizes() lists the sizes the icon has pictures for. An icon with the large picture
// alone, scaled down by Qt when drawn small, would fail the first check.
TEST_F(MainWindowTest, WindowHasTheProgramsIcon) {
  const QList<QSize> sizes = form.windowIcon().availableSizes();
  EXPECT_TRUE(sizes.contains(QSize(16, 16)));
  EXPECT_TRUE(sizes.contains(QSize(256, 256)));
}

TEST_F(MainWindowTest, ControlsStandWhereTheyShould) {
  // Turns the layout table's plain numbers into a QRect. The Box here is front::Box, a place in
  // the window, not the message box noted above. Edit boxes, buttons and check boxes are compared
  // with their whole rectangle; Label1, Label2 and Label4 by their top left corner only.
  const auto rect = [](const front::Box& box) { return QRect(box.left, box.top, box.width, box.height); };
  EXPECT_EQ(form.size(), rect(front::kMainClient).size());
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Konwerter pliku ADIF do formatu logu Brantel"));
  EXPECT_EQ(form.Label1->text(), QStringLiteral("Plik  źródłowy"));
  EXPECT_EQ(form.Label1->pos(), rect(front::kLabel1).topLeft());
  EXPECT_EQ(form.Edit1->geometry(), rect(front::kEdit1));
  EXPECT_EQ(form.Button4->geometry(), rect(front::kButton4));
  EXPECT_EQ(form.Label4->text(), QStringLiteral("Zapisz do logu"));
  EXPECT_EQ(form.Label4->pos(), rect(front::kLabel4).topLeft());
  EXPECT_EQ(form.Edit4->geometry(), rect(front::kEdit4));
  EXPECT_EQ(form.Edit4->text(), QString());
  EXPECT_EQ(form.Edit4->placeholderText(), QStringLiteral("obok pliku źródłowego"));
  EXPECT_EQ(form.Button6->geometry(), rect(front::kButton6));
  EXPECT_EQ(form.Button6->text(), QStringLiteral("Wybierz"));
  EXPECT_EQ(form.CheckBox1->geometry(), rect(front::kCheckBox1));
  // The ampersand marks the access key: with it before the "n", Alt+N ticks the box, which the
  // test of appending relies on.
  EXPECT_EQ(form.CheckBox1->text(), QStringLiteral("Dopisz tylko &nowe QSO"));
  EXPECT_FALSE(form.CheckBox1->isChecked());
  EXPECT_EQ(form.Label2->text(), QStringLiteral("Od dnia"));
  EXPECT_EQ(form.Label2->pos(), rect(front::kLabel2).topLeft());
  EXPECT_EQ(form.Edit2->geometry(), rect(front::kEdit2));
  EXPECT_EQ(form.Edit2->text(), QString());
  EXPECT_EQ(form.CheckBox2->geometry(), rect(front::kCheckBox2));
  EXPECT_EQ(form.CheckBox2->text(), QStringLiteral("Śledź p&lik"));
  EXPECT_EQ(form.CheckBox3->geometry(), rect(front::kCheckBox3));
  EXPECT_EQ(form.CheckBox3->text(), QStringLiteral("także z WSJT-X przez &UDP"));
  EXPECT_FALSE(form.CheckBox3->isEnabled());  // until Śledź plik is ticked
  EXPECT_EQ(form.Edit3->geometry(), rect(front::kEdit3));
  EXPECT_EQ(form.Edit3->placeholderText(), QStringLiteral("127.0.0.1:2237"));
  EXPECT_EQ(form.Label3->geometry(), rect(front::kLabel3));
  EXPECT_EQ(form.Label3->text(), QString());
  EXPECT_EQ(form.Button1->geometry(), rect(front::kButton1));
  EXPECT_EQ(form.Button3->geometry(), rect(front::kButton3));
  EXPECT_EQ(form.Button2->geometry(), rect(front::kButton2));
  EXPECT_EQ(form.CheckBox4->geometry(), rect(front::kCheckBox4));
  EXPECT_EQ(form.CheckBox4->text(), QStringLiteral("Uruchamiaj przy starcie systemu"));
  EXPECT_EQ(form.Button5->geometry(), rect(front::kButton5));
  EXPECT_EQ(form.Button5->text(), QStringLiteral("&Do zasobnika"));
  EXPECT_FALSE(form.Button5->isEnabled());  // until a source is followed
  EXPECT_EQ(form.CheckBox5->geometry(), rect(front::kCheckBox5));
  EXPECT_EQ(form.CheckBox5->text(), QStringLiteral("Powiadomienia o dopisanych QSO"));
  EXPECT_TRUE(form.CheckBox5->isChecked());
  // Every control inside the window, none over another (the label, as tall
  // as its font, may reach down to the edit box's edge).
  const QList<QWidget*> controls = {form.Edit1,     form.Button4, form.Label4,    form.Edit4,
                                    form.Button6,   form.CheckBox1, form.Label2,
                                    form.Edit2,     form.CheckBox2, form.CheckBox3, form.Edit3,
                                    form.Button1,   form.Button3, form.Button2,   form.Label3,
                                    form.CheckBox4, form.Button5, form.CheckBox5};
  EXPECT_TRUE(form.rect().contains(form.Label1->geometry()));
  for (QWidget* control : controls) {
    // The layout table is held against the window here, not only against itself: a control moved
    // in the table passes the comparisons above and is caught by this loop if it leaves the window
    // or touches another.
    EXPECT_TRUE(form.rect().contains(control->geometry())) << control->objectName().toStdString();
    for (QWidget* other : controls) {
      if (other == control) continue;
      EXPECT_FALSE(control->geometry().intersects(other->geometry()))
          << control->objectName().toStdString() << " " << other->objectName().toStdString();
    }
  }
  // Captions fit their controls.
  for (QPushButton* b : {form.Button1, form.Button2, form.Button3, form.Button4, form.Button5, form.Button6})
    EXPECT_LE(b->sizeHint().width() - 16, b->width()) << b->text().toStdString();
  // The sizes of these labels were not compared with the table, so the room they take is measured
  // here: Label1 may reach the window's edge, Label4 the right edge of Edit4, and Label2 has to
  // end before Edit2 begins.
  EXPECT_LE(form.Label1->x() + form.Label1->width(), form.width());
  EXPECT_LE(form.Label4->x() + form.Label4->width(), form.Edit4->x() + form.Edit4->width());
  EXPECT_LE(form.Label4->y() + form.Label4->height(), form.Edit4->y() + 1);
  // sizeHint() is the width the check box needs for its mark and caption. A longer caption, or a
  // wider font, fails here before it is cut off on the screen.
  EXPECT_LE(form.CheckBox1->sizeHint().width(), form.CheckBox1->width());
  EXPECT_LE(form.CheckBox2->sizeHint().width(), form.CheckBox2->width());
  EXPECT_LE(form.CheckBox3->sizeHint().width(), form.CheckBox3->width());
  EXPECT_LE(form.CheckBox4->sizeHint().width(), form.CheckBox4->width());
  EXPECT_LE(form.CheckBox5->sizeHint().width(), form.CheckBox5->width());
  EXPECT_LE(form.Label2->x() + form.Label2->width(), form.Edit2->x());
  // Tab order: Edit1, Wybierz, the log and its Wybierz, the check box, the date, following, its UDP and
  // address, Start, Koniec, Info.
  EXPECT_EQ(form.Edit1->nextInFocusChain(), form.Button4);
  EXPECT_EQ(form.Button4->nextInFocusChain(), form.Label4);  // which takes no focus
  EXPECT_EQ(form.Label4->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(form.Label4->nextInFocusChain(), form.Edit4);
  EXPECT_EQ(form.Edit4->nextInFocusChain(), form.Button6);
  EXPECT_EQ(form.Button6->nextInFocusChain(), form.CheckBox1);
  EXPECT_EQ(form.CheckBox1->nextInFocusChain(), form.Label2);  // which takes no focus
  EXPECT_EQ(form.Label2->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(form.Label2->nextInFocusChain(), form.Edit2);
  EXPECT_EQ(form.Edit2->nextInFocusChain(), form.CheckBox2);
  EXPECT_EQ(form.CheckBox2->nextInFocusChain(), form.CheckBox3);
  EXPECT_EQ(form.CheckBox3->nextInFocusChain(), form.Edit3);
  EXPECT_EQ(form.Edit3->nextInFocusChain(), form.CheckBox4);
  EXPECT_EQ(form.CheckBox4->nextInFocusChain(), form.Button5);
  EXPECT_EQ(form.Button5->nextInFocusChain(), form.CheckBox5);
  EXPECT_EQ(form.CheckBox5->nextInFocusChain(), form.Button1);
  EXPECT_EQ(form.Button1->nextInFocusChain(), form.Button3);
  EXPECT_EQ(form.Button3->nextInFocusChain(), form.Button2);
}

TEST_F(MainWindowTest, EnterInAnEmptyEditBoxTellsThereIsNoSource) {
  QTest::keyClick(form.Edit1, Qt::Key_Return);
  // ASSERT, not EXPECT: it ends the test when the number is wrong, so that boxes[0] is not read
  // from an empty vector. The same holds wherever a box is looked at by its index.
  ASSERT_EQ(watcher.boxes.size(), 1u);
  EXPECT_EQ(watcher.boxes[0].text, QStringLiteral("Brak pliku źródłowego!"));
  EXPECT_EQ(watcher.boxes[0].caption, QStringLiteral("Błąd"));
  EXPECT_EQ(watcher.boxes[0].icon, QMessageBox::Critical);
  EXPECT_EQ(form.Edit1->text(), QString());
  EXPECT_EQ(progress_windows_left(), 0);
}

TEST_F(MainWindowTest, TypedPathAndEnterConvertTheFile) {
  write_file(dir.file("moj.adi"), kLog);
  QTest::keyClicks(form.Edit1, QString::fromStdString(dir.file("moj.adi")));
  QTest::keyClick(form.Edit1, Qt::Key_Return);
  ASSERT_EQ(watcher.boxes.size(), 1u);
  EXPECT_EQ(watcher.boxes[0].text, QString::fromStdString("2 QSO(s) zapisanych w pliku " + dir.file("moj.lxt")));
  EXPECT_EQ(watcher.boxes[0].caption, QStringLiteral("Konwersja zakończona"));
  EXPECT_EQ(watcher.boxes[0].icon, QMessageBox::Information);
  // A QSO takes 90 bytes in the log, its CR LF included, and nothing stands before the first: two
  // QSOs give 180 bytes.
  EXPECT_EQ(read_file(dir.file("moj.lxt")).size(), 2u * 90u);
  EXPECT_EQ(form.Edit1->text(), QString::fromStdString(dir.file("moj.adi")));
  // One entry, so one run, and its bar stood at 0 when the window appeared.
  EXPECT_EQ(spy.values_at_show, std::vector<int>{0});
  EXPECT_EQ(progress_windows_left(), 0);
}

// Enter in the date's box starts too; a date typed with blanks around it, or
// too long, is read whole, never cut to the box's width.
TEST_F(MainWindowTest, EnterInTheDateBoxStartsAndTheDateIsReadWhole) {
  write_file(dir.file("moj.adi"), "<QSO_DATE:8>20240301 <TIME_ON:4>1200 <CALL:3>Q1A <EOR>\r\n"
                                  "<QSO_DATE:8>20240310 <TIME_ON:4>1200 <CALL:3>Q1B <EOR>\r\n");
  form.Edit1->setText(QString::fromStdString(dir.file("moj.adi")));
  // The blank in front is typed on purpose and must not spoil the date. With 9 March as the first
  // day, the QSO of 1 March is left out and that of 10 March is written, hence 1 written and 1
  // left out in the box below.
  QTest::keyClicks(form.Edit2, QStringLiteral(" 2024-03-09"));
  QTest::keyClick(form.Edit2, Qt::Key_Return);
  ASSERT_EQ(watcher.boxes.size(), 1u);
  EXPECT_EQ(watcher.boxes[0].text, QString::fromStdString("1 QSO(s) zapisanych w pliku " + dir.file("moj.lxt") +
                                                          " (1 spoza zakresu dat pominięto)"));
  form.Edit2->clear();
  // Cut to ten characters this would be 2024-03-05, a real day, and the run would start. The error
  // box below thus proves that all fifteen characters were read.
  QTest::keyClicks(form.Edit2, QStringLiteral("2024-03-0599999"));
  EXPECT_EQ(form.Edit2->text(), QStringLiteral("2024-03-0599999"));
  // Key_Enter is the key of the number pad, Key_Return the main one; both have to start a run.
  QTest::keyClick(form.Edit2, Qt::Key_Enter);
  ASSERT_EQ(watcher.boxes.size(), 2u);
  EXPECT_EQ(watcher.boxes[1].text, QStringLiteral("Data \"2024-03-0599999\" nie jest poprawną datą w postaci RRRR-MM-DD."));
  EXPECT_EQ(spy.values_at_show.size(), 1u);  // the second never ran
}

// The check box has nothing to do for a log converted back into ADIF: it is
// greyed out while Edit1 names one.
TEST_F(MainWindowTest, TheAppendBoxIsGreyForALog) {
  EXPECT_TRUE(form.CheckBox1->isEnabled());
  // The ending counts in capitals too, and only the last one: "moj.LXT" is a log, while
  // "moj.lxt.adi" below is an ADIF file again.
  form.Edit1->setText(QStringLiteral("moj.LXT"));
  EXPECT_FALSE(form.CheckBox1->isEnabled());
  form.Edit1->setText(QStringLiteral("moj.lxt.adi"));
  EXPECT_TRUE(form.CheckBox1->isEnabled());
}

// "Śledź plik": the first run as appending, then the status line after each
// change, the controls held while it follows, Zatrzymaj.
TEST_F(MainWindowTest, FollowingKeepsTheLogUpToDateAndSaysSo) {
  const std::string source = dir.file("wsjtx_log.adi");
  write_file(source, "<CALL:4>SP1A <QSO_DATE:8>20241201 <TIME_ON:4>1200 <EOR>\r\n");
  form.Edit1->setText(QString::fromStdString(source));
  form.CheckBox2->setChecked(true);
  // Following adds to the log, so ticking CheckBox2 ticks the append box and takes it out of the
  // user's hands. The first run's box accordingly says "dopisanych do", although no log was there
  // before.
  EXPECT_TRUE(form.CheckBox1->isChecked());
  EXPECT_FALSE(form.CheckBox1->isEnabled());
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  ASSERT_EQ(watcher.boxes.size(), 1u);
  EXPECT_EQ(watcher.boxes[0].text, QString::fromStdString("1 QSO(s) dopisanych do pliku " + dir.file("wsjtx_log.lxt")));
  EXPECT_TRUE(form.following());
  EXPECT_EQ(form.Button1->text(), QStringLiteral("&Zatrzymaj"));
  for (QWidget* held : std::initializer_list<QWidget*>{form.Edit1, form.Button4, form.CheckBox1, form.CheckBox2, form.Edit2})
    EXPECT_FALSE(held->isEnabled()) << held->objectName().toStdString();
  // The timer that makes the window look at the source again. It has to run exactly while
  // following goes on, so it is checked here and once more after Zatrzymaj.
  EXPECT_TRUE(form.Timer1->isActive());
  // A pattern, as the time of day in the status line differs from run to run.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^Śledzę plik wsjtx_log\\.adi\\. Dopisane QSO: 1, ostatnie o "
                                                "\\d\\d:\\d\\d:\\d\\d\\.$"))
                  .match(form.Label3->text())
                  .hasMatch())
      << form.Label3->text().toStdString();
  // A QSO that the logging program adds: in the log at the next look, no box.
  test_support::append_file(source, "<CALL:4>SP2A <QSO_DATE:8>20241201 <TIME_ON:4>1210 <EOR>\r\n");
  // The QTRY macros keep the event loop going while they wait, at most 5 seconds here. That is
  // needed: without it Timer1 would not fire and the added QSO would not be read.
  QTRY_VERIFY_WITH_TIMEOUT(read_file(dir.file("wsjtx_log.lxt")).size() == 2u * 90, 5000);
  QTRY_VERIFY_WITH_TIMEOUT(form.Label3->text().contains(QStringLiteral("Dopisane QSO: 2,")), 5000);
  EXPECT_EQ(watcher.boxes.size(), 1u);
  QTest::keyClick(form.Edit1, Qt::Key_Return);  // does nothing while following
  EXPECT_EQ(watcher.boxes.size(), 1u);
  // The same button starts and stops; its caption tells which. After the stop the controls have to
  // be free again, or no other source could be chosen.
  QTest::mouseClick(form.Button1, Qt::LeftButton);  // Zatrzymaj
  EXPECT_FALSE(form.following());
  EXPECT_FALSE(form.Timer1->isActive());
  EXPECT_EQ(form.Button1->text(), QStringLiteral("&Start"));
  EXPECT_TRUE(form.Edit1->isEnabled());
  EXPECT_TRUE(form.CheckBox2->isEnabled());
  EXPECT_EQ(progress_windows_left(), 0);
  // For a log (.lxt), converted back, there is nothing to follow.
  form.Edit1->setText(QStringLiteral("moj.lxt"));
  EXPECT_FALSE(form.CheckBox2->isEnabled());
}

// Two sources followed into the log chosen: what either logging program
// adds reaches that log, a QSO in both once; neither source gets a log of
// its own. The same from the command line: --follow A B --log FILE.
TEST_F(MainWindowTest, FollowingTwoSourcesIntoTheLogChosen) {
  make_directory(dir.file("WSJT-X"));
  make_directory(dir.file("JTDX"));
  // Both sources have the same file name in different folders. Neither folder may get a
  // wsjtx_log.lxt of its own, which is checked at the end of each case.
  const std::string a = dir.file("WSJT-X/wsjtx_log.adi"), b = dir.file("JTDX/wsjtx_log.adi"), log = dir.file("moj.lxt");
  write_file(a, "<CALL:4>SP1A <QSO_DATE:8>20241201 <TIME_ON:4>1200 <EOR>\r\n");
  // SP1A is in both sources with times a minute apart, 1200 and 1201, and still has to count as
  // one QSO.
  write_file(b, "<CALL:4>SP1A <QSO_DATE:8>20241201 <TIME_ON:4>1201 <EOR>\r\n"  // the same QSO
                "<CALL:4>SP2B <QSO_DATE:8>20241201 <TIME_ON:4>1230 <EOR>\r\n");
  // The calls in the log, in its order, each with a blank after it. Lines are 90 bytes and the
  // call begins at column 24, so the first two are read at bytes 24 and 114. Only four characters
  // are taken, which is why each call used here has four; an unfinished last line is passed over.
  const auto calls = [&] {
    std::string text;
    const std::string lines = read_file(log);
    for (std::size_t at = 0; at + 90 <= lines.size(); at += 90) text += lines.substr(at + 24, 4) + " ";
    return text;
  };
  // The order of the cases matters, as the second starts from what the first left in the sources:
  // SP1A and SP3C in the one, SP1A, SP2B, SP3C and SP4D in the other. A case put between them
  // changes the texts expected below.
  const struct {
    bool from_command_line;
  } cases[] = {{false}, {true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from_command_line ? "--follow" : "Start");
    // Emptied for each case, so the first run has to write the QSOs from the sources again instead
    // of finding them there from the case before.
    write_file(log, "");
    if (c.from_command_line) {
      // Goes through the functions that read the program's arguments and work out the start, so
      // the command line is tested as a whole. The two expectations after it show that the sources
      // and the log also end up in the edit boxes.
      form.begin(front::window_start(front::read_window_call({"--follow", a, b, "--log", log}), {}));
      EXPECT_EQ(form.Edit1->text(), QString::fromStdString(front::join_sources({a, b})));
      EXPECT_EQ(form.Edit4->text(), QString::fromStdString(log));
    } else {
      form.Edit1->setText(QString::fromStdString(front::join_sources({a, b})));
      form.Edit4->setText(QString::fromStdString(log));
      form.CheckBox2->setChecked(true);
      QTest::mouseClick(form.Button1, Qt::LeftButton);
    }
    ASSERT_TRUE(form.following());
    // The first run: each source as it stands, in their order, a QSO in both once.
    EXPECT_EQ(calls(), c.from_command_line ? "SP1A SP3C SP2B SP4D " : "SP1A SP2B ");
    // Each case adds one QSO to both sources, a minute apart again: SP3C at 1300 and 1301, or SP5E
    // at 1400 and 1401. It has to reach the log once; SP4D is added to the second source only.
    test_support::append_file(a, c.from_command_line ? "<CALL:4>SP5E <QSO_DATE:8>20241201 <TIME_ON:4>1400 <EOR>\r\n"
                                                     : "<CALL:4>SP3C <QSO_DATE:8>20241201 <TIME_ON:4>1300 <EOR>\r\n");
    test_support::append_file(b, c.from_command_line ? "<CALL:4>SP5E <QSO_DATE:8>20241201 <TIME_ON:4>1401 <EOR>\r\n"
                                                     : "<CALL:4>SP3C <QSO_DATE:8>20241201 <TIME_ON:4>1301 <EOR>\r\n"
                                                       "<CALL:4>SP4D <QSO_DATE:8>20241201 <TIME_ON:4>1310 <EOR>\r\n");
    const std::string expected = c.from_command_line ? "SP1A SP3C SP2B SP4D SP5E " : "SP1A SP2B SP3C SP4D ";
    // calls() is worked out anew at each try, so the log is read again until it holds what is
    // expected or the time is over.
    QTRY_COMPARE_WITH_TIMEOUT(calls(), expected, 5000);
    QTest::mouseClick(form.Button1, Qt::LeftButton);  // Zatrzymaj
    EXPECT_FALSE(form.following());
    // Looked at again after Zatrzymaj: stopping must neither add a QSO a second time nor take one
    // away.
    EXPECT_EQ(calls(), expected);
    EXPECT_FALSE(test_support::exists(dir.file("WSJT-X/wsjtx_log.lxt")));
    EXPECT_FALSE(test_support::exists(dir.file("JTDX/wsjtx_log.lxt")));
  }
}

// "także z WSJT-X przez UDP": a datagram's QSO reaches the log at the next
// look, and the status line names its sender; a port another program holds
// is told in a box, and nothing is followed.
TEST_F(MainWindowTest, FollowingTakesWsjtxDatagramsToo) {
  // Only named, never written: with UDP ticked, following starts although the source does not
  // exist yet.
  const std::string source = dir.file("wsjtx_log.adi");
  form.Edit1->setText(QString::fromStdString(source));
  form.CheckBox2->setChecked(true);
  // The controls open one after the other: CheckBox2 frees CheckBox3, and CheckBox3 frees the
  // address in Edit3. While following goes on they are held again.
  EXPECT_TRUE(form.CheckBox3->isEnabled());
  EXPECT_FALSE(form.Edit3->isEnabled());
  form.CheckBox3->setChecked(true);
  EXPECT_TRUE(form.Edit3->isEnabled());
  // Asked for at run time rather than fixed, so the test does not depend on one port being free on
  // the machine.
  const std::uint16_t port = test_support::free_udp_port();
  form.Edit3->setText(QString::fromStdString("127.0.0.1:" + std::to_string(port)));
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  EXPECT_TRUE(form.following());
  EXPECT_FALSE(form.CheckBox3->isEnabled());
  test_support::send_datagram(
      port, test_support::Datagram::logged_adif("<EOH>\n<CALL:6>DL1ABC <QSO_DATE:8>20241201 <TIME_ON:4>1200 <EOR>"));
  QTRY_VERIFY_WITH_TIMEOUT(read_file(dir.file("wsjtx_log.lxt")).size() == 90u, 5000);
  // The name in the status line is the id the datagram carries, which logged_adif() sets to
  // "WSJT-X" when the test gives none.
  QTRY_VERIFY_WITH_TIMEOUT(form.Label3->text().contains(QStringLiteral("(od WSJT-X przez UDP).")), 5000);
  // A second window on the same port: told, not followed.
  ui::TForm1 other;
  // Another source than the first window's, so the port is the only thing the two windows can
  // clash over.
  other.Edit1->setText(QString::fromStdString(dir.file("inny.adi")));
  other.CheckBox2->setChecked(true);
  other.CheckBox3->setChecked(true);
  other.Edit3->setText(form.Edit3->text());
  // Counted from here, so the check holds whether or not the first window's start showed a box.
  const std::size_t boxes = watcher.boxes.size();
  QTest::mouseClick(other.Button1, Qt::LeftButton);
  ASSERT_EQ(watcher.boxes.size(), boxes + 1);
  // Only the beginning is compared, as the port changes from run to run.
  EXPECT_TRUE(watcher.boxes.back().text.startsWith(QStringLiteral("Adres UDP 127.0.0.1:"))) << watcher.boxes.back().text.toStdString();
  EXPECT_FALSE(other.following());
  QTest::mouseClick(form.Button1, Qt::LeftButton);  // Zatrzymaj
  EXPECT_FALSE(form.following());
}

// Following goes on while the first run's box is shown: a QSO logged before
// OK is pressed reaches the log. A Start refused leaves no socket open.
TEST_F(MainWindowTest, FollowingGoesOnWhileTheFirstBoxIsShownAndARefusedStartKeepsNoSocket) {
  const std::string source = dir.file("wsjtx_log.adi");
  write_file(source, "<CALL:4>SP1A <QSO_DATE:8>20241201 <TIME_ON:4>1200 <EOR>\r\n");
  form.Edit1->setText(QString::fromStdString(source));
  form.CheckBox2->setChecked(true);
  bool added = false, in_while_shown = false;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Called at each tick while the first run's box is open. The first call adds the second QSO, so
  // that QSO cannot have been part of the first run; later calls keep the box open until the log
  // has grown to 180 bytes. The limit of 10 seconds makes a failure end in a failed expectation
  // instead of a box held for ever.
  watcher.hold = [&] {
    if (!added) test_support::append_file(source, "<CALL:4>SP2A <QSO_DATE:8>20241201 <TIME_ON:4>1210 <EOR>\r\n");
    added = true;
    in_while_shown = read_file(dir.file("wsjtx_log.lxt")).size() == 2u * 90;
    return !in_while_shown && std::chrono::steady_clock::now() < until;
  };
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  // Taken away so that the box of the refused Start further down is answered at the first tick.
  watcher.hold = nullptr;
  ASSERT_EQ(watcher.boxes.size(), 1u);
  EXPECT_TRUE(in_while_shown) << "the QSO added while the box was shown did not reach the log";
  QTest::mouseClick(form.Button1, Qt::LeftButton);  // Zatrzymaj
  EXPECT_FALSE(form.following());
  // A log that is no log refuses Start: the port is free again at once.
  write_file(dir.file("moj.adi"), "<CALL:4>SP1A <QSO_DATE:8>20241201 <TIME_ON:4>1200 <EOR>\r\n");
  // CheckBox2 is still ticked, so this run would add to moj.lxt. A file that does not look like a
  // log must not be added to, and Start is refused.
  write_file(dir.file("moj.lxt"), "a note, no log\r\n");
  form.Edit1->setText(QString::fromStdString(dir.file("moj.adi")));
  form.CheckBox3->setChecked(true);
  const std::uint16_t port = test_support::free_udp_port();
  form.Edit3->setText(QString::fromStdString("127.0.0.1:" + std::to_string(port)));
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  ASSERT_EQ(watcher.boxes.size(), 2u);
  EXPECT_TRUE(watcher.boxes[1].text.contains(QStringLiteral("nie wygląda na log"))) << watcher.boxes[1].text.toStdString();
  EXPECT_FALSE(form.following());
  // The test now takes the port itself: listen() gives 0 here only if the window's socket has let
  // go of it.
  engine::platform::DatagramSocket socket;
  int joined = 0;
  EXPECT_EQ(socket.listen(0x7f000001, port, false, joined), 0) << "the port is still held";
}

TEST_F(MainWindowTest, SourceWithoutQsoIsToldAndKeepsTheEarlierLog) {
  // A header and nothing after it: a readable ADIF file with no QSO. What happens then depends on
  // whether a log is there already, so the same source is run twice.
  write_file(dir.file("pusty.adi"), "<ADIF_VER:5>3.1.4 <EOH>\r\n");
  form.Edit1->setText(QString::fromStdString(dir.file("pusty.adi")));
  QTest::mouseClick(form.Button1, Qt::LeftButton);  // no earlier log: an empty one
  // Put over the empty log of the first run, with a text the second run could not have written
  // itself, so the comparison at the end shows that the file was not touched.
  write_file(dir.file("pusty.lxt"), "an earlier log\r\n");
  QTest::mouseClick(form.Button1, Qt::LeftButton);  // an earlier log: kept
  ASSERT_EQ(watcher.boxes.size(), 2u);
  EXPECT_EQ(watcher.boxes[0].text, QString::fromStdString("0 QSO(s) zapisanych w pliku " + dir.file("pusty.lxt")));
  EXPECT_EQ(watcher.boxes[1].text,
            QString::fromStdString("W pliku \"" + dir.file("pusty.adi") + "\" nie ma żadnego QSO; poprzedni log " +
                                   dir.file("pusty.lxt") + " pozostał bez zmian."));
  for (const Box& box : watcher.boxes) {
    EXPECT_EQ(box.caption, QStringLiteral("Konwersja zakończona"));
    EXPECT_EQ(box.icon, QMessageBox::Information);
  }
  EXPECT_EQ(read_file(dir.file("pusty.lxt")), "an earlier log\r\n");
}

TEST_F(MainWindowTest, ReportIsTheSummarysDetails) {
  write_file(dir.file("moj.adi"), kLog);
  form.Edit1->setText(QString::fromStdString(dir.file("moj.adi")));
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  ASSERT_EQ(watcher.boxes.size(), 1u);
  EXPECT_EQ(watcher.boxes[0].details, QStringLiteral("2 QSO bez daty: QSO 1 (wiersz 1), QSO 2 (wiersz 2)"));
}

TEST_F(MainWindowTest, EverySecondRunStartsWithAnEmptyBarAndLeavesNoWindow) {
  write_file(dir.file("moj.adi"), kLog);
  form.Edit1->setText(QString::fromStdString(dir.file("moj.adi")));
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  EXPECT_EQ(watcher.boxes.size(), 2u);
  // The second 0 is the point: the bar must not begin where the run before left it.
  EXPECT_EQ(spy.values_at_show, (std::vector<int>{0, 0}));
  // The bar counts bytes of the source. For this small file the maximum is its size unchanged, 53,
  // and the bar reaches 53 before the window closes.
  const int size = static_cast<int>(std::string(kLog).size());
  EXPECT_EQ(spy.maximums, (std::vector<int>{size, size}));
  EXPECT_EQ(spy.values_at_close, (std::vector<int>{size, size}));  // the bar ends full
  EXPECT_EQ(progress_windows_left(), 0);
}

TEST_F(MainWindowTest, ClicksDuringARunAreSwallowed) {
  write_file(dir.file("moj.adi"), kLog);
  form.Edit1->setText(QString::fromStdString(dir.file("moj.adi")));
  // Tries both ways of starting, the button and Enter, at the moment the progress window is shown.
  // A run begun from here would add an entry to values_at_show and a box, so both are expected to
  // stay at one.
  spy.during_run = [&] {
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QTest::keyClick(form.Edit1, Qt::Key_Return);
  };
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  EXPECT_EQ(spy.values_at_show.size(), 1u);
  EXPECT_EQ(watcher.boxes.size(), 1u);
  // Taken away before the next click, which is to show an ordinary run without clicks in its
  // midst.
  spy.during_run = nullptr;
  QTest::mouseClick(form.Button1, Qt::LeftButton);  // and the window takes clicks again
  EXPECT_EQ(watcher.boxes.size(), 2u);
}

TEST(ProgressWindowTest, BarHoldsLogsLargerThanItsRange) {
  ui::TForm1 form;
  ui::QtProgressDisplay& display = form.display();
  display.create_progress();
  // 5 × 2^32 is 21,474,836,480, far more than the int of a QProgressBar can hold, so the display
  // has to scale it. A plain cast would give 0 as the maximum, which the first check rules out.
  const std::uint64_t size = std::uint64_t{5} << 32;  // a 20 GB log
  display.set_progress_maximum(size);
  display.show_progress();
  display.set_progress_position(size / 2);
  display.repaint_progress();
  // Valid only until close_progress(), so the bar is read for the last time before that call.
  QProgressBar* bar = display.progress_window()->ProgressBar1;
  EXPECT_GT(bar->maximum(), 0);
  // Compared as a share, since the scaled numbers are the display's own affair: at half the bytes
  // the bar has to stand between 0.49 and 0.51 of its maximum. At the full size it has to be
  // exactly full.
  EXPECT_NEAR(static_cast<double>(bar->value()) / bar->maximum(), 0.5, 0.01);
  display.set_progress_position(size);
  display.repaint_progress();
  EXPECT_EQ(bar->value(), bar->maximum());
  display.close_progress();
  EXPECT_EQ(progress_windows_left(), 0);
}

TEST_F(MainWindowTest, MissingFileNeverShowsTheProgressWindow) {
  form.Edit1->setText(QString::fromStdString(dir.file("brak.adi")));
  QTest::keyClick(form.Edit1, Qt::Key_Enter);
  ASSERT_EQ(watcher.boxes.size(), 1u);
  EXPECT_EQ(watcher.boxes[0].text,
            QString::fromStdString("Plik \"" + dir.file("brak.adi") + "\" nie został znaleziony!"));
  // progress_windows_left() alone would also be satisfied by a window shown and closed again; the
  // empty list proves that none was shown.
  EXPECT_TRUE(spy.values_at_show.empty());
  EXPECT_EQ(progress_windows_left(), 0);
}

TEST_F(MainWindowTest, FailureIsReportedAndTheWindowStaysUsable) {
  // A folder is then put where the log should go. Such a write fails for every user, root among
  // them, which taking away permissions would not ensure.
  write_file(dir.file("moj.adi"), kLog);
  ::mkdir(dir.file("moj.lxt").c_str(), 0755);
  write_file(dir.file("inny.adi"), kLog);
  form.Edit1->setText(QString::fromStdString(dir.file("moj.adi")));
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  ASSERT_EQ(watcher.boxes.size(), 1u);
  EXPECT_EQ(watcher.boxes[0].text, QString::fromStdString("Nie można zapisać pliku \"" + dir.file("moj.lxt") +
                                                          "\": pod tą nazwą jest folder."));
  EXPECT_EQ(watcher.boxes[0].caption, QStringLiteral("Błąd"));
  EXPECT_EQ(watcher.boxes[0].icon, QMessageBox::Critical);
  EXPECT_EQ(progress_windows_left(), 0);
  // A second run in the same window, to show that the failure left nothing behind that keeps it
  // from converting.
  form.Edit1->setText(QString::fromStdString(dir.file("inny.adi")));
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  ASSERT_EQ(watcher.boxes.size(), 2u);
  EXPECT_EQ(watcher.boxes[1].caption, QStringLiteral("Konwersja zakończona"));
}

TEST_F(MainWindowTest, ChosenFileFillsTheEditBoxAndCancelKeepsTheText) {
  // Eight names: four ADIF files and two logs, in capitals and small letters, and two that only
  // "All files" shows. The row counts 4, 2 and 8 waited for below rest on this list.
  for (const char* name : {"moj.adi", "MOJ2.ADI", "nowy.adif", "STARY.Adif", "moj.adi.txt", "notatki", "log.lxt",
                           "STARY.LXT"})
    write_file(dir.file(name), kLog);
  QStringList listed_first, listed_logs, listed_all;
  // The names the dialog lists for its folder, read from its file model. sort() goes by character
  // code, so capitals come first: MOJ2.ADI stands before moj.adi.
  auto listing = [](QFileDialog* dialog) {
    auto* model = dialog->findChild<QFileSystemModel*>();
    QStringList names;
    const QModelIndex root = model->index(dialog->directory().absolutePath());
    for (int i = 0; i < model->rowCount(root); ++i) names << model->index(i, 0, root).data().toString();
    names.sort();
    return names;
  };
  int step = 0, ticks = 0;
  // One step at each tick at most, since the dialog fills its list in the background. Step 0 goes
  // to the folder; steps 1 to 3 each wait for the rows their filter should give, note them and go
  // on. Past 400 ticks of 5 ms, about 2 seconds, the step takes what is there, so a wrong list
  // fails the comparison instead of hanging.
  watcher.on_dialog = [&](QFileDialog* dialog) {
    auto* model = dialog->findChild<QFileSystemModel*>();
    const QModelIndex root = model->index(QString::fromStdString(dir.path()));
    const bool waited_long = ++ticks > 400;  // the listing is read in the background
    if (step == 0) {
      dialog->setDirectory(QString::fromStdString(dir.path()));
      step = 1;
    } else if (step == 1 && (model->rowCount(root) >= 4 || waited_long)) {
      listed_first = listing(dialog);
      dialog->selectNameFilter(QStringLiteral("Log Brantel (*.LXT)"));
      step = 2;
      // Each filter gets a waiting time of its own.
      ticks = 0;
    } else if (step == 2 && ((model->rowCount(root) >= 2 && listing(dialog).size() <= 2) || waited_long)) {
      // Reached only when the list has gone down to two names: right after the filter changes, the
      // rows of the one before may still be there.
      listed_logs = listing(dialog);
      dialog->selectNameFilter(QStringLiteral("All files (*.*)"));
      step = 3;
      ticks = 0;
    } else if (step == 3 && (model->rowCount(root) >= 8 || waited_long)) {
      listed_all = listing(dialog);
      dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("moj.adi"));
      // QFileDialog makes accept() protected, while QDialog has it public. The cast lets the test
      // call it, and as it is virtual, the file dialog's own version still runs.
      static_cast<QDialog*>(dialog)->accept();
    }
  };
  QTest::mouseClick(form.Button4, Qt::LeftButton);
  EXPECT_EQ(form.Edit1->text(), QString::fromStdString(dir.file("moj.adi")));
  EXPECT_EQ(listed_first, (QStringList{QStringLiteral("MOJ2.ADI"), QStringLiteral("STARY.Adif"),
                                       QStringLiteral("moj.adi"), QStringLiteral("nowy.adif")}));
  EXPECT_EQ(listed_logs, (QStringList{QStringLiteral("STARY.LXT"), QStringLiteral("log.lxt")}));
  EXPECT_EQ(listed_all, (QStringList{QStringLiteral("MOJ2.ADI"), QStringLiteral("STARY.Adif"), QStringLiteral("STARY.LXT"),
                                     QStringLiteral("log.lxt"), QStringLiteral("moj.adi"), QStringLiteral("moj.adi.txt"),
                                     QStringLiteral("notatki"), QStringLiteral("nowy.adif")}));
  EXPECT_EQ(form.OpenDialog1->nameFilters(),
            (QStringList{QStringLiteral("ADIF file (*.ADI *.ADIF)"), QStringLiteral("Log Brantel (*.LXT)"),
                         QStringLiteral("All files (*.*)")}));

  // The second half of the test: a typed name has to outlive a dialog that is cancelled.
  form.Edit1->setText(QStringLiteral("wpisany.adi"));
  watcher.on_dialog = [](QFileDialog* dialog) { dialog->reject(); };
  QTest::mouseClick(form.Button4, Qt::LeftButton);
  EXPECT_EQ(form.Edit1->text(), QStringLiteral("wpisany.adi"));
}

// Several files chosen at once: Edit1 shows each in double quotes; the
// dialog's places name every WSJT-X and JTDX folder of the data folder.
TEST_F(MainWindowTest, SeveralChosenFilesFillTheEditBoxAndThePlacesNameEveryWsjtxFolder) {
  for (const char* folder : {"dane", "dane/WSJT-X", "dane/WSJT-X - IC7300", "dane/JTDX", "dane/Inny", "logi"})
    make_directory(dir.file(folder));
  write_file(dir.file("logi/a.adi"), kLog);
  write_file(dir.file("logi/b c.adi"), kLog);
  // Points the data folder at the test's own, so that the places do not depend on what is
  // installed on the machine. It is taken back right after the click, as the variable belongs to
  // the whole process and the folder goes with the test.
  qputenv("XDG_DATA_HOME", QByteArray::fromStdString(dir.file("dane")));
  QList<QUrl> places;
  QFileDialog::FileMode mode = QFileDialog::AnyFile;
  watcher.on_dialog = [&](QFileDialog* dialog) {
    places = dialog->sidebarUrls();
    mode = dialog->fileMode();
    dialog->setDirectory(QString::fromStdString(dir.file("logi")));
    // The form in which Qt's file dialog takes several names: each in double quotes, blanks
    // between them. "b c.adi" shows that a blank within a name does not split it.
    dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("\"a.adi\" \"b c.adi\""));
    static_cast<QDialog*>(dialog)->accept();
  };
  QTest::mouseClick(form.Button4, Qt::LeftButton);
  qunsetenv("XDG_DATA_HOME");
  EXPECT_EQ(form.Edit1->text(),
            QString::fromStdString("\"" + dir.file("logi/a.adi") + "\" \"" + dir.file("logi/b c.adi") + "\""));
  EXPECT_EQ(mode, QFileDialog::ExistingFiles);
  const QList<QUrl> ours = {QUrl::fromLocalFile(QString::fromStdString(dir.file("dane/WSJT-X"))),
                            QUrl::fromLocalFile(QString::fromStdString(dir.file("dane/WSJT-X - IC7300"))),
                            QUrl::fromLocalFile(QString::fromStdString(dir.file("dane/JTDX")))};
  ASSERT_GE(places.size(), ours.size());
  // The last three places, compared with their order: WSJT-X, its further instance "WSJT-X -
  // IC7300", then JTDX. "Inny" lies beside them and must not be among the places.
  EXPECT_EQ(places.mid(places.size() - ours.size()), ours);  // after the dialog's own
  EXPECT_FALSE(places.contains(QUrl::fromLocalFile(QString::fromStdString(dir.file("dane/Inny")))));
  EXPECT_TRUE(watcher.boxes.empty());
  // Both converted, each beside itself.
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  // One box for the whole run, with a line for each log written.
  ASSERT_EQ(watcher.boxes.size(), 1u);
  EXPECT_EQ(watcher.boxes[0].text, QString::fromStdString("2 QSO(s) zapisanych w pliku " + dir.file("logi/a.lxt") +
                                                          "\n2 QSO(s) zapisanych w pliku " + dir.file("logi/b c.lxt")));
}

// The log's row: its Wybierz takes an existing log without asking to
// overwrite it; Start writes every source into it; a quote left open is told.
TEST_F(MainWindowTest, TheLogChosenTakesEverySource) {
  make_directory(dir.file("WSJT-X"));
  make_directory(dir.file("JTDX"));
  write_file(dir.file("WSJT-X/wsjtx_log.adi"), "<QSO_DATE:8>20240301 <TIME_ON:4>1200 <CALL:3>Q1A <EOR>\r\n");
  write_file(dir.file("JTDX/wsjtx_log.adi"), "<QSO_DATE:8>20240301 <TIME_ON:4>1300 <CALL:3>Q1B <EOR>\r\n");
  write_file(dir.file("moj.lxt"), "");
  QString opened;
  // The starting values are the wrong answers, so the checks below also fail if the dialog never
  // opens.
  bool save = false, confirms = true;
  watcher.on_dialog = [&](QFileDialog* dialog) {
    opened = dialog->directory().absolutePath();
    save = dialog->acceptMode() == QFileDialog::AcceptSave;
    // The option says "do not confirm", hence the negation. moj.lxt exists already, so a dialog
    // that asked about overwriting would open a message box, which the watcher would note; the
    // empty list of boxes below shows that none came.
    confirms = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
    dialog->setDirectory(QString::fromStdString(dir.path()));
    dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("moj.lxt"));
    static_cast<QDialog*>(dialog)->accept();
  };
  form.Edit1->setText(
      QString::fromStdString(front::join_sources({dir.file("WSJT-X/wsjtx_log.adi"), dir.file("JTDX/wsjtx_log.adi")})));
  QTest::mouseClick(form.Button6, Qt::LeftButton);
  EXPECT_EQ(opened, QString::fromStdString(dir.file("WSJT-X")));  // where the first source lies
  EXPECT_TRUE(save);
  EXPECT_FALSE(confirms);
  EXPECT_TRUE(watcher.boxes.empty());  // nothing asked
  EXPECT_EQ(form.Edit4->text(), QString::fromStdString(dir.file("moj.lxt")));
  QTest::keyClick(form.Edit4, Qt::Key_Return);  // Enter in the log's box starts too
  ASSERT_EQ(watcher.boxes.size(), 1u);
  EXPECT_EQ(watcher.boxes[0].text, QString::fromStdString("2 QSO(s) zapisanych w pliku " + dir.file("moj.lxt")));
  EXPECT_EQ(read_file(dir.file("moj.lxt")).size(), 2u * 90u);
  EXPECT_FALSE(test_support::exists(dir.file("WSJT-X/wsjtx_log.lxt")));
  // The second name has its opening quote and no closing one. Start has to refuse this instead of
  // guessing where the name ends.
  form.Edit1->setText(QStringLiteral("\"a.adi\" \"b.adi"));
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  ASSERT_EQ(watcher.boxes.size(), 2u);
  EXPECT_EQ(watcher.boxes[1].caption, QStringLiteral("Błąd"));
  EXPECT_TRUE(
      watcher.boxes[1].text.startsWith(QStringLiteral("W polu pliku źródłowego brakuje cudzysłowu zamykającego.")));
  EXPECT_EQ(spy.values_at_show.size(), 1u);  // the second never ran
}

TEST_F(MainWindowTest, AppendAndTheFirstDayTakeTheirControls) {
  const std::string source = "<QSO_DATE:8>20240301 <TIME_ON:4>1200 <CALL:3>Q1A <EOR>\r\n"
                             "<QSO_DATE:8>20240401 <TIME_ON:4>1200 <CALL:3>Q1B <EOR>\r\n";
  write_file(dir.file("moj.adi"), source);
  // A log of a title line and a QSO.
  const std::string earlier =
      "LOG\r\n" + test_support::convert_adif("<QSO_DATE:8>20200101 <TIME_ON:4>0000 <CALL:6>ZZ9ZZZ <EOR>").at(0) + "\r\n";
  // The title line makes this log no multiple of 90 bytes. Appending must keep it as it stands and
  // put the new line after its last byte.
  write_file(dir.file("moj.lxt"), earlier);
  form.Edit1->setText(QString::fromStdString(dir.file("moj.adi")));
  // A shortcut works only in the active window, so the test waits until this one is.
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  EXPECT_EQ(form.CheckBox1->shortcut(), QKeySequence(Qt::ALT | Qt::Key_N));
  // Sent to the window's handle, not to a widget, so the key takes the way of a real key press and
  // is looked up among the shortcuts.
  QTest::keyClick(form.windowHandle(), Qt::Key_N, Qt::AltModifier);  // Alt+N ticks the box
  for (int waited = 0; !form.CheckBox1->isChecked() && waited < 2000; waited += 10) QTest::qWait(10);  // a click shown
  EXPECT_TRUE(form.CheckBox1->isChecked());
  // The first day itself counts: the QSO of 1 April is added, and the one of 1 March is the one
  // left out.
  form.Edit2->setText(QStringLiteral("2024-04-01"));
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  ASSERT_EQ(watcher.boxes.size(), 1u);
  EXPECT_EQ(watcher.boxes[0].text, QString::fromStdString("1 QSO(s) dopisanych do pliku " + dir.file("moj.lxt") +
                                                          " (1 spoza zakresu dat pominięto)"));
  EXPECT_EQ(watcher.boxes[0].caption, QStringLiteral("Konwersja zakończona"));
  // A long path may be broken after any of its separators.
  EXPECT_EQ(watcher.boxes[0].shown.count(QLatin1Char('/')), watcher.boxes[0].shown.count(QStringLiteral("/\u200B")));
  // Keeps the comparison above from passing as 0 equal to 0: the path in the box has at least two
  // separators.
  EXPECT_GE(watcher.boxes[0].shown.count(QLatin1Char('/')), 2);
  EXPECT_TRUE(read_file(dir.file("moj.lxt")).starts_with(earlier + "01.04.24 1200"));
  // Nothing new the second time: the log stays as it was.
  const std::string appended = read_file(dir.file("moj.lxt"));
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  ASSERT_EQ(watcher.boxes.size(), 2u);
  // This time the QSO of 1 April is in the log already. The run is made and told as finished, but
  // not a byte of the log may change.
  EXPECT_TRUE(watcher.boxes[1].text.startsWith(QStringLiteral("Wszystkie QSO z pliku")));
  EXPECT_EQ(read_file(dir.file("moj.lxt")), appended);
  // A date that is no real day: an error box, nothing converted.
  form.Edit2->setText(QStringLiteral("2024-02-30"));
  // Well formed, yet no day: February 2024 has 29. The two entries in values_at_show further down
  // are those of the runs before it.
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  ASSERT_EQ(watcher.boxes.size(), 3u);
  EXPECT_EQ(watcher.boxes[2].text, QStringLiteral("Data \"2024-02-30\" nie jest poprawną datą w postaci RRRR-MM-DD."));
  EXPECT_EQ(watcher.boxes[2].caption, QStringLiteral("Błąd"));
  EXPECT_EQ(watcher.boxes[2].icon, QMessageBox::Critical);
  EXPECT_EQ(spy.values_at_show.size(), 2u);  // no third run
}

TEST_F(MainWindowTest, TheDialogOpensWhereTheSourceLiesOrInWsjtxsFolder) {
  test_support::make_directory(dir.file("logi"));
  QString opened;
  watcher.on_dialog = [&](QFileDialog* dialog) {
    opened = dialog->directory().absolutePath();
    dialog->reject();
  };
  // Only the folder exists, not moj.adi: the dialog goes by the folder part of what stands in
  // Edit1.
  form.Edit1->setText(QString::fromStdString(dir.file("logi/moj.adi")));
  QTest::mouseClick(form.Button4, Qt::LeftButton);
  EXPECT_EQ(opened, QString::fromStdString(dir.file("logi")));
  // Edit1 empty: WSJT-X's log folder where it has one.
  test_support::make_directory(dir.file("dane"));
  test_support::make_directory(dir.file("dane/WSJT-X"));
  qputenv("XDG_DATA_HOME", QByteArray::fromStdString(dir.file("dane")));
  form.Edit1->clear();
  QTest::mouseClick(form.Button4, Qt::LeftButton);
  qunsetenv("XDG_DATA_HOME");
  EXPECT_EQ(opened, QString::fromStdString(dir.file("dane/WSJT-X")));
}

TEST_F(MainWindowTest, StandardDialogsSpeakPolish) {
  QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Open);
  EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Anuluj"));
  EXPECT_EQ(buttons.button(QDialogButtonBox::Open)->text(), QStringLiteral("Otwórz"));

  QString look_in, file_type;
  watcher.on_dialog = [&](QFileDialog* dialog) {
    // These are the object names in the dialog Qt draws itself. A dialog of the system would have
    // no such labels, and findChild() would give null.
    look_in = dialog->findChild<QLabel*>(QStringLiteral("lookInLabel"))->text();
    file_type = dialog->findChild<QLabel*>(QStringLiteral("fileTypeLabel"))->text();
    dialog->reject();
  };
  QTest::mouseClick(form.Button4, Qt::LeftButton);
  EXPECT_EQ(look_in, QStringLiteral("Szukaj w:"));
  EXPECT_EQ(file_type, QStringLiteral("Pliki rodzaju:"));

  // Where Qt keeps no translation, the program goes on in Qt's English.
  EXPECT_EQ(ui::qt_translation(QString::fromStdString(dir.path())), nullptr);
}

TEST_F(MainWindowTest, FileOnTheCommandLineWaitsInTheEditBoxWithItsFullPath) {
  write_file(dir.file("moj.adi"), kLog);
  make_directory(dir.file("logi"));
  const QString folder = QDir::currentPath();
  // Gives the relative path a known base: "../moj.adi" seen from logi is moj.adi in the test's
  // folder. The absolute path does not depend on it and only loses its "./". The old folder is set
  // again before anything is compared, as it belongs to the whole process.
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dir.file("logi"))));
  const QString full = ui::full_source_path("../moj.adi");
  const QString absolute = ui::full_source_path("/home/op/./logi/moj log.adi");
  QDir::setCurrent(folder);
  EXPECT_EQ(full, QString::fromStdString(dir.file("moj.adi")));
  EXPECT_EQ(absolute, QStringLiteral("/home/op/logi/moj log.adi"));

  ui::TForm1 opened(full);
  opened.show();
  // Gives a start that might be waiting in the event queue the chance to run, so the checks after
  // it can say that none was.
  QApplication::processEvents();
  EXPECT_EQ(opened.Edit1->text(), full);
  EXPECT_TRUE(watcher.boxes.empty());  // nothing started
  EXPECT_FALSE(test_support::exists(dir.file("moj.lxt")));
  QTest::keyClick(opened.Edit1, Qt::Key_Return);
  ASSERT_EQ(watcher.boxes.size(), 1u);
  EXPECT_EQ(watcher.boxes[0].caption, QStringLiteral("Konwersja zakończona"));
}

// The program itself: --help, --version and a wrong call need no display.
TEST(TorvaneProgramTest, AnswersOnTheConsole) {
  TempDir dir;
  // Without these variables the program has no display to open a window on, so it can give these
  // answers only if it does so before it needs one.
  const std::vector<std::string> no_display = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
  auto help = test_support::run_program(TORVANE_PATH, {"--help"}, dir.path(), no_display);
  EXPECT_EQ(help.status, 0);
  // rfind with position 0 finds the text only at the very beginning, so this compares the first
  // line and leaves the rest of the help free to change.
  EXPECT_EQ(help.out.rfind("Użycie: torvane [PLIK.adi]\n", 0), 0u);
  // --version is answered although a source stands before it, and moj.adi, which does not exist
  // here, is not complained about.
  auto version = test_support::run_program(TORVANE_PATH, {"moj.adi", "--version"}, dir.path(), no_display);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "Wersja " TORVANE_VERSION "\n");
  EXPECT_EQ(version.err, "");

  // -platform belongs to Qt and has to pass together with its value; the message must name -x, the
  // first option that nobody knows.
  auto wrong = test_support::run_program(TORVANE_PATH, {"-platform", "offscreen", "-x"}, dir.path(), no_display);
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.out, "");
  EXPECT_EQ(wrong.err, "Błąd: Nieznana opcja \"-x\". Opis: torvane --help\n");
  auto two = test_support::run_program(TORVANE_PATH, {"a.adi", "b.adi"}, dir.path(), no_display);
  EXPECT_EQ(two.status, 2);
}

// One Torvane a user (of one settings folder): a second start ends at once
// and leaves the first one running; "Uruchamiaj przy starcie systemu" writes
// the autostart entry and removes it.
TEST(TorvaneProgramTest, OneTorvaneAUserAndItsAutostartEntry) {
  TempDir dir;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // A settings folder of the test's own. The name an instance listens under is made from that
  // folder, so a Torvane the user has running is neither found nor disturbed.
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(dir.path()));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  QProcess first;
  first.setProcessEnvironment(environment);
  first.start(QStringLiteral(TORVANE_PATH), {});
  ASSERT_TRUE(first.waitForStarted());
  // The first listens under the name of its settings folder...
  const QString name =
      QString::fromStdString(front::instance_name(front::settings_folder(dir.path().c_str(), nullptr, nullptr)));
  // A fresh socket at each try, until the first program listens. Only then may the second start
  // come: earlier it would find nobody and become the first itself.
  QTRY_VERIFY_WITH_TIMEOUT(([&] {
                             QLocalSocket probe;
                             probe.connectToServer(name);
                             return probe.waitForConnected(100);
                           }()),
                           30000);
  // ...and a second start asks it to bring its window forward, and ends.
  const QByteArray before = qgetenv("XDG_CONFIG_HOME");
  // run_program() takes this process's environment, so the variable is set here and put back at
  // the end of the test.
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(dir.path()));
  // timeout ends a second start that goes on running after 20 seconds and then gives a status
  // other than 0, so the test fails instead of hanging.
  EXPECT_EQ(test_support::run_program("/usr/bin/timeout", {"20", TORVANE_PATH, "-platform", "offscreen"}, dir.path())
                .status,
            0)
      << first.readAllStandardError().toStdString();
  EXPECT_EQ(first.state(), QProcess::Running);
  first.kill();
  first.waitForFinished();

  {
    // In a block of its own, so that both windows are gone before the environment is put back. The
    // autostart entry is looked for under XDG_CONFIG_HOME, which still names the test's folder
    // here.
    ui::TForm1 form;
    form.use_settings(dir.file("Torvane/settings.txt"));
    EXPECT_FALSE(form.CheckBox4->isChecked());
    // click(), as a user does it, and not setChecked(), which changes the box and leaves the
    // system alone. Both the entry and the settings file have to be written by it.
    form.CheckBox4->click();
    const std::string entry = read_file(dir.file("autostart/torvane.desktop"));
    // The entry names the program that is running, here this test program, in double quotes so
    // that a blank in its path does no harm, and with --tray.
    EXPECT_NE(entry.find("\nExec=\"" + ui::path_bytes(QCoreApplication::applicationFilePath()) + "\" --tray\n"),
              std::string::npos);
    EXPECT_TRUE(front::load_settings(dir.file("Torvane/settings.txt")).autostart);
    ui::TForm1 again;
    again.use_settings(dir.file("Torvane/settings.txt"));
    EXPECT_TRUE(again.CheckBox4->isChecked());
    // The second window took the tick from the settings file; unticking it there has to remove the
    // entry the first one wrote.
    again.CheckBox4->click();
    EXPECT_FALSE(test_support::exists(dir.file("autostart/torvane.desktop")));
  }
  if (before.isEmpty()) qunsetenv("XDG_CONFIG_HOME");
  else qputenv("XDG_CONFIG_HOME", before);
}

TEST_F(MainWindowTest, InfoBoxEndsWithTheVersion) {
  QTest::mouseClick(form.Button2, Qt::LeftButton);
  ASSERT_EQ(watcher.boxes.size(), 1u);
  EXPECT_EQ(watcher.boxes[0].caption, QStringLiteral("Informacja o programie Torvane"));
  EXPECT_EQ(watcher.boxes[0].icon, QMessageBox::Information);
  EXPECT_TRUE(watcher.boxes[0].text.startsWith(QStringLiteral("Program ten służy do konwersji danych\n")));
  // TORVANE_VERSION is a string literal that the compiler joins to the text before it, so the
  // check follows the version without being edited.
  EXPECT_TRUE(watcher.boxes[0].text.endsWith(QStringLiteral("Brantel.\n\nWersja " TORVANE_VERSION)));
}

TEST_F(MainWindowTest, DroppedFileFillsTheEditBox) {
  const struct {
    QList<QUrl> urls;
    QString edit1;
  } cases[] = {
      {{QUrl::fromLocalFile(QStringLiteral("/home/op/logi/moj log.adi"))}, QStringLiteral("/home/op/logi/moj log.adi")},
      {{QUrl::fromLocalFile(QStringLiteral("/home/op/WSJT-X/wsjtx_log.adi")),
        QUrl(QStringLiteral("https://example.org/a.adi")),
        QUrl::fromLocalFile(QStringLiteral("/home/op/JTDX/wsjtx_log.adi"))},
       QStringLiteral("\"/home/op/WSJT-X/wsjtx_log.adi\" \"/home/op/JTDX/wsjtx_log.adi\"")},
  };
  // A single file goes in as it is, even with a blank in its path. Several are each put in double
  // quotes, and the web address among them is left out as it names no local file.
  for (const auto& c : cases) {
    QMimeData data;
    // The events hold only a pointer to it, so it has to live until both have been sent.
    data.setUrls(c.urls);
    QDragEnterEvent enter(QPoint(50, 30), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 30), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &drop);
    EXPECT_EQ(form.Edit1->text(), c.edit1);
  }
}

// The settings: what the controls held when a run started and when the
// window closed comes back in the next window, even a damaged file is no failure.
TEST_F(MainWindowTest, TheWindowRemembersItsSettings) {
  const std::string settings = dir.file("config/Torvane/settings.txt");
  const std::string source = dir.file("wsjtx_log.adi");
  write_file(source, "<CALL:4>SP1A <QSO_DATE:8>20241201 <TIME_ON:4>1200 <EOR>\r\n");
  form.use_settings(settings);
  EXPECT_EQ(form.Edit1->text(), QString());  // no file yet: the defaults
  form.Edit1->setText(QString::fromStdString(source));
  form.CheckBox2->setChecked(true);
  form.CheckBox3->setChecked(true);
  form.Edit3->setText(QStringLiteral("127.0.0.1:1"));  // a port no test listens on: refused only if held
  form.Edit2->setText(QStringLiteral("2024-01-01"));
  // The blank in front must not be kept: the settings are expected to hold the bare path, and so
  // is the next window.
  form.Edit4->setText(QString::fromStdString(" " + dir.file("moj.lxt")));
  form.CheckBox5->setChecked(false);
  QTest::mouseClick(form.Button1, Qt::LeftButton);  // written when following starts
  // Read from the disk while the window is still open: the start of following has written the
  // file, not the closing.
  const front::Settings kept = front::load_settings(settings);
  ASSERT_EQ(kept.sources, std::vector<std::string>{source});
  EXPECT_EQ(kept.log, dir.file("moj.lxt"));
  EXPECT_TRUE(kept.follow && kept.udp && !kept.notifications);
  EXPECT_EQ(kept.udp_address, "127.0.0.1:1");
  EXPECT_EQ(kept.since, "2024-01-01");
  QTest::mouseClick(form.Button1, Qt::LeftButton);  // Zatrzymaj
  // Changed after that first writing, so the file can hold it only if closing the window writes
  // once more.
  form.CheckBox3->setChecked(false);
  form.move(40, 50);
  form.close();  // written when the window closes
  EXPECT_FALSE(front::load_settings(settings).udp);

  ui::TForm1 again;
  again.use_settings(settings);
  EXPECT_EQ(again.Edit1->text(), QString::fromStdString(source));
  EXPECT_TRUE(again.CheckBox2->isChecked());
  EXPECT_FALSE(again.CheckBox3->isChecked());
  EXPECT_EQ(again.Edit3->text(), QStringLiteral("127.0.0.1:1"));
  EXPECT_EQ(again.Edit2->text(), QStringLiteral("2024-01-01"));
  EXPECT_EQ(again.Edit4->text(), QString::fromStdString(dir.file("moj.lxt")));
  EXPECT_FALSE(again.CheckBox5->isChecked());
  // The second window has to stand where the file says the first one was closed.
  EXPECT_EQ(front::load_settings(settings).place, std::make_pair(again.pos().x(), again.pos().y()));

  // The first line is in order, but "perhaps" is neither yes nor no. The window has to come up
  // with its defaults: empty boxes, following unticked, notifications ticked.
  write_file(settings, "torvane-settings=1\nfollow=perhaps\n");
  ui::TForm1 damaged;
  damaged.use_settings(settings);
  EXPECT_EQ(damaged.Edit1->text(), QString());
  EXPECT_EQ(damaged.Edit4->text(), QString());
  EXPECT_FALSE(damaged.CheckBox2->isChecked());
  EXPECT_TRUE(damaged.CheckBox5->isChecked());
}

// torvane --follow SOURCE --tray: following at once, its outcome in the
// status line, the window in the tray; each change that adds QSOs one
// notification; the tray's menu brings the window back and stops following.
TEST_F(MainWindowTest, FollowingFromTheStartInTheTray) {
  const std::string source = dir.file("wsjtx_log.adi");
  write_file(source, "<CALL:4>SP1A <QSO_DATE:8>20241201 <TIME_ON:4>1200 <EOR>\r\n");
  // The fixture has shown the window already; hidden again, it is as at a program start, and
  // begin() decides what becomes of it.
  form.hide();
  // Answers in place of the system whether there is a tray, so the test does not depend on the
  // platform having one.
  form.tray_available = [] { return true; };
  form.begin(front::window_start(front::read_window_call({"--follow", source, "--tray"}), {}));
  EXPECT_TRUE(form.following());
  EXPECT_TRUE(watcher.boxes.empty());  // no box: the status line tells
  EXPECT_TRUE(form.Label3->text().startsWith(QStringLiteral("Śledzę plik wsjtx_log.adi.")));
  EXPECT_TRUE(form.in_tray());
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.tray_state(), front::TrayState::Following);
  ASSERT_EQ(form.notifications().size(), 1u);  // the first run's QSOs, told from the tray
  // This QSO has neither frequency nor mode, so the notification gives its call alone. The next
  // one has both, with 14.074150 MHz shortened to 14.074.
  EXPECT_EQ(form.notifications()[0].text, "Dopisano do wsjtx_log.lxt: SP1A");
  test_support::append_file(source, "<CALL:6>SP9XYZ <FREQ:9>14.074150 <MODE:3>FT8 <QSO_DATE:8>20241201 "
                                    "<TIME_ON:4>1210 <EOR>\r\n");
  QTRY_COMPARE_WITH_TIMEOUT(form.notifications().size(), 2u, 5000);
  EXPECT_EQ(form.notifications()[1].text, "Dopisano do wsjtx_log.lxt: SP9XYZ 14.074 FT8");
  // Two QSOs in one write, so that one look finds both: one notification has to come of it, with
  // their number and the last of them.
  test_support::append_file(source, "<CALL:4>SP2A <QSO_DATE:8>20241201 <TIME_ON:4>1211 <EOR>\r\n"
                                    "<CALL:4>SP3A <FREQ:5>7.074 <MODE:3>FT4 <QSO_DATE:8>20241201 <TIME_ON:4>1212 <EOR>\r\n");
  QTRY_COMPARE_WITH_TIMEOUT(form.notifications().size(), 3u, 5000);
  EXPECT_EQ(form.notifications()[2].text, "Dopisano do wsjtx_log.lxt 2 QSO, ostatnie: SP3A 7.074 FT4");
  EXPECT_TRUE(watcher.boxes.empty());
  // Its menu: Pokaż, Zatrzymaj, Koniec.
  QStringList entries;
  // Asked for by their place in the menu and read again after each change, as the second entry
  // turns from Zatrzymaj into Śledź when following stops.
  for (const QAction* action : form.PopupMenu1->actions()) entries << action->text();
  EXPECT_EQ(entries, (QStringList{QStringLiteral("Pokaż"), QStringLiteral("Zatrzymaj"), QStringLiteral("Koniec")}));
  form.PopupMenu1->actions()[0]->trigger();  // Pokaż
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(form.in_tray());
  form.Button5->click();  // Do zasobnika
  EXPECT_TRUE(form.in_tray());
  EXPECT_FALSE(form.isVisible());
  form.PopupMenu1->actions()[1]->trigger();  // Zatrzymaj
  EXPECT_FALSE(form.following());
  EXPECT_EQ(form.tray_state(), front::TrayState::Stopped);
  entries.clear();
  for (const QAction* action : form.PopupMenu1->actions()) entries << action->text();
  EXPECT_EQ(entries, (QStringList{QStringLiteral("Pokaż"), QStringLiteral("Śledź"), QStringLiteral("Koniec")}));
  form.PopupMenu1->actions()[1]->trigger();  // Śledź, again without a box
  EXPECT_TRUE(form.following());
  EXPECT_TRUE(watcher.boxes.empty());
}

// Minimised while following, the window goes into the tray; while nothing
// is followed it stays a minimised window.
TEST_F(MainWindowTest, MinimisedWhileFollowingTheWindowGoesIntoTheTray) {
  const std::string source = dir.file("wsjtx_log.adi");
  write_file(source, "<CALL:4>SP1A <QSO_DATE:8>20241201 <TIME_ON:4>1200 <EOR>\r\n");
  form.tray_available = [] { return true; };
  form.showMinimized();
  // That something does not happen cannot be waited for, so the event loop gets 50 ms in which the
  // window could wrongly go into the tray.
  QTest::qWait(50);
  EXPECT_FALSE(form.in_tray());
  form.showNormal();
  form.Edit1->setText(QString::fromStdString(source));
  form.CheckBox2->setChecked(true);
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  ASSERT_TRUE(form.following());
  form.showMinimized();
  // Waited for, as the window need not be in the tray yet when showMinimized() returns.
  QTRY_VERIFY_WITH_TIMEOUT(form.in_tray(), 5000);
  EXPECT_FALSE(form.isVisible());
  form.TrayIcon1Click();
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(form.in_tray());
}

// Without a tray the window is never hidden: it stays a minimised window.
// Closing it while following stops following; with "Uruchamiaj przy starcie
// systemu" ticked it goes on in the tray.
TEST_F(MainWindowTest, WithoutATrayTheWindowStaysAndClosingFollowsTheAutostartBox) {
  const std::string source = dir.file("wsjtx_log.adi");
  write_file(source, "<CALL:4>SP1A <QSO_DATE:8>20241201 <TIME_ON:4>1200 <EOR>\r\n");
  form.hide();
  // The answer is read from this variable at each question, so setting it to true further down
  // makes the tray appear while the program runs.
  bool tray = false;
  form.tray_available = [&] { return tray; };
  form.begin(front::window_start(front::read_window_call({"--follow", source, "--tray"}), {}));
  EXPECT_TRUE(form.following());
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(form.isMinimized());
  EXPECT_FALSE(form.in_tray());
  EXPECT_FALSE(form.Button5->isEnabled());
  tray = true;  // the tray comes up after the program
  // Nothing but the variable has changed: the window has to ask again by itself, and go into the
  // tray it was told to use at the start.
  QTRY_VERIFY_WITH_TIMEOUT(form.in_tray(), 5000);
  EXPECT_FALSE(form.isVisible());
  form.bring_forward();  // as a second start asks
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(form.isMinimized());

  form.CheckBox4->setChecked(true);  // as the box stands, the system left alone
  form.close();
  EXPECT_TRUE(form.following());
  EXPECT_TRUE(form.in_tray());
  form.bring_forward();
  // The other half of the rule: with the box unticked the same close() ends the following.
  form.CheckBox4->setChecked(false);
  form.close();
  EXPECT_FALSE(form.following());
}

TEST_F(MainWindowTest, KoniecEndsTheProgram) {
  // Put in the queue before exec() and run by its loop: a request to quit does nothing while no
  // loop is running.
  QTimer::singleShot(0, [&] { QTest::mouseClick(form.Button3, Qt::LeftButton); });
  // If the button does not end the program, this does after 5 seconds, with 1 instead of 0, so the
  // test fails and does not hang.
  QTimer::singleShot(5000, [] { QApplication::exit(1); });
  EXPECT_EQ(QApplication::exec(), 0);
}

}  // namespace

int main(int argc, char** argv) {
  // Only where nothing is set, so the tests can still be run on a real display by setting the
  // variable.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Built before the first test, as no widget can exist without it, and destroyed after the last.
  // It also gets the arguments before GoogleTest does.
  ui::TApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
