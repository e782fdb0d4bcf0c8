// pairstat-report through the real binary: output, error text, exit codes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/locales.h"
#include "tests/support/run_program.h"
#include "tests/support/temporary_directory.h"

namespace pairstat {
namespace {

using testing::BuildLocale;
using testing::ProgramResult;
using testing::ReadFile;
using testing::RunProgram;
using testing::TemporaryDirectory;

const std::string kExample = ReadFile(PAIRSTAT_EXAMPLES_DIR "/data.txt");
const std::string kGolden = ReadFile(PAIRSTAT_GOLDEN_REPORT);
const std::string kTableHeader = "file\tmean x\tmean y\tRxy\ta1\ta0\tline\tstatus\n";

// file with its line number replaced by text.
std::string WithLine(const std::string& file, int number, const std::string& text) {
  std::size_t start = 0;
  for (int line = 1; line < number; ++line) start = file.find("\r\n", start) + 2;
  return file.substr(0, start) + text + file.substr(file.find("\r\n", start));
}

std::size_t CountLines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

class ReportTool : public ::testing::Test {
 protected:
  ProgramResult Run(const std::vector<std::string>& arguments,
                    const std::map<std::string, std::string>& environment = {{"LC_ALL", "C"}}) {
    return RunProgram(PAIRSTAT_REPORT_TOOL, arguments, directory.path().string(), environment);
  }
  TemporaryDirectory directory;
};

TEST_F(ReportTool, PrintsTheReportOfDataTxtInTheWorkingDirectory) {
  directory.Write("data.txt", kExample);
  const ProgramResult result = Run({});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, kGolden);
  EXPECT_EQ(result.errors, "");
}

TEST_F(ReportTool, ReadsTheFileNamed) {
  const ProgramResult result = Run({PAIRSTAT_EXAMPLES_DIR "/data.txt"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, kGolden);
}

struct Failing {
  const char* name;
  std::string file;  // "" for no data.txt
  std::size_t lines;
  std::string errors;
};

void PrintTo(const Failing& c, std::ostream* os) { *os << c.name; }

class FailingFiles : public ReportTool, public ::testing::WithParamInterface<Failing> {};

TEST_P(FailingFiles, PrintTheLinesSoFarAndTheReasonWithAFullStop) {
  if (!GetParam().file.empty()) directory.Write("data.txt", GetParam().file);
  const ProgramResult result = Run({});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(CountLines(result.output), GetParam().lines);
  EXPECT_EQ(result.output, kGolden.substr(0, result.output.size()));
  EXPECT_EQ(result.errors, GetParam().errors);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FailingFiles,
    ::testing::Values(Failing{"Missing", "", 0, "File not found.\n"},
                      Failing{"BadNumber", WithLine(kExample, 9, "7,5"), 0,
                              "'7,5' is not a valid floating point value.\n(--decimal-mark , reads this number)\n"},
                      Failing{"Windows1251Line", WithLine(kExample, 53, "\xEE\xF8\xE8\xE1\xEA\xE0"), 0,
                              "'ошибка' is not a valid floating point value.\n"}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(ReportTool, FailureInTheEstimatesKeepsTheLinesBeforeIt) {
  std::string file = kExample;
  for (int line = 2; line <= 51; ++line) file = WithLine(file, line, "3");
  directory.Write("data.txt", file);
  const ProgramResult result = Run({});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(CountLines(result.output), 54u);
  EXPECT_NE(result.output.find("\nОценка коэф-та кореляции0\n"), std::string::npos);
  EXPECT_EQ(result.errors, "Invalid floating point operation.\n");
}

TEST_F(ReportTool, DecimalMarkFromTheOptionOrTheLocale) {
  std::string file = kExample;
  std::replace(file.begin(), file.end(), '.', ',');
  directory.Write("data.txt", file);

  ProgramResult result = Run({"--decimal-mark", ","});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_NE(result.output.find("( 13,2 ; 236 )\n"), std::string::npos);
  EXPECT_NE(result.output.find("Среднее значение х=7,788\n"), std::string::npos);

  // A Russian locale built for this test alone: its decimal mark is ",".
  const std::string locales = (directory.path() / "locales").string();
  std::filesystem::create_directory(locales);
  ASSERT_TRUE(BuildLocale(locales, "ru_RU")) << "localedef cannot build ru_RU.UTF-8: is the package locales installed?";
  result = Run({}, {{"LOCPATH", locales}, {"LC_ALL", "ru_RU.UTF-8"}});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_NE(result.output.find("Среднее значение х=7,788\n"), std::string::npos);

  // A decimal mark of more than one byte (Pashto's U+066B) gives the full stop.
  ASSERT_TRUE(BuildLocale(locales, "ps_AF")) << "localedef cannot build ps_AF.UTF-8";
  result = Run({PAIRSTAT_EXAMPLES_DIR "/data.txt"}, {{"LOCPATH", locales}, {"LC_ALL", "ps_AF.UTF-8"}});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.output, kGolden);
}

#if PAIRSTAT_PICTURES
// Without --plot no Qt library is loaded: the picture code is a module of
// its own, loaded for --plot alone.
TEST_F(ReportTool, LoadsQtOnlyForAPicture) {
  const std::map<std::string, std::string> environment = {{"LC_ALL", "C"}, {"LD_DEBUG", "libs"}};
  ProgramResult result = Run({PAIRSTAT_EXAMPLES_DIR "/data.txt"}, environment);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, kGolden);
  EXPECT_EQ(result.errors.find("libQt6"), std::string::npos);
  result = Run({"--plot", "chart.png", PAIRSTAT_EXAMPLES_DIR "/data.txt"}, environment);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(result.errors.find("libQt6Gui"), std::string::npos);
}

TEST_F(ReportTool, PictureModuleThatCannotBeFoundIsAFailure) {
  // A copy of the tool in a folder of its own has no module beside it.
  const std::filesystem::path tool = directory.path() / "pairstat-report";
  std::filesystem::copy_file(PAIRSTAT_REPORT_TOOL, tool);
  const ProgramResult result =
      RunProgram(tool.string(), {"--plot", "chart.png", PAIRSTAT_EXAMPLES_DIR "/data.txt"}, directory.path().string(),
                 {{"LC_ALL", "C"}});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.output, kGolden);
  EXPECT_EQ(result.errors.rfind("pairstat-report: cannot load the picture module: ", 0), 0u) << result.errors;
  EXPECT_FALSE(std::filesystem::exists(directory.path() / "chart.png"));
}

// Width and height from a PNG file's header.
std::pair<int, int> PngSize(const std::string& bytes) {
  const auto word = [&](std::size_t at) {
    return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
  };
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1A\n") != 0) return {0, 0};
  return {word(16), word(20)};
}

TEST_F(ReportTool, PlotWritesTheChartAsPngOrSvg) {
  ProgramResult result = Run({"--plot", "chart.png", PAIRSTAT_EXAMPLES_DIR "/data.txt"});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.output, kGolden);
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(PngSize(ReadFile(directory.path() / "chart.png")), std::make_pair(417, 457));

