#pragma once

#include <QColor>
#include <QWidget>

// A plain filled rectangle with a black outline one pixel wide. Only its fill
// colour and its size change; a side of zero or less shows nothing. It sits
// beneath its sibling controls where they overlap.
class TShape : public QWidget {
  Q_OBJECT

 public:
  explicit TShape(QWidget* parent = nullptr);

  QColor BrushColor() const { return brush_; }
  void SetBrushColor(QColor colour);
  // The size last set, as the window set it: it can be zero or negative
  // (after hand edits drive a population below zero), where the widget's
  // own width() and height() are never below zero.
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetWidth(int width);
  void SetHeight(int height);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void ApplySize();

  QColor brush_ = Qt::white;
  int width_ = 0;
  int height_ = 0;
};
