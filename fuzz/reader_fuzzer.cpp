// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
// Any bytes, read as an ADIF log, must give only whole log lines: exactly
// 88 bytes each, none holding a line end, and never a crash or a hang. Read
// back as a log, they must give whole ADIF records: each field's length its
// data's bytes, every record on a line of its own.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/adif_reader.h"
#include "engine/adif_writer.h"
#include "engine/encoding.h"
#include "engine/input_file.h"
#include "engine/line_builder.h"
#include "engine/lxt_reader.h"
#include "tests/source_scan.h"

namespace {

int memory_file() {
  static const int fd = ::memfd_create("adif", 0);
  return fd;
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int fd = memory_file();
  if (fd < 0 || ::ftruncate(fd, 0) != 0) fail("no memory file");
  if (size > 0 && ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) fail("short write");
  const std::string path = "/proc/self/fd/" + std::to_string(fd);

  // Read once through a buffer that reads ahead and once through a small
  // one, so that tags, values and characters cross its edges: the two must
  // agree.
  // A third reading is told the encoding that a check of the whole input
  // finds: the others, which find it out as they read, must agree with it.
  bool utf8 = false;
  {
    engine::InputFile whole(path);
    utf8 = test_support::scan_source(whole).utf8;
  }
  std::vector<std::string> lines[3];
  for (int pass = 0; pass < 3; ++pass) {
    // The first buffer reads ahead once the input is larger than it.
    engine::InputFile input(path, pass == 0 ? engine::InputFile::kReadAheadFrom
                                            : engine::InputFile::kSmallestBuffer + size % 61);
    using Encoding = engine::AdifReader::Encoding;
    engine::AdifReader reader(input, pass < 2 ? Encoding::Undecided : utf8 ? Encoding::Utf8 : Encoding::Windows1250);
    std::uint64_t last = 0;
    reader.read_all(
        [&](const engine::Record& record) {
          if (reader.position() < last || reader.position() > input.end() || input.end() > size)
            fail("reader went astray");
          last = reader.position();
          for (std::size_t i = 0; i < engine::kFieldCount; ++i)
            if (record.value(i).size() > engine::kMaxValueBytes) fail("value too long");
          const std::string line = engine::build_line(record);
          if (line.size() != engine::kLineLength) fail("line is not 88 bytes");
          if (line.find_first_of("\r\n", 0) != std::string::npos) fail("line end inside a line");
          lines[pass].push_back(line);
        },
        [&] {
          lines[pass].clear();
          last = 0;
        });
  }
  if (lines[0] != lines[1]) fail("the buffer's size changed what was read");
  if (lines[0] != lines[2]) fail("the encoding found while reading is not the whole input's");

  // The way back, through a small buffer, in either code page.
  engine::InputFile log(path, engine::InputFile::kSmallestBuffer + size % 61);
  engine::LxtReader back(log);
  engine::LogLine line;
  std::uint64_t number = 0;
  std::string record;
  while (back.next(line)) {
    if (line.number != ++number || back.position() > log.end()) fail("log reader went astray");
    if (line.kind != engine::LogLine::Kind::Qso) continue;
    for (const bool from_utf8 : {false, true}) {
      record.clear();
      engine::write_adif_record(line.view(), from_utf8, 2026, record);
      if (!record.ends_with("<EOR>\r\n") || record.find_first_of("\r\n") != record.size() - 2)
        fail("record not on a line of its own");
      // <NAME:LEN>VALUE and a blank, field by field.
      for (std::size_t at = 0; record.compare(at, 5, "<EOR>") != 0;) {
        const std::size_t colon = record.find(':', at), close = record.find('>', at);
        if (record[at] != '<' || colon > close || close == std::string::npos) fail("not a tag");
        const std::size_t length = std::stoul(record.substr(colon + 1, close - colon - 1));
        if (close + 1 + length >= record.size() || record[close + 1 + length] != ' ') fail("length is not the data's");
        at = close + 2 + length;
      }
    }
  }
  return 0;
}
