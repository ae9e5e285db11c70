// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/reports/NotesPage.h"

#include "core/util/InterfaceLanguage.h"

#include "core/util/Clock.h"
#include "gui/widgets/Dialogs.h"
#include "core/util/Exception.h"
#include "core/util/UserText.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTextCharFormat>
#include <QTextEdit>

NotesPage::NotesPage(
    QCalendarWidget *calendar, QComboBox *fontName, QComboBox *fontSize, QTextEdit *editor, QObject *parent)
    : QObject(parent), m_calendar(calendar), m_name(fontName), m_size(fontSize), m_editor(editor)
{
    // The calendar speaks the language of the rest of the window, whatever the system's locale:
    // the interface's locale is the default one, and C has no month names of its own.
    const QLocale interface;
    // The C locale has no month names, so the calendar then falls back to chineseLocale().
    m_calendar->setLocale(interface.language() == QLocale::C ? chineseLocale() : interface);
    // Typed texts are applied, not added to the lists of the boxes.
    m_name->setInsertPolicy(QComboBox::NoInsert);
    m_size->setInsertPolicy(QComboBox::NoInsert);
    // The filter lets the notes editor claim its undo and redo keys.
    m_editor->installEventFilter(this);
}

namespace {
bool isUndoKey(const QKeyEvent *key)
{
    const QKeyCombination combination = key->keyCombination();
    // Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y are the three keys handled; any other combination is left
    // alone.
    return combination == QKeyCombination(Qt::ControlModifier, Qt::Key_Z)
        || combination == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z)
        || combination == QKeyCombination(Qt::ControlModifier, Qt::Key_Y);
}
}

bool NotesPage::eventFilter(QObject *watched, QEvent *event)
{
    // Events for other objects, and other event types, go to the base filter.
    if (watched != m_editor || (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress))
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Returning false lets every other key reach the editor as usual.
    if (!isUndoKey(key))
        return false;
    // Accepting the ShortcutOverride stops window shortcuts from taking the key, so the KeyPress
    // that follows reaches this filter.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    // Whatever the platform binds, the same three keys as in the window.
    if (key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Z))
        m_editor->undo();
    else
        m_editor->redo();
    // The KeyPress is consumed so the editor's own binding does not act a second time.
    return true;
}

QString NotesPage::designFont()
{
    return QStringLiteral("新細明體");
}

bool NotesPage::isKnownFamily(const QString &family)
{
    // Installed families are compared without regard to case, then the family's substitutes are
    // tried.
    const QStringList installed = QFontDatabase::families();
    if (installed.contains(family, Qt::CaseInsensitive))
        return true;
    // The Windows names of the layouts stand for installed fonts through substitutions.
    for (const QString &substitute : QFont::substitutes(family))
        if (installed.contains(substitute, Qt::CaseInsensitive))
            return true;
    return false;
}

QString NotesPage::fontFamily(const QString &text)
{
    // "@Name" becomes "Name" and "Name" is kept if known; a lone "@" becomes the design font,
    // while blank text gives an empty string.
    QString family = text.trimmed();
    if (family.startsWith(u'@'))
        family = family.mid(1).trimmed();
    if (family.isEmpty())
        return text.trimmed().isEmpty() ? QString() : designFont();
    return isKnownFamily(family) ? family : designFont();
}

int NotesPage::pointSize(const QString &text)
{
    bool ok = false;
    // " 12 " gives 12, while "0", "201", "12.5" or "" all throw.
    const int size = text.trimmed().toInt(&ok);
    if (!ok || size < kMinSize || size > kMaxSize)
        throw ConversionError(tr("字型大小%1無效，請選擇或輸入 %2 到 %3 之間的整數。")
                                  .arg(quoteInput(text), QString::number(kMinSize), QString::number(kMaxSize)));
    return size;
}

void NotesPage::showToday()
{
    m_calendar->setSelectedDate(today());
    m_calendar->setCurrentPage(today().year(), today().month());
}

void NotesPage::applyFontName()
{
    const QString family = fontFamily(m_name->currentText());
    // Blank text changes nothing, leaving the font and the box as they are.
    if (family.isEmpty())
        return;
    QFont font = m_editor->font();
    font.setFamily(family);
    m_editor->setFont(font);
    // The box text is replaced only when it is neither the applied family nor one of the list's
    // items; the signal blocker keeps this rewrite from firing the box's handlers.
    if (m_name->currentText() != family && m_name->findText(m_name->currentText()) < 0) {
        // A name the system lacks: the box shows the font the notes got.
        const QSignalBlocker block(m_name);
        m_name->setEditText(family);
    }
}

void NotesPage::applyFontSize()
{
    int size = 0;
    // On a bad size the box is reset to the editor's current point size before rethrowing, so the
    // caller can report the error.
    try {
        size = pointSize(m_size->currentText());
    } catch (const Exception &) {
        const QSignalBlocker block(m_size);
        m_size->setEditText(QString::number(m_editor->font().pointSize()));
        throw;
    }
    QFont font = m_editor->font();
    font.setPointSize(size);
    m_editor->setFont(font);
}

void NotesPage::clearBoldDays(int year, int month)
{
    const QDate first(year, month, 1);
    // Walks from day 1 until the date crosses into the next month, so months of any length are
    // covered.
    for (QDate d = first; d.month() == month; d = d.addDays(1)) {
        QTextCharFormat format = m_calendar->dateTextFormat(d);
        // Only days whose format sets a weight above Normal are rewritten, and any other
        // formatting they carry is kept.
        if (format.hasProperty(QTextFormat::FontWeight) && format.fontWeight() > QFont::Normal) {
            format.setFontWeight(QFont::Normal);
            m_calendar->setDateTextFormat(d, format);
        }
    }
}
