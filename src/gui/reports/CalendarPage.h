// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class CalendarPage;
}
class NotesPage;
class SkinManager;
class QTimer;

// The calendar page's contents: the month calendar, a skinned button and the
// notes editor with its font boxes. Built when the page is first shown.
class CalendarPage : public QWidget {
    Q_OBJECT
public:
    explicit CalendarPage(QWidget *parent = nullptr);
    ~CalendarPage() override;

    void applyNotesFont();
    void applyNotesSize();
    void calendarMonthShown(int year, int month);
    // Writes the notes to their file when they changed since the last write.
    void saveNotes();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::unique_ptr<Ui::CalendarPage> ui;
    NotesPage *m_notes;
    // Holds references only; the page owns the painters.
    std::unique_ptr<SkinManager> m_skin;
    // Typing starts it again; the notes are written once it runs out.
    QTimer *m_saveTimer;
    // A file that could not be read is never replaced by what the page shows.
    bool m_notesReadable = false;
};
