// Files from anywhere: each gives the report or one clear failure, and the
// next load works as if nothing had happened.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "tests/support/counting_sink.h"
#include "analysis/load_command.h"
#include "analysis/sample_reader.h"
#include "tests/support/temporary_directory.h"

namespace pairstat {
namespace {

using testing::SampleFileText;
using testing::TemporaryDirectory;

std::vector<std::string> Column(int offset) {
  return testing::NumberColumn([offset](int i) { return i + offset; });
}

class HostileFile : public ::testing::Test {
 protected:
  // The failure's message, or "" for a complete report.
  std::string Load() {
    try {
      RunLoadCommand(state, report, path);
    } catch (const Failure& failure) {
      return failure.what();
    }
    return "";
  }

  TemporaryDirectory directory;
  std::string path = (directory.path() / "data.txt").string();
  ProgramState state;
  testing::CountingSink report;
};

// One line of 200 MB, as the header or as x1: one failure, and the next
// load gives the memory back.
TEST_F(HostileFile, OneLineOf200Megabytes) {
  for (const char* before : {"", "header\r\n"}) {
    {
      std::ofstream file(path, std::ios::binary);
      file << before;
      const std::string block(1 << 20, '9');
      for (int i = 0; i < 200; ++i) file << block;
    }
    const std::string message = Load();
    if (*before == '\0') {
      EXPECT_EQ(message, "'' is not a valid floating point value") << "x1 reads empty";
    } else {
      EXPECT_EQ(message.size(), (200u << 20) + 2 + 36) << "the digits pass the extended range";
      EXPECT_EQ(state.LineBuffer.size(), 200u << 20);
    }
    EXPECT_EQ(state.LoopIndex, 1);

    // The failed load holds the file, and Windows lets no one write it
    // while it is held: closed first, as the next load would.
    CloseSampleFile(state);
    directory.Write("data.txt", SampleFileText(Column(0), Column(1)));
    EXPECT_EQ(Load(), "");
    EXPECT_LT(state.LineBuffer.capacity(), 1u << 20);
  }
  directory.Write("data.txt", SampleFileText(Column(0), Column(1)));
  EXPECT_EQ(Load(), "");
  EXPECT_LT(state.LineBuffer.capacity(), 1u << 20);
}

TEST_F(HostileFile, AMillionLinesReadOnlyTheFirst102) {
  std::string text = SampleFileText(Column(0), Column(1));
  text.reserve(text.size() + 8'000'000);
  for (int i = 0; i < 1'000'000; ++i) text += "junk\r\n";
  directory.Write("data.txt", text);
  EXPECT_EQ(Load(), "");
  EXPECT_EQ(report.lines, 60);
}

TEST_F(HostileFile, BinaryJunkIsOneConversionFailure) {
  std::mt19937 random(26);
  for (int file = 0; file < 20; ++file) {
    std::string junk(4096, '\0');
    for (char& byte : junk) byte = static_cast<char>(random());
    directory.Write("data.txt", junk);
    const std::string message = Load();
    EXPECT_EQ(message.front(), '\'');
    EXPECT_NE(message.find("' is not a valid floating point value"), std::string::npos);
    EXPECT_EQ(message.find('\0'), std::string::npos) << "a zero byte would cut the message short";
  }
  EXPECT_EQ(report.lines, 0);
}

TEST_F(HostileFile, ALineOfAMillionZeroBytesIsQuotedWhole) {
  directory.Write("data.txt", "header\r\n" + std::string(1 << 20, '\0') + "\r\n");
  std::string shown;
  for (int i = 0; i < (1 << 20); ++i) shown += "\u2400";
  EXPECT_EQ(Load(), "'" + shown + "' is not a valid floating point value");
}

TEST_F(HostileFile, DeletedOrReplacedBetweenLoads) {
  directory.Write("data.txt", SampleFileText(Column(0), Column(1)));
  EXPECT_EQ(Load(), "");
  std::filesystem::remove(path);
  EXPECT_EQ(Load(), "File not found");
  directory.Write("data.txt", SampleFileText(Column(100), Column(1)));
  EXPECT_EQ(Load(), "");
  EXPECT_EQ(state.SampleX[1], 101);
  // Replaced by a directory, then by a file again.
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  EXPECT_EQ(Load(), "File access denied");
  std::filesystem::remove(path);
  directory.Write("data.txt", SampleFileText(Column(7), Column(1)));
  EXPECT_EQ(Load(), "");
  EXPECT_EQ(state.SampleX[1], 8);
  EXPECT_EQ(report.lines, 180);
}

}  // namespace
}  // namespace pairstat
