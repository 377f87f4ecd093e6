#include "app/WidgetEvents.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

namespace tallowin::app::events {

void click(QWidget* widget, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  QTest::mouseClick(widget, button, modifiers, at);
}

void click(QWidget* widget) { click(widget, widget->rect().center()); }

void doubleClick(QWidget* widget, QPoint at) { QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, at); }

void drag(QWidget* widget, QPoint from, QPoint to) {
  QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(widget, to);
  QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, to);
}

// Keys go in through the widget's window, as from the window system: the
// shortcut map sees them first, then the window's focus widget.
void key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  if (QWindow* window = widget->window()->windowHandle()) {
    QTest::keyClick(window, key, modifiers);
    QCoreApplication::processEvents();
    return;
  }
  QTest::keyClick(widget, key, modifiers);
}

bool keySequence(QWidget* widget, const QString& sequence) {
  const QKeySequence keys = QKeySequence::fromString(sequence, QKeySequence::PortableText);
  if (keys.isEmpty() || keys[0].key() == Qt::Key_unknown) return false;
  key(widget, keys[0].key(), keys[0].keyboardModifiers());
  return true;
}

void commitText(QWidget* widget, const QString& text) {
  QInputMethodEvent event;
  event.setCommitString(text);
  QCoreApplication::sendEvent(widget, &event);
}

}  // namespace tallowin::app::events
