#pragma once

#include <functional>
#include <optional>

#include "window1.h"

class App;
class QWidget;

// The program's start-up: high-resolution support, the file types, the
// application object, the window, the event loop.
class Startup {
 public:
  // Runs the program; the result is the process exit code. whenShown, if
  // given, is called with the window once it is shown (the start-up probe).
  static int run(int& argc, char** argv, const std::function<void(QWidget&)>& whenShown = {});

  // Makes the window in window, handing it the application's menu bar, its
  // items and dialogs, and the file types it takes and saves.
  static void makeWindow(App& app, std::optional<Window1>& window);
};
