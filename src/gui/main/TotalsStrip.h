// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/store/Totals.h"

#include <QFont>
#include <QFrame>
#include <QList>
#include <QString>
#include <memory>

namespace Ui {
class TotalsStrip;
}
class QLabel;

// The strip at the bottom of the main window: six captions, each followed by
// its value box (the database name, then the month's five figures). Every
// figure is shown whole: the boxes widen and, where the strip has no room,
// the figure's font shrinks; a long database name is elided, in full in its tooltip.
class TotalsStrip : public QFrame {
    Q_OBJECT
public:
    explicit TotalsStrip(QWidget *parent = nullptr);
    ~TotalsStrip() override;

    void setDatabaseName(const QString &name);
    // The whole database name, also when its box shows it cut short.
    QString databaseName() const;
    void setTotals(const MonthTotals &totals);
    // No ledger open: the figures are empty, and so is the name when none was given.
    void showNoLedger();
    // Places captions and boxes for the strip's current width.
    void layOut();

private:
    void setValue(int index, const QString &text);
    int neededWidth(int index) const;

    std::unique_ptr<Ui::TotalsStrip> ui;
    QList<QLabel *> m_captions;
    QList<QLabel *> m_values;
    QList<QString> m_texts;
    QFont m_font;
    int m_designWidth;
    bool m_named = false;
};
