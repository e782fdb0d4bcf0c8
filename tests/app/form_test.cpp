#include "app/tform1.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QAccessible>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QTranslator>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <cxxabi.h>

#include <typeinfo>

#include <filesystem>
#include <map>
#include <functional>

#include "analysis/failures.h"
#include "app/application.h"
#include "app/application_title.h"
#include "app/form_placement.h"
#include "app/form_scaling.h"
#include "app/qt_translations.h"
#include "app/settings_change_filter.h"
#include "chart/drawing.h"
#include "tests/support/process_resources.h"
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
    form.activateWindow();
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
    bool textFits;  // the text wraps within its label: none of it is cut off
  };
  std::vector<Box> ClickExpectingBoxes(QWidget* button) {
    return BoxesWhile([&] { Click(button); });
  }
  static bool TextFits(const QMessageBox& box) {
    const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    return label != nullptr && label->sizeHint().width() <= label->width();
  }
  // Notes each message box once it has been shown and closes it with OK,
  // from the box's own event loop. It waits for events, never for a timer,
  // so the tests need no clock that runs (a faked one may stand still).
  class BoxCloser : public QObject {
   public:
    std::vector<Box> boxes;

   protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
      auto* box = qobject_cast<QMessageBox*>(watched);
      if (box != nullptr && event->type() == QEvent::Show)
        QMetaObject::invokeMethod(
            box,
            [this, box] {
              boxes.push_back({box->text(), box->windowTitle(), box->icon(), static_cast<int>(box->buttons().size()),
                               box->windowModality() == Qt::ApplicationModal, box->size(), TextFits(*box)});
              box->button(QMessageBox::Ok)->click();
            },
            Qt::QueuedConnection);
      return false;
    }
  };
  std::vector<Box> BoxesWhile(const std::function<void()>& action) {
    BoxCloser closer;
    qApp->installEventFilter(&closer);
    action();
    qApp->removeEventFilter(&closer);
    return closer.boxes;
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

// The frame lies inside the screen it stands on: at the stored place, or,
// where no screen holds that place, on the primary screen. The run on a
// screen away from the stored place is registered apart.
TEST_F(Form, FrameLiesOnAScreen) {
  const QScreen* screen = QGuiApplication::screenAt(form.frameGeometry().center());
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->availableGeometry().contains(form.frameGeometry()))
      << form.frameGeometry().x() << "," << form.frameGeometry().y();
}

