// SPDX-License-Identifier: GPL-3.0-or-later
// Every window of the program at the size it comes up in, in Chinese and in
// English: each text a widget shows must fit the widget. ctest runs this suite
// twice, as is and at 150 % (QT_SCALE_FACTOR) on a 1366 x 768 screen, where the
// main window is squeezed to the screen's room.
#include "Gui.h"
#include "GuiFixture.h"

#include "core/recurring/RecurringEntries.h"
#include "core/recurring/Schedule.h"
#include "core/store/LedgerDatabase.h"
#include "core/util/InterfaceLanguage.h"
#include "gui/entry/RuleDialog.h"
#include "gui/main/MainWindow.h"
#include "gui/widgets/Translations.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

namespace {
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

// The interface language while it lives; the Chinese texts afterwards.
class Language {
public:
    explicit Language(const QLocale &locale) { installTranslations(locale); }
    ~Language() { installTranslations(chineseLocale()); }
};

// A text as drawn: the mnemonic marks are not.
QString drawn(QString text)
{
    // "&&" is a literal ampersand and a lone "&" marks a mnemonic, so the pairs are parked as \x01
    // before the lone marks are removed. For example, "Save && &Quit" becomes "Save \x01 &Quit",
    // then "Save \x01 Quit", and is drawn as "Save & Quit".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

// Each line is measured on its own, so "A\nlonger" needs only the width of "longer". An empty text
// gives 0.
int widest(const QFontMetrics &metrics, const QString &text)
{
    int w = 0;
    for (const QString &line : text.split(u'\n'))
        w = std::max(w, metrics.horizontalAdvance(line));
    return w;
}

// Reads the controls of one window or tab page and collects a line for each text that does not
// fit. For each widget, readPlace sets m_seen, and read and its helpers then clip each text's room
// to it, so readPlace must run first.
class Reader {
public:
    explicit Reader(QWidget *window) : m_window(window) { }

    // Each text of a shown widget that does not fit it, with the widget's name.
    QStringList cutTexts()
    {
        // findChildren also returns the widgets of dialogs parented to this window, which is why
        // widgets whose top window differs are skipped. Hidden and zero-width widgets show no text
        // to measure.
        for (QWidget *w : m_window->findChildren<QWidget *>()) {
            // The controls of this window (or page), not of the dialogs it owns.
            if (!w->isVisibleTo(m_window) || w->window() != m_window->window() || w->width() <= 0)
                continue;
            readPlace(w);
            read(w);
        }
        return m_cut;
    }

private:
    // A widget with no object name is reported by its parent's name and its class, for example
    // "buttonBox > QPushButton". The window itself is never used as that parent.
    void cut(QWidget *w, const QString &text, int needed, int room)
    {
        QString name = w->objectName();
        for (QWidget *p = w->parentWidget(); name.isEmpty() && p && p != m_window; p = p->parentWidget())
            name = p->objectName() + QStringLiteral(" > ") + w->metaObject()->className();
        m_cut << QStringLiteral("%1 \"%2\": needs %3, has %4").arg(name, text).arg(needed).arg(room);
    }

    // The part of a control inside its window and the panels it sits on: what
    // lies outside is cut by them. What scrolls is meant to.
    void readPlace(QWidget *w)
    {
        // Starts as the widget's own rectangle. Each level up clips it to the parent's rectangle,
        // moved by the summed positions into the widget's own coordinates.
        m_seen = w->rect();
        QPoint offset;
        for (QWidget *p = w; p != m_window; p = p->parentWidget()) {
            // Inside a scroll area's viewport the content may lie outside on purpose. The walk
            // stops there and the pixel-row check below is skipped.
            if (qobject_cast<QAbstractScrollArea *>(p->parentWidget()))
                return;
            offset += p->pos();
            m_seen = m_seen.intersected(p->parentWidget()->rect().translated(-offset));
        }
        // Fewer than three quarters of the rows must show before a widget is reported. A
        // 30-pixel-high button needs 22 visible rows (30 * 3 / 4 with integer division), so 20
        // visible rows are reported.
        if (m_seen.height() < w->height() * 3 / 4)
            m_cut << QStringLiteral("%1 shows %2 of its %3 pixel rows")
                         .arg(w->objectName())
                         .arg(std::max(0, m_seen.height()))
                         .arg(w->height());
    }

    void read(QWidget *w)
    {
        // The order of the casts matters: QHeaderView is a QAbstractItemView, so headers are
        // matched before the item views. Each widget goes to at most one reader.
        QStyle *style = w->style();
        if (auto *label = qobject_cast<QLabel *>(w))
            readLabel(label);
        else if (auto *box = qobject_cast<QCheckBox *>(w))
            readIndicated(box, QStyle::SE_CheckBoxContents);
        else if (auto *radio = qobject_cast<QRadioButton *>(w))
            readIndicated(radio, QStyle::SE_RadioButtonContents);
        else if (auto *button = qobject_cast<QPushButton *>(w))
            readButton(button);
        else if (auto *tool = qobject_cast<QToolButton *>(w)) {
            // A tool button draws its text inside its frame, a few pixels in.
            const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tool);
            // Icon-only and empty tool buttons draw no text. The scroll arrows a tab bar puts on
            // its own tool buttons are left out.
            if (tool->toolButtonStyle() != Qt::ToolButtonIconOnly && !tool->text().isEmpty()
                && !qobject_cast<QTabBar *>(tool->parentWidget()))
                readButtonText(tool, tool->rect().adjusted(frame, frame, -frame, -frame));
        } else if (auto *group = qobject_cast<QGroupBox *>(w))
            readGroup(group);
        else if (auto *tabs = qobject_cast<QTabBar *>(w))
            readTabs(tabs);
        else if (auto *header = qobject_cast<QHeaderView *>(w))
            readHeader(header);
        else if (auto *view = qobject_cast<QAbstractItemView *>(w))
            readItems(view);
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            readCombo(combo);
        else if (auto *edit = qobject_cast<QLineEdit *>(w))
            readEdit(edit);
        else if (auto *bar = qobject_cast<QMenuBar *>(w))
            readMenus(bar);
    }

    void readLabel(QLabel *label)
    {
        const QString text = label->text();
        if (text.isEmpty())
            return;
        // The label's own margin is taken off on every side, and the room is clipped to the part
        // of the label its panels let show.
        const QRect room = label->contentsRect()
                               .adjusted(label->margin(), label->margin(), -label->margin(), -label->margin())
                               .intersected(m_seen);
        // A label shortened to fit is cut, though what it draws fits.
        if (text.endsWith(QChar(0x2026)) && !label->toolTip().isEmpty())
            cut(label, text, 0, room.width());
        // AutoText counts as rich only when Qt::mightBeRichText says the text looks like markup,
        // as QLabel itself decides.
        const bool rich
            = label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        if (rich) {
            // The markup is laid out in a document with the label's font and no margin, so its
            // sizes match what the label draws.
            QTextDocument document;
            document.setDefaultFont(label->font());
            document.setDocumentMargin(0);
            document.setHtml(text);
            if (label->wordWrap()) {
                // With the width fixed to the room, idealWidth exceeds it only when a word cannot
                // break. Up to one pixel of width and two of height past the room is let pass.
                document.setTextWidth(room.width());
                if (document.idealWidth() > room.width() + 1 || document.size().height() > room.height() + 2)
                    cut(label, document.toPlainText(), int(document.size().height()), room.height());
            } else if (document.idealWidth() > room.width() + 1) {
                cut(label, document.toPlainText(), int(document.idealWidth()), room.width());
            }
            return;
        }
        const QFontMetrics metrics(label->font());
        // A label draws "&" as a mnemonic only when it has a buddy; without one the ampersand is
        // shown as typed.
        const QString shown = label->buddy() ? drawn(text) : text;
        if (label->wordWrap()) {
            const QRect needed = metrics.boundingRect(room, Qt::TextWordWrap | label->alignment(), shown);
            // The widest word decides whether a line breaks inside it.
            if (needed.width() > room.width() || needed.height() > room.height() + 2)
                cut(label, shown, needed.height(), room.height());
            return;
        }
        // Without word wrap, each line must fit across on its own.
        const int needed = widest(metrics, shown);
        if (needed > room.width())
            cut(label, shown, needed, room.width());
    }

    // A check box's or a radio button's text beside its mark, as the style places it.
    void readIndicated(QAbstractButton *button, QStyle::SubElement contents)
    {
        if (button->text().isEmpty())
            return;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        // The style's contents rectangle is the area beside the check mark or radio mark, where
        // the text and any icon go.
        const QRect room = button->style()->subElementRect(contents, &option, button);
        readButtonText(button, room);
    }

    void readButton(QPushButton *button)
    {
        if (button->text().isEmpty())
            return;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        // The default-button flag is set so the style returns the contents rectangle it uses for
        // this button as drawn.
        if (button->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
        readButtonText(button, button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button));
    }

    void readButtonText(QAbstractButton *button, QRect room)
    {
        // A button partly hidden by its panels has that much less room, and a room reaching past
        // either edge of the button counts as cut as well.
        room = room.intersected(m_seen);
        const QString text = drawn(button->text());
        int needed = widest(button->fontMetrics(), text);
        auto *tool = qobject_cast<QToolButton *>(button);
        // The icon adds its width plus 4 only when it sits beside the text. A tool button with
        // text under its icon, or with text only, adds nothing. For example, a 70-pixel text with
        // a 16-pixel icon needs 90.
        if (!button->icon().isNull() && (!tool || tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon))
            needed += button->iconSize().width() + 4;
        if (needed > room.width() || room.left() < 0 || room.right() >= button->width())
            cut(button, text, needed, room.width());
    }

    void readGroup(QGroupBox *group)
    {
        if (group->title().isEmpty())
            return;
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.lineWidth = 1;
        option.textAlignment = group->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (group->isCheckable())
            option.subControls |= QStyle::SC_GroupBoxCheckBox;
        // Only the title's place is checked, because the style lays the title out whatever its
        // length. A title that starts left of the box or ends past its right edge is cut. A
        // checkable box moves the title right to make room for its check box.
        const QRect label
            = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        if (label.left() < 0 || label.right() >= group->width())
            cut(group, drawn(group->title()), label.width(), group->width());
    }

    void readTabs(QTabBar *bar)
    {
        // Each tab needs its text plus the style's horizontal tab spacing, and 4 more plus the
        // icon width when it has an icon. A tab lying partly outside the bar is cut too, and its
        // visible width is reported.
        const int space = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
        for (int i = 0; i < bar->count(); ++i) {
            if (!bar->isTabVisible(i))
                continue;
            const QString text = drawn(bar->tabText(i));
            int needed = bar->fontMetrics().horizontalAdvance(text) + space;
            if (!bar->tabIcon(i).isNull())
                needed += bar->iconSize().width() + 4;
            const QRect tab = bar->tabRect(i);
            if (tab.width() < needed || tab.left() < 0 || tab.right() >= bar->width())
                cut(bar, text, needed, tab.intersected(bar->rect()).width());
        }
    }

    void readHeader(QHeaderView *header)
    {
        const QAbstractItemModel *model = header->model();
        // Only horizontal headers are read, the column titles of a table.
        if (!model || header->orientation() != Qt::Horizontal)
            return;
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int i = 0; i < header->count(); ++i) {
            if (header->isSectionHidden(i))
                continue;
            const QString text = model->headerData(i, Qt::Horizontal).toString();
            if (text.isEmpty())
                continue;
            QFont font = header->font();
            // A font the model gives for one column's title replaces the header's font for that
            // title alone.
            const QVariant own = model->headerData(i, Qt::Horizontal, Qt::FontRole);
            if (own.isValid())
                font = own.value<QFont>();
            int needed = widest(QFontMetrics(font), text) + 2 * margin;
            // The sorted column also needs room for the sort mark and one more margin.
            if (header->isSortIndicatorShown() && header->sortIndicatorSection() == i)
                needed += header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + margin;
            if (header->sectionSize(i) < needed)
                cut(header, text, needed, header->sectionSize(i));
            const int right = header->sectionViewportPosition(i) + header->sectionSize(i);
            // Past the view's right edge where the view cannot scroll there.
            if (right > header->viewport()->width() + 1 && header->length() <= header->viewport()->width())
                cut(header, text, right, header->viewport()->width());
        }
    }