  result = Run({"--plot", "chart.SVG", "--size", "800x600", PAIRSTAT_EXAMPLES_DIR "/data.txt"});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  const std::string svg = ReadFile(directory.path() / "chart.SVG");
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("viewBox=\"0 0 800 600\""), std::string::npos);
  EXPECT_NE(svg.find("TChart"), std::string::npos);
}

// The picture's labels group thousands with a mark other than the decimal
// mark that --decimal-mark gave: the locale's decimal mark where its
// thousands separator is the one given.
TEST_F(ReportTool, PictureLabelsNeverGroupWithTheDecimalMark) {
  std::string comma = kExample;
  std::replace(comma.begin(), comma.end(), '.', ',');
  directory.Write("comma.txt", comma);
  const std::string locales = (directory.path() / "locales").string();
  std::filesystem::create_directory(locales);
  ASSERT_TRUE(BuildLocale(locales, "de_DE")) << "localedef cannot build de_DE.UTF-8";
  const struct {
    const char* locale;
    const char* mark;
    const char* file;
    const char* reported;  // the mean of x in the report
    const char* label;     // a tick label of y
  } cases[] = {{"C", ",", "comma.txt", "х=7,788\n", ">1.200<"},
               {"de_DE.UTF-8", ".", PAIRSTAT_EXAMPLES_DIR "/data.txt", "х=7.788\n", ">1,200<"}};
  for (const auto& c : cases) {
    const ProgramResult result =
        Run({"--decimal-mark", c.mark, "--plot", "c.svg", c.file}, {{"LOCPATH", locales}, {"LC_ALL", c.locale}});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_NE(result.output.find(c.reported), std::string::npos) << c.locale;
    const std::string svg = ReadFile(directory.path() / "c.svg");
    EXPECT_NE(svg.find(c.label), std::string::npos) << c.locale;
  }
}

