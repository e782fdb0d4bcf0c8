// The window on Qt's windows platform under Wine: the decimal mark that
// follows the regional settings' broadcast, the fonts it draws its Russian
// texts with, a failed load that leaves data.txt to an editor, and the
// extended arithmetic of its commands on a thread with Windows' precision.

#include <windows.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "analysis/extended.h"
#include "analysis/failures.h"
#include "app/application.h"
#include "app/form_layout.h"
#include "app/form_scaling.h"
#include "app/tform1.h"
#include "tests/support/temporary_directory.h"

namespace {

using pairstat::testing::NumberColumn;
using pairstat::testing::SampleColumn;
using pairstat::testing::SampleFileText;
using pairstat::testing::TemporaryDirectory;

// x = i + 0.5 with a comma, y = 2 i: the mean of x is 25.5 + 0.5.
std::string CommaSample() {
  return SampleFileText(SampleColumn([](int i) { return std::to_string(i) + ",5"; }),
                        NumberColumn([](int i) { return 2 * i; }));
}

// The user's decimal mark, set as the regional settings set it, and the
// broadcast with which they announce it (lParam "intl"; other programs send
// none).
void SetUserDecimalMark(const wchar_t* mark) {
  ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, mark)) << GetLastError();
}
void BroadcastSettingsChange(const wchar_t* section) {
  DWORD_PTR answer = 0;
  ASSERT_NE(SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(section),
                                SMTO_ABORTIFHUNG, 5000, &answer),
            0)
      << GetLastError();
  QCoreApplication::processEvents();
}

// A shown window in a working directory of its own; the user's decimal mark
// is the full stop again afterwards.
class Window : public ::testing::Test {
 protected:
  Window() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(directory.path());
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
  }
  ~Window() override {
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L".");
    std::filesystem::current_path(previous_);
  }

  QStringList MemoLines() const { return form.Memo1->toPlainText().split(QLatin1Char('\n')); }

  TemporaryDirectory directory;
  TForm1 form;

 private:
  std::filesystem::path previous_;
};

TEST_F(Window, TakesTheDecimalMarkAfreshWhenWindowsAnnouncesChangedSettings) {
  ASSERT_EQ(form.state.DecimalMark, '.') << "the test starts from the full stop";
  directory.Write("data.txt", CommaSample());
  for (const wchar_t* section : {L"intl", static_cast<const wchar_t*>(nullptr)}) {
    const char* name = section != nullptr ? "intl" : "no section";
    SetUserDecimalMark(L",");
    EXPECT_EQ(form.state.DecimalMark, '.') << name << ": nothing changes before the message";
    BroadcastSettingsChange(section);
    EXPECT_EQ(form.state.DecimalMark, ',') << name;
    EXPECT_EQ(form.Chart1->model.Labels.decimalMark, ',') << name;

    form.Memo1->clear();
    form.Button1Click();
    const QStringList lines = MemoLines();
    ASSERT_GE(lines.size(), 52) << name;
    EXPECT_EQ(lines[1], QStringLiteral("( 1,5 ; 2 )")) << name;
    EXPECT_EQ(lines[51], QStringLiteral("Среднее значение х=26")) << name;
    EXPECT_EQ(lines[52], QStringLiteral("Среднее значение y=51")) << name;

    SetUserDecimalMark(L".");
    BroadcastSettingsChange(section);
    EXPECT_EQ(form.state.DecimalMark, '.') << name;
    EXPECT_THROW(form.Button1Click(), pairstat::EConvertError) << name << ": 1,5 is no number again";
  }
}

