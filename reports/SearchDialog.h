#pragma once

#include "reports/Search.h"

#include <QDialog>
#include <QTimer>
#include <memory>
#include <optional>

namespace Ui {
class SearchDialog;
}
class Ledger;
class SearchResultsModel;

// Finds entries in every month as the user types; a chosen result is shown in
// the main window through the ledger.
class SearchDialog : public QDialog {
    Q_OBJECT
public:
    // Typing waits this long for the next key before it searches.
    static constexpr int kTypingPauseMs = 150;

    SearchDialog(Ledger &ledger, QWidget *owner = nullptr);
    ~SearchDialog() override;

    // Searches now with what the controls show.
    void search();
    // Shows the chosen result's month with that entry chosen.
    void showChosen();
    const SearchResultsModel &results() const { return *m_results; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The criteria the controls show; nothing, with the reason shown, when a
    // bound is not a whole number.
    std::optional<Search::Criteria> criteria();
    void searchSoon();
    void loadMethods();

    std::unique_ptr<Ui::SearchDialog> ui;
    Ledger &m_ledger;
    SearchResultsModel *m_results;
    QTimer m_typingPause;
};