TEST_F(ReportTool, PlotAtTheSmallestAndLargestSidesIsDrawn) {
  const ProgramResult result = Run({"--plot", "tall.png", "--size", "50x10000", PAIRSTAT_EXAMPLES_DIR "/data.txt"});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(PngSize(ReadFile(directory.path() / "tall.png")), std::make_pair(50, 10000));
}

TEST_F(ReportTool, PlotSidesAreDecimalDigitsLeadingZerosToo) {
  const ProgramResult result = Run({"--plot", "c.png", "--size", "0300x099", PAIRSTAT_EXAMPLES_DIR "/data.txt"});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(PngSize(ReadFile(directory.path() / "c.png")), std::make_pair(300, 99));
}

// Qt's own notices while the picture is drawn stay off standard error, even
// with its debugging categories turned on (but for the unloading of its
// libraries as the program ends, after the drawing).
TEST_F(ReportTool, PlotShowsNoneOfQtsNoticesWhileDrawing) {
  const ProgramResult result =
      Run({"--plot", "chart.png", PAIRSTAT_EXAMPLES_DIR "/data.txt"},
          {{"LC_ALL", "C"}, {"QT_LOGGING_RULES", "*.debug=true;qt.core.library.debug=false"}});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(PngSize(ReadFile(directory.path() / "chart.png")), std::make_pair(417, 457));
}

TEST_F(ReportTool, WorksWithItsStandardInputClosed) {
  // Started so, the data file and the picture may get descriptor 0.
  directory.Write("data.txt", kExample);
  const ProgramResult result = RunProgram("/bin/sh", {"-c", "exec \"$0\" \"$@\" <&-", PAIRSTAT_REPORT_TOOL, "--plot", "chart.png"},
                                          directory.path().string(), {{"LC_ALL", "C"}});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.output, kGolden);
  EXPECT_EQ(PngSize(ReadFile(directory.path() / "chart.png")), std::make_pair(417, 457));
}

