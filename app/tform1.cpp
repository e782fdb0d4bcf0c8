#include "app/tform1.h"

#include <QEvent>
#include <QFontMetrics>
#include <QVBoxLayout>

#include <QAccessibleWidget>
#include <QScreen>

#include "analysis/load_command.h"
#include "app/application.h"
#include "app/form_layout.h"
#include "app/form_placement.h"
#include "app/form_scaling.h"
#include "app/frame_extents.h"
#include "chart/plot_command.h"
#include "platform/number_marks.h"

namespace {

// Tahoma where there is one: every Windows has it (its dialogs' font), it
// holds Cyrillic, and at 11 pixels its text is 13 high, as the layout was
// recorded with. Windows' own MS Sans Serif is a bitmap font of the system's
// code page, without Cyrillic outside Russian systems. Elsewhere DejaVu
// Sans, 13 high at 11 pixels too.
QFont FormFont(int logicalDpi) {
  QFont font;
  font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(logicalDpi == kRecordedDpi ? kFormFontPixels
                                               : MultiplyDivide(kFormFontPixels, logicalDpi, kRecordedDpi));
  return font;
}

TButton* MakeButton(QWidget* parent, const StoredControl& stored) {
  return new TButton(QString::fromUtf8(stored.caption), parent);
}

// Screen readers see the main window as a frame.
QAccessibleInterface* AccessibleForm(const QString&, QObject* object) {
  auto* form = dynamic_cast<TForm1*>(object);
  return form != nullptr ? new QAccessibleWidget(form, QAccessible::Window) : nullptr;
}

}  // namespace

TForm1::TForm1() {
  [[maybe_unused]] static const bool accessible = [] {
    QAccessible::installFactory(AccessibleForm);
    return true;
  }();
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QString::fromUtf8(kFormCaption));
  setFont(FormFont(logicalDpiY()));
  TakeFaceColourFromPalette();

  clientArea = new QScrollArea(this);
  clientArea->setFrameShape(QFrame::NoFrame);
  clientArea->setFocusPolicy(Qt::NoFocus);
  clientArea->setWidgetResizable(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(clientArea);

  client = new QWidget;
  client->setObjectName(QStringLiteral("client"));
  Button1 = MakeButton(client, kButton1);
  Memo1 = new TMemo(client);
  Memo1->setAccessibleName(QString::fromUtf8("Отчёт"));
  Memo1->setAccessibleDescription(
      QString::fromUtf8("Исходная выборка, средние, коэффициент корреляции и уравнение линии регрессии"));
  Button2 = MakeButton(client, kButton2);
  Chart1 = new TChart(client);
  Chart1->setAccessibleName(QString::fromUtf8("Выборка и линия регрессии"));
  Button3 = MakeButton(client, kButton3);
  PlaceControls();
  clientArea->setWidget(client);

  connect(Button1, &QPushButton::clicked, this, [this] { RunCommand([this] { Button1Click(); }); });
  connect(Button2, &QPushButton::clicked, this, [this] { RunCommand([this] { Button2Click(); }); });
  connect(Button3, &QPushButton::clicked, this, [this] { RunCommand([this] { Button3Click(); }); });

  TakeNumberMarksFromLocale();
  // The stored place, or where the window fits the screen. Moved before the
  // native window exists, the position is the frame's.
  const QScreen* on = QGuiApplication::screenAt(kFormPosition);
  outer_ = FitIntoArea(QRect(kFormPosition, kFormOuterSize),
                       (on != nullptr ? on : QGuiApplication::primaryScreen())->availableGeometry());
  move(outer_.topLeft());
  resize(outer_.size());
}

void TForm1::PlaceControls() {
  struct Control {
    QWidget* widget;
    const StoredControl& stored;
  };
  const Control inTabOrder[] = {
      {Button1, kButton1}, {Memo1, kMemo1}, {Button2, kButton2}, {Chart1, kChart1}, {Button3, kButton3}};
  const int measured = QFontMetrics(font()).height();
  QRect extent;
  QWidget* previous = nullptr;
  for (const Control& control : inTabOrder) {
    control.widget->setObjectName(QString::fromLatin1(control.stored.name));
    control.widget->setGeometry(ScaledForTextHeight(control.stored.geometry, measured));
    extent |= control.widget->geometry();
    if (previous != nullptr) setTabOrder(previous, control.widget);
    previous = control.widget;
  }
  // The scroll range reaches the controls' far edges, as the form's own
  // scroll bars would.
  client->setMinimumSize(extent.right() + 1, extent.bottom() + 1);
}

void TForm1::TakeFaceColourFromPalette() {
  QPalette face = palette();
  face.setColor(QPalette::Window, face.color(QPalette::Button));
  setPalette(face);
}

void TForm1::TakeNumberMarksFromLocale() {
  const pairstat::platform::NumberMarks marks = pairstat::platform::UserNumberMarks();
  state.DecimalMark = marks.decimalMark;
  Chart1->model.Labels = {marks.decimalMark, marks.thousandsSeparator};
}

void TForm1::Button1Click() {
  // A failed load lets go of the sample file at once rather than at the
  // next load: while the file is held, no editor can save a corrected
  // data.txt on Windows, where the file is shared for reading alone.
  try {
    pairstat::RunLoadCommand(state, Memo1->Lines);
  } catch (...) {
    state.DataFile.Release();
    throw;
  }
}

void TForm1::Button2Click() { close(); }

void TForm1::Button3Click() { pairstat::chart::RunPlotCommand(state, Chart1->Series1, Chart1->Series2); }

void TForm1::changeEvent(QEvent* event) {
  // The user's locale settings changed: the next load and report follow
  // the new decimal mark.
  if (event->type() == QEvent::LocaleChange) {
    pairstat::platform::AdoptUserLocale();
    TakeNumberMarksFromLocale();
    Chart1->update();
  }
  QWidget::changeEvent(event);
}

bool TForm1::event(QEvent* event) {
  // The stored size includes the frame that a window manager adds. The
  // first Show comes before the window is mapped.
  if (event->type() == QEvent::Show && fitBeforeMapping_) FitFrameBeforeMapping();
  if (event->type() == QEvent::Show || event->type() == QEvent::Move) KeepOuterSize();
  // The desktop's theme changed: the form's face follows the new palette.
  if (event->type() == QEvent::ApplicationPaletteChange) {
    const bool handled = QWidget::event(event);
    TakeFaceColourFromPalette();
    return handled;
  }
  return QWidget::event(event);
}

void TForm1::FitFrameBeforeMapping() {
  fitBeforeMapping_ = false;
  if (isMaximized() || isMinimized()) return;
  // The client area inside the frame, placed as the frame's inside.
  if (const std::optional<QMargins> frame = RequestFrameExtents(*this)) {
    setGeometry(outer_.marginsRemoved(*frame));
    frameFitted_ = true;
  }
}

void TForm1::KeepOuterSize() {
  const QSize frame = frameGeometry().size() - geometry().size();
  if (fitBeforeMapping_ || frameFitted_ || frame.isNull() || isMaximized() || isMinimized()) return;
  frameFitted_ = true;
  resize(outer_.size() - frame);
}
