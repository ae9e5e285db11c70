// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/util/TypedDate.h"

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

// A date field that takes a typed date whole: yyyy/m/d, yyyy-mm-dd, yyyymmdd,
// m/d (the latest such day not beyond a month from today), or the ROC
// calendar's 115/12/3; a year of one or two digits is taken only when one
// reading of it lies near today, else choices() offers both. A drop-down
// calendar picks one with the mouse. A text that names no date in range is
// kept as typed and reported by problem(), never changed into another date.
class DateField : public QLineEdit {
    Q_OBJECT
public:
    explicit DateField(QWidget *parent = nullptr);

    // The date the text names when it names one in range, else the last date set.
    QDate date() const;
    // Out-of-range dates are moved to the nearest end, as a date picker does.
    void setDate(const QDate &date);
    void setDateRange(const QDate &minimum, const QDate &maximum);
    QDate minimumDate() const { return m_minimum; }
    QDate maximumDate() const { return m_maximum; }
    void setDisplayFormat(const QString &format);
    bool calendarPopup() const { return true; }
    // What is wrong with the text, in a sentence for the user; empty when it
    // names a date in range or readings in range to choose from.
    QString problem() const;
    // The readings in range of a text that could mean either; empty otherwise.
    QList<QDate> choices() const;
    // The date the text names in range, else a null date.
    QDate typedDate() const;
    // Drops the calendar down below the field.
    void showCalendar();
    QCalendarWidget *calendar() const { return m_calendar; }

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    TypedDate::Reading reading() const;
    bool inRange(const QDate &date) const;
    QString shown(const QDate &date) const;

    QDate m_date;
    QDate m_minimum;
    QDate m_maximum;
    QString m_format = QStringLiteral("yyyy/MM/dd");
    QWidget *m_popup;
    QCalendarWidget *m_calendar;
};
