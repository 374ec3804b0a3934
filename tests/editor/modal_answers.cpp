/*
 * Answers modal windows that a test's code opens. Each answer object polls every 5 ms for a
 * visible top-level `QMessageBox` or `QFileDialog`. When one appears it stops polling, records
 * what the window showed for the test to check, and then clicks the chosen button, enters the
 * chosen file name, or presses Escape. `UnexpectedWindowGuard` polls the same way and fails the
 * test, rejecting the window, for any box or dialog that appears while no answer of its kind is
 * waiting.
 */
#include "modal_answers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Returns the first visible top-level widget of the given type, or nullptr; hidden ones are
// skipped.
template <typename Window> Window* openWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(widget); window && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

constexpr int kPollMilliseconds = 5;

} // namespace

MessageBoxAnswer::MessageBoxAnswer(QMessageBox::StandardButton button) : m_button(button) {
    QObject::connect(&m_timer, &QTimer::timeout, [this] { lookForBox(); });
    m_timer.start(kPollMilliseconds);
}

MessageBoxAnswer MessageBoxAnswer::escape() {
    return MessageBoxAnswer(QMessageBox::NoButton);
}

void MessageBoxAnswer::lookForBox() {
    QMessageBox* box = openWindow<QMessageBox>();
    if (box == nullptr) {
        return;
    }
    m_timer.stop();
    m_waiting.stop();
    // The window's properties are recorded before the click or key press, which closes it.
    caption = box->windowTitle();
    text = box->text();
    icon = box->icon();
    buttons = box->standardButtons();
    m_answered = true;
    // Escape also answers a box that lacks the requested button, so the test does not hang on it.
    if (m_button == QMessageBox::NoButton || box->button(m_button) == nullptr) {
        QTest::keyClick(box, Qt::Key_Escape);
    } else {
        QTest::mouseClick(box->button(m_button), Qt::LeftButton);
    }
}

FileDialogAnswer::FileDialogAnswer(QString fileName) : m_fileName(std::move(fileName)) {
    QObject::connect(&m_timer, &QTimer::timeout, [this] { lookForDialog(); });
    m_timer.start(kPollMilliseconds);
}

void FileDialogAnswer::lookForDialog() {
    QFileDialog* dialog = openWindow<QFileDialog>();
    if (dialog == nullptr) {
        return;
    }
    m_timer.stop();
    m_waiting.stop();
    acceptMode = dialog->acceptMode();
    fileMode = dialog->fileMode();
    nameFilters = dialog->nameFilters();
    defaultSuffix = dialog->defaultSuffix();
    confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
    // The name field is found by its object name; without it, or with no name to give, the dialog
    // is cancelled with Escape.
    auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    proposedName = nameEdit != nullptr ? nameEdit->text() : QString();
    m_answered = true;
    if (m_fileName.isEmpty() || nameEdit == nullptr) {
        QTest::keyClick(dialog, Qt::Key_Escape);
        return;
    }
    nameEdit->setText(m_fileName);
    QTest::keyClick(nameEdit, Qt::Key_Return);
}

UnexpectedWindowGuard::UnexpectedWindowGuard() {
    QObject::connect(&m_timer, &QTimer::timeout, [this] { lookForWindow(); });
    m_timer.start(kPollMilliseconds);
}

void UnexpectedWindowGuard::lookForWindow() {
    // A box is treated as unexpected only when no `MessageBoxAnswer` reports itself waiting, so
    // the guard leaves an awaited window to its answer.
    if (MessageBoxAnswer::waiting() == 0) {
        if (QMessageBox* box = openWindow<QMessageBox>()) {
            ADD_FAILURE() << "unexpected message box \"" << box->text().toStdString() << "\"";
            box->reject();
        }
    }
    if (FileDialogAnswer::waiting() == 0) {
        if (QFileDialog* dialog = openWindow<QFileDialog>()) {
            ADD_FAILURE() << "unexpected file dialog \"" << dialog->windowTitle().toStdString()
                          << "\"";
            dialog->reject();
        }
    }
}
