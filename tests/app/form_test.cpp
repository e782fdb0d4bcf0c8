#include "app/tform1.h"

#include <QAbstractButton>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <cxxabi.h>
#include <unistd.h>

#include <typeinfo>

#include <filesystem>
#include <functional>

#include "app/application.h"
#include "app/application_title.h"
#include "app/form_scaling.h"
#include "tests/support/temporary_directory.h"

namespace {

using pairstat::testing::NumberColumn;
using pairstat::testing::SampleFileText;
using pairstat::testing::TemporaryDirectory;

std::string ClassName(const QWidget& widget) {
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(widget).name(), nullptr, nullptr, &status);
  const std::string result = status == 0 ? name : typeid(widget).name();
  std::free(name);
  return result;
}

// Every test gets a fresh window, run in its own working directory.
class Form : public ::testing::Test {
 protected:
  Form() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(directory.path());
    form.show();
    QApplication::setActiveWindow(&form);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
  }
  ~Form() override { std::filesystem::current_path(previous_); }

  void WriteLineSample() {
    directory.Write("data.txt", SampleFileText(NumberColumn([](int i) { return i; }),
                                               NumberColumn([](int i) { return 2 * i + 1; })));
  }
  void Click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }
  QStringList MemoLines() const { return form.Memo1->toPlainText().split(QLatin1Char('\n')); }

  // Clicks button while watching for the failure box; returns the boxes
  // seen (text, caption), each closed with OK.
  struct Box {
    QString text, caption;
    QMessageBox::Icon icon;
    int buttons;
    bool applicationModal;
    QSize size;
  };
  std::vector<Box> ClickExpectingBoxes(QWidget* button) {
    std::vector<Box> boxes;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        boxes.push_back({box->text(), box->windowTitle(), box->icon(),
                         static_cast<int>(box->buttons().size()),
                         box->windowModality() == Qt::ApplicationModal, box->size()});
        box->button(QMessageBox::Ok)->click();
      }
    });
    watcher.start(10);
    Click(button);
    return boxes;
  }

  TemporaryDirectory directory;
  TForm1 form;

 private:
  std::filesystem::path previous_;
};

TEST_F(Form, StandsAtItsStoredPlaceWithItsCaption) {
  EXPECT_EQ(form.windowTitle(), QStringLiteral("ТВиМС задача № 10"));
  EXPECT_EQ(form.frameGeometry().topLeft(), QPoint(63, 158));
  EXPECT_EQ(form.frameGeometry().size(), QSize(941, 516)) << "no window manager adds a frame here";
  EXPECT_EQ(form.objectName(), QStringLiteral("Form1"));
  EXPECT_TRUE(form.Memo1->toPlainText().isEmpty());
}

// The icon that the window and the desktop's menu show, in each size of the
// installed hicolor icons, all rendered from one drawing.
TEST_F(Form, CarriesTheProgramIconInEveryInstalledSize) {
  const QIcon icon = form.windowIcon();
  for (const int side : {16, 32, 48, 64, 128, 256}) {
    EXPECT_TRUE(icon.availableSizes().contains(QSize(side, side))) << side;
    const QImage image = icon.pixmap(side, side).toImage();
    EXPECT_EQ(image.size(), QSize(side, side));
    // The drawing's red points show at every size.
    bool red = false;
    for (int y = 0; y < image.height() && !red; ++y)
      for (int x = 0; x < image.width() && !red; ++x) {
        const QColor colour = image.pixelColor(x, y);
        red = colour.red() > 180 && colour.green() < 90 && colour.blue() < 90;
      }
    EXPECT_TRUE(red) << side;
  }
}

