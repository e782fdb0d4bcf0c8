#include "app/application.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QLocale>
#include <QMessageBox>
#include <QWidget>
#include <exception>
#include <new>

#include "app/application_title.h"
#include "app/qt_translations.h"
#include "analysis/failures.h"

namespace {

// The icon in every size the resources hold, read by Qt's own PNG reader:
// QIcon::addFile, and a reader left to detect the format, first load every
// icon engine and image format plugin, which costs the start a tenth of its
// time.
QIcon WindowIcon() {
  QIcon icon;
  for (const QFileInfo& size : QDir(QStringLiteral(":/icons")).entryInfoList(QDir::Files)) {
    QImageReader reader(size.filePath(), "png");
    reader.setAutoDetectImageFormat(false);
    icon.addPixmap(QPixmap::fromImage(reader.read()));
  }
  return icon;
}

// Characters of a message that the box shows in full; of a longer one it
// shows the beginning and the end.
constexpr qsizetype kShownHead = 600;
constexpr qsizetype kShownTail = 120;
constexpr qsizetype kLongestUnbrokenRun = 60;

// The message as the box can show it on any screen: a very long one is cut
// in the middle, and long runs without a blank (a line of digits) get
// places where the text may wrap.
QString BoxText(const std::string& message) {
  QString text = QString::fromStdString(message);
  if (text.size() > kShownHead + kShownTail + 40) {
    const qsizetype left = text.size() - kShownHead - kShownTail;
    text = text.left(kShownHead) + QStringLiteral(" … (%1 characters left out) … ").arg(left) + text.right(kShownTail);
  }
  QString wrappable;
  qsizetype run = 0;
  for (const QChar c : text) {
    run = c.isSpace() ? 0 : run + 1;
    if (run > kLongestUnbrokenRun) {
      wrappable += QChar(0x200B);  // zero-width space: a place to wrap
      run = 1;
    }
    wrappable += c;
  }
  return wrappable;
}

// What the box says for a failure: its own message, and for a lack of
// memory words a user understands rather than the exception's name.
std::string FailureMessage(const std::exception& failure) {
  if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) return "Out of memory";
  return failure.what();
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  title_ = ApplicationTitle(applicationFilePath());
  setApplicationName(title_);
  setWindowIcon(WindowIcon());
  InstallQtTranslations(*this, QLocale::system());
  installNativeEventFilter(&settingsChange_);
}

void RunCommand(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& failure) {
    auto* application = dynamic_cast<Application*>(QCoreApplication::instance());
    if (application == nullptr) throw;  // only the program's own application object shows failures
    application->ShowFailure(FailureMessage(failure));
  }
}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& failure) {
    ShowFailure(FailureMessage(failure));
  }
  return true;
}

void Application::ShowFailure(const std::string& message) {
  // No drag or pressed-button state may outlive the failed command.
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();

  QMessageBox box(QMessageBox::Critical, title_, BoxText(pairstat::WithFinalFullStop(message)), QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}
