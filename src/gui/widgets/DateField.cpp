// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/widgets/DateField.h"

#include "core/util/Clock.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

// The default range holds until setDateRange is called; the popup is a top-level Qt::Popup child
// of the field, so it is deleted with the field and closes when the user clicks outside it.
DateField::DateField(QWidget *parent)
    : QLineEdit(parent), m_minimum(1752, 9, 14), m_maximum(9999, 12, 31), m_popup(new QWidget(this, Qt::Popup)),
      m_calendar(new QCalendarWidget(m_popup))
{
    auto *layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_calendar);
    m_calendar->setObjectName(QStringLiteral("dateFieldCalendar"));
    // Hides the popup before setting the date, then gives focus back with PopupFocusReason, so
    // focusInEvent selects the whole text ready for typing over.
    connect(m_calendar, &QCalendarWidget::clicked, this, [this](const QDate &date) {
        m_popup->hide();
        setDate(date);
        setFocus(Qt::PopupFocusReason);
    });
    // Enter or a double-click in the calendar is forwarded as a click, so both pick a date through
    // the same handler.
    connect(m_calendar, &QCalendarWidget::activated, m_calendar, &QCalendarWidget::clicked);
    QAction *drop = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    drop->setObjectName(QStringLiteral("dateFieldDropDown"));
    drop->setToolTip(tr("選擇日期（Alt+↓）"));
    connect(drop, &QAction::triggered, this, &DateField::showCalendar);
    // Runs after the range is set, so m_date is valid and clamped and the text shows it from the
    // start.
    setDate(QDate(2000, 1, 1));
}

TypedDate::Reading DateField::reading() const
{
    // The field's own form first: a locale may show the day before the month.
    const QString typed = text().trimmed();
    // The text still showing the last date set reads as that date without any parsing.
    if (typed == shown(m_date))
        return { m_date, {} };
    // Read with the C locale, as shown() writes, so the field's own display form always reads
    // back; with the default format "2024/03/05" gives 5 March 2024.
    if (const QDate own = QLocale::c().toDate(typed, m_format); own.isValid())
        return { own, {} };
    // Anything else falls to the general reader, measured against today's date.
    return TypedDate::interpret(typed, today());
}

QDate DateField::typedDate() const
{
    // A date outside the range counts as no date, so a caller never gets one it could not store.
    const QDate typed = reading().date;
    return inRange(typed) ? typed : QDate();
}

QList<QDate> DateField::choices() const
{
    QList<QDate> out = reading().choices;
    // Only readings inside the range stay offered.
    out.removeIf([this](const QDate &d) { return !inRange(d); });
    return out;
}

bool DateField::inRange(const QDate &date) const
{
    return date.isValid() && date >= m_minimum && date <= m_maximum;
}

QString DateField::shown(const QDate &date) const
{
    return QLocale::c().toString(date, m_format);
}

QDate DateField::date() const
{
    const QDate typed = typedDate();
    return typed.isValid() ? typed : m_date;
}

void DateField::setDate(const QDate &date)
{
    if (!date.isValid())
        return;
    // Clamped to the nearest end: with a range of 2020-01-01 to 2020-12-31, 2021-03-01 becomes
    // 2020-12-31.
    m_date = std::clamp(date, m_minimum, m_maximum);
    setText(shown(m_date));
}

void DateField::setDateRange(const QDate &minimum, const QDate &maximum)
{
    m_minimum = minimum;
    // A maximum before the minimum collapses the range to the minimum alone, which keeps
    // std::clamp's precondition in setDate.
    m_maximum = std::max(minimum, maximum);
    m_calendar->setDateRange(m_minimum, m_maximum);
    // Re-clamps the current date and rewrites the text, which drops anything typed but not yet
    // taken.
    setDate(m_date);
}

void DateField::setDisplayFormat(const QString &format)
{
    m_format = format;
    // Rewrites the text in the new form; typed text is lost.
    setText(shown(m_date));
}

QString DateField::problem() const
{
    const TypedDate::Reading r = reading();
    // Readings that are ambiguous but leave choices in range are no problem: the caller offers
    // them.
    if (r.ambiguous() && !choices().isEmpty())
        return {};
    const QDate typed = r.ambiguous() ? r.choices.first() : r.date;
    // The examples come from the last date set: for 2024-03-05 they are 2024/03/05, 20240305, 3/5
    // and 民國 113/3/5, since 2024 − 1911 = 113.
    if (!typed.isValid())
        return tr("日期「%1」不是可讀的日期，請輸入例如 %2、%3、%4 或 民國 %5。")
            .arg(text().trimmed(), shown(m_date), m_date.toString(QStringLiteral("yyyyMMdd")),
                m_date.toString(QStringLiteral("M/d")),
                QStringLiteral("%1/%2/%3").arg(m_date.year() - 1911).arg(m_date.month()).arg(m_date.day()));
    if (!inRange(typed))
        return tr("日期 %1 超出可記帳的範圍（%2 到 %3）。").arg(shown(typed), shown(m_minimum), shown(m_maximum));
    return {};
}

void DateField::showCalendar()
{
    if (!isEnabled())
        return;
    // The calendar opens on the typed date when it is valid, else on the last date set.
    m_calendar->setSelectedDate(date());
    m_popup->adjustSize();
    // The popup is a top-level window, so the field's bottom-left corner is mapped to screen
    // coordinates.
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
    // The field loses focus with PopupFocusReason here, so focusOutEvent leaves the typed text
    // alone.
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void DateField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Typing replaces the whole date; a click places the cursor as in any field.
    if (event->reason() != Qt::MouseFocusReason)
        selectAll();
}

void DateField::focusOutEvent(QFocusEvent *event)
{
    // A date named in full is shown in the usual form, so the user sees what
    // was taken; anything else stays as typed for the confirmation to refuse.
    if (event->reason() != Qt::PopupFocusReason && typedDate().isValid()) {
        // Commits the typed date so that date() and the text agree after the field is left.
        m_date = typedDate();
        setText(shown(m_date));
    }
    QLineEdit::focusOutEvent(event);
}

void DateField::keyPressEvent(QKeyEvent *event)
{
    // Alt+Down and F4 open the calendar and are not passed to the line edit.
    if ((event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) || event->key() == Qt::Key_F4) {
        showCalendar();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