TEST_F(Form, ControlsMatchTheStoredLayoutInTabOrder) {
  struct Expected {
    QWidget* widget;
    const char* name;
    const char* className;
    QRect geometry;
    const char* caption;
  };
  const Expected table[] = {
      {form.Button1, "Button1", "QPushButton", {16, 16, 161, 33}, "Открыть файл и выборкой"},
      {form.Memo1, "Memo1", "TMemo", {16, 64, 481, 409}, ""},
      {form.Button2, "Button2", "QPushButton", {344, 16, 153, 33}, "Выход"},
      {form.Chart1, "Chart1", "TChart", {504, 16, 417, 457}, ""},
      {form.Button3, "Button3", "QPushButton", {184, 16, 153, 33}, "График"},
  };
  ASSERT_EQ(QFontMetrics(form.font()).height(), kRecordedTextHeight) << "the test font must measure 13";
  for (const Expected& control : table) {
    EXPECT_EQ(control.widget->objectName(), QString::fromLatin1(control.name));
    EXPECT_EQ(ClassName(*control.widget), control.className);
    EXPECT_EQ(control.widget->geometry(), control.geometry) << control.name;
    EXPECT_EQ(control.widget->parentWidget(), form.client) << control.name;
    if (auto* button = qobject_cast<QPushButton*>(control.widget)) {
      EXPECT_EQ(button->text(), QString::fromUtf8(control.caption));
      EXPECT_FALSE(button->isDefault() || button->autoDefault()) << control.name;
    }
  }
  // Tab from the first button walks the focusable controls in stored order;
  // the chart takes no focus.
  form.Button1->setFocus();
  for (QWidget* next : {static_cast<QWidget*>(form.Memo1), static_cast<QWidget*>(form.Button2),
                        static_cast<QWidget*>(form.Button3), static_cast<QWidget*>(form.Button1)}) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
  }
}