    void readItems(QAbstractItemView *view)
    {
        const QAbstractItemModel *model = view->model();
        auto *list = qobject_cast<QListView *>(view);
        if (!model || (!qobject_cast<QTableView *>(view) && !list))
            return;
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.font = view->font();
        option.fontMetrics = view->fontMetrics();
        option.textElideMode = view->textElideMode();
        // When the view sets no icon size, decorations are measured at the style's small icon size
        // in both directions.
        option.decorationSize = view->iconSize().isValid()
            ? view->iconSize()
            : QSize(view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view),
                view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view));
        option.features = QStyleOptionViewItem::HasDisplay;
        auto *table = qobject_cast<QTableView *>(view);
        // At most 200 rows are measured, and a list reads only its model column. Each item gets
        // its own copy of the option, so one item's font never carries over to the next.
        const int rows = std::min(model->rowCount(view->rootIndex()), 200);
        const int columns = table ? model->columnCount(view->rootIndex()) : 1;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                if (table && table->isColumnHidden(c))
                    continue;
                const QModelIndex index = model->index(r, table ? c : list->modelColumn(), view->rootIndex());
                const QString text = index.data().toString();
                if (text.isEmpty())
                    continue;
                QStyleOptionViewItem itemOption = option;
                const QVariant font = index.data(Qt::FontRole);
                if (font.isValid()) {
                    itemOption.font = font.value<QFont>();
                    itemOption.fontMetrics = QFontMetrics(itemOption.font);
                }
                if (list && list->wordWrap()) {
                    // Wrapped: each word within the row, every line within its height.
                    const QRect row = list->visualRect(index);
                    // The height is left open so the wrapped height is measured in full, then
                    // compared with the row the list gives the item.
                    const QRect needed = QFontMetrics(itemOption.font)
                                             .boundingRect(QRect(0, 0, row.width(), 100000), Qt::TextWordWrap, text);
                    if (needed.width() > row.width() || needed.height() > row.height())
                        cut(view, text, needed.height(), row.height());
                    continue;
                }
                // The delegate's size hint measures the text as the view would draw it. A table
                // column or, for a list, the whole viewport is the room.
                const int needed = view->itemDelegateForIndex(index)->sizeHint(itemOption, index).width();
                const int room = table ? table->columnWidth(c) : view->viewport()->width();
                if (needed > room)
                    cut(view, text, needed, room);
            }
    }

    void readCombo(QComboBox *combo)
    {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        // The edit field is the part of the box left for the text once the style has placed the
        // arrow and the frame.
        const QRect field
            = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        const QFontMetrics metrics(combo->font());
        // Whatever a user may choose shows in the box; what is typed is the user's.
        QStringList shown;
        if (combo->isEditable())
            shown << combo->currentText();
        else
            for (int i = 0; i < combo->count(); ++i)
                shown << combo->itemText(i);
        if (combo->currentIndex() < 0 && !combo->placeholderText().isEmpty())
            shown << combo->placeholderText();
        for (const QString &text : shown) {
            // An editable box gets 4 extra pixels, measured against the same edit field.
            int needed = metrics.horizontalAdvance(text) + (combo->isEditable() ? 4 : 0);
            if (needed > field.width())
                cut(combo, text, needed, field.width());
        }
    }

    void readEdit(QLineEdit *edit)
    {
        // A date or number box's text and every hint are the program's; a text typed is the user's.
        const bool own = qobject_cast<QAbstractSpinBox *>(edit->parentWidget()) || edit->isReadOnly();
        const QString text = own ? edit->displayText() : QString();
        const QMargins margins = edit->textMargins();
        // The text margins and 4 more pixels are taken off the contents width.
        const int room = edit->contentsRect().width() - margins.left() - margins.right() - 4;
        // Both strings are checked in turn: the program's own text, then the placeholder, which
        // shows only while the box is empty. An empty string is skipped.
        for (const QString &shown : { text, edit->text().isEmpty() ? edit->placeholderText() : QString() }) {
            const int needed = edit->fontMetrics().horizontalAdvance(shown);
            if (!shown.isEmpty() && needed > room)
                cut(edit, shown, needed, room);
        }
    }

    void readMenus(QMenuBar *bar)
    {
        for (QAction *action : bar->actions()) {
            if (!action->isVisible() || action->isSeparator())
                continue;
            // A menu that does not fit the bar either gets no place or ends past the bar's right
            // edge. The reported figures are that right edge and the bar width.
            const QRect place = bar->actionGeometry(action);
            if (place.isEmpty() || place.right() >= bar->width())
                cut(bar, drawn(action->text()), place.right(), bar->width());
        }
    }

    // The widget whose controls are read. The Reader only points to it and does not own it.
    QWidget *m_window;
    // The visible part of the widget being read, in its own coordinates. Each readPlace call
    // replaces it.
    QRect m_seen;
    // Grows with every cutTexts call and is returned whole.
    QStringList m_cut;
};

