// SPDX-License-Identifier: GPL-3.0-or-later
#include "Gui.h"
#include "GuiFixture.h"

#include "core/csv/Csv.h"
#include "core/csv/CsvExport.h"
#include "core/csv/CsvImport.h"
#include "core/ledger/LedgerDocument.h"
#include "core/ledger/MonthView.h"
#include "core/reports/SearchResultsModel.h"
#include "core/util/InterfaceLanguage.h"
#include "gui/entry/EntryDialog.h"
#include "gui/main/MainWindow.h"
#include "gui/main/Startup.h"
#include "gui/reports/SearchDialog.h"
#include "gui/widgets/Translations.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {
// The interface language while it lives; the Chinese texts afterwards.
class Language {
public:
    // Installing the translations on construction means anything built while the object lives gets
    // the chosen language; the destructor puts the Chinese texts back even when a failed check
    // returns early from the caller.
    explicit Language(const QLocale &locale) { installTranslations(locale); }
    ~Language() { installTranslations(chineseLocale()); }
};

// The locale whose name the English test expects to read back as en_US.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

void makeMonth(Fixture &f)
{
    // Five entries in month 200510: income 30000 + 100 = 30100, expenses 60 + 450×2 + 120 = 1080,
    // so the balance is 29020.
    f.makeLedger("Default", { "200510" }, "200510");
    f.addEntry("200510", "2005-10-03", "支出", "早餐", "現金", 60);
    f.addEntry("200510", "2005-10-05", "收入", "薪水", "匯款", 30000, 1, "十月");
    f.addEntry("200510", "2005-10-07", "支出", "書籍", "信用卡", 450, 2, "Qt");
    f.addEntry("200510", "2005-10-07", "收入", "其他收入", "現金", 100);
    f.addEntry("200510", "2005-10-09", "支出", "晚餐", "現金", 120, 1, "早餐後");
}

// Reads the display text of column c in each row, top to bottom; a model with no rows gives an
// empty list.
QStringList column(const QAbstractItemModel *model, int c)
{
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r)
        out << model->index(r, c).data().toString();
    return out;
}

QStringList headers(const QAbstractItemModel *model)
{
    QStringList out;
    for (int c = 0; c < model->columnCount(); ++c)
        out << model->headerData(c, Qt::Horizontal).toString();
    return out;
}

// Keeps only the signed whole numbers of a text, so a summary line can be compared across
// languages whatever its words are.
QStringList figuresIn(const QString &text)
{
    QStringList out;
    static const QRegularExpression number(QStringLiteral("-?\\d+"));
    for (const auto &m : number.globalMatch(text))
        out << m.captured(0);
    return out;
}

