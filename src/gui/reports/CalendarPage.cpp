// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/reports/CalendarPage.h"

#include "gui/widgets/WindowLayout.h"
#include "gui/widgets/AccessibleNames.h"
#include "gui/widgets/Guard.h"
#include "gui/reports/NotesPage.h"
#include "gui/skin/SkinManager.h"
#include "ui_CalendarPage.h"

#include <QLineEdit>
#include <QResizeEvent>

CalendarPage::CalendarPage(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::CalendarPage>()), m_skin(std::make_unique<SkinManager>(this))
{
    ui->setupUi(this);
    nameControls(this);
    ui->calendar->setAccessibleName(tr("年曆"));
    ui->notesEdit->setAccessibleName(tr("記事"));
    m_notes = new NotesPage(ui->calendar, ui->notesFontBox, ui->notesSizeBox, ui->notesEdit, this);
    m_notes->showToday();
    calendarMonthShown(ui->calendar->yearShown(), ui->calendar->monthShown());
    connect(ui->calendar, &QCalendarWidget::currentPageChanged, this,
        [this](int year, int month) { runGuarded([=, this] { calendarMonthShown(year, month); }); });
    // A picked item and a text typed into a box both count.
    connect(ui->notesFontBox, &QComboBox::activated, this, guarded([this] { applyNotesFont(); }));
    connect(ui->notesFontBox->lineEdit(), &QLineEdit::editingFinished, this, guarded([this] { applyNotesFont(); }));
    connect(ui->notesSizeBox, &QComboBox::activated, this, guarded([this] { applyNotesSize(); }));
    connect(ui->notesSizeBox->lineEdit(), &QLineEdit::editingFinished, this, guarded([this] { applyNotesSize(); }));
    // The editor starts in the font the boxes show.
    runGuarded([this] { applyNotesFont(); });
    runGuarded([this] { applyNotesSize(); });
    m_skin->apply();
}

CalendarPage::~CalendarPage() = default;

void CalendarPage::applyNotesFont()
{
    m_notes->applyFontName();
}

void CalendarPage::applyNotesSize()
{
    m_notes->applyFontSize();
}

void CalendarPage::calendarMonthShown(int year, int month)
{
    m_notes->clearBoldDays(year, month);
}

void CalendarPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QSize page = size();
    const int notesWidth = notesPanelWidth(page.width());
    ui->notesPanel->setGeometry(page.width() - notesWidth, 0, notesWidth, page.height());
}