// Every text of window, and of each page of every tab control in it.
QStringList cutTexts(QWidget *window)
{
    // Reading the window sees only the current page of each tab control. The other pages are
    // hidden and get skipped, so each page is shown by clicking its tab and read on its own, its
    // lines prefixed with the page's name.
    QStringList cut = Reader(window).cutTexts();
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        if (!tabs->isVisibleTo(window))
            continue;
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == shown)
                continue;
            clickTab(tabs, i);
            // Pending events are handled so the newly shown page has its size and layout before it
            // is measured.
            QApplication::processEvents();
            for (const QString &c : Reader(tabs->widget(i)).cutTexts())
                cut << tabs->widget(i)->objectName() + QStringLiteral(": ") + c;
        }
        // The tab that was current is clicked again, leaving the window as the test found it.
        clickTab(tabs, shown);
    }
    cut.removeDuplicates();
    return cut;
}

// Builds one month, March 2025, in the Default ledger: an income, four expenses and a rent series
// due on day 5 from that month. Each window then has entries to show and an offer to make.
void addExampleMonth(Fixture &f)
{
    f.makeLedger(QStringLiteral("Default"), { QStringLiteral("202503") }, QStringLiteral("202503"));
    const QString t = QStringLiteral("202503");
    f.addEntry(t, "2025-03-05", "收入", "薪水", "匯款", 42000);
    f.addEntry(t, "2025-03-01", "支出", "早餐", "現金", 55, 1, "蛋餅");
    f.addEntry(t, "2025-03-01", "支出", "加油", "信用卡", 1200);
    f.addEntry(t, "2025-03-10", "支出", "行動通訊", "信用卡", 599, 1, "月租費");
    f.addEntry(t, "2025-03-18", "支出", "交通支出", "現金", 30, 12, "公車");
    // A repeating entry due, so that the offer comes up at the start.
    LedgerDatabase::open("setup", LedgerDatabase::filePath("Default"), false);
    writeDirectly(QStringLiteral("setup"), [](WriteTransaction &tx) {
        RecurringEntries::Series s;
        s.values = { QStringLiteral("房租"), QString(), QStringLiteral("支出"), QStringLiteral("匯款"), 12000, 1, 12000,
            QString() };
        s.rule.day = 5;
        s.rule.firstMonth = Schedule::monthIndex(QStringLiteral("202503"));
        return RecurringEntries::add(tx, s);
    });
    LedgerDatabase::close("setup");
}

