#pragma once

#include <QKeySequence>
#include <QPoint>
#include <QString>

class QWidget;

// Events delivered to widgets as the window system delivers them, for the
// replay and the tests: a key goes through the shortcut map first (Ctrl+S
// reaches its menu action), a mouse click is a press and a release, and
// text arrives as an input method commits it, which is how Chinese comes in.
namespace tallowin::app::events {

void click(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void click(QWidget* widget);  // at its centre
void doubleClick(QWidget* widget, QPoint at);
void drag(QWidget* widget, QPoint from, QPoint to);
void key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The first key of a sequence ("Ctrl+S", "F2", "Shift+Down"); false when
// the text names no key.
bool keySequence(QWidget* widget, const QString& sequence);
void commitText(QWidget* widget, const QString& text);

}  // namespace tallowin::app::events
