#pragma once

#include "modal_answers.h"
#include "plinder_dlg.h"

#include <gtest/gtest.h>

#include <QPoint>
#include <QString>
#include <filesystem>
#include <functional>

class QLineEdit;
class QToolButton;
class QWidget;

// Runs the editor's main dialog modally, as the program does, with a test script that plays
// the user inside its loop; the script's last step may end the dialog, or the fixture does.
class PlinderDialogTest : public testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // DoModal's result.
    std::intptr_t run(const std::function<void()>& script);

    CString caption() const;
    CString controlText(int id) const;
    QWidget* controlWidget(int id) const;
    QLineEdit* lineEdit(int id) const;
    // Replaces the map box's text keystroke by keystroke, as typed.
    void typeIntoMapBox(const QString& text);
    void pressKey(int id, int key);
    void stepTileSpinner(bool up, int size = 1);
    QToolButton* spinnerArrow(int id, bool up) const;
    void command(UINT id);
    // A path as the file dialog takes it.
    static QString qt(const std::filesystem::path& path);
    // "Save" and "Load" with their dialog answered by a file name.
    void save(const std::filesystem::path& path);
    void load(const std::filesystem::path& path);
    // The pointer as the window system reports it, at a point of the dialog's client pixels.
    void pointerPress(QPoint at, Qt::MouseButton button = Qt::LeftButton);
    void pointerMove(QPoint at);
    void pointerRelease(QPoint at, Qt::MouseButton button = Qt::LeftButton);
    // The view's picture at a pixel, after painting what waits to be painted.
    COLORREF viewPixel(int x, int y);

    std::int8_t& cell(int map, int x, int y);
    void paintCell(int map, int x, int y, int value);

    CplinderDlg m_dialog;
    UnexpectedWindowGuard m_unexpectedWindows;
};
