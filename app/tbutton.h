#pragma once
// A plain push button, neither default nor cancel button. Besides Space,
// Enter presses it while it has the focus, as on most desktops.

#include <QPushButton>

class TButton : public QPushButton {
 public:
  TButton(const QString& caption, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
