#pragma once

#include <QFileDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTimer>

// Answers the next message box that opens, as its user would, and keeps what it showed.
class MessageBoxAnswer {
public:
    explicit MessageBoxAnswer(QMessageBox::StandardButton button);
    // Esc instead of a button.
    static MessageBoxAnswer escape();

    bool answered() const { return m_answered; }
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;

private:
    void lookForBox();

    QMessageBox::StandardButton m_button;
    bool m_answered = false;
    QTimer m_timer;
};

// Answers the next file dialog: types a name and accepts, or cancels when the name is empty.
class FileDialogAnswer {
public:
    explicit FileDialogAnswer(QString fileName);
    static FileDialogAnswer cancel() { return FileDialogAnswer(QString()); }

    bool answered() const { return m_answered; }
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
    QStringList nameFilters;
    QString defaultSuffix;
    QString proposedName;
    bool confirmsOverwrite = true;

private:
    void lookForDialog();

    QString m_fileName;
    bool m_answered = false;
    QTimer m_timer;
};
