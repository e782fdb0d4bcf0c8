#pragma once
// The application object: its title, and the failure display for whatever
// a command throws. A failure ends the command; the box shows its message
// and the event loop goes on.

#include <QApplication>
#include <QString>
#include <string>

class Application : public QApplication {
 public:
  Application(int& argc, char** argv);

  const QString& title() const { return title_; }
  bool notify(QObject* receiver, QEvent* event) override;

  // Shows the failure box: the message with its final full stop, the title
  // as caption, the stop icon, one OK button, modal over the whole program.
  void ShowFailure(const std::string& message);

 private:
  QString title_;
};
