// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Fixture.h"

#include <QStringList>
#include <memory>

class MainWindow;

// A data fixture that also starts the program's windows.
class Fixture : public DataFixture {
public:
    using DataFixture::DataFixture;
    ~Fixture() override;

    // Starts the program's windows as the program does.
    MainWindow *start();
    // The same, the main window shown on screen.
    MainWindow *startShown();

private:
    std::unique_ptr<MainWindow> m_form;
};

// Texts of the grid: each row's eight cells joined by '|'.
QStringList gridRows(MainWindow *form);
