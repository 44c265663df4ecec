// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
// The I/O that a conversion cannot avoid, and nothing else: the source read
// whole, as many bytes as its log written into a new file in the log's
// folder, synced, renamed over the earlier log, and the folder synced.
//   io_floor SOURCE LOG     (LOG: an earlier log, whose size is written)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: io_floor SOURCE LOG\n");
    return 2;
  }
  const std::string log = argv[2];
  struct stat st;
  if (::stat(log.c_str(), &st) != 0) return 1;
  const auto log_size = static_cast<std::size_t>(st.st_size);
  constexpr std::size_t kBlock = 256 * 1024;
  const auto buffer = std::make_unique<char[]>(kBlock);
  const int in = ::open(argv[1], O_RDONLY | O_CLOEXEC);
  if (in < 0) return 1;
  while (::read(in, buffer.get(), kBlock) > 0) {
  }
  ::close(in);
  const std::size_t slash = log.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : log.substr(0, slash + 1);
  std::string temporary = folder + "/.io-floor-XXXXXX";
  const int out = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (out < 0) return 1;
  for (std::size_t written = 0; written < log_size;) {
    const std::size_t part = log_size - written < kBlock ? log_size - written : kBlock;
    const ssize_t put = ::write(out, buffer.get(), part);
    if (put <= 0) return 1;
    written += static_cast<std::size_t>(put);
  }
  if (::fdatasync(out) != 0 || ::close(out) != 0 || ::rename(temporary.c_str(), log.c_str()) != 0) return 1;
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0 || ::fsync(dir) != 0) return 1;
  ::close(dir);
  return 0;
}
