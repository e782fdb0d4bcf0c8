// The start-up peer: a plain Qt 6 program with the same window and the same
// standard controls as pairstat (three buttons, a plain-text box and an
// empty area where the chart goes), without any of pairstat's own code.

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("ТВиМС задача № 10"));
  window.setGeometry(63, 158, 941, 516);
  (new QPushButton(QStringLiteral("Открыть файл и выборкой"), &window))->setGeometry(16, 16, 161, 33);
  (new QPlainTextEdit(&window))->setGeometry(16, 64, 481, 409);
  (new QPushButton(QStringLiteral("Выход"), &window))->setGeometry(344, 16, 153, 33);
  (new QWidget(&window))->setGeometry(504, 16, 417, 457);
  (new QPushButton(QStringLiteral("График"), &window))->setGeometry(184, 16, 153, 33);
  window.show();
  return application.exec();
}
