// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/reports/SearchDialog.h"

#include "core/ledger/LedgerDocument.h"
#include "core/ledger/MonthView.h"
#include "core/reports/SearchResultsModel.h"
#include "core/reports/SearchWorker.h"
#include "core/store/ListFiles.h"
#include "core/util/Clock.h"
#include "gui/widgets/Guard.h"
#include "gui/widgets/UserInput.h"
#include "ui_SearchDialog.h"

#include <QHash>
#include <QHeaderView>

namespace {
// An empty bound is no bound; anything else must be a whole number.
bool readBound(const QString &text, std::optional<qint64> &bound)
{
    const QString t = text.trimmed();
    // Reset before parsing, so an empty or rejected text never leaves an earlier bound in place;
    // "12a" leaves the bound empty and returns false.
    bound.reset();
    if (t.isEmpty())
        return true;
    bool ok = false;
    // toLongLong takes a leading sign, so "-500" gives a lower bound of -500; any other character
    // fails the whole text.
    const qint64 value = t.toLongLong(&ok);
    if (ok)
        bound = value;
    return ok;
}
}

// The worker gets the document's file and two callbacks: one for hits, which runs showResults
// inside runGuarded, and one for failures, which runs showFailure directly. Both carry the request
// number that search() sent.
SearchDialog::SearchDialog(MonthView &view, QWidget *owner)
    : QDialog(owner), ui(std::make_unique<Ui::SearchDialog>()), m_view(view),
      m_results(new SearchResultsModel(this)),
      m_worker(new SearchWorker(
          view.document().file(), this,
          [this](quint64 request, const QList<Search::Hit> &hits, const QString &note) {
              runGuarded([&] { showResults(request, hits, note); });
          },
          [this](quint64 request, const QString &message) { showFailure(request, message); }))
{
    // From here the worker's queued calls run on m_thread. Once the thread finishes, which the
    // destructor causes with quit, deleteLater deletes it there.
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();

    ui->setupUi(this);
    // The model must be set first: sizeColumns reads the titles from it and resizes sections that
    // exist only once the grid has a model.
    ui->resultGrid->setModel(m_results);
    sizeColumns();
    ui->resultGrid->horizontalHeader()->setSortIndicatorShown(true);
    ui->resultGrid->sortByColumn(SearchResultsModel::Date, Qt::AscendingOrder);
    ui->resultGrid->verticalHeader()->setDefaultSectionSize(ui->resultGrid->fontMetrics().height() + 6);
    // The default range runs from 1 January of the current year to today. It applies only while
    // the from and to boxes are checked.
    const QDate now = today();
    ui->fromDate->setDate(QDate(now.year(), 1, 1));
    ui->toDate->setDate(now);
    ui->methodBox->lineEdit()->setPlaceholderText(tr("全部"));

    m_typingPause.setSingleShot(true);
    m_typingPause.setInterval(kTypingPauseMs);
    // Each searchSoon restarts this single-shot timer. Keys 100 ms apart give one search, 150 ms
    // after the last key.
    connect(&m_typingPause, &QTimer::timeout, this, guarded([this] { search(); }));
    connect(ui->textEdit, &QLineEdit::textEdited, this, &SearchDialog::searchSoon);
    // Return searches at once; search() stops the timer so that the pending search does not run a
    // second time.
    connect(ui->textEdit, &QLineEdit::returnPressed, this, guarded([this] { search(); }));
    connect(ui->typeBox, &QComboBox::activated, this, &SearchDialog::searchSoon);
    connect(ui->methodBox, &QComboBox::activated, this, &SearchDialog::searchSoon);
    connect(ui->methodBox->lineEdit(), &QLineEdit::textEdited, this, &SearchDialog::searchSoon);
    connect(ui->minTotalEdit, &QLineEdit::textEdited, this, &SearchDialog::searchSoon);
    connect(ui->maxTotalEdit, &QLineEdit::textEdited, this, &SearchDialog::searchSoon);
    // toggled only enables the date edit, since it also fires when the box is set in code; only
    // clicked, which is the user's own action, searches.
    connect(ui->fromCheck, &QCheckBox::toggled, ui->fromDate, &QWidget::setEnabled);
    connect(ui->toCheck, &QCheckBox::toggled, ui->toDate, &QWidget::setEnabled);
    connect(ui->fromCheck, &QCheckBox::clicked, this, &SearchDialog::searchSoon);
    connect(ui->toCheck, &QCheckBox::clicked, this, &SearchDialog::searchSoon);
    // userDateChanged fires only for the user's edits, so the setDate calls above start no search.
    connect(ui->fromDate, &QDateEdit::userDateChanged, this, &SearchDialog::searchSoon);
    connect(ui->toDate, &QDateEdit::userDateChanged, this, &SearchDialog::searchSoon);
    // Enter and a double click both activate a row.
    connect(ui->resultGrid, &QAbstractItemView::activated, this, guarded([this] { showChosen(); }));
    connect(ui->showButton, &QPushButton::clicked, this, guarded([this] { showChosen(); }));
    connect(ui->closeButton, &QPushButton::clicked, this, &QDialog::close);

    LedgerDocument &document = view.document();
    connect(&document, &LedgerDocument::entriesChanged, this, &SearchDialog::followDocument);
    connect(&document, &LedgerDocument::monthTablesChanged, this, &SearchDialog::followDocument);
    // The worker must let go of the file before the document replaces it.
    connect(&document, &LedgerDocument::aboutToReplace, this, &SearchDialog::closeConnection);
    connect(&document, &LedgerDocument::replaced, this, &SearchDialog::followDocument);
    connect(&document, &LedgerDocument::changedOutside, this, &SearchDialog::followDocument);
    // What another copy wrote shows when the user comes back to this window too.
    onShownOrActivated(this, guarded([this] { m_view.document().lookForOutsideChanges(); }));
}

