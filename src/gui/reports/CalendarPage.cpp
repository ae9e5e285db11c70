// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/reports/CalendarPage.h"

#include "gui/widgets/WindowLayout.h"
#include "gui/widgets/AccessibleNames.h"
#include "gui/widgets/Guard.h"
#include "gui/reports/NotesPage.h"
#include "gui/skin/SkinManager.h"
#include "core/store/NotesFile.h"
#include "core/util/Exception.h"
#include "ui_CalendarPage.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QResizeEvent>

namespace {
// A pause in typing this long writes the notes.
constexpr int kSaveDelayMs = 1000;
}

CalendarPage::CalendarPage(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::CalendarPage>()), m_skin(std::make_unique<SkinManager>(this))
{
    ui->setupUi(this);
    nameControls(this);
    ui->calendar->setAccessibleName(tr("年曆"));
    ui->notesEdit->setAccessibleName(tr("記事"));
    // The notes helper must exist before the lines below, which all call into it.
    m_notes = new NotesPage(ui->calendar, ui->notesFontBox, ui->notesSizeBox, ui->notesEdit, this);
    m_notes->showToday();
    // currentPageChanged only reports later page changes, so the first month shown is cleared
    // here.
    calendarMonthShown(ui->calendar->yearShown(), ui->calendar->monthShown());
    connect(ui->calendar, &QCalendarWidget::currentPageChanged, this,
        [this](int year, int month) { runGuarded([=, this] { calendarMonthShown(year, month); }); });
    // A picked item and a text typed into a box both count.
    connect(ui->notesFontBox, &QComboBox::activated, this, guarded([this] { applyNotesFont(); }));
    // editingFinished catches a name typed into the box; activated only catches one picked from
    // the list.
    connect(ui->notesFontBox->lineEdit(), &QLineEdit::editingFinished, this, guarded([this] { applyNotesFont(); }));
    connect(ui->notesSizeBox, &QComboBox::activated, this, guarded([this] { applyNotesSize(); }));
    connect(ui->notesSizeBox->lineEdit(), &QLineEdit::editingFinished, this, guarded([this] { applyNotesSize(); }));
    // The editor starts in the font the boxes show.
    runGuarded([this] { applyNotesFont(); });
    runGuarded([this] { applyNotesSize(); });
    // The skin is applied once, after the widgets are set up.
    m_skin->apply();

    QString unreadable;
    // The catch records the message for the placeholder and rethrows so runGuarded still deals
    // with the error; m_notesReadable becomes true only after a successful load.
    runGuarded([&] {
        try {
            ui->notesEdit->setPlainText(NotesFile::load());
        } catch (const Exception &e) {
            unreadable = e.message();
            throw;
        }
        // Loading is not an edit, so the document starts unmodified and saveNotes() has nothing to
        // write.
        ui->notesEdit->document()->setModified(false);
        m_notesReadable = true;
    });
    // Typing would be lost: it cannot be saved without replacing the file that could not be read.
    if (!m_notesReadable) {
        ui->notesEdit->setReadOnly(true);
        const QString why = tr("記事無法讀取，所以暫時不能編輯，以免蓋掉原來的記事檔：%1").arg(unreadable);
        ui->notesEdit->setPlaceholderText(why);
        ui->notesEdit->setToolTip(why);
    }
    // The timer is created and connected only after the load, so the textChanged from setPlainText
    // does not start it.
    m_saveTimer = new QTimer(this);
    m_saveTimer->setSingleShot(true);
    m_saveTimer->setInterval(kSaveDelayMs);
    // Every change restarts the single-shot timer, so the notes are written one second after
    // typing pauses.
    connect(ui->notesEdit, &QTextEdit::textChanged, m_saveTimer, qOverload<>(&QTimer::start));
    connect(m_saveTimer, &QTimer::timeout, this, guarded([this] { saveNotes(); }));
    // A pending save is also done when the application quits.
    connect(qApp, &QCoreApplication::aboutToQuit, this, guarded([this] { saveNotes(); }));
}

// An exception must not leave the destructor, so a failed save is only logged.
CalendarPage::~CalendarPage()
{
    // The last keystrokes before the window closes; no message box this late.
    try {
        saveNotes();
    } catch (const Exception &e) {
        qWarning("%s", e.what());
    }
}

void CalendarPage::saveNotes()
{
    // Stopping the timer keeps a pending save from running again right after this one.
    m_saveTimer->stop();
    if (!m_notesReadable || !ui->notesEdit->document()->isModified())
        return;
    NotesFile::save(ui->notesEdit->toPlainText());
    // The flag is cleared only after a successful write, so a failed save leaves the notes marked
    // for the next attempt.
    ui->notesEdit->document()->setModified(false);
}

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
    // The notes panel is pinned to the right edge at full height, with its width derived from the
    // page width.
    const int notesWidth = notesPanelWidth(page.width());
    ui->notesPanel->setGeometry(page.width() - notesWidth, 0, notesWidth, page.height());
}