// The fonts as Windows gives them: each holds every letter of the window's
// Russian texts, and the controls stand where the measured text height puts
// them.
TEST_F(Window, DrawsItsRussianTextsWithFontsThatHoldThem) {
  const QString russian = QString::fromUtf8(kFormCaption) + QString::fromUtf8(kButton1.caption) +
                          QString::fromUtf8(kButton2.caption) + QString::fromUtf8(kButton3.caption) +
                          QStringLiteral("Исходная выборкаСреднее значение хОценка коэффициента корреляции"
                                         "Параметры линии регрессииУравнение");
  struct Drawn {
    const char* what;
    QFont font;
  };
  const Drawn drawn[] = {{"form", form.font()},
                         {"memo", form.Memo1->font()},
                         {"button", form.Button1->font()},
                         {"chart", form.Chart1->font()},
                         {"failure box", QApplication::font("QMessageBox")}};
  for (const Drawn& d : drawn) {
    const QFontInfo info(d.font);
    std::cout << d.what << ": " << info.family().toStdString() << ", " << info.pixelSize() << " px, "
              << QFontMetrics(d.font).height() << " high\n";
    EXPECT_TRUE(d.font.families().isEmpty() || d.font.families().contains(info.family()) ||
                d.font.family() == info.family())
        << d.what << " got " << info.family().toStdString() << ", none of the families asked for";
    const QFontMetrics metrics(d.font);
    for (const QChar c : russian) {
      if (c.isSpace()) continue;
      EXPECT_TRUE(metrics.inFont(c)) << d.what << ": " << QString(c).toStdString();
    }
  }
  const int measured = QFontMetrics(form.font()).height();
  EXPECT_EQ(form.Button1->geometry(), ScaledForTextHeight(kButton1.geometry, measured));
  EXPECT_EQ(form.Chart1->geometry(), ScaledForTextHeight(kChart1.geometry, measured));
}

// Another program may write data.txt as soon as a load has failed, as
// Notepad does when it saves: open for writing, sharing reading alone.
TEST_F(Window, AFailedLoadLeavesTheFileToAnEditor) {
  directory.Write("data.txt", "header\r\n1\r\nbad\r\n");
  EXPECT_THROW(form.Button1Click(), pairstat::EConvertError);
  EXPECT_FALSE(form.state.DataFile.IsOpen());

  const std::wstring name = (directory.path() / "data.txt").wstring();
  const HANDLE editor = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, TRUNCATE_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(editor, INVALID_HANDLE_VALUE) << "refused with " << GetLastError();
  const std::string fixed = SampleFileText(NumberColumn([](int i) { return i; }), NumberColumn([](int i) { return -i; }));
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(editor, fixed.data(), static_cast<DWORD>(fixed.size()), &written, nullptr));
  CloseHandle(editor);

  form.Button1Click();
  const QStringList lines = MemoLines();
  ASSERT_EQ(lines.size(), 61) << "60 lines and the line end of the last";
  EXPECT_EQ(lines[59], QStringLiteral("Уравнение линии регрессии 0 + -1 * x"));
}

// Whatever the window's thread computes with (Windows starts a thread with
// a 53-bit significand, 0x027F; a library may leave 24 bits or another
// rounding), the load and the plot compute in the extended format, as at
// the extended word, and the thread's word comes back.
TEST_F(Window, CommandsComputeInTheExtendedFormatWhateverTheThreadsPrecision) {
  std::filesystem::copy_file(PAIRSTAT_EXAMPLES_DIR "/data.txt", directory.path() / "data.txt");
  TForm1 reference;  // the same commands at the extended word
  pairstat::x87::SetControlWord(pairstat::x87::kExtendedControlWord);
  reference.Button1Click();
  reference.Button3Click();
  const auto& expected = reference.Chart1->Series2.points();
  ASSERT_EQ(expected.size(), 201u);

  const std::string report = pairstat::testing::ReadFile(PAIRSTAT_FIXTURES_DIR "/us-arrests.report");
  struct Word {
    const char* name;
    unsigned short word;
  };
  for (const Word& thread : {Word{"Windows' thread", 0x027F}, Word{"24 bits", 0x007F}, Word{"toward zero", 0x0F7F}}) {
    TForm1 window;
    pairstat::x87::SetControlWord(thread.word);
    window.Button1Click();
    window.Button3Click();
    const unsigned short after = pairstat::x87::ControlWord();
    pairstat::x87::SetControlWord(pairstat::x87::kExtendedControlWord);
    EXPECT_EQ(after, thread.word) << thread.name;

    EXPECT_EQ(window.Memo1->toPlainText().toStdString(), report) << thread.name;
    const auto& line = window.Chart1->Series2.points();
    ASSERT_EQ(line.size(), 201u) << thread.name;
    int differing = 0;
    for (std::size_t i = 0; i < line.size(); ++i)
      differing += line.PointAt(i).y != expected.PointAt(i).y ? 1 : 0;
    EXPECT_EQ(differing, 0) << thread.name << ": points of the line";
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  Application application(argc, argv);
  return RUN_ALL_TESTS();
}
