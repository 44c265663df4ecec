#include "front/window_call.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using Action = front::WindowCall::Action;

struct CallCase {
  std::vector<std::string> arguments;
  Action action;
  std::string file;
  std::string message;
};

TEST(WindowCallTest, ReadsTheCommandLine) {
  const CallCase cases[] = {
      {{}, Action::Open, "", ""},
      {{"moj.adi"}, Action::Open, "moj.adi", ""},
      {{"-"}, Action::Open, "-", ""},
      {{"--", "-moj.adi"}, Action::Open, "-moj.adi", ""},
      {{"--", "--help"}, Action::Open, "--help", ""},
      {{"--help"}, Action::Help, "", ""},
      {{"moj.adi", "--version"}, Action::Version, "", ""},
      {{"-x", "a.adi", "b.adi", "--help"}, Action::Help, "", ""},  // answered whatever else is there
      {{"-x"}, Action::Usage, "", "nieznana opcja \"-x\""},
      // Qt's own options are Qt's to read
      {{"-platform", "offscreen", "moj.adi"}, Action::Open, "moj.adi", ""},
      {{"--style", "fusion", "-reverse", "-style=fusion", "-qmljsdebugger=port:1234", "moj.adi"}, Action::Open,
       "moj.adi", ""},
      {{"moj.adi", "-platform"}, Action::Usage, "", "opcja \"-platform\" wymaga wartości"},
      {{"-platformx"}, Action::Usage, "", "nieznana opcja \"-platformx\""},
      {{"a.adi", "b.adi"}, Action::Usage, "",
       "okno otwiera jeden plik naraz (podano 2); wiele plików zamienia adif2lxt"},
  };
  for (const CallCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const front::WindowCall call = front::read_window_call(c.arguments);
    EXPECT_EQ(call.action, c.action);
    EXPECT_EQ(call.file, c.file);
    EXPECT_EQ(call.message, c.message);
  }
}

TEST(WindowCallTest, AnswersOnTheConsoleAllButOpeningTheWindow) {
  std::ostringstream out, err;
  EXPECT_EQ(front::answer_on_console({Action::Open, "moj.adi", ""}, out, err), std::nullopt);
  EXPECT_EQ(out.str() + err.str(), "");

  EXPECT_EQ(front::answer_on_console({Action::Version, "", ""}, out, err), 0);
  EXPECT_EQ(out.str(), "Wersja 2.00\n");

  out.str("");
  EXPECT_EQ(front::answer_on_console({Action::Help, "", ""}, out, err), 0);
  EXPECT_EQ(out.str().rfind("Użycie: torvane [PLIK.adi]\n", 0), 0u);
  EXPECT_EQ(err.str(), "");

  out.str("");
  EXPECT_EQ(front::answer_on_console({Action::Usage, "", "nieznana opcja \"-x\""}, out, err), 2);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "Błąd: nieznana opcja \"-x\". Opis: torvane --help\n");
}

}  // namespace