TEST_F(ReportTool, PlotThatCannotBeWrittenOrDrawnFails) {
  ProgramResult result = Run({"--plot", "missing/chart.png", PAIRSTAT_EXAMPLES_DIR "/data.txt"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.errors, "pairstat-report: cannot write missing/chart.png: No such file or directory\n");
  // A sample value beyond the double range cannot be plotted.
  directory.Write("data.txt", WithLine(kExample, 2, "1e400"));
  result = Run({"--plot", "chart.png"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(CountLines(result.output), 60u);
  EXPECT_EQ(result.errors, "Floating point overflow.\n");
  EXPECT_FALSE(std::filesystem::exists(directory.path() / "chart.png"));
}

TEST_F(ReportTool, PlotOfASampleOnlyTwoDoublesTallIsDrawn) {
  // The y values 1e17 and 1e17 + 16 are neighbouring doubles.
  directory.Write("data.txt", testing::SampleFileText(testing::NumberColumn([](int i) { return i; }),
                                                      testing::SampleColumn([](int i) {
                                                        return i % 2 == 0 ? "100000000000000000" : "100000000000000016";
                                                      })));
  const ProgramResult result = Run({"--plot", "chart.png"});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(PngSize(ReadFile(directory.path() / "chart.png")), std::make_pair(417, 457));
}

#endif

class BadUsage : public ReportTool, public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(BadUsage, ExitsWithTwoAndTheUsageLine) {
  const ProgramResult result = Run(GetParam());
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.output, "");
  EXPECT_NE(result.errors.find("usage: pairstat-report [--decimal-mark C]"), std::string::npos);
}

using Arguments = std::vector<std::string>;
INSTANTIATE_TEST_SUITE_P(Arguments, BadUsage,
                         ::testing::Values(Arguments{"--decimal-mark"},
                                           Arguments{"--decimal-mark", "ab"},
                                           Arguments{"--decimal-mark", ""},
                                           // Marks that cannot be told from a number's own characters,
                                           // or are no printable ASCII character.
                                           Arguments{"--decimal-mark", "0"}, Arguments{"--decimal-mark", "5"},
                                           Arguments{"--decimal-mark", "9"}, Arguments{"--decimal-mark", "-"},
                                           Arguments{"--decimal-mark", "+"}, Arguments{"--decimal-mark", "E"},
                                           Arguments{"--decimal-mark", "e"}, Arguments{"--decimal-mark", " "},
                                           Arguments{"--decimal-mark", "\t"}, Arguments{"--decimal-mark", "\x7F"},
                                           Arguments{"--decimal-mark", "\xE9"},
                                           Arguments{"--plot-everything"}, Arguments{"-x"},
                                           Arguments{"a.txt", "b.txt"},
                                           Arguments{"--", "a.txt", "b.txt"},
                                           Arguments{"--plot"},
                                           Arguments{"--plot", "chart.jpg"},
                                           Arguments{"--plot", "c.png", "--size", "417"},
                                           Arguments{"--plot", "c.png", "--size", "10x10"},
                                           Arguments{"--plot", "c.png", "--size", "400x300x"},
                                           // Sides outside 50..10000, and sides that overflow an int.
                                           Arguments{"--plot", "c.png", "--size", "49x100"},
                                           Arguments{"--plot", "c.png", "--size", "100x10001"},
                                           Arguments{"--plot", "c.png", "--size", "4294967346x100"},
                                           Arguments{"--plot", "c.png", "--size", "100x99999999999999999999"},
                                           Arguments{"--plot", "c.png", "--size", "-100x100"},
                                           Arguments{"--plot", "c.png", "--size", "+100x100"},
                                           Arguments{"--plot", "c.png", "--size", " 100x100"},
                                           Arguments{"--plot", "c.png", "--size", "100x 100"},
                                           Arguments{"--plot", "c.png", "--size"},
                                           // The table's options, alone and together.
                                           Arguments{"--table"}, Arguments{"--table", "--"},
                                           Arguments{"--table", "--files0-from=list", "a.txt"},
                                           Arguments{"--table", "a.txt", "--files0-from", "list"},
                                           Arguments{"--table", "--files0-from"},
                                           Arguments{"--table", "--jobs", "0", "a.txt"},
                                           Arguments{"--table", "--jobs=1025", "a.txt"},
                                           Arguments{"--table", "--jobs", "x", "a.txt"},
                                           Arguments{"--table", "--jobs", "+2", "a.txt"},
                                           Arguments{"--table", "--jobs", "a.txt"},
                                           Arguments{"--jobs", "2", "a.txt"}, Arguments{"--files0-from=list"},
                                           Arguments{"--table", "--plot", "c.png", "a.txt"},
                                           Arguments{"--table", "--size", "100x100", "a.txt"},
                                           Arguments{"--table", "a.txt", "--size=800x600"},
                                           Arguments{"--table", "a.txt", "-o"}, Arguments{"--table", "--output=", "a.txt"},
                                           Arguments{"-o", "t.xlsx", "a.txt"}, Arguments{"--output", "t.tsv"},
                                           Arguments{"--table=yes", "a.txt"}, Arguments{"--accept-lf=1"}));

TEST_F(ReportTool, LineFeedsAloneEndLinesOnlyWhenAccepted) {
  std::string file;
  for (char c : kExample)
    if (c != '\r') file += c;
  directory.Write("data.txt", file);
  ProgramResult result = Run({});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.errors, "'' is not a valid floating point value.\n(lines end in LF alone: --accept-lf reads them)\n");
  for (const Arguments& arguments : {Arguments{"--accept-lf"}, Arguments{"--accept-lf", "data.txt"},
                                     Arguments{"--accept-lf", PAIRSTAT_EXAMPLES_DIR "/data.txt"}}) {
    result = Run(arguments);
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(result.output, kGolden);
  }
}

TEST_F(ReportTool, DoubleDashEndsTheOptions) {
  directory.Write("--help", kExample);
  const ProgramResult result = Run({"--", "--help"});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.output, kGolden);
}

// The tool run by a shell with its standard output redirected as given
// ("> /dev/full", ">&-"). A library preloaded into every program may open
// a file as the program starts and so be given the closed standard output
// (as libfaketime's shared clock is): the tool runs without it.
ProgramResult RunRedirected(const std::string& directory, const std::string& redirection,
                            const std::vector<std::string>& arguments) {
  std::vector<std::string> words = {"-c", "exec \"$0\" \"$@\" " + redirection, PAIRSTAT_REPORT_TOOL};
  words.insert(words.end(), arguments.begin(), arguments.end());
  return RunProgram("/bin/sh", words, directory, {{"LC_ALL", "C"}}, {"LD_PRELOAD"});
}

