#include "application.h"

#include <QMessageBox>
#include <QWidget>
#include <exception>

#include "application_title.h"
#include "failures.h"

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  Q_INIT_RESOURCE(resources);
  title_ = ApplicationTitle(applicationFilePath());
  setApplicationName(title_);
  setWindowIcon(QIcon(QStringLiteral(":/pairstat.png")));
}

void RunCommand(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& failure) {
    static_cast<Application*>(QCoreApplication::instance())->ShowFailure(failure.what());
  }
}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& failure) {
    ShowFailure(failure.what());
  }
  return true;
}

void Application::ShowFailure(const std::string& message) {
  // No drag or pressed-button state may outlive the failed command.
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();

  QMessageBox box(QMessageBox::Critical, title_,
                  QString::fromStdString(pairstat::WithFinalFullStop(message)),
                  QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}
