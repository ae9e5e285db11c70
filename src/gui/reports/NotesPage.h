// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QCalendarWidget;
class QComboBox;
class QTextEdit;

// The calendar page: a month calendar that only displays, and a notes editor
// whose font the two boxes choose. The calendar page keeps the notes in a file.
class NotesPage : public QObject {
    Q_OBJECT
public:
    NotesPage(QCalendarWidget *calendar, QComboBox *fontName, QComboBox *fontSize, QTextEdit *editor,
        QObject *parent = nullptr);

    // The font the editor has in the window layout, used for names the system lacks.
    static QString designFont();
    static constexpr int kMinSize = 1;
    static constexpr int kMaxSize = 200;

    // The family a name-box text stands for: the vertical-writing mark "@" is
    // dropped and a name the system does not know becomes the design font.
    // Empty for an empty text.
    static QString fontFamily(const QString &text);
    static bool isKnownFamily(const QString &family);
    // Point size for a size-box text; throws ConversionError with a message for
    // anything but a whole number of points in range.
    static int pointSize(const QString &text);

    // Sets the calendar to today.
    void showToday();
    // Applies the name box's text to the editor's own font.
    void applyFontName();
    // Applies the size box's text to the editor's own font; a bad text leaves
    // the size as it was and puts it back in the box.
    void applyFontSize();
    // No day of a month is shown in bold.
    void clearBoldDays(int year, int month);

protected:
    // Undo and redo keys in the editor are its own, never the window's.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCalendarWidget *m_calendar;
    QComboBox *m_name;
    QComboBox *m_size;
    QTextEdit *m_editor;
};
