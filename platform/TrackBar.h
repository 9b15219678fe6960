#pragma once

#include <QSlider>

// A horizontal slider that notifies Change on every scroll notification,
// whether or not the position moved: each press of an arrow, page, Home or
// End key and its release, each press on the groove, its repeats and its
// release, each step of a drag and the drag's end. Not on creation, and not
// when the position is set from code. Position() is the position the
// notification reports.
class TTrackBar : public QSlider {
  Q_OBJECT

 public:
  explicit TTrackBar(QWidget* parent = nullptr);

  int Position() const { return sliderPosition(); }

 signals:
  void Change();

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};