SearchDialog::~SearchDialog()
{
    // wait blocks until any search in progress returns, so the worker never calls back into a
    // dialog whose members are gone.
    m_thread.quit();
    m_thread.wait();
}

void SearchDialog::sizeColumns()
{
    // Every column but 摘要 as wide as its longest likely text; 摘要, the column
    // a search is mostly about, takes the rest instead of hiding behind a scroll bar.
    QHeaderView *header = ui->resultGrid->horizontalHeader();
    // The grid and its header may use different fonts, so each is measured in its own font.
    const QFontMetrics metrics(ui->resultGrid->font());
    const QFontMetrics headerMetrics(header->font());
    const QHash<int, QString> widest = { { SearchResultsModel::Date, QStringLiteral("2026/12/31") },
        { SearchResultsModel::Name, QStringLiteral("一二三四五六") }, { SearchResultsModel::Type, QStringLiteral("支出") },
        { SearchResultsModel::Method, QStringLiteral("信用卡") }, { SearchResultsModel::Amount, QStringLiteral("-1234567") },
        { SearchResultsModel::Quantity, QStringLiteral("1000") }, { SearchResultsModel::Total, QStringLiteral("-1234567") } };
    // Each section is sized on its own, so the hash's order does not matter. A sample 70 px wide
    // beside a title 40 px wide gives max(70, 56) + 12 = 82.
    for (auto it = widest.begin(); it != widest.end(); ++it) {
        const QString title = m_results->headerData(it.key(), Qt::Horizontal, Qt::DisplayRole).toString();
        // Room for the sort arrow beside the title.
        const int width = std::max(metrics.horizontalAdvance(it.value()), headerMetrics.horizontalAdvance(title) + 16);
        header->resizeSection(it.key(), width + 12);
    }
    // Turning off stretch on the last section leaves Summary as the only column that takes the
    // spare width.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(SearchResultsModel::Summary, QHeaderView::Stretch);
}

void SearchDialog::closeConnection()
{
    // Waits until the worker thread has run closeConnection. It must be called from the GUI
    // thread, never the worker's own, or the blocking call deadlocks.
    QMetaObject::invokeMethod(m_worker, [worker = m_worker] { worker->closeConnection(); }, Qt::BlockingQueuedConnection);
}

void SearchDialog::followDocument()
{
    // While hidden, changes are ignored; showEvent searches afresh when the dialog comes up.
    if (isVisible())
        searchSoon();
}

void SearchDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Entries may have changed since the dialog was last up.
    runGuarded([this] {
        loadMethods();
        search();
    });
    // Selecting the old query lets the first key typed replace it.
    ui->textEdit->setFocus();
    ui->textEdit->selectAll();
}

