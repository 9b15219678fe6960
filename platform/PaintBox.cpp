#include "PaintBox.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QColor TPaintBox::Background() const {
  return parentWidget() != nullptr
             ? parentWidget()->palette().color(QPalette::Window)
             : palette().color(QPalette::Window);
}

void TPaintBox::EnsureSurface() {
  if (surface_.size() == size()) {
    return;
  }
  QImage resized(size(), QImage::Format_RGB32);
  resized.fill(Background());
  if (!surface_.isNull()) {
    QPainter(&resized).drawImage(0, 0, surface_);
  }
  surface_ = resized;
}

void TPaintBox::Rectangle(int left, int top, int right, int bottom) {
  EnsureSurface();
  const QRect changed = canvas_.Rectangle(left, top, right, bottom);
  if (changed.isEmpty() || pending_.contains(changed)) {
    return;
  }
  pending_ |= changed;
  update(pending_);
}

void TPaintBox::Clear() {
  EnsureSurface();
  surface_.fill(Background());
  pending_ = surface_.rect();
  update();
}

void TPaintBox::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.drawImage(event->rect(), surface_, event->rect());
  pending_ = QRect();
}

void TPaintBox::resizeEvent(QResizeEvent* /*event*/) { EnsureSurface(); }

void TPaintBox::mousePressEvent(QMouseEvent* event) {
  const QPointF point = event->position();
  emit MouseDown(event->button(), event->modifiers(),
                 static_cast<int>(std::floor(point.x())),
                 static_cast<int>(std::floor(point.y())));
}
