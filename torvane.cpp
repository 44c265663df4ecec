// The program torvane: the main window and its message loop.
#include <csignal>

#include "ui/Unit1.h"
#include "ui/application.h"

int main(int argc, char** argv) {
  std::signal(SIGXFSZ, SIG_IGN);  // a file size limit fails the write with a message instead
  ui::TApplication Application(argc, argv);
  ui::TForm1 Form1;
  Form1.show();
  return Application.exec();
}
