#include "analysis/sample_reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "analysis/failures.h"
#include "analysis/text_to_number.h"
#include "platform/file.h"
#include "tests/support/sample_reader_fixture.h"
#include "tests/support/temporary_directory.h"

namespace pairstat {
namespace {

using testing::kOld;
using testing::kSample;
using testing::kX;
using testing::kY;
using testing::SampleFileText;
using testing::SampleReader;
using testing::TemporaryDirectory;
using testing::WithLine;

std::string WithoutLastLineEnd(std::string text) {
  text.resize(text.size() - 2);
  return text;
}

class LineEndsThatRead : public SampleReader, public ::testing::WithParamInterface<std::string> {};

TEST_P(LineEndsThatRead, FillTheWholeSample) {
  Load(GetParam());
  CloseSampleFile(state);
  ExpectNewUpTo(50, 50);
  EXPECT_EQ(state.LoopIndex, 51);
  EXPECT_EQ(state.LineBuffer, "101");
}

INSTANTIATE_TEST_SUITE_P(
    Files, LineEndsThatRead,
    ::testing::Values(SampleFileText(kX, kY), SampleFileText(kX, kY, "\r"),
                      WithoutLastLineEnd(SampleFileText(kX, kY)),
                      SampleFileText(kX, kY) + "junk\r\n\x1A more junk",
                      // An LF that follows no CR is part of the header line.
                      "\n\nhead\n\r\n" + SampleFileText(kX, kY).substr(SampleFileText(kX, kY).find("\r\n") + 2),
                      // A header longer than the read buffer, its CR LF split by a refill.
                      std::string(platform::kBufferSize - 1, 'h') + SampleFileText(kX, kY),
                      // The last digit alone in the last read.
                      std::string(platform::kBufferSize + 1 - WithoutLastLineEnd(SampleFileText(kX, kY)).size(), 'h') +
                          WithoutLastLineEnd(SampleFileText(kX, kY)),
                      // Exactly one read buffer, the last CR its last byte: nothing
                      // after it is looked at for an LF.
                      std::string(platform::kBufferSize - SampleFileText(kX, kY, "\r").size(), 'h') + SampleFileText(kX, kY, "\r")));

struct FailingFile {
  const char* name;
  std::string bytes;
  std::string message;
  int loopIndex;  // the failing element
  int newX, newY;
  std::string lineBuffer;
};

void PrintTo(const FailingFile& c, std::ostream* os) { *os << c.name; }

class FilesThatFail : public SampleReader, public ::testing::WithParamInterface<FailingFile> {};

TEST_P(FilesThatFail, StopAtTheFailingElement) {
  const FailingFile& c = GetParam();
  try {
    Load(c.bytes);
    FAIL() << "the file was read";
  } catch (const EConvertError& failure) {
    EXPECT_EQ(std::string(failure.what()), c.message);
  }
  EXPECT_EQ(state.LoopIndex, c.loopIndex);
  EXPECT_EQ(state.LineBuffer, c.lineBuffer);
  ExpectNewUpTo(c.newX, c.newY);
  EXPECT_TRUE(state.DataFile.IsOpen()) << "a failed read leaves the file open";
}

const std::string kEmpty = "'' is not a valid floating point value";

INSTANTIATE_TEST_SUITE_P(
    Files, FilesThatFail,
    ::testing::Values(
        FailingFile{"LineFeedsOnly", SampleFileText(kX, kY, "\n"), kEmpty, 1, 0, 0, ""},
        FailingFile{"CrCrLf", SampleFileText(kX, kY, "\r\r\n"), kEmpty, 1, 0, 0, ""},
        FailingFile{"EmptyFile", "", kEmpty, 1, 0, 0, ""},
        FailingFile{"CtrlZAtLine30", WithLine(30, kSample, "\x1A"), kEmpty, 29, 28, 0, ""},
        FailingFile{"CtrlZEndsMoreThanTheBufferHolds", WithLine(30, kSample, "29\x1A" + std::string(70000, ' ') + "\r\n"),
                    kEmpty, 30, 29, 0, ""},
        FailingFile{"BadX7", WithLine(8, kSample, "7,5\r\n"),
                    "'7,5' is not a valid floating point value", 7, 6, 0, "7,5"},
        FailingFile{"BadLastY", WithoutLastLineEnd(kSample) + "x\r\n",
                    "'101x' is not a valid floating point value", 50, 50, 49, "101x"},
        FailingFile{"BlanksQuoted", WithLine(2, kSample, " 1 2 \r\n"),
                    "' 1 2 ' is not a valid floating point value", 1, 0, 0, " 1 2 "}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(SampleReader, MissingSeparatorShiftsTheYLines) {
  std::string text = kSample;
  const std::size_t separator = text.find("\r\n", text.find("\r\n50\r\n") + 2) + 2;
  text.erase(separator, text.find("\r\n", separator) + 2 - separator);
  EXPECT_THROW(Load(text), EConvertError);
  EXPECT_EQ(state.LoopIndex, 50);
  for (int i = 1; i <= 49; ++i) EXPECT_EQ(state.SampleY[i], Extended(2 * (i + 1) + 1)) << i;
  EXPECT_EQ(state.SampleY[50], kOld);
  for (int i = 1; i <= 50; ++i) EXPECT_EQ(state.SampleX[i], Extended(i));
}

// With LF alone accepted as a line end too, every rule but that one stays:
// CR LF is one line end, a CR alone is one, a byte 26 ends the file.
class LineEndsWithLineFeed : public SampleReader, public ::testing::WithParamInterface<std::string> {};

TEST_P(LineEndsWithLineFeed, FillTheWholeSample) {
  state.LineEnds = LineEnds::CrLfCrOrLf;
  Load(GetParam());
  CloseSampleFile(state);
  ExpectNewUpTo(50, 50);
  EXPECT_EQ(state.LineBuffer, "101");
}

// Line ends that change from line to line: LF, CR LF, CR, in turn.
std::string MixedLineEnds(const std::string& crLf) {
  std::string mixed;
  int line = 0;
  for (std::size_t start = 0, end; (end = crLf.find("\r\n", start)) != std::string::npos; start = end + 2)
    mixed += crLf.substr(start, end - start) + (++line % 3 == 0 ? "\n" : line % 3 == 1 ? "\r\n" : "\r");
  return mixed;
}

INSTANTIATE_TEST_SUITE_P(Files, LineEndsWithLineFeed,
                         ::testing::Values(SampleFileText(kX, kY, "\n"), SampleFileText(kX, kY),
                                           SampleFileText(kX, kY, "\r"), MixedLineEnds(SampleFileText(kX, kY)),
                                           SampleFileText(kX, kY, "\n") + "junk\n\x1A more",
                                           // An LF split from its CR by a refill of the buffer.
                                           std::string(platform::kBufferSize - 1, 'h') + SampleFileText(kX, kY)));

TEST_F(SampleReader, WithLineFeedsAcceptedAnEmptyLineStaysALine) {
  state.LineEnds = LineEnds::CrLfCrOrLf;
  // CR LF LF: the end of the header, then an empty line for x1.
  try {
    Load("head\r\n\n" + kSample.substr(kSample.find("\r\n") + 2));
    FAIL() << "the file was read";
  } catch (const EConvertError& failure) {
    EXPECT_EQ(std::string(failure.what()), kEmpty);
  }
  EXPECT_EQ(state.LoopIndex, 1);
}

struct RefusedOpening {
  const char* name;
  std::function<std::string(const TemporaryDirectory&)> make;  // returns the path
  std::string message;
};

void PrintTo(const RefusedOpening& c, std::ostream* os) { *os << c.name; }

class OpeningsThatFail : public SampleReader, public ::testing::WithParamInterface<RefusedOpening> {};

TEST_P(OpeningsThatFail, LeaveEverythingAsItWas) {
  const std::string path = GetParam().make(directory);
  try {
    LoadFile(path);
    FAIL() << "the file was opened";
  } catch (const EInOutError& failure) {
    EXPECT_EQ(std::string(failure.what()), GetParam().message);
  }
  EXPECT_FALSE(state.DataFile.IsOpen());
  EXPECT_EQ(state.LineBuffer, "before");
  ExpectNewUpTo(0, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, OpeningsThatFail,
    ::testing::Values(
        RefusedOpening{"Missing", [](const TemporaryDirectory& d) { return (d.path() / "data.txt").string(); },
                       "File not found"},
        RefusedOpening{"Directory",
                       [](const TemporaryDirectory& d) {
                         std::filesystem::create_directory(d.path() / "data.txt");
                         return (d.path() / "data.txt").string();
                       },
                       "File access denied"},
        RefusedOpening{"PathThroughAFile",
                       [](const TemporaryDirectory& d) { return d.Write("file", "x") + "/data.txt"; },
                       "Invalid filename"}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(SampleReader, ReadsPastTheEndAsEmptyLines) {
  OpenSampleFile(state, directory.Write("data.txt", "only\r"));
  for (const char* expected : {"only", "", ""}) {
    errno = EINTR;  // as an interrupted call before may leave it: no reason to read again
    ReadSampleLine(state);
    EXPECT_EQ(state.LineBuffer, expected);
  }
}

TEST_F(SampleReader, ReadsALineOfAnyLength) {
  const std::string longLine(3'000'000, '7');
  OpenSampleFile(state, directory.Write("data.txt", longLine + "\r\nnext"));
  ReadSampleLine(state);
  EXPECT_EQ(state.LineBuffer, longLine);
  ReadSampleLine(state);
  EXPECT_EQ(state.LineBuffer, "next");
}

// A reader of many files holds a bounded part of a line, and what it holds
// converts as the whole line does.
TEST_F(SampleReader, HoldsAtMostTheBoundOfALine) {
  constexpr std::size_t kBound = 128 * 1024;
  state.DataFile.HoldAtMost(kBound);
  const std::string valid = std::string(300'000, ' ') + "7.5" + std::string(300'000, ' ');
  const std::string invalid = "7.5" + std::string(300'000, 'x');
  OpenSampleFile(state, directory.Write("data.txt", valid + "\r\n" + invalid + "\r\nnext\r\n"));
  ReadSampleLine(state);
  EXPECT_LE(state.LineBuffer.size(), kBound);
  EXPECT_EQ(TextToNumber(state.LineBuffer, '.'), Extended(15) / Extended(2));
  ReadSampleLine(state);
  EXPECT_EQ(state.LineBuffer.size(), kBound);
  EXPECT_EQ(state.LineBuffer.substr(0, 4), "7.5x");
  EXPECT_THROW(TextToNumber(state.LineBuffer, '.'), EConvertError);
  ReadSampleLine(state);
  EXPECT_EQ(state.LineBuffer, "next") << "the rest of the cut line was not skipped";
  EXPECT_EQ(state.DataFile.LinesRead(), 3);
  // A line of the bound's length exactly is held as it is.
  const std::string atBound = "7" + std::string(kBound - 2, ' ') + "5";
  OpenSampleFile(state, directory.Write("bound.txt", atBound + "\r\n"));
  ReadSampleLine(state);
  EXPECT_EQ(state.LineBuffer, atBound);
}

// The lines begun, counted from the binding, and whether an LF alone was
// met where only CR LF and CR end lines.
TEST_F(SampleReader, CountsTheLinesAndNotesALoneLineFeed) {
  OpenSampleFile(state, directory.Write("data.txt", "a\r\nb\rc\r\n"));
  for (int line = 1; line <= 4; ++line) {
    ReadSampleLine(state);
    EXPECT_EQ(state.DataFile.LinesRead(), line);
  }
  EXPECT_FALSE(state.DataFile.MetLoneLineFeed());
  OpenSampleFile(state, directory.Write("lf.txt", "a\nb\n"));
  EXPECT_EQ(state.DataFile.LinesRead(), 0);
  ReadSampleLine(state);
  EXPECT_TRUE(state.DataFile.MetLoneLineFeed());
  state.LineEnds = LineEnds::CrLfCrOrLf;
  OpenSampleFile(state, directory.Write("lf.txt", "a\nb\n"));
  ReadSampleLine(state);
  EXPECT_FALSE(state.DataFile.MetLoneLineFeed()) << "an LF ends the line when accepted";
}

}  // namespace
}  // namespace pairstat
