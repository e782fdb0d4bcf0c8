#pragma once
// The main window: three buttons along the top, the report memo below them
// on the left, the chart on the right, at the places the layout stores.
// The window owns the program-wide state that every command works on.

#include <QScrollArea>
#include <QWidget>

#include "analysis/program_state.h"
#include "app/tbutton.h"
#include "app/tmemo.h"
#include "chart/tchart.h"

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
  TButton* Button1;
  TMemo* Memo1;
  TButton* Button2;
  TChart* Chart1;
  TButton* Button3;

 protected:
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void PlaceControls();
  // The form's colour is the system's face colour of buttons.
  void TakeFaceColourFromPalette();
  // The decimal mark of the report and both marks of the chart's labels.
  void TakeNumberMarksFromLocale();
  // Before the window is first mapped: the size inside the frame, where the
  // window manager tells the frame ahead.
  void FitFrameBeforeMapping();
  // Once mapped: at most one correction, where the frame was not known.
  void KeepOuterSize();

  QRect outer_;  // the frame's place and size on the screen
  bool fitBeforeMapping_ = true;
  bool frameFitted_ = false;
};
