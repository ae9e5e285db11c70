// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/reports/Search.h"

#include <QDialog>
#include <QThread>
#include <QTimer>
#include <memory>
#include <optional>

namespace Ui {
class SearchDialog;
}
class MonthView;
class SearchResultsModel;
class SearchWorker;

// Finds entries in every month as the user types; a chosen result is shown in
// the main window's month view. While open it follows the ledger document:
// a write, a restore or another copy's change searches again. The query runs
// in a thread of its own, so typing never waits for it.
class SearchDialog : public QDialog {
    Q_OBJECT
public:
    // Typing waits this long for the next key before it searches.
    static constexpr int kTypingPauseMs = 150;

    SearchDialog(MonthView &view, QWidget *owner = nullptr);
    ~SearchDialog() override;

    // Starts a search with what the controls show; resultsShown follows.
    void search();
    // Shows the chosen result's month with that entry chosen.
    void showChosen();
    const SearchResultsModel &results() const { return *m_results; }

signals:
    // The results of the latest search are in the grid.
    void resultsShown();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void sizeColumns();
    // The criteria the controls show; nothing, with the reason shown, when a
    // bound is not a whole number.
    std::optional<Search::Criteria> criteria();
    void searchSoon();
    void loadMethods();
    void showResults(quint64 request, const QList<Search::Hit> &hits, const QString &note);
    void showFailure(quint64 request, const QString &message);
    // The worker's connection is closed before the file is replaced.
    void closeConnection();
    // Searches again when the dialog is up and has something to search for.
    void followDocument();

    std::unique_ptr<Ui::SearchDialog> ui;
    MonthView &m_view;
    SearchResultsModel *m_results;
    QTimer m_typingPause;
    QThread m_thread;
    SearchWorker *m_worker;
    // Only the answer to the latest request is shown.
    quint64 m_request = 0;
};
