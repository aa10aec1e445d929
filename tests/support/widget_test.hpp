#pragma once

#include "ui_driver.hpp"
#include "window/main_window.hpp"

#include <QObject>
#include <QTest>
#include <QWidget>

#include <memory>

// What every widget test starts from: the program's window, on Qt's offscreen platform.
class widget_test : public QObject {
public:
    static void initMain() { use_offscreen_platform(); }

protected:
    // Builds and shows a new window in place of the last, its passwords from `make_password`;
    // false when it never got on screen.
    bool open_window(password_maker make_password = password) {
        window = std::make_unique<QWidget>();
        ui = build_window(*window, make_password);
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }

    std::unique_ptr<QWidget> window;
    window_widgets ui{};
};