// The icon that the window shows, in each size a window manager draws, made
// from the same drawing as the installed hicolor icons of the menu.
TEST_F(Form, CarriesTheProgramIconInEveryWindowSize) {
  const QIcon icon = form.windowIcon();
  for (const int side : {16, 32, 48, 64}) {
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

// The form's font keeps the recorded 11 pixels at 96 dpi and grows with the
// screen's resolution elsewhere, rounded to the nearest pixel (16.5 -> 17 at
// 144 dpi). The run at 144 dpi is registered apart, with Qt's high-DPI
// scaling off: where Qt scales, the form sees 96 dpi.
TEST_F(Form, FontFollowsTheScreensResolution) {
  const std::map<int, int> fontPixelsAtDpi{{96, 11}, {144, 17}};
  const auto expected = fontPixelsAtDpi.find(form.logicalDpiY());
  ASSERT_NE(expected, fontPixelsAtDpi.end()) << form.logicalDpiY() << " dpi";
  EXPECT_EQ(form.font().pixelSize(), expected->second);
}

// The chart (and so the report tool's picture of it) writes its labels in
// letters as large as the form's at the recorded resolution.
TEST_F(Form, TheChartsLettersAreAsLargeAsTheFormsAtTheRecordedResolution) {
  if (form.logicalDpiY() != kRecordedDpi) GTEST_SKIP() << "the letters are recorded at 96 dpi";
  EXPECT_EQ(QFontInfo(form.Chart1->font()).pixelSize(), QFontInfo(form.font()).pixelSize());
  EXPECT_EQ(QFontInfo(pairstat::chart::PictureStyle().font).pixelSize(), QFontInfo(form.font()).pixelSize());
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
      {form.Button1, "Button1", "TButton", {16, 16, 161, 33}, "Открыть файл и выборкой"},
      {form.Memo1, "Memo1", "TMemo", {16, 64, 481, 409}, ""},
      {form.Button2, "Button2", "TButton", {344, 16, 153, 33}, "Выход"},
      {form.Chart1, "Chart1", "TChart", {504, 16, 417, 457}, ""},
      {form.Button3, "Button3", "TButton", {184, 16, 153, 33}, "График"},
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
  // Enter breaks the line; Tab moves the focus on.
  form.Memo1->setFocus();
  QTest::keyClicks(form.Memo1, "ab");
  QTest::keyClick(form.Memo1, Qt::Key_Return);
  QTest::keyClicks(form.Memo1, "c");
  EXPECT_EQ(memo.toPlainText(), QStringLiteral("ab\nc"));
  QTest::keyClick(form.Memo1, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), form.Button2);
}

TEST_F(Form, SystemColoursFollowThePaletteAndChangeWithIt) {
  const QPalette saved = QApplication::palette();
  QPalette dark = saved;
  dark.setColor(QPalette::Button, QColor(50, 50, 50));
  dark.setColor(QPalette::Window, QColor(60, 60, 60));
  dark.setColor(QPalette::WindowText, QColor(240, 240, 240));
  dark.setColor(QPalette::Base, QColor(36, 36, 36));
  dark.setColor(QPalette::Text, QColor(230, 230, 230));
  for (const QPalette& palette : {dark, saved}) {
    QApplication::setPalette(palette);
    QApplication::processEvents();
    EXPECT_EQ(form.palette().color(QPalette::Window), palette.color(QPalette::Button)) << "the form's face";
    const QImage memo = form.Memo1->grab().toImage();
    EXPECT_EQ(QColor(memo.pixel(memo.width() / 2, memo.height() / 2)), palette.color(QPalette::Base)) << "the memo's window colour";
    EXPECT_EQ(form.Memo1->palette().color(QPalette::Text), palette.color(QPalette::Text));
    const QImage chart = form.Chart1->grab().toImage();
    EXPECT_EQ(QColor(chart.pixel(2, chart.height() / 3)), palette.color(QPalette::Button)) << "the chart's face";
    const QImage client = form.client->grab().toImage();
    EXPECT_EQ(QColor(client.pixel(8, 8)), palette.color(QPalette::Button)) << "the form's face on screen";
  }
}

TEST_F(Form, EnterPressesTheFocusedButtonOnceHoweverLongItIsHeld) {
  WriteLineSample();
  form.Button1->setFocus();
  QTest::keyClick(form.Button1, Qt::Key_Return);
  EXPECT_EQ(MemoLines().size(), 61);
  QTest::keyClick(form.Button1, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(MemoLines().size(), 121);
  QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
  QApplication::sendEvent(form.Button1, &repeated);
  QTest::keyClick(form.Button1, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(MemoLines().size(), 121) << "neither a repeat nor Ctrl+Enter presses it";
  form.Button3->setFocus();
  QTest::keyClick(form.Button3, Qt::Key_Return);
  EXPECT_EQ(form.Chart1->Series1.points().size(), 50u);
  form.Button2->setFocus();
  QTest::keyClick(form.Button2, Qt::Key_Return);
  EXPECT_FALSE(form.isVisible());
}

TEST_F(Form, ScreenReadersSeeAFrameANamedMemoAndADescribedChart) {
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->role(), QAccessible::Window);
  EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("ТВиМС задача № 10"));
  QAccessibleInterface* memo = QAccessible::queryAccessibleInterface(form.Memo1);
  EXPECT_EQ(memo->role(), QAccessible::EditableText);
  EXPECT_EQ(memo->text(QAccessible::Name), QStringLiteral("Отчёт"));
  EXPECT_FALSE(memo->text(QAccessible::Description).isEmpty());
  QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(form.Chart1);
  EXPECT_EQ(chart->role(), QAccessible::Chart);
  EXPECT_EQ(chart->text(QAccessible::Name), QStringLiteral("Выборка и линия регрессии"));
  EXPECT_EQ(chart->text(QAccessible::Description),
            QStringLiteral("Series1: 0 точек; Series2: 0 точек; ось X от 0 до 0; ось Y от 0 до 0"));
  Click(form.Button3);
  EXPECT_TRUE(chart->text(QAccessible::Description).startsWith(QStringLiteral("Series1: 50 точек; Series2: 201 точка; ось X от -10")))
      << chart->text(QAccessible::Description).toStdString();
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
  form.Memo1->moveCursor(QTextCursor::Start);
  Click(form.Button1);
  lines = MemoLines();
  ASSERT_EQ(lines.size(), 121);
  EXPECT_EQ(lines.mid(60, 60), lines.mid(0, 60));
  QApplication::processEvents();
  EXPECT_TRUE(form.Memo1->textCursor().atEnd()) << "and follows every report";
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

TEST_F(Form, UndoTakesBackTypingAfterTheReportButNeverTheReport) {
  WriteLineSample();
  form.Memo1->setFocus();
  QTest::keyClicks(form.Memo1, "Ivanov");
  Click(form.Button1);
  QApplication::processEvents();
  QTest::keyClicks(form.Memo1, "!");
  ASSERT_TRUE(form.Memo1->toPlainText().endsWith(QLatin1Char('!')));
  for (int press = 0; press < 3; ++press) QTest::keyClick(form.Memo1, Qt::Key_Z, Qt::ControlModifier);
  const QStringList lines = MemoLines();
  ASSERT_EQ(lines.size(), 61);
  EXPECT_EQ(lines[0], QStringLiteral("Ivanov"));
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
  EXPECT_TRUE(boxes[0].textFits) << "a long run of digits wraps rather than being cut off";
  // A place to wrap after every 60 characters without a blank, and only
  // there.
  qsizetype run = 0;
  for (const QChar c : boxes[0].text) {
    if (c == QChar(0x200B)) {
      EXPECT_EQ(run, 60);
      run = 0;
    } else {
      run = c.isSpace() ? 0 : run + 1;
      ASSERT_LE(run, 60);
    }
  }
  QString shown = boxes[0].text;
  shown.remove(QChar(0x200B));
  EXPECT_TRUE(shown.startsWith(QStringLiteral("'777"))) << "the message begins with the bad line itself";
  EXPECT_TRUE(shown.endsWith(QStringLiteral("7x' is not a valid floating point value.")));
  EXPECT_LT(shown.size(), 2000);
  // Its beginning, how many characters are left out, and its end: the whole
  // message, and nothing else but places to wrap.
  const QString message = QStringLiteral("'") + QString::fromStdString(line) +
                          QStringLiteral("x' is not a valid floating point value.");
  const QRegularExpressionMatch cut =
      QRegularExpression(QStringLiteral("^(.*) … \\((\\d+) characters left out\\) … (.*)$")).match(shown);
  ASSERT_TRUE(cut.hasMatch()) << shown.left(100).toStdString();
  EXPECT_TRUE(message.startsWith(cut.captured(1)));
  EXPECT_TRUE(message.endsWith(cut.captured(3)));
  // The first 600 characters and the last 120: the bad line's start and the
  // whole of the sentence after it.
  EXPECT_EQ(cut.captured(1).size(), 600);
  EXPECT_EQ(cut.captured(3).size(), 120);
  EXPECT_EQ(cut.captured(1).size() + cut.captured(2).toLongLong() + cut.captured(3).size(), message.size());
}

// A message of 760 characters is shown whole, one of 761 cut.
TEST_F(Form, OnlyAMessageLongerThan760CharactersIsCut) {
  for (const auto& [length, cut] : {std::pair{760, false}, {761, true}}) {
    // "'LINE' is not a valid floating point value.": 39 characters more.
    const std::string line = std::string(static_cast<std::size_t>(length - 40), '7') + "x";
    directory.Write("data.txt", "header\r\n" + line + "\r\n");
    const std::vector<Box> boxes = ClickExpectingBoxes(form.Button1);
    ASSERT_EQ(boxes.size(), 1u) << length;
    QString shown = boxes[0].text;
    shown.remove(QChar(0x200B));
    EXPECT_EQ(shown.contains(QStringLiteral("characters left out")), cut) << length;
    if (!cut) {
      EXPECT_EQ(shown.size(), length);
    }
  }
}

TEST_F(Form, RunningOutOfMemoryShowsABoxAndTheWindowGoesOn) {
#ifdef PAIRSTAT_SANITIZED
  GTEST_SKIP() << "operator new does not throw under AddressSanitizer";
#endif
  if (!pairstat::testing::kLimitsAddressSpace) GTEST_SKIP() << "no limit of the process's memory here";
  // A line of 300 MB where the process may grow by 150 MB at most.
  directory.Write("data.txt", "header\r\n" + std::string(300'000'000, '7') + "\r\n");
  std::vector<Box> boxes;
  {
    const pairstat::testing::AddressSpaceCeiling ceiling(150'000'000);
    boxes = ClickExpectingBoxes(form.Button1);
  }
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QStringLiteral("Out of memory."));

  WriteLineSample();
  Click(form.Button1);
  EXPECT_EQ(MemoLines().size(), 61);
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

TEST_F(Form, ACommandShowsItsOwnFailureRatherThanPassingItOn) {
  // Outside any event, as a command run by a keyboard shortcut or a timer is.
  std::vector<Box> boxes;
  EXPECT_NO_THROW(boxes = BoxesWhile([] { RunCommand([] { throw pairstat::EInOutError(2); }); }));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QStringLiteral("File not found."));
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
  EXPECT_EQ(form.clientArea->verticalScrollBar()->maximum(), 473 - form.clientArea->viewport()->height());
  form.resize(941, 516);
  QApplication::processEvents();
  EXPECT_FALSE(form.clientArea->horizontalScrollBar()->isVisible());
}

// The window system's everyday events (here X11's PropertyNotify, which a
// desktop also sends when settings change) are no settings message: the
// form takes its number marks afresh only when told of a change.
TEST_F(Form, EverydayNativeEventsBringNoLocaleChange) {
  struct Counter : QObject {
    int changes = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      changes += event->type() == QEvent::LocaleChange;
      return false;
    }
  } counter;
  form.installEventFilter(&counter);
  unsigned char propertyNotify[32] = {28};
  SettingsChangeFilter filter;
  EXPECT_FALSE(filter.nativeEventFilter("xcb_generic_event_t", propertyNotify, nullptr));
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(counter.changes, 0);
  form.removeEventFilter(&counter);
}

