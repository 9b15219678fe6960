#include "Unit1.h"

#include <QApplication>
#include <QCloseEvent>
#include <array>

#include "Application.h"
#include "Clock.h"
#include "Colours.h"
#include "FrameFit.h"
#include "Setups.h"

namespace {

enum class Kind { PaintBox, Shape, Button, Edit, TrackBar };

struct Component {
  const char* Name;
  Kind What;
  int Left;
  int Top;
  int Width;
  int Height;
  const char* Text;
  const char* AccessibleName;  // for controls whose text does not say it
};

// Positions are in the client area; creation order is stacking order.
constexpr std::array<Component, 13> Layout = {{
    {"ShapeEllipse", Kind::Shape, 560, 8, 65, 65, "", "Population indicator"},
    {"PaintBox1", Kind::PaintBox, 24, 24, 465, 401, "", "Land"},
    {"ButtonEmptyLand", Kind::Button, 536, 88, 129, 25, "Empty Land", ""},
    {"ButtonAllGroupA", Kind::Button, 536, 128, 129, 33, "All Group A", ""},
    {"ButtonAllGroupB", Kind::Button, 536, 168, 129, 33, "All Group B", ""},
    {"ButtonRandomPeople", Kind::Button, 536, 216, 121, 33, "Random People",
     ""},
    {"EditIterations", Kind::Edit, 544, 264, 121, 21, "EditIterations",
     "Generation"},
    {"TrackBarRandomness", Kind::TrackBar, 528, 304, 145, 37, "", "Randomness"},
    {"EditRandomness", Kind::Edit, 624, 352, 41, 21, "", "Randomness value"},
    {"ButtonRun", Kind::Button, 536, 384, 65, 33, "Run", ""},
    {"ButtonStep", Kind::Button, 616, 384, 65, 33, "Step", ""},
    {"ButtonStop", Kind::Button, 536, 432, 65, 33, "Stop", ""},
    {"ButtonClear", Kind::Button, 616, 432, 65, 33, "Clear", ""},
}};

constexpr std::array FocusOrder = {
    "ButtonClear",     "ButtonEmptyLand",    "ButtonAllGroupA",
    "ButtonAllGroupB", "ButtonRandomPeople", "ButtonRun",
    "ButtonStep",      "ButtonStop",         "TrackBarRandomness",
    "EditIterations",  "EditRandomness"};

constexpr QRect OuterGeometry(239, 200, 706, 521);
constexpr int FontPixels = 11;
constexpr int PeoplePerPixel = 40;

QWidget* Create(const Component& component, QWidget* parent) {
  switch (component.What) {
    case Kind::PaintBox:
      return new TPaintBox(parent);
    case Kind::Shape:
      return new TShape(parent);
    case Kind::Button:
      return new QPushButton(QString::fromLatin1(component.Text), parent);
    case Kind::Edit:
      return new QLineEdit(QString::fromLatin1(component.Text), parent);
    case Kind::TrackBar:
      return new TTrackBar(parent);
  }
  return nullptr;
}

QRgb CellColour(CellState state) {
  switch (state) {
    case CellState::Empty:
      return GreyColour;
    case CellState::GroupA:
      return RedColour;
    case CellState::GroupB:
      return YellowColour;
  }
  return GreyColour;
}

QRgb ClickColour(CellState state) {
  return state == CellState::Empty ? GreenColour : CellColour(state);
}

}  // namespace

TForm1::TForm1(Land& land, RandomSource& random, RunFlags& flags,
               QWidget* parent)
    : QWidget(parent),
      land_(land),
      random_(random),
      pacer_(new TFramePacer(this)),
      pump_(*pacer_),
      run_{land, random, *this, flags, pump_} {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Tolvane"));
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(FontPixels);
  setFont(font);
  CreateComponents();
  QPalette background;
  background.setColor(QPalette::Window, QColor::fromRgb(NavyColour));
  setPalette(background);
  setAutoFillBackground(true);
  new TFrameFit(this, OuterGeometry);
  ConnectHandlers();
  ButtonClear->setFocus();
}

void TForm1::CreateComponents() {
  QPalette controls;
  controls.setColor(QPalette::Window,
                    QApplication::palette().color(QPalette::Window));
  for (const Component& component : Layout) {
    QWidget* widget = Create(component, this);
    widget->setObjectName(QString::fromLatin1(component.Name));
    widget->setGeometry(component.Left, component.Top, component.Width,
                        component.Height);
    if (component.AccessibleName[0] != '\0') {
      widget->setAccessibleName(QString::fromLatin1(component.AccessibleName));
    }
    if (component.What != Kind::PaintBox && component.What != Kind::Shape) {
      widget->setPalette(controls);
    }
  }
  PaintBox1 = findChild<TPaintBox*>(QStringLiteral("PaintBox1"));
  ShapeEllipse = findChild<TShape*>(QStringLiteral("ShapeEllipse"));
  ButtonEmptyLand = findChild<QPushButton*>(QStringLiteral("ButtonEmptyLand"));
  ButtonAllGroupA = findChild<QPushButton*>(QStringLiteral("ButtonAllGroupA"));
  ButtonAllGroupB = findChild<QPushButton*>(QStringLiteral("ButtonAllGroupB"));
  ButtonRandomPeople =
      findChild<QPushButton*>(QStringLiteral("ButtonRandomPeople"));
  EditIterations = findChild<QLineEdit*>(QStringLiteral("EditIterations"));
  TrackBarRandomness =
      findChild<TTrackBar*>(QStringLiteral("TrackBarRandomness"));
  EditRandomness = findChild<QLineEdit*>(QStringLiteral("EditRandomness"));
  ButtonRun = findChild<QPushButton*>(QStringLiteral("ButtonRun"));
  ButtonStep = findChild<QPushButton*>(QStringLiteral("ButtonStep"));
  ButtonStop = findChild<QPushButton*>(QStringLiteral("ButtonStop"));
  ButtonClear = findChild<QPushButton*>(QStringLiteral("ButtonClear"));

  ShapeEllipse->SetWidth(65);
  ShapeEllipse->SetHeight(65);
  TrackBarRandomness->setRange(0, BirthChances);
  TrackBarRandomness->setValue(0);
  TrackBarRandomness->setTickPosition(QSlider::TicksBelow);
  TrackBarRandomness->setTickInterval(1);
  TrackBarRandomness->setSingleStep(1);
  TrackBarRandomness->setPageStep(2);
  TrackBarRandomness->setAutoFillBackground(true);

  for (std::size_t i = 1; i < FocusOrder.size(); ++i) {
    setTabOrder(findChild<QWidget*>(QString::fromLatin1(FocusOrder[i - 1])),
                findChild<QWidget*>(QString::fromLatin1(FocusOrder[i])));
  }
}