TEST_F(ReportTool, OutputThatCannotBeWrittenIsAFailure) {
  struct Case {
    const char* redirection;
    Arguments arguments;
    const char* errors;
  };
  const std::string example = PAIRSTAT_EXAMPLES_DIR "/data.txt";
  for (const Case& c : {
           Case{">/dev/full", {example}, "pairstat-report: cannot write the report: No space left on device\n"},
           Case{">&-", {example}, "pairstat-report: cannot write the report: Bad file descriptor\n"},
           Case{">/dev/full", {"--help"}, "pairstat-report: cannot write the report: No space left on device\n"},
           Case{">/dev/full", {"--version"}, "pairstat-report: cannot write the report: No space left on device\n"},
#if PAIRSTAT_PICTURES
           // The closed standard output is not taken over by the picture's file.
           Case{">&-", {"--plot", "chart.png", example}, "pairstat-report: cannot write the report: Bad file descriptor\n"},
#endif
       }) {
    const ProgramResult result = RunRedirected(directory.path().string(), c.redirection, c.arguments);
    EXPECT_EQ(result.exitCode, 1) << c.redirection << " " << c.arguments[0];
    EXPECT_EQ(result.errors, c.errors) << c.redirection << " " << c.arguments[0];
  }
#if PAIRSTAT_PICTURES
  EXPECT_EQ(PngSize(ReadFile(directory.path() / "chart.png")), std::make_pair(417, 457));
#endif
}

#if PAIRSTAT_PICTURES
TEST_F(ReportTool, PictureThatCannotBeWrittenIsAFailure) {
  std::filesystem::create_symlink("/dev/full", directory.path() / "full.png");
  std::filesystem::create_symlink("/dev/full", directory.path() / "full.svg");
  for (const char* name : {"full.png", "full.svg"}) {
    const ProgramResult result = Run({"--plot", name, PAIRSTAT_EXAMPLES_DIR "/data.txt"});
    EXPECT_EQ(result.exitCode, 1) << name;
    EXPECT_EQ(result.output, kGolden) << name;
    EXPECT_EQ(result.errors, "pairstat-report: cannot write " + std::string(name) + ": No space left on device\n");
    // Only a regular file half written is removed: not the name of a device.
    EXPECT_TRUE(std::filesystem::is_symlink(directory.path() / name)) << name;
  }
}

#endif

// Runs a shell script in the directory with the tool and the example file as
// $0 and $1, and $LIMIT as the command that stops a file growing past 512
// bytes: writes beyond fail as on a full disk (with EFBIG rather than
// ENOSPC), and no mount is needed, so it runs in a chroot and as any user.
ProgramResult RunWithFilesLimited(const TemporaryDirectory& directory, const std::string& script) {
  return RunProgram("/bin/sh", {"-c", "trap '' XFSZ; LIMIT='ulimit -f 1'; " + script, PAIRSTAT_REPORT_TOOL,
                                PAIRSTAT_EXAMPLES_DIR "/data.txt"},
                    directory.path().string(), {{"LC_ALL", "C"}});
}

TEST_F(ReportTool, AFileThatCannotGrowIsAFailure) {
  ProgramResult result = RunWithFilesLimited(directory, "$LIMIT; exec \"$0\" \"$1\" >report");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.errors, "pairstat-report: cannot write the report: File too large\n");

#if PAIRSTAT_PICTURES
  // A picture only partly written is removed; the report goes to a pipe,
  // which the limit does not reach.
  result = RunWithFilesLimited(
      directory, "{ ($LIMIT; exec \"$0\" --plot chart.png \"$1\"); echo $? >status; } | cat; "
                 "test -e chart.png && exit 99; exit $(cat status)");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.output, kGolden);
  EXPECT_EQ(result.errors, "pairstat-report: cannot write chart.png: File too large\n");
#endif
}

