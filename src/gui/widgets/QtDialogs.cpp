// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/widgets/QtDialogs.h"

#include "core/util/TerminationSignals.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QListView>
#include <QStyle>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>

namespace {
// A box that a termination signal closed gave no answer: nothing may go on as if it had.
void stopIfTerminating()
{
    if (terminationRequested())
        throw TerminationRequested();
}

// A word wraps only where it may break; a long run of digits or letters gets
// break chances of its own so it cannot widen the box past the screen.
QString breakable(const QString &text)
{
    constexpr int kLongestRun = 30;
    QString out;
    out.reserve(text.size() + text.size() / kLongestRun);
    int run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > kLongestRun) {
            out += QChar(0x200B);
            run = 1;
        }
        out += c;
    }
    return out;
}

// The window manager writes the title across the top of the box, beside its
// icon and buttons; a box narrower than that cuts the title to "…".
void makeRoomForTitle(QMessageBox &box, const QString &title)
{
    constexpr int kTitleBarAllowance = 140;
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    const QScreen *screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    const int widest = screen ? screen->availableGeometry().width() * 9 / 10 : 800;
    const int width = std::min(widest, box.fontMetrics().horizontalAdvance(title) + kTitleBarAllowance);
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
        grid->columnCount());
}
}

QString QtDialogs::inputBox(const QString &caption, const QString &prompt, const QString &defaultText)
{
    stopIfTerminating();
    bool ok = false;
    const QString text =
        QInputDialog::getText(QApplication::activeWindow(), caption, prompt, QLineEdit::Normal, defaultText, &ok);
    stopIfTerminating();
    return ok ? text : defaultText;
}

Dialogs::Result QtDialogs::messageBox(const QString &text, const QString &title, Buttons buttons, Icon icon)
{
    static const QMessageBox::Icon icons[] = {QMessageBox::NoIcon, QMessageBox::Information, QMessageBox::Warning,
                                              QMessageBox::Critical};
    QMessageBox box(icons[icon], title, breakable(text),
                    buttons == OkCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(buttons == OkCancel ? QMessageBox::Cancel : QMessageBox::Ok);
    makeRoomForTitle(box, title);
    stopIfTerminating();
    const bool ok = box.exec() == QMessageBox::Ok;
    stopIfTerminating();
    return ok ? IdOk : IdCancel;
}

int QtDialogs::chooseItem(const QString &caption, const QString &prompt, const QStringList &items)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    // A list shows every item at once, wide enough for the longest.
    dialog.setOption(QInputDialog::UseListViewForComboBoxItems);
    dialog.setComboBoxItems(items);
    dialog.setComboBoxEditable(false);
    if (auto *list = dialog.findChild<QListView *>()) {
        const QFontMetrics metrics(list->font());
        int widest = 0;
        for (const QString &item : items)
            widest = std::max(widest, metrics.horizontalAdvance(item));
        const int scrollBar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        list->setMinimumWidth(widest + scrollBar + 2 * list->frameWidth() + 4 * metrics.averageCharWidth());
    }
    stopIfTerminating();
    const bool ok = dialog.exec() == QDialog::Accepted;
    stopIfTerminating();
    return ok ? int(items.indexOf(dialog.textValue())) : -1;
}

void QtDialogs::showError(const QString &message)
{
    // The program is ending; an error box now would only hold it up.
    try {
        messageBox(message, QApplication::applicationName(), Ok, Critical);
    } catch (const TerminationRequested &) {
        // Closed by the signal: the program ends without a word more.
    }
}

QString QtDialogs::fileName(FileMode mode, const QString &caption, const QString &suggested, const QString &filter)
{
    stopIfTerminating();
    QWidget *owner = QApplication::activeWindow();
    // The caller asks before replacing, once it knows the name with its suffix.
    const QString path = mode == Folder ? QFileDialog::getExistingDirectory(owner, caption, suggested)
        : mode == SaveFile
        ? QFileDialog::getSaveFileName(owner, caption, suggested, filter, nullptr, QFileDialog::DontConfirmOverwrite)
        : QFileDialog::getOpenFileName(owner, caption, suggested, filter);
    stopIfTerminating();
    return path;
}