void TForm1::ConnectHandlers() {
  const std::array<std::pair<QPushButton*, void (TForm1::*)()>, 8> clicks = {{
      {ButtonEmptyLand, &TForm1::ButtonEmptyLandClick},
      {ButtonAllGroupA, &TForm1::ButtonAllGroupAClick},
      {ButtonAllGroupB, &TForm1::ButtonAllGroupBClick},
      {ButtonRandomPeople, &TForm1::ButtonRandomPeopleClick},
      {ButtonClear, &TForm1::ButtonClearClick},
      {ButtonRun, &TForm1::ButtonRunClick},
      {ButtonStep, &TForm1::ButtonStepClick},
      {ButtonStop, &TForm1::ButtonStopClick},
  }};
  for (const auto& [button, handler] : clicks) {
    connect(button, &QPushButton::clicked, this, handler);
  }
  connect(PaintBox1, &TPaintBox::MouseDown, this, &TForm1::PaintBox1MouseDown);
  connect(TrackBarRandomness, &TTrackBar::Change, this,
          &TForm1::TrackBarRandomnessChange);
}

void TForm1::ShowCell(int x, int y, CellState state) {
  DrawCell(x, y, CellColour(state));
}

void TForm1::ShowPopulations(std::int32_t populationA,
                             std::int32_t populationB) {
  UpdatePopulationShape(populationA, populationB);
}

void TForm1::ShowIterations(std::int32_t iterations) {
  EditIterations->setText(QString::number(iterations));
}

void TForm1::DrawCell(int x, int y, QRgb colour) {
  PaintBox1->SetPenColor(colour);
  PaintBox1->SetBrushColor(colour);
  PaintBox1->Rectangle(x * CellPixels, y * CellPixels,
                       x * CellPixels + CellPixels,
                       y * CellPixels + CellPixels);
}

void TForm1::UpdatePopulationShape(std::int32_t populationA,
                                   std::int32_t populationB) {
  ShapeEllipse->SetBrushColor(
      QColor::fromRgb(populationA > populationB ? RedColour : YellowColour));
  ShapeEllipse->SetHeight(populationA / PeoplePerPixel);
  ShapeEllipse->SetWidth(populationB / PeoplePerPixel);
}

void TForm1::PaintBox1MouseDown(Qt::MouseButton /*button*/,
                                Qt::KeyboardModifiers /*modifiers*/, int X,
                                int Y) {
  const int x = X / CellPixels;
  if (x >= LandSize || x < 0) {
    return;
  }
  const int y = Y / CellPixels;
  if (y >= LandSize || y < 0) {
    return;
  }
  DrawCell(x, y, ClickColour(CycleCell(land_, x, y)));
}

void TForm1::ButtonEmptyLandClick() { EmptyLand(land_, *this); }

void TForm1::ButtonAllGroupAClick() { AllGroupA(land_, *this); }

void TForm1::ButtonAllGroupBClick() { AllGroupB(land_, *this); }

void TForm1::ButtonRandomPeopleClick() {
  RandomPeople(land_, random_, *this, CalendarSeconds());
}

void TForm1::TrackBarRandomnessChange() {
  const int position = TrackBarRandomness->Position();
  SetBirthThreshold(land_, BirthThresholdAt(position));
  EditRandomness->setText(QString::number(position));
}

void TForm1::ButtonClearClick() {
  PaintBox1->Clear();
  repaint();
}

void TForm1::ButtonRunClick() {
  PressRun(run_);
  AfterLoop();
}

void TForm1::ButtonStepClick() {
  PressStep(run_);
  AfterLoop();
}

void TForm1::ButtonStopClick() { PressStop(run_.Flags); }

void TForm1::AfterLoop() {
  if (run_.Flags.Depth != 0) {
    return;
  }
  pacer_->Flush();
  if (closeHeld_) {
    closeHeld_ = false;
    close();
  }
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (run_.Flags.Depth != 0) {
    closeHeld_ = true;
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

void TForm1::Pump::PumpEvents() { TApplication::ProcessMessages(); }

void TForm1::Pump::WaitForEvents() {
  pacer_.Flush();
  TApplication::HandleMessage();
}
