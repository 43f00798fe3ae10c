#pragma once

// The window as the window tests use it: made as the start-up makes it, shown,
// its dialogs answered by the application's fake.

#include <optional>

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include "apptestmain.h"
#include "startup.h"
#include "window1.h"

// Makes the window with what the start-up hands it.
inline void makeWindow(std::optional<Window1>& window) { Startup::makeWindow(app(), window); }

// Makes and shows the window; returns the fake that answers its dialogs,
// the application's, with nothing asked of it yet.
inline FakeDialogs* showWindowWithFakeDialogs(std::optional<Window1>& window) {
  FakeDialogs* fake = &appDialogs();
  fake->reset();
  makeWindow(window);
  window->show();
  return fake;
}

// A drag of mime entering the window, as Qt delivers it; true when the
// window takes it as a copy.
inline bool sendDragEnter(Window1& window, const QMimeData& mime,
                          Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction) {
  QDragEnterEvent event(QPoint(400, 120), actions, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &event);
  return event.isAccepted() && event.dropAction() == Qt::CopyAction;
}

// The drop of mime on the window; true when the window takes it as a copy.
// The window reads the dropped file only once the event loop runs again.
inline bool sendDrop(Window1& window, const QMimeData& mime) {
  QDropEvent event(QPointF(400, 120), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &event);
  return event.isAccepted() && event.dropAction() == Qt::CopyAction;
}