// The modal window a command brings up, read and closed.
QStringList readModal(const std::function<void()> &command, const char *className)
{
    QStringList cut;
    bool seen = false;
    // ModalPoll hands each modal widget to the lambda. Only the first one of the named class is
    // read, and the flag keeps that to one.
    ModalPoll poll([&](QWidget *modal) {
        if (seen || !modal->inherits(className))
            return;
        seen = true;
        // The short wait lets the window finish its layout before it is measured.
        QTest::qWait(50);
        cut = cutTexts(modal);
        // Escape and the close button do not end every window (the entry dialog keeps its form).
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->done(QDialog::Rejected);
        else
            modal->close();
    });
    poll.start();
    command();
    poll.stop();
    // A window that never came up is reported, so the row fails instead of passing with nothing
    // read.
    if (!seen)
        cut << QStringLiteral("no %1 came up").arg(QLatin1String(className));
    return cut;
}

// Used for windows that are not modal: the command returns, and the window is found by its object
// name.
QStringList readShown(QWidget *window)
{
    if (!window)
        return { QStringLiteral("the window did not come up") };
    if (!QTest::qWaitForWindowExposed(window))
        return { QStringLiteral("the window was not shown") };
    QTest::qWait(50);
    return cutTexts(window);
}
}

class TestFitting : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Each run's log names the device pixel ratio and the screen room the windows were read
        // at.
        qInfo("scale %.2f, screen room %dx%d", QGuiApplication::primaryScreen()->devicePixelRatio(),
            QGuiApplication::primaryScreen()->availableGeometry().width(),
            QGuiApplication::primaryScreen()->availableGeometry().height());
    }

    // What a user reads in each window, in both languages: nothing cut.
    void everyTextWhole_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("window");
        const QStringList windows = { "main window", "repeating entries due", "entry", "settings", "budgets",
            "repeating entries", "repeating series", "search", "year report", "CSV import", "e-invoice import", "rules",
            "rule", "backups", "about" };
        // There are 15 windows in 2 languages, 30 rows in all, named like "English search".
        for (const auto &[language, locale] : { std::pair { "Chinese", chineseLocale() }, { "English", kEnglish } })
            for (const QString &window : windows)
                QTest::addRow("%s %s", language, qPrintable(window)) << locale << window;
    }
    void everyTextWhole()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, window);
        // Lives for the whole test function, so Chinese is put back even when a check ends the
        // function early.
        Language language(locale);
        Fixture f(QDate(2025, 3, 21));
        addExampleMonth(f);
        QStringList cut;
        MainWindow *form = nullptr;
        // The offer of what is due comes up as the window does; it is put off.
        cut = readModal(
            [&] {
                form = f.startShown();
                QTest::qWait(200);
            },
            "OfferDialog");
        if (window != "repeating entries due")
            cut.clear();
        clickRow(child<QListWidget>(form, "dayList"), 0);
        // Builds a command that triggers the named action of the main window. readModal runs that
        // command while it watches for the modal window.
        const auto trigger = [form](const char *action) { return [=] { child<QAction>(form, action)->trigger(); }; };
        if (window == "main window") {
            cut = cutTexts(form);
        } else if (window == "entry") {
            cut = readModal(trigger("newAction"), "EntryDialog");
        } else if (window == "settings") {
            cut = readModal(trigger("settingsAction"), "CategoryListsDialog");
        } else if (window == "budgets") {
            cut = readModal(trigger("budgetAction"), "BudgetDialog");
        } else if (window == "repeating series") {
            auto *grid = child<QTableView>(form, "entryGrid");
            grid->setCurrentIndex(grid->model()->index(0, 1));
            cut = readModal(trigger("makeRecurringAction"), "SeriesDialog");
        } else if (window == "CSV import") {
            cut = readModal(trigger("importAction"), "CsvImportDialog");
        } else if (window == "e-invoice import") {
            cut = readModal(trigger("importInvoicesAction"), "EInvoiceImportDialog");
        } else if (window == "rules") {
            cut = readModal(trigger("rulesAction"), "RulesDialog");
        } else if (window == "rule") {
            // Built directly with a pattern, category and account, then run with exec. readModal
            // ends that exec by rejecting the dialog.
            RuleDialog dialog({ QStringLiteral("全聯"), QStringLiteral("日用品"), QString() }, { "日用品", "早餐" },
                { "現金", "信用卡" }, form);
            cut = readModal([&] { dialog.exec(); }, "RuleDialog");
        } else if (window == "backups" || window == "about") {
            // These two windows are plain QDialogs made through the Dialogs interface, so the real
            // implementation is installed while they are read. The fixture's own is put back
            // afterwards.
            QtDialogs real;
            Dialogs::install(&real);
            // Waits until a backup file exists, so the restore window has a backup to list.
            QTRY_VERIFY(!QDir(f.path("backups")).entryList({ "*.db" }).isEmpty());
            cut = readModal(trigger(window == "about" ? "aboutAction" : "restoreBackupAction"), "QDialog");
            Dialogs::install(&f.dialogs);
        } else if (window == "repeating entries") {
            child<QAction>(form, "recurringAction")->trigger();
            cut = readShown(form->findChild<QDialog *>("RecurringEntriesDialog"));
        } else if (window == "search") {
            child<QAction>(form, "searchAction")->trigger();
            cut = readShown(form->findChild<QDialog *>("SearchDialog"));
        } else if (window == "year report") {
            child<QAction>(form, "yearReportAction")->trigger();
            cut = readShown(form->findChild<QDialog *>("YearReportDialog"));
        }
        // The message starts with a line break so each cut text stands on its own line.
        QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("\n") + cut.join(u'\n')));
    }

    // The year report as it comes up shows all twelve months and the year's
    // row, and fits the screen: the chart gives way.
    void yearReportShowsEveryMonth_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addRow("Chinese") << chineseLocale();
        QTest::addRow("English") << kEnglish;
    }
    void yearReportShowsEveryMonth()
    {
        QFETCH(QLocale, locale);
        Language language(locale);
        Fixture f(QDate(2025, 3, 21));
        addExampleMonth(f);
        // Rejects any dialog that comes up while the program starts, which puts off the offer of
        // due entries.
        ModalPoll putOff([](QWidget *modal) {
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->done(QDialog::Rejected);
        });
        putOff.start();
        MainWindow *form = f.startShown();
        QTest::qWait(200);
        putOff.stop();
        child<QAction>(form, "yearReportAction")->trigger();
        auto *report = form->findChild<QDialog *>("YearReportDialog");
        QVERIFY(QTest::qWaitForWindowExposed(report));
        auto *table = child<QTableView>(report, "monthTable");
        // 12 months plus the year's row.
        QCOMPARE(table->model()->rowCount(), 13);
        // The first row at the top and the last row ending within the viewport mean all 13 rows
        // show without scrolling.
        const int bottom = table->rowViewportPosition(12) + table->rowHeight(12);
        QVERIFY2(table->rowViewportPosition(0) == 0 && bottom <= table->viewport()->height(),
            qPrintable(
                QStringLiteral("rows end at %1 in a view %2 high").arg(bottom).arg(table->viewport()->height())));
        // The frame height includes the title bar, and the whole window must fit the screen's
        // available room.
        QVERIFY(report->frameGeometry().height() <= QGuiApplication::primaryScreen()->availableGeometry().height());
    }
};

// QTEST_MAIN builds a full QApplication, which the widgets need.
QTEST_MAIN(TestFitting)
#include "tst_fitting.moc"