// What a user's choice in a drop-down does, by position: the texts differ by language.
void choose(QComboBox *box, int index)
{
    // setCurrentIndex alone does not emit activated, which is the signal a user's pick sends, so
    // it is emitted by hand for the slots tied to it to run.
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// Everything the ledger computes from one month, seen through the windows.
struct Figures {
    QStringList totals;
    QStringList namesByType;
    QStringList namesByTotal;
    QStringList incomeFound;
    QStringList searchFigures;
    // One "line:outcome" string per planned CSV line, the outcome as its integer value.
    QStringList importOutcomes;
    QStringList stored;
};

void runMonth(const QLocale &locale, Figures &out)
{
    // Declared first so the translations are in place before the fixture and windows build their
    // texts, and destroyed last, after them.
    Language language(locale);
    Fixture f;
    makeMonth(f);
    MainWindow *form = f.startShown();
    out.totals = totals(form);
    auto *grid = child<QTableView>(form, "entryGrid");
    clickRadio(form, "sortByType");
    out.namesByType = column(grid->model(), 1);
    // Descending by total, the names come out as 薪水 30000, 書籍 900, 晚餐 120, 其他收入 100, 早餐 60.
    clickRadio(form, "sortByTotal");
    clickRadio(form, "descendingButton");
    out.namesByTotal = column(grid->model(), 1);

    child<QAction>(form, "searchAction")->trigger();
    auto *search = child<SearchDialog>(form, "SearchDialog");
    auto *results = child<QTableView>(search, "resultGrid");
    // The second item picks the income entries; QTRY_COMPARE waits, since the result grid may fill
    // after the signal returns.
    choose(child<QComboBox>(search, "typeBox"), 1);
    QTRY_COMPARE(results->model()->rowCount(), 2);
    out.incomeFound = column(results->model(), SearchResultsModel::Name);
    // The label's numbers are 2, 30100, 0 and 30100 in the Chinese run, and the English run must
    // give the same.
    out.searchFigures = figuresIn(child<QLabel>(search, "summaryLabel")->text());
    search->close();

    // A bank file in the program's own columns: one new entry of each type, one already in the ledger, one refused.
    const QString header = CsvExport::columns().join(u',');
    // The 2005-10-03 line repeats a ledger entry, and the last line writes its type as the English
    // word Expense rather than a stored type.
    const QString csv = header
        + QStringLiteral("\n2005-10-11,獎金,收入,匯款,5000,1,5000,\n2005-10-12,午餐,支出,現金,80,1,80,"
                         "\n2005-10-03,早餐,支出,現金,60,1,60,\n2005-10-13,咖啡,Expense,現金,50,1,50,\n");
    CsvImport::Options options;
    options.columns = *CsvImport::ownColumns(CsvExport::columns());
    const QString connection = form->document().connectionName();
    // The plan is worked out per line before anything is written; apply then writes from that plan
    // in one transaction.
    const CsvImport::Plan plan = CsvImport::plan(connection, Csv::parse(csv), options);
    for (const CsvImport::Line &l : plan.lines)
        out.importOutcomes << QStringLiteral("%1:%2").arg(l.line).arg(int(l.outcome));
    writeDirectly(connection, [&](WriteTransaction &tx) { return CsvImport::apply(tx, plan, false); });

    // A new income entry through the dialog, its type chosen by the box's second item.
    EntryDialog dialog(form->monthView(), form);
    dialog.prepareNew(QDate(2005, 10, 15));
    choose(child<QComboBox>(&dialog, "typeBox"), 1);
    child<QLineEdit>(&dialog, "unitPriceEdit")->setText(QStringLiteral("700"));
    QTest::mouseClick(child<QPushButton>(&dialog, "confirmButton"), Qt::LeftButton);
    // Ordered by ID, the rows are the 5 original entries, 2 imported ones and the dialog's entry:
    // 8 in all.
    out.stored = f.rows(QStringLiteral("SELECT 日期, 帳目名稱, 帳目類型, 結帳方式, 總計 FROM \"200510\" ORDER BY ID"));
}
}

class TestLanguage : public QObject {
    Q_OBJECT
private slots:
    // The English interface: Qt's own texts, the windows' texts and the stored
    // values shown through their translation; the data stays Chinese.
    void englishWindows()
    {
        Language language(kEnglish);
        Fixture f;
        makeMonth(f);
        MainWindow *form = f.startShown();
        QStringList menus;
        for (const QAction *a : form->menuBar()->actions())
            menus << a->text();
        QCOMPARE(menus.first(), QStringLiteral("&File"));
        QCOMPARE(child<QTabWidget>(form, "pages")->tabText(0), QStringLiteral("Month"));
        // The title carries an en dash, not a hyphen.
        QCOMPARE(form->windowTitle(), QStringLiteral("Personal Ledger – month 10"));
        auto *grid = child<QTableView>(form, "entryGrid");
        QCOMPARE(headers(grid->model()),
            QStringList({ "Date", "Item", "Type", "Method", "Unit price", "Quantity", "Total", "Summary" }));
        // Types shown in English, item names and methods as the user wrote them.
        QCOMPARE(gridRows(form).at(1), QStringLiteral("10/5/2005|薪水|Income|匯款|30000|1|30000|十月"));
        QCOMPARE(child<QLabel>(form, "incomeLabel")->text(), QStringLiteral("Income:"));
        QCOMPARE(child<QAbstractButton>(form, "sortByType")->text(), QStringLiteral("Type"));
        // Installing the translations also sets the default locale, which the calendar page below
        // inherits.
        QCOMPARE(QLocale().name(), QStringLiteral("en_US"));

        clickTab(form, "calendarPage");
        auto *calendar = form->findChild<QCalendarWidget *>();
        QVERIFY(calendar);
        QCOMPARE(calendar->locale().monthName(12), QStringLiteral("December"));
        QCOMPARE(calendar->accessibleName(), QStringLiteral("Calendar"));
    }