TEST_F(ReportTool, RunningOutOfMemoryIsAFailure) {
#ifdef PAIRSTAT_SANITIZED
  // The sanitizer ignores the system's limits, and its own allocator ends
  // the program from operator new instead of throwing std::bad_alloc.
  GTEST_SKIP() << "operator new does not throw under AddressSanitizer";
#endif
#ifdef PAIRSTAT_REPORT_TOOL_EMULATED
  GTEST_SKIP() << "the emulator that runs the tool cannot start within the limit itself";
#endif
  // A line of 100 MB cannot be held in 50 MB.
  directory.Write("data.txt", "x\r\n" + std::string(100'000'000, '1') + "\r\n");
  const ProgramResult result = RunProgram("/usr/bin/prlimit", {"--data=50000000", PAIRSTAT_REPORT_TOOL},
                                          directory.path().string(), {{"LC_ALL", "C"}});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.errors, "pairstat-report: out of memory\n");

  // A table holds a bounded part of a line: within the same limit, that
  // file gets its row with the line quoted short, and the next files theirs.
  const std::string example = PAIRSTAT_EXAMPLES_DIR "/data.txt";
  const std::string exampleRow = Run({"--table", example}).output.substr(kTableHeader.size());
  const ProgramResult table = RunProgram("/usr/bin/prlimit", {"--data=50000000", PAIRSTAT_REPORT_TOOL, "--table",
                                                              "--jobs", "2", "data.txt", example},
                                         directory.path().string(), {{"LC_ALL", "C"}});
  EXPECT_EQ(table.exitCode, 1);
  EXPECT_EQ(table.output, kTableHeader + "data.txt\t\t\t\t\t\t2\t'" + std::string(138, '1') + "…" +
                              std::string(22, '1') + "' is not a valid floating point value.\n" + exampleRow);
  EXPECT_EQ(table.errors, "");

  // A name is held whole, so a name of 100 MB ends the table for want of
  // memory.
  directory.Write("names", std::string(100'000'000, 'n') + '\0');
  const ProgramResult names = RunProgram("/usr/bin/prlimit", {"--data=50000000", PAIRSTAT_REPORT_TOOL, "--table",
                                                              "--files0-from=names"},
                                         directory.path().string(), {{"LC_ALL", "C"}});
  EXPECT_EQ(names.exitCode, 1);
  EXPECT_EQ(names.output, kTableHeader);
  EXPECT_EQ(names.errors, "pairstat-report: out of memory\n");
}

#if PAIRSTAT_PICTURES
TEST_F(ReportTool, PictureNamesAreTakenByteForByte) {
  // Not UTF-8, and not to be read in the locale's encoding either.
  const std::string name = "chart\xE9.png";
  for (const char* locale : {"C", "C.UTF-8"}) {
    std::filesystem::remove(directory.path() / name);
    const ProgramResult result = RunProgram(PAIRSTAT_REPORT_TOOL, {"--plot", name, PAIRSTAT_EXAMPLES_DIR "/data.txt"},
                                            directory.path().string(), {{"LC_ALL", locale}});
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(PngSize(ReadFile(directory.path() / name)), std::make_pair(417, 457)) << locale;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory.path()), {}), 1) << locale;
  }
}

TEST_F(ReportTool, PlotDrawsOffscreenWhateverPlatformTheEnvironmentNames) {
  const ProgramResult result = Run({"--plot", "chart.png", PAIRSTAT_EXAMPLES_DIR "/data.txt"},
                                   {{"LC_ALL", "C"}, {"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(PngSize(ReadFile(directory.path() / "chart.png")), std::make_pair(417, 457));
}

#endif

#if !PAIRSTAT_PICTURES
// Asked well, but not possible in this build: a failure, not bad usage, and
// before the report.
TEST_F(ReportTool, PlotIsRefusedWithoutPictures) {
  const ProgramResult result = Run({"--plot", "chart.png", PAIRSTAT_EXAMPLES_DIR "/data.txt"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.errors, "pairstat-report: --plot is not available: this pairstat-report was built without pictures\n");
  EXPECT_FALSE(std::filesystem::exists(directory.path() / "chart.png"));
}
#endif

TEST_F(ReportTool, VersionNamesTheToolAndSucceeds) {
  const ProgramResult result = Run({"--version"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output.rfind("pairstat-report ", 0), 0u);
  EXPECT_EQ(result.errors, "");
}

TEST_F(ReportTool, HelpExplainsAndSucceeds) {
  const ProgramResult result = Run({"--help"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output.rfind("usage: pairstat-report", 0), 0u);
  EXPECT_NE(result.output.find("Exit status"), std::string::npos);
  // The table's header and escapes.
  EXPECT_NE(result.output.find("  file  mean x  mean y  Rxy  a1  a0  line  status\n"), std::string::npos);
  EXPECT_NE(result.output.find("a tab is written \\t"), std::string::npos);
}

}  // namespace
}  // namespace pairstat
