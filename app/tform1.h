#pragma once
// The main window: three buttons along the top, the report memo below them
// on the left, the chart on the right, at the places the layout stores.
// The window owns the program-wide state that every command works on.

#include <QPushButton>
#include <QScrollArea>
#include <QWidget>

#include "analysis/program_state.h"
#include "chart/tchart.h"
#include "app/tmemo.h"

class TForm1 : public QWidget {
 public:
  TForm1();

  // The commands of the three buttons.
  void Button1Click();  // load the sample and write the report
  void Button2Click();  // close the window, which ends the program
  void Button3Click();  // plot the sample and the regression line

  pairstat::ProgramState state;

  QScrollArea* clientArea;  // scrolls the controls when the window is too small
  QWidget* client;
  QPushButton* Button1;
  TMemo* Memo1;
  QPushButton* Button2;
  TChart* Chart1;
  QPushButton* Button3;

 protected:
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void PlaceControls();
  // The decimal mark of the report and both marks of the chart's labels.
  void TakeNumberMarksFromLocale();
  void KeepStoredOuterSize();

  bool frameFitted_ = false;
};