void SearchDialog::loadMethods()
{
    // Outgoing methods come first, then incoming ones not already present, in order: out {A, B}
    // and in {A, C} give A, B, C.
    QStringList methods = ListFiles::load(ListFiles::MethOut);
    for (const QString &m : ListFiles::load(ListFiles::MethIn))
        if (!methods.contains(m))
            methods << m;
    // clear() wipes the edit text, so the user's text is saved here and put back below.
    const QString typed = ui->methodBox->currentText();
    ui->methodBox->clear();
    // The empty first item means any method.
    ui->methodBox->addItem(QString());
    ui->methodBox->addItems(methods);
    ui->methodBox->setEditText(typed);
}

void SearchDialog::searchSoon()
{
    m_typingPause.start();
}

std::optional<Search::Criteria> SearchDialog::criteria()
{
    Search::Criteria c;
    c.text = ui->textEdit->text();
    // The box shows the types in the interface language; the ledger holds them in Chinese.
    const QString types[] = { QString(), QStringLiteral("收入"), QStringLiteral("支出") };
    // qBound maps index -1 (nothing chosen) to 0, which is an empty type and so any type; index 2
    // gives 支出.
    c.type = types[qBound(0, ui->typeBox->currentIndex(), 2)];
    // Trimmed, so a method of only spaces is no method.
    c.method = ui->methodBox->currentText().trimmed();
    // If the minimum fails, the maximum is not read. The message replaces the summary and the
    // results stay as they were.
    if (!readBound(ui->minTotalEdit->text(), c.minTotal) || !readBound(ui->maxTotalEdit->text(), c.maxTotal)) {
        ui->summaryLabel->setText(tr("總計的範圍必須是整數。"));
        return std::nullopt;
    }
    if (ui->fromCheck->isChecked())
        c.from = ui->fromDate->date();
    if (ui->toCheck->isChecked())
        c.to = ui->toDate->date();
    return c;
}

void SearchDialog::search()
{
    // Stops a pending timer so that the same search does not run again.
    m_typingPause.stop();
    const auto c = criteria();
    // Returning before m_request moves on means that an answer to the previous request still in
    // flight is shown when it arrives.
    if (!c)
        return;
    // Incremented before the empty case, so a slower answer to an earlier request is dropped even
    // when the grid is being cleared.
    const quint64 request = ++m_request;
    if (c->isEmpty()) {
        // Every entry of every year is no answer to anything; it would only take time.
        m_results->setHits({});
        ui->summaryLabel->setText(tr("輸入名稱、摘要或其他條件後開始搜尋。"));
        emit resultsShown();
        return;
    }
    ui->summaryLabel->setText(tr("搜尋中…"));
    // The criteria are copied into the call, which runs on the worker's thread; the dialog does
    // not wait for it.
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, request, criteria = *c] { worker->run(request, criteria); });
}

void SearchDialog::showResults(quint64 request, const QList<Search::Hit> &hits, const QString &note)
{
    // With requests 3 and 4 sent, an answer to 3 that arrives after 4 was sent is dropped.
    if (request != m_request)
        return;
    m_results->setHits(hits);
    const Search::Summary s = Search::summarize(hits);
    ui->summaryLabel->setText(
        tr("共 %1 筆　收入 %2　支出 %3　結餘 %4").arg(s.count).arg(s.income).arg(s.expense).arg(s.balance())
        + (note.isEmpty() ? QString() : u'\n' + note));
    // Choosing the first row lets Enter or the show button open it at once.
    if (m_results->rowCount() > 0)
        ui->resultGrid->setCurrentIndex(m_results->index(0, 0));
    emit resultsShown();
}

void SearchDialog::showFailure(quint64 request, const QString &message)
{
    // Failures for stale requests are ignored like stale results.
    if (request == m_request)
        ui->summaryLabel->setText(message);
}

void SearchDialog::showChosen()
{
    const QModelIndex current = ui->resultGrid->currentIndex();
    if (!current.isValid())
        return;
    // The grid's model is m_results itself, with no proxy, so the view's row is the model's row.
    const Search::Hit &hit = m_results->hit(current.row());
    m_view.showEntry(hit.monthTable, hit.id);
}
