#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "cli/run_cli.h"

int main(int argc, char** argv) {
  // A file size limit then fails the write with a message instead of killing us.
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
  return cli::run_cli(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