    // The source texts under C, as every other suite sees them, and the Chinese locale for dates.
    void chineseWindows()
    {
        Language language(chineseLocale());
        Fixture f;
        makeMonth(f);
        MainWindow *form = f.startShown();
        // The Chinese run shows the source texts, and its dates use year/month/day.
        QCOMPARE(form->menuBar()->actions().first()->text(), QStringLiteral("檔案(&F)"));
        QCOMPARE(form->windowTitle(), QStringLiteral("10月份個人記帳簿"));
        QCOMPARE(gridRows(form).at(1), QStringLiteral("2005/10/5|薪水|收入|匯款|30000|1|30000|十月"));
        clickTab(form, "calendarPage");
        QCOMPARE(form->findChild<QCalendarWidget *>()->locale().monthName(12), QStringLiteral("12月"));
    }

    // Totals, sorting, search and import give the same figures in both languages,
    // and both store the Chinese types.
    void sameFiguresInBothLanguages()
    {
        Figures chinese, english;
        runMonth(chineseLocale(), chinese);
        // A failed check inside runMonth returns only from runMonth, so the test has to stop here
        // itself.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(chinese.totals, QStringList({ "30100", "1080", "180", "900", "29020" }));
        QCOMPARE(chinese.namesByTotal, QStringList({ "薪水", "書籍", "晚餐", "其他收入", "早餐" }));
        QCOMPARE(chinese.incomeFound, QStringList({ "薪水", "其他收入" }));
        QCOMPARE(chinese.searchFigures, QStringList({ "2", "30100", "0", "30100" }));
        QCOMPARE(chinese.importOutcomes.size(), 4);
        QCOMPARE(chinese.stored.size(), 8);
        QCOMPARE(chinese.stored.mid(5),
            QStringList(
                { "2005-10-11|獎金|收入|匯款|5000", "2005-10-12|午餐|支出|現金|80", "2005-10-15|薪水|收入|現金|700" }));

        // The English run is checked against the Chinese run field by field rather than against
        // literals, so only the Chinese figures are pinned.
        runMonth(kEnglish, english);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(english.totals, chinese.totals);
        QCOMPARE(english.namesByType, chinese.namesByType);
        QCOMPARE(english.namesByTotal, chinese.namesByTotal);
        QCOMPARE(english.incomeFound, chinese.incomeFound);
        QCOMPARE(english.searchFigures, chinese.searchFigures);
        QCOMPARE(english.importOutcomes, chinese.importOutcomes);
        QCOMPARE(english.stored, chinese.stored);
    }

    // The program's start-up picks the language from the environment, without any generated locale.
    void startUpFollowsTheEnvironment_data()
    {
        QTest::addColumn<QByteArray>("lcAll");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QString>("fileMenu");
        QTest::addColumn<QString>("name");
        // LC_ALL outranks LANG, so C.UTF-8 wins over en_US and the source Chinese texts are used.
        QTest::addRow("C") << QByteArray("C.UTF-8") << QByteArray("en_US.UTF-8") << "檔案(&F)"
                           << "個人記帳簿";
        QTest::addRow("English") << QByteArray() << QByteArray("en_US.UTF-8") << "&File"
                                 << "Personal Ledger";
        QTest::addRow("Taiwan") << QByteArray() << QByteArray("zh_TW.UTF-8") << "檔案(&F)"
                                << "個人記帳簿";
    }
    void startUpFollowsTheEnvironment()
    {
        QFETCH(QByteArray, lcAll);
        QFETCH(QByteArray, lang);
        QFETCH(QString, fileMenu);
        QFETCH(QString, name);
        // The environment, the application name and the translations are put back by the guard,
        // which also runs when a QCOMPARE returns early.
        const QByteArray oldAll = qgetenv("LC_ALL"), oldLang = qgetenv("LANG");
        const QString oldName = QCoreApplication::applicationName();
        const auto restore = qScopeGuard([&] {
            qputenv("LC_ALL", oldAll);
            qputenv("LANG", oldLang);
            installTranslations(chineseLocale());
            QCoreApplication::setApplicationName(oldName);
        });
        // An empty value in the row removes LC_ALL so that LANG alone decides.
        if (lcAll.isEmpty())
            qunsetenv("LC_ALL");
        else
            qputenv("LC_ALL", lcAll);
        qputenv("LANG", lang);
        // Start-up reads LC_ALL and LANG and sets both the application name and the translations
        // from them.
        initApplication(*qApp);
        QCOMPARE(QCoreApplication::applicationName(), name);
        Fixture f;
        makeMonth(f);
        // Built without being shown: only the menu text is read.
        MainWindow *form = f.start();
        QCOMPARE(form->menuBar()->actions().first()->text(), fileMenu);
    }
};

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