TEST_F(Form, LocaleChangeTakesTheDecimalMarkAfresh) {
  form.state.DecimalMark = ',';
  QEvent change(QEvent::LocaleChange);
  QApplication::sendEvent(&form, &change);
  EXPECT_EQ(form.state.DecimalMark, '.') << "the test runs in the C locale";
  EXPECT_EQ(form.Chart1->model.Labels.decimalMark, '.');
  EXPECT_EQ(form.Chart1->model.Labels.thousandsSeparator, ",");
}

// The failure box's one button reads "OK" in Russian too.
TEST(QtTranslations, QtsOwnTextsComeInTheUsersLanguage) {
  QTranslator* russian = InstallQtTranslations(*qApp, QLocale(QLocale::Russian, QLocale::Russia));
  ASSERT_NE(russian, nullptr) << "Qt's translations are not installed";
  TMemo memo(nullptr);
  const std::unique_ptr<QMenu> menu(memo.createStandardContextMenu());
  QStringList actions;
  for (const QAction* action : menu->actions()) actions << action->text();
  QCoreApplication::removeTranslator(russian);
  delete russian;
  EXPECT_TRUE(actions.join(QLatin1Char(' ')).contains(QStringLiteral("Копировать"))) << actions.join(' ').toStdString();
  EXPECT_EQ(InstallQtTranslations(*qApp, QLocale::c()), nullptr) << "Qt's texts are English already";
}

TEST(FormPlacement, KeepsWhatFitsMovesAndShrinksTheRest) {
  const QRect stored(63, 158, 941, 516);
  const std::pair<QRect, QRect> cases[] = {
      {QRect(0, 0, 1280, 800), stored},
      {QRect(0, 0, 1920, 1080), stored},
      {QRect(0, 0, 640, 400), QRect(0, 0, 640, 400)},        // 1280 x 800 at a scale factor of 2
      {QRect(0, 0, 960, 600), QRect(19, 84, 941, 516)},      // moved just far enough
      {QRect(0, 30, 1280, 600), QRect(63, 114, 941, 516)},   // a panel above: only the height moves
      {QRect(1280, 0, 800, 600), QRect(1280, 84, 800, 516)}, // a second screen on the right
      {QRect(), stored},                                      // no screen known
  };
  for (const auto& [available, expected] : cases) EXPECT_EQ(FitIntoArea(stored, available), expected) << available.x() << "," << available.y() << " " << available.width() << "x" << available.height();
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
