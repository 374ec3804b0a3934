#pragma once

#include <QFileDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTimer>

// Counts the answers of one kind that still wait for their window.
class WaitingAnswer {
public:
    explicit WaitingAnswer(int& count) : m_count(count) { ++m_count; }
    ~WaitingAnswer() { stop(); }
    WaitingAnswer(const WaitingAnswer&) = delete;
    WaitingAnswer& operator=(const WaitingAnswer&) = delete;

    void stop() {
        if (m_waiting) {
            --m_count;
            m_waiting = false;
        }
    }

private:
    int& m_count;
    bool m_waiting = true;
};

// Answers the next message box that opens, as its user would, and keeps what it showed.
class MessageBoxAnswer {
public:
    explicit MessageBoxAnswer(QMessageBox::StandardButton button);
    // Esc instead of a button.
    static MessageBoxAnswer escape();
    // How many answers wait for a box.
    static int waiting() { return s_waiting; }

    bool answered() const { return m_answered; }
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;

private:
    void lookForBox();

    static inline int s_waiting = 0;
    QMessageBox::StandardButton m_button;
    bool m_answered = false;
    WaitingAnswer m_waiting{s_waiting};
    QTimer m_timer;
};

// Answers the next file dialog: types a name and accepts, or cancels when the name is empty.
class FileDialogAnswer {
public:
    explicit FileDialogAnswer(QString fileName);
    static FileDialogAnswer cancel() { return FileDialogAnswer(QString()); }
    static int waiting() { return s_waiting; }

    bool answered() const { return m_answered; }
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
    QStringList nameFilters;
    QString defaultSuffix;
    QString proposedName;
    bool confirmsOverwrite = true;

private:
    void lookForDialog();

    static inline int s_waiting = 0;
    QString m_fileName;
    bool m_answered = false;
    WaitingAnswer m_waiting{s_waiting};
    QTimer m_timer;
};

// Fails the running test at once when a message box or a file dialog opens that no answer of
// the test waits for, and closes it with its cancelling answer, so that the test goes on to its
// end instead of waiting for a user until the test run's time runs out.
class UnexpectedWindowGuard {
public:
    UnexpectedWindowGuard();

private:
    void lookForWindow();

    QTimer m_timer;
};