TEST_F(Form, MemoKeepsTheTextBoxDefaults) {
  const TMemo& memo = *form.Memo1;
  EXPECT_FALSE(memo.isReadOnly());
  EXPECT_EQ(memo.lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_EQ(memo.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(memo.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_TRUE(memo.tabChangesFocus());
  EXPECT_EQ(memo.maximumBlockCount(), 0);
  EXPECT_EQ(memo.palette().color(QPalette::Base), QColor(Qt::white));
  // Enter breaks the line; Tab moves the focus on.
  form.Memo1->setFocus();
  QTest::keyClicks(form.Memo1, "ab");
  QTest::keyClick(form.Memo1, Qt::Key_Return);
  QTest::keyClicks(form.Memo1, "c");
  EXPECT_EQ(memo.toPlainText(), QStringLiteral("ab\nc"));
  QTest::keyClick(form.Memo1, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), form.Button2);
}

TEST_F(Form, LoadAppendsTheReportAndAgainBelowIt) {
  WriteLineSample();
  Click(form.Button1);
  QStringList lines = MemoLines();
  ASSERT_EQ(lines.size(), 61) << "60 lines, each ended by a break";
  EXPECT_EQ(lines[0], QStringLiteral("Исходная выборка"));
  EXPECT_EQ(lines[1], QStringLiteral("( 1 ; 3 )"));
  EXPECT_EQ(lines[59], QStringLiteral("Уравнение линии регрессии 1 + 2 * x"));
  EXPECT_EQ(lines[60], QString());
  QApplication::processEvents();
  EXPECT_TRUE(form.Memo1->textCursor().atEnd()) << "the caret follows the report, so its end shows";
  Click(form.Button1);
  lines = MemoLines();
  ASSERT_EQ(lines.size(), 121);
  EXPECT_EQ(lines.mid(60, 60), lines.mid(0, 60));
}

TEST_F(Form, TypedTextStaysAndTheReportStartsBelowIt) {
  WriteLineSample();
  form.Memo1->setFocus();
  QTest::keyClicks(form.Memo1, "Ivanov");
  Click(form.Button1);
  const QStringList lines = MemoLines();
  ASSERT_EQ(lines.size(), 61) << "no break after the last line when the text had none";
  EXPECT_EQ(lines[0], QStringLiteral("Ivanov"));
  EXPECT_EQ(lines[1], QStringLiteral("Исходная выборка"));
  EXPECT_EQ(lines[60], QStringLiteral("Уравнение линии регрессии 1 + 2 * x"));
}

TEST_F(Form, FailedLoadShowsOneBoxAndTheWindowStaysUsable) {
  const std::vector<Box> boxes = ClickExpectingBoxes(form.Button1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QStringLiteral("File not found."));
  EXPECT_EQ(boxes[0].caption, static_cast<Application*>(qApp)->title());
  EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
  EXPECT_EQ(boxes[0].buttons, 1);
  EXPECT_TRUE(boxes[0].applicationModal);
  EXPECT_TRUE(form.Memo1->toPlainText().isEmpty());

  WriteLineSample();
  Click(form.Button1);
  EXPECT_EQ(MemoLines().size(), 61);
}

TEST_F(Form, FailureInTheEstimatesKeepsTheLinesAlreadyAppended) {
  directory.Write("data.txt", SampleFileText(NumberColumn([](int) { return 3; }), NumberColumn([](int i) { return i; })));
  const std::vector<Box> boxes = ClickExpectingBoxes(form.Button1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QStringLiteral("Invalid floating point operation."));
  const QStringList lines = MemoLines();
  ASSERT_EQ(lines.size(), 55);
  EXPECT_EQ(lines[53], QStringLiteral("Оценка коэф-та кореляции0"));
}

TEST_F(Form, ABadLineOfAMegabyteGivesABoxThatFitsTheScreen) {
  const std::string line(1 << 20, '7');
  directory.Write("data.txt", "header\r\n" + line + "x\r\n");
  const std::vector<Box> boxes = ClickExpectingBoxes(form.Button1);
  ASSERT_EQ(boxes.size(), 1u) << "and its OK button closed it";
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_LE(boxes[0].size.width(), screen.width());
  EXPECT_LE(boxes[0].size.height(), screen.height());
  QString shown = boxes[0].text;
  shown.remove(QChar(0x200B));
  EXPECT_TRUE(shown.startsWith(QStringLiteral("'777"))) << "the message begins as the rules give it";
  EXPECT_TRUE(shown.endsWith(QStringLiteral("7x' is not a valid floating point value.")));
  EXPECT_TRUE(shown.contains(QStringLiteral("characters left out")));
  EXPECT_LT(shown.size(), 2000);
}

TEST_F(Form, ABadLineInWindows1251IsShownReadably) {
  directory.Write("data.txt", "header\r\n\xF7\xE8\xF1\xEB\xEE\r\n");
  const std::vector<Box> boxes = ClickExpectingBoxes(form.Button1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QStringLiteral("'число' is not a valid floating point value."));
}

TEST_F(Form, FailureReleasesAMouseGrab) {
  form.Memo1->grabMouse();
  ClickExpectingBoxes(form.Button1);
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(Form, ExitClosesTheWindow) {
  Click(form.Button2);
  EXPECT_FALSE(form.isVisible());
}

TEST_F(Form, ClientAreaScrollsWhenTheWindowIsTooSmall) {
  form.resize(400, 300);
  QApplication::processEvents();
  EXPECT_TRUE(form.clientArea->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(form.clientArea->verticalScrollBar()->isVisible());
  EXPECT_EQ(form.clientArea->horizontalScrollBar()->maximum(), 921 - form.clientArea->viewport()->width());
  form.resize(941, 516);
  QApplication::processEvents();
  EXPECT_FALSE(form.clientArea->horizontalScrollBar()->isVisible());
}

TEST_F(Form, LocaleChangeTakesTheDecimalMarkAfresh) {
  form.state.DecimalMark = ',';
  QEvent change(QEvent::LocaleChange);
  QApplication::sendEvent(&form, &change);
  EXPECT_EQ(form.state.DecimalMark, '.') << "the test runs in the C locale";
  EXPECT_EQ(form.Chart1->model.Labels.decimalMark, '.');
  EXPECT_EQ(form.Chart1->model.Labels.thousandsSeparator, ",");
}

TEST(ApplicationTitle, CutsAtTheFirstDotAndLowersAllButTheFirst) {
  const std::pair<const char*, const char*> cases[] = {
      {"/usr/bin/pairstat", "Pairstat"}, {"SAMPLE.EXE", "Sample"},  {"/tmp/my.stats", "My"},
      {"/opt/x/My.Stats.exe", "My"},     {"ПРОГРАММА", "Программа"}, {"/a.b/prog", "Prog"},
      {"pairStat", "Pairstat"},           {"/x/.hidden", ""},
  };
  for (const auto& [path, title] : cases)
    EXPECT_EQ(ApplicationTitle(QString::fromUtf8(path)), QString::fromUtf8(title)) << path;
}

TEST(FormScaling, ScalesByMeasuredOverRecordedHeightRounded) {
  EXPECT_EQ(ScaledForTextHeight(QRect(16, 64, 481, 409), 13), QRect(16, 64, 481, 409));
  EXPECT_EQ(ScaledForTextHeight(QRect(16, 64, 481, 409), 16), QRect(20, 79, 592, 503));
  EXPECT_EQ(MultiplyDivide(13, 3, 2), 20) << "19.5 rounds away from zero";
  EXPECT_EQ(MultiplyDivide(-13, 3, 2), -20);
  EXPECT_EQ(MultiplyDivide(153, 15, 13), 177);
}

}  // namespace
